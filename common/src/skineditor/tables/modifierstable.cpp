/*
 * Lists the modifiers of one skin element as table rows and turns edits into signals; the
 * element's own list is read here, not written. A row opens a modal dialog filled from that list,
 * and on OK the dialog builds a new modifier and passes it to the table's commit slot. The slot
 * chooses create, modify or delete from editRow and from the modifier's type and source, so
 * editRow has to be set before the dialog opens.
 */
#include "skineditor/tables/modifierstable.h"

#include "commonwidgets/zvmodalseam.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/tables/skinpropertiestexts.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ModifiersTable::ModifiersTable(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *window)
    : EditTable(model, window)
{
    itemName = QStringLiteral("Modifier");
    addColumn(tr("Target"), 100);
    addColumn(tr("Source"), 100);
    addColumn(tr("Factor"), 100);
    addColumn(tr("Offset"), 100);
    updateTableHeight();
}

void ModifiersTable::setElement(SkinElementSPtr newElement)
{
    // Selected rows are indexes into one element's list and mean nothing in another's, so they go
    // when the element changes. Setting the same element again keeps them and just refreshes.
    if (newElement != element) {
        element = newElement;
        selectedRows.clear();
        selectionAnchor = -1;
    }
    slotUpdateEditTable();
}

void ModifiersTable::slotUpdateEditTable()
{
    EditTable::slotUpdateEditTable();
    rowCount = element ? int(element->modifiers.size()) : 0;
    // The list may have become shorter: with rowCount 2, a selection of rows 0 and 3 keeps row 0.
    selectedRows.erase(
        std::remove_if(selectedRows.begin(), selectedRows.end(), [this](int r) { return r >= rowCount; }),
        selectedRows.end());
    updateTableHeight();
}

QList<SkinElementModifierSPtr> ModifiersTable::getSelectedModifiers() const
{
    QList<SkinElementModifierSPtr> modifiers;
    for (int row : selectedRows) {
        if (const SkinElementModifierSPtr modifier = modifierAt(row))
            modifiers.append(modifier);
    }
    return modifiers;
}

SkinElementModifierSPtr ModifiersTable::modifierAt(int row) const
{
    if (!element || row < 0 || row >= element->modifiers.size())
        return SkinElementModifierSPtr();
    return element->modifiers.at(row);
}

QString ModifiersTable::getValueForRowColumn(int row, int column)
{
    // A cell needs both limits: the row count of the last refresh and, in modifierAt, the present
    // length of the list. A row outside either gives an empty text.
    const SkinElementModifierSPtr modifier = row < rowCount ? modifierAt(row) : SkinElementModifierSPtr();
    if (!modifier)
        return QString();
    switch (column) {
    case 0: return SkinPropertyTexts::getModifierTypeString(modifier->type);
    case 1: return SkinPropertyTexts::getModifierSourceString(modifier->source);
    case 2: return QString::number(double(modifier->factor), 'f', 2);
    case 3: return QString::number(double(modifier->offset), 'f', 2);
    default: return QString();
    }
}

void ModifiersTable::openEditor(int row)
{
    if (!element)
        return;
    // The dialog is a child of the table and could be destroyed with it while the modal loop runs.
    // QPointer then turns null, and the delete below does nothing.
    QPointer<ModifierEditor> editor = new ModifierEditor(row, this);
    if (skinDialog)
        connect(editor, &QDialog::finished, skinDialog, &QWidget::raise);
    connect(editor, &ModifierEditor::signalCommitModifier, this, &ModifiersTable::slotSendCommitModifier);
    ZvModalSeam::exec(editor);
    delete editor;
}

void ModifiersTable::slotSendCommitModifier(SkinElementModifierSPtr commitModifier)
{
    if (!element || !commitModifier)
        return;
    const int n = int(element->modifiers.size());
    const int e = editRow;
    // None as type or source means no modifier: on an existing row the commit deletes it, on a new
    // row it does nothing.
    if (commitModifier->type != ModifierTypeNone && commitModifier->source != ModifierSourceNone) {
        if (e >= 0 && e < n) {
            emit signalModifyModifier(element, commitModifier, element->modifiers.at(e));
        } else {
            // The macro begins with the first create, so a cancelled dialog leaves no empty undo
            // step.
            if (m_inserting && !m_macroOpen) {
                m_macroOpen = true;
                emit signalBeginUndoMacro(tr("Create Modifier"));
            }
            emit signalCreateModifier(element, commitModifier);
        }
    } else if (e >= 0 && e < n) {
        emit signalDeleteModifier(element, element->modifiers.at(e));
    }
}

