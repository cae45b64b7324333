// A continuous stream in the real window, cut into sweeps by the trigger: a
// pipe read to its end shows and saves what --render of the same stream makes;
// the level's marker and the keys that move it; Auto on a flat line; a single
// sweep that holds the input until Run.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <charconv>
#include <cmath>
#include <fstream>
#include <span>
#include <sstream>
#include <variant>

#include "app/pace/sweep_rate.h"
#include "app/stream_sweeps/open_sweeps.h"
#include "app/trigger/sweep_cutter.h"
#include "app/window/sweep_loop.h"
#include "app/window/trigger_controls.h"
#include "app/window/trigger_level.h"
#include "app/window/window_input.h"
#include "input_window.h"
#include "platform/testing.h"

namespace picture_test {
namespace {

constexpr input::ValueRange kRange{-1.5, 1.5};

// `instants` instants of two channels, one csv line each: a sine of a period
// that is no whole number of samples, with a little made-up noise, and on the
// second channel the same sine shifted and halved.
std::string TwoChannels(int instants, bool flat = false)
{
    std::string text;
    for (int i = 0; i < instants; ++i) {
        const double phase = i * 2.0 * 3.14159265358979 / 37.3;
        const double noise = 0.04 * std::sin(i * 12.9898) * std::cos(i * 78.233);
        const double a = flat ? 0.5 : std::sin(phase) + noise;
        const double b = 0.5 * std::sin(phase + 1.0);
        char line[64];
        const auto first = std::to_chars(line, line + 30, a, std::chars_format::fixed, 5);
        *first.ptr = ',';
        const auto second = std::to_chars(first.ptr + 1, line + sizeof line, b, std::chars_format::fixed, 5);
        text.append(line, second.ptr);
        text += '\n';
    }
    return text;
}

// The window reading a csv stream of two channels from a pipe, cut as the
// command line `Arguments()` (after --input) says.
class StreamWindowTest : public InputWindowTest {
protected:
    virtual std::vector<std::string> Arguments() const
    {
        return {"--channels", "2",   "--channel", "2",           "--trigger-channel", "1",
                "--samples",  "120", "--trigger", "rising:0.25", "--range",           "-1.5:1.5"};
    }

    void BeforeStart() override
    {
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
        writeEnd_ = ends[1];
        readEnd_ = ends[0];
        std::vector<std::string> words{"--input", "/proc/self/fd/" + std::to_string(readEnd_)};
        const std::vector<std::string> more = Arguments();
        words.insert(words.end(), more.begin(), more.end());
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        const CommandLine line = ParseCommandLine(arguments);
        ASSERT_EQ(line.error, "");
        ASSERT_TRUE(line.input.has_value());
        stream_sweeps::OpenedSweeps opened = stream_sweeps::OpenSweeps(*line.input);
        ASSERT_EQ(opened.error, "");
        WindowTrigger = opened.cutter;
        WindowInput =
            std::make_unique<input::LiveInput>(std::move(opened.source), line.input->range, messages_);
    }

    void TearDown() override
    {
        InputWindowTest::TearDown();
        WindowTrigger = nullptr;
    }

    std::vector<char> RenderStream(const std::string& data, const std::string& name)
    {
        return Render(data, name, Arguments());
    }

    const trigger::Edge& Edge() const { return std::get<trigger::Edge>(WindowTrigger->Settings().how); }

