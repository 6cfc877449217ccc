/*
 * Keeps a one-column list of files whose contents are read from disk into records when they are
 * added. openEditor checks and reads the chosen files, then emits the accepted ones inside one
 * undo macro of the controller, while editCell and slotFileEdited rename a row in place. Both
 * paths use isAcceptableName, so added and renamed files obey the same naming rules. The rows come
 * from a plain or a shared list, and changes go out as signals that carry the list in use.
 */
#include "skineditor/tables/localfilestable.h"

#include "commonwidgets/zvmodalseam.h"
#include "skin/resources/skinlocalfile.h"
#include "skineditor/controller/zvskincontroller.h"
#include "widgets/edittablelineedit.h"
#include "widgets/zvfilepathtools.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

LocalFilesTable::LocalFilesTable(QSharedPointer<ZvSkinController> controller, QList<SkinLocalFile *> *list,
                                 QWidget *parent)
    : ZvEditTable(parent)
    , skinController(controller)
    , localFiles(list)
{
    setup();
}

LocalFilesTable::LocalFilesTable(QSharedPointer<ZvSkinController> controller, SharedList *list, QWidget *parent)
    : ZvEditTable(parent)
    , skinController(controller)
    , sharedLocalFiles(list)
{
    setup();
}

void LocalFilesTable::setup()
{
    itemName = tr("Local File");
    showRowHandles = false;
    leftMargin = 1;
    addColumn(tr("File"), 100);
    fileEdit = new EditTableLineEdit(this);
    // The slot finds its record through editRow, which editCell sets before it shows the field.
    connect(fileEdit, &QLineEdit::editingFinished, this, &LocalFilesTable::slotFileEdited);
    fileEdit->hide();
    rowCount = listSize();
    updateTableHeight();
}

void LocalFilesTable::setList(QList<SkinLocalFile *> *list)
{
    // Only one list pointer may be set at a time, as listSize and the emitting code look at the
    // plain list first.
    localFiles = list;
    sharedLocalFiles = nullptr;
    rowCount = listSize();
    updateTableHeight();
}

void LocalFilesTable::setList(SharedList *list)
{
    localFiles = nullptr;
    sharedLocalFiles = list;
    rowCount = listSize();
    updateTableHeight();
}

int LocalFilesTable::listSize() const
{
    if (localFiles)
        return int(localFiles->size());
    if (sharedLocalFiles)
        return int(sharedLocalFiles->size());
    return 0;
}

SkinLocalFile *LocalFilesTable::fileAt(int index) const
{
    if (index < 0 || index >= listSize())
        return nullptr;
    // A list is certain to exist here, since the size is 0 without one and the check above refuses
    // every index.
    return localFiles ? localFiles->at(index) : sharedLocalFiles->at(index).data();
}

