/*
 * Drives the skin properties panel through simulated keys, clicks and focus changes, then checks
 * the model, the undo stack and the saved skin. Single-field edits are described in one table,
 * whose rows pair a gesture with the expected undo code, the skin-file keys it may touch and a
 * check on the model. The table-driven test fills a skin, saves and reloads it, builds the panel,
 * selects elements and only then runs the gesture, because an edit goes to whatever is selected
 * or, with nothing selected, to the skin settings. The remaining tests cover merging, mixed
 * selections, ids, units, resets and a panel whose model is gone.
 */
#include "propertiestestutil.h"
#include "support/testsettings.h"

#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/zvskinimage.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvlanguagecombobox.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvtextedit.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <functional>

namespace {

using Gesture = std::function<void(PanelFixture &)>;

// Chooses what is selected before the gesture runs. It also decides the undo text that is expected
// and how many changed records fields() accepts: Two doubles the limit, Nothing and One count as a
// single target.
enum Selection { Nothing, One, Two };

// One edit of one field. The code is compared with the id of the pushed undo command, and settings
// and elements number theirs separately: 0 is the canvas width with Nothing selected but the
// element id with One.
struct FieldRow
{
    // Becomes the QtTest row name, so it is what a failing run prints and what selects a single
    // row on the command line.
    const char *name;
    Selection selection;
    Gesture gesture;
    int code;
    // The names go unescaped into a regular expression in keyPattern(), so they have to be plain
    // tag names, and they match case-sensitively.
    QStringList keys; // the skin-file keys the edit may change
    // Runs once, after the undo round trip, so it reads the model with the edit applied.
    std::function<bool(PanelFixture &)> check;
};

// Gives null for an element that is not resizable, and the callers dereference the result
// unchecked, so use it only on elements such as rectangles and images. The pointer is borrowed:
// the shared pointer has to outlive it.
SkinElementResizable *sized(const QSharedPointer<SkinElement> &e)
{
    return dynamic_cast<SkinElementResizable *>(e.data());
}

// Clicks the middle of a cell in a grid of three columns with 8 pixel cells, numbered row by row
// from 0. Id 8 gives column 2, row 2 and so the point 20, 20; id 0 gives 4, 4. A different cell
// size in the widget would make this hit the wrong cell.
void click(ZvAnchorWidget *anchor, int id)
{
    QTest::mouseClick(anchor, Qt::LeftButton, Qt::NoModifier, QPoint((id % 3) * 8 + 4, (id / 3) * 8 + 4));
}

// setPlainText() involves no keyboard or focus, so the focus events are sent by hand around it, in
// the order a user would cause them: enter, change, leave.
void editText(ZvTextEdit *edit, const QString &text)
{
    sendFocus(edit, QEvent::FocusIn);
    edit->setPlainText(text);
    sendFocus(edit, QEvent::FocusOut);
}

// Looks the element up anew on every call, so callers get the element of the loaded skin and not
// one from before reload(). An unknown id converts to false, which the "id typed" row relies on to
// see whether "brand" exists.
QSharedPointer<SkinElement> element(PanelFixture &f, const QString &id)
{
    return f.model->root->findElement(id, false);
}

// The list is built on the first call and lives until the program ends, so fields_data() can hand
// out an index and fields() can keep a reference to the row. The functions capture nothing, so
// they work with whichever fixture they are given.
const QList<FieldRow> &fieldRows()
{
    static const QList<FieldRow> rows = {
        { "canvas width typed",
          Nothing,
          [](PanelFixture &f) { typeAndReturn(f.panel->canvasWidthSpin, "800"); },
          0,
          { "width" },
          [](PanelFixture &f) { return f.model->windowWidth() == 800; } },
        { "canvas height arrow",
          Nothing,
          [](PanelFixture &f) { QTest::keyClick(f.panel->canvasHeightSpin, Qt::Key_Up); },
          1,
          { "height" },
          [](PanelFixture &f) { return f.model->windowHeight() == 490; } },
        { "grid typed",
          Nothing,
          [](PanelFixture &f) { typeAndReturn(f.panel->gridSpin, "12"); },
          2,
          { "grid" },
          [](PanelFixture &f) { return f.model->grid == 12; } },
        { "top margin arrow",
          Nothing,
          [](PanelFixture &f) { QTest::keyClick(f.panel->marginTopSpin, Qt::Key_Up); },
          3,
          { "margintop" },
          [](PanelFixture &f) { return f.model->marginTop == 10; } },
        { "bottom margin typed",
          Nothing,
          [](PanelFixture &f) { typeAndReturn(f.panel->marginBottomSpin, "30"); },
          4,
          { "marginbottom" },
          [](PanelFixture &f) { return f.model->marginBottom == 30; } },
        { "left margin typed",
          Nothing,
          [](PanelFixture &f) { typeAndReturn(f.panel->marginLeftSpin, "5"); },
          5,
          { "marginleft" },
          [](PanelFixture &f) { return f.model->marginLeft == 5; } },
        { "right margin arrow",
          Nothing,
          [](PanelFixture &f) { QTest::keyClick(f.panel->marginRightSpin, Qt::Key_Up); },
          6,
          { "marginright" },
          [](PanelFixture &f) { return f.model->marginRight == 10; } },
        { "stylesheet typed",
          Nothing,
          [](PanelFixture &f) { typeAndReturn(f.panel->stylesheetEdit, "p{}"); },
          7,
          { "embeddedstylesheet" },
          [](PanelFixture &f) { return f.model->embeddedStylesheet == "p{}"; } },
        { "stylesheet in the value editor",
          Nothing,
          [](PanelFixture &f) {
              // The answerer has to exist before the click and is destroyed when this function
              // returns, so the dialog must open and close within click().
              DialogAnswerer answer([](QDialog *dialog) {
                  auto *editor = qobject_cast<ZvMultiLineInputDialog *>(dialog);
                  // Any other dialog or title is rejected, so no text is entered and the row fails
                  // on the missing undo step.
                  if (!editor || editor->windowTitle() != "Enter Value")
                      return int(QDialog::Rejected);
                  editor->plainTextEdit->setPlainText("div{}");
                  return int(QDialog::Accepted);
              });
              f.panel->stylesheetButton->click();
          },
          7,
          { "embeddedstylesheet" },
          [](PanelFixture &f) { return f.model->embeddedStylesheet == "div{}"; } },
        { "skin notes",
          Nothing,
          [](PanelFixture &f) { editText(f.panel->skinNotesEdit, "remember"); },
          8,
          { "skinnotes" },
          [](PanelFixture &f) { return f.model->skinNotes == "remember"; } },
        { "language auto detect",
          Nothing,
          [](PanelFixture &f) { f.panel->languageSelector->mainList()->setCurrentIndex(0); },
          9,
          { "language" },
          [](PanelFixture &f) {
              // The settings command keeps an empty text as one blank; it shows as "Auto Detect".
              return f.model->language.trimmed().isEmpty() && f.panel->languageSelector->curLanguage().isEmpty();
          } },

        { "id typed",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->idEdit, "brand"); },
          0,
          { "id" },
          [](PanelFixture &f) { return bool(element(f, "brand")); } },
        { "x typed",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->xSpin, "120"); },
          2,
          { "x" },
          [](PanelFixture &f) { return element(f, "logo")->dx() == 120; } },
        { "y arrow",
          One,
          [](PanelFixture &f) { QTest::keyClick(f.panel->ySpin, Qt::Key_Up); },
          3,
          { "y" },
          [](PanelFixture &f) { return element(f, "logo")->dy() == 21; } },
        { "x css text",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->xCssEdit, "2em"); },
          4,
          { "xposcss" },
          [](PanelFixture &f) { return element(f, "logo")->xPosCSS() == "2em"; } },
        { "y css text",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->yCssEdit, "3em"); },
          5,
          { "yposcss" },
          [](PanelFixture &f) { return element(f, "logo")->yPosCSS() == "3em"; } },
        { "anchor cell",
          One,
          [](PanelFixture &f) { click(f.panel->anchorWidget, 8); },
          10,
          { "anchor", "x", "y" },
          [](PanelFixture &f) { return element(f, "logo")->anchor == 8; } },
        { "width typed",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->widthSpin, "300"); },
          11,
          { "width" },
          [](PanelFixture &f) {
              // Without the aspect lock the height has to stay at its original 100; the row with
              // the lock below is the counterpart.
              return sized(element(f, "logo"))->width == 300 && sized(element(f, "logo"))->height == 100;
          } },
        { "height typed",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->heightSpin, "50"); },
          12,
          { "height" },
          [](PanelFixture &f) { return sized(element(f, "logo"))->height == 50; } },
        { "width with the aspect lock",
          One,
          [](PanelFixture &f) {
              // The lock must be on before the width is typed. fields() allows exactly one undo
              // step for the whole gesture, so switching the lock must not push a step of its own.
              f.panel->lockButton->click();
              typeAndReturn(f.panel->widthSpin, "300");
          },
          11,
          { "width", "height" },
          [](PanelFixture &f) {
              // The rectangle starts at 200 x 100, a ratio of 2 to 1, so a width of 300 has to
              // bring the height to 150 in the same step.
              return f.model->aspectRatioLocked && sized(element(f, "logo"))->width == 300 &&
                     sized(element(f, "logo"))->height == 150;
          } },
        { "scale x in percent",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->scaleXSpin, "50"); },
          19,
          { "scalex" },
          [](PanelFixture &f) { return element(f, "logo")->scaleX == 0.5f; } },
        { "scale y arrow",
          One,
          [](PanelFixture &f) { QTest::keyClick(f.panel->scaleYSpin, Qt::Key_Down); },
          20,
          { "scaley" },
          [](PanelFixture &f) { return element(f, "logo")->scaleY == 0.99f; } },
        { "centre cell",
          One,
          [](PanelFixture &f) { click(f.panel->centerWidget, 0); },
          21,
          { "center" },
          [](PanelFixture &f) { return element(f, "logo")->center == 0; } },
        { "angle typed",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->angleSpin, "45"); },
          22,
          { "angle" },
          [](PanelFixture &f) { return element(f, "logo")->angle == 45; } },
        { "visible clicked",
          One,
          [](PanelFixture &f) { f.panel->visibleCheck->click(); },
          23,
          { "visible" },
          [](PanelFixture &f) { return !element(f, "logo")->visible; } },
        { "alpha typed",
          One,
          [](PanelFixture &f) { typeAndReturn(f.panel->alphaSpin, "0.5"); },
          24,
          { "alpha", "Alpha" },
          [](PanelFixture &f) { return element(f, "logo")->alpha == 0.5f; } },
        { "cursor by keys",
          One,
          [](PanelFixture &f) { QTest::keyClick(f.panel->cursorCombo, Qt::Key_Down); },
          25,
          { "cursor", "handcursor" },
          [](PanelFixture &f) {
              // One choice in the list has to update both values, which is why the row names two
              // keys.
              return element(f, "logo")->cursor == ElementCursorPointer && element(f, "logo")->handCursor;
          } },
        { "masking clicked",
          One,
          [](PanelFixture &f) { f.panel->maskCheck->click(); },
          26,
          { "mask" },
          [](PanelFixture &f) { return sized(element(f, "logo"))->mask; } },
        { "element notes",
          One,
          [](PanelFixture &f) { editText(f.panel->notesEdit, "check"); },
          42,
          { "notes" },
          [](PanelFixture &f) { return element(f, "logo")->notes == "check"; } },

        { "x typed on two",
          Two,
          [](PanelFixture &f) { typeAndReturn(f.panel->xSpin, "7"); },
          2,
          { "x" },
          [](PanelFixture &f) { return element(f, "logo")->dx() == 7 && element(f, "pic")->dx() == 7; } },
        { "visible on two",
          Two,
          [](PanelFixture &f) { f.panel->visibleCheck->click(); },
          23,
          { "visible" },
          [](PanelFixture &f) { return !element(f, "logo")->visible && !element(f, "pic")->visible; } },
    };
    return rows;
}

