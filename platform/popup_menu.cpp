#include "platform/detail/control_widget.h"
#include "platform/popup_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/application.h"
#include "platform/detail/toolkit_types.h"

// The menu's own item holds the top-level menu and no action; every other item
// holds the action shown in its parent's menu, and a menu of its own once items
// are added to it. Children are declared after the menu, so they go first.
struct TMenuItem::Impl {
    TMenuItem* parent = nullptr;
    QPointer<QAction> action;
    std::unique_ptr<QMenu> menu;
    QPointer<QActionGroup> radioGroup;  // of this item's menu, made for its first radio item
    std::vector<std::unique_ptr<TMenuItem>> items;
};

TMenuItem::TMenuItem(AnsiString caption, TMenuItem* parent)
    : caption_(std::move(caption)), impl_(std::make_unique<Impl>())
{
    impl_->parent = parent;
    if (!parent) {
        impl_->menu = std::make_unique<QMenu>();
        return;
    }
    QMenu* menu = parent->impl_->menu.get();
    impl_->action = menu->addAction(vcl_detail::ToQString(caption_));
    QObject::connect(impl_->action, &QAction::triggered, impl_->action, [this] {
        if (OnClick && Application)
            Application->Invoke([&] { OnClick(nullptr); });
    });
}

TMenuItem::~TMenuItem()
{
    impl_->items.clear();
    delete impl_->action.data();
}

TMenuItem* TMenuItem::Add(const AnsiString& caption)
{
    if (!impl_->menu) {
        impl_->menu = std::make_unique<QMenu>();
        impl_->action->setMenu(impl_->menu.get());
    }
    impl_->items.push_back(std::unique_ptr<TMenuItem>(new TMenuItem(caption, this)));
    return impl_->items.back().get();
}

int TMenuItem::Count() const
{
    return static_cast<int>(impl_->items.size());
}

TMenuItem* TMenuItem::Items(int index) const
{
    return impl_->items.at(static_cast<std::size_t>(index)).get();
}

void TMenuItem::SetShortCutText(const AnsiString& text)
{
    shortCutText_ = text;
    UpdateText();
}

void TMenuItem::UpdateText()
{
    if (!impl_->action)
        return;
    // The menu shows what follows a tab at the item's right, where key names go.
    QString text = vcl_detail::ToQString(caption_);
    if (!shortCutText_.empty())
        text += QLatin1Char('\t') + vcl_detail::ToQString(shortCutText_);
    impl_->action->setText(text);
}

void TMenuItem::SetRadioItem(bool radio)
{
    QAction* action = impl_->action;
    if (!action)
        return;
    Impl& parent = *impl_->parent->impl_;
    if (radio) {
        if (!parent.radioGroup) {
            parent.radioGroup = new QActionGroup(parent.menu.get());
            parent.radioGroup->setExclusive(true);
        }
        action->setCheckable(true);
        parent.radioGroup->addAction(action);
    } else {
        if (parent.radioGroup)
            parent.radioGroup->removeAction(action);
        action->setCheckable(false);
    }
}

void TMenuItem::SetChecked(bool checked)
{
    if (impl_->action)
        impl_->action->setChecked(checked);
}

bool TMenuItem::Checked() const
{
    return impl_->action && impl_->action->isChecked();
}

// ---- TPopupMenu ----

struct TPopupMenu::Links {
    std::vector<QMetaObject::Connection> connections;
};

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), items_(new TMenuItem(AnsiString(), nullptr)), links_(std::make_unique<Links>())
{}

TPopupMenu::~TPopupMenu()
{
    for (const QMetaObject::Connection& connection : links_->connections)
        QObject::disconnect(connection);
}

void TPopupMenu::Popup(int x, int y)
{
    items_->impl_->menu->popup(QPoint(x, y));
}

void SetPopupMenu(TControl& control, TPopupMenu* menu)
{
    QWidget* widget = vcl_detail::WidgetOf(control);
    // One menu per control: the request signal is connected to nothing else.
    QObject::disconnect(widget, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (!menu) {
        widget->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    menu->links_->connections.push_back(QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                                                         [widget, menu](const QPoint& pos) {
                                                             const QPoint global = widget->mapToGlobal(pos);
                                                             menu->Popup(global.x(), global.y());
                                                         }));
}

void PopupContextMenu(TControl& control, int x, int y)
{
    QWidget* widget = vcl_detail::WidgetOf(control);
    // SetPopupMenu answers the request; without a menu nothing is connected.
    if (widget->contextMenuPolicy() == Qt::CustomContextMenu)
        emit widget->customContextMenuRequested(QPoint(x, y));
}
