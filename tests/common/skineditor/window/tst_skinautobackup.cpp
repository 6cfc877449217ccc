/*
 * Tests the automatic backups of an open skin and the recovery records kept with them, from file
 * names up to a process killed in the middle of a write. The simpler tests call SkinAutoBackup's
 * static functions on a temporary folder; others let a DialogSkin2 write through autobackup() and
 * wait for the finished signal, which carries success and path. Folder, count and records are
 * shared through QSettings, so a test sets its folder before it starts a backup, and cleanup()
 * clears everything. For recovery, records are written by hand as another run would leave them,
 * then read back through SkinRecovery or offerRecovery().
 */
#include "support/apptesting.h"
#include "support/skincontrollertestutil.h"

#include "app/gui/zvapplication.h"
#include "commonwidgets/zvmodalseam.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/resources/skinsound.h"
#include "skineditor/window/dialogskin2.h"
#include "skineditor/window/skinautobackup.h"
#include "system/zvprocessrun.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A real application object for the code that reaches it through zvApp, but one without a main
// window: mainAppWindow() returns null.
class BackupTestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
};

// The base of the times in these tests. Its month, day, minute and second have one digit, so the
// expected names also show the padding with zeros.
const QDateTime stamp(QDate(2024, 3, 3), QTime(14, 5, 9));

// Only builds the path; the caller creates the folder. As a subfolder it leaves room beside it in
// the temporary directory for files that must count as outside.
QString folderPath(const QTemporaryDir &dir) { return dir.filePath(QStringLiteral("backups")); }

// count backups in folder, oldest first by modification time (one minute apart).
QStringList makeBackups(const QString &folder, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QDateTime time = stamp.addSecs(60 * i);
        const QString name = SkinAutoBackup::backupName(time);
        // The file time equals the time in the name. The content is no skin, so these files serve
        // only for tests of names, ages and counts.
        writeTestFile(folder + QLatin1Char('/') + name, "x", time);
        names << name;
    }
    return names;
}

// The names as backups() lists them, newest first, which is the reverse of the order makeBackups()
// returns.
QStringList backupNames(const QString &folder)
{
    QStringList names;
    for (const QFileInfo &info : SkinAutoBackup::backups(QDir(folder)))
        names << info.fileName();
    return names;
}

} // namespace

class TestSkinAutoBackup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSettingsScope> m_settings;

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<TestSettingsScope>();
        initConfigMaps();
    }
    // Runs after each row, even a failed one, so neither a fixed clock nor a test's records reach
    // the next test.
    void cleanup()
    {
        SkinAutoBackup::setClock({});
        QSettings().clear();
    }

    void naming();
    void pruning_data();
    void pruning();
    void onlyBackupNamesAreTouched();
    void windowBackup();
    void failedWriteDeletesNothing();
    void guiThreadStaysFree();
    void recoveryRecords();
    void offerRecoveryOnce();
    void saveForgetsOlderBackup();
    void killedMidWrite_data();
    void killedMidWrite();
};

void TestSkinAutoBackup::naming()
{
    QCOMPARE(SkinAutoBackup::backupName(stamp), QStringLiteral("skin-2024-03-03(14-05-09).zvsk"));
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // Only finds a name and does not create the file, which is why the test writes it before
    // asking for the second one.
    const QString first = SkinAutoBackup::freeBackupPath(folder, stamp);
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("skin-2024-03-03(14-05-09).zvsk"));
    writeTestFile(first, "x");
    QCOMPARE(QFileInfo(SkinAutoBackup::freeBackupPath(folder, stamp)).fileName(),
             QStringLiteral("skin-2024-03-03(14-05-09)_2.zvsk"));
    // The numbered form must be recognized too, or such files would never be pruned.
    QVERIFY(SkinAutoBackup::isBackupName("skin-2024-03-03(14-05-09)_2.zvsk"));
    // Near misses: an underscore or letters where the date belongs, something after the extension,
    // something before the prefix. The whole name has to match.
    for (const char *other :
         { "skin_blue.zvsk", "skinny.zvsk", "skin-2024-03-03(14-05-09).zvsk.tmp", "myskin-2024-03-03(14-05-09).zvsk" })
        QVERIFY2(!SkinAutoBackup::isBackupName(QString::fromLatin1(other)), other);
}

