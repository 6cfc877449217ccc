/*
 * Runs the skin controller's element slots against small skins built in memory and checks the
 * resulting elements, undo stack and signals. Doc supplies a ready skin with its controller and
 * stack, placed builds further elements, and the slots work on the selection a test has put into
 * the model. Tools that ask for files reach ChooserRecorder, which stands in for the user in the
 * file dialog; pictures are then read on a pool, so those tests wait for zvSkinPoolRunsPending to
 * reach 0 before they look at the stack. A recorder has to be destroyed before the controller it
 * is attached to, and held modifiers, progress maker and translator are process-wide settings that
 * must be taken back once a test is done with them.
 */
#include "core/zvrun.h"
#include "skineditor/controller/zvskinpoolwait.h"
#include "support/cataloguetesting.h"
#include "support/skincontrollertestutil.h"
#include "support/skinroundtrip.h"

#include "commonwidgets/zvmodalseam.h"
#include "progress/zvprogress.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skineditor/choosers/skineditorfilechooser.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorhost.h"
#include "system/zvheldmodifiers.h"

#include <QFileDialog>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

#include <functional>

#include <sys/stat.h>

namespace {

using Tool = SkinEditorTools::ElementTool;
using ElementPtr = QSharedPointer<SkinElement>;

// Gives null for an element that has no width and height fields of its own, so callers that take
// any element type must test the result. The pointer is borrowed from the shared pointer and lives
// only as long as the element does.
SkinElementResizable *sized(const ElementPtr &e) { return dynamic_cast<SkinElementResizable *>(e.data()); }

// Adds an element of type T under the parent and gives it a position and, if it is resizable, a
// size. The coordinates are those that x() and y() return, not offsets from the parent: D at 110,
// 110 inside C at 100, 100 lies 10 pixels from C's corner.
template <typename T>
ElementPtr placed(const QSharedPointer<SkinModel2> &model, const ElementPtr &parent, const QString &id, float x,
                  float y, float w, float h)
{
    // The element must be under its parent before setX and setY run, because the position is kept
    // relative to the parent.
    ElementPtr e = add<T>(model, parent, id);
    e->setX(x);
    e->setY(y);
    if (SkinElementResizable *r = sized(e)) {
        r->width = w;
        r->height = h;
    }
    return e;
}

// Lists the direct children in tree order, without grandchildren, so one comparison checks both
// membership and order.
QStringList childIds(const ElementPtr &parent)
{
    QStringList ids;
    for (const ElementPtr &child : parent->children)
        ids << child->id;
    return ids;
}

// The controller's window for the file choosers: it answers through the skin editor's file
// dialog, which the modal seam answers with the files (empty cancels), and records what it asked.
struct ChooserRecorder : QObject, ZvSkinEditorHost
{
    // One entry per dialog that was shown, so comparing the whole list also proves how often the
    // controller asked.
    QStringList titles;
    QStringList filters;
    // The files that the next dialog returns. They must share one folder, since the handler sets
    // the dialog's directory from the first file and passes the others by bare name.
    QStringList answer;
    QString folder;
    // A reference to a controller that the test owns; it must outlive this object, whose
    // destructor still uses it. Declaring the recorder after the Doc ensures that.
    ZvSkinController &controller;
    explicit ChooserRecorder(ZvSkinController &controller)
        : controller(controller)
    {
        // The controller becomes a child of this QObject, which makes the recorder the host it
        // asks for files. The destructor has to undo this.
        controller.setParent(this);
        installSkinEditorProgress();
        // The handler takes the place of running the dialog: it gets the finished dialog, fills it
        // in and returns the result code. A dialog that is no file dialog is rejected without
        // being recorded.
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            // Title and filters are noted before the answer is looked at, so a cancelled chooser
            // can still be checked.
            titles << chooser->windowTitle();
            filters << chooser->nameFilters().join(QStringLiteral(";;"));
            if (answer.isEmpty())
                return int(QDialog::Rejected);
            // Several names go into the dialog as one string of quoted names, for example "a.png"
            // "b.png", which is the form its file name field takes for a multiple selection. The
            // quotes also keep names with spaces whole.
            QStringList quoted;
            for (const QString &file : answer)
                quoted << QStringLiteral("\"%1\"").arg(QFileInfo(file).fileName());
            // The directory comes first, since the names selected next are relative to it.
            chooser->setDirectory(QFileInfo(answer.first()).absolutePath());
            chooser->selectFile(quoted.join(QLatin1Char(' ')));
            return int(QDialog::Accepted);
        });
    }
    ~ChooserRecorder() override
    {
        // Without this, ~QObject would delete the controller as a child, although it is a member
        // of a Doc or a local variable and is destroyed there a second time.
        controller.setParent(nullptr);
        // The handler captures this object, so it must not stay installed after it.
        ZvModalSeam::setHandler({});
        // Drops the progress maker too, as the makers set by tests capture their local variables
        // by reference.
        ZvSkinController::setProgressMaker({});
    }
    // The remembered folder is just kept in memory, so no test depends on or changes a stored
    // setting.
    QString lastUsedDirectory() const override { return folder; }
    void setLastUsedDirectory(const QString &directory) override { folder = directory; }
    // The canvas and the side lists have no part in these tests: the host reports the select tool
    // and empty selections.
    int canvasElementState() const override { return 0; }
    SkinEditorTools::ElementTool canvasTool() const override { return SkinEditorTools::ToolSelect; }
    QList<QSharedPointer<SkinElementAction>> selectedActions() const override { return {}; }
    QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override { return {}; }
    QList<QSharedPointer<SkinVariable>> selectedVariables() const override { return {}; }
    QStringList chooseOpenFiles(const QString &caption, const QString &directory, const QString &filter) override
    {
        // Goes through the skin editor's own chooser function instead of returning the answer
        // directly, so that the title and filters seen by the handler are those of the real
        // dialog.
        return chooseSkinEditorFiles(caption, directory, filter);
    }
};

// Writes the bytes as they are, whatever the name says, which is how a "b.png" without a picture
// in it is made. The local QFile closes, and so flushes, when the function returns, before the
// caller can use the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString writePng(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled to give the same file on each run.
    image.fill(Qt::red);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

