#include "app/window/trigger_controls.h"

#include <chrono>
#include <variant>

#include "app/trigger/sweep_cutter.h"
#include "app/window/form1.h"
#include "app/window/pointer_readout.h"
#include "app/window/sweep_loop.h"
#include "app/window/trigger_level.h"
#include "app/window/window_input.h"
#include "platform/shortcut.h"

trigger::SweepCutter* WindowTrigger = nullptr;

namespace {

// The marker: a small label in the margin right of the picture, centred on
// the level's row.
constexpr int kMarkerLeft = 662;
constexpr int kMarkerWidth = 20;
constexpr int kMarkerHeight = 16;
constexpr const char* kMarkerText = "\u2190";  // an arrow that points at the level in the picture

// Longer than this without a sweep, the band says the trigger waits.
constexpr std::chrono::milliseconds kQuietBeforeWaiting{250};
// The count of sweeps in the band is renewed at most this often (a change of
// what the trigger does shows at once): a line laid out anew at every frame
// costs more than the sweeps of a sound card's stream.
constexpr std::chrono::milliseconds kCountRenewal{250};

class MarkerLabel;
MarkerLabel* marker = nullptr;
TForm1* window = nullptr;

class MarkerLabel : public TLabel {
public:
    explicit MarkerLabel(TComponent* owner) : TLabel(owner) { marker = this; }
    ~MarkerLabel() override
    {
        if (marker == this)
            marker = nullptr;
    }
};

const trigger::Edge* CurrentEdge()
{
    return WindowTrigger ? std::get_if<trigger::Edge>(&WindowTrigger->Settings().how) : nullptr;
}

input::ValueRange Range()
{
    return WindowInput ? WindowInput->Range() : input::kDefaultRange;
}

// The marker at the level's row, hidden when that is off the picture; its
// accessible name says the level, the slope and the mode.
void PlaceMarker()
{
    const trigger::Edge* edge = CurrentEdge();
    if (!marker || !window || !edge)
        return;
    const std::optional<std::int64_t> row = LevelRow(edge->level, Range());
    const bool shown = row && RowOnPicture(*row);
    if (shown) {
        const int top = window->xmg->Top() + (window->xmg->Height() - 1 - static_cast<int>(*row));
        marker->SetBounds(kMarkerLeft, top - kMarkerHeight / 2, kMarkerWidth, kMarkerHeight);
    }
    marker->SetAccessibleName(MarkerAccessibleText(*edge));
    marker->SetVisible(shown);
}

// What the band says, and what it last said.
struct BandState {
    std::int64_t sweeps = -1;
    std::chrono::steady_clock::time_point lastSweep;
    TriggerActivity activity = TriggerActivity::Waiting;
    std::string state;
    std::chrono::steady_clock::time_point shown;  // when the line last changed
};
BandState band;

// The band's line and the marker's accessible description, when they change.
void ShowTriggerState(const std::string& state)
{
    if (state == band.state)
        return;
    band.state = state;
    if (marker)
        marker->SetAccessibleDescription(state);
    ShowTriggerLine(state);
}

}  // namespace

void AddTriggerControls(TForm1& form)
{
    if (!CurrentEdge())
        return;
    window = &form;
    band = BandState{};
    auto* label = form.CreateOwned<MarkerLabel>();
    label->SetParent(&form);
    label->SetCaption(kMarkerText);
    PlaceMarker();
    const auto bind = [&form](const char* keys, int rows) {
        auto* key = form.CreateOwned<TKeyShortcut>(form, keys);
        key->OnExecute = [rows](TObject*) { MoveTriggerLevel(rows); };
    };
    bind("Up", 1);
    bind("Down", -1);
    bind("PgUp", 10);
    bind("PgDown", -10);
}

void SetTriggerLevel(double level)
{
    if (!CurrentEdge())
        return;
    WindowTrigger->SetLevel(level);
    PlaceMarker();
}

void MoveTriggerLevel(int rows)
{
    if (const trigger::Edge* edge = CurrentEdge())
        SetTriggerLevel(LevelMovedBy(edge->level, rows, Range()));
}

void SetTriggerLevelAtPointer()
{
    if (!window || !CurrentEdge())
        return;
    if (const std::optional<TPoint> at = MenuPointOnPicture())
        SetTriggerLevel(RowLevel(window->xmg->Height() - 1 - at->y, Range()));
}

void SetTriggerSlope(trigger::Slope slope)
{
    if (!CurrentEdge())
        return;
    WindowTrigger->SetSlope(slope);
    PlaceMarker();
}

void SetTriggerMode(trigger::Mode mode)
{
    if (!CurrentEdge())
        return;
    WindowTrigger->SetMode(mode);
    PlaceMarker();
}

std::optional<std::chrono::steady_clock::time_point> TriggerStateDue()
{
    const trigger::Edge* edge = CurrentEdge();
    if (!edge || band.sweeps < 0 || band.activity == TriggerActivity::Waiting)
        return std::nullopt;
    return band.lastSweep + kQuietBeforeWaiting;
}

void RenewTriggerState()
{
    const trigger::Edge* edge = CurrentEdge();
    if (!edge || !WindowInput)
        return;
    if (!SweepLoopRunning() || WindowInput->Ended()) {
        band.sweeps = -1;
        ShowTriggerState("");
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t sweeps = WindowInput->SweepsDrawn();
    if (sweeps != band.sweeps) {
        band.sweeps = sweeps;
        band.lastSweep = now;
    }
    TriggerActivity activity = TriggerActivity::Waiting;
    if (sweeps > 0 && now - band.lastSweep < kQuietBeforeWaiting)
        activity =
            WindowTrigger->LastEventWasAuto() ? TriggerActivity::RunningFree : TriggerActivity::Triggered;
    if (activity == band.activity && !band.state.empty() && now - band.shown < kCountRenewal)
        return;
    band.activity = activity;
    band.shown = now;
    ShowTriggerState(TriggerStateText(activity, sweeps, *edge));
}
