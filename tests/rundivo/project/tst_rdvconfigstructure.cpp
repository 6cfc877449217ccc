// The project file's node tree: which children are created and in what order,
// the lists and their element order, legacy rules, polygon text and a round
// trip through the file.
#include "config/zvconfigcustompropsvalues.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobject3dvector.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectguide.h"
#include "project/config/rdvconfigobjecthotspotitem.h"
#include "project/config/rdvconfigobjecthotspotpointitem.h"
#include "project/config/rdvconfigobjecthotspotpolyitem.h"
#include "project/config/rdvconfigobjecthotspots.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectinputimage.h"
#include "project/config/rdvconfigobjectinputimages.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmaskpoly.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputflash.h"
#include "project/config/rdvconfigobjectoutputflashcursor.h"
#include "project/config/rdvconfigobjectoutputflashloadbar.h"
#include "project/config/rdvconfigobjectoutputflashloadimage.h"
#include "project/config/rdvconfigobjectoutputflashloading.h"
#include "project/config/rdvconfigobjectoutputflashloadtext.h"
#include "project/config/rdvconfigobjectoutputhotspotstyle.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "project/config/rdvconfigobjectoutputleveltile.h"
#include "project/config/rdvconfigobjectoutputmenulink.h"
#include "project/config/rdvconfigobjectoutputplayer.h"
#include "project/config/rdvconfigobjectoutputplayerhotspottext.h"
#include "project/config/rdvconfigobjectoutputqtvr.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransform3d.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/config/rdvconfigobjecttransformindividual.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/config/rdvpolystring.h"

#include <QDomDocument>
#include <QJSEngine>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A document from text and the root node over its first child.
struct Project
{
    // The text is wrapped in a rundivoconfig element, and its first child becomes the root node.
    // Pass the object element first: anything put before it would be taken as the root instead.
    explicit Project(const QString &objectXml)
    {
        // setContent runs outside the assert because Q_ASSERT is compiled out of release builds.
        // There Q_UNUSED keeps ok from raising a warning, and text that fails to parse goes on
        // unnoticed.
        const bool ok = bool(doc.setContent(QStringLiteral("<rundivoconfig>%1</rundivoconfig>").arg(objectXml)));
        Q_ASSERT(ok);
        Q_UNUSED(ok);
        root.reset(new RdvConfigObject(doc.documentElement().firstChild()));
    }
    // Declared before root, so it is destroyed after it. QDomNode copies refer to shared data, so
    // a change made through the config objects is visible through doc, and the other way round.
    QDomDocument doc;
    QScopedPointer<RdvConfigObject> root;
};

// Tags of the direct child nodes, comments as "#comment".
QStringList childTags(const QDomNode &parent)
{
    QStringList tags;
    // Text nodes are left out, so an element with text and one child element gives just that
    // child's tag.
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            tags << n.nodeName();
        else if (n.isComment())
            tags << QStringLiteral("#comment");
    }
    return tags;
}

// A missing element and an empty one both give an empty string here; tests that must tell them
// apart check isNull() on the element. Text of nested elements is joined without a separator, so a
// menulink with text "zero" and url "c" gives "zeroc".
QString childText(const QDomNode &parent, const char *tag)
{
    return parent.firstChildElement(QString::fromLatin1(tag)).text();
}

// Every property of the node and of its Qt children, one line per node: its
// path of class names and its values. Sorted, so list order does not matter.
void dumpProperties(const QObject *object, const QString &path, QStringList &out)
{
    // The meta object is that of the most derived class, so the loop below also sees properties
    // inherited from classes between QObject and it.
    const QMetaObject *meta = object->metaObject();
    QStringList values;
    // Starting at QObject's own property count leaves out objectName, so nodes that differ just in
    // their Qt name produce the same line.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Addresses differ between two trees and would make equal projects look different. Objects
        // that are Qt children are reached by the recursion below instead.
        if (property.metaType().flags() & QMetaType::PointerToQObject)
            continue;
        const QVariant value = property.read(object);
        QString text = value.toString();
        // HexArgb writes the alpha in every case, so #0000ff with alpha 64 becomes #400000ff and
        // cannot be mistaken for the opaque colour. Maps and lists of several strings have no
        // plain string form in QVariant, toString() would be empty for them, hence the JSON.
        if (value.typeId() == QMetaType::QColor)
            text = value.value<QColor>().name(QColor::HexArgb);
        else if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QStringList)
            text = QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
        values << QLatin1String(property.name()) + QLatin1Char('=') + text;
    }
    // The path is built from class names, for example /RdvConfigObject/RdvConfigObjectControl.
    // Siblings of one class share a path and differ by their values only.
    const QString here = path + QLatin1Char('/') + QLatin1String(meta->className());
    out << here + QLatin1Char(' ') + values.join(QLatin1Char(';'));
    for (const QObject *child : object->children())
        dumpProperties(child, here, out);
}

// Two projects count as equal when these lists match. Since the lines are sorted, a changed order
// of images, links or tiles goes undetected; tests that care about order compare the lists
// themselves.
QStringList dumpProject(RdvConfigObject *root)
{
    QStringList out;
    dumpProperties(root, QString(), out);
    // The output items are visited through the section's list, so they are in the dump whether or
    // not they are its Qt children. Their paths begin with "output" and not with a slash, which
    // keeps them apart from the lines of the walk above.
    for (RdvConfigObjectOutputItem *item : root->output->items)
        dumpProperties(item, QStringLiteral("output"), out);
    out.sort();
    return out;
}

} // namespace