// The SVG has a view box but no width or height attribute, so the view box is the one source for
// its size. Each arg call replaces both places of its marker: svgOf(24, 24) gives the view box 0 0
// 24 24 and a rectangle of 24 by 24.
QByteArray svgOf(int w, int h)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 %1 %2'>"
                          "<rect width='%1' height='%2' fill='red'/></svg>")
        .arg(w)
        .arg(h)
        .toUtf8();
}

// A skin with a container C (D inside), a rectangle A, an image I, an SVG S and a text T.
struct Doc
{
    // The order of the first three members matters: members are initialised in the order they are
    // declared, the controller needs the model, and the stack pointer is read from the controller.
    QSharedPointer<SkinModel2> model = newModel();
    ZvSkinController controller{ model };
    QUndoStack *stack = controller.undoStack;
    // These pointers keep the elements alive when a command takes them out of the tree, so a test
    // can still read them after a delete.
    ElementPtr c, d, a, i, s, t;
    Doc()
    {
        // The root gets five direct children in this order: C, A, I, S, T. D is in C and doesn't
        // count, which matters to tests that skip the first five children to find new ones.
        c = placed<SkinElementContainer>(model, model->root, "C", 100, 100, 200, 150);
        d = placed<SkinElementRectangle>(model, c, "D", 110, 110, 30, 20);
        a = placed<SkinElementRectangle>(model, model->root, "A", 0, 0, 50, 20);
        i = placed<SkinElementImage>(model, model->root, "I", 300, 10, 30, 20);
        QImage picture(30, 20, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        // The image element gets a picture of its own size, 30 by 20, so that converting it or
        // resetting its size has pixels to work with.
        static_cast<SkinElementImage *>(i.data())->images.first()->setImage(picture);
        s = placed<SkinElementSvg>(model, model->root, "S", 10, 300, 24, 24);
        static_cast<SkinElementSvg *>(s.data())->normalSvg = svgOf(24, 24);
        t = placed<SkinElementText>(model, model->root, "T", 400, 400, 80, 20);
    }
    // Replaces the selection and sets the active element, which is the first selected one unless
    // another is given. An empty list leaves no active element, as value(0) then returns a null
    // pointer.
    void select(const QList<ElementPtr> &elements, const ElementPtr &active = ElementPtr())
    {
        // The old selection is cleared first, so nothing of it remains beside the new list.
        model->deselect();
        model->selection = elements;
        model->setActiveElement(active ? active : elements.value(0));
    }
};

using SkinCall = std::function<void(Doc &)>;

} // namespace

// Lets a test data column hold a function, as addColumn and QFETCH need a metatype for it. The
// macro specialises a Qt template and therefore has to stand outside the unnamed namespace, after
// the alias.
Q_DECLARE_METATYPE(SkinCall)

class TestZvSkinControllerElements : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test; a slot with the suffix _data is not a test but
    // fills the table for its namesake, which then runs once per row. A renamed test therefore
    // needs its _data slot renamed with it.
    void roundTrip_data();
    void roundTrip();
    void groupingTools_data();
    void groupingTools();
    void timerLogicBlock();
    void imageTool();
    void imageReadCancelled();
    void choosersCancelled_data();
    void choosersCancelled();
    void svgAndLottieSizes();
    void toolsWithoutElement();
    void moveAndResize();
    void deleteInTreeOrder();
    void rearrange_data();
    void rearrange();
    void convertOnlyImages();
    void distribute_data();
    void distribute();
    void centre();
    void matchSizes_data();
    void matchSizes();
    void resetSizes();
    void translatedTexts();
};

