#include "skineditor/variables/variablestable.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/zvelementvocabulary.h"
#include "config/zvlogicvocabulary.h"
#include "config/zvvariablevocabulary.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/editors/logic/logicclipboard.h"
#include "skineditor/editors/logic/logiceditor.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "widgets/edittablecombobox.h"
#include "widgets/edittabledoublespinbox.h"
#include "widgets/edittablelineedit.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

#include <cmath>

namespace {

enum Column { NameColumn = 0, TypeColumn, ValueColumn, ExposeColumn, DescriptionColumn, SourceColumn };

// How a Number cell shows its stored text: whole numbers without decimals, others with two.
QString numberCellText(const QString &stored)
{
    bool ok = false;
    double value = stored.toDouble(&ok);
    if (!ok)
        value = 0;
    const double whole = std::trunc(value);
    if (std::abs(value - whole) <= 1e-12)
        return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
    return QString::number(value, 'f', 2);
}

QString initValueFor(SkinVariableType type)
{
    switch (type) {
    case VariableTypeNumber: return QStringLiteral("0");
    case VariableTypeBoolean: return QStringLiteral("false");
    default: return QString();
    }
}

} // namespace

VariablesTable::VariablesTable(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *skinDialog,
                               QAbstractScrollArea *parent)
    : ZvEditTable(parent)
    , skinModel(model)
    , skinDialog(skinDialog)
{
    itemName = tr("Variable");

    nameEdit = new EditTableLineEdit(this);
    nameEdit->hide();
    connect(nameEdit, &QLineEdit::editingFinished, this, &VariablesTable::slotNameEdited);

    typeBox = new EditTableComboBox(this);
    typeBox->hide();
    for (SkinVariableType type : { VariableTypeNumber, VariableTypeText, VariableTypeBoolean })
        typeBox->addItem(variableTypeName.value(type), int(type));
    connect(typeBox, &QComboBox::currentIndexChanged, this, &VariablesTable::slotTypeEdited);

    numberValueSpinBox = new EditTableDoubleSpinBox(this);
    numberValueSpinBox->hide();
    numberValueSpinBox->setDecimals(2);
    numberValueSpinBox->setRange(-99999999.99, 99999999.99);
    connect(numberValueSpinBox, &QDoubleSpinBox::valueChanged, this, &VariablesTable::slotInitValueEdited);

    booleanValueBox = new EditTableComboBox(this);
    booleanValueBox->hide();
    booleanValueBox->addItem(tr("true"), QStringLiteral("true"));
    booleanValueBox->addItem(tr("false"), QStringLiteral("false"));
    connect(booleanValueBox, &QComboBox::currentIndexChanged, this, &VariablesTable::slotInitValueEdited);

    textValueEdit = new EditTableLineEdit(this);
    textValueEdit->hide();
    connect(textValueEdit, &QLineEdit::editingFinished, this, &VariablesTable::slotInitValueEdited);

    descriptionEdit = new EditTableLineEdit(this);
    descriptionEdit->hide();
    connect(descriptionEdit, &QLineEdit::editingFinished, this, &VariablesTable::slotDescriptionEdited);

    const QSize iconSize(19, 19);
    userDataIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/Toolbar_UserData.png"), iconSize, false);
    hotspotIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/element_hotspot.png"), iconSize, false);
    animationIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/Toolbar_Animation.png"), iconSize, false);
    logicIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/logic.png"), iconSize, false);
    logicActiveIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/logic_active.png"), iconSize, false);
    logicAdditiveIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/logic_active_additive.png"), iconSize, false);
    warningIcon = zvHiDPIPixmap(this, QStringLiteral(":/images/warning.png"), QSize(14, 14), false);

    addColumn(tr("Name"), 100);
    addColumn(tr("Type"), 70);
    addColumn(tr("Init Value"), 70);
    addColumn(tr("Expose"), 40);
    addColumn(tr("Description"), 150);
    addColumn(tr("Source"), 40);
    multiSelection = true;
    slotUpdateEditTable();
}

VariablesTable::~VariablesTable()
{
    delete nameEdit;
    delete typeBox;
    delete numberValueSpinBox;
    delete booleanValueBox;
    delete textValueEdit;
    delete descriptionEdit;
}

