#pragma once
// Keyboard shortcuts of a window.

#include <memory>

#include "platform/controls.h"

// A key combination, written as menus show it ("Ctrl+S"), that runs OnExecute
// whenever it is pressed while the window of `control` is the active window,
// whichever of its controls has the focus.
class TKeyShortcut : public TComponent {
public:
    TKeyShortcut(TComponent* owner, TControl& control, const AnsiString& keys);
    ~TKeyShortcut() override;

    TNotifyEvent OnExecute;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
