// Element geometry, the element tree, picking and searches.
#include "support/skintestutil.h"

#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtext.h"

#include <QtTest>

namespace {

// A base element whose size and borders a test sets: the kinds with real sizes
// and borders come with their own members.
class Box : public SkinElement
{
public:
    // Passing the skin on matters: an element built without one answers 0 from its geometry, as
    // rootAnchor shows.
    explicit Box(QSharedPointer<Skin> skin)
        : SkinElement(skin)
    {
    }
    // Size and borders are plain fields read at each call, so a test can set them after the box
    // has been put into the tree.
    float w() const override { return width; }
    float h() const override { return height; }
    int borderWidthLeft() const override { return left; }
    int borderWidthRight() const override { return right; }
    int borderWidthTop() const override { return top; }
    int borderWidthBottom() const override { return bottom; }
    // Summed from the same fields as the single borders, so the combined and the single values
    // agree whichever of them a geometry method asks for.
    int borderWidthHorCombined() const override { return left + right; }
    int borderWidthVertCombined() const override { return top + bottom; }
    float width = 0;
    float height = 0;
    // Everything starts at 0, so a test sets just the values its expectation depends on.
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The cast is unchecked: pass only elements that were created as Box, not a plain SkinElement or
// one of the real kinds.
Box *box(const QSharedPointer<SkinElement> &e) { return static_cast<Box *>(e.data()); }

// A parent box at canvas x and width under the root.
QSharedPointer<SkinElement> parentBox(const QSharedPointer<Skin> &skin, float x, float w, int leftBorder = 0)
{
    // No anchor is set here, so m_dx counts from the root's left edge and the box starts at canvas
    // x.
    QSharedPointer<SkinElement> p = addNew<Box>(skin, skin->root, QStringLiteral("parent"));
    p->m_dx = x;
    box(p)->width = w;
    // Vertical expectations rest on this fixed height, for example the centre at 100 in
    // baseElementCentres.
    box(p)->height = 200;
    box(p)->left = leftBorder;
    return p;
}

// Comparing ids in list order checks the children and their sequence in one go, and a failure
// prints readable names instead of pointers.
QStringList ids(const QList<QSharedPointer<SkinElement>> &list)
{
    QStringList out;
    for (const auto &e : list)
        out << e->id;
    return out;
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Each test builds its own skin, so no test depends on what another left behind.
class TestSkinTree : public QObject
{
    Q_OBJECT

private slots:
    void anchors_data();
    void anchors();
    void rootAnchor();
    void baseElementCentres();
    void setXRounding_data();
    void setXRounding();
    void percent();
    void percentUnderEmptyParent();
    void changeUnit();
    void setAnchorKeepsPlace();
    void unitStrings();
    void moves();
    void setParentRefusesCycles();
    void removal();
    void searches();
    void regularExpressions_data();
    void regularExpressions();
    void picking();
    void pickingExact();
    void pickingLockedHidden();
    void scrollAreaClips();
    void visibleCount();
    void gatherIDs();
    void reachability();
    void ownerLookup();
    void parentOfType();
};

// Anchors are numbered row by row over a 3 x 3 grid: 0 is top left, 1 top centre, 2 top right, 4
// the centre and 8 bottom right. ax is the canvas position of the anchor point, x the element's
// left edge.
void TestSkinTree::anchors_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<float>("parentX");
    QTest::addColumn<int>("parentBorder");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("borders");
    QTest::addColumn<double>("dx");
    QTest::addColumn<float>("ax");
    QTest::addColumn<float>("x");
    // The parent's left border shifts the anchor point: ax = 100 + 2 = 102, and x = 102 + 10 =
    // 112.
    QTest::newRow("top left") << 0 << 100.f << 2 << 0.f << 0 << 10.0 << 102.f << 112.f;
    // At a right anchor the offset counts inwards and the element's own width is taken off: x =
    // 300 - 10 - 50 = 240.
    QTest::newRow("top right") << 2 << 0.f << 0 << 50.f << 0 << 10.0 << 300.f << 240.f;
    // At a centre anchor half the outer width is taken off, borders included: (50 + 2 + 2) / 2 =
    // 27, so x = 150 - 27 = 123.
    QTest::newRow("top centre") << 1 << 0.f << 0 << 50.f << 2 << 0.0 << 150.f << 123.f;
}

void TestSkinTree::anchors()
{
    QFETCH(int, anchor);
    QFETCH(float, parentX);
    QFETCH(int, parentBorder);
    QFETCH(float, width);
    QFETCH(int, borders);
    QFETCH(double, dx);
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> p = parentBox(skin, parentX, 300, parentBorder);
    QSharedPointer<SkinElement> e = addNew<Box>(skin, p);
    box(e)->width = width;
    box(e)->left = box(e)->right = borders;
    e->anchor = anchor;
    e->m_dx = dx;
    QTEST(e->ax(), "ax");
    QTEST(e->x(), "x");
    // Round trip: setX must be the exact inverse of x(). In the top right row, 240 has to lead
    // back to dx = 300 - 240 - 50 = 10.
    e->setX(e->x());
    QCOMPARE(e->dx(), dx);
}

void TestSkinTree::rootAnchor()
{
    QSharedPointer<Skin> skin = newSkin();
    // The root has no parent to measure against, so its anchor point comes from its own 640 x 480
    // canvas.
    skin->root->anchor = 8;
    QCOMPARE(skin->root->ax(), 640.f);
    QCOMPARE(skin->root->ay(), 480.f);
    // Without a skin the geometry answers 0.
    SkinElement lone{ QSharedPointer<Skin>() };
    lone.anchor = 8;
    QCOMPARE(lone.ax(), 0.f);
    QCOMPARE(lone.w(), 0.f);
}

void TestSkinTree::baseElementCentres()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> p = parentBox(skin, 40, 300, 4);
    box(p)->top = 6;
    p->m_dy = 10;
    // A plain SkinElement has no size of its own, so x() and y() land on the anchor point itself.
    // That point is the centre of the parent's inner area, offset by the parent's left and top
    // borders: 40 + 4 + 300 / 2 = 194 and 10 + 6 + 200 / 2 = 116.
    QSharedPointer<SkinElement> e = addNew<SkinElement>(skin, p);
    e->anchor = 4;
    QCOMPARE(e->x(), 40.f + 4 + 150);
    QCOMPARE(e->y(), 10.f + 6 + 100);
}

void TestSkinTree::setXRounding_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<double>("dx");
    // Halves round away from zero on both sides, so the same drag to the left and to the right
    // gives offsets of equal size.
    QTest::newRow("2.5 right") << 2.5f << 3.0;
    QTest::newRow("2.5 left") << -2.5f << -3.0;
    QTest::newRow("2.4") << 2.4f << 2.0;
    QTest::newRow("-0.4 is 0, not -0") << -0.4f << 0.0;
}

