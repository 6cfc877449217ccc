/*
 * Checks how an edit command for skin elements carries one property from an edited copy to its
 * targets, and how undo, redo, merging and logging behave around it. A test builds a fresh model,
 * adds elements to it, prepares a copy holding new values and pushes the command on a QUndoStack,
 * which runs redo at once. The result is then read from the element's fields or from the
 * serialized record of the whole model. The targets come either from the last constructor argument
 * or, when that is null, from the model's selection, which therefore has to be set before the
 * push.
 */
#include "support/skincontrollertestutil.h"

#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skineditor/controller/modifyelementsundocommand.h"
#include "skineditor/controller/skinelementcopy.h"

#include <QUndoStack>
#include <QtTest>

namespace {

using Code = SkinPropertyCodes::PropertiesElements;

// The skin file's text of one element: every stored field, so a comparison sees them all.
QByteArray recordOf(const QSharedPointer<SkinModel2> &model) { return model->xmlString(nullptr); }

// The colour field a colour code writes.
QColor *colourField(SkinElement *e, int code)
{
    // A cast gives null when the element lacks that group of fields, so a caller may try any code
    // on any element and just test the result. The rectangle cast also succeeds for derived kinds:
    // a scroll area answers 44 and 51 as well as 111 to 113.
    auto *rect = dynamic_cast<SkinElementAbstractRectangle *>(e);
    auto *text = dynamic_cast<SkinElementText *>(e);
    auto *area = dynamic_cast<SkinElementScrollarea *>(e);
    auto *seek = dynamic_cast<SkinElementSeekbar *>(e);
    switch (code) {
    case 44: return rect ? &rect->backgroundColor : nullptr;
    case 51: return rect ? &rect->borderColor : nullptr;
    case 55: return text ? &text->textColor : nullptr;
    case 111: return area ? &area->scrollbarForeground : nullptr;
    case 112: return area ? &area->scrollbarBackground : nullptr;
    case 113: return area ? &area->scrollbarsCorner : nullptr;
    case 174: return seek ? &seek->downloadProgressColor : nullptr;
    case 175: return seek ? &seek->playbackProgressColor : nullptr;
    case 177: return seek ? &seek->playheadColor : nullptr;
    default: return nullptr;
    }
}

// Registers a colour with a single sub-colour whose second part pairs a category with the list of
// element ids. The returned pointer is the same object the model's list holds, so a test can read
// the ids again after a command has run, through second.second.
SkinExternalizedColor *exposeIds(const QSharedPointer<SkinModel2> &model, const QString &title, const QStringList &ids)
{
    auto *colour = new SkinExternalizedColor();
    colour->title = title;
    colour->subColors.append(new SkinSubColor(QColor(Qt::red), qMakePair(ColorCategoryTextBackground, ids)));
    model->externalizedColors.append(colour);
    return colour;
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row. A slot needs no state from an earlier one, because the models and stacks are locals.
class TestModifyElementsUndoCommand : public QObject
{
    Q_OBJECT

private slots:
    void documentGone();
    void logLines();
    void undoRestoresEveryField();
    void codesOfOtherKinds_data();
    void codesOfOtherKinds();
    void colourCodes_data();
    void colourCodes();
    void mediaStatesTravelTogether();
    void idRenamesExposedColours();
    void merging_data();
    void merging();
    void noMergeAcrossClasses();
};

void TestModifyElementsUndoCommand::documentGone()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto text = add<SkinElementText>(model, model->root, QStringLiteral("t"));
    QSharedPointer<SkinElementText> copy(new SkinElementText(model));
    copy->textColor = QColor(Qt::blue);
    QUndoStack stack;
    // The push already applies the edit, which is why the blue colour can be checked directly
    // afterwards. The element is blue from here on, so a later undo that still worked would be
    // visible as a change of colour.
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementTextColor, text));
    QCOMPARE(static_cast<SkinElementText *>(text.data())->textColor, QColor(Qt::blue));
    model.reset(); // the element outlives its document in the command

    // Created only after the push, since constructing and applying a command writes log lines too,
    // as logLines() shows. What is caught here can come only from the undo and redo below.
    UndoLogCatcher log;
    stack.undo();
    // With the document gone, undo neither restores the previous colour nor logs anything. Redo is
    // held to the same rule.
    QCOMPARE(static_cast<SkinElementText *>(text.data())->textColor, QColor(Qt::blue));
    stack.redo();
    QCOMPARE(static_cast<SkinElementText *>(text.data())->textColor, QColor(Qt::blue));
    QVERIFY(UndoLogCatcher::lines().isEmpty());
}

