#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/dialogs.h"

bool ForceCurrentDirectory = false;

namespace {
QString FromAnsi(const AnsiString& s)
{
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

// "*.PAL" -> "*.[pP][aA][lL]": file names match in any letter case.
QString CaseInsensitivePattern(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}

// "Desc|*.a;*.b|Desc2|*.c" -> {"Desc (*.a *.b)", "Desc2 (*.c)"}, with the
// patterns made case-insensitive. The dialog shows the descriptions alone.
QStringList NameFilters(const AnsiString& filter)
{
    const QStringList parts = FromAnsi(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << CaseInsensitivePattern(p.trimmed());
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}
}  // namespace

bool TOpenDialog::Execute()
{
    QWidget* parent = nullptr;
    for (TComponent* c = Owner(); c && !parent; c = c->Owner()) {
        if (auto* control = dynamic_cast<TControl*>(c);
            control && control->Widget() && control->Widget()->window()->isVisible())
            parent = control->Widget()->window();
    }

    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(FromAnsi(Title));
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(
            filters.value(std::clamp(FilterIndex, 1, static_cast<int>(filters.size())) - 1));
    }

    QString directory = FromAnsi(InitialDir);
    if (directory.isEmpty())
        directory = ForceCurrentDirectory ? QDir::currentPath() : QDir::homePath();
    const QFileInfo proposed(FromAnsi(FileName));
    QString name = FromAnsi(FileName);
    if (!FileName.empty() && FromAnsi(FileName).contains(QLatin1Char('/'))) {
        directory = proposed.absolutePath();
        name = proposed.fileName();
    }
    dialog.setDirectory(directory);
    if (!name.isEmpty())
        dialog.selectFile(name);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    FileName = QFile::encodeName(QDir::toNativeSeparators(chosen.first())).toStdString();
    return true;
}
