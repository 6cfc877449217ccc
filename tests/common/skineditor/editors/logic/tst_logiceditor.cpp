// The logic block dialog: its default-value row per property, lifecycle and signals,
// transition, moves, copy and paste (hostile clipboards included), the committed result
// through the skin controller and the generated script.
#include "logictestutil.h"
#include "support/skinroundtrip.h"
#include "support/skinscripttestutil.h"

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogiccondition.h"
#include "config/klvconfigskinelementlogicexpression.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementpdf.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/editors/logic/expressionblock.h"
#include "skineditor/editors/logic/logiceditor.h"
#include "skineditor/editors/logic/logicedittable.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvinfoicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Stands in for the real application in these tests: it reports no main window and records help
// requests where a help page would otherwise open. Its list outlives each test, so a test that
// looks at it has to clear it first.
class LogicTestApplication : public ZvApplication
{
public:
    LogicTestApplication(int &argc, char **argv)
        : ZvApplication(argc, argv)
    {
        // A default-constructed QSettings derives its storage place from the organization and
        // application names, so both are set in the constructor, before any dialog can exist.
        setOrganizationName(QStringLiteral("ZevrinSoftware"));
        setApplicationName(QStringLiteral("Rundivo"));
    }
    QWidget *mainAppWindow() override { return nullptr; }
    // Page and anchor are joined with a bar so that one string holds both. A request for page
    // "skin-logic" with an empty anchor is kept as "skin-logic|".
    void openHelp(QString page, QString anchor) override { helpRequests << page + QLatin1Char('|') + anchor; }
    QStringList helpRequests;
};
// Typed pointer to the application object in main(), which outlives the test run. It gives the
// tests access to helpRequests, which the base class does not declare.
LogicTestApplication *testApp = nullptr;

// Answers every box through the seam: records "title: text" and clicks the button named answer.
struct Boxes
{
    // Stays empty when no message box came up, which several tests use as proof that the user was
    // not asked anything.
    QStringList seen;
    // Caption of the button to press, compared literally. It is read when a box appears, so it may
    // be set after construction but must be set before the action that raises the box.
    QString answer;
    Boxes()
    {
        // The handler captures this, so the object must stay alive while a box can appear. The
        // destructor takes the handler out again, and without that the next box would write into a
        // destroyed list.
        ZvModalSeam::setHandler([this](QDialog *dialog) -> int {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // A dialog that is not a message box is dismissed as rejected and leaves no entry in
            // seen.
            if (!box)
                return QDialog::Rejected;
            seen << box->windowTitle() + QStringLiteral(": ") + box->text();
            for (QAbstractButton *button : box->buttons()) {
                // The click makes the box remember the button as its clickedButton(). The handler
                // returns Ok whatever was pressed, so the return value does not tell "Copy" from
                // "Keep".
                if (button->text() == answer)
                    button->click();
            }
            return QMessageBox::Ok;
        });
    }
    ~Boxes() { ZvModalSeam::setHandler({}); }
};

// Holds one model and one element under test, and opens dialogs on them. The tests declare the
// fixture before the dialogs, so the dialogs are destroyed while model and element still exist.
struct Fixture
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> element;
    Fixture() { installLogicVocabulary(); }
    // Adds an element of type T below the root and remembers it as the element under test. As T
    // fixes the concrete type, the tests may static_cast element to it afterwards.
    template <typename T> QSharedPointer<SkinElement> make()
    {
        element = add<T>(model, model->root, QStringLiteral("e"));
        return element;
    }
    // Opens the dialog either on the fixture's element or on a variable. Passing a variable hands
    // the editor a null element. Without an earlier make() a variable is required, because the
    // line that finds isNew then reads from it.
    std::unique_ptr<LogicEditor> open(SkinElementLogicProperty property, SkinVariable *variable = nullptr)
    {
        // A block counts as new when its owner has none for the property yet. After giveBlock(...,
        // LogicPropertyAlpha, ...) this is false for alpha and still true for position.
        const bool isNew = element ? !element->getLogicBlockForProperty(property) : !variable->logicBlock;
        return std::unique_ptr<LogicEditor>(new LogicEditor(model, variable ? QSharedPointer<SkinElement>() : element,
                                                            variable, property, isNew, nullptr));
    }
};

// Flattens the default-value row to strings that also tell the widget type: a label gives its bare
// text, a line edit "[...]", a plain text edit "{...}", and other widgets their class name. A row
// of "Text:" and "{<b>plain</b>}" thus proves that the markup sits unrendered in a plain text
// edit.
QStringList rowTexts(const LogicEditor &dialog)
{
    QStringList out;
    for (QWidget *widget : dialog.defaultValueWidgets) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            out << label->text();
        else if (auto *line = qobject_cast<QLineEdit *>(widget))
            out << QStringLiteral("[%1]").arg(line->text());
        else if (auto *text = qobject_cast<QPlainTextEdit *>(widget))
            out << QStringLiteral("{%1}").arg(text->toPlainText());
        else
            out << QString::fromLatin1(widget->metaObject()->className());
    }
    return out;
}

// Brings XML into one layout through the external xmllint tool, so two documents can be compared
// without regard to indentation. A failed run returns the tool's error output in place of the
// document, which then shows up in the comparison message.
QString xmllintFormat(const QString &xml)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), { QStringLiteral("--format"), QStringLiteral("-") });
    lint.write(xml.toUtf8());
    // With "-" xmllint reads standard input until it ends. Were the channel left open, the tool
    // would keep waiting and the call below would run into its 30 second limit.
    lint.closeWriteChannel();
    if (!lint.waitForFinished(30000) || lint.exitCode() != 0)
        return QStringLiteral("xmllint failed: ") + QString::fromUtf8(lint.readAllStandardError());
    return QString::fromUtf8(lint.readAllStandardOutput());
}

// Finds a button by its standard role, so the tests do not depend on its caption.
QPushButton *button(LogicEditor &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.buttonBox->button(which);
}

} // namespace

