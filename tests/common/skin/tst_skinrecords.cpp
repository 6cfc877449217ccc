// Element, action, modifier, logic and resource records of "skin.xml".
#include "support/skintestutil.h"

#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementlogiccondition.h"
#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// The skin read from a document without archive.
QSharedPointer<Skin> read(const QByteArray &xml)
{
    // Loads into a new skin and passes no archive, so whatever the records need has to be inside
    // the XML itself.
    QSharedPointer<Skin> skin = newSkin();
    const int result = skin->loadXml(xml, nullptr);
    // A result of 0 means success. The assertion disappears in release builds, and the next line
    // then avoids a warning about the unused result.
    Q_ASSERT(result == 0);
    Q_UNUSED(result);
    return skin;
}

// Gives a null pointer when the root has no children, so a caller that may meet a dropped record
// has to check the result.
QSharedPointer<SkinElement> first(const QSharedPointer<Skin> &skin) { return skin->root->children.value(0); }

// The text of a tag inside the first record named record in written XML.
QString written(const QByteArray &xml, const QString &record, const QString &tag)
{
    // Looks at the first record of that name in the whole document and at its direct children. An
    // absent tag or record gives "<missing>", which keeps it apart from a tag that is present but
    // empty.
    QDomDocument doc;
    doc.setContent(xml);
    const QDomElement r = doc.documentElement().elementsByTagName(record).item(0).toElement();
    const QDomElement t = r.firstChildElement(tag);
    return t.isNull() ? QStringLiteral("<missing>") : t.text();
}

QString element(const QString &body) { return QStringLiteral("<element>%1</element>").arg(body); }

// The type comes first and the body is added behind it, so a body can hold further tags or whole
// nested records.
QString textElement(const QString &body) { return element(QStringLiteral("<type>text</type>") + body); }

} // namespace

// Tests feed records to the reader and look at the members, or fill members and look at the
// written tags. Several do both and write a second time, so that a loss on either side shows up.
class TestSkinRecords : public QObject
{
    Q_OBJECT

private slots:
    void factory_data();
    void factory();
    void flashDropped();
    void baseTags_data();
    void baseTags();
    void baseRoundTrip();
    void rootWritesNoTags();
    void actions_data();
    void actions();
    void actionWriting();
    void legacyModifiers_data();
    void legacyModifiers();
    void modifierWriting();
    void logicBlocks();
    void logicEquality();
    void logicCopy();
    void resources();
    void variableWriting();
    void localFileInline();
    void colourGroups();
};

void TestSkinRecords::factory_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<QList<int>>("types");
    // The count includes the root, so a document whose records are all dropped gives 1. The types
    // list just the direct children of the root.
    QTest::addColumn<int>("count");
    // A record without a type is classified by its images: a normal image makes an image (3), and
    // an additional image for the mouse makes a button (4).
    QTest::newRow("untyped image") << element("<image>a.png</image>") << QList<int>{ 3 } << 2;
    QTest::newRow("untyped button") << element("<image>a.png</image><imageover>b.png</imageover>") << QList<int>{ 4 }
                                    << 2;
    // The over image alone is not enough; the record is dropped.
    QTest::newRow("untyped without image") << element("<imageover>b.png</imageover>") << QList<int>{} << 1;
    // Keywords are matched with regard to case. "Image" is unknown, so the record is classified by
    // its images like one without a type.
    QTest::newRow("unknown keyword is untyped")
        << element("<type>Image</type><image>a.png</image>") << QList<int>{ 3 } << 2;
    // Records of these kinds are dropped together with the text element nested in them, which is
    // why the count stays at 1.
    for (const char *dropped : { "nodeimage", "map", "element", "resizeable" }) {
        QTest::newRow(dropped) << element(QStringLiteral("<type>%1</type>%2").arg(dropped, textElement(QString())))
                               << QList<int>{} << 1;
    }
    // The records are built in two parts because this form of arg takes at most nine texts.
    // Seventeen kinds and the root make 18.
    QTest::newRow("every kind") << QStringLiteral("%1%2%3%4%5%6%7%8%9")
                                           .arg(element("<type>image</type>"), element("<type>button</type>"),
                                                element("<type>rectangle</type>"), element("<type>text</type>"),
                                                element("<type>container</type>"), element("<type>scrollarea</type>"),
                                                element("<type>timer</type>"), element("<type>hotspot</type>"),
                                                element("<type>svg</type>")) +
                                       QStringLiteral("%1%2%3%4%5%6%7%8")
                                           .arg(element("<type>external</type>"), element("<type>mark</type>"),
                                                element("<type>cloner</type>"), element("<type>video</type>"),
                                                element("<type>seekbar</type>"), element("<type>pdf</type>"),
                                                element("<type>lottie</type>"), element("<type>code</type>"))
                                << QList<int>{ 3, 4, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22 } << 18;
    // Three elements are counted: root, container and text. The list of types has one entry
    // because the text is not a direct child of the root.
    QTest::newRow("nested") << element("<type>container</type>" + textElement("<id>in</id>")) << QList<int>{ 9 } << 3;
}

void TestSkinRecords::factory()
{
    QFETCH(QString, records);
    QFETCH(QList<int>, types);
    QSharedPointer<Skin> skin = read(skinXml(records));
    QList<int> got;
    // The const view keeps the loop from detaching, and so copying, the implicitly shared list.
    for (const auto &child : qAsConst(skin->root->children)) {
        got << int(child->elementType());
        // The reader has to set the element's reference to itself and the one to its parent; both
        // are weak and are compared after being made strong.
        QCOMPARE(child->self.toStrongRef(), child);
        QCOMPARE(child->parent.toStrongRef(), skin->root);
    }
    QCOMPARE(got, types);
    QTEST(skin->count(), "count");
    // Also holds for the rows whose records were dropped. The flag is raised for SWF elements, as
    // flashDropped shows.
    QVERIFY(!skin->elementsDropped);
}

