// The element kinds with boxes: sizes, rectangles, texts, scroll areas, external
// content, PDF viewers, seek bars, containers, cloners, templates, markers, timers, videos.
#include "support/skintestutil.h"

#include "config/klvconfigskin.h"
#include "config/klvconfigskinelement.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogicexpression.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// Builds a fresh skin from loose element records: skinXml wraps them in a document of the given
// file version, so a test can run the conversions of old versions by passing 2, 3 or 4. The caller
// must hold the returned pointer for as long as it uses raw element pointers taken from it.
QSharedPointer<Skin> read(const QString &elements, int version = 5)
{
    QSharedPointer<Skin> skin = newSkin();
    const int result = skin->loadXml(skinXml(elements, version), nullptr);
    // Q_ASSERT expands to nothing in release builds, where result would otherwise be reported as
    // an unused variable.
    Q_ASSERT(result == 0);
    Q_UNUSED(result);
    return skin;
}

// Gives the first child of the root as T without taking ownership. The result is null if the root
// has no child or the child is of another kind; the tests dereference it unchecked, so a wrong
// kind ends in a crash and not in a failed comparison.
template <typename T> T *firstAs(const QSharedPointer<Skin> &skin)
{
    // value(0) returns a null pointer for an empty list, where at(0) would assert, and
    // dynamic_cast passes null through.
    return dynamic_cast<T *>(skin->root->children.value(0).data());
}

// Wraps tags into one element record. Both arguments go into a single arg() call, which fills the
// markers in one pass, so a "%1" inside body would stay as it is.
QString record(const QString &type, const QString &body = QString())
{
    return QStringLiteral("<element><type>%1</type>%2</element>").arg(type, body);
}

// Saves the skin and reads it back without archive.
QSharedPointer<Skin> roundTrip(const QSharedPointer<Skin> &skin)
{
    // The bytes of xmlString go straight into loadXml of a second skin. Tests compare the XML of
    // both skins to show that a saved file reads back without loss.
    QSharedPointer<Skin> back = newSkin();
    const int result = back->loadXml(skin->xmlString(nullptr), nullptr);
    Q_ASSERT(result == 0);
    Q_UNUSED(result);
    return back;
}

// The element record of id in the written "skin.xml".
QDomElement writtenRecord(const QByteArray &xml, const QString &id)
{
    QDomDocument doc;
    doc.setContent(xml);
    // The search covers the whole document in document order, so nested element records are found
    // as well and the first match wins.
    const QDomNodeList records = doc.elementsByTagName(QStringLiteral("element"));
    for (int i = 0; i < records.size(); ++i) {
        const QDomElement r = records.item(i).toElement();
        // The text of a missing id tag is empty, so asking for an empty id finds the first record
        // without one. Tests with a single unnamed element rely on this.
        if (r.firstChildElement(QStringLiteral("id")).text() == id)
            return r;
    }
    // A null element lets texts() return an empty list, so an absent record shows up as a failed
    // comparison.
    return QDomElement();
}

