// Element base, element kinds and the skin document.
#include "support/skintestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementswf.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"

#include <QtTest>

#include <functional>

using Factory = std::function<SkinElement *(QSharedPointer<Skin>)>;
// The kinds table carries Factory values through QVariant, which needs the type declared as a
// metatype; without this line addColumn<Factory> and QFETCH(Factory, make) would not compile. The
// macro has to stand outside any namespace and before its first use.
Q_DECLARE_METATYPE(Factory)

class TestSkinModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order they are declared. A slot ending in _data fills the
    // table for the slot with the same name without the suffix, so renaming one of a pair means
    // renaming the other.
    void freshElement();
    void kinds_data();
    void kinds();
    void copiesShareChildren();
    void assignmentRestores();
    void destructorReleasesTree();
    void newSkin();
    void clearKeepsSomeFields();
    void clearNeedsSelfRef();
    void defaultStylesheet();
    void generateUid_data();
    void generateUid();
    void assignUid();
    void roundPrec2_data();
    void roundPrec2();
};

// Builds a bare element with no document behind it, so the constructor must cope with a null skin.
// The values are the defaults of the base class, before any kind or any tree insertion changes
// them.
void TestSkinModel::freshElement()
{
    // Braces are needed here: with round brackets the line would declare a function named e
    // instead of creating an element.
    SkinElement e{ QSharedPointer<Skin>() };
    QCOMPARE(e.elementType(), ElementTypeElement);
    QVERIFY(e.visible);
    QCOMPARE(e.alpha, 1.0f);
    QCOMPARE(e.scaleX, 1.0f);
    QCOMPARE(e.scaleY, 1.0f);
    QCOMPARE(e.angle, 0.0f);
    QCOMPARE(e.center, 4);
    QCOMPARE(e.anchor, 0);
    QCOMPARE(e.zIndex, -10000);
    QCOMPARE(e.keyCode, -1);
    QCOMPARE(e.tabIndex, -1);
    QCOMPARE(e.cursor, ElementCursorInherit);
    QVERIFY(!e.highlightColor.isValid());
    QVERIFY(e.parent.isNull());
    // The reference to itself cannot be set by the constructor, because no shared pointer to the
    // element exists yet at that point.
    QVERIFY(e.self.isNull());
    QVERIFY(e.children.isEmpty() && e.actions.isEmpty() && e.modifiers.isEmpty() && e.logicBlocks.isEmpty());
    QVERIFY(e.guiVisible);
    QVERIFY(e.guiTreeExpanded);
    QVERIFY(!e.permeable && !e.handCursor && !e.guiLocked && !e.isCloneParent);
}

