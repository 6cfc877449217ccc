/*
 * Pins down how ZvConfigNode converts child elements of a DOM node to typed values and back, down
 * to the exact text written. Table-driven slots cover single values; the others cover repeated
 * elements, maps, binary maps, cloning, invocation by name and a null node. Fixture supplies a
 * parsed document with a node on its root, and results are checked both through the node and in
 * the document. Holder and CountingChild implement the virtual child functions, so that the
 * creation, rebuilding and deletion of typed children can be counted.
 */
#include "config/zvconfignode.h"

#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <QtTest>

namespace {

// Owns a document parsed from text and a node over its root element.
struct Fixture
{
    explicit Fixture(const QString &xml)
    {
        // The parse stands outside Q_ASSERT because release builds drop the macro's expression,
        // which would leave the document empty. Q_UNUSED then silences the warning about ok.
        const bool ok = bool(doc.setContent(xml));
        Q_ASSERT(ok);
        Q_UNUSED(ok);
        // Must follow the parse: before it, documentElement() would return a null element.
        node.reset(new ZvConfigNode(doc.documentElement()));
    }
    // An indent of -1 adds no indentation, so the result can be compared with XML written on one
    // line.
    QString xml() const { return doc.toString(-1); }
    QDomDocument doc;
    // Declared after doc and so destroyed before it.
    QScopedPointer<ZvConfigNode> node;
};

// Texts of the root's direct children, as tag=text, in document order.
QStringList childList(const QDomNode &root)
{
    QStringList out;
    // text() also gathers the text of nested elements, so a map element holding one value 3 is
    // listed as "m=3".
    for (QDomNode c = root.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isComment())
            out << QStringLiteral("#comment");
        else if (c.isElement())
            out << c.nodeName() + QLatin1Char('=') + c.toElement().text();
        else
            out << QStringLiteral("#text");
    }
    return out;
}

// A node with one single child and a list of children, to check the protocol.
class CountingChild : public ZvConfigNode
{
public:
    explicit CountingChild(QDomNode n)
        : ZvConfigNode(n)
    {
        ++alive;
    }
    ~CountingChild() override { --alive; }
    // Constructions minus destructions for the whole process. childProtocol() compares it with
    // absolute numbers, so an object left alive by another test would upset it.
    static int alive;
};
int CountingChild::alive = 0;

// Constructor and destructor call the child functions themselves, because a virtual call made from
// the base class's constructor or destructor would not reach these overrides.
class Holder : public ZvConfigNode
{
public:
    explicit Holder(QDomNode n)
        : ZvConfigNode(n)
    {
        createCfgChilds();
    }
    ~Holder() override { deleteCfgChilds(); }
    void createCfgChilds() override
    {
        ++createCalls;
        // findAddNode() adds the element if it is missing, so merely constructing a Holder can
        // change the document.
        single = new CountingChild(findAddNode("single"));
        // Takes direct children only, in document order, and adds none.
        for (QDomElement e = node.firstChildElement(QStringLiteral("item")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("item")))
            items.append(new CountingChild(e));
    }
    void deleteCfgChilds() override
    {
        // The pointer is reset and the list cleared because this runs again: once during a rebuild
        // and once from the destructor. Stale pointers would be deleted twice.
        delete single;
        single = nullptr;
        qDeleteAll(items);
        items.clear();
    }
    CountingChild *single = nullptr;
    QList<CountingChild *> items;
    // The default initialisers run before the constructor body, so the call made from the
    // constructor is already counted and a new Holder shows 1.
    int createCalls = 0;
};

} // namespace

// keyLookup(), scalarReads() and scalarWrites() run once per row of their _data slots. The slots
// share no state apart from the static CountingChild::alive.
class TstZvConfigNode : public QObject
{
    Q_OBJECT
private slots:
    void keyLookup_data();
    void keyLookup();
    void scalarReads_data();
    void scalarReads();
    void scalarWrites_data();
    void scalarWrites();
    void emptyWrites();
    void scalarWriteKeepsCommentsAndChildren();
    void duplicateElements();
    void maps();
    void mapBinRoundTrip();
    void mapBinFromFile();
    void findAddNode();
    void childProtocol();
    void cloneAndAsString();
    void invokableValue();
    void nullNode();
};