// Collects the texts of the direct children named tag, in file order. Values with several parts
// are stored as repeated tags, so the list shows their count and order; a missing tag gives an
// empty list.
QStringList texts(const QDomElement &record, const QString &tag)
{
    QStringList result;
    for (QDomElement e = record.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        result << e.text();
    return result;
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data", if there is one. The class has no fields: each test builds its own skins, so the
// tests don't depend on their order.
class TestSkinKinds : public QObject
{
    Q_OBJECT

private slots:
    void resizableSizes();
    void resizableSetters();
    void resizableRecords();
    void aspectRatioCopies();
    void rectangleRecords();
    void borders();
    void textPadding_data();
    void textPadding();
    void textKeywords();
    void scrollAreaAutoSize();
    void scrollAreaUnits();
    void scrollAreaRecords();
    void externalPdfSeekbar();
    void externalLegacyFlags();
    void clonerTableRows_data();
    void clonerTableRows();
    void clonerRecords();
    void hotspotAndMarker();
    void timerAndVideo();
    void findChildOfType();
    void version2Conversion();
};

void TestSkinKinds::resizableSizes()
{
    // The test window is 640 x 480, so 50 percent of its width is 320.
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> top = addNew<SkinElementContainer>(skin, skin->root);
    auto *t = static_cast<SkinElementResizable *>(top.data());
    t->width = 50;
    t->wUnit = ElementUnitPercent;
    // Under the root the reference is the root's width, the window's.
    QCOMPARE(t->w(), 320.0f);
    // Detached, the window is the reference and there is no percent of a parent.
    QSharedPointer<SkinElement> loose(new SkinElementContainer(skin));
    // This element is never added to a parent, so the test sets its reference to itself by hand.
    loose->self = loose;
    auto *l = static_cast<SkinElementResizable *>(loose.data());
    l->width = 50;
    l->wUnit = ElementUnitPercent;
    QCOMPARE(l->w(), 320.0f);
    QCOMPARE(l->wInPercent(), 0.0f);

    // With a parent of 400 x 300 pixels, the child's 50 percent give a width of 200 and its 10
    // give a height of 30.
    t->wUnit = ElementUnitPixels;
    t->width = 400;
    t->height = 300;
    QSharedPointer<SkinElement> child = addNew<SkinElementContainer>(skin, top);
    auto *c = static_cast<SkinElementResizable *>(child.data());
    c->width = 50;
    c->wUnit = ElementUnitPercent;
    c->height = 10;
    c->hUnit = ElementUnitColumns; // any unit but pixels counts as percent
    QCOMPARE(c->w(), 200.0f);
    QCOMPARE(c->wInPercent(), 50.0f);
    QCOMPARE(c->h(), 30.0f);
    // Setting pixels converts into the unit in use: 100 of the parent's 400 pixels are stored as
    // 25 percent. In pixels, below, the number is stored as it is.
    c->setWInPixel(100);
    QCOMPARE(c->width, 25.0f);
    c->wUnit = ElementUnitPixels;
    c->setWInPixel(200);
    QCOMPARE(c->width, 200.0f);

    // A parent without size has no percent: no infinite numbers reach the file.
    t->width = 0;
    // The child is 200 pixels wide here, and 200 / 0 would be infinite.
    QCOMPARE(c->wInPercent(), 0.0f);
    c->wUnit = ElementUnitPercent;
    // The reverse conversion would divide by the same zero, so the call is ignored and the 200
    // from before stays. setRect below keeps the width in the same way.
    c->setWInPixel(100);
    QCOMPARE(c->width, 200.0f);
    c->setRect(QRectF(0, 0, 50, 50));
    QCOMPARE(c->width, 200.0f);

    // A skin that is gone answers 0 and takes nothing.
    QSharedPointer<SkinElement> orphan(new SkinElementContainer(newSkin()));
    // The skin passed to the constructor was a temporary and is already destroyed. The element
    // doesn't keep its skin alive, so its size methods have to cope with a missing one.
    auto *o = static_cast<SkinElementResizable *>(orphan.data());
    QCOMPARE(o->w(), 0.0f);
    o->setWInPixel(50);
    // 100 is the width from the constructor, so the 50 was dropped.
    QCOMPARE(o->width, 100.0f);
}

void TestSkinKinds::resizableSetters()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementContainer>(skin, skin->root);
    auto *r = static_cast<SkinElementResizable *>(e.data());
    // The lower limit is exclusive: 5 is refused and leaves the constructor's 100, while 5.01 is
    // taken.
    r->setW(5);
    QCOMPARE(r->width, 100.0f);
    r->setW(5.01f);
    QCOMPARE(r->width, 5.01f);
    // The second argument lifts the limit, so even 1 is accepted.
    r->setW(1, true);
    QCOMPARE(r->width, 1.0f);
    // A NaN must not get into the stored size; the constructor's height of 20 stays.
    r->setH(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(r->height, 20.0f);

    // Position and the two sizes are taken one by one. The position moves, the width of 5 fails
    // the limit and leaves 1, and the height of 5.5 passes it.
    r->setRect(QRectF(10, 20, 5, 5.5));
    QCOMPARE(e->x(), 10.0f);
    QCOMPARE(e->y(), 20.0f);
    QCOMPARE(r->width, 1.0f);
    QCOMPARE(r->height, 5.5f);
    // In percent the rectangle's pixels become percent of the reference (640 x 480).
    r->wUnit = ElementUnitPercent;
    r->setRect(QRectF(0, 0, 64, 100));
    // 64 of 640 pixels are 10 percent.
    QCOMPARE(r->width, 10.0f);
}

void TestSkinKinds::resizableRecords()
{
    // The first record has an unknown unit keyword and three split values; the second has four
    // split values, one of them not a number, and a flag with the value 2.
    QSharedPointer<Skin> skin =
        read(record("container", "<wunit>Percent</wunit><hunit>percent</hunit><width>40</width><height>25</height>"
                                 "<imageborderradiussplitvalues>1</imageborderradiussplitvalues>"
                                 "<imageborderradiussplitvalues>2</imageborderradiussplitvalues>"
                                 "<imageborderradiussplitvalues>3</imageborderradiussplitvalues>") +
             record("container", "<id>four</id><imageborderradiussplitvalues>4</imageborderradiussplitvalues>"
                                 "<imageborderradiussplitvalues>x</imageborderradiussplitvalues>"
                                 "<imageborderradiussplitvalues>6</imageborderradiussplitvalues>"
                                 "<imageborderradiussplitvalues>8</imageborderradiussplitvalues>"
                                 "<usewidthcss>2</usewidthcss><mask>1</mask>"));
    auto *a = firstAs<SkinElementResizable>(skin);
    QCOMPARE(a->wUnit, ElementUnitPixels); // wrong case
    QCOMPARE(a->hUnit, ElementUnitPercent);
    // A list that doesn't have four values is dropped as a whole, which leaves -1 on all sides.
    QCOMPARE(a->imageBorderRadiusSplitValues, QList<int>({ -1, -1, -1, -1 }));
    auto *b = dynamic_cast<SkinElementResizable *>(skin->root->children.at(1).data());
    // Missing sizes read 0, not the constructor's 100 by 20.
    QCOMPARE(b->width, 0.0f);
    QCOMPARE(b->height, 0.0f);
    // With four values the list is taken, and the unreadable "x" becomes 0 so that the other
    // values keep their sides.
    QCOMPARE(b->imageBorderRadiusSplitValues, QList<int>({ 4, 0, 6, 8 }));
    // Flags are read as numbers, and any value but 0 switches them on: 2 counts as true.
    QVERIFY(b->useWidthCSS);
    QVERIFY(b->mask);

    // The stored value in its unit is written, not the pixel width.
    const QByteArray xml = skin->xmlString(nullptr);
    // The first record has no id, so the empty id finds it.
    const QDomElement written = writtenRecord(xml, QString());
    QCOMPARE(texts(written, "width"), QStringList{ "40" });
    QCOMPARE(texts(written, "hunit"), QStringList{ "percent" });
    QCOMPARE(texts(writtenRecord(xml, "four"), "imageborderradiussplitvalues"), QStringList({ "4", "0", "6", "8" }));
}

void TestSkinKinds::aspectRatioCopies()
{
    // The source's skin is gone at once, so copying must work without a live one. A field that the
    // copy constructor or the assignment leaves out would show its constructor value here, such as
    // a width of 100 where 77 is expected.
    SkinElementContainer source(newSkin());
    source.aspectRatio = 2.5f;
    source.width = 77;
    source.useSafeArea = true;
    SkinElementContainer copied(source);
    QCOMPARE(copied.aspectRatio, 2.5f);
    QCOMPARE(copied.width, 77.0f);
    QVERIFY(copied.useSafeArea);
    SkinElementContainer assigned(newSkin());
    assigned = source;
    QCOMPARE(assigned.aspectRatio, 2.5f);
}

void TestSkinKinds::rectangleRecords()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> text = addNew<SkinElementText>(skin, skin->root, "t");
    // With an empty text no text tag is written, which the check on "text" below relies on.
    static_cast<SkinElementText *>(text.data())->text.clear();
    addNew<SkinElementRectangle>(skin, skin->root, "r");
    const QByteArray xml = skin->xmlString(nullptr);
    const QDomElement t = writtenRecord(xml, "t");
    // Unset split values are written as four -1, so they read back as a full list and not as a
    // missing one.
    QCOMPARE(texts(t, "paddingsplitvalues"), QStringList({ "-1", "-1", "-1", "-1" }));
    // Colors are written with the alpha value first: "ff" is opaque, followed by black.
    QCOMPARE(texts(t, "bordercolorsplitvalues"), QStringList(4, "#ff000000"));
    // An invalid color has its own keyword. Leaving the tag out would not do, because a missing
    // text color reads as black, as the bare record below shows.
    QCOMPARE(texts(t, "textcolor"), QStringList{ "none" });
    QCOMPARE(texts(t, "text"), QStringList());
    QCOMPARE(texts(t, "type"), QStringList{ "text" });
    QCOMPARE(texts(writtenRecord(xml, "r"), "type"), QStringList{ "rectangle" });

    QSharedPointer<Skin> back = roundTrip(skin);
    auto *rt = firstAs<SkinElementText>(back);
    QCOMPARE(rt->paddingSplitValues, QList<int>({ -1, -1, -1, -1 }));
    QCOMPARE(rt->borderRadiusSplitValues, QList<int>({ -1, -1, -1, -1 }));
    QCOMPARE(rt->borderWidthSplitValues, QList<int>({ -1, -1, -1, -1 }));
    QCOMPARE(rt->borderColorSplitValues, QList<QColor>(4, QColor(0, 0, 0)));
    QVERIFY(!rt->textColor.isValid());
    QVERIFY(rt->text.isEmpty());
    // Writing the skin that was read back must give the same bytes, which also covers the fields
    // not compared one by one.
    QCOMPARE(back->xmlString(nullptr), xml);

    // Missing tags read their own defaults.
    QSharedPointer<Skin> bare = read(
        record("text") +
        record("rectangle",
               "<borderwidthsplitvalues>1</borderwidthsplitvalues>"
               "<borderwidthsplitvalues>2</borderwidthsplitvalues><borderwidthsplitvalues>3</borderwidthsplitvalues>"));
    auto *bt = firstAs<SkinElementText>(bare);
    QCOMPARE(bt->textColor, QColor(0, 0, 0));
    QCOMPARE(bt->text, QString());
    QCOMPARE(bt->textAlign, 1);
    QCOMPARE(bt->fontSize, 14);
    QCOMPARE(bt->fontWeight, ElementTextWeightInherit);
    QVERIFY(bt->defaultFont);
    QCOMPARE(bt->borderWidth(), 1);
    QCOMPARE(bt->backgroundColor, QColor(255, 255, 255));
    QVERIFY(bt->backgroundEnabled);
    auto *br = dynamic_cast<SkinElementRectangle *>(bare->root->children.at(1).data());
    // Three values are too few here as well, so the stored border widths are ignored.
    QCOMPARE(br->borderWidthSplitValues, QList<int>({ -1, -1, -1, -1 }));
    QSharedPointer<Skin> four = read(
        record("rectangle",
               "<borderwidthsplitvalues>1</borderwidthsplitvalues>"
               "<borderwidthsplitvalues>x</borderwidthsplitvalues><borderwidthsplitvalues>3</borderwidthsplitvalues>"
               "<borderwidthsplitvalues>4</borderwidthsplitvalues><bordercolorsplitvalues>#80ff0000</"
               "bordercolorsplitvalues>"));
    // The same rule as for the image radii: the unreadable second value turns into 0 and the third
    // and fourth stay in place.
    QCOMPARE(firstAs<SkinElementRectangle>(four)->borderWidthSplitValues, QList<int>({ 1, 0, 3, 4 }));
}

void TestSkinKinds::borders()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementRectangle>(skin, skin->root);
    auto *r = static_cast<SkinElementRectangle *>(e.data());
    r->m_borderWidth = 2;
    r->width = 100;
    r->height = 50;
    e->setX(10);
    e->setY(20);
    // The rectangle starts one border width before the element: 10 - 2 = 8 and 20 - 2 = 18. Its
    // size adds both borders and 2 more pixels: 100 + 4 + 2 = 106 and 50 + 4 + 2 = 56.
    QCOMPARE(e->selectRect(false), QRect(8, 18, 106, 56));
    QCOMPARE(r->borderWidthHorCombined(), 4);
    r->splitBorderWidth = true;
    r->borderWidthSplitValues = { 1, 2, 3, 4 };
    // borderWidth() keeps returning the common width while the sides are split. Code that needs a
    // real side must ask the methods for that side.
    QCOMPARE(r->borderWidth(), 2);
    // The four values run clockwise from the top: top 1, right 2, bottom 3, left 4. So the
    // horizontal sum is 2 + 4 = 6 and the vertical one 1 + 3 = 4.
    QCOMPARE(r->borderWidthTop(), 1);
    QCOMPARE(r->borderWidthRight(), 2);
    QCOMPARE(r->borderWidthBottom(), 3);
    QCOMPARE(r->borderWidthLeft(), 4);
    QCOMPARE(r->borderWidthHorCombined(), 6);
    QCOMPARE(r->borderWidthVertCombined(), 4);

    QVERIFY(!r->borderTransparent());
    r->splitBorderColor = true;
    // One translucent side, here the bottom with an alpha of 128, is enough to make the border
    // count as transparent.
    r->borderColorSplitValues = { Qt::black, Qt::black, QColor(0, 0, 0, 128), Qt::black };
    QVERIFY(r->borderTransparent());
    r->splitBorderColor = false;
    // An invalid color doesn't count as transparent. Splitting is switched off first, so that this
    // color is asked and not the four above.
    r->borderColor = QColor();
    QVERIFY(!r->borderTransparent());
}