// One row per element kind. The type numbers are written as literals, not as enumerators, so
// renumbering the enum makes a row fail instead of passing unnoticed.
void TestSkinModel::kinds_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("permeable");
    QTest::addColumn<bool>("handCursor");
    QTest::addColumn<int>("cursor");
    // The default arguments cover the common case, so a row spells out only what differs. The
    // button row, for example, passes false, true, 2 for permeable, hand cursor and cursor, while
    // the image row stops after its type.
    auto row = [](const char *name, Factory f, int type, bool permeable = false, bool hand = false, int cursor = 3) {
        // The values must follow the order and the exact types of the columns above. Taking the
        // lambda as a Factory parameter converts it before it is streamed; a raw lambda would not
        // match the column type.
        QTest::newRow(name) << f << type << permeable << hand << cursor;
    };
    row(
        "resizable", [](QSharedPointer<Skin> s) { return new SkinElementResizable(s); }, 2);
    row(
        "image", [](QSharedPointer<Skin> s) { return new SkinElementImage(s); }, 3);
    row(
        "button", [](QSharedPointer<Skin> s) { return new SkinElementButton(s); }, 4, false, true, 2);
    row(
        "container", [](QSharedPointer<Skin> s) { return new SkinElementContainer(s); }, 9, true);
    row(
        "cloner", [](QSharedPointer<Skin> s) { return new SkinElementCloner(s); }, 17, true);
    row(
        "abstract rectangle", [](QSharedPointer<Skin> s) { return new SkinElementAbstractRectangle(s); }, 7);
    // Shares type 7 with the abstract rectangle above, so the type number alone cannot tell these
    // two classes apart.
    row(
        "rectangle", [](QSharedPointer<Skin> s) { return new SkinElementRectangle(s); }, 7);
    row(
        "text", [](QSharedPointer<Skin> s) { return new SkinElementText(s); }, 8);
    row(
        "external", [](QSharedPointer<Skin> s) { return new SkinElementExternal(s); }, 15);
    row(
        "pdf", [](QSharedPointer<Skin> s) { return new SkinElementPdf(s); }, 20);
    row(
        "seekbar", [](QSharedPointer<Skin> s) { return new SkinElementSeekbar(s); }, 19, false, true, 2);
    row(
        "scrollarea", [](QSharedPointer<Skin> s) { return new SkinElementScrollarea(s); }, 10);
    row(
        "svg", [](QSharedPointer<Skin> s) { return new SkinElementSvg(s); }, 13);
    row(
        "lottie", [](QSharedPointer<Skin> s) { return new SkinElementLottie(s); }, 21);
    row(
        "swf", [](QSharedPointer<Skin> s) { return new SkinElementSwf(s); }, 14);
    row(
        "timer", [](QSharedPointer<Skin> s) { return new SkinElementTimer(s); }, 11, true);
    row(
        "video", [](QSharedPointer<Skin> s) { return new SkinElementVideo(s); }, 18);
    row(
        "code", [](QSharedPointer<Skin> s) { return new SkinElementCode(s); }, 22);
    row(
        "hotspot", [](QSharedPointer<Skin> s) { return new SkinElementHotspot(s); }, 12);
    row(
        "marker", [](QSharedPointer<Skin> s) { return new SkinElementMarker(s); }, 16);
}

void TestSkinModel::kinds()
{
    QFETCH(Factory, make);
    QFETCH(int, type);
    // The leading colons pick the helper function. Without them the name would resolve to the slot
    // newSkin of this class, which returns nothing.
    QSharedPointer<Skin> skin = ::newSkin();
    // The factory returns a raw pointer, so the scoped pointer is the only owner and frees the
    // element when the row ends or a check returns early.
    QScopedPointer<SkinElement> e(make(skin));
    QCOMPARE(int(e->elementType()), type);
    // QTEST compares with the named column of the current row directly, so these three columns
    // need no QFETCH.
    QTEST(e->permeable, "permeable");
    QTEST(e->handCursor, "handCursor");
    QTEST(int(e->cursor), "cursor");
    // The element refers to its skin weakly; the strong reference comes from the local skin, which
    // has to stay alive up to this check.
    QCOMPARE(e->skin.toStrongRef(), skin);
    // The element was never put into a shared pointer or a tree, so creating it through a kind's
    // constructor leaves this link empty as well.
    QVERIFY(e->self.isNull());
}

// Pins down what the copy constructor does: the list of children is copied, the children
// themselves are not. Code that needs independent elements has to clone the document instead.
void TestSkinModel::copiesShareChildren()
{
    QSharedPointer<Skin> skin = ::newSkin();
    QSharedPointer<SkinElement> source = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    QSharedPointer<SkinElement> a = addNew<SkinElementText>(skin, source, QStringLiteral("a"));
    QSharedPointer<SkinElement> b = addNew<SkinElementText>(skin, source, QStringLiteral("b"));

    // The cast to the concrete class selects its own copy constructor, so the fields of the
    // container are copied along with the base part.
    SkinElementContainer copy(*static_cast<SkinElementContainer *>(source.data()));
    QCOMPARE(copy.children.size(), 2);
    QCOMPARE(copy.children.at(0), a);
    QCOMPARE(copy.children.at(1), b);
    // The link to itself is copied as it stands and therefore names the source, not the copy.
    // Anything that follows it from a copy ends up at the original element.
    QCOMPARE(copy.self.toStrongRef(), source);
    QCOMPARE(copy.parent.toStrongRef(), skin->root);

    // Only the copy's own list grows to three entries; the source keeps its two, because Qt
    // containers detach when one side is modified.
    copy.children.append(QSharedPointer<SkinElement>(new SkinElementText(skin)));
    QCOMPARE(source->children.size(), 2);
    // Both lists hold pointers to the same child, so a change made through the copy is visible
    // through the original.
    copy.children.at(0)->id = QStringLiteral("changed");
    QCOMPARE(a->id, QStringLiteral("changed"));
}