void TstZvConfigNode::keyLookup_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "<r><a>1</a></r>" << QByteArray("a") << "1";
    QTest::newRow("case differs") << "<r><A>1</A></r>" << QByteArray("a") << "default";
    QTest::newRow("two levels down") << "<r><x><a>1</a></x></r>" << QByteArray("a") << "default";
    // The nested 0 is passed over although it comes first in the text; of the two direct children
    // the earlier one wins.
    QTest::newRow("first direct child wins") << "<r><x><a>0</a></x><a>1</a><a>2</a></r>" << QByteArray("a") << "1";
    QTest::newRow("comments and text skipped") << "<r>t<!--a--><a>v</a></r>" << QByteArray("a") << "v";
    // The pieces are joined in document order: "x" from text, "<y>" from CDATA and "z" from the
    // nested element.
    QTest::newRow("text and CDATA concatenated")
        << "<r><a>x<![CDATA[<y>]]><b>z</b></a></r>" << QByteArray("a") << "x<y>z";
    // For strings, an element that is present but empty gives an empty text; the default is only
    // for an absent element.
    QTest::newRow("empty element") << "<r><a/></r>" << QByteArray("a") << "";
}

void TstZvConfigNode::keyLookup()
{
    QFETCH(QString, xml);
    QFETCH(QByteArray, key);
    QFETCH(QString, expected);
    Fixture f(xml);
    // The default is a word that no row stores, so falling back cannot be mistaken for a value
    // that was read.
    QCOMPARE(f.node->readValueString(key, QStringLiteral("default")), expected);
}

