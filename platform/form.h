#pragma once
// A top-level window made from a stored description.

#include <functional>
#include <memory>
#include <span>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/font.h"
#include "platform/form_bindings.h"
#include "platform/form_description.h"

enum TCloseAction : int { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// A top-level window. Its canvas draws on the window's surface, over the
// background: what is drawn there stays until the window system has that part
// of the window repainted, and is then gone there. Shown again after being
// hidden (or, on X11, minimised), or resized, the window loses all of it;
// uncovered, the part that was covered where the window system lost it (X11
// without a compositor). A Wayland compositor keeps it through focus changes,
// covering and late frames.
class TForm : public TControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }

    void SetCaption(const AnsiString& caption) override;

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

    TCanvas* Canvas();

    // Places the window as its Position asks, shows it and gives the focus to
    // the first control in tab order.
    void Show();
    // Asks the form to close: OnClose decides (see TCloseAction).
    void Close();

    // Runs OnCreate; the application calls it once the form is constructed.
    // False when an exception escaped the handler (it has been shown).
    bool DoCreate();

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;

protected:
    // Applies a stored description: properties, then the child controls in
    // table order, each made through its field binding; handlers are bound by
    // name. Throws EReadError for a name the tables do not hold.
    void InitComponent(const TFormDescription& description, std::span<const TFieldBinding> fields,
                       std::span<const TMethodBinding> methods);

private:
    class Window;
    class Surface;
    friend class Window;

    void HandleCloseRequest(bool& accept);

    TPosition position_ = poDesigned;
    TColor colour_ = clBtnFace;
    TFont font_;
    std::unique_ptr<Surface> surface_;
    std::unique_ptr<TCanvas> canvas_;
};
