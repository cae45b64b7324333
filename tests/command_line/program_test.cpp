// The real program run from outside, as a user runs it from a shell: help and
// version, usage errors, no display, and pictures made with --render. None of
// these needs a display, so every run here has none.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/sweep/step_signal.h"
#include "app/sweep/sweep.h"
#include "support/distinct_palette.h"
#include "support/failing_fsync.h"
#include "support/folder_listing.h"
#include "support/process.h"
#include "support/swept_picture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kWidth = 600;
constexpr int kHeight = 400;

std::map<std::string, std::optional<std::string>> NoDisplay()
{
    return {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
}

process::Result Varnello(std::vector<std::string> arguments, process::Options options = {})
{
    arguments.insert(arguments.begin(), VARNELLO_EXECUTABLE);
    options.arguments = std::move(arguments);
    for (auto& [name, value] : NoDisplay())
        options.environment.try_emplace(name, value);
    return process::Run(options, 120s);
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

using test_support::Listing;

// What `sweeps` sweeps from the start state draw on an empty picture; top row
// first, as a PNG holds it.
std::vector<int> ExpectedIndices(int sweeps)
{
    const std::vector<std::uint8_t> pixels = test_support::SweptPicture(sweeps);
    std::vector<int> topFirst;
    topFirst.reserve(pixels.size());
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x)
            topFirst.push_back(pixels[static_cast<std::size_t>(y) * kWidth + x]);
    return topFirst;
}

// A usage error: status 2, nothing on standard output, and one line on standard
// error that starts with the program's name and says `says`.
void ExpectUsageError(const process::Result& result, const std::string& says)
{
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(process::LineCount(result.err), 1) << result.err;
    EXPECT_TRUE(result.err.starts_with("varnello: ")) << result.err;
    EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/varnello-program-test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // Read-only folders made by a test: writable again, so they can go.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    fs::path dir_;
};

// ---- help, version, usage errors, no display ----

struct InfoCase {
    const char* name;
    const char* option;
    bool version;
};

void PrintTo(const InfoCase& c, std::ostream* out)
{
    *out << c.name;
}

class InfoOptionTest : public ProgramTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(InfoOptionTest, AnswersOnStandardOutputWithStatusZeroAndNoDisplay)
{
    const process::Result result = Varnello({GetParam().option});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    if (GetParam().version) {
        EXPECT_EQ(result.out, std::string("varnello ") + VARNELLO_VERSION + "\n");
        return;
    }
    EXPECT_TRUE(result.out.starts_with("Usage: varnello [options]\n")) << result.out;
    for (const char* option : {"-h, -?, --help", "-v, --version", "--palette <file>", "--rate <n|unlimited>",
                               "--render <out.png>", "--sweeps <n>"})
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

INSTANTIATE_TEST_SUITE_P(Options, InfoOptionTest,
                         ::testing::Values(InfoCase{"LongHelp", "--help", false},
                                           InfoCase{"ShortHelp", "-h", false},
                                           InfoCase{"QuestionMark", "-?", false},
                                           InfoCase{"LongVersion", "--version", true},
                                           InfoCase{"ShortVersion", "-v", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* says;
};

void PrintTo(const UsageCase& c, std::ostream* out)
{
    *out << c.name;
}

class UsageErrorTest : public ProgramTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrorTest, IsOneLineOnStandardErrorWithStatusTwo)
{
    const process::Result result = Varnello(GetParam().arguments);
    ExpectUsageError(result, GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, UsageErrorTest,
    ::testing::Values(UsageCase{"UnknownOption", {"--colour"}, "unknown option '--colour'"},
                      UsageCase{"StrayArgument", {"vpdp.pal"}, "unexpected argument 'vpdp.pal'"},
                      UsageCase{"BadRate", {"--rate", "fast"}, "--rate"},
                      UsageCase{"RenderWithoutSweeps", {"--render", "x.png"}, "--sweeps"},
                      UsageCase{"SweepsNotANumber", {"--render", "x.png", "--sweeps", "abc"}, "not 'abc'"},
                      UsageCase{"SweepsZero", {"--render", "x.png", "--sweeps", "0"}, "not '0'"},
                      UsageCase{"WindowPaletteMissing", {"--palette", "/nonexistent/p.pal"}, "No such file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, WithoutADisplayTheWindowSaysSoInOneLineAndEndsWithStatusOne)
{
    const process::Result result = Varnello({});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.signal, 0) << "ended by a signal instead of exiting";
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(process::LineCount(result.err), 1) << result.err;
    EXPECT_NE(result.err.find("no display"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("xvfb-run -a varnello"), std::string::npos) << result.err;
}

// QT_QPA_PLATFORM set by the user is theirs: the program starts the toolkit
// with it (its offscreen platform plugin gets loaded) instead of refusing.
TEST_F(ProgramTest, AQtPlatformChosenByTheUserIsLeftToTheToolkit)
{
    process::Options options;
    options.arguments = {VARNELLO_EXECUTABLE};
    options.environment = NoDisplay();
    options.environment["QT_QPA_PLATFORM"] = "offscreen";
    options.workingDirectory = dir_;
    process::Child child(options);
    ASSERT_TRUE(child.Started());
    const fs::path maps = "/proc/" + std::to_string(child.pid()) + "/maps";
    const auto offscreenLoaded = [&] {
        std::ifstream in(maps);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("libqoffscreen") != std::string::npos;
    };
    const bool loaded = process::WaitFor([&] { return offscreenLoaded() || child.Ended(); }, 60s) &&
                        !child.Ended() && offscreenLoaded();
    child.Kill();
    const process::Result result = child.Collect();
    EXPECT_TRUE(loaded) << "status " << result.exitStatus << ", stderr: " << result.err;
}

// ---- --render ----

TEST_F(ProgramTest, RenderDrawsTheSweepsThroughThePaletteWithEntryOneDarkGreen)
{
    constexpr int kSweeps = 300;  // nine fades by 2 among them
    WriteBytes(dir_ / "distinct.pal", Bytes(test_support::DistinctPalette()));
    const process::Result result =
        Varnello({"--render", (dir_ / "out.png").string(), "--sweeps", std::to_string(kSweeps), "--palette",
                  (dir_ / "distinct.pal").string()});
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");

    const QImage image(QString::fromStdString((dir_ / "out.png").string()), "PNG");
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    const std::vector<int> expected = ExpectedIndices(kSweeps);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int want = expected[static_cast<std::size_t>(y) * kWidth + x];
            lit += want > 1;
            ASSERT_EQ(test_support::DistinctIndex(image.pixel(x, y)), want)
                << "(" << x << ", " << y << ") from the top";
        }
    EXPECT_GT(lit, 1000) << "the sweeps should show";
}

TEST_F(ProgramTest, RenderGivesTheSameBytesOnEveryRun)
{
    const std::vector<std::string> common = {"--sweeps", "2000", "--palette", VARNELLO_BUILD_PALETTE};
    std::vector<std::vector<std::uint8_t>> files;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        std::vector<std::string> arguments = {"--render", (dir_ / name).string()};
        arguments.insert(arguments.end(), common.begin(), common.end());
        const process::Result result = Varnello(arguments);
        ASSERT_TRUE(result.finished);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        files.push_back(ReadBytes(dir_ / name));
    }
    ASSERT_GT(files[0].size(), 100u);
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
}

struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// A PNG file's chunks in order; empty when the file is not a PNG or is cut short.
std::vector<PngChunk> PngChunks(const std::vector<std::uint8_t>& file)
{
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < signature.size() || !std::equal(signature.begin(), signature.end(), file.begin()))
        return {};
    std::vector<PngChunk> chunks;
    for (std::size_t at = signature.size(); at < file.size();) {
        if (file.size() - at < 12)
            return {};
        const std::size_t length = std::size_t{file[at]} << 24 | std::size_t{file[at + 1]} << 16 |
                                   std::size_t{file[at + 2]} << 8 | file[at + 3];
        if (file.size() - at - 12 < length)
            return {};
        chunks.push_back(
            {std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                         file.begin() + static_cast<std::ptrdiff_t>(at + 8)),
             std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                       file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))});
        at += 12 + length;  // length, type, data, CRC
    }
    return chunks;
}

// Part of the same bytes everywhere: the picture says it has 96 pixels per inch
// (3780 per metre, in both directions) whatever screen it was made on, and
// carries nothing else but its pixels.
TEST_F(ProgramTest, RenderMarksThePictureAs96PixelsPerInchAndCarriesNoOtherMetadata)
{
    const process::Result result = Varnello(
        {"--render", (dir_ / "out.png").string(), "--sweeps", "100", "--palette", VARNELLO_BUILD_PALETTE});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::vector<PngChunk> chunks = PngChunks(ReadBytes(dir_ / "out.png"));
    ASSERT_FALSE(chunks.empty()) << "not a PNG file";
    std::vector<std::string> types;
    for (const PngChunk& chunk : chunks)
        if (types.empty() || chunk.type != "IDAT" || types.back() != "IDAT")
            types.push_back(chunk.type);
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
    for (const PngChunk& chunk : chunks)
        if (chunk.type == "pHYs") {
            // Pixels per unit across, pixels per unit down, unit 1: the metre.
            EXPECT_EQ(chunk.data, (std::vector<std::uint8_t>{0, 0, 0x0E, 0xC4, 0, 0, 0x0E, 0xC4, 1}));
        }
}

// In the build tree the program finds the build's palettes folder, as the
// installed program finds the installed one (the install test checks that).
TEST_F(ProgramTest, RenderWithoutPaletteUsesTheShippedVpdpPal)
{
    const process::Result shipped =
        Varnello({"--render", (dir_ / "shipped.png").string(), "--sweeps", "500"});
    ASSERT_TRUE(shipped.finished);
    ASSERT_EQ(shipped.exitStatus, 0) << shipped.err;
    const process::Result named = Varnello(
        {"--render", (dir_ / "named.png").string(), "--sweeps", "500", "--palette", VARNELLO_BUILD_PALETTE});
    ASSERT_EQ(named.exitStatus, 0) << named.err;
    EXPECT_EQ(ReadBytes(dir_ / "shipped.png"), ReadBytes(dir_ / "named.png"));
}

TEST_F(ProgramTest, RenderReplacesAFileOfThatNameAndLeavesNothingElse)
{
    WriteBytes(dir_ / "out.png", {'o', 'l', 'd'});
    const process::Result result = Varnello(
        {"--render", (dir_ / "out.png").string(), "--sweeps", "10", "--palette", VARNELLO_BUILD_PALETTE});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"out.png"});
    EXPECT_FALSE(QImage(QString::fromStdString((dir_ / "out.png").string()), "PNG").isNull());
}

