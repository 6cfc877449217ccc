#pragma once

#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"
#include "skineditor/editors/actions/edittable.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

// The modifiers of the one element the properties panel shows: target transform, source,
// factor and offset per row. Rows open in the modifier dialog; every change leaves as a
// signal for the panel to forward to the controller.
class ModifiersTable : public EditTable
{
    Q_OBJECT
public:
    ModifiersTable(QSharedPointer<SkinModel2> model, ZvSkinEditorWindowBase *window);

    void setElement(SkinElementSPtr newElement);
    // The modifiers of the selected rows, in the order the rows were selected.
    QList<SkinElementModifierSPtr> getSelectedModifiers() const;

    QString getValueForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void insertElement(int row) override;
    void deleteElement(int row) override;
    void rearrangeElement(int from, int to) override;
    // Modifiers refer to no element: nothing is marked.
    void highlightElement(int row, int column) override;

signals:
    void signalCreateModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);
    void signalModifyModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier,
                              SkinElementModifierSPtr original);
    void signalRearrangeModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier, int index);
    void signalDeleteModifier(SkinElementSPtr element, SkinElementModifierSPtr modifier);

public slots:
    void slotUpdateEditTable() override;
    void slotSendCommitModifier(SkinElementModifierSPtr commitModifier);

private:
    SkinElementModifierSPtr modifierAt(int row) const;

    // While "Insert Modifier Above" runs: the undo macro opens only once the dialog commits.
    bool m_inserting = false;
    bool m_macroOpen = false;
};

// The dialog "Modifier Settings" for one modifier; OK hands a new modifier to the table.
class ModifierEditor : public QDialog
{
    Q_OBJECT
public:
    // row equal to the element's modifier count makes a new modifier.
    ModifierEditor(int row, EditTable *table);

    EditTable *editTable = nullptr;
    int modifierIndex = 0;
    QComboBox *sourceBox = nullptr;
    QComboBox *typeBox = nullptr;
    QDoubleSpinBox *offsetBox = nullptr;
    QDoubleSpinBox *factorBox = nullptr;
    QLabel *typeLabel = nullptr;
    QLabel *sourceLabel = nullptr;
    QLabel *factorLabel = nullptr;
    QLabel *offsetLabel = nullptr;

signals:
    void signalCommitModifier(SkinElementModifierSPtr modifier);

private slots:
    void accept() override;
};
