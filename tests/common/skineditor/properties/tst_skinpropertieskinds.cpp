/*
 * Drives the skin properties panel with simulated clicks, keys and dialog answers, then checks the
 * element, the undo stack and the saved skin. A table of rows feeds one generic test: a row builds
 * an element, performs one gesture and names the command code and saved keys it must touch. The
 * other tests cover rules that need several selections or steps in a fixed order, such as mixed
 * values, warnings, previews and logic blocks. They share one course: add elements to a fixture's
 * model, build the panel, select, act, compare. Values written straight into elements bypass the
 * undo stack, so the counts reflect the panel's own edits.
 */
#include "propertiestestutil.h"
#include "support/seamtesting.h"

#include "config/zvprojectvocabulary.h"
#include "core/zvrun.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinsound.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "skineditor/variables/keycodelineedit.h"
#include "skineditor/variables/skinpropstextedit.h"
#include "skineditor/variables/urldroplineedit.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvenablespinbox.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvvideoidedit.h"
#include "widgets/zvwarningicon.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

using Gesture = std::function<void(SkinProperties *)>;

// One case for fields(). The gesture has to end as exactly one undo step, whatever number of
// members it changes; a gesture that sends at each keystroke therefore types a single character.
struct KindRow
{
    // Becomes the tag of the data row, so it should differ from row to row: it is what a failure
    // report shows and what selects a single row on the command line.
    const char *name;
    // The id "e" is fixed because fields() looks the element up by it after the reload, and the
    // expected step name contains it too.
    std::function<void(PanelFixture &)> make; // adds the element "e"
    Gesture gesture;
    // Compared with QUndoCommand::id() of the first command on the stack. Two rows may share a
    // code, as setting and clearing the keyboard shortcut do, or typing and choosing a clone id.
    int code;
    // Names of the saved values that the gesture may change. They are taken out of the skin's XML
    // before and after the edit, and the rest has to be equal, so a side effect on another value
    // must be listed here or the row fails.
    QStringList keys;
    // Runs on the live element after the undo and redo round trip, so it sees the value as redo
    // left it and not just as the gesture first wrote it.
    std::function<bool(SkinElement &)> check;
};

// Returns a maker that adds a T under the root with the id "e". The setup runs before fields()
// saves and reloads the skin, so a value set there reaches the gesture only if the skin file
// carries it.
template <typename T> std::function<void(PanelFixture &)> make(std::function<void(T &)> setup = {})
{
    return [setup](PanelFixture &f) {
        // The pointer is to the base class, as in the other helpers; the static cast below is
        // right because add<T> has just made this very type.
        const QSharedPointer<SkinElement> e = add<T>(f.model, f.model->root, "e");
        // The setup is optional, and calling an empty std::function throws std::bad_function_call.
        if (setup)
            setup(static_cast<T &>(*e));
    };
}

// Wraps a check written for the concrete kind into the signature the table stores. The cast is
// unchecked, so T has to be the type given to make<T>() in the same row or a base of it: is<R>
// fits a rectangle, and a row on a seek bar needs is<SkinElementSeekbar>.
template <typename T> std::function<bool(SkinElement &)> is(std::function<bool(T &)> test)
{
    return [test](SkinElement &e) { return test(static_cast<T &>(e)); };
}

// The answerer must exist before the click, because the click does not return until the colour
// dialog it opens has been closed. It goes out of scope with this function, so it answers for this
// one click.
void pickColour(ZvColorButton *button, const QColor &colour)
{
    DialogAnswerer answer(chooseColour(colour));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Moves one entry down from the current one, so the expected result depends on the starting value
// and on the order of the list. Rows that use it either preset the value or rely on the default of
// a new element.
void keyDown(QComboBox *combo)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
}

// Chooses an item of a combo box in its list, as a user does.
void chooseItem(QComboBox *combo, const QString &text)
{
    // The popup has to be open before the item's rectangle is asked for, since the view is laid
    // out when it is shown.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    const QModelIndex index = view->model()->index(combo->findText(text), 0);
    // findText() gives -1 for a text that is not in the list, which makes the index invalid. The
    // failure leaves this helper alone, not its caller; fields() notices it through
    // currentTestFailed().
    QVERIFY(index.isValid());
    // An item below the visible part of the list has a rectangle outside the viewport, and a click
    // at its centre would miss it.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}

// A marker "e" and the rectangles "a" and "b" its clone lists offer.
void markerBeside(PanelFixture &f)
{
    add<SkinElementMarker>(f.model, f.model->root, "e");
    add<SkinElementRectangle>(f.model, f.model->root, "a");
    add<SkinElementRectangle>(f.model, f.model->root, "b");
}

// Clicks the centre of a cell in a grid of three columns with cells 8 pixels wide, the ids
// counting row by row. Id 4 gives column 1 and row 1, so the point (12, 12); id 8 gives column 2
// and row 2, so (20, 20).
void clickAnchor(ZvAnchorWidget *anchor, int id)
{
    QTest::mouseClick(anchor, Qt::LeftButton, Qt::NoModifier, QPoint((id % 3) * 8 + 4, (id / 3) * 8 + 4));
}

// A block of the element's property with one expression on Mouse Over.
void giveBlock(const QSharedPointer<SkinElement> &element, SkinElementLogicProperty property, const QString &value)
{
    // An earlier block of the same property is dropped first, so a second call replaces the value
    // instead of leaving two blocks for one property. logicButtons() relies on this when it gives
    // "b" first "2" and later "3".
    if (const auto old = element->getLogicBlockForProperty(property))
        element->logicBlocks.removeAll(old);
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block.data(), property));
    expression->newValue = value;
    QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(expression));
    condition->logicTrigger = LogicTriggerMouseOver;
    condition->compareValue = QStringLiteral("true");
    expression->conditions.append(condition);
    block->expressions.append(expression);
    // Written directly into the element, with no undo step and no signal. A caller that wants the
    // panel to take notice emits changed() itself.
    element->logicBlocks.append(block);
}

// Types without pressing Return, for fields that send while typing; typeAndReturn is used where
// the value counts once it is confirmed. An editable combo box is passed as its lineEdit(), which
// is the widget that takes the keys.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

using T = SkinElementText;
using R = SkinElementRectangle;

