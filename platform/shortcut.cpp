/*
 * Ties a key combination to the whole window that holds a control: the constructor creates the
 * toolkit's shortcut, and a press reaches OnExecute through Application->Invoke.
 */
#include "platform/detail/control_widget.h"
#include "platform/shortcut.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include "platform/application.h"

// The toolkit's shortcut belongs to the window's widget and goes with it; the
// pointer notices when it went first.
struct TKeyShortcut::Impl {
    QPointer<QShortcut> shortcut;
};

TKeyShortcut::TKeyShortcut(TComponent* owner, TControl& control, const AnsiString& keys)
    : TComponent(owner), impl_(std::make_unique<Impl>())
{
    QWidget* window = vcl_detail::WidgetOf(control)->window();
    const QKeySequence sequence(QString::fromLatin1(keys.data(), static_cast<qsizetype>(keys.size())),
                                QKeySequence::PortableText);
    impl_->shortcut = new QShortcut(sequence, window);
    impl_->shortcut->setContext(Qt::WindowShortcut);
    // Holding the keys down runs OnExecute once, not repeatedly.
    impl_->shortcut->setAutoRepeat(false);
    QObject::connect(impl_->shortcut, &QShortcut::activated, impl_->shortcut, [this] {
        if (OnExecute && Application)
            Application->Invoke([&] { OnExecute(this); });
    });
}

TKeyShortcut::~TKeyShortcut()
{
    // The connected handler captures this, so the shortcut must go with the component; if the
    // window already deleted it, the pointer is null.
    delete impl_->shortcut.data();
}