void TestSkinKinds::textPadding_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("tags");
    QTest::addColumn<QList<int>>("paddings");
    QTest::addColumn<bool>("split");
    // Old files have one padding for top and bottom and one for left and right. The missing left
    // and right one reads as 1, so the sides become 4, 1, 4, 1, and splitting is switched on to
    // keep the difference.
    QTest::newRow("v3 tb only") << 3 << "<paddingtb>4</paddingtb>" << QList<int>({ 4, 1, 4, 1 }) << true;
    // The two old tags have different defaults, 0 for top and bottom and 1 for left and right, so
    // even a record without them ends up split.
    QTest::newRow("v3 neither") << 3 << "" << QList<int>({ 0, 1, 0, 1 }) << true;
    // Two zeros leave the split flag as it was read: off here, where the tag is missing, and on in
    // the next row, where it is stored as 1.
    QTest::newRow("v3 zeros keep split") << 3 << "<paddingtb>0</paddingtb><paddinglr>0</paddinglr>"
                                         << QList<int>({ 0, 0, 0, 0 }) << false;
    QTest::newRow("v3 zeros stored split")
        << 3 << "<paddingtb>0</paddingtb><paddinglr>0</paddinglr><splitpadding>1</splitpadding>"
        << QList<int>({ 0, 0, 0, 0 }) << true;
    // The old tags count up to version 3. From version 4 on the list stays unset and the flag
    // stays off.
    QTest::newRow("v4 ignores old tags") << 4 << "<paddingtb>4</paddingtb>" << QList<int>({ -1, -1, -1, -1 }) << false;
    // A full list of four values takes precedence over the old tag, and the flag is then not
    // switched on by the conversion.
    QTest::newRow("v3 four values win")
        << 3
        << "<paddingtb>4</paddingtb><paddingsplitvalues>1</paddingsplitvalues><paddingsplitvalues>2</"
           "paddingsplitvalues>"
           "<paddingsplitvalues>3</paddingsplitvalues><paddingsplitvalues>4</paddingsplitvalues>"
        << QList<int>({ 1, 2, 3, 4 }) << false;
}