// Gives the one shared table. It is a static local, built at the first call and kept until the
// program ends, so the reference and the row numbers handed out by fields_data() stay valid.
const QList<KindRow> &kindRows()
{
    // Some rows check a conversion and not just a copy. The timer field takes seconds and stores
    // thousandths, so "1.001" becomes 1001. The playback colour keeps the alpha of QColor(5, 6, 7,
    // 8), while the playhead colour drops it and is compared with the opaque QColor(5, 6, 7).
    static const QList<KindRow> rows = {
        // Advanced and accessibility, on a rectangle.
        { "z-index arrow",
          make<R>([](R &e) { e.zIndex = 3; }),
          [](SkinProperties *p) { QTest::keyClick(p->zIndexSpin, Qt::Key_Up); },
          28,
          { "zindex" },
          [](SkinElement &e) { return e.zIndex == 4; } },
        { "permeable",
          make<R>(),
          [](SkinProperties *p) { p->permeableCheck->click(); },
          29,
          { "permeable" },
          [](SkinElement &e) { return e.permeable; } },
        { "hotspot proxy",
          make<R>(),
          [](SkinProperties *p) { typeInto(p->hotspotProxyEdit, "h"); },
          30,
          { "hotspotproxy" },
          [](SkinElement &e) { return e.hotspotProxy == "h"; } },
        { "css classes",
          make<R>(),
          [](SkinProperties *p) { typeInto(p->cssClassesEdit, "c"); },
          31,
          { "cssclasses" },
          [](SkinElement &e) { return e.cssClasses == "c"; } },
        { "css styles",
          make<R>(),
          [](SkinProperties *p) { typeInto(p->cssStylesEdit, "s"); },
          32,
          { "cssstyles" },
          [](SkinElement &e) { return e.cssStyles == "s"; } },
        { "css inner",
          make<T>(),
          [](SkinProperties *p) { typeInto(p->cssStylesInnerEdit, "i"); },
          33,
          { "cssstylesinner" },
          [](SkinElement &e) { return e.cssStylesInner == "i"; } },
        { "keyboard shortcut",
          make<R>(),
          [](SkinProperties *p) {
              // The field takes the key press as the shortcut itself. One press fills both the key
              // code and its text, which is why the row lists two keys for a single step.
              p->keyCodeEdit->setFocus();
              QTest::keyClick(p->keyCodeEdit, Qt::Key_A);
          },
          34,
          { "keycode", "keytext" },
          [](SkinElement &e) { return e.keyCode == Qt::Key_A; } },
        { "keyboard shortcut cleared",
          make<R>([](R &e) {
              // Something has to be there to clear. The cleared state is a code of -1 together
              // with an empty text, so both members are preset and both are checked.
              e.keyCode = Qt::Key_B;
              e.keyText = "b";
          }),
          [](SkinProperties *p) { p->keyCodeClearButton->click(); },
          34,
          { "keycode", "keytext" },
          [](SkinElement &e) { return e.keyCode == -1 && e.keyText.isEmpty(); } },
        { "no translation",
          make<R>(),
          [](SkinProperties *p) { p->noTranslationCheck->click(); },
          35,
          { "notranslation" },
          [](SkinElement &e) { return e.noTranslation; } },
        { "tab index",
          make<R>(),
          [](SkinProperties *p) { typeAndReturn(p->tabIndexSpin, "99"); },
          36,
          { "tabindex" },
          [](SkinElement &e) { return e.tabIndex == 99; } },
        { "aria label",
          make<R>(),
          [](SkinProperties *p) { typeAndReturn(p->ariaLabelEdit, "go"); },
          37,
          { "arialabel" },
          [](SkinElement &e) { return e.ariaLabel == "go"; } },
        { "aria description",
          make<R>(),
          [](SkinProperties *p) { typeAndReturn(p->ariaDescriptionEdit, "d"); },
          38,
          { "ariadescription" },
          [](SkinElement &e) { return e.ariaDescription == "d"; } },
        { "aria details",
          make<R>(),
          [](SkinProperties *p) {
              // The focus events around the change play one whole visit to the multi-line field,
              // and that visit must come out as one step. They are sent by hand, so the row does
              // not hang on the window really having the focus.
              sendFocus(p->ariaDetailsEdit, QEvent::FocusIn);
              p->ariaDetailsEdit->setPlainText("long");
              sendFocus(p->ariaDetailsEdit, QEvent::FocusOut);
          },
          39,
          { "ariadetails" },
          [](SkinElement &e) { return e.ariaDetails == "long"; } },
        { "aria role from the list",
          make<R>(),
          [](SkinProperties *p) { p->ariaRoleCombo->setCurrentIndex(2); },
          40,
          { "ariarole" },
          [](SkinElement &e) { return e.ariaRole == "button"; } },
        { "aria hidden",
          make<R>(),
          [](SkinProperties *p) { p->ariaHiddenCheck->click(); },
          41,
          { "ariahidden" },
          [](SkinElement &e) { return e.ariaHidden; } },
        { "safe area",
          make<SkinElementContainer>(),
          [](SkinProperties *p) { p->safeAreaCheck->click(); },
          27,
          { "usesafearea", "width", "height", "wunit", "hunit", "x", "y", "usewidthcss", "useheightcss" },
          is<SkinElementContainer>([](SkinElementContainer &e) { return e.useSafeArea; }) },
        { "image border radius",
          make<R>(),
          [](SkinProperties *p) { QTest::keyClick(p->imageBorderRadiusSplit->singleSpinBox, Qt::Key_Up); },
          82,
          { "imageborderradius" },
          [](SkinElement &e) { return static_cast<R &>(e).imageBorderRadius == 1; } },
        // Rectangle.
        { "background enabled",
          make<R>(),
          [](SkinProperties *p) { p->backgroundCheck->click(); },
          43,
          { "backgroundenabled" },
          is<R>([](R &e) { return !e.backgroundEnabled; }) },
        { "background colour",
          make<R>(),
          [](SkinProperties *p) { pickColour(p->backgroundColorButton, QColor(10, 20, 30, 40)); },
          44,
          { "backgroundcolor" },
          is<R>([](R &e) { return e.backgroundColor == QColor(10, 20, 30, 40); }) },
        { "border width",
          make<R>(),
          [](SkinProperties *p) { QTest::keyClick(p->borderWidthSplit->singleSpinBox, Qt::Key_Up); },
          45,
          { "borderwidth" },
          is<R>([](R &e) { return e.m_borderWidth == 2; }) },
        { "border width split",
          make<R>(),
          [](SkinProperties *p) { p->borderWidthSplit->toggleButton->click(); },
          46,
          { "splitborderwidth", "borderwidthsplitvalues" },
          is<R>([](R &e) { return e.splitBorderWidth; }) },
        { "border radius",
          make<R>(),
          [](SkinProperties *p) { QTest::keyClick(p->borderRadiusSplit->singleSpinBox, Qt::Key_Up); },
          48,
          { "borderradius" },
          is<R>([](R &e) { return e.borderRadius == 1; }) },
        { "border colour",
          make<R>(),
          [](SkinProperties *p) { pickColour(p->borderColorSplit->singleColorButton, QColor(255, 0, 0)); },
          51,
          { "bordercolor" },
          is<R>([](R &e) { return e.borderColor == QColor(255, 0, 0); }) },
        // Text.
        { "text typed",
          make<T>(),
          [](SkinProperties *p) {
              // A new text element holds "text". The End key puts the cursor behind it, so that
              // the typed mark gives "text!"; without it the result would depend on where the
              // cursor stood.
              p->textEdit->plainTextEdit->setFocus();
              QTest::keyClick(p->textEdit->plainTextEdit, Qt::Key_End);
              QTest::keyClicks(p->textEdit->plainTextEdit, "!");
          },
          54,
          { "text" },
          is<T>([](T &e) { return e.text == "text!"; }) },
        { "text colour",
          make<T>(),
          [](SkinProperties *p) { pickColour(p->textColorButton, QColor(1, 2, 3)); },
          55,
          { "textcolor" },
          is<T>([](T &e) { return e.textColor == QColor(1, 2, 3); }) },
        { "default font",
          make<T>(),
          [](SkinProperties *p) { p->defaultFontCheck->click(); },
          56,
          { "defaultfont" },
          is<T>([](T &e) { return !e.defaultFont; }) },
        { "font size",
          make<T>([](T &e) { e.defaultFont = false; }),
          [](SkinProperties *p) { typeAndReturn(p->fontSizeSpin, "20"); },
          57,
          { "fontsize" },
          is<T>([](T &e) { return e.fontSize == 20; }) },
        { "font weight by data",
          make<T>([](T &e) {
              // With the default font on, the weight list is disabled, as textRules() shows, so it
              // is switched off first. The weight starts at normal because the Down key then lands
              // on the next entry, bold.
              e.defaultFont = false;
              e.fontWeight = ElementTextWeightNormal;
          }),
          [](SkinProperties *p) { keyDown(p->fontWeightCombo); },
          58,
          { "fontweight" },
          is<T>([](T &e) { return e.fontWeight == ElementTextWeightBold; }) },
        { "align by position",
          make<T>(),
          [](SkinProperties *p) { keyDown(p->textAlignCombo); },
          59,
          { "textalign" },
          is<T>([](T &e) { return e.textAlign == 2; }) },
        { "vertical align",
          make<T>(),
          [](SkinProperties *p) { keyDown(p->textAlignVertCombo); },
          60,
          { "textalignvert" },
          is<T>([](T &e) { return e.textAlignVert == 1; }) },
        { "word wrap",
          make<T>(),
          [](SkinProperties *p) { p->wordWrapCheck->click(); },
          61,
          { "wordwrap" },
          is<T>([](T &e) { return e.wordWrap; }) },
        { "auto size",
          make<T>(),
          [](SkinProperties *p) { p->autoSizeCheck->click(); },
          62,
          { "autosize" },
          is<T>([](T &e) { return e.autoSize; }) },
        { "scroll bar",
          make<T>(),
          [](SkinProperties *p) { p->scrollBarCheck->click(); },
          63,
          { "scrollbar" },
          is<T>([](T &e) { return e.scrollBar; }) },
        { "ellipses", make<T>(), [](SkinProperties *p) { p->elideCheck->click(); }, 64, { "elide" }, is<T>([](T &e) {
              // Works on a new text because neither word wrap nor auto size is on yet. With wrap
              // on the check box would be disabled and the click would do nothing.
              return e.elide;
          }) },
        { "padding",
          make<T>(),
          [](SkinProperties *p) { typeAndReturn(p->paddingSplit->singleSpinBox, "7"); },
          66,
          { "padding" },
          is<T>([](T &e) { return e.padding == 7; }) },
        // Scroll area.
        { "inner width",
          make<SkinElementScrollarea>([](SkinElementScrollarea &e) {
              // The unit has to be a numeric one: for an automatic size the spin box is disabled,
              // and for raw CSS it is hidden. From 300 pixels one press of the Up key gives 301.
              e.innerWidthUnit = ElementUnitPixels;
              e.innerWidth = 300;
          }),
          [](SkinProperties *p) { QTest::keyClick(p->innerWidthSpin, Qt::Key_Up); },
          102,
          { "innerwidthv7" },
          is<SkinElementScrollarea>([](SkinElementScrollarea &e) { return e.innerWidth == 301; }) },
        { "scroll alignment",
          make<SkinElementScrollarea>(),
          [](SkinProperties *p) { clickAnchor(p->scrollAlignmentWidget, 4); },
          108,
          { "alignment" },
          is<SkinElementScrollarea>([](SkinElementScrollarea &e) { return e.alignment == 4; }) },
        { "horizontal scrollbar by position",
          make<SkinElementScrollarea>([](SkinElementScrollarea &e) { e.horScrollbar = ElementScrollbarNo; }),
          [](SkinProperties *p) { keyDown(p->horScrollbarCombo); },
          109,
          { "horscrollbar" },
          is<SkinElementScrollarea>([](SkinElementScrollarea &e) { return e.horScrollbar == ElementScrollbarYes; }) },
        { "scrollbar foreground",
          make<SkinElementScrollarea>(),
          [](SkinProperties *p) { pickColour(p->scrollbarForegroundButton, QColor(9, 9, 9)); },
          111,
          { "scrollbarforeground" },
          is<SkinElementScrollarea>(
              [](SkinElementScrollarea &e) { return e.scrollbarForeground == QColor(9, 9, 9); }) },
        { "scrollbar width",
          make<SkinElementScrollarea>(),
          [](SkinProperties *p) { typeAndReturn(p->scrollbarWidthSpin, "50"); },
          114,
          { "scrollbarswidth" },
          is<SkinElementScrollarea>([](SkinElementScrollarea &e) { return e.scrollbarsWidth == 50; }) },
        // Cloner.
        { "clone direction",
          make<SkinElementCloner>(),
          [](SkinProperties *p) { keyDown(p->clonerDirectionCombo); },
          122,
          { "clonerdirection", "clonerrepeatunit" },
          is<SkinElementCloner>([](SkinElementCloner &e) {
              // A new direction takes the repeat unit with it: going down to vertical also sets
              // the unit to columns. Both belong to the one step with code 122, so undo brings
              // back the pair together.
              return e.clonerDirection == ElementDirectionVertical && e.clonerRepeatUnit == ElementUnitColumns;
          }) },
        { "clone invert",
          make<SkinElementCloner>(),
          [](SkinProperties *p) { p->clonerInvertCheck->click(); },
          123,
          { "clonerinvert" },
          is<SkinElementCloner>([](SkinElementCloner &e) { return e.clonerInvert; }) },
        { "clone repeat",
          make<SkinElementCloner>(),
          [](SkinProperties *p) { typeAndReturn(p->clonerRepeatSpin, "4"); },
          129,
          { "clonerrepeat" },
          is<SkinElementCloner>([](SkinElementCloner &e) { return e.clonerRepeat == 4; }) },
        { "clone repeat unit by data",
          make<SkinElementCloner>(),
          [](SkinProperties *p) { keyDown(p->clonerRepeatUnitCombo); },
          130,
          { "clonerrepeatunit" },
          is<SkinElementCloner>([](SkinElementCloner &e) { return e.clonerRepeatUnit == ElementUnitPercent; }) },
        { "clone source by data",
          make<SkinElementCloner>(),
          [](SkinProperties *p) { keyDown(p->clonerSourceCombo); },
          131,
          { "clonersource" },
          is<SkinElementCloner>(
              [](SkinElementCloner &e) { return e.clonerSource == ElementClonerSourceTranslations; }) },
        { "clone filter text",
          make<SkinElementCloner>(),
          [](SkinProperties *p) { p->clonerFilterCombo->setCurrentIndex(1); },
          133,
          { "clonerfilterhsskinid" },
          is<SkinElementCloner>([](SkinElementCloner &e) { return e.clonerFilterHsSkinId == "ht_url"; }) },
        // Timer, hotspot template, marker.
        { "timeout",
          make<SkinElementTimer>(),
          [](SkinProperties *p) { typeAndReturn(p->timerTimeoutSpin, "1.001"); },
          140,
          { "timeout" },
          is<SkinElementTimer>([](SkinElementTimer &e) { return e.timeout == 1001; }) },
        { "timer type by data",
          make<SkinElementTimer>(),
          [](SkinProperties *p) { keyDown(p->timerTypeCombo); },
          141,
          { "timertype" },
          is<SkinElementTimer>([](SkinElementTimer &e) { return e.timerType == 1; }) },
        { "timer repeat",
          make<SkinElementTimer>(),
          [](SkinProperties *p) { keyDown(p->timerRepeatCombo); },
          142,
          { "timerrepeat" },
          is<SkinElementTimer>([](SkinElementTimer &e) { return e.timerRepeat == 1; }) },
        { "distortion",
          make<SkinElementHotspot>(),
          [](SkinProperties *p) { p->distortCheck->click(); },
          93,
          { "distort" },
          is<SkinElementHotspot>([](SkinElementHotspot &e) { return e.distort; }) },
        { "distance",
          make<SkinElementHotspot>(),
          [](SkinProperties *p) { typeAndReturn(p->distortDistanceSpin, "250.5"); },
          94,
          { "distortdistance" },
          is<SkinElementHotspot>([](SkinElementHotspot &e) { return e.distortDistance == 250.5f; }) },
        { "normal clone id",
          make<SkinElementMarker>(),
          [](SkinProperties *p) { typeInto(p->markerNormalCloneCombo->lineEdit(), "x"); },
          96,
          { "normalcloneid" },
          is<SkinElementMarker>([](SkinElementMarker &e) { return e.normalCloneId == "x"; }) },
        // A choice in an editable list puts its text into the line too: still one step.
        { "normal clone id chosen",
          markerBeside,
          [](SkinProperties *p) { chooseItem(p->markerNormalCloneCombo, "b"); },
          96,
          { "normalcloneid" },
          is<SkinElementMarker>([](SkinElementMarker &e) { return e.normalCloneId == "b"; }) },
        { "active clone id chosen",
          markerBeside,
          [](SkinProperties *p) { chooseItem(p->markerActiveCloneCombo, "b"); },
          97,
          { "activecloneid" },
          is<SkinElementMarker>([](SkinElementMarker &e) { return e.activeCloneId == "b"; }) },
        // External content.
        { "external url",
          make<SkinElementExternal>(),
          [](SkinProperties *p) { typeInto(p->externalUrlEdit, "u"); },
          85,
          { "url" },
          is<SkinElementExternal>([](SkinElementExternal &e) { return e.url == "u"; }) },
        { "external scaling by position",
          make<SkinElementExternal>(),
          [](SkinProperties *p) { keyDown(p->externalScalingCombo); },
          86,
          { "externalscaling" },
          is<SkinElementExternal>([](SkinElementExternal &e) { return e.externalScaling == ElementScalingMin; }) },
        { "external clip",
          make<SkinElementExternal>(),
          [](SkinProperties *p) { p->externalClipCheck->click(); },
          88,
          { "externalclip" },
          is<SkinElementExternal>([](SkinElementExternal &e) { return e.externalClip; }) },
        { "external alignment",
          make<SkinElementExternal>(),
          [](SkinProperties *p) { clickAnchor(p->externalAlignmentWidget, 8); },
          90,
          { "externalalignment" },
          is<SkinElementExternal>([](SkinElementExternal &e) { return e.externalAlignment == 8; }) },
        { "external alt text",
          make<SkinElementExternal>(),
          [](SkinProperties *p) { typeInto(p->externalAltTextEdit, "a"); },
          91,
          { "alttext" },
          is<SkinElementExternal>([](SkinElementExternal &e) { return e.altText == "a"; }) },
        // Video and seek bar.
        { "video source by data",
          make<SkinElementVideo>([](SkinElementVideo &e) {
              // Both names are filled so that changing the source has something to remove; on
              // empty names the check would pass even if the panel left them alone.
              e.fileOrUrl = "a.mp4";
              e.posterFile = "p.jpg";
          }),
          [](SkinProperties *p) { keyDown(p->videoTypeCombo); },
          165,
          { "videotype", "fileorurl", "posterfile" },
          is<SkinElementVideo>([](SkinElementVideo &e) {
              // Going from a file to a URL empties the video and the poster names along with the
              // change of type. All three values share one step, so a single undo restores the
              // names.
              return e.videoType == ElementVideoTypeUrl && e.fileOrUrl.isEmpty() && e.posterFile.isEmpty();
          }) },
        { "video url",
          make<SkinElementVideo>([](SkinElementVideo &e) { e.videoType = ElementVideoTypeUrl; }),
          [](SkinProperties *p) { typeInto(p->videoUrlEdit, "h"); },
          166,
          { "fileorurl" },
          is<SkinElementVideo>([](SkinElementVideo &e) { return e.fileOrUrl == "h"; }) },
        { "poster url",
          make<SkinElementVideo>([](SkinElementVideo &e) { e.videoType = ElementVideoTypeUrl; }),
          [](SkinProperties *p) { typeInto(p->posterUrlEdit, "q"); },
          168,
          { "posterfile" },
          is<SkinElementVideo>([](SkinElementVideo &e) { return e.posterFile == "q"; }) },
        { "video loop",
          make<SkinElementVideo>(),
          [](SkinProperties *p) { p->videoLoopCheck->click(); },
          171,
          { "loop" },
          is<SkinElementVideo>([](SkinElementVideo &e) { return e.loop; }) },
        { "playback colour",
          make<SkinElementSeekbar>(),
          [](SkinProperties *p) { pickColour(p->playbackProgressButton, QColor(5, 6, 7, 8)); },
          175,
          { "playbackprogresscolor" },
          is<SkinElementSeekbar>([](SkinElementSeekbar &e) { return e.playbackProgressColor == QColor(5, 6, 7, 8); }) },
        { "playhead colour without alpha",
          make<SkinElementSeekbar>(),
          [](SkinProperties *p) { pickColour(p->playheadColorButton, QColor(5, 6, 7, 8)); },
          177,
          { "playheadcolor" },
          is<SkinElementSeekbar>([](SkinElementSeekbar &e) { return e.playheadColor == QColor(5, 6, 7); }) },
        { "media element",
          make<SkinElementSeekbar>(),
          [](SkinProperties *p) { typeInto(p->mediaElementCombo->lineEdit(), "v"); },
          179,
          { "mediaelement" },
          is<SkinElementSeekbar>([](SkinElementSeekbar &e) { return e.mediaElement == "v"; }) },
        { "media element chosen",
          make<SkinElementSeekbar>(),
          [](SkinProperties *p) { chooseItem(p->mediaElementCombo, "_background"); },
          179,
          { "mediaelement" },
          is<SkinElementSeekbar>([](SkinElementSeekbar &e) { return e.mediaElement == "_background"; }) },
        // PDF.
        { "pdf toolbar",
          make<SkinElementPdf>(),
          [](SkinProperties *p) { p->pdfToolbarCheck->click(); },
          181,
          { "pdftoolbar" },
          is<SkinElementPdf>([](SkinElementPdf &e) { return !e.pdfToolbar; }) },
        { "pdf printing",
          make<SkinElementPdf>(),
          [](SkinProperties *p) { p->pdfToolbarOptions.at(3)->click(); },
          185,
          { "pdfallowprinting" },
          is<SkinElementPdf>([](SkinElementPdf &e) { return !e.pdfAllowPrinting; }) },
        { "pdf start page",
          make<SkinElementPdf>(),
          [](SkinProperties *p) { typeAndReturn(p->pdfStartPageSpin, "999"); },
          189,
          { "pdfstartpage" },
          is<SkinElementPdf>([](SkinElementPdf &e) { return e.pdfStartPage == 999; }) },
    };
    return rows;
}

