/*
 * Exercises the skin editor's property panel through a fixture that holds a model, a controller
 * with an undo stack, a window and the panel. Most checks put elements into the model, build the
 * panel, select something and then read which group headers are shown or open. Another part drives
 * the panel's own slots and signals and reads the undo stack to see how many steps resulted. The
 * layout checks host the panel in a scroll area and measure its widgets. Panel state is also kept
 * in QSettings, so the settings are emptied before each run to keep one check from changing the
 * start state of the next.
 */
#include "propertiestestutil.h"
#include "support/testsettings.h"

#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementabstractrectangle.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementswf.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvtextedit.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

namespace {

using G = SkinProperties;

// Builds a mask from single bit positions, so bits({ 7 }) is 0x80 and an empty list gives 0.
// Positions must stay within 0 to 63, since a wider shift is undefined.
quint64 bits(std::initializer_list<int> list)
{
    quint64 mask = 0;
    // The 1 is widened to 64 bits before the shift; a plain int could not be shifted to positions
    // such as 35, which the expected masks use.
    for (int bit : list)
        mask |= quint64(1) << bit;
    return mask;
}

// Both ends are included: range(0, 5) is 0x3F. If from is greater than to, the loop does not run
// and the mask is 0.
quint64 range(int from, int to)
{
    quint64 mask = 0;
    for (int bit = from; bit <= to; ++bit)
        mask |= quint64(1) << bit;
    return mask;
}

// Uses isHidden rather than isVisible because the fixture's window is not on screen in most
// checks. isVisible would then be false for every header, while isHidden reflects only the
// header's own hidden state.
bool shown(SkinProperties *panel, SkinProperties::Group group) { return !panel->groupHeader(group)->isHidden(); }

// Open and shown are separate states: a hidden group can still be open, and several checks below
// rely on that.
bool open(SkinProperties *panel, SkinProperties::Group group) { return panel->groupHeader(group)->isOpen(); }

// QSettings persists between runs and is shared by the objects created here with the default
// constructor, so keys left by an earlier check or run would otherwise decide which groups start
// open.
void clearSettings()
{
    QSettings settings;
    settings.clear();
}

} // namespace

Q_DECLARE_METATYPE(quint64)

