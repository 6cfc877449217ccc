/*
 * Checks the metadata record by itself: its starting values, the trimming done by its setters,
 * what copy(), setEquirectangular() and clear() change or leave alone, and construction on several
 * threads. Each slot builds its own records, so no state passes from one slot to the next. Fields
 * are preset to telling values first, so that a reset or a skipped copy can be seen.
 */
#include "metadata/exif/zvtiffifd.h"
#include "metadata/xmp/zvimagexmp.h"
#include "metadata/zvimagemetadata.h"

#include <QBuffer>
#include <QtConcurrent>
#include <QtTest>

#include "support/testsettings.h"

class TstZvImageMetadata : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void cleaning();
    void copyKeepsOwnFields();
    void equirectangular();
    void clearKeepsTexts();
    void concurrentConstruction();
};

void TstZvImageMetadata::defaults()
{
    ZvImageMetadata md;
    // -1000000 marks a missing altitude, because 0 is a real height; (-1, -1) likewise marks an
    // unset size.
    QCOMPARE(md.altitude, -1000000.0);
    QCOMPARE(md.fullPanoSize, QSize(-1, -1));
    QCOMPARE(md.croppedAreaSize, QSize(-1, -1));
    QCOMPARE(md.croppedAreaTopLeft, QPoint(0, 0));
    QVERIFY(md.title.isEmpty() && md.description.isEmpty() && md.author.isEmpty() && md.tags.isEmpty());
    QVERIFY(!md.captureTime.isValid() && !md.gpsTimestamp.isValid());
    QVERIFY(!md.equirectangular);
    QVERIFY(md.xmp);
    // The codec object exists from the start, but its DOM document stays null until something is
    // parsed.
    QVERIFY(md.xmp->document.isNull());
    QVERIFY(!md.ifd0 && !md.exifIfd && !md.gpsIfd);
}

void TstZvImageMetadata::cleaning()
{
    ZvImageMetadata md;
    md.setAuthor(QStringLiteral("  \n\t \r\n "));
    QVERIFY(md.author.isEmpty());
    // Only the ends are trimmed: the double space and the inner line break must survive.
    md.setTitle(QStringLiteral("\n  Two  words\ninside \t"));
    QCOMPARE(md.title, QStringLiteral("Two  words\ninside"));
    md.setInformation(QStringLiteral(" i "));
    md.setSource(QStringLiteral(" s "));
    md.setCreatorTool(QStringLiteral(" c "));
    md.setRawDescription(QStringLiteral(" r "));
    QCOMPARE(md.information + md.source + md.creatorTool + md.rawDescription, QStringLiteral("iscr"));
}

void TstZvImageMetadata::copyKeepsOwnFields()
{
    ZvImageMetadata a, b;
    a.setTitle(QStringLiteral("title"));
    a.setCreatorTool(QStringLiteral("their tool"));
    a.setInformation(QStringLiteral("their info"));
    a.setRawDescription(QStringLiteral("their raw"));
    a.gpsTimestamp = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    a.tags = QStringList{ QStringLiteral("x") };
    a.altitude = 12;
    a.rawExif = "exif";
    a.croppedAreaTopLeft = QPoint(3, 4);
    b.setCreatorTool(QStringLiteral("own tool"));
    b.setInformation(QStringLiteral("own info"));
    b.setRawDescription(QStringLiteral("own raw"));
    // Taken before copy(), so the last check can tell b's own codec from the one in a.
    const QSharedPointer<ZvImageXmp> ownXmp = b.xmp;
    b.copy(&a);
    QCOMPARE(b.title, QStringLiteral("title"));
    QCOMPARE(b.tags, a.tags);
    QCOMPARE(b.altitude, 12.0);
    QCOMPARE(b.rawExif, QByteArray("exif"));
    QCOMPARE(b.croppedAreaTopLeft, QPoint(3, 4));
    QCOMPARE(b.creatorTool, QStringLiteral("own tool"));
    QCOMPARE(b.information, QStringLiteral("own info"));
    QCOMPARE(b.rawDescription, QStringLiteral("own raw"));
    QVERIFY(!b.gpsTimestamp.isValid());
    QCOMPARE(b.xmp, ownXmp);
}

void TstZvImageMetadata::equirectangular()
{
    ZvImageMetadata md;
    // A corner other than (0, 0) is needed to prove that setEquirectangular() resets it.
    md.croppedAreaTopLeft = QPoint(5, 6);
    md.setEquirectangular(true, QSize(8000, 4000));
    QVERIFY(md.equirectangular);
    QCOMPARE(md.fullPanoSize, QSize(8000, 4000));
    QCOMPARE(md.croppedAreaSize, QSize(8000, 4000));
    QCOMPARE(md.croppedAreaTopLeft, QPoint(0, 0));
}

void TstZvImageMetadata::clearKeepsTexts()
{
    ZvImageMetadata md;
    // The length is given because the block holds NUL bytes: 8 of header, 2 of entry count and 4
    // of next offset make 14.
    QByteArray block("II\x2a\0\x08\0\0\0\0\0\0\0\0\0", 14);
    QBuffer buffer(&block);
    buffer.open(QIODevice::ReadOnly);
    md.ifd0.reset(new ZvTiffIFD(&buffer));
    md.exifIfd.reset(new ZvTiffIFD(&buffer));
    md.gpsIfd.reset(new ZvTiffIFD(&buffer));
    md.rawExif = block;
    md.setTitle(QStringLiteral("kept"));
    md.clear();
    QVERIFY(!md.ifd0 && !md.exifIfd && !md.gpsIfd);
    QCOMPARE(md.rawExif, block);
    QCOMPARE(md.title, QStringLiteral("kept"));
}

void TstZvImageMetadata::concurrentConstruction()
{
    // The toolkit set-up runs once even when the first records appear on many threads.
    const QList<int> runs(32, 0);
    // blockingMapped() returns when all 32 results are in, so the check runs on the test thread.
    const QList<bool> made = QtConcurrent::blockingMapped(runs, [](int) {
        ZvImageMetadata md;
        return !md.xmp.isNull();
    });
    QVERIFY(!made.contains(false));
}

QTEST_GUILESS_MAIN(TstZvImageMetadata)
#include "tst_zvimagemetadata.moc"