// QTest runs each private slot as a test, except initTestCase, which runs once up front, and the
// _data slots, which supply the rows for the test of the same name. Models are not shared, since
// each test builds its own Fixture, but the clipboard is: a test that pastes must fill it itself
// first.
class TestLogicEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultValueRow_data();
    void defaultValueRow();
    void readOnlyRow();
    void markdownText();
    void newBlock();
    void existingBlockSignals();
    void editKeepsWhatTheReaderDoesNotKnow();
    void cancelLeavesBlock();
    void moves();
    void secondsRound_data();
    void secondsRound();
    void variableBlock();
    void copyMatchesSkinWriter();
    void pasteSameDialog();
    void pasteOtherProperty();
    void pasteTransitionQuestion_data();
    void pasteTransitionQuestion();
    void pasteAdditive();
    void pasteIntoEmptyBlock();
    void pasteCaseAndHostile_data();
    void pasteCaseAndHostile();
    void helpIcon();
    void committedThroughController();
    void generatedScript();
    void fiftyExpressions();
};

void TestLogicEditor::initTestCase()
{
    installLogicVocabulary();
    // QSignalSpy stores signal arguments as QVariant and needs the type registered under the name
    // used in the signal. The tests later take the block out again with
    // value<SkinElementLogicBlockSPtr>().
    qRegisterMetaType<SkinElementLogicBlockSPtr>("SkinElementLogicBlockSPtr");
}

// Each row names a property by its enum number and the kind of owner to build. An empty row list
// means that this kind has no such value: the dialog must still open, with no default-value
// widgets.
void TestLogicEditor::defaultValueRow_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("kind"); // the fitting kind; "hotspot" is of no kind
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("transition"); // enabled, disabled, hidden
    // Whether the dialog offers the selector between absolute and additive values.
    QTest::addColumn<bool>("mode");
    // The test sets the X unit to percent and X to 12.5, which must show two decimals. Y is 7 in
    // its default unit and must show as a whole number.
    QTest::newRow("position") << 0 << "rectangle" << QStringList{ "X:", "12.50", "Y:", "7" } << "enabled" << true;
    QTest::newRow("size") << 1 << "rectangle" << QStringList{ "Width:", "100", "Height:", "20" } << "enabled" << true;
    QTest::newRow("size, no size") << 1 << "hotspot" << QStringList{} << "enabled" << false;
    // The test sets only scaleX, to 1.5, giving "150%". The untouched Y scale has to read "100%".
    QTest::newRow("scaling") << 2 << "rectangle" << QStringList{ "X:", "150%", "Y:", "100%" } << "enabled" << false;
    QTest::newRow("angle") << 3 << "hotspot" << QStringList{ "Angle:", "45.0" } << "enabled" << true;
    QTest::newRow("visible") << 4 << "rectangle" << QStringList{ "Visible:", "true" } << "disabled" << false;
    QTest::newRow("alpha") << 5 << "rectangle" << QStringList{ "Alpha:", "0.500" } << "enabled" << false;
    QTest::newRow("background") << 6 << "rectangle" << QStringList{ "Background Color:", "ZvColorButton" } << "enabled"
                                << false;
    QTest::newRow("background, other") << 6 << "hotspot" << QStringList{} << "enabled" << false;
    QTest::newRow("border colour") << 7 << "rectangle" << QStringList{ "Border Color:", "SplitValuesWidget" }
                                   << "enabled" << false;
    QTest::newRow("border colour, other") << 7 << "hotspot" << QStringList{} << "enabled" << false;
    QTest::newRow("border radius") << 8 << "rectangle" << QStringList{ "Border Radius:", "SplitValuesWidget" }
                                   << "enabled" << false;
    QTest::newRow("image border radius") << 9 << "rectangle"
                                         << QStringList{ "Image Border Radius:", "SplitValuesWidget" } << "enabled"
                                         << false;
    QTest::newRow("image border radius, other") << 9 << "hotspot" << QStringList{} << "enabled" << false;
    QTest::newRow("text") << 10 << "text" << QStringList{ "Text:", "{<b>plain</b>}" } << "disabled" << false;
    QTest::newRow("text, other") << 10 << "rectangle" << QStringList{} << "disabled" << false;
    QTest::newRow("text colour") << 11 << "text" << QStringList{ "Text Color:", "ZvColorButton" } << "enabled" << false;
    QTest::newRow("cloner repeat") << 12 << "cloner" << QStringList{ "Cloner Repeat:", "12.50" } << "disabled" << false;
    QTest::newRow("cloner repeat, other") << 12 << "rectangle" << QStringList{} << "disabled" << false;
    QTest::newRow("external url") << 13 << "external" << QStringList{ "External URL:", "[https://e.org]" } << "disabled"
                                  << false;
    QTest::newRow("external url, other") << 13 << "rectangle" << QStringList{} << "disabled" << false;
    // The variable's name contains tags on purpose: they must appear literally in the label and
    // not turn the name bold.
    QTest::newRow("variable") << 14 << "variable" << QStringList{ "Variable - <b>v</b>:", "[3]" } << "hidden" << true;
    QTest::newRow("pdf") << 15 << "pdf" << QStringList{ "PDF File:", "[a.pdf]" } << "disabled" << false;
    QTest::newRow("pdf, other") << 15 << "rectangle" << QStringList{} << "disabled" << false;
    QTest::newRow("tab index") << 16 << "hotspot" << QStringList{ "Tab Index:", "-1" } << "disabled" << false;
    QTest::newRow("css classes") << 17 << "rectangle" << QStringList{ "CSS Classes:", "[<i>a</i> b]" } << "disabled"
                                 << false;
}