void TestSkinTree::setXRounding()
{
    QFETCH(float, distance);
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> p = parentBox(skin, 100, 300);
    QSharedPointer<SkinElement> e = addNew<Box>(skin, p);
    // The distance is added to ax(), so the row's value is the unrounded offset that setX
    // receives.
    e->setX(e->ax() + distance);
    QTEST(e->dx(), "dx");
    // 0.0 and -0.0 compare equal, so the check above can't tell them apart. This one fails only
    // for a zero with its sign bit set.
    QVERIFY(!std::signbit(e->dx()) || e->dx() != 0);
}

void TestSkinTree::percent()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> p = parentBox(skin, 0, 300);
    QSharedPointer<SkinElement> e = addNew<Box>(skin, p);
    // The unit has to be set before setX, which converts the distance according to the unit in
    // force.
    e->setXUnit(ElementUnitPercent);
    e->setX(e->ax() + 100);
    // 100 of 300 px is 33.333... %, kept to two decimals. Reading it back gives 300 * 0.3333 =
    // 99.99 px, so a percent position can differ slightly from the one that was set.
    QCOMPARE(e->dx(), 33.33);
    QCOMPARE(e->x(), e->ax() + 99.99f);
    QCOMPARE(e->xInUnits(), 33.33f);
    // setXInUnits takes the number in the element's current unit, here 50 %, and not as a pixel
    // distance.
    e->setXInUnits(50);
    QCOMPARE(e->dx(), 50.0);
}

void TestSkinTree::percentUnderEmptyParent()
{
    // A hotspot template has no size: percent offsets below it never divide by 0.
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> hotspot = addNew<SkinElementHotspot>(skin, skin->root);
    QSharedPointer<SkinElement> e = addNew<Box>(skin, hotspot);
    e->m_dx = 25;
    // setXUnit switches the unit and leaves the number alone: 25 px becomes 25 %. changeXUnit is
    // the one that converts.
    e->setXUnit(ElementUnitPercent);
    e->setX(17);
    // With a parent width of 0 no percentage can express x = 17, so setX keeps the old offset
    // instead of storing an infinite one.
    QCOMPARE(e->dx(), 25.0);
    QCOMPARE(e->xInUnits(), 0.f);
    e->changeXUnit(ElementUnitPercent);
    QVERIFY(std::isfinite(e->dx()));
    e->rxToDx(10);
    QVERIFY(std::isfinite(e->dx()));
    QVERIFY(std::isfinite(e->x()));
}