void TestModifyElementsUndoCommand::logLines()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto text = add<SkinElementText>(model, model->root, QStringLiteral("t"));
    UndoLogCatcher log;
    QUndoStack stack;
    // The element serves as its own copy, so the edit brings no new value and just the log output
    // matters. The plain number 24 must show up again at the end of each line.
    stack.push(new ModifyElementsUndoCommand(model, text, Code(24), text));
    stack.undo();
    const QStringList lines = UndoLogCatcher::lines();
    QCOMPARE(lines.size(), 3); // constructor, redo, undo
    const QStringList operations = { QStringLiteral("ModifyElementsUndoCommand("), QStringLiteral("::redo()"),
                                     QStringLiteral("::undo()") };
    // Pairs line i with operation i, so the order is tested along with the text: construction
    // first, then the redo made by the push, then the undo. The doubled blanks in the prefix and
    // the suffix are part of the expected text.
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines.at(i).startsWith(QLatin1String("SkinUndoLog:  ")), qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i).contains(operations.at(i)), qPrintable(lines.at(i)));
        QVERIFY2(lines.at(i).endsWith(QLatin1String("  | Modified Property:  24")), qPrintable(lines.at(i)));
    }
}

void TestModifyElementsUndoCommand::undoRestoresEveryField()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto text = add<SkinElementText>(model, model->root, QStringLiteral("text"));
    auto image = add<SkinElementImage>(model, model->root, QStringLiteral("image"));
    auto *t = static_cast<SkinElementText *>(text.data());
    t->textColor = QColor(10, 20, 30);
    t->text = QStringLiteral("hello");
    t->alpha = 0.5f;
    // The image has no text colour but is selected as well. The command has to record it all the
    // same, because its id is changed further down and undo must bring it back.
    model->selection = { text, image };
    const QByteArray before = recordOf(model);

    // Starts as a full copy of the target and then differs in two fields. The code names the text
    // colour alone, so the target turns blue while its text stays "hello".
    QSharedPointer<SkinElementText> copy(new SkinElementText(*t));
    copy->textColor = QColor(Qt::blue);
    copy->text = QStringLiteral("not copied");
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementTextColor, QSharedPointer<SkinElement>()));
    QCOMPARE(t->textColor, QColor(Qt::blue));
    QCOMPARE(t->text, QStringLiteral("hello"));
    const QByteArray after = recordOf(model);

    // Fields the edit did not touch come back too.
    t->alpha = 0.25f;
    // Undo puts back the complete state recorded before the edit, not just the colour: alpha
    // returns from 0.25 to 0.5 and the id to "image". Redo then starts from that state, so it must
    // give exactly the record taken after the push, without these two later changes.
    image->id = QStringLiteral("renamed meanwhile");
    stack.undo();
    QCOMPARE(recordOf(model), before);
    stack.redo();
    QCOMPARE(recordOf(model), after);
}

void TestModifyElementsUndoCommand::codesOfOtherKinds_data()
{
    // Codes are plain integers here and are cast to the enum in the test, which also permits a
    // code that stands for no field, as in the last row.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind"); // 0 image, 1 rectangle, 2 text
    QTest::newRow("text colour on an image") << 55 << 0;
    QTest::newRow("text colour on a rectangle") << 55 << 1;
    QTest::newRow("background on an image") << 44 << 0;
    QTest::newRow("scroll bar on a text") << 111 << 2;
    QTest::newRow("seek bar playhead on a rectangle") << 177 << 1;
    QTest::newRow("SVG state on a text") << 77 << 2;
    QTest::newRow("Lottie data on a rectangle") << 191 << 1;
    QTest::newRow("code without a field") << 65 << 2;
}

