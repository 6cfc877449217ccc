/*
 * Edits a path, web address or free text shown in a label, by way of a chooser, a prompt, the
 * context menu or a drop. A chosen or dropped value goes to setFile, which shortens it against
 * baseFolder, shows it through setText and then stores it. The prompt calls setText alone when no
 * path was stored, so a free text stays one. The user actions emit editingFinished or fileDropped
 * once the new value is in place. baseFolder, folderMode and absolutePaths have to be set before
 * setFile, which reads them at the time of the call.
 */
#include "widgets/zvfilelabeledit.h"

#include "commonwidgets/zvmodalseam.h"
#include "system/zvsystemtools.h"
#include "widgets/zvfilepathtools.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {
QString slashes(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }
} // namespace

ZvFileLabelEdit::ZvFileLabelEdit(const QString &text, QWidget *parent, Qt::WindowFlags flags, bool clickable)
    : ZvFileLabel(text, parent, flags, clickable)
{
    // Made without a parent, so ~ZvFilePathOptions deletes it unless the owner places it.
    // m_ownBrowseButton still refers to it when the owner points browseButton at another button.
    browseButton = new QPushButton(tr("Open..."));
    m_ownBrowseButton = browseButton;
    // Keeps Enter in a surrounding dialog from pressing this button and opening the chooser.
    browseButton->setDefault(false);
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &ZvFileLabelEdit::openFileDialog);
    setAcceptDrops(true);
    if (clickable)
        connect(this, &QLabel::linkActivated, this, &ZvFileLabelEdit::openInFinder);
}

void ZvFileLabelEdit::setText(const QString &text)
{
    QLabel::setText(text.isEmpty() ? QStringLiteral("-") : text);
    if (!m_file.isEmpty())
        m_file.clear();
    // An explicit minimum replaces the one taken from the text, so a long path cannot force the
    // layout wider than 50 pixels.
    setMinimumSize(50, fontMetrics().height());
}

QString ZvFileLabelEdit::text() const
{
    const QString shown = QLabel::text();
    return shown == QLatin1String("-") ? QString() : shown;
}

void ZvFileLabelEdit::setFile(QString path)
{
    // A web address skips the path rules: QDir would take it for a relative path, and native
    // separators would turn its slashes round on Windows.
    if (path.contains(QLatin1String("://"))) {
        setText(path);
    } else {
        // An empty path has to stay empty. With a base folder set, relativeToBase would turn it
        // into the base itself under absolutePaths, or into "." in folder mode.
        if (!path.isEmpty())
            path = ZvFilePath::relativeToBase(path, baseFolder, absolutePaths, folderMode);
        setText(QDir::toNativeSeparators(path));
    }
    // Last: setText forgets the stored path.
    ZvFileLabel::setFile(path);
}

// Tries the stored path, then the free text, then baseFolder. With base "/data", a stored
// "maps/a.tif" gives "/data/maps/a.tif".
QString ZvFileLabelEdit::currentFile() const
{
    QString value = slashes(m_file);
    if (value.isEmpty())
        value = text();
    if (value.isEmpty())
        return baseFolder;
    return ZvFilePath::resolve(value, baseFolder);
}

void ZvFileLabelEdit::clear() { setFile(QString()); }

// The user's way to clear: unlike clear(), it also reports the change to the owner.
void ZvFileLabelEdit::clearFile()
{
    clear();
    emit editingFinished();
}

