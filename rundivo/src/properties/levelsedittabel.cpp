/*
 * Shows the tile levels of one output item in a table with a single width column, where levels can
 * be edited, added and deleted. A change is made on a copy from copyOutputItem and sent out beside
 * the original through signalAddOrModifyLevel, so the item in m_output is not written here. A
 * click on a row leads through editCell to the spin box, whose editingFinished ends in
 * levelEdited. A double click just beneath the last row leads to openEditor.
 */
#include "properties/levelsedittabel.h"

#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvconfigobjectoutputleveltile.h"
#include "properties/propertiesmessagebox.h"
#include "properties/propswidgets.h"
#include "widgets/edittablespinbox.h"

#include <QMouseEvent>

LevelsEditTabel::LevelsEditTabel(QSharedPointer<ZvObjectProject> project, QWidget *parent)
    : ZvEditTable(parent)
    , m_projectRef(project)
{
    itemName = tr("Level");
    addColumn(tr("Width"), 150);
    rowCount = 2;
    updateTableHeight();
    m_editor = new EditTableSpinBox(this);
    m_editor->setObjectName(QStringLiteral("levelWidthEditor"));
    m_editor->hide();
    connect(m_editor, &EditTableSpinBox::editingFinished, this, &LevelsEditTabel::levelEdited);
}

void LevelsEditTabel::setOutput(RdvConfigObjectOutputItem *item)
{
    m_output = item;
    rowCount = item ? int(item->levelTiles.size()) : 0;
    updateTableHeight();
    update();
}

QString LevelsEditTabel::getValueForRowColumn(int row, int)
{
    if (!m_output || row < 0 || row >= m_output->levelTiles.size())
        return QString();
    return QString::number(m_output->levelTiles[row]->width());
}

void LevelsEditTabel::editCell(int row)
{
    if (!m_output || row < 0 || row >= m_output->levelTiles.size())
        return;
    const QList<RdvConfigObjectOutputLevelTile *> &levels = m_output->levelTiles;
    editRow = row;
    // The neighbouring rows bound the width: with levels of 1000, 500 and 250, row 1 accepts 251
    // to 999. The first row has no wider neighbour and stops at 100000.
    const int maximum = row == 0 ? 100000 : levels[row - 1]->width() - 1;
    // A level of width 0 would be an empty level: the smallest level is one pixel wide.
    const int minimum = row == levels.size() - 1 ? 1 : levels[row + 1]->width() + 1;
    // The range comes before the value, because a spin box clamps a new value to the range it has
    // at that moment.
    m_editor->setRange(minimum, std::max(minimum, maximum));
    m_editor->setValue(levels[row]->width());
    placeEditor();
    m_editor->setFocus();
    m_editor->show();
}

void LevelsEditTabel::placeEditor()
{
    if (editRow < 0 || columns.isEmpty())
        return;
    // The heading takes up one row height, so with a rowHeight of 20 the editor for row 1 sits at
    // y = 40.
    m_editor->setGeometry(leftMargin, rowHeight * (editRow + 1), columns[0]->width, rowHeight);
}

void LevelsEditTabel::levelEdited()
{
    if (!m_output || editRow < 0 || editRow >= m_output->levelTiles.size())
        return;
    const int value = m_editor->value();
    // Leaving the editor with the width unchanged sends no signal.
    if (value == m_output->levelTiles[editRow]->width())
        return;
    RdvConfigObjectOutputItem *copy = copyOutputItem(m_output);
    if (!copy)
        return;
    copy->levelTiles[editRow]->setWidth(value);
    emit signalAddOrModifyLevel(m_output, copy, tr("Modify Multi Res Level"));
}

void LevelsEditTabel::openEditor(int)
{
    const QSharedPointer<ZvObjectProject> project = m_projectRef.toStrongRef();
    if (!project || !m_output)
        return;
    int width = 0;
    if (m_output->levelTiles.isEmpty()) {
        width = project->imageSize(true).width();
        if (width < 1) {
            propertiesMessageBox(this, QMessageBox::Warning, tr("Add Multi Res Level"),
                                 tr("The first level takes the width of the project's images, but their size is "
                                    "not known. Add images to the project first."),
                                 QMessageBox::Ok);
            return;
        }
    } else {
        // Integer halving: a last level of 1001 gives a new one of 500.
        width = m_output->levelTiles.last()->width() / 2;
        if (width < 1)
            return; // the last level is one pixel wide already
    }
    RdvConfigObjectOutputItem *copy = copyOutputItem(m_output);
    if (!copy)
        return;
    copy->addNewLevelTile()->setWidth(width);
    emit signalAddOrModifyLevel(m_output, copy, tr("Add Multi Res Level"));
}

void LevelsEditTabel::deleteElement(int row)
{
    if (!m_output || row < 0 || row >= m_output->levelTiles.size())
        return;
    RdvConfigObjectOutputItem *copy = copyOutputItem(m_output);
    if (!copy)
        return;
    RdvConfigObjectOutputLevelTile *tile = copy->levelTiles[row];
    // The tile leaves the list before it is deleted, so the copy never holds a dangling pointer.
    // The widths that remain still decrease.
    copy->removeTileLevel(tile);
    delete tile;
    emit signalAddOrModifyLevel(m_output, copy, tr("Delete Multi Res Level"));
}

// Widths must fall from row to row, so a move would break that order and is ignored.
void LevelsEditTabel::rearrangeElement(int, int) {}

void LevelsEditTabel::mousePressEvent(QMouseEvent *event)
{
    ZvEditTable::mousePressEvent(event);
    if ((event->buttons() & Qt::RightButton) || rowDragging)
        return;
    const int x = qRound(event->position().x());
    // Subtracting 1 skips the heading: with a rowHeight of 20, y = 45 gives row 1, while y = 10
    // gives -1 and is ignored.
    const int row = qRound(event->position().y()) / rowHeight - 1;
    if (row < 0 || row >= rowCount)
        return;
    if (columnAt(x) >= 0)
        editCell(row);
}

void LevelsEditTabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Index rowCount is the strip under the last level. In an empty table it is 0, directly
    // beneath the heading.
    if (qRound(event->position().y()) / rowHeight - 1 == rowCount)
        openEditor(0);
}

void LevelsEditTabel::mouseMoveEvent(QMouseEvent *event)
{
    ZvEditTable::mouseMoveEvent(event);
    // Set after the base class has handled the move, so that this cursor wins while the editor is
    // open.
    if (m_editor->isVisible())
        setCursor(Qt::ArrowCursor);
}

void LevelsEditTabel::resizeEvent(QResizeEvent *event)
{
    ZvEditTable::resizeEvent(event);
    if (m_editor->isVisible())
        placeEditor();
}