void TestSkinAutoBackup::pruning_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("left"); // the kept new one included
    // The new file comes on top of the ones present: 10 + 1 = 11, so one old backup goes.
    QTest::newRow("10 with count 10") << 10 << 10 << 10;
    QTest::newRow("15 with count 10") << 15 << 10 << 10;
    // Of 5 + 1 files only the new one is left. A count below 1 must not delete the backup just
    // written.
    QTest::newRow("count 0 counts as 1") << 5 << 0 << 1;
    QTest::newRow("count -4 counts as 1") << 5 << -4 << 1;
    // 3 + 1 = 4 is under the limit, so nothing is deleted.
    QTest::newRow("fewer than count") << 3 << 10 << 4;
}

void TestSkinAutoBackup::pruning()
{
    QFETCH(int, present);
    QFETCH(int, count);
    QFETCH(int, left);
    QTemporaryDir dir;
    const QStringList old = makeBackups(dir.path(), present);
    // The new backup, named in the past so that only its time says it is newest.
    const QString fresh = dir.filePath(SkinAutoBackup::backupName(stamp.addDays(-1)));
    // Named a day before the old ones but modified a day after them, so sorting by name would put
    // it last.
    writeTestFile(fresh, "new", stamp.addDays(1));
    SkinAutoBackup::prune(QDir(dir.path()), count, fresh);
    // This list is newest first and old is oldest first, hence the index present - i below. With
    // 15 present and 10 left, entry 1 is old 14 and entry 9 is old 6.
    const QStringList names = backupNames(dir.path());
    QCOMPARE(names.size(), left);
    QCOMPARE(names.first(), QFileInfo(fresh).fileName());
    // The newest of the old ones stay.
    for (int i = 1; i < left; ++i)
        QCOMPARE(names.at(i), old.at(present - i));
}

void TestSkinAutoBackup::onlyBackupNamesAreTouched()
{
    QTemporaryDir dir;
    makeBackups(dir.path(), 3);
    // A file with a similar name that is years older than the backups, so pruning by age alone
    // would take it first.
    writeTestFile(dir.filePath("skin_blue.zvsk"), "mine", stamp.addYears(-5));
    writeTestFile(dir.filePath("skinny.zvsk"), "mine", stamp.addYears(-5));
    // A directory, and then a symbolic link, that carry valid backup names: the name alone must
    // not be enough for deletion.
    QDir(dir.path()).mkdir(SkinAutoBackup::backupName(stamp.addYears(-6)));
    QFile::link(dir.filePath("skinny.zvsk"), dir.filePath(SkinAutoBackup::backupName(stamp.addYears(-7))));
    const QString keep = dir.filePath(SkinAutoBackup::backupName(stamp.addYears(1)));
    writeTestFile(keep, "new", stamp.addYears(1));
    // With a count of 1 the three plain backups go and only the kept one stays.
    SkinAutoBackup::prune(QDir(dir.path()), 1, keep);
    QVERIFY(QFileInfo::exists(dir.filePath("skin_blue.zvsk")));
    QVERIFY(QFileInfo::exists(dir.filePath("skinny.zvsk")));
    QVERIFY(QFileInfo(dir.filePath(SkinAutoBackup::backupName(stamp.addYears(-6)))).isDir());
    QVERIFY(QFileInfo(dir.filePath(SkinAutoBackup::backupName(stamp.addYears(-7)))).isSymLink());
    // The listing leaves out the directory and the link as well, so they use up none of the count.
    QCOMPARE(backupNames(dir.path()), QStringList{ QFileInfo(keep).fileName() });
}

