/*
 * Builds the save dialog's proposed file name from a time and picks its folder.
 */
#include "app/files/picture_name.h"

#include <array>
#include <filesystem>
#include <system_error>

std::string ProposedPictureName(std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    // The stamp is 15 characters for a four-digit year, well within the 32.
    std::array<char, 32> stamp{};
    const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    return "varnello-" + std::string(stamp.data(), length) + ".png";
}

std::string ProposedPictureFolder(const std::string& picturesFolder, const std::string& homeFolder)
{
    std::error_code error;
    // With the error_code, a folder that cannot be examined counts as missing instead of throwing.
    if (!picturesFolder.empty() && std::filesystem::is_directory(picturesFolder, error))
        return picturesFolder;
    return homeFolder;
}
