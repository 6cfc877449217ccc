// Hotspot and mask elements: copies and assignments, conversions to and from the
// project file and ids.
#include "support/projecttesting.h"

#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigmaps.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectmaskpoly.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"

#include <QtTest>

namespace {

// Returns the direct child elements in document order and keeps repeats, so two "polygons"
// children give two items. Text nodes and deeper levels are left out.
QStringList childTags(const QDomNode &parent)
{
    QStringList tags;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

// A minimal project section: a document with one object node and the RdvConfigObject built on it.
// root is declared after doc and is therefore destroyed first, while the document it refers to
// still exists.
struct Section
{
    Section()
    {
        doc.setContent(QStringLiteral("<r><object/></r>"));
        root.reset(new RdvConfigObject(doc.documentElement().firstChild()));
    }
    // Adds an element as if it had been in the file from the start and returns the item built for
    // it. The pointer comes from the current root, so it must not be used after another readItem
    // call, which replaces root.
    RdvConfigObjectHotspotItem *readItem(const QString &xml)
    {
        QDomDocument part;
        part.setContent(xml);
        // The element was parsed in a document of its own, so a deep copy is imported into doc
        // before it can be appended there.
        QDomNode node = doc.importNode(part.documentElement(), true);
        root->hotspots->node.appendChild(node);
        root->hotspots->updateCfgChilds();
        // QDom nodes are handles to shared data, so what was appended through the old root is part
        // of doc. Building a new RdvConfigObject makes it read the item from the document.
        root.reset(new RdvConfigObject(doc.documentElement().firstChild()));
        return root->hotspots->items.last();
    }
    QDomDocument doc;
    QScopedPointer<RdvConfigObject> root;
};

// Shared sample with distinctive values in many fields, so that a field lost or swapped by a copy,
// an assignment or a file round trip shows up. Each call returns a new, independent element.
QSharedPointer<ZvObjectElementPointHotspot> pointHotspot()
{
    auto point = QSharedPointer<ZvObjectElementPointHotspot>::create();
    point->id = "Point01";
    point->title = "Handle";
    point->description = "The handle";
    point->url = "https://example.org/";
    point->target = "_blank";
    point->skinId = "ht_url";
    point->linkType = HotspotLinkVideo;
    point->linkSubType = HotspotLinkSubVideoVimeo;
    // Only one of the three reuse flags is set, so mixing up row and column is noticed when the
    // element is read back.
    point->reuseRow = true;
    point->addCustomProp("price", "12");
    // The same name twice on purpose: both records are kept, in order, and must survive a copy and
    // a round trip.
    point->addCustomProp("price", "13");
    // Column 1, row 2, state 0, then x and y. Column and row differ so that swapping them is
    // noticed.
    point->positions.append(new ZvObjectElementPointHotspot::PointHotspotItem{ 1, 2, 0, 300, -40 });
    // 0.5 and -2.25 are exact in binary floating point, so they can be compared for equality after
    // passing through text.
    point->vectorX = 0.5f;
    point->vectorZ = -2.25f;
    point->customImageFile = "$d/marker.png";
    point->width = 32;
    point->height = 24;
    return point;
}

} // namespace

class TestZvObjectElements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void types();
    void copiesAreDeep();
    void assignment_data();
    void assignment();
    void pointRoundTrip();
    void polygonRoundTrip();
    void maskRoundTrip();
    void linkTypeFromFile_data();
    void linkTypeFromFile();
    void newIds();
    void customImage();

private:
    // Kept in a member so that the scope lasts for all slots and not just for initTestCase.
    QScopedPointer<ProjectTestScope> m_scope;
    // The directory and its contents are removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestZvObjectElements::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initConfigMaps();
    initObjectConfigMaps();
}

void TestZvObjectElements::types()
{
    // Masks and plain hotspots both answer 0, so type() alone cannot tell them apart. The
    // qobject_cast checks below go by the actual class instead.
    QCOMPARE(ZvObjectElementMaskPoly().type(), 0);
    QCOMPARE(ZvObjectElementHotspot().type(), 0);
    QCOMPARE(ZvObjectElementPointHotspot().type(), 1);
    QCOMPARE(ZvObjectElementPolyHotspot().type(), 2);
    // A new hotspot starts as a URL link, not with the unknown type that has value 0.
    QCOMPARE(ZvObjectElementHotspot().linkType, HotspotLinkUrl);
    // cloneElement returns a pointer to the base type, so the cast checks that the clone kept its
    // real class. The source is a temporary that is gone after this statement, and the clone has
    // to live on without it.
    const QSharedPointer<ZvObjectElement> clone = pointHotspot()->cloneElement();
    QVERIFY(qobject_cast<ZvObjectElementPointHotspot *>(clone.data()));
    QVERIFY(qobject_cast<ZvObjectElementPolyHotspot *>(ZvObjectElementPolyHotspot().cloneElement().data()));
    QVERIFY(qobject_cast<ZvObjectElementMaskPoly *>(ZvObjectElementMaskPoly().cloneElement().data()));
    QVERIFY(!qobject_cast<ZvObjectElementPointHotspot *>(ZvObjectElementHotspot().cloneElement().data()));
}

