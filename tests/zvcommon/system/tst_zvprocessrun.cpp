// The stamp a record keeps of the run that wrote it: the run lives only while its process does
// under the same boot and start time, also for records written before the start time had its
// one spelling.

#include "system/zvprocessrun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestZvProcessRun : public QObject
{
    Q_OBJECT

private slots:
    void stampAlive_data();
    void stampAlive();
};

void TestZvProcessRun::stampAlive_data()
{
    QTest::addColumn<QString>("startKey"); // empty: the stamp as written
    QTest::addColumn<QString>("boot");     // "this": this boot
    QTest::addColumn<qint64>("startShift");
    QTest::addColumn<bool>("gonePid");
    QTest::addColumn<bool>("alive");
    QTest::newRow("this run") << QString() << "this" << qint64(0) << false << true;
    QTest::newRow("older spelling, this run") << "started"
                                              << "this" << qint64(0) << false << true;
    QTest::newRow("older spelling, another start") << "started"
                                                   << "this" << qint64(1) << false << false;
    QTest::newRow("id came round at another start") << "start"
                                                    << "this" << qint64(1) << false << false;
    QTest::newRow("id came round after a reboot") << "start"
                                                  << "another-boot" << qint64(0) << false << false;
    QTest::newRow("process gone") << "start"
                                  << "this" << qint64(0) << true << false;
}

void TestZvProcessRun::stampAlive()
{
    QFETCH(QString, startKey);
    QFETCH(QString, boot);
    QFETCH(qint64, startShift);
    QFETCH(bool, gonePid);
    QFETCH(bool, alive);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings settings(dir.filePath("records.conf"), QSettings::IniFormat);
    const QString group = QStringLiteral("store/records/1-1");
    const qint64 self = QCoreApplication::applicationPid();
    if (startKey.isEmpty()) {
        ZvProcessRun::writeStamp(settings, group);
        settings.sync();
        // One spelling on the disk.
        settings.beginGroup(group);
        QCOMPARE(settings.childKeys(), QStringList({ "boot", "pid", "start" }));
        settings.endGroup();
    } else {
        qint64 pid = self;
        if (gonePid) {
            // A process that has ended and been reaped.
            QProcess gone;
            gone.start(QStringLiteral("true"));
            QVERIFY(gone.waitForStarted());
            pid = gone.processId();
            QVERIFY(gone.waitForFinished());
        }
        settings.setValue(group + "/pid", pid);
        settings.setValue(group + "/boot", boot == QLatin1String("this") ? ZvProcessRun::bootId() : boot);
        settings.setValue(group + '/' + startKey, ZvProcessRun::startTicks(self) + startShift);
    }
    QCOMPARE(ZvProcessRun::stampAlive(settings, group), alive);
    // Read back from the file, as the next start reads it.
    settings.sync();
    const QSettings reread(dir.filePath("records.conf"), QSettings::IniFormat);
    QCOMPARE(ZvProcessRun::stampAlive(reread, group), alive);
}

QTEST_GUILESS_MAIN(TestZvProcessRun)
#include "tst_zvprocessrun.moc"