// Q_OBJECT in a .cpp file needs the generated .moc file included at the end, after the class is
// complete; without it the meta object would be undefined at link time.
class TestRdvConfigStructure : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this slot once before the first test function, so the call is done before any
    // project is built or a keyword is read.
    void initTestCase() { initObjectConfigMaps(); }
    void missingChildrenAreCreatedInOrder();
    void firstOfSeveralElementsIsUsed();
    void hotspotGainsCustomPropsAndVector();
    void outputItemsByElementName();
    void olderOutputKindsGainChildrenAndRoundTrip();
    void propertiesByName();
    void pageTemplatesReadPropertiesByName();
    void valueEncodings();
    void keywordWithoutWordWritesEmpty();
    void upperCaseKeys();
    void imageList();
    void guides();
    void transforms();
    void hotspotNames();
    void maskPolygons();
    void menuLinks();
    void legacyMenuText();
    void tileLevels();
    void polygonText_data();
    void polygonText();
    void polygonTextRoundTrip();
    void applyCrop();
    void roundTripAfterEdits();
};

void TestRdvConfigStructure::missingChildrenAreCreatedInOrder()
{
    // The object element is empty, so each section found below was added by the constructors to
    // the DOM itself and not just held in memory.
    Project p(QStringLiteral("<object/>"));
    const QDomNode object = p.root->node;
    // The list needs extra parentheses because the preprocessor would otherwise split it at its
    // commas into more macro arguments. Lists of a single tag do without them.
    QCOMPARE(childTags(object), (QStringList{ "projectsettings", "input", "control", "userdata", "imageprocessing",
                                              "output", "hotspots" }));
    QCOMPARE(childTags(object.firstChildElement("input")), QStringList{ "images" });
    QCOMPARE(childTags(object.firstChildElement("userdata")), QStringList{ "customprops" });
    const QDomElement processing = object.firstChildElement("imageprocessing");
    QCOMPARE(childTags(processing), (QStringList{ "crop", "levels", "sharpen", "masks", "transform" }));
    QCOMPARE(childTags(processing.firstChildElement("transform")), QStringList{ "transform3d" });
    QCOMPARE(childTags(processing.firstChildElement("transform").firstChildElement("transform3d")),
             (QStringList{ "translation", "rotation" }));

    // Object names and Qt parents.
    QCOMPARE(p.root->control->objectName(), QStringLiteral("control"));
    QCOMPARE(p.root->control->parent(), p.root.data());
    QCOMPARE(p.root->input->images->objectName(), QStringLiteral("images"));
    QCOMPARE(p.root->userdata->customProps->objectName(), QStringLiteral("customprops"));
    QCOMPARE(p.root->imageProcessing->transform->objectName(), QStringLiteral("transform"));
    QCOMPARE(p.root->imageProcessing->transform->transform3d->rotation->objectName(), QStringLiteral("rotation"));

    // The control defaults of a project without control.
    QVERIFY(p.root->control->wrapHorizontal());
    // The project text holds no control values, so the numbers here are the defaults that callers
    // see for a bare project. Changing one changes how files without that element are read.
    QCOMPARE(p.root->control->zoomDefault(), 1.0);
    QCOMPARE(p.root->control->zoomMax(), 2.0);
    QCOMPARE(p.root->control->zoomMaxUnit(), ZoomMaxUnitPixels);
    QCOMPARE(p.root->control->panMax(), 360.0);
    QCOMPARE(p.root->control->tiltMax(), 90.0);
    QCOMPARE(p.root->input->columns(), 12);
}

void TestRdvConfigStructure::firstOfSeveralElementsIsUsed()
{
    Project p(QStringLiteral("<object><control><startcolumn>3</startcolumn></control>"
                             "<control><startcolumn>7</startcolumn></control>"
                             "<imageprocessing><transform><transform3d><scale>2</scale></transform3d>"
                             "<transform3d><scale>5</scale></transform3d></transform></imageprocessing></object>"));
    QCOMPARE(p.root->control->startColumn(), 3);
    // transform3d differs from control: with two elements the value comes from the second, 5 and
    // not 2.
    QCOMPARE(p.root->imageProcessing->transform->transform3d->scale(), 5.0);
    // The setter must write to the element the getter reads. The first control goes from 3 to 4
    // while the second keeps its 7.
    p.root->control->setStartColumn(4);
    const QDomNodeList controls = p.doc.elementsByTagName("control");
    QCOMPARE(controls.size(), 2);
    QCOMPARE(childText(controls.at(0), "startcolumn"), QStringLiteral("4"));
    QCOMPARE(childText(controls.at(1), "startcolumn"), QStringLiteral("7"));
    // The surplus element is left in the document: constructing the tree neither merges nor
    // deletes duplicates.
    QCOMPARE(p.doc.elementsByTagName("transform3d").size(), 2);
}

void TestRdvConfigStructure::hotspotGainsCustomPropsAndVector()
{
    Project p(QStringLiteral("<object><hotspots><hotspot><id>a</id><type>Point</type></hotspot></hotspots></object>"));
    RdvConfigObjectHotspotItem *item = p.root->hotspots->items.first();
    // Children already present keep their place, and the missing ones are appended after them,
    // customprops before vector.
    QCOMPARE(childTags(item->node), (QStringList{ "id", "type", "customprops", "vector" }));
    // "Point" does not match a known word and falls back to HotspotItemArea, without an error.
    QCOMPARE(item->itemType(), HotspotItemArea); // words compare with case
    QCOMPARE(item->customProps->objectName(), QStringLiteral("customprops"));
    QVERIFY(item->vector);
}

