/*
 * Builds a top-level window from a form description and carries it through showing, drawing and
 * closing. What the canvas draws goes through Surface into a transparent overlay held by Window,
 * and the paint event lays that overlay over the background colour, so drawings outlast ordinary
 * repaints. Expose events clear from the overlay what the window system has lost. InitComponent
 * binds handlers and fields by name, creates the controls and links their tab order. A close
 * request comes back from the widget to HandleCloseRequest, where the action chosen in OnClose
 * decides.
 */
#include <QCloseEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>

#include "platform/detail/control_widget.h"
#include "platform/detail/expose.h"
#include "platform/detail/canvas_surface.h"
#include "platform/detail/toolkit_types.h"
#include "platform/application.h"
#include "platform/form.h"

namespace {

// The region of an expose event. Qt 6 deprecates reading it, since widgets
// are repainted from their backing store without a paint event for it; it is
// the only word of which part the window system lost.
QRegion ExposedRegion(const QExposeEvent& event)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return event.region();
    QT_WARNING_POP
}

}  // namespace

// The top-level widget: paints the background colour and, over it, the
// picture that the form's canvas draws on. What the window system loses of
// the window (see ExposeTracker) is dropped from that picture.
class TForm::Window final : public QWidget {
public:
    explicit Window(TForm& form) : form_(form), exposes_(vcl_detail::CurrentCoveredPixels()) {}

    void ClearOverlay(const QRegion& region)
    {
        if (!overlay_.isNull()) {
            QPainter painter(&overlay_);
            // In the default mode a transparent fill would leave the pixels as they are; Clear
            // mode wipes them.
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            for (const QRect& rect : region)
                painter.fillRect(rect, Qt::transparent);
        }
        update(region);
    }