class TestSkinPropertiesFrame : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the keys an earlier one left behind.
    void init() { clearSettings(); }

    // Each row pairs a kind number, which make() turns into an element, with the exact mask
    // expected for it. The masks are compared as a whole, so a bit too many fails just like a
    // missing one.
    void groupMask_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint64>("mask");
        // Bits 0 to 5 and 7, or 0xBF. Bit 6 is left out on purpose: only the cloner, container and
        // rectangle rows have it, and they start from a longer range instead.
        const quint64 common = range(0, 5) | bits({ 7 });
        // make() has no case for -1 and returns a null pointer, so this row requires a null
        // element to give an empty mask.
        QTest::newRow("none") << -1 << quint64(0);
        QTest::newRow("plain element") << 1 << quint64(0);
        QTest::newRow("swf") << 14 << quint64(0);
        QTest::newRow("cloner") << 17 << (range(0, 7) | bits({ 24, 35 }));
        QTest::newRow("container") << 9 << (range(0, 7) | bits({ 34, 35 }));
        QTest::newRow("scroll area") << 10 << (common | bits({ 8, 9, 20, 29, 35 }));
        QTest::newRow("text") << 8 << (common | bits({ 8, 9, 10, 21, 29, 35 }));
        QTest::newRow("external") << 15 << (common | bits({ 8, 9, 15, 21, 29, 32, 35 }));
        QTest::newRow("seekbar") << 19 << (common | bits({ 8, 9, 21, 28, 35 }));
        QTest::newRow("lottie") << 21 << (common | bits({ 31, 35 }));
        QTest::newRow("pdf") << 20 << (common | bits({ 8, 9, 30 }));
        QTest::newRow("rectangle") << 7 << (range(0, 9) | bits({ 21, 35 }));
        QTest::newRow("button") << 4 << (common | range(11, 14) | bits({ 22, 29, 32, 35 }));
        QTest::newRow("video") << 18 << (common | bits({ 27, 29, 35 }));
        QTest::newRow("image") << 3 << (common | bits({ 11, 13, 14, 22, 29, 32, 35 }));
        QTest::newRow("svg") << 13 << (common | bits({ 19, 22, 29, 32, 35 }));
        // Written out instead of built on common because this row and the next lack bit 2, which
        // common contains.
        QTest::newRow("hotspot template") << 12 << bits({ 0, 1, 3, 4, 5, 7, 16, 35 });
        QTest::newRow("node marker") << 16 << bits({ 0, 1, 3, 4, 5, 7, 17, 35 });
        QTest::newRow("timer") << 11 << (common | bits({ 25, 35 }));
        QTest::newRow("code") << 22 << (common | bits({ 33, 35 }));
    }

    // Runs once per row. Besides the element masks it checks the fixed mask for sounds and the
    // width of the member that stores the last mask.
    void groupMask()
    {
        QFETCH(int, kind);
        QFETCH(quint64, mask);
        const QSharedPointer<SkinModel2> model = newModel();
        QCOMPARE(SkinProperties::getPropertiesForElement(make(model, kind)), mask);
        // 0x40000 is bit 18 alone, a bit that no element row above uses, so a sound shares no
        // group with any of those elements.
        QCOMPARE(SkinProperties::getPropertiesForSound(), quint64(0x40000));
        // The member holding the mask takes bit 35.
        PanelFixture f;
        f.build();
        // In a 32-bit member the value would be cut to 0 on assignment, and the shift back would
        // give 0 instead of 1.
        f.panel->lastGroupMask = quint64(1) << 35;
        QCOMPARE(f.panel->lastGroupMask >> 35, quint64(1));
    }

    void tabLeavesTextBoxes_data()
    {
        QTest::addColumn<int>("group");
        QTest::newRow("text") << int(G::GroupText);
        QTest::newRow("notes") << int(G::GroupNotes);
    }

    // Tab moves on from a text box as from every other field; Ctrl+Tab types a tab into it.
    void tabLeavesTextBoxes()
    {
        // The int is cast back to the group enum below; it also picks which text box is tested.
        QFETCH(int, group);
        PanelFixture f;
        f.build();
        const QSharedPointer<SkinElement> text = add<SkinElementText>(f.model, f.model->root, "t");
        f.select({ text });
        // The box must be on screen to take focus, so its group is opened and the panel made 2000
        // pixels high before the window is shown.
        f.panel->groupHeader(G::Group(group))->setIsOpen(true, true);
        f.panel->setGeometry(0, 0, 400, 2000);
        f.window.resize(400, 2000);
        f.window.show();
        // Keyboard focus is only given inside an active window, so the focus checks below would
        // fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QWidget *box = group == G::GroupText ? static_cast<QWidget *>(f.panel->textEdit->plainTextEdit)
                                             : static_cast<QWidget *>(f.panel->notesEdit);
        // The two boxes have different classes without a common text accessor. Whatever is not a
        // QPlainTextEdit is cast unchecked to QTextEdit, so a new row with another widget type
        // needs its own branch here.
        const auto boxText = [box] {
            if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
                return plain->toPlainText();
            return static_cast<QTextEdit *>(box)->toPlainText();
        };
        QVERIFY(box->isVisible());
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, "ab");
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        // Losing focus is not enough: some other widget must have received it, otherwise Tab would
        // have led nowhere.
        QVERIFY(QApplication::focusWidget());
        QVERIFY2(!boxText().contains(QLatin1Char('\t')), qPrintable(boxText()));
        // The plain Tab moved the focus away, so it has to be brought back before Ctrl+Tab can be
        // tried on the same box. The text still has no tab character at this point, so one found
        // later comes from Ctrl+Tab.
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(box->hasFocus());
        QVERIFY2(boxText().contains(QLatin1Char('\t')), qPrintable(boxText()));
    }

    // A selection shows what its elements share; the groups change only with the mask.
    void groupVisibility()
    {
        // Walks one panel through a chain of selections. The order matters, because the panel
        // compares each new mask with the last one and each step starts from the groups the
        // previous step left.
        PanelFixture f;
        const QSharedPointer<SkinElement> text = add<SkinElementText>(f.model, f.model->root, "t");
        const QSharedPointer<SkinElement> image = add<SkinElementImage>(f.model, f.model->root, "i");
        const QSharedPointer<SkinElement> pdf = add<SkinElementPdf>(f.model, f.model->root, "p");
        const QSharedPointer<SkinElement> hotspot = add<SkinElementHotspot>(f.model, f.model->root, "h");
        const QSharedPointer<SkinElement> swf = add<SkinElementSwf>(f.model, f.model->root, "s");
        f.build();
        SkinProperties *p = f.panel;
        QVERIFY(shown(p, G::GroupSkinSettings));
        QVERIFY(!shown(p, G::GroupPosition));
        QVERIFY(!shown(p, G::GroupNotes));

        // By the masks in groupMask_data, text and image share common plus bits 29 and 35; the
        // bits that only one of them has drop out, which is why neither the text nor the image
        // group may appear.
        f.select({ text, image });
        for (G::Group g : { G::GroupPosition, G::GroupAppearance, G::GroupAdvanced, G::GroupAccessibility })
            QVERIFY(shown(p, g));
        for (G::Group g : { G::GroupRectangle, G::GroupText, G::GroupImage, G::GroupSkinSettings, G::GroupActions })
            QVERIFY(!shown(p, g));
        QVERIFY(shown(p, G::GroupNotes));
        QVERIFY(!p->widthSpin->isHidden());
        QVERIFY(!p->cursorCombo->isHidden());
        // Single fields inside a shown group are hidden too when they do not suit the whole
        // selection: here the mask check and the reset size button go, while width and cursor
        // stay.
        QVERIFY(p->maskCheck->isHidden());
        QVERIFY(p->resetSizeButton->isHidden());

        f.select({ pdf, text });
        QVERIFY(p->cursorCombo->isHidden());
        f.select({ hotspot });
        QVERIFY(p->widthSpin->isHidden());
        QVERIFY(p->resetSizeButton->isHidden());
        QVERIFY(shown(p, G::GroupHotspot));
        QVERIFY(shown(p, G::GroupActions));
        QVERIFY(shown(p, G::GroupModifiers));
        // The same button that was hidden for text and image together comes back once the image is
        // selected alone.
        f.select({ image });
        QVERIFY(!p->resetSizeButton->isHidden());
        QVERIFY(shown(p, G::GroupImage));

        // Touched only when the mask changes: a group hidden by hand stays so.
        p->groupHeader(G::GroupImage)->setVisible(false);
        f.select({ image });
        QVERIFY(!shown(p, G::GroupImage));

        // An element without groups hides the skin-wide groups as well.
        f.select({ swf });
        QVERIFY(!shown(p, G::GroupSkinSettings));
        QVERIFY(!shown(p, G::GroupPosition));

        // A sound with nothing selected: only "Sound".
        auto *sound = new SkinSound(f.model.staticCast<Skin>());
        sound->id = "beep";
        f.model->sounds << sound;
        // The selection, the sound list and the active sound are written straight into the model,
        // so changed() is emitted by hand afterwards to make the panel read them.
        f.model->selection.clear();
        f.model->activeSound = sound;
        emit f.model->changed();
        QVERIFY(shown(p, G::GroupSound));
        QVERIFY(!shown(p, G::GroupPosition));
        QVERIFY(!shown(p, G::GroupSkinSettings));
        QVERIFY(!shown(p, G::GroupActions));
        QVERIFY(!shown(p, G::GroupNotes));

        // Clearing the active sound before deselecting brings back the state of an empty
        // selection, in which the skin-wide groups are shown again.
        f.model->activeSound = nullptr;
        f.model->deselect();
        QVERIFY(shown(p, G::GroupSkinSettings));
        QVERIFY(!shown(p, G::GroupSound));
        // Selecting and refreshing must not be recorded as edits; one field writing its value back
        // while being filled would leave a step here.
        QCOMPARE(f.stack()->count(), 0);
    }

    // The icons are kept in a map by logic property. They start hidden, and a selection shows the
    // ones whose property the model lists as faulty for the selected element.
    void logicWarningIcons()
    {
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        f.build();
        QVERIFY(!f.panel->logicWarningIcons.isEmpty());
        for (ZvWarningIcon *icon : std::as_const(f.panel->logicWarningIcons)) {
            QVERIFY(icon->isHidden());
            QCOMPARE(icon->toolTip(), QString("This logic block contains invalid variables."));
        }
        // The warning is entered before the element is selected, so that the selection finds it
        // when the icons are updated. Only the alpha property is listed, hence the position icon
        // must stay hidden.
        f.model->elementWarningProperties[e] = { LogicPropertyAlpha };
        f.select({ e });
        QVERIFY(!f.panel->logicWarningIcons.value(LogicPropertyAlpha)->isHidden());
        QVERIFY(f.panel->logicWarningIcons.value(LogicPropertyPosition)->isHidden());
    }

    // Fixes both content and order of the list: video elements first, then "_videopanorama", then
    // the sounds.
    void mediaList()
    {
        const QSharedPointer<SkinModel2> model = newModel();
        auto *file = static_cast<SkinElementVideo *>(add<SkinElementVideo>(model, model->root, "intro").data());
        file->videoType = ElementVideoTypeFile;
        // This video has a type other than the file type, and its id "promo" must be missing from
        // the expected list.
        auto *online = static_cast<SkinElementVideo *>(add<SkinElementVideo>(model, model->root, "promo").data());
        online->videoType = SkinElementVideoType(2);
        // Added out of order on purpose. The result has them sorted as "_background", "a", "b", so
        // a list that kept insertion order would fail.
        for (const char *id : { "b", "_background", "a" }) {
            auto *sound = new SkinSound(model.staticCast<Skin>());
            sound->id = id;
            model->sounds << sound;
        }
        QCOMPARE(SkinProperties::mediaList(*model),
                 QStringList({ "intro", "_videopanorama", "_background", "a", "b" }));
    }

    // Start state, remembered state and what destruction writes.
    void openState()
    {
        {
            // Stored without the "remember" key, so this false must be ignored: the margins group
            // is still expected open below.
            QSettings().setValue("skineditor/marginspropertiesopen", false);
            PanelFixture f;
            f.build();
            QVERIFY(open(f.panel, G::GroupSkinSettings));
            QVERIFY(open(f.panel, G::GroupMargins)); // stored keys count only when remembered
            QVERIFY(!open(f.panel, G::GroupVariables));
            QVERIFY(shown(f.panel, G::GroupVariables));
            QVERIFY(open(f.panel, G::GroupPosition));
            QVERIFY(open(f.panel, G::GroupActions));
            QVERIFY(!open(f.panel, G::GroupAppearance));
        }
        // The block above has ended, so the fixture and its panel are destroyed and the open
        // states written. Reading the keys inside the block would be too early.
        QSettings settings;
        // The settings were empty at the start, so the 31 keys are those written on destruction
        // together with the margins key set above, which counts once even if it is written again.
        QCOMPARE(settings.allKeys().filter("skineditor/").size() - 0, 31);
        QVERIFY(settings.contains("skineditor/modifierpropertiesopen"));
        QVERIFY(settings.contains("skineditor/canvaspropertiesopen"));
        QCOMPARE(settings.value("skineditor/canvaspropertiesopen").toBool(), true);

        clearSettings();
        // With remembering on and no stored states, a missing key counts as closed, so even the
        // groups that open by default start closed.
        QSettings().setValue("skineditor/rememberpropertiesopen", true);
        {
            PanelFixture f;
            f.build();
            for (int g = 0; g < G::GroupCount; ++g)
                QVERIFY2(!open(f.panel, G::Group(g)), qPrintable(G::groupTitle(G::Group(g))));
        }
        // Set after the previous panel has gone, because its destruction writes the open states
        // and would overwrite a value stored earlier.
        QSettings().setValue("skineditor/appearancepropertiesopen", true);
        QSettings().setValue("skineditor/generalappearancepropertiesopen", true);
        PanelFixture f;
        f.build();
        QVERIFY(open(f.panel, G::GroupAppearance));
        QVERIFY(!open(f.panel, G::GroupMargins));
    }

    // Solo mode from a header and from the window; open all and close all; "Sound" untouched.
    void soloMode()
    {
        // Three stages on one panel: solo mode started from a header, the open-all and close-all
        // signals, and solo mode set from outside. Each stage depends on the groups the previous
        // one left open.
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        f.build();
        f.select({ e });
        SkinProperties *p = f.panel;
        ZvCollapseHeader *appearance = p->groupHeader(G::GroupAppearance);
        // Recorded before anything changes, so that every stage can be compared with the same
        // start value.
        const bool soundOpen = open(p, G::GroupSound);

        QSignalSpy solo(p, &ZvPropsPanel::signalToggleSoloMode);
        // The header's signals are emitted directly in place of mouse clicks. The panel must
        // answer by entering solo mode itself and by marking the header.
        emit appearance->toggleSoloMode(true);
        QVERIFY(p->inSoloMode());
        QVERIFY(appearance->soloMode());
        appearance->setIsOpen(true, true);
        // The header is opened by a call, so the signal a user's click would raise is sent by
        // hand; it is what makes the panel close the others.
        emit appearance->toggled(true);
        for (ZvCollapseHeader *header : std::as_const(p->groupHeaders))
            QCOMPARE(header->isOpen(), header == appearance); // hidden ones too
        QCOMPARE(open(p, G::GroupSound), soundOpen);

        // Open all ends solo mode and opens only the shown groups; close all keeps solo mode.
        emit p->groupHeader(G::GroupPosition)->toggleAllOpen(true);
        QVERIFY(!p->inSoloMode());
        QCOMPARE(solo.last().first().toBool(), false);
        QVERIFY(open(p, G::GroupPosition));
        QVERIFY(open(p, G::GroupAdvanced));
        // This group is hidden while a rectangle is selected, so open-all must pass it over.
        QVERIFY(!open(p, G::GroupSkinSettings));
        QCOMPARE(open(p, G::GroupSound), soundOpen);
        // Solo mode was ended by open-all, so it is switched on again to show that close-all
        // leaves it on.
        p->setSoloMode(true);
        emit p->groupHeader(G::GroupPosition)->toggleAllOpen(false);
        QVERIFY(p->inSoloMode());
        QVERIFY(!open(p, G::GroupPosition));

        // From the window: the first open group stays, later ones close, hidden or not.
        p->setSoloMode(false);
        // Opens a hidden group and a shown one. The skin settings come first and therefore win
        // although they are hidden; Position, which the user can see, is the one closed.
        p->groupHeader(G::GroupSkinSettings)->setIsOpen(true, false);
        p->groupHeader(G::GroupPosition)->setIsOpen(true, true);
        p->setSoloMode(true);
        QVERIFY(open(p, G::GroupSkinSettings));
        QVERIFY(!open(p, G::GroupPosition));
        QCOMPARE(open(p, G::GroupSound), soundOpen);
    }

    void navigation()
    {
        // Steps through the groups shown for a rectangle. Each call starts from the result of the
        // previous one, so the calls cannot be reordered.
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        f.build();
        f.select({ e });
        SkinProperties *p = f.panel;
        // True when exactly the given groups are open among the shown ones. Hidden headers are
        // skipped, since they may keep any state, and an unlisted shown group that is open makes
        // it false as well.
        const auto only = [p](QList<G::Group> groups) {
            for (ZvCollapseHeader *header : std::as_const(p->groupHeaders)) {
                if (header->isHidden())
                    continue;
                bool wanted = false;
                for (G::Group g : groups)
                    wanted |= p->groupHeader(g) == header;
                if (header->isOpen() != wanted)
                    return false;
            }
            return true;
        };
        // Starts from a known state, as some groups open by default; then exactly Position and
        // Appearance are opened.
        for (ZvCollapseHeader *header : std::as_const(p->groupHeaders))
            header->setIsOpen(false, true);
        p->groupHeader(G::GroupPosition)->setIsOpen(true, true);
        p->groupHeader(G::GroupAppearance)->setIsOpen(true, true);

        // Works as a toggle: the first call leaves only Actions open, the second restores the set
        // that was open before, not just a single group.
        p->slotShowActions();
        QVERIFY(only({ G::GroupActions }));
        p->slotShowActions();
        QVERIFY(only({ G::GroupPosition, G::GroupAppearance }));

        // Next with two open only closes the second; then steps, wrapping at the end.
        p->slotShowPrevNextPane(true);
        QVERIFY(only({ G::GroupPosition }));
        p->slotShowPrevNextPane(true);
        QVERIFY(only({ G::GroupAppearance }));
        p->slotShowPrevNextPane(false);
        QVERIFY(only({ G::GroupPosition }));
        // Position is the first shown group here, so stepping back from it wraps to the last one,
        // and the next step forward returns to it.
        p->slotShowPrevNextPane(false);
        QVERIFY(only({ G::GroupNotes })); // the last shown group
        p->slotShowPrevNextPane(true);
        QVERIFY(only({ G::GroupPosition }));
    }

    // List edits reach the controller as one step each; custom properties become variables in
    // one step; a variable chosen elsewhere opens "Variables".
    void listEdits()
    {
        // Counts on the undo stack throughout: index 0 to 3 are the four single edits, and each
        // later check relies on exactly these being there.
        PanelFixture f;
        const QSharedPointer<SkinElement> e = add<SkinElementRectangle>(f.model, f.model->root, "r");
        f.build();
        f.select({ e });
        auto action = QSharedPointer<SkinElementAction>::create(e);
        f.panel->slotCreateAction(e, action);
        QCOMPARE(f.stack()->text(0), QString("Create Action"));
        f.panel->slotDeleteAction(e, action);
        QCOMPARE(f.stack()->text(1), QString("Delete Action"));
        auto modifier = QSharedPointer<SkinElementModifier>::create(e);
        f.panel->slotCreateModifier(e, modifier);
        QCOMPARE(f.stack()->text(2), QString("Create Modifier"));
        auto *variable = new SkinVariable();
        variable->name = "v";
        f.panel->slotCreateVariable(variable);
        QCOMPARE(f.stack()->text(3), QString("Create Variable"));
        f.panel->slotFindVariable(variable, true);
        // Searching for a variable is passed on to the window, whose fixture records the call as
        // text, and adds nothing to the undo stack.
        QCOMPARE(f.window.calls.last(), QString("findVariableUsage v true"));

        {
            // A message box is modal and would block the run, so the answerer closes it with Ok
            // and records its class. An empty list must only inform the user, leaving the count at
            // 4.
            DialogAnswerer answer([](QDialog *) { return int(QMessageBox::Ok); });
            f.panel->addCustomPropertyVariables({});
            QCOMPARE(answer.dialogs, QStringList({ "QMessageBox" }));
            QCOMPARE(f.stack()->count(), 4);
        }
        auto *one = new SkinVariable();
        one->name = "p1";
        auto *two = new SkinVariable();
        two->name = "p2";
        // Two variables but one step: the stack goes from 4 to 5 and the variables from 1 to 3, so
        // a single undo takes both away and leaves "v".
        f.panel->addCustomPropertyVariables({ one, two });
        QCOMPARE(f.stack()->count(), 5);
        QCOMPARE(f.stack()->text(4), QString("Add Custom Property Variables"));
        QCOMPARE(f.model->variables.size(), 3);
        f.stack()->undo();
        QCOMPARE(f.model->variables.size(), 1);

        // Closed first, so that finding it open afterwards can only come from the signal. The
        // element was selected until now, and the panel must also drop that selection to show the
        // variables.
        f.panel->groupHeader(G::GroupVariables)->setIsOpen(false, false);
        emit f.model->variableSelected(variable);
        QVERIFY(f.model->selection.isEmpty());
        QVERIFY(open(f.panel, G::GroupVariables));
        QVERIFY(shown(f.panel, G::GroupVariables));

        // With the controller gone every slot does nothing.
        f.controller.reset();
        // Nothing is compared here; the calls pass by returning without a crash although there is
        // no controller to forward to.
        f.panel->slotCreateAction(e, QSharedPointer<SkinElementAction>::create(e));
        f.panel->slotDeleteAllVariables();
        f.panel->slotBeginUndoMacro("x");
    }

    // Pictures of the panel with nothing, one element and three mixed ones, light and dark.
    void screenshots()
    {
        // Renders six pictures, three selections in two palettes. They are compared with nothing;
        // the run only requires that rendering gives a picture and that no edit is recorded.
        PanelFixture f;
        QList<QSharedPointer<SkinElement>> three;
        for (int i = 0; i < 3; ++i) {
            const QSharedPointer<SkinElement> e =
                add<SkinElementRectangle>(f.model, f.model->root, QString("r%1").arg(i));
            // Gives the elements the offsets 0, 10 and 20, so the selection of three has differing
            // values in one field.
            e->setDx(10 * i);
            three << e;
        }
        f.build();
        f.panel->resize(360, 900);
        // Set ZV_PANEL_PICTURES to a folder to look at them.
        const QString folder = qEnvironmentVariable("ZV_PANEL_PICTURES");
        for (const bool dark : { false, true }) {
            QPalette palette = f.panel->palette();
            palette.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
            palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
            f.panel->setPalette(palette);
            const QList<QList<QSharedPointer<SkinElement>>> selections = { {}, { three.first() }, three };
            for (int s = 0; s < selections.size(); ++s) {
                f.select(selections.at(s));
                const QPixmap picture = f.panel->grab();
                QVERIFY(!picture.isNull());
                // Without the variable the pictures are rendered and dropped. With it, the files
                // are numbered by selection: panel-light-0.png has nothing selected and
                // panel-dark-2.png has the three elements.
                if (!folder.isEmpty())
                    picture.save(QDir(folder).filePath(QString("panel-%1-%2.png").arg(dark ? "dark" : "light").arg(s)));
            }
        }
        // Showing differing values must not write a common value back to the elements, which would
        // appear here as a step.
        QCOMPARE(f.stack()->count(), 0);
    }

    // The panel in its column at the default width: nothing shown reaches past the right edge,
    // so no field needs the horizontal scroll bar the column does not have.
    void fieldsFitTheDefaultWidth_data()
    {
        // Leaves out kinds 1 and 14, whose mask is 0 and which therefore show no groups to
        // measure.
        QTest::addColumn<int>("kind");
        const std::pair<const char *, int> kinds[] = {
            { "skin", -1 },        { "image", 3 },     { "button", 4 },
            { "rectangle", 7 },    { "text", 8 },      { "container", 9 },
            { "scroll area", 10 }, { "timer", 11 },    { "hotspot template", 12 },
            { "svg", 13 },         { "external", 15 }, { "node marker", 16 },
            { "cloner", 17 },      { "video", 18 },    { "seekbar", 19 },
            { "pdf", 20 },         { "lottie", 21 },   { "code", 22 }
        };
        for (const auto &kind : kinds)
            QTest::newRow(kind.first) << kind.second;
    }
    void fieldsFitTheDefaultWidth()
    {
        QFETCH(int, kind);
        PanelFixture f;
        const QSharedPointer<SkinElement> element = make(f.model, kind);
        f.build();
        QScrollArea column;
        column.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column.setWidgetResizable(true);
        // setWidget hands the panel over to the scroll area. As column is declared after f, it is
        // destroyed first and takes the panel with it while the fixture still exists.
        column.setWidget(f.panel);
        column.resize(360, 900);
        // Kind -1 gives a null element. Nothing is selected then, and the panel is refreshed
        // directly so that it shows the skin-wide groups.
        if (element)
            f.select({ element });
        else
            f.panel->slotUpdateProperties();
        openShownGroups(f);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        // The viewport is measured instead of the column, because the frame and a vertical scroll
        // bar take part of the 360 pixels.
        QWidget *viewport = column.viewport();
        // The column gives the panel its own width unless the panel needs more.
        QTRY_COMPARE(f.panel->width(), viewport->width());
        const QStringList outside = outsideOf(f.panel, viewport);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1String("; "))));
    }

    // Split into their four values, the rectangle's rows (and the text's padding) fit the
    // narrowest column the editor window allows: a viewport of 415 pixels.
    void splitRowsFitTheNarrowestColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("rectangle") << 7;
        QTest::newRow("image") << 3;
        QTest::newRow("text") << 8;
    }
    void splitRowsFitTheNarrowestColumn()
    {
        // Like the check above, but with the width set to the pixel and with rows in their widest
        // form, four value fields side by side.
        QFETCH(int, kind);
        PanelFixture f;
        const QSharedPointer<SkinElement> element = make(f.model, kind);
        // Done before the selection, because the values are written straight into the element and
        // the panel reads them when the element is selected.
        splitEverything(*element);
        f.build();
        QScrollArea column;
        column.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column.setWidgetResizable(true);
        column.setWidget(f.panel);
        column.resize(440, 700);
        f.select({ element });
        openShownGroups(f);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QWidget *viewport = column.viewport();
        // How much the frame and scroll bar take is known only once the column is shown, so its
        // width is corrected by the difference: with a viewport of 423 the column goes from 440 to
        // 432, with one of 400 to 455.
        column.resize(column.width() - (viewport->width() - 415), 700);
        QTRY_COMPARE(viewport->width(), 415);
        // The group's own size hints are checked as well, since a hint wider than the viewport
        // would push the panel beyond the column.
        QWidget *group = f.panel->imageBorderRadiusSplit->parentWidget();
        QVERIFY(group->minimumSizeHint().width() <= viewport->width());
        QVERIFY2(group->sizeHint().width() <= viewport->width(),
                 qPrintable(QString::number(group->sizeHint().width())));
        QTRY_COMPARE(f.panel->width(), viewport->width());
        // The four values of every split row are shown, and everything lies inside the column.
        int splits = 0;
        // Rows of groups not shown for this element, and rows showing a single value, are skipped.
        for (SplitValuesWidget *split : f.panel->findChildren<SplitValuesWidget *>()) {
            if (!split->isVisibleTo(f.panel) || !split->splitValueMode())
                continue;
            ++splits;
            for (int i = 0; i < 4; ++i) {
                // A row holds either number fields or color buttons; an empty list of number
                // fields marks a color row.
                QWidget *value = split->splitSpinBoxes.isEmpty()
                                     ? static_cast<QWidget *>(split->splitColorButtons.at(i))
                                     : split->splitSpinBoxes.at(i);
                QVERIFY(value->isVisibleTo(f.panel));
            }
        }
        // Without this, a panel that showed no split row at all would pass, as the loop would have
        // checked nothing.
        QVERIFY(splits > 0);
        const QStringList outside = outsideOf(f.panel, viewport);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1String("; "))));
    }