void TestRdvConfigStructure::outputItemsByElementName()
{
    Project p(QStringLiteral("<object><output><htmlcss/><!-- note --><other/><qtvr/></output></object>"));
    const QList<RdvConfigObjectOutputItem *> &items = p.root->output->items;
    // Four nodes in the output give two items: the comment and the unknown element are passed
    // over, and the item order follows the elements.
    QCOMPARE(items.size(), 2);
    QVERIFY(qobject_cast<RdvConfigObjectOutputHtmlCss *>(items[0]));
    QVERIFY(qobject_cast<RdvConfigObjectOutputQtvr *>(items[1]));
    QVERIFY(!qobject_cast<RdvConfigObjectOutputHtmlCss *>(items[1]));
    // What was passed over is still in the document, so saving the project does not lose it.
    QCOMPARE(childTags(p.root->output->node), (QStringList{ "htmlcss", "#comment", "other", "qtvr" }));
    QCOMPARE(childTags(items[0]->node), (QStringList{ "html", "hotspottext", "hotspotstyle" }));
    QCOMPARE(items[0]->html->objectName(), QStringLiteral("html"));
    QVERIFY(items[0]->fileList.list().isEmpty());

    // An output element without children stays that way; no default item is invented for it.
    Project empty(QStringLiteral("<object><output/></object>"));
    QVERIFY(empty.root->output->items.isEmpty());
    QVERIFY(childTags(empty.root->output->node).isEmpty());

    // A new HTML5 item over a detached element.
    QDomElement element = p.doc.createElement("htmlcss");
    // The element has no parent yet. The constructor still adds the children to it, and they show
    // up through element because both handles share the same node.
    RdvConfigObjectOutputHtmlCss item(element);
    QCOMPARE(childTags(element), (QStringList{ "html", "hotspottext", "hotspotstyle" }));
    QCOMPARE(item.skinFile(), QString());
}

void TestRdvConfigStructure::olderOutputKindsGainChildrenAndRoundTrip()
{
    Project p(QStringLiteral("<object><output><flash/><qtvr/></output></object>"));
    QCOMPARE(p.root->output->items.size(), 2);
    auto *flash = qobject_cast<RdvConfigObjectOutputFlash *>(p.root->output->items[0]);
    QVERIFY(flash);
    // The three children common to the output kinds come first, then the two that belong to flash.
    QCOMPARE(childTags(flash->node), (QStringList{ "html", "hotspottext", "hotspotstyle", "loading", "cursor" }));
    QCOMPARE(childTags(flash->node.firstChildElement("loading")), (QStringList{ "text", "bar", "image" }));
    QCOMPARE(childTags(p.root->output->items[1]->node), (QStringList{ "html", "hotspottext", "hotspotstyle" }));
    QCOMPARE(flash->loading->objectName(), QStringLiteral("loading"));
    QCOMPARE(flash->cursor->parent(), flash);

    // Read back: nothing more is added, every value still the default.
    const QString saved = p.doc.toString(2);
    // The saved text is parsed into a second document, so nothing is shared with the first tree.
    QDomDocument again;
    QVERIFY(bool(again.setContent(saved)));
    RdvConfigObject root(again.documentElement().firstChild());
    // The comparison comes after root was built on the second document. Equal text therefore means
    // that the constructors found each child they look for and added none again.
    QCOMPARE(again.toString(2), saved);
    QCOMPARE(dumpProject(&root), dumpProject(p.root.data()));
}

void TestRdvConfigStructure::propertiesByName()
{
    Project p(QStringLiteral("<object/>"));
    // Both "type" keys, in their own sections.
    QVERIFY(p.root->input->setProperty("inputType", int(InputTypeSequence)));
    // setProperty returns true only for a declared property that took the value. For an unknown
    // name it would store a dynamic property and return false, which QVERIFY catches. The enum
    // travels as an int.
    QVERIFY(p.root->control->setProperty("controlType", int(ControlTypeAbsolute)));
    QCOMPARE(childText(p.root->input->node, "type"), QStringLiteral("sequence"));
    QCOMPARE(childText(p.root->control->node, "type"), QStringLiteral("absolute"));
    // The getter is read back through the meta object as well; 3 and 1 fix the numeric values of
    // the two enumerators as callers by name see them.
    QCOMPARE(p.root->input->property("inputType").toInt(), 3);
    QCOMPARE(p.root->control->property("controlType").toInt(), 1);

    // The one setter spelled with a lower-case prefix.
    const QVariantMap enabled{ { "de", "true" } };
    p.root->projectSettings->settranslationsEnabled(enabled);
    QCOMPARE(p.root->projectSettings->property("translationsEnabled").toMap(), enabled);
    const QMetaObject *meta = p.root->projectSettings->metaObject();
    // indexOfProperty gives -1 for an unknown name, and property(-1) is an invalid property that
    // is not writable, so a lost declaration fails here without a crash.
    QVERIFY(meta->property(meta->indexOfProperty("translationsEnabled")).isWritable());

    // The member property of the root.
    QCOMPARE(p.root->property("userdata").value<RdvConfigObjectUserdata *>(), p.root->userdata);
}

