#include "app/files/palette_option.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

std::string CommandLinePalette;

std::optional<std::string> PaletteFileProblem(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::generic_category().message(errno);
    // A folder opens, and fails at its first read.
    std::array<char, 1> byte{};
    const ssize_t got = ::read(fd, byte.data(), byte.size());
    const int error = errno;
    ::close(fd);
    if (got < 0)
        return std::generic_category().message(error);
    return std::nullopt;
}

std::string FullPalettePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

std::string ShippedPalette(const std::string& programFolder)
{
    const std::filesystem::path folder(programFolder);
    for (const char* relative : {VARNELLO_INSTALLED_PALETTES, VARNELLO_BUILD_PALETTES}) {
        const std::filesystem::path candidate = (folder / relative / "vpdp.pal").lexically_normal();
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}
