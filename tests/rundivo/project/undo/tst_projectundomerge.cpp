// Which consecutive edits of the project form one undo step, and what that step restores.
#include "support/undotesting.h"

#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/undo/dewobbleundocommand.h"
#include "project/undo/individualtransformundocommand.h"
#include "project/undo/modifycropundocommand.h"
#include "project/undo/modifylevelsundocommand.h"
#include "project/undo/modifymasksundocommand.h"
#include "project/undo/modifyobjectelementundocommand.h"
#include "project/undo/modifyobjectinputundocommand.h"
#include "project/undo/modifyoutputundocommand.h"
#include "project/undo/modifysharpenundocommand.h"
#include "project/undo/modifyviewingparametersundocommand.h"
#include "project/undo/transform3dundocommand.h"
#include "project/undo/zvobjectcrop.h"
#include "project/undo/zvobjectinput.h"
#include "project/undo/zvobjectlevels.h"
#include "project/undo/zvobjectmasks.h"
#include "project/undo/zvobjectsharpen.h"
#include "project/undo/zvviewingparameters.h"

#include <QtTest>

#include <functional>

namespace {

// One edit of a class with a code; value makes consecutive edits differ.
using Edit = std::function<QUndoCommand *(UndoFixture &, int code, int value)>;

// One row of the merge table. Codes are the property codes to try, and merging is the part of them
// expected to join; a code that is missing there must give two steps.
struct UndoClass
{
    QString name;
    // Builds a new command without pushing it; the caller gives it to the stack.
    Edit edit;
    QList<int> codes;
    QList<int> merging;
};

// Sets the quality whatever the code is, so the code can be varied on its own. The index picks the
// output, by default the second one.
QUndoCommand *outputEdit(UndoFixture &f, int code, int value, int index = 1)
{
    RdvConfigObjectOutputItem *item = f.output(index);
    // The edit is made on a deep copy of the item's XML, so the live output stays unchanged until
    // the command is pushed.
    auto *edited = new RdvConfigObjectOutputHtmlCss(item->node.cloneNode(true));
    edited->setQuality(value);
    return new ModifyOutputUndoCommand(f.project, item, edited, ObjectOutputProperty(code));
}

// Works the other way round from the record-based edits: the live element is changed first, and
// the command receives its earlier state and the live element.
QUndoCommand *descriptionEdit(UndoFixture &f, int element, int code, const QString &text)
{
    auto live = f.project->elements[element].staticCast<ZvObjectElementHotspot>();
    // The copy has to be taken before the new text is set; afterwards it would hold the new text
    // and undo would restore nothing.
    const ZvObjectElementSPtr before = live->cloneElement();
    live->description = text;
    return new ModifyObjectElementUndoCommand(f.project, before, live, ObjectElementProperty(code));
}

// Both ends are included: range(1, 5) gives 1 2 3 4 5. With from above to the list is empty.
QList<int> range(int from, int to)
{
    QList<int> list;
    for (int i = from; i <= to; ++i)
        list << i;
    return list;
}

// Builds the table anew on each call. The order must be the same each time, because the test data
// refer to a class by its index.
QList<UndoClass> classes()
{
    QList<UndoClass> list;
    list << UndoClass{ "input",
                       [](UndoFixture &f, int code, int value) -> QUndoCommand * {
                           auto *input = new ZvObjectInput(f.project);
                           // Only the codes up to InputStates change the grid, to 5 columns and
                           // then 6. For the others the column count stays out of the edit.
                           if (code <= InputStates)
                               input->columns = 4 + value;
                           input->sequencePattern = QStringLiteral("'p%1.jpg'").arg(value);
                           input->modelFilename = QStringLiteral("m%1").arg(value);
                           input->basePath = QStringLiteral("/b%1").arg(value);
                           return new ModifyObjectInputUndoCommand(f.project, input, InputProperty(code));
                       },
                       { 1, 2, 3, 4, 7, 8, 9 },
                       { 2, 3, 4 } };
    list << UndoClass{ "crop",
                       [](UndoFixture &f, int code, int value) -> QUndoCommand * {
                           auto *crop = new ZvObjectCrop(f.project);
                           crop->x = value;
                           // The angle moves only when the orientation is the code under test, to
                           // 90 and then 180; otherwise the crop would be turned along with the
                           // property being tried.
                           crop->orientation = code == CropOrientation ? 90 * value : 0;
                           return new ModifyCropUndoCommand(f.project, crop, CropProperty(code));
                       },
                       range(1, 12),
                       { 2, 4, 5, 6, 7 } };
    list << UndoClass{ "levels",
                       [](UndoFixture &f, int code, int value) -> QUndoCommand * {
                           auto *levels = new ZvObjectLevels(f.project);
                           levels->blackPoint = value;
                           return new ModifyLevelsUndoCommand(f.project, levels, LevelsProperty(code));
                       },
                       range(1, 8),
                       { 2, 3, 4, 5, 6, 8 } };
    list << UndoClass{ "sharpen",
                       [](UndoFixture &f, int code, int value) -> QUndoCommand * {
                           auto *sharpen = new ZvObjectSharpen(f.project);
                           sharpen->amount = value;
                           return new ModifySharpenUndoCommand(f.project, sharpen, SharpenProperty(code));
                       },
                       range(1, 5),
                       { 2, 3, 4, 5 } };
    list << UndoClass{ "masks",
                       [](UndoFixture &f, int code, int value) -> QUndoCommand * {
                           auto *masks = new ZvObjectMasks(f.project);
                           masks->feather = value;
                           return new ModifyMasksUndoCommand(f.project, masks, MasksProperty(code));
                       },
                       range(1, 7),
                       { 2 } };
    list << UndoClass{ "3d",
                       [](UndoFixture &f, int code, int value) -> QUndoCommand * {
                           // The value goes into the first argument alone, and each code of this
                           // class is expected to merge.
                           return new Transform3dUndoCommand(f.project, value, 0, 0, 0, 0, 0, 1,
                                                             Transform3DProperty(code));
                       },
                       range(1, 7), range(1, 7) };
    list << UndoClass{ "viewing parameters",
                       [](UndoFixture &f, int code, int value) -> QUndoCommand * {
                           auto *vp = new ZvViewingParameters(f.project);
                           // Two fields get the value, so the record differs between the first and
                           // the second edit in more than one property.
                           vp->startColumn = value;
                           vp->zoomMax = value;
                           return new ModifyViewingParametersUndoCommand(f.project, vp,
                                                                         ViewingParametersProperty(code));
                       },
                       range(1, 21),
                       { 2, 3, 6, 8, 9, 10, 12, 13, 14, 15 } };
    list << UndoClass{ "element",
                       [](UndoFixture &f, int code, int value) {
                           // Every edit goes to the first element, since edits of different
                           // elements are a separate case, tested further down.
                           return descriptionEdit(f, 0, code, QStringLiteral("d%1").arg(value));
                       },
                       { 1, 2, 3, 5, 6, 16, 23, 24, 27, 28, 32 },
                       { 1, 2, 6, 24, 27 } };
    list << UndoClass{ "output",
                       [](UndoFixture &f, int code, int value) { return outputEdit(f, code, 60 + value); },
                       range(1, 76),
                       { 2, 3, 11, 14, 16, 17, 18, 22, 23, 25, 26, 34, 38, 44, 49, 50, 58, 61, 66, 69, 70, 71, 72 } };
    return list;
}

} // namespace