// A window's backup: complete, loadable, then pruned; the record and the marker follow it.
void TestSkinAutoBackup::windowBackup()
{
    QTemporaryDir dir;
    const QString folder = folderPath(dir);
    QDir().mkpath(folder);
    const QStringList old = makeBackups(folder, 3);
    QSettings().setValue("general/autobackupfolder", folder);
    QSettings().setValue("general/autobackupcount", 3);
    // Two days after the base time, which gives the 2024-03-05 in the names below. The clock
    // stands still, so the second backup falls into the same second.
    SkinAutoBackup::setClock([] { return stamp.addDays(2); });
    auto *w = new DialogSkin2(nullptr, {}, true, false);
    // The test closes the window with accept() and looks at the settings afterwards, so the window
    // must not delete itself; the delete at the end does that.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    add<SkinElementRectangle>(w->model, w->model->root, QStringLiteral("edited"));
    QSignalSpy done(w->backup, &SkinAutoBackup::finished);
    w->autobackup();
    // autobackup() returns while the write is still going on; the result comes later through the
    // event loop.
    QVERIFY(w->backup->isRunning());
    // A tick while it runs is skipped.
    w->autobackup();
    QVERIFY(done.wait(10000));
    // Two calls but one signal: the second call was dropped, not queued.
    QCOMPARE(done.count(), 1);
    const QString written = folder + "/skin-2024-03-05(14-05-09).zvsk";
    QCOMPARE(done.first().at(1).toString(), written);
    // The count is 3, so the new backup and the two newest old ones stay and old.at(0) is gone.
    QCOMPARE(backupNames(folder), QStringList({ QFileInfo(written).fileName(), old.at(2), old.at(1) }));
    QSharedPointer<SkinModel2> check = newModel();
    QVERIFY(check->load(written));
    QCOMPARE(check->root->children.first()->id, QStringLiteral("edited"));
    // The marker holds the skin's file name and the backup's path. The first is empty because this
    // skin was never saved.
    QCOMPARE(QSettings().value("general/autobackupskin").toStringList(), QStringList({ QString(), written }));
    const QList<SkinRecoveryRecord> own = SkinRecovery::pendingRecords();
    QVERIFY(own.isEmpty()); // this process is alive
    // A second backup in the same second.
    w->autobackup();
    QVERIFY(done.wait(10000));
    QCOMPARE(done.last().at(1).toString(), folder + "/skin-2024-03-05(14-05-09)_2.zvsk");
    // A normal close removes the record and the marker.
    w->accept();
    QVERIFY(!QSettings().contains("general/autobackupskin"));
    // The group is read directly, because pendingRecords() leaves out the records of a live
    // process and would be empty either way.
    QSettings settings;
    settings.beginGroup("skineditor/recovery");
    QVERIFY(settings.childGroups().isEmpty());
    delete w;
}

// A failed write must leave the files, lastGood, the marker and the recovery record as the last
// good backup left them. Otherwise a recovery could point to a file that does not exist.
void TestSkinAutoBackup::failedWriteDeletesNothing()
{
    QTemporaryDir dir;
    const QString folder = folderPath(dir);
    QDir().mkpath(folder);
    QSettings().setValue("general/autobackupfolder", folder);
    QSettings().setValue("general/autobackupcount", 2);
    std::unique_ptr<DialogSkin2> w(new DialogSkin2(nullptr, {}, true, false));
    QSignalSpy done(w->backup, &SkinAutoBackup::finished);
    // The first backup goes to a proper folder and supplies the good state that the failure is
    // compared with.
    w->autobackup();
    QVERIFY(done.wait(10000));
    QVERIFY(done.first().at(0).toBool());
    const QString good = done.first().at(1).toString();
    // A second, older file, so that before.last() is this one and not the good backup.
    makeBackups(folder, 1);
    const QStringList before = backupNames(folder);
    // The folder becomes a plain file's child: the write fails.
    QSettings().setValue("general/autobackupfolder", folder + "/" + before.last() + "/inside");
    w->autobackup();
    QVERIFY(done.wait(10000));
    QVERIFY(!done.last().at(0).toBool());
    QCOMPARE(backupNames(folder), before);
    QCOMPARE(w->backup->lastGood, good);
    QCOMPARE(QSettings().value("general/autobackupskin").toStringList().value(1), good);
    QSettings settings;
    // The record lies under a key of its own for the window, next to the marker, and must still
    // name the good file.
    QCOMPARE(settings.value("skineditor/recovery/" + w->backup->recordKey + "/backup").toString(), good);
    // The window is destroyed without accept(), which is what removes the record on a normal
    // close.
    w->backup->removeRecord();
}

// Milliseconds this thread has waited for a core: on a busy machine a gap between two ticks
// also holds that wait, which is not the thread's own doing.
static qint64 runQueueWaitMs()
{
    // thread-self is the thread that reads it, so this must be called on the thread being
    // measured. Where the file cannot be opened the result is 0 and gaps go uncorrected.
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The second field is the waiting time in nanoseconds, so "5000000 7000000 12" gives 7. A
    // missing field reads as 0.
    return stat.readAll().split(' ').value(1).toLongLong() / 1000000;
}