void TestSkinKinds::textPadding()
{
    QFETCH(int, version);
    QFETCH(QString, tags);
    QSharedPointer<Skin> skin = read(record("text", tags), version);
    auto *t = firstAs<SkinElementText>(skin);
    // QTEST compares with the named column of the current data row.
    QTEST(t->paddingSplitValues, "paddings");
    QTEST(t->splitPadding, "split");
}

void TestSkinKinds::textKeywords()
{
    QSharedPointer<Skin> skin =
        read(record("text", "<fontweight>Bold</fontweight>") + record("text", "<fontweight>600</fontweight>"));
    // An unknown keyword reads as normal, while a missing tag reads as inherit; the two cases are
    // not the same.
    QCOMPARE(firstAs<SkinElementText>(skin)->fontWeight, ElementTextWeightNormal);
    QCOMPARE(dynamic_cast<SkinElementText *>(skin->root->children.at(1).data())->fontWeight, ElementTextWeight600);

    SkinElementText t(newSkin());
    t.padding = 3;
    QCOMPARE(t.paddingHorCombined(), 6);
    t.splitPadding = true;
    t.paddingSplitValues = { 1, 2, 3, 4 };
    // Right 2 and left 4 give the same 6 as twice the common padding of 3. It is the vertical sum,
    // 1 + 3 = 4, that shows the split values are in use.
    QCOMPARE(t.paddingHorCombined(), 6);
    QCOMPARE(t.paddingVertCombined(), 4);
}