class TestProjectUndoMerge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_scope.reset(new ProjectTestScope);
        initObjectConfigMaps();
    }
    void mergeTable_data();
    void mergeTable();
    void classesNeverMerge();
    void savedStateSeparates();
    void offsets_data();
    void offsets();
    void elementEditsMergePerElement();
    void outputQualityTwice();

private:
    QScopedPointer<ProjectTestScope> m_scope;
};

// One row for each class and code, named like "crop 2", so a failure names the pair and a single
// row can be run by itself. The row carries the index of the class, not the edit function.
void TestProjectUndoMerge::mergeTable_data()
{
    QTest::addColumn<int>("undoClass");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("merges");
    const QList<UndoClass> all = classes();
    for (int i = 0; i < all.size(); ++i) {
        for (int code : all[i].codes)
            QTest::addRow("%s %d", qPrintable(all[i].name), code) << i << code << all[i].merging.contains(code);
    }
}

// Two edits of one code: one step that restores the state before the first, or two steps.
void TestProjectUndoMerge::mergeTable()
{
    QFETCH(int, undoClass);
    QFETCH(int, code);
    QFETCH(bool, merges);
    // Copied by value, because the list returned by classes() is gone at the end of this
    // statement.
    const Edit edit = classes()[undoClass].edit;
    UndoFixture f;
    const QString before = f.text();
    // The push applies the edit at once, so the text taken next is the state between the two
    // edits.
    f.stack.push(edit(f, code, 1));
    const QString middle = f.text();
    f.stack.push(edit(f, code, 2));
    const QString after = f.text();
    // QUndoStack offers a new command to the one on top only if both return the same id other than
    // -1, and the top one may still refuse.
    QCOMPARE(f.stack.count(), merges ? 1 : 2);
    f.stack.undo();
    // A merged step must go back to the state before the first edit. If merging kept the second
    // command's old values, undo would stop at the middle state.
    UNDO_COMPARE_TEXT(f.text(), merges ? before : middle);
    f.stack.redo();
    UNDO_COMPARE_TEXT(f.text(), after);
    // Unwinds what is left, one step or two, so that both cases must end at the untouched project.
    while (f.stack.canUndo())
        f.stack.undo();
    UNDO_COMPARE_TEXT(f.text(), before);
}