// The copy is taken on the GUI thread; the write runs on a worker, so events keep flowing.
void TestSkinAutoBackup::guiThreadStaysFree()
{
    QTemporaryDir dir;
    const QString folder = folderPath(dir);
    QDir().mkpath(folder);
    QSettings().setValue("general/autobackupfolder", folder);
    std::unique_ptr<DialogSkin2> w(new DialogSkin2(nullptr, {}, true, false));
    // Many elements make a write that takes a while.
    for (int i = 0; i < 4000; ++i)
        add<SkinElementRectangle>(w->model, w->model->root, QStringLiteral("r%1").arg(i));
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 lastWait = 0;
    qint64 longest = 0;
    // Declared after the variables its handler captures by reference, so it is destroyed before
    // them.
    QTimer probe;
    probe.setInterval(5);
    connect(&probe, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        const qint64 wait = runQueueWaitMs();
        // The gap since the last tick minus the time spent waiting for a core in it. With ticks at
        // 100 and 160 ms and 40 ms more waiting, 60 - 40 = 20 ms count.
        longest = std::max(longest, now - last - (wait - lastWait));
        last = now;
        lastWait = wait;
    });
    QSignalSpy done(w->backup, &SkinAutoBackup::finished);
    w->autobackup();
    // Started after autobackup() has returned, so the copy made on this thread is not measured,
    // only the time while the write runs.
    clock.start();
    lastWait = runQueueWaitMs();
    probe.start();
    // Waiting runs the event loop, which is what lets the probe tick.
    QVERIFY(done.wait(60000));
    probe.stop();
    qInfo("longest gap while the backup was written: %lld ms", longest);
    // The probe fires every 5 ms, so a write that held up the event loop would show as one long
    // gap.
    QVERIFY2(longest < 200, qPrintable(QString::number(longest)));
    QVERIFY(done.first().at(0).toBool());
    w->backup->removeRecord();
}

void TestSkinAutoBackup::recoveryRecords()
{
    QTemporaryDir dir;
    const QString folder = folderPath(dir);
    QDir().mkpath(folder);
    QSettings().setValue("general/autobackupfolder", folder);
    // A process that is gone.
    QProcess gone;
    gone.start("true", {});
    QVERIFY(gone.waitForFinished());
    const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
    // Writes a record as a run would leave it, but without boot and start, which some of the
    // records below get separately.
    const auto writeRecord = [&](const QString &key, const QString &backup, qint64 pid) {
        QSettings settings;
        settings.setValue("skineditor/recovery/" + key + "/file", dir.filePath("orig.zvsk"));
        settings.setValue("skineditor/recovery/" + key + "/backup", backup);
        settings.setValue("skineditor/recovery/" + key + "/time", stamp);
        settings.setValue("skineditor/recovery/" + key + "/pid", pid);
    };
    QSharedPointer<SkinModel2> model = newModel();
    model->clear();
    const QString good = folder + "/" + SkinAutoBackup::backupName(stamp);
    QVERIFY(model->save(good, false));
    // The same file name and a loadable skin, but beside the backup folder: only its place makes
    // the difference.
    const QString outside = dir.filePath(SkinAutoBackup::backupName(stamp));
    QVERIFY(model->save(outside, false));
    const QString broken = folder + "/" + SkinAutoBackup::backupName(stamp.addSecs(1));
    // The name and the folder are right, but the file cannot be loaded, so there would be nothing
    // to recover.
    writeTestFile(broken, "not a zip");
    // A backup name with a random tail, in the style of the temporary file QSaveFile writes before
    // renaming it.
    const QString partial = good + ".AbC123";
    writeTestFile(partial, "half");
    writeRecord("dead-good", good, 999999);
    writeRecord("dead-outside", outside, 999998);
    writeRecord("dead-broken", broken, 999997);
    // Has only the id of this process, and with nothing to contradict it the record counts as
    // belonging to a live run.
    writeRecord("alive", good, QCoreApplication::applicationPid());
    // The id of a live process, written by a run of another boot or another start (the id came
    // round again after a reboot): that run is gone, its backup is offered.
    const qint64 self = QCoreApplication::applicationPid();
    writeRecord("reused-boot", good, self);
    QSettings().setValue("skineditor/recovery/reused-boot/boot", "another-boot");
    writeRecord("reused-start", good, self);
    QSettings().setValue("skineditor/recovery/reused-start/boot", ZvProcessRun::bootId());
    // Same boot and same id, but a start time one tick off, so it has to be a different process.
    QSettings().setValue("skineditor/recovery/reused-start/start", ZvProcessRun::startTicks(self) + 1);
    // Id, boot and start all match this process, so its backup is in use and must not be offered.
    writeRecord("alive-known", good, self);
    QSettings().setValue("skineditor/recovery/alive-known/boot", ZvProcessRun::bootId());
    QSettings().setValue("skineditor/recovery/alive-known/start", ZvProcessRun::startTicks(self));
    const QList<SkinRecoveryRecord> records = SkinRecovery::pendingRecords();
    QStringList keys;
    for (const SkinRecoveryRecord &record : records)
        keys << record.key;
    // Three of the seven records remain. One is dropped for its folder, one for its broken file
    // and two because their process is alive.
    QCOMPARE(keys, QStringList({ "dead-good", "reused-boot", "reused-start" }));
    QCOMPARE(records.first().fileName, dir.filePath("orig.zvsk"));
    QCOMPARE(records.first().time, stamp);
    // Looking for pending records also clears half-written files out of the backup folder.
    QVERIFY(!QFileInfo::exists(partial));
    for (const QString &key : keys)
        SkinRecovery::forget(key);
    QVERIFY(SkinRecovery::pendingRecords().isEmpty());
    // Forgetting keeps the backup files.
    QVERIFY(QFileInfo::exists(good));
    Q_UNUSED(deadPid)
}

