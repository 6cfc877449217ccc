/*
 * Shows the menu links of a player output as an editable table and turns each user action into a
 * changed copy of the whole output item. A handler checks the row against the current item, copies
 * the item, changes the copy and emits the old and the new item together. The table goes on
 * showing the old item until setOutput is called with the new one, so the receiver has to call it.
 * Two line editors, placed over the clicked row, serve all rows in turn.
 */
#include "properties/menulinksedittable.h"

#include "project/config/rdvconfigobjectoutputmenulink.h"
#include "project/config/rdvconfigobjectoutputplayer.h"
#include "properties/propswidgets.h"
#include "widgets/edittablelineedit.h"

#include <QMouseEvent>

MenuLinksEditTable::MenuLinksEditTable(QWidget *parent)
    : ZvEditTable(parent)
{
    itemName = tr("Menu Link");
    addColumn(tr("Text"), 200);
    addColumn(tr("URL"), 200);
    rowCount = 2;
    updateTableHeight();
    m_textEditor = new EditTableLineEdit(this);
    m_textEditor->setObjectName(QStringLiteral("menuLinkTextEditor"));
    m_urlEditor = new EditTableLineEdit(this);
    m_urlEditor->setObjectName(QStringLiteral("menuLinkUrlEditor"));
    for (EditTableLineEdit *editor : { m_textEditor, m_urlEditor }) {
        editor->hide();
        // Both editors report to one slot, which reads both fields whichever of them finished.
        connect(editor, &QLineEdit::editingFinished, this, &MenuLinksEditTable::linkEdited);
    }
}

RdvConfigObjectOutputPlayer *MenuLinksEditTable::player() const
{
    return qobject_cast<RdvConfigObjectOutputPlayer *>(m_output);
}

void MenuLinksEditTable::setOutput(RdvConfigObjectOutputItem *item)
{
    m_output = item;
    const RdvConfigObjectOutputPlayer *links = player();
    // A null item, or one that is no player output, fails the cast and gives an empty table.
    rowCount = links ? int(links->menuLinks.size()) : 0;
    updateTableHeight();
    update();
}

QString MenuLinksEditTable::getValueForRowColumn(int row, int column)
{
    const RdvConfigObjectOutputPlayer *links = player();
    if (!links || row < 0 || row >= links->menuLinks.size())
        return QString();
    return column == 0 ? links->menuLinks[row]->text() : links->menuLinks[row]->url();
}

void MenuLinksEditTable::editCell(int row, int column)
{
    const RdvConfigObjectOutputPlayer *links = player();
    if (!links || row < 0 || row >= links->menuLinks.size())
        return;
    // Both editors are filled though just one is shown, because linkEdited compares and stores
    // both texts. With one left unfilled, the text of an earlier row would be written into this
    // link.
    editRow = row;
    m_textEditor->setText(links->menuLinks[row]->text());
    m_urlEditor->setText(links->menuLinks[row]->url());
    placeEditors();
    EditTableLineEdit *editor = column == 0 ? m_textEditor : m_urlEditor;
    editor->setFocus();
    editor->show();
}

void MenuLinksEditTable::placeEditors()
{
    if (editRow < 0 || columns.size() < 2)
        return;
    // The extra one skips the header: with a rowHeight of 20, row 0 starts at 20 and row 2 at 60.
    const int top = rowHeight * (editRow + 1);
    m_textEditor->setGeometry(leftMargin, top, columns[0]->width, rowHeight);
    m_urlEditor->setGeometry(leftMargin + columns[0]->width, top, columns[1]->width, rowHeight);
}

void MenuLinksEditTable::linkEdited()
{
    const RdvConfigObjectOutputPlayer *links = player();
    if (!links || editRow < 0 || editRow >= links->menuLinks.size())
        return;
    const QString text = m_textEditor->text();
    const QString url = m_urlEditor->text();
    const RdvConfigObjectOutputMenuLink *stored = links->menuLinks[editRow];
    // QLineEdit also emits editingFinished when focus leaves an untouched field; this keeps such
    // events from becoming edits.
    if (stored->text() == text && stored->url() == url)
        return;
    auto *copy = qobject_cast<RdvConfigObjectOutputPlayer *>(copyOutputItem(m_output));
    if (!copy)
        return;
    copy->menuLinks[editRow]->setText(text);
    copy->menuLinks[editRow]->setUrl(url);
    emit signalAddOrModifyMenuLink(m_output, copy, tr("Modify Menu Link"));
}

void MenuLinksEditTable::openEditor(int)
{
    // Only the add row adds: a double click on a link does nothing.
    if (hoverRow != rowCount || !player())
        return;
    auto *copy = qobject_cast<RdvConfigObjectOutputPlayer *>(copyOutputItem(m_output));
    if (!copy)
        return;
    copy->addNewMenuLink();
    emit signalAddOrModifyMenuLink(m_output, copy, tr("Add Menu Link"));
}

void MenuLinksEditTable::deleteElement(int row)
{
    const RdvConfigObjectOutputPlayer *links = player();
    if (!links || row < 0 || row >= links->menuLinks.size())
        return;
    auto *copy = qobject_cast<RdvConfigObjectOutputPlayer *>(copyOutputItem(m_output));
    if (!copy)
        return;
    // The link leaves the list before it is deleted, so the copy holds no dangling pointer when it
    // is sent.
    RdvConfigObjectOutputMenuLink *link = copy->menuLinks[row];
    copy->removeMenuLink(link);
    delete link;
    emit signalAddOrModifyMenuLink(m_output, copy, tr("Delete Menu Link"));
}

void MenuLinksEditTable::rearrangeElement(int from, int to)
{
    const RdvConfigObjectOutputPlayer *links = player();
    if (!links || from < 0 || from >= links->menuLinks.size())
        return;
    // The drop position counts gaps while the dragged link is still in the list, so a move down
    // shifts by one: from 0 to 2 gives target 1, from 3 to 1 stays 1.
    int target = from < to ? to - 1 : to;
    if (target >= rowCount)
        --target;
    target = std::clamp(target, 0, int(links->menuLinks.size()) - 1);
    // A drop where the link already stands would be an undo step that changes nothing.
    if (target == from)
        return;
    auto *copy = qobject_cast<RdvConfigObjectOutputPlayer *>(copyOutputItem(m_output));
    if (!copy)
        return;
    RdvConfigObjectOutputMenuLink *link = copy->menuLinks[from];
    copy->removeMenuLink(link);
    // Inserting takes the texts and not the object, so the removed link must live until here and
    // is deleted afterwards.
    copy->insertMenuLink(target, link->text(), link->url());
    delete link;
    emit signalAddOrModifyMenuLink(m_output, copy, tr("Rearrange Menu Link"));
}

void MenuLinksEditTable::mousePressEvent(QMouseEvent *event)
{
    ZvEditTable::mousePressEvent(event);
    if ((event->buttons() & Qt::RightButton) || rowDragging)
        return;
    const int x = qRound(event->position().x());
    // Subtracts the header row: with a rowHeight of 20, y = 45 gives 2 - 1 = row 1, and a click on
    // the header gives -1.
    const int row = qRound(event->position().y()) / rowHeight - 1;
    if (row < 0 || row >= rowCount)
        return;
    const int column = columnAt(x);
    if (column >= 0)
        editCell(row, column);
}

void MenuLinksEditTable::mouseMoveEvent(QMouseEvent *event) { ZvEditTable::mouseMoveEvent(event); }

void MenuLinksEditTable::resizeEvent(QResizeEvent *event)
{
    ZvEditTable::resizeEvent(event);
    placeEditors();
}