    // Made at the first draw and remade when the window's size or pixel ratio has changed: at
    // ratio 1.5, a 200 x 100 window gets 300 x 150 pixels. The old drawing is carried over from
    // the top-left corner; added area is transparent, and what no longer fits is cut off.
    QImage& Overlay()
    {
        const qreal ratio = devicePixelRatioF();
        const QSize size = this->size() * ratio;
        if (overlay_.size() != size || overlay_.devicePixelRatio() != ratio) {
            QImage fresh(size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage has uninitialised pixels.
            fresh.fill(Qt::transparent);
            // Set before the painter opens, so that the old picture is copied in logical units and
            // keeps its apparent size when the ratio changes.
            fresh.setDevicePixelRatio(ratio);
            if (!overlay_.isNull()) {
                QPainter painter(&fresh);
                painter.drawImage(QPointF(0, 0), overlay_);
            }
            overlay_ = std::move(fresh);
        }
        return overlay_;
    }

    TColor background = clBtnFace;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), vcl_detail::ToQColor(background));
        if (!overlay_.isNull())
            painter.drawImage(QPointF(0, 0), overlay_);
    }

    // TForm::Close and the window's close button both end up here, so both ask OnClose. An event
    // that is not accepted leaves the window open.
    void closeEvent(QCloseEvent* event) override
    {
        bool accept = true;
        form_.HandleCloseRequest(accept);
        event->setAccepted(accept);
    }

    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        exposes_.Hidden();
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // The native window may not exist before the first show, so the filter cannot go in from
        // the constructor; filtering_ keeps later shows from installing it again.
        if (windowHandle() && !filtering_) {
            windowHandle()->installEventFilter(this);
            filtering_ = true;
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the window system's expose events; our own update() calls
        // arrive as paint events and keep the overlay.
        QWindow* window = windowHandle();
        if (event->type() == QEvent::Expose && watched == window) {
            const QRegion lost =
                exposes_.Lost(window->isExposed(), window->size(), window->devicePixelRatio(),
                              ExposedRegion(*static_cast<QExposeEvent*>(event)));
            // Cleared before the event travels on, so that a paint it causes already lacks the
            // lost pixels.
            if (!lost.isEmpty())
                ClearOverlay(lost);
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    TForm& form_;
    // Null until something asks for the canvas's target; its size is in device pixels.
    QImage overlay_;
    vcl_detail::ExposeTracker exposes_;
    bool filtering_ = false;
};

// Lets the canvas draw on the window's overlay. Target() asks the window each time, so a draw
// after a resize gets a picture of the new size. Changed() only queues a repaint, and several
// before the event loop runs become one.
class TForm::Surface final : public vcl_detail::CanvasSurface {
public:
    explicit Surface(Window& window) : window_(window) {}
    QImage& Target() override { return window_.Overlay(); }
    void Changed() override { window_.update(); }

private:
    Window& window_;
};

// The base is built first, so surface_ can fetch the widget back from it; the cast holds because
// that widget is the Window made here. Window's constructor gets an unfinished form and may do no
// more than keep the reference.
TForm::TForm(TComponent* owner)
    : TControl(owner, vcl_detail::NativeWidget{new Window(*this)}),
      surface_(std::make_unique<Surface>(*static_cast<Window*>(vcl_detail::WidgetOf(*this))))
{
    // Otherwise Qt could quit when the last window closes; here HandleCloseRequest decides that,
    // for the main form alone.
    vcl_detail::WidgetOf(*this)->setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm()
{
    // Controls first, then the window they sit in (TControl ends it).
    DestroyComponents();
}

void TForm::SetCaption(const AnsiString& caption)
{
    TControl::SetCaption(caption);
    vcl_detail::WidgetOf(*this)->setWindowTitle(vcl_detail::ToQString(caption));
}

// A canvas that already exists gets the font too, in place of one set on it directly; a later one
// picks up font_ in Canvas().
void TForm::SetFont(const TFont& font)
{
    font_ = font;
    vcl_detail::WidgetOf(*this)->setFont(vcl_detail::ToQFont(font_.Handle().Record()));
    if (canvas_)
        canvas_->Font = font_;
}

TCanvas* TForm::Canvas()
{
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>(*surface_);
        canvas_->Font = font_;
        canvas_->Brush.Color = colour_;
    }
    return canvas_.get();
}

// Throws EReadError at the first name it cannot bind; the steps before that one stay done.
void TForm::InitComponent(const TFormDescription& d, std::span<const TFieldBinding> fields,
                          std::span<const TMethodBinding> methods)
{
    const auto findMethod = [&](std::string_view name) -> const TMethodBinding& {
        const auto it = std::find_if(methods.begin(), methods.end(),
                                     [&](const TMethodBinding& m) { return m.Name == name; });
        if (it == methods.end())
            throw EReadError("Method '" + AnsiString(name) + "' not found");
        return *it;
    };
    const auto notify = [&](std::string_view name) -> TNotifyEvent {
        // The alternative held in Call is the handler's signature, so a close handler named for a
        // click is refused here.
        const auto* call = std::get_if<TMethodBinding::Notify>(&findMethod(name).Call);
        if (!call)
            throw EReadError("Method '" + AnsiString(name) + "' has the wrong signature");
        // The function is copied into the closure, so the bindings need not outlive this call; the
        // form is captured by pointer and must outlive the event.
        return [this, call = *call](TObject* sender) { call(*this, sender); };
    };

    QWidget* window = vcl_detail::WidgetOf(*this);
    SetCaption(AnsiString(d.Caption));
    position_ = d.Position;
    colour_ = d.Color;
    static_cast<Window*>(window)->background = d.Color;
    TFont font;
    font.SetName(AnsiString(d.Font.Name));
    font.SetHeight(d.Font.Height);
    font.Color = d.Font.Color;
    SetFont(font);

    // With CustomizeWindowHint Qt adds no buttons by itself, so the title bar asks for just those
    // in BorderIcons.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (d.BorderIcons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (d.BorderIcons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    // Maximising also needs a sizeable border, since a bsSingle window gets a fixed size below.
    if (d.BorderIcons & biMaximize && d.BorderStyle == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags);
    window->move(d.Left, d.Top);
    if (d.BorderStyle == bsSingle)
        window->setFixedSize(d.ClientWidth, d.ClientHeight);
    else
        window->resize(d.ClientWidth, d.ClientHeight);

    if (!d.OnCreate.empty())
        OnCreate = notify(d.OnCreate);
    if (!d.OnClose.empty()) {
        const auto* call = std::get_if<TMethodBinding::Close>(&findMethod(d.OnClose).Call);
        if (!call)
            throw EReadError("Method '" + AnsiString(d.OnClose) + "' has the wrong signature");
        OnClose = [this, call = *call](TObject* sender, TCloseAction& action) {
            call(*this, sender, action);
        };
    }

    // Sorted by TabOrder; controls with equal values stay in the order of the description.
    // Negative values are left out of the chain.
    std::multimap<int, TControl*> tabOrder;
    for (const TControlDescription& c : d.Controls) {
        // A control needs a field that matches both its name and its class; both are checked
        // before anything is created.
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const TFieldBinding& f) { return f.Name == c.Name; });
        if (field == fields.end())
            throw EReadError("Field '" + AnsiString(c.Name) + "' not found");
        if (field->ClassName != c.ClassName)
            throw EReadError("Field '" + AnsiString(c.Name) + "' is not of class " + AnsiString(c.ClassName));
        TControl* control = field->Create(*this);
        control->Name = AnsiString(c.Name);
        control->SetParent(this);
        control->SetBounds(c.Left, c.Top, c.Width, c.Height);
        if (!c.Caption.empty())
            control->SetCaption(AnsiString(c.Caption));
        if (c.TabOrder >= 0) {
            control->SetTabOrder(c.TabOrder);
            tabOrder.emplace(c.TabOrder, control);
        }
        if (!c.OnClick.empty())
            control->OnClick = notify(c.OnClick);
    }
    // Qt links the tab order pair by pair, and gaps do not matter: values 5, 0 and 2 give the
    // links 0 to 2 and 2 to 5.
    TControl* previous = nullptr;
    for (const auto& [order, control] : tabOrder) {
        if (previous)
            QWidget::setTabOrder(vcl_detail::WidgetOf(*previous), vcl_detail::WidgetOf(*control));
        previous = control;
    }
    // The control with the lowest TabOrder gets the focus.
    if (!tabOrder.empty())
        tabOrder.begin()->second->SetFocus();
}