// The question through the seam: Discard forgets, Open Backup gives a modified window under the
// original name; the offer is made once per run.
void TestSkinAutoBackup::offerRecoveryOnce()
{
    QTemporaryDir dir;
    const QString folder = folderPath(dir);
    QDir().mkpath(folder);
    QSettings().setValue("general/autobackupfolder", folder);
    QSharedPointer<SkinModel2> model = newModel();
    model->clear();
    add<SkinElementRectangle>(model, model->root, QStringLiteral("recovered"));
    const QString first = folder + "/" + SkinAutoBackup::backupName(stamp);
    const QString second = folder + "/" + SkinAutoBackup::backupName(stamp.addSecs(5));
    QVERIFY(model->save(first, false));
    QVERIFY(model->save(second, false));
    // This file is never created: the recovered window takes over the name without needing the
    // original on disk.
    const QString original = dir.filePath("mine.zvsk");
    for (const auto &record :
         { qMakePair(QStringLiteral("a-discarded"), first), qMakePair(QStringLiteral("b-opened"), second) }) {
        QSettings settings;
        settings.setValue("skineditor/recovery/" + record.first + "/file", original);
        settings.setValue("skineditor/recovery/" + record.first + "/backup", record.second);
        settings.setValue("skineditor/recovery/" + record.first + "/pid", 999999);
    }
    QStringList asked;
    ZvModalSeam::setHandler([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        asked << box->windowTitle();
        // The title has already been added at this point, so a size of 1 means the first question.
        const QString choice = asked.size() == 1 ? QStringLiteral("Discard") : QStringLiteral("Open Backup");
        for (QAbstractButton *button : box->buttons())
            if (button->text() == choice)
                button->click();
        // Both answers return 0, so the choice is carried by the clicked button alone.
        return 0;
    });
    const QList<DialogSkin2 *> opened = DialogSkin2::offerRecovery({});
    QCOMPARE(asked, QStringList({ "Recover Skin", "Recover Skin" }));
    // Only the second question opens a window; the discarded one leaves no entry in the list.
    QCOMPARE(opened.size(), 1);
    DialogSkin2 *w = opened.first();
    QCOMPARE(w->fileName, original);
    // Marked as modified with an empty undo stack: the content differs from the file on disk
    // although there is no step to undo.
    QVERIFY(w->isWindowModified());
    QCOMPARE(w->undoStack->count(), 0);
    QCOMPARE(w->model->root->children.first()->id, QStringLiteral("recovered"));
    // Both records are gone; the backups stay.
    QVERIFY(SkinRecovery::pendingRecords().isEmpty());
    QVERIFY(QFileInfo::exists(first));
    QVERIFY(QFileInfo::exists(second));
    // Once per run.
    QSettings().setValue("skineditor/recovery/c-late/backup", second);
    // A record that would qualify by itself: a dead process and a loadable backup in the folder.
    // It is still not asked about, so asked stays at 2.
    QSettings().setValue("skineditor/recovery/c-late/pid", 999999);
    QVERIFY(DialogSkin2::offerRecovery({}).isEmpty());
    QCOMPARE(asked.size(), 2);
    // The handler refers to locals of this function, so it has to be removed before they go out of
    // scope.
    ZvModalSeam::setHandler({});
    // The test owns the returned window, so the delete below must be the only one.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    delete w;
}