// One row per slot: the call, its undo entry and text; undo and redo give back the saved skin.
void TestZvSkinControllerElements::roundTrip_data()
{
    // The column names must match the variable names in the QFETCH lines of the test, which looks
    // them up by name at run time.
    QTest::addColumn<SkinCall>("call");
    QTest::addColumn<QString>("text");
    // The values are streamed in the order of the columns, call before text, although the helper
    // takes them the other way round to keep the lambda last. The calls capture nothing and get
    // their Doc as an argument, because the table is filled before any Doc exists.
    auto row = [](const char *name, const QString &text, SkinCall call) { QTest::newRow(name) << call << text; };
    row("create rectangle", "Create Rectangle",
        [](Doc &k) { k.controller.slotCreateElement(Tool::ToolRectangle, 5, 5, 50, 40); });
    // The parent is passed explicitly here; the point 120, 130 lies inside C, which covers 100 to
    // 300 across and 100 to 250 down.
    row("create text in C", "Create Text Element",
        [](Doc &k) { k.controller.slotCreateElement(Tool::ToolText, 120, 130, 50, 40, k.c); });
    row("create container", "Create Container", [](Doc &k) {
        k.select({ k.a, k.t });
        k.controller.slotCreateElement(Tool::ToolContainer, 0, 0, 10, 10);
    });
    row("create scroll area", "Create Scroll Area", [](Doc &k) {
        k.select({ k.d });
        k.controller.slotCreateElement(Tool::ToolScrollArea, 20, 20, 100, 100);
    });
    row("create timer", "Create Timer", [](Doc &k) {
        k.select({ k.a });
        k.controller.slotCreateElement(Tool::ToolTimer, 0, 0, 10, 10);
    });
    row("create cloner", "Create Cloner", [](Doc &k) {
        k.select({ k.i, k.s });
        k.controller.slotCreateElement(Tool::ToolCloner, 0, 0, 300, 300);
    });
    row("move one", "Move Element \"A\"", [](Doc &k) {
        k.select({ k.a });
        k.controller.slotMoveSelectedElements(10, 0);
    });
    // D is selected together with its container C, so the saved skin also shows whether the child
    // is handled consistently on undo and redo.
    row("move several", "Move Elements", [](Doc &k) {
        k.select({ k.c, k.d, k.a });
        k.controller.slotMoveSelectedElements(5, -3);
    });
    row("resize one", "Resize Element \"C\"", [](Doc &k) {
        k.select({ k.c });
        k.controller.slotResizeSelectedElements(-4, 0, 4, 0);
    });
    row("resize several", "Resize Elements", [](Doc &k) {
        k.select({ k.c, k.d });
        k.controller.slotResizeSelectedElements(-4, -2, 4, 2);
    });
    row("delete one", "Delete Element \"A\"", [](Doc &k) {
        k.select({ k.a });
        k.controller.slotDeleteSelectedElements();
    });
    // C and its child D are both in the list, out of tree order, and still one entry must bring
    // everything back to its place.
    row("delete several", "Delete Elements", [](Doc &k) {
        k.select({ k.t, k.c, k.d, k.a });
        k.controller.slotDeleteSelectedElements();
    });
    row("rearrange one", "Rearrange Element \"A\"", [](Doc &k) {
        k.select({ k.a });
        k.controller.slotRearrangeSelectedElements(k.c, 0);
    });
    // Alt is held only around the call. The std::nullopt afterwards ends the override, or the
    // following rows would run with Alt as well.
    row("rearrange several with Alt", "Rearrange Elements", [](Doc &k) {
        k.select({ k.t, k.a });
        zvSetHeldModifiersForTesting(Qt::AltModifier);
        k.controller.slotRearrangeSelectedElements(k.c, 1);
        zvSetHeldModifiersForTesting(std::nullopt);
    });
    row("convert image", "Convert Image \"I\" to Button", [](Doc &k) {
        k.select({ k.i });
        k.controller.slotConvertSelectedToButton();
    });
    row("convert SVG", "Convert SVG \"S\" to Button", [](Doc &k) {
        k.select({ k.s });
        k.controller.slotConvertSelectedSVGToButton();
    });
    row("convert SVGs", "Convert SVGs to Buttons", [](Doc &k) {
        k.select({ k.i, k.s });
        k.controller.slotConvertSelectedSVGToButton();
    });
    // The element to paste is built without a parent, so it is outside the skin until the slot
    // puts it and its child into C. The undo text is the one handed to the slot.
    row("paste element", "Insert Component", [](Doc &k) {
        ElementPtr top = add<SkinElementContainer>(k.model, ElementPtr(), "P");
        add<SkinElementText>(k.model, top, "P child");
        k.controller.slotPasteElement(top, k.c, "Insert Component");
    });
    // T is named as the active element, which would otherwise be A, the first in the list.
    row("align", "Align Elements", [](Doc &k) {
        k.select({ k.a, k.t, k.d }, k.t);
        k.controller.slotAlignElements(ZvSkinController::Right);
    });
    row("distribute", "Distribute Elements", [](Doc &k) {
        k.select({ k.a, k.i, k.t });
        k.controller.slotDistributeElements(ZvSkinController::VertCenter);
    });
    row("centre", "Align Elements", [](Doc &k) {
        k.select({ k.c, k.d, k.a });
        k.controller.slotCenterElements(true, false);
    });
    row("match sizes", "Resize Elements", [](Doc &k) {
        k.select({ k.a, k.c, k.t }, k.c);
        k.controller.slotMatchSizes(true, true);
    });
    // Image, SVG and rectangle are selected together, yet the entry keeps its one fixed text.
    row("reset image size", "Reset Image Size", [](Doc &k) {
        k.select({ k.i, k.s, k.a });
        k.controller.slotResetImageSize(true);
    });
}

void TestZvSkinControllerElements::roundTrip()
{
    QFETCH(SkinCall, call);
    QFETCH(QString, text);
    // A fresh Doc for each row, so no row sees the undo entries or the selection of another.
    Doc k;
    // Expects exactly one new undo entry with the row's text. Slots that build their change from
    // several commands have to join them into one step to pass.
    checkSkinUndoRoundTrip(k.model, k.stack, [&] { call(k); }, 1, { text });
}

void TestZvSkinControllerElements::groupingTools_data()
{
    // The tool travels as an int, which needs no metatype of its own, and is cast back to Tool at
    // the call.
    QTest::addColumn<int>("tool");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QStringList>("children");
    // P holds X, Y and Z; Q holds W.
    QTest::newRow("container of three in P") << int(Tool::ToolContainer) << QStringList({ "Z", "X", "Y" }) << "P"
                                             << QRect(20, 30, 130, 80) << QStringList({ "Z", "X", "Y" });
    // W comes first, so its parent Q takes the container. The box spans both: W covers 350 to 400
    // by 330 to 350 and X 20 to 70 by 30 to 50, which gives 20, 30 with a size of 380 by 320.
    QTest::newRow("mixed parents") << int(Tool::ToolContainer) << QStringList({ "W", "X" }) << "Q"
                                   << QRect(20, 30, 380, 320) << QStringList({ "W", "X" });
    // W is first in the list but has the selected ancestor Q, so Q decides: the container goes
    // into the root with Q's own box, and W stays inside Q instead of becoming a direct child.
    QTest::newRow("child selected before its parent") << int(Tool::ToolContainer) << QStringList({ "W", "Q" }) << "root"
                                                      << QRect(300, 300, 100, 100) << QStringList({ "Q" });
    // With no selection the drawn rectangle is used and the container lands in the root, even
    // though P is both expanded and passed as the parent.
    QTest::newRow("nothing selected, expanded P")
        << int(Tool::ToolContainer) << QStringList() << "root" << QRect(1, 2, 30, 40) << QStringList();
    // Unlike the container, which shrinks to its contents, this tool leaves the rectangle at 1, 2
    // with 30 by 40, while X and Y keep their places outside it.
    QTest::newRow("scroll area keeps the drawn rectangle") << int(Tool::ToolScrollArea) << QStringList({ "X", "Y" })
                                                           << "P" << QRect(1, 2, 30, 40) << QStringList({ "X", "Y" });
    QTest::newRow("cloner keeps the drawn rectangle")
        << int(Tool::ToolCloner) << QStringList({ "Y" }) << "P" << QRect(1, 2, 30, 40) << QStringList({ "Y" });
}

