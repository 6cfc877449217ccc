// The storage bar offscreen: its colour by fill level, read from the drawn chunk, its range in
// whole megabytes, its text and when it hides.

#include "cloud/gui/cloudstorageprogress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

class TestCloudStorageProgress : public QObject
{
    Q_OBJECT

private slots:
    void colourByRatio_data();
    void colourByRatio();
    void hiddenWithoutLimit();
    void smallLimitGivesEmptyRange();
};

void TestCloudStorageProgress::colourByRatio_data()
{
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    const qint64 gb = 1000000000;
    QTest::newRow("half") << gb / 2 << gb << "#5892e4" << 500 << "500.0 MB / 1.000 GB";
    QTest::newRow("exactly 0.8") << 8 * gb / 10 << gb << "#5892e4" << 800 << "800.0 MB / 1.000 GB";
    QTest::newRow("just above 0.8") << 8 * gb / 10 + 2 << gb << "#efb31c" << 800 << "800.0 MB / 1.000 GB";
    // The 0.001 added to the limit puts exactly 90 % just below 0.9.
    QTest::newRow("exactly 0.9") << 9 * gb / 10 << gb << "#efb31c" << 900 << "900.0 MB / 1.000 GB";
    QTest::newRow("just above 0.9") << 9 * gb / 10 + 2 << gb << "#b8382c" << 900 << "900.0 MB / 1.000 GB";
    QTest::newRow("above the limit") << 3 * gb / 2 << gb << "#b8382c" << 1000 << "1.500 GB / 1.000 GB";
}

void TestCloudStorageProgress::colourByRatio()
{
    QFETCH(qint64, used);
    QFETCH(qint64, limit);
    QFETCH(QString, colour);
    QFETCH(int, value);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale::c());
    CloudStorageProgress widget(true);
    widget.setUsage(used, limit);
    QVERIFY(!widget.isHidden());
    QCOMPARE(widget.bar()->maximum(), int(limit / 1000000));
    QCOMPARE(widget.bar()->value(), value);
    QCOMPARE(widget.valueLabel()->text(), text);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    const QImage picture = widget.bar()->grab().toImage();
    // A pixel inside the chunk, clear of the rounded corners and the centred percentage.
    const QColor seen = picture.pixelColor(picture.width() / 10, picture.height() / 2);
    QCOMPARE(seen.name(), colour);
    // Repeated values look the same.
    widget.setUsage(used, limit);
    QCOMPARE(widget.bar()->grab().toImage(), picture);
}

void TestCloudStorageProgress::hiddenWithoutLimit()
{
    QWidget owner;
    auto *layout = new QHBoxLayout(&owner);
    auto *bar = new CloudStorageProgress(false, &owner);
    layout->addWidget(bar->captionLabel);
    layout->addWidget(bar);
    owner.show();
    bar->show();
    bar->setUsage(5000000, 0);
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->valueLabel()->text(), QStringLiteral("5.000 MB / 0 B"));
    QVERIFY(bar->captionLabel->isVisible());
    QCOMPARE(bar->captionLabel->text(), QStringLiteral("Storage:"));
    bar->setUsage(0, -1);
    QVERIFY(bar->isHidden());
    bar->setUsage(0, 10000000);
    QVERIFY(bar->isVisible());

    // With its own caption the caption is part of the bar.
    CloudStorageProgress own(true);
    QCOMPARE(own.captionLabel->parentWidget(), &own);
    QVERIFY(own.isHidden());
}

void TestCloudStorageProgress::smallLimitGivesEmptyRange()
{
    CloudStorageProgress widget(true);
    widget.setUsage(200, 999999);
    QVERIFY(!widget.isHidden());
    QCOMPARE(widget.bar()->minimum(), 0);
    QCOMPARE(widget.bar()->maximum(), 0);
    QCOMPARE(widget.bar()->value(), 0);
    // Terabyte accounts still fit the bar's range.
    widget.setUsage(5000000000000LL, 8000000000000LL);
    QCOMPARE(widget.bar()->maximum(), 8000000);
    QCOMPARE(widget.bar()->value(), 5000000);
}

QTEST_MAIN(TestCloudStorageProgress)
#include "tst_cloudstorageprogress.moc"