// Uses a copy as a snapshot: copy the element, change it, then assign the copy back. This works in
// place, so shared pointers to the element held elsewhere stay valid.
void TestSkinModel::assignmentRestores()
{
    QSharedPointer<Skin> skin = ::newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementText>(skin, skin->root, QStringLiteral("t"));
    QSharedPointer<SkinElementAction> action(new SkinElementAction(e));
    action->actionType = ActionTypeHide;
    e->actions.append(action);
    e->m_dx = 12;
    e->alpha = 0.5f;

    SkinElementText saved(*static_cast<SkinElementText *>(e.data()));
    e->id = QStringLiteral("other");
    e->m_dx = 99;
    e->alpha = 1;
    // Empties only the live list. The snapshot still holds its own reference to the action, which
    // is why the very same action object can come back below.
    e->actions.clear();
    e->anchor = 8;
    e->guiLocked = true;

    *static_cast<SkinElementText *>(e.data()) = saved;
    QCOMPARE(e->id, QStringLiteral("t"));
    QCOMPARE(e->m_dx, 12.0);
    QCOMPARE(e->alpha, 0.5f);
    QCOMPARE(e->anchor, 0);
    QVERIFY(!e->guiLocked);
    QCOMPARE(e->actions.size(), 1);
    QCOMPARE(e->actions.first(), action);
    // Assignment brings these links back from the snapshot. They are right because the snapshot
    // was taken from this same element and so names it and its parent.
    QCOMPARE(e->self.toStrongRef(), e);
    QCOMPARE(e->parent.toStrongRef(), skin->root);
}

// Checks ownership through weak pointers: they turn null as soon as the last strong reference is
// dropped, so a leftover reference anywhere shows up as a failed check.
void TestSkinModel::destructorReleasesTree()
{
    QSharedPointer<Skin> skin = ::newSkin();
    QSharedPointer<SkinElement> box = addNew<SkinElementContainer>(skin, skin->root);
    QSharedPointer<SkinElement> kept = addNew<SkinElementText>(skin, box);
    // The temporary shared pointer dies at the end of this statement, which leaves the box as the
    // only owner of this child.
    QWeakPointer<SkinElement> gone = addNew<SkinElementText>(skin, box);
    QWeakPointer<SkinElement> boxWeak = box;
    // Removal drops the reference held by the root. The local variable is then the last owner, so
    // the reset on the next line destroys the box.
    QVERIFY(skin->root->removeElement(box));
    box.reset();
    QVERIFY(boxWeak.isNull());
    QVERIFY(gone.isNull());
    // A child still held elsewhere survives its parent.
    QVERIFY(kept);
    // The link to the parent is weak, so it becomes null with the box instead of dangling.
    QVERIFY(kept->parent.isNull());

    // Releasing the skin frees the whole tree, sounds and all: no back link keeps anything.
    QWeakPointer<Skin> skinWeak = skin;
    QWeakPointer<SkinElement> rootWeak = skin->root;
    QSharedPointer<SkinElement> text = addNew<SkinElementText>(skin, skin->root);
    // The element owns the action and the action is given the element. A strong link back would
    // close a cycle, and textWeak would never become null.
    text->actions.append(QSharedPointer<SkinElementAction>(new SkinElementAction(text)));
    text->logicBlocks.append(
        QSharedPointer<SkinElementLogicBlock>(new SkinElementLogicBlock(text, LogicPropertyAlpha)));
    QWeakPointer<SkinElement> textWeak = text;
    // This local reference has to go before the skin is released, otherwise it would keep the text
    // alive and the last check would fail.
    text.reset();
    // The sound is created with a shared pointer to the skin. If it kept a strong one, the reset
    // below would not free the skin.
    skin->sounds.append(new SkinSound(skin));
    skin.reset();
    QVERIFY(skinWeak.isNull());
    QVERIFY(rootWeak.isNull());
    QVERIFY(textWeak.isNull());
}

