/*
 * Drives the search dialog over a small model and checks when it searches, what it lists and what
 * a press on a row does. A test fills the model, opens the dialog, starts a search with find() and
 * reads the rows back from the live widgets, so their positions are checked along with the hits.
 * With its refresh window idle the dialog searches at once; with the window open it only notes
 * that a search is due, and endWindow() lets that one run. The state of the timer before a step
 * therefore decides whether the rows after it are new or stale.
 */
#include "searchdialogtestutil.h"

#include "skin/elements/skinelementtext.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTranslator>
#include <QtTest>

namespace {

// btn1 with child btn2 under the root, a third element "other" with an action targeting
// "btn1", and a variable "btnVar".
void fill(SearchFixture &f)
{
    // Added first under the root, so it heads the breadth-first list and is what
    // root->children.first() gives in the warnings test.
    auto b1 = add<SkinElement>(f.model, f.model->root, QStringLiteral("btn1"));
    add<SkinElement>(f.model, b1, QStringLiteral("btn2"));
    auto other = add<SkinElement>(f.model, f.model->root, QStringLiteral("other"));
    // The name "other" does not contain "btn", so this target alone makes the element a hit. A
    // search for "bt" thus gives four rows: btn1, btn2, other and btnVar.
    addSkinAction(other, ActionSourceClick, ActionTypeShow, QStringLiteral("btn1"));
    addVariable(f.model, QStringLiteral("btnVar"));
}

} // namespace

// Qt Test finds the private slots through the meta object and runs them in the order declared;
// scopes_data() feeds scopes(). Each test builds its own SearchFixture, so no model or dialog
// state passes from one to the next.
class TestDlgSkinSearch : public QObject
{
    Q_OBJECT

private slots:
    void throttleMergesRefreshes();
    void shortTermsListNothing();
    void listLayout();
    void scopes_data();
    void scopes();
    void rowPressSelectsAndReveals();
    void doubleClickCloseAndReturn();
    void setSearchParamsLeavesReplaceMode();
    void warningsMode();
    void richTextOnlyForHits();
    void pressThatRefreshesAtOnce();
    void hiddenDialogWaitsForShow();
    void goneVariableRowIsPassedOver();
    void longListBuildsRowsInView();
};

// Counts runs with searchRuns instead of looking at the rows alone, because a merged search and
// three separate ones would end with the same list.
void TestDlgSkinSearch::throttleMergesRefreshes()
{
    SearchFixture f;
    fill(f);
    DlgSkinSearch &d = f.open();
    d.searchEdit->setText(QStringLiteral("bt"));
    QCOMPARE(d.searchRuns, 1); // the first change runs at once
    QCOMPARE(f.rows().size(), 4);
    // Two edits and a model change fall into the window opened by the first run. They must leave
    // one pending search, which uses the text as it is when the window ends: "btn2", not "btn".
    d.searchEdit->setText(QStringLiteral("btn"));
    d.searchEdit->setText(QStringLiteral("btn2"));
    emit f.model->changed();
    QCOMPARE(d.searchRuns, 1);
    QCOMPARE(f.rows().size(), 4); // still the list of "bt"
    f.endWindow();
    QCOMPARE(d.searchRuns, 2); // all of them in one run at the end of the window
    QCOMPARE(f.rows(), QStringList("btn2"));
    // The merged run opened a new window. Ending it with nothing pending starts no search and
    // leaves the dialog idle, which the immediate run below depends on.
    f.endWindow();
    QCOMPARE(d.searchRuns, 2); // nothing was asked for meanwhile

    // The real timer ends the window too.
    d.refreshInterval = 20;
    // Runs at once because the window is idle. The window it opens takes the 20 ms set above, so
    // the edit to "btnV" waits for the timer instead of for endWindow().
    d.searchEdit->setText(QStringLiteral("btn1"));
    QCOMPARE(d.searchRuns, 3);
    d.searchEdit->setText(QStringLiteral("btnV"));
    QTRY_COMPARE(d.searchRuns, 4);
    QCOMPARE(f.rows(), QStringList("btnVar"));
}

