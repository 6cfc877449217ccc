/*
 * Checks the typed objects laid over custom property elements of a QDomDocument, comparing both
 * the objects' lists and the XML itself. Most tests parse a short document, build a holder on one
 * of its elements, change it through the holder, then read the same DOM back. Element handles such
 * as root or props share that DOM, so they show the holder's edits at once. Objects and elements
 * have separate lifetimes: destroying a holder leaves the elements in place, while the remove
 * calls take them out of the document. The last test is a plain table of placeholder texts.
 */
#include "config/zvconfigcustomproperty.h"
#include "config/zvconfigcustompropsvalues.h"
#include "config/zvconfigcustompropvalue.h"
#include "config/zvconfigmaps.h"
#include "config/zvconfigproject.h"
#include "config/zvnumericplaceholder.h"

#include <QDomDocument>
#include <QPointer>
#include <QtTest>

namespace {

// Lists direct child elements in document order, skipping text and comments, so one comparison
// covers presence, number and order.
QStringList childTags(const QDomNode &parent)
{
    QStringList tags;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

// Starts at propertyOffset(), which leaves out inherited properties such as objectName. The result
// follows declaration order.
QStringList propertyNames(const QMetaObject *mo)
{
    QStringList names;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        names << QString::fromLatin1(mo->property(i).name());
    return names;
}

// Written without whitespace because it is compared with toString(-1), which adds no indentation.
// The entries are a complete definition, one with unrecognised keywords, one with only a name, and
// one whose tag differs in case and is not picked up. The userdata element shows that definitions
// need not be adjacent. Changing the entries shifts the counts that several tests expect.
const char *projectXml = "<project>"
                         "<title>t</title>"
                         "<customproperty><variablename>price</variablename><type>number</type>"
                         "<description>Price</description><propertytype>hotspot</propertytype>"
                         "<defaultvalue>0</defaultvalue></customproperty>"
                         "<userdata/>"
                         "<customproperty><variablename>label</variablename><type>Text</type>"
                         "<propertytype>bogus</propertytype></customproperty>"
                         "<customproperty><variablename>plain</variablename></customproperty>"
                         "<CustomProperty><variablename>ignored</variablename></CustomProperty>"
                         "</project>";

} // namespace

// Qt Test runs the private slots in declaration order, and numericPlaceholder() once per row of
// its _data slot.
class TstZvConfigCustomProperties : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readsDefinitionsInFileOrder();
    void addNewCustomProperty();
    void setTypeWithoutKeyword();
    void findAndRemoveProperties();
    void removeAllProperties();
    void values();
    void metaObjects();
    void numericPlaceholder_data();
    void numericPlaceholder();
};

// Qt Test calls this once before the other slots, so initConfigMaps() has run before a test
// converts between enum values and keywords.
void TstZvConfigCustomProperties::initTestCase() { initConfigMaps(); }

void TstZvConfigCustomProperties::readsDefinitionsInFileOrder()
{
    QDomDocument doc;
    // Depending on the Qt release, setContent() returns a bool or a result object whose conversion
    // to bool is explicit; the cast compiles with both.
    QVERIFY(bool(doc.setContent(QString::fromLatin1(projectXml))));
    {
        ZvConfigProject project(doc.documentElement());
        QCOMPARE(project.customProperties.size(), 3);
        ZvConfigCustomProperty *price = project.customProperties.at(0);
        QCOMPARE(price->variableName(), QStringLiteral("price"));
        QCOMPARE(price->type(), VariableTypeNumber);
        QCOMPARE(price->description(), QStringLiteral("Price"));
        QCOMPARE(price->propertyType(), VariablePropertyTypeHotspot);
        QCOMPARE(price->defaultValue(), QStringLiteral("0"));
        // Definitions read from the file have no QObject parent, whereas those made by
        // addNewCustomProperty() have the project as parent.
        QVERIFY(!price->parent());

        // Keywords compare exactly: "Text" is not "text"; unknown ones fall back.
        ZvConfigCustomProperty *label = project.customProperties.at(1);
        QCOMPARE(label->type(), VariableTypeNumber);
        QCOMPARE(label->propertyType(), VariablePropertyTypeUserData);

        // Absent elements give the same fallbacks as unknown keywords, and an absent description
        // reads as an empty string.
        ZvConfigCustomProperty *plain = project.customProperties.at(2);
        QCOMPARE(plain->type(), VariableTypeNumber);
        QCOMPARE(plain->propertyType(), VariablePropertyTypeUserData);
        QCOMPARE(plain->description(), QString());
    }
    // Deleting the holder leaves the document alone.
    QCOMPARE(doc.toString(-1), QString::fromLatin1(projectXml));
}