// A skin with a 200 x 100 rectangle "logo" at 10, 20, an image "pic" and a rectangle that
// stays out of every selection.
void fillSkin(PanelFixture &f)
{
    // A fixed language makes the "language auto detect" row a real change: a combo box that
    // already stood on entry 0 would emit nothing when set to 0.
    f.model->language = QStringLiteral("de");
    // The "canvas height arrow" row counts on this start value: one step up is 10, so 480 becomes
    // 490.
    f.model->setWindowHeight(480);
    const QSharedPointer<SkinElement> logo = add<SkinElementRectangle>(f.model, f.model->root, "logo");
    logo->setXValue(10);
    logo->setDx(10);
    logo->setDy(20);
    sized(logo)->width = 200;
    sized(logo)->height = 100;
    const QSharedPointer<SkinElement> pic = add<SkinElementImage>(f.model, f.model->root, "pic");
    // Differs from the 10 of "logo", so the rows with two elements start from a mixed x value.
    pic->setDx(40);
    // An edit that leaked to this element would add a changed record. For "visible on two" that
    // makes three, one more than the two that fields() accepts.
    add<SkinElementRectangle>(f.model, f.model->root, "bystander");
}

// Saves the fixture to a file and opens it, so that what is edited is what a skin file gives.
void reload(PanelFixture &f)
{
    // The directory and the file in it are deleted when this function returns, so loading has to
    // happen in here.
    QTemporaryDir dir;
    const QString path = dir.filePath("fixture.zvsk");
    QVERIFY(f.model->save(path, false));
    QVERIFY(f.model->load(path));
}