void TestSkinRecords::flashDropped()
{
    // The reader shows nothing; the file's reader is told, and a save of it must not pass for the file.
    const QString swf = element("<type>swf</type>" + textElement(QString()));
    QSharedPointer<Skin> skin = read(skinXml(swf + swf + textElement("<id>kept</id>")));
    // The two SWF records vanish with their nested texts, leaving the root and the element "kept".
    QCOMPARE(skin->count(), 2);
    QCOMPARE(first(skin)->id, QStringLiteral("kept"));
    QVERIFY(skin->elementsDropped);
    const QString warning = QStringLiteral("This skin contains SWF elements which are no longer supported.\n"
                                           "SWF elements will be removed from the skin when you save it.");
    // The warning comes once per record and is not merged, so two records give the same text
    // twice.
    QCOMPARE(skin->takeWarnings(), QStringList({ warning, warning }));
}

void TestSkinRecords::baseTags_data()
{
    // A row names a member of the element, and baseTags turns that member into text. Flags and
    // enumerations therefore appear as numbers.
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    // Opacity can come in two spellings. A lower-case value of 1 gives way to the capitalised one,
    // so 1 and 0.5 give 0.5.
    QTest::newRow("alpha 1, Alpha 0.5") << textElement("<alpha>1</alpha><Alpha>0.5</Alpha>") << "alpha"
                                        << "0.5";
    // A lower-case value other than 1 takes precedence: 0.7 stays, although the other tag says
    // 0.5.
    QTest::newRow("alpha 0.7, Alpha 0.5") << textElement("<alpha>0.7</alpha><Alpha>0.5</Alpha>") << "alpha"
                                          << "0.7";
    QTest::newRow("Alpha only") << textElement("<Alpha>0.25</Alpha>") << "alpha"
                                << "0.25";
    // A flag that cannot be read as a number becomes 0, which hides the element.
    QTest::newRow("visible not a number") << textElement("<visible>abc</visible>") << "visible"
                                          << "0";
    // Anchors range from 0 to 8. Values outside fall back to 0 and are not moved to the nearest
    // limit.
    QTest::newRow("anchor 9") << textElement("<anchor>9</anchor>") << "anchor"
                              << "0";
    QTest::newRow("anchor -1") << textElement("<anchor>-1</anchor>") << "anchor"
                               << "0";
    QTest::newRow("anchor 8") << textElement("<anchor>8</anchor>") << "anchor"
                              << "8";
    // One more than the largest 32-bit int, so the conversion itself fails and the result is again
    // 0.
    QTest::newRow("anchor beyond int") << textElement("<anchor>2147483648</anchor>") << "anchor"
                                       << "0";
    // A container without the tag is permeable. An explicit 0 switches that off, while an empty
    // tag counts as absent.
    QTest::newRow("container permeable") << element("<type>container</type>") << "permeable"
                                         << "1";
    QTest::newRow("container permeable 0") << element("<type>container</type><permeable>0</permeable>") << "permeable"
                                           << "0";
    QTest::newRow("container permeable empty") << element("<type>container</type><permeable/>") << "permeable"
                                               << "1";
    // The default cursor depends on the kind: 1 for text and rectangle, 3 for image, 2 for button.
    // The rows differ in kind for this reason.
    QTest::newRow("text cursor") << textElement(QString()) << "cursor"
                                 << "1";
    // The separate hand cursor tag is still understood and gives the same cursor that a button has
    // by default.
    QTest::newRow("text hand cursor") << textElement("<handcursor>1</handcursor>") << "cursor"
                                      << "2";
    QTest::newRow("rectangle cursor") << element("<type>rectangle</type>") << "cursor"
                                      << "1";
    QTest::newRow("image cursor") << element("<type>image</type>") << "cursor"
                                  << "3";
    QTest::newRow("button cursor") << element("<type>button</type>") << "cursor"
                                   << "2";
    // "none" is treated as if the tag were absent, so the default of the kind remains.
    QTest::newRow("cursor none is missing") << textElement("<cursor>none</cursor>") << "cursor"
                                            << "1";
    // An unknown keyword also keeps the default of the kind, here 3 for an image.
    QTest::newRow("cursor unknown") << element("<type>image</type><cursor>hand</cursor>") << "cursor"
                                    << "3";
    // "default" is a real keyword: it replaces the button's own 2 with 1.
    QTest::newRow("cursor default") << element("<type>button</type><cursor>default</cursor>") << "cursor"
                                    << "1";
    // The word stands for a single blank, which would be easy to lose as bare text in XML.
    QTest::newRow("key text Space") << textElement("<keytext>Space</keytext>") << "keytext"
                                    << " ";
    // The number is finite as a double but far beyond the range of a float. It is read as 0, like
    // the values that are not finite in the next two rows.
    QTest::newRow("x huge") << textElement("<x>1e308</x>") << "dx"
                            << "0";
    QTest::newRow("x nan") << textElement("<x>nan</x>") << "dx"
                           << "0";
    QTest::newRow("x inf") << textElement("<x>-inf</x>") << "dx"
                           << "0";
    // The fallback for an invalid number depends on the member: a scale becomes 1 and not 0, which
    // would make the element vanish.
    QTest::newRow("scale nan") << textElement("<scalex>nan</scalex>") << "scalex"
                               << "1";
    QTest::newRow("x percent unit") << textElement("<xunit>percent</xunit>") << "xunit"
                                    << "1";
    // Unit keywords are matched with regard to case; "Percent" leaves the default unit.
    QTest::newRow("x unit capital") << textElement("<xunit>Percent</xunit>") << "xunit"
                                    << "0";
    // The tag says hidden while the member says visible, so the reader inverts the value. The next
    // row does the same for a closed tree node.
    QTest::newRow("guihide") << textElement("<guihide>1</guihide>") << "guivisible"
                             << "0";
    QTest::newRow("guitreeclose") << textElement("<guitreeclose>1</guitreeclose>") << "guitreeexpanded"
                                  << "0";
}