void TForm::Show()
{
    QWidget* window = vcl_detail::WidgetOf(*this);
    if (position_ == poDesktopCenter) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            // The virtual geometry spans the whole desktop: two 1920 x 1080 screens side by side
            // put an 800 x 600 window at (1520, 240). This is done at each Show, so a form that
            // was moved returns to the centre.
            const QRect desktop = screen->virtualGeometry();
            window->move(desktop.x() + (desktop.width() - window->width()) / 2,
                         desktop.y() + (desktop.height() - window->height()) / 2);
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm::Close()
{
    vcl_detail::WidgetOf(*this)->close();
}

// Without a handler, or without an Application to run it, there is nothing to call and the result
// is true; otherwise it is whatever Invoke returns.
bool TForm::DoCreate()
{
    if (!OnCreate || !Application)
        return true;
    return Application->Invoke([&] { OnCreate(this); });
}

void TForm::HandleCloseRequest(bool& accept)
{
    // caHide stands when no handler runs or the handler leaves the action alone, so by default the
    // close goes through.
    TCloseAction action = caHide;
    if (OnClose && Application)
        Application->Invoke([&] { OnClose(this, action); });
    if (action == caNone) {
        accept = false;
        return;
    }
    // Minimising refuses the close as well: the window has to stay open to be shown minimised.
    if (action == caMinimize) {
        accept = false;
        vcl_detail::WidgetOf(*this)->showMinimized();
        return;
    }
    accept = true;
    // Reached only by an accepted close, so a main form that answers caNone or caMinimize keeps
    // the program running.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}