    // The marker's label: the only label whose text is the arrow.
    QLabel* Marker() const
    {
        for (QLabel* label : vcl_testing::WidgetOf(*form_)->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("\u2190"))
                return label;
        }
        return nullptr;
    }
};

// A stream piped in while Run is active is cut into sweeps as it arrives; at
// its end the picture on the screen and the picture saved are the render's.
TEST_F(StreamWindowTest, APipedStreamSavedAtItsEndIsItsRender)
{
    const std::string data = TwoChannels(6000);
    pending_ = data;
    RunWhile([&] { return Feed(true); });
    EXPECT_FALSE(SweepLoopRunning());
    ASSERT_TRUE(WindowInput->Ended());
    EXPECT_GT(WindowInput->SweepsDrawn(), 30) << "one event a holdoff (120 samples) of 6000";
    EXPECT_EQ(Note(), "End of input: " + std::to_string(WindowInput->SweepsDrawn()) + " sweeps drawn.");
    EXPECT_EQ(messages_.str(), "");
    const std::vector<char> render = RenderStream(data, "render");
    ASSERT_GT(render.size(), 1000u);
    EXPECT_TRUE(Saved("window.png") == render) << "the saved picture differs from the render";
}

// The sweeps that the default cut makes of a two-channel csv stream, counted
// by a cutter of its own.
std::int64_t SweepsOf(const std::string& csv)
{
    std::vector<double> watched;
    std::vector<double> drawn;
    std::istringstream lines(csv);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t comma = line.find(',');
        watched.push_back(std::stod(line.substr(0, comma)));
        drawn.push_back(std::stod(line.substr(comma + 1)));
    }
    trigger::SweepCutter cutter(trigger::Cut{
        120,
        trigger::Edge{.slope = trigger::Slope::Rising, .level = 0.25, .holdoff = 120, .pretrigger = 12}});
    std::int64_t sweeps = 0;
    trigger::Columns columns;
    for (std::size_t at = 0; at < watched.size();) {
        at += cutter.Offer(std::span(watched).subspan(at), std::span(drawn).subspan(at));
        while (cutter.NextSweep(columns))
            ++sweeps;
    }
    return sweeps;
}

// Stop in the middle of a stream reads no further; Run goes on where the scan
// stood, so that at the end of the stream every sweep has been drawn once.
TEST_F(StreamWindowTest, StopAndRunAgainGoOnWhereTheScanStood)
{
    const std::string data = TwoChannels(12000);
    pending_ = data;
    std::int64_t atStop = 0;
    std::int64_t readAtStop = 0;
    RunWhile([&] {
        Feed(false);
        if (WindowInput->SweepsDrawn() < 20)
            return true;
        ClickStop();
        atStop = WindowInput->SweepsDrawn();
        readAtStop = WindowTrigger->InstantsRead();
        return false;
    });
    ASSERT_FALSE(SweepLoopRunning());
    ASSERT_FALSE(WindowInput->Ended());
    EXPECT_EQ(WindowInput->SweepsDrawn(), atStop) << "no sweep drawn after Stop";
    EXPECT_EQ(WindowTrigger->InstantsRead(), readAtStop) << "nothing read after Stop";
    RunWhile([&] { return Feed(true); });
    ASSERT_TRUE(WindowInput->Ended());
    const std::int64_t all = SweepsOf(data);
    EXPECT_GT(all, atStop);
    EXPECT_EQ(WindowInput->SweepsDrawn(), all) << "the stream's sweeps, each drawn once";
}

// The marker stands right of the picture at the level's row; Up and Down
// move the level one row, Page Up and Page Down ten, and the marker with it.
TEST_F(StreamWindowTest, TheMarkerFollowsTheLevelThatTheKeysMove)
{
    QLabel* marker = Marker();
    ASSERT_NE(marker, nullptr);
    const QWidget* picture = vcl_testing::WidgetOf(*form_->xmg);
    EXPECT_GE(marker->x(), picture->x() + picture->width()) << "in the margin right of the picture";
    const auto markerRow = [&] {
        return picture->y() + picture->height() - 1 - (marker->y() + marker->height() / 2);
    };
    const std::int64_t start = *LevelRow(0.25, kRange);
    EXPECT_EQ(markerRow(), start);
    struct Press {
        Qt::Key key;
        int rows;
    };
    std::int64_t row = start;
    for (const Press press :
         {Press{Qt::Key_Up, 1}, Press{Qt::Key_Up, 1}, Press{Qt::Key_Down, -1}, Press{Qt::Key_PageUp, 10},
          Press{Qt::Key_PageDown, -10}, Press{Qt::Key_PageDown, -10}}) {
        Activate();
        QTest::keyClick(vcl_testing::WidgetOf(*form_->Button1), press.key);
        row += press.rows;
        EXPECT_EQ(Edge().level, RowLevel(row, kRange)) << "after a press to row " << row;
        EXPECT_EQ(*LevelRow(Edge().level, kRange), row);
        EXPECT_EQ(markerRow(), row);
    }
    EXPECT_TRUE(marker->isVisible());
}

