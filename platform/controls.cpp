/*
 * Implements components and controls as thin wrappers over Qt widgets. A control holds its widget
 * through a QPointer, and geometry, visibility, focus and repainting are passed straight to that
 * widget, so those calls need it to be alive. Position and size are not cached; the caption is,
 * and buttons and labels also copy it into their widget. Destruction runs from owned components to
 * the control's own widget, and a button click travels from Qt's signal through Application to
 * OnClick.
 */
#include <QFontMetrics>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "platform/detail/control_widget.h"
#include "platform/detail/toolkit_types.h"
#include "platform/controls.h"
#include "platform/application.h"

TComponent::~TComponent()
{
    // For a control the list is already empty here, because ~TControl has run the same step; this
    // call serves components that are not controls.
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        // Pop first so that the component is no longer listed while it dies.
        auto last = std::move(components_.back());
        components_.pop_back();
        last.reset();
    }
}

// The widget may already be gone when a parent widget was deleted first;
// QPointer notices that.
struct TControl::Impl {
    QPointer<QWidget> widget;
};

TControl::TControl(TComponent* owner, vcl_detail::NativeWidget widget)
    : TComponent(owner), impl_(std::make_unique<Impl>())
{
    impl_->widget = widget.widget;
}

TControl::~TControl()
{
    // Owned controls usually sit inside this one's widget: end them first.
    DestroyComponents();
    // The pointer is null if a parent widget has already deleted this one, and deleting null does
    // nothing.
    delete impl_->widget.data();
}

QWidget* vcl_detail::ControlAccess::Widget(const TControl& control)
{
    return control.impl_->widget.data();
}

int TControl::Left() const
{
    return vcl_detail::WidgetOf(*this)->x();
}
int TControl::Top() const
{
    return vcl_detail::WidgetOf(*this)->y();
}
int TControl::Width() const
{
    return vcl_detail::WidgetOf(*this)->width();
}
int TControl::Height() const
{
    return vcl_detail::WidgetOf(*this)->height();
}

void TControl::SetLeft(int left)
{
    vcl_detail::WidgetOf(*this)->move(left, Top());
}
void TControl::SetTop(int top)
{
    vcl_detail::WidgetOf(*this)->move(Left(), top);
}
void TControl::SetWidth(int width)
{
    SetBounds(Left(), Top(), width, Height());
}
void TControl::SetHeight(int height)
{
    SetBounds(Left(), Top(), Width(), height);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    QWidget* widget = vcl_detail::WidgetOf(*this);
    widget->move(left, top);
    // A window whose minimum and maximum sizes agree cannot be changed by resize, which stays
    // within those limits; setFixedSize moves both limits along with the size. Negative sizes
    // count as 0.
    if (widget->minimumSize() == widget->maximumSize() && widget->isWindow())
        widget->setFixedSize(std::max(width, 0), std::max(height, 0));
    else
        widget->resize(std::max(width, 0), std::max(height, 0));
}

void TControl::SetParent(TControl* parent)
{
    QWidget* widget = vcl_detail::WidgetOf(*this);
    // Qt hides a widget when its parent is set, hence the show() below. With a null parent the
    // widget becomes a hidden top-level window.
    widget->setParent(parent ? vcl_detail::WidgetOf(*parent) : nullptr);
    if (parent)
        widget->show();
}

void TControl::SetVisible(bool visible)
{
    vcl_detail::WidgetOf(*this)->setVisible(visible);
}

bool TControl::Visible() const
{
    // isHidden tells whether this control itself is hidden, so a shown control inside a window not
    // yet on screen still counts as visible.
    return !vcl_detail::WidgetOf(*this)->isHidden();
}

void TControl::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
}

void TControl::SetFocus()
{
    vcl_detail::WidgetOf(*this)->setFocus(Qt::OtherFocusReason);
}

bool TControl::Focused() const
{
    return vcl_detail::WidgetOf(*this)->hasFocus();
}

void TControl::Invalidate()
{
    vcl_detail::WidgetOf(*this)->update();
}

void TControl::Update()
{
    // repaint() paints before it returns, while the update() used by Invalidate waits for the
    // event loop.
    vcl_detail::WidgetOf(*this)->repaint();
}

void TControl::SetAccessibleName(const AnsiString& name)
{
    vcl_detail::WidgetOf(*this)->setAccessibleName(vcl_detail::ToQString(name));
}

void TControl::SetAccessibleDescription(const AnsiString& description)
{
    vcl_detail::WidgetOf(*this)->setAccessibleDescription(vcl_detail::ToQString(description));
}

// ---- TButton ----

TButton::TButton(TComponent* owner) : TControl(owner, vcl_detail::NativeWidget{new QPushButton})
{
    auto* button = static_cast<QPushButton*>(vcl_detail::WidgetOf(*this));
    button->setFocusPolicy(Qt::StrongFocus);
    // Keeps Enter in a dialog from clicking this button merely because it has or neighbours the
    // focus.
    button->setAutoDefault(false);
    // OnClick is read at each click, so a handler may be set or replaced at any time. Passing the
    // button as context ends the connection with the widget. Without a handler or an Application
    // the click does nothing.
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (OnClick && Application)
            Application->Invoke([&] { OnClick(this); });
    });
}

void TButton::SetCaption(const AnsiString& caption)
{
    TControl::SetCaption(caption);
    static_cast<QPushButton*>(vcl_detail::WidgetOf(*this))->setText(vcl_detail::ToQString(caption));
}

// ---- TLabel ----

TLabel::TLabel(TComponent* owner) : TControl(owner, vcl_detail::NativeWidget{new QLabel})
{
    auto* label = static_cast<QLabel*>(vcl_detail::WidgetOf(*this));
    // Otherwise Qt would guess the format and could show a caption that looks like markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const AnsiString& caption)
{
    TControl::SetCaption(caption);
    static_cast<QLabel*>(vcl_detail::WidgetOf(*this))->setText(vcl_detail::ToQString(caption));
}

int TLabel::TextWidth() const
{
    const QLabel* label = static_cast<const QLabel*>(vcl_detail::WidgetOf(*this));
    // The label has no frame, margin or indent: its text starts at its left edge.
    return QFontMetrics(label->font()).horizontalAdvance(label->text());
}