void TestZvObjectElements::copiesAreDeep()
{
    const auto source = pointHotspot();
    ZvObjectElementPointHotspot copy(*source);
    // Both lists hold pointers. If the copy had taken over the pointers alone, these two writes
    // would change the source as well: x would drop from 300 to 1.
    copy.positions[0]->x = 1;
    copy.customProps[0]->propValue = "99";
    QCOMPARE(source->positions[0]->x, 300);
    QCOMPARE(source->customProps[0]->propValue, QStringLiteral("12"));
    QCOMPARE(copy.getCustomPropIndex("price"), 0);
    // Property names are case-sensitive and -1 means not found. For the doubled "price" the first
    // index, 0, is returned.
    QCOMPARE(copy.getCustomPropIndex("Price"), -1);

    ZvObjectElementPolyHotspot poly;
    poly.addPolyHotspotItem(0, 0, 0, { QPolygon({ QPoint(1, 1), QPoint(2, 2) }) });
    ZvObjectElementPolyHotspot polyCopy(poly);
    polyCopy.polygonItems[0]->polygons[0][0] = QPoint(9, 9);
    QCOMPARE(poly.polygonItems[0]->polygons[0][0], QPoint(1, 1));
    // The lookup returns the stored item itself, not a copy, so changes made through the pointer
    // affect the element. No match gives nullptr.
    QCOMPARE(poly.getPolyHotspotItem(0, 0, 0), poly.polygonItems[0]);
    QCOMPARE(poly.getPolyHotspotItem(0, 0, 1), nullptr);
    QCOMPARE(source->findPointHotspotItem(1, 2, 0), 0);
    // The arguments are column, row and state in that order. Swapping the first two misses the
    // item at column 1, row 2.
    QCOMPARE(source->findPointHotspotItem(2, 1, 0), -1);
    // A null item is accepted and removes nothing, so the result of a failed getPolyHotspotItem
    // can be passed on directly.
    poly.removePolyHotspotItem(nullptr);
    poly.removePolyHotspotItem(poly.polygonItems[0]);
    QVERIFY(poly.polygonItems.isEmpty());
}

// Assignment covers different parts depending on the operator. Between two points or two polygons
// it replaces the positions or outlines but keeps the target's custom properties. Through the
// ZvObjectElementHotspot base it replaces the custom properties and keeps the positions.
void TestZvObjectElements::assignment_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("replacesCustomProps");
    QTest::addColumn<bool>("replacesPositions");
    QTest::newRow("point from point") << "point" << false << true;
    QTest::newRow("plain hotspot into point") << "plain" << true << false;
    QTest::newRow("polygon from polygon") << "poly" << false << true;
}