void TestModifyElementsUndoCommand::codesOfOtherKinds()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> target = kind == 0 ? add<SkinElementImage>(model, model->root, QStringLiteral("x"))
                                         : kind == 1
                                             ? add<SkinElementRectangle>(model, model->root, QStringLiteral("x"))
                                             : add<SkinElementText>(model, model->root, QStringLiteral("x"));
    const QByteArray before = recordOf(model);
    // A copy of every kind that any of these codes reads, all with changed values.
    const QList<QSharedPointer<SkinElement>> copies = { QSharedPointer<SkinElement>(new SkinElementText(model)),
                                                        QSharedPointer<SkinElement>(new SkinElementScrollarea(model)),
                                                        QSharedPointer<SkinElement>(new SkinElementSeekbar(model)),
                                                        QSharedPointer<SkinElement>(new SkinElementSvg(model)),
                                                        QSharedPointer<SkinElement>(new SkinElementLottie(model)) };
    static_cast<SkinElementText *>(copies[0].data())->textColor = QColor(Qt::green);
    static_cast<SkinElementText *>(copies[0].data())->backgroundColor = QColor(Qt::green);
    static_cast<SkinElementScrollarea *>(copies[1].data())->scrollbarForeground = QColor(Qt::green);
    static_cast<SkinElementSeekbar *>(copies[2].data())->playheadColor = QColor(Qt::green);
    static_cast<SkinElementSvg *>(copies[3].data())->normalSvg = "<svg/>";
    static_cast<SkinElementLottie *>(copies[4].data())->animationData = "{}";
    // Each copy is offered to the target in turn, and the record must stay the same after every
    // push. There is no undo between rounds; an ignored edit leaves the target as it was, so the
    // next copy meets the same start.
    for (const QSharedPointer<SkinElement> &copy : copies) {
        // Only copies of a different kind are of interest. For a text target the text copy is
        // skipped and four remain; for an image or a rectangle all five are tried.
        if (copy->elementType() == target->elementType())
            continue;
        QUndoStack stack;
        stack.push(new ModifyElementsUndoCommand(model, copy, Code(code), target));
        QCOMPARE(recordOf(model), before);
    }
}

void TestModifyElementsUndoCommand::colourCodes_data()
{
    // The rows cover every code known to colourField() at least once. Codes 44 and 51 also run on
    // a scroll area and a PDF, to prove that the fields inherited from the abstract rectangle are
    // reached there.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind"); // 0 rectangle, 1 PDF, 2 text, 3 scroll area, 4 seek bar
    QTest::newRow("44 rectangle") << 44 << 0;
    QTest::newRow("51 PDF") << 51 << 1;
    QTest::newRow("44 scroll area") << 44 << 3;
    QTest::newRow("55 text") << 55 << 2;
    QTest::newRow("111 scroll area") << 111 << 3;
    QTest::newRow("112 scroll area") << 112 << 3;
    QTest::newRow("113 scroll area") << 113 << 3;
    QTest::newRow("174 seek bar") << 174 << 4;
    QTest::newRow("175 seek bar") << 175 << 4;
    QTest::newRow("177 seek bar") << 177 << 4;
}

void TestModifyElementsUndoCommand::colourCodes()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> target;
    switch (kind) {
    case 0: target = add<SkinElementRectangle>(model, model->root, QStringLiteral("x")); break;
    case 1: target = add<SkinElementPdf>(model, model->root, QStringLiteral("x")); break;
    case 2: target = add<SkinElementText>(model, model->root, QStringLiteral("x")); break;
    case 3: target = add<SkinElementScrollarea>(model, model->root, QStringLiteral("x")); break;
    default: target = add<SkinElementSeekbar>(model, model->root, QStringLiteral("x")); break;
    }
    const QByteArray before = recordOf(model);
    QSharedPointer<SkinElement> copy = copySkinElement(*target);
    // The alpha of 200 is deliberate in effect: QColor compares alpha too, so an edit that carried
    // over only red, green and blue would fail.
    const QColor orange(255, 128, 0, 200);
    // Paints every colour field the copy has, not just the one under test. With code 111 on a
    // scroll area, fields 44, 51, 111, 112 and 113 of the copy are orange, yet only the scroll bar
    // foreground may reach the target.
    for (int c : { 44, 51, 55, 111, 112, 113, 174, 175, 177 }) {
        if (QColor *field = colourField(copy.data(), c))
            *field = orange;
    }
    QColor *field = colourField(target.data(), code);
    // Stops a row whose kind has no field for its code before the pointer is dereferenced.
    QVERIFY(field);
    const QColor old = *field;

    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, copy, Code(code), target));
    QCOMPARE(*field, orange);
    const QByteArray after = recordOf(model);
    // Nothing but that one field changed.
    *field = old;
    // Resetting the field by hand takes the tested edit out of the record, so any other field the
    // command had altered would still show as a difference. Orange is then put back, so that undo
    // starts from the state the command left.
    QCOMPARE(recordOf(model), before);
    *field = orange;
    stack.undo();
    QCOMPARE(*field, old);
    QCOMPARE(recordOf(model), before);
    stack.redo();
    QCOMPARE(recordOf(model), after);
}