// Builds the owner for the row, opens the dialog and checks three things that depend on the
// property: the default-value widgets, the presence of the mode selector and the state of the
// transition group.
void TestLogicEditor::defaultValueRow()
{
    QFETCH(int, property);
    QFETCH(QString, kind);
    QFETCH(QStringList, row);
    QFETCH(QString, transition);
    QFETCH(bool, mode);
    Fixture f;
    SkinVariable *variable = nullptr;
    if (kind == QLatin1String("rectangle")) {
        f.make<SkinElementRectangle>();
        f.element->setXUnit(ElementUnitPercent);
        f.element->setDx(12.5f);
        f.element->setDy(7);
        f.element->scaleX = 1.5f;
        f.element->alpha = 0.5f;
        f.element->cssClasses = QStringLiteral("<i>a</i> b");
    } else if (kind == QLatin1String("hotspot")) {
        f.make<SkinElementHotspot>();
        f.element->angle = 45;
    } else if (kind == QLatin1String("text")) {
        f.make<SkinElementText>();
        static_cast<SkinElementText *>(f.element.data())->text = QStringLiteral("<b>plain</b>");
    } else if (kind == QLatin1String("cloner")) {
        f.make<SkinElementCloner>();
        auto *cloner = static_cast<SkinElementCloner *>(f.element.data());
        cloner->clonerRepeat = 12.5f;
        cloner->clonerRepeatUnit = ElementUnitPercent;
    } else if (kind == QLatin1String("external")) {
        f.make<SkinElementExternal>();
        static_cast<SkinElementExternal *>(f.element.data())->url = QStringLiteral("https://e.org");
    } else if (kind == QLatin1String("pdf")) {
        f.make<SkinElementPdf>();
        static_cast<SkinElementPdf *>(f.element.data())->pdfFile = QStringLiteral("a.pdf");
    } else {
        // Reached for the kind "variable". No element is made here, so open() takes its variable
        // branch.
        variable = addVariable(f.model, QStringLiteral("<b>v</b>"), VariableTypeNumber, QStringLiteral("3"));
    }
    std::unique_ptr<LogicEditor> dialog = f.open(SkinElementLogicProperty(property), variable);
    // isVisible() is false for children of a window that was not shown, so without this call the
    // visibility check below could not tell a hidden group from a shown one.
    dialog->show();
    QCOMPARE(rowTexts(*dialog), row);
    QCOMPARE(dialog->modeSelector != nullptr, mode);
    // The caption loses its colon when the mode selector is present.
    QCOMPARE(dialog->defaultValueLabel->text(),
             mode ? QStringLiteral("Default Value") : QStringLiteral("Default Value:"));
    // Two checks separate the three states. "hidden" expects a group that is invisible but still
    // enabled, "disabled" one that is visible but greyed out.
    QCOMPARE(dialog->transitionGroup->isVisible(), transition != QLatin1String("hidden"));
    QCOMPARE(dialog->transitionGroup->isEnabled(), transition != QLatin1String("disabled"));
    // QLabel guesses the format by default and would render text that looks like HTML. Labels here
    // can carry names taken from the skin, so each must be set to plain text.
    for (QWidget *widget : dialog->defaultValueWidgets) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
}

// The default-value row only displays the element's values. The split value widget, the colour
// button and the line edit must each refuse editing, since changes belong to the element and not
// to its logic block.
void TestLogicEditor::readOnlyRow()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    auto *rect = static_cast<SkinElementRectangle *>(f.element.data());
    rect->splitBorderColor = true;
    rect->borderColorSplitValues = { Qt::red, Qt::green, Qt::blue, Qt::black };
    std::unique_ptr<LogicEditor> colour = f.open(LogicPropertyBorderColor);
    colour->show();
    // Index 0 of the row is the caption label, index 1 the widget holding the value.
    auto *split = qobject_cast<SplitValuesWidget *>(colour->defaultValueWidgets.at(1));
    QVERIFY(split->splitValueMode());
    // With the toggle hidden the user cannot switch between one colour and four, while the widget
    // still follows the element's own split setting.
    QVERIFY(!split->toggleButton->isVisible());
    QVERIFY(!split->splitColorButtons.at(0)->isEditable());
    // Indexes count from 0, so 2 is the third colour of the list assigned above, blue.
    QCOMPARE(split->splitValue(2).value<QColor>(), QColor(Qt::blue));
    const QByteArray shot = "split border colour";
    // The picture goes to the temporary directory for a person to look at. Nothing in the test
    // depends on it.
    colour->grab().save(QDir::temp().filePath(QStringLiteral("logiceditor-split-border-colour.png")));
    Q_UNUSED(shot);

    std::unique_ptr<LogicEditor> background = f.open(LogicPropertyBackgroundColor);
    QVERIFY(!qobject_cast<ZvColorButton *>(background->defaultValueWidgets.at(1))->isEditable());
    f.element->cssClasses = QStringLiteral("x");
    // The dialog reads the element when it is built, so the class list is set before this one
    // opens.
    std::unique_ptr<LogicEditor> css = f.open(LogicPropertyCssClasses);
    auto *line = qobject_cast<QLineEdit *>(css->defaultValueWidgets.at(1));
    QVERIFY(line->isReadOnly());
    // The read-only field has to be as wide as the edit field of the last expression, so that
    // default and expression values line up in one column.
    QCOMPARE(line->width(), css->lastExprBlock->getEdit1Dimensions().width());
}

// Text that begins with a complete markdown marker is converted to HTML and shown in a rich text
// label; other text goes to a plain text edit. The converted text still comes from the skin, so
// script tags must not survive the conversion.
void TestLogicEditor::markdownText()
{
    Fixture f;
    f.make<SkinElementText>();
    auto *text = static_cast<SkinElementText *>(f.element.data());
    text->text = QStringLiteral("<!-- /markdown -->**a** <script>alert(1)</script>");
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyText);
    // The cast gives null if the dialog chose the plain text edit, so the check below also
    // verifies the choice of widget.
    auto *label = qobject_cast<QLabel *>(dialog->defaultValueWidgets.at(1));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::RichText);
    QVERIFY(label->text().contains(QStringLiteral("<strong>a</strong>")));
    QVERIFY(!label->text().contains(QStringLiteral("<script")));
    // The label keeps a fixed height of 50 pixels and may cut off long text; the tooltip carries
    // the same HTML in full.
    QCOMPARE(label->toolTip(), label->text());
    QCOMPARE(label->height(), 50);

    // A marker without its end is plain text.
    text->text = QStringLiteral("<!-- /markdown **a**");
    std::unique_ptr<LogicEditor> plain = f.open(LogicPropertyText);
    QVERIFY(qobject_cast<QPlainTextEdit *>(plain->defaultValueWidgets.at(1)));
}

