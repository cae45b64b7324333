// Fuzz target for palette loading: arbitrary file contents and lengths, written to a
// real file and read back through ReadPaletteFile, the code behind LoadPalette that
// opens the chosen file and reads it into Pal.
//
// Input: one byte that seeds Pal's earlier contents, then the file's bytes.
// Checked after every read:
//   - bytes 0 .. min(length, 1024) - 1 of Pal hold the file's bytes, in place;
//   - the rest of Pal keeps its earlier values;
//   - nothing around Pal changed (guard bytes, poisoned under AddressSanitizer so
//     that even a read of them is reported).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ximage3/palette_file.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define FUZZ_POISONING 1
#endif
#endif

namespace {

constexpr std::size_t kGuard = 64;

// Pal with guard bytes on both sides, as it might sit among other members.
struct GuardedPal {
    std::array<std::uint8_t, kGuard> below;
    PaletteSource pal;
    std::array<std::uint8_t, kGuard> above;

    void Poison([[maybe_unused]] bool on)
    {
#ifdef FUZZ_POISONING
        if (on) {
            ASAN_POISON_MEMORY_REGION(below.data(), below.size());
            ASAN_POISON_MEMORY_REGION(above.data(), above.size());
        } else {
            ASAN_UNPOISON_MEMORY_REGION(below.data(), below.size());
            ASAN_UNPOISON_MEMORY_REGION(above.data(), above.size());
        }
#endif
    }
};

[[noreturn]] void Fail(const char* what, std::size_t index, unsigned expected, unsigned got,
                       std::size_t length)
{
    std::fprintf(stderr, "palette read of a %zu-byte file: %s at %zu: expected %u, got %u\n", length, what,
                 index, expected, got);
    std::abort();
}

// Memory-backed when the machine has it: the file is rewritten on every run.
std::string Directory()
{
    return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

// One file per fuzzing process, removed at exit.
const std::string& FilePath()
{
    static const std::string path = [] {
        std::string p = Directory() + "/varnello-palette-fuzz-" + std::to_string(getpid()) + ".pal";
        std::atexit([] { std::remove(FilePath().c_str()); });
        return p;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t seed = data[0];
    const std::uint8_t* file = data + 1;
    const std::size_t length = size - 1;

    {
        std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file), static_cast<std::streamsize>(length));
        if (!out)
            std::abort();  // the test machine cannot write /tmp: nothing to fuzz
    }

    static GuardedPal g;  // static: the same address every run, like a member
    g.Poison(false);
    g.below.fill(0xC3);
    g.above.fill(0x3C);
    for (std::size_t j = 0; j < g.pal.size(); ++j)
        g.pal[j] = static_cast<std::uint8_t>(seed + 7 * j);
    const PaletteSource before = g.pal;
    g.Poison(true);

    ReadPaletteFile(FilePath(), g.pal);

    g.Poison(false);
    const std::size_t read = length < kPaletteBytes ? length : kPaletteBytes;
    for (std::size_t j = 0; j < read; ++j)
        if (g.pal[j] != file[j])
            Fail("Pal byte differs from the file's", j, file[j], g.pal[j], length);
    for (std::size_t j = read; j < kPaletteBytes; ++j)
        if (g.pal[j] != before[j])
            Fail("Pal byte beyond the file changed", j, before[j], g.pal[j], length);
    for (std::size_t j = 0; j < kGuard; ++j) {
        if (g.below[j] != 0xC3)
            Fail("byte below Pal changed", j, 0xC3, g.below[j], length);
        if (g.above[j] != 0x3C)
            Fail("byte above Pal changed", j, 0x3C, g.above[j], length);
    }
    return 0;
}
