/*
 * Starts the real application with its main form for a test and takes it down again, and makes the
 * grey palette file. The accessors go through the global Form1, so they are valid only while a
 * Program exists.
 */
#include "program.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "app/window/form1.h"
#include "support/file_dialog.h"
#include "support/modal_watchdog.h"
#include "platform/testing.h"

namespace drive {

Program::Program(const QString& paletteFile) : application_(std::make_unique<TApplication>())
{
    Application->Initialize();
    watchdog_ = std::make_unique<test_support::ModalWatchdog>();
    // Armed before the form is made: a file dialog opened from here on runs a modal loop, and only
    // an answer already queued can end it.
    test_support::AnswerNextFileDialog(paletteFile);
    Application->CreateForm(Form1);
    Form1->Show();
}

Program::~Program()
{
    watchdog_.reset();
    application_.reset();
    Form1 = nullptr;
}

QWidget* Program::window() const
{
    return vcl_testing::WidgetOf(*Form1);
}

QAbstractButton* Program::run() const
{
    return qobject_cast<QAbstractButton*>(vcl_testing::WidgetOf(*Form1->Button1));
}

QAbstractButton* Program::stop() const
{
    return qobject_cast<QAbstractButton*>(vcl_testing::WidgetOf(*Form1->Button2));
}

raster::RowTable Program::picture() const
{
    return Form1->xmg->Rows[0];
}

QString GreyPaletteFile()
{
    QString path = QDir::temp().filePath(QStringLiteral("varnello-test-grey.pal"));
    if (!QFile::exists(path)) {
        QByteArray bytes;
        // Four bytes an entry, 1024 in all; entry 200 is 200, 200, 200, 0, so a colour's number is
        // also its grey level.
        for (int n = 0; n < 256; ++n)
            bytes.append(static_cast<char>(n))
                .append(static_cast<char>(n))
                .append(static_cast<char>(n))
                .append('\0');
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    return path;
}

}  // namespace drive