private:
    // Every group the selection shows, opened.
    static void openShownGroups(PanelFixture &f)
    {
        for (int g = 0; g < G::GroupCount; ++g) {
            ZvCollapseHeader *header = f.panel->groupHeader(G::Group(g));
            // Hidden groups stay as they are. Closed ones would hide their fields from the width
            // checks, so each shown group has to be open.
            if (!header->isHidden())
                header->setIsOpen(true, true);
        }
    }

    // The shown widgets of the panel that reach past the viewport's sides; what a table or list
    // holds scrolls inside it and is left out.
    static QStringList outsideOf(QWidget *panel, QWidget *viewport)
    {
        QStringList outside;
        for (QWidget *w : panel->findChildren<QWidget *>()) {
            // isVisibleTo asks whether a widget would be shown together with the panel. Separate
            // windows, such as popups, do not take part in the column's layout.
            if (!w->isVisibleTo(panel) || w->isWindow())
                continue;
            bool inner = false;
            // Stops at the panel. Going further would reach the surrounding scroll area, mark
            // every widget as inner and leave the result empty. The scroll area widget inside the
            // panel is itself still checked, only its contents are not.
            for (QWidget *p = w->parentWidget(); p && p != panel; p = p->parentWidget())
                inner = inner || qobject_cast<QAbstractScrollArea *>(p);
            if (inner)
                continue;
            const QRect r(w->mapTo(viewport, QPoint(0, 0)), w->size());
            // QRect::right is left + width - 1, so in a viewport of 415 a widget at 400 with width
            // 15 ends at 414 and fits, while width 16 ends at 415 and is reported.
            if (r.left() < 0 || r.right() >= viewport->width())
                outside << QStringLiteral("%1 %2 %3..%4")
                               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                               .arg(r.left())
                               .arg(r.right());
        }
        return outside;
    }

    // Every split row the element has, split into four values.
    static void splitEverything(SkinElement &element)
    {
        // The casts are tested one after another without else, because an element can match
        // several of them and then needs every matching row split. An element matching none stays
        // unchanged.
        if (auto *r = dynamic_cast<SkinElementAbstractRectangle *>(&element)) {
            r->splitBorderWidth = true;
            r->borderWidthSplitValues = { 1, 2, 3, 4 };
            r->splitBorderColor = true;
            r->borderColorSplitValues = { Qt::red, Qt::green, Qt::blue, Qt::black };
        }
        if (auto *r = dynamic_cast<SkinElementRectangle *>(&element)) {
            r->splitBorderRadius = true;
            r->borderRadiusSplitValues = { 5, 6, 7, 8 };
        }
        if (auto *r = dynamic_cast<SkinElementResizable *>(&element)) {
            r->splitImageBorderRadius = true;
            r->imageBorderRadiusSplitValues = { 1, 2, 3, 4 };
        }
        if (auto *t = dynamic_cast<SkinElementText *>(&element)) {
            t->splitPadding = true;
            t->paddingSplitValues = { 1, 2, 3, 4 };
        }
    }

    // Maps the kind numbers of the data tables to elements, each added under the model's root. A
    // new number in a table needs a case here, or its row runs with a null element.
    static QSharedPointer<SkinElement> make(const QSharedPointer<SkinModel2> &model, int kind)
    {
        switch (kind) {
        case 1: return add<SkinElement>(model, model->root);
        case 3: return add<SkinElementImage>(model, model->root);
        case 4: return add<SkinElementButton>(model, model->root);
        case 7: return add<SkinElementRectangle>(model, model->root);
        case 8: return add<SkinElementText>(model, model->root);
        case 9: return add<SkinElementContainer>(model, model->root);
        case 10: return add<SkinElementScrollarea>(model, model->root);
        case 11: return add<SkinElementTimer>(model, model->root);
        case 12: return add<SkinElementHotspot>(model, model->root);
        case 13: return add<SkinElementSvg>(model, model->root);
        case 14: return add<SkinElementSwf>(model, model->root);
        case 15: return add<SkinElementExternal>(model, model->root);
        case 16: return add<SkinElementMarker>(model, model->root);
        case 17: return add<SkinElementCloner>(model, model->root);
        case 18: return add<SkinElementVideo>(model, model->root);
        case 19: return add<SkinElementSeekbar>(model, model->root);
        case 20: return add<SkinElementPdf>(model, model->root);
        case 21: return add<SkinElementLottie>(model, model->root);
        case 22: return add<SkinElementCode>(model, model->root);
        // Reached by -1 and by any number without a case. The null pointer is a wanted result:
        // callers use it for "nothing selected".
        default: return {};
        }
    }
};

// Supplies a main that creates the QApplication the widgets need and then runs the private slots.
// The .moc include after it is required because the Q_OBJECT class is defined in a source file,
// not a header.
QTEST_MAIN(TestSkinPropertiesFrame)
#include "tst_skinpropertiesframe.moc"