// A one-letter term is searched only when the match is exact; as a partial term it would hit far
// too much. The element named "b" is there so that an empty list proves the search was skipped,
// not that nothing matched.
void TestDlgSkinSearch::shortTermsListNothing()
{
    SearchFixture f;
    fill(f);
    auto lone = add<SkinElement>(f.model, f.model->root, QStringLiteral("b"));
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("b"), false);
    QCOMPARE(d.searchRuns, 0);
    QCOMPARE(f.layoutItems(), QStringList()); // not even "No results"
    QVERIFY(d.searchTimer.isActive());        // but the window opened
    f.endWindow();
    f.find(ZvSkinSearch::Everywhere, QString(), false);
    QCOMPARE(f.layoutItems(), QStringList());
    // The same letter as an exact term does run, and only the element whose whole ID is "b"
    // matches; btn1 and btnVar merely contain it.
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("b"), true);
    QCOMPARE(d.searchRuns, 1);
    QCOMPARE(f.rows(), QStringList("b"));
    QVERIFY(lone);
}

void TestDlgSkinSearch::listLayout()
{
    SearchFixture f;
    fill(f);
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("btn"));
    // Breadth first, the variables after all elements, one line between rows.
    QCOMPARE(f.rows(), QStringList({ "btn1", "other", "btn2", "btnVar" }));
    // Four rows need three lines, with none before the first or after the last. layoutItems()
    // would also report "gap" if a row or line did not start right where the one above ends.
    QCOMPARE(f.layoutItems(), QStringList({ "row", "line", "row", "line", "row", "line", "row" }));
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("zzz"));
    QCOMPARE(f.layoutItems(), QStringList({ "No results" }));
    // The search for "zzz" has just opened a window, yet the list changes without endWindow():
    // switching the mode does not wait for the throttle.
    d.setWarningsMode(true);
    QCOMPARE(f.layoutItems(), QStringList({ "No warnings" }));
}

void TestDlgSkinSearch::scopes_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QStringList>("rows");
    // Each row searches for exactly "btn1", a text that occurs as an ID, as an action target and
    // as a variable's start value. One scope must find one of the three and leave the others out.
    // The scope travels as an int and is cast back in scopes().
    QTest::newRow("Action Targets: no variable search") << int(ZvSkinSearch::ActionTargets) << QStringList{ "other" };
    QTest::newRow("Values: variables searched") << int(ZvSkinSearch::Values) << QStringList{ "btnVar" };
    QTest::newRow("IDs") << int(ZvSkinSearch::Ids) << QStringList{ "btn1" };
}

void TestDlgSkinSearch::scopes()
{
    QFETCH(int, scope);
    QFETCH(QStringList, rows);
    SearchFixture f;
    fill(f);
    // The variable's name is "btnVar", so with an exact search for "btn1" only this start value
    // can make it a hit.
    f.model->variables.first()->type = VariableTypeText;
    f.model->variables.first()->initValue = QStringLiteral("btn1");
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::SearchScope(scope), QStringLiteral("btn1"), true);
    QCOMPARE(f.rows(), rows);
    // The combo box must follow a scope set from code, or the user would see a different scope
    // from the one searched.
    QCOMPARE(d.scopeBox->currentData().toInt(), scope);
}

void TestDlgSkinSearch::rowPressSelectsAndReveals()
{
    SearchFixture f;
    fill(f);
    auto stray = add<SkinElement>(f.model, f.model->root, QStringLiteral("stray"));
    // Something else is selected beforehand, so the check below shows that a press replaces the
    // selection and does not add to it.
    f.model->selectElement(stray);
    f.open();
    f.find(ZvSkinSearch::Ids, QStringLiteral("btn2"));
    QCOMPARE(f.rows(), QStringList("btn2"));
    // Kept as a shared pointer, so the element can be compared after the press without going
    // through the row, which a refresh may replace.
    const QSharedPointer<SkinElement> btn2 = f.dialog->resultWidgets.first()->element;
    sendMouse(f.dialog->resultWidgets.first(), QEvent::MouseButtonPress, Qt::LeftButton);
    QCOMPARE(f.model->selection, QList<QSharedPointer<SkinElement>>{ btn2 });
    QCOMPARE(f.model->activeElement, btn2);
    QCOMPARE(f.window.calls, QStringList({ "revealInTree", "revealInCanvas" }));

    // A variable row selects the variable in the editor.
    f.find(ZvSkinSearch::Variables, QStringLiteral("btnVar"));
    // The spy is made after the search and before the press, so the one signal it counts comes
    // from the press.
    QSignalSpy selected(f.model.data(), &SkinModel2::variableSelected);
    sendMouse(f.dialog->resultWidgets.first(), QEvent::MouseButtonPress, Qt::LeftButton);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().value<SkinVariable *>(), f.model->variables.first());
}

