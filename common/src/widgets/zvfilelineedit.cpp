/*
 * Keeps a path as the text of a line edit, with no separate stored copy. Chosen files and drops go
 * through setRawFilename, which applies the relative rule and native separators; the chooser and
 * the reveal action resolve the text against baseFolder again. A finished choice emits the
 * inherited editingFinished, a drop emits fileDropped, and a cancelled chooser leaves the text
 * alone.
 */
#include "widgets/zvfilelineedit.h"

#include "commonwidgets/zvmodalseam.h"
#include "system/zvsystemtools.h"
#include "widgets/zvfilepathtools.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

ZvFileLineEdit::ZvFileLineEdit()
    : QLineEdit(nullptr)
{
    browseButton = new QPushButton(tr("Open..."));
    m_ownBrowseButton = browseButton;
    browseButton->setDefault(false);
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &ZvFileLineEdit::openFileDialog);
    setAcceptDrops(true);
    connect(this, &QLineEdit::textChanged, this, &ZvFileLineEdit::updateToolTip);
}

void ZvFileLineEdit::setRawFilename(QString path)
{
    setText(QDir::toNativeSeparators(ZvFilePath::relativeToBase(path, baseFolder, absolutePaths)));
}

void ZvFileLineEdit::openFileDialog()
{
    QString start;
    if (!text().contains(QLatin1String("://")))
        start = ZvFilePath::resolve(text(), baseFolder);
    // Reached with an empty text or a web address. If baseFolder is empty too, startFolder falls
    // back to the documents folder.
    if (start.isEmpty())
        start = baseFolder;
    start = ZvFilePath::startFolder(start);
    if (folderMode) {
        const QString folder = ZvFilePath::chooseFolder(this, dialogCaption, start);
        if (folder.isEmpty())
            return;
        // Set directly, since chosenFolder has already made the path relative; choosing the base
        // folder itself shows ".".
        setText(QDir::toNativeSeparators(ZvFilePath::chosenFolder(folder, baseFolder, absolutePaths)));
    } else {
        const QString file = ZvFilePath::chooseFile(this, dialogCaption, start, filter, openExisting);
        if (file.isEmpty())
            return;
        setRawFilename(file);
    }
    emit editingFinished();
}

// Runs on each textChanged, so a path too long for the field can be read in full.
void ZvFileLineEdit::updateToolTip() { setToolTip(text()); }

void ZvFileLineEdit::openInFinder()
{
    const QString path = ZvFilePath::resolve(text(), baseFolder);
    if (!path.isEmpty())
        showInFinder(this, path);
}

void ZvFileLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // An empty field has nothing to reveal and gets the standard menu, for example to paste; a
    // filled one offers the reveal entry instead.
    if (text().isEmpty()) {
        QMenu *menu = createStandardContextMenu();
        ZvModalSeam::execMenu(menu, event->globalPos());
        // createStandardContextMenu hands the menu to its caller, who has to delete it.
        delete menu;
        return;
    }
    QMenu menu;
    QAction *reveal = menu.addAction(ZvFilePath::openInFinderText());
    // Guards against the field being deleted while the menu is open.
    QPointer<ZvFileLineEdit> self(this);
    if (ZvModalSeam::execMenu(&menu, event->globalPos()) == reveal && self)
        openInFinder();
}

void ZvFileLineEdit::dragEnterEvent(QDragEnterEvent *event) { ZvFilePath::acceptMatchingDrag(event, filter); }

void ZvFileLineEdit::dragMoveEvent(QDragMoveEvent *event) { event->acceptProposedAction(); }

void ZvFileLineEdit::dropEvent(QDropEvent *event)
{
    const QUrl url = ZvFilePath::acceptDrop(event);
    if (!url.isValid())
        return;
    setRawFilename(url.toLocalFile());
    emit fileDropped();
}