void TestSkinKinds::scrollAreaAutoSize()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> area = addNew<SkinElementScrollarea>(skin, skin->root);
    auto *s = static_cast<SkinElementScrollarea *>(area.data());
    s->m_borderWidth = 0;
    s->width = 200;
    s->height = 100;
    area->setX(100);
    // Without children there is no content to measure, and the answer is 0.
    QCOMPARE(s->getAutoMaxX(), 0.0f);

    QSharedPointer<SkinElement> one = addNew<SkinElementContainer>(skin, area);
    static_cast<SkinElementResizable *>(one.data())->width = 50;
    one->setX(110);
    // Positions are window coordinates, so the area's own x is subtracted, and the result is the
    // last pixel inside: 110 + 50 - 100 - 1 = 59. The minimum is the plain distance, 110 - 100 =
    // 10.
    QCOMPARE(s->getAutoMaxX(), 59.0f);
    QCOMPARE(s->getAutoMinX(), 10.0f);
    QSharedPointer<SkinElement> two = addNew<SkinElementRectangle>(skin, area);
    static_cast<SkinElementRectangle *>(two.data())->width = 20;
    static_cast<SkinElementRectangle *>(two.data())->m_borderWidth = 2;
    two->setX(300);
    // The border counts on both sides: 300 + 20 + 2 * 2 - 100 - 1 = 223.
    QCOMPARE(s->getAutoMaxX(), 223.0f);

    // A grandchild reaching further raises it; one inside a nested scroll area does not.
    QSharedPointer<SkinElement> nested = addNew<SkinElementScrollarea>(skin, one);
    auto *n = static_cast<SkinElementScrollarea *>(nested.data());
    n->width = 10;
    n->m_borderWidth = 0;
    nested->setX(400);
    // The nested area itself counts: 400 + 10 - 100 - 1 = 309.
    QCOMPARE(s->getAutoMaxX(), 309.0f);
    QSharedPointer<SkinElement> hidden = addNew<SkinElementContainer>(skin, nested);
    hidden->setX(900);
    // The element at 900 scrolls inside the nested area, so it must not widen the outer one.
    QCOMPARE(s->getAutoMaxX(), 309.0f);
    QSharedPointer<SkinElement> grand = addNew<SkinElementContainer>(skin, two);
    grand->setX(600);
    // The new container has the constructor's width of 100: 600 + 100 - 100 - 1 = 599. The
    // automatic width is the distance to the minimum, 599 - 10 = 589.
    QCOMPARE(s->getAutoMaxX(), 599.0f);
    QCOMPARE(s->getAutoWidth(), 589.0f);

    // Children entirely left of the edge give no width.
    QSharedPointer<SkinElement> left = addNew<SkinElementScrollarea>(skin, skin->root);
    auto *l = static_cast<SkinElementScrollarea *>(left.data());
    left->setX(500);
    QSharedPointer<SkinElement> far = addNew<SkinElementContainer>(skin, left);
    far->setX(100);
    // The child ends at 200, which would give 200 - 500 - 1 = -301. The maximum is held at 0,
    // while the minimum may go negative.
    QCOMPARE(l->getAutoMaxX(), 0.0f);
    QCOMPARE(l->getAutoMinX(), -400.0f);
    // The height of 20 is the constructor's. Reading y from both elements keeps the check
    // independent of where addNew puts them.
    QCOMPARE(l->getAutoMaxY(), 0.0f + far->y() + 20 - left->y() - 1);
}

void TestSkinKinds::scrollAreaUnits()
{
    QSharedPointer<Skin> skin = newSkin();
    SkinElementScrollarea s(skin);
    s.width = 200;
    s.innerWidth = 150;
    s.innerWidthUnit = ElementUnitPercent;
    // 150 percent of the area's own width of 200.
    QCOMPARE(s.getAutoMaxX(), 300.0f);
    s.innerWidthUnit = ElementUnitRawCss;
    // A raw CSS size can't be turned into pixels here, so the area's own width stands in for it.
    QCOMPARE(s.getAutoMaxX(), 200.0f);
    s.innerWidth = 400;
    s.innerWidthUnit = ElementUnitPixels;
    // A stored size is returned as it is, without the pixel that the measured size of automatic
    // content takes off.
    QCOMPARE(s.getAutoMaxX(), 400.0f);
    QCOMPARE(s.getAutoMinX(), 0.0f);
}

void TestSkinKinds::scrollAreaRecords()
{
    QSharedPointer<Skin> keywords =
        read(record("scrollarea", "<innerwidthunit>Auto</innerwidthunit>"
                                  "<innerheightunit>Auto</innerheightunit><horscrollbar>Auto</horscrollbar>"));
    auto *k = firstAs<SkinElementScrollarea>(keywords);
    // The same spelling "Auto" gives automatic for the inner width but pixels for the inner
    // height, so the two readers can't be swapped or merged without a change in how files load.
    QCOMPARE(k->innerWidthUnit, ElementUnitAuto);
    QCOMPARE(k->innerHeightUnit, ElementUnitPixels);
    // The capital letter makes this an unknown keyword, which means no scrollbar. The vertical one
    // has no tag at all and gets automatic.
    QCOMPARE(k->horScrollbar, ElementScrollbarNo);
    QCOMPARE(k->vertScrollbar, ElementScrollbarAuto);
    QCOMPARE(k->scrollbarForeground, QColor(0xc0, 0xc0, 0xc0));
    QCOMPARE(k->scrollbarsWidth, 15);

    const QString old = record("scrollarea", "<innersizeauto>0</innersizeauto><innerwidth>400</innerwidth>"
                                             "<innerwidthunit>auto</innerwidthunit><innerwidthv7>120</innerwidthv7>");
    // The skin owns its elements: keep it alive while they are read.
    QSharedPointer<Skin> v3skin = read(old, 3);
    auto *v3 = firstAs<SkinElementScrollarea>(v3skin);
    // In version 3 the old width counts and the value 0 of the size flag selects pixels. The unit
    // tag and the newer width in the same record are passed over; version 5 below reads exactly
    // those two.
    QCOMPARE(v3->innerWidth, 400.0f);
    QCOMPARE(v3->innerWidthUnit, ElementUnitPixels);
    QCOMPARE(v3->innerHeightUnit, ElementUnitPixels);
    QSharedPointer<Skin> v5skin = read(old, 5);
    auto *v5 = firstAs<SkinElementScrollarea>(v5skin);
    QCOMPARE(v5->innerWidth, 120.0f);
    QCOMPARE(v5->innerWidthUnit, ElementUnitAuto);
    // The old tags are never written.
    const QDomElement written = writtenRecord(v5skin->xmlString(nullptr), QString());
    QVERIFY(written.firstChildElement("innerwidth").isNull());
    QCOMPARE(texts(written, "innerwidthv7"), QStringList{ "120" });

    // A scroll area whose skin is gone loads nothing at all.
    QDomDocument doc;
    doc.setContent(QStringLiteral("<element><width>7</width><scrollbarswidth>3</scrollbarswidth></element>"));
    KlvConfigSkinElement node(doc.documentElement());
    SkinElementScrollarea orphan(newSkin());
    // The width of 7 and the scrollbar width of 3 must not arrive: both fields keep their
    // constructor values.
    orphan.load(&node, nullptr);
    QCOMPARE(orphan.width, 100.0f);
    QCOMPARE(orphan.scrollbarsWidth, 15);
}

