#include "app/window/form1.h"

#include "app/window/grid_colour.h"
#include "app/files/palette_option.h"
#include "app/window/picture_access.h"
#include "app/window/picture_commands.h"
#include "app/window/pointer_readout.h"
#include "app/window/scale.h"
#include "app/sweep/step_signal.h"
#include "app/window/stop_flag.h"
#include "app/window/sweep_loop.h"
#include "app/window/time_axis.h"
#include "app/window/trigger_controls.h"
#include "app/window/window_input.h"

TForm1* Form1 = nullptr;

// Start-up: runs once the window and its controls exist, before the window
// is shown.
void TForm1::FormCreate(TObject*)
{
    ForceCurrentDirectory = true;
    xmg->PalFile = "vpdp.pal";
    xmg->SetLeft(60);
    xmg->SetTop(40);
    xmg->SetHeight(400);
    xmg->SetWidth(600);
    xmg->Bmp[0]->SetHeight(400);
    xmg->Bmp[0]->SetWidth(600);
    xmg->Bmp[1]->SetHeight(400);
    xmg->Bmp[1]->SetWidth(600);
    if (CommandLinePalette.empty()) {
        xmg->LoadPalette();
    } else {
        // Named on the command line: loaded as the dialog loads a chosen file.
        xmg->PalFile = CommandLinePalette;
        ReadPaletteFile(xmg->PalFile, xmg->Pal);
    }
    SetGridColour(xmg->Pal);
    // Palette before row table: a new palette gives the bitmap new storage.
    xmg->AssignPalette(0);
    xmg->ResizeBmp(0, 600, 400);
    xmg->AssignPalette(1);
    xmg->ResizeBmp(1, 600, 400);
    // A new picture, without the grid: the first sweep draws it whole.
    PictureGrid.Forget();
    xmg->Canvas()->Draw(0, 0, xmg->Bmp[0].get());
    BuildStepSignal();
    StopFlag = 0;
    // The stored face is seldom installed; the window's font takes one in which
    // the scale's labels end before the ticks.
    if (const AnsiString face = ChooseLabelFace(*Canvas()); !face.empty()) {
        TFont font = Font();
        font.SetName(face);
        SetFont(font);
    }
    AddPictureCommands(*this);
    if (WindowInput)
        AddInputNote(*this);
    AddPointerReadout(*this);
    AddTriggerControls(*this);
    AddPictureAccess(*this);
}

// Run: the scale (and, with a sample rate, the time axis) on the window, then
// sweeps until Stop or closing (or the end of the input). After the end of the
// input, Run reads a file again from its start; a pipe cannot be, and Run only
// says so.
void TForm1::Button1Click(TObject*)
{
    if (WindowInput && WindowInput->Ended() && !WindowInput->Restart()) {
        ShowInputNote();
        return;
    }
    ShowInputNote();
    StopFlag = 0;
    Button2->SetFocus();
    SweepCount = 0;
    DrawScale(*Canvas(), WindowInput ? WindowInput->Range() : input::kDefaultRange, WindowTime.unit);
    DrawTimeAxis(*Canvas());
    RunSweeps(*xmg);
    // The input has ended (not stopped): idle again, with the focus on Run.
    if (WindowInput && WindowInput->Ended() && StopFlag == 0)
        Button1->SetFocus();
}

// Stop: ends the sweeps and fades the picture out; the grid alone remains.
void TForm1::Button2Click(TObject*)
{
    StopFlag = 1;
    FadeOutPicture(*xmg);
    Button1->SetFocus();
}

void TForm1::FormClose(TObject*, TCloseAction&)
{
    StopFlag = 1;
}
