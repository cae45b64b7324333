#pragma once
// Forms, their stored descriptions, and the application object.

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <variant>

#include "platform/controls.h"

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

enum TPosition { poDesigned, poDesktopCenter };
enum TFormBorderStyle { bsSingle, bsSizeable };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

struct TFontDescription {
    std::string_view Name;
    int Height;
    std::uint8_t Charset;
    TColor Color;
};

// One child control of a stored form: made in table order.
struct TControlDescription {
    std::string_view Name;
    std::string_view ClassName;
    int Left, Top, Width, Height;
    std::string_view Caption;  // empty: none
    int TabOrder;              // negative: not in the tab order
    std::string_view OnClick;  // empty: none
};

// A stored form: its properties and its child controls. Handlers and fields
// are named here and found in the form's binding tables.
struct TFormDescription {
    std::string_view Caption;
    int ClientWidth, ClientHeight;
    int Left, Top;  // used only with poDesigned
    TPosition Position;
    TFormBorderStyle BorderStyle;
    TBorderIcons BorderIcons;
    TColor Color;
    TFontDescription Font;
    int PixelsPerInch, TextHeight;  // the resolution the layout was made for
    bool OldCreateOrder;            // false: OnCreate runs after construction
    std::string_view OnCreate;
    std::string_view OnClose;
    std::span<const TControlDescription> Controls;
};

class TForm;

// A published field of a form: its name, its class and how to make it.
struct TFieldBinding {
    std::string_view Name;
    std::string_view ClassName;
    std::function<TControl*(TForm& form)> Create;
};

// A published method of a form, by name.
struct TMethodBinding {
    using Notify = std::function<void(TForm& form, TObject* sender)>;
    using Close = std::function<void(TForm& form, TObject* sender, TCloseAction& action)>;
    std::string_view Name;
    std::variant<Notify, Close> Call;
};

template <class Form, class T>
TFieldBinding Field(std::string_view name, T* Form::*member)
{
    return {name, T::ClassName, [member](TForm& form) -> TControl* {
                auto& self = static_cast<Form&>(form);
                self.*member = self.template CreateOwned<T>();
                return self.*member;
            }};
}

template <class Form>
TMethodBinding Method(std::string_view name, void (Form::*method)(TObject*))
{
    return {name, TMethodBinding::Notify([method](TForm& form, TObject* sender) {
                (static_cast<Form&>(form).*method)(sender);
            })};
}

template <class Form>
TMethodBinding Method(std::string_view name, void (Form::*method)(TObject*, TCloseAction&))
{
    return {name, TMethodBinding::Close([method](TForm& form, TObject* sender, TCloseAction& action) {
                (static_cast<Form&>(form).*method)(sender, action);
            })};
}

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

// The application object: owns the forms, runs the message loop and shows
// exceptions that escape event handlers.
class TApplication : public TComponent {
public:
    // Makes this the object that Application points to while it lives.
    TApplication();
    ~TApplication() override;

    // Starts the toolkit (on first call).
    void Initialize();

    // Creates a form owned by the application; the first one becomes the main
    // form. ref is set before OnCreate runs. When an exception escapes the main
    // form's OnCreate, it is shown and the application ends instead of running
    // a window whose start-up is incomplete.
    template <class T>
    void CreateForm(T*& ref)
    {
        T* form = CreateOwned<T>();
        ref = form;
        FormCreated(*form);
    }

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and dispatches messages until it is closed.
    void Run();
    // Dispatches every pending message, then returns without waiting.
    void ProcessMessages();
    // Ends the message loop once the running handler has returned.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Shows the exception's message in the standard message box.
    void ShowException(const Exception& exception);

    // Runs an event handler; an exception that escapes it is shown by
    // ShowException and goes no further. False when one escaped.
    template <class F>
    bool Invoke(F&& handler) noexcept
    {
        try {
            std::forward<F>(handler)();
            return true;
        } catch (...) {
            HandleException(std::current_exception());
            return false;
        }
    }

    void HandleException(std::exception_ptr error) noexcept;

private:
    void FormCreated(TForm& form);

    struct Toolkit;
    std::unique_ptr<Toolkit> toolkit_;
    TForm* mainForm_ = nullptr;
    bool running_ = false;
    bool terminated_ = false;
};

// The application object while one exists (null otherwise).
extern TApplication* Application;