void TestSkinKinds::externalPdfSeekbar()
{
    QSharedPointer<Skin> skin = newSkin();
    addNew<SkinElementExternal>(skin, skin->root, "e");
    addNew<SkinElementPdf>(skin, skin->root, "p");
    QSharedPointer<SkinElement> bar = addNew<SkinElementSeekbar>(skin, skin->root, "s");
    auto *s = static_cast<SkinElementSeekbar *>(bar.data());
    QCOMPARE(s->borderRadius, 3);
    QVERIFY(s->handCursor);
    QCOMPARE(s->cursor, ElementCursorPointer);
    const QByteArray xml = skin->xmlString(nullptr);
    // Empty addresses and alternative texts leave no tag behind.
    QVERIFY(writtenRecord(xml, "e").firstChildElement("url").isNull());
    QVERIFY(writtenRecord(xml, "e").firstChildElement("alttext").isNull());
    QSharedPointer<Skin> back = roundTrip(skin);
    // This flag is on in a new element but off when its tag is missing, as the bare record below
    // shows. It therefore has to be written, or it would be lost on reading. The PDF download flag
    // behaves the same way.
    QVERIFY(firstAs<SkinElementExternal>(back)->externalEnlarge);
    QVERIFY(dynamic_cast<SkinElementPdf *>(back->root->children.at(1).data())->pdfAllowDownload);
    QCOMPARE(back->xmlString(nullptr), xml);

    QSharedPointer<Skin> bare =
        read(record("external", "<externalscaling>Min</externalscaling>") + record("pdf") + record("seekbar"));
    auto *e = firstAs<SkinElementExternal>(bare);
    QVERIFY(!e->externalEnlarge);
    // The unknown keyword "Min" falls back to no scaling.
    QCOMPARE(e->externalScaling, ElementScalingNone);
    QVERIFY(e->unloadOnHide);
    auto *p = dynamic_cast<SkinElementPdf *>(bare->root->children.at(1).data());
    QVERIFY(!p->pdfAllowDownload);
    // Unlike the download flag, these read as on when their tags are missing.
    QVERIFY(p->pdfToolbar && p->pdfSidebar && p->pdfTextSearch && p->pdfAllowFullscreen && p->pdfAllowPrinting &&
            p->pdfTools && p->pdfEnableLinks && p->unloadOnHide);
    QCOMPARE(p->pdfStartPage, 1);
    auto *b = dynamic_cast<SkinElementSeekbar *>(bare->root->children.at(2).data());
    QCOMPARE(b->downloadProgressColor, QColor(0, 0, 0));
    QCOMPARE(b->playbackProgressColor, QColor(0x0f, 0x0f, 0x0f));
    QCOMPARE(b->playheadColor, QColor(0, 0, 0));
    QVERIFY(b->playheadEnabled);
}

void TestSkinKinds::externalLegacyFlags()
{
    // Some files carry the two flags under the tag names "true" and "false". Each contradicts the
    // regular tag before it, so the test shows which one wins: "true" switches enlarging on, and
    // the value "yes" of "false" is no number and switches clipping off.
    QSharedPointer<Skin> skin = read(record("external", "<id>a</id><externalenlarge>0</externalenlarge><true>1</true>"
                                                        "<externalclip>1</externalclip><false>yes</false>"));
    auto *e = firstAs<SkinElementExternal>(skin);
    QVERIFY(e->externalEnlarge);
    QVERIFY(!e->externalClip);
    const QDomElement written = writtenRecord(skin->xmlString(nullptr), "a");
    QVERIFY(written.firstChildElement("true").isNull());
    QVERIFY(written.firstChildElement("false").isNull());
    // The merged value is written under the regular name, so the odd tags vanish with the first
    // save.
    QCOMPARE(texts(written, "externalenlarge"), QStringList{ "1" });
}

void TestSkinKinds::clonerTableRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    // The first two bars separate the parts; later ones belong to the description and are kept.
    QTest::newRow("four parts") << "a|b|c|d"
                                << "a"
                                << "b"
                                << "c|d";
    QTest::newRow("one bar") << "x|Title"
                             << "x"
                             << "Title"
                             << "";
    // Without a bar the whole row serves as both tag and title, so the title isn't blank.
    QTest::newRow("no bar") << "x"
                            << "x"
                            << "x"
                            << "";
    QTest::newRow("leading bar") << "|t|d"
                                 << ""
                                 << "t"
                                 << "d";
    // An empty part between two bars stays an empty title. It isn't replaced by the tag, unlike in
    // the row without a bar.
    QTest::newRow("adjacent bars") << "tag||rest|more"
                                   << "tag"
                                   << ""
                                   << "rest|more";
}

void TestSkinKinds::clonerTableRows()
{
    QFETCH(QString, row);
    QTEST(SkinElementCloner::getTagFromTableRow(row), "tag");
    QTEST(SkinElementCloner::getTitleFromTableRow(row), "title");
    QTEST(SkinElementCloner::getDescriptionFromTableRow(row), "description");
}