void TestSkinRecords::baseTags()
{
    QFETCH(QString, record);
    QFETCH(QString, member);
    // The skin is a temporary that ends with this statement. The shared pointer keeps the element
    // alive, and what follows reads just the element's own values.
    QSharedPointer<SkinElement> e = first(read(skinXml(record)));
    QVERIFY(e);
    QString value;
    // A member name that is not listed leaves the text empty, so a row with a misspelled name
    // fails against its expected value.
    if (member == "alpha")
        value = QString::number(e->alpha);
    else if (member == "visible")
        value = QString::number(e->visible);
    else if (member == "anchor")
        value = QString::number(e->anchor);
    else if (member == "permeable")
        value = QString::number(e->permeable);
    else if (member == "cursor")
        value = QString::number(e->cursor);
    else if (member == "keytext")
        value = e->keyText;
    else if (member == "dx")
        value = QString::number(e->dx());
    else if (member == "scalex")
        value = QString::number(e->scaleX);
    else if (member == "xunit")
        value = QString::number(e->xUnit());
    else if (member == "guivisible")
        value = QString::number(e->guiVisible);
    else if (member == "guitreeexpanded")
        value = QString::number(e->guiTreeExpanded);
    QTEST(value, "value");
}

void TestSkinRecords::baseRoundTrip()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementText>(skin, skin->root);
    // A blank is the case that needs the keyword "Space" in the file; reading it back must give
    // the blank again.
    e->keyText = QStringLiteral(" ");
    e->highlightColor = QColor(255, 0, 0, 128);
    e->alpha = 0.123456789f;
    // Sets the stored coordinate directly instead of going through setDx.
    e->m_dx = 12.5;
    const QByteArray xml = skin->xmlString(nullptr);
    QCOMPARE(written(xml, "element", "keytext"), QStringLiteral("Space"));
    // An empty id writes no tag at all, and reading leaves the id empty.
    QCOMPARE(written(xml, "element", "id"), QStringLiteral("<missing>"));
    // Numbers are written with six significant digits, so 0.123456789 loses its tail here. The
    // value goes out under both spellings of the tag.
    QCOMPARE(written(xml, "element", "alpha"), QStringLiteral("0.123457"));
    QCOMPARE(written(xml, "element", "Alpha"), QStringLiteral("0.123457"));
    // Colours are written as the hexadecimal red, green and blue followed by the alpha value as a
    // decimal number.
    QCOMPARE(written(xml, "element", "highlightcolor"), QStringLiteral("#ff0000,128"));
    QCOMPARE(written(xml, "element", "type"), QStringLiteral("text"));
    QCOMPARE(written(xml, "element", "cursor"), QStringLiteral("inherit"));
    QCOMPARE(written(xml, "element", "x"), QStringLiteral("12.5"));
    QSharedPointer<Skin> back = newSkin();
    QCOMPARE(back->loadXml(xml, nullptr), 0);
    QSharedPointer<SkinElement> r = first(back);
    QCOMPARE(r->keyText, QStringLiteral(" "));
    QVERIFY(r->id.isEmpty());
    QCOMPARE(r->highlightColor, QColor(255, 0, 0, 128));
    // The digits were cut in the first write, so a second write has nothing more to lose and must
    // give the same bytes.
    QCOMPARE(back->xmlString(nullptr), xml);
}

void TestSkinRecords::rootWritesNoTags()
{
    QSharedPointer<Skin> skin = newSkin();
    // The root gets an id and an action so that there would be something to write if it were
    // treated like other elements.
    skin->root->id = QStringLiteral("root");
    QSharedPointer<SkinElementAction> action(new SkinElementAction(skin->root));
    action->actionType = ActionTypeHide;
    skin->root->actions.append(action);
    QSharedPointer<SkinElement> e = addNew<SkinElementText>(skin, skin->root);
    // An action that still has its initial type is not worth a record, so the element must come
    // out without one.
    QSharedPointer<SkinElementAction> none(new SkinElementAction(e));
    e->actions.append(none);
    QDomDocument doc;
    doc.setContent(skin->xmlString(nullptr));
    const QDomElement elements = doc.documentElement().firstChildElement("elements");
    // The text element is the one child; neither a record for the root nor the root's action may
    // stand beside it.
    QCOMPARE(elements.childNodes().count(), 1);
    QCOMPARE(elements.firstChildElement().tagName(), QStringLiteral("element"));
    QVERIFY(elements.firstChildElement().firstChildElement("action").isNull());
}