SkinVariable *VariablesTable::variableAt(const QSharedPointer<SkinModel2> &model, int row) const
{
    if (!model || row < 0 || row >= model->variables.size())
        return nullptr;
    return model->variables.at(row);
}

SkinVariable *VariablesTable::editedVariable(const QSharedPointer<SkinModel2> &model) const
{
    if (!model)
        return nullptr;
    return variableAt(model, editRow < 0 ? int(model->variables.size()) - 1 : editRow);
}

void VariablesTable::slotUpdateEditTable()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    rowCount = int(model->variables.size());
    updateTableHeight();
}

QList<SkinVariable *> VariablesTable::getSelectedVariables() const
{
    QList<SkinVariable *> variables;
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    for (int row : selectedRows) {
        if (SkinVariable *variable = variableAt(model, row))
            variables.append(variable);
    }
    return variables;
}

void VariablesTable::selectRow(int row)
{
    selectedRows.clear();
    if (row >= 0 && row < rowCount) {
        selectedRows.append(row);
        selectionAnchor = row;
        update();
    }
    emit selectionChanged();
}

void VariablesTable::selectVariable(SkinVariable *variable)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    selectRow(variable ? int(model->variables.indexOf(variable)) : -1);
}

QString VariablesTable::getUniqueVariableName() const
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return QString();
    for (int i = 1;; ++i) {
        const QString candidate = QStringLiteral("var%1").arg(i);
        if (!model->findVariable(candidate))
            return candidate;
    }
}

QString VariablesTable::getValueForRowColumn(int row, int column)
{
    const SkinVariable *variable = variableAt(skinModel.toStrongRef(), row);
    if (!variable)
        return QString();
    switch (column) {
    case NameColumn: return variable->name;
    case TypeColumn: return variableTypeName.value(variable->type);
    case DescriptionColumn: return variable->description;
    case ValueColumn:
        switch (variable->type) {
        case VariableTypeNumber: return numberCellText(variable->initValue);
        case VariableTypeBoolean:
            return QCoreApplication::translate("VariablesTable", variable->initValue.toUtf8().constData());
        default: return variable->initValue;
        }
    default: return QString();
    }
}

QPixmap *VariablesTable::getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinVariable *variable = variableAt(model, row);
    if (!variable)
        return nullptr;
    switch (column) {
    case SourceColumn:
        alignment = Qt::AlignHCenter;
        switch (variable->propertyType) {
        case VariablePropertyTypeAnimation: toolTip = tr("Animation"); return &animationIcon;
        case VariablePropertyTypeHotspot: toolTip = tr("Hotspot"); return &hotspotIcon;
        case VariablePropertyTypeUserData: toolTip = tr("User Data"); return &userDataIcon;
        default: return nullptr;
        }
    case ValueColumn:
        alignment = Qt::AlignRight;
        toolTip = tr("Edit Logic Block");
        if (!variable->logicBlock)
            return &logicIcon;
        return variable->logicBlock->additiveMode ? &logicAdditiveIcon : &logicActiveIcon;
    case NameColumn: {
        const auto found = model->variableWarnings.constFind(variable);
        if (found == model->variableWarnings.constEnd())
            return nullptr;
        QStringList texts;
        for (SkinElementWarning warning : found.value())
            texts << variableWarningName.value(warning);
        alignment = Qt::AlignRight;
        toolTip = texts.join(QLatin1Char('\n'));
        return &warningIcon;
    }
    default: return nullptr;
    }
}

int VariablesTable::getCheckboxValueForRowColumn(int row, int column)
{
    const SkinVariable *variable = variableAt(skinModel.toStrongRef(), row);
    if (!variable || column != ExposeColumn || variable->propertyType != VariablePropertyTypeNone)
        return -1;
    return variable->expose ? 1 : 0;
}

QRect VariablesTable::cellRect(int row, int column) const
{
    int x = leftMargin;
    for (int c = 0; c < column && c < columns.size(); ++c)
        x += columns[c]->width;
    const int width = column >= 0 && column < columns.size() ? columns[column]->width : 0;
    return QRect(x, (row + 1) * rowHeight, width, rowHeight);
}

void VariablesTable::showEditor(QWidget *editor, int row, int column)
{
    editor->setGeometry(cellRect(row, column));
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}