// The grouping tools wrap the selection: the new element lies in the parent of the first
// selected element without a selected ancestor, takes the others in, keeps them in place.
void TestZvSkinControllerElements::groupingTools()
{
    QFETCH(int, tool);
    QFETCH(QStringList, selected);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QFETCH(QStringList, children);
    QSharedPointer<SkinModel2> model = newModel();
    // The root gets a known id so that the parent column can name it like any other element.
    model->root->id = "root";
    ZvSkinController controller(model);
    ElementPtr p = placed<SkinElementContainer>(model, model->root, "P", 10, 10, 300, 300);
    placed<SkinElementRectangle>(model, p, "X", 20, 30, 50, 20);
    placed<SkinElementRectangle>(model, p, "Y", 100, 90, 50, 20);
    placed<SkinElementRectangle>(model, p, "Z", 60, 40, 20, 10);
    ElementPtr q = placed<SkinElementContainer>(model, model->root, "Q", 300, 300, 100, 100);
    placed<SkinElementRectangle>(model, q, "W", 350, 330, 50, 20);
    // Positions before the call, read through x() and y(). These don't depend on the parent, so
    // they can be compared after the elements have moved to another one.
    QMap<QString, QPointF> before;
    for (const QString id : { "X", "Y", "Z", "W", "Q" }) {
        const ElementPtr e = model->root->findElement(id, false);
        before.insert(id, QPointF(e->x(), e->y()));
        // This loop appends in its own fixed order, X Y Z W Q, hence the sort that follows.
        if (selected.contains(id))
            model->selection.append(e);
    }
    // The order of the selection list is the order given.
    std::sort(model->selection.begin(), model->selection.end(), [&](const ElementPtr &l, const ElementPtr &r) {
        return selected.indexOf(l->id) < selected.indexOf(r->id);
    });
    // The row without a selection checks that an expanded container is not taken for the parent
    // either.
    if (selected.isEmpty())
        model->setExpandElement(p);
    // The spies are connected before the call and live through its undo and redo as well, so the
    // counts of 1 at the end also show that those two emit nothing more.
    QSignalSpy selectionChanged(&controller, &ZvSkinController::signalSelectionChanged);
    QSignalSpy deselect(&controller, &ZvSkinController::signalDeselect);
    checkSkinUndoRoundTrip(model, controller.undoStack, [&] {
        controller.slotCreateElement(Tool(tool), rect.x(), rect.y(), rect.width(), rect.height(),
                                     selected.isEmpty() ? p : ElementPtr());
    });
    // A failed check inside the helper returns from the helper only, so the test must stop itself
    // here before it works with a wrong state.
    if (QTest::currentTestFailed())
        return;
    // The slot makes the new element both the active and the only selected one, which is how the
    // test gets hold of it without knowing its id.
    const ElementPtr created = model->activeElement;
    QVERIFY(created);
    QCOMPARE(model->selection, QList<ElementPtr>{ created });
    QCOMPARE(created->parent.toStrongRef()->id, parent);
    QCOMPARE(QRectF(created->x(), created->y(), created->w(), created->h()), QRectF(rect));
    QCOMPARE(childIds(created), children);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const ElementPtr e = model->root->findElement(it.key(), false);
        // A small tolerance is allowed because a new parent means a new float offset, and adding
        // it up again can round differently.
        QVERIFY2(qAbs(e->x() - it.value().x()) < 0.01 && qAbs(e->y() - it.value().y()) < 0.01, qPrintable(it.key()));
    }
    QCOMPARE(selectionChanged.count(), 1);
    QCOMPARE(deselect.count(), 1);
}

// The timer's visible block (false while not active) is part of the same undo entry.
void TestZvSkinControllerElements::timerLogicBlock()
{
    Doc k;
    k.select({ k.a });
    k.controller.slotCreateElement(Tool::ToolTimer, 0, 0, 10, 10);
    // Element, wrapped child and logic block together must make one entry, not one each.
    QCOMPARE(k.stack->count(), 1);
    const ElementPtr timer = k.model->activeElement;
    QVERIFY(dynamic_cast<SkinElementTimer *>(timer.data()));
    const QSharedPointer<SkinElementLogicBlock> block = timer->getLogicBlockForProperty(LogicPropertyVisible);
    QVERIFY(block);
    QCOMPARE(block->expressions.size(), 1);
    // Expression and condition read together: when "active" equals false, the visible property
    // becomes false, so the timer's contents show only while it runs.
    QCOMPARE(block->expressions.first()->newValue, QStringLiteral("false"));
    QCOMPARE(block->expressions.first()->conditions.size(), 1);
    const auto condition = block->expressions.first()->conditions.first();
    QCOMPARE(condition->logicTrigger, LogicTriggerActive);
    QCOMPARE(condition->logicComparison, LogicComparisonEqual);
    QCOMPARE(condition->compareValue, QStringLiteral("false"));
    QCOMPARE(childIds(timer), QStringList{ "A" });
    k.stack->undo();
    // The local pointer still holds the timer after the undo, so its id can be read although the
    // tree no longer contains it.
    QVERIFY(!k.model->root->findElement(timer->id, false));
}

// Three PNGs give a cascade 10 pixels apart in one entry; a file that is no image is skipped
// but still moves the cascade on.
void TestZvSkinControllerElements::imageTool()
{
    QTemporaryDir dir;
    // The broken file is second, between good ones, so the gap it leaves in the cascade can be
    // seen. From 100 the files get 100, 110, 120 and 130, and 110 stays unused.
    const QStringList files{ writePng(dir, "a.png", 30, 20), writeFile(dir, "b.png", "not a picture"),
                             writePng(dir, "c.png", 12, 8), writePng(dir, "d.png", 7, 9) };
    Doc k;
    ChooserRecorder chooser(k.controller);
    chooser.answer = files;
    int progressShown = 0;
    // Set after the recorder is built, since its constructor installs the skin editor's own
    // progress, which this counting maker replaces.
    ZvSkinController::setProgressMaker([&](const QString &, int) {
        ++progressShown;
        return QSharedPointer<ZvProgress>(new ZvProgress());
    });
    QSignalSpy selectionChanged(&k.controller, &ZvSkinController::signalSelectionChanged);
    checkSkinUndoRoundTrip(k.model, k.stack,
                           [&] {
                               k.controller.slotCreateElement(Tool::ToolImage, 100, 100, 0, 0);
                               // The slot returns before the files are read. The wait runs the
                               // event loop until the results are in and the entry is pushed;
                               // without it the helper would count the entries too early.
                               QTRY_COMPARE(zvSkinPoolRunsPending(), 0);
                           },
                           1, { "Create Image Elements" });
    QCOMPARE(chooser.titles, QStringList{ "Import New Images" });
    QCOMPARE(chooser.filters, QStringList{ "Images (*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)" });
    QCOMPARE(selectionChanged.count(), 1);
    // Small pictures decode at once: no progress shows.
    QCOMPARE(progressShown, 0);
    QList<ElementPtr> images;
    // New elements are found by their generated id prefix. The Doc's own image has the id "I" and
    // doesn't match.
    for (const ElementPtr &e : k.model->root->children)
        if (e->id.startsWith(QLatin1String("Image ")))
            images << e;
    QCOMPARE(images.size(), 3);
    // The elements take the pixel size of their files, as the tool was called with a width and
    // height of 0.
    QCOMPARE(QRectF(images.at(0)->x(), images.at(0)->y(), images.at(0)->w(), images.at(0)->h()),
             QRectF(100, 100, 30, 20));
    QCOMPARE(QRectF(images.at(1)->x(), images.at(1)->y(), images.at(1)->w(), images.at(1)->h()),
             QRectF(120, 120, 12, 8));
    QCOMPARE(QPointF(images.at(2)->x(), images.at(2)->y()), QPointF(130, 130));
    QCOMPARE(static_cast<SkinElementImage *>(images.at(0).data())->images.first()->sourceFile, files.first());

    // One file: the singular text; buttons have their own.
    chooser.answer = { files.first() };
    k.controller.slotCreateElement(Tool::ToolImage, 0, 0, 0, 0);
    QTRY_COMPARE(zvSkinPoolRunsPending(), 0);
    // index() - 1 is the command executed last, whatever the number of entries before it.
    QCOMPARE(k.stack->text(k.stack->index() - 1), QStringLiteral("Create Image Element"));
    k.controller.slotCreateElement(Tool::ToolButton, 0, 0, 0, 0);
    QTRY_COMPARE(zvSkinPoolRunsPending(), 0);
    QCOMPARE(k.stack->text(k.stack->index() - 1), QStringLiteral("Create Button"));
    QCOMPARE(chooser.titles.last(), QStringLiteral("Import New Buttons"));
}

