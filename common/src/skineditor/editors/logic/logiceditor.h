#pragma once

#include "config/zvlogicvocabulary.h"

#include <QDialog>
#include <QList>
#include <QSharedPointer>
#include <QWeakPointer>

class ZvSkinEditorWindowBase;
class ExpressionBlock;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SkinElement;
class SkinElementLogicBlock;
class SkinElementLogicExpression;
class SkinModel2;
class SkinVariable;
class ZvInfoIcon;

using SkinElementLogicBlockSPtr = QSharedPointer<SkinElementLogicBlock>;

// The logic block of one property of an element, or of a skin variable. The dialog edits a
// working copy; OK or Delete hand it on by a signal, Cancel leaves the skin as it was.
class LogicEditor : public QDialog
{
    Q_OBJECT
public:
    LogicEditor(QSharedPointer<SkinModel2> model, QSharedPointer<SkinElement> element, SkinVariable *variable,
                SkinElementLogicProperty property, bool newBlock, ZvSkinEditorWindowBase *parent);
    ~LogicEditor() override;

    void updateExpressionButtons();

    QWeakPointer<SkinModel2> skinModel;
    ZvSkinEditorWindowBase *skinEditor = nullptr;
    QSharedPointer<SkinElement> element;
    SkinVariable *variable = nullptr;
    SkinElementLogicProperty property;
    SkinElementLogicBlockSPtr logicBlock;
    QVBoxLayout *mainLayout = nullptr;
    QVBoxLayout *expressionLayout = nullptr;
    ExpressionBlock *lastExprBlock = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *pasteButton = nullptr;
    QComboBox *modeSelector = nullptr;
    QLabel *defaultValueLabel = nullptr;
    QGroupBox *transitionGroup = nullptr;
    QCheckBox *transitionEnabled = nullptr;
    QDoubleSpinBox *transitionDuration = nullptr;
    QComboBox *transitionEasing = nullptr;
    QDoubleSpinBox *transitionDelay = nullptr;
    bool edited = false;
    bool newBlock = false;
    QList<ExpressionBlock *> exprBlocks;
    ZvInfoIcon *infoIcon = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    // The read-only widgets of the default-value row, in row order (labels included).
    QList<QWidget *> defaultValueWidgets;

signals:
    void signalCreateLogicBlock(SkinElementLogicBlockSPtr block);
    void signalModifyLogicBlock(SkinElementLogicBlockSPtr block);
    void signalRemoveLogicBlock(SkinElementLogicBlockSPtr block);

public slots:
    void addClicked();
    void accept() override;
    void buttonClicked(QAbstractButton *button);
    void slotEdited();
    void slotDeleted(ExpressionBlock *exprBlock);
    void slotMoveUp(ExpressionBlock *exprBlock);
    void slotMoveDown(ExpressionBlock *exprBlock);
    void slotTransitionChanged();
    void slotCopyLogicBlock();
    void slotPasteLogicBlock();
    void slotToggleLogicMode();

private:
    ExpressionBlock *addExpressionBlock(QSharedPointer<SkinElementLogicExpression> expression);
    void buildDefaultValueRow(QHBoxLayout *row, int rightMargin);
    // Steps of the constructor; existing tells whether the block was there before the dialog.
    void buildTransitionGroup(bool existing);
    void buildButtonBox(bool existing);
    void moveBlock(ExpressionBlock *exprBlock, int step);
};