// type: int, uint, float, color, date, datetime, variant, bytearray.
// A missing or empty element gives the default for every type.
void TstZvConfigNode::scalarReads_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QVariant>("def");
    QTest::addColumn<QVariant>("expected");

    const QString a = QStringLiteral("<r><a>%1</a></r>");
    const QString missing = QStringLiteral("<r><b>7</b></r>");
    QTest::newRow("int") << "int" << a.arg("-5") << QVariant(9) << QVariant(-5);
    // Text that cannot be converted gives 0, not the default of 9. The default stands for "nothing
    // stored", so callers cannot use it to detect bad input.
    QTest::newRow("int trailing junk") << "int" << a.arg("12abc") << QVariant(9) << QVariant(0);
    // One above the largest 32-bit int, 2147483647. The value is neither clamped nor wrapped but
    // reads as 0.
    QTest::newRow("int overflow") << "int" << a.arg("2147483648") << QVariant(9) << QVariant(0);
    QTest::newRow("int empty") << "int" << a.arg("") << QVariant(9) << QVariant(9);
    QTest::newRow("int missing") << "int" << missing << QVariant(9) << QVariant(9);
    QTest::newRow("uint max") << "uint" << a.arg("4294967295") << QVariant(1u) << QVariant(4294967295u);
    // One above the largest 32-bit unsigned value. Like the negative number in the next row, it
    // gives 0 instead of wrapping round.
    QTest::newRow("uint overflow") << "uint" << a.arg("4294967296") << QVariant(1u) << QVariant(0u);
    QTest::newRow("uint negative") << "uint" << a.arg("-1") << QVariant(1u) << QVariant(0u);
    QTest::newRow("uint empty") << "uint" << a.arg("") << QVariant(1u) << QVariant(1u);
    QTest::newRow("float") << "float" << a.arg("0.5") << QVariant(2.0) << QVariant(0.5);
    QTest::newRow("float exponent") << "float" << a.arg("1.23457e+06") << QVariant(2.0) << QVariant(1234570.0);
    QTest::newRow("float junk") << "float" << a.arg("abc") << QVariant(2.0) << QVariant(0.0);
    QTest::newRow("float empty") << "float" << a.arg("") << QVariant(2.0) << QVariant(2.0);
    QTest::newRow("float missing") << "float" << missing << QVariant(2.0) << QVariant(2.0);
    const QColor blue(Qt::blue);
    // Expected from two notations: "#ff0000,128" has a decimal alpha after the comma, while
    // "#80ff0000" has it first in hex, 0x80 being 128.
    QColor red128(255, 0, 0, 128);
    QTest::newRow("color hex") << "color" << a.arg("#ff0000") << QVariant(blue) << QVariant(QColor(Qt::red));
    QTest::newRow("color with alpha") << "color" << a.arg("#ff0000,128") << QVariant(blue) << QVariant(red128);
    QTest::newRow("color argb hex") << "color" << a.arg("#80ff0000") << QVariant(blue) << QVariant(red128);
    QTest::newRow("color svg name") << "color" << a.arg("red") << QVariant(blue) << QVariant(QColor(Qt::red));
    // "none" stands for an invalid colour and does not fall back to the blue default. Unknown
    // names also end up invalid.
    QTest::newRow("color none") << "color" << a.arg("none") << QVariant(blue) << QVariant(QColor());
    QTest::newRow("color None is a bad name") << "color" << a.arg("None") << QVariant(blue) << QVariant(QColor());
    QTest::newRow("color bad name") << "color" << a.arg("notacolour") << QVariant(blue) << QVariant(QColor());
    // The colour part is kept and the unreadable alpha becomes 0, giving a valid but fully
    // transparent red.
    QTest::newRow("color bad alpha") << "color" << a.arg("#ff0000,x") << QVariant(blue)
                                     << QVariant(QColor(255, 0, 0, 0));
    QTest::newRow("color empty") << "color" << a.arg("") << QVariant(blue) << QVariant(blue);
    const QDate day(2001, 2, 3);
    QTest::newRow("date") << "date" << a.arg("2024-02-29") << QVariant(day) << QVariant(QDate(2024, 2, 29));
    // Only the year-month-day form is understood. Other text gives an invalid date, not the
    // default.
    QTest::newRow("date junk") << "date" << a.arg("29.02.2024") << QVariant(day) << QVariant(QDate());
    QTest::newRow("date empty") << "date" << a.arg("") << QVariant(day) << QVariant(day);
    const QDateTime when(day, QTime(4, 5, 6));
    QTest::newRow("datetime") << "datetime" << a.arg("2024-02-29T10:11:12") << QVariant(when)
                              << QVariant(QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12)));
    QTest::newRow("datetime missing") << "datetime" << missing << QVariant(when) << QVariant(when);
    // The stored text carries no type, so the result is a string even though the default is an
    // int.
    QTest::newRow("variant is text") << "variant" << a.arg("42") << QVariant(1) << QVariant(QStringLiteral("42"));
    QTest::newRow("variant empty") << "variant" << a.arg("") << QVariant(1) << QVariant(1);
    QTest::newRow("bytes") << "bytearray" << a.arg("keyword") << QVariant(QByteArray("d"))
                           << QVariant(QByteArray("keyword"));
    // Byte arrays differ from the other types in this table: an element that is present but empty
    // gives an empty array, and only an absent one gives the default.
    QTest::newRow("bytes empty element") << "bytearray" << a.arg("") << QVariant(QByteArray("d"))
                                         << QVariant(QByteArray());
    QTest::newRow("bytes missing") << "bytearray" << missing << QVariant(QByteArray("d")) << QVariant(QByteArray("d"));
}