void TestZvObjectElements::assignment()
{
    QFETCH(QString, kind);
    QFETCH(bool, replacesCustomProps);
    QFETCH(bool, replacesPositions);
    if (kind == QLatin1String("poly")) {
        ZvObjectElementPolyHotspot target;
        target.addCustomProp("a", "1");
        target.addPolyHotspotItem(0, 0, 0, {});
        ZvObjectElementPolyHotspot source;
        source.title = "new";
        source.addCustomProp("b", "2");
        source.addPolyHotspotItem(3, 3, 3, {});
        source.useDefaultColor = false;
        // The title, the colour flag and the outlines come from the source: the item's column goes
        // from 0 to 3. The custom property stays "a".
        target = source;
        QCOMPARE(target.title, QStringLiteral("new"));
        QVERIFY(!target.useDefaultColor);
        QCOMPARE(target.customProps[0]->variableName, QString::fromLatin1(replacesCustomProps ? "b" : "a"));
        QCOMPARE(target.polygonItems[0]->column, replacesPositions ? 3 : 0);
        return;
    }
    ZvObjectElementPointHotspot target;
    target.addCustomProp("a", "1");
    target.positions.append(new ZvObjectElementPointHotspot::PointHotspotItem{ 0, 0, 0, 5, 5 });
    const auto source = pointHotspot();
    // The casts in the else branch select the assignment of ZvObjectElementHotspot. The data of
    // the point class is then not touched: x stays 5 and width stays 0.
    if (kind == QLatin1String("point"))
        target = *source;
    else
        static_cast<ZvObjectElementHotspot &>(target) = static_cast<const ZvObjectElementHotspot &>(*source);
    QCOMPARE(target.title, QStringLiteral("Handle"));
    QCOMPARE(target.linkSubType, HotspotLinkSubVideoVimeo);
    QVERIFY(target.reuseRow);
    QCOMPARE(target.customProps[0]->variableName, QString::fromLatin1(replacesCustomProps ? "price" : "a"));
    QCOMPARE(target.positions[0]->x, replacesPositions ? 300 : 5);
    QCOMPARE(target.width, replacesPositions ? 32 : 0);
    if (replacesCustomProps) {
        QCOMPARE(target.customProps.size(), 2);
        // Equal contents are not enough: the target needs its own records, otherwise editing a
        // property of one hotspot would change the other.
        QVERIFY(target.customProps[0] != source->customProps[0]); // new records
    }
    // The base's assignment has no effect.
    ZvObjectElementMaskPoly mask;
    mask.id = "Mask01";
    static_cast<ZvObjectElement &>(mask) = ZvObjectElementMaskPoly();
    QCOMPARE(mask.id, QStringLiteral("Mask01"));
}

// Writes the sample into a new config item, checks the resulting XML, then reads the same item
// into an empty element.
void TestZvObjectElements::pointRoundTrip()
{
    Section section;
    const auto point = pointHotspot();
    RdvConfigObjectHotspotItem *item = section.root->hotspots->addNewHotspot();
    point->elementToCfg(item);
    // The exact order of the children is fixed here. The part common to all hotspots comes first,
    // and the part for points starts at "type", so a new field has to be added to this list in the
    // place where it is written.
    QCOMPARE(childTags(item->node),
             (QStringList{ "customprops", "vector", "id", "title", "description", "linktype", "linksubtype", "url",
                           "target", "skinid", "reusecolumn", "reuserow", "reusestate", "type", "pointitem",
                           "customimage", "width", "height" }));
    QCOMPARE(childTags(item->node.firstChildElement("pointitem")),
             (QStringList{ "column", "row", "state", "xpos", "ypos" }));
    QCOMPARE(childTags(item->node.firstChildElement("vector")), (QStringList{ "x", "y", "z" }));
    // The link type is stored as its keyword and not as the number 4, so the file does not depend
    // on the numbering of the enum.
    QCOMPARE(item->node.firstChildElement("linktype").text(), QStringLiteral("video"));
    QCOMPARE(item->customProps->customPropValues.size(), 2);

    ZvObjectElementPointHotspot back;
    back.cfgToElement(item);
    QCOMPARE(back.id, point->id);
    QCOMPARE(back.title, point->title);
    QCOMPARE(back.description, point->description);
    QCOMPARE(back.url, point->url);
    QCOMPARE(back.target, point->target);
    QCOMPARE(back.skinId, point->skinId);
    QCOMPARE(back.linkType, point->linkType);
    QCOMPARE(back.linkSubType, point->linkSubType);
    QCOMPARE(back.reuseRow, true);
    QCOMPARE(back.reuseColumn, false);
    QCOMPARE(back.customProps.size(), 2);
    // The second "price" is still "13", so neither the repeated name nor the order is lost.
    QCOMPARE(back.customProps[1]->propValue, QStringLiteral("13"));
    QCOMPARE(back.positions.size(), 1);
    QCOMPARE(back.positions[0]->y, -40);
    QCOMPARE(back.vectorZ, -2.25f);
    QCOMPARE(back.customImageFile, point->customImageFile);
    QCOMPARE(back.width, 32);
    QCOMPARE(back.height, 24);
}

