// One expression's editors: how value texts are read and written per property, the delta
// label and the spin box that may stay empty, mode conversion, removal and button state.
#include "logictestutil.h"
#include "support/modalrecorder.h"

#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementpdf.h"
#include "skineditor/editors/logic/expressionblock.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvmarkdownhtmllineedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Opens ExpressionBlock editors on a small model and checks what their widgets show for a stored
// value text and what text they write back. The fixture holds one element, gives it a logic block
// through giveBlock() and builds one editor per expression. A test then changes widgets or calls
// setLogicMode(), newValueEdited() or deleteClicked(), and reads the outcome from
// expression->newValue. Tests for variables and filters build their expressions by hand instead.
struct Fixture
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> element;
    QSharedPointer<SkinElementLogicBlock> block;

    // A constructor template cannot be given its type explicitly, so the pointer argument carries
    // it. Callers pass a cast null pointer, which is never read.
    template <typename T> explicit Fixture(T *)
    {
        installLogicVocabulary();
        element = add<T>(model, model->root, QStringLiteral("e"));
    }
    // A block of the property holding expressions with the given values; one block per value.
    QList<ExpressionBlock *> open(SkinElementLogicProperty property, const QStringList &values, bool additive = false)
    {
        // Each call replaces the element's block. Editors from an earlier call stay alive as
        // children of the parent widget until the fixture ends.
        element->logicBlocks.clear();
        block = giveBlock(element, property, values);
        // The mode is set before the editors are built, so they start out with it.
        block->additiveMode = additive;
        QList<ExpressionBlock *> blocks;
        for (const auto &expression : qAsConst(block->expressions))
            blocks << new ExpressionBlock(model, nullptr, expression, property, &parent);
        return blocks;
    }
    // Declared last and so destroyed first: the editors it owns go before the block, element and
    // model they work on.
    QWidget parent;
};

SkinElementRectangle *rectangle(const QSharedPointer<SkinElement> &e)
{
    // The cast is unchecked, so use it only when the fixture was made with a rectangle kind.
    return static_cast<SkinElementRectangle *>(e.data());
}

} // namespace

class TestExpressionBlock : public QObject
{
    Q_OBJECT
private slots:
    // Some tests build a model without the fixture, so the vocabulary is installed here as well.
    void initTestCase() { installLogicVocabulary(); }
    void roundTrip_data();
    void roundTrip();
    void positionEdits();
    void cssPosition();
    void visibleMaybe();
    void numberVariable();
    void splitBorderColourKeepsShownColour();
    void splitCornerRadii();
    void deltaLabel();
    void defaultValueSpinBox();
    void positionConversion();
    void angleConversion();
    void sizeConversion();
    void deleteClicked();
    void filterOrLabel();
    void buttons();
    void dimensions();
    void plainTextCaption();
};

// Values are written exactly as the editors format them, because the test compares text: scaling
// has two decimals, colours have four parts, and "-" marks an empty field. The property travels as
// an int and is cast back in roundTrip().
void TestExpressionBlock::roundTrip_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("position") << int(LogicPropertyPosition) << "120/-";
    QTest::newRow("position both") << int(LogicPropertyPosition) << "-5/30";
    QTest::newRow("size") << int(LogicPropertySize) << "200/-";
    QTest::newRow("scaling") << int(LogicPropertyScaling) << "1.50/1.00";
    QTest::newRow("scaling empty") << int(LogicPropertyScaling) << "-/0.25";
    QTest::newRow("angle") << int(LogicPropertyAngle) << "12.5";
    QTest::newRow("visible") << int(LogicPropertyVisible) << "false";
    QTest::newRow("alpha") << int(LogicPropertyAlpha) << "0.5";
    QTest::newRow("background") << int(LogicPropertyBackgroundColor) << "10/20/30/40";
    QTest::newRow("border colour") << int(LogicPropertyBorderColor) << "1/2/3/255";
    QTest::newRow("border radius") << int(LogicPropertyBorderRadius) << "7";
    QTest::newRow("image border radius") << int(LogicPropertyImageBorderRadius) << "3";
    QTest::newRow("text") << int(LogicPropertyText) << "Hello $(hs)";
    QTest::newRow("text colour") << int(LogicPropertyTextColor) << "255/0/0/128";
    QTest::newRow("cloner repeat") << int(LogicPropertyClonerRepeat) << "3";
    QTest::newRow("external url") << int(LogicPropertyExternalUrl) << "https://example.org/a";
    QTest::newRow("pdf file") << int(LogicPropertyPdfFile) << "doc.pdf";
    QTest::newRow("tab index") << int(LogicPropertyTabIndex) << "4";
    QTest::newRow("css classes") << int(LogicPropertyCssClasses) << "a b";
}

