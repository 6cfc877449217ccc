/*
 * Supplies the skin controller with a file dialog and a progress dialog whose lifetime is tied to
 * the handle given to the caller.
 */
#include "skineditor/choosers/skineditorfilechooser.h"

#include "commonwidgets/zvprogressdialog.h"
#include "progress/zvprogress.h"
#include "skineditor/controller/zvskincontroller.h"
#include "widgets/zvfilepathtools.h"

QStringList chooseSkinEditorFiles(const QString &title, const QString &folder, const QString &filter)
{
    return ZvFilePath::chooseFiles(nullptr, title, folder, filter);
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
        // The captured progress keeps the object alive until this deleter has run, as the returned
        // pointer has a count of its own and does not delete it. deleteLater leaves the dialog's
        // destruction to the event loop, in case the release happens inside one of its events.
        progress->stop();
        dialog->hide();
        dialog->deleteLater();
    });
}

void installSkinEditorProgress() { ZvSkinController::setProgressMaker(&showSkinEditorProgress); }