void VariablesTable::editCell(int row, int column)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinVariable *variable = variableAt(model, row);
    if (!variable)
        return;
    // An editor that still has the focus finishes on its own row before editRow moves on.
    for (QWidget *editor : editors()) {
        if (editor->hasFocus()) {
            setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    variable = variableAt(model, row);
    if (!variable)
        return;
    editRow = row;
    // The editors are filled with their signals blocked: opening a cell must not edit it.
    switch (column) {
    case NameColumn: {
        const QSignalBlocker blocker(nameEdit);
        nameEdit->setText(variable->name);
        showEditor(nameEdit, row, column);
        break;
    }
    case TypeColumn: {
        const QSignalBlocker blocker(typeBox);
        // A Hotspot variable matches no entry: none is current.
        typeBox->setCurrentIndex(typeBox->findData(int(variable->type)));
        showEditor(typeBox, row, column);
        break;
    }
    case ValueColumn:
        switch (variable->type) {
        case VariableTypeText: {
            const QSignalBlocker blocker(textValueEdit);
            textValueEdit->setText(variable->initValue);
            showEditor(textValueEdit, row, column);
            break;
        }
        case VariableTypeBoolean: {
            const QSignalBlocker blocker(booleanValueBox);
            booleanValueBox->setCurrentIndex(booleanValueBox->findData(variable->initValue, Qt::UserRole,
                                                                       Qt::MatchExactly | Qt::MatchCaseSensitive));
            showEditor(booleanValueBox, row, column);
            break;
        }
        case VariableTypeNumber: {
            const QSignalBlocker blocker(numberValueSpinBox);
            numberValueSpinBox->setValue(variable->initValue.toDouble());
            showEditor(numberValueSpinBox, row, column);
            break;
        }
        default: break;
        }
        break;
    case ExposeColumn:
        if (variable->propertyType == VariablePropertyTypeNone) {
            auto *copy = new SkinVariable(*variable);
            copy->expose = !variable->expose;
            emit signalModifyVariable(variable, copy);
        }
        break;
    case DescriptionColumn: {
        const QSignalBlocker blocker(descriptionEdit);
        descriptionEdit->setText(variable->description);
        showEditor(descriptionEdit, row, column);
        break;
    }
    case SourceColumn: editSource(variable); break;
    default: break;
    }
}

void VariablesTable::iconClicked(int row, int column)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinVariable *variable = variableAt(model, row);
    if (!variable)
        return;
    if (column == ValueColumn)
        openLogicEditor(variable);
    else
        editSource(variable);
}

void VariablesTable::openLogicEditor(SkinVariable *variable)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    LogicEditor dialog(model, QSharedPointer<SkinElement>(), variable, LogicPropertyVariable, !variable->logicBlock,
                       skinDialog);
    QPointer<ZvSkinEditorWindowBase> window(skinDialog);
    connect(&dialog, &QDialog::finished, this, [window]() {
        if (window)
            window->raise();
    });
    connect(&dialog, &LogicEditor::signalCreateLogicBlock, this, &VariablesTable::emitCreateLogicBlock);
    connect(&dialog, &LogicEditor::signalModifyLogicBlock, this, &VariablesTable::emitModifyLogicBlock);
    connect(&dialog, &LogicEditor::signalRemoveLogicBlock, this, &VariablesTable::emitRemoveLogicBlock);
    ZvModalSeam::exec(&dialog);
}

void VariablesTable::emitCreateLogicBlock(SkinElementLogicBlockSPtr block)
{
    if (block)
        emit signalCreateVariableLogicBlock(block->variable, block);
}

void VariablesTable::emitModifyLogicBlock(SkinElementLogicBlockSPtr block)
{
    if (block)
        emit signalModifyVariableLogicBlock(block->variable, block);
}

void VariablesTable::emitRemoveLogicBlock(SkinElementLogicBlockSPtr block)
{
    if (block)
        emit signalRemoveVariableLogicBlock(block->variable);
}