void TestSkinRecords::actions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("timing");
    QTest::addColumn<QString>("writtenSource");
    QTest::addColumn<QString>("writtenType");
    // The arguments follow the columns: what is read first, then the source and type keywords
    // expected when the skin is written again without an edit.
    auto row = [](const char *name, const char *body, int version, int type, int source, const char *value,
                  const char *value2, int time, int timing, const char *wSource, const char *wType) {
        QTest::newRow(name) << QString::fromUtf8(body) << version << type << source << value << value2 << time << timing
                            << wSource << wType;
    };
    // The spelling "dectivate" is accepted and replaced on writing. The row also shows the values
    // used for absent tags: two empty texts, time -1 and timing 3.
    row("dectivate", "<type>hide</type><source>dectivate</source>", 5, 34, 18, "", "", -1, 3, "deactivate", "hide");
    // Both spellings give type 13, but the written keyword is in each case "tooglefullscreen". The
    // rows that follow check the same for the other toggling actions.
    row("toggle spelling", "<type>togglefullscreen</type><source>click</source>", 5, 13, 3, "", "", -1, 3, "click",
        "tooglefullscreen");
    row("toogle spelling", "<type>tooglefullscreen</type><source>click</source>", 5, 13, 3, "", "", -1, 3, "click",
        "tooglefullscreen");
    row("toogleposition", "<type>toggleposition</type><source>click</source>", 5, 18, 3, "", "", -1, 3, "click",
        "toogleposition");
    row("togglevisible", "<type>togglevisible</type><source>click</source>", 5, 43, 3, "", "", -1, 3, "click",
        "tooglevisible");
    row("toggleautorotate", "<type>toggleautorotate</type><source>click</source>", 5, 27, 3, "", "", -1, 3, "click",
        "toogleautorotate");
    // This spelling is the keyword for source 7 and is written back unchanged, so correcting it
    // would break existing skins.
    row("maouseup", "<type>hide</type><source>maouseup</source>", 5, 34, 7, "", "", -1, 3, "maouseup", "hide");
    // Read as the default source; the unknown text is written back while the source is not edited.
    row("mouseup is no source", "<type>hide</type><source>mouseup</source>", 5, 34, 3, "", "", -1, 3, "mouseup",
        "hide");
    // The default source depends on the action type: an unknown source gives 5 for "zoomin" but 3
    // for "hide" in the row above.
    row("Click is no source", "<type>zoomin</type><source>Click</source>", 5, 5, 5, "", "", -1, 3, "Click", "zoomin");
    // Here the source is absent and not unknown, so the default is what gets written: "pressed".
    row("pan defaults to pressed", "<type>panleft</type>", 5, 1, 5, "", "", -1, 3, "pressed", "panleft");
    // An unknown timing function gives 3, the same as an absent one.
    row("timing fast",
        "<type>hide</type><source>click</source><actiontransitiontimingfunction>fast</actiontransitiontimingfunction>",
        5, 34, 3, "", "", -1, 3, "click", "hide");
    row("timing linear",
        "<type>hide</type><source>click</source><actiontransitiontimingfunction>linear</"
        "actiontransitiontimingfunction>",
        5, 34, 3, "", "", -1, 1, "click", "hide");
    // An empty time counts as absent and keeps -1. A text that is no number gives 0 instead, and a
    // negative number is taken as it is.
    row("empty time", "<type>hide</type><source>click</source><actiontransitiontime/>", 5, 34, 3, "", "", -1, 3,
        "click", "hide");
    row("time abc", "<type>hide</type><source>click</source><actiontransitiontime>abc</actiontransitiontime>", 5, 34, 3,
        "", "", 0, 3, "click", "hide");
    row("time -7", "<type>hide</type><source>click</source><actiontransitiontime>-7</actiontransitiontime>", 5, 34, 3,
        "", "", -7, 3, "click", "hide");
    // In version 0 the two values are joined into the first with a slash, "10/20" and "30/40"
    // giving "10/20/30/40", and the second is emptied.
    row("version 0 toggleposition",
        "<type>toggleposition</type><source>click</source><actionvalue>10/20</actionvalue><actionvalue2>30/40</"
        "actionvalue2>",
        0, 18, 3, "10/20/30/40", "", -1, 3, "click", "toogleposition");
    // The same record with version 3 keeps both values apart, so the joining depends on the
    // version of the document.
    row("version 1 toggleposition",
        "<type>toggleposition</type><source>click</source><actionvalue>10/20</actionvalue><actionvalue2>30/40</"
        "actionvalue2>",
        3, 18, 3, "10/20", "30/40", -1, 3, "click", "toogleposition");
}

void TestSkinRecords::actions()
{
    QFETCH(QString, action);
    QFETCH(int, version);
    QSharedPointer<Skin> skin = read(skinXml(textElement("<action>" + action + "</action>"), version));
    QSharedPointer<SkinElement> e = first(skin);
    // Fails early if the record was not read, since the next line takes the first entry.
    QCOMPARE(e->actions.size(), 1);
    const QSharedPointer<SkinElementAction> a = e->actions.first();
    QTEST(int(a->actionType), "type");
    QTEST(int(a->actionSource), "source");
    QTEST(a->actionValue, "value");
    QTEST(a->actionValue2, "value2");
    QTEST(a->actionTransitionTime, "time");
    QTEST(int(a->actionTransitionTimingFunction), "timing");
    // The action refers back to the element it was read for.
    QCOMPARE(a->element.toStrongRef(), e);
    const QByteArray xml = skin->xmlString(nullptr);
    // Nothing was edited between reading and writing, so this shows which keywords are normalised
    // and which unknown texts are kept.
    QTEST(written(xml, "action", "source"), "writtenSource");
    QTEST(written(xml, "action", "type"), "writtenType");
}

