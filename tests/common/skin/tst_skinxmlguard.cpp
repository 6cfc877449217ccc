// The nesting guard over skin XML: a text is refused exactly when its elements nest deeper than
// the limit, whatever hides tags from a light scan (comments, CDATA, quoted values, processing
// instructions, a DOCTYPE), and a refusal says where.
#include "skin/skinxmlguard.h"

#include <QXmlStreamReader>
#include <QtTest>

class TestSkinXmlGuard : public QObject
{
    Q_OBJECT

private slots:
    void refusesPastTheLimitOnly_data();
    void refusesPastTheLimitOnly();
};

namespace {

// The depth a full reader sees.
int readerDepth(const QString &text)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    int deepest = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            deepest = std::max(deepest, ++depth);
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return deepest;
}

} // namespace

void TestSkinXmlGuard::refusesPastTheLimitOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("depth");
    QTest::newRow("nested") << QStringLiteral("<a><b><c>t</c></b></a>") << 3;
    QTest::newRow("self-closing siblings") << QStringLiteral("<a><b/><b /><b x='1'/></a>") << 2;
    QTest::newRow("comment with tags") << QStringLiteral("<a><!-- <b><c><d> --><b/></a>") << 2;
    QTest::newRow("cdata with tags") << QStringLiteral("<a><![CDATA[<b><c><d>]]><b/></a>") << 2;
    QTest::newRow("quoted > and />") << QStringLiteral("<a t=\"x/>y\"><b t='>'><c/></b></a>") << 3;
    QTest::newRow("processing instruction") << QStringLiteral("<?xml version='1.0'?><?p <q><r> ?><a><b/></a>") << 2;
    QTest::newRow("doctype") << QStringLiteral("<!DOCTYPE a><a><b><c/></b></a>") << 3;
    QTest::newRow("end tag with space") << QStringLiteral("<a><b></b ><b><c/></b></a>") << 3;
}

void TestSkinXmlGuard::refusesPastTheLimitOnly()
{
    QFETCH(QString, text);
    QFETCH(int, depth);
    QCOMPARE(readerDepth(text), depth);

    QString error;
    int line = 0;
    int column = 0;
    QVERIFY(SkinXmlGuard::check(text, depth, &error, &line, &column));
    QVERIFY(error.isEmpty());

    QVERIFY(!SkinXmlGuard::check(text, depth - 1, &error, &line, &column));
    QCOMPARE(error, QStringLiteral("elements nested deeper than %1 levels").arg(depth - 1));
    QCOMPARE(line, 1);
    QVERIFY(column > 0);
}

QTEST_GUILESS_MAIN(TestSkinXmlGuard)

#include "tst_skinxmlguard.moc"
