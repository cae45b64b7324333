// The real program run from outside, as a user runs it from a shell: help and
// version, usage errors, no display, and pictures made with --render. None of
// these needs a display, so every run here has none.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/sweep/step_signal.h"
#include "app/sweep/sweep.h"
#include "support/case_name.h"
#include "support/distinct_palette.h"
#include "support/failing_fsync.h"
#include "support/folder_listing.h"
#include "support/grid.h"
#include "support/process.h"
#include "support/swept_picture.h"
#include "tests/npy/npy_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The size of the picture that a render writes. The sweeps' rows count from the bottom and a PNG's
// from the top, so PNG row y is sweep row 399 - y.
constexpr int kWidth = 600;
constexpr int kHeight = 400;

// A nullopt stands for a variable that the program is not to have. QT_QPA_PLATFORM is among them
// so that a platform chosen in the shell that runs the tests does not decide how the program
// starts.
std::map<std::string, std::optional<std::string>> NoDisplay()
{
    return {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}};
}

// Runs the program to its end and returns what it printed and how it ended. Both parameters are
// copies, so a caller can use the same arguments or options for a second run.
process::Result Varnello(std::vector<std::string> arguments, process::Options options = {})
{
    arguments.insert(arguments.begin(), VARNELLO_EXECUTABLE);
    options.arguments = std::move(arguments);
    // try_emplace leaves a variable alone that the caller has already put into the options, so a
    // test can set its own value and still get the rest of NoDisplay.
    for (auto& [name, value] : NoDisplay())
        options.environment.try_emplace(name, value);
    // A run that takes longer than two minutes comes back with `finished` false.
    // RenderOutputFailureTest relies on this limit to tell a program that draws first from one
    // that tries its output first.
    return process::Run(options, 120s);
}

// A file that cannot be opened gives an empty vector, not an error. Two missing files would
// therefore compare equal, so a comparison needs a check of the exit status or of the size beside
// it.
std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held before; an empty vector makes an empty file. The stream closes at
// the end of the function, so the bytes are in the file before the program is started on it.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Takes the string's full length, zero bytes included, which the headers of .npy files need. A
// char above 0x7F keeps its bit pattern: "\x93" becomes the byte 0x93 whether char is signed or
// not.
std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

using test_support::Listing;

// What `sweeps` sweeps from the start state draw on an empty picture; top row
// first, as a PNG holds it.
std::vector<int> ExpectedIndices(int sweeps, const sweep::FadeRule& fade = sweep::kRunFade)
{
    // The model that the program's pictures are checked against: one palette index for each pixel,
    // with the bottom row first.
    const std::vector<std::uint8_t> pixels = test_support::SweptPicture(sweeps, fade);
    std::vector<int> topFirst;
    topFirst.reserve(pixels.size());
    // Copies the rows from the last to the first. Element 0 of the result is the top left pixel
    // and comes from index 399 * 600 = 239400 of the model.
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x)
            topFirst.push_back(pixels[static_cast<std::size_t>(y) * kWidth + x]);
    return topFirst;
}

// A usage error: status 2, nothing on standard output, and one line on standard
// error that starts with the program's name and says `says`.
void ExpectUsageError(const process::Result& result, const std::string& says)
{
    // An ASSERT leaves this helper but not the test that called it; the caller goes on with its
    // next statement.
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(process::LineCount(result.err), 1) << result.err;
    EXPECT_TRUE(result.err.starts_with("varnello: ")) << result.err;
    // Looks for a fragment, so the words around it may change without a change to the tests.
    EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
}

// Gives each test a new folder of its own, so tests that run at the same time do not meet in their
// files, and takes it away afterwards.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the name it chose over
        // the six X's.
        char pattern[] = "/tmp/varnello-program-test.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // The iterator goes down into a folder only when it is advanced, after the loop's body has
    // restored the owner's rights to it. remove_all comes last because deleting a file needs write
    // permission on the folder that holds it.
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
    // Becomes part of the test's name, for which GoogleTest takes letters, digits and underscores.
    const char* name;
    const char* option;
    // Chooses the check: true expects the version line and nothing more, false expects the help
    // text.
    bool version;
};