void TestDlgSkinSearch::doubleClickCloseAndReturn()
{
    SearchFixture f;
    fill(f);
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Ids, QStringLiteral("btn1"));
    SearchResultWidget *row = d.resultWidgets.first();
    sendMouse(row, QEvent::MouseButtonPress, Qt::LeftButton);
    // A real double click delivers a press first, so the row has already selected and revealed its
    // element. The double click then only hides the dialog: the two calls are recorded once, not
    // twice.
    sendMouse(row, QEvent::MouseButtonDblClick, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(f.window.calls, QStringList({ "revealInTree", "revealInCanvas" }));

    // "Close" acts on the press, before any release.
    d.show();
    QTest::mousePress(d.closeButton, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QTest::mouseRelease(d.closeButton, Qt::LeftButton);

    // Return in either field presses no button: no replace, no close.
    d.show();
    f.find(ZvSkinSearch::Ids, QStringLiteral("btn1"));
    d.setReplaceMode(true);
    d.replaceEdit->setText(QStringLiteral("x"));
    for (QLineEdit *edit : { d.searchEdit, d.replaceEdit }) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(d.isVisible());
    }
    // An empty undo stack shows that Return did not trigger the replace, although replace mode was
    // on with a hit listed and a replacement typed.
    QCOMPARE(f.controller->undoStack->count(), 0);
    // A push button in a QDialog is an auto-default button unless told otherwise, and Return in a
    // line edit would then click one. Both flags must be off for each button, including buttons
    // added later.
    for (QPushButton *button : d.findChildren<QPushButton *>())
        QVERIFY(!button->isDefault() && !button->autoDefault());
}

void TestDlgSkinSearch::setSearchParamsLeavesReplaceMode()
{
    SearchFixture f;
    fill(f);
    DlgSkinSearch &d = f.open();
    d.setReplaceMode(true);
    QVERIFY(d.replaceMode && !d.replaceRow->isHidden());
    d.setReplaceMode(true); // on again: still on
    QVERIFY(d.replaceMode);
    d.replaceEdit->setText(QStringLiteral("x"));
    // A new search from outside must not inherit the replace mode or the old replacement text, so
    // both are dropped along with the visible check boxes.
    f.find(ZvSkinSearch::Ids, QStringLiteral("btn1"));
    QVERIFY(!d.replaceMode);
    QVERIFY(d.replaceRow->isHidden());
    QVERIFY(d.replaceEdit->text().isEmpty());
    // The boxes exist while hidden. The same pointers are used after the mode is switched on
    // again, so the switch must show the boxes of the present rows and not rebuild the rows.
    const auto boxes = d.resultWidgets.first()->checkBoxes.keys();
    QVERIFY(!boxes.isEmpty() && boxes.first()->isHidden());
    d.setReplaceMode(true);
    QVERIFY(!boxes.first()->isHidden());
}

