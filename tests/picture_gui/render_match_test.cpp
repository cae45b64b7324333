// The window's picture after N sweeps against the real program's --render.

#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "support/case_name.h"
#include "support/process.h"
#include "picture_window.h"
#include "app/pace/sweep_rate.h"

namespace picture_test {
namespace {

// In a fresh process (the program's deviates start from their start state),
// the window at the rate given, Run, N sweeps (a paced loop ends with the group
// that reaches N), the loop ended without a fade, the picture saved with Ctrl+S
// to the path given, and the number of sweeps drawn written after it.
constexpr char kChildVariable[] = "VARNELLO_TEST_CHILD";  // "N RATE PATH"
constexpr char kDrawnLabel[] = "sweeps drawn: ";

TEST_F(PictureWindowTest, ChildSavesThePictureAfterNSweeps)
{
    const char* request = std::getenv(kChildVariable);
    if (!request)
        GTEST_SKIP() << "run by WindowPictureAfterNSweepsIsTheRender";
    std::int32_t sweeps = 0;
    std::int32_t rate = 0;
    char path[4096] = {};
    ASSERT_EQ(std::sscanf(request, "%d %d %4095s", &sweeps, &rate, path), 3);
    SweepRate = rate;
    const std::int32_t drawn = RunSweepsThenEnd(sweeps);
    std::printf("%s%d\n", kDrawnLabel, drawn);
    const std::shared_ptr<bool> answered = AnswerSaveDialog(QString::fromUtf8(path));
    PressCtrl(Qt::Key_S);
    ASSERT_TRUE(*answered);
    const QImage saved(QString::fromUtf8(path), "PNG");
    EXPECT_EQ(Difference(AsRgb(saved), Shown()), "");
}

TEST(PictureProgramTest, WindowPictureAfterNSweepsIsTheRender)
{
    constexpr int kSweeps = 500;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = QDir(dir.path()).canonicalPath().toStdString();
    {
        std::ofstream palette(root / "distinct.pal", std::ios::binary);
        const QByteArray bytes = QByteArray::fromStdString(test_support::DistinctPalette());
        palette.write(bytes.data(), bytes.size());
    }

    // The real program's picture after `sweeps` sweeps, rendered once per count.
    std::map<int, std::string> renders;
    const auto render = [&](int sweeps) -> const std::string& {
        if (const auto known = renders.find(sweeps); known != renders.end())
            return known->second;
        const fs::path png = root / ("render-" + std::to_string(sweeps) + ".png");
        process::Options options;
        options.arguments = {VARNELLO_EXECUTABLE,
                             "--render",
                             png.string(),
                             "--sweeps",
                             std::to_string(sweeps),
                             "--palette",
                             (root / "distinct.pal").string()};
        const process::Result rendered = process::Run(options, 120s);
        EXPECT_EQ(rendered.exitStatus, 0) << rendered.err;
        std::ifstream file(png, std::ios::binary);
        return renders[sweeps] =
                   std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };

    // The window unpaced and paced, and on a screen of 144 dots per inch (the
    // toolkit's scaling off, so that the window keeps its size), where a picture
    // would carry that density unless the encoder fixes it.
    struct Window {
        const char* name;
        int rate;
        const char* screenDpi;  // nullptr: the display's own
    };
    for (const Window& window : {Window{"unlimited", 0, nullptr}, Window{"paced", 1000, nullptr},
                                 Window{"denser screen", 0, "144"}}) {
        SCOPED_TRACE(window.name);
        const fs::path saved = root / ("window-" + test_support::CaseIdentifier(window.name) + ".png");
        process::Options child;
        child.arguments = {fs::read_symlink("/proc/self/exe").string(),
                           "--gtest_filter=PictureWindowTest.ChildSavesThePictureAfterNSweeps"};
        child.environment[kChildVariable] =
            std::to_string(kSweeps) + " " + std::to_string(window.rate) + " " + saved.string();
        if (window.screenDpi) {
            child.environment["QT_FONT_DPI"] = window.screenDpi;
            child.environment["QT_ENABLE_HIGHDPI_SCALING"] = "0";
        }
        const process::Result result = process::Run(child, 180s);
        ASSERT_TRUE(result.finished) << "the child did not finish";
        ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
        ASSERT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos) << result.out;
        const std::size_t label = result.out.find(kDrawnLabel);
        ASSERT_NE(label, std::string::npos) << result.out;
        const int drawn = std::atoi(result.out.c_str() + label + std::strlen(kDrawnLabel));
        EXPECT_GE(drawn, kSweeps);
        if (window.rate == 0) {
            EXPECT_EQ(drawn, kSweeps);
        }
        std::ifstream savedFile(saved, std::ios::binary);
        const std::string savedBytes((std::istreambuf_iterator<char>(savedFile)),
                                     std::istreambuf_iterator<char>());
        ASSERT_FALSE(savedBytes.empty());
        EXPECT_TRUE(savedBytes == render(drawn))
            << "the window's picture differs from the render of " << drawn;
    }
}

}  // namespace
}  // namespace picture_test
