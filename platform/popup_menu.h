#pragma once
// Context menus: a tree of items that opens where the user right-clicks a control.

#include <memory>

#include "platform/controls.h"

class TPopupMenu;

// One entry of a menu. An item that has items of its own opens them as a
// submenu. Items are made by Add and belong to the item they were added to.
class TMenuItem {
public:
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;
    ~TMenuItem();

    // Appends an item to this item's submenu and returns it.
    TMenuItem* Add(const AnsiString& caption);
    int Count() const;
    // Precondition: 0 <= index < Count().
    TMenuItem* Items(int index) const;

    AnsiString Caption() const { return caption_; }
    // The name of a key that does the same, shown at the item's right. Showing it
    // binds nothing: the key is bound by whoever names it here (see TKeyShortcut).
    void SetShortCutText(const AnsiString& text);

    // Radio items among the items of one submenu: choosing one checks it and
    // unchecks the others. Other items show no check mark.
    void SetRadioItem(bool radio);
    void SetChecked(bool checked);
    bool Checked() const;

    // Runs when the user chooses the item (after a radio item has been checked).
    TNotifyEvent OnClick;

private:
    friend class TPopupMenu;
    struct Impl;
    TMenuItem(AnsiString caption, TMenuItem* parent);
    void UpdateText();

    AnsiString caption_;
    AnsiString shortCutText_;
    std::unique_ptr<Impl> impl_;
};

// A menu that opens at a point of the screen and closes when an item is chosen
// or the user clicks elsewhere.
class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // The menu's own item: its items are the menu's entries.
    TMenuItem* Items() const { return items_.get(); }

    // Opens the menu with its top-left corner at the screen point (x, y) and
    // returns at once; the choice is handled by the message loop that runs.
    void Popup(int x, int y);

private:
    friend void SetPopupMenu(TControl& control, TPopupMenu* menu);
    struct Links;
    std::unique_ptr<TMenuItem> items_;
    std::unique_ptr<Links> links_;  // the controls that open this menu
};

// From now on, right-clicking the control (or pressing the menu key while it
// has the focus) opens the menu at the pointer; null: no menu. A menu that is
// destroyed is no longer opened by any control.
void SetPopupMenu(TControl& control, TPopupMenu* menu);

// Opens the menu that SetPopupMenu gave the control as a right click at (x, y)
// of its client area would: with its top-left corner there. Nothing when the
// control has no menu.
void PopupContextMenu(TControl& control, int x, int y);