void TestExpressionBlock::roundTrip()
{
    QFETCH(int, property);
    QFETCH(QString, value);
    // A text element is a rectangle kind; the URL, PDF and cloner rows need their own kinds.
    SkinElementLogicProperty p = SkinElementLogicProperty(property);
    // The element kind is picked at run time from the property. Fixture itself is no template, so
    // one pointer can hold either choice.
    std::unique_ptr<Fixture> f;
    if (p == LogicPropertyExternalUrl)
        f.reset(new Fixture(static_cast<SkinElementExternal *>(nullptr)));
    else if (p == LogicPropertyPdfFile)
        f.reset(new Fixture(static_cast<SkinElementPdf *>(nullptr)));
    else if (p == LogicPropertyClonerRepeat)
        f.reset(new Fixture(static_cast<SkinElementCloner *>(nullptr)));
    else if (p == LogicPropertyText || p == LogicPropertyTextColor)
        f.reset(new Fixture(static_cast<SkinElementText *>(nullptr)));
    else
        f.reset(new Fixture(static_cast<SkinElementRectangle *>(nullptr)));
    ExpressionBlock *block = f->open(p, { value }).first();
    QSignalSpy edited(block, &ExpressionBlock::signalEdited);
    QCOMPARE(block->expression->newValue, value); // building writes nothing
    // This reads the widgets and formats the value anew. The text must come out unchanged, and as
    // nothing changed, no edit may be signalled.
    block->newValueEdited();
    QCOMPARE(block->expression->newValue, value);
    QCOMPARE(edited.count(), 0);
}

void TestExpressionBlock::positionEdits()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    ExpressionBlock *block = f.open(LogicPropertyPosition, { "120/-" }).first();
    QCOMPARE(block->spinBox1->text(), QStringLiteral("120"));
    QCOMPARE(block->spinBox2->text(), QString());
    QSignalSpy edited(block, &ExpressionBlock::signalEdited);
    // The minimum stands for an empty field and is written as "-". Y was empty already, so the
    // result is "-/-".
    block->spinBox1->setValue(block->spinBox1->minimum());
    QCOMPARE(block->expression->newValue, QStringLiteral("-/-"));
    QCOMPARE(edited.count(), 1);

    // Scaling spin boxes at 150 and 100.
    ExpressionBlock *scaling = f.open(LogicPropertyScaling, { "" }).first();
    // The box shows percent while the value holds a factor with two decimals: 150 becomes "1.50".
    scaling->spinBox1->setValue(150);
    scaling->spinBox2->setValue(100);
    QCOMPARE(scaling->expression->newValue, QStringLiteral("1.50/1.00"));

    // Colours as r/g/b/a.
    ExpressionBlock *colour = f.open(LogicPropertyBackgroundColor, { "" }).first();
    colour->colorButton->setColor(QColor(1, 2, 3, 4), false);
    // The signal is emitted by hand to play the user's choice of a colour.
    emit colour->colorButton->signalColorChanged(QColor(1, 2, 3, 4));
    QCOMPARE(colour->expression->newValue, QStringLiteral("1/2/3/4"));
}

