// The persistence of traces chosen in the real window's menu: the choices it
// offers, a choice made during a run taking effect from the next sweep, and
// the window's picture after N sweeps under each choice against the real
// program's --render with the same --persistence, byte for byte.

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/pace/persistence.h"
#include "app/window/stop_flag.h"
#include "app/window/sweep_loop.h"
#include "picture_window.h"
#include "support/process.h"

namespace picture_test {
namespace {

const QStringList kCaptions = {QStringLiteral("32 Sweeps"), QStringLiteral("128 Sweeps"),
                               QStringLiteral("512 Sweeps"), QStringLiteral("2,048 Sweeps"),
                               QStringLiteral("Infinite")};

class PersistenceWindowTest : public PictureWindowTest {
protected:
    std::pair<QStringList, QString> PersistenceItems() { return SubmenuItems(QStringLiteral("Persistence")); }
};

TEST_F(PersistenceWindowTest, OffersTheFiveLivesWith128Checked)
{
    const auto [captions, checked] = PersistenceItems();
    EXPECT_EQ(captions, kCaptions);
    EXPECT_EQ(checked, QStringLiteral("128 Sweeps"));

    Choose({QStringLiteral("Persistence"), QStringLiteral("2,048 Sweeps")});
    EXPECT_EQ(Persistence, TraceLife::Sweeps2048);
    EXPECT_EQ(PersistenceItems().second, QStringLiteral("2,048 Sweeps"));
}

class InfinitePersistenceWindowTest : public PersistenceWindowTest {
protected:
    void BeforeStart() override { Persistence = TraceLife::Infinite; }
};

// --persistence infinite at start-up: the menu shows it checked.
TEST_F(InfinitePersistenceWindowTest, TheLifeGivenAtStartUpIsChecked)
{
    EXPECT_EQ(PersistenceItems().second, QStringLiteral("Infinite"));
}

// A pixel that no sample reaches (row 380 lies above every sample, column 5
// off the grid) shows every fade of a run. Choices made in the menu between
// two sweeps of a run take effect from the next sweep, with the count of the
// run going on: the pixel is what a model of the fades in turn gives.
TEST_F(PersistenceWindowTest, AChoiceDuringARunFadesFromTheNextSweepOn)
{
    form_->xmg->Rows[0].data()[380][5] = 250;
    struct Change {
        std::int32_t after;  // the sweep after which it was chosen
        TraceLife life;
        int pixel;  // the pixel then
    };
    std::vector<Change> changes;
    const struct {
        const char* caption;
        TraceLife life;
        std::int32_t sweeps;  // drawn under it before the next choice
    } plan[] = {
        {"32 Sweeps", TraceLife::Sweeps32, 75},
        {"Infinite", TraceLife::Infinite, 100},
        {"512 Sweeps", TraceLife::Sweeps512, 150},
        {"2,048 Sweeps", TraceLife::Sweeps2048, 560},
    };
    std::size_t next = 0;
    std::int32_t due = 45;  // the default's fades at 32 come first
    RunWhile([&] {
        if (SweepCount < due)
            return true;
        if (next == std::size(plan)) {
            StopFlag = 1;  // ends the loop after its pump, without a fade
            return false;
        }
        Choose({QStringLiteral("Persistence"), QString::fromUtf8(plan[next].caption)});
        changes.push_back({SweepCount, plan[next].life, form_->xmg->Rows[0].data()[380][5]});
        due = SweepCount + plan[next].sweeps;
        ++next;
        return true;
    });
    ASSERT_EQ(changes.size(), std::size(plan));
    const std::int32_t last = SweepCount;

    // The model: the fade of the life in force at each sweep of the run.
    int pixel = 250;
    TraceLife life = TraceLife::Sweeps128;
    std::size_t change = 0;
    for (std::int32_t k = 1; k <= last; ++k) {
        const sweep::FadeRule fade = FadeRuleOf(life);
        if (fade.amount > 0 && k % fade.every == 0)
            pixel = std::max(0, pixel - fade.amount);
        if (change < changes.size() && changes[change].after == k) {
            EXPECT_EQ(changes[change].pixel, pixel) << "when choosing after sweep " << k;
            EXPECT_EQ(changes[change].life, plan[change].life);
            life = changes[change].life;
            ++change;
        }
    }
    EXPECT_EQ(form_->xmg->Rows[0].data()[380][5], pixel) << "after sweep " << last;
    EXPECT_LE(pixel, 250 - 2 - 16) << "at least the default's fade at 32 and two of 32 Sweeps' fades";
}

// In a fresh process (the program's deviates start from their start state):
// the life chosen in the menu, Run, exactly N sweeps, the loop ended without a
// fade, and the picture saved with Ctrl+S to the path given.
constexpr char kChildVariable[] = "VARNELLO_TEST_PERSISTENCE_CHILD";  // "N|CAPTION|PATH"

TEST_F(PersistenceWindowTest, ChildChoosesAndSavesThePictureAfterNSweeps)
{
    const char* request = std::getenv(kChildVariable);
    if (!request)
        GTEST_SKIP() << "run by EachChoiceInTheWindowIsItsRender";
    const QStringList parts = QString::fromUtf8(request).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 3);
    Choose({QStringLiteral("Persistence"), parts[1]});
    ASSERT_EQ(QString::fromStdString(TraceLifeCaption(Persistence)), parts[1]);
    RunSweepsThenEnd(parts[0].toInt());
    const std::shared_ptr<bool> answered = AnswerSaveDialog(parts[2]);
    PressCtrl(Qt::Key_S);
    ASSERT_TRUE(*answered);
    const QImage saved(parts[2], "PNG");
    EXPECT_EQ(Difference(AsRgb(saved), Shown()), "");
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 600 sweeps: two fades at the longest interval, eighteen at the shortest.
TEST(PersistenceProgramTest, EachChoiceInTheWindowIsItsRender)
{
    constexpr int kSweeps = 600;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = QDir(dir.path()).canonicalPath().toStdString();
    {
        std::ofstream palette(root / "distinct.pal", std::ios::binary);
        const std::string bytes = test_support::DistinctPalette();
        palette.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const char* options[] = {"32", "128", "512", "2048", "infinite"};
    std::vector<std::string> renders;
    for (int i = 0; i < kCaptions.size(); ++i) {
        const std::string option = options[i];
        SCOPED_TRACE("--persistence " + option);
        const fs::path render = root / ("render-" + option + ".png");
        process::Options renderRun;
        renderRun.arguments = {VARNELLO_EXECUTABLE,
                               "--render",
                               render.string(),
                               "--sweeps",
                               std::to_string(kSweeps),
                               "--palette",
                               (root / "distinct.pal").string(),
                               "--persistence",
                               option};
        const process::Result rendered = process::Run(renderRun, 120s);
        ASSERT_EQ(rendered.exitStatus, 0) << rendered.err;
        renders.push_back(FileBytes(render));
        ASSERT_FALSE(renders.back().empty());
        for (std::size_t j = 0; j + 1 < renders.size(); ++j)
            EXPECT_NE(renders[j], renders.back()) << "the same picture as --persistence " << options[j];

        const fs::path saved = root / ("window-" + option + ".png");
        process::Options child;
        child.arguments = {fs::read_symlink("/proc/self/exe").string(),
                           "--gtest_filter=PersistenceWindowTest.ChildChoosesAndSavesThePictureAfterNSweeps"};
        child.environment[kChildVariable] =
            std::to_string(kSweeps) + "|" + kCaptions[i].toStdString() + "|" + saved.string();
        const process::Result result = process::Run(child, 180s);
        ASSERT_TRUE(result.finished) << "the child did not finish";
        ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
        ASSERT_NE(result.out.find("[  PASSED  ] 1 test"), std::string::npos) << result.out;
        EXPECT_TRUE(FileBytes(saved) == renders.back()) << "the window's picture differs from the render";
    }
}

}  // namespace
}  // namespace picture_test