// A property without a block opens with one expression and no conditions. OK must refuse that
// state with a warning and keep the dialog open, then hand out the block once a condition is
// there.
void TestLogicEditor::newBlock()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    QCOMPARE(dialog->exprBlocks.size(), 1);
    QCOMPARE(dialog->logicBlock->expressions.size(), 1);
    QVERIFY(dialog->logicBlock->expressions.first()->conditions.isEmpty());
    QVERIFY(!dialog->deleteButton->isEnabled());
    QVERIFY(!dialog->transitionEnabled->isChecked());
    // The block stores milliseconds and the dialog shows seconds with three decimals, so the
    // default of 1000 reads "1.000sec".
    QCOMPARE(dialog->transitionDuration->text(), QStringLiteral("1.000sec"));
    QCOMPARE(dialog->transitionEasing->currentText(), QStringLiteral("Ease"));
    QCOMPARE(dialog->transitionDelay->text(), QStringLiteral("0.000sec"));
    QVERIFY(!dialog->transitionDuration->isEnabled());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Logic Block Settings"));

    QSignalSpy created(dialog.get(), &LogicEditor::signalCreateLogicBlock);
    QSignalSpy modified(dialog.get(), &LogicEditor::signalModifyLogicBlock);
    Boxes boxes;
    button(*dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(boxes.seen, QStringList{ "Warning: This logic block contains expressions without conditions.\nPlease "
                                      "make sure that all expressions have at least one condition!" });
    QCOMPARE(created.count() + modified.count(), 0);
    // 0 is the initial result and also the value of QDialog::Rejected, so this shows that the
    // dialog was not accepted, not that it was closed.
    QCOMPARE(dialog->result(), 0);

    // With a condition, OK creates.
    dialog->exprBlocks.first()->conditionTable->openEditor(0);
    button(*dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(created.count(), 1);
    // Compares pointers: the receiver gets the very object the dialog worked on, not a further
    // copy.
    QCOMPARE(created.at(0).at(0).value<SkinElementLogicBlockSPtr>(), dialog->logicBlock);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The dialog does not attach the new block to the element. That is left to whoever is
    // connected to signalCreateLogicBlock.
    QVERIFY(f.element->logicBlocks.isEmpty());
}

// For an existing block, OK reports a modification and Delete a removal, and neither may set off
// one of the other signals.
void TestLogicEditor::existingBlockSignals()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    giveBlock(f.element, LogicPropertyAlpha, { "0.5" });
    {
        std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
        QVERIFY(dialog->deleteButton->isEnabled());
        QSignalSpy modified(dialog.get(), &LogicEditor::signalModifyLogicBlock);
        QSignalSpy removed(dialog.get(), &LogicEditor::signalRemoveLogicBlock);
        button(*dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(modified.count(), 1);
        QCOMPARE(removed.count(), 0);
        // Compares contents, not pointers, because the dialog works on a copy. With no edits made,
        // the copy must equal the element's block.
        QCOMPARE(*modified.at(0).at(0).value<SkinElementLogicBlockSPtr>(), *f.element->logicBlocks.first());
    }
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    QSignalSpy created(dialog.get(), &LogicEditor::signalCreateLogicBlock);
    QSignalSpy modified(dialog.get(), &LogicEditor::signalModifyLogicBlock);
    QSignalSpy removed(dialog.get(), &LogicEditor::signalRemoveLogicBlock);
    Boxes boxes;
    dialog->deleteButton->click();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(created.count() + modified.count(), 0);
    QVERIFY(boxes.seen.isEmpty());
    // Deleting closes the dialog with the same result as Cancel, so a caller can tell the two
    // apart only by signalRemoveLogicBlock.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

// The dialog edits a copy of the block: keys a newer writer stored in the block, its expressions
// and conditions go along to the block it commits.
void TestLogicEditor::editKeepsWhatTheReaderDoesNotKnow()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    QSharedPointer<SkinElementLogicBlock> block = giveBlock(f.element, LogicPropertyAlpha, { "0.5" });
    QDomDocument file;
    file.appendChild(file.createElement(QStringLiteral("logicblock")));
    {
        KlvConfigSkinElementLogic node(file.documentElement());
        block->saveCfg(&node);
    }
    QDomElement record = file.documentElement();
    QDomElement expression = record.firstChildElement(QStringLiteral("expression"));
    // QDomElement is a handle to a shared node, so although it is passed by value the new child
    // ends up in the document itself.
    const auto addKey = [&file](QDomElement into, const QString &tag) {
        into.appendChild(file.createElement(tag)).appendChild(file.createTextNode(QStringLiteral("1")));
    };
    // One extra key on each of the three levels: the block, its expression and that expression's
    // condition. Each level has to carry its own unknown keys along.
    addKey(record, QStringLiteral("curve"));
    addKey(expression, QStringLiteral("weight"));
    addKey(expression.firstChildElement(QStringLiteral("condition")), QStringLiteral("tolerance"));
    {
        KlvConfigSkinElementLogic node(record);
        // Emptied first so that the expression read back does not end up beside the one already
        // there. The check for a single written expression further down relies on it.
        block->expressions.clear();
        block->loadCfg(&node, true);
    }

    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    QSignalSpy modified(dialog.get(), &LogicEditor::signalModifyLogicBlock);
    button(*dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(modified.count(), 1);
    const SkinElementLogicBlockSPtr committed = modified.at(0).at(0).value<SkinElementLogicBlockSPtr>();
    // A different object proves that the keys were carried over by copying, and not merely present
    // because the element's own block was handed back.
    QVERIFY(committed != block);
    QDomDocument saved;
    saved.appendChild(saved.createElement(QStringLiteral("logicblock")));
    KlvConfigSkinElementLogic written(saved.documentElement());
    committed->saveCfg(&written);
    QCOMPARE(written.readValueString("curve", QString()), QStringLiteral("1"));
    QCOMPARE(written.expressions.size(), 1);
    QCOMPARE(written.expressions.first()->readValueString("weight", QString()), QStringLiteral("1"));
    QCOMPARE(written.expressions.first()->conditions.size(), 1);
    QCOMPARE(written.expressions.first()->conditions.first()->readValueString("tolerance", QString()),
             QStringLiteral("1"));
}

// Whichever way the dialog is dismissed, the element's block must stay as it was and no signal may
// go out.
void TestLogicEditor::cancelLeavesBlock()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    giveBlock(f.element, LogicPropertyPosition, { "10/20", "-/5" });
    // A snapshot by value, taken before any dialog opens. It can serve as a witness only as long
    // as copying a block also duplicates its expressions and does not share them.
    const SkinElementLogicBlock before(*f.element->logicBlocks.first());
    // The button, the Escape key and closing the window reach the dialog by different routes, so
    // each is tried on a freshly opened dialog.
    const QList<std::function<void(LogicEditor &)>> closes = {
        [](LogicEditor &d) { button(d, QDialogButtonBox::Cancel)->click(); },
        [](LogicEditor &d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](LogicEditor &d) { d.close(); },
    };
    for (const auto &close : closes) {
        std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyPosition);
        dialog->show();
        QSignalSpy created(dialog.get(), &LogicEditor::signalCreateLogicBlock);
        QSignalSpy modified(dialog.get(), &LogicEditor::signalModifyLogicBlock);
        QSignalSpy removed(dialog.get(), &LogicEditor::signalRemoveLogicBlock);
        // The edits touch each part of the block: a value, the conditions, the transition, the
        // mode (index 1 is additive) and the list of expressions. A part that was shared instead
        // of copied would show up in the comparison below.
        dialog->exprBlocks.at(0)->spinBox1->setValue(99);
        dialog->exprBlocks.at(1)->conditionTable->openEditor(0);
        dialog->transitionEnabled->setChecked(true);
        dialog->modeSelector->setCurrentIndex(1);
        dialog->addClicked();
        close(*dialog);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(created.count() + modified.count() + removed.count(), 0);
        QCOMPARE(*f.element->logicBlocks.first(), before);
    }
}