void TestExpressionBlock::cssPosition()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    // This must come before open(): the editor picks a line edit for X, and not a spin box, while
    // it is being built.
    f.element->setUseXPosCSS(true);
    ExpressionBlock *block = f.open(LogicPropertyPosition, { "calc(100%|2)/-" }).first();
    QVERIFY(block->lineEdit1);
    // The slash separates X from Y in the stored text, so a division inside calc() is stored as
    // "|" and shown as "/". Writing swaps it back: "calc(1px/3)" is stored as "calc(1px|3)".
    QCOMPARE(block->lineEdit1->text(), QStringLiteral("calc(100%/2)"));
    block->lineEdit1->setText(QStringLiteral("calc(1px/3)"));
    // QLineEdit does not emit editingFinished on setText(), so the end of typing is signalled by
    // hand.
    emit block->lineEdit1->editingFinished();
    QCOMPARE(block->expression->newValue, QStringLiteral("calc(1px|3)/-"));
    block->lineEdit1->clear();
    emit block->lineEdit1->editingFinished();
    QCOMPARE(block->expression->newValue, QStringLiteral("-/-"));
    // A CSS field reports a fixed width of 120 and a height of 0, not the size hint of its line
    // edit.
    QCOMPARE(block->getEdit1Dimensions(), QSize(120, 0));
}

void TestExpressionBlock::visibleMaybe()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    ExpressionBlock *block = f.open(LogicPropertyVisible, { "maybe" }).first();
    // A text that is neither "true" nor "false" shows the first entry, but the stored text stays
    // until the user picks something.
    QCOMPARE(block->trueFalseBox->currentIndex(), 0);
    QCOMPARE(block->expression->newValue, QStringLiteral("maybe"));
    block->trueFalseBox->setCurrentIndex(1);
    QCOMPARE(block->expression->newValue, QStringLiteral("false"));
}

void TestExpressionBlock::numberVariable()
{
    QSharedPointer<SkinModel2> model = newModel();
    SkinVariable *variable = addVariable(model, QStringLiteral("v"), VariableTypeNumber);
    // The block is built from the variable alone; no element takes part.
    QSharedPointer<SkinElementLogicBlock> logic(new SkinElementLogicBlock(variable));
    auto make = [&](const QString &value) {
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(logic.data(), LogicPropertyVariable));
        expression->newValue = value;
        logic->expressions.append(expression);
        // The editor has no parent here, so the caller must own it, hence the unique pointers
        // below.
        return new ExpressionBlock(model, nullptr, expression, LogicPropertyVariable);
    };
    std::unique_ptr<ExpressionBlock> a(make(QStringLiteral("2.5")));
    QCOMPARE(a->numberSpinBox->text(), QStringLiteral("2.50"));
    std::unique_ptr<ExpressionBlock> b(make(QStringLiteral("x")));
    QCOMPARE(b->numberSpinBox->value(), 0.0);
    // Text that is no number shows as 0, and opening the editor must not overwrite it.
    QCOMPARE(b->expression->newValue, QStringLiteral("x"));
    // Digits beyond six significant ones survive.
    a->numberSpinBox->setValue(1234567.5);
    QCOMPARE(a->expression->newValue, QStringLiteral("1234567.5"));
    a->numberSpinBox->setValue(1000000);
    // A round million comes out in the shorter exponent form, five characters against seven, while
    // 1234567.5 keeps its digits. Code that reads the value must therefore accept exponents.
    QCOMPARE(a->expression->newValue, QStringLiteral("1e+06"));
    a->numberSpinBox->setValue(0.5);
    QCOMPARE(a->expression->newValue, QStringLiteral("0.5"));
}