void TstZvConfigCustomProperties::addNewCustomProperty()
{
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(QStringLiteral("<project><title>t</title></project>"))));
    ZvConfigProject project(doc.documentElement());

    ZvConfigCustomProperty *full =
        project.addNewCustomProperty("size", VariableTypeBoolean, "Size", VariablePropertyTypeAnimation, "1");
    ZvConfigCustomProperty *bare =
        project.addNewCustomProperty("bare", VariableTypeText, QString(), VariablePropertyTypeNone, QString());
    QCOMPARE(project.customProperties, (QList<ZvConfigCustomProperty *>{ full, bare }));
    QCOMPARE(full->parent(), &project);

    const QDomElement root = doc.documentElement();
    QCOMPARE(childTags(root), (QStringList{ "title", "customproperty", "customproperty" }));
    QCOMPARE(childTags(full->node),
             (QStringList{ "variablename", "type", "description", "propertytype", "defaultvalue" }));
    // The empty description and default value leave no element behind, but
    // VariablePropertyTypeNone still writes a propertytype. That is needed because an absent one
    // would read back as user data.
    QCOMPARE(childTags(bare->node), (QStringList{ "variablename", "type", "propertytype" }));
    QCOMPARE(full->readValueString("type", QString()), QStringLiteral("boolean"));
    QCOMPARE(full->readValueString("propertytype", QString()), QStringLiteral("animation"));
    QCOMPARE(bare->propertyType(), VariablePropertyTypeNone);

    // A fresh holder over the same document reads what was written.
    ZvConfigProject reread(root);
    QCOMPARE(reread.customProperties.size(), 2);
    QCOMPARE(reread.customProperties.at(0)->type(), VariableTypeBoolean);
    QCOMPARE(reread.customProperties.at(1)->variableName(), QStringLiteral("bare"));
}

void TstZvConfigCustomProperties::setTypeWithoutKeyword()
{
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(QStringLiteral("<project><customproperty><type>text</type></customproperty>"
                                               "<customproperty/></project>"))));
    ZvConfigProject project(doc.documentElement());
    ZvConfigCustomProperty *withType = project.customProperties.at(0);
    ZvConfigCustomProperty *empty = project.customProperties.at(1);
    QCOMPARE(withType->type(), VariableTypeText);

    // 99 has no keyword, so an empty text is written. An existing type element is kept but
    // emptied, and then reads as the number fallback.
    withType->setType(SkinVariableType(99));
    // Getting an empty string instead of "missing" proves that the element is still there.
    QCOMPARE(withType->readValueString("type", "missing"), QString(""));
    QCOMPARE(withType->type(), VariableTypeNumber);

    // With no element to empty, neither setter creates one.
    empty->setType(SkinVariableType(99));
    empty->setPropertyType(SkinVariablePropertyType(-1));
    QVERIFY(childTags(empty->node).isEmpty());
}

