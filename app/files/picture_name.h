#pragma once
// Where, and under what name, the save dialog proposes to save the picture.

#include <ctime>
#include <string>

// "varnello-YYYYMMDD-HHMMSS.png" for the local time of `when`.
std::string ProposedPictureName(std::time_t when);

// The pictures folder when it exists, otherwise the home folder. The program's
// working folder is no choice: it is the shipped palettes folder, read-only once
// installed.
std::string ProposedPictureFolder(const std::string& picturesFolder, const std::string& homeFolder);