void TestSkinModel::newSkin()
{
    QSharedPointer<Skin> skin = ::newSkin();
    QCOMPARE(skin->windowWidth(), 640);
    QCOMPARE(skin->windowHeight(), 480);
    QCOMPARE(skin->grid, 1);
    QCOMPARE(skin->marginLeft + skin->marginTop + skin->marginRight + skin->marginBottom, 0);
    QVERIFY(skin->root);
    QCOMPARE(skin->root->elementType(), ElementTypeElement);
    QCOMPARE(skin->root->self.toStrongRef(), skin->root);
    // The root counts as an element, so an empty document reports 1.
    QCOMPARE(skin->count(), 1);
    QVERIFY(skin->sounds.isEmpty() && skin->variables.isEmpty() && skin->externalFiles.isEmpty() &&
            skin->localFiles.isEmpty() && skin->externalizedColors.isEmpty());
    QCOMPARE(skin->embeddedStylesheet, Skin::defaultStylesheet());
    QCOMPARE(skin->version, 5);
}

// Every field is first set to a value other than its default, so the checks can tell what clear()
// resets from what it leaves alone.
void TestSkinModel::clearKeepsSomeFields()
{
    QSharedPointer<Skin> skin = ::newSkin();
    skin->language = QStringLiteral("de");
    skin->skinNotes = QStringLiteral("notes");
    skin->marginLeft = 7;
    skin->version = 2;
    skin->grid = 10;
    skin->setWindowSize(100, 50);
    // Emptied on purpose: the default sheet found afterwards must have been put back by clear().
    skin->embeddedStylesheet.clear();
    skin->variables.append(new SkinVariable());
    addNew<SkinElementText>(skin, skin->root);
    skin->clear();
    QCOMPARE(skin->language, QStringLiteral("de"));
    QCOMPARE(skin->skinNotes, QStringLiteral("notes"));
    QCOMPARE(skin->marginLeft, 7);
    QCOMPARE(skin->version, 2);
    QCOMPARE(skin->grid, 1);
    QCOMPARE(skin->windowWidth(), 640);
    // The text added above is gone and a root remains, hence one element.
    QCOMPARE(skin->count(), 1);
    QVERIFY(skin->variables.isEmpty());
    QCOMPARE(skin->embeddedStylesheet, Skin::defaultStylesheet());
}

// A skin on the stack is not held by a shared pointer, so it has no reference to itself. In that
// state clear() changes nothing: the grid stays 5, no root is created and the count stays 0.
void TestSkinModel::clearNeedsSelfRef()
{
    Skin skin;
    skin.grid = 5;
    skin.clear();
    QCOMPARE(skin.grid, 5);
    QVERIFY(!skin.root);
    QCOMPARE(skin.count(), 0);
}

void TestSkinModel::defaultStylesheet()
{
    const QString css = Skin::defaultStylesheet();
    // Checked before the text, so that a lost blank or line break shows up as a number first.
    QCOMPARE(css.size(), 241);
    // The comparison is exact. The two blanks before h2 and the absence of a line break at the end
    // belong to the expected text.
    QCOMPARE(css,
             QStringLiteral(".zvskin {\n  font-family: Verdana, Arial, Helvetica, sans-serif;\n  font-size: 14px;\n"
                            "  line-height: normal;\n}\n.zvmarkdown p,.zvmarkdown h1,.zvmarkdown  h2,.zvmarkdown h3,"
                            ".zvmarkdown h4 {\n  margin-top: 0px\n}\n.zvmarkdown {\n  white-space:normal\n}"));
}

// Together the rows state the rules: a run of blanks or underscores becomes one underscore, other
// characters outside a-z and 0-9 are dropped, a leading digit gets an underscore in front, and the
// result is never empty.
void TestSkinModel::generateUid_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("uid");
    QTest::newRow("blanks") << "My Button 1"
                            << "my_button_1";
    QTest::newRow("leading digit") << "9 lives"
                                   << "_9_lives";
    // Lowering gives "über-text"; the accented letter and the hyphen are then dropped, not
    // replaced, which leaves "bertext".
    QTest::newRow("accents and hyphen") << QStringLiteral("Über-Text") << "bertext";
    QTest::newRow("two blanks") << "a  b"
                                << "a_b";
    QTest::newRow("underscores") << "__x__"
                                 << "_x_";
    QTest::newRow("empty") << ""
                           << "_";
    // All three characters are dropped, and the empty rest becomes a single underscore, as in the
    // row for the empty id.
    QTest::newRow("hyphens only") << "---"
                                  << "_";
    QTest::newRow("underscore") << "_"
                                << "_";
    // A tab is dropped like the dot and, unlike a blank, leaves no underscore.
    QTest::newRow("dots and tabs") << "a.b\tc"
                                   << "abc";
}

