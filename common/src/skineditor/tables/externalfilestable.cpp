/*
 * Lists external files by type and URL and edits them in place with a combo box and a line edit
 * laid over the cells. The rows come from one of two kinds of list, and listSize and fileAt hide
 * which one is in use. editCell records the row in editRow and shows an editor, whose slot then
 * compares the input with the stored record and emits a new record if it differs. The list is
 * changed by the receivers of the signals, after which the row count has to be read again.
 */
#include "skineditor/tables/externalfilestable.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/zvvariablevocabulary.h"
#include "skin/resources/skinexternalfile.h"
#include "widgets/edittablecombobox.h"
#include "widgets/edittablelineedit.h"

#include <QMessageBox>
#include <QSignalBlocker>

ExternalFilesTable::ExternalFilesTable(QList<SkinExternalFile *> *list, QWidget *parent)
    : ZvEditTable(parent)
    , externalFiles(list)
{
    setup();
}

ExternalFilesTable::ExternalFilesTable(SharedList *list, QWidget *parent)
    : ZvEditTable(parent)
    , sharedExternalFiles(list)
{
    setup();
}

void ExternalFilesTable::setup()
{
    itemName = tr("External File");
    showRowHandles = true;
    leftMargin = 12;
    addColumn(tr("Type"), 20);
    addColumn(tr("URL"), 100);

    fileTypeBox = new EditTableComboBox(this);
    // Each entry carries its enum value as data, so the slots don't depend on the order of the
    // entries.
    for (SkinExternalFileType type : { ExternalFileTypeCss, ExternalFileTypeJs })
        fileTypeBox->addItem(externalFileTypeName.value(type), int(type));
    urlEdit = new EditTableLineEdit(this);
    // Connected after the box is filled, because adding the first entry already changes the
    // current index and would call the slot.
    connect(fileTypeBox, &QComboBox::currentIndexChanged, this, &ExternalFilesTable::slotFileTypeEdited);
    connect(urlEdit, &QLineEdit::editingFinished, this, &ExternalFilesTable::slotUrlEdited);
    fileTypeBox->hide();
    urlEdit->hide();
    rowCount = listSize();
    updateTableHeight();
}

void ExternalFilesTable::setList(QList<SkinExternalFile *> *list)
{
    // Setting one pointer clears the other, which keeps the choice between the two lists
    // unambiguous. The table doesn't own the list, so the list must stay alive until another one
    // is set.
    externalFiles = list;
    sharedExternalFiles = nullptr;
    rowCount = listSize();
    updateTableHeight();
}

void ExternalFilesTable::setList(SharedList *list)
{
    externalFiles = nullptr;
    sharedExternalFiles = list;
    rowCount = listSize();
    updateTableHeight();
}

int ExternalFilesTable::listSize() const
{
    if (externalFiles)
        return int(externalFiles->size());
    if (sharedExternalFiles)
        return int(sharedExternalFiles->size());
    return 0;
}

SkinExternalFile *ExternalFilesTable::fileAt(int index) const
{
    // Without a list the size is 0 and every index is refused, so the line below can rely on one
    // pointer being set. The result is a plain pointer even for shared entries and is valid only
    // while the list holds the record.
    if (index < 0 || index >= listSize())
        return nullptr;
    return externalFiles ? externalFiles->at(index) : sharedExternalFiles->at(index).data();
}

void ExternalFilesTable::emitAdd(SkinExternalFile *file)
{
    // The type of the list argument selects the signal overload. The record is handed over with
    // the signal and no pointer to it is kept here.
    if (externalFiles)
        emit signalAddExternalFile(file, externalFiles);
    else
        emit signalAddExternalFile(file, sharedExternalFiles);
}

void ExternalFilesTable::emitModify(int index, SkinExternalFile *file)
{
    if (externalFiles)
        emit signalModifyExternalFile(index, file, externalFiles);
    else
        emit signalModifyExternalFile(index, file, sharedExternalFiles);
}

void ExternalFilesTable::slotUpdateEditTable()
{
    if (!hasList())
        return;
    rowCount = listSize();
    updateTableHeight();
}

QString ExternalFilesTable::getValueForRowColumn(int row, int column)
{
    const SkinExternalFile *file = fileAt(row);
    if (!file)
        return QString();
    if (column == 0)
        return externalFileTypeName.value(file->fileType);
    if (column == 1)
        return file->url;
    return QString();
}

void ExternalFilesTable::openEditor(int)
{
    if (!hasList())
        return;
    // The row is ignored and no dialog appears: a new entry of type CSS is added at once and can
    // then be edited in its cells.
    auto *file = new SkinExternalFile();
    file->fileType = ExternalFileTypeCss;
    emitAdd(file);
    // Receivers may have changed the list during the signal, so the count is read afresh.
    rowCount = listSize();
    updateTableHeight();
}