void TestLogicEditor::moves()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    giveBlock(f.element, LogicPropertyAlpha, { "0.1", "0.2", "0.3" });
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    dialog->show();
    // Reads the order twice, from the block's expressions and from the widgets in the layout, and
    // returns the values only if both agree. Otherwise the returned text matches no expected
    // order, so the comparison fails with a telling message.
    auto order = [&]() {
        QStringList values;
        for (const auto &expression : dialog->logicBlock->expressions)
            values << expression->newValue;
        QStringList shown;
        for (int i = 0; i < dialog->expressionLayout->count(); ++i) {
            // Layout items that are not expression blocks, such as spacers, give a null cast and
            // are skipped.
            if (auto *block = qobject_cast<ExpressionBlock *>(dialog->expressionLayout->itemAt(i)->widget()))
                shown << block->expression->newValue;
        }
        return values == shown ? values : QStringList{ "widgets and expressions differ" };
    };
    // A copy of the list in its original order. Its indexes keep naming the same widgets after a
    // move: at(2) stays the block with 0.3 wherever it goes.
    QList<ExpressionBlock *> blocks = dialog->exprBlocks;
    QVERIFY(!blocks.at(0)->moveUpButton->isVisible());
    QVERIFY(!blocks.at(2)->moveDownButton->isVisible());
    // Cleared so that the check after the click can only be satisfied by the move itself.
    dialog->edited = false;
    blocks.at(2)->moveUpButton->click();
    QCOMPARE(order(), (QStringList{ "0.1", "0.3", "0.2" }));
    QVERIFY(dialog->edited);
    // 0.2 has become the last block and loses its down button, while 0.3 in the middle gains one.
    // The buttons must follow the position after each move, not the initial order.
    QVERIFY(!blocks.at(1)->moveDownButton->isVisible());
    QVERIFY(blocks.at(2)->moveDownButton->isVisible());
    blocks.at(0)->moveDownButton->click();
    QCOMPARE(order(), (QStringList{ "0.3", "0.1", "0.2" }));
    // 0.1 has moved below 0.3, which makes 0.3 the first block, with nothing above it to swap
    // with.
    QVERIFY(!blocks.at(2)->moveUpButton->isVisible());

    // Removing an expression takes its widget along.
    blocks.at(0)->removeButton->click();
    QCOMPARE(order(), (QStringList{ "0.3", "0.2" }));
    QCOMPARE(dialog->exprBlocks.size(), 2);
}

void TestLogicEditor::secondsRound_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("milliseconds");
    // In double arithmetic 1.001 * 1000 is slightly below 1001, so a plain cast to int would give
    // 1000. The conversion has to round.
    QTest::newRow("1.001 s") << 1.001 << 1001;
    QTest::newRow("0.5 s") << 0.5 << 500;
    QTest::newRow("0.007 s") << 0.007 << 7;
    QTest::newRow("10 s") << 10.0 << 10000;
}

void TestLogicEditor::secondsRound()
{
    QFETCH(double, seconds);
    QFETCH(int, milliseconds);
    Fixture f;
    f.make<SkinElementRectangle>();
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    dialog->transitionEnabled->setChecked(true);
    dialog->transitionDuration->setValue(seconds);
    dialog->transitionDelay->setValue(seconds);
    // The combo box index is stored as the enum value, so the order of the entries must match
    // SkinElementTimingFunction.
    dialog->transitionEasing->setCurrentIndex(5);
    QCOMPARE(dialog->logicBlock->transitionTime, milliseconds);
    QCOMPARE(dialog->logicBlock->transitionDelay, milliseconds);
    QCOMPARE(dialog->logicBlock->transitionTimingFunction, SkinElementTimingFunction(5));
    QVERIFY(dialog->transitionDuration->isEnabled());
}

