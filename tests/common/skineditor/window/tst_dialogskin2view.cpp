// The skin editor window's find, visibility, reveal and view commands: none of them touches the
// undo history.
#include "skineditorwindowfixture.h"

#include "support/seamtesting.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skineditor/canvas/editorscrollarea.h"
#include "skineditor/canvas/skineditor2.h"
#include "skineditor/search/zvskinsearch.h"
#include "skineditor/searchdialog/dlgskinsearch.h"
#include "system/zvheldmodifiers.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {
// Set by main() before the tests run, because initTestCase() calls prepare() on it.
EditorTestApplication *testApp = nullptr;
using ElementPtr = QSharedPointer<SkinElement>;
} // namespace

// Most tests build their own window with editorWindow(), place elements, trigger an action and
// read the window's members directly. The commands' texts, scroll positions and visible panels are
// compared, and the undo stack is checked to be still empty wherever a command could have pushed
// to it.
class TestDialogSkin2View : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase() and kept until the test object goes, so it spans all tests and
    // their rows.
    std::unique_ptr<TestSettingsScope> m_settings;

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<TestSettingsScope>();
        testApp->prepare();
    }
    // Runs before each data row too, so no window starts with settings that an earlier row stored.
    void init() { QSettings().clear(); }
    // Runs even after a failed check, so the Alt key that toolSelection() pretends to hold cannot
    // leak into the next row.
    void cleanup() { zvSetHeldModifiersForTesting(std::nullopt); }

    void findCommands_data();
    void findCommands();
    void hideAndLock();
    void lockKeepsUnselectedActive();
    void revealInCanvas();
    void expandElement();
    void selectAll();
    void selectAllBench();
    void zoomSteps();
    void zoomFit_data();
    void zoomFit();
    void zoomKeepsView();
    void sidePanels_data();
    void sidePanels();
    void canvasBackground_data();
    void canvasBackground();
    void toolSelection_data();
    void toolSelection();
};

// Each find command sets the dialog's mode and parameters; the first makes the dialog.
void TestDialogSkin2View::findCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("scope");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("warnings");
    // The enum is cast because the column is declared as int, and QTest requires the type of each
    // value to match its column.
    QTest::newRow("find, none active") << "find" << false << "" << int(ZvSkinSearch::Everywhere) << false << false;
    QTest::newRow("find") << "find" << true << "box" << int(ZvSkinSearch::Everywhere) << false << false;
    // The term and scope of this row are fillers: findCommands() compares neither when warnings
    // are expected.
    QTest::newRow("warnings") << "warnings" << false << "" << int(ZvSkinSearch::Everywhere) << false << true;
    QTest::newRow("usage") << "usage" << true << "box" << int(ZvSkinSearch::Elements) << false << false;
    QTest::newRow("rename") << "rename" << true << "box" << int(ZvSkinSearch::Elements) << true << false;
    // No element is selected here. The term comes from the name passed to findVariableUsage(), and
    // the true passed with it goes with the expected replace mode.
    QTest::newRow("variable") << "variable" << false << "counter" << int(ZvSkinSearch::Variables) << true << false;
}