void TestRdvConfigStructure::pageTemplatesReadPropertiesByName()
{
    // Only the width and the skin file are given; the height of 480 in the expected text is the
    // default.
    Project p(QStringLiteral("<object><output><htmlcss><windowwidth>1024</windowwidth>"
                             "<skinfile>$d/dark.zvsk</skinfile></htmlcss></output></object>"));
    RdvConfigObjectOutputItem *item = p.root->output->items.first();
    QJSEngine engine;
    // The section owns its items; the script only looks at them.
    QJSEngine::setObjectOwnership(item, QJSEngine::CppOwnership);
    // The ownership has to be set before this call: newQObject hands an object without a parent to
    // the garbage collector unless C++ ownership was chosen explicitly, and the item would then be
    // deleted twice.
    engine.globalObject().setProperty("output", engine.newQObject(item));
    // The script finds the values as Qt properties under these exact names. A renamed property
    // would not raise an error but put "undefined" into the text.
    const QJSValue result = engine.evaluate("output.windowWidth + 'x' + output.windowHeight + ' ' + output.skinFile");
    QCOMPARE(result.toString(), QStringLiteral("1024x480 $d/dark.zvsk"));
}

void TestRdvConfigStructure::valueEncodings()
{
    Project p(QStringLiteral("<object><control><wraphorizontal>2</wraphorizontal><startrow></startrow>"
                             "<startcolumn>abc</startcolumn></control><input><columns></columns><rows>x1</rows></input>"
                             "<imageprocessing><crop><bgcolor>none</bgcolor></crop></imageprocessing></object>"));
    RdvConfigObjectControl *control = p.root->control;
    // The stored text is 2, and it reads as true.
    QVERIFY(control->wrapHorizontal());
    // Writing back the value just read normalises the text: the 2 in the file becomes 1, since the
    // setter knows only true and false.
    control->setWrapHorizontal(control->wrapHorizontal());
    QCOMPARE(childText(control->node, "wraphorizontal"), QStringLiteral("1"));
    control->setWrapHorizontal(false);
    QCOMPARE(childText(control->node, "wraphorizontal"), QStringLiteral("0"));
    QCOMPARE(p.root->input->columns(), 12); // empty text: the default
    QCOMPARE(p.root->input->rows(), 0);     // letters: 0
    // Text that is no number gives 0 and not the default, unlike empty text.
    QCOMPARE(control->startColumn(), 0);
    QCOMPARE(control->startRow(), 0);
    // "none" is not a colour name, so the getter returns an invalid QColor. Callers have to test
    // isValid() before they use it.
    QVERIFY(!p.root->imageProcessing->crop->bgColor().isValid());

    RdvConfigObjectMasks *masks = p.root->imageProcessing->masks;
    // 18, 52 and 86 are 12, 34 and 56 in hexadecimal. An opaque colour is written without an alpha
    // part.
    masks->setColor(QColor(18, 52, 86));
    QCOMPARE(childText(masks->node, "color"), QStringLiteral("#123456"));
    // The alpha follows as a decimal number after a comma, so 64 stays 64 while the colour
    // channels are hexadecimal.
    masks->setColor(QColor(18, 52, 86, 64));
    QCOMPARE(childText(masks->node, "color"), QStringLiteral("#123456,64"));
    QCOMPARE(masks->color(), QColor(18, 52, 86, 64));

    // The default polygon colours are written with their alpha.
    RdvConfigObjectHotspotItem *item = p.root->hotspots->addNewHotspot();
    // The new hotspot has no colour elements, so the getter supplies the default and the setter
    // writes it out. The background has alpha 64 and gets the suffix, the border is opaque and
    // gets none.
    item->setBackgroundColor(item->backgroundColor());
    item->setBorderColor(item->borderColor());
    QCOMPARE(childText(item->node, "backgroundcolor"), QStringLiteral("#0000ff,64"));
    QCOMPARE(childText(item->node, "bordercolor"), QStringLiteral("#0000ff"));
}

void TestRdvConfigStructure::keywordWithoutWordWritesEmpty()
{
    Project p(QStringLiteral("<object><input><type>strip</type></input></object>"));
    QCOMPARE(p.root->input->inputType(), InputTypeStrip);
    // 42 has no keyword. The setter then writes an empty word over "strip", so the former type is
    // lost and not kept.
    p.root->input->setInputType(ObjectInputType(42));
    QCOMPARE(childText(p.root->input->node, "type"), QString());
    // childText cannot tell an empty element from a missing one, so this line proves that the
    // element is still there.
    QVERIFY(!p.root->input->node.firstChildElement("type").isNull());
    // With the word gone, reading falls back to InputTypeImages.
    QCOMPARE(p.root->input->inputType(), InputTypeImages);

    // A missing element is not created for an empty word.
    p.root->control->setControlType(ObjectControlType(9));
    QVERIFY(p.root->control->node.firstChildElement("type").isNull());

    Project other(QStringLiteral("<object><input><type>Images</type></input><control><type>mouse</type>"
                                 "<zoommaxunit>factor</zoommaxunit></control></object>"));
    QCOMPARE(other.root->input->inputType(), InputTypeImages);
    QCOMPARE(other.root->control->controlType(), ControlTypeGrabber);
    QCOMPARE(other.root->control->zoomMaxUnit(), ZoomMaxUnitFactor);
    // writeValueString takes any text and bypasses the typed setter. The getter follows it:
    // "inches" is no known unit, so the result changes from factor to pixels.
    other.root->control->writeValueString("zoommaxunit", "inches");
    QCOMPARE(other.root->control->zoomMaxUnit(), ZoomMaxUnitPixels);
}