// The records of the given keys in a saved "skin.xml", and the text without them.
QRegularExpression keyPattern(const QStringList &keys)
{
    // The word boundary keeps "x" from also matching "xposcss", and the back reference ends a
    // record at the closing tag of the same name. Dots match line breaks because a value may span
    // lines. Indentation and the line break belong to the match, so that removing a record leaves
    // no blank line behind.
    return QRegularExpression("[ \\t]*<(" + keys.join("|") + ")\\b[^>]*(/>|>.*?</\\1>)[ \\t]*\\n?",
                              QRegularExpression::DotMatchesEverythingOption);
}

// Returns whole records in file order and keeps duplicates, since two elements may well hold the
// same value. fields() depends on that when it counts.
QStringList keySpans(const QString &xml, const QStringList &keys)
{
    QStringList spans;
    auto it = keyPattern(keys).globalMatch(xml);
    while (it.hasNext())
        spans << it.next().captured(0);
    return spans;
}

// Works on its own copy because QString::remove() edits in place; the caller still needs the full
// text.
QString withoutKeys(QString xml, const QStringList &keys) { return xml.remove(keyPattern(keys)); }

} // namespace

// The test functions build their own PanelFixture, so they share no model, panel or undo stack and
// can run alone or in any order. A slot ending in _data fills the table for the slot of the same
// name.
class TestSkinPropertiesFields : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test. With the handler empty, tests that expect a
    // dialog create a DialogAnswerer for it themselves.
    void initTestCase() { ZvModalSeam::setHandler({}); }

    void fields_data()
    {
        // Only the index goes through the QtTest table; the row with its functions stays in the
        // static list, so FieldRow needs no registration as a meta type.
        QTest::addColumn<int>("row");
        for (int i = 0; i < fieldRows().size(); ++i)
            QTest::newRow(fieldRows().at(i).name) << i;
    }

    // Each field: one named undo entry with its code, only its key changes in the saved skin,
    // and undo and redo give back the saved skin byte for byte.
    void fields()
    {
        QFETCH(int, row);
        const FieldRow &r = fieldRows().at(row);
        PanelFixture f;
        fillSkin(f);
        // Has to come before building and selecting: the panel is then built on the loaded model,
        // and element() below finds the loaded elements.
        reload(f);
        f.build();
        if (r.selection == One)
            f.select({ element(f, "logo") });
        else if (r.selection == Two)
            f.select({ element(f, "logo"), element(f, "pic") });
        // Building and selecting must not push anything, otherwise command(0) further down would
        // not be the command of the gesture.
        QCOMPARE(f.stack()->count(), 0);

        // The text names the element by the id it had before the edit, so even the row that
        // renames "logo" to "brand" expects "logo" here.
        const QString text = r.selection == Nothing ? QStringLiteral("Modify Skin Settings")
                             : r.selection == One   ? QStringLiteral("Modify Element \"logo\"")
                                                    : QStringLiteral("Modify Elements");
        // Both snapshots are written from the live model by the same function, so a difference
        // between them comes from the edit and not from the way of saving.
        const QMap<QString, QByteArray> before = savedSkinMembers(f.model);
        // The gesture is passed in, not run beforehand, because the helper has to see the state
        // before it. It must leave one step with the given text.
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { r.gesture(f); }, 1, { text });
        // A failed check inside the helper returns only from the helper, so the failure has to be
        // asked for here before command(0) is touched.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.stack()->command(0)->id(), r.code);
        QVERIFY(r.check(f));

        const QMap<QString, QByteArray> after = savedSkinMembers(f.model);
        const QString xmlBefore = QString::fromUtf8(before.value("skin.xml"));
        const QString xmlAfter = QString::fromUtf8(after.value("skin.xml"));
        // Without this, an edit that never reached the file would pass the comparisons below, as
        // they only limit what may differ.
        QVERIFY(xmlBefore != xmlAfter);
        QStringList spansBefore = keySpans(xmlBefore, r.keys);
        const QStringList spansAfter = keySpans(xmlAfter, r.keys);
        // With the allowed records cut out of both texts the rest must be identical, which shows
        // that no other key, element or order changed.
        QCOMPARE(withoutKeys(xmlAfter, r.keys), withoutKeys(xmlBefore, r.keys));
        int changed = 0;
        // Cancels each record against one equal record from before, so what stays uncounted is
        // unchanged. If x records of 10 and 40 both become 7, neither finds a partner and changed
        // is 2, which the limit of 2 targets times 1 key allows.
        for (const QString &span : spansAfter)
            if (!spansBefore.removeOne(span))
                ++changed;
        const int targets = r.selection == Two ? 2 : 1;
        // This is an upper limit because a row may name keys that keep their value: the anchor row
        // allows three changes but only the anchor itself is sure to differ.
        QVERIFY2(changed <= targets * r.keys.size(), qPrintable(spansAfter.join("|")));
        // Only "skin.xml" may differ. A member that is gone afterwards reads as an empty array and
        // fails against its former content.
        for (const QString &member : before.keys())
            if (member != "skin.xml")
                QCOMPARE(after.value(member), before.value(member));
    }

    // Typing or stepping one field is one step; the same field on another selection is a new
    // one; skin settings 0 to 6 merge, the texts never.
    void merging()
    {
        PanelFixture f;
        fillSkin(f);
        f.build();
        f.select({ element(f, "logo") });
        // The typed 20 and two steps up end at 22, and the three edits have to share a single undo
        // step.
        typeAndReturn(f.panel->xSpin, "20");
        QTest::keyClick(f.panel->xSpin, Qt::Key_Up);
        QTest::keyClick(f.panel->xSpin, Qt::Key_Up);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(element(f, "logo")->dx(), 22.0);

        // Same field and same code as before, but the other target has to stop the merge, so the
        // count goes from 1 to 2.
        f.select({ element(f, "pic") });
        QTest::keyClick(f.panel->xSpin, Qt::Key_Up);
        QCOMPARE(f.stack()->count(), 2);

        // Unit codes never merge: two unit choices are two steps.
        QTest::keyClick(f.panel->xUnitCombo, Qt::Key_Down);
        // This returns to the first unit, yet both choices stay on the stack: 2 steps before, 4
        // after.
        QTest::keyClick(f.panel->xUnitCombo, Qt::Key_Up);
        QCOMPARE(f.stack()->count(), 4);

        // The grid belongs to the skin settings, which the panel edits only when no element is
        // selected.
        f.model->deselect();
        QTest::keyClick(f.panel->gridSpin, Qt::Key_Up);
        QTest::keyClick(f.panel->gridSpin, Qt::Key_Up);
        QCOMPARE(f.stack()->count(), 5);
        // Two texts in the same field give two steps, from 5 to 7, where the two grid steps above
        // gave one.
        typeAndReturn(f.panel->stylesheetEdit, "a{}");
        typeAndReturn(f.panel->stylesheetEdit, "b{}");
        QCOMPARE(f.stack()->count(), 7);
    }

    // Three elements that differ everywhere show the mixed state; an edit of one mixed field
    // sets it on all three in one step and leaves every other differing value alone.
    void mixedSelection()
    {
        PanelFixture f;
        QList<QSharedPointer<SkinElement>> three;
        for (int i = 0; i < 3; ++i) {
            const QSharedPointer<SkinElement> e =
                add<SkinElementRectangle>(f.model, f.model->root, QString("r%1").arg(i));
            // The values are derived from the index so that the three elements do not all agree on
            // any field set here. scaleY is left out on purpose of the checks: it is the one scale
            // that has to show a common value.
            e->setDx(10 * i);
            e->setDy(5 * i);
            e->setXPosCSS(QString("%1em").arg(i));
            e->m_xUnit = i == 2 ? ElementUnitPercent : ElementUnitPixels;
            e->anchor = i;
            sized(e)->width = 50 + i;
            sized(e)->height = 20 + i;
            e->scaleX = 1 + i;
            e->center = i;
            e->angle = 10 * i;
            e->visible = i != 1;
            // Gives 1, 0.75 and 0.5. The last one already has the value typed later, so the edit
            // must also cope with an element it does not change.
            e->alpha = 1 - 0.25f * i;
            e->cursor = SkinElementCursor(i + 1);
            sized(e)->mask = i == 1;
            e->notes = QString::number(i);
            three << e;
        }
        f.build();
        f.select(three);

        SkinProperties *p = f.panel;
        // The casts give the list one common type, since the boxes are of different classes. A
        // mixed box shows no number; only the percent suffix may remain.
        for (QAbstractSpinBox *spin :
             { static_cast<QAbstractSpinBox *>(p->xSpin), static_cast<QAbstractSpinBox *>(p->ySpin),
               static_cast<QAbstractSpinBox *>(p->widthSpin), static_cast<QAbstractSpinBox *>(p->heightSpin),
               static_cast<QAbstractSpinBox *>(p->scaleXSpin), static_cast<QAbstractSpinBox *>(p->angleSpin),
               static_cast<QAbstractSpinBox *>(p->alphaSpin) })
            QVERIFY2(spin->text().isEmpty() || spin->text() == "%", qPrintable(spin->text()));
        // The elements hold the factor 1, which the panel shows in percent as 100.
        QCOMPARE(p->scaleYSpin->value(), 100.0); // all agree
        QVERIFY(p->xCssEdit->text().isEmpty());
        QVERIFY(p->notesEdit->toPlainText().isEmpty());
        // Index -1 is a combo box without a current item, so no unit is shown as if it applied to
        // the whole selection.
        QCOMPARE(p->xUnitCombo->currentIndex(), -1);
        QCOMPARE(p->cursorCombo->currentIndex(), -1);
        QCOMPARE(p->visibleCheck->checkState(), Qt::PartiallyChecked);
        QCOMPARE(p->maskCheck->checkState(), Qt::PartiallyChecked);
        QCOMPARE(p->anchorWidget->currentId(), -1);
        QCOMPARE(p->centerWidget->currentId(), -1);
        // Three different ids cannot be edited as one, so the field is locked and empty. The
        // warning icon stays hidden because the ids do not clash.
        QVERIFY(!p->idEdit->isEnabled());
        QVERIFY(p->idEdit->text().isEmpty());
        QVERIFY(p->idWarningIcon->isHidden());
        QCOMPARE(f.stack()->count(), 0);

        // Joins a few untouched values of each element into one string, taken before the edit, so
        // that a side effect on any of them shows up in one comparison.
        QList<QByteArray> others;
        for (const QSharedPointer<SkinElement> &e : three)
            others << QByteArray::number(e->dx()) + e->xPosCSS().toUtf8() + QByteArray::number(e->angle) +
                          QByteArray::number(e->visible) + e->notes.toUtf8();
        typeAndReturn(p->alphaSpin, "0.5");
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Modify Elements"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(three.at(i)->alpha, 0.5f);
            QCOMPARE(QByteArray::number(three.at(i)->dx()) + three.at(i)->xPosCSS().toUtf8() +
                         QByteArray::number(three.at(i)->angle) + QByteArray::number(three.at(i)->visible) +
                         three.at(i)->notes.toUtf8(),
                     others.at(i));
        }

        // One element again: "Visible:" is a two-state box.
        f.select({ three.at(1) });
        // Leaving the mixed state has to switch the third state off again, or a click could put a
        // single element into it. Element r1 was created invisible, hence unchecked.
        QVERIFY(!p->visibleCheck->isTristate());
        QCOMPARE(p->visibleCheck->checkState(), Qt::Unchecked);
        QVERIFY(p->idEdit->isEnabled());
        QCOMPARE(p->idEdit->text(), QString("r1"));
    }

    // Guards the opposite of the mixed state: two equal fractional values have to count as equal
    // and show as a number, not as an empty box.
    void percentPositionsAgree()
    {
        PanelFixture f;
        QList<QSharedPointer<SkinElement>> two;
        for (int i = 0; i < 2; ++i) {
            const QSharedPointer<SkinElement> e =
                add<SkinElementRectangle>(f.model, f.model->root, QString("p%1").arg(i));
            e->m_xUnit = ElementUnitPercent;
            e->setDx(33.33);
            two << e;
        }
        f.build();
        f.select(two);
        QCOMPARE(f.panel->xSpin->text(), QString("33.33"));
        QCOMPARE(f.panel->xUnitCombo->currentData().toInt(), int(ElementUnitPercent));
    }

    // The id applies when editing finishes: typing "bc" after "a" while "ab" exists never
    // passes through "ab", so the colour entry of "ab" stays its own.
    void idAppliesWhenEditingFinishes()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> a = add<SkinElementRectangle>(f.model, f.model->root, "a");
        add<SkinElementRectangle>(f.model, f.model->root, "ab");
        auto *group = new SkinExternalizedColor();
        group->title = "brand";
        // Both entries have the same colour and category and differ only in the id they list, so a
        // rename applied to the wrong entry is visible.
        group->subColors << new SkinSubColor(QColor(Qt::red), { ColorCategoryRectangleBackground, { "a" } })
                         << new SkinSubColor(QColor(Qt::red), { ColorCategoryRectangleBackground, { "ab" } });
        f.model->externalizedColors << group;
        f.build();
        f.select({ a });

        // The End key puts the cursor behind the "a", so that typing "bc" appends to it and gives
        // "abc" instead of replacing text.
        f.panel->idEdit->setFocus();
        QTest::keyClick(f.panel->idEdit, Qt::Key_End);
        QTest::keyClicks(f.panel->idEdit, "bc");
        // Three letters stand in the field, but nothing is sent until Return ends the editing.
        QCOMPARE(f.stack()->count(), 0);
        QTest::keyClick(f.panel->idEdit, Qt::Key_Return);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->command(0)->id(), 0);
        QCOMPARE(a->id, QString("abc"));
        // The rename must carry over to the colour entry that lists the element, in the same undo
        // step, and undo below must take both back.
        QCOMPARE(group->subColors.at(0)->second.second, QStringList({ "abc" }));
        QCOMPARE(group->subColors.at(1)->second.second, QStringList({ "ab" }));
        f.stack()->undo();
        QCOMPARE(group->subColors.at(0)->second.second, QStringList({ "a" }));
        QCOMPARE(group->subColors.at(1)->second.second, QStringList({ "ab" }));
    }

    // The rows mark the borders of the rule: 50 characters pass and 51 do not, and a line feed is
    // refused while a carriage return is accepted.
    void idCheck_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("51 characters") << QString(51, 'x') << false;
        QTest::newRow("50 characters") << QString(50, 'x') << true;
        QTest::newRow("carriage return") << "a\rb" << true;
    }

    void idCheck()
    {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "old");
        f.build();
        f.select({ e });
        // Answers whatever dialog appears; the number of dialogs recorded is what tells a refusal
        // from an accepted id.
        DialogAnswerer answer([](QDialog *) { return int(QMessageBox::Ok); });
        // setText() does not emit editingFinished(), so the signal is emitted by hand. Setting the
        // text directly also gets characters into the field that cannot be typed, such as a line
        // feed.
        f.panel->idEdit->setText(id);
        emit f.panel->idEdit->editingFinished();
        QCOMPARE(answer.dialogs.size(), accepted ? 0 : 1);
        QCOMPARE(f.stack()->count(), accepted ? 1 : 0);
        // A refused id leaves the element as it was, pushes nothing and puts the old id back into
        // the field.
        QCOMPARE(e->id, accepted ? id : QString("old"));
        QCOMPARE(f.panel->idEdit->text(), accepted ? id : QString("old"));
    }

    // "btn_1" is already taken, so the numbering for the two elements named "btn" has to skip it
    // and give "btn_2" and "btn_3".
    void uniqueIdFix()
    {
        PanelFixture f;
        add<SkinElementRectangle>(f.model, f.model->root, "btn_1");
        const QSharedPointer<SkinElement> one = add<SkinElementRectangle>(f.model, f.model->root, "btn");
        const QSharedPointer<SkinElement> two = add<SkinElementRectangle>(f.model, f.model->root, "btn");
        // The warnings are computed before the panel is built and the elements are selected, so
        // that the icon has something to show.
        f.model->generateElementWarnings();
        f.build();
        f.select({ one, two });
        // Unlike in mixedSelection(), the selected elements share one id, so the field stays
        // enabled although two are selected.
        QVERIFY(f.panel->idEdit->isEnabled());
        QVERIFY(!f.panel->idWarningIcon->isHidden());
        QSignalSpy fix(f.panel->idWarningIcon, &ZvWarningIcon::fixMe);
        QTest::mouseClick(f.panel->idWarningIcon, Qt::LeftButton);
        QCOMPARE(fix.count(), 1);
        QCOMPARE(one->id, QString("btn_2"));
        QCOMPARE(two->id, QString("btn_3"));
        // Both renames form one step, so a single undo restores both duplicates.
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Make element IDs unique"));
        f.stack()->undo();
        QCOMPARE(one->id, QString("btn"));
        QCOMPARE(two->id, QString("btn"));
    }

    // Unit changes: what each sends and that each is one named step, or none.
    void units_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<QString>("axis");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("text");
        // 0: "logo" x 120 px; 1: two at 33.333333 %; 2: logo in CSS with stored unit percent;
        // 3: logo in CSS with stored unit pixels; 4: logo with a CSS text, in pixels.
        QTest::newRow("css from pixels") << 0 << "x" << 4 << QList<int>{ 6, 4 } << "120px"
                                         << "Modify Element \"logo\"";
        // The stored 33.333333 turns into a CSS text with six significant digits.
        QTest::newRow("css from percent, two") << 1 << "x" << 4 << QList<int>{ 6, 4 } << "33.3333%"
                                               << "Modify Elements";
        QTest::newRow("pixels from css, percent stored") << 2 << "x" << 0 << QList<int>{ 6, 8 } << "1em"
                                                         << "Modify Element \"logo\"";
        QTest::newRow("pixels from css, pixels stored") << 3 << "x" << 0 << QList<int>{ 6 } << "1em"
                                                        << "Modify Element \"logo\"";
        QTest::newRow("css with a text set") << 4 << "x" << 4 << QList<int>{ 6 } << "5vw"
                                             << "Modify Element \"logo\"";
        QTest::newRow("y css from pixels") << 0 << "y" << 4 << QList<int>{ 7, 5 } << "20px"
                                           << "Modify Element \"logo\"";
        QTest::newRow("width css from pixels") << 0 << "w" << 4 << QList<int>{ 15, 13 } << "200px"
                                               << "Modify Element \"logo\"";
        QTest::newRow("height to percent")
            << 0 << "h" << 1 << QList<int>{ 18 } << QString() << "Modify Element \"logo\"";
        // An empty list of codes means that no undo step is expected at all.
        QTest::newRow("the unit it has") << 0 << "x" << 0 << QList<int>{} << QString() << QString();
    }

    void units()
    {
        QFETCH(int, fixture);
        QFETCH(QString, axis);
        QFETCH(int, unit);
        QFETCH(QList<int>, codes);
        QFETCH(QString, css);
        QFETCH(QString, text);
        PanelFixture f;
        QList<QSharedPointer<SkinElement>> selection;
        // Only fixture 1 needs two elements, named e0 and e1; the others use a single "logo",
        // which the expected undo texts name.
        for (int i = 0; i < (fixture == 1 ? 2 : 1); ++i) {
            const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(
                f.model, f.model->root, fixture == 1 ? QString("e%1").arg(i) : QString("logo"));
            sized(e)->width = 200;
            sized(e)->height = 100;
            e->setDx(120);
            e->setDy(20);
            if (fixture == 1) {
                e->m_xUnit = ElementUnitPercent;
                e->setDx(33.333333);
            }
            // Written straight to the fields before the panel exists, so this is starting state
            // and adds nothing to the undo stack.
            if (fixture == 2 || fixture == 3) {
                e->m_useXPosCSS = true;
                e->m_xUnit = fixture == 2 ? ElementUnitPercent : ElementUnitPixels;
                e->setXPosCSS("1em");
            }
            // Sets the text but not the switch to CSS, so the element is still in pixels. Choosing
            // CSS must then keep "5vw" and not overwrite it with "120px".
            if (fixture == 4)
                e->setXPosCSS("5vw");
            selection << e;
        }
        f.build();
        f.select(selection);
        QComboBox *combo = axis == "x"   ? f.panel->xUnitCombo
                           : axis == "y" ? f.panel->yUnitCombo
                           : axis == "w" ? f.panel->widthUnitCombo
                                         : f.panel->heightUnitCombo;
        // The unit in the table is the data of the combo box item, not its position, so the item
        // is looked up first.
        auto command = [&]() { combo->setCurrentIndex(combo->findData(unit)); };
        // Selecting the current unit again changes no index, so there is no step for the round
        // trip helper to undo.
        if (codes.isEmpty()) {
            command();
            QCOMPARE(f.stack()->count(), 0);
            return;
        }
        checkSkinUndoRoundTrip(f.model, f.stack(), command, 1, { text });
        if (QTest::currentTestFailed())
            return;
        const QUndoCommand *step = f.stack()->command(0);
        // A unit change is one command with children, and their order counts: code 6 comes first,
        // and 4, the code of the x CSS text in the field table, follows only when a text has to be
        // created.
        QCOMPARE(step->childCount(), codes.size());
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(step->child(i)->id(), codes.at(i));
        const SkinElement &e = *selection.first();
        const QString stored = axis == "x"   ? e.xPosCSS()
                               : axis == "y" ? e.yPosCSS()
                               : axis == "w" ? sized(selection.first())->widthCSS
                                             : sized(selection.first())->heightCSS;
        // Going back to pixels keeps the CSS text: the rows that start from "1em" still expect it
        // here. For the change to percent no text was ever set, so the expected string is empty.
        QCOMPARE(stored, css);
    }

    void resetSize_data()
    {
        QTest::addColumn<bool>("half");
        QTest::addColumn<int>("width");
        QTest::newRow("Reset Size") << false << 400;
        QTest::newRow("Reset Size / 2") << true << 200;
    }

    void resetSize()
    {
        QFETCH(bool, half);
        QFETCH(int, width);
        PanelFixture f;
        const QSharedPointer<SkinElement> image = add<SkinElementImage>(f.model, f.model->root, "photo");
        // A 4 to 3 picture: the full reset gives 400 x 300 and the half one 200 x 150, which is
        // why the height is checked as width * 3 / 4.
        QImage picture(400, 300, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        static_cast<SkinElementImage *>(image.data())->images.first()->setImage(picture);
        // The start size differs from both expected results and has another ratio, so neither
        // check can pass without the reset.
        sized(image)->width = 10;
        sized(image)->height = 10;
        f.build();
        f.select({ image });
        // Only a press is sent, without a release, so the reset has to react to the press itself.
        QTest::mousePress(half ? f.panel->resetSizeHalfButton : f.panel->resetSizeButton, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(int(image->w()), width);
        QCOMPARE(int(image->h()), width * 3 / 4);
    }

    // The quick resets: the position reset is one step and changes only what is not 0.
    void quickResets()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        // Only y is moved while x stays 0, so the position reset has to hold a single child, the
        // one with the y code 3.
        e->setDy(40);
        e->scaleX = 0.5f;
        e->angle = 30;
        e->alpha = 0.2f;
        f.build();
        f.select({ e });
        QTest::mouseDClick(f.panel->positionLabel, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 1);
        // The text carries no element id here, unlike the step of a normal field edit.
        QCOMPARE(f.stack()->text(0), QString("Modify Element"));
        QCOMPARE(f.stack()->command(0)->childCount(), 1);
        QCOMPARE(f.stack()->command(0)->child(0)->id(), 3);
        QCOMPARE(e->dy(), 0.0);
        QTest::mouseDClick(f.panel->positionLabel, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 1); // already at 0/0: nothing to do

        QTest::mouseDClick(f.panel->scalingLabel, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(e->scaleX, 1.0f);
        QTest::mouseDClick(f.panel->angleLabel, Qt::LeftButton);
        QTest::mouseDClick(f.panel->alphaLabel, Qt::LeftButton);
        QCOMPARE(f.stack()->count(), 4);
        QCOMPARE(e->angle, 0.0f);
        QCOMPARE(e->alpha, 1.0f);

        // Changes the model behind the panel's back, so the element is selected again before the
        // next reset.
        e->setDx(15);
        f.select({ e });
        // This resets x alone and is the fifth step, after position, scaling, angle and alpha.
        QTest::mouseDClick(f.panel->xAnchorPicture, Qt::LeftButton);
        QCOMPARE(e->dx(), 0.0);
        QCOMPARE(f.stack()->count(), 5);
    }

    // What is shown and edited: the expanded element when nothing is selected, its edits going
    // to it; a stylesheet of one space shows empty.
    void expandedElementAndSkin()
    {
        PanelFixture f;
        f.model->embeddedStylesheet = " ";
        const QSharedPointer<SkinElement> box = add<SkinElementContainer>(f.model, f.model->root, "box");
        box->setDx(33);
        f.build();
        QVERIFY(f.panel->stylesheetEdit->text().isEmpty());
        // Nothing is selected, so the expanded element becomes the target: its groups appear, the
        // skin settings group hides, and the step up takes x from 33 to 34.
        f.model->setExpandElement(box);
        QCOMPARE(f.panel->xSpin->value(), 33.0);
        QVERIFY(!f.panel->groupHeader(SkinProperties::GroupPosition)->isHidden());
        QVERIFY(f.panel->groupHeader(SkinProperties::GroupSkinSettings)->isHidden());
        QTest::keyClick(f.panel->xSpin, Qt::Key_Up);
        QCOMPARE(box->dx(), 34.0);
        QCOMPARE(f.stack()->count(), 1);
        // The grid box is still there but its group is hidden, so a key sent to it must not change
        // the settings or push a step.
        QTest::keyClick(f.panel->gridSpin, Qt::Key_Up);
        QCOMPARE(f.stack()->count(), 1);
    }

    // Building and refreshing push nothing; values a skin file may hold out of range show no
    // item; with the document or the controller gone nothing is sent.
    void guards()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        // These numbers are cast or assigned past any check. The panel has to show no cell and no
        // item for them, and must neither correct them in the model nor fail.
        e->anchor = 12;
        e->cursor = SkinElementCursor(7);
        e->m_xUnit = SkinElementUnit(9);
        f.model->marginLeft = 30;
        f.build();
        QCOMPARE(f.panel->marginLeftSpin->value(), 30);
        QCOMPARE(f.stack()->count(), 0);
        f.select({ e });
        // Refreshes by hand once more, since filling the widgets with values could otherwise be
        // taken for edits and push commands.
        f.panel->slotUpdateProperties();
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(f.panel->anchorWidget->currentId(), -1);
        QCOMPARE(f.panel->cursorCombo->currentIndex(), -1);
        QCOMPARE(f.panel->xUnitCombo->currentIndex(), -1);

        // The panel outlives its controller here. Keys, a unit choice, the id fix and a reset
        // still reach it and must leave the element at x 0.
        f.controller.reset();
        QTest::keyClick(f.panel->xSpin, Qt::Key_Up);
        f.panel->xUnitCombo->setCurrentIndex(1);
        f.panel->generateUniqueId();
        QTest::mouseDClick(f.panel->positionLabel, Qt::LeftButton);
        QCOMPARE(e->dx(), 0.0);
        // With the model gone as well there is nothing left to compare, so these last calls pass
        // by returning without a crash.
        f.model.reset();
        QTest::keyClick(f.panel->ySpin, Qt::Key_Up);
        f.panel->slotUpdateProperties();
        f.panel->slotLockAspectRatio();
    }
};

// Supplies main() with the application object that widgets need before they are created. The moc
// file has to be included because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestSkinPropertiesFields)
#include "tst_skinpropertiesfields.moc"
