/*
 * Runs the same XML through Qt's DOM and through ZvXmlTree and requires equal results, so the DOM
 * is the reference for writing, for error positions and for edits made through ZvConfigNode.
 * Attributes are sorted on the DOM's side before documents are compared, since the two keep them
 * in different order. The remaining tests cover the depth limit, texts that must survive their
 * tree and nesting too deep for recursion. Each test builds its own trees, so no state passes
 * between them.
 */
#include "config/zvconfignode.h"
#include "config/zvxmltree.h"
#include "text/zvxmlattributeorder.h"

#include <QDomDocument>
#include <QTextStream>
#include <QtTest>

namespace {

// What the DOM writes of the document, attributes sorted as saved files have them.
QByteArray domWritten(const QString &xml, int indent)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return QByteArrayLiteral("not XML");
    return zvSortXmlAttributes(doc.toByteArray(indent));
}

QString domText(const QString &xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        return QStringLiteral("not XML");
    QString text;
    QTextStream stream(&text);
    // Saves the root element rather than the document, to match ZvXmlTree::write, which is also
    // handed a root node. With an indent of -1 Qt adds no line breaks.
    doc.documentElement().save(stream, -1);
    stream.flush();
    return text;
}

} // namespace

// Qt Test runs the private slots in declared order. A slot ending in _data fills the table for its
// namesake, which then runs once per row.
class TstZvXmlTree : public QObject
{
    Q_OBJECT
private slots:
    void writtenAsTheDomWrites_data();
    void writtenAsTheDomWrites();
    void nodeWritesAsOverTheDom_data();
    void nodeWritesAsOverTheDom();
    void faultsReported();
    void depthLimitEndsTheRead_data();
    void depthLimitEndsTheRead();
    void textsOutliveTheTree();
    void deepTreeWritten();
};

void TstZvXmlTree::writtenAsTheDomWrites_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("keys") << "<skin><width>640</width><elements><element><id>a</id></element></elements></skin>";
    QTest::newRow("empty elements") << "<skin><a/><b></b><c><d/></c></skin>";
    QTest::newRow("spaces between elements") << "<skin>\n  <a>1</a>\n\t<b> </b>\n</skin>";
    // The end mark of a CDATA section may not stand raw in text, and a raw carriage return would
    // be read back as a newline, so both need escaping.
    QTest::newRow("text specials") << "<s><t>a &lt; b &amp; c &gt; d \" ' ]]&gt; e</t><u>x&#xd;y\nz\tw</u></s>";
    QTest::newRow("attribute specials") << "<s a=\"&lt;&amp;&gt;&quot;'\" b=\"x&#xa;y&#x9;z&#xd;w\"/>";
    QTest::newRow("attributes unsorted") << "<s zeta=\"1\" alpha=\"2\" Beta=\"3\" b=\"4\"><k z=\"1\" a=\"2\">v</k></s>";
    QTest::newRow("cdata") << "<s><a><![CDATA[<b>&]]></a><b>x<![CDATA[y]]>z</b><c><![CDATA[  ]]></c></s>";
    QTest::newRow("comments") << "<s><!--top--><a>1<!--in-->2</a><!--end--><b><!----></b></s>";
    QTest::newRow("instructions") << "<s><?app do this?><a>1</a></s>";
    QTest::newRow("mixed content") << "<s><a>text<b>bold</b>tail</a><c><d>1</d>after<e/></c></s>";
    QTest::newRow("prefixes") << "<s xmlns:x=\"urn:x\"><x:a x:b=\"1\">2</x:a></s>";
    QTest::newRow("unicode") << QString::fromUtf8("<s é=\"ü\"><t>日本 😀</t></s>");
    QTest::newRow("deep") << "<a><b><c><d><e>1</e></d></c><f/></b></a>";
}

void TstZvXmlTree::writtenAsTheDomWrites()
{
    QFETCH(QString, xml);
    ZvXmlTree tree;
    QVERIFY(tree.parse(xml));
    QCOMPARE(tree.toByteArray(2), domWritten(xml, 2));
    QCOMPARE(tree.toByteArray(1), domWritten(xml, 1));
    QString line;
    ZvXmlTree::write(tree.root(), &line, 0, -1);
    // On one line the DOM keeps its own attribute order.
    QCOMPARE(zvSortXmlAttributes(line), zvSortXmlAttributes(domText(xml)));
    // What one tree writes another reads back the same.
    ZvXmlTree again;
    QVERIFY(again.parse(QString::fromUtf8(tree.toByteArray(2))));
    QCOMPARE(again.toByteArray(2), tree.toByteArray(2));
    // The fragment is read by a tree that already holds a document. What is written from it must
    // equal its input exactly, attribute order included, unlike the DOM comparison above.
    ZvXmlNode *fragment = again.parseFragment(line);
    QVERIFY(fragment);
    QString fragmentLine;
    ZvXmlTree::write(fragment, &fragmentLine, 0, -1);
    QCOMPARE(fragmentLine, line);
}