void TstZvConfigNode::scalarReads()
{
    QFETCH(QString, type);
    QFETCH(QString, xml);
    QFETCH(QVariant, def);
    QFETCH(QVariant, expected);
    Fixture f(xml);
    // The const reference makes the compiler check that the read functions can be called on a
    // const node.
    const ZvConfigNode &n = *f.node;
    if (type == "int") {
        QCOMPARE(n.readValueInteger("a", def.toInt()), expected.toInt());
    } else if (type == "uint") {
        QCOMPARE(n.readValueUInteger("a", def.toUInt()), expected.toUInt());
    } else if (type == "float") {
        QCOMPARE(n.readValueFloat("a", def.toDouble()), expected.toDouble());
    } else if (type == "color") {
        const QColor c = n.readValueColor("a", def.value<QColor>());
        const QColor e = expected.value<QColor>();
        // Validity is compared first, then the 8-bit channels. QColor's own equality also looks at
        // the colour model and its finer components, which may differ for the same visible colour.
        QCOMPARE(c.isValid(), e.isValid());
        if (e.isValid())
            QCOMPARE(c.rgba(), e.rgba());
    } else if (type == "date") {
        QCOMPARE(n.readValueDate("a", def.toDate()), expected.toDate());
    } else if (type == "datetime") {
        QCOMPARE(n.readValueDateTime("a", def.toDateTime()), expected.toDateTime());
    } else if (type == "variant") {
        const QVariant v = n.readValueVariant("a", def);
        // Checked separately because QVariant equality may convert between numeric types and so
        // hide a wrong type.
        QCOMPARE(v.metaType(), expected.metaType());
        QCOMPARE(v, expected);
    } else if (type == "bytearray") {
        QCOMPARE(n.readValueByteArray("a", def.toByteArray()), expected.toByteArray());
    } else {
        // Makes a mistyped type name in the table fail instead of passing without a check.
        QFAIL("unknown type");
    }
}

void TstZvConfigNode::scalarWrites_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text"); // expected text of the element; null: no element

    QTest::newRow("string") << QVariant(QStringLiteral("a b")) << "a b";
    QTest::newRow("int negative") << QVariant(-5) << "-5";
    QTest::newRow("uint") << QVariant(4294967295u) << "4294967295";
    QTest::newRow("float half") << QVariant(0.5) << "0.5";
    QTest::newRow("float tenth") << QVariant(0.1) << "0.1";
    // Six significant digits are kept, so this value loses precision: 1234567 is written as
    // 1.23457e+06, which reads back as 1234570.
    QTest::newRow("float six digits") << QVariant(1234567.0) << "1.23457e+06";
    // Full opacity is left out; the next row shows alpha appended as a decimal number.
    QTest::newRow("color opaque") << QVariant(QColor(Qt::red)) << "#ff0000";
    QTest::newRow("color alpha") << QVariant(QColor(255, 0, 0, 128)) << "#ff0000,128";
    // Written as a word and not skipped, so that an invalid colour reads back as invalid instead
    // of as the caller's default.
    QTest::newRow("color invalid") << QVariant(QColor()) << "none";
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "2024-02-29";
    // A null expected text means that no element may appear, since an invalid date is not stored
    // under a new key.
    QTest::newRow("date invalid") << QVariant(QDate()) << QString();
    // The 345 milliseconds are dropped, so a time read back can be earlier than the one written.
    QTest::newRow("datetime to the second")
        << QVariant(QDateTime(QDate(2024, 2, 29), QTime(10, 11, 12, 345))) << "2024-02-29T10:11:12";
    QTest::newRow("datetime invalid") << QVariant(QDateTime()) << QString();
    QTest::newRow("bytes") << QVariant(QByteArray("keyword")) << "keyword";
    // The bool is wrapped in a list only to steer the switch in scalarWrites() to
    // writeValueVariant(), which receives the first list item.
    QTest::newRow("variant bool") << QVariant::fromValue(QVariantList{ true }) << "true";
}

