#pragma once

#include "config/zvlogicvocabulary.h"
#include "widgets/zvedittable.h"

#include <QPixmap>
#include <QSharedPointer>
#include <QWeakPointer>

class EditTableComboBox;
class EditTableDoubleSpinBox;
class EditTableLineEdit;
class QAction;
class QMenu;
class SkinElementLogicCondition;
class SkinElementLogicExpression;
class SkinModel2;

// The conditions of one logic expression, one row each: trigger, comparison, value and the
// operation joining a row to the next. Every change goes straight into the expression and is
// announced by signalEdited; the table never touches the undo stack.
class LogicEditTable : public ZvEditTable
{
    Q_OBJECT
public:
    LogicEditTable(QSharedPointer<SkinModel2> model, QWidget *parent);
    ~LogicEditTable() override;

    void setExpression(QSharedPointer<SkinElementLogicExpression> expression);
    // One entry of the trigger menu; an empty text takes the trigger's display name.
    QAction *addTriggerActionToMenu(QMenu *menu, SkinElementLogicTrigger trigger, QString text);

    QString getValueForRowColumn(int row, int column) override;
    QPixmap *getIconForRowColumn(int row, int column, Qt::Alignment &alignment, QString &toolTip) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int to) override;
    void editCell(int row, int column) override;

    void cutCopyConditions(bool cut);
    void pasteConditions();

    // Where the editors of a cell go, in table coordinates.
    QRect cellRect(int row, int column) const;

    QWeakPointer<SkinModel2> skinModel;
    QSharedPointer<SkinElementLogicExpression> expression;
    QMenu *triggerMenu = nullptr;
    QMenu *playerMenu = nullptr;
    QMenu *mouseMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *projectMenu = nullptr;
    QMenu *stateMenu = nullptr;
    QMenu *advancedMenu = nullptr;
    QMenu *variablesMenu = nullptr;
    QAction *activeAction = nullptr;
    EditTableComboBox *comparisonBox = nullptr;
    EditTableComboBox *valueBox = nullptr;
    EditTableDoubleSpinBox *valueSpinBox = nullptr;
    EditTableLineEdit *valueLineEdit = nullptr;
    EditTableComboBox *operationBox = nullptr;
    QPixmap warningPixmap;
    bool spinBoxShown = false;
    bool numberEditor = false;

signals:
    void signalEdited();

public slots:
    void showContextMenu(const QPoint &pos) override;
    void slotTriggerEdited();
    void slotComparisonEdited();
    void slotValueEdited();
    void slotOperationEdited();
    void slotInsertPlaceholder(QString placeholder);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SkinElementLogicCondition *editCondition() const;
    void placeEditors();
    void openValueEditor(const QSharedPointer<SkinModel2> &model, SkinElementLogicCondition *condition);
    void showSpinBox(int decimals, const QString &suffix, double minimum, double maximum, double value);
    void showLineEdit(const QString &value);
    void showValueBox();
    void fillChoices(SkinElementLogicTrigger trigger, const QString &value);
    void fillTruthValues(const QString &value);
    void structureChanged();
};