void TestSkinRecords::actionWriting()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementText>(skin, skin->root);
    QSharedPointer<SkinElementAction> a(new SkinElementAction(e));
    a->actionType = ActionTypeHide;
    a->actionSource = ActionSourceClick;
    for (int i = 0; i < 2; ++i) {
        // The filter is told which list it belongs to by address, so the action must stay where it
        // is while the filters are in use.
        QSharedPointer<SkinElementLogicExpression> filter(new SkinElementLogicExpression(&a->filterExpressions, e));
        for (int c = 0; c < 2; ++c) {
            QSharedPointer<SkinElementLogicCondition> condition(new SkinElementLogicCondition(filter));
            // Numbering by filter and condition, "0-0" to "1-1", lets the end of the test check
            // the order on both levels.
            condition->compareValue = QStringLiteral("%1-%2").arg(i).arg(c);
            condition->logicTrigger = LogicTriggerNumPointHotspots;
            filter->conditions.append(condition);
        }
        a->filterExpressions.append(filter);
    }
    e->actions.append(a);
    QSharedPointer<SkinElementAction> unknown(new SkinElementAction(e));
    // A type number outside the known keywords, to see how the writer handles an action it cannot
    // name.
    unknown->actionType = SkinElementActionType(96);
    e->actions.append(unknown);

    // Copies share their filter expressions.
    SkinElementAction copy(*a);
    // The change goes in through the copy and is seen in the original, so whoever needs
    // independent filters has to copy them separately.
    copy.filterExpressions.first()->conditions.first()->variableName = QStringLiteral("shared");
    QCOMPARE(a->filterExpressions.first()->conditions.first()->variableName, QStringLiteral("shared"));

    const QByteArray xml = skin->xmlString(nullptr);
    // Empty texts leave no tag, whereas the time and the timing function below are written even
    // with their initial values.
    for (const char *tag : { "actionvalue", "actionvalue2", "actiontarget", "actionvariablename" })
        QCOMPARE(written(xml, "action", tag), QStringLiteral("<missing>"));
    QCOMPARE(written(xml, "action", "actiontransitiontime"), QStringLiteral("-1"));
    QCOMPARE(written(xml, "action", "actiontransitiontimingfunction"), QStringLiteral("easeout"));
    QCOMPARE(written(xml, "condition", "logictrigger"), QStringLiteral("numpoinths"));

    QSharedPointer<Skin> back = newSkin();
    QCOMPARE(back->loadXml(xml, nullptr), 0);
    const QSharedPointer<SkinElement> r = first(back);
    // The action of type 96 has no keyword: written without type, read back as none.
    QCOMPARE(r->actions.size(), 2);
    // The unknown type is not dropped like an untouched action; the record survives, but the
    // number does not.
    QCOMPARE(r->actions.at(1)->actionType, ActionTypeNone);
    const QSharedPointer<SkinElementAction> ra = r->actions.first();
    QCOMPARE(ra->filterExpressions.size(), 2);
    QStringList values;
    for (const auto &f : ra->filterExpressions) {
        // The filters must point at the list of the action that now holds them. An address left
        // from a temporary would dangle.
        QCOMPARE(f->ownerList, &ra->filterExpressions);
        QCOMPARE(f->element.toStrongRef(), r);
        // Filter expressions only decide whether something applies, so they carry no new value.
        QVERIFY(f->newValue.isEmpty());
        for (const auto &c : f->conditions) {
            values << c->compareValue;
            QCOMPARE(c->logicTrigger, LogicTriggerNumPointHotspots);
        }
    }
    QCOMPARE(values, QStringList({ "0-0", "0-1", "1-0", "1-1" }));
}

void TestSkinRecords::legacyModifiers_data()
{
    // Keyword and the two values are the old action; type, source, offset and factor describe the
    // modifier it has to become.
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("source");
    QTest::addColumn<float>("offset");
    QTest::addColumn<float>("factor");
    // The keyword is split into what is changed and what drives it. Empty values give the neutral
    // offset 0 and factor 1.
    QTest::newRow("1000") << "rotatepan"
                          << ""
                          << "" << 1 << 1 << 0.f << 1.f;
    // The first value becomes the offset and the second the factor.
    QTest::newRow("1002") << "rotatefov"
                          << "5"
                          << "2" << 1 << 6 << 5.f << 2.f;
    // A factor that cannot be read falls back to 1, so the modifier keeps working instead of
    // multiplying by 0.
    QTest::newRow("1003") << "scalexpan"
                          << "10"
                          << "x" << 3 << 3 << 10.f << 1.f;
    // An unreadable offset becomes 0 while the valid factor is kept; the two are handled
    // separately.
    QTest::newRow("1006") << "scaleytilt"
                          << "a"
                          << "0.5" << 4 << 5 << 0.f << 0.5f;
    // The source depends on the changed property too: the field of view is 7 for scaling but 6 for
    // rotating and moving.
    QTest::newRow("1008") << "scaleyfov"
                          << ""
                          << "" << 4 << 7 << 0.f << 1.f;
    QTest::newRow("1011") << "movextilt"
                          << ""
                          << "" << 5 << 4 << 0.f << 1.f;
    // "nan" is treated like an unreadable factor and gives 1; the negative offset is kept.
    QTest::newRow("1014") << "moveyfov"
                          << "-3"
                          << "nan" << 6 << 6 << -3.f << 1.f;
}

void TestSkinRecords::legacyModifiers()
{
    QFETCH(QString, keyword);
    QFETCH(QString, value);
    QFETCH(QString, value2);
    QFETCH(int, type);
    QFETCH(int, source);
    const QString legacy =
        QStringLiteral("<action><type>%1</type><actionvalue>%2</actionvalue><actionvalue2>%3</actionvalue2></action>")
            .arg(keyword, value, value2);
    // The element's own modifier stands before the old action in the record, so the order checked
    // at the end cannot come from the document order.
    const QString own = QStringLiteral("<modifier><type>rotate</type><source>roll</source></modifier>");
    QSharedPointer<Skin> skin = read(skinXml(textElement(own + legacy)));
    QSharedPointer<SkinElement> e = first(skin);
    // The old action is replaced by the modifier and must not remain as an action as well, or it
    // would be written twice.
    QVERIFY(e->actions.isEmpty());
    QCOMPARE(e->modifiers.size(), 2);
    const QSharedPointer<SkinElementModifier> m = e->modifiers.first();
    QCOMPARE(int(m->type), type);
    QCOMPARE(int(m->source), source);
    // Compared as float with the tolerance Qt Test applies to that type.
    QTEST(m->offset, "offset");
    QTEST(m->factor, "factor");
    QCOMPARE(m->element.toStrongRef(), e);
    // The converted legacy action comes before the record's own modifiers.
    QCOMPARE(e->modifiers.at(1)->source, ModifierSourceRoll);
}