void TestDialogSkin2View::findCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, active);
    QFETCH(QString, term);
    QFETCH(int, scope);
    QFETCH(bool, replace);
    QFETCH(bool, warnings);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // The box exists in every row but is selected only in the active ones, so the first row shows
    // that an unselected element does not fill in the term.
    const ElementPtr box = placed<SkinElementRectangle>(w.get(), w->model->root, "box", 10, 10);
    if (active)
        selectElements(w.get(), { box });
    if (command == "find")
        w->findAction->trigger();
    else if (command == "warnings")
        w->findWarningsAction->trigger();
    else if (command == "usage")
        w->findElementUsageAction->trigger();
    else if (command == "rename")
        w->renameElementAction->trigger();
    else
        w->findVariableUsage("counter", true);
    DlgSkinSearch *dialog = w->searchDialog;
    // A failed QVERIFY returns from the test, so the null pointer is not used in the lines below.
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->warningsMode, warnings);
    QCOMPARE(dialog->replaceMode, replace);
    if (!warnings) {
        QCOMPARE(dialog->searchEdit->text(), term);
        QCOMPARE(dialog->scopeBox->currentData().toInt(), scope);
    }
    // An exact match is required only where a term was filled in. For the row with an empty term
    // the box may be in either state.
    if (!term.isEmpty())
        QVERIFY(dialog->exactMatchBox->isChecked());
    // The dialog is kept: the next command reuses it.
    w->findAction->trigger();
    QCOMPARE(w->searchDialog, dialog);
    // This matters after the warnings row, where plain find has to switch the reused dialog back
    // out of warnings mode.
    QVERIFY(!dialog->warningsMode);
    QVERIFY(w->undoStack->isClean());
    // A clean stack may still hold entries if it was marked clean after them, so the count is
    // checked as well.
    QCOMPARE(w->undoStack->count(), 0);
}

// A mixed selection becomes uniform; a second use reverts it. No undo entry, and the texts follow.
void TestDialogSkin2View::hideAndLock()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    const ElementPtr a = placed<SkinElementRectangle>(w.get(), w->model->root, "a", 0, 0);
    const ElementPtr b = placed<SkinElementRectangle>(w.get(), w->model->root, "b", 60, 0);
    const ElementPtr c = placed<SkinElementRectangle>(w.get(), w->model->root, "c", 120, 0);
    // Both flags are set directly on the elements before the spy exists, so the count below holds
    // only what the command emits.
    c->guiVisible = false;
    b->guiLocked = true;
    selectElements(w.get(), { a, b, c });
    QSignalSpy changed(w->model.data(), &SkinModel2::changed);

    w->hideInCanvasAction->trigger();
    // One hidden element among visible ones does not count as hidden: the command hides the rest
    // and leaves c as it is.
    QVERIFY(!a->guiVisible && !b->guiVisible && !c->guiVisible);
    QCOMPARE(w->hideInCanvasAction->text(), QStringLiteral("Unhide in Canvas"));
    // Three elements are covered by one signal, so listeners refresh once per command and not once
    // per element.
    QCOMPARE(changed.count(), 1);
    w->hideInCanvasAction->trigger();
    // The selection is now uniformly hidden, so all three are shown, including c, which was hidden
    // at the start. The mixed state from before the first use does not come back.
    QVERIFY(a->guiVisible && b->guiVisible && c->guiVisible);
    QCOMPARE(w->hideInCanvasAction->text(), QStringLiteral("Hide in Canvas"));

    w->lockInCanvasAction->trigger();
    // Locking follows the same pattern with b as the odd one: unlocked, locked, unlocked becomes
    // all locked, then all unlocked.
    QVERIFY(a->guiLocked && b->guiLocked && c->guiLocked);
    QCOMPARE(w->lockInCanvasAction->text(), QStringLiteral("Unlock in Canvas"));
    w->lockInCanvasAction->trigger();
    QVERIFY(!a->guiLocked && !b->guiLocked && !c->guiLocked);
    QCOMPARE(w->lockInCanvasAction->text(), QStringLiteral("Lock in Canvas"));

    QCOMPARE(w->undoStack->count(), 0);
    QVERIFY(w->undoStack->isClean());
    QVERIFY(!w->isWindowModified());
}

// Locking works on the selection, not on the active element. The active one is deliberately left
// out of the selection here and has to stay unlocked.
void TestDialogSkin2View::lockKeepsUnselectedActive()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    const ElementPtr active = placed<SkinElementRectangle>(w.get(), w->model->root, "active", 0, 0);
    const ElementPtr a = placed<SkinElementRectangle>(w.get(), w->model->root, "a", 60, 0);
    const ElementPtr b = placed<SkinElementRectangle>(w.get(), w->model->root, "b", 120, 0);
    b->guiLocked = true;
    selectElements(w.get(), { a, b });
    // Comes after selectElements(), so that whatever element the selection made active is replaced
    // by the one outside it.
    w->model->setActiveElement(active);
    w->lockElements();
    QVERIFY(a->guiLocked);
    QVERIFY(b->guiLocked);
    QVERIFY(!active->guiLocked);
    // Without an active element nothing happens.
    w->model->setActiveElement(ElementPtr());
    // The check is made on a, which was in the selection above: it must stay visible because the
    // active element is null.
    w->hideElements();
    QVERIFY(a->guiVisible);
}