void TestDlgSkinSearch::warningsMode()
{
    SearchFixture f;
    fill(f);
    const QSharedPointer<SkinElement> btn1 = f.model->root->children.first();
    // Two warnings on one element give one row with two lines, not two rows.
    f.model->elementWarnings.insert(btn1, { SkinElementWarning(0), SkinElementWarning(1) });
    DlgSkinSearch &d = f.open();
    d.setWarningsMode(true);
    QCOMPARE(d.windowTitle(), QStringLiteral("Skin Warings"));
    QVERIFY(d.searchRow->isHidden());
    QCOMPARE(f.rows(), QStringList("btn1"));
    QStringList lines;
    for (SearchResult *hit : d.resultWidgets.first()->results)
        lines << hit->text;
    QCOMPARE(lines, QStringList({ "The ID of this element is not unique.",
                                  "This element contains actions with invalid target elements." }));

    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/translations/rundivo_en.qm")));
    QCoreApplication::installTranslator(&english);
    // The title is looked up when the mode is set, so it takes a second call, with the mode
    // already on, for the new translator to show in it.
    d.setWarningsMode(true);
    QCOMPARE(d.windowTitle(), QStringLiteral("Skin Warnings"));
    // Removed before the last check, which expects the untranslated source text.
    QCoreApplication::removeTranslator(&english);
    d.setWarningsMode(false);
    QCOMPARE(d.windowTitle(), QStringLiteral("Search Skin"));
    QVERIFY(!d.searchRow->isHidden());
}

// The ID itself contains markup. The plain label must show it literally, while the hit line needs
// rich text to mark the match and so has to escape what comes from the document.
void TestDlgSkinSearch::richTextOnlyForHits()
{
    SearchFixture f;
    add<SkinElement>(f.model, f.model->root, QStringLiteral("<b>x</b>"));
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Ids, QStringLiteral("<b>x"));
    QCOMPARE(d.resultWidgets.size(), 1);
    const QList<QLabel *> labels = d.resultWidgets.first()->findChildren<QLabel *>();
    QStringList plain;
    QStringList rich;
    for (QLabel *label : labels) {
        if (label->text().isEmpty())
            continue;
        (label->textFormat() == Qt::PlainText ? plain : rich) << label->text();
        // Qt::AutoText is ruled out, since it would guess from the content and render this ID as
        // bold text.
        QVERIFY(label->textFormat() == Qt::PlainText || label->textFormat() == Qt::RichText);
    }
    QCOMPARE(plain, QStringList("<b>x</b>"));
    QCOMPARE(rich.size(), 1);
    // The outer tags mark the hit; the inner "<b>" belongs to the search term and appears escaped.
    QVERIFY(rich.first().contains(QStringLiteral("<b>&lt;b&gt;x</b>")));
}

void TestDlgSkinSearch::pressThatRefreshesAtOnce()
{
    SearchFixture f;
    fill(f);
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Ids, QStringLiteral("btn"));
    const int runs = d.searchRuns;
    // A QPointer turns null when the row is deleted, so the test can tell "hidden" from "gone"
    // without touching freed memory.
    QPointer<SearchResultWidget> row = d.resultWidgets.at(1);
    d.searchTimer.stop(); // the selection change refreshes while the row handles its press
    sendMouse(row, QEvent::MouseButtonPress, Qt::LeftButton);
    QCOMPARE(d.searchRuns, runs + 1);
    QVERIFY(row && !row->isVisible()); // hidden at once, deleted later
    QVERIFY(!d.resultWidgets.contains(row.data()));
    // The row is still inside its own press handler when the list is rebuilt, so it may only be
    // deleted later. No event loop runs here, so the deferred delete is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!row);
    QCOMPARE(f.rows(), QStringList({ "btn1", "btn2" }));
}

void TestDlgSkinSearch::hiddenDialogWaitsForShow()
{
    SearchFixture f;
    fill(f);
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Ids, QStringLiteral("btn"));
    d.hide();
    // Closes the window left by the search, so that the timer is not what holds back the runs
    // below.
    f.endWindow();
    const int runs = d.searchRuns;
    for (int i = 0; i < 5; ++i) {
        emit f.model->changed();
        f.endWindow();
    }
    QCOMPARE(d.searchRuns, runs);
    // The five changes made while hidden are caught up in one run on show. The second hide and
    // show has nothing to catch up on and adds none.
    d.show();
    QCOMPARE(d.searchRuns, runs + 1);
    d.hide();
    d.show();
    QCOMPARE(d.searchRuns, runs + 1);
}