void TestProjectUndoMerge::classesNeverMerge()
{
    UndoFixture f;
    auto *sharpen = new ZvObjectSharpen(f.project);
    sharpen->amount = 7;
    // All three edits use the same number, so that only the kind of command tells them apart.
    f.stack.push(new ModifySharpenUndoCommand(f.project, sharpen, SharpenAmount));
    auto *levels = new ZvObjectLevels(f.project);
    levels->blackPoint = 7;
    f.stack.push(new ModifyLevelsUndoCommand(f.project, levels, LevelsBlackPoint));
    auto *crop = new ZvObjectCrop(f.project);
    crop->x = 7;
    f.stack.push(new ModifyCropUndoCommand(f.project, crop, CropKeyboard));
    QCOMPARE(f.stack.count(), 3);
    // Different ids keep the stack from even offering a command to one of another class, so a
    // merge never has to deal with a foreign type.
    const QList<int> ids{ f.stack.command(0)->id(), f.stack.command(1)->id(), f.stack.command(2)->id() };
    QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), 3);
}

void TestProjectUndoMerge::savedStateSeparates()
{
    UndoFixture f;
    auto gamma = [&](double value) {
        auto *levels = new ZvObjectLevels(f.project);
        levels->gamma = value;
        f.stack.push(new ModifyLevelsUndoCommand(f.project, levels, LevelsGamma));
    };
    gamma(1.1);
    // Marks the state after 1.1 as saved. QUndoStack does not merge into the command at the clean
    // state.
    f.stack.setClean();
    const QString saved = f.text();
    gamma(1.2);
    QCOMPARE(f.stack.count(), 2);
    // Joined into one step, undo would jump from 1.2 to the state before 1.1 and the saved state
    // could not be reached again.
    f.stack.undo();
    UNDO_COMPARE_TEXT(f.text(), saved);
    QVERIFY(f.stack.isClean());
}

void TestProjectUndoMerge::offsets_data()
{
    QTest::addColumn<bool>("dewobble");
    QTest::addColumn<bool>("mergeable");
    QTest::addColumn<int>("secondColumn");
    QTest::addColumn<int>("steps");
    // The first edit goes to column 1, so a second column of 1 means the same address and 3
    // another one. One step is expected only if the commands are mergeable and the address is the
    // same.
    for (bool dewobble : { false, true }) {
        const char *kind = dewobble ? "dewobble" : "offset";
        QTest::addRow("%s: mergeable, same image", kind) << dewobble << true << 1 << 1;
        QTest::addRow("%s: mergeable, another image", kind) << dewobble << true << 3 << 2;
        QTest::addRow("%s: not mergeable, same image", kind) << dewobble << false << 1 << 2;
    }
}