void TestExpressionBlock::splitBorderColourKeepsShownColour()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    rectangle(f.element)->splitBorderColor = true;
    ExpressionBlock *block = f.open(LogicPropertyBorderColor, { "9/8/7/255" }).first();
    // The value decides how the editor opens: one colour gives the single mode even though the
    // element has split borders.
    QVERIFY(!block->borderColorEdit->splitValueMode());
    // isVisibleTo() tells whether the button would show if the block did, so no window has to be
    // opened.
    QVERIFY(!block->borderColorEdit->toggleButton->isVisibleTo(block));
    block->borderColorEdit->singleColorButton->setColor(QColor(1, 2, 3), false);
    emit block->borderColorEdit->singleColorButton->signalColorChanged(QColor(1, 2, 3));
    // With split borders the value needs four parts, so the single colour is repeated for each
    // side. The alpha of 255 comes from the opaque QColor.
    QCOMPARE(block->expression->newValue, QStringLiteral("1/2/3/255|1/2/3/255|1/2/3/255|1/2/3/255"));

    // Opened with four colours, it writes the four it shows.
    ExpressionBlock *split = f.open(LogicPropertyBorderColor, { "1/1/1/255|2/2/2/255|3/3/3/255|4/4/4/255" }).first();
    QVERIFY(split->borderColorEdit->splitValueMode());
    split->newValueEdited();
    QCOMPARE(split->expression->newValue, QStringLiteral("1/1/1/255|2/2/2/255|3/3/3/255|4/4/4/255"));

    // Without the split flag the single colour is written.
    rectangle(f.element)->splitBorderColor = false;
    split->newValueEdited();
    // The text now comes from the single colour button, which holds opaque black here, and not
    // from the four split colours.
    QCOMPARE(split->expression->newValue, QStringLiteral("0/0/0/255"));
}

void TestExpressionBlock::splitCornerRadii()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    rectangle(f.element)->splitBorderRadius = true;
    ExpressionBlock *block = f.open(LogicPropertyBorderRadius, { "1|2|3|4" }).first();
    QVERIFY(block->cornerRadiusEdit->splitValueMode());
    // The index counts from 0, so index 2 is the third radius, 3.
    QCOMPARE(block->cornerRadiusEdit->splitValue(2), QVariant(3));
    block->newValueEdited();
    QCOMPARE(block->expression->newValue, QStringLiteral("1|2|3|4"));
    ExpressionBlock *single = f.open(LogicPropertyBorderRadius, { "12" }).first();
    single->cornerRadiusEdit->singleSpinBox->setValue(5);
    // As with the border colours, one radius fills the four corners: 5 becomes "5|5|5|5".
    QCOMPARE(single->expression->newValue, QStringLiteral("5|5|5|5"));
    QCOMPARE(single->cornerRadiusEdit->singleSpinBox->maximum(), 999);
}

void TestExpressionBlock::deltaLabel()
{
    DeltaLabel label(QStringLiteral("Angle:"));
    QCOMPARE(label.text(), QStringLiteral("Angle:"));
    label.setUseDelta(true);
    // The capital delta marks a value as relative to the element's own. It is put in front of the
    // caption for display, and switching it off gives the plain caption back.
    QCOMPARE(label.text(), QString(QChar(0x0394)) + QStringLiteral("Angle:"));
    label.setUseDelta(false);
    QCOMPARE(label.text(), QStringLiteral("Angle:"));
    QCOMPARE(label.textFormat(), Qt::PlainText);
}

void TestExpressionBlock::defaultValueSpinBox()
{
    DefaultValueSpinBox spin;
    spin.setDecimals(0);
    spin.setRange(0, 10000);
    // The box lowers the requested minimum by one step, from 0 to -1, and keeps that extra value
    // as the mark for "empty".
    QCOMPARE(spin.minimum(), -1.0);
    QCOMPARE(spin.maximum(), 10000.0);
    spin.setValue(-1);
    QCOMPARE(spin.text(), QString());
    QVERIFY(!spin.toolTip().isEmpty());
    spin.setAllowEmptyMode(false);
    // The value is still -1. Only its display changes, because without the empty mode it is an
    // ordinary number.
    QCOMPARE(spin.text(), QStringLiteral("-1"));
    QVERIFY(spin.toolTip().isEmpty());
    spin.setAllowEmptyMode(true);
    QString empty;
    int pos = 0;
    // validate() takes both arguments by reference, so they have to be variables. Empty text is
    // acceptable only while the empty mode is on.
    QCOMPARE(spin.validate(empty, pos), QValidator::Acceptable);
    QCOMPARE(spin.valueFromText(QString()), -1.0);
    spin.setAllowEmptyMode(false);
    QVERIFY(spin.validate(empty, pos) != QValidator::Acceptable);
    QCOMPARE(spin.valueFromText(QStringLiteral("12")), 12.0);
}