void TstZvConfigCustomProperties::findAndRemoveProperties()
{
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(QString::fromLatin1(projectXml))));
    // A QPointer becomes null when its object is destroyed, so the check after the block proves
    // that this object outlived the project.
    QPointer<ZvConfigCustomProperty> added;
    ZvConfigCustomProperty *price = nullptr;
    {
        ZvConfigProject project(doc.documentElement());
        // Deliberately repeats an existing name, bringing the list from three entries to four.
        added = project.addNewCustomProperty("price", VariableTypeText, "second", VariablePropertyTypeNone, "");
        price = project.findCustomProperty("price");
        QCOMPARE(price, project.customProperties.at(0)); // the first of equal names
        QVERIFY(!project.findCustomProperty("Price"));

        // Null and foreign objects change nothing.
        project.removeCustomProperty(nullptr);
        // Wraps the very element that price wraps, yet is a different object. Removal therefore
        // goes by object identity, not by element or name.
        ZvConfigCustomProperty foreign(doc.documentElement().firstChildElement("customproperty"));
        project.removeCustomProperty(&foreign);
        QCOMPARE(project.customProperties.size(), 4);

        project.removeCustomProperty(price);
        // With the first "price" gone, the lookup moves on to the later duplicate.
        QCOMPARE(project.findCustomProperty("price"), added.data());
        QCOMPARE(project.customProperties.size(), 3);
        QVERIFY(price->node.parentNode().isNull());
        QCOMPARE(price->description(), QStringLiteral("Price")); // reads its detached element

        // This object was created with the project as its parent. Removal has to end that
        // ownership, or the project's destructor would delete it as well.
        project.removeCustomProperty(added);
        QVERIFY(!project.findCustomProperty("price"));
        // Of four lower-case definitions two were removed, leaving label and plain.
        QCOMPARE(childTags(doc.documentElement()).count("customproperty"), 2);
    }
    // Removed objects belong to the caller, also those the holder created.
    QVERIFY(added);
    QCOMPARE(added->description(), QStringLiteral("second"));
    delete added;
    delete price;
}

void TstZvConfigCustomProperties::removeAllProperties()
{
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(QString::fromLatin1(projectXml))));
    ZvConfigProject project(doc.documentElement());
    QPointer<ZvConfigCustomProperty> added =
        project.addNewCustomProperty("x", VariableTypeText, "", VariablePropertyTypeNone, "");
    project.removeAllCustomProperties();
    QVERIFY(project.customProperties.isEmpty());
    // Unlike removeCustomProperty(), this call destroys the objects, so pointers taken earlier
    // must not be used afterwards.
    QVERIFY(!added);
    // Only exact customproperty tags go; the differently cased element and the unrelated ones
    // stay.
    QCOMPARE(childTags(doc.documentElement()), (QStringList{ "title", "userdata", "CustomProperty" }));
}

void TstZvConfigCustomProperties::values()
{
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(
        QStringLiteral("<hotspot><customprops>"
                       "<custompropvalue><variablename>a</variablename><propvalue>1</propvalue></custompropvalue>"
                       "<note/>"
                       "<custompropvalue><variablename>b</variablename></custompropvalue>"
                       "</customprops></hotspot>"))));
    const QDomElement props = doc.documentElement().firstChildElement("customprops");
    {
        ZvConfigCustomPropsValues values(props);
        QCOMPARE(values.customPropValues.size(), 2);
        QCOMPARE(values.customPropValues.at(0)->propValue(), QStringLiteral("1"));
        QCOMPARE(values.findCustomPropValue("b"), values.customPropValues.at(1));
        // An entry without a propvalue element is still listed and reads as an empty string.
        QCOMPARE(values.findCustomPropValue("b")->propValue(), QString());
        QVERIFY(!values.findCustomPropValue("c"));

        // A new entry starts as an empty element, appended after the existing children. It can be
        // found by name only once setVariableName() has been called.
        ZvConfigCustomPropValue *fresh = values.addNewCustomPropValue();
        QCOMPARE(fresh->parent(), &values);
        QVERIFY(childTags(fresh->node).isEmpty());
        fresh->setVariableName("c");
        fresh->setPropValue("3");
        QCOMPARE(values.findCustomPropValue("c"), fresh);
        QCOMPARE(childTags(props), (QStringList{ "custompropvalue", "note", "custompropvalue", "custompropvalue" }));
        QCOMPARE(childTags(fresh->node), (QStringList{ "variablename", "propvalue" }));

        ZvConfigCustomPropValue *a = values.findCustomPropValue("a");
        // The removed object passes to the caller and keeps reading its detached element. The
        // second call is valid because the object is deleted only at the end of the block.
        values.removeCustomPropValue(a);
        values.removeCustomPropValue(a); // no longer held: nothing happens
        QVERIFY(!values.findCustomPropValue("a"));
        QCOMPARE(values.customPropValues.size(), 2);
        QCOMPARE(a->propValue(), QStringLiteral("1"));
        delete a;
    }
    // The entry for "a" is gone, while "b" and the added "c" outlive the holder.
    QCOMPARE(childTags(props), (QStringList{ "note", "custompropvalue", "custompropvalue" }));

    ZvConfigCustomPropsValues again(props);
    QCOMPARE(again.customPropValues.size(), 2);
    again.removeAllCustomPropsValues();
    QCOMPARE(childTags(props), QStringList{ "note" });
}