void TestModifyElementsUndoCommand::mediaStatesTravelTogether()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto svgElement = add<SkinElementSvg>(model, model->root, QStringLiteral("svg"));
    auto *svg = static_cast<SkinElementSvg *>(svgElement.data());
    svg->normalSvg = "<svg xmlns='http://www.w3.org/2000/svg'/>";
    svg->overSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='2'/>";
    svg->activeSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='3'/>";
    // All three states start with a file and a preview, so it can be seen which of them the edit
    // clears and which it leaves.
    svg->normalSourceFile = svg->overSourceFile = svg->activeSourceFile = QStringLiteral("/old.svg");
    svg->normalPreview = svg->overPreview = svg->activePreview = QImage(4, 4, QImage::Format_ARGB32);
    const QByteArray before = recordOf(model);

    // This copy has SVG text but neither source files nor previews. Applying its over state must
    // therefore empty the target's file and preview for that state, or they would describe the old
    // picture.
    QSharedPointer<SkinElementSvg> copy(new SkinElementSvg(model));
    copy->normalSvg = copy->overSvg = copy->activeSvg = "<svg xmlns='http://www.w3.org/2000/svg' height='9'/>";
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementSvgOver, svgElement));
    QCOMPARE(svg->overSvg, copy->overSvg);
    QVERIFY(svg->overSourceFile.isEmpty());
    QVERIFY(svg->overPreview.isNull());
    // The other states keep theirs.
    QCOMPARE(svg->normalSourceFile, QStringLiteral("/old.svg"));
    QVERIFY(!svg->activePreview.isNull());
    stack.undo();
    QCOMPARE(recordOf(model), before);
    QCOMPARE(svg->overSourceFile, QStringLiteral("/old.svg"));
    QVERIFY(!svg->overPreview.isNull());

    auto lottieElement = add<SkinElementLottie>(model, model->root, QStringLiteral("lottie"));
    auto *lottie = static_cast<SkinElementLottie *>(lottieElement.data());
    lottie->animationData = "{\"v\":1}";
    lottie->animationSourceFile = QStringLiteral("/old.json");
    QSharedPointer<SkinElementLottie> lottieCopy(new SkinElementLottie(model));
    lottieCopy->animationData = "{\"v\":2}";
    lottieCopy->animationSourceFile = QStringLiteral("/new.json");
    lottieCopy->animationSpeed = 3;
    // Pushing here drops the undone SVG command from the stack, so the undo below concerns the
    // Lottie edit alone. Data and source file move together, while the copy's speed of 3 does not:
    // the target stays at 1.0.
    stack.push(new ModifyElementsUndoCommand(model, lottieCopy, Code::ElementLottieData, lottieElement));
    QCOMPARE(lottie->animationData, QByteArray("{\"v\":2}"));
    QCOMPARE(lottie->animationSourceFile, QStringLiteral("/new.json"));
    QCOMPARE(lottie->animationSpeed, 1.0);
    stack.undo();
    QCOMPARE(lottie->animationData, QByteArray("{\"v\":1}"));
    QCOMPARE(lottie->animationSourceFile, QStringLiteral("/old.json"));
}

void TestModifyElementsUndoCommand::idRenamesExposedColours()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementText>(model, model->root, QStringLiteral("button1"));
    auto b = add<SkinElementText>(model, model->root, QStringLiteral("Button1"));
    // The list holds the old id, the same word in different case, and a "*" entry. Renaming
    // button1 to start must replace the first alone, so the comparison has to respect case.
    SkinExternalizedColor *colour = exposeIds(
        model, QStringLiteral("Brand"), { QStringLiteral("button1"), QStringLiteral("Button1"), QStringLiteral("*") });
    QSharedPointer<SkinElementText> copy(new SkinElementText(model));
    copy->id = QStringLiteral("start");
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementId, a));
    QCOMPARE(a->id, QStringLiteral("start"));
    const QStringList renamed = { QStringLiteral("start"), QStringLiteral("Button1"), QStringLiteral("*") };
    QCOMPARE(colour->subColors.first()->second.second, renamed);
    stack.undo();
    QCOMPARE(a->id, QStringLiteral("button1"));
    const QStringList back = { QStringLiteral("button1"), QStringLiteral("Button1"), QStringLiteral("*") };
    QCOMPARE(colour->subColors.first()->second.second, back);

    // Undo of any other edit, on several targets, leaves the lists alone.
    QSharedPointer<SkinElementText> colourCopy(new SkinElementText(model));
    colourCopy->textColor = QColor(Qt::blue);
    model->selection = { a, b };
    stack.push(new ModifyElementsUndoCommand(model, colourCopy, Code::ElementTextColor, QSharedPointer<SkinElement>()));
    // Changes the list behind the command's back. If undoing a colour edit wrote the id lists
    // back, "other" would be lost; only an edit of the id may touch them.
    colour->subColors.first()->second.second = { QStringLiteral("other") };
    stack.undo();
    QCOMPARE(colour->subColors.first()->second.second, QStringList{ QStringLiteral("other") });
}