// A backup of the untitled skin is not offered once the skin is saved; the next one has its name.
void TestSkinAutoBackup::saveForgetsOlderBackup()
{
    QTemporaryDir dir;
    const QString folder = folderPath(dir);
    QDir().mkpath(folder);
    QSettings().setValue("general/autobackupfolder", folder);
    auto *w = new DialogSkin2(nullptr, {}, true, false);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    add<SkinElementRectangle>(w->model, w->model->root, QStringLiteral("edited"));
    // Lists the file name of each record straight from the settings, because pendingRecords()
    // hides those of this live process.
    const auto records = [] {
        QSettings settings;
        settings.beginGroup("skineditor/recovery");
        QStringList files;
        for (const QString &key : settings.childGroups())
            files << settings.value(key + "/file").toString();
        return files;
    };
    QSignalSpy done(w->backup, &SkinAutoBackup::finished);
    w->autobackup();
    QVERIFY(done.wait(10000));
    // One record with an empty name, the untitled skin. That differs from the empty list further
    // down, which means no record at all.
    QCOMPARE(records(), QStringList{ QString() });

    // Saved while a backup is still being written: that one is not left on record either.
    const QString path = dir.filePath("named.zvsk");
    w->fileName = path;
    w->autobackup();
    // Called without waiting for the backup just started, so the save has to deal with a write
    // that is still running and whose record must not turn up later.
    QVERIFY(w->saveFile());
    QCOMPARE(records(), QStringList());
    w->autobackup();
    QVERIFY(done.wait(10000));
    QCOMPARE(records(), QStringList{ path });
    w->accept();
    delete w;
}

void TestSkinAutoBackup::killedMidWrite_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("backups") << false;
    QTest::newRow("explicit save") << true;
}