void TstZvConfigCustomProperties::metaObjects()
{
    QCOMPARE(ZvConfigProject::staticMetaObject.className(), "ZvConfigProject");
    QCOMPARE(ZvConfigCustomPropsValues::staticMetaObject.className(), "ZvConfigCustomPropsValues");
    QCOMPARE(propertyNames(&ZvConfigProject::staticMetaObject), QStringList());
    // type and propertyType are missing from this list, so they cannot be reached by property
    // name.
    QCOMPARE(propertyNames(&ZvConfigCustomProperty::staticMetaObject),
             (QStringList{ "variableName", "description", "defaultValue" }));
    QCOMPARE(propertyNames(&ZvConfigCustomPropValue::staticMetaObject), (QStringList{ "variableName", "propValue" }));

    // Page templates reach values by property name.
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(QStringLiteral("<customproperty/>"))));
    ZvConfigCustomProperty property(doc.documentElement());
    // setProperty() returns false for an undeclared name, even though it then stores a dynamic
    // property. A true result thus proves that variableName is declared and writable.
    QVERIFY(property.setProperty("variableName", QStringLiteral("v")));
    QCOMPARE(property.property("variableName").toString(), QStringLiteral("v"));
    QCOMPARE(property.variableName(), QStringLiteral("v"));
}

void TstZvConfigCustomProperties::numericPlaceholder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    // After "$(hD" anything may follow, even nothing: the next row lacks the closing bracket and
    // still counts.
    QTest::newRow("hD prefix") << "$(hDx)" << true;
    QTest::newRow("hD alone") << "$(hD" << true;
    QTest::newRow("hd other case") << "$(hdx)" << false;
    QTest::newRow("hdg") << "$(hdg)" << true;
    QTest::newRow("alt") << "$(alt)" << true;
    QTest::newRow("altf") << "$(altf)" << true;
    QTest::newRow("hap") << "$(hap)" << true;
    QTest::newRow("hat") << "$(hat)" << true;
    QTest::newRow("capitals") << "$(ALT)" << false;
    // The other names must match the whole text, so a leading space or a trailing letter makes the
    // result false.
    QTest::newRow("text before") << " $(alt)" << false;
    QTest::newRow("text after") << "$(hat)x" << false;
    QTest::newRow("other placeholder") << "$(hs)" << false;
    QTest::newRow("empty") << "" << false;
}

void TstZvConfigCustomProperties::numericPlaceholder()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    // The leading :: is required, because inside this class the plain name means the test slot and
    // hides the free function.
    QCOMPARE(::numericPlaceholder(text), numeric);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below supplies
// the meta-object code for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(TstZvConfigCustomProperties)
#include "tst_zvconfigcustomproperties.moc"