void TstZvConfigNode::scalarWrites()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    Fixture f(QStringLiteral("<r><first/></r>"));
    ZvConfigNode &n = *f.node;
    // The type held by the variant selects the write function, so a new row needs a type that has
    // a case here.
    switch (value.typeId()) {
    case QMetaType::QString: n.writeValueString("k", value.toString()); break;
    case QMetaType::Int: n.writeValueInteger("k", value.toInt()); break;
    case QMetaType::UInt: n.writeValueUInteger("k", value.toUInt()); break;
    case QMetaType::Double: n.writeValueFloat("k", value.toDouble()); break;
    case QMetaType::QColor: n.writeValueColor("k", value.value<QColor>()); break;
    case QMetaType::QDate: n.writeValueDate("k", value.toDate()); break;
    case QMetaType::QDateTime: n.writeValueDateTime("k", value.toDateTime()); break;
    case QMetaType::QByteArray: n.writeValueByteArray("k", value.toByteArray()); break;
    case QMetaType::QVariantList: n.writeValueVariant("k", value.toList().first()); break;
    default: QFAIL("unknown type");
    }
    // isNull() and not isEmpty(), because a null string marks "no element" while an empty one
    // would mean an element without text.
    if (text.isNull()) {
        QCOMPARE(childList(f.doc.documentElement()), QStringList{ "first=" });
    } else {
        // New keys go after every existing child.
        QCOMPARE(childList(f.doc.documentElement()), (QStringList{ "first=", "k=" + text }));
    }
}

void TstZvConfigNode::emptyWrites()
{
    Fixture f(QStringLiteral("<r><a>5</a></r>"));
    ZvConfigNode &n = *f.node;
    // Writing an empty text under an absent key creates nothing, so later reads still give the
    // caller's default.
    n.writeValueString("b", QString());
    n.writeValueDate("c", QDate());
    QCOMPARE(f.xml(), QStringLiteral("<r><a>5</a></r>"));
    QCOMPARE(n.readValueString("b", "def"), QStringLiteral("def"));

    // For an existing element the same write removes the text and keeps the element. Strings then
    // read as empty, while the numeric, colour and variant reads below return their defaults.
    n.writeValueString("a", QString());
    QCOMPARE(n.readValueString("a", "def"), QString(""));
    QCOMPARE(n.readValueInteger("a", 7), 7);
    QCOMPARE(n.readValueFloat("a", 1.5), 1.5);
    QCOMPARE(n.readValueColor("a", Qt::green), QColor(Qt::green));
    QCOMPARE(n.readValueVariant("a", 3), QVariant(3));

    // An element without children gets a text node, so later writes find it.
    n.writeValueInteger("a", 8);
    QCOMPARE(n.readValueInteger("a", 0), 8);
    // Still one element: the write filled the emptied one and did not append a second.
    QCOMPARE(f.doc.documentElement().elementsByTagName("a").count(), 1);
}

void TstZvConfigNode::scalarWriteKeepsCommentsAndChildren()
{
    // In a, the old text and the CDATA section are replaced by one text that stays behind sub. In
    // b, which has no text yet, the new text goes in front of the comment. Line breaks are removed
    // before comparing, since QDom can write one after a comment even without indentation.
    Fixture f(QStringLiteral("<r><a><!--note--><sub>s</sub>old<![CDATA[more]]></a>"
                             "<b><!--only a comment--></b><c>1</c></r>"));
    ZvConfigNode &n = *f.node;
    n.writeValueString("a", QStringLiteral("new"));
    n.writeValueInteger("b", 3);
    // The element keeps its place; comments and child elements survive.
    QCOMPARE(f.xml().remove(QLatin1Char('\n')), QStringLiteral("<r><a><!--note--><sub>s</sub>new</a>"
                                                               "<b>3<!--only a comment--></b><c>1</c></r>"));
    QCOMPARE(n.readValueInteger("b", 0), 3);
}

