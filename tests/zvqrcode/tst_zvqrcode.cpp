/*
 * Turns texts into QR symbols as an image and as lines of characters, and checks the two forms
 * against each other, against the external reader zbarimg and at the longest text that fits. The
 * text form has one line per row of modules, so its number of line breaks gives the symbol's size,
 * from which the expected image size follows. The reader test needs ZV_ZBARIMG from the build and
 * fails when it isn't defined. Every call uses a fresh ZvQrCode, so the tests share no state.
 */
#include "zvqrcode/zvqrcode.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestZvQrCode : public QObject
{
    Q_OBJECT
private slots:
    void imageShapeAndBorder_data();
    void imageShapeAndBorder();
    void decodedByARealReader_data();
    void decodedByARealReader();
    void textFormOfTheSmallestSymbol();
    void longestTextThatFits();
};

void TestZvQrCode::imageShapeAndBorder_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("short") << QStringLiteral("a");
    QTest::newRow("address") << QStringLiteral("https://example.com/tour/index.html?start=3&lang=de");
    // Needs a much larger symbol than the other two, so the border rule is checked at another
    // size.
    QTest::newRow("long") << QString(500, QLatin1Char('z'));
}

void TestZvQrCode::imageShapeAndBorder()
{
    QFETCH(QString, text);
    const QImage image = ZvQrCode().getTextImage(text);
    const QString unicode = ZvQrCode().getTextUnicode(text);
    const int modules = unicode.count(QLatin1Char('\n'));
    // 21 modules is the side of the smallest QR symbol.
    QVERIFY(modules >= 21);
    QCOMPARE(image.format(), QImage::Format_Mono);
    // One pixel per module plus a light border of two on each side: 21 modules give 25 pixels.
    QCOMPARE(image.width(), modules + 4);
    QCOMPARE(image.height(), modules + 4);
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255)); // index 1 is white in a new mono image
    // Counts dark pixels inside the border, to be compared with the dark characters of the text
    // form at the end.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool border = x < 2 || y < 2 || x >= modules + 2 || y >= modules + 2;
            if (border)
                QVERIFY2(image.pixelIndex(x, y) == 1, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            else
                dark += image.pixelIndex(x, y) == 0;
        }
    }
    // The image shows the same modules as the text form.
    const QStringList rows = unicode.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Module (x, y) of the text lies at pixel (x + 2, y + 2). Index 0 is dark in the image and
    // U+2B1B is the dark square in the text.
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x)
            QCOMPARE(image.pixelIndex(x + 2, y + 2) == 0, rows.at(y).at(x) == QChar(0x2b1b));
    }
    QCOMPARE(unicode.count(QChar(0x2b1b)), dark);
}

void TestZvQrCode::decodedByARealReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QStringLiteral("Rundivo object movie 42");
    QTest::newRow("address with query") << QStringLiteral("https://example.com/share/index.html?view=3&zoom=1.5#top");
    // Not plain ASCII: the five characters take seven bytes in UTF-8, and the reader's bytes are
    // decoded as UTF-8 below.
    QTest::newRow("umlauts") << QStringLiteral("größe");
}

void TestZvQrCode::decodedByARealReader()
{
#ifndef ZV_ZBARIMG
    QFAIL("zbarimg was missing when the tests were configured: scripts/install-deps installs zbar-tools");
#else
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QImage image = ZvQrCode().getTextImage(text);
    const QString file = dir.filePath(QStringLiteral("code.png"));
    // A reader needs several pixels per module. The default scaling doesn't smooth, so the edges
    // stay sharp.
    QVERIFY(image.scaled(image.size() * 8).save(file));
    QProcess zbar;
    // The options leave just the decoded content, without a type prefix or statistics, and keep
    // its bytes unconverted.
    zbar.start(QStringLiteral(ZV_ZBARIMG),
               { QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), file });
    QVERIFY(zbar.waitForFinished(30000));
    QCOMPARE(zbar.exitCode(), 0);
    QString decoded = QString::fromUtf8(zbar.readAllStandardOutput());
    // The reader ends its output with a line break that isn't part of the text; exactly one is
    // removed.
    if (decoded.endsWith(QLatin1Char('\n')))
        decoded.chop(1);
    QCOMPARE(decoded, text);
#endif
}

void TestZvQrCode::textFormOfTheSmallestSymbol()
{
    const QString unicode = ZvQrCode().getTextUnicode(QStringLiteral("hello"));
    QVERIFY(unicode.endsWith(QLatin1Char('\n')));
    const QStringList rows = unicode.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 21);
    for (const QString &row : rows) {
        QCOMPARE(row.size(), 21);
        // Both counts together fill the row, so no third character occurs in it.
        QCOMPARE(row.count(QChar(0x2b1b)) + row.count(QChar(0x2b1c)), 21);
    }
    // The finder pattern's corner: seven dark modules along the top-left.
    QCOMPARE(rows.first().left(7), QString(7, QChar(0x2b1b)));
}

void TestZvQrCode::longestTextThatFits()
{
    // 2331 bytes is the limit of the largest symbol, with 177 modules a side, at error correction
    // level M. One character more must give a null image and an empty string, not a cut text.
    const QString fits(2331, QLatin1Char('q'));
    QCOMPARE(ZvQrCode().getTextImage(fits).width(), 177 + 4);
    QVERIFY(!ZvQrCode().getTextUnicode(fits).isEmpty());
    const QString tooLong(2332, QLatin1Char('q'));
    QVERIFY(ZvQrCode().getTextImage(tooLong).isNull());
    QVERIFY(ZvQrCode().getTextUnicode(tooLong).isEmpty());
}

QTEST_GUILESS_MAIN(TestZvQrCode)
#include "tst_zvqrcode.moc"
