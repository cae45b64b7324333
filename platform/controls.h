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

private:
    class Surface;
    std::unique_ptr<Surface> surface_;
    std::unique_ptr<TCanvas> canvas_;
};