// The same writes through a node over a DOM and over a tree give the same document.
void TstZvXmlTree::nodeWritesAsOverTheDom_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("empty") << "<r/>";
    // Old content in several shapes: two list values where three get written, a map entry whose id
    // is not among the new ones, an empty element, and text split by a comment.
    QTest::newRow("keys present") << "<r><s>old</s><n>1</n><l>a</l><l>b</l><m><value id=\"q\">1</value></m>"
                                     "<e></e><c>x<!--note-->y</c></r>";
    QTest::newRow("cdata key") << "<r><s><![CDATA[old]]></s></r>";
}

void TstZvXmlTree::nodeWritesAsOverTheDom()
{
    QFETCH(QString, start);
    QDomDocument doc;
    QVERIFY(doc.setContent(start));
    ZvXmlTree tree;
    QVERIFY(tree.parse(start));
    ZvConfigNode overDom(doc.documentElement());
    ZvConfigNode overTree(tree.root());
    // Both nodes get identical calls, so a difference in the documents comes from the storage
    // beneath them. Null strings, a lone space and markup characters are among the values.
    for (ZvConfigNode *node : { &overDom, &overTree }) {
        node->writeValueString("s", QStringLiteral("new <&> \"text\""));
        node->writeValueString("blank", QString());
        node->writeValueString("e", QString());
        node->writeValueString("c", QStringLiteral("z"));
        node->writeValueString("space", QStringLiteral(" "));
        node->writeValueInteger("n", 7);
        // In double arithmetic this sum is slightly more than 0.3, so the two sides agree only if
        // they write the same digits.
        node->writeValueFloat("f", 0.1 + 0.2);
        node->writeValueColor("colour", QColor(10, 20, 30, 40));
        node->writeValueStringList("l", { QStringLiteral("x"), QString(), QStringLiteral("z") });
        node->writeValueMap("m", { { QStringLiteral("b"), QStringLiteral("2") }, { QStringLiteral("a"), QString() } });
        node->writeValueMapBin("bin", { { QStringLiteral("k"), QVariant(3) } });
    }
    QCOMPARE(tree.toByteArray(2), zvSortXmlAttributes(doc.toByteArray(2)));
    // No value written above is "-", so a key that falls back to the default stands apart from one
    // holding an empty text.
    for (const QByteArray key : { "s", "blank", "e", "c", "space", "n", "f", "colour" })
        QCOMPARE(overTree.readValueString(key, QStringLiteral("-")), overDom.readValueString(key, QStringLiteral("-")));
    QCOMPARE(overTree.readValueStringList("l", {}), overDom.readValueStringList("l", {}));
    QCOMPARE(overTree.readValueMap("m"), overDom.readValueMap("m"));
    QCOMPARE(overTree.readValueMapBin("bin"), overDom.readValueMapBin("bin"));
}

void TstZvXmlTree::faultsReported()
{
    const QString broken = QStringLiteral("<s>\n<a>1</b></s>");
    QDomDocument doc;
    QString domError;
    int domLine = 0;
    int domColumn = 0;
    QVERIFY(!doc.setContent(broken, &domError, &domLine, &domColumn));
    ZvXmlTree tree;
    QString error;
    int line = 0;
    int column = 0;
    QVERIFY(!tree.parse(broken, &error, &line, &column));
    QCOMPARE(error, domError);
    QCOMPARE(line, domLine);
    QCOMPARE(column, domColumn);
    QVERIFY(!tree.root());
    QVERIFY(!tree.parse(QString(), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!tree.parseFragment(QStringLiteral("<a><b></a>")));
}

void TstZvXmlTree::depthLimitEndsTheRead_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("tooDeep");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("at the limit") << "<a><b><c/></b><d>1</d></a>" << 3 << false << 0 << 0;
    // On the second line b and c take columns 1 to 6 and the empty element d columns 7 to 10. The
    // expected position is therefore the last character of d's tag.
    QTest::newRow("one past") << "<a>\n<b><c><d/></c></b></a>" << 3 << true << 2 << 10;
    QTest::newRow("siblings counted once") << "<a><b/><b/><b/><b/></a>" << 2 << false << 0 << 0;
    // The wrong closing tag comes before c, the first element at depth 3, so this counts as a
    // syntax fault, not as too deep.
    QTest::newRow("fault before the depth") << "<a><b></x><c><d/></c></b></a>" << 2 << false << 0 << 0;
}

