#pragma once

#include <QDialog>
#include <QList>
#include <QSharedPointer>
#include <QWeakPointer>

class ExpressionBlock;
class QAbstractButton;
class QPushButton;
class QVBoxLayout;
class SkinElement;
class SkinElementLogicExpression;
class SkinModel2;
class ZvSkinEditorWindowBase;

// The dialog "Action Filter": the expressions, joined by "or", under which an action runs.
// It edits the list it is given in place (the action editor's working copy); the opener
// restores that copy when the dialog is cancelled.
class ActionFilterEditor : public QDialog
{
    Q_OBJECT
public:
    ActionFilterEditor(QSharedPointer<SkinModel2> model, QList<QSharedPointer<SkinElementLogicExpression>> *expressions,
                       QSharedPointer<SkinElement> element, ZvSkinEditorWindowBase *window);
    ~ActionFilterEditor() override;

    QWeakPointer<SkinModel2> skinModel;
    ZvSkinEditorWindowBase *skinDialog = nullptr;
    QList<QSharedPointer<SkinElementLogicExpression>> *expressions = nullptr;
    QSharedPointer<SkinElement> element;
    QVBoxLayout *mainLayout = nullptr;
    QVBoxLayout *blocksLayout = nullptr;
    QPushButton *btnAddExpression = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnCopy = nullptr;
    QPushButton *btnPaste = nullptr;
    ExpressionBlock *lastBlock = nullptr;
    QList<ExpressionBlock *> blocks;

private slots:
    void addClicked();
    void slotDeleted(ExpressionBlock *exprBlock);
    void accept() override;
    void buttonClicked(QAbstractButton *button);
    void slotCopyActionFilter();
    void slotPasteActionFilter();

private:
    void addBlock(const QSharedPointer<SkinElementLogicExpression> &expression,
                  const QSharedPointer<SkinModel2> &model);
};