void TestSkinRecords::modifierWriting()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementText>(skin, skin->root);
    // An untouched modifier comes first in the list. The checks below look at the first written
    // record and find the second modifier, so this one was left out.
    QSharedPointer<SkinElementModifier> none(new SkinElementModifier(e));
    e->modifiers.append(none);
    QSharedPointer<SkinElementModifier> m(new SkinElementModifier(e));
    m->type = ModifierTypeScaleX;
    m->source = ModifierSourceInvTanFov;
    m->factor = 0.1234567f;
    // With six significant digits a large round number switches to exponent form, and the reader
    // has to accept that.
    m->offset = 2500000;
    e->modifiers.append(m);
    const QByteArray xml = skin->xmlString(nullptr);
    QCOMPARE(written(xml, "modifier", "type"), QStringLiteral("scalex"));
    QCOMPARE(written(xml, "modifier", "source"), QStringLiteral("invtanfov"));
    QCOMPARE(written(xml, "modifier", "factor"), QStringLiteral("0.123457"));
    QCOMPARE(written(xml, "modifier", "offset"), QStringLiteral("2.5e+06"));

    // Three records: an unreadable factor, an unknown type, and a missing source.
    QSharedPointer<Skin> back = read(skinXml(
        textElement("<modifier><type>rotate</type><source>pan</source><factor>x</factor></modifier>"
                    "<modifier><type>Rotate</type><source>pan</source></modifier><modifier><type>rotate</type></"
                    "modifier>")));
    const QSharedPointer<SkinElement> r = first(back);
    // The modifier with the unknown type is not in the list, so the one without a source moves up
    // to index 1.
    QCOMPARE(r->modifiers.size(), 2);
    // An unreadable factor gives 0 here, unlike in the converted old actions, where it gives 1. An
    // absent factor, two lines below, gives 1.
    QCOMPARE(r->modifiers.first()->factor, 0.f);
    QCOMPARE(r->modifiers.at(1)->source, ModifierSourceNone);
    QCOMPARE(r->modifiers.at(1)->factor, 1.f);
    // A modifier without a source stays in memory but is not written again; one of an unknown
    // type ("Rotate") is kept as it came.
    QDomDocument doc;
    doc.setContent(back->xmlString(nullptr));
    const QDomNodeList saved = doc.elementsByTagName("modifier");
    // The two saved records are the first modifier and the unknown one, which follows the known
    // ones.
    QCOMPARE(saved.count(), 2);
    QCOMPARE(saved.at(1).firstChildElement("type").text(), QStringLiteral("Rotate"));
}

void TestSkinRecords::logicBlocks()
{
    // The first block has a full expression and an empty one, and its second condition has an
    // unknown trigger and an empty compare value. The second block is empty altogether and shows
    // the defaults.
    const QString block =
        QStringLiteral("<logicblock><logicproperty>alpha</logicproperty><transitionenabled>2</transitionenabled>"
                       "<expression><newvalue>0.5</newvalue>"
                       "<condition><logictrigger>numpoinths</logictrigger><logiccomparison>greater</logiccomparison>"
                       "<comparevalue>3</comparevalue><logicoperator>or</logicoperator></condition>"
                       "<condition><logictrigger>nothing</logictrigger><comparevalue></comparevalue>"
                       "<variablename>v</variablename><placeholdername>p</placeholdername></condition></expression>"
                       "<expression/></logicblock>"
                       "<logicblock/>");
    QSharedPointer<Skin> skin = read(skinXml(textElement(block)));
    QSharedPointer<SkinElement> e = first(skin);
    QCOMPARE(e->logicBlocks.size(), 2);
    const QSharedPointer<SkinElementLogicBlock> b = e->logicBlocks.first();
    QCOMPARE(b->logicProperty, LogicPropertyAlpha);
    // Any flag value that counts as set reads as true; the 2 is written back as 1 below.
    QVERIFY(b->transitionEnabled);
    // Neither the time nor the timing function is in the record, so these are the initial values
    // of a block.
    QCOMPARE(b->transitionTime, 1000);
    QCOMPARE(b->transitionTimingFunction, TimingFunctionEase);
    QCOMPARE(b->element.toStrongRef(), e);
    QCOMPARE(b->expressions.size(), 2);
    const QSharedPointer<SkinElementLogicExpression> x = b->expressions.first();
    // The expression must refer to the very block that holds it, since this is a raw pointer.
    QCOMPARE(x->ownerBlock, b.data());
    QCOMPARE(x->newValue, QStringLiteral("0.5"));
    QCOMPARE(x->conditions.size(), 2);
    QCOMPARE(x->conditions.at(0)->logicTrigger, LogicTriggerNumPointHotspots);
    QCOMPARE(x->conditions.at(0)->logicComparison, LogicComparisonGreater);
    QCOMPARE(x->conditions.at(0)->logicOperator, LogicOperatorOr);
    // An unknown trigger falls back to the player width; the condition is not dropped.
    QCOMPARE(x->conditions.at(1)->logicTrigger, LogicTriggerPlayerWidth);
    // The tag is present but empty, and that replaces the initial value "0", which logicCopy shows
    // for an untouched condition.
    QVERIFY(x->conditions.at(1)->compareValue.isEmpty());
    QCOMPARE(x->conditions.at(1)->placeholderName, QStringLiteral("p"));
    // Finds the shared pointer for a raw one within this block; null gives null.
    QCOMPARE(b->getSkinElementLogicExpressionSPtr(x.data()), x);
    QVERIFY(!b->getSkinElementLogicExpressionSPtr(nullptr));
    // The property of a block without any tags.
    QCOMPARE(e->logicBlocks.at(1)->logicProperty, LogicPropertyPosition);

    const QByteArray xml = skin->xmlString(nullptr);
    QCOMPARE(written(xml, "logicblock", "transitionenabled"), QStringLiteral("1"));
    QCOMPARE(written(xml, "logicblock", "transitiontimingfunction"), QStringLiteral("ease"));
    QCOMPARE(written(xml, "logicblock", "additivemode"), QStringLiteral("0"));
    QSharedPointer<Skin> back = newSkin();
    QCOMPARE(back->loadXml(xml, nullptr), 0);
    // Compares by content, since the two blocks are different objects in different skins.
    QVERIFY(*first(back)->logicBlocks.first() == *b);
    QCOMPARE(back->xmlString(nullptr), xml);
}