void TestSkinTree::changeUnit()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> p = parentBox(skin, 0, 200);
    QSharedPointer<SkinElement> e = addNew<Box>(skin, p);
    e->m_dx = 50;
    // Converting keeps the place and changes the number: 50 px of a 200 px parent is 25 %, and 25
    // % goes back to 50 px.
    e->changeXUnit(ElementUnitPercent);
    QCOMPARE(e->dx(), 25.0);
    e->changeXUnit(ElementUnitPixels);
    QCOMPARE(e->dx(), 50.0);
}

void TestSkinTree::setAnchorKeepsPlace()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> p = parentBox(skin, 30, 300);
    QSharedPointer<SkinElement> e = addNew<Box>(skin, p);
    box(e)->width = 40;
    box(e)->height = 20;
    e->m_dx = 17;
    e->m_dy = 9;
    const QPointF before = e->pos();
    // 9 and -1 lie just outside the valid range 0 to 8. Both calls have to leave the anchor as it
    // was.
    e->setAnchor(9);
    e->setAnchor(-1);
    QCOMPARE(e->anchor, 0);
    e->setAnchor(8);
    QCOMPARE(e->anchor, 8);
    QCOMPARE(e->pos(), before);
    // The left edge was 17 px from the parent's left side, so the right edge is 300 - 17 - 40 =
    // 243 px from its right side. The new offset counts from there.
    QCOMPARE(e->dx(), 300.0 - 17 - 40);
    // The element's centre lies 113 px left of and 81 px above the parent's centre. Both are whole
    // numbers, so rounding to whole pixels can't move it.
    e->setAnchor(4);
    QCOMPARE(e->pos(), before);
}

void TestSkinTree::unitStrings()
{
    SkinElement e{ QSharedPointer<Skin>() };
    QCOMPARE(e.xUnitStr(), QStringLiteral("px"));
    // Several unit values exist besides pixels, and each of them from 1 to 5 is shown as a
    // percentage.
    for (int unit = 1; unit <= 5; ++unit) {
        e.setXUnit(SkinElementUnit(unit));
        e.setYUnit(SkinElementUnit(unit));
        QCOMPARE(e.xUnitStr(), QStringLiteral("%"));
        QCOMPARE(e.yUnitStr(), QStringLiteral("%"));
    }
}

void TestSkinTree::moves()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> a = addNew<SkinElementText>(skin, skin->root, QStringLiteral("a"));
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("b"));
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("c"));
    // The index counts after the element has left its old place: without a the list is b, c, and
    // index 2 is its end. Counted before the removal, a would land between b and c.
    a->setParent(skin->root, 2);
    QCOMPARE(ids(skin->root->children), QStringList({ "b", "c", "a" }));
    // -1 stands for "append", also when the element already belongs to this parent.
    skin->root->children.first()->setParent(skin->root, -1);
    QCOMPARE(ids(skin->root->children), QStringList({ "c", "a", "b" }));
    // An index past the end appends.
    skin->root->children.first()->setParent(skin->root, 17);
    QCOMPARE(ids(skin->root->children), QStringList({ "a", "b", "c" }));
    // An element made without a parent can be added later. addElement returns the index it got,
    // here 3 behind a, b, c.
    QCOMPARE(skin->root->addElement(addNew<SkinElementText>(skin, QSharedPointer<SkinElement>(), QStringLiteral("d"))),
             3);
    // Inserting an element that is already a child moves it: d leaves the end and must not show up
    // twice.
    skin->root->insertElement(0, skin->root->children.last());
    QCOMPARE(ids(skin->root->children), QStringList({ "d", "a", "b", "c" }));
}

void TestSkinTree::setParentRefusesCycles()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> outer = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("outer"));
    QSharedPointer<SkinElement> inner = addNew<SkinElementContainer>(skin, outer, QStringLiteral("inner"));
    // Either call would cut outer off from the root and close a ring of parent links. They are
    // ignored without a result to check, so the old links are compared below.
    outer->setParent(inner, -1);
    outer->setParent(outer, -1);
    QCOMPARE(outer->parent.toStrongRef(), skin->root);
    QCOMPARE(ids(skin->root->children), QStringList({ "outer" }));
    QCOMPARE(ids(outer->children), QStringList({ "inner" }));
    // Root, outer and inner: nothing was lost or counted twice.
    QCOMPARE(skin->count(), 3);
}