void TestZvObjectElements::polygonRoundTrip()
{
    Section section;
    ZvObjectElementPolyHotspot poly;
    // Title, description, URL, target and skin id stay empty, so that the tag check further down
    // can show that they are not written.
    poly.id = "Poly01";
    poly.linkType = HotspotLinkInfo;
    // Two outlines on one image are one item with two texts.
    poly.addPolyHotspotItem(2, 0, 1, { QPolygon({ QPoint(1, 2), QPoint(-3, 4) }), QPolygon({ QPoint(5, 6) }) });
    poly.useDefaultColor = false;
    poly.backgroundColor = QColor(1, 2, 3, 4);
    RdvConfigObjectHotspotItem *item = section.root->hotspots->addNewHotspot();
    poly.elementToCfg(item);
    const QStringList tags = childTags(item->node);
    // Only the part from "type" on is compared here, as this is where the polygon's own fields
    // begin.
    QCOMPARE(tags.mid(tags.indexOf("type")),
             (QStringList{ "type", "polyitem", "usedefaultcolor", "backgroundcolor", "bordercolor" }));
    QCOMPARE(tags.mid(0, 5),
             (QStringList{ "customprops", "vector", "id", "linktype", "linksubtype" })); // empty texts left out
    // Both outlines are stored under one polyitem, each in its own "polygons" child, behind a
    // single column, row and state.
    QCOMPARE(childTags(item->node.firstChildElement("polyitem")),
             (QStringList{ "column", "row", "state", "polygons", "polygons" }));
    // The alpha value follows the hex colour after a comma. The usual "#rrggbb" name of a QColor
    // would lose it, and the 4 could not be read back.
    QCOMPARE(item->node.firstChildElement("backgroundcolor").text(), QStringLiteral("#010203,4"));

    ZvObjectElementPolyHotspot back;
    back.cfgToElement(item);
    QCOMPARE(back.polygonItems.size(), 1);
    QCOMPARE(back.polygonItems[0]->state, 1);
    QCOMPARE(back.polygonItems[0]->polygons, poly.polygonItems[0]->polygons);
    QVERIFY(!back.useDefaultColor);
    QCOMPARE(back.backgroundColor, QColor(1, 2, 3, 4));
    // The border colour was never set, so this is the default blue, written and read like a chosen
    // colour.
    QCOMPARE(back.borderColor, QColor(0, 0, 255));
    QCOMPARE(back.linkType, HotspotLinkInfo);
}

void TestZvObjectElements::maskRoundTrip()
{
    Section section;
    ZvObjectElementMaskPoly mask;
    mask.id = "Mask03";
    mask.column = 4;
    // Just one flag is set, and the check after reading also looks at reuseRow, so a flag stored
    // under its neighbour's tag is caught.
    mask.reuseState = true;
    mask.points = QPolygon({ QPoint(0, 0), QPoint(10, -5) });
    RdvConfigObjectMaskPoly *node = section.root->imageProcessing->masks->addNewPolygon();
    mask.elementToCfg(node);
    // A mask belongs to one image, so column, row and state are direct children and there is one
    // "polygon". Hotspots keep theirs inside pointitem or polyitem nodes.
    QCOMPARE(childTags(node->node),
             (QStringList{ "id", "column", "row", "state", "reusecolumn", "reuserow", "reusestate", "polygon" }));
    ZvObjectElementMaskPoly back;
    back.cfgToElement(node);
    QCOMPARE(back.id, mask.id);
    QCOMPARE(back.column, 4);
    QVERIFY(back.reuseState && !back.reuseRow);
    QCOMPARE(back.points, mask.points);
}

// Expected values are the numbers of the link type and sub-type. With no usable linktype a URL
// gives 1 (url) and its absence 3 (info). With no stored sub-type, certain skin ids select one.
void TestZvObjectElements::linkTypeFromFile_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<int>("linkType");
    QTest::addColumn<int>("linkSubType");
    QTest::newRow("no type, url") << "<url>a.html</url>" << 1 << 0;
    QTest::newRow("no type, no url") << "" << 3 << 0;
    // A word that is not in the map is treated as if the tag were absent, so with no URL it ends
    // as info.
    QTest::newRow("unknown word") << "<linktype>movie</linktype>" << 3 << 0;
    QTest::newRow("youtube skin") << "<skinid>ht_video_youtube</skinid>" << 3 << 4;
    // Type and sub-type are worked out separately: the URL makes the type 1, and the skin id still
    // sets the sub-type to 3.
    QTest::newRow("vimeo skin") << "<skinid>ht_video_vimeo</skinid><url>x</url>" << 1 << 3;
    QTest::newRow("file skin") << "<skinid>ht_video_file</skinid>" << 3 << 1;
    QTest::newRow("url skin") << "<skinid>ht_video_url</skinid>" << 3 << 2;
    // A video link whose skin id says nothing about the source gets sub-type 1, "videofile". Other
    // types keep 0 in that case.
    QTest::newRow("video with other skin") << "<linktype>video</linktype><skinid>mine</skinid>" << 4 << 1;
    // The skin id alone would give 4. The stored "videourl" takes precedence, so the result is 2.
    QTest::newRow("stored sub-type wins") << "<linktype>video</linktype><linksubtype>videourl</linksubtype>"
                                             "<skinid>ht_video_youtube</skinid>"
                                          << 4 << 2;
    // Skin ids are compared with exact case, so this one is not recognised and the sub-type stays
    // 0.
    QTest::newRow("skin id with case") << "<skinid>HT_video_youtube</skinid>" << 3 << 0;
}

