/*
 * Builds a toolkit file dialog for each Execute and lets ExecuteFileDialog run it.
 */
#include "platform/dialogs.h"

#include "platform/detail/file_dialog.h"

bool ForceCurrentDirectory = false;

bool TOpenDialog::Execute()
{
    QFileDialog dialog(vcl_detail::DialogParent(Owner()));
    return vcl_detail::ExecuteFileDialog(dialog, QFileDialog::AcceptOpen, *this);
}
