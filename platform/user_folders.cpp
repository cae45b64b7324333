/*
 * Asks the toolkit for the user's folders and returns their paths in the file-name encoding.
 */
#include "platform/user_folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

AnsiString PicturesFolder()
{
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        .toStdString();
}

AnsiString HomeFolder()
{
    return QFile::encodeName(QDir::homePath()).toStdString();
}
