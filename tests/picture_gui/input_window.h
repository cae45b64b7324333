#pragma once
// The window reading the user's sweeps from a pipe that the test writes, or
// from a file, started as `varnello --palette FILE --input ...` starts it; and
// the real program's --render of the same data to hold its picture against.

#include <fcntl.h>
#include <unistd.h>

#include <QLabel>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/input/input_file.h"
#include "app/input/live_input.h"
#include "app/window/window_input.h"
#include "picture_window.h"
#include "platform/testing.h"
#include "support/process.h"

namespace picture_test {

// Sweeps `first` .. `last` - 1 of a made-up signal, one csv line each, of
// lengths that vary from line to line.
inline std::string Sweeps(int first, int last)
{
    std::string text;
    for (int k = first; k < last; ++k) {
        const int length = 40 + k % 7 * 30;
        for (int i = 0; i < length; ++i) {
            const double v = 0.5 + 0.7 * std::sin(i * 0.11 + k * 0.37);
            char value[32];
            const auto written = std::to_chars(value, value + sizeof value, v, std::chars_format::fixed, 5);
            text += (i ? "," : "") + std::string(value, written.ptr);
        }
        text += "\n";
    }
    return text;
}

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InputWindowTest : public PictureWindowTest {
protected:
    // The input: a pipe that the test writes (the default), or a file.
    virtual bool FromFile() const { return false; }
    virtual std::string FileText() const { return {}; }
    virtual input::ValueRange Range() const { return {}; }

    void BeforeStart() override
    {
        std::string path;
        if (FromFile()) {
            path = (root_ / "sweeps.csv").string();
            std::ofstream(path, std::ios::binary) << FileText();
        } else {
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            // The test writes what the pipe takes and the rest later: it runs the
            // window's loop on this same thread.
            ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
            writeEnd_ = ends[1];
            readEnd_ = ends[0];
            path = "/proc/self/fd/" + std::to_string(readEnd_);
        }
        auto file = std::make_unique<input::InputFile>(path);
        ASSERT_EQ(file->Error(), "");
        WindowInput =
            std::make_unique<input::LiveInput>(std::move(file), input::Format::Csv, 0, Range(), messages_);
    }

    void TearDown() override
    {
        CloseWriteEnd();
        if (readEnd_ >= 0)
            ::close(readEnd_);
        PictureWindowTest::TearDown();
    }

    // Writes what the pipe takes of `pending_`; closes it once all is written
    // when `thenEnd`. True while something is left.
    bool Feed(bool thenEnd)
    {
        while (!pending_.empty()) {
            const ssize_t n = ::write(writeEnd_, pending_.data(), pending_.size());
            if (n <= 0)
                return true;
            pending_.erase(0, static_cast<std::size_t>(n));
        }
        if (thenEnd)
            CloseWriteEnd();
        return false;
    }

    void CloseWriteEnd()
    {
        if (writeEnd_ >= 0)
            ::close(writeEnd_);
        writeEnd_ = -1;
    }

    std::string Note() const
    {
        const TLabel* label = InputNoteLabel();
        return label ? vcl_testing::WidgetOf(*label)->property("text").toString().toStdString() : "(no note)";
    }

    // The bytes of `varnello --render` of `text` with the test's palette and
    // the `more` options.
    std::vector<char> Render(const std::string& text, const std::string& name,
                             const std::vector<std::string>& more = {})
    {
        std::ofstream(root_ / (name + ".csv"), std::ios::binary) << text;
        process::Options options;
        options.arguments = {
            VARNELLO_EXECUTABLE,    "--render", (root_ / (name + ".png")).string(), "--palette",
            PalettePath().string(), "--input",  (root_ / (name + ".csv")).string()};
        options.arguments.insert(options.arguments.end(), more.begin(), more.end());
        const process::Result result = process::Run(options, 120s);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        const std::string bytes = ReadFile(root_ / (name + ".png"));
        return {bytes.begin(), bytes.end()};
    }

    std::vector<char> Saved(const std::string& name)
    {
        SaveWithKeys(QString::fromStdString(name));
        const std::string bytes = ReadFile(Pictures() / name);
        return {bytes.begin(), bytes.end()};
    }

    bool HasFocus(TControl* control) const
    {
        return vcl_testing::WidgetOf(*form_)->focusWidget() == vcl_testing::WidgetOf(*control);
    }

    std::ostringstream messages_;
    std::string pending_;
    int writeEnd_ = -1;
    int readEnd_ = -1;
};

}  // namespace picture_test