// Sweeps drawn after the level has moved are cut at the new level: the
// picture then is that of a render of the stream at that level.
TEST_F(StreamWindowTest, SweepsAfterAMoveFollowTheNewLevel)
{
    Activate();
    for (int press = 0; press < 20; ++press)
        QTest::keyClick(vcl_testing::WidgetOf(*form_->Button1), Qt::Key_Down);
    const double level = Edge().level;
    ASSERT_LT(level, 0.25);
    const std::string data = TwoChannels(4000);
    pending_ = data;
    RunWhile([&] { return Feed(true); });
    ASSERT_TRUE(WindowInput->Ended());
    std::vector<std::string> arguments = Arguments();
    for (std::size_t n = 0; n + 1 < arguments.size(); ++n) {
        if (arguments[n] == "--trigger")
            arguments[n + 1] = "rising:" + LevelText(level);
    }
    EXPECT_TRUE(Saved("window.png") == Render(data, "moved", arguments))
        << "the picture is not that of the stream cut at the moved level";
}

// The picture's menu "Trigger" chooses the slope and the mode, and sets the
// level to the row where the menu was opened; the marker's accessible name
// follows each choice.
TEST_F(StreamWindowTest, TheTriggerMenuChoosesSlopeModeAndTheLevelHere)
{
    QLabel* marker = Marker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->accessibleName().toStdString(), "Trigger level +0.25, rising edge, normal mode");
    Choose({QStringLiteral("Trigger"), QStringLiteral("Slope"), QStringLiteral("Falling")});
    EXPECT_EQ(Edge().slope, trigger::Slope::Falling);
    Choose({QStringLiteral("Trigger"), QStringLiteral("Mode"), QStringLiteral("Auto")});
    EXPECT_EQ(Edge().mode, trigger::Mode::Auto);
    EXPECT_EQ(marker->accessibleName().toStdString(), "Trigger level +0.25, falling edge, auto mode");
    // Where the menu opens (a third of the way across, half way down).
    PointAt(200, 200);
    Choose({QStringLiteral("Trigger"), QStringLiteral("Set Level Here")});
    EXPECT_EQ(Edge().level, RowLevel(399 - 200, kRange));
    EXPECT_EQ(*LevelRow(Edge().level, kRange), 199);
}

// While Run is on the band says what the trigger does: triggered, with the
// count of sweeps, while edges come; waiting, with the slope and the level,
// once the stream goes on without one; the marker's accessible description
// says the same.
TEST_F(StreamWindowTest, TheBandSaysWhetherTheTriggerFiresOrWaits)
{
    // 40 sweeps at 100 a second: the band has time to say so.
    SweepRate = 100;
    pending_ = TwoChannels(6000) + TwoChannels(3000, true);
    bool triggered = false;
    bool waiting = false;
    RunWhile([&] {
        Feed(false);
        const std::string note = Note();
        triggered = triggered || note.starts_with("Triggered: ");
        if (note == "Waiting for a trigger: rising edge through +0.25" && pending_.empty()) {
            waiting = true;
            EXPECT_EQ(Marker()->accessibleDescription().toStdString(), note);
            ClickStop();
            return false;
        }
        return true;
    });
    EXPECT_TRUE(triggered) << "the band never said the trigger fired";
    EXPECT_TRUE(waiting) << "the band never said the trigger waits: " << Note();
}