// A player that only records: play and stop report a change of state, as a real one does.
class FakeSoundPlayer : public SkinSoundPlayer
{
public:
    // Sets the state before it signals, so a listener that asks isPlaying() from the signal gets
    // the new answer. The file is not opened, which leaves it to the test to read and check it.
    void play(const QString &file) override
    {
        played << file;
        playing = true;
        emit playingChanged();
    }
    void stop() override
    {
        // A stop while nothing plays stays silent. Since the state is also cleared before the
        // signal goes out, a listener that calls stop() again in response ends here and does not
        // loop.
        if (!playing)
            return;
        playing = false;
        emit playingChanged();
    }
    bool isPlaying() const override { return playing; }
    // Grows by one for each call of play(), so an unchanged size proves that the panel never asked
    // for playback, as when the preview file could not be written.
    QStringList played;
    bool playing = false;
};

} // namespace

// Qt Test runs the private slots by name: a slot ending in _data supplies the rows for the slot
// without that ending, and initTestCase() runs once before the others. Each test makes its own
// fixture, so the tests share no model, panel or undo stack.
class TestSkinPropertiesKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Starts with no handler for modal dialogs. A test that expects a dialog brings its own
        // Seam or DialogAnswerer for just as long as it needs one.
        ZvModalSeam::setHandler({});
        ZvProjectVocabulary vocabulary;
        vocabulary.placeholderMap.insert(PlaceholderBytesLoaded, QStringLiteral("b"));
        // These names are what the cloner's filter list offers. The row "clone filter text" picks
        // index 1 and expects "ht_url", since index 0 is the empty entry, and cloner() compares
        // the whole list, so a name changed here has to be changed there as well.
        vocabulary.hotspotLinkTypeTemplateName = { { HotspotLinkUrl, "ht_url" },
                                                   { HotspotLinkImage, "ht_image" },
                                                   { HotspotLinkInfo, "ht_info" },
                                                   { HotspotLinkVideo, "ht_video" },
                                                   { HotspotLinkPdf, "ht_pdf" } };
        // Set for the whole process, not for one fixture, and therefore done here, before any test
        // builds a panel.
        zvInstallProjectVocabulary(vocabulary);
    }

    void fields_data()
    {
        // The rows hold functions, so the test data carries just the position in the table and
        // fields() fetches the row itself.
        QTest::addColumn<int>("row");
        for (int i = 0; i < kindRows().size(); ++i)
            QTest::newRow(kindRows().at(i).name) << i;
    }

    // Each field of the element-kind groups: one named step with its code, only its keys
    // change in the saved skin, and undo and redo give back every archive member.
    void fields()
    {
        QFETCH(int, row);
        const KindRow &r = kindRows().at(row);
        PanelFixture f;
        r.make(f);
        // The edit starts from a skin that has been through a file, so the values compared later
        // are ones the format has already carried once. The element is looked up by id after this,
        // not kept from before.
        reloadFromFile(f);
        f.build();
        const QSharedPointer<SkinElement> e = f.model->root->findElement("e", false);
        QVERIFY(e);
        f.select({ e });
        // Building and selecting must push nothing. The checks below take command 0 as the
        // gesture's own, which holds only from an empty stack.
        QCOMPARE(f.stack()->count(), 0);
        const QMap<QString, QByteArray> before = savedSkinMembers(f.model);
        // Performs the gesture and then undoes and redoes it; the 1 is the number of steps
        // allowed. The stack is left with the edit applied, which the checks on the element and on
        // the second save need.
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { r.gesture(f.panel); }, 1, { "Modify Element \"e\"" });
        // A failed check inside the helper returns from the helper and not from this test. Going
        // on could reach command(0) on an empty stack, which is a null pointer.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.stack()->command(0)->id(), r.code);
        QVERIFY(r.check(*e));
        const QMap<QString, QByteArray> after = savedSkinMembers(f.model);
        const QString xmlBefore = QString::fromUtf8(before.value("skin.xml"));
        const QString xmlAfter = QString::fromUtf8(after.value("skin.xml"));
        // Guards the comparison below: an edit that never reached the file would leave two equal
        // texts and pass it without having shown anything.
        QVERIFY(xmlBefore != xmlAfter);
        // With the row's own keys taken out of both texts, the rest has to match exactly. For the
        // safe area row that is nine keys; if the click changed a tenth value, it would show up
        // here.
        QCOMPARE(skinXmlWithoutKeys(xmlAfter, r.keys), skinXmlWithoutKeys(xmlBefore, r.keys));
    }

    void longTextTyped_data()
    {
        QTest::addColumn<QString>("text");
        // Each pattern below is 16 UTF-16 units long, so this count always passes the limit. A
        // limit of 100 would give 100 / 16 + 2 = 8 lines, or 128 units. The extra two lines make
        // up for the rounding of the division.
        const qsizetype lines = ZvMarkdownHtmlLineEdit::backgroundLength / 16 + 2;
        QTest::newRow("line feeds") << QStringLiteral("a line of words\n").repeated(lines);
        // The emoji lies outside the basic plane and takes two QChars, so the text after it is one
        // letter shorter to keep the line at 16. It puts surrogate pairs all through the text,
        // where a cut at a wrong place would break one.
        QTest::newRow("surrogate pairs") << QStringLiteral("\U0001F600 line of word\n").repeated(lines);
        // The carriage return also counts as a unit in the stored text, but the editor shows the
        // break as a single character. Positions in the element and in the editor therefore drift
        // apart by one for each line.
        QTest::newRow("CR LF breaks") << QStringLiteral("a line of word\r\n").repeated(lines);
    }

    // A long text, loaded into the field on a worker, typed into in several places: the keys are
    // one step that undo and redo take back and give again exactly (the saved skin's bytes), and
    // keys typed after that go on from the text shown.
    void longTextTyped()
    {
        QFETCH(QString, text);
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementText>(f.model, f.model->root, "e");
        auto &element = static_cast<SkinElementText &>(*e);
        // Set before the panel is built, so the long text arrives through the first load and
        // leaves no step on the stack.
        element.text = text;
        f.build();
        f.select({ e });
        ZvMarkdownHtmlLineEdit *field = f.panel->textEdit;
        // A change that spans most of the text is loaded anew on a worker.
        const auto settle = [field] {
            // Waiting for the pool finishes the worker's part, and the events processed next let
            // the field take over the result. The other way round, the result could still be on
            // its way when isLoading() is asked.
            zvJobPool(ZvJobKind::Background)->waitForDone();
            QCoreApplication::processEvents();
            QVERIFY(!field->isLoading());
        };
        settle();
        QPlainTextEdit *editor = field->plainTextEdit;
        editor->setFocus();
        // Positions count in the editor's text, where a CR LF break is one character, and must not
        // be taken from the element's text.
        const auto typeAt = [editor](int at, const QString &keys) {
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(at);
            editor->setTextCursor(cursor);
            QTest::keyClicks(editor, keys);
        };
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&] {
                                   // Typed at the very start, then far inside, then at the end, so
                                   // one step has to cover changes that lie almost the whole text
                                   // apart.
                                   typeAt(0, QStringLiteral("ab"));
                                   // Looks for the first line break from position 50000 on and
                                   // goes to the start of the next line, so the "c" cannot fall
                                   // inside a surrogate pair. The editor's text has to reach past
                                   // 50000: without a match indexOf() gives -1, the "c" lands at 0
                                   // and the check for the leading "ab" fails.
                                   typeAt(int(editor->toPlainText().indexOf(QLatin1Char('\n'), 50000)) + 1,
                                          QStringLiteral("c"));
                                   // Inserted through the cursor as a whole, since a pair of
                                   // surrogates is no single key. The cursor still stands behind
                                   // the "c", which is why the two are looked for side by side
                                   // below.
                                   editor->textCursor().insertText(QStringLiteral("\U0001F601"));
                                   // Goes to the end of the document, where Backspace takes away
                                   // the last line break. The "d" then closes the last line of
                                   // words and is the final character of the text.
                                   QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
                                   QTest::keyClick(editor, Qt::Key_Backspace);
                                   QTest::keyClicks(editor, "d");
                               },
                               1, { "Modify Element \"e\"" });
        settle();
        // Once edited, the element holds the text as the editor gives it, so in the CR LF row the
        // carriage returns are gone from the stored text too, not just near the typed keys.
        QVERIFY(element.text == editor->toPlainText());
        QVERIFY(element.text.startsWith(QStringLiteral("ab")));
        QVERIFY(element.text.contains(QStringLiteral("c\U0001F601")));
        QVERIFY(element.text.endsWith(QLatin1Char('d')));
        f.stack()->undo();
        settle();
        // Undo must bring back the original text with its carriage returns, although the editor
        // never showed them. The next check covers the other half: the editor shows the same text
        // without them.
        QVERIFY(element.text == text);
        QVERIFY(editor->toPlainText() == QString(text).remove(QLatin1Char('\r')));
        f.stack()->redo();
        settle();
        QVERIFY(element.text == editor->toPlainText());
        // After undo and redo the text starts with "ab" again, so a key at position 1 gives "aeb".
        // If the field still worked from an older copy of the text, this edit would overwrite the
        // redone one.
        typeAt(1, QStringLiteral("e"));
        QVERIFY(element.text.startsWith(QStringLiteral("aeb")));
        QVERIFY(element.text == editor->toPlainText());
    }

    // The texts that send at every keystroke and never merge: two keystrokes, two steps.
    void keystrokeFieldsNeverMerge()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> seek = add<SkinElementSeekbar>(f.model, f.model->root, "s");
        const QSharedPointer<SkinElement> area = add<SkinElementScrollarea>(f.model, f.model->root, "a");
        // The CSS text of the inner width is edited in a field of its own, which belongs to the
        // raw CSS unit; the unit is set before the panel is built.
        static_cast<SkinElementScrollarea *>(area.data())->innerWidthUnit = ElementUnitRawCss;
        f.build();
        f.select({ seek });
        typeInto(f.panel->ariaRoleCombo->lineEdit(), "ab");
        // The counts run on through the whole test: two keys for the role make 2, two for the
        // media element 4, two for the CSS width 6, and the merged pair at the end adds one for 7.
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(seek->ariaRole, QString("ab"));
        typeInto(f.panel->mediaElementCombo->lineEdit(), "xy");
        QCOMPARE(static_cast<SkinElementSeekbar *>(seek.data())->mediaElement, QString("xy"));
        QCOMPARE(f.stack()->count(), 4);
        f.select({ area });
        typeInto(f.panel->innerWidthCssEdit, "1v");
        QCOMPARE(f.stack()->count(), 6);
        QCOMPARE(static_cast<SkinElementScrollarea *>(area.data())->innerWidthCss, QString("1v"));
        // The CSS fields merge: two keystrokes, one step.
        typeInto(f.panel->cssStylesEdit, "ab");
        QCOMPARE(f.stack()->count(), 7);
    }

    // Mixed states over three elements that differ, and a mixed edit reaching all of them.
    void mixedStates()
    {
        PanelFixture f;
        QList<QSharedPointer<SkinElement>> three;
        // The four sides over the three elements: sides 0 and 2 agree at 1 and 3, side 1 reads 2,
        // 9, 2 and side 3 reads 4, 4, 8. So two split fields have to go blank and two have to keep
        // their number.
        const QList<QList<int>> widths = { { 1, 2, 3, 4 }, { 1, 9, 3, 4 }, { 1, 2, 3, 8 } };
        for (int i = 0; i < 3; ++i) {
            const QSharedPointer<SkinElement> e = add<SkinElementText>(f.model, f.model->root, QString("t%1").arg(i));
            auto *t = static_cast<SkinElementText *>(e.data());
            // One element of three is set, and a different one for the next flag, so neither box
            // can show a plain checked or unchecked state.
            t->permeable = i == 1;
            t->noTranslation = i == 2;
            t->zIndex = i;
            t->cssClasses = QString::number(i);
            t->backgroundColor = QColor(i, 0, 0);
            t->textAlign = i;
            t->fontWeight = SkinElementTextWeight(i);
            t->splitBorderWidth = true;
            t->borderWidthSplitValues = widths.at(i);
            t->ariaRole = QString::number(i);
            three << e;
        }
        f.build();
        // Selecting the first element alone fills the split fields. Side 1 shows 2 here, so
        // finding it empty further down proves that it was cleared and not just never filled.
        f.select({ three.first() });
        SkinProperties *p = f.panel;
        QCOMPARE(p->borderWidthSplit->splitSpinBoxes.at(1)->text(), QString("2"));
        f.select(three);
        QCOMPARE(p->permeableCheck->checkState(), Qt::PartiallyChecked);
        QCOMPARE(p->noTranslationCheck->checkState(), Qt::PartiallyChecked);
        QVERIFY(p->zIndexSpin->text().isEmpty());
        QVERIFY(p->cssClassesEdit->text().isEmpty());
        QVERIFY(p->backgroundColorButton->isUndetermined());
        // An index of -1 means that no entry is current, which is how a list shows values that
        // differ.
        QCOMPARE(p->textAlignCombo->currentIndex(), -1);
        QCOMPARE(p->fontWeightCombo->currentIndex(), -1);
        QVERIFY(p->ariaRoleCombo->currentText().isEmpty());
        // Only the differing split fields are cleared; the others keep what they showed.
        QCOMPARE(p->borderWidthSplit->splitSpinBoxes.at(0)->text(), QString("1"));
        QVERIFY(p->borderWidthSplit->splitSpinBoxes.at(1)->text().isEmpty());
        QCOMPARE(p->borderWidthSplit->splitSpinBoxes.at(2)->text(), QString("3"));
        QVERIFY(p->borderWidthSplit->splitSpinBoxes.at(3)->text().isEmpty());
        // Blank fields and partly checked boxes are display only; bringing them up must not be
        // taken for an edit.
        QCOMPARE(f.stack()->count(), 0);
        // A partly checked box counts as unchecked: a click sets every element.
        p->permeableCheck->setCheckState(Qt::Checked);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Modify Elements"));
        // The edit reaches all three elements but writes just the field that was touched. The
        // z-index still runs 0, 1, 2, although its spin box was blank at the time.
        for (const QSharedPointer<SkinElement> &e : three) {
            QVERIFY(e->permeable);
            QCOMPARE(e->zIndex, three.indexOf(e));
        }
        // Check box family B stays tristate once mixed; family A becomes two-state again.
        f.select({ three.first() });
        QVERIFY(p->noTranslationCheck->isTristate());
        QVERIFY(!p->permeableCheck->isTristate());
    }

    // Fields act only on the kinds that have them.
    void gating()
    {
        // The first element handed to select() is the active one, and the fields on show follow
        // it, while the edit goes to the whole selection. The order inside the braces matters for
        // that reason.
        PanelFixture f;
        const QSharedPointer<SkinElement> image = add<SkinElementImage>(f.model, f.model->root, "img");
        const QSharedPointer<SkinElement> rect = add<SkinElementRectangle>(f.model, f.model->root, "rect");
        const QSharedPointer<SkinElement> area = add<SkinElementScrollarea>(f.model, f.model->root, "area");
        const QSharedPointer<SkinElement> text = add<SkinElementText>(f.model, f.model->root, "text");
        f.build();
        // A text edit while a text is active and an image selected changes only the text.
        f.select({ text, image });
        f.panel->wordWrapCheck->click();
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(static_cast<SkinElementText *>(text.data())->wordWrap);
        // Code 43 reaches a text, not an image.
        f.panel->backgroundCheck->click();
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(f.stack()->command(1)->id(), 43);
        // A text has the background of a rectangle and answers to the same code; the image
        // selected beside it has no such member and is passed over without an extra step.
        QVERIFY(!static_cast<SkinElementText *>(text.data())->backgroundEnabled);
        // Code 48 on a rectangle and a scroll area changes only the rectangle.
        f.select({ rect, area });
        QTest::keyClick(f.panel->borderRadiusSplit->singleSpinBox, Qt::Key_Up);
        QCOMPARE(f.stack()->count(), 3);
        QCOMPARE(static_cast<SkinElementRectangle *>(rect.data())->borderRadius, 1);
        // Masking sends nothing while an image is active.
        f.select({ image });
        f.panel->maskCheck->click();
        QCOMPARE(f.stack()->count(), 3);
    }

    // The four-value fields: the mode alone sends 46; the colour follows the width; the resets
    // are one step each.
    void splitValues()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementText>(f.model, f.model->root, "t");
        auto *t = static_cast<SkinElementText *>(e.data());
        t->splitBorderWidth = true;
        // One side is 3 wide and the first side is 0. Leaving the split mode therefore turns a
        // visible border into one of width 0, and the colour field has to switch from enabled to
        // disabled.
        t->borderWidthSplitValues = { 0, 3, 0, 0 };
        t->splitBorderColor = true;
        t->splitBorderRadius = true;
        t->borderRadius = 5;
        t->splitPadding = true;
        t->padding = 4;
        t->m_borderWidth = 0;
        f.build();
        f.select({ e });
        QVERIFY(f.panel->borderColorSplit->isEnabled()); // one side is 3 wide
        f.panel->borderWidthSplit->toggleButton->click();
        QCOMPARE(f.stack()->count(), 1);
        // Code 46 is the change of mode, as in the row "border width split". No second step
        // follows for the colour field that goes grey with it.
        QCOMPARE(f.stack()->command(0)->id(), 46);
        QVERIFY(!f.panel->borderColorSplit->isEnabled()); // a single width of 0, the first side's
        QVERIFY(!f.panel->borderColorLabel->isEnabled());
        // A double click on a label resets its field to the default. Width comes first, and its
        // reset to 1 gives the colour a border to apply to again before the colour label is
        // clicked.
        for (QWidget *label :
             { static_cast<QWidget *>(f.panel->borderWidthLabel), static_cast<QWidget *>(f.panel->borderRadiusLabel),
               static_cast<QWidget *>(f.panel->borderColorLabel), static_cast<QWidget *>(f.panel->paddingLabel) }) {
            // Read anew in each pass, so it serves both as the count to compare with and as the
            // index of the step the double click has just pushed.
            const int before = f.stack()->count();
            QTest::mouseDClick(label, Qt::LeftButton);
            QCOMPARE(f.stack()->count(), before + 1);
            QCOMPARE(f.stack()->text(before), QString("Modify Element"));
        }
        // The defaults differ by field: the width goes from 0 to 1 and the colour to black, while
        // the radius goes from 5 to 0 and the padding from 4 to 0. A reset also leaves the split
        // mode, even where it was on.
        QCOMPARE(t->m_borderWidth, 1);
        QVERIFY(!t->splitBorderWidth);
        QCOMPARE(t->borderRadius, 0);
        QVERIFY(!t->splitBorderRadius);
        QCOMPARE(t->borderColor, QColor(Qt::black));
        QVERIFY(!t->splitBorderColor);
        QCOMPARE(t->padding, 0);
        QVERIFY(!t->splitPadding);
        QCOMPARE(f.panel->borderWidthSplit->singleSpinBox->maximum(), 20);
        QCOMPARE(f.panel->paddingSplit->singleSpinBox->maximum(), 999);
    }

    void textRules()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementText>(f.model, f.model->root, "t");
        auto *t = static_cast<SkinElementText *>(e.data());
        t->defaultFont = false;
        // With this text the placeholder button is hidden. Further down the text becomes "ab" and
        // the button shows, so both sides of the rule are covered.
        t->text = "<!-- /x -->";
        // Runs when the edit has been applied, before the panel refreshes.
        bool armed = false;
        bool disabledWhenSent = false;
        // Connected before the panel is built because Qt calls slots in the order they were
        // connected. The panel's own refresh would otherwise come first, and the check could not
        // tell whether the field was disabled before the edit or after it. The flag limits the
        // probe to the one click and keeps it from using the panel before there is one.
        QObject::connect(f.model.data(), &SkinModel2::changed, [&]() {
            if (armed)
                disabledWhenSent = !f.panel->fontSizeSpin->isEnabled();
        });
        f.build();
        f.select({ e });
        SkinProperties *p = f.panel;
        QVERIFY(p->fontSizeSpin->isEnabled());
        QVERIFY(p->placeholderButton->isHidden());
        // "Default" disables size and weight before the edit goes out.
        armed = true;
        p->defaultFontCheck->click();
        armed = false;
        QVERIFY(disabledWhenSent);
        QVERIFY(!p->fontWeightCombo->isEnabled());
        // The weights show as their keywords and store their values.
        QCOMPARE(p->fontWeightCombo->count(), 14);
        // The list shows keywords but the element stores numbers, so both the text and the data of
        // entries are checked, up to the last of the 14, whose value is 13.
        QCOMPARE(p->fontWeightCombo->itemText(1), QString("bold"));
        QCOMPARE(p->fontWeightCombo->itemData(13).toInt(), 13);
        // Ellipses only without wrap and auto size.
        QVERIFY(p->elideCheck->isEnabled());
        p->wordWrapCheck->click();
        QVERIFY(!p->elideCheck->isEnabled());
        // A placeholder lands at the cursor as one step.
        t->text = "ab";
        // The text was changed without the panel knowing; selecting the element again makes the
        // field and the placeholder button take up the new value.
        f.select({ e });
        QVERIFY(!p->placeholderButton->isHidden());
        const int before = f.stack()->count();
        // Position 1 lies between the two letters, so the placeholder has to give "a$(x)b". At the
        // start or the end the result would not show whether the cursor was respected.
        QTextCursor cursor = p->textEdit->plainTextEdit->textCursor();
        cursor.setPosition(1);
        p->textEdit->plainTextEdit->setTextCursor(cursor);
        // Sends the menu's signal directly, which stands for choosing an entry without opening the
        // menu.
        emit p->placeholdersMenu->insertPlaceholder("$(x)");
        QCOMPARE(t->text, QString("a$(x)b"));
        QCOMPARE(f.stack()->count(), before + 1);
        // The text dialog sends code 54.
        DialogAnswerer answer([](QDialog *dialog) {
            // Any other dialog is turned down, so the text would stay as it was and the checks
            // below would fail, and not a wrong window be filled in.
            auto *input = qobject_cast<ZvMultiLineInputDialog *>(dialog);
            if (!input)
                return int(QDialog::Rejected);
            for (QPlainTextEdit *edit : input->findChildren<QPlainTextEdit *>())
                edit->setPlainText("typed");
            return int(QDialog::Accepted);
        });
        // Returns when the dialog has been closed, so the answerer above has to be in place by
        // then and the result can be read at once.
        p->openTextEdit();
        QCOMPARE(answer.dialogs, QStringList({ "ZvMultiLineInputDialog" }));
        QCOMPARE(f.stack()->command(f.stack()->count() - 1)->id(), 54);
        QCOMPARE(t->text, QString("typed"));
    }

    void sound()
    {
        PanelFixture f;
        auto *s = new SkinSound(f.model.staticCast<Skin>());
        s->id = "beep";
        s->data = QByteArray("ID3 sound bytes");
        f.model->sounds << s;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        f.build();
        auto *player = new FakeSoundPlayer();
        // The recorder replaces the player before any playback, so nothing is heard and no sound
        // device is needed. The test does not delete it and does not use it again once the panel
        // is gone.
        f.panel->setSoundPlayer(player);
        f.model->setActiveSound(s);
        QCOMPARE(f.panel->soundIdEdit->text(), QString("beep"));
        QVERIFY(!f.panel->groupHeader(SkinProperties::GroupSound)->isHidden());
        // Two presses on the same field merge into one step, so one undo would take back both. The
        // level ends at 0.8 and the step has a name of its own, as it changes a sound and not an
        // element.
        QTest::keyClick(f.panel->soundLevelSpin, Qt::Key_Down);
        QTest::keyClick(f.panel->soundLevelSpin, Qt::Key_Down);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Modify Sound"));
        QCOMPARE(f.stack()->command(0)->id(), 99);
        QCOMPARE(s->level, 0.8f);
        // Typed in two separate calls, yet still one step, the second on the stack after the
        // level's. The letters join the end of the present id, giving "beepst".
        typeInto(f.panel->soundIdEdit, "s");
        typeInto(f.panel->soundIdEdit, "t");
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(s->id, QString("beepst"));
        typeAndReturn(f.panel->soundLoopSpin, "-1");
        QCOMPARE(s->loop, -1);
        QCOMPARE(f.panel->soundLoopSpin->minimum(), -1);
        QCOMPARE(f.panel->soundLoopSpin->maximum(), 1000);

        // The preview writes a private file, checked, and removes it when playback stops.
        f.panel->soundPlayButton->click();
        QCOMPARE(player->played.size(), 1);
        // The path the player received is the one the panel reports, and it is read while the
        // sound counts as playing, because the file is gone as soon as playback stops.
        const QString file = player->played.first();
        QVERIFY(!file.contains("Kalvero_TempSkinSound"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), s->data);
        // Masks the permissions down to reading by the group and by others; the result has to be
        // empty, so just the owner may read the preview.
        QCOMPARE(written.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        QCOMPARE(f.panel->soundPreviewFile(), file);
        // The same button stops what it started. The player's signal then makes the panel delete
        // the file and forget its path.
        f.panel->soundPlayButton->click();
        QVERIFY(!player->playing);
        QVERIFY(!QFile::exists(file));
        QVERIFY(f.panel->soundPreviewFile().isEmpty());
        // A file that cannot be written plays nothing.
        f.panel->soundPreviewFolder = "/nonexistent-folder/for-the-preview";
        // Has to be announced before the click that brings the warning. Qt Test also fails the
        // test if the expected message does not come, so this checks that the failed write is
        // reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Sound preview: cannot write.*"));
        f.panel->soundPlayButton->click();
        QCOMPARE(player->played.size(), 1);
        QVERIFY(!player->playing);

        // With an element selected the sound fields do nothing.
        const int steps = f.stack()->count();
        f.select({ e });
        typeInto(f.panel->soundIdEdit, "x");
        QCOMPARE(f.stack()->count(), steps);

        // A panel that goes while its sound plays takes the preview file with it.
        QTemporaryDir previews;
        f.panel->soundPreviewFolder = previews.path();
        // Selecting an element has taken the panel away from the sound, so the sound is made
        // active once more before it can be played.
        f.model->setActiveSound(s);
        f.panel->soundPlayButton->click();
        QVERIFY(player->playing);
        const QString playing = f.panel->soundPreviewFile();
        QVERIFY(QFile::exists(playing));
        delete f.panel;
        // The panel is deleted here and not by the fixture, so the fixture's pointer is cleared to
        // keep the deleted object from being used or deleted again.
        f.panel = nullptr;
        QVERIFY(!QFile::exists(playing));
        // The folder served this one preview, so an empty listing shows that no other file was
        // left beside it either.
        QCOMPARE(QDir(previews.path()).entryList(QDir::Files), QStringList());
    }

    void advancedRules()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        e->zIndex = 5;
        f.build();
        f.select({ e });
        SkinProperties *p = f.panel;
        QVERIFY(p->zIndexSpin->isEnabled());
        p->zIndexDefaultCheck->click();
        // The value -10000 stands for "default". The spin box shows it as that word and not as a
        // number, and is disabled for as long as it applies.
        QCOMPARE(e->zIndex, -10000);
        QVERIFY(!p->zIndexSpin->isEnabled());
        QCOMPARE(p->zIndexSpin->text(), QString("default"));
        QVERIFY(p->zIndexDefaultCheck->isChecked());
        // A click on the disabled field unticks "default" and sends 0.
        QTest::mouseRelease(p->zIndexSpin, Qt::LeftButton);
        QVERIFY(!p->zIndexDefaultCheck->isChecked());
        QCOMPARE(e->zIndex, 0);
        QVERIFY(p->zIndexSpin->isEnabled());
        QCOMPARE(p->tabIndexSpin->minimum(), -1);
        QCOMPARE(p->tabIndexSpin->maximum(), 99);
        // The value editor of a CSS field sends the field's code.
        DialogAnswerer answer([](QDialog *dialog) {
            for (QPlainTextEdit *edit : dialog->findChildren<QPlainTextEdit *>())
                edit->setPlainText("a b");
            return int(QDialog::Accepted);
        });
        // The dialog route ends in the same command as typing into the field: code 31, which the
        // row "css classes" expects as well.
        p->cssClassesButton->click();
        QCOMPARE(e->cssClasses, QString("a b"));
        QCOMPARE(f.stack()->command(f.stack()->count() - 1)->id(), 31);
    }

    void safeArea()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> a = add<SkinElementContainer>(f.model, f.model->root, "a");
        const QSharedPointer<SkinElement> b = add<SkinElementContainer>(f.model, f.model->root, "b");
        static_cast<SkinElementContainer *>(a.data())->useSafeArea = true;
        f.build();
        f.select({ a });
        // An element that uses the safe area takes its place from it, so the position cannot be
        // edited. In the mixed selection below the position stays open, because not all of the
        // elements have it on.
        QVERIFY(!f.panel->xSpin->isEnabled());
        QVERIFY(f.panel->safeAreaCheck->isChecked());
        f.select({ a, b });
        QVERIFY(f.panel->xSpin->isEnabled());
        QCOMPARE(f.panel->safeAreaCheck->checkState(), Qt::PartiallyChecked);
        f.select({ b });
        f.panel->safeAreaCheck->click();
        QCOMPARE(f.stack()->count(), 1);
        QVERIFY(!f.panel->xSpin->isEnabled());
        auto *box = static_cast<SkinElementContainer *>(b.data());
        // Switching it on also rewrites the geometry to the full 100 percent. That is why the row
        // "safe area" lists width, height, units and position among its keys, all inside one step.
        QCOMPARE(box->wUnit, ElementUnitPercent);
        QCOMPARE(box->width, 100.0f);
    }

    void pdfAndExternal()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> pdf = add<SkinElementPdf>(f.model, f.model->root, "p");
        const QSharedPointer<SkinElement> ext = add<SkinElementExternal>(f.model, f.model->root, "x");
        bool armed = false;
        bool enabledWhenSent = false;
        // Looks at the options at the moment the edit is applied, ahead of the panel's refresh.
        // The order here is the reverse of the default font's: the options must still be enabled
        // then and turn grey only afterwards.
        QObject::connect(f.model.data(), &SkinModel2::changed, [&]() {
            if (armed)
                enabledWhenSent = f.panel->pdfToolbarOptions.at(0)->isEnabled();
        });
        f.build();
        f.select({ pdf });
        SkinProperties *p = f.panel;
        QVERIFY(p->pdfToolbarOptions.at(0)->isEnabled());
        armed = true;
        p->pdfToolbarCheck->click();
        armed = false;
        QVERIFY(enabledWhenSent); // the rule follows the edit
        // All six options and their labels follow the toolbar box. The link box does not depend on
        // it and stays enabled, which is checked right after.
        for (int i = 0; i < 6; ++i) {
            QVERIFY(!p->pdfToolbarOptions.at(i)->isEnabled());
            QVERIFY(!p->pdfToolbarOptionLabels.at(i)->isEnabled());
        }
        QVERIFY(p->pdfLinksCheck->isEnabled());
        QCOMPARE(p->pdfStartPageSpin->minimum(), 1);

        f.select({ ext });
        // Scroll bars make sense only for clipped content, so that box opens once clipping is on.
        QVERIFY(!p->externalScrollbarsCheck->isEnabled());
        p->externalClipCheck->click();
        QVERIFY(p->externalScrollbarsCheck->isEnabled());
    }

    // File fields keep paths against the skin file's folder, not the process's folder nor the
    // panel's last folder; the warnings find the files.
    void filePathsAgainstTheSkinFolder()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("skin/media");
        QDir(dir.path()).mkpath("elsewhere");
        const QString pdfPath = dir.filePath("skin/media/doc.pdf");
        QFile pdfFile(pdfPath);
        QVERIFY(pdfFile.open(QIODevice::WriteOnly));
        pdfFile.write("%PDF-1.4");
        pdfFile.close();
        const QString cwd = QDir::currentPath();
        // Moves the process to a folder beside the skin's. A path worked out against it would read
        // "../skin/media/doc.pdf", so the expected "media/doc.pdf" can only come from the skin
        // file's folder.
        QDir::setCurrent(dir.filePath("elsewhere"));
        PanelFixture f;
        add<SkinElementPdf>(f.model, f.model->root, "p");
        // Saving gives the model its file name and with it the folder that relative paths are
        // measured from; it has to happen before a file is chosen.
        QVERIFY(f.model->save(dir.filePath("skin/s.zvsk"), true));
        f.build();
        const QSharedPointer<SkinElement> pdf = f.model->root->findElement("p", false);
        f.select({ pdf });
        Seam seam;
        seam.answers << Seam::chooseFile(pdfPath);
        f.panel->pdfFileEdit->browseButton->click();
        // Put back before the comparisons, which leave the test at once when they fail and would
        // otherwise leave the tests after it running in a temporary folder.
        QDir::setCurrent(cwd);
        QCOMPARE(static_cast<SkinElementPdf *>(pdf.data())->pdfFile, QString("media/doc.pdf"));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->command(0)->id(), 180);
        // The warnings are worked out on request, and selecting the element again makes the panel
        // show the new state.
        f.model->generateElementWarnings();
        f.select({ pdf });
        QVERIFY(f.panel->pdfFileWarning->isHidden());
        // The video and poster files likewise, both through the file dialog.
        const QSharedPointer<SkinElement> video = add<SkinElementVideo>(f.model, f.model->root, "v");
        f.select({ video });
        QDir::setCurrent(dir.filePath("elsewhere"));
        // Two answers are used up in the order of the two clicks. The poster is never written to
        // disk, so the path has to be formed without the file being there.
        seam.answers << Seam::chooseFile(pdfPath) << Seam::chooseFile(dir.filePath("skin/poster.jpg"));
        f.panel->videoFileEdit->browseButton->click();
        f.panel->posterFileEdit->browseButton->click();
        QDir::setCurrent(cwd);
        QCOMPARE(static_cast<SkinElementVideo *>(video.data())->fileOrUrl, QString("media/doc.pdf"));
        QCOMPARE(static_cast<SkinElementVideo *>(video.data())->posterFile, QString("poster.jpg"));
        // Files chosen in the dialog use the same codes as URLs typed into the field, 166 for the
        // video and 168 for the poster, and they do not merge with each other.
        QCOMPARE(f.stack()->command(f.stack()->count() - 2)->id(), 166);
        QCOMPARE(f.stack()->command(f.stack()->count() - 1)->id(), 168);
        // A file that is not there brings warning 11.
        static_cast<SkinElementPdf *>(pdf.data())->pdfFile = "media/missing.pdf";
        f.model->generateElementWarnings();
        f.select({ pdf });
        QVERIFY(!f.panel->pdfFileWarning->isHidden());
    }

    void scrollAreaInnerUnits_data()
    {
        QTest::addColumn<int>("oldUnit");
        QTest::addColumn<float>("size");
        QTest::addColumn<bool>("height");
        // The child commands expected inside the one step, in order: first the change of unit, 106
        // for the width or 107 for the height, then the CSS text, 104 or 105.
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("css");
        // An automatic size of exactly 100 is carried over as "100%". With 80, in the next row,
        // there is no text to carry over, so the unit is the single child and the CSS text stays
        // empty.
        QTest::newRow("100 auto to CSS") << 5 << 100.0f << false << QList<int>{ 106, 104 } << "100%";
        QTest::newRow("80 auto to CSS") << 5 << 80.0f << false << QList<int>{ 106 } << QString();
        // Pixels lose their fraction, so 250.7 gives "250px", while the percentage in the next row
        // keeps it as "33.5%". This is also the one row for the height, which has its own codes
        // and fields.
        QTest::newRow("250.7 pixels to CSS") << 0 << 250.7f << true << QList<int>{ 107, 105 } << "250px";
        QTest::newRow("33.5 percent to CSS") << 1 << 33.5f << false << QList<int>{ 106, 104 } << "33.5%";
    }

    void scrollAreaInnerUnits()
    {
        QFETCH(int, oldUnit);
        QFETCH(float, size);
        QFETCH(bool, height);
        QFETCH(QList<int>, codes);
        QFETCH(QString, css);
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementScrollarea>(f.model, f.model->root, "a");
        auto *area = static_cast<SkinElementScrollarea *>(e.data());
        (height ? area->innerHeightUnit : area->innerWidthUnit) = SkinElementUnit(oldUnit);
        (height ? area->innerHeight : area->innerWidth) = size;
        f.build();
        f.select({ e });
        QComboBox *combo = height ? f.panel->innerHeightUnitCombo : f.panel->innerWidthUnitCombo;
        ZvDoubleSpinBox *spin = height ? f.panel->innerHeightSpin : f.panel->innerWidthSpin;
        // For an automatic size there is no number to type, so the spin box is enabled for the
        // other units alone.
        QCOMPARE(spin->isEnabled(), oldUnit != ElementUnitAuto);
        checkSkinUndoRoundTrip(f.model, f.stack(),
                               [&]() { combo->setCurrentIndex(combo->findData(int(ElementUnitRawCss))); }, 1,
                               { "Modify Element \"a\"" });
        if (QTest::currentTestFailed())
            return;
        // The user sees one step, but it is made of several commands. Redo runs children from
        // first to last and undo the other way round, so their order is part of what is checked.
        const QUndoCommand *step = f.stack()->command(0);
        QCOMPARE(step->childCount(), codes.size());
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(step->child(i)->id(), codes.at(i));
        QCOMPARE(height ? area->innerHeightCss : area->innerWidthCss, css);
        QLineEdit *cssEdit = height ? f.panel->innerHeightCssEdit : f.panel->innerWidthCssEdit;
        // The CSS field takes the place of the spin box; the two are not shown together.
        QVERIFY(!cssEdit->isHidden());
        QVERIFY(spin->isHidden());
    }

    void cloner()
    {
        PanelFixture f;
        add<SkinElementHotspot>(f.model, f.model->root, "ht_mine");
        const QSharedPointer<SkinElement> e = add<SkinElementCloner>(f.model, f.model->root, "c");
        auto *c = static_cast<SkinElementCloner *>(e.data());
        // For a single column the count does not apply, so its field is disabled, while centring
        // becomes available. The horizontal direction further down has it exactly the other way
        // round.
        c->clonerDirection = ElementDirectionSingleColumn;
        f.build();
        f.select({ e });
        SkinProperties *p = f.panel;
        QCOMPARE(p->clonerRepeatLabel->text(), QString("Horizontal:"));
        QCOMPARE(p->clonerRepeatUnitCombo->itemText(0), QString("Columns"));
        QVERIFY(!p->clonerRepeatSpin->isEnabled());
        QVERIFY(p->clonerCenterCheck->isEnabled());
        QStringList templates;
        for (int i = 0; i < p->clonerFilterCombo->count(); ++i)
            templates << p->clonerFilterCombo->itemText(i);
        // The empty entry comes first, then the names from the installed vocabulary, then the
        // hotspot templates of this skin, here "ht_mine". The vocabulary's names follow the
        // panel's order and not the one they were entered in.
        QCOMPARE(templates, QStringList({ "", "ht_url", "ht_info", "ht_image", "ht_video", "ht_pdf", "ht_mine" }));
        QCOMPARE(p->clonerTagsLabel->text(), QString("Skin ID:"));
        QVERIFY(!p->clonerFilterCombo->isHidden());
        // "Translations" hides the filter row before the edit goes out.
        p->clonerSourceCombo->setCurrentIndex(1);
        QVERIFY(p->clonerFilterLabel->isHidden());
        QVERIFY(p->clonerFilterCombo->isHidden());
        c->clonerDirection = ElementDirectionHorizontal;
        f.select({ e });
        QCOMPARE(p->clonerRepeatLabel->text(), QString("Vertical:"));
        QVERIFY(p->clonerRepeatSpin->isEnabled());
        QVERIFY(!p->clonerCenterCheck->isEnabled());
        // A mixed direction disables the count row.
        const QSharedPointer<SkinElement> other = add<SkinElementCloner>(f.model, f.model->root, "d");
        static_cast<SkinElementCloner *>(other.data())->clonerDirection = ElementDirectionVertical;
        f.select({ e, other });
        // With two directions selected there is no common one to show, so the list has no current
        // entry and the count row has no meaning either.
        QCOMPARE(p->clonerDirectionCombo->currentIndex(), -1);
        QVERIFY(!p->clonerRepeatSpin->isEnabled());
        QVERIFY(!p->clonerRepeatLabel->isEnabled());
    }

    void timerAndTemplate()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> timer = add<SkinElementTimer>(f.model, f.model->root, "t");
        const QSharedPointer<SkinElement> hotspot = add<SkinElementHotspot>(f.model, f.model->root, "h");
        const QSharedPointer<SkinElement> text = add<SkinElementText>(f.model, f.model->root, "x");
        f.build();
        f.select({ timer });
        // The field shows seconds with three decimals, on the scale the row "timeout" uses, so
        // this is a stored default of 5000.
        QCOMPARE(f.panel->timerTimeoutSpin->text(), QString("5.000"));
        f.panel->timerTypeCombo->setCurrentIndex(3);
        QVERIFY(!f.panel->timerTimeoutSpin->isEnabled());
        f.select({ text });
        // Called directly while a text is active, it has to do nothing. The single step on the
        // stack is the one from the timer's type above.
        f.panel->addHotspotCustImgElement();
        QCOMPARE(f.stack()->count(), 1);
        f.select({ hotspot });
        QVERIFY(!f.panel->addCustomImageButton->isHidden());
        f.panel->addCustomImageButton->click();
        QCOMPARE(f.stack()->count(), 2);
        QCOMPARE(f.stack()->text(1), QString("Add Custom Image Element"));
        // The hotspot now has its custom image, so selecting it again hides the button, and a
        // second one cannot be added from here.
        f.select({ hotspot });
        QVERIFY(f.panel->addCustomImageButton->isHidden());
    }

    void marker()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> m = add<SkinElementMarker>(f.model, f.model->root, "m");
        const QSharedPointer<SkinElement> r = add<SkinElementRectangle>(f.model, f.model->root, "b");
        // Added after "b" but expected first in the list, which shows that the ids are sorted. The
        // list has two entries, so the marker does not offer itself.
        add<SkinElementRectangle>(f.model, f.model->root, "a");
        // No element has this id, so the normal clone gets a warning. The active clone is left
        // empty, and an empty id is not warned about.
        static_cast<SkinElementMarker *>(m.data())->normalCloneId = "none";
        f.model->generateElementWarnings();
        f.build();
        f.select({ m });
        SkinProperties *p = f.panel;
        QCOMPARE(p->markerNormalCloneCombo->count(), 2);
        QCOMPARE(p->markerNormalCloneCombo->itemText(0), QString("a"));
        QVERIFY(!p->markerNormalCloneWarning->isHidden());
        QVERIFY(p->markerActiveCloneWarning->isHidden());
        // Another element active: the lists stay as they were, even when ids change.
        f.select({ r });
        // Changed behind the panel's back while a rectangle is active. The lists belong to the
        // marker's group and keep the old "b" until the marker is selected again, when "c"
        // appears.
        r->id = "c";
        emit f.model->changed();
        QCOMPARE(p->markerNormalCloneCombo->itemText(1), QString("b"));
        f.select({ m });
        QCOMPARE(p->markerNormalCloneCombo->itemText(1), QString("c"));
        // The node id applies only when an entry becomes current.
        p->markerNodeIdCombo->addItems({ "n1", "n2" });
        p->markerNodeIdCombo->setCurrentIndex(0);
        // Counted after the first entry has become current, so the comparison covers nothing but
        // the typed letters. Half a node id is not applied; choosing the second entry is, with
        // code 95.
        const int steps = f.stack()->count();
        typeInto(p->markerNodeIdCombo->lineEdit(), "zz");
        QCOMPARE(f.stack()->count(), steps);
        p->markerNodeIdCombo->setCurrentIndex(1);
        QCOMPARE(static_cast<SkinElementMarker *>(m.data())->nodeId, QString("n2"));
        QCOMPARE(f.stack()->command(f.stack()->count() - 1)->id(), 95);
    }

    void videoAndSeekbar()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> v = add<SkinElementVideo>(f.model, f.model->root, "v");
        const QSharedPointer<SkinElement> bar = add<SkinElementSeekbar>(f.model, f.model->root, "bar");
        static_cast<SkinElementVideo *>(v.data())->fileOrUrl = "/nowhere/missing.mp4";
        static_cast<SkinElementVideo *>(v.data())->posterFile = "/nowhere/missing.jpg";
        // The bar is as high as its playhead is large. The smallest size the field accepts then
        // equals the bar's height, and that lowest value is shown as the word "inside", not as 8.
        static_cast<SkinElementResizable *>(bar.data())->setH(8);
        static_cast<SkinElementSeekbar *>(bar.data())->playheadSize = 8;
        f.model->generateElementWarnings();
        bool armed = false;
        bool hiddenWhenSent = false;
        // Connected ahead of build() for the same reason as in textRules(): it has to run before
        // the panel's refresh to prove that the boxes were already hidden.
        QObject::connect(f.model.data(), &SkinModel2::changed, [&]() {
            if (armed)
                hiddenWhenSent = f.panel->videoControlsCheck->isHidden();
        });
        f.build();
        f.select({ v });
        SkinProperties *p = f.panel;
        QVERIFY(!p->videoFileWarning->isHidden());
        QVERIFY(!p->posterFileWarning->isHidden());
        QVERIFY(!p->videoFileEdit->isHidden());
        QVERIFY(p->videoUrlEdit->isHidden());
        // Vimeo hides "Controls" and "Mute" before the new source is applied; YouTube only "Mute".
        armed = true;
        p->videoTypeCombo->setCurrentIndex(3);
        armed = false;
        QVERIFY(hiddenWhenSent);
        QVERIFY(p->videoMuteCheck->isHidden());
        QCOMPARE(p->videoIdLabel->text(), QString("Vimeo ID:"));
        // A video taken by its id has no poster field, whereas "Autoplay" stays available.
        QVERIFY(p->posterFileEdit->isHidden());
        QVERIFY(!p->videoAutoplayCheck->isHidden());
        p->videoTypeCombo->setCurrentIndex(2);
        QVERIFY(!p->videoControlsCheck->isHidden());
        QVERIFY(p->videoMuteCheck->isHidden());
        QCOMPARE(p->videoIdLabel->text(), QString("YouTube ID:"));

        // The seek bar: an 8-pixel bar shows "inside" at 8; the playhead fields follow "Enabled:".
        f.select({ bar });
        QCOMPARE(p->playheadSizeSpin->minimum(), 8);
        QCOMPARE(p->playheadSizeSpin->maximum(), 99);
        QCOMPARE(p->playheadSizeSpin->text(), QString("inside"));
        QVERIFY(p->playheadColorButton->isEnabled());
        p->playheadCheck->click();
        QVERIFY(!p->playheadColorButton->isEnabled());
        QVERIFY(!p->playheadSizeSpin->isEnabled());
        // The YouTube video is no media the bar can drive.
        QCOMPARE(p->mediaElementModel->stringList(), QStringList({ "_videopanorama", "_background" }));
        // The media list is refilled only when it changes.
        QSignalSpy reset(p->mediaElementModel, &QAbstractItemModel::modelReset);
        emit f.model->changed();
        QCOMPARE(reset.count(), 0);
    }

    // A field of two members (shortcut code and text, video id and URL) shows its value when the
    // selection agrees on that value alone; a text sent only on change stays quiet when retyped.
    void fieldsOfTwoMembers()
    {
        PanelFixture f;
        QList<QSharedPointer<SkinElement>> videos;
        for (int i = 0; i < 2; ++i) {
            const QSharedPointer<SkinElement> e = add<SkinElementVideo>(f.model, f.model->root, QString("v%1").arg(i));
            auto *video = static_cast<SkinElementVideo *>(e.data());
            video->videoType = ElementVideoTypeYoutube;
            video->videoId = "abc";
            // The URLs differ while the ids agree, and below the shortcut texts "A" and "a" differ
            // while the code 65 agrees. Comparing both members would leave the fields blank, which
            // is what this test rules out.
            video->fileOrUrl = QString("https://example.com/%1").arg(i);
            e->keyCode = 65;
            e->keyText = i == 0 ? "A" : "a";
            e->ariaLabel = "same";
            videos << e;
        }
        f.build();
        f.select(videos);
        SkinProperties *p = f.panel;
        QCOMPARE(p->keyCodeEdit->keyCode(), 65);
        QCOMPARE(p->videoIdEdit->getVideoId(), QString("abc"));
        QCOMPARE(p->ariaLabelEdit->text(), QString("same"));
        // Return confirms the field without a new value, so the panel has to notice that nothing
        // changed and push no step.
        typeAndReturn(p->ariaLabelEdit, "same");
        QCOMPARE(f.stack()->count(), 0);
        // The shortcut sends its code and its text as one step.
        p->keyCodeEdit->setKey(66, "B", true);
        QCOMPARE(f.stack()->count(), 1);
        for (const QSharedPointer<SkinElement> &e : videos) {
            QCOMPARE(e->keyCode, 66);
            // Compared with the text the field itself holds after setKey(), so the test does not
            // fix how the field may rewrite the text it was given.
            QCOMPARE(e->keyText, p->keyCodeEdit->keyText());
        }
    }

    // The logic-block buttons: icon, question and one step over the selection.
    void logicButtons()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> a = add<SkinElementRectangle>(f.model, f.model->root, "a");
        const QSharedPointer<SkinElement> b = add<SkinElementRectangle>(f.model, f.model->root, "b");
        f.build();
        SkinProperties *p = f.panel;
        // Icons cannot be compared directly, so each is drawn at 16 pixels and the images are
        // compared. The icon is asked for at the moment of the call and so reflects the present
        // blocks and selection.
        const auto iconKey = [p](SkinElementLogicProperty property) {
            return p->logicBlockIconForProperty(property).pixmap(16).toImage();
        };
        const QImage none = QIcon(":/images/logic.png").pixmap(16).toImage();
        const QImage active = QIcon(":/images/logic_active.png").pixmap(16).toImage();
        const QImage additive = QIcon(":/images/logic_active_additive.png").pixmap(16).toImage();
        f.select({ a, b });
        QCOMPARE(iconKey(LogicPropertyAlpha), none);
        // Agreeing elements open the editor without a question.
        {
            // Each Seam lives in a block of its own, so its answers and the list of dialogs it has
            // seen end there and the next one starts empty.
            Seam seam;
            seam.answers << [](QDialog *) { return int(QDialog::Rejected); };
            QTest::mousePress(p->positionLogicButton, Qt::LeftButton);
            QCOMPARE(seam.seen.size(), 1);
            QVERIFY(!seam.seen.first().startsWith("Warning|"));
            QCOMPARE(f.stack()->count(), 0); // cancel sends nothing
        }
        // A block on the non-active element only: the icon shows it, and a press asks.
        giveBlock(b, LogicPropertyPosition, "2");
        emit f.model->changed();
        QCOMPARE(iconKey(LogicPropertyPosition), active);
        {
            Seam seam;
            seam.answers << Seam::button(QMessageBox::No);
            QTest::mousePress(p->positionLogicButton, Qt::LeftButton);
            // One dialog in all: after "No" the editor must not open.
            QCOMPARE(seam.seen.size(), 1);
            QVERIFY(seam.seen.first().startsWith("Warning|You have selected a number of skin elements"));
        }
        // Different blocks, Yes, then OK without an edit: both get the active element's block.
        giveBlock(a, LogicPropertyPosition, "1");
        emit f.model->changed();
        const QMap<QString, QByteArray> before = savedSkinMembers(f.model);
        {
            Seam seam;
            // The answers are taken in order, first for the question and then for the editor. The
            // editor is also accepted through its own accept(), so whatever it does on OK takes
            // place.
            seam.answers << Seam::button(QMessageBox::Yes) << [](QDialog *dialog) {
                dialog->accept();
                return int(QDialog::Accepted);
            };
            QTest::mousePress(p->positionLogicButton, Qt::LeftButton);
            QCOMPARE(seam.seen.size(), 2);
        }
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Modify Logic Blocks"));
        // The block of "b" held "2" and now holds the "1" of the active element "a", although
        // nothing was edited in the dialog.
        QCOMPARE(b->getLogicBlockForProperty(LogicPropertyPosition)->expressions.first()->newValue, QString("1"));
        f.stack()->undo();
        // Compares all members of the saved skin, so undo has to restore the different blocks of
        // both elements and not just the one that was replaced.
        QCOMPARE(savedSkinMembers(f.model), before);
        f.stack()->redo();
        // Agreeing blocks open the editor without a question; Cancel sends nothing.
        {
            Seam seam;
            QTest::mousePress(p->positionLogicButton, Qt::LeftButton);
            QCOMPARE(seam.seen, QStringList({ "Logic Block Settings" }));
            QCOMPARE(f.stack()->count(), 1);
        }
        // The active element's own additive block shows the additive icon.
        giveBlock(b, LogicPropertyPosition, "3");
        a->getLogicBlockForProperty(LogicPropertyPosition)->additiveMode = true;
        QCOMPARE(iconKey(LogicPropertyPosition), additive);
        // Only another element's block is additive: the plain active icon.
        f.select({ b, a });
        // Now "b" is active and its block is plain. The additive block of "a" shows as a block,
        // but its mode does not count for the icon.
        QCOMPARE(iconKey(LogicPropertyPosition), active);
    }

    void staticQueries()
    {
        QList<int> element;
        QList<int> sound;
        // Asks for every number in the range, so the lists below also fix which types must answer
        // no. The two lists share no number: no type in the range aims at both an element and a
        // sound.
        for (int type = 0; type <= 95; ++type) {
            if (SkinProperties::hasActionElementTarget(SkinElementActionType(type)))
                element << type;
            if (SkinProperties::hasActionSoundTarget(SkinElementActionType(type)))
                sound << type;
        }
        QCOMPARE(element, QList<int>({ 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 30, 31,
                                       32, 33, 34, 35, 43, 44, 45, 77, 81, 82, 83, 84, 87 }));
        QCOMPARE(sound, QList<int>({ 46, 47, 48, 49, 50, 51, 54, 55, 56, 57, 58, 63 }));
        QCOMPARE(SkinProperties::getModifierTypeString(SkinElementModifierType(1)), QString("Rotate"));
        // A value past the last known one gives an empty string; the same is checked for the
        // sources, where 12 has a name and 13 has none.
        QCOMPARE(SkinProperties::getModifierTypeString(SkinElementModifierType(7)), QString());
        QCOMPARE(SkinProperties::getModifierSourceString(SkinElementModifierSource(12)), QString("Roll"));
        QCOMPARE(SkinProperties::getModifierSourceString(SkinElementModifierSource(13)), QString());
    }

    // Building the panel and refreshing it with every kind selected push nothing.
    void refreshPushesNothing()
    {
        PanelFixture f;
        QList<QSharedPointer<SkinElement>> all;
        all << add<SkinElementText>(f.model, f.model->root, "t") << add<SkinElementScrollarea>(f.model, f.model->root)
            << add<SkinElementCloner>(f.model, f.model->root) << add<SkinElementTimer>(f.model, f.model->root)
            << add<SkinElementHotspot>(f.model, f.model->root) << add<SkinElementMarker>(f.model, f.model->root)
            << add<SkinElementVideo>(f.model, f.model->root) << add<SkinElementSeekbar>(f.model, f.model->root)
            << add<SkinElementPdf>(f.model, f.model->root) << add<SkinElementExternal>(f.model, f.model->root);
        f.build();
        for (const QSharedPointer<SkinElement> &e : all) {
            f.select({ e });
            // Refreshes a second time with the fields already filled. Setting a widget's value can
            // emit the same signals as a user's edit, and a refresh that let them through would
            // show up as steps in the count below.
            f.panel->slotUpdateProperties();
        }
        f.select(all);
        QCOMPARE(f.stack()->count(), 0);
    }

    // Pictures of the kinds' groups and of a mixed cloner and text selection.
    void screenshots()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> text = add<SkinElementText>(f.model, f.model->root, "t");
        const QSharedPointer<SkinElement> cloner = add<SkinElementCloner>(f.model, f.model->root, "c");
        f.build();
        f.panel->slotToggleAllOpen(true);
        f.panel->resize(380, 1600);
        // The pictures are written only if this variable names a folder. Without it the test still
        // draws each selection and checks that the drawing worked and pushed nothing.
        const QString folder = qEnvironmentVariable("ZV_PANEL_PICTURES");
        // In the last selection the cloner comes first and is the active one. The position in this
        // list becomes the number in the file name, from kinds-0.png to kinds-2.png.
        const QList<QList<QSharedPointer<SkinElement>>> selections = { { text }, { cloner }, { cloner, text } };
        for (int s = 0; s < selections.size(); ++s) {
            f.select(selections.at(s));
            const QPixmap picture = f.panel->grab();
            QVERIFY(!picture.isNull());
            if (!folder.isEmpty())
                picture.save(QDir(folder).filePath(QString("kinds-%1.png").arg(s)));
        }
        QCOMPARE(f.stack()->count(), 0);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestSkinPropertiesKinds)
#include "tst_skinpropertieskinds.moc"