void VariablesTable::editSource(SkinVariable *variable)
{
    if (!variable || !skinModel.toStrongRef())
        return;
    const QStringList items = { tr("Skin"), tr("User Data"), tr("Hotspots"), tr("Animation") };
    int current = 0;
    switch (variable->propertyType) {
    case VariablePropertyTypeUserData: current = 1; break;
    case VariablePropertyTypeHotspot: current = 2; break;
    case VariablePropertyTypeAnimation: current = 3; break;
    default: current = 0; break;
    }
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("Variable Source"));
    dialog.setLabelText(tr("Source"));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(items.at(current));
    if (ZvModalSeam::exec(&dialog) != QDialog::Accepted)
        return;
    const QString chosen = dialog.textValue();
    if (chosen == items.at(current))
        return;
    // The chooser ran modally: the variable may have gone meanwhile.
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model || !model->variables.contains(variable))
        return;
    auto *copy = new SkinVariable(*variable);
    if (chosen == items.at(1))
        copy->propertyType = VariablePropertyTypeUserData;
    else if (chosen == items.at(2))
        copy->propertyType = VariablePropertyTypeHotspot;
    else if (chosen == items.at(3))
        copy->propertyType = VariablePropertyTypeAnimation;
    else
        copy->propertyType = VariablePropertyTypeNone;
    emit signalModifyVariable(variable, copy);
}

SkinVariable *VariablesTable::newVariable() const
{
    auto *variable = new SkinVariable();
    variable->name = getUniqueVariableName();
    variable->type = VariableTypeNumber;
    variable->initValue = QStringLiteral("0");
    return variable;
}

void VariablesTable::openEditor(int)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    SkinVariable *variable = newVariable();
    emit signalCreateVariable(variable);
    rowCount = int(model->variables.size());
    updateTableHeight();
    selectVariable(variable);
    const int row = int(model->variables.indexOf(variable));
    if (row < 0)
        return;
    editCell(row, NameColumn);
    nameEdit->selectAll();
}

void VariablesTable::insertElement(int row)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    SkinVariable *variable = newVariable();
    emit signalBeginUndoMacro(tr("Create Variable"));
    emit signalCreateVariable(variable);
    rowCount = int(model->variables.size());
    updateTableHeight();
    emit signalRearrangeVariable(rowCount - 1, row);
    emit signalEndUndoMacro();
    selectVariable(variable);
    if (selectedRows.isEmpty())
        return;
    editCell(selectedRows.first(), NameColumn);
    nameEdit->selectAll();
}

void VariablesTable::deleteElement(int row)
{
    if (SkinVariable *variable = variableAt(skinModel.toStrongRef(), row))
        emit signalDeleteVariable(variable);
}

void VariablesTable::rearrangeElement(int from, int target)
{
    if (!skinModel.toStrongRef())
        return;
    int newIndex = from < target ? target - 1 : target;
    if (newIndex >= rowCount)
        --newIndex;
    emit signalRearrangeVariable(from, newIndex);
}

void VariablesTable::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::Ok, this);
    ZvModalSeam::exec(&box);
}

void VariablesTable::slotNameEdited()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinVariable *variable = editedVariable(model);
    if (!variable)
        return;
    QString name = nameEdit->text();
    name.remove(QLatin1Char(' '));
    static const QRegularExpression allowed(QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z0-9_]*")));
    if (!allowed.match(name).hasMatch()) {
        warn(tr("Variable names may only contain letters, digits and _."));
        return;
    }
    if (name.isEmpty() || name == variable->name)
        return;
    if (model->findVariable(name)) {
        warn(tr("Variable names must be unique!"));
        return;
    }
    auto *copy = new SkinVariable(*variable);
    copy->name = name;
    emit signalModifyVariable(variable, copy);
}

void VariablesTable::slotTypeEdited()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinVariable *variable = editedVariable(model);
    // No entry is current while a Hotspot variable's cell is open: that is no choice.
    if (!variable || typeBox->currentIndex() < 0)
        return;
    const auto type = SkinVariableType(typeBox->currentData().toInt());
    if (type == variable->type)
        return;
    auto *copy = new SkinVariable(*variable);
    copy->type = type;
    copy->initValue = initValueFor(type);
    emit signalModifyVariable(variable, copy);
}

void VariablesTable::slotInitValueEdited()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinVariable *variable = editedVariable(model);
    if (!variable)
        return;
    QString value;
    switch (variable->type) {
    case VariableTypeText: value = textValueEdit->text(); break;
    case VariableTypeNumber: value = QString::number(numberValueSpinBox->value(), 'f', 2); break;
    case VariableTypeBoolean: value = booleanValueBox->currentData().toString(); break;
    default: return;
    }
    if (value == variable->initValue)
        return;
    auto *copy = new SkinVariable(*variable);
    copy->initValue = value;
    emit signalModifyVariable(variable, copy);
}

