#include "app/window/window_input.h"

#include "app/window/form1.h"
#include "app/window/pointer_readout.h"

std::unique_ptr<input::LiveInput> WindowInput;

namespace {

// Across the picture's width, in the free band above it (rows 0 .. 39).
constexpr int kNoteLeft = 60;
constexpr int kNoteTop = 12;
constexpr int kNoteWidth = 600;
constexpr int kNoteHeight = 20;

// The note's line, while the window that holds it lives.
class NoteLabel;
NoteLabel* note = nullptr;

class NoteLabel : public TLabel {
public:
    explicit NoteLabel(TComponent* owner) : TLabel(owner) { note = this; }
    ~NoteLabel() override
    {
        if (note == this)
            note = nullptr;
    }
};

}  // namespace

void AddInputNote(TForm1& form)
{
    auto* label = form.CreateOwned<NoteLabel>();
    label->SetParent(&form);
    label->SetBounds(kNoteLeft, kNoteTop, kNoteWidth, kNoteHeight);
}

void ShowInputNote()
{
    if (!WindowInput || !note)
        return;
    if (const std::optional<std::string> text = WindowInput->TakeNote()) {
        note->SetCaption(*text);
        ArrangeBand();
    }
}

TLabel* InputNoteLabel()
{
    return note;
}