void TstZvConfigNode::duplicateElements()
{
    // Each block parses this text afresh because the writes change the document. The two k and two
    // m elements are separated to show that repeats need not be adjacent.
    const QString xml = QStringLiteral("<r><k>one</k><m><value id=\"x\">1</value><value id=\"y\">1</value></m>"
                                       "<other/><k>two</k><m><value id=\"y\">2</value></m></r>");
    {
        Fixture f(xml);
        ZvConfigNode &n = *f.node;
        QCOMPARE(n.readValueString("k", QString()), QStringLiteral("one"));
        QCOMPARE(n.readValueStringList("k", {}), (QStringList{ "one", "two" }));
        // Repeated maps are merged in document order and later entries win: y is 1 in the first
        // element and 2 in the second, so 2 remains.
        const QVariantMap merged{ { "x", "1" }, { "y", "2" } };
        QCOMPARE(n.readValueMap("m"), merged);

        // A single-value write touches only the first of the repeated elements, matching what a
        // single-value read returns.
        n.writeValueString("k", QStringLiteral("uno"));
        QCOMPARE(n.readValueStringList("k", {}), (QStringList{ "uno", "two" }));
    }
    {
        Fixture f(xml);
        ZvConfigNode &n = *f.node;
        // The empty string in the middle gets its own element, so the list keeps its length and
        // positions.
        n.writeValueStringList("k", { "a", "", "b" });
        QCOMPARE(n.readValueStringList("k", {}), (QStringList{ "a", "", "b" }));
        // An empty list removes every k element. It therefore cannot be told from a list that was
        // never written, and the default is returned.
        n.writeValueStringList("k", {});
        QCOMPARE(n.readValueStringList("k", { "def" }), QStringList{ "def" });
        QVERIFY(f.doc.documentElement().firstChildElement("k").isNull());
    }
    {
        // Every earlier map element goes, so nothing stale merges into the next read.
        Fixture f(xml);
        ZvConfigNode &n = *f.node;
        // Both old m elements are dropped and the new one is placed last, so a map write does not
        // keep the element's position.
        n.writeValueMap("m", { { "z", 3 } });
        QCOMPARE(n.readValueMap("m"), (QVariantMap{ { "z", "3" } }));
        QCOMPARE(childList(f.doc.documentElement()), (QStringList{ "k=one", "other=", "k=two", "m=3" }));
    }
}

void TstZvConfigNode::maps()
{
    Fixture f(QStringLiteral("<r><m><value>no id</value><value id=\"\">empty id</value>"
                             "<Value id=\"a\">wrong tag</Value><value id=\"b\">ok</value></m></r>"));
    ZvConfigNode &n = *f.node;
    const QVariantMap read = n.readValueMap("m");
    // An entry needs the exact tag "value" and a non-empty id; the three others are ignored.
    QCOMPARE(read, (QVariantMap{ { "b", "ok" } }));
    QCOMPARE(read.value("b").metaType(), QMetaType::fromType<QString>());
    QVERIFY(n.readValueMap("missing").isEmpty());

    // QVariantMap is sorted by key and compares by character code, so "B" comes before "a" and "b"
    // whatever the order here. The empty string still gets an entry.
    n.writeValueMap("m", { { "b", 2.5 }, { "B", true }, { "a", QString() } });
    const QDomElement m = f.doc.documentElement().firstChildElement("m");
    QStringList written;
    for (QDomElement v = m.firstChildElement(); !v.isNull(); v = v.nextSiblingElement())
        written << v.tagName() + ":" + v.attribute("id") + "=" + v.text();
    QCOMPARE(written, (QStringList{ "value:B=true", "value:a=", "value:b=2.5" }));

    n.writeValueMap("m", {});
    // An empty map keeps its bare element, whereas an empty string list removes its elements.
    QCOMPARE(f.xml(), QStringLiteral("<r><m/></r>"));
    QVERIFY(n.readValueMap("m").isEmpty());
}