void VariablesTable::slotDescriptionEdited()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    SkinVariable *variable = editedVariable(model);
    if (!variable)
        return;
    const QString description = descriptionEdit->text();
    if (description == variable->description)
        return;
    auto *copy = new SkinVariable(*variable);
    copy->description = description;
    emit signalModifyVariable(variable, copy);
}

void VariablesTable::showContextMenu(const QPoint &pos)
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model)
        return;
    const int r = pos.y() / rowHeight - 1;
    const int count = int(model->variables.size());
    if (r < 0 || r > count)
        return;
    const bool variableRow = r < count;
    QMenu menu(this);
    QAction *copy = nullptr;
    QAction *cut = nullptr;
    QAction *paste = nullptr;
    QAction *insert = nullptr;
    QAction *deleteAll = nullptr;
    QAction *find = nullptr;
    QAction *rename = nullptr;
    if (variableRow) {
        copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy"));
        cut = menu.addAction(QIcon(QStringLiteral(":/images/cut.png")), tr("Cut"));
    }
    if (LogicClipboard::offers(QStringLiteral("variables")))
        paste = menu.addAction(QIcon(QStringLiteral(":/images/paste.png")), tr("Paste"));
    if (variableRow) {
        menu.addSeparator();
        insert = menu.addAction(tr("Insert Variable Above"));
        deleteAll = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete All Variables"));
        menu.addSeparator();
        find = menu.addAction(QIcon(QStringLiteral(":/images/actions/search.png")), tr("Find Usage"));
        rename = menu.addAction(QIcon(QStringLiteral(":/images/actions/edit.png")), tr("Rename"));
    }
    if (menu.actions().isEmpty())
        return;
    menuOpen = true;
    QPointer<VariablesTable> self(this);
    QAction *chosen = ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
    if (!self)
        return;
    menuOpen = false;
    setFocus(Qt::PopupFocusReason);
    if (!chosen)
        return;
    if (chosen == copy) {
        emit signalCutCopy(false);
    } else if (chosen == cut) {
        emit signalCutCopy(true);
    } else if (chosen == paste) {
        emit signalPaste();
    } else if (chosen == insert) {
        insertElement(r);
    } else if (chosen == deleteAll) {
        emit signalDeleteAllVariables();
    } else if (chosen == find || chosen == rename) {
        // The menu ran modally: look the row's variable up again.
        if (SkinVariable *variable = variableAt(skinModel.toStrongRef(), r))
            emit signalFindVariable(variable, chosen == rename);
    }
}

QList<QWidget *> VariablesTable::editors() const
{
    return { nameEdit, typeBox, numberValueSpinBox, booleanValueBox, textValueEdit, descriptionEdit };
}

void VariablesTable::placeEditors()
{
    // An unset editRow is the last row, as for the edits: the name editor of a new variable.
    const int row = editRow < 0 ? rowCount - 1 : editRow;
    nameEdit->setGeometry(cellRect(row, NameColumn));
    typeBox->setGeometry(cellRect(row, TypeColumn));
    numberValueSpinBox->setGeometry(cellRect(row, ValueColumn));
    booleanValueBox->setGeometry(cellRect(row, ValueColumn));
    textValueEdit->setGeometry(cellRect(row, ValueColumn));
    descriptionEdit->setGeometry(cellRect(row, DescriptionColumn));
}

void VariablesTable::resizeEvent(QResizeEvent *event)
{
    ZvEditTable::resizeEvent(event);
    placeEditors();
}

void VariablesTable::focusOutEvent(QFocusEvent *event)
{
    // The focus going into the table's own cell editor leaves the selection as it is: the
    // variable being edited stays selected.
    if (!editors().contains(QApplication::focusWidget())) {
        ZvEditTable::focusOutEvent(event);
        return;
    }
    const bool keep = keepSelection;
    keepSelection = true;
    ZvEditTable::focusOutEvent(event);
    keepSelection = keep;
}

void VariablesTable::mouseMoveEvent(QMouseEvent *event)
{
    ZvEditTable::mouseMoveEvent(event);
    for (QWidget *editor : editors()) {
        if (editor->isVisible()) {
            setCursor(Qt::ArrowCursor);
            break;
        }
    }
}