// Files are read off the GUI thread: a read that takes long shows the progress, and Cancel there
// creates nothing.
void TestZvSkinControllerElements::imageReadCancelled()
{
    QTemporaryDir dir;
    const QString slow = dir.filePath("slow.png");
    // A named pipe makes the slow read certain instead of a matter of timing: opening it for
    // reading blocks until somebody opens it for writing.
    QCOMPARE(mkfifo(QFile::encodeName(slow).constData(), 0600), 0);
    Doc k;
    ChooserRecorder chooser(k.controller);
    chooser.answer = { writePng(dir, "a.png", 4, 4), slow };
    QStringList shown;
    ZvSkinController::setProgressMaker([&](const QString &label, int steps) {
        shown << QStringLiteral("%1 (%2)").arg(label).arg(steps);
        QSharedPointer<ZvProgress> progress(new ZvProgress());
        // The progress is handed out already cancelled, as if the user had pressed Cancel the
        // moment it appeared.
        progress->setCanceled(true);
        return progress;
    });
    QSignalSpy selectionChanged(&k.controller, &ZvSkinController::signalSelectionChanged);
    k.controller.slotCreateElement(Tool::ToolImage, 0, 0, 0, 0);
    // The call returns at once; the progress shows while the reader waits on the pipe.
    QCOMPARE(k.stack->count(), 0);
    // Waits until the progress shows, which happens after a delay and only once. The 2 is the
    // number of files to read.
    QTRY_COMPARE(shown, QStringList{ "Reading Images (2)" });
    // The run ends on the cancel although its reader thread is still blocked on the pipe.
    QTRY_COMPARE(zvSkinPoolRunsPending(), 0);
    // Let the reader go: its picture comes after the cancel and makes nothing.
    QFile writer(slow);
    // Opening the pipe for writing releases the reader, and closing it without a byte gives it the
    // end of the file. This must happen before the test ends, or the pool thread would hang for
    // good.
    QVERIFY(writer.open(QIODevice::WriteOnly));
    writer.close();
    // The reader has to finish first, then the events it posted are delivered. Only after both
    // does an empty stack prove that a late result creates nothing.
    QVERIFY(zvJobPool(ZvJobKind::Blocks)->waitForDone(30000));
    QCoreApplication::processEvents();
    QCOMPARE(k.stack->count(), 0);
    QCOMPARE(selectionChanged.count(), 0);
}

void TestZvSkinControllerElements::choosersCancelled_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::newRow("image") << int(Tool::ToolImage) << "Import New Images"
                           << "Images (*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)";
    QTest::newRow("button") << int(Tool::ToolButton) << "Import New Buttons"
                            << "Images (*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)";
    QTest::newRow("svg") << int(Tool::ToolSvg) << "Import SVG"
                         << "SVG Files (*.svg *.svgz)";
    QTest::newRow("lottie") << int(Tool::ToolLottie) << "Import Lottie File"
                            << "JSON Files (*.json)";
}

void TestZvSkinControllerElements::choosersCancelled()
{
    QFETCH(int, tool);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    Doc k;
    // The answer list stays empty, so the handler notes title and filter and rejects the dialog.
    ChooserRecorder chooser(k.controller);
    QSignalSpy selectionChanged(&k.controller, &ZvSkinController::signalSelectionChanged);
    k.controller.slotCreateElement(Tool(tool), 10, 10, 0, 0);
    QCOMPARE(chooser.titles, QStringList{ title });
    QCOMPARE(chooser.filters, QStringList{ filter });
    // Nothing is read after a cancel, so the stack can be checked at once without waiting for the
    // pool.
    QCOMPARE(k.stack->count(), 0);
    QCOMPARE(selectionChanged.count(), 0);
}

