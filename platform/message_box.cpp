#include "platform/detail/toolkit_types.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorMessage(const AnsiString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Varnello"), vcl_detail::ToQString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
