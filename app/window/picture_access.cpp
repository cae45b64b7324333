/*
 * Names and describes the picture for assistive technology and ties two shortcut keys to
 * OpenPictureMenu.
 */
#include "app/window/picture_access.h"

#include "app/window/form1.h"
#include "app/window/pointer_readout.h"
#include "platform/popup_menu.h"
#include "platform/shortcut.h"

void OpenPictureMenu(TForm1& form)
{
    // With no pointer over a picture of 600 by 400, the menu opens at (300, 200).
    const TPoint at = PointerOnPicture().value_or(TPoint{form.xmg->Width() / 2, form.xmg->Height() / 2});
    // Noted first, so that MenuPointOnPicture already gives this point while the menu is open.
    NoteMenuPoint(at);
    PopupContextMenu(*form.xmg, at.x, at.y);
}

void AddPictureAccess(TForm1& form)
{
    form.xmg->SetAccessibleName("Persistence picture");
    form.xmg->SetAccessibleDescription(
        "A 600 \u00d7 400 persistence display of the sweeps: brighter where more sweeps pass, older sweeps "
        "fading. The menu key or Shift+F10 opens its commands.");
    for (const char* keys : {"Menu", "Shift+F10"}) {
        auto* key = form.CreateOwned<TKeyShortcut>(form, keys);
        key->OnExecute = [&form](TObject*) { OpenPictureMenu(form); };
    }
}