// For the dewobble command the "column" stands for the row, its own address.
void TestProjectUndoMerge::offsets()
{
    QFETCH(bool, dewobble);
    QFETCH(bool, mergeable);
    QFETCH(int, secondColumn);
    QFETCH(int, steps);
    // Four rows are needed because the dewobble case uses the address 3 as a row, counted from
    // zero.
    UndoFixture f(8, 4);
    // Hides the different argument orders of the two commands: the address and the value go to
    // different places, the mergeable flag comes last in both.
    auto push = [&](int column, int value) {
        if (dewobble)
            f.stack.push(new DewobbleUndoCommand(f.project, 1, value, 0, 0, 0, 0, 0, column, 0, mergeable));
        else
            f.stack.push(new IndividualTransformUndoCommand(f.project, value, 0, column, 0, 0, mergeable));
    };
    const QString before = f.text();
    push(1, 1);
    push(secondColumn, 2);
    QCOMPARE(f.stack.count(), steps);
    // Several steps or one, the offsets of both edits must be gone at the end.
    while (f.stack.canUndo())
        f.stack.undo();
    UNDO_COMPARE_TEXT(f.text(), before);
}

void TestProjectUndoMerge::elementEditsMergePerElement()
{
    UndoFixture f;
    // Set before the reference text is taken, so this start value belongs to the state that undo
    // has to restore.
    f.project->elements[1].staticCast<ZvObjectElementHotspot>()->description = QStringLiteral("p");
    const QString before = f.text();
    f.stack.push(descriptionEdit(f, 0, ElementDescription, "x"));
    f.stack.push(descriptionEdit(f, 0, ElementDescription, "xy"));
    // Typing "x" and then "xy" into one element is a single step.
    QCOMPARE(f.stack.count(), 1);
    f.stack.push(descriptionEdit(f, 1, ElementDescription, "other"));
    f.stack.push(descriptionEdit(f, 0, ElementDescription, "xyz"));
    // The last edit belongs to the first element again, but the top command is now the one for the
    // second element. Only the top command is asked to merge, so the count goes from 1 to 2 to 3.
    QCOMPARE(f.stack.count(), 3);
    f.stack.undo();
    f.stack.undo();
    f.stack.undo();
    UNDO_COMPARE_TEXT(f.text(), before);
    // The live object is checked as well as the text, since the edits changed the element itself
    // before each command was made.
    QCOMPARE(f.project->elements[0].staticCast<ZvObjectElementHotspot>()->description, QStringLiteral("d"));
}

void TestProjectUndoMerge::outputQualityTwice()
{
    UndoFixture f;
    f.stack.push(outputEdit(f, OutputQuality, 90));
    f.stack.push(outputEdit(f, OutputQuality, 95));
    QCOMPARE(f.stack.count(), 1);
    QCOMPARE(f.output(1)->quality(), 95);
    f.stack.undo();
    // From 81 over 90 to 95 in one step: undo must return to 81, not to 90.
    QCOMPARE(f.output(1)->quality(), 81);
    // Finds the second output through the XML tree and not through the item, to show that the tree
    // was restored too.
    const QDomElement element =
        f.project->config->output->node.toElement().elementsByTagName("htmlcss").at(1).toElement();
    QCOMPARE(element.firstChildElement("quality").text(), QStringLiteral("81"));
    // The item must refer to the very node that is in the tree. With a detached copy, later edits
    // would change the item and never reach the configuration.
    QCOMPARE(f.output(1)->node, QDomNode(element));
    f.stack.redo();
    QCOMPARE(f.output(1)->quality(), 95);
    // A further edit after the undo-redo still finds its item in the list.
    f.stack.push(outputEdit(f, OutputWindowWidth, 50));
    // Another property of the same output, so it forms a step of its own.
    QCOMPARE(f.stack.count(), 2);
}

QTEST_MAIN(TestProjectUndoMerge)
#include "tst_projectundomerge.moc"