// A limit ends the read where the first element past it starts.
void TstZvXmlTree::depthLimitEndsTheRead()
{
    QFETCH(QString, xml);
    QFETCH(int, limit);
    QFETCH(bool, tooDeep);
    QFETCH(int, line);
    QFETCH(int, column);
    ZvXmlTree tree;
    QString error;
    int atLine = 0;
    int atColumn = 0;
    const bool parsed = tree.parse(xml, &error, &atLine, &atColumn, limit);
    QCOMPARE(tree.tooDeep(), tooDeep);
    // Too much depth is told by tooDeep() and the position alone. The read fails and leaves no
    // root, but the error text stays empty, so a caller must ask tooDeep() for the cause.
    if (tooDeep) {
        QVERIFY(!parsed);
        QVERIFY(!tree.root());
        QVERIFY(error.isEmpty());
        QCOMPARE(atLine, line);
        QCOMPARE(atColumn, column);
        return;
    }
    // Within the limit, or broken before it: as without a limit.
    ZvXmlTree unlimited;
    QString unlimitedError;
    QCOMPARE(parsed, unlimited.parse(xml, &unlimitedError));
    QCOMPARE(error, unlimitedError);
    if (parsed)
        QCOMPARE(tree.toByteArray(2), unlimited.toByteArray(2));
}

// Texts read out of a tree stay when the tree is gone, short ones and those too long for its
// store, also once a text has become a node of its own.
void TstZvXmlTree::textsOutliveTheTree()
{
    const QString longText = QStringLiteral("0123456789").repeated(4000);
    QStringList read;
    QStringList expected;
    {
        ZvXmlTree tree;
        QString xml = QStringLiteral("<r>");
        for (int i = 0; i < 3000; ++i) {
            xml += QStringLiteral("<k%1>text %1</k%1>").arg(i);
            expected.append(QStringLiteral("text %1").arg(i));
        }
        xml += QStringLiteral("<long>%1</long><mixed>a<b/>c</mixed><moved>m</moved></r>").arg(longText);
        QVERIFY(tree.parse(xml));
        ZvConfigNode record(tree.root());
        for (int i = 0; i < 3000; ++i)
            read.append(record.readValueString(QStringLiteral("k%1").arg(i).toUtf8(), QString()));
        read.append(record.readValueString("long", QString()));
        read.append(record.readValueString("mixed", QString()));
        ZvXmlNode *moved = tree.root()->child(QByteArrayLiteral("moved"));
        QVERIFY(moved);
        // The value is read only after this append, when the element holds a text followed by a
        // child, and must still be "m".
        moved->appendElement(QStringLiteral("after"));
        read.append(record.readValueString("moved", QString()));
        expected << longText << QStringLiteral("ac") << QStringLiteral("m");
    }
    // Memory the tree gave back, written over.
    ZvXmlTree other;
    // Allocating again after the first tree is destroyed makes it likely that its memory is
    // reused, so a text still pointing there would show in the comparison.
    QVERIFY(other.parse(QStringLiteral("<r>%1</r>").arg(QStringLiteral("<x>zzzzzzzzzzzz</x>").repeated(3000))));
    QCOMPARE(read, expected);
}

// Nesting far beyond what a recursive writer's stack would take.
void TstZvXmlTree::deepTreeWritten()
{
    ZvXmlTree tree;
    ZvXmlNode *e = tree.setRoot(QStringLiteral("e"));
    // The root plus 200000 appended elements give the 200001 tags counted below.
    for (int i = 0; i < 200000; ++i)
        e = e->appendElement(QStringLiteral("e"));
    e->append(tree.create(ZvXmlNode::Text, QStringLiteral("end")));
    const QByteArray written = tree.toByteArray(-1);
    QVERIFY(written.contains("<e>end</e></e>"));
    QCOMPARE(written.count("<e>"), 200001);
    QCOMPARE(written.count("</e>"), 200001);
}

// Builds a QCoreApplication, so no window system is needed. The moc include follows because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstZvXmlTree)
#include "tst_zvxmltree.moc"
