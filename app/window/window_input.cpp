/*
 * Keeps one label in the band, whose caption joins the input's note and the trigger's line. Each
 * text is stored separately when it changes, and ShowNote then rebuilds the whole caption from
 * both. Until AddInputNote has made the label, updates are ignored.
 */
#include "app/window/window_input.h"

#include "app/window/band.h"
#include "app/window/form1.h"
#include "app/window/pointer_readout.h"

std::unique_ptr<input::LiveInput> WindowInput;

namespace {

// The note's line, while the window that holds it lives.
class NoteLabel;
NoteLabel* note = nullptr;

// The input's note as last taken, and the trigger's line.
std::string inputNote;
std::string triggerLine;

class NoteLabel : public TLabel {
public:
    explicit NoteLabel(TComponent* owner) : TLabel(owner) { note = this; }
    ~NoteLabel() override
    {
        // A label destroyed after a newer one was made must not clear the newer one's pointer.
        if (note == this)
            note = nullptr;
    }
};

}  // namespace

void AddInputNote(TForm1& form)
{
    inputNote.clear();
    triggerLine.clear();
    auto* label = form.CreateOwned<NoteLabel>();
    label->SetParent(&form);
    label->SetBounds(form.xmg->Left(), kBandLineTop, form.xmg->Width(), kBandLineHeight);
}

namespace {

// Callers have already checked that WindowInput and note are not null.
void ShowNote()
{
    std::string text = inputNote;
    if (!triggerLine.empty() && !WindowInput->Ended())
        text = inputNote.empty() ? triggerLine : triggerLine + "; " + inputNote;
    note->SetCaption(text);
    ArrangeBand();
}

}  // namespace

void ShowInputNote()
{
    if (!WindowInput || !note)
        return;
    // No value keeps the stored note, whereas an empty string replaces it.
    if (const std::optional<std::string> text = WindowInput->TakeNote()) {
        inputNote = *text;
        ShowNote();
    }
}

void ShowTriggerLine(const std::string& line)
{
    if (!WindowInput || !note || line == triggerLine)
        return;
    triggerLine = line;
    ShowNote();
}

TLabel* InputNoteLabel()
{
    return note;
}