void TestSkinTree::removal()
{
    QSharedPointer<Skin> skin = newSkin();
    // This local hides the helper function box() for the rest of the test.
    QSharedPointer<SkinElement> box = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("box"));
    QSharedPointer<SkinElement> inner = addNew<SkinElementContainer>(skin, box, QStringLiteral("inner"));
    addNew<SkinElementText>(skin, inner, QStringLiteral("leaf"));
    // inner is a grandchild of the root, so removeElement has to search the whole subtree and not
    // just the direct children.
    QVERIFY(skin->root->removeElement(inner));
    QVERIFY(inner->parent.isNull());
    QVERIFY(box->children.isEmpty());
    // The removed element keeps its own children, so a subtree can be taken out and put back
    // whole. The local pointer keeps it alive meanwhile.
    QCOMPARE(inner->children.size(), 1);
    QVERIFY(!skin->root->removeElement(inner));
    // A detached element is no longer this skin's.
    QVERIFY(!skin->getSkinElementSPtr(inner.data()));
    // Being put back under an element of the skin is enough to make the lookup work again.
    box->insertElement(0, inner);
    QCOMPARE(skin->getSkinElementSPtr(inner.data()), inner);
}

void TestSkinTree::searches()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> first = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("x"));
    QSharedPointer<SkinElement> deep = addNew<SkinElementText>(skin, first, QStringLiteral("dup"));
    QSharedPointer<SkinElement> later = addNew<SkinElementText>(skin, skin->root, QStringLiteral("dup"));
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("a"));
    // The search goes depth first: the "dup" inside the first container is met before the one that
    // sits directly under the root further on.
    QCOMPARE(skin->root->findElement(QStringLiteral("dup"), false), deep);
    QVERIFY(!skin->root->findElement(QStringLiteral("A"), false));
    // The element the search starts from is not a candidate itself, only what lies below it.
    QVERIFY(!first->findElement(QStringLiteral("x"), false));
    QVERIFY(skin->root->findElement(later));
    QVERIFY(!first->findElement(later));
}

void TestSkinTree::regularExpressions_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("found");
    // "ab" comes first in the tree and also contains an "a", so a partial match would return it.
    // Only a match of the whole id gets to the third element.
    QTest::newRow("exact id") << "a"
                              << "a";
    QTest::newRow("prefix and wildcard") << "a.*"
                                         << "ab";
    QTest::newRow("whole id only") << "b"
                                   << "";
    QTest::newRow("alternation is anchored as a whole") << "x|ba"
                                                        << "ba";
    QTest::newRow("invalid pattern") << "a("
                                     << "";
    QTest::newRow("case-sensitive") << "A.*"
                                    << "";
}

void TestSkinTree::regularExpressions()
{
    QFETCH(QString, pattern);
    QFETCH(QString, found);
    QSharedPointer<Skin> skin = newSkin();
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("ab"));
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("ba"));
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("a"));
    QSharedPointer<SkinElement> hit = skin->root->findElement(pattern, true);
    // A miss has no id to read, so it is compared as a default QString.
    QCOMPARE(hit ? hit->id : QString(), found);
    // The overload taking a QRegularExpression must give the same hit as the text form. The
    // invalid pattern is tried through the text form only.
    if (QRegularExpression(pattern).isValid()) {
        QSharedPointer<SkinElement> same = skin->root->findElement(QRegularExpression(pattern));
        QCOMPARE(same, hit);
    }
}