// A block that belongs to a variable has no element, hence no transition group and no mouse
// triggers. The mode selector depends on the variable's type: a number can be added to, a boolean
// cannot.
void TestLogicEditor::variableBlock()
{
    Fixture f;
    SkinVariable *flag = addVariable(f.model, QStringLiteral("flag"), VariableTypeBoolean, QStringLiteral("true"));
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyVariable, flag);
    dialog->show();
    QVERIFY(!dialog->transitionGroup->isVisible());
    QVERIFY(!dialog->modeSelector);
    QVERIFY(!dialog->exprBlocks.first()->conditionTable->mouseMenu->isEnabled());
    QCOMPARE(dialog->logicBlock->variable, flag);
    dialog->grab().save(QDir::temp().filePath(QStringLiteral("logiceditor-variable.png")));

    SkinVariable *count = addVariable(f.model, QStringLiteral("count"), VariableTypeNumber);
    std::unique_ptr<LogicEditor> number = f.open(LogicPropertyVariable, count);
    QVERIFY(number->modeSelector);
}

// The copied XML must say the same as the block in a saved skin, so that both can be read by the
// same code.
void TestLogicEditor::copyMatchesSkinWriter()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    QSharedPointer<SkinElementLogicBlock> block = giveBlock(f.element, LogicPropertyPosition, { "10/20", "-/5" });
    // The settings and the variable condition make the block richer than the one giveBlock
    // creates, so the comparison also covers the transition, the additive flag and a second kind
    // of trigger.
    block->transitionEnabled = true;
    block->transitionTime = 250;
    block->transitionTimingFunction = TimingFunctionEaseInOut;
    block->additiveMode = true;
    condition(block->expressions.at(1), LogicTriggerVariable, QString())->variableName = QStringLiteral("v");
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyPosition);
    dialog->copyButton->click();
    const QString copied = clipboardText();
    // The clipboard holds a bare fragment without an XML declaration, with the property as the
    // first child of the root.
    QVERIFY(!copied.startsWith(QStringLiteral("<?xml")));
    QVERIFY(copied.startsWith(QStringLiteral("<logicblock>\n  <logicproperty>position</logicproperty>")));

    QDomDocument skin;
    QVERIFY(skin.setContent(savedSkinMembers(f.model).value(QStringLiteral("skin.xml"))));
    // The model holds a single logic block, so the first match is the one that was copied.
    const QDomElement stored = skin.elementsByTagName(QStringLiteral("logicblock")).at(0).toElement();
    QDomDocument alone;
    // The node belongs to the skin's document, so it is imported as a deep copy before it becomes
    // the root of a document of its own.
    alone.appendChild(alone.importNode(stored, true));
    QCOMPARE(xmllintFormat(copied), xmllintFormat(alone.toString(2)));
}

// Pasting appends to the expressions already there. Two copied into a block of two make four, with
// the entry at i + 2 equal to the one at i.
void TestLogicEditor::pasteSameDialog()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    giveBlock(f.element, LogicPropertyAlpha, { "0.2", "0.4" });
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    dialog->copyButton->click();
    Boxes boxes;
    dialog->edited = false;
    dialog->pasteButton->click();
    // The block is pasted back into the dialog it came from, so its transition settings do not
    // differ and there is nothing to ask.
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(dialog->edited);
    QCOMPARE(dialog->exprBlocks.size(), 4);
    QCOMPARE(dialog->logicBlock->expressions.size(), 4);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(*dialog->logicBlock->expressions.at(i + 2), *dialog->logicBlock->expressions.at(i));
    QCOMPARE(dialog->expressionLayout->indexOf(dialog->exprBlocks.last()), 3);
    // The dialog was not shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the button would appear along with it. The second block used to be last and now has
    // others below it.
    QVERIFY(dialog->exprBlocks.at(1)->moveDownButton->isVisibleTo(dialog.get()));
}

// Between different properties only the conditions carry over. The value "33" is an angle and
// means nothing as an alpha, so the pasted expression starts with the element's own alpha, 0.75.
void TestLogicEditor::pasteOtherProperty()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    f.element->alpha = 0.75f;
    QSharedPointer<SkinElement> other = add<SkinElementRectangle>(f.model, f.model->root, QStringLiteral("o"));
    giveBlock(other, LogicPropertyAngle, { "33" });
    {
        // Built directly, because Fixture::open works on the fixture's own element. The inner
        // scope ends this dialog before the other opens, so the clipboard is the only link between
        // them.
        LogicEditor source(f.model, other, nullptr, LogicPropertyAngle, false, nullptr);
        source.copyButton->click();
    }
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    QVERIFY(dialog->pasteButton->isEnabled());
    dialog->pasteButton->click();
    // The empty new expression made way; the pasted one keeps its seeded value.
    QCOMPARE(dialog->logicBlock->expressions.size(), 1);
    QCOMPARE(dialog->logicBlock->expressions.first()->newValue, QStringLiteral("0.75"));
    QCOMPARE(dialog->logicBlock->expressions.first()->conditions.size(), 1);
    QCOMPARE(dialog->logicBlock->expressions.first()->conditions.first()->logicTrigger, LogicTriggerMouseOver);
}

void TestLogicEditor::pasteTransitionQuestion_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("copied");
    QTest::newRow("alpha, copy") << int(LogicPropertyAlpha) << "Copy" << true << true;
    QTest::newRow("alpha, keep") << int(LogicPropertyAlpha) << "Keep" << true << false;
    // These are the properties whose transition group is disabled in defaultValueRow_data. The
    // answer is "Copy" on purpose: if a question did come up, the settings would be taken over and
    // the checks would fail.
    for (int p : { 4, 10, 12, 13, 15, 16, 17 })
        QTest::newRow(qPrintable(QStringLiteral("never asks %1").arg(p))) << p << "Copy" << false << false;
}

