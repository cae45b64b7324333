#include "app/window/picture_commands.h"

#include <ctime>
#include <optional>

#include "app/window/form1.h"
#include "app/files/picture_name.h"
#include "app/files/replacing_file.h"
#include "app/pace/sweep_rate.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/png_encoder.h"
#include "platform/popup_menu.h"
#include "platform/save_dialog.h"
#include "platform/shortcut.h"
#include "platform/user_folders.h"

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
    const std::vector<std::uint8_t> png = EncodePng(*form.xmg->Bmp[0]);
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

void AddPictureCommands(TForm1& form)
{
    auto* menu = form.CreateOwned<TPopupMenu>();
    TMenuItem* save = menu->Items()->Add("Save Picture As\u2026");
    save->SetShortCutText("Ctrl+S");
    save->OnClick = [&form](TObject*) { SavePictureAs(form); };
    TMenuItem* copy = menu->Items()->Add("Copy Picture");
    copy->SetShortCutText("Ctrl+C");
    copy->OnClick = [&form](TObject*) { CopyPicture(form); };

    TMenuItem* rates = menu->Items()->Add("Sweep Rate");
    for (const std::int32_t rate : SweepRateChoices(SweepRate)) {
        TMenuItem* item = rates->Add(SweepRateCaption(rate));
        item->SetRadioItem(true);
        item->SetChecked(rate == SweepRate);
        item->OnClick = [rate](TObject*) { SweepRate = rate; };
    }
    SetPopupMenu(*form.xmg, menu);

    auto* saveKey = form.CreateOwned<TKeyShortcut>(form, "Ctrl+S");
    saveKey->OnExecute = [&form](TObject*) { SavePictureAs(form); };
    auto* copyKey = form.CreateOwned<TKeyShortcut>(form, "Ctrl+C");
    copyKey->OnExecute = [&form](TObject*) { CopyPicture(form); };
}
