#pragma once
// The program's window for the picture tests: started as `varnello --palette
// FILE [--rate N]` starts it, for a user with a fresh home folder, and driven
// with real keys, the real context menu and the real save dialog.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/distinct_palette.h"
#include "support/folder_listing.h"
#include "support/grid.h"
#include "support/gui_test.h"
#include "support/pump_counter.h"
#include "app/window/form1.h"

namespace picture_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline constexpr int kWidth = test_support::kPictureWidth;
inline constexpr int kHeight = test_support::kPictureHeight;

using test_support::DistinctColour;
using test_support::OnGrid;

QImage AsRgb(const QImage& image);
// Where two pictures first differ, for a failure message; empty when they are equal.
std::string Difference(const QImage& a, const QImage& b);
using test_support::Listing;

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class PictureWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The rate that --rate gives at start-up; 0: none given.
    virtual std::int32_t StartRate() const { return 0; }
    // What the program entry sets up from further options, before start-up.
    virtual void BeforeStart() {}

    fs::path PalettePath() const { return root_ / "distinct.pal"; }
    fs::path Pictures() const { return root_ / "home" / "Pictures"; }

    // Keys go to the active window; without a window manager nothing makes our
    // window active again after a dialog closed.
    void Activate();
    // The window system's own pointer (not an event made up inside the toolkit)
    // to pixel (x, y) of the picture, from its top-left corner; returns once the
    // picture has had it there.
    void PointAt(int x, int y);
    // The window system's pointer off the window; returns once the picture has
    // seen it leave (after an entry: the toolkit's idea of where the pointer is
    // may come from made-up events of a test).
    void PointAway();
    // What the image control shows.
    QImage Shown() const;
    void PressCtrl(Qt::Key key);
    void ClickStop();

    // Right-clicks the picture where a user would, through the window system's
    // input path (so the toolkit makes a context-menu event of it); the menu that opens.
    QMenu* OpenContextMenu();
    // An item's text as the menu shows it, without what follows a tab (the
    // shortcut) and without the '&' that marks the access key.
    static QString Caption(const QAction* action);
    // A caption as the menu shows it: "&&" as '&', the marking '&' left out.
    static QString ShownText(const QString& caption);
    static QAction* Item(QMenu* menu, const QString& caption);
    // Chooses an item by clicking, through submenus: {"Sweep Rate", "100 per second"}.
    void Choose(const QStringList& path);
    // The captions of a submenu of the context menu ("Sweep Rate",
    // "Persistence", "Palette") and the one checked (empty: none); the menu is
    // closed again with Escape.
    std::pair<QStringList, QString> SubmenuItems(const QString& entry);
    std::pair<QStringList, QString> RateItems() { return SubmenuItems(QStringLiteral("Sweep Rate")); }

    // Answers the next save dialog by typing `name` into its name box and
    // pressing Return, after `before`; what the dialog showed is kept in seen_.
    std::shared_ptr<bool> AnswerSaveDialog(const QString& name,
                                           const std::function<void(QFileDialog*)>& before = {});
    // The picture as it now is, saved with Ctrl+S under `name` in Pictures.
    void SaveWithKeys(const QString& name);

    // Clicks Run and calls step on a short timer while the loop runs (and after,
    // until step returns false). Returns once Run has returned.
    void RunWhile(const std::function<bool()>& step, std::chrono::seconds limit = 60s);
    // Runs `sweeps` sweeps from Run and ends the loop after the last one
    // without fading the picture, as closing the window ends it: exactly
    // `sweeps` unlimited; at a chosen rate, whose sweeps come in groups, up to
    // the end of the group that reaches `sweeps`. The number of sweeps drawn.
    std::int32_t RunSweepsThenEnd(std::int32_t sweeps);

    TForm1* form_ = nullptr;
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<test_support::ModalWatchdog> watchdog_;  // ends a dialog a test left open
    bool dialogShown_ = false;                               // a dialog came up at start-up
    gui_test::DialogSeen seen_;
    fs::path root_;

private:
    // As main() does for --palette FILE and --rate, then start-up. Once per
    // process: the virtual display resets when its last client goes, and a new
    // application object connecting right then can be refused.
    void StartProgram(std::int32_t rate);

    QTemporaryDir dir_;
    std::unique_ptr<ScopedVariable> home_;
    std::unique_ptr<ScopedVariable> config_;
};

}  // namespace picture_test