// Pastes a block with its own transition settings into a new one. Where the property supports
// transitions the user decides whether to take them over; otherwise the defaults stay without a
// question.
void TestLogicEditor::pasteTransitionQuestion()
{
    QFETCH(int, property);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, copied);
    Fixture f;
    f.make<SkinElementRectangle>();
    QSharedPointer<SkinElement> other = add<SkinElementRectangle>(f.model, f.model->root, QStringLiteral("o"));
    QSharedPointer<SkinElementLogicBlock> source = giveBlock(other, LogicPropertyAlpha, { "0.1" });
    source->transitionEnabled = true;
    source->transitionTime = 2500;
    source->transitionTimingFunction = TimingFunctionLinear;
    source->transitionDelay = 100;
    // The temporary dialog is gone at the end of the statement. Copying does not need it to be
    // shown, and the clipboard keeps the text.
    LogicEditor(f.model, other, nullptr, LogicPropertyAlpha, false, nullptr).slotCopyLogicBlock();

    std::unique_ptr<LogicEditor> dialog = f.open(SkinElementLogicProperty(property));
    Boxes boxes;
    boxes.answer = answer;
    dialog->pasteButton->click();
    QCOMPARE(boxes.seen.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(boxes.seen.first().startsWith(QStringLiteral("Transition Settings: The transition settings")));
    QCOMPARE(dialog->logicBlock->transitionEnabled, copied);
    // If the settings are not taken over, the defaults of a new block remain: 1000 ms duration, no
    // delay and the "Ease" curve.
    QCOMPARE(dialog->logicBlock->transitionTime, copied ? 2500 : 1000);
    QCOMPARE(dialog->logicBlock->transitionDelay, copied ? 100 : 0);
    QCOMPARE(dialog->transitionEasing->currentText(), copied ? QStringLiteral("Linear") : QStringLiteral("Ease"));
}

// An additive block holds offsets from the start value, an absolute one final values. Mixing them
// in one block would give wrong positions, so pasting must first bring the target to the mode of
// the source.
void TestLogicEditor::pasteAdditive()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    f.element->setDx(40);
    QSharedPointer<SkinElement> other = add<SkinElementRectangle>(f.model, f.model->root, QStringLiteral("o"));
    QSharedPointer<SkinElementLogicBlock> source = giveBlock(other, LogicPropertyPosition, { "5/5" });
    source->additiveMode = true;
    LogicEditor(f.model, other, nullptr, LogicPropertyPosition, false, nullptr).slotCopyLogicBlock();

    // Where the mode is offered, the dialog switches first, converting what it holds.
    giveBlock(f.element, LogicPropertyPosition, { "100/-" });
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyPosition);
    dialog->show();
    dialog->grab().save(QDir::temp().filePath(QStringLiteral("logiceditor-position-absolute.png")));
    dialog->pasteButton->click();
    QVERIFY(dialog->logicBlock->additiveMode);
    QCOMPARE(dialog->modeSelector->currentIndex(), 1);
    QCOMPARE(dialog->defaultValueLabel->text(), QStringLiteral("Start Value"));
    // The absolute X of 100 becomes an offset from the element's X of 40, so 100 - 40 = 60. The
    // "-" for Y stands for no value and turns into the offset 0.
    QCOMPARE(dialog->logicBlock->expressions.at(0)->newValue, QStringLiteral("60/0"));
    // The pasted values were offsets already and must not be converted a second time.
    QCOMPARE(dialog->logicBlock->expressions.at(1)->newValue, QStringLiteral("5/5"));
    QVERIFY(dialog->exprBlocks.at(1)->shownMode());
    // Lets pending layout and paint events run, so that the picture shows the dialog after the
    // switch.
    QCoreApplication::processEvents();
    dialog->grab().save(QDir::temp().filePath(QStringLiteral("logiceditor-position-additive.png")));

    // Without the selector the pasted flag is kept as it is.
    std::unique_ptr<LogicEditor> alpha = f.open(LogicPropertyAlpha);
    alpha->pasteButton->click();
    QVERIFY(!alpha->modeSelector);
    // Alpha offers no selector, so there is nothing to switch or convert, and the flag simply
    // arrives with the paste.
    QVERIFY(alpha->logicBlock->additiveMode);
}

// An existing block may have no expressions at all. The dialog does not add one on its own then,
// so lastExprBlock is null and pasting must manage without a block to append after.
void TestLogicEditor::pasteIntoEmptyBlock()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    QSharedPointer<SkinElementLogicBlock> empty(new SkinElementLogicBlock(f.element, LogicPropertyAlpha));
    f.element->logicBlocks.append(empty);
    giveBlock(add<SkinElementRectangle>(f.model, f.model->root, QStringLiteral("o")), LogicPropertyAlpha, { "1" });
    // The last child of the root is the element "o" added in the statement above.
    LogicEditor(f.model, f.model->root->children.last(), nullptr, LogicPropertyAlpha, false, nullptr)
        .slotCopyLogicBlock();
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    QVERIFY(dialog->exprBlocks.isEmpty());
    QVERIFY(!dialog->lastExprBlock);
    dialog->pasteButton->click();
    QCOMPARE(dialog->exprBlocks.size(), 1);
    QCOMPARE(dialog->logicBlock->expressions.first()->newValue, QStringLiteral("1"));
}

