#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "platform/detail/toolkit_types.h"
#include "platform/controls.h"
#include "platform/application.h"

TComponent::~TComponent()
{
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

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), impl_(std::make_unique<Impl>())
{
    impl_->widget = widget;
}

TControl::~TControl()
{
    // Owned controls usually sit inside this one's widget: end them first.
    DestroyComponents();
    delete impl_->widget.data();
}

QWidget* TControl::Widget() const
{
    return impl_->widget.data();
}

int TControl::Left() const
{
    return Widget()->x();
}
int TControl::Top() const
{
    return Widget()->y();
}
int TControl::Width() const
{
    return Widget()->width();
}
int TControl::Height() const
{
    return Widget()->height();
}

void TControl::SetLeft(int left)
{
    Widget()->move(left, Top());
}
void TControl::SetTop(int top)
{
    Widget()->move(Left(), top);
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
    QWidget* widget = Widget();
    widget->move(left, top);
    if (widget->minimumSize() == widget->maximumSize() && widget->isWindow())
        widget->setFixedSize(std::max(width, 0), std::max(height, 0));
    else
        widget->resize(std::max(width, 0), std::max(height, 0));
}

void TControl::SetParent(TControl* parent)
{
    QWidget* widget = Widget();
    widget->setParent(parent ? parent->Widget() : nullptr);
    if (parent)
        widget->show();
}

void TControl::SetCaption(const AnsiString& caption)
{
    caption_ = caption;
}

void TControl::SetFocus()
{
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TControl::Focused() const
{
    return Widget()->hasFocus();
}

void TControl::Invalidate()
{
    Widget()->update();
}

void TControl::Update()
{
    Widget()->repaint();
}

// ---- TButton ----

TButton::TButton(TComponent* owner) : TControl(owner, new QPushButton)
{
    auto* button = static_cast<QPushButton*>(Widget());
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (OnClick && Application)
            Application->Invoke([&] { OnClick(this); });
    });
}

void TButton::SetCaption(const AnsiString& caption)
{
    TControl::SetCaption(caption);
    static_cast<QPushButton*>(Widget())->setText(vcl_detail::ToQString(caption));
}