void TestRdvConfigStructure::upperCaseKeys()
{
    Project p(
        QStringLiteral("<object><output><htmlcss><skinsvgtopng>1</skinsvgtopng><hotspottext>"
                       "<continuousmovement>0</continuousmovement></hotspottext><autoplay>spin</autoplay>"
                       "<imagescaling>MAX</imagescaling><hotspotstyle><viewmode>disabled</viewmode></hotspotstyle>"
                       "</htmlcss><flash><scaling>SHOWALL</scaling></flash></output></object>"));
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(p.root->output->items[0]);
    // Element names compare with case. The file has skinsvgtopng, the getter looks for
    // skinSvgToPng, so the 1 is not seen and the default false is returned. In the same way the 0
    // of continuousmovement is not seen and the default true stands.
    QVERIFY(!html->skinSvgToPng());
    QVERIFY(html->hotspotText->continuousMovement());
    // "spin" is no known word, and MAX and SHOWALL below do not match in upper case, so these
    // three getters return their fallback. The lower-case "disabled" is recognised.
    QCOMPARE(html->autoPlay(), AutoPlayOff);
    QCOMPARE(html->imageScaling(), HtmlScalingMin);
    QCOMPARE(html->hotspotStyle->viewMode(), PolygonModeDisabled);
    auto *flash = qobject_cast<RdvConfigObjectOutputFlash *>(p.root->output->items[1]);
    QCOMPARE(flash->scaling(), FlashScalingStage);

    html->setSkinSvgToPng(true);
    html->hotspotText->setContinuousMovement(false);
    // The setters write under the mixed-case names, the same ones the getters look for.
    QCOMPARE(childText(html->node, "skinSvgToPng"), QStringLiteral("1"));
    QCOMPARE(childText(html->hotspotText->node, "continuousMovement"), QStringLiteral("0"));

    html->setPreview(PreviewColor);
    QCOMPARE(childText(html->node, "preview"), QStringLiteral("color"));
    // A preview value without a word leaves the old text in place. This differs from setInputType,
    // which writes an empty word in that case.
    html->setPreview(PreviewType(7));
    QCOMPARE(childText(html->node, "preview"), QStringLiteral("color"));

    // Map values: sorted keys, the old element replaced, entries without id skipped.
    html->writeValueString("dummy", "x");
    html->setSkinConfiguration({ { "b", "2" }, { "a", "1" } });
    // The dummy element written just before shows that the map element goes to the end, behind
    // children that were already there.
    QCOMPARE(childTags(html->node).last(), QStringLiteral("skinconfiguration"));
    const QDomElement map = html->node.firstChildElement("skinconfiguration");
    QCOMPARE(map.firstChildElement().attribute("id"), QStringLiteral("a"));
    QCOMPARE(map.lastChildElement().attribute("id"), QStringLiteral("b"));
    // This value element has no id attribute. Reading leaves it out, so the map still has two
    // entries though the element has three children.
    html->node.firstChildElement("skinconfiguration").appendChild(p.doc.createElement("value"));
    QCOMPARE(html->skinConfiguration().size(), 2);
    html->setAssets({ "a", "b" });
    // An empty list removes the whole assets element that the line before created, and leaves no
    // empty one behind.
    html->setAssets({});
    QVERIFY(html->node.firstChildElement("assets").isNull());
}

void TestRdvConfigStructure::imageList()
{
    Project p(QStringLiteral("<object><input><images><image><orderid>0,0,0,0</orderid></image><note/>"
                             "<image><orderid>1,0,0,0</orderid></image></images></input></object>"));
    RdvConfigObjectInputImages *images = p.root->input->images;
    // The note element between the images is not counted, so the list index is not the index of
    // the child node.
    QCOMPARE(images->items.size(), 2);
    QCOMPARE(images->items[1]->orderId(), QStringLiteral("1,0,0,0"));
    // Only the image elements are taken out of the document; the foreign note element survives.
    images->removeAllItems();
    QVERIFY(images->items.isEmpty());
    QCOMPARE(childTags(images->node), QStringList{ "note" });

    RdvConfigObjectInputImage *item = images->addNewItem();
    QCOMPARE(item->orderId(), QString());
    QCOMPARE(item->filename(), QString());
    // A new image element starts without children, unlike a new hotspot. The empty strings above
    // come from missing elements.
    QVERIFY(item->node.firstChild().isNull());
    QCOMPARE(childTags(images->node), (QStringList{ "note", "image" }));
    QCOMPARE(item->parent(), images);
}

void TestRdvConfigStructure::guides()
{
    Project p(QStringLiteral("<object/>"));
    RdvConfigObjectImageProcessing *processing = p.root->imageProcessing;
    RdvConfigObjectGuide *a = processing->addNewGuide();
    // addNewGuide takes no id, so the caller has to set one before getGuideById can find the
    // guide.
    a->setId("a");
    RdvConfigObjectGuide *b = processing->addNewGuide();
    b->setId("b");
    b->setUnit(GuideUnitPercent);
    QCOMPARE(processing->getGuideById("b"), b);
    // Ids compare with case, and a lookup without a match returns nullptr, which callers have to
    // check.
    QCOMPARE(processing->getGuideById("B"), nullptr);
    QCOMPARE(childText(b->node, "unit"), QStringLiteral("percent"));

    // Undoing a delete adds the guide again at the end.
    processing->removeGuide(a);
    // removeGuide takes the guide out of the list but does not delete the object, so the pointer a
    // stays valid.
    QCOMPARE(processing->guides, QList<RdvConfigObjectGuide *>{ b });
    RdvConfigObjectGuide *again = processing->addNewGuide();
    again->setId("a");
    QCOMPARE(processing->guides.last(), again);
    // The first five children are crop, levels, sharpen, masks and transform. Skipping them leaves
    // exactly two guide elements, so the removed one is gone from the document too.
    QCOMPARE(childTags(processing->node).mid(5), (QStringList{ "guide", "guide" }));
    QCOMPARE(childText(processing->node.lastChildElement("guide"), "id"), QStringLiteral("a"));
    // The removed guide is deleted by the caller. As this happens after the new guide was created,
    // the two cannot share an address and the pointer checks above cannot match by accident.
    delete a;

    // The second of slack keeps the comparison true even if the stored time has lost its
    // milliseconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    processing->modified();
    QVERIFY(processing->lastModified() >= before);
}

