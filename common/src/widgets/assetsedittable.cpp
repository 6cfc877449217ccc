#include "widgets/assetsedittable.h"

#include "app/core/zvproject.h"
#include "commonwidgets/zvmodalseam.h"
#include "system/zvsystemtools.h"
#include "widgets/zvfilepathtools.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QUrl>

AssetsEditTable::AssetsEditTable(QSharedPointer<ZvProject> project, QWidget *parent)
    : ZvEditTable(parent)
    , project(project)
{
    addColumn(tr("Files or Folders"), 100);
    showAddRow = true;
    showDeleteIcons = true;
    // Assets keep their order: no handles to drag rows by.
    showRowHandles = false;
    leftMargin = 1;
    setAcceptDrops(true);
    updateTableHeight();
}

void AssetsEditTable::setAssets(QStringList list)
{
    assets = list;
    rowCount = int(assets.size());
    updateTableHeight();
    update();
}

QString AssetsEditTable::getValueForRowColumn(int row, int) { return assets.value(row); }

void AssetsEditTable::openEditor(int row)
{
    if (row < assets.size())
        return;
    QMenu menu(this);
    addFilesAction = menu.addAction(tr("Add Files"));
    addFolderAction = menu.addAction(tr("Add Folder"));
    connect(addFilesAction, &QAction::triggered, this, &AssetsEditTable::chooseFilesOrFolder);
    connect(addFolderAction, &QAction::triggered, this, &AssetsEditTable::chooseFilesOrFolder);
    QPointer<AssetsEditTable> self(this);
    ZvModalSeam::execMenu(&menu, QCursor::pos());
    if (!self)
        return;
    addFilesAction = nullptr;
    addFolderAction = nullptr;
}

void AssetsEditTable::chooseFilesOrFolder()
{
    const QString start = QSettings().value(QStringLiteral("general/lastpath")).toString();
    QStringList chosen;
    if (sender() && sender() == addFilesAction) {
        QFileDialog dialog(this, tr("Choose Files"), start);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (ZvModalSeam::exec(&dialog) == QDialog::Accepted)
            chosen = dialog.selectedFiles();
    } else {
        const QString folder = ZvFilePath::chooseFolder(this, tr("Choose Folder"), start);
        if (!folder.isEmpty())
            chosen << folder;
    }
    if (const QSharedPointer<ZvProject> strong = project.toStrongRef()) {
        for (const QString &path : std::as_const(chosen))
            assets << strong->getRelativeFilename(path);
    }
    rowsChanged();
}

void AssetsEditTable::deleteElement(int row)
{
    if (row < 0 || row >= assets.size())
        return;
    assets.removeAt(row);
    rowsChanged();
}

void AssetsEditTable::rearrangeElement(int, int) {}

void AssetsEditTable::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void AssetsEditTable::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    const QSharedPointer<ZvProject> strong = project.toStrongRef();
    for (const QUrl &dropped : event->mimeData()->urls()) {
        const QUrl url = resolveMacFileUrl(dropped);
        // Only local files: a web address would become an empty or working-folder path.
        if (!url.isLocalFile() || url.toLocalFile().isEmpty() || !strong)
            continue;
        assets << strong->getRelativeFilename(QFileInfo(url.toLocalFile()).absoluteFilePath());
    }
    event->acceptProposedAction();
    rowsChanged();
}

void AssetsEditTable::rowsChanged()
{
    rowCount = int(assets.size());
    updateTableHeight();
    update();
    emit signalAssetsChanged();
}