void TestSkinTree::picking()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> lower = addNew<Box>(skin, skin->root, QStringLiteral("lower"));
    box(lower)->width = box(lower)->height = 100;
    QSharedPointer<SkinElement> upper = addNew<Box>(skin, skin->root, QStringLiteral("upper"));
    box(upper)->width = box(upper)->height = 50;
    // Both boxes cover this point. Later children lie on top of earlier ones, so the search
    // answers upper.
    QCOMPARE(skin->root->findElement(10, 10, false, QSharedPointer<SkinElement>()), upper);
    QCOMPARE(skin->root->findElement(80, 80, false, QSharedPointer<SkinElement>()), lower);
    // The select rectangle reaches 2 px beyond the box.
    QCOMPARE(skin->root->findElement(101, 101, false, QSharedPointer<SkinElement>()), lower);
    QCOMPARE(skin->root->findElement(103, 103, false, QSharedPointer<SkinElement>()), skin->root);
    QCOMPARE(upper->rect(), QRect(0, 0, 50, 50));
    // A 50 px box at 0 covers pixels 0 to 49. A rectangle starting at 49 shares one pixel with it,
    // one starting at 50 merely touches it.
    QVERIFY(upper->overlapTest(QRect(49, 49, 5, 5)));
    QVERIFY(!upper->overlapTest(QRect(50, 50, 5, 5)));
    QCOMPARE(skin->root->outlineRect(false), QRect(0, 0, 640, 480));
}

void TestSkinTree::pickingExact()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> parent = addNew<Box>(skin, skin->root, QStringLiteral("parent"));
    box(parent)->width = box(parent)->height = 200;
    QSharedPointer<SkinElement> sibling = addNew<Box>(skin, parent, QStringLiteral("sibling"));
    box(sibling)->width = box(sibling)->height = 20;
    QSharedPointer<SkinElement> container = addNew<Box>(skin, parent, QStringLiteral("container"));
    box(container)->width = box(container)->height = 100;
    // The container is added after sibling and covers it, so at (10, 10) both are hit, and at (60,
    // 60) only the container and its parent.
    container->permeable = true;
    const QSharedPointer<SkinElement> none;
    // exact: a hit earlier non-permeable sibling wins, else the permeable container over its parent.
    QCOMPARE(skin->root->findElement(10, 10, true, none), sibling);
    QCOMPARE(skin->root->findElement(60, 60, true, none), container);
    // Not exact: the container is answered on its own hit.
    QCOMPARE(skin->root->findElement(10, 10, false, none), container);
}

void TestSkinTree::pickingLockedHidden()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> parent = addNew<Box>(skin, skin->root, QStringLiteral("parent"));
    box(parent)->width = box(parent)->height = 200;
    QSharedPointer<SkinElement> child = addNew<Box>(skin, parent, QStringLiteral("child"));
    box(child)->width = box(child)->height = 20;
    const QSharedPointer<SkinElement> none;
    // A locked element can't be picked itself but still lets the search through to its children.
    // Where no child is hit, the pick falls to what lies behind it.
    parent->guiLocked = true;
    QCOMPARE(skin->root->findElement(10, 10, false, none), child);
    QCOMPARE(skin->root->findElement(100, 100, false, none), skin->root);
    parent->guiLocked = false;
    // Hiding goes further than locking: it takes the whole subtree out of picking, so even the
    // child is passed over.
    parent->guiVisible = false;
    QCOMPARE(skin->root->findElement(10, 10, false, none), skin->root);
}

void TestSkinTree::scrollAreaClips()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> area = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("area"));
    QSharedPointer<SkinElement> inner = addNew<Box>(skin, area, QStringLiteral("inner"));
    QSharedPointer<SkinElement> content = addNew<Box>(skin, inner, QStringLiteral("content"));
    box(content)->width = box(content)->height = 100;
    content->m_dx = 50;
    content->m_dy = 50;
    // Part 1's scroll area has no size yet: its box is the select frame around its corner.
    QVERIFY(!content->hitTest(60, 60, false, QSharedPointer<SkinElement>()));
    // The last argument lifts the clipping of that ancestor and of those above it. Given area, or
    // inner below it, the scroll area no longer cuts content off, and (60, 60) lies within its 50
    // to 150 range.
    QVERIFY(content->hitTest(60, 60, false, area));
    QVERIFY(content->hitTest(60, 60, false, inner));
}

void TestSkinTree::visibleCount()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> first = addNew<SkinElementContainer>(skin, skin->root);
    addNew<SkinElementContainer>(skin, skin->root);
    QList<QSharedPointer<SkinElement>> grand;
    for (int i = 0; i < 3; ++i)
        grand << addNew<SkinElementText>(skin, first);
    first->guiTreeExpanded = false;
    // The root is not counted itself. The collapsed container hides its three texts, which leaves
    // the two containers; expanded, it is 2 + 3 = 5.
    QCOMPARE(skin->root->visibleCount(-1), 2);
    // visibleCount also writes treeDepth as it walks, even below a collapsed element. Starting
    // from -1 puts the root's children at depth 0.
    for (const auto &g : grand)
        QCOMPARE(g->treeDepth, 1);
    first->guiTreeExpanded = true;
    QCOMPARE(skin->root->visibleCount(-1), 5);
    QCOMPARE(first->treeDepth, 0);
    skin->root->setAllMarked(true);
    QVERIFY(grand.last()->marked);
}