void TestRdvConfigStructure::transforms()
{
    Project p(QStringLiteral("<object/>"));
    RdvConfigObjectTransform *transform = p.root->imageProcessing->transform;
    // The arguments are row, column and state. They are written at once as the first three
    // children, because the lookups identify a transform by them.
    RdvConfigObjectTransformIndividual *t = transform->addNewIndividualTransform(2, 5, 0);
    QCOMPARE(childTags(t->node), (QStringList{ "row", "column", "state" }));
    QCOMPARE(transform->getIndividualTransformByRowColumnState(2, 5, 0), t);
    // Row and column swapped must not match; unequal numbers are needed here, since 2,2 would hide
    // a mix-up.
    QCOMPARE(transform->getIndividualTransformByRowColumnState(5, 2, 0), nullptr);
    transform->addNewDewobbleTransform(1, 2);
    QVERIFY(transform->getDewobbleTransformByRowState(1, 2));
    QVERIFY(!transform->getDewobbleTransformByRowState(2, 1));
    transform->clearIndividualTransforms();
    transform->clearDewobbleTransforms();
    // Clearing removes both kinds of transform elements but leaves transform3d, which shares the
    // same parent.
    QCOMPARE(childTags(transform->node), QStringList{ "transform3d" });
}

void TestRdvConfigStructure::hotspotNames()
{
    // The comment here is an element of that name, not an XML comment, and it is no hotspot.
    Project p(QStringLiteral("<object><hotspots><hotspot/><comment/><hotspot/><hotspot/></hotspots></object>"));
    RdvConfigObjectHotspots *hotspots = p.root->hotspots;
    QCOMPARE(hotspots->items.size(), 3);
    // The name is "hs" plus the index in the list. The foreign element in between does not count,
    // so the last hotspot is hs2.
    QCOMPARE(hotspots->items[2]->objectName(), QStringLiteral("hs2"));
    RdvConfigObjectHotspotItem *first = hotspots->items[0];
    hotspots->removeHotspot(first);
    // Removing the first hotspot renumbers the rest: the former hs1 is now hs0. A name kept across
    // a removal may therefore denote another hotspot.
    QCOMPARE(hotspots->items[0]->objectName(), QStringLiteral("hs0"));
    QCOMPARE(hotspots->items[1]->objectName(), QStringLiteral("hs1"));
    // The removed hotspot keeps its Qt parent, so the pointer remains valid for the next call and
    // the object is freed along with the section.
    QCOMPARE(first->parent(), hotspots);
    hotspots->removeHotspot(first); // not in the list: nothing
    RdvConfigObjectHotspotItem *added = hotspots->addNewHotspot();
    // Two hotspots were left, so the next free index is 2 and the name is unique again.
    QCOMPARE(added->objectName(), QStringLiteral("hs2"));
    QCOMPARE(childTags(added->node), (QStringList{ "customprops", "vector" }));
    hotspots->clear();
    // The second call meets an empty list and must change nothing.
    hotspots->clear();
    QCOMPARE(childTags(hotspots->node), QStringList{ "comment" });
}

void TestRdvConfigStructure::maskPolygons()
{
    Project p(QStringLiteral("<object><imageprocessing><masks/></imageprocessing></object>"));
    RdvConfigObjectMasks *masks = p.root->imageProcessing->masks;
    // The masks element is present but has no values, so the getters return their defaults.
    QVERIFY(!masks->enable());
    QCOMPARE(masks->feather(), 0);
    QCOMPARE(masks->color(), QColor(Qt::white));
    QVERIFY(!masks->maskTop() && !masks->maskBottom() && !masks->maskLeft() && !masks->maskRight());
    RdvConfigObjectMaskPoly *a = masks->addNewPolygon();
    a->setId("Mask01");
    RdvConfigObjectMaskPoly *b = masks->addNewPolygon();
    b->setId("Mask02");
    QCOMPARE(masks->getPolygonById("Mask02"), b);
    QCOMPARE(a->parent(), masks);
    masks->removePolygon(a);
    QCOMPARE(masks->polygons, QList<RdvConfigObjectMaskPoly *>{ b });
    masks->clear();
    // clear takes the polygon elements out of the document as well as the objects out of the list.
    QVERIFY(masks->node.firstChildElement("maskpoly").isNull());
}

