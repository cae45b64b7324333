// The window's picture after N sweeps against the real program's --render.

#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/case_name.h"
#include "support/process.h"
#include "picture_window.h"
#include "app/pace/sweep_rate.h"

namespace picture_test {
namespace {

// In a fresh process (the program's deviates start from their start state),
// the window at the rate given, Run, exactly N sweeps, the loop ended without a
// fade, and the picture saved with Ctrl+S to the path given.
constexpr char kChildVariable[] = "VARNELLO_TEST_CHILD";  // "N RATE PATH"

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
    RunSweepsThenEnd(sweeps);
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

    process::Options render;
    render.arguments = {VARNELLO_EXECUTABLE,     "--render",  (root / "render.png").string(),  "--sweeps",
                        std::to_string(kSweeps), "--palette", (root / "distinct.pal").string()};
    const process::Result rendered = process::Run(render, 120s);
    ASSERT_EQ(rendered.exitStatus, 0) << rendered.err;
    std::ifstream renderFile(root / "render.png", std::ios::binary);
    const std::string renderBytes((std::istreambuf_iterator<char>(renderFile)),
                                  std::istreambuf_iterator<char>());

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
        std::ifstream savedFile(saved, std::ios::binary);
        const std::string savedBytes((std::istreambuf_iterator<char>(savedFile)),
                                     std::istreambuf_iterator<char>());
        ASSERT_FALSE(savedBytes.empty());
        EXPECT_TRUE(savedBytes == renderBytes) << "the window's picture differs from the render";
    }
}

}  // namespace
}  // namespace picture_test