// Each bad case: one line on standard error, status 2, and no output file left
// behind, nor anything else in the output's folder.
struct RenderFailure {
    const char* name;
    const char* says;
    // Prepares the case in the test's folder: the arguments after "--render".
    std::function<std::vector<std::string>(const fs::path& dir, process::Options& options)> prepare;
    const char* outputFolder = "";  // inside the test's folder: the folder checked for leftovers
};

void PrintTo(const RenderFailure& c, std::ostream* out)
{
    *out << c.name;
}

class RenderFailureTest : public ProgramTest, public ::testing::WithParamInterface<RenderFailure> {};

TEST_P(RenderFailureTest, SaysWhyInOneLineWithStatusTwoAndLeavesNoFile)
{
    process::Options options;
    const std::vector<std::string> arguments = GetParam().prepare(dir_, options);
    const fs::path folder = dir_ / GetParam().outputFolder;
    const std::vector<std::string> before = Listing(folder);

    std::vector<std::string> line = {"--render"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const process::Result result = Varnello(line, options);
    ExpectUsageError(result, GetParam().says);
    EXPECT_EQ(Listing(folder), before) << "something was left in " << folder;
}

// A folder that the program cannot write, also when the tests run as root.
fs::path ReadOnlyFolder(const fs::path& dir, process::Options& options)
{
    fs::path folder = dir / "read-only";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    options.respectFilePermissions = true;
    process::Options probe = options;
    probe.arguments = {"/usr/bin/touch", (folder / "probe").string()};
    const process::Result touched = process::Run(probe, 30s);
    EXPECT_NE(touched.exitStatus, 0) << "the read-only folder can be written: the case proves nothing";
    return folder;
}

std::vector<std::string> Usual(const fs::path& output)
{
    return {output.string(), "--sweeps", "50", "--palette", VARNELLO_BUILD_PALETTE};
}

const RenderFailure kRenderFailures[] = {
    {"PaletteMissing", "No such file or directory",
     [](const fs::path& dir, process::Options&) -> std::vector<std::string> {
         return {(dir / "out.png").string(), "--sweeps", "50", "--palette", (dir / "missing.pal").string()};
     }},
    {"PaletteIsAFolder", "Is a directory",
     [](const fs::path& dir, process::Options&) -> std::vector<std::string> {
         fs::create_directory(dir / "folder.pal");
         return {(dir / "out.png").string(), "--sweeps", "50", "--palette", (dir / "folder.pal").string()};
     }},
    {"PaletteUnreadable", "Permission denied",
     [](const fs::path& dir, process::Options& options) -> std::vector<std::string> {
         WriteBytes(dir / "secret.pal", Bytes(test_support::DistinctPalette()));
         fs::permissions(dir / "secret.pal", fs::perms::none);
         options.respectFilePermissions = true;
         return {(dir / "out.png").string(), "--sweeps", "50", "--palette", (dir / "secret.pal").string()};
     }},
    {"OutputFolderMissing", "No such file or directory",
     [](const fs::path& dir, process::Options&) { return Usual(dir / "missing" / "out.png"); }},
    {"OutputFolderReadOnly", "Permission denied",
     [](const fs::path& dir, process::Options& options) {
         return Usual(ReadOnlyFolder(dir, options) / "out.png");
     },
     "read-only"},
    {"OutputIsAFolder", "Is a directory",
     [](const fs::path& dir, process::Options&) {
         fs::create_directory(dir / "out.png");
         return Usual(dir / "out.png");
     }},
    {"DiskFull", "File too large",
     [](const fs::path& dir, process::Options& options) {
         options.fileSizeLimit = 2048;  // a picture takes some kilobytes
         return Usual(dir / "out.png");
     }},
    {"DataCannotBeFlushedToTheDisk", "Input/output error",
     [](const fs::path& dir, process::Options& options) {
         test_support::FailEveryFsync(options, VARNELLO_FSYNC_FAILS);
         return Usual(dir / "out.png");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RenderFailureTest, ::testing::ValuesIn(kRenderFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that was there stays as it was when the new picture cannot be written:
// the disk is full, or the data cannot be flushed to it.
TEST_F(ProgramTest, RenderThatFailsLeavesAnEarlierFileAsItWas)
{
    process::Options full;
    full.fileSizeLimit = 2048;
    process::Options unflushed;
    test_support::FailEveryFsync(unflushed, VARNELLO_FSYNC_FAILS);
    for (const auto& [name, options] : {std::pair{"disk full", full}, std::pair{"no flush", unflushed}}) {
        SCOPED_TRACE(name);
        WriteBytes(dir_ / "out.png", {'k', 'e', 'e', 'p'});
        std::vector<std::string> arguments = Usual(dir_ / "out.png");
        arguments.insert(arguments.begin(), "--render");
        const process::Result result = Varnello(arguments, options);
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        EXPECT_EQ(ReadBytes(dir_ / "out.png"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
        EXPECT_EQ(Listing(dir_), std::vector<std::string>{"out.png"});
    }
}

// An output that cannot be written fails before any sweep is drawn: asked for
// 2^31 - 1 sweeps, hours of drawing, the program still answers at once. A
// program that drew first would run into the time limit and be killed.
class RenderOutputFailureTest : public ProgramTest, public ::testing::WithParamInterface<RenderFailure> {};

TEST_P(RenderOutputFailureTest, FailsBeforeDrawing)
{
    process::Options options;
    std::vector<std::string> line = GetParam().prepare(dir_, options);
    line.insert(line.begin(), "--render");
    line[std::find(line.begin(), line.end(), "--sweeps") - line.begin() + 1] = "2147483647";
    const process::Result result = Varnello(line, options);
    ASSERT_TRUE(result.finished) << "still drawing after two minutes: the output was not tried first";
    ExpectUsageError(result, GetParam().says);
}

// The cases of an output that cannot even be opened.
std::vector<RenderFailure> OutputFailures()
{
    std::vector<RenderFailure> cases;
    std::copy_if(std::begin(kRenderFailures), std::end(kRenderFailures), std::back_inserter(cases),
                 [](const RenderFailure& c) { return std::string_view(c.name).starts_with("Output"); });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderOutputFailureTest, ::testing::ValuesIn(OutputFailures()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