void TstZvConfigNode::mapBinRoundTrip()
{
    Fixture f(QStringLiteral("<r/>"));
    ZvConfigNode &n = *f.node;
    // Unlike writeValueMap(), which turns values into text, the binary form must bring back each
    // type. The byte array is given an explicit length because its first byte is zero and would
    // otherwise end the literal.
    const QVariantMap in{
        { "bool", true },
        { "int", -7 },
        { "double", 0.125 },
        { "string", QStringLiteral("h\u00e9llo") },
        { "bytes", QByteArray("\x00\xff", 2) },
        { "list", QStringList{ "a", "b" } },
        { "date", QDate(2020, 1, 2) },
        { "color", QColor(1, 2, 3, 4) },
        { "size", QSize(3, 4) },
        { "invalid", QVariant() },
    };
    n.writeValueMapBin("bin", in);
    const QVariantMap out = n.readValueMapBin("bin");
    // Keys are compared first, because value() returns an invalid variant for an absent key and
    // the loss of the "invalid" entry would go unnoticed.
    QCOMPARE(out.keys(), in.keys());
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        QCOMPARE(out.value(it.key()).metaType(), it.value().metaType());
        QCOMPARE(out.value(it.key()), it.value());
    }
    // Format pin: the integer 42 in the Qt 6.0 data-stream form.
    n.writeValueMapBin("pin", { { "n", 42 } });
    // Comparing the stored text catches a format change that a round trip would miss, since writer
    // and reader would change together.
    QCOMPARE(n.readValueString("pin", QString()), QStringLiteral("AAAAAgAAAAAq"));
}

void TstZvConfigNode::mapBinFromFile()
{
    // ZV_TEST_SOURCE_DIR must expand to a string literal, as it is joined to the path at compile
    // time.
    QFile file(QStringLiteral(ZV_TEST_SOURCE_DIR "/data/mapbin.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(&file)));
    ZvConfigNode n(doc.documentElement());
    const QVariantMap map = n.readValueMapBin("settings");
    // Two readable entries and the seven listed below: a bad entry neither disappears nor stops
    // the others from being read.
    QCOMPARE(map.size(), 9);
    QCOMPARE(map.value("count"), QVariant(42));
    QCOMPARE(map.value("name"), QVariant(QStringLiteral("hi")));
    // Damaged, oversized or foreign entries are kept as invalid values.
    for (const char *id : { "hugelist", "hugestrings", "hugestring", "usertype", "truncated", "garbage", "empty" }) {
        // Presence is checked before validity because value() would also return an invalid variant
        // for an absent key. The id is passed as the message to name the failing entry.
        QVERIFY2(map.contains(id), id);
        QVERIFY2(!map.value(id).isValid(), id);
    }
}

void TstZvConfigNode::findAddNode()
{
    Fixture f(QStringLiteral("<r><a>1</a></r>"));
    const QDomNode added = f.node->findAddNode("b");
    QCOMPARE(childList(f.doc.documentElement()), (QStringList{ "a=1", "b=" }));
    // QDomNode equality means the same underlying node, so this proves that the second call found
    // the element and did not make another.
    QCOMPARE(f.node->findAddNode("b"), added);
    QCOMPARE(f.node->findAddNode("a"), f.doc.documentElement().firstChild());
    QCOMPARE(childList(f.doc.documentElement()).size(), 2);
}

void TstZvConfigNode::childProtocol()
{
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(QStringLiteral("<r><item>1</item><x/><item>2</item></r>"))));
    QPointer<CountingChild> firstItem;
    {
        Holder h(doc.documentElement());
        QCOMPARE(h.createCalls, 1);
        QCOMPARE(h.items.size(), 2);
        QVERIFY(h.single);
        // Two items plus the single child.
        QCOMPARE(CountingChild::alive, 3);
        // "single" was missing: created empty, as the last child.
        QCOMPARE(doc.documentElement().lastChild().nodeName(), QStringLiteral("single"));

        // The DOM changed behind the typed children: rebuild from it.
        doc.documentElement().appendChild(doc.createElement("item"));
        // The appended item is unknown to the holder until this call, which deletes the typed
        // children and creates them again.
        h.updateCfgChilds();
        QCOMPARE(h.createCalls, 2);
        QCOMPARE(h.items.size(), 3);
        // Three items plus the single child. If the old three had not been deleted, the count
        // would be 7.
        QCOMPARE(CountingChild::alive, 4);
        // The rebuild found the element added by the first pass and reused it.
        QCOMPARE(doc.documentElement().elementsByTagName("single").count(), 1);
    }
    QCOMPARE(CountingChild::alive, 0);
    // Deleting node objects never removes their elements.
    QCOMPARE(doc.documentElement().elementsByTagName("item").count(), 3);
    QCOMPARE(doc.documentElement().elementsByTagName("single").count(), 1);

    ZvConfigNode *plain = new ZvConfigNode(doc.documentElement().firstChild());
    QVERIFY(!plain->parent());
    delete plain;
    QCOMPARE(doc.documentElement().firstChild().nodeName(), QStringLiteral("item"));
}

