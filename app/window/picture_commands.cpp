/*
 * Builds the picture's context menu and shortcut keys, and carries out saving, copying and
 * clearing. AddPictureCommands runs at start-up and reads the current rate, persistence, palette
 * and trigger to decide what is checked, so these must be set before it. Entries and keys end in
 * the same functions, while the submenu choices write a shared setting or call its setter. Saving
 * and copying read bitmap 0, the one that clearing empties through its row table.
 */
#include "app/window/picture_commands.h"

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/files/palette_option.h"
#include "app/files/picture_name.h"
#include "app/files/replacing_file.h"
#include "app/pace/persistence.h"
#include "app/pace/sweep_rate.h"
#include "app/sweep/sweep.h"
#include "app/window/access_keys.h"
#include "app/window/form1.h"
#include "app/window/picture_palette.h"
#include "app/window/sweep_loop.h"
#include "app/window/trigger_controls.h"
#include "app/trigger/sweep_cutter.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/png_encoder.h"
#include "platform/popup_menu.h"
#include "platform/save_dialog.h"
#include "platform/shortcut.h"
#include "platform/user_folders.h"

namespace {

std::string SlopeCaption(trigger::Slope slope)
{
    switch (slope) {
    case trigger::Slope::Rising:
        return "Rising";
    case trigger::Slope::Falling:
        return "Falling";
    case trigger::Slope::Either:
        return "Either";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string ModeCaption(trigger::Mode mode)
{
    switch (mode) {
    case trigger::Mode::Normal:
        return "Normal";
    case trigger::Mode::Auto:
        return "Auto";
    case trigger::Mode::Single:
        return "Single";
    }
    return "";
}

// One entry of the menu, with the key that does the same shown at its right.
TMenuItem* AddCommand(TMenuItem* parent, const AnsiString& caption, const AnsiString& keys,
                      TNotifyEvent onClick)
{
    TMenuItem* item = parent->Add(caption);
    // This is only the text beside the entry; the key itself works through a TKeyShortcut made in
    // AddPictureCommands.
    if (!keys.empty())
        item->SetShortCutText(keys);
    item->OnClick = std::move(onClick);
    return item;
}

// Radio items of one submenu, one per choice, captioned with access keys.
template <typename Choice, typename Caption, typename Choose>
void AddChoices(TMenuItem* submenu, const std::vector<Choice>& choices, const Choice& current,
                Caption caption, Choose choose)
{
    std::vector<std::string> captions;
    captions.reserve(choices.size());
    for (const Choice& choice : choices)
        captions.push_back(caption(choice));
    // The whole level is keyed in one call, because a key is free only with regard to the captions
    // before it in the same list.
    const std::vector<std::string> keyed = WithAccessKeys(captions);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        TMenuItem* item = submenu->Add(keyed[i]);
        item->SetRadioItem(true);
        // Sets the starting check from the value at the time the menu is built; the click handler
        // only passes the choice on.
        item->SetChecked(choices[i] == current);
        // Both captures are copies, since a click comes long after this function and its vectors
        // are gone.
        item->OnClick = [choose, choice = choices[i]](TObject*) { choose(choice); };
    }
}

// The palette submenu: the shipped palettes by file name, the one in use
// checked, and "Open Palette File…", whose choice may check another or none.
void AddPaletteChoices(TMenuItem* submenu, TXImage3& xmg)
{
    // With no folder of shipped palettes the list is empty, and the submenu holds the open entry
    // alone.
    const std::vector<std::string> shipped =
        ShippedPaletteFolder.empty() ? std::vector<std::string>() : PaletteFilesIn(ShippedPaletteFolder);
    // "Open…" first, so that its key is O whatever the palettes are called.
    std::vector<std::string> captions{"Open Palette File\u2026"};
    for (const std::string& path : shipped)
        captions.push_back(std::filesystem::path(path).filename().string());
    // The open entry is keyed first but added last, so the indices are shifted by one: shipped[0]
    // has its caption in keyed[1], and keyed[0] waits for the end.
    const std::vector<std::string> keyed = WithAccessKeys(captions);

    // Shared ownership, because checkInUse is copied into a click handler that outlives this
    // function. Items added below, after the lambda is made, are still seen by it, since every
    // copy points to the same vector.
    auto items = std::make_shared<std::vector<std::pair<std::string, TMenuItem*>>>();
    const auto checkInUse = [items, &xmg] {
        // PalFile is read anew at each call, so the checks follow the file in use at that moment.
        for (const auto& [path, item] : *items)
            item->SetChecked(SameFile(path, xmg.PalFile));
    };
    for (std::size_t i = 0; i < shipped.size(); ++i) {
        TMenuItem* item = submenu->Add(keyed[i + 1]);
        item->SetRadioItem(true);
        item->OnClick = [&xmg, path = shipped[i]](TObject*) { UsePaletteFile(xmg, path); };
        items->emplace_back(shipped[i], item);
    }
    checkInUse();
    // OpenPaletteFile comes first, as the checks are worked out from the PalFile it leaves behind.
    // After a cancelled dialog that name is unchanged, and the same item is checked again.
    AddCommand(submenu, keyed[0], "", [&xmg, checkInUse](TObject*) {
        OpenPaletteFile(xmg);
        checkInUse();
    });
}

// The trigger's submenu: its slope and its mode as choices, and "Set Level
// Here" at the pointer's row.
void AddTriggerChoices(TMenuItem* submenu, const trigger::Edge& edge)
{
    const std::vector<trigger::Slope> slopes{trigger::Slope::Rising, trigger::Slope::Falling,
                                             trigger::Slope::Either};
    // The keys S, M and L of this level are written by hand and not found by WithAccessKeys, so a
    // new entry here needs a different letter.
    AddChoices(submenu->Add("&Slope"), slopes, edge.slope, SlopeCaption, SetTriggerSlope);
    const std::vector<trigger::Mode> modes{trigger::Mode::Normal, trigger::Mode::Auto, trigger::Mode::Single};
    AddChoices(submenu->Add("&Mode"), modes, edge.mode, ModeCaption, SetTriggerMode);
    AddCommand(submenu, "Set &Level Here", "", [](TObject*) { SetTriggerLevelAtPointer(); });
}

}  // namespace

void SavePictureAs(TForm1& form)
{
    TSaveDialog dialog(&form);
    dialog.Title = "Save Picture As";
    dialog.Filter = "PNG pictures (*.png)|*.png";
    dialog.DefaultExt = "png";
    dialog.InitialDir = ProposedPictureFolder(PicturesFolder(), HomeFolder());
    dialog.FileName = ProposedPictureName(std::time(nullptr));
    if (!dialog.Execute())
        return;
    // Encoded only once the dialog has been accepted, so a cancel costs no encoding.
    const std::vector<std::uint8_t> png = EncodePng(*form.xmg->Bmp[0]);
    // An empty result counts as a failed encoding, and then no file is written. Either failure
    // arrives as a text in `error` and ends in the one message below.
    const std::optional<std::string> error =
        png.empty() ? std::optional<std::string>("the picture could not be encoded")
                    : WriteFileReplacing(dialog.FileName, png);
    if (error)
        ShowErrorMessage("The picture could not be saved as " + dialog.FileName + ": " + *error + ".");
}

void CopyPicture(TForm1& form)
{
    CopyToClipboard(*form.xmg->Bmp[0]);
}

void ClearPicture(TForm1& form)
{
    TXImage3& xmg = *form.xmg;
    // The qualified name is the function that works on the row table, not this one of the same
    // name. The rows are emptied before the draw, which would otherwise put the old picture on the
    // canvas again.
    sweep::ClearPicture(xmg.Rows[0], PictureGrid);
    xmg.Canvas()->Draw(0, 0, xmg.Bmp[0].get());
    xmg.Update();
}

void AddPictureCommands(TForm1& form)
{
    auto* menu = form.CreateOwned<TPopupMenu>();
    // The handlers below hold the form by reference, which relies on the form owning the menu and
    // the shortcuts.
    TMenuItem* entries = menu->Items();
    // Access keys of the first level: S, C, L, R, P, A.
    AddCommand(entries, "&Save Picture As\u2026", "Ctrl+S", [&form](TObject*) { SavePictureAs(form); });
    AddCommand(entries, "&Copy Picture", "Ctrl+C", [&form](TObject*) { CopyPicture(form); });
    AddCommand(entries, "C&lear Picture", "Del", [&form](TObject*) { ClearPicture(form); });

    // The current rate is used twice, to make the list of choices and to find the one to check.
    AddChoices(entries->Add("Sweep &Rate"), SweepRateChoices(SweepRate), SweepRate, SweepRateCaption,
               [](std::int32_t rate) { SweepRate = rate; });
    AddChoices(entries->Add("&Persistence"), std::vector<TraceLife>(kTraceLives.begin(), kTraceLives.end()),
               Persistence, TraceLifeCaption, [](TraceLife life) { Persistence = life; });
    AddPaletteChoices(entries->Add("P&alette"), *form.xmg);
    // get_if gives null for a free-running or periodic cut, so the trigger entry exists only with
    // an edge trigger. This is decided once, when the menu is built. Its key T does not clash with
    // the six listed above.
    if (const auto* edge =
            WindowTrigger ? std::get_if<trigger::Edge>(&WindowTrigger->Settings().how) : nullptr)
        AddTriggerChoices(entries->Add("&Trigger"), *edge);
    SetPopupMenu(*form.xmg, menu);

    auto* saveKey = form.CreateOwned<TKeyShortcut>(form, "Ctrl+S");
    saveKey->OnExecute = [&form](TObject*) { SavePictureAs(form); };
    auto* copyKey = form.CreateOwned<TKeyShortcut>(form, "Ctrl+C");
    copyKey->OnExecute = [&form](TObject*) { CopyPicture(form); };
    auto* clearKey = form.CreateOwned<TKeyShortcut>(form, "Del");
    clearKey->OnExecute = [&form](TObject*) { ClearPicture(form); };
}