// An SVG's view box fits into 1024 x 1024; a Lottie file's "w" and "h" are read despite text
// around its braces, which the element keeps, and a file without a size keeps the one before.
void TestZvSkinControllerElements::svgAndLottieSizes()
{
    QTemporaryDir dir;
    Doc k;
    ChooserRecorder chooser(k.controller);
    // Both sides are scaled by the same factor: 2000 by 1000 becomes 1024 by 512, with 1024 / 2000
    // = 0.512. The 300 by 200 view box already fits and isn't enlarged.
    chooser.answer = { writeFile(dir, "wide.svg", svgOf(2000, 1000)), writeFile(dir, "small.svg", svgOf(300, 200)) };
    // Unlike with pictures, the entry is on the stack when the call returns, so no wait is needed.
    k.controller.slotCreateElement(Tool::ToolSvg, 0, 0, 0, 0);
    QCOMPARE(k.stack->text(0), QStringLiteral("Create SVG Elements"));
    // Skips the five root children of the Doc; the two SVGs follow them. Further down the same is
    // done with 7, the two SVGs included.
    QList<ElementPtr> created = k.model->root->children.mid(5);
    QCOMPARE(created.size(), 2);
    QCOMPARE(QSizeF(created.at(0)->w(), created.at(0)->h()), QSizeF(1024, 512));
    QCOMPARE(QSizeF(created.at(1)->w(), created.at(1)->h()), QSizeF(300, 200));

    // The inner "w" of 1 in a layer must not be mistaken for the size of the animation, which is
    // the outer 512 by 256.
    const QByteArray lottie("var data = {\"v\":\"5\",\"w\":512,\"h\":256,\"layers\":[{\"w\":1}]}; // end");
    chooser.answer = { writeFile(dir, "a.json", lottie), writeFile(dir, "b.json", "{\"v\":1}") };
    // Without an active element the new elements go into the root.
    k.model->deselect();
    k.controller.slotCreateElement(Tool::ToolLottie, 0, 0, 0, 0);
    QCOMPARE(k.stack->text(1), QStringLiteral("Create Lottie Animation Elements"));
    created = k.model->root->children.mid(7);
    QCOMPARE(created.size(), 2);
    QCOMPARE(QSizeF(created.at(0)->w(), created.at(0)->h()), QSizeF(512, 256));
    // The second file has neither "w" nor "h" and therefore takes the 512 by 256 of the file read
    // before it.
    QCOMPARE(QSizeF(created.at(1)->w(), created.at(1)->h()), QSizeF(512, 256));
    QCOMPARE(static_cast<SkinElementLottie *>(created.at(0).data())->animationData, lottie);
}

// Tools that build no element push nothing and emit nothing.
void TestZvSkinControllerElements::toolsWithoutElement()
{
    Doc k;
    QSignalSpy selectionChanged(&k.controller, &ZvSkinController::signalSelectionChanged);
    for (Tool tool : { Tool::ToolSelect, Tool::ToolNodeImage, Tool::ToolMap })
        k.controller.slotCreateElement(tool, 10, 10, 50, 50);
    QCOMPARE(k.stack->count(), 0);
    QCOMPARE(selectionChanged.count(), 0);
}

// C and its selected child D move once; a left-handle drag moves C and widens both; the
// resize never goes below 10.
void TestZvSkinControllerElements::moveAndResize()
{
    Doc k;
    k.select({ k.c, k.d });
    k.controller.slotMoveSelectedElements(5, 0);
    QCOMPARE(k.c->x(), 105.0f);
    // D's offset is kept and only C moves, so D goes from 110 to 115. Moving it in its own right
    // as well would give 120.
    QCOMPARE(k.d->x(), 115.0f);
    // The arguments are the changes of x, y, width and height. Dragging a left handle 4 to the
    // left is -4 in x and +4 in width, which keeps the right edge in place: 105 + 200 and 101 +
    // 204 are both 305.
    k.controller.slotResizeSelectedElements(-4, 0, 4, 0);
    QCOMPARE(k.stack->text(1), QStringLiteral("Resize Elements"));
    QCOMPARE(k.c->x(), 101.0f);
    // D follows C from 115 to 111 and isn't moved by another 4 for itself, while its width does
    // grow from 30 to 34.
    QCOMPARE(k.d->x(), 111.0f);
    QCOMPARE(k.c->w(), 204.0f);
    QCOMPARE(k.d->w(), 34.0f);
    k.controller.slotResizeSelectedElements(0, 0, -100, 0);
    // 34 - 100 would be negative, so the width stops at 10.
    QCOMPARE(k.d->w(), 10.0f);
    // Nothing selected: no entry.
    k.model->deselect();
    k.controller.slotMoveSelectedElements(5, 0);
    k.controller.slotResizeSelectedElements(1, 1, 1, 1);
    // One move and two resizes; the two calls without a selection added nothing.
    QCOMPARE(k.stack->count(), 3);
}

// E, A and A's child B: A is deleted first (tree order), then E; B goes with A.
void TestZvSkinControllerElements::deleteInTreeOrder()
{
    QSharedPointer<SkinModel2> model = newModel();
    ZvSkinController controller(model);
    ElementPtr a = add<SkinElementContainer>(model, model->root, "A");
    ElementPtr b = add<SkinElementRectangle>(model, a, "B");
    ElementPtr e = add<SkinElementRectangle>(model, model->root, "E");
    // The order is deliberately not that of the tree, and B is listed although its parent A is
    // too.
    model->selection = { e, b, a };
    QSignalSpy selectionChanged(&controller, &ZvSkinController::signalSelectionChanged);
    // Catches the log lines of the undo commands, which show the order of the deletions; the final
    // tree alone couldn't.
    UndoLogCatcher log;
    controller.slotDeleteSelectedElements();
    QStringList deleted;
    for (const QString &line : UndoLogCatcher::lines())
        if (line.contains(QLatin1String("DeleteElementUndoCommand::redo")))
            deleted << line.section(QLatin1Char('"'), 1, 1);
    QCOMPARE(deleted, QStringList({ "A", "E" }));
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Delete Elements"));
    QVERIFY(model->selection.isEmpty());
    QCOMPARE(selectionChanged.count(), 1);
    controller.undoStack->undo();
    // Undo must put both back at their old index, not just back into the root.
    QCOMPARE(childIds(model->root), QStringList({ "A", "E" }));

    // Nothing selected: no entry, but the signal.
    controller.slotDeleteSelectedElements();
    QCOMPARE(controller.undoStack->count(), 1);
    QCOMPARE(selectionChanged.count(), 2);
}

void TestZvSkinControllerElements::rearrange_data()
{
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("sameParent");
    QTest::addColumn<QStringList>("children");
    QTest::newRow("into N at 0") << false << 0 << false << QStringList({ "S1", "S2", "N1" });
    QTest::newRow("with Alt") << true << 0 << false << QStringList({ "S1", "S2", "N1" });
    QTest::newRow("appended") << false << -1 << false << QStringList({ "N1", "S1", "S2" });
    QTest::newRow("same parent") << false << 0 << true << QStringList({ "S1", "S2", "N1" });
}