void TstZvConfigNode::cloneAndAsString()
{
    QDomDocument doc;
    QVERIFY(bool(doc.setContent(QStringLiteral("<r><e><a>1</a><b><c>x</c></b></e></r>"))));
    // Building the holder on e also adds an empty single element to it, which is why that element
    // appears in the text compared at the end.
    Holder h(doc.documentElement().firstChild());
    QScopedPointer<ZvConfigNode> copy(h.clone());
    // The copy of a Holder is a plain ZvConfigNode, so it has no typed children.
    QCOMPARE(copy->metaObject(), &ZvConfigNode::staticMetaObject);
    QVERIFY(!copy->parent());
    // The copied element has no parent, so it is not part of the tree, though it still belongs to
    // the same document.
    QVERIFY(copy->node.parentNode().isNull());
    QCOMPARE(copy->node.ownerDocument(), doc);
    QCOMPARE(copy->readValueInteger("a", 0), 1);

    // The copy is deep: writing to it leaves the original's value at 1.
    copy->writeValueInteger("a", 2);
    QCOMPARE(h.readValueInteger("a", 0), 1);

    // QDomNode::save indents the top element by one level too.
    QCOMPARE(h.asString(), QStringLiteral("  <e>\n    <a>1</a>\n    <b>\n      <c>x</c>\n    </b>\n"
                                          "    <single/>\n  </e>\n"));
}

void TstZvConfigNode::invokableValue()
{
    Fixture f(QStringLiteral("<r><title>Hello</title></r>"));
    QString result;
    // The method is looked up by name and argument type at run time, so both the QString and the
    // QByteArray overload are called this way.
    QVERIFY(QMetaObject::invokeMethod(f.node.data(), "value", Q_RETURN_ARG(QString, result),
                                      Q_ARG(QString, QStringLiteral("title"))));
    QCOMPARE(result, QStringLiteral("Hello"));
    QVERIFY(QMetaObject::invokeMethod(f.node.data(), "value", Q_RETURN_ARG(QString, result),
                                      Q_ARG(QByteArray, QByteArray("missing"))));
    // result still held "Hello" from the first call, so this shows that a missing key overwrites
    // it with an empty string.
    QCOMPARE(result, QString());
    const QMetaObject *mo = f.node->metaObject();
    QVERIFY(mo->indexOfMethod("value(QString)") >= 0);
    QVERIFY(mo->indexOfMethod("value(QByteArray)") >= 0);
    QCOMPARE(mo->className(), "ZvConfigNode");
}

void TstZvConfigNode::nullNode()
{
    // Braces are needed: with parentheses the line would declare a function instead of an object.
    ZvConfigNode n{ QDomNode() };
    QCOMPARE(n.readValueString("a", "d"), QStringLiteral("d"));
    QCOMPARE(n.readValueInteger("a", 4), 4);
    QCOMPARE(n.readValueStringList("a", { "d" }), QStringList{ "d" });
    QVERIFY(n.readValueMap("a").isEmpty());
    // With no element to write to, the writes have no effect, and the final read still returns its
    // default.
    n.writeValueString("a", "x");
    n.writeValueStringList("a", { "x" });
    n.writeValueMap("a", { { "x", 1 } });
    // Nothing can be added below a null node, so callers of findAddNode() may get a null node
    // back.
    QVERIFY(n.findAddNode("a").isNull());
    QCOMPARE(n.readValueString("a", "d"), QStringLiteral("d"));
}

// No GUI application is started; the QColor values used here are plain data and do not need one.
QTEST_GUILESS_MAIN(TstZvConfigNode)
#include "tst_zvconfignode.moc"
