#pragma once
// Components and controls.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/system.h"

namespace vcl_detail {
struct NativeWidget;
struct ControlAccess;
}  // namespace vcl_detail

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
// The pointer at (x, y) of the control's client area, in whole logical pixels.
using TMouseMoveEvent = std::function<void(TObject* sender, int x, int y)>;

// A component may own others: those made by CreateOwned live until it is
// destroyed and are destroyed before it, last made first.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner) : owner_(owner) {}
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }

    template <class T, class... Args>
    T* CreateOwned(Args&&... args)
    {
        auto component = std::make_unique<T>(this, std::forward<Args>(args)...);
        T* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index).get(); }

    AnsiString Name;

protected:
    void DestroyComponents();

private:
    TComponent* owner_;
    std::vector<std::unique_ptr<TComponent>> components_;
};

// A visible control backed by a toolkit widget that the control owns.
// Coordinates are logical pixels of the parent's client area.
class TControl : public TComponent {
public:
    ~TControl() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Each moves or resizes the control at once.
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);

    // Shows the control inside parent's client area.
    void SetParent(TControl* parent);

    // A hidden control is neither drawn nor reached by keys or the pointer; what
    // it covered is repainted. Controls are visible once they have a parent.
    void SetVisible(bool visible);
    bool Visible() const;

    AnsiString Caption() const { return caption_; }
    virtual void SetCaption(const AnsiString& caption);

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }

    // Gives the control the keyboard focus.
    void SetFocus();
    bool Focused() const;

    // Marks the whole control for repainting by the message loop.
    void Invalidate();
    // Paints whatever of the control is marked for repainting, at once.
    virtual void Update();

    // What assistive technology (a screen reader) announces for the control:
    // its name, and a sentence about what it shows. A control with a caption is
    // named by its caption unless given a name here.
    void SetAccessibleName(const AnsiString& name);
    void SetAccessibleDescription(const AnsiString& description);

    TNotifyEvent OnClick;

protected:
    // Takes ownership of the toolkit widget, deleted with the control.
    TControl(TComponent* owner, vcl_detail::NativeWidget widget);

private:
    friend struct vcl_detail::ControlAccess;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    AnsiString caption_;
    int tabOrder_ = -1;
};

class TButton : public TControl {
public:
    static constexpr std::string_view ClassName = "TButton";
    explicit TButton(TComponent* owner);
    // "&" marks the next letter as the access key (Alt + letter clicks it).
    void SetCaption(const AnsiString& caption) override;
};

// One line of text on the window, in the window's font; no access key, no focus.
class TLabel : public TControl {
public:
    static constexpr std::string_view ClassName = "TLabel";
    explicit TLabel(TComponent* owner);
    void SetCaption(const AnsiString& caption) override;
    // How far the caption reaches from the label's left edge, in logical pixels,
    // as the label lays it out in its font; 0 for an empty caption.
    int TextWidth() const;
};

// Shows a picture. Its canvas makes, at first use, a picture of the control's
// size. Drawing a bitmap on that canvas is cheap: the copy through the palette
// is made when the control is painted, and repaints follow at most once per
// screen frame; Update() paints at once.
class TImage : public TControl {
public:
    static constexpr std::string_view ClassName = "TImage";
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TCanvas* Canvas();
    void Update() override;
    // Asks for a repaint at the pace of drawing: at most one per screen frame,
    // however often it is asked for.
    void RequestRepaint();

    // The pointer entered the control or moved over it (buttons pressed or not).
    TMouseMoveEvent OnMouseMove;
    // The pointer left the control (or a menu or another window took it).
    TNotifyEvent OnMouseLeave;
    // Runs from the message loop after the control has painted, once for any
    // number of paints since it last ran: at most once per screen frame while
    // drawing goes on, whatever the drawing's rate.
    TNotifyEvent OnPaint;

private:
    class Surface;
    std::unique_ptr<Surface> surface_;
    std::unique_ptr<TCanvas> canvas_;
};