// The tree drop takes the selected elements in tree order into N at the index, one after the
// other; Alt also puts their offsets to 0. One undo restores both parents and positions.
void TestZvSkinControllerElements::rearrange()
{
    QFETCH(bool, alt);
    QFETCH(int, index);
    QFETCH(bool, sameParent);
    QFETCH(QStringList, children);
    QSharedPointer<SkinModel2> model = newModel();
    ZvSkinController controller(model);
    ElementPtr n = placed<SkinElementContainer>(model, model->root, "N", 50, 50, 200, 200);
    placed<SkinElementRectangle>(model, n, "N1", 60, 60, 20, 20);
    // Where the moved elements start: in N itself for the row with the same parent, otherwise in
    // the root.
    const ElementPtr home = sameParent ? n : model->root;
    // S2 is created before S1, so neither the order of creation nor that of the selection gives
    // the expected result, only the tree order set next.
    ElementPtr s2 = placed<SkinElementRectangle>(model, home, "S2", 0, 0, 20, 20);
    ElementPtr s1 = placed<SkinElementRectangle>(model, home, "S1", 10, 15, 20, 20);
    // Tree order: S1 before S2; the selection lists them the other way round.
    if (sameParent)
        n->children = { n->children.first(), s1, s2 };
    else
        model->root->children = { n, s1, s2 };
    model->selection = { s2, s1 };
    // Without Alt the modifiers are still overridden, with none held, so the real keyboard can't
    // influence the row.
    zvSetHeldModifiersForTesting(alt ? Qt::KeyboardModifiers(Qt::AltModifier) : Qt::KeyboardModifiers());
    UndoLogCatcher log;
    checkSkinUndoRoundTrip(model, controller.undoStack, [&] { controller.slotRearrangeSelectedElements(n, index); }, 1,
                           { "Rearrange Elements" });
    zvSetHeldModifiersForTesting(std::nullopt);
    // The children are compared with the change applied; redo does nothing if no step is undone.
    controller.undoStack->redo();
    QCOMPARE(childIds(n), children);
    const int reparents = int(UndoLogCatcher::lines().filter("ReparentElementUndoCommand::ReparentElement").size());
    // One reparent command for each of the two elements, and none when the parent stays the same,
    // where only the order changes.
    QCOMPARE(reparents, sameParent ? 0 : 2);
    if (alt)
        QCOMPARE(QPointF(s1->m_dx, s1->m_dy), QPointF(0, 0));
    else
        QCOMPARE(QPointF(s1->x(), s1->y()), QPointF(10, 15));
}

// Of an image, a button and a text only the image is converted.
void TestZvSkinControllerElements::convertOnlyImages()
{
    Doc k;
    ElementPtr button = add<SkinElementButton>(k.model, k.model->root, "B");
    k.select({ k.i, button, k.t });
    k.controller.slotConvertSelectedToButton();
    QCOMPARE(k.stack->count(), 1);
    // The plural counts the three selected elements, although a single one is converted.
    QCOMPARE(k.stack->text(0), QStringLiteral("Convert Images to Buttons"));
    // The new button takes the image's place in the selection, while the other two entries are
    // still the same objects.
    QVERIFY(dynamic_cast<SkinElementButton *>(k.model->selection.at(0).data()));
    QCOMPARE(k.model->selection.at(1), button);
    QCOMPARE(k.model->selection.at(2), k.t);
}

void TestZvSkinControllerElements::distribute_data()
{
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<QList<int>>("expected");
    // The outer two stay and the rest is spread evenly between them: (100 - 0) / 2 = 50 puts the
    // middle one at 50.
    QTest::newRow("0, 10, 100") << QList<int>{ 0, 10, 100 } << QList<int>{ 0, 50, 100 };
    // Elements 0 and 1 both start at 0. Element 1 was selected later and ranks first, so it stays,
    // and element 0 becomes the middle one and moves to 50.
    QTest::newRow("ties: the later selected ranks first") << QList<int>{ 0, 0, 100 } << QList<int>{ 50, 0, 100 };
    // Large coordinates follow the same rule: (14000 - 12000) / 2 = 1000, so the middle one goes
    // to 13000.
    QTest::newRow("beyond 10000") << QList<int>{ 12000, 12100, 14000 } << QList<int>{ 12000, 13000, 14000 };
}

void TestZvSkinControllerElements::distribute()
{
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, expected);
    QSharedPointer<SkinModel2> model = newModel();
    ZvSkinController controller(model);
    QList<ElementPtr> elements;
    // The ids are the indices, and the selection has the same order, so the expected values can be
    // compared by position.
    for (int k = 0; k < lefts.size(); ++k)
        elements << placed<SkinElementRectangle>(model, model->root, QString::number(k), lefts.at(k), 5, 20, 20);
    model->selection = elements;
    controller.slotDistributeElements(ZvSkinController::Left);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Distribute Elements"));
    for (int k = 0; k < lefts.size(); ++k)
        QCOMPARE(int(elements.at(k)->x()), expected.at(k));
}

// The group's box, borders and a selected child's extent included, is centred in the window;
// a selected child travels with its container. An already aligned selection leaves an empty
// "Align Elements" step.
void TestZvSkinControllerElements::centre()
{
    QSharedPointer<SkinModel2> model = newModel();
    model->setWindowWidth(800);
    ZvSkinController controller(model);
    ElementPtr one = placed<SkinElementContainer>(model, model->root, "one", 10, 0, 101, 20);
    model->selection = { one };
    controller.slotCenterElements(true, false);
    // (800 - 101) / 2 is 349.5, and the element lands on the whole pixel 349.
    QCOMPARE(one->x(), 349.0f);

    ElementPtr box = placed<SkinElementContainer>(model, model->root, "box", 100, 0, 50, 50);
    ElementPtr child = placed<SkinElementContainer>(model, box, "child", 100, 0, 300, 20);
    model->selection = { box, child };
    controller.slotCenterElements(true, false);
    // The child reaches from 100 to 400, so the group is 300 wide, not 50, and starts at (800 -
    // 300) / 2 = 250. Both move by 150; a child moved a second time would be at 400.
    QCOMPARE(box->x(), 250.0f);
    QCOMPARE(child->x(), 250.0f);

    // The old count is also the index of the next entry, which is how its text is read below.
    const int before = controller.undoStack->count();
    ElementPtr a = placed<SkinElementRectangle>(model, model->root, "a", 5, 5, 20, 20);
    ElementPtr b = placed<SkinElementRectangle>(model, model->root, "b", 5, 50, 40, 20);
    model->selection = { a, b };
    model->setActiveElement(a);
    // The saved XML before and after must be the same, which shows that the new step changes
    // nothing in the skin.
    const QByteArray xml = model->xmlString(nullptr);
    controller.slotAlignElements(ZvSkinController::Left);
    QCOMPARE(controller.undoStack->count(), before + 1);
    QCOMPARE(controller.undoStack->text(before), QStringLiteral("Align Elements"));
    QCOMPARE(model->xmlString(nullptr), xml);
}

