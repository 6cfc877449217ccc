/*
 * Shows one ExpressionBlock for each expression in the caller's list and edits that list directly,
 * so changes reach it before OK is pressed. The constructor builds blocks for what the list holds;
 * adding and pasting first append to the list and then call addBlock, which keeps the layout and
 * the blocks member in the same order. A deleted block reports back through signalDeleted. OK and
 * Delete both end in accept, which keeps the dialog open while an expression has no condition.
 */
#include "skineditor/editors/actions/actionfiltereditor.h"

#include "commonwidgets/zvmodalseam.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/model/skinmodel2.h"
#include "skin/skinelement.h"
#include "skineditor/editors/logic/expressionblock.h"
#include "skineditor/editors/logic/logicclipboard.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// The list is borrowed, not copied: it must outlive the dialog, and its address is also passed to
// each new expression. With a null list the dialog opens without blocks, and adding and pasting
// return early.
ActionFilterEditor::ActionFilterEditor(QSharedPointer<SkinModel2> model,
                                       QList<QSharedPointer<SkinElementLogicExpression>> *list,
                                       QSharedPointer<SkinElement> filteredElement, ZvSkinEditorWindowBase *window)
    : QDialog(window)
    , skinModel(model)
    , skinDialog(window)
    , expressions(list)
    , element(filteredElement)
{
    setWindowTitle(tr("Action Filter"));
    setMinimumWidth(720);
    mainLayout = new QVBoxLayout(this);

    auto *group = new QGroupBox(tr("Execute action if:"), this);
    auto *groupLayout = new QVBoxLayout(group);
    auto *addLine = new QHBoxLayout();
    addLine->addStretch();
    btnAddExpression = new QPushButton(group);
    btnAddExpression->setIcon(
        QIcon(zvHiDPIPixmap(this, QStringLiteral(":/images/actions/add.png"), QSize(20, 20), false)));
    btnAddExpression->setToolTip(tr("Add Expression"));
    btnAddExpression->setMaximumWidth(25);
    btnAddExpression->setFlat(true);
    btnAddExpression->setDefault(false);
    btnAddExpression->setAutoDefault(false);
    connect(btnAddExpression, &QPushButton::clicked, this, &ActionFilterEditor::addClicked);
    addLine->addWidget(btnAddExpression);
    groupLayout->addLayout(addLine);

    auto *scroll = new QScrollArea(group);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(180);
    auto *inner = new QWidget(scroll);
    blocksLayout = new QVBoxLayout(inner);
    // QScrollArea expects the inner widget to have its layout already, so blocksLayout is created
    // before this call. Blocks inserted later still show because the widget is resizable.
    scroll->setWidget(inner);
    groupLayout->addWidget(scroll);

    // Read before the branch below, because addClicked appends a blank expression. Tested
    // afterwards, an empty filter would count one expression and Delete would be enabled.
    const bool hadExpressions = expressions && !expressions->isEmpty();
    if (expressions && expressions->isEmpty()) {
        addClicked();
    } else if (expressions) {
        // These expressions are in the list already, so only their blocks are made; going through
        // addClicked would append to the list.
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(*expressions))
            addBlock(expression, model);
    }
    blocksLayout->addStretch(10);
    mainLayout->addWidget(group, 2);

    auto *buttons = new QDialogButtonBox(this);
    // Buttons with ResetRole emit only clicked, neither accepted nor rejected, so these three
    // close nothing by themselves and are told apart in buttonClicked. Cancel and OK emit clicked
    // too, but match none of the three pointers there.
    btnDelete = buttons->addButton(tr("Delete"), QDialogButtonBox::ResetRole);
    btnCopy = buttons->addButton(tr("Copy"), QDialogButtonBox::ResetRole);
    btnPaste = buttons->addButton(tr("Paste"), QDialogButtonBox::ResetRole);
    for (QPushButton *button : { btnDelete, btnCopy, btnPaste }) {
        // Push buttons in a QDialog are auto-default unless told otherwise; turning it off keeps
        // Enter from deleting or pasting.
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    buttons->addButton(QDialogButtonBox::Cancel);
    buttons->addButton(QDialogButtonBox::Ok);
    btnDelete->setEnabled(hadExpressions);
    // Offered only when the clipboard held a logic block as the dialog opened.
    btnPaste->setEnabled(LogicClipboard::offers(QStringLiteral("logicblock")));
    connect(buttons, &QDialogButtonBox::accepted, this, &ActionFilterEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::clicked, this, &ActionFilterEditor::buttonClicked);
    mainLayout->addWidget(buttons);
}