void TestZvObjectElements::linkTypeFromFile()
{
    QFETCH(QString, children);
    QFETCH(int, linkType);
    QFETCH(int, linkSubType);
    Section section;
    RdvConfigObjectHotspotItem *item = section.readItem("<hotspot><type>point</type>" + children + "</hotspot>");
    ZvObjectElementPointHotspot point;
    point.cfgToElement(item);
    QCOMPARE(int(point.linkType), linkType);
    QCOMPARE(int(point.linkSubType), linkSubType);
}

void TestZvObjectElements::newIds()
{
    ZvObjectProject project;
    QCOMPARE(project.getNewElementId(ObjectElementPoint), QStringLiteral("Point01"));
    // An element type outside the known kinds gives an empty id and not an invented one.
    QCOMPARE(project.getNewElementId(ObjectElementType(7)), QString());
    for (int i = 1; i <= 99; ++i) {
        auto point = QSharedPointer<ZvObjectElementPointHotspot>::create();
        point->id = project.getNewElementId(ObjectElementPoint);
        // The element must be in the project before the next id is requested, because used ids are
        // found by looking at the elements. Otherwise each round would get "Point01" again.
        project.elements.append(point);
    }
    QCOMPARE(qobject_cast<ZvObjectElementHotspot *>(project.elements.last().data())->id, QStringLiteral("Point99"));
    // Numbers are padded to at least two digits, but two is no upper limit: after 99 comes 100.
    QCOMPARE(project.getNewElementId(ObjectElementPoint), QStringLiteral("Point100"));
    QCOMPARE(project.getNewElementId(ObjectElementPolygon), QStringLiteral("Poly01"));
    QCOMPARE(project.getNewElementId(ObjectElementMask), QStringLiteral("Mask01"));

    // One id space for both hotspot kinds; a freed id is used again.
    project.elements.clear();
    auto poly = QSharedPointer<ZvObjectElementPolyHotspot>::create();
    // A polygon that carries a point-style id blocks it for points, so the next point becomes
    // "Point02".
    poly->id = "Point01";
    project.elements.append(poly);
    auto mask = QSharedPointer<ZvObjectElementMaskPoly>::create();
    // The reverse case: masks are separate from hotspots, so a mask called "Poly01" does not stop
    // a polygon from getting that id.
    mask->id = "Poly01";
    project.elements.append(mask);
    QCOMPARE(project.getNewElementId(ObjectElementPoint), QStringLiteral("Point02"));
    QCOMPARE(project.getNewElementId(ObjectElementPolygon), QStringLiteral("Poly01"));
    // The project holds the same shared object, so the new id counts at once and the next mask
    // gets 02.
    mask->id = "Mask01";
    QCOMPARE(project.getNewElementId(ObjectElementMask), QStringLiteral("Mask02"));
}

void TestZvObjectElements::customImage()
{
    QImage marker(8, 4, QImage::Format_ARGB32);
    marker.fill(Qt::blue);
    QVERIFY(marker.save(m_dir.filePath("marker.png")));
    auto project = QSharedPointer<ZvObjectProject>::create();
    // The temporary directory becomes the project's base path, against which the relative file
    // name of the marker is resolved.
    QVERIFY(project->initFromConfigString(
        QString::fromUtf8(projectXml(QStringLiteral("<basepath>%1</basepath>").arg(m_dir.path())))));
    ZvObjectElementPointHotspot point;
    point.customImageFile = "marker.png";
    point.loadCustomImage(project);
    QCOMPARE(point.loadedImage.size(), QSize(8, 4));
    point.customImageFile = "gone.png";
    point.loadCustomImage(project);
    // A file that cannot be found leaves the image loaded before in place, so the size is still 8
    // by 4. A caller cannot take a filled loadedImage as proof that the current file was read.
    QCOMPARE(point.loadedImage.size(), QSize(8, 4));
}

// Unlike the other two tests this one starts a GUI application, so a machine without a display
// needs a platform plugin such as offscreen.
QTEST_MAIN(TestZvObjectElements)
#include "tst_zvobjectelements.moc"
