#include "platform/dialogs.h"

#include "platform/detail/file_dialog.h"

bool ForceCurrentDirectory = false;

bool TOpenDialog::Execute()
{
    QFileDialog dialog(vcl_detail::DialogParent(Owner()));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    vcl_detail::ApplyDialogSettings(dialog, Title, Filter, FilterIndex, FileName, InitialDir);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    FileName = vcl_detail::ToAnsiFileName(chosen.first());
    return true;
}