// The stream read from a regular file instead of a pipe.
class StreamFileWindowTest : public StreamWindowTest {
protected:
    void BeforeStart() override
    {
        const std::string path = (root_ / "stream.csv").string();
        std::ofstream(path, std::ios::binary) << TwoChannels(6000);
        std::vector<std::string> words{"--input", path};
        const std::vector<std::string> more = Arguments();
        words.insert(words.end(), more.begin(), more.end());
        const std::vector<std::string_view> arguments(words.begin(), words.end());
        const CommandLine line = ParseCommandLine(arguments);
        ASSERT_EQ(line.error, "");
        stream_sweeps::OpenedSweeps opened = stream_sweeps::OpenSweeps(*line.input);
        ASSERT_EQ(opened.error, "");
        WindowTrigger = opened.cutter;
        WindowInput =
            std::make_unique<input::LiveInput>(std::move(opened.source), line.input->range, messages_);
    }
};

// Run after the end of a file reads the stream again from its start, the scan
// as at the start: the same sweeps again, the same count.
TEST_F(StreamFileWindowTest, RunAfterTheEndReadsTheStreamAgainFromItsStart)
{
    RunWhile([] { return false; });
    ASSERT_TRUE(WindowInput->Ended());
    const std::int64_t first = WindowInput->SweepsDrawn();
    EXPECT_EQ(first, SweepsOf(TwoChannels(6000)));
    const std::string note = Note();
    RunWhile([] { return false; });
    ASSERT_TRUE(WindowInput->Ended());
    EXPECT_EQ(WindowInput->SweepsDrawn(), first);
    EXPECT_EQ(Note(), note);
    EXPECT_EQ(WindowTrigger->InstantsRead(), 6000);
}

class AutoWindowTest : public StreamWindowTest {
protected:
    std::vector<std::string> Arguments() const override
    {
        return {"--channels", "2", "--samples", "100", "--trigger", "rising:0", "--trigger-mode", "auto"};
    }
};

// A flat line never crosses the level: Auto draws a free sweep each time a
// sweep's length has passed without one, as the render does.
TEST_F(AutoWindowTest, AutoDrawsFreeSweepsOnAFlatLine)
{
    const std::string data = TwoChannels(3000, true);
    pending_ = data;
    RunWhile([&] { return Feed(true); });
    ASSERT_TRUE(WindowInput->Ended());
    EXPECT_GT(WindowInput->SweepsDrawn(), 10);
    EXPECT_TRUE(WindowTrigger->LastEventWasAuto());
    EXPECT_TRUE(Saved("window.png") == RenderStream(data, "render"))
        << "the saved picture differs from the render";
}

class SingleWindowTest : public StreamWindowTest {
protected:
    std::vector<std::string> Arguments() const override
    {
        return {"--channels", "2", "--samples", "100", "--trigger", "rising:0", "--trigger-mode", "single"};
    }
};

// Single draws one sweep and holds without fading; Run arms it again and the
// next event is drawn from where the stream stood.
TEST_F(SingleWindowTest, SingleDrawsOneSweepAndRunArmsItAgain)
{
    pending_ = TwoChannels(3000);
    RunWhile([&] { return Feed(false); });
    ASSERT_TRUE(WindowInput->Ended());
    EXPECT_EQ(WindowInput->SweepsDrawn(), 1);
    EXPECT_NE(Note().find("Single sweep drawn"), std::string::npos) << Note();
    const std::int64_t read = WindowTrigger->InstantsRead();
    RunWhile([&] { return false; });
    EXPECT_EQ(WindowInput->SweepsDrawn(), 2);
    EXPECT_GT(WindowTrigger->InstantsRead(), read) << "the scan goes on from where it stood";
}

}  // namespace
}  // namespace picture_test