ActionFilterEditor::~ActionFilterEditor()
{
    // Drops only the pointers. The block widgets belong to the scroll area's inner widget, since
    // the layout reparents them, and Qt deletes them with it.
    blocks.clear();
    element.clear();
    skinModel.clear();
}

void ActionFilterEditor::addBlock(const QSharedPointer<SkinElementLogicExpression> &expression,
                                  const QSharedPointer<SkinModel2> &model)
{
    auto *block = new ExpressionBlock(model, skinDialog, expression,
                                      SkinElementLogicProperty(ExpressionBlock::ActionFilterProperty), this);
    connect(block, &ExpressionBlock::signalDeleted, this, &ActionFilterEditor::slotDeleted);
    // After the blocks there are, before the closing stretch once it is in.
    blocksLayout->insertWidget(int(blocks.size()), block);
    // Must follow the insert, whose index is the number of blocks so far. With two blocks and the
    // stretch, the new one goes to index 2 and the stretch moves to 3; appending first would give
    // index 3, behind the stretch.
    blocks.append(block);
    lastBlock = block;
}

void ActionFilterEditor::addClicked()
{
    // The dialog holds the model weakly, so it is locked for the length of the call; if the model
    // is gone, nothing is added.
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model || !expressions)
        return;
    QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(expressions, element));
    expressions->append(expression);
    addBlock(expression, model);
}

void ActionFilterEditor::slotDeleted(ExpressionBlock *exprBlock)
{
    // Takes the widget out of the layout without deleting it. The expression list is not touched
    // in this slot.
    blocksLayout->removeWidget(exprBlock);
    blocks.removeAll(exprBlock);
    if (lastBlock == exprBlock)
        lastBlock = blocks.isEmpty() ? nullptr : blocks.last();
    for (ExpressionBlock *block : std::as_const(blocks)) {
        if (block->orLabel)
            block->showOrLabel();
    }
}

void ActionFilterEditor::buttonClicked(QAbstractButton *button)
{
    // With the list emptied, the check in accept finds nothing to object to, so the dialog closes
    // as accepted with no filter.
    if (button == btnDelete) {
        if (expressions)
            expressions->clear();
        accept();
    } else if (button == btnCopy) {
        slotCopyActionFilter();
    } else if (button == btnPaste) {
        slotPasteActionFilter();
    }
}

void ActionFilterEditor::accept()
{
    if (expressions) {
        // The first expression without conditions is enough to warn and return without closing; an
        // empty list passes.
        for (const QSharedPointer<SkinElementLogicExpression> &expression : std::as_const(*expressions)) {
            if (expression->conditions.isEmpty()) {
                QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                                    tr("This action filter contains expressions without conditions.\nPlease make sure "
                                       "that all expressions have at least one condition!"),
                                    QMessageBox::Ok, this);
                ZvModalSeam::exec(&warning);
                return;
            }
        }
    }
    QDialog::accept();
}

void ActionFilterEditor::slotCopyActionFilter()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("logicblock"));
    document.appendChild(root);
    // The block is only a carrier for saving and needs no element. Assigning the list copies
    // shared pointers, so the saved expressions are the ones being edited, not clones.
    SkinElementLogicBlock block{ QSharedPointer<SkinElement>(),
                                 SkinElementLogicProperty(ExpressionBlock::ActionFilterProperty) };
    if (expressions)
        block.expressions = *expressions;
    {
        // QDomElement is a handle into the document, so what is saved through the node lands in
        // document. The braces end the node's life before the clipboard write.
        KlvConfigSkinElementLogic node(root);
        block.saveCfg(&node);
    }
    LogicClipboard::write(document);
}

void ActionFilterEditor::slotPasteActionFilter()
{
    const QSharedPointer<SkinModel2> model = skinModel.toStrongRef();
    if (!model || !expressions)
        return;
    const QDomDocument document = LogicClipboard::read(QStringLiteral("logicblock"));
    if (document.isNull())
        return;
    KlvConfigSkinElementLogic node(document.documentElement());
    // The empty expression an empty filter starts with gives way to the pasted ones.
    if (!node.expressions.isEmpty() && !blocks.isEmpty() && blocks.last()->expression->conditions.isEmpty())
        blocks.last()->deleteClicked(true);
    // Pasting adds to the filter instead of replacing it: three expressions pasted after two
    // filled ones give five. The conditions are loaded before addBlock, so each block is built
    // from a complete expression.
    for (KlvConfigSkinElementLogicExpression *expressionNode : std::as_const(node.expressions)) {
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(expressions, element));
        for (KlvConfigSkinElementLogicCondition *conditionNode : std::as_const(expressionNode->conditions)) {
            QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
            condition->loadCfg(conditionNode);
            expression->conditions.append(condition);
        }
        expressions->append(expression);
        addBlock(expression, model);
    }
}
