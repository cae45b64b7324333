#pragma once
// The user's standard folders.

#include "platform/system.h"

// The user's pictures folder: XDG_PICTURES_DIR of the user's folder settings,
// by default ~/Pictures. It need not exist.
AnsiString PicturesFolder();
// The user's home folder ($HOME).
AnsiString HomeFolder();