void TestExpressionBlock::positionConversion()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    f.element->setDx(40);
    f.element->setDy(10);
    QList<ExpressionBlock *> blocks = f.open(LogicPropertyPosition, { "100/-", "-/-" });
    // The first argument turns on relative values and the second asks for the shown value to be
    // converted. X becomes 100 - 40 = 60.
    blocks.at(0)->setLogicMode(true, true);
    QCOMPARE(blocks.at(0)->spinBox1->value(), 60.0);
    QCOMPARE(blocks.at(0)->valueLabel1->text(), QString(QChar(0x0394)) + QStringLiteral("X:"));
    blocks.at(0)->setLogicMode(false, true);
    QCOMPARE(blocks.at(0)->spinBox1->value(), 100.0);
    // X returns to 60 + 40 = 100. The empty Y first became 0 - 10 = -10 and then -10 + 10 = 0, so
    // it is written as "0" and no longer as "-".
    QCOMPARE(blocks.at(0)->expression->newValue, QStringLiteral("100/0"));
    // An empty field converts as 0.
    blocks.at(1)->setLogicMode(true, true);
    QCOMPARE(blocks.at(1)->spinBox1->value(), -40.0);
    QCOMPARE(blocks.at(1)->expression->newValue, QStringLiteral("-40/-10"));
    // The same mode again does nothing.
    blocks.at(1)->setLogicMode(true, true);
    // Converting a second time would subtract the 40 again and give -80.
    QCOMPARE(blocks.at(1)->spinBox1->value(), -40.0);
}

void TestExpressionBlock::angleConversion()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    f.element->angle = 30;
    ExpressionBlock *block = f.open(LogicPropertyAngle, { "90" }).first();
    block->setLogicMode(true, true);
    // The element's angle of 30 is taken off, 90 - 30 = 60, and added again on the way back.
    QCOMPARE(block->numberSpinBox->value(), 60.0);
    block->setLogicMode(false, true);
    QCOMPARE(block->numberSpinBox->value(), 90.0);
    // Without conversion the number stays 90 and is just read as relative from now on.
    block->setLogicMode(true, false);
    QCOMPARE(block->numberSpinBox->value(), 90.0);
}

void TestExpressionBlock::sizeConversion()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    auto *box = static_cast<SkinElementResizable *>(f.element.data());
    box->width = 200;
    box->height = 50;
    QList<ExpressionBlock *> blocks = f.open(LogicPropertySize, { "-/60", "0/0" });
    ExpressionBlock *block = blocks.at(0);
    // An absolute size starts at 0, so the minimum is the empty mark, -1.
    QCOMPARE(block->spinBox1->minimum(), -1.0);
    block->setLogicMode(true, true);
    QCOMPARE(block->spinBox1->value(), -200.0); // empty counts as 0
    QCOMPARE(block->spinBox2->value(), 10.0);
    // A relative size may shrink the element, so the range has to reach below zero. With the old
    // minimum of -1 the box could not hold -200.
    QCOMPARE(block->spinBox1->minimum(), -10000.0);
    block->setLogicMode(false, true);
    QCOMPARE(block->spinBox1->minimum(), -1.0);
    QCOMPARE(block->spinBox1->value(), 0.0);
    // The width goes from -200 + 200 to 0 and the height from 10 + 50 to 60. The field that was
    // empty at first is now a real 0.
    QCOMPARE(block->expression->newValue, QStringLiteral("0/60"));

    // A width of 0 stays 0 through both switches; only an empty field writes "-".
    ExpressionBlock *zero = blocks.at(1);
    // The width runs 0, -200, 0 and the height 0, -50, 0. Neither result may be mistaken for the
    // empty mark.
    zero->setLogicMode(true, true);
    zero->setLogicMode(false, true);
    QCOMPARE(zero->expression->newValue, QStringLiteral("0/0"));
}

