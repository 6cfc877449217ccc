/*
 * Checks that zvSortXmlAttributes() puts the attributes in each start tag into name order while
 * all other text keeps its bytes. A table of texts runs through both the QString and the UTF-8
 * overload, and a separate slot checks that sorted input comes back without a copy.
 */
#include "text/zvxmlattributeorder.h"

#include <QtTest>

class TstZvXmlAttributeOrder : public QObject
{
    Q_OBJECT
private slots:
    void sorts_data();
    void sorts();
    void sortedTextIsShared();
};

void TstZvXmlAttributeOrder::sorts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << "<?xml version=\"1.0\"?>\n<r version=\"4\" rev=\"12\">\n <a/>\n</r>\n"
                          << "<?xml version=\"1.0\"?>\n<r rev=\"12\" version=\"4\">\n <a/>\n</r>\n";
    QTest::newRow("self-closing, nested") << "<a z=\"1\" b=\"2\"><b y=\"x\" x=\"y\"/></a>"
                                          << "<a b=\"2\" z=\"1\"><b x=\"y\" y=\"x\"/></a>";
    // Quoted values may hold spaces, "/", ">" and "=", so the end of a tag or attribute cannot be
    // found without tracking the quotes.
    QTest::newRow("values with markup characters") << "<a q=\"a b/c>d='e'\" p=\"&quot;\"/>"
                                                   << "<a p=\"&quot;\" q=\"a b/c>d='e'\"/>";
    // A name sorts before a longer one that begins with it: "a" comes before "ab".
    QTest::newRow("prefix names") << "<a ab=\"1\" a=\"2\" b:c=\"3\"/>"
                                  << "<a a=\"2\" ab=\"1\" b:c=\"3\"/>";
    // White space before the first attribute stays, but a single space separates the sorted ones.
    QTest::newRow("line breaks between attributes") << "<a\n  b=\"1\"\n  a=\"2\">t</a>"
                                                    << "<a\n  a=\"2\" b=\"1\">t</a>";
    QTest::newRow("comment, CDATA and instruction untouched")
        << "<!-- <x b=\"1\" a=\"2\"> --><r><![CDATA[<y d=\"1\" c=\"2\">]]><?pi <z f=\"1\" e=\"2\"?></r>"
        << "<!-- <x b=\"1\" a=\"2\"> --><r><![CDATA[<y d=\"1\" c=\"2\">]]><?pi <z f=\"1\" e=\"2\"?></r>";
    QTest::newRow("text and end tags untouched") << "<r>a &lt; b=\"2\" a=\"1\"</r>"
                                                 << "<r>a &lt; b=\"2\" a=\"1\"</r>";
    QTest::newRow("non-ASCII") << "<r \u00e9=\"\u00fc\" a=\"\u00df\"/>"
                               << "<r a=\"\u00df\" \u00e9=\"\u00fc\"/>";
    QTest::newRow("not the DOM's form is left as it is") << "<r b='1' a='2'/>"
                                                         << "<r b='1' a='2'/>";
    // A tag that never closes is returned unchanged, not partly sorted.
    QTest::newRow("cut off") << "<r b=\"1\" a=\"2"
                             << "<r b=\"1\" a=\"2";
    QTest::newRow("empty") << QString() << QString();
}

void TstZvXmlAttributeOrder::sorts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(zvSortXmlAttributes(text), expected);
    // UTF-8 text gets the same order: every delimiter is ASCII.
    QCOMPARE(QString::fromUtf8(zvSortXmlAttributes(text.toUtf8())), expected);
}

void TstZvXmlAttributeOrder::sortedTextIsShared()
{
    // The common case costs no copy.
    const QString text = QString::fromLatin1("<r a=\"1\" b=\"2\"><c/></r>");
    // isSharedWith() compares the data, not the characters, so an equal but newly built string
    // would fail here.
    QVERIFY(zvSortXmlAttributes(text).isSharedWith(text));
}

QTEST_APPLESS_MAIN(TstZvXmlAttributeOrder)
#include "tst_zvxmlattributeorder.moc"
