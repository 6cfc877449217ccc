#include "skineditor/choosers/skineditorfilechooser.h"

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "commonwidgets/zvprogressdialog.h"
#include "progress/zvprogress.h"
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

QSharedPointer<ZvProgress> showSkinEditorProgress(const QString &label, int steps)
{
    auto *dialog = new ZvProgressDialog();
    dialog->setWindowModality(Qt::WindowModal);
    const QSharedPointer<ZvProgress> progress = dialog->getProgress();
    progress->setLabel(label);
    progress->setMaximum(steps);
    progress->start();
    dialog->show();
    // The caller's handle closes the dialog when it goes.
    return QSharedPointer<ZvProgress>(progress.data(), [dialog, progress](ZvProgress *) {
        progress->stop();
        dialog->hide();
        dialog->deleteLater();
    });
}

void installSkinEditorFileChooser()
{
    ZvSkinController::setFileChooser(&chooseSkinEditorFiles);
    ZvSkinController::setProgressMaker(&showSkinEditorProgress);
}