void TestModifyElementsUndoCommand::merging_data()
{
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<int>("secondCode");
    QTest::addColumn<bool>("sameOrder");
    // The number of commands expected on the stack after two edits: 1 if the second was merged
    // into the first, 2 if not.
    QTest::addColumn<int>("entries");
    QTest::newRow("mergeable code, same targets") << 44 << 44 << true << 1;
    QTest::newRow("border colour twice") << 51 << 51 << true << 1;
    // Both edits cover the same two elements, but {a, b} followed by {b, a} counts as a different
    // target list and stays separate.
    QTest::newRow("same targets, other order") << 44 << 44 << false << 2;
    QTest::newRow("different codes") << 44 << 51 << true << 2;
    QTest::newRow("code outside the mergeable set") << 111 << 111 << true << 2;
    QTest::newRow("SVG state") << 77 << 77 << true << 2;
}

void TestModifyElementsUndoCommand::merging()
{
    QFETCH(int, firstCode);
    QFETCH(int, secondCode);
    QFETCH(bool, sameOrder);
    QFETCH(int, entries);
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementScrollarea>(model, model->root, QStringLiteral("a"));
    auto b = add<SkinElementScrollarea>(model, model->root, QStringLiteral("b"));
    auto *sa = static_cast<SkinElementScrollarea *>(a.data());
    // Taken before any edit, as the value a merged undo must return to. For codes 111 and 77 this
    // reads the border colour, which does no harm, since rows expecting two entries never compare
    // it.
    const QColor start = firstCode == 44 ? sa->backgroundColor : sa->borderColor;
    QUndoStack stack;
    // Gives three fields the same colour and lets the code choose which one is applied. The
    // selection is set before the push because the null target makes the command work on it.
    auto edit = [&](int code, const QColor &color, const QList<QSharedPointer<SkinElement>> &selection) {
        QSharedPointer<SkinElementScrollarea> copy(new SkinElementScrollarea(*sa));
        copy->backgroundColor = copy->borderColor = copy->scrollbarForeground = color;
        model->selection = selection;
        stack.push(new ModifyElementsUndoCommand(model, copy, SkinPropertyCodes::PropertiesElements(code),
                                                 QSharedPointer<SkinElement>()));
    };
    edit(firstCode, QColor(1, 1, 1, 10), { a, b });
    edit(secondCode, QColor(2, 2, 2, 20),
         sameOrder ? QList<QSharedPointer<SkinElement>>{ a, b } : QList<QSharedPointer<SkinElement>>{ b, a });
    QCOMPARE(stack.count(), entries);
    if (entries == 1) {
        QColor &field = firstCode == 44 ? sa->backgroundColor : sa->borderColor;
        // A merged entry spans both edits: one undo goes past the intermediate colour (1, 1, 1,
        // 10) straight to the start, and one redo gives the second colour. The reference reads the
        // live field each time.
        stack.undo();
        QCOMPARE(field, start);
        stack.redo();
        QCOMPARE(field, QColor(2, 2, 2, 20));
    }
}

// A command of another class with the same id is never absorbed.
void TestModifyElementsUndoCommand::noMergeAcrossClasses()
{
    // QUndoStack attempts a merge only when the ids match, and it asks the older command, passing
    // the newer one. The mergeWith() here is thus not the one consulted; ModifyElementsUndoCommand
    // has to refuse by itself, whatever the id says.
    class SameId : public QUndoCommand
    {
    public:
        int id() const override { return 44; }
        bool mergeWith(const QUndoCommand *) override { return true; }
    };
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementRectangle>(model, model->root, QStringLiteral("a"));
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, a, Code::ElementBackgroundColor, a));
    stack.push(new SameId());
    QCOMPARE(stack.count(), 2);
}

// Runs the tests under a QCoreApplication, without a GUI application. QColor and QImage work that
// way, but tests added here cannot use widgets or QPixmap. The moc include below is needed because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestModifyElementsUndoCommand)
#include "tst_modifyelementsundocommand.moc"