void TestDlgSkinSearch::goneVariableRowIsPassedOver()
{
    SearchFixture f;
    fill(f);
    DlgSkinSearch &d = f.open();
    f.find(ZvSkinSearch::Variables, QStringLiteral("btnVar"));
    SearchResultWidget *row = d.resultWidgets.first();
    SkinVariable *variable = f.model->variables.takeFirst();
    // No signal is sent, so the row still holds the old pointer. The press handler may compare
    // that pointer with the model's variables but must not read through it.
    delete variable; // the list still shows it until the window ends
    QSignalSpy selected(f.model.data(), &SkinModel2::variableSelected);
    sendMouse(row, QEvent::MouseButtonPress, Qt::LeftButton);
    QCOMPARE(selected.size(), 0);

    f.find(ZvSkinSearch::Ids, QStringLiteral("btn2"));
    const QSharedPointer<SkinElement> btn2 = d.resultWidgets.first()->element;
    // The element leaves the tree but stays alive through btn2. Being alive is thus not enough:
    // the row must check that its element is still in the document before selecting it.
    btn2->parent.toStrongRef()->children.removeAll(btn2);
    f.window.calls.clear();
    sendMouse(d.resultWidgets.first(), QEvent::MouseButtonPress, Qt::LeftButton);
    QVERIFY(f.window.calls.isEmpty());
    QVERIFY(f.model->selection.isEmpty());
}

void TestDlgSkinSearch::longListBuildsRowsInView()
{
    SearchFixture f;
    for (int i = 0; i < 300; ++i) {
        // Every third element gets a note as well, so rows with one hit and with two alternate and
        // their heights differ; a fixed height per row would not pass.
        auto e = add<SkinElement>(f.model, f.model->root, QStringLiteral("item%1").arg(i));
        if (i % 3 == 0)
            e->notes = QStringLiteral("item note");
    }
    DlgSkinSearch &d = f.open();
    d.resize(500, 400);
    f.find(ZvSkinSearch::Everywhere, QStringLiteral("item"));
    // Only rows near the visible part become widgets, far fewer than the 300 results.
    QVERIFY(d.resultWidgets.size() < 60);

    // The extent is what laying out every row would give.
    int expected = 0;
    QFrame line;
    line.setFrameShape(QFrame::HLine);
    line.setLineWidth(1);
    for (const QSharedPointer<SkinElement> &e : f.model->root->children) {
        QList<SearchResult *> hits;
        hits << new SearchResult(e, QStringLiteral("Element ID: <b>item</b>"), SearchResult::ElementId);
        if (!e->notes.isEmpty())
            hits << new SearchResult(e, QStringLiteral("Element Notes: <b>item</b>"), SearchResult::ElementNotes);
        SearchResultWidget row(f.model, e, nullptr, hits);
        // A line is added before each row except the first, when the sum is still 0: 300 rows and
        // 299 lines.
        expected += row.sizeHint().height() + (expected ? line.sizeHint().height() : 0);
        qDeleteAll(hits);
    }
    QCOMPARE(d.resultsArea->height(), expected);

    // Scrolled to the end, the last rows are made, in their places.
    d.scrollArea->verticalScrollBar()->setValue(d.scrollArea->verticalScrollBar()->maximum());
    QCOMPARE(f.rows().last(), QStringLiteral("item299"));
    SearchResultWidget *last = d.resultWidgets.last();
    // QRect::bottom() is the last pixel inside the row, so one is added to get the edge that must
    // meet the full height.
    QCOMPARE(last->geometry().bottom() + 1, expected);
    QVERIFY(last->isVisible());
    QVERIFY(d.resultWidgets.size() < 120);

    // Replace mode shows the check boxes of rows made later too.
    d.setReplaceMode(true);
    // Jumps to the middle, where rows have to be made after replace mode was turned on; they must
    // take the mode over when created.
    d.scrollArea->verticalScrollBar()->setValue(expected / 2);
    for (SearchResultWidget *row : d.resultWidgets) {
        for (QCheckBox *box : row->checkBoxes.keys())
            QVERIFY(!box->isHidden());
    }
}

// Creates the QApplication that widgets need, then runs the slots. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDlgSkinSearch)
#include "tst_dlgskinsearch.moc"
