#pragma once

#include "widgets/zvedittable.h"

#include <QPixmap>
#include <QSharedPointer>
#include <QWeakPointer>

class EditTableComboBox;
class EditTableDoubleSpinBox;
class EditTableLineEdit;
class QAbstractScrollArea;
class SkinElementLogicBlock;
class SkinModel2;
class SkinVariable;
class ZvSkinEditorWindowBase;

using SkinElementLogicBlockSPtr = QSharedPointer<SkinElementLogicBlock>;

// The skin's variables, one row each: name, type, initial value, expose flag, description and
// source. The table never changes the skin: every edit leaves as a signal with a complete new
// copy of the variable (or a new variable, an index pair, a logic block), which the properties
// panel hands to the skin controller; the document's change signal then reloads the rows.
class VariablesTable : public ZvEditTable
{
    Q_OBJECT
public:
    VariablesTable(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *skinDialog, QAbstractScrollArea *parent);
    ~VariablesTable() override;

    // In the order the rows were selected.
    QList<SkinVariable *> getSelectedVariables() const;
    // Looks the variable up by identity; one that is not in the list selects nothing.
    void selectVariable(SkinVariable *variable);
    // "var1", "var2", ...: the first that no variable has.
    QString getUniqueVariableName() const;
    // The source chooser for the variable.
    void editSource(SkinVariable *variable);
    // Selects row alone (none when out of range) and reports the change.
    void selectRow(int row);
    // Where the editors of a cell go, in table coordinates.
    QRect cellRect(int row, int column) const;

    QString getValueForRowColumn(int row, int column) override;
    QPixmap *getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip) override;
    int getCheckboxValueForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void insertElement(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int target) override;
    void editCell(int row, int column) override;
    void iconClicked(int row, int column) override;

    QWeakPointer<SkinModel2> skinModel;
    ZvSkinEditorWindowBase *skinDialog = nullptr;
    EditTableLineEdit *nameEdit = nullptr;
    EditTableComboBox *typeBox = nullptr;
    EditTableLineEdit *textValueEdit = nullptr;
    EditTableComboBox *booleanValueBox = nullptr;
    EditTableDoubleSpinBox *numberValueSpinBox = nullptr;
    EditTableLineEdit *descriptionEdit = nullptr;
    QPixmap userDataIcon;
    QPixmap hotspotIcon;
    QPixmap animationIcon;
    QPixmap logicIcon;
    QPixmap logicActiveIcon;
    QPixmap logicAdditiveIcon;
    QPixmap warningIcon;

signals:
    void signalCreateVariable(SkinVariable *variable);
    void signalModifyVariable(SkinVariable *variable, SkinVariable *modifiedVariable);
    void signalDeleteVariable(SkinVariable *variable);
    void signalDeleteAllVariables();
    void signalRearrangeVariable(int oldIndex, int newIndex);
    void signalFindVariable(SkinVariable *variable, bool rename);
    void signalCutCopy(bool cut);
    void signalPaste();
    void signalCreateVariableLogicBlock(SkinVariable *variable, SkinElementLogicBlockSPtr block);
    void signalModifyVariableLogicBlock(SkinVariable *variable, SkinElementLogicBlockSPtr block);
    void signalRemoveVariableLogicBlock(SkinVariable *variable);
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();

public slots:
    void slotUpdateEditTable();
    void slotNameEdited();
    void slotTypeEdited();
    void slotInitValueEdited();
    void slotDescriptionEdited();
    void showContextMenu(const QPoint &pos) override;
    void emitCreateLogicBlock(SkinElementLogicBlockSPtr block);
    void emitModifyLogicBlock(SkinElementLogicBlockSPtr block);
    void emitRemoveLogicBlock(SkinElementLogicBlockSPtr block);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    SkinVariable *variableAt(const QSharedPointer<SkinModel2> &model, int row) const;
    // The variable of editRow; the last one while editRow is unset.
    SkinVariable *editedVariable(const QSharedPointer<SkinModel2> &model) const;
    SkinVariable *newVariable() const;
    void showEditor(QWidget *editor, int row, int column);
    void placeEditors();
    QList<QWidget *> editors() const;
    void warn(const QString &text);
    void openLogicEditor(SkinVariable *variable);
};
