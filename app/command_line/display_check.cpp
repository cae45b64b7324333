#include "app/command_line/display_check.h"

namespace {
bool Set(const char* value)
{
    return value != nullptr && *value != '\0';
}
}  // namespace

bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* qtPlatform)
{
    return Set(display) || Set(waylandDisplay) || Set(qtPlatform);
}