// At zoom 2 with elements left of and above the window, the canvas scrolls to the active element
// measured from the extent's corner.
void TestDialogSkin2View::revealInCanvas()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->model->setWindowSize(800, 600);
    // This element pushes the extent's left edge from 0 to -300 and its top to -200, so canvas
    // positions no longer equal skin positions.
    placed<SkinElementRectangle>(w.get(), w->model->root, "off", -300, -200);
    const ElementPtr target = placed<SkinElementRectangle>(w.get(), w->model->root, "target", 700, 500);
    w->offCanvasAction->setChecked(true);
    // setChecked() does not emit triggered(), so the slot is called directly and runs whichever
    // signal it is connected to.
    w->slotShowOffCanvasElements();
    w->model->update();
    w->resize(900, 700);
    w->show();
    // The scroll bars get their real ranges only once the shown window has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->zoomCombo->setCurrentIndex(3);
    QCOMPARE(w->canvas->zoom, 2.0);
    QCOMPARE(w->model->extent.left, -300.0);

    QScrollBar *h = w->canvasScrollArea->horizontalScrollBar();
    QScrollBar *v = w->canvasScrollArea->verticalScrollBar();
    // Nothing without an active element.
    h->setValue(0);
    v->setValue(0);
    // Enabled by hand, so that a disabled action cannot be the reason why the bars stay at 0.
    w->revealInCanvasAction->setEnabled(true);
    w->revealInCanvasAction->trigger();
    QCOMPARE(h->value(), 0);
    QCOMPARE(v->value(), 0);

    // The scroll the Part's arguments give, from the same start.
    w->canvasScrollArea->ensureVisible(int((700 + 300) * 2.0), int((500 + 200) * 2.0), 200, 200);
    // ensureVisible() moves only as far as it must, so the result depends on where it starts. Here
    // the point is (700 + 300) * 2 = 2000 across and (500 + 200) * 2 = 1400 down, reached from 0,
    // 0 with a margin of 200.
    const QPoint expected(h->value(), v->value());
    // If the target were already in view at 0, 0, both runs would give 0 and the comparison below
    // would prove nothing.
    QVERIFY(expected.x() > 0 && expected.y() > 0);
    h->setValue(0);
    v->setValue(0);
    selectElements(w.get(), { target });
    w->revealInCanvasAction->trigger();
    QCOMPARE(QPoint(h->value(), v->value()), expected);
}

// Expanding makes the area the model's expandElement and drops both the selection and the active
// element, which leaves the action disabled again. The child gives the area some content.
void TestDialogSkin2View::expandElement()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    const ElementPtr area = placed<SkinElementScrollarea>(w.get(), w->model->root, "area", 10, 10, 200, 200);
    placed<SkinElementRectangle>(w.get(), area, "inside", 0, 0);
    selectElements(w.get(), { area });
    QVERIFY(w->expandElementAction->isEnabled());
    w->expandElementAction->trigger();
    QCOMPARE(w->model->expandElement, area);
    QVERIFY(w->model->selection.isEmpty());
    QVERIFY(!w->model->activeElement);
    QVERIFY(!w->expandElementAction->isEnabled());
    QCOMPARE(w->undoStack->count(), 0);
}