// None of these texts may enable the Paste button. They differ in how they fail: by the case of
// the root name, by broken syntax, by sheer size and by depth.
void TestLogicEditor::pasteCaseAndHostile_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("root in other case") << QStringLiteral("<LogicBlock><expression/></LogicBlock>");
    QTest::newRow("not xml") << QStringLiteral("<logicblock><expression>");
    // 20 * 1024 * 1024 gives 20971520 characters, and the closing tag lacks its final bracket. The
    // text is therefore malformed, but a parser would find out only at the very end.
    QTest::newRow("20 MB") << QStringLiteral("<logicblock>") + QString(20 * 1024 * 1024, QLatin1Char('x')) +
                                  QStringLiteral("</logicblock");
    // Well formed, yet a recursive walk over it would go 10000 levels deep.
    QTest::newRow("nesting 10000") << QStringLiteral("<logicblock>") + QStringLiteral("<a>").repeated(10000) +
                                          QStringLiteral("</a>").repeated(10000) + QStringLiteral("</logicblock>");
}

void TestLogicEditor::pasteCaseAndHostile()
{
    QFETCH(QString, text);
    Fixture f;
    f.make<SkinElementRectangle>();
    giveBlock(f.element, LogicPropertyAlpha, { "0.3" });
    // The clipboard is filled before the dialog opens, because the state of the Paste button is
    // checked without any further clipboard change.
    setClipboard(text);
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    QVERIFY(!dialog->pasteButton->isEnabled());
    dialog->slotPasteLogicBlock(); // the clipboard may have changed since the dialog opened
    // A refused paste leaves the block's single expression alone, and no widget is added for it.
    QCOMPARE(dialog->logicBlock->expressions.size(), 1);
    QCOMPARE(dialog->exprBlocks.size(), 1);
}

// The help icon goes through the application's openHelp, which the test application records.
void TestLogicEditor::helpIcon()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    dialog->show();
    testApp->helpRequests.clear();
    QTest::mouseClick(dialog->infoIcon, Qt::LeftButton);
    QCOMPARE(testApp->helpRequests, QStringList{ "skin-logic|" });
    QVERIFY(dialog->infoIcon->toolTip().startsWith(QStringLiteral("See the documentation on logic blocks.")));
}

// Follows an edit from the dialog through the controller into the model and back by undo. The
// dialog itself does not change the element; the slot connected here does.
void TestLogicEditor::committedThroughController()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    giveBlock(f.element, LogicPropertyAlpha, { "0.5" });
    const SkinElementLogicBlock before(*f.element->logicBlocks.first());
    ZvSkinController controller(f.model);
    f.model->selection = { f.element };
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    connect(dialog.get(), &LogicEditor::signalModifyLogicBlock, &controller, &ZvSkinController::slotModifyLogicBlock);
    dialog->exprBlocks.first()->numberSpinBox->setValue(0.25);
    dialog->transitionEnabled->setChecked(true);
    dialog->transitionDuration->setValue(0.5);
    // Three changes in the dialog, to the value, the transition switch and its duration, must
    // reach the undo stack as a single command with this name.
    checkSkinUndoRoundTrip(f.model, controller.undoStack, [&]() { button(*dialog, QDialogButtonBox::Ok)->click(); }, 1,
                           { QStringLiteral("Modify Logic Block") });
    // A failed check inside a helper returns only from the helper. Without this test the function
    // would go on and compare a model in an unknown state.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f.element->getLogicBlockForProperty(LogicPropertyAlpha)->expressions.first()->newValue,
             QStringLiteral("0.25"));
    controller.undoStack->undo();
    // One undo must bring back the transition settings as well as the value, so the whole block is
    // compared.
    QCOMPARE(*f.element->getLogicBlockForProperty(LogicPropertyAlpha), before);
}

// Takes a block made in the dialog all the way to the exported script and has the script checked
// for errors.
void TestLogicEditor::generatedScript()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    f.model->root->children.first()->id = QStringLiteral("box");
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyAlpha);
    // Without a condition OK would stop at the warning, and the block would never be created.
    dialog->exprBlocks.first()->conditionTable->openEditor(0);
    dialog->exprBlocks.first()->numberSpinBox->setValue(0.25);
    dialog->transitionEnabled->setChecked(true);
    dialog->transitionDuration->setValue(0.5);
    // Plays the part of the controller: it attaches the block the dialog hands out. The lambda
    // refers to the fixture, which outlives the dialog.
    connect(dialog.get(), &LogicEditor::signalCreateLogicBlock, this,
            [&](SkinElementLogicBlockSPtr block) { f.element->logicBlocks.append(block); });
    button(*dialog, QDialogButtonBox::Ok)->click();
    QCOMPARE(f.element->logicBlocks.size(), 1);
    const QString script = joined(generateScript(f.model.staticCast<Skin>()));
    // The 0.5 seconds entered above are stored as 500 and must appear in the script in
    // milliseconds. On failure only the first 3000 characters are printed.
    QVERIFY2(script.contains(QStringLiteral("500ms")), qPrintable(script.left(3000)));
    const QString error = nodeCheck(script);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Guards against a dialog whose opening time grows too fast with the number of expressions.
void TestLogicEditor::fiftyExpressions()
{
    Fixture f;
    f.make<SkinElementRectangle>();
    QStringList values;
    for (int i = 0; i < 50; ++i)
        values << QStringLiteral("%1/%2").arg(i).arg(i);
    giveBlock(f.element, LogicPropertyPosition, values);
    // The measurement covers building the dialog, showing it and handling the events this causes,
    // since layout work may be put off until then.
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<LogicEditor> dialog = f.open(LogicPropertyPosition);
    dialog->show();
    QCoreApplication::processEvents();
    const qint64 elapsed = timer.elapsed();
    qInfo("a block of 50 expressions opened in %lld ms", elapsed);
    QCOMPARE(dialog->exprBlocks.size(), 50);
    // The limit is wall-clock time, so it also depends on the load of the machine.
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
}

// Written out in place of QTEST_MAIN, which would create a stock application object and not the
// LogicTestApplication the help test relies on.
int main(int argc, char **argv)
{
    // Must come before the test object, because widgets cannot be created without an application.
    LogicTestApplication app(argc, argv);
    testApp = &app;
    TestLogicEditor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logiceditor.moc"