void ModifiersTable::insertElement(int row)
{
    if (!element)
        return;
    // The modal loop can let setElement switch the table to another element; this copy keeps the
    // rearrange below on the element the insert began with.
    const SkinElementSPtr shown = element;
    const int n = int(shown->modifiers.size());
    // One past the last index makes the commit slot take its create branch: with 3 modifiers
    // editRow is 3, which fails e < n.
    editRow = n;
    m_inserting = true;
    m_macroOpen = false;
    openEditor(rowCount);
    m_inserting = false;
    // A longer list is the sign that the create was carried out. The last modifier is taken as the
    // new one: inserting above row 1 of 3 finds it at index 3 and asks for index 1.
    if (shown->modifiers.size() > n)
        emit signalRearrangeModifier(shown, shown->modifiers.last(), row);
    if (m_macroOpen) {
        m_macroOpen = false;
        emit signalEndUndoMacro();
    }
    editRow = -1;
}

void ModifiersTable::deleteElement(int row)
{
    if (const SkinElementModifierSPtr modifier = modifierAt(row))
        emit signalDeleteModifier(element, modifier);
}

void ModifiersTable::rearrangeElement(int from, int to)
{
    if (const SkinElementModifierSPtr modifier = modifierAt(from))
        emit signalRearrangeModifier(element, modifier, to);
}

void ModifiersTable::highlightElement(int, int) {}

ModifierEditor::ModifierEditor(int row, EditTable *table)
    : QDialog(table)
    , editTable(table)
    , modifierIndex(row)
{
    setWindowTitle(tr("Modifier Settings"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(tr("Modifier"), this);
    auto *grid = new QGridLayout(group);

    typeLabel = new QLabel(tr("Target:"), group);
    typeBox = new QComboBox(group);
    // The list order is the display order, and the type number travels as item data. Index 1 holds
    // type 5, "Move X", so an index must not be used as a type.
    for (int type : { 0, 5, 6, 2, 3, 4, 1 })
        typeBox->addItem(SkinPropertyTexts::getModifierTypeString(type), type);
    sourceLabel = new QLabel(tr("Source:"), group);
    sourceBox = new QComboBox(group);
    for (int source : { 0, 1, 2, 4, 6, 12, 3, 5, 7, 8, 9, 10, 11 })
        sourceBox->addItem(SkinPropertyTexts::getModifierSourceString(source), source);
    factorLabel = new QLabel(tr("Factor:"), group);
    factorBox = new QDoubleSpinBox(group);
    factorBox->setRange(-999, 999);
    factorBox->setDecimals(3);
    factorBox->setValue(1.0);
    offsetLabel = new QLabel(tr("Offset:"), group);
    offsetBox = new QDoubleSpinBox(group);
    offsetBox->setRange(-9999, 9999);
    offsetBox->setDecimals(1);
    offsetBox->setValue(0);

    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(typeBox, 0, 1);
    grid->addWidget(sourceLabel, 1, 0);
    grid->addWidget(sourceBox, 1, 1);
    grid->addWidget(factorLabel, 2, 0);
    grid->addWidget(factorBox, 2, 1);
    grid->addWidget(offsetLabel, 3, 0);
    grid->addWidget(offsetBox, 3, 1);
    grid->setRowStretch(4, 1);
    layout->addWidget(group);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ModifierEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const SkinElementSPtr element = editTable ? editTable->element : SkinElementSPtr();
    // A row equal to the modifier count fails this test and leaves the defaults: None, None,
    // factor 1 and offset 0.
    if (element && row >= 0 && row < element->modifiers.size()) {
        const SkinElementModifierSPtr modifier = element->modifiers.at(row);
        // findData gives -1 for a number that is not in the box; max turns that into index 0,
        // None.
        typeBox->setCurrentIndex(std::max(0, typeBox->findData(int(modifier->type))));
        sourceBox->setCurrentIndex(std::max(0, sourceBox->findData(int(modifier->source))));
        factorBox->setValue(double(modifier->factor));
        offsetBox->setValue(double(modifier->offset));
    }
}

void ModifierEditor::accept()
{
    const SkinElementSPtr element = editTable ? editTable->element : SkinElementSPtr();
    // A fresh object is filled, so the original stays unchanged and the modify signal can carry
    // both.
    SkinElementModifierSPtr modifier(new SkinElementModifier(element));
    modifier->type = SkinElementModifierType(typeBox->currentData().toInt());
    modifier->source = SkinElementModifierSource(sourceBox->currentData().toInt());
    modifier->factor = float(factorBox->value());
    modifier->offset = float(offsetBox->value());
    // What a newer writer stored in the modifier stays with it.
    if (element && modifierIndex >= 0 && modifierIndex < element->modifiers.size())
        modifier->kept = element->modifiers.at(modifierIndex)->kept;
    emit signalCommitModifier(modifier);
    QDialog::accept();
}