// Breadth-first, every depth, hidden and locked ones too, and one change signal for all.
void TestDialogSkin2View::selectAll()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    const ElementPtr box = placed<SkinElementContainer>(w.get(), w->model->root, "box", 0, 0, 200, 200);
    const ElementPtr inner = placed<SkinElementRectangle>(w.get(), box, "inner", 5, 5);
    // Placed after inner, so the order of creation (box, inner, second, deep) differs from the
    // expected order too.
    const ElementPtr second = placed<SkinElementRectangle>(w.get(), w->model->root, "second", 300, 0);
    const ElementPtr deep = placed<SkinElementRectangle>(w.get(), inner, "deep", 6, 6);
    second->guiVisible = false;
    deep->guiLocked = true;
    QSignalSpy changed(w->model.data(), &SkinModel2::changed);
    w->selectAllAction->trigger();
    // The first element in breadth-first order becomes the active one.
    QCOMPARE(w->model->activeElement, box);
    // The root's children box and second come first, then inner, then deep. A depth-first walk
    // would give box, inner, deep, second.
    QCOMPARE(w->model->selection, QList<ElementPtr>({ box, second, inner, deep }));
    QCOMPARE(changed.count(), 1);
    QVERIFY(w->alignMenu->isEnabled());
    QCOMPARE(w->undoStack->count(), 0);
}

// "Select All" over 500 elements with the canvas listening: reported, not asserted.
void TestDialogSkin2View::selectAllBench()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // A grid of 25 columns and 20 rows at a pitch of 30, so the 20 wide elements do not overlap.
    // The last one, r499, lies at 24 * 30 = 720 and 19 * 30 = 570.
    for (int i = 0; i < 500; ++i)
        placed<SkinElementRectangle>(w.get(), w->model->root, QStringLiteral("r%1").arg(i), (i % 25) * 30,
                                     (i / 25) * 30, 20, 20);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QElapsedTimer timer;
    timer.start();
    w->selectAll();
    // Processed inside the timed span, so that repaints and other events posted by the selection
    // count towards the result.
    QCoreApplication::processEvents();
    qInfo("Select All on 500 elements: %lld ms", timer.elapsed());
    QCOMPARE(w->model->selection.size(), 500);
}

// The steps must stop at both ends of the list: zooming out from the first entry stays at 50%, and
// the next step in gives 100%.
void TestDialogSkin2View::zoomSteps()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->zoomCombo->setCurrentIndex(5);
    w->zoomInAction->trigger();
    QCOMPARE(w->zoomCombo->currentText(), QStringLiteral("400%"));
    QCOMPARE(w->canvas->zoom, 4.0);
    w->zoomCombo->setCurrentIndex(0);
    w->zoomOutAction->trigger();
    QCOMPARE(w->zoomCombo->currentText(), QStringLiteral("50%"));
    w->zoomInAction->trigger();
    QCOMPARE(w->zoomCombo->currentText(), QStringLiteral("100%"));
    w->zoomCombo->setCurrentIndex(4);
    w->zoom100Action->trigger();
    QCOMPARE(w->zoomCombo->currentText(), QStringLiteral("100%"));
    // At 100% one skin unit is one canvas pixel, so equal widths show that the canvas was resized
    // and not just the combo box changed.
    QCOMPARE(w->canvas->width(), w->model->windowWidth());
}

void TestDialogSkin2View::zoomFit_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QString>("zoom");
    // The window is 800 x 600, so the ratios are 1300 / 800 = 1.625 and 1000 / 600 = 1.67. The
    // smaller one counts, and the largest step not above it is 150%.
    QTest::newRow("1300 x 1000") << QSize(1300, 1000) << "150%";
    // 300 / 800 = 0.375 is below the smallest step, so the result stops at 50% and the window does
    // not fit.
    QTest::newRow("300 x 300") << QSize(300, 300) << "50%";
    // Both ratios are exactly 2, so a step that fits without any room to spare must still be
    // taken.
    QTest::newRow("exactly 2") << QSize(1600, 1200) << "200%";
}