void TestSkinKinds::clonerRecords()
{
    SkinElementCloner fresh(newSkin());
    // A new cloner differs from a record without tags: it starts with hotspots and a repeat of 1,
    // while missing tags below read as nodes and 0.
    QCOMPARE(fresh.clonerSource, ElementClonerSourceHotspots);
    QCOMPARE(fresh.clonerRepeat, 1.0f);
    QVERIFY(fresh.permeable);

    QSharedPointer<Skin> skin =
        read(record("cloner", "<id>c</id><clonerfiltertags>a||b|</clonerfiltertags>"
                              "<clonertitles>x|y</clonertitles><clonertitles>z</clonertitles><mask>0</mask>"));
    auto *c = firstAs<SkinElementCloner>(skin);
    QCOMPARE(c->clonerSource, ElementClonerSourceNodes);
    QCOMPARE(c->clonerRepeat, 0.0f);
    QCOMPARE(c->clonerRepeatUnit, ElementUnitRows);
    // The tags are split at the bars and empty parts dropped, so "a||b|" gives two tags and is
    // written back as "a|b".
    QCOMPARE(c->clonerFilterTags, QStringList({ "a", "b" }));
    // Each clonertitles tag is one table row. Its bars stay, because the row methods tested above
    // split them later.
    QCOMPARE(c->clonerTableContent, QStringList({ "x|y", "z" }));
    QVERIFY(c->clonerInheritTags && c->clonerSkipEmpty && c->clonerScrollToView);
    QCOMPARE(c->clonerTransitionTime, 1.0);
    QVERIFY(!c->mask);
    const QDomElement written = writtenRecord(skin->xmlString(nullptr), "c");
    QCOMPARE(texts(written, "clonerfiltertags"), QStringList{ "a|b" });
    QCOMPARE(texts(written, "clonertitles"), QStringList({ "x|y", "z" }));
    QCOMPARE(texts(written, "type"), QStringList{ "cloner" });

    // Cloners of version-2 skins clip their clones.
    QSharedPointer<Skin> v2 = read(record("cloner", "<mask>0</mask>"), 2);
    QVERIFY(firstAs<SkinElementCloner>(v2)->mask);

    QSharedPointer<Skin> safe = newSkin();
    QSharedPointer<SkinElement> container = addNew<SkinElementContainer>(safe, safe->root);
    static_cast<SkinElementContainer *>(container.data())->useSafeArea = true;
    QVERIFY(firstAs<SkinElementContainer>(roundTrip(safe))->useSafeArea);
}

void TestSkinKinds::hotspotAndMarker()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> hotspot = addNew<SkinElementHotspot>(skin, skin->root);
    hotspot->setDx(100.7f);
    hotspot->setDy(50.2f);
    // The fraction is cut off, not rounded: 100.7 becomes 100. The area is 20 pixels wide around
    // it, from 90 to 109, since a QRect built from two points includes both corners.
    QCOMPARE(hotspot->selectRect(false), QRect(QPoint(90, 40), QPoint(109, 59)));

    QSharedPointer<SkinElement> marker = addNew<SkinElementMarker>(skin, skin->root);
    marker->setX(200);
    marker->setY(100);
    // The marker's own area reaches from 7 pixels before its position to 21 after it: 193 to 221
    // and 93 to 121.
    QCOMPARE(marker->selectRect(false), QRect(QPoint(193, 93), QPoint(221, 121)));
    // Without a clone the outline is an empty rectangle at the marker's position.
    QCOMPARE(marker->outlineRect(false), QRect(200, 100, 0, 0));

    QSharedPointer<SkinElement> clone = addNew<SkinElementContainer>(skin, skin->root, "normal");
    static_cast<SkinElementResizable *>(clone.data())->width = 100;
    static_cast<SkinElementResizable *>(clone.data())->height = 40;
    clone->setX(500);
    clone->setY(400);
    static_cast<SkinElementMarker *>(marker.data())->normalCloneId = "normal";
    // The clone lends its size of 100 x 40, but not its position of 500, 400: the outline starts
    // at the marker and ends at 299 and 139.
    QCOMPARE(marker->outlineRect(false), QRect(QPoint(200, 100), QPoint(299, 139)));
    // The area now covers both the marker's own area and the outline with 2 pixels added at the
    // right and the bottom: 299 + 2 = 301 and 139 + 2 = 141.
    QCOMPARE(marker->selectRect(false), QRect(QPoint(193, 93), QPoint(301, 141)));
    // With true the normal clone isn't used, so the outline is empty again.
    QCOMPARE(marker->outlineRect(true), QRect(200, 100, 0, 0));

    hotspot.clear();
    QSharedPointer<Skin> records = read(record("hotspot") + record("mark", "<nodeid>n1</nodeid>"));
    auto *h = firstAs<SkinElementHotspot>(records);
    QCOMPARE(h->distortDistance, 500.0f);
    QVERIFY(!h->distort);
    QCOMPARE(dynamic_cast<SkinElementMarker *>(records->root->children.at(1).data())->nodeId, QStringLiteral("n1"));
}

void TestSkinKinds::timerAndVideo()
{
    SkinElementTimer fresh(newSkin());
    QVERIFY(fresh.permeable);
    SkinElementVideo video(newSkin());
    QVERIFY(video.autoplay && video.unloadOnHide && !video.videoControls);

    QSharedPointer<Skin> skin =
        read(record("timer", "<id>t</id><timertype>Manual</timertype><timerrepeat>toggle</timerrepeat>") +
             record("video", "<videotype>vimeo</videotype><videoControls>3</videoControls>"));
    auto *t = firstAs<SkinElementTimer>(skin);
    // The capital letter makes "Manual" an unknown keyword.
    QCOMPARE(t->timerType, ElementTimerTypeLoaded);
    QCOMPARE(t->timerRepeat, ElementTimerRepeatToggle);
    QCOMPARE(t->timeout, 5000);
    auto *v = dynamic_cast<SkinElementVideo *>(skin->root->children.at(1).data());
    QCOMPARE(v->videoType, ElementVideoTypeVimeo);
    // The controls tag is written with a capital C and its 3 counts as on. The other two flags
    // have no tag and read as on.
    QVERIFY(v->videoControls && v->autoplay && v->unloadOnHide);
    const QByteArray xml = skin->xmlString(nullptr);
    // Read as "loaded", the unknown keyword is written back as it came.
    QCOMPARE(texts(writtenRecord(xml, "t"), "timertype"), QStringList{ "Manual" });
    // The unknown keyword survives the second pass too, so loading and saving doesn't change such
    // a file.
    QCOMPARE(roundTrip(skin)->xmlString(nullptr), xml);
}