void TestRdvConfigStructure::menuLinks()
{
    Project p(QStringLiteral("<object><output><htmlcss/></output></object>"));
    auto *player = qobject_cast<RdvConfigObjectOutputPlayer *>(p.root->output->items[0]);
    player->insertMenuLink(0, "first", "a");
    QCOMPARE(player->menuLinks.size(), 1);
    // elementsByTagName searches all descendants, so a count of one also rules out a second copy
    // elsewhere in the output.
    QCOMPARE(p.root->output->node.toElement().elementsByTagName("menulink").size(), 1);
    player->writeValueString("quality", "80"); // an element after the links
    // The index 5 is past the end of a list with one link; the new link is then appended. Index 0
    // in the next call puts its link in front.
    player->insertMenuLink(5, "second", "b");
    player->insertMenuLink(0, "zero", "c");
    QStringList texts;
    for (RdvConfigObjectOutputMenuLink *link : player->menuLinks)
        texts << link->text();
    QCOMPARE(texts, (QStringList{ "zero", "first", "second" }));
    // The elements follow the list order and stay together before quality. Simply appending the
    // second link to the parent would have put it behind quality.
    QCOMPARE(childTags(player->node),
             (QStringList{ "html", "hotspottext", "hotspotstyle", "menulink", "menulink", "menulink", "quality" }));
    QCOMPARE(childText(player->node, "menulink"), QStringLiteral("zeroc"));

    // The pointer is fetched before the removal, because removeMenuLink only takes the link out
    // and the caller deletes it afterwards.
    RdvConfigObjectOutputMenuLink *middle = player->menuLinks[1];
    player->removeMenuLink(middle);
    delete middle;
    QCOMPARE(player->menuLinks.size(), 2);
    player->clearMenuLinks();
    QVERIFY(player->menuLinks.isEmpty());
    QVERIFY(player->node.firstChildElement("menulink").isNull());
}

void TestRdvConfigStructure::legacyMenuText()
{
    Project p(QStringLiteral("<object><output><htmlcss><custommenutext>Home</custommenutext>"
                             "<custommenulink>index.html</custommenulink><menulink><text>A</text></menulink>"
                             "<menulink><text>B</text></menulink></htmlcss></output></object>"));
    auto *player = qobject_cast<RdvConfigObjectOutputPlayer *>(p.root->output->items[0]);
    // Two menulink elements plus one link made from the old custommenutext and custommenulink pair
    // give three, with the converted one at the end.
    QCOMPARE(player->menuLinks.size(), 3);
    QCOMPARE(player->menuLinks.last()->text(), QStringLiteral("Home"));
    QCOMPARE(player->menuLinks.last()->url(), QStringLiteral("index.html"));
    // After the conversion both old values read as empty, yet the old element itself stays in the
    // document, as the last check shows.
    QCOMPARE(player->customMenuText(), QString());
    QCOMPARE(player->customMenuLink(), QString());
    QVERIFY(!player->node.firstChildElement("custommenutext").isNull());
}

void TestRdvConfigStructure::tileLevels()
{
    Project p(QStringLiteral("<object><output><htmlcss/></output></object>"));
    RdvConfigObjectOutputItem *item = p.root->output->items[0];
    // The widths are deliberately out of order and include a 0, which is what
    // removeEmptyTileLevels looks for.
    for (int width : { 800, 2000, 0, 1200 })
        item->addNewLevelTile()->setWidth(width);
    const auto widths = [](const QList<RdvConfigObjectOutputLevelTile *> &tiles) {
        QList<int> out;
        for (RdvConfigObjectOutputLevelTile *tile : tiles)
            out << tile->width();
        return out;
    };
    // This reads the widths in document order, separately from the object list, because the two
    // orders may differ after sorting.
    const auto elementWidths = [item] {
        QList<int> out;
        for (QDomElement e = item->node.firstChildElement("leveltile"); !e.isNull();
             e = e.nextSiblingElement("leveltile"))
            out << childText(e, "width").toInt();
        return out;
    };
    // Sorting goes from the widest to the narrowest and touches the list only. The elements stay
    // in the order they were added, so list index and element index no longer agree.
    item->sortTileLevels();
    QCOMPARE(widths(item->levelTiles), (QList<int>{ 2000, 1200, 800, 0 }));
    QCOMPARE(elementWidths(), (QList<int>{ 800, 2000, 0, 1200 }));
    // Here both sides change: the tile with width 0 leaves the list and its element leaves the
    // document, while each keeps its own order.
    item->removeEmptyTileLevels();
    QCOMPARE(widths(item->levelTiles), (QList<int>{ 2000, 1200, 800 }));
    QCOMPARE(elementWidths(), (QList<int>{ 800, 2000, 1200 }));
    item->clearTileLevels();
    QVERIFY(item->levelTiles.isEmpty());
    QVERIFY(item->node.firstChildElement("leveltile").isNull());
}

// QtTest calls this slot to fill the table and then runs polygonText once per row; the column
// names must match those given to QFETCH.
void TestRdvConfigStructure::polygonText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPolygon>("points");
    QTest::newRow("two") << "(10,20)(30,40)" << QPolygon({ QPoint(10, 20), QPoint(30, 40) });
    QTest::newRow("negative") << "(-3,4)(5,-6)" << QPolygon({ QPoint(-3, 4), QPoint(5, -6) });
    // A missing closing bracket at the end does not cost the point.
    QTest::newRow("no closing") << "(10,20" << QPolygon({ QPoint(10, 20) });
    QTest::newRow("double closing") << "(1,2))" << QPolygon({ QPoint(1, 2) });
    QTest::newRow("text between") << "x(1,2) y (3,4)z" << QPolygon({ QPoint(1, 2), QPoint(3, 4) });
    // Pairs without two numbers are dropped on their own, and parsing goes on with the next one.
    QTest::newRow("malformed") << "(1,)(a,2)(7,8)" << QPolygon({ QPoint(7, 8) });
    // 99999999999 does not fit an int. The point is kept with 0 for that coordinate and not
    // dropped like a malformed pair.
    QTest::newRow("out of range") << "(99999999999,5)" << QPolygon({ QPoint(0, 5) });
    QTest::newRow("empty") << "" << QPolygon();
}