void PrintTo(const InfoCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface and not TestWithParam: the latter brings in ::testing::Test itself, which
// ProgramTest already has as its base.
class InfoOptionTest : public ProgramTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(InfoOptionTest, AnswersOnStandardOutputWithStatusZeroAndNoDisplay)
{
    const process::Result result = Varnello({GetParam().option});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    // The version output is compared whole, so an extra line would fail it. The help is checked by
    // its first line and by the options it must mention.
    if (GetParam().version) {
        EXPECT_EQ(result.out, std::string("varnello ") + VARNELLO_VERSION + "\n");
        return;
    }
    EXPECT_TRUE(result.out.starts_with("Usage: varnello [options]\n")) << result.out;
    // Each option has to appear somewhere in the help, in this spelling with its value; their
    // order and their descriptions are left open. A new option is checked here only once it is
    // added to the list.
    for (const char* option :
         {"-h, -?, --help", "-v, --version", "--palette <file>", "--rate <n|unlimited>", "--render <out.png>",
          "--sweeps <n>", "--input <file|->", "--format <csv|f32|s16|audio|npy>", "--samples <n>",
          "--range <lo:hi>", "--channels <c>", "--channel <k>", "--trigger-channel <k>",
          "--trigger <edge|period>", "--hysteresis <h>", "--holdoff <d>", "--pretrigger <p|a%>",
          "--trigger-mode <mode>"})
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
    // What follows the program's name on the command line; Varnello() puts the name in front.
    std::vector<std::string> arguments;
    // A part of the expected message that tells this error from the others, often the rejected
    // value in quotes.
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

// The cases named Window ask for a window and have no display, yet they expect status 2 and the
// file's error, not status 1 for the display: the files are looked at first. Several values lie
// right at an edge: 0 and 1000001 samples, and the range 1:1, whose ends are equal.
INSTANTIATE_TEST_SUITE_P(
    Lines, UsageErrorTest,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--colour"}, "unknown option '--colour'"},
        UsageCase{"StrayArgument", {"vpdp.pal"}, "unexpected argument 'vpdp.pal'"},
        UsageCase{"BadRate", {"--rate", "fast"}, "--rate"},
        UsageCase{"RenderWithoutSweeps", {"--render", "x.png"}, "--sweeps"},
        UsageCase{"SweepsNotANumber", {"--render", "x.png", "--sweeps", "abc"}, "not 'abc'"},
        UsageCase{"SweepsZero", {"--render", "x.png", "--sweeps", "0"}, "not '0'"},
        UsageCase{"WindowPaletteMissing", {"--palette", "/nonexistent/p.pal"}, "No such file"},
        UsageCase{"WindowInputMissing", {"--input", "/nonexistent/sweeps.csv"}, "No such file"},
        UsageCase{"RenderInputMissing",
                  {"--render", "x.png", "--input", "/nonexistent/sweeps.csv"},
                  "No such file"},
        UsageCase{"InputIsAFolder", {"--input", "/tmp"}, "Is a directory"},
        UsageCase{"F32WithoutSamples", {"--input", "-", "--format", "f32"}, "--samples"},
        UsageCase{"UnknownFormat", {"--input", "-", "--format", "xml"}, "not 'xml'"},
        UsageCase{"SamplesZero", {"--input", "-", "--format", "f32", "--samples", "0"}, "not '0'"},
        UsageCase{"SamplesBeyondTheLimit",
                  {"--input", "-", "--format", "f32", "--samples", "1000001"},
                  "not '1000001'"},
        UsageCase{"EmptyRange", {"--input", "-", "--range", "1:1"}, "not '1:1'"},
        UsageCase{"RangeUpsideDown", {"--input", "-", "--range", "2:-2"}, "not '2:-2'"},
        UsageCase{"RangeNotNumbers", {"--input", "-", "--range", "a:b"}, "not 'a:b'"},
        UsageCase{"RangeInfinite", {"--input", "-", "--range", "0:inf"}, "not '0:inf'"},
        UsageCase{"RangeWithoutInput", {"--range", "0:1"}, "--input"},
        UsageCase{"PersistenceNotOffered", {"--persistence", "100"}, "not '100'"},
        UsageCase{"PersistenceWithoutValue", {"--persistence"}, "'--persistence' needs a value"},
        UsageCase{"RenderPersistenceWord",
                  {"--render", "x.png", "--sweeps", "5", "--persistence", "forever"},
                  "not 'forever'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, WithoutADisplayTheWindowSaysSoInOneLineAndEndsWithStatusOne)
{
    // Without arguments the program goes for its window, and Varnello() has taken the displays
    // away.
    const process::Result result = Varnello({});
    ASSERT_TRUE(result.finished);
    // Checked apart from the status because Qt aborts the process when it can start no platform.
    // The program has to notice the missing display before it gets that far.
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
    // Built by hand and not through Varnello(), which returns only when the program has ended.
    // Here the program has to be looked at while it runs.
    process::Options options;
    options.arguments = {VARNELLO_EXECUTABLE};
    // The order counts: NoDisplay() fills the whole map, QT_QPA_PLATFORM included, and the next
    // line then replaces that one entry.
    options.environment = NoDisplay();
    options.environment["QT_QPA_PLATFORM"] = "offscreen";
    options.workingDirectory = dir_;
    process::Child child(options);
    ASSERT_TRUE(child.Started());
    // On Linux this file lists what is mapped into the process, shared libraries among it, so it
    // shows which platform plugin was loaded without any help from the program.
    const fs::path maps = "/proc/" + std::to_string(child.pid()) + "/maps";
    // Opens the file anew on each call, since the list grows while the program starts. Once the
    // process is gone there is nothing to read, and the answer is false.
    const auto offscreenLoaded = [&] {
        std::ifstream in(maps);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("libqoffscreen") != std::string::npos;
    };
    // The wait also stops when the program ends early, so that a crash does not cost the full
    // minute. That is why both conditions are asked again afterwards: the wait's own true does not
    // say which of the two came about.
    const bool loaded = process::WaitFor([&] { return offscreenLoaded() || child.Ended(); }, 60s) &&
                        !child.Ended() && offscreenLoaded();
    // The program would otherwise run on with its offscreen window. Ending it first lets Collect
    // return its output, which the message below shows if the plugin was not loaded.
    child.Kill();
    const process::Result result = child.Collect();
    EXPECT_TRUE(loaded) << "status " << result.exitStatus << ", stderr: " << result.err;
}

// ---- --render ----

TEST_F(ProgramTest, RenderDrawsTheSweepsThroughThePaletteWithEntryOneDarkGreen)
{
    constexpr int kSweeps = 300;  // nine fades by 2 among them
    // In this palette a pixel's colour leads back to its index, so the picture can be compared
    // with the model index by index. A usual palette may give two indices the same colour.
    WriteBytes(dir_ / "distinct.pal", Bytes(test_support::DistinctPalette()));
    const process::Result result =
        Varnello({"--render", (dir_ / "out.png").string(), "--sweeps", std::to_string(kSweeps), "--palette",
                  (dir_ / "distinct.pal").string()});
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");

    const QImage image(QString::fromStdString((dir_ / "out.png").string()), "PNG");
    // Also catches a picture that could not be read: a null QImage has width 0.
    ASSERT_EQ(image.width(), kWidth);
    ASSERT_EQ(image.height(), kHeight);
    const std::vector<int> expected = ExpectedIndices(kSweeps);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int want = expected[static_cast<std::size_t>(y) * kWidth + x];
            // Index 0 is the empty background and 1 the grid, so a higher index can come only from
            // a sweep.
            lit += want > 1;
            ASSERT_EQ(test_support::DistinctIndex(image.pixel(x, y)), want)
                << "(" << x << ", " << y << ") from the top";
        }
    // Without this, a model and a program that both drew nothing would agree and the test would
    // pass.
    EXPECT_GT(lit, 1000) << "the sweeps should show";
}

TEST_F(ProgramTest, RenderGivesTheSameBytesOnEveryRun)
{
    // The arguments that the three runs share; only the name of the output differs between them.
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
    // Guards the two comparisons below, which would also hold for three empty files.
    ASSERT_GT(files[0].size(), 100u);
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
}

// One chunk without its length and its CRC, which PngChunks uses up or skips.
struct PngChunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// A PNG file's chunks in order; empty when the file is not a PNG or is cut short.
std::vector<PngChunk> PngChunks(const std::vector<std::uint8_t>& file)
{
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is compared first, so that std::equal does not read past the end of a short file.
    if (file.size() < signature.size() || !std::equal(signature.begin(), signature.end(), file.begin()))
        return {};
    std::vector<PngChunk> chunks;
    for (std::size_t at = signature.size(); at < file.size();) {
        // Twelve bytes are the smallest chunk: four each for the length, the type and the CRC,
        // with no data. The check also keeps the subtraction of 12 further down from wrapping
        // below zero.
        if (file.size() - at < 12)
            return {};
        // PNG stores the length with its highest byte first: 00 00 00 0D is 13. The bytes are
        // widened before the shift because an int would overflow when a byte of 0x80 or more moves
        // up by 24 bits.
        const std::size_t length = std::size_t{file[at]} << 24 | std::size_t{file[at + 1]} << 16 |
                                   std::size_t{file[at + 2]} << 8 | file[at + 3];
        // Compares with what is left and does not add the length to `at`, so a damaged, huge
        // length is turned away before it is used as an offset.
        if (file.size() - at - 12 < length)
            return {};
        chunks.push_back(
            {std::string(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                         file.begin() + static_cast<std::ptrdiff_t>(at + 8)),
             std::vector<std::uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                       file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))});
        // A header chunk with 13 data bytes moves `at` from 8 to 8 + 12 + 13 = 33. The checks
        // above keep `at` from passing the end, so the loop stops exactly there or returns empty.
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
    // The kinds of chunk in their order, with a run of IDAT chunks counted once: how many pieces
    // the pixels are split into depends on the encoder and does not matter here.
    std::vector<std::string> types;
    for (const PngChunk& chunk : chunks)
        if (types.empty() || chunk.type != "IDAT" || types.back() != "IDAT")
            types.push_back(chunk.type);
    // Compared as a whole, so a text or time chunk, whose content could change from run to run,
    // would fail the test.
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));
    // 96 pixels per inch are 96 / 0.0254 = 3779.5 per metre, rounded to 3780, which is 0x0EC4: 14
    // * 256 + 196.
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
    // The same render with the palette named. As equal renders give equal bytes, a difference
    // could come only from another palette having been found.
    const process::Result named = Varnello(
        {"--render", (dir_ / "named.png").string(), "--sweeps", "500", "--palette", VARNELLO_BUILD_PALETTE});
    ASSERT_EQ(named.exitStatus, 0) << named.err;
    EXPECT_EQ(ReadBytes(dir_ / "shipped.png"), ReadBytes(dir_ / "named.png"));
}

