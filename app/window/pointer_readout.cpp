/*
 * Keeps one line of text about the pixel under the pointer, in the single label that `readout`
 * points to. Moving the mouse only stores the position and asks for a repaint; the picture's
 * OnPaint then calls Renew, which reads bitmap 0 and sets the text, and Arrange, which divides the
 * band between the line and the input's note. The free functions at the end reach the label
 * through `readout`, and do nothing or give nullopt while there is none.
 */
#include "app/window/pointer_readout.h"

#include "app/window/trigger_controls.h"

#include "app/window/band.h"
#include "app/window/form1.h"
#include "app/window/readout_text.h"
#include "app/window/time_axis.h"
#include "app/window/window_input.h"

namespace {

// Between the end of the note's text and the line.
constexpr int kGap = 24;

class ReadoutLabel;
// The line, while the window that holds it lives.
ReadoutLabel* readout = nullptr;

class ReadoutLabel : public TLabel {
public:
    ReadoutLabel(TComponent* owner, TForm1& form) : TLabel(owner), form_(form) { readout = this; }
    ~ReadoutLabel() override
    {
        // Clears the pointer only if it still names this label, so a label made later would stay
        // registered.
        if (readout == this)
            readout = nullptr;
    }

    void PointerAt(int x, int y)
    {
        pointer_ = TPoint{x, y};
        menuPoint_ = pointer_;
        form_.xmg->RequestRepaint();
    }

    // Erased at once.
    void PointerGone()
    {
        pointer_.reset();
        // With pointer_ empty, Arrange clears the text, hides the line and shows the note again,
        // without waiting for a paint.
        Arrange();
    }

    std::optional<TPoint> Pointer() const { return pointer_; }
    std::optional<TPoint> MenuPoint() const { return menuPoint_; }
    void SetMenuPoint(TPoint at) { menuPoint_ = at; }

    // The line for the pixel under the pointer as the picture now is.
    void Renew()
    {
        if (!pointer_)
            return;
        const TXImage3& xmg = *form_.xmg;
        const int j = pointer_->x;
        // Rows count from the bottom: in a height of 400, pointer row 0 is y = 399 and pointer row
        // 399 is y = 0.
        const int y = xmg.Bmp[0]->Height() - 1 - pointer_->y;
        if (j >= xmg.Bmp[0]->Width() || y < 0 || static_cast<std::size_t>(y) >= xmg.Rows[0].size())
            return;
        const int intensity = xmg.Rows[0].data()[y][j];
        const input::ValueRange range = WindowInput ? WindowInput->Range() : input::kDefaultRange;
        const std::size_t length = WindowInput ? WindowInput->LastSweepLength() : 0;
        SetCaption(ReadoutText(j, y, intensity, range, length,
                               ReadoutUnits{.unit = WindowTime.unit, .time = WindowTimeBase()}));
        // Comes after SetCaption, because Arrange measures the new text.
        Arrange();
    }

    // Hidden without a pointer over the picture, or before the first line for
    // it (and the note shown); else right of the note's text when both fit, or
    // over the note, hidden.
    void Arrange()
    {
        TLabel* note = InputNoteLabel();
        if (!pointer_)
            SetCaption("");
        if (Caption().empty()) {
            SetVisible(false);
            if (note)
                note->SetVisible(true);
            return;
        }
        const int bandLeft = form_.xmg->Left();
        const int bandRight = bandLeft + form_.xmg->Width();
        int left = bandLeft;
        bool noteShown = true;
        if (note && !note->Caption().empty()) {
            // For a band from 60 to 660 and a note at 60 with 200 of text, the line would start at
            // 284. A text up to 376 wide goes there; at 377 it takes the note's place.
            const int beside = note->Left() + note->TextWidth() + kGap;
            if (beside + TextWidth() <= bandRight)
                left = beside;
            else
                noteShown = false;
        }
        SetBounds(left, kBandLineTop, bandRight - left, kBandLineHeight);
        if (note)
            note->SetVisible(noteShown);
        SetVisible(true);
    }

private:
    TForm1& form_;
    std::optional<TPoint> pointer_;
    // Kept when the pointer leaves, so a menu command can still ask for the point.
    std::optional<TPoint> menuPoint_;
};

}  // namespace

void AddPointerReadout(TForm1& form)
{
    auto* label = form.CreateOwned<ReadoutLabel>(form);
    label->SetParent(&form);
    label->SetBounds(form.xmg->Left(), kBandLineTop, form.xmg->Width(), kBandLineHeight);
    label->SetVisible(false);
    form.xmg->OnMouseMove = [](TObject*, int x, int y) {
        if (readout)
            readout->PointerAt(x, y);
    };
    form.xmg->OnMouseLeave = [](TObject*) {
        if (readout)
            readout->PointerGone();
    };
    form.xmg->OnPaint = [&form](TObject*) {
        // These two calls are made at each paint, even with no pointer over the picture, when
        // Renew returns at once.
        RenewTriggerState();
        ShowTimeAxisWhenKnown(*form.Canvas());
        if (readout)
            readout->Renew();
    };
}

std::optional<TPoint> PointerOnPicture()
{
    return readout ? readout->Pointer() : std::nullopt;
}

std::optional<TPoint> MenuPointOnPicture()
{
    return readout ? readout->MenuPoint() : std::nullopt;
}

void NoteMenuPoint(TPoint at)
{
    if (readout)
        readout->SetMenuPoint(at);
}

// Start-up adds the note before this label exists, hence the test.
void ArrangeBand()
{
    if (readout)
        readout->Arrange();
}
