#include "platform/save_dialog.h"

#include <QFileInfo>
#include <QLineEdit>

#include "platform/detail/file_dialog.h"

namespace {

// The toolkit's save dialog, which asks before it accepts an existing file's
// name. Before that check, a name without the required extension gets it: the
// name box is rewritten, and the toolkit then checks the name that will be used.
class SaveFileDialog final : public QFileDialog {
public:
    SaveFileDialog(QWidget* parent, QString extension) : QFileDialog(parent), extension_(std::move(extension))
    {}

    void accept() override
    {
        AppendExtension();
        QFileDialog::accept();
    }

private:
    void AppendExtension()
    {
        if (extension_.isEmpty())
            return;
        const QStringList files = selectedFiles();
        auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (files.size() != 1 || !nameBox || nameBox->text().trimmed().isEmpty())
            return;
        const QFileInfo chosen(files.first());
        if (chosen.isDir() || chosen.fileName().endsWith(QLatin1Char('.') + extension_, Qt::CaseInsensitive))
            return;
        nameBox->setText(chosen.absoluteFilePath() + QLatin1Char('.') + extension_);
    }

    QString extension_;
};

}  // namespace

bool TSaveDialog::Execute()
{
    SaveFileDialog dialog(vcl_detail::DialogParent(Owner()), vcl_detail::ToQString(DefaultExt));
    return vcl_detail::ExecuteFileDialog(dialog, QFileDialog::AcceptSave, *this);
}