bool LocalFilesTable::isPlainFileName(const QString &name)
{
    // Both slashes are refused on every platform, as is a null character. "style.css" and "..a"
    // pass, while "..", "../a.css" and "img\a.png" do not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool LocalFilesTable::isAcceptableName(const QString &name, int except) const
{
    if (!isPlainFileName(name))
        return false;
    for (int i = 0; i < listSize(); ++i) {
        // Letter case is ignored, so "Logo.png" clashes with "logo.png". Passing -1 as the
        // exception compares against every row.
        if (i != except && fileAt(i)->fileName.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void LocalFilesTable::warn(const QString &text)
{
    QMessageBox warning(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, this);
    ZvModalSeam::exec(&warning);
}

void LocalFilesTable::slotUpdateEditTable()
{
    if (!hasList())
        return;
    rowCount = listSize();
    updateTableHeight();
}

QString LocalFilesTable::getValueForRowColumn(int row, int column)
{
    const SkinLocalFile *file = fileAt(row);
    return file && column == 0 ? file->fileName : QString();
}

void LocalFilesTable::openEditor(int row)
{
    // Only a row past the last one opens the file dialog; existing rows are renamed through
    // editCell.
    if (row < rowCount || !hasList())
        return;
    // The controller is needed for the undo macro, so without it the method ends before asking for
    // files. The strong pointer also keeps it alive while the dialog is open.
    const QSharedPointer<ZvSkinController> controller = skinController.toStrongRef();
    if (!controller)
        return;
    const QString start = QSettings().value(QStringLiteral("general/%1").arg(QStringLiteral("lastpath"))).toString();
    const QStringList chosen = ZvFilePath::chooseFiles(this, tr("Choose Files"), start, QString());
    if (chosen.isEmpty())
        return;

    // Read everything first: the undo step opens only when something will be added.
    QList<SkinLocalFile *> files;
    // Names accepted in this round are not in the list yet, so isAcceptableName can't see them.
    // Choosing x.png from one folder and X.PNG from another keeps the first and refuses the
    // second.
    QStringList taken;
    QStringList refused;
    for (const QString &path : chosen) {
        const QString name = QFileInfo(path).fileName();
        bool clash = !isAcceptableName(name, -1);
        for (const QString &other : std::as_const(taken))
            clash = clash || other.compare(name, Qt::CaseInsensitive) == 0;
        if (clash) {
            refused << tr("%1 (a local file of this name is already listed)").arg(name);
            continue;
        }
        QFile file(path);
        // An unreadable file is noted and skipped, and the remaining files are still handled.
        if (!file.open(QIODevice::ReadOnly)) {
            refused << tr("%1 (cannot be read)").arg(path);
            continue;
        }
        auto *record = new SkinLocalFile();
        record->fileName = name;
        record->data = file.readAll();
        file.close();
        files << record;
        taken << name;
    }

    if (!files.isEmpty()) {
        // Groups all additions into one undo step; there is no return before the matching end
        // call, so the macro is always closed.
        controller->slotBeginUndoMacro(chosen.size() == 1 ? tr("Add Local File") : tr("Add Local Files"));
        for (SkinLocalFile *record : std::as_const(files)) {
            if (localFiles)
                emit signalAddLocalFile(record, localFiles);
            else
                emit signalAddLocalFile(record, sharedLocalFiles);
        }
        controller->slotEndUndoMacro();
    }
    // The rows are brought up to date before the warning, which blocks until it is dismissed.
    rowCount = listSize();
    updateTableHeight();
    if (!refused.isEmpty())
        warn(tr("These files were not added:\n%1").arg(refused.join(QLatin1Char('\n'))));
}

void LocalFilesTable::deleteElement(int row)
{
    SkinLocalFile *file = fileAt(row);
    if (!file)
        return;
    if (localFiles)
        emit signalRemoveLocalFile(file, localFiles);
    else
        emit signalRemoveLocalFile(file, sharedLocalFiles);
}

void LocalFilesTable::placeEditor()
{
    const int width = columns.value(0) ? columns.at(0)->width : 0;
    // The extra row height skips the header, so the first file's editor sits at rowHeight and not
    // at 0.
    fileEdit->setGeometry(leftMargin, (editRow + 1) * rowHeight, width, rowHeight);
}

void LocalFilesTable::editCell(int row, int)
{
    // Set before placeEditor, which computes the position from it.
    editRow = row;
    const SkinLocalFile *file = fileAt(row);
    if (!file)
        return;
    fileEdit->setText(file->fileName);
    placeEditor();
    fileEdit->show();
    fileEdit->setFocus();
}

void LocalFilesTable::slotFileEdited()
{
    const SkinLocalFile *file = fileAt(editRow);
    if (!file)
        return;
    const QString text = fileEdit->text();
    if (text == file->fileName)
        return;
    // Tested apart from the check below, so that a failure there can only mean a duplicate and
    // each warning names the right cause.
    if (!isPlainFileName(text)) {
        warn(tr("A local file needs a plain file name, without folders."));
        return;
    }
    // The row being renamed is excepted, so changing only the case of its own name, such as
    // "logo.png" to "Logo.png", is allowed.
    if (!isAcceptableName(text, editRow)) {
        warn(tr("Each local file can only appear once in this table."));
        return;
    }
    auto *modified = new SkinLocalFile();
    modified->fileName = text;
    // The replacement stands for the whole record, so the contents must be copied along or the
    // rename would lose them.
    modified->data = file->data;
    if (localFiles)
        emit signalModifyLocalFile(editRow, modified, localFiles);
    else
        emit signalModifyLocalFile(editRow, modified, sharedLocalFiles);
}

void LocalFilesTable::resizeEvent(QResizeEvent *event)
{
    ZvEditTable::resizeEvent(event);
    // Follows the base handler so that the field takes the column width left after resizing.
    placeEditor();
}