void ZvFileLabelEdit::editFile()
{
    // Decides how the answer is put back: a stored path goes through setFile and its relative rule
    // again, a free text through setText.
    const bool hadFile = !m_file.isEmpty();
    QString current = slashes(m_file);
    if (current.isEmpty())
        current = text();
    if (!current.contains(QLatin1String("://")))
        current = QDir::toNativeSeparators(current);

    QInputDialog prompt(this);
    prompt.setInputMode(QInputDialog::TextInput);
    prompt.setWindowTitle(folderMode ? tr("Directory Name") : tr("Filename"));
    prompt.setLabelText(folderMode ? tr("Directory Name:") : tr("Filename:"));
    prompt.setTextEchoMode(QLineEdit::Normal);
    prompt.setTextValue(current);
    QPointer<ZvFileLabelEdit> self(this);
    if (ZvModalSeam::exec(&prompt) != QDialog::Accepted || !self)
        return;
    QString name = prompt.textValue();
    // An empty name is a valid answer when clearable is set and then empties the value. Otherwise
    // the old value stays and no signal is sent.
    if (name.isEmpty() && !clearable) {
        QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                            folderMode ? tr("The directory name cannot be empty!")
                                       : tr("The filename cannot be empty!"),
                            QMessageBox::Ok, this);
        ZvModalSeam::exec(&warning);
        return;
    }
    if (!name.contains(QLatin1String("://")))
        name = QDir::fromNativeSeparators(name);
    if (hadFile)
        setFile(name);
    else
        setText(name);
    emit editingFinished();
}

void ZvFileLabelEdit::openInFinder()
{
    // Handled before currentFile, which would join a web address to baseFolder as if it were a
    // relative path.
    if (m_file.contains(QLatin1String("://"))) {
        ZvFilePath::openWebAddress(m_file);
        return;
    }
    const QString path = currentFile();
    if (!path.isEmpty())
        showInFinder(this, path);
}

void ZvFileLabelEdit::openFileDialog()
{
    QString start;
    // For a web address start stays empty, and startFolder turns that into the documents folder.
    if (!m_file.contains(QLatin1String("://")))
        start = currentFile();
    start = ZvFilePath::startFolder(start);
    if (folderMode) {
        const QString folder =
            slashes(QDir::fromNativeSeparators(ZvFilePath::chooseFolder(this, dialogCaption, start)));
        if (folder.isEmpty())
            return;
        // chosenFolder has already applied the relative rule; setFile passes a relative result
        // such as "maps" or "." through as it is.
        setFile(ZvFilePath::chosenFolder(folder, baseFolder, absolutePaths));
    } else {
        QString folder = start;
        // When the file to open is gone, the chooser begins at baseFolder. A save chooser keeps
        // start, so the name can be offered again.
        if (!QFile::exists(start) && openExisting)
            folder = baseFolder;
        const QString file = ZvFilePath::chooseFile(this, dialogCaption, folder, filter, openExisting);
        if (file.isEmpty())
            return;
        setFile(file);
    }
    emit editingFinished();
}

void ZvFileLabelEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        editFile();
}

void ZvFileLabelEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!clearable && !editable) {
        ZvFileLabel::contextMenuEvent(event);
        return;
    }
    QMenu menu;
    QAction *clearEntry = clearable ? menu.addAction(tr("Clear")) : nullptr;
    QAction *editEntry = editable ? menu.addAction(tr("Edit")) : nullptr;
    menu.addSeparator();
    QAction *reveal = menu.addAction(ZvFilePath::openInFinderText());
    // The label may be deleted while the menu runs its event loop, so self is tested before a
    // member is used.
    QPointer<ZvFileLabelEdit> self(this);
    QAction *chosen = ZvModalSeam::execMenu(&menu, event->globalPos());
    // Entries not offered are null. As chosen is not null past this check, it cannot match one of
    // them below.
    if (!chosen || !self)
        return;
    if (chosen == clearEntry)
        clearFile();
    else if (chosen == editEntry)
        editFile();
    else if (chosen == reveal)
        openInFinder();
}

void ZvFileLabelEdit::dragEnterEvent(QDragEnterEvent *event) { ZvFilePath::acceptMatchingDrag(event, filter); }

// Qt sends move events after the enter event was accepted, so the filter is not tested again here.
void ZvFileLabelEdit::dragMoveEvent(QDragMoveEvent *event) { event->acceptProposedAction(); }

void ZvFileLabelEdit::dropEvent(QDropEvent *event)
{
    const QUrl url = ZvFilePath::acceptDrop(event);
    if (!url.isValid())
        return;
    // A local file becomes a plain path; another URL keeps its "://" and is stored by setFile as a
    // web address.
    setFile(url.isLocalFile() ? url.toLocalFile() : url.toString());
    emit fileDropped();
}