// A program writing backups (or saving) is killed at seeded random moments during its writes:
// every file it leaves is a complete skin, the newest complete backup stays, the count holds,
// and the next start's check removes what the killed writes left half-done.
void TestSkinAutoBackup::killedMidWrite()
{
    QFETCH(bool, save);
    // Skins are zip archives, and an independent program is used to check them.
    QVERIFY2(!QStandardPaths::findExecutable("unzip").isEmpty(), "unzip is missing: scripts/install-deps installs it");
    // A given seed repeats the random choices, though not the exact timing of the processes.
    const quint32 seed = qEnvironmentVariableIsSet("ZV_BACKUP_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ZV_BACKUP_SEED"))
                             : QRandomGenerator::global()->generate();
    qInfo("backup crash seed: %u (ZV_BACKUP_SEED repeats it)", seed);
    QRandomGenerator random(seed);
    QTemporaryDir dir;
    const QString folder = folderPath(dir);
    QDir().mkpath(folder);
    const QString skinFile = dir.filePath("saved.zvsk");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets its own home and settings folders, so it neither reads nor changes the
    // settings of this process, and the offscreen platform needs no display.
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const int runs = save ? 6 : 20;
    // A first guess, used until a complete write has been timed.
    qint64 writeMs = 1000;
    // Kept across the runs: a child killed before its first write ends must still leave the newest
    // backup of an earlier run.
    QString newestComplete;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessEnvironment(env);
        const QStringList args = save ? QStringList{ "save", folder, skinFile } : QStringList{ "backup", folder };
        child.start(QStringLiteral(ZV_BACKUPCRASH), args);
        QVERIFY(child.waitForStarted());
        // Let 0 to 2 writes end, then kill somewhere inside the next one.
        const int completeFirst = int(random.bounded(3));
        // Collects output between reads, since a line may arrive in pieces; only complete lines
        // are taken out of it.
        QByteArray out;
        QElapsedTimer clock;
        int starts = 0;
        qint64 startedAt = 0;
        // The writer prints "start" when a write begins and "end " with the path when it is
        // complete. The lines count the writes, time them and note the newest finished file.
        const auto readLines = [&] {
            out += child.readAllStandardOutput();
            while (out.contains('\n')) {
                const int cut = int(out.indexOf('\n'));
                const QByteArray line = out.left(cut);
                out.remove(0, cut + 1);
                if (line == "start") {
                    ++starts;
                    // The clock starts with the first write, so that write's start time is 0.
                    startedAt = clock.isValid() ? clock.elapsed() : 0;
                    if (!clock.isValid())
                        clock.start();
                } else if (line.startsWith("end ")) {
                    newestComplete = QString::fromUtf8(line.mid(4));
                    // Taken from when the lines are read, so a short write may look close to 0.
                    // The floor of 50 keeps the range for the random delay usable.
                    writeMs = std::max<qint64>(50, clock.elapsed() - startedAt);
                }
            }
        };
        // Ends when the write after the wanted number begins: for 0 that is the first "start", for
        // 2 the third.
        while (starts <= completeFirst) {
            QVERIFY2(child.waitForReadyRead(60000), "the writer stopped talking");
            readLines();
        }
        // A random moment from 0 up to the length of the last timed write, so the kill can hit any
        // stage of it.
        QTest::qWait(int(random.bounded(quint32(writeMs))));
        ::kill(pid_t(child.processId()), SIGKILL);
        // SIGKILL cannot be caught, so the writer gets no chance to tidy up. Its files stay as
        // they were at that moment.
        QVERIFY(child.waitForFinished(10000));
        // Writes that ended while we waited count too: a faster write than the one timed may
        // have ended twice, and its pruning rightly removed what was newest before.
        readLines();

        QStringList files;
        if (save) {
            // The file may be missing if the kill came before the first save was complete.
            if (QFileInfo::exists(skinFile))
                files << skinFile;
        } else {
            for (const QFileInfo &info : SkinAutoBackup::backups(QDir(folder)))
                files << info.absoluteFilePath();
            // The limit is checked after every kill, so being stopped near the pruning must not
            // let files pile up from run to run.
            QVERIFY2(files.size() <= 3, qPrintable(files.join(", ")));
            if (!newestComplete.isEmpty())
                QVERIFY2(files.contains(newestComplete), qPrintable(newestComplete + " lost"));
        }
        for (const QString &file : qAsConst(files)) {
            QProcess unzip;
            // The -t option checks every entry against its stored checksum without unpacking to
            // disk.
            unzip.start("unzip", { "-tqq", file });
            QVERIFY(unzip.waitForFinished(60000));
            QVERIFY2(unzip.exitCode() == 0, qPrintable(QString("run %1: %2 fails unzip -t").arg(run).arg(file)));
            // An intact archive could still lack parts of the skin, so it is loaded as well and
            // its element and sound are checked.
            QSharedPointer<SkinModel2> loaded = newModel();
            QVERIFY(loaded->load(file));
            QCOMPARE(loaded->root->children.first()->id, QStringLiteral("edited"));
            // 30 MiB are 31457280 bytes. The large sound makes a write long enough for a kill to
            // land inside it, and its full size shows that nothing was cut off.
            QCOMPARE(loaded->sounds.first()->data.size(), 30 * 1024 * 1024);
        }
    }
    // The next start's check leaves no half-written file.
    QSettings().setValue("general/autobackupfolder", folder);
    // Called only for the clearing it does in the backup folder; the returned records do not
    // matter here.
    SkinRecovery::pendingRecords();
    // Hidden files are listed too, so a leftover whose name begins with a dot would also be found.
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        QVERIFY2(SkinAutoBackup::isBackupName(info.fileName()), qPrintable(info.fileName() + " left behind"));
}

int main(int argc, char **argv)
{
    // Declared before the test object, so it outlives it. zvApp is set before the tests run
    // because windows are made in them.
    BackupTestApplication app(argc, argv);
    zvApp = &app;
    TestSkinAutoBackup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skinautobackup.moc"