void TestExpressionBlock::deleteClicked()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    ExpressionBlock *only = f.open(LogicPropertyAlpha, { "0.5" }).first();
    QSignalSpy deleted(only, &ExpressionBlock::signalDeleted);
    {
        // The inner scope ends the recorder before the deletion below, which must do its work
        // without asking.
        ModalRecorder recorder;
        // With false, the last expression is refused with a warning and nothing is removed.
        only->deleteClicked(false);
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes.at(0).text, QStringLiteral("You cannot delete the last expression in a logic block!"));
        QCOMPARE(recorder.boxes.at(0).icon, QMessageBox::Warning);
    }
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(f.block->expressions.size(), 1);
    // With true, the check for the last expression is passed over: the expression leaves the block
    // and signalDeleted is emitted.
    only->deleteClicked(true);
    QCOMPARE(deleted.count(), 1);
    QVERIFY(f.block->expressions.isEmpty());

    // The filter's own text.
    QList<QSharedPointer<SkinElementLogicExpression>> filter;
    // A filter expression is given a pointer to the very list it is stored in. The list must
    // outlive the editor, and it does so here because it is declared first.
    filter.append(QSharedPointer<SkinElementLogicExpression>(new SkinElementLogicExpression(&filter, f.element)));
    ExpressionBlock filterBlock(f.model, nullptr, filter.first(), SkinElementLogicProperty(100));
    ModalRecorder recorder;
    filterBlock.deleteClicked(false);
    QCOMPARE(recorder.boxes.at(0).text, QStringLiteral("You cannot delete the last expression in an action filter!"));
    // No up button is created for a filter expression, so code that handles both kinds must allow
    // for a null pointer.
    QVERIFY(!filterBlock.moveUpButton);
}

void TestExpressionBlock::filterOrLabel()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    QList<QSharedPointer<SkinElementLogicExpression>> filter;
    for (int i = 0; i < 2; ++i)
        filter.append(QSharedPointer<SkinElementLogicExpression>(new SkinElementLogicExpression(&filter, f.element)));
    QWidget parent;
    auto *first = new ExpressionBlock(f.model, nullptr, filter.at(0), SkinElementLogicProperty(100), &parent);
    auto *second = new ExpressionBlock(f.model, nullptr, filter.at(1), SkinElementLogicProperty(100), &parent);
    // isVisible() is true only when the parents are shown too, so the label check needs the shown
    // parent.
    parent.show();
    // The label joins an expression to the one before it, so the first expression has none.
    QVERIFY(!first->orLabel);
    QVERIFY(second->orLabel && second->orLabel->isVisible());
    QCOMPARE(second->orLabel->text(), QStringLiteral("or"));
    // Two expressions exist, so deleting one is allowed even with false. The second then moves to
    // the front, and showOrLabel() hides its label without removing the object.
    first->deleteClicked(false);
    second->showOrLabel();
    QVERIFY(!second->orLabel->isVisible());
    QCOMPARE(second->expression->newValue, QString()); // a filter expression has no value
}

void TestExpressionBlock::buttons()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    QList<ExpressionBlock *> blocks = f.open(LogicPropertyAlpha, { "0.1", "0.2", "0.3" });
    f.parent.show();
    // The buttons depend on an expression's place in the block, so they are updated after the
    // three editors exist. The first cannot move up, the last cannot move down, and the middle one
    // can do both.
    for (ExpressionBlock *block : blocks)
        block->updateButtons();
    QVERIFY(!blocks.at(0)->moveUpButton->isVisible());
    QVERIFY(blocks.at(0)->moveDownButton->isVisible());
    QVERIFY(blocks.at(1)->moveUpButton->isVisible() && blocks.at(1)->moveDownButton->isVisible());
    QVERIFY(blocks.at(2)->moveUpButton->isVisible());
    QVERIFY(!blocks.at(2)->moveDownButton->isVisible());
    QSignalSpy up(blocks.at(1), &ExpressionBlock::signalMoveUp);
    QSignalSpy down(blocks.at(1), &ExpressionBlock::signalMoveDown);
    blocks.at(1)->moveUpButton->click();
    blocks.at(1)->moveDownButton->click();
    QCOMPARE(up.count(), 1);
    QCOMPARE(down.count(), 1);
    // The signal passes the block itself, so a receiver can tell which expression to move.
    QCOMPARE(up.at(0).at(0).value<ExpressionBlock *>(), blocks.at(1));
}

