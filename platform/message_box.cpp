/*
 * Decodes the text from the locale's 8-bit encoding and blocks in a nested event loop until the
 * box closes.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorMessage(const AnsiString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Varnello"),
                    QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}