void TestDialogSkin2View::zoomFit()
{
    QFETCH(QSize, area);
    QFETCH(QString, zoom);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->model->setWindowSize(800, 600);
    // The window is not shown, and the command follows at once, so no layout pass replaces this
    // size before it is read.
    w->canvasScrollArea->resize(area);
    w->zoomFitAction->trigger();
    QCOMPARE(w->zoomCombo->currentText(), zoom);
}

// Out of view, the scroll ratios stay; in view, the active element stays in view.
void TestDialogSkin2View::zoomKeepsView()
{
    std::unique_ptr<DialogSkin2> w(editorWindow());
    w->model->setWindowSize(2000, 2000);
    w->model->update();
    const ElementPtr far = placed<SkinElementRectangle>(w.get(), w->model->root, "far", 1900, 1900, 40, 40);
    const ElementPtr near = placed<SkinElementRectangle>(w.get(), w->model->root, "near", 900, 900, 40, 40);
    w->resize(1000, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QScrollBar *h = w->canvasScrollArea->horizontalScrollBar();
    QScrollBar *v = w->canvasScrollArea->verticalScrollBar();
    // Needed for the ratios below, which divide by these maxima.
    QVERIFY(h->maximum() > 0 && v->maximum() > 0);

    selectElements(w.get(), { far });
    // The two axes get different ratios, so mixing them up would be noticed. With a 600 x 600
    // viewport at 100% the maxima are 1400 and the view ends at 350 + 600 = 950 and 700 + 600 =
    // 1300, well short of the element at 1900.
    h->setValue(h->maximum() / 4);
    v->setValue(v->maximum() / 2);
    // Taken from the bars' actual values, since the divisions above drop fractions.
    const float rx = float(h->value()) / float(h->maximum());
    const float ry = float(v->value()) / float(v->maximum());
    w->zoomCombo->setCurrentIndex(3);
    // The maximum is read again here because zooming changed it. Only the ratio stays the same,
    // and the product is cut to an integer.
    QCOMPARE(h->value(), int(h->maximum() * rx));
    QCOMPARE(v->value(), int(v->maximum() * ry));

    w->zoomCombo->setCurrentIndex(1);
    selectElements(w.get(), { near });
    w->revealInCanvas();
    w->zoomCombo->setCurrentIndex(3);
    // The visible part in canvas pixels. The element's corner at 900, 900 lies at 1800, 1800 at
    // zoom 2, and that corner is what must stay in view.
    const QRect shown(h->value(), v->value(), w->canvasScrollArea->viewport()->width(),
                      w->canvasScrollArea->viewport()->height());
    QVERIFY2(shown.contains(QPoint(900 * 2, 900 * 2)),
             qPrintable(QStringLiteral("%1,%2").arg(h->value()).arg(v->value())));
}

void TestDialogSkin2View::sidePanels_data()
{
    QTest::addColumn<bool>("floating");
    QTest::newRow("attached") << false;
    QTest::newRow("properties floating") << true;
}

void TestDialogSkin2View::sidePanels()
{
    QFETCH(bool, floating);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    // isVisible() is true only when the window itself is shown, so the panel checks need this
    // first.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    if (floating)
        w->detachPropertiesAction->trigger();
    QVERIFY(w->treeContainer->isVisible());
    QVERIFY(w->propertiesContainer->isVisible());

    w->togglePropertiesAction->trigger();
    // Doubles as the expected value: attached properties are hidden by the toggle, while a
    // floating panel stays visible.
    QCOMPARE(w->propertiesContainer->isVisible(), floating);
    QVERIFY(w->treeContainer->isVisible());
    w->togglePropertiesAction->trigger();
    QVERIFY(w->propertiesContainer->isVisible());

    w->toggleTreeAction->trigger();
    // Hiding the tree takes attached properties with it, but leaves the floating ones alone.
    QCOMPARE(w->propertiesContainer->isVisible(), floating);
    QVERIFY(!w->treeContainer->isVisible());
    // Properties shown again bring the tree back.
    if (!floating) {
        w->togglePropertiesAction->trigger();
        QVERIFY(w->propertiesContainer->isVisible());
        QVERIFY(w->treeContainer->isVisible());
    }
}

void TestDialogSkin2View::canvasBackground_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("stored");
    QTest::newRow("white") << 0 << true << "white";
    QTest::newRow("black") << 1 << true << "black";
    QTest::newRow("gray") << 2 << true << "gray";
    QTest::newRow("custom") << 3 << true << "#123456";
    // Cancelling must leave the value that canvasBackground() stores before it makes the window.
    QTest::newRow("custom cancelled") << 3 << false << "black";
}