void TestSkinModel::generateUid()
{
    QFETCH(QString, id);
    // The id is lowered before the call, so the table describes results for lower-case input only.
    // The colons again select the free function over the slot of the same name.
    QTEST(::generateUid(id.toLower()), "uid");
}

// Three elements with equal ids show the order of assignment: the last child gets the plain uid,
// and earlier ones get a number counted up from 0.
void TestSkinModel::assignUid()
{
    QSharedPointer<Skin> skin = ::newSkin();
    QSharedPointer<SkinElement> first = addNew<SkinElementText>(skin, skin->root, QStringLiteral("Tag"));
    QSharedPointer<SkinElement> middle = addNew<SkinElementText>(skin, skin->root, QStringLiteral("Tag"));
    QSharedPointer<SkinElement> last = addNew<SkinElementText>(skin, skin->root, QStringLiteral("Tag"));
    skin->assignUid();
    QCOMPARE(last->uid, QStringLiteral("tag"));
    QCOMPARE(middle->uid, QStringLiteral("tag0"));
    QCOMPARE(first->uid, QStringLiteral("tag1"));
    QVERIFY(skin->root->uid.isEmpty());

    // Numbered candidates collide with plain ids too.
    QSharedPointer<Skin> other = ::newSkin();
    QSharedPointer<SkinElement> plain = addNew<SkinElementText>(other, other->root, QStringLiteral("Tag"));
    QSharedPointer<SkinElement> zero = addNew<SkinElementText>(other, other->root, QStringLiteral("Tag0"));
    QSharedPointer<SkinElement> tag = addNew<SkinElementText>(other, other->root, QStringLiteral("Tag"));
    other->assignUid();
    // Going backwards, the last element takes "tag" and the middle one takes "tag0" from its own
    // id. The first then finds both "tag" and "tag0" taken and ends up with "tag1".
    QCOMPARE(tag->uid, QStringLiteral("tag"));
    QCOMPARE(zero->uid, QStringLiteral("tag0"));
    QCOMPARE(plain->uid, QStringLiteral("tag1"));
}

void TestSkinModel::roundPrec2_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    // 0.125 is exact in binary, so times 100 it is exactly 12.5, a true tie. Ties go away from
    // zero, here to 0.13 and in the next row to -0.13.
    QTest::newRow("half up") << 0.125 << 0.13;
    QTest::newRow("half down") << -0.125 << -0.13;
    QTest::newRow("tiny negative") << -0.004 << 0.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("33.333") << 33.333 << 33.33;
    // Scaled by 100 this is about 1e14, far beyond a 32-bit integer, so the rounding must not pass
    // through an int.
    QTest::newRow("beyond int range") << 1e12 + 0.256 << 1e12 + 0.26;
    // Even a 64-bit integer is too small here. The value has no decimals to round and must come
    // back unchanged.
    QTest::newRow("huge") << 1e300 << 1e300;
    // Values that are not finite become 0, so a caller never gets them back.
    QTest::newRow("nan") << qQNaN() << 0.0;
    QTest::newRow("inf") << qInf() << 0.0;
}

void TestSkinModel::roundPrec2()
{
    QFETCH(double, in);
    QFETCH(double, out);
    const double r = ::roundPrec2(in);
    QCOMPARE(r, out);
    // Fails only for negative zero, which the comparison above cannot see because -0.0 equals 0.0.
    // The row with -0.004 is the one that could produce it.
    QVERIFY(!std::signbit(r) || r != 0);
}

// Starts the tests with a core application only, since nothing here touches pixmaps or windows.
QTEST_GUILESS_MAIN(TestSkinModel)
#include "tst_skinmodel.moc"