void TestSkinTree::gatherIDs()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> a = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("a"));
    // An element without an id adds nothing to the list, and a repeated id is listed once, at its
    // first place.
    addNew<SkinElementText>(skin, a, QString());
    addNew<SkinElementText>(skin, a, QStringLiteral("b"));
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("a"));
    QList<QString> list;
    skin->root->gatherIDs(&list);
    QCOMPARE(list, QList<QString>({ "a", "b" }));
}

void TestSkinTree::reachability()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> container = addNew<SkinElementContainer>(skin, skin->root);
    QSharedPointer<SkinElement> inContainer = addNew<SkinElementText>(skin, container);
    QSharedPointer<SkinElement> outer = addNew<SkinElementCloner>(skin, skin->root);
    QSharedPointer<SkinElement> inner = addNew<SkinElementCloner>(skin, outer);
    QSharedPointer<SkinElement> inCloner = addNew<SkinElementText>(skin, inner);
    QSharedPointer<SkinElement> templ = addNew<SkinElementContainer>(skin, skin->root);
    templ->isCloneParent = true;
    QSharedPointer<SkinElement> inTemplate = addNew<SkinElementText>(skin, templ);
    QVERIFY(skin->root->testRegularChild(inContainer));
    // A cloner itself still counts as a regular child; it is the elements below it that don't. The
    // same goes for what lies below an element marked isCloneParent.
    QVERIFY(skin->root->testRegularChild(outer));
    QVERIFY(!skin->root->testRegularChild(inCloner));
    QVERIFY(!skin->root->testRegularChild(inTemplate));
    // With nested cloners the outermost is returned, not the nearest one, inner.
    QCOMPARE(inCloner->getTopClonerParent(), outer);
    QVERIFY(!skin->root->getTopClonerParent());
    QVERIFY(inContainer->supportsSetValue());
    QVERIFY(!container->supportsSetValue());
}

void TestSkinTree::ownerLookup()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> box = addNew<SkinElementContainer>(skin, skin->root);
    QSharedPointer<SkinElement> leaf = addNew<SkinElementText>(skin, box);
    QCOMPARE(skin->getSkinElementSPtr(leaf.data()), leaf);
    QCOMPARE(skin->getSkinElementSPtr(skin->root.data()), skin->root);
    QSharedPointer<Skin> other = newSkin();
    QVERIFY(!other->getSkinElementSPtr(leaf.data()));
    SkinElementText copy(*static_cast<SkinElementText *>(leaf.data()));
    // With its parent link cleared, the stack copy hangs under nothing. The lookup must answer
    // null for it, since a shared pointer to a stack object would end up deleting it.
    copy.parent.clear();
    QVERIFY(!skin->getSkinElementSPtr(&copy));
    QVERIFY(!skin->getSkinElementSPtr(nullptr));
}

void TestSkinTree::parentOfType()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> hotspot = addNew<SkinElementHotspot>(skin, skin->root);
    QSharedPointer<SkinElement> outer = addNew<SkinElementCloner>(skin, hotspot);
    QSharedPointer<SkinElement> inner = addNew<SkinElementCloner>(skin, outer);
    QSharedPointer<SkinElement> leaf = addNew<SkinElementText>(skin, inner);
    // The walk goes upwards and stops at the nearest match, so inner is found before outer.
    QCOMPARE(leaf->findParentOfType<SkinElementCloner>(), inner);
    QCOMPARE(leaf->findParentOfType<SkinElementHotspot>(), hotspot);
    QVERIFY(!leaf->findParentOfType<SkinElementScrollarea>());
    // The search begins at the parent: an element doesn't find itself.
    QVERIFY(!hotspot->findParentOfType<SkinElementHotspot>());
    // Detached subtrees belong to no skin.
    skin->root->removeElement(hotspot);
    // The leaf still hangs under inner and outer, but the chain no longer ends at a skin's root,
    // so the search finds nothing.
    QVERIFY(!leaf->findParentOfType<SkinElementCloner>());
}

// Runs with a QCoreApplication only, so nothing tested here may need widgets or a GUI application.
QTEST_GUILESS_MAIN(TestSkinTree)
#include "tst_skintree.moc"
