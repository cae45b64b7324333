/*
 * Runs a Qt file dialog from the settings of a TFileDialog and writes the chosen name back.
 * ExecuteFileDialog sets the mode, applies title, filters, directory and proposed name, then
 * blocks in exec(). Filters in the "text|patterns" form are rewritten for Qt on the way in, and
 * the result is converted to native separators and the file system's encoding on the way out.
 */
#include "platform/detail/control_widget.h"
#include "platform/detail/file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/dialogs.h"

namespace vcl_detail {

namespace {
// "*.PAL" -> "*.[pP][aA][lL]": file names match in any letter case.
QString CaseInsensitivePattern(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        // Digits, punctuation and letters without a case pair pass through unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            result += c;
    }
    return result;
}
}  // namespace

AnsiString ToAnsiFileName(const QString& name)
{
    return QFile::encodeName(QDir::toNativeSeparators(name)).toStdString();
}

QWidget* DialogParent(const TComponent* owner)
{
    // Climbs the chain of owners to the nearest control whose window is on screen. Null means that
    // the dialog gets no parent.
    for (const TComponent* c = owner; c; c = c->Owner()) {
        if (const auto* control = dynamic_cast<const TControl*>(c);
            control && vcl_detail::WidgetOf(*control) &&
            vcl_detail::WidgetOf(*control)->window()->isVisible())
            return vcl_detail::WidgetOf(*control)->window();
    }
    return nullptr;
}

QStringList NameFilters(const AnsiString& filter)
{
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList result;
    // Takes the parts in pairs: "Palettes|*.pal;*.act" gives "Palettes (*.[pP][aA][lL]
    // *.[aA][cC][tT])". A last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << CaseInsensitivePattern(p.trimmed());
        result << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

namespace {

void ApplyDialogSettings(QFileDialog& dialog, const AnsiString& title, const AnsiString& filter,
                         int filterIndex, const AnsiString& fileName, const AnsiString& initialDir)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Hides the bracketed patterns from the user, leaving the description.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setWindowTitle(ToQString(title));
    const QStringList filters = NameFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index counts from 1 and is clamped: with two filters, 0 selects the first and 9 the
        // second.
        dialog.selectNameFilter(
            filters.value(std::clamp(filterIndex, 1, static_cast<int>(filters.size())) - 1));
    }

    QString directory = ToQString(initialDir);
    if (directory.isEmpty())
        directory = ForceCurrentDirectory ? QDir::currentPath() : QDir::homePath();
    const QString proposed = ToQString(fileName);
    QString name = proposed;
    // A proposed name with a directory overrides the initial one: "/tmp/a.pal" opens /tmp with
    // a.pal filled in.
    if (proposed.contains(QLatin1Char('/'))) {
        const QFileInfo info(proposed);
        directory = info.absolutePath();
        name = info.fileName();
    }
    dialog.setDirectory(directory);
    if (!name.isEmpty())
        dialog.selectFile(name);
}

}  // namespace

bool ExecuteFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, TFileDialog& settings)
{
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(mode);
    ApplyDialogSettings(dialog, settings.Title, settings.Filter, settings.FilterIndex, settings.FileName,
                        settings.InitialDir);
    // On cancel the settings keep their old file name.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    settings.FileName = ToAnsiFileName(chosen.first());
    return true;
}

}  // namespace vcl_detail