void TestSkinKinds::findChildOfType()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> a = addNew<SkinElementContainer>(skin, skin->root, "a");
    QSharedPointer<SkinElement> deep = addNew<SkinElementText>(skin, a, "deep");
    QSharedPointer<SkinElement> b = addNew<SkinElementText>(skin, skin->root, "b");
    addNew<SkinElementMarker>(skin, b, "m");
    // Depth first: a's subtree comes before the second child.
    QCOMPARE(skin->root->findChildOfType<SkinElementText>(), deep);
    QCOMPARE(skin->root->findChildOfType<SkinElementMarker>()->id, QStringLiteral("m"));
    // The search covers descendants and leaves out the element it starts from: deep is a text
    // itself but has no children.
    QVERIFY(!deep->findChildOfType<SkinElementText>());
    QVERIFY(!skin->root->findChildOfType<SkinElementHotspot>());
    // Rectangles are found through their kinds' common base.
    QCOMPARE(skin->root->findChildOfType<SkinElementAbstractRectangle>(), deep);

    // Holding the root keeps it alive after the skin is destroyed. The search then finds nothing,
    // although the root and the text elements still exist, because it needs the live skin.
    QSharedPointer<SkinElement> held = skin->root;
    skin.clear();
    QVERIFY(!held->findChildOfType<SkinElementText>());
}

void TestSkinKinds::version2Conversion()
{
    // One logic block with one expression, filled in per record with the property and its new
    // value. The conversion has to change these values along with the element's own fields.
    const QString block =
        QStringLiteral("<logicblock><logicproperty>%1</logicproperty><expression><newvalue>%2</newvalue>"
                       "</expression></logicblock>");
    // Positions of version 2 are old positions: the right-bottom one is 640 - 540 - 100 = 0 from the edge.
    const QString records =
        record("rectangle", QStringLiteral("<id>corner</id><anchor>8</anchor><width>100</width><height>50</height>"
                                           "<borderwidth>0</borderwidth>%1%2")
                                .arg(block.arg("position", "500/400"), block.arg("size", "100/50"))) +
        record("rectangle",
               QStringLiteral("<id>framed</id><width>120</width><height>40</height><borderwidth>2</borderwidth>"
                              "%1%2")
                   .arg(block.arg("size", "120/40"), block.arg("alpha", "0.5"))) +
        record("rectangle", "<id>small</id><width>6</width><height>30</height><borderwidth>2</borderwidth>"
                            "<wunit>percent</wunit>") +
        record(
            "image",
            QStringLiteral("<id>picture</id><width>50</width><height>50</height>%1").arg(block.arg("size", "50/50"))) +
        record("text", QStringLiteral("<id>centre</id><anchor>4</anchor><width>100</width><height>20</height>"
                                      "<borderwidth>3</borderwidth>%1")
                           .arg(block.arg("size", "120/40")));
    QSharedPointer<Skin> skin = read(records, 2);
    auto find = [&](const char *id) { return skin->root->findElement(QString::fromLatin1(id), false); };
    // Anchor 8 is the right-bottom corner, so the distance is counted from there and the size
    // taken off: 640 - 500 - 100 = 40 and 480 - 400 - 50 = 30.
    QCOMPARE(find("corner")->logicBlocks.first()->expressions.first()->newValue, QStringLiteral("40/30"));
    // Without a border the size block stays.
    QCOMPARE(find("corner")->logicBlocks.at(1)->expressions.first()->newValue, QStringLiteral("100/50"));
    auto *framed = static_cast<SkinElementRectangle *>(find("framed").data());
    // One border width is taken off each size, not two: 120 - 2 = 118 and 40 - 2 = 38. The size
    // block follows with the same numbers, while the alpha block stays untouched.
    QCOMPARE(framed->width, 118.0f);
    QCOMPARE(framed->height, 38.0f);
    QCOMPARE(framed->logicBlocks.at(0)->expressions.first()->newValue, QStringLiteral("118/38"));
    QCOMPARE(framed->logicBlocks.at(1)->expressions.first()->newValue, QStringLiteral("0.5"));
    auto *small = static_cast<SkinElementRectangle *>(find("small").data());
    QCOMPARE(small->width, 6.0f); // percent is left alone
    // The units are looked at one by one: the height is in pixels and loses the border, 30 - 2 =
    // 28.
    QCOMPARE(small->height, 28.0f);
    // Images are not changed by the border step, so the size in their block stays.
    QCOMPARE(find("picture")->logicBlocks.first()->expressions.first()->newValue, QStringLiteral("50/50"));
    auto *centre = static_cast<SkinElementText *>(find("centre").data());
    // Texts are converted like rectangles: 100 - 3 = 97, and in the block 120 - 3 = 117 and 40 - 3
    // = 37.
    QCOMPARE(centre->width, 97.0f);
    QCOMPARE(centre->logicBlocks.first()->expressions.first()->newValue, QStringLiteral("117/37"));
    // Saved as version 5, it is not converted again.
    const QByteArray xml = skin->xmlString(nullptr);
    // A second conversion would take the borders off again and give 116 for the framed width, so
    // equal bytes prove that it doesn't happen.
    QCOMPARE(roundTrip(skin)->xmlString(nullptr), xml);
}

// This main sets up a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSkinKinds)
#include "tst_skinkinds.moc"
