#include "skineditor/choosers/skineditorfilechooser.h"

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "skineditor/controller/zvskincontroller.h"

#include <QFileDialog>

QStringList chooseSkinEditorFiles(const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(nullptr, title, folder, filter);
    dialog.setOptions(zvApp ? zvApp->getFileDlgOptions() : QFileDialog::Options());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

void installSkinEditorFileChooser() { ZvSkinController::setFileChooser(&chooseSkinEditorFiles); }