void ExternalFilesTable::deleteElement(int row)
{
    SkinExternalFile *file = fileAt(row);
    if (!file)
        return;
    if (externalFiles)
        emit signalRemoveExternalFile(file, externalFiles);
    else
        emit signalRemoveExternalFile(file, sharedExternalFiles);
}

void ExternalFilesTable::rearrangeElement(int from, int target)
{
    if (!hasList())
        return;
    // The target is a gap between rows, counted before the row is taken out, so moving down loses
    // one. With four rows, from 1 to gap 3 gives index 2, from 3 to gap 1 gives 1, and from 1 to
    // gap 2 gives 1, which is no move. The next check pulls a gap beyond the end back to the last
    // row.
    int index = from < target ? target - 1 : target;
    if (index >= rowCount)
        index -= 1;
    if (index == from)
        return;
    if (externalFiles)
        emit signalRearrangeExternalFile(from, index, externalFiles);
    else
        emit signalRearrangeExternalFile(from, index, sharedExternalFiles);
}

void ExternalFilesTable::placeEditors()
{
    // One row height is added for the header, so row 0 starts at rowHeight. A missing column
    // counts as width 0.
    const int top = (editRow + 1) * rowHeight;
    const int typeWidth = columns.value(0) ? columns.at(0)->width : 0;
    const int urlWidth = columns.value(1) ? columns.at(1)->width : 0;
    fileTypeBox->setGeometry(leftMargin, top, typeWidth, rowHeight);
    urlEdit->setGeometry(leftMargin + typeWidth, top, urlWidth, rowHeight);
}

void ExternalFilesTable::editCell(int row, int column)
{
    // Must be set before placeEditors, which derives the position from it; the edit slots also use
    // it to find their record.
    editRow = row;
    const SkinExternalFile *file = fileAt(row);
    if (!file)
        return;
    placeEditors();
    if (column == 0) {
        {
            // Showing the stored type is no edit.
            const QSignalBlocker quiet(fileTypeBox);
            fileTypeBox->setCurrentIndex(fileTypeBox->findData(int(file->fileType)));
        }
        fileTypeBox->show();
        fileTypeBox->setFocus();
    } else if (column == 1) {
        // No signal blocker is needed here, as QLineEdit does not emit editingFinished for
        // setText.
        urlEdit->setText(file->url);
        urlEdit->show();
        urlEdit->setFocus();
    }
}

void ExternalFilesTable::slotFileTypeEdited()
{
    const SkinExternalFile *file = fileAt(editRow);
    if (!file)
        return;
    const int type = fileTypeBox->currentData().toInt();
    // With no current entry the data converts to 0, which could pass for a real type, so the index
    // is tested as well. Choosing the stored type again emits nothing.
    if (fileTypeBox->currentIndex() < 0 || type == int(file->fileType))
        return;
    // The stored record stays as it is; the replacement must carry over the field that was not
    // edited.
    auto *modified = new SkinExternalFile();
    modified->fileType = SkinExternalFileType(type);
    modified->url = file->url;
    emitModify(editRow, modified);
}

void ExternalFilesTable::slotUrlEdited()
{
    const SkinExternalFile *file = fileAt(editRow);
    if (!file)
        return;
    const QString text = urlEdit->text();
    // editingFinished also comes when the field merely loses focus, so unchanged text must not
    // produce a change.
    if (text == file->url)
        return;
    for (int i = 0; i < listSize(); ++i) {
        // The comparison is exact: with "a.css" in another row, entering "a.css" is refused while
        // "A.css" passes. The edited row itself is left out.
        if (i != editRow && fileAt(i)->url == text) {
            QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                                tr("Each external file can only appear once in this table."), QMessageBox::Ok, this);
            ZvModalSeam::exec(&warning);
            return;
        }
    }
    auto *modified = new SkinExternalFile();
    modified->fileType = file->fileType;
    modified->url = text;
    emitModify(editRow, modified);
}

void ExternalFilesTable::mouseMoveEvent(QMouseEvent *event)
{
    ZvEditTable::mouseMoveEvent(event);
    // Tested after the base handler has run, so the arrow replaces any cursor it set while an
    // editor is open.
    if (fileTypeBox->isVisible() || urlEdit->isVisible())
        setCursor(Qt::ArrowCursor);
}

void ExternalFilesTable::resizeEvent(QResizeEvent *event)
{
    ZvEditTable::resizeEvent(event);
    // Open editors don't follow the cells by themselves; they are placed again once the base class
    // has handled the new size.
    placeEditors();
}
