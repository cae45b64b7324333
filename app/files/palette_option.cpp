/*
 * Checks, resolves and lists palette files, and defines the two global paths that the program
 * entry sets. Errors from the file system come back as a reason, an empty result, false or the
 * unchanged path, since the calls used here report through errno or an error_code.
 */
#include "app/files/palette_option.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

std::string CommandLinePalette;
std::string ShippedPaletteFolder;

std::optional<std::string> PaletteFileProblem(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::generic_category().message(errno);
    // A folder opens, and fails at its first read.
    std::array<char, 1> byte{};
    // A read of 0 bytes is success, so an empty file passes; only a negative result is a problem.
    const ssize_t got = ::read(fd, byte.data(), byte.size());
    // Saved at once, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (got < 0)
        return std::generic_category().message(error);
    return std::nullopt;
}

std::string FullPalettePath(const std::string& path)
{
    // Works on the text alone once the path is absolute: "/a/b/../c.pal" becomes "/a/c.pal"
    // without following links. If the working folder cannot be found, the path comes back as
    // given.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

std::string ShippedPalette(const std::string& programFolder)
{
    const std::filesystem::path folder(programFolder);
    // The installed folder is tried first, so it wins when both hold the file.
    for (const char* relative : {VARNELLO_INSTALLED_PALETTES, VARNELLO_BUILD_PALETTES}) {
        const std::filesystem::path candidate = (folder / relative / "vpdp.pal").lexically_normal();
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate.string();
    }
    return {};
}

std::vector<std::string> PaletteFilesIn(const std::string& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string extension = entry->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Kept apart from the loop's error: an entry whose kind cannot be told is passed over,
        // while a failed listing ends the loop and discards what was found.
        std::error_code kindError;
        if (extension == ".pal" && entry->is_regular_file(kindError))
            found.push_back(entry->path());
    }
    if (error)
        return {};
    // Compares bytes, so "B.pal" sorts before "a.pal".
    std::sort(found.begin(), found.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return a.filename().string() < b.filename().string();
    });
    std::vector<std::string> paths;
    paths.reserve(found.size());
    for (const std::filesystem::path& path : found)
        paths.push_back(FullPalettePath(path.string()));
    return paths;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}