void TestSkinRecords::logicEquality()
{
    SkinElementLogicCondition a, b;
    // The placeholder name takes no part in the comparison, so two conditions that differ in it
    // alone are equal.
    b.placeholderName = QStringLiteral("other");
    QVERIFY(a == b);
    b.compareValue = QStringLiteral("1");
    QVERIFY(a != b);

    // A block without an element is enough here, because the comparison needs just the expressions
    // and their conditions.
    SkinElementLogicBlock block{ QSharedPointer<SkinElement>(), LogicPropertyText };
    SkinElementLogicExpression x1(&block, LogicPropertyText), x2(&block, LogicPropertyText);
    auto cond = [](const char *value) {
        QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition());
        c->compareValue = QString::fromLatin1(value);
        return c;
    };
    // The same two conditions in reverse order make the expressions unequal: conditions are
    // compared position by position.
    x1.conditions = { cond("1"), cond("2") };
    x2.conditions = { cond("2"), cond("1") };
    QVERIFY(x1 != x2);
    x2.conditions = { cond("1"), cond("2") };
    QVERIFY(x1 == x2);
    // A copied expression starts without a new value.
    x1.newValue = QStringLiteral("v");
    // Copying an expression drops its new value but copies its conditions. The last check compares
    // pointers and proves that the conditions are new objects.
    SkinElementLogicExpression copy(x1);
    QVERIFY(copy.newValue.isEmpty());
    QCOMPARE(copy.conditions.size(), 2);
    QVERIFY(copy.conditions.first() != x1.conditions.first());
}

void TestSkinRecords::logicCopy()
{
    QSharedPointer<Skin> skin = newSkin();
    QSharedPointer<SkinElement> e = addNew<SkinElementText>(skin, skin->root);
    SkinElementLogicBlock source(e, LogicPropertyVisible);
    QSharedPointer<SkinElementLogicExpression> x(new SkinElementLogicExpression(&source, LogicPropertyVisible));
    x->newValue = QStringLiteral("false");
    // The condition keeps its initial compare value "0", which the check after the copy relies on.
    x->conditions.append(QSharedPointer<SkinElementLogicCondition>(new SkinElementLogicCondition(x)));
    source.expressions.append(x);
    SkinElementLogicBlock copy(source);
    QVERIFY(copy == source);
    // A copied block has to direct its expressions to itself. Pointing at the source would leave
    // them dangling once the source is gone.
    QCOMPARE(copy.expressions.first()->ownerBlock, &copy);
    // Copying a whole block keeps the new value, unlike copying a single expression in
    // logicEquality, so the block has to carry it over itself.
    QCOMPARE(copy.expressions.first()->newValue, QStringLiteral("false"));
    copy.expressions.first()->conditions.first()->compareValue = QStringLiteral("9");
    // The change in the copy does not reach the source: conditions are copied, not shared as the
    // filters of an action are.
    QCOMPARE(source.expressions.first()->conditions.first()->compareValue, QStringLiteral("0"));
    QVERIFY(copy != source);
}

void TestSkinRecords::resources()
{
    // The records leave out or misstate most tags on purpose, so that the checks below see the
    // fallback of the reader for each kind of resource.
    const QString more = QStringLiteral(
        "<sound><id>s</id></sound>"
        "<variable><name>n</name><type>Number</type><propertytype>foo</propertytype></variable>"
        "<variable><name>m</name><type>text</type><expose>2</expose>"
        "<logicblock><logicproperty>variable</logicproperty><expression><newvalue>x</newvalue></expression></"
        "logicblock></variable>"
        "<externalfile><url>a.js</url></externalfile><externalfile><filetype>js</filetype></externalfile>"
        "<localfile><filename>style.min.css</filename><binfilename>aGVsbG8=</binfilename></localfile>");
    QSharedPointer<Skin> skin = read(skinXml(QString(), 5, more));
    QCOMPARE(skin->sounds.size(), 1);
    // The sound has nothing but an id, so level, loop and frame show their initial values.
    QCOMPARE(skin->sounds.first()->level, 1.f);
    QCOMPARE(skin->sounds.first()->loop, 1);
    QCOMPARE(skin->sounds.first()->frame, 3000);
    QCOMPARE(skin->sounds.first()->skin.toStrongRef(), skin);
    QCOMPARE(skin->variables.size(), 2);
    QCOMPARE(skin->variables.at(0)->type, VariableTypeNumber);
    // An unknown property type is read as user data, while an absent one, as in the second
    // variable, means none.
    QCOMPARE(skin->variables.at(0)->propertyType, VariablePropertyTypeUserData);
    QVERIFY(!skin->variables.at(0)->logicBlock);
    QCOMPARE(skin->variables.at(1)->type, VariableTypeText);
    QCOMPARE(skin->variables.at(1)->propertyType, VariablePropertyTypeNone);
    // The value 2 counts as true, like the transition flag of a logic block.
    QVERIFY(skin->variables.at(1)->expose);
    QVERIFY(skin->variables.at(1)->logicBlock);
    QCOMPARE(skin->variables.at(1)->logicBlock->logicProperty, LogicPropertyVariable);
    // The block of a variable points back to its variable; this is how it differs from a block
    // owned by an element.
    QCOMPARE(skin->variables.at(1)->logicBlock->variable, skin->variables.at(1));
    QCOMPARE(skin->variables.at(1)->logicBlock->expressions.first()->newValue, QStringLiteral("x"));
    // The file type comes from its tag alone. The address ends in ".js", but without the tag the
    // type is CSS.
    QCOMPARE(skin->externalFiles.at(0)->fileType, ExternalFileTypeCss);
    QCOMPARE(skin->externalFiles.at(1)->fileType, ExternalFileTypeJs);
    // The content stands in the record as Base64 and is decoded while reading, since there is no
    // archive to take it from.
    QCOMPARE(skin->localFiles.first()->data, QByteArray("hello"));
}