void TestZvSkinControllerElements::matchSizes_data()
{
    QTest::addColumn<QSizeF>("active");
    QTest::addColumn<bool>("hor");
    QTest::addColumn<bool>("vert");
    QTest::addColumn<QSizeF>("expected");
    // The active element's size is cut to whole pixels, not rounded: 120.7 becomes 120.
    QTest::newRow("both, truncated") << QSizeF(120.7, 40.2) << true << true << QSizeF(120, 40);
    // A width below 10 is raised to 10, as when resizing by hand. The height isn't matched in this
    // row, so it stays at 33.
    QTest::newRow("width 6 gives 10") << QSizeF(6, 40) << true << false << QSizeF(10, 33);
    QTest::newRow("height only") << QSizeF(6, 40) << false << true << QSizeF(77, 40);
}

void TestZvSkinControllerElements::matchSizes()
{
    QFETCH(QSizeF, active);
    QFETCH(bool, hor);
    QFETCH(bool, vert);
    QFETCH(QSizeF, expected);
    QSharedPointer<SkinModel2> model = newModel();
    ZvSkinController controller(model);
    ElementPtr a =
        placed<SkinElementRectangle>(model, model->root, "a", 0, 0, float(active.width()), float(active.height()));
    ElementPtr b = placed<SkinElementRectangle>(model, model->root, "b", 0, 0, 77, 33);
    ElementPtr hotspot = add<SkinElementHotspot>(model, model->root, "h");
    // The active element is not the first one in the selection, so the size has to come from the
    // active element and not from the list order.
    model->selection = { b, a, hotspot };
    model->setActiveElement(a);
    controller.slotMatchSizes(hor, vert);
    QCOMPARE(controller.undoStack->text(0), QStringLiteral("Resize Elements"));
    QCOMPARE(QSizeF(b->w(), b->h()), expected);

    // A hotspot template as the active element: nothing at all.
    model->setActiveElement(hotspot);
    controller.slotMatchSizes(true, true);
    // The count is still 1 from the call before, so this one pushed no entry, not even an empty
    // one.
    QCOMPARE(controller.undoStack->count(), 1);
}

// Half of 301 x 201 is 150 x 100; half of 10 x 10 keeps the numbers but switches to pixels.
void TestZvSkinControllerElements::resetSizes()
{
    QSharedPointer<SkinModel2> model = newModel();
    ZvSkinController controller(model);
    auto picture = [&](const QString &id, int w, int h) {
        ElementPtr e = placed<SkinElementImage>(model, model->root, id, 0, 0, 50, 30);
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        static_cast<SkinElementImage *>(e.data())->images.first()->setImage(image);
        // The width starts in percent so that the switch to pixels can be seen. The size of 50 by
        // 30 matches neither picture, which makes an unchanged number visible as well.
        sized(e)->wUnit = ElementUnitPercent;
        return e;
    };
    ElementPtr big = picture("big", 301, 201);
    ElementPtr small = picture("small", 10, 10);
    ElementPtr text = placed<SkinElementText>(model, model->root, "t", 0, 0, 50, 30);
    model->selection = { big, small, text };
    controller.slotResetImageSize(true);
    // Reads the stored fields instead of w() and h(), so the numbers are checked apart from their
    // unit. The halves of 301 and 201, 150.5 and 100.5, are cut to whole pixels.
    QCOMPARE(QSizeF(sized(big)->width, sized(big)->height), QSizeF(150, 100));
    // Half of the small picture would be 5 by 5, and the element keeps its 50 by 30 instead.
    QCOMPARE(QSizeF(sized(small)->width, sized(small)->height), QSizeF(50, 30));
    QCOMPARE(sized(small)->wUnit, ElementUnitPixels);
    // The text element is selected too but has no picture, so its size stays.
    QCOMPARE(sized(text)->width, 50.0f);
    // Nothing selected: nothing at all.
    model->selection.clear();
    controller.slotResetImageSize(false);
    QCOMPARE(controller.undoStack->count(), 1);
}

// The undo texts are the controller's translatable texts.
void TestZvSkinControllerElements::translatedTexts()
{
    QTemporaryDir dir;
    // The context has to be the class name ZvSkinController and the source texts must match
    // exactly, or the lookup falls back to English. One entry has a placeholder, to check that the
    // id is put in after the translation.
    makeCatalogue(dir.path(), "elements", "de",
                  { { "ZvSkinController", "Move Elements", "Elemente verschieben" },
                    { "ZvSkinController", "Delete Element \"%1\"", "Element \"%1\" löschen" } });
    QTranslator translator;
    QVERIFY(translator.load(dir.filePath("elements.qm")));
    // Must be installed before the slots run, because they translate the text when they push the
    // command.
    QCoreApplication::installTranslator(&translator);
    Doc k;
    k.select({ k.a, k.t });
    k.controller.slotMoveSelectedElements(1, 1);
    k.select({ k.a });
    k.controller.slotDeleteSelectedElements();
    // The commands keep the translated strings, so they can be compared after the translator is
    // gone.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(k.stack->text(0), QStringLiteral("Elemente verschieben"));
    QCOMPARE(k.stack->text(1), QStringLiteral("Element \"A\" löschen"));
}

// Generates main with an application object, which the file dialogs and the event loop need. The
// .moc include after it is required because the class with Q_OBJECT is defined in a .cpp file and
// not in a header.
QTEST_MAIN(TestZvSkinControllerElements)
#include "tst_zvskincontrollerelements.moc"