// The palette indices of a PNG that the program wrote through the distinct palette,
// top row first; empty when it cannot be read.
std::vector<int> DistinctIndices(const fs::path& png)
{
    const QImage image(QString::fromStdString(png.string()), "PNG");
    // The check covers an unreadable file too, whose image has no size. A result that is not empty
    // therefore has exactly kWidth * kHeight entries, and callers may index it by that.
    if (image.width() != kWidth || image.height() != kHeight)
        return {};
    std::vector<int> indices;
    indices.reserve(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            indices.push_back(test_support::DistinctIndex(image.pixel(x, y)));
    return indices;
}

struct PersistenceCase {
    const char* name;
    // The value given to --persistence, either a number of sweeps or the word "infinite".
    const char* option;
    sweep::FadeRule fade;  // a fade by `amount` after every `every`th sweep
};

void PrintTo(const PersistenceCase& c, std::ostream* out)
{
    *out << c.name;
}

// The pairs give the interval and then the amount. Over 600 sweeps {32, 8} fades 18 times by 8,
// {64, 1} nine times by 1 and {256, 1} twice by 1. {1, 0} fades by nothing after each sweep, so
// everything drawn stays.
const PersistenceCase kPersistences[] = {
    {"Sweeps32", "32", {32, 8}},      {"Sweeps128", "128", {32, 2}},    {"Sweeps512", "512", {64, 1}},
    {"Sweeps2048", "2048", {256, 1}}, {"Infinite", "infinite", {1, 0}},
};

class RenderPersistenceTest : public ProgramTest, public ::testing::WithParamInterface<PersistenceCase> {};

// 600 sweeps: two fades at the longest interval, eighteen at the shortest.
TEST_P(RenderPersistenceTest, FadesTheSweepsAsTheChoiceSays)
{
    constexpr int kSweeps = 600;
    WriteBytes(dir_ / "distinct.pal", Bytes(test_support::DistinctPalette()));
    const process::Result result =
        Varnello({"--render", (dir_ / "out.png").string(), "--sweeps", std::to_string(kSweeps),
                  "--persistence", GetParam().option, "--palette", (dir_ / "distinct.pal").string()});
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<int> shown = DistinctIndices(dir_ / "out.png");
    // Has to come before the loop: with an empty `shown` the indexing there would run outside the
    // vector.
    ASSERT_FALSE(shown.empty());
    const std::vector<int> expected = ExpectedIndices(kSweeps, GetParam().fade);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(shown[i], expected[i]) << "(" << i % kWidth << ", " << i / kWidth << ") from the top";
    // The choices differ in what they draw: none is the model of another.
    for (const PersistenceCase& other : kPersistences) {
        // Leaves out the choice under test. If two rules gave the same picture after 600 sweeps, a
        // program that mixed them up would still pass the comparison above.
        if (other.fade != GetParam().fade) {
            EXPECT_NE(ExpectedIndices(kSweeps, other.fade), expected) << other.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, RenderPersistenceTest, ::testing::ValuesIn(kPersistences),
                         test_support::CaseName());

// With the default persistence some pixels are darker after 2N sweeps than
// after N; with infinite persistence none off the grid is. The --render of the
// same choice twice gives the same bytes.
TEST_F(ProgramTest, WithInfinitePersistenceNoPixelGrowsDarker)
{
    constexpr int kSweeps = 400;
    WriteBytes(dir_ / "distinct.pal", Bytes(test_support::DistinctPalette()));
    // Renders into the named file and returns its palette indices; the file stays, so its bytes
    // can be compared later.
    const auto render = [&](const std::string& name, int sweeps, const std::string& persistence) {
        std::vector<std::string> arguments = {"--render",  (dir_ / name).string(),
                                              "--sweeps",  std::to_string(sweeps),
                                              "--palette", (dir_ / "distinct.pal").string()};
        // An empty string leaves the option off the command line, which is how the program's
        // default is tested.
        if (!persistence.empty())
            arguments.insert(arguments.end(), {"--persistence", persistence});
        const process::Result result = Varnello(arguments);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // vector.
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return DistinctIndices(dir_ / name);
    };
    // How many pixels off the grid are darker in `later` than in `earlier`.
    const auto darker = [](const std::vector<int>& earlier, const std::vector<int>& later) {
        // Goes over the pixels in PNG order, top row first. OnGrid counts rows from the bottom,
        // hence the turn: i = 0 lies in row 399. Grid pixels are left out because they show the
        // grid and not the sweeps under it.
        int count = 0;
        for (std::size_t i = 0; i < earlier.size(); ++i)
            count += !test_support::OnGrid(static_cast<int>(i % kWidth),
                                           kHeight - 1 - static_cast<int>(i / kWidth)) &&
                     later[i] < earlier[i];
        return count;
    };

    const std::vector<int> infiniteN = render("infinite-n.png", kSweeps, "infinite");
    // The longer run begins with the same sweeps as the shorter one, so its picture is the first
    // picture carried on, and a lower index in it means that the pixel faded.
    const std::vector<int> infinite2N = render("infinite-2n.png", 2 * kSweeps, "infinite");
    // `darker` reads both vectors at the same positions, so equal sizes are settled first. The
    // next check rules out that both are empty because neither file could be read.
    ASSERT_EQ(infiniteN.size(), infinite2N.size());
    ASSERT_FALSE(infiniteN.empty());
    EXPECT_EQ(darker(infiniteN, infinite2N), 0);
    EXPECT_NE(infiniteN, infinite2N) << "the later sweeps should add to the picture";
    // The returned indices are not needed; what counts is the file, compared byte by byte in the
    // next line.
    render("infinite-n-again.png", kSweeps, "infinite");
    EXPECT_EQ(ReadBytes(dir_ / "infinite-n-again.png"), ReadBytes(dir_ / "infinite-n.png"));

    // The counterpart that shows that `darker` can find something: with the default rule the same
    // comparison must count many pixels.
    const std::vector<int> defaultN = render("default-n.png", kSweeps, "");
    const std::vector<int> default2N = render("default-2n.png", 2 * kSweeps, "");
    EXPECT_GT(darker(defaultN, default2N), 1000) << "the default fades what is not drawn again";
}

TEST_F(ProgramTest, RenderReplacesAFileOfThatNameAndLeavesNothingElse)
{
    // Three bytes that are no PNG, so the picture loading at the end proves that the file was
    // replaced.
    WriteBytes(dir_ / "out.png", {'o', 'l', 'd'});
    const process::Result result = Varnello(
        {"--render", (dir_ / "out.png").string(), "--sweeps", "10", "--palette", VARNELLO_BUILD_PALETTE});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The complete listing, so a temporary file left beside the picture would show up.
    EXPECT_EQ(Listing(dir_), std::vector<std::string>{"out.png"});
    EXPECT_FALSE(QImage(QString::fromStdString((dir_ / "out.png").string()), "PNG").isNull());
}

// Each bad case: one line on standard error, status 2, and no output file left
// behind, nor anything else in the output's folder.
struct RenderFailure {
    const char* name;
    // The system's own text for the error, which the program's line has to contain.
    const char* says;
    // Prepares the case in the test's folder: the arguments after "--render".
    std::function<std::vector<std::string>(const fs::path& dir, process::Options& options)> prepare;
    // A case sets this when the output goes into a subfolder, since leftovers would be found there
    // and not in the test's folder.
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
    // Runs before the listing below, because it may make files and folders itself: a palette, a
    // read-only folder, a folder in the output's place. They belong to the state before the run
    // and are no leftovers.
    const std::vector<std::string> arguments = GetParam().prepare(dir_, options);
    // An empty outputFolder leads to the test's folder itself.
    const fs::path folder = dir_ / GetParam().outputFolder;
    const std::vector<std::string> before = Listing(folder);

    // The arguments from `prepare` begin with the output's path, so the option that takes it goes
    // in front.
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
    // Reading and entering stay allowed, so the test can still list the folder; what is taken away
    // is making files in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Permission bits do not hold root back, so the child has to be started in a way that makes
    // them count. The caller's options are changed, and the program itself then runs under the
    // same condition.
    options.respectFilePermissions = true;
    // A copy, so the probe runs with the same rights as the program will. If touch can make a file
    // here, the failing render would say nothing about permissions.
    process::Options probe = options;
    probe.arguments = {"/usr/bin/touch", (folder / "probe").string()};
    const process::Result touched = process::Run(probe, 30s);
    EXPECT_NE(touched.exitStatus, 0) << "the read-only folder can be written: the case proves nothing";
    return folder;
}

// The arguments that follow "--render" in a render which would succeed but for its output.
// RenderOutputFailureTest looks for "--sweeps" among them and replaces the value after it.
std::vector<std::string> Usual(const fs::path& output)
{
    return {output.string(), "--sweeps", "50", "--palette", VARNELLO_BUILD_PALETTE};
}

// The names matter: OutputFailures() picks the cases that begin with "Output" for a second test,
// so a new or renamed case joins or leaves that test by its name.
const RenderFailure kRenderFailures[] = {
    {"PaletteMissing", "No such file or directory",
     [](const fs::path& dir, process::Options&) -> std::vector<std::string> {
         return {(dir / "out.png").string(), "--sweeps", "50", "--palette", (dir / "missing.pal").string()};
     }},
    {"PaletteIsAFolder", "Is a directory",
     [](const fs::path& dir, process::Options&) -> std::vector<std::string> {
         // A folder can be opened for reading but not read, a different failure from a file that
         // is missing.
         fs::create_directory(dir / "folder.pal");
         return {(dir / "out.png").string(), "--sweeps", "50", "--palette", (dir / "folder.pal").string()};
     }},
    {"PaletteUnreadable", "Permission denied",
     [](const fs::path& dir, process::Options& options) -> std::vector<std::string> {
         // The content is a valid palette, so the missing permission is the only thing that can
         // make the render fail.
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
         // The output's name is taken by a folder, which the listing made after `prepare`
         // contains; it must still be there afterwards.
         fs::create_directory(dir / "out.png");
         return Usual(dir / "out.png");
     }},
    {"DiskFull", "File too large",
     [](const fs::path& dir, process::Options& options) {
         // A limit on the size of files plays the full disk: writing starts well and fails on the
         // way, so part of a picture may exist by then and has to be removed. The system calls
         // this failure "File too large".
         options.fileSizeLimit = 2048;  // a picture takes some kilobytes
         return Usual(dir / "out.png");
     }},
    {"DataCannotBeFlushedToTheDisk", "Input/output error",
     [](const fs::path& dir, process::Options& options) {
         // Here the writing itself succeeds and the failure comes afterwards, when the data is to
         // be flushed. The program must not have put the picture under its final name and left it
         // there.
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
    // Two ways to fail after the output was opened. Each has its own options, so the second run is
    // not under the first one's size limit.
    process::Options full;
    full.fileSizeLimit = 2048;
    process::Options unflushed;
    test_support::FailEveryFsync(unflushed, VARNELLO_FSYNC_FAILS);
    // std::pair turns both names into const char*, although the literals differ in length, so the
    // two elements have one type, as a braced list in a range-for needs.
    for (const auto& [name, options] : {std::pair{"disk full", full}, std::pair{"no flush", unflushed}}) {
        SCOPED_TRACE(name);
        // Written again in each round, so the second failure starts from a whole file even if the
        // first one damaged it.
        WriteBytes(dir_ / "out.png", {'k', 'e', 'e', 'p'});
        std::vector<std::string> arguments = Usual(dir_ / "out.png");
        arguments.insert(arguments.begin(), "--render");
        const process::Result result = Varnello(arguments, options);
        // EXPECT lets the second way of failing be tested even when the first one goes wrong.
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
    // Replaces the value after "--sweeps": in {"--render", path, "--sweeps", "50", ...} the option
    // is at index 2 and the "50" at 3. The case must contain "--sweeps", or the index would lie
    // outside the vector.
    line[std::find(line.begin(), line.end(), "--sweeps") - line.begin() + 1] = "2147483647";
    const process::Result result = Varnello(line, options);
    // An ASSERT, since the output of a program that was stopped would only make the checks below
    // fail with less helpful messages.
    ASSERT_TRUE(result.finished) << "still drawing after two minutes: the output was not tried first";
    ExpectUsageError(result, GetParam().says);
}

// The cases of an output that cannot even be opened.
std::vector<RenderFailure> OutputFailures()
{
    std::vector<RenderFailure> cases;
    // Takes the two output folder cases and the one where the output is itself a folder. DiskFull
    // and the failing flush stay out because their output opens well and fails after the drawing,
    // which would take hours here.
    std::copy_if(std::begin(kRenderFailures), std::end(kRenderFailures), std::back_inserter(cases),
                 [](const RenderFailure& c) { return std::string_view(c.name).starts_with("Output"); });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderOutputFailureTest, ::testing::ValuesIn(OutputFailures()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- --render with --input ----

// A picture as a PNG holds it (top row first), read as palette indices of the
// distinct palette.
std::vector<int> Indices(const fs::path& png)
{
    // Unlike DistinctIndices this takes a picture of any size; an unreadable one gives an empty
    // vector. The caller has to check the size before it indexes the result.
    const QImage image(QString::fromStdString(png.string()), "PNG");
    std::vector<int> indices;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            indices.push_back(test_support::DistinctIndex(image.pixel(x, y)));
    return indices;
}

// The bytes of little-endian 32-bit floats.
std::vector<std::uint8_t> F32(const std::vector<float>& values)
{
    // Four bytes for each value; an empty list gives no bytes at all.
    std::vector<std::uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());  // x86-64 and arm64 are little-endian
    return bytes;
}

// Puts the distinct palette into the folder for each test, so the pictures can be read back as
// indices. A complete listing of the folder therefore contains "distinct.pal".
class InputRenderTest : public ProgramTest {
protected:
    void SetUp() override
    {
        // The base class makes the folder, so it has to run before anything is written there.
        ProgramTest::SetUp();
        WriteBytes(dir_ / "distinct.pal", Bytes(test_support::DistinctPalette()));
    }
    // `output` is a plain name in the test's folder, and `input` holds the remaining arguments,
    // which may include --sweeps and the options that cut a stream.
    process::Result Render(const std::string& output, std::vector<std::string> input,
                           process::Options options = {})
    {
        std::vector<std::string> arguments = {"--render", (dir_ / output).string(), "--palette",
                                              (dir_ / "distinct.pal").string()};
        arguments.insert(arguments.end(), input.begin(), input.end());
        return Varnello(arguments, std::move(options));
    }
};

// Three sweeps of 0 land on rows 100 and 101 (a PNG's rows 299 and 298): each
// column's block covers it and the next column, so column 0 gains 8 a sweep and
// every other column 16. The grid lies over them.
TEST_F(InputRenderTest, SweepsOfTheInputAreDrawnWhereTheirValuesLie)
{
    // Three lines of one, three and two zeros, with a comma and a semicolon as separators. Each is
    // a sweep over the full width however many values it has.
    WriteBytes(dir_ / "zero.csv", Bytes("0\n0,0,0\n0;0\n"));
    const process::Result result = Render("out.png", {"--input", (dir_ / "zero.csv").string()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<int> indices = Indices(dir_ / "out.png");
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int row = kHeight - 1 - y;
            // Three sweeps of 8 make 24 in column 0, which only its own block covers. The other
            // columns get 16 from each sweep and so 48.
            const int onSweeps = x == 0 ? 24 : 48;
            // The grid is asked first because it covers the sweeps: a pixel on both shows 1. Away
            // from the two rows and the grid nothing is drawn.
            const int want = test_support::OnGrid(x, row) ? 1 : (row == 100 || row == 101) ? onSweeps : 0;
            ASSERT_EQ(indices[static_cast<std::size_t>(y) * kWidth + x], want)
                << "column " << x << ", row " << row;
        }
}

// The same sweeps as text, as f32 from a file, and as f32 through a pipe give
// the same picture.
TEST_F(InputRenderTest, FormatsAndPipesGiveTheSamePicture)
{
    std::string csv;
    std::vector<float> values;
    for (int sweep = 0; sweep < 40; ++sweep) {
        for (int i = 0; i < 50; ++i) {
            // Multiples of 1/32 from -0.5 to 1.46875. They need at most five decimals and
            // std::to_string writes six, so text and float are the same number: i = 1 in sweep 0
            // gives 37 / 32 - 0.5 = 0.65625.
            const float v =
                static_cast<float>((i * 37 + sweep * 11) % 64) / 32.0f - 0.5f;  // exact in decimal
            csv += (i ? "," : "") + std::to_string(v);
            values.push_back(v);
        }
        csv += "\n";
    }
    WriteBytes(dir_ / "sweeps.csv", Bytes(csv));
    WriteBytes(dir_ / "sweeps.f32", F32(values));

    ASSERT_EQ(Render("csv.png", {"--input", (dir_ / "sweeps.csv").string()}).exitStatus, 0);
    ASSERT_EQ(
        Render("f32.png", {"--input", (dir_ / "sweeps.f32").string(), "--format", "f32", "--samples", "50"})
            .exitStatus,
        0);
    // Both ends close when the child starts its program. If the child kept a copy of the write
    // end, it would never see the end of its input.
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    process::Options options;
    options.standardInput = pipe[0];
    // The lambda fills in the options and is called on the spot, so the child starts at once and
    // reads while the test writes. Varnello() would wait for an end that cannot come before the
    // pipe is closed.
    process::Child child([&] {
        // Here the last options are written with an equals sign, so this spelling is tried as
        // well.
        options.arguments = {VARNELLO_EXECUTABLE,
                             "--render",
                             (dir_ / "pipe.png").string(),
                             "--palette",
                             (dir_ / "distinct.pal").string(),
                             "--input",
                             "-",
                             "--format=f32",
                             "--samples=50"};
        for (auto& [name, value] : NoDisplay())
            options.environment.try_emplace(name, value);
        return options;
    }());
    ::close(pipe[0]);
    // 2000 values make 8000 bytes, sent as eight pieces of 999 and one of 8. As 999 is no multiple
    // of 4, the cuts fall inside single values and not just between sweeps.
    const std::vector<std::uint8_t> bytes = F32(values);
    // In small pieces, so that records arrive split.
    for (std::size_t at = 0; at < bytes.size(); at += 999)
        ASSERT_GT(::write(pipe[1], bytes.data() + at, std::min<std::size_t>(999, bytes.size() - at)), 0);
    ::close(pipe[1]);
    // The write end is closed by now, which tells the program that its input is over; without that
    // it would wait for more and this would time out.
    ASSERT_TRUE(child.WaitForExit(120s));
    const process::Result piped = child.Collect();
    ASSERT_EQ(piped.exitStatus, 0) << piped.err;

    const std::vector<std::uint8_t> whole = ReadBytes(dir_ / "csv.png");
    // Makes sure that there is a picture before the other two are compared with it.
    EXPECT_GT(whole.size(), 1000u);
    EXPECT_EQ(ReadBytes(dir_ / "f32.png"), whole);
    EXPECT_EQ(ReadBytes(dir_ / "pipe.png"), whole);
}

// A stereo sound file made with a standard tool (sox), triggered on channel 1
// and drawn from channel 2, gives the picture of the same samples as raw s16;
// drawing channel 1 instead gives another. A file that is no sound file under
// a sound file's name is a usage error in one line.
TEST_F(InputRenderTest, AStereoSoundFileIsTheStreamOfItsSamples)
{
    const std::string wav = (dir_ / "stereo.wav").string();
    const std::string raw = (dir_ / "stereo.raw").string();
    // Half a second at 8000 samples a second, 4000 for each channel, with a tone of 110 Hz on the
    // first and 330 Hz on the second. The channels differ, so a mix-up changes the picture.
    process::Options sox;
    sox.arguments = {"/usr/bin/sox", "-n",  "-r",   "8000", "-c",   "2",  "-b", "16", wav,
                     "synth",        "0.5", "sine", "110",  "sine", "330"};
    ASSERT_EQ(process::Run(sox, 60s).exitStatus, 0) << "sox makes the file";
    // Writes the same samples as signed 16-bit little-endian values without a header, the two
    // channels taking turns.
    sox.arguments = {"/usr/bin/sox", wav, "-t", "raw", "-e", "signed", "-b", "16", "-L", raw};
    ASSERT_EQ(process::Run(sox, 60s).exitStatus, 0) << "sox writes its samples raw";

    // Shared by the renders, so that they cut the stream at the same places: the trigger looks at
    // channel 1 even when channel 2 is drawn.
    const std::vector<std::string> cut = {"--samples",         "200", "--trigger", "rising:0",
                                          "--trigger-channel", "1",   "--range",   "-1.2:1.2"};
    const auto render = [&](const std::string& output, std::vector<std::string> input) {
        input.insert(input.end(), cut.begin(), cut.end());
        const process::Result result = Render(output, input);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        return ReadBytes(dir_ / output);
    };
    // No format and no channel count are given: the sound file's name and header supply them.
    const std::vector<std::uint8_t> fromWav = render("wav.png", {"--input", wav, "--channel", "2"});
    EXPECT_GT(fromWav.size(), 1000u);
    // Raw samples carry no description of themselves, so the format and the number of channels
    // have to be named.
    EXPECT_EQ(render("raw.png", {"--input", raw, "--format", "s16", "--channels", "2", "--channel", "2"}),
              fromWav);
    // Shows that --channel has an effect; if it were ignored, the equality above would prove
    // nothing about it.
    EXPECT_NE(render("first.png", {"--input", wav, "--channel", "1"}), fromWav);

    // Begins with the letters of a real sound file and goes on as plain text, so looking at the
    // first four bytes is not enough to turn it away.
    WriteBytes(dir_ / "noise.wav", Bytes("RIFF this is no sound file at all"));
    const process::Result bad =
        Render("bad.png", {"--input", (dir_ / "noise.wav").string(), "--samples", "10"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("noise.wav"), std::string::npos) << bad.err;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
    EXPECT_FALSE(fs::exists(dir_ / "bad.png"));
}

TEST_F(InputRenderTest, SweepsLimitsTheSweepsDrawnToTheFirstOnes)
{
    // The third value is the one that must not be drawn. The second file simply stops before it,
    // so equal pictures mean that it had no effect.
    WriteBytes(dir_ / "all.csv", Bytes("0\n1\n0.5\n"));
    WriteBytes(dir_ / "two.csv", Bytes("0\n1\n"));
    ASSERT_EQ(Render("first.png", {"--input", (dir_ / "all.csv").string(), "--sweeps", "2"}).exitStatus, 0);
    ASSERT_EQ(Render("two.png", {"--input", (dir_ / "two.csv").string()}).exitStatus, 0);
    EXPECT_EQ(ReadBytes(dir_ / "first.png"), ReadBytes(dir_ / "two.png"));
}

// A malformed line is an error for a render: one line naming the file and the
// line, status 1, and no picture.
TEST_F(InputRenderTest, AMalformedLineFailsTheRenderNamingFileAndLine)
{
    const fs::path csv = dir_ / "bad.csv";
    WriteBytes(csv, Bytes("# volts\n0.1,0.2\n\n0.3,x,0.4\n0.5\n"));
    const process::Result result = Render("out.png", {"--input", csv.string()});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(process::LineCount(result.err), 1) << result.err;
    EXPECT_TRUE(result.err.starts_with("varnello: " + csv.string() + ":4: ")) << result.err;
    // Only what the test itself put there: the failed render left neither a picture nor a
    // temporary file.
    EXPECT_EQ(Listing(dir_), (std::vector<std::string>{"bad.csv", "distinct.pal"}));
}

TEST_F(InputRenderTest, AnIncompleteLastRecordFailsTheRender)
{
    const fs::path f32 = dir_ / "short.f32";
    std::vector<std::uint8_t> bytes = F32({0.0f, 0.5f, 1.0f, 0.25f});
    // Fourteen bytes remain of sixteen. A record of two values takes 8, so the first is whole and
    // the second has 6, which is why the message below names record 2.
    bytes.resize(bytes.size() - 2);
    WriteBytes(f32, bytes);
    const process::Result result =
        Render("out.png", {"--input", f32.string(), "--format", "f32", "--samples", "2"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(process::LineCount(result.err), 1) << result.err;
    EXPECT_TRUE(result.err.starts_with("varnello: " + f32.string() + ":2: ")) << result.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.png"));
}

// ---- numpy arrays ----

// A .npy file of `rows` sweeps of `columns` float32 values, C order or
// Fortran order, and the same values as f32 records.
struct NpyAndF32 {
    // Header and body; the body is laid out in the order that the header declares.
    std::vector<std::uint8_t> npy;
    // The values row by row whatever the order of the array, as f32 records need them.
    std::vector<std::uint8_t> f32;
};

// Computes the values once and writes them in two layouts, so a difference between the pictures
// comes from reading the file and not from the numbers.
NpyAndF32 SameSweeps(int rows, int columns, bool fortran)
{
    std::vector<float> values;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            values.push_back(static_cast<float>(std::sin(0.05 * c + 0.3 * r) * (0.5 + 0.01 * r)));
    std::vector<float> stored = values;
    // Fortran order keeps columns together, so value (r, c) moves from r * columns + c to c * rows
    // + r. With 37 rows and 123 columns, (1, 2) goes from index 125 to 75.
    if (fortran)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                stored[static_cast<std::size_t>(c * rows + r)] =
                    values[static_cast<std::size_t>(r * columns + c)];
    // The shape is rows and then columns in both orders; only the flag says how the body is to be
    // read.
    const std::string header = npy_test::Header(npy_test::Dict(
        "<f4", fortran, {static_cast<std::uint64_t>(rows), static_cast<std::uint64_t>(columns)}));
    NpyAndF32 files{Bytes(header), F32(values)};
    const std::vector<std::uint8_t> body = F32(stored);
    files.npy.insert(files.npy.end(), body.begin(), body.end());
    return files;
}

// The rows of a 2-D array are sweeps: the picture is byte for byte that of
// the same values as f32 records, in either order, named .npy or by --format.
TEST_F(InputRenderTest, ANpyArrayGivesThePictureOfTheSameValuesAsF32Records)
{
    for (const bool fortran : {false, true}) {
        // The two numbers differ, so a reader that swapped rows and columns would give another
        // picture.
        const NpyAndF32 files = SameSweeps(37, 123, fortran);
        WriteBytes(dir_ / "a.npy", files.npy);
        // The same bytes under a name that does not tell the format, so that --format npy has to.
        WriteBytes(dir_ / "a.data", files.npy);
        WriteBytes(dir_ / "a.f32", files.f32);
        const process::Result npy = Render("npy.png", {"--input", (dir_ / "a.npy").string()});
        ASSERT_EQ(npy.exitStatus, 0) << npy.err;
        EXPECT_EQ(npy.err, "");
        const process::Result named =
            Render("named.png", {"--input", (dir_ / "a.data").string(), "--format", "npy"});
        ASSERT_EQ(named.exitStatus, 0) << named.err;
        // The f32 file has no header, so it needs the length of a row, 123, that the array's shape
        // supplies for the other two.
        const process::Result f32 =
            Render("f32.png", {"--input", (dir_ / "a.f32").string(), "--format", "f32", "--samples", "123"});
        ASSERT_EQ(f32.exitStatus, 0) << f32.err;
        EXPECT_EQ(ReadBytes(dir_ / "npy.png"), ReadBytes(dir_ / "f32.png")) << (fortran ? "Fortran" : "C");
        EXPECT_EQ(ReadBytes(dir_ / "named.png"), ReadBytes(dir_ / "f32.png")) << (fortran ? "Fortran" : "C");
    }
}

// Through a pipe a C-order array gives the same picture; a 1-D array is a
// stream, cut as the same values as an f32 stream are.
TEST_F(InputRenderTest, ANpyArrayThroughAPipeAndAOneDArrayAsAStream)
{
    const NpyAndF32 files = SameSweeps(20, 80, false);
    WriteBytes(dir_ / "a.f32", files.f32);
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    process::Options options;
    options.standardInput = pipe[0];
    // Started while the pipe is still empty, as in the f32 test above, so that the program reads
    // while the test writes.
    process::Child child([&] {
        options.arguments = {VARNELLO_EXECUTABLE,
                             "--render",
                             (dir_ / "pipe.png").string(),
                             "--palette",
                             (dir_ / "distinct.pal").string(),
                             "--input",
                             "-",
                             "--format=npy"};
        for (auto& [name, value] : NoDisplay())
            options.environment.try_emplace(name, value);
        return options;
    }());
    ::close(pipe[0]);
    // In small pieces, so that the header and the rows arrive split.
    for (std::size_t at = 0; at < files.npy.size(); at += 999)
        ASSERT_GT(::write(pipe[1], files.npy.data() + at, std::min<std::size_t>(999, files.npy.size() - at)),
                  0);
    ::close(pipe[1]);
    ASSERT_TRUE(child.WaitForExit(120s));
    const process::Result piped = child.Collect();
    ASSERT_EQ(piped.exitStatus, 0) << piped.err;
    const process::Result f32 =
        Render("f32.png", {"--input", (dir_ / "a.f32").string(), "--format", "f32", "--samples", "80"});
    ASSERT_EQ(f32.exitStatus, 0) << f32.err;
    EXPECT_EQ(ReadBytes(dir_ / "pipe.png"), ReadBytes(dir_ / "f32.png"));

    // The same 20 * 80 = 1600 values, now declared as one dimension. The body can be the f32 file
    // as it is, because a single row looks the same in both.
    std::vector<std::uint8_t> oneD = Bytes(npy_test::Header(npy_test::Dict("<f4", false, {20 * 80})));
    oneD.insert(oneD.end(), files.f32.begin(), files.f32.end());
    WriteBytes(dir_ / "s.npy", oneD);
    // One list for both renders: a stream has no sweeps of its own, so the pictures can be equal
    // only if both are cut alike.
    const std::vector<std::string> cut = {"--samples", "100", "--trigger", "rising:0.1"};
    std::vector<std::string> npyStream = {"--input", (dir_ / "s.npy").string()};
    npyStream.insert(npyStream.end(), cut.begin(), cut.end());
    std::vector<std::string> f32Stream = {"--input", (dir_ / "a.f32").string(), "--format", "f32"};
    f32Stream.insert(f32Stream.end(), cut.begin(), cut.end());
    const process::Result stream1 = Render("s1.png", npyStream);
    ASSERT_EQ(stream1.exitStatus, 0) << stream1.err;
    const process::Result stream2 = Render("s2.png", f32Stream);
    ASSERT_EQ(stream2.exitStatus, 0) << stream2.err;
    EXPECT_EQ(ReadBytes(dir_ / "s1.png"), ReadBytes(dir_ / "s2.png"));
}

// Arrays saved by numpy itself give the pictures of the same values that numpy
// writes raw as little-endian float32 with tofile, byte for byte: float32 in
// C order and float64 in Fortran order as sweeps, int16 in one dimension as a
// triggered stream.
TEST_F(InputRenderTest, ArraysSavedByNumpyGiveThePicturesOfTheSameValuesAsF32)
{
    process::Options python;
    // Each array is saved twice, by numpy's own format and as plain float32, which tofile writes
    // row by row even for a Fortran array. The float64 values were float32 before, and the int16
    // ones are small enough for float32, so the conversion loses nothing.
    python.arguments = {"/usr/bin/python3", "-c", R"(
import sys
import numpy as np
folder = sys.argv[1]
def save(name, array):
    np.save(folder + '/' + name + '.npy', array)
    array.astype('<f4').tofile(folder + '/' + name + '.f32')
r = np.arange(37)[:, None]
save('c', (np.sin(0.05 * np.arange(123) + 0.3 * r) * (0.5 + 0.01 * r)).astype(np.float32))
steps = 1 - np.exp(-np.arange(250) / 30.0) + 0.02 * np.arange(29)[:, None]
save('fortran', np.asfortranarray(steps.astype(np.float32).astype(np.float64)))
save('stream', (12000 * np.sin(0.07 * np.arange(4000))).astype(np.int16))
)",
                        dir_.string()};
    const process::Result saved = process::Run(python, 60s);
    ASSERT_EQ(saved.exitStatus, 0) << "numpy saves the arrays: " << saved.err;
    // A file without a single record is a valid input, and its render succeeds. The picture shows
    // what a render looks like when no sweep is drawn.
    WriteBytes(dir_ / "none.f32", {});
    ASSERT_EQ(
        Render("none.png", {"--input", (dir_ / "none.f32").string(), "--format", "f32", "--samples", "9"})
            .exitStatus,
        0);
    const std::vector<std::uint8_t> noSweeps = ReadBytes(dir_ / "none.png");

    struct Case {
        const char* name;
        const char* header;                   // what numpy's header says of the array
        std::vector<std::string> options;     // of both renders
        // The array's header gives the row length, and giving --samples with a 2-D array is an
        // error, so this option cannot go into the shared list.
        std::vector<std::string> f32Options;  // of the f32 render alone: a 2-D array's row length
    };
    // The ranges leave room around the values: "c" reaches at most 0.86, "fortran" runs from 0 to
    // about 1.56 and "stream" stays within 12000. The sweeps are therefore not lost beyond the
    // edges.
    const Case cases[] = {
        {"c",
         "{'descr': '<f4', 'fortran_order': False, 'shape': (37, 123), }",
         {"--range", "-1:1"},
         {"--samples", "123"}},
        {"fortran",
         "{'descr': '<f8', 'fortran_order': True, 'shape': (29, 250), }",
         {"--range", "-0.25:1.75"},
         {"--samples", "250"}},
        {"stream",
         "{'descr': '<i2', 'fortran_order': False, 'shape': (4000,), }",
         {"--samples", "100", "--trigger", "rising:0", "--range", "-15000:15000"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path npy = dir_ / (std::string(c.name) + ".npy");
        const std::vector<std::uint8_t> bytes = ReadBytes(npy);
        // Makes sure that numpy really wrote the type, order and shape that the case is about;
        // otherwise the Fortran case could pass on a C-order file.
        ASSERT_NE(std::string(bytes.begin(), bytes.end()).find(c.header), std::string::npos);
        std::vector<std::string> fromNpy = {"--input", npy.string()};
        fromNpy.insert(fromNpy.end(), c.options.begin(), c.options.end());
        std::vector<std::string> fromF32 = {"--input", (dir_ / (std::string(c.name) + ".f32")).string(),
                                            "--format", "f32"};
        // Empty for the stream, where --samples is part of the shared options because both inputs
        // need it.
        fromF32.insert(fromF32.end(), c.f32Options.begin(), c.f32Options.end());
        fromF32.insert(fromF32.end(), c.options.begin(), c.options.end());
        const process::Result npyRender = Render("npy.png", fromNpy);
        ASSERT_EQ(npyRender.exitStatus, 0) << npyRender.err;
        EXPECT_EQ(npyRender.err, "");
        const process::Result f32Render = Render("f32.png", fromF32);
        ASSERT_EQ(f32Render.exitStatus, 0) << f32Render.err;
        const std::vector<std::uint8_t> picture = ReadBytes(dir_ / "npy.png");
        // Two renders that both dropped their sweeps would be equal too, so the picture must
        // differ from the empty one.
        EXPECT_NE(picture, noSweeps);
        EXPECT_EQ(picture, ReadBytes(dir_ / "f32.png"));
    }
}

struct NpyUsageCase {
    const char* name;
    // The complete content of the file; it may hold zero bytes.
    std::string bytes;
    std::vector<std::string> options;
    std::string says;  // after "varnello: ", with PATH for the file's path
};

void PrintTo(const NpyUsageCase& c, std::ostream* out)
{
    *out << c.name;
}

class NpyUsageTest : public InputRenderTest, public ::testing::WithParamInterface<NpyUsageCase> {};

// What is known only once the header is read is a usage error all the same:
// one line, status 2, no picture.
TEST_P(NpyUsageTest, IsOneLineWithStatusTwoAndNoFile)
{
    const fs::path path = dir_ / "a.npy";
    WriteBytes(path, Bytes(GetParam().bytes));
    std::vector<std::string> input = {"--input", path.string()};
    input.insert(input.end(), GetParam().options.begin(), GetParam().options.end());
    // The file's name ends in .npy, so no --format is given. With a wrong format the program would
    // not read the header that these cases are about.
    const process::Result result = Render("out.png", input);
    EXPECT_EQ(result.exitStatus, 2);
    std::string says = GetParam().says;
    // Four is the length of "PATH". Each case has to contain the word: if it were missing, the
    // position would be npos and replace would throw.
    says.replace(says.find("PATH"), 4, path.string());
    EXPECT_EQ(result.err, "varnello: " + says + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.png"));
}

// Two rows of three float32 values, so a full body is 2 * 3 * 4 = 24 bytes. Defined above the
// table because the table copies it during initialization.
const std::string kRowsHeader = npy_test::Header(npy_test::Dict("<f4", false, {2, 3}));

// The first case passes its length, 8, because the text ends in a zero byte that would otherwise
// be dropped. The 3-D case has no body at all: the header alone is enough to refuse it. The others
// have a full body, so nothing but the options can be wrong.
const NpyUsageCase kNpyUsage[] = {
    {"BadMagic",
     std::string("\x93NUMPX\x01\x00", 8),
     {},
     "cannot read 'PATH' as a .npy array: not a numpy .npy file (it does not begin with \\x93NUMPY)"},
    {"ThreeD",
     npy_test::Header(npy_test::Dict("<f4", false, {2, 3, 4})),
     {},
     "cannot read 'PATH': a 3-D array is not read (a 2-D array's rows are sweeps; a 1-D array is a stream)"},
    {"TriggerOnRows",
     kRowsHeader + std::string(24, '\0'),
     {"--samples", "3", "--trigger", "rising:0"},
     "--trigger goes with a 1-D array, a stream; the rows of the 2-D array 'PATH' are its sweeps"},
    {"SamplesOnRows",
     kRowsHeader + std::string(24, '\0'),
     {"--samples", "3"},
     "--samples goes with a 1-D array, a stream; the rows of the 2-D array 'PATH' are its sweeps"},
    {"OneDWithoutSamples",
     npy_test::Header(npy_test::Dict("<f4", false, {6})) + std::string(24, '\0'),
     {},
     "the 1-D array 'PATH' is a stream: it needs --samples N, the length of a sweep in samples"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NpyUsageTest, ::testing::ValuesIn(kNpyUsage),
                         [](const auto& info) { return std::string(info.param.name); });

// A body cut short fails the render as an incomplete f32 record does: one
// line naming the first row that is not whole, status 1, no picture.
TEST_F(InputRenderTest, ACutNpyBodyFailsTheRender)
{
    for (const bool fortran : {false, true}) {
        NpyAndF32 files = SameSweeps(4, 10, fortran);
        // Leaves 154 of 160 body bytes. In C order the fourth row, which starts at byte 120, loses
        // its end. In Fortran order the last column goes from row 1 to row 4 in bytes 144 to 159,
        // so row 3 loses half of its value and row 4 all of it: the first row that is not whole is
        // 3.
        files.npy.resize(files.npy.size() - 6);
        const fs::path path = dir_ / "cut.npy";
        WriteBytes(path, files.npy);
        const process::Result result = Render("out.png", {"--input", path.string()});
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err, "varnello: " + path.string() + (fortran ? ":3" : ":4") +
                                  ": the input ends 6 bytes short of the array's 4 rows\n");
        EXPECT_FALSE(fs::exists(dir_ / "out.png"));
    }
}

// On a terminal a render that runs for more than a second shows one line of
// progress, rewritten in place, and erases it at the end; elsewhere (every
// other test here) it writes nothing.
TEST_F(InputRenderTest, ALongRenderShowsItsProgressOnATerminalAndErasesIt)
{
    // The controlling side of a pseudo-terminal: the test reads here what the program writes to
    // its terminal. O_NOCTTY keeps it from becoming the test's own controlling terminal.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    // The other side can be opened only after its rights are granted and its lock is released, so
    // these two calls come before the open below.
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int side = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(side, 0);
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);

    process::Options options;
    options.arguments = {VARNELLO_EXECUTABLE,
                         "--render",
                         (dir_ / "out.png").string(),
                         "--palette",
                         (dir_ / "distinct.pal").string(),
                         "--input",
                         "-"};
    for (auto& [name, value] : NoDisplay())
        options.environment.try_emplace(name, value);
    options.standardInput = pipe[0];
    // Standard error alone is the terminal. The input comes from the pipe, so the test decides how
    // long the render lasts.
    options.standardError = side;
    process::Child child(options);
    ::close(pipe[0]);
    ::close(side);

    // Sweeps go on arriving until the progress line has been seen.
    std::string shown;
    // Takes what has arrived and returns without waiting, as the timeout of poll is 0. It is
    // called over and over while sweeps are sent, so a read that blocked would stop the input as
    // well.
    const auto readTerminal = [&] {
        char buffer[4096];
        pollfd ready{terminal, POLLIN, 0};
        while (::poll(&ready, 1, 0) > 0) {
            const ssize_t n = ::read(terminal, buffer, sizeof buffer);
            // Once the program has closed its side, poll goes on reporting the terminal as ready
            // while read fails; without this exit the loop would not end.
            if (n <= 0)
                break;
            shown.append(buffer, static_cast<std::size_t>(n));
        }
    };
    const bool seen = process::WaitFor(
        [&] {
            // Each round of the wait sends one more sweep. The render thus stays busy past its
            // first second, however fast the machine is.
            const std::string line = "0.25\n";
            if (::write(pipe[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                return true;
            readTerminal();
            return shown.find("sweeps drawn") != std::string::npos;
        },
        60s);
    ::close(pipe[1]);
    // The input was closed just before, so the render can finish and write its picture.
    ASSERT_TRUE(child.WaitForExit(60s));
    // Reads once more for what came after the wait, above all the erasing at the end, and has to
    // do so before the terminal is closed.
    readTerminal();
    ::close(terminal);
    const process::Result result = child.Collect();
    ASSERT_TRUE(seen) << "no progress line: '" << shown << "'";
    EXPECT_EQ(result.exitStatus, 0);
    // "\r" goes back to the start of the line and "\x1b[K" clears from there to its end, so a
    // shorter text leaves nothing of a longer one behind.
    EXPECT_TRUE(shown.starts_with("\r\x1b[Kvarnello: ")) << shown;
    EXPECT_NE(shown.find("sweeps/s"), std::string::npos) << shown;
    // The same sequence with no text after it, which leaves the line empty for whatever the shell
    // prints next.
    EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << "the line is not erased at the end: " << shown;
    EXPECT_EQ(shown.find('\n'), std::string::npos) << "the line should be rewritten in place: " << shown;
}

}  // namespace