void TestDialogSkin2View::canvasBackground()
{
    QFETCH(int, entry);
    QFETCH(bool, accept);
    QFETCH(QString, stored);
    QSettings().setValue("skineditor/canvasbgcolor", "black");
    std::unique_ptr<DialogSkin2> w(editorWindow());
    Seam seam;
    QString startColor;
    // Answers the color dialog in place of a user. Each return is cast to int so that the lambda
    // has a single return type.
    seam.answers << [&](QDialog *dialog) {
        auto *chooser = qobject_cast<QColorDialog *>(dialog);
        if (!chooser)
            return int(QDialog::Rejected);
        // Read before the color is changed, to check that the chooser opens on the stored
        // background: "black" is reported as #000000.
        startColor = chooser->currentColor().name();
        if (!accept)
            return int(QDialog::Rejected);
        chooser->setCurrentColor(QColor("#123456"));
        return int(QDialog::Accepted);
    };
    w->canvasBgActions.at(entry)->trigger();
    QCOMPARE(QSettings().value("skineditor/canvasbgcolor").toString(), stored);
    if (entry == 3) {
        QCOMPARE(seam.seen, QStringList{ "Canvas Background Color" });
        QCOMPARE(startColor, QStringLiteral("#000000"));
    } else {
        // The named colors are stored directly, without a dialog.
        QVERIFY(seam.seen.isEmpty());
    }
}

void TestDialogSkin2View::toolSelection_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("kept");
    QTest::newRow("image") << int(SkinEditorTools::ToolImage) << false << false;
    // Alt makes the difference: the same tool drops the selection without it and keeps it with it.
    // The container and select tools keep it either way without Alt.
    QTest::newRow("image with Alt") << int(SkinEditorTools::ToolImage) << true << true;
    QTest::newRow("container") << int(SkinEditorTools::ToolContainer) << false << true;
    QTest::newRow("select") << int(SkinEditorTools::ToolSelect) << false << true;
}

void TestDialogSkin2View::toolSelection()
{
    QFETCH(int, tool);
    QFETCH(bool, alt);
    QFETCH(bool, kept);
    std::unique_ptr<DialogSkin2> w(editorWindow());
    const ElementPtr a = placed<SkinElementRectangle>(w.get(), w->model->root, "a", 0, 0);
    // Start from another tool, so that choosing Select is a change too.
    for (QAction *action : w->toolActions)
        if (action->data().toInt() == SkinEditorTools::ToolRectangle)
            action->setChecked(true);
    // Selected only after the first tool change, so that change cannot be what clears the
    // selection.
    selectElements(w.get(), { a });
    // Set after the preparation, so only the tool change under test sees Alt held.
    if (alt)
        zvSetHeldModifiersForTesting(Qt::AltModifier);
    for (QAction *action : w->toolActions)
        if (action->data().toInt() == tool)
            action->setChecked(true);
    // Checked first, so a kept selection cannot pass merely because the tool never changed.
    QCOMPARE(int(w->canvas->currentTool), tool);
    QCOMPARE(w->model->selection.size(), kept ? 1 : 0);
    QCOMPARE(bool(w->model->activeElement), kept);
}

int main(int argc, char **argv)
{
    // Declared before the test object, so the application is still there when the test and its
    // settings scope are destroyed.
    EditorTestApplication app(argc, argv);
    testApp = &app;
    zvApp = &app;
    TestDialogSkin2View test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dialogskin2view.moc"