void TestExpressionBlock::dimensions()
{
    Fixture f(static_cast<SkinElementRectangle *>(nullptr));
    ExpressionBlock *position = f.open(LogicPropertyPosition, { "1/2" }).first();
    // The reported size is the size hint of the widget that the property uses, here one spin box
    // for each field.
    QCOMPARE(position->getEdit1Dimensions(), position->spinBox1->sizeHint());
    QCOMPARE(position->getEdit2Dimensions(), position->spinBox2->sizeHint());
    ExpressionBlock *alpha = f.open(LogicPropertyAlpha, { "1" }).first();
    QCOMPARE(alpha->getEdit1Dimensions(), alpha->numberSpinBox->sizeHint());
    // Alpha has a single field, so the second size is the invalid QSize().
    QCOMPARE(alpha->getEdit2Dimensions(), QSize());
    ExpressionBlock *visible = f.open(LogicPropertyVisible, { "true" }).first();
    QCOMPARE(visible->getEdit1Dimensions(), visible->trueFalseBox->sizeHint());
    ExpressionBlock *colour = f.open(LogicPropertyBackgroundColor, { "1/2/3/4" }).first();
    QCOMPARE(colour->getEdit1Dimensions(), colour->colorButton->sizeHint());
    ExpressionBlock *css = f.open(LogicPropertyCssClasses, { "a" }).first();
    QCOMPARE(css->getEdit1Dimensions(), css->lineEdit1->sizeHint());
    ExpressionBlock *radius = f.open(LogicPropertyBorderRadius, { "1" }).first();
    // The corner radius editor reports no size of its own, even for its first field.
    QCOMPARE(radius->getEdit1Dimensions(), QSize());
}

void TestExpressionBlock::plainTextCaption()
{
    QSharedPointer<SkinModel2> model = newModel();
    // The name contains markup on purpose: the caption must show the tags as typed and not as bold
    // text.
    SkinVariable *variable = addVariable(model, QStringLiteral("<b>v</b>"), VariableTypeText);
    QSharedPointer<SkinElementLogicBlock> logic(new SkinElementLogicBlock(variable));
    QSharedPointer<SkinElementLogicExpression> expression(
        new SkinElementLogicExpression(logic.data(), LogicPropertyVariable));
    logic->expressions.append(expression);
    ExpressionBlock block(model, nullptr, expression, LogicPropertyVariable);
    QCOMPARE(block.valueLabel1->text(), QStringLiteral("Variable - <b>v</b>:"));
    QCOMPARE(block.valueLabel1->textFormat(), Qt::PlainText);
    // The expression was given no value, so the field starts with the variable's initial value,
    // which addVariable() sets to "0" by default.
    QCOMPARE(block.lineEdit1->text(), QStringLiteral("0"));

    SkinVariable *spot = addVariable(model, QStringLiteral("spot"), VariableTypeHotspot, QStringLiteral("x"));
    QSharedPointer<SkinElementLogicBlock> spotLogic(new SkinElementLogicBlock(spot));
    QSharedPointer<SkinElementLogicExpression> spotExpression(
        new SkinElementLogicExpression(spotLogic.data(), LogicPropertyVariable));
    spotLogic->expressions.append(spotExpression);
    ExpressionBlock spotBlock(model, nullptr, spotExpression, LogicPropertyVariable);
    // A variable of the hotspot type reports no field size.
    QCOMPARE(spotBlock.getEdit1Dimensions(), QSize());
    spotBlock.newValueEdited();
    // Writing back must keep the variable's initial value "x" and not replace it with an empty
    // text.
    QCOMPARE(spotExpression->newValue, QStringLiteral("x"));
}

QTEST_MAIN(TestExpressionBlock)
#include "tst_expressionblock.moc"