void TestRdvConfigStructure::polygonText()
{
    QFETCH(QString, text);
    QFETCH(QPolygon, points);
    // The polygon starts with a point of its own, which shows that parsing does not clear it.
    // Callers that reuse a polygon have to empty it first.
    QPolygon parsed{ QPoint(9, 9) };
    parsePolyString(text, &parsed);
    QCOMPARE(parsed.mid(1), points); // appended after what was there
}

void TestRdvConfigStructure::polygonTextRoundTrip()
{
    // The last coordinate is one above the lowest int, so the sign and all ten digits must survive
    // the text.
    const QPolygon polygon({ QPoint(-3, 4), QPoint(5, 6), QPoint(0, -2147483647) });
    const QString text = generatePolyString(polygon);
    QCOMPARE(text, QStringLiteral("(-3,4)(5,6)(0,-2147483647)"));
    QPolygon back;
    parsePolyString(text, &back);
    QCOMPARE(back, polygon);
    QCOMPARE(generatePolyString(QPolygon()), QString());
}

void TestRdvConfigStructure::applyCrop()
{
    Project p(QStringLiteral("<object><hotspots><hotspot><pointitem><xpos>300</xpos><ypos>40</ypos></pointitem>"
                             "<pointitem/><polyitem><polygons>(150,80)(160,90)</polygons><polygons>(100,50)</polygons>"
                             "</polyitem></hotspot></hotspots></object>"));
    // The offsets are subtracted from each coordinate: 300 - 100 gives 200 and 40 - 50 gives -10.
    // Points outside the crop are neither clamped nor removed.
    p.root->hotspots->applyCrop(100, 50);
    RdvConfigObjectHotspotItem *item = p.root->hotspots->items[0];
    QCOMPARE(item->pointItems[0]->xpos(), 200);
    QCOMPARE(item->pointItems[0]->ypos(), -10);
    // The second pointitem has no coordinates and reads as 0,0, so the crop writes -100 and -50 to
    // it.
    QCOMPARE(item->pointItems[1]->xpos(), -100);
    QCOMPARE(item->pointItems[1]->ypos(), -50);
    // Each polygons text is parsed, shifted and written back separately: (150,80) becomes (50,30),
    // and (100,50) becomes (0,0). The number and order of the texts stay the same.
    QCOMPARE(item->polyItems[0]->polygons(), (QStringList{ "(50,30)(60,40)", "(0,0)" }));
}

void TestRdvConfigStructure::roundTripAfterEdits()
{
    QFile fixture(QStringLiteral(ZV_TEST_SOURCE_DIR "/data/full_project.rdvx"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(&fixture)));
    RdvConfigObject root(doc.documentElement().firstChild());

    // A round of edits across the sections.
    root.userdata->setTitle(QStringLiteral("Vase <blue> & \"white\""));
    root.control->setZoomMax(3.75);
    root.input->images->addNewItem()->setOrderId("3,0,0,0");
    root.imageProcessing->addNewGuide()->setId("g2");
    root.imageProcessing->transform->addNewIndividualTransform(0, 1, 0)->setOffX(5);
    RdvConfigObjectHotspotItem *hotspot = root.hotspots->addNewHotspot();
    hotspot->setItemType(HotspotItemPoly);
    // The new hotspot has no polygon item of its own from setItemType; one is added here
    // explicitly.
    hotspot->addNewPolyHSItem()->setPolygons({ "(1,1)(2,2)(3,1)" });
    root.imageProcessing->masks->addNewPolygon()->setPolygon("(0,0)(9,9)");
    auto *player = qobject_cast<RdvConfigObjectOutputPlayer *>(root.output->items[0]);
    player->insertMenuLink(0, "Top", "#top");
    player->addNewLevelTile()->setWidth(400);
    player->setBackgroundColor(QColor(1, 2, 3, 4));
    player->html->setTemplateValues({ { "title", "x" } });
    // The snapshot is taken after the last edit, so it describes exactly what is written to the
    // file.
    const QStringList before = dumpProject(&root);

    QTemporaryDir dir;
    const QString path = dir.filePath("edited.rdvx");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(doc.toByteArray(2));
    // Closing flushes the buffered data. Without it xmllint and the second read could see a
    // truncated file.
    out.close();

    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    // A machine without xmllint fails the test and does not skip it.
    QVERIFY2(!xmllint.isEmpty(), "xmllint is missing: scripts/install-deps installs it");
    QProcess lint;
    // With --noout xmllint only parses the file; an exit code of 0 means it is well formed. The
    // title with angle brackets, an ampersand and quotes makes this depend on correct escaping.
    lint.start(xmllint, { "--noout", path });
    QVERIFY(lint.waitForFinished(10000));
    QCOMPARE(lint.exitCode(), 0);

    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QDomDocument again;
    QVERIFY(bool(again.setContent(&in)));
    RdvConfigObject reread(again.documentElement().firstChild());
    // The sorted dumps compare the values of the nodes, not the order of the lists.
    QCOMPARE(dumpProject(&reread), before);
}

// The test needs an event loop but no window system: QColor and QPolygon work without a GUI
// application, so it can run without a display.
QTEST_GUILESS_MAIN(TestRdvConfigStructure)
#include "tst_rdvconfigstructure.moc"