void TestSkinRecords::variableWriting()
{
    QSharedPointer<Skin> skin = newSkin();
    SkinVariable *variable = new SkinVariable();
    // The variable is written just as constructed, so the checks show its initial values and which
    // of them are left out.
    skin->variables.append(variable);
    QByteArray xml = skin->xmlString(nullptr);
    // Name and description are empty and give no tag, while type, initial value, property type and
    // flag are written in any case.
    QCOMPARE(written(xml, "variable", "name"), QStringLiteral("<missing>"));
    QCOMPARE(written(xml, "variable", "description"), QStringLiteral("<missing>"));
    QCOMPARE(written(xml, "variable", "type"), QStringLiteral("number"));
    QCOMPARE(written(xml, "variable", "initvalue"), QStringLiteral("0"));
    QCOMPARE(written(xml, "variable", "propertytype"), QStringLiteral("none"));
    QCOMPARE(written(xml, "variable", "expose"), QStringLiteral("0"));
    QCOMPARE(written(xml, "variable", "logicblock"), QStringLiteral("<missing>"));
    // The variable takes over the block, and the block is given the variable it belongs to.
    variable->logicBlock.reset(new SkinElementLogicBlock(variable));
    xml = skin->xmlString(nullptr);
    QCOMPARE(written(xml, "variable", "logicblock").isEmpty(), false);
}

void TestSkinRecords::localFileInline()
{
    QSharedPointer<Skin> skin = newSkin();
    SkinLocalFile *file = new SkinLocalFile();
    file->fileName = QStringLiteral("../../evil name.js");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end: three bytes, a space and seven letters make 11. The space also ends the hexadecimal
    // escape before it.
    file->data = QByteArray("\x00\x01\xff payload", 11);
    skin->localFiles.append(file);
    const QByteArray xml = skin->xmlString(nullptr);
    // Without an archive the tag that otherwise names a file carries the content itself as Base64,
    // so zero bytes and bytes above 127 survive in XML.
    QCOMPARE(written(xml, "localfile", "binfilename"), QString::fromLatin1(file->data.toBase64()));
    QSharedPointer<Skin> back = newSkin();
    QCOMPARE(back->loadXml(xml, nullptr), 0);
    // The stored name is data: kept exactly as written.
    QCOMPARE(back->localFiles.first()->fileName, file->fileName);
    // Compares the bytes including the leading zero, which proves that the length was kept.
    QCOMPARE(back->localFiles.first()->data, file->data);
}

void TestSkinRecords::colourGroups()
{
    QSharedPointer<Skin> skin = newSkin();
    // The one element of the skin besides the root; whether a colour group is written depends on
    // its id.
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("title"));
    auto group = [&skin](const char *title, SkinColorCategory category, QStringList ids) {
        SkinExternalizedColor *color = new SkinExternalizedColor();
        color->title = QString::fromLatin1(title);
        color->withAlpha = true;
        // A sub-colour pairs a colour with a category and the ids of the elements it applies to.
        // Here each group gets exactly one.
        color->subColors.append(new SkinSubColor(QColor(255, 0, 0, 128), qMakePair(category, ids)));
        skin->externalizedColors.append(color);
        return color;
    };
    // One of the two ids exists, and that is enough to keep the group.
    group("used", ColorCategoryTextText, { "title", "label" });
    // No element has this id, so the group has no use in the skin and is not written.
    group("gone", ColorCategoryTextText, { "nothere" });
    // The id exists, but a group that has nothing except a master colour is left out as well.
    group("master only", ColorCategoryMaster, { "title" });
    const QByteArray xml = skin->xmlString(nullptr);
    QDomDocument doc;
    doc.setContent(xml);
    // From here on this list hides the helper function of the same name.
    const QDomNodeList written = doc.elementsByTagName("externalizedcolor");
    QCOMPARE(written.count(), 1);
    const QDomElement used = written.item(0).toElement();
    QCOMPARE(used.firstChildElement("title").text(), QStringLiteral("used"));
    QCOMPARE(used.firstChildElement("withalpha").text(), QStringLiteral("1"));
    const QDomElement sub = used.firstChildElement("subcolor");
    QCOMPARE(sub.firstChildElement("color").text(), QStringLiteral("#ff0000,128"));
    QCOMPARE(sub.firstChildElement("colorcategory").text(), QStringLiteral("texttext"));
    // Both ids are written, including "label", for which there is no element: the group is kept or
    // dropped as a whole.
    QCOMPARE(sub.elementsByTagName("skinelements").count(), 2);
    // Groups are filtered for the file alone; the skin in memory still has all three after
    // writing.
    QCOMPARE(skin->externalizedColors.size(), 3);

    // Deep copies.
    SkinExternalizedColor copy(*skin->externalizedColors.first());
    // Sub-colours are held by pointer, so copying the list alone would let this change reach the
    // original.
    copy.subColors.first()->first = Qt::blue;
    QCOMPARE(skin->externalizedColors.first()->subColors.first()->first, QColor(255, 0, 0, 128));

    QSharedPointer<Skin> back = read(skinXml(QString(), 5, "<externalizedcolor><subcolor/></externalizedcolor>"));
    // An empty sub-colour record is still read, as white in the master category.
    QCOMPARE(back->externalizedColors.first()->subColors.first()->first, QColor(Qt::white));
    QCOMPARE(back->externalizedColors.first()->subColors.first()->second.first, ColorCategoryMaster);
}

// A core application is enough, as the records are read and written without showing anything.
QTEST_GUILESS_MAIN(TestSkinRecords)
#include "tst_skinrecords.moc"
