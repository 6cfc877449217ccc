// The editor window's Open and Save of large skins: on a worker, with progress and Cancel; the
// window goes on serving events meanwhile, and Cancel leaves the skin and the file as they were.
#include "support/apptesting.h"
#include "support/seamtesting.h"
#include "support/skincontrollertestutil.h"

#include "app/gui/zvapplication.h"
#include "app/shortcuts/commonshortcuts.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "core/zvrun.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/window/dialogskin2.h"
#include "skineditor/window/skinautobackup.h"

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

class WindowTestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    ZvGlobalShortcuts *globalShortcuts() override { return registry.get(); }
    std::unique_ptr<ZvGlobalShortcuts> registry;
};

WindowTestApplication *testApp = nullptr;

// Enough elements that reading or writing them takes many progress steps.
constexpr int manyElements = 4000;

void fill(const QSharedPointer<SkinModel2> &model, int count, const QString &prefix)
{
    for (int i = 0; i < count; ++i) {
        QSharedPointer<SkinElement> e = i % 2
                                            ? add<SkinElementRectangle>(model, model->root, prefix + QString::number(i))
                                            : add<SkinElementText>(model, model->root, prefix + QString::number(i));
        e->setX(float(i % 50 * 10));
    }
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the seam saw of the progress dialog while the job ran.
struct Watch
{
    bool cancel = false;
    int dialogs = 0;
    QList<int> values;  // the dialog's distinct values, in order
    int ticks = 0;      // a window timer's ticks served meanwhile
    bool ended = false; // the job had ended when the seam gave the dialog back
};

// Answers the progress dialog: serves events until the job ends, or with cancel presses Cancel
// once the progress has moved.
Seam::Answer watchProgress(Watch *watch, QObject *context)
{
    return [watch, context](QDialog *dialog) {
        auto *progress = qobject_cast<QProgressDialog *>(dialog);
        if (!progress)
            return int(QDialog::Rejected);
        ++watch->dialogs;
        QTimer timer(context);
        QObject::connect(&timer, &QTimer::timeout, context, [watch] { ++watch->ticks; });
        timer.start(1);
        QDeadlineTimer deadline(120000);
        while (progress->result() != QDialog::Accepted && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (watch->values.isEmpty() || watch->values.last() != progress->value())
                watch->values << progress->value();
            if (watch->cancel && progress->value() > 0 && watch->ticks > 0) {
                auto *button = progress->findChild<QPushButton *>();
                if (button)
                    button->click();
                return int(QDialog::Rejected);
            }
        }
        watch->ended = progress->result() == QDialog::Accepted;
        return int(QDialog::Accepted);
    };
}

// Takes every thread of the Background pool until released; a hold that ends by itself after
// maxMs says so, so that a wait behind the pool fails the test instead of hanging it.
class BusyBackgroundPool
{
public:
    explicit BusyBackgroundPool(int maxMs = 30000)
    {
        QSemaphore holding;
        for (int i = 0; i < m_threads; ++i)
            m_jobs << zvRun(ZvJobKind::Background, [this, &holding, maxMs] {
                holding.release();
                if (!m_gate.tryAcquire(1, maxMs))
                    m_timedOut = true;
            });
        holding.acquire(m_threads);
    }
    ~BusyBackgroundPool() { release(); }
    // True when the hold had to end by itself.
    bool release()
    {
        if (!m_released) {
            m_released = true;
            m_gate.release(m_threads);
            for (QFuture<void> &job : m_jobs)
                job.waitForFinished();
            zvTsanPooledFinished();
        }
        return m_timedOut;
    }

private:
    const int m_threads = zvJobPool(ZvJobKind::Background)->maxThreadCount();
    QSemaphore m_gate;
    std::atomic<bool> m_timedOut{ false };
    bool m_released = false;
    QList<QFuture<void>> m_jobs;
};

} // namespace

class TestSkinFileJobs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestSettingsScope> m_settings;
    QTemporaryDir m_dir;

    DialogSkin2 *window()
    {
        auto *w = new DialogSkin2(nullptr, QSharedPointer<ZvProject>(), true, false);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    QString largeSkin()
    {
        const QString path = m_dir.filePath(QStringLiteral("large.zvsk"));
        if (!QFile::exists(path)) {
            QSharedPointer<SkinModel2> model = newModel();
            fill(model, manyElements, QStringLiteral("big_"));
            if (!model->save(path, false))
                return QString();
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        m_settings = std::make_unique<TestSettingsScope>();
        initConfigMaps();
        testApp->registry = std::make_unique<ZvGlobalShortcuts>();
        registerCommonShortcuts(testApp->registry.get());
        QSettings().setValue(QStringLiteral("general/autobackupinterval"), 0);
    }

    void openLarge_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("runs to the end") << false;
        QTest::newRow("cancelled") << true;
    }
    // The window serves its timer while the file is read; progress reaches the dialog; Cancel
    // keeps the open skin, its name and its edits.
    void openLarge()
    {
        QFETCH(bool, cancel);
        const QString path = largeSkin();
        QVERIFY(!path.isEmpty());
        std::unique_ptr<DialogSkin2> w(window());
        fill(w->model, 3, QStringLiteral("old_"));
        w->fileName = m_dir.filePath(QStringLiteral("old.zvsk"));
        w->model->fileName = w->fileName;
        const QSharedPointer<SkinElement> kept = w->model->root->children.first();
        Watch watch;
        watch.cancel = cancel;
        Seam seam;
        seam.answers << watchProgress(&watch, w.get());

        const bool loaded = w->loadFile(path, QString(), false);

        QCOMPARE(watch.dialogs, 1);
        QCOMPARE(seam.seen.size(), 1);
        QVERIFY2(watch.ticks > 0, "no timer tick was served while the skin was read");
        QVERIFY2(watch.values.size() >= 2 && watch.values.last() > 0, qPrintable(QString::number(watch.values.size())));
        QCOMPARE(loaded, !cancel);
        if (cancel) {
            QVERIFY(!watch.ended);
            QCOMPARE(w->model->count(), 4);
            QCOMPARE(w->model->root->children.first(), kept);
            QCOMPARE(kept->skin.toStrongRef().data(), static_cast<Skin *>(w->model.data()));
            QCOMPARE(w->fileName, m_dir.filePath(QStringLiteral("old.zvsk")));
            QCOMPARE(w->model->fileName, w->fileName);
            return;
        }
        QVERIFY(watch.ended);
        QCOMPARE(w->model->count(), manyElements + 1);
        QCOMPARE(w->fileName, path);
        // The elements read on the worker belong to the window's document.
        for (const QSharedPointer<SkinElement> &e : w->model->root->children)
            QCOMPARE(e->skin.toStrongRef().data(), static_cast<Skin *>(w->model.data()));
        QVERIFY(w->model->isElementIdUsed(QStringLiteral("big_17")));
        QVERIFY(w->undoStack->isClean());
    }

    void saveLarge_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("runs to the end") << false;
        QTest::newRow("cancelled") << true;
    }
    // Save writes the file with progress; Cancel leaves the file on disk untouched and the window
    // modified.
    void saveLarge()
    {
        QFETCH(bool, cancel);
        std::unique_ptr<DialogSkin2> w(window());
        fill(w->model, manyElements, QStringLiteral("s_"));
        const QString path = m_dir.filePath(QStringLiteral("saved.zvsk"));
        QFile::remove(path);
        QVERIFY(QSharedPointer<SkinModel2>(newModel())->save(path, false));
        const QByteArray before = fileBytes(path);
        w->fileName = path;
        w->undoStack->resetClean();
        Watch watch;
        watch.cancel = cancel;
        Seam seam;
        seam.answers << watchProgress(&watch, w.get());

        const bool saved = w->saveFile();

        QCOMPARE(watch.dialogs, 1);
        QCOMPARE(seam.seen.size(), 1);
        QVERIFY(watch.ticks > 0);
        QVERIFY(!watch.values.isEmpty() && watch.values.last() > 0);
        QCOMPARE(saved, !cancel);
        if (cancel) {
            QCOMPARE(fileBytes(path), before);
            QVERIFY(!w->undoStack->isClean());
            return;
        }
        QVERIFY(fileBytes(path) != before);
        QVERIFY(w->undoStack->isClean());
        QSharedPointer<SkinModel2> back = newModel();
        QVERIFY(back->load(path));
        QCOMPARE(back->count(), manyElements + 1);
    }

    // A small skin opens and saves without a dialog.
    void smallJobsShowNothing()
    {
        std::unique_ptr<DialogSkin2> w(window());
        fill(w->model, 3, QStringLiteral("a_"));
        const QString path = m_dir.filePath(QStringLiteral("small.zvsk"));
        w->fileName = path;
        Seam seam;
        QVERIFY(w->saveFile());
        QVERIFY(w->loadFile(path, QString(), false));
        QCOMPARE(seam.seen, QStringList());
        QCOMPARE(w->model->count(), 4);
    }

    // With every Background thread taken, a small Save, Open and backup still end: the window's
    // wait runs its queued job itself instead of waiting behind the pool.
    void smallJobsEndWhileThePoolIsBusy()
    {
        std::unique_ptr<DialogSkin2> w(window());
        fill(w->model, 3, QStringLiteral("b_"));
        const QString path = m_dir.filePath(QStringLiteral("busy.zvsk"));
        const QString folder = m_dir.filePath(QStringLiteral("busybackups"));
        QVERIFY(QDir().mkpath(folder));
        QSettings().setValue(QStringLiteral("general/autobackupfolder"), folder);
        w->fileName = path;
        Seam seam;
        BusyBackgroundPool busy;
        QVERIFY(w->saveFile());
        QVERIFY(w->loadFile(path, QString(), false));
        SkinAutoBackup backup;
        QVERIFY(backup.start(w->model.data(), path));
        backup.wait();
        QVERIFY(!backup.isRunning());
        QVERIFY2(!busy.release(), "a job waited for the busy pool");
        QCOMPARE(w->model->count(), 4);
        QVERIFY(QFileInfo(backup.lastGood).isFile());
        QCOMPARE(seam.seen, QStringList());
    }
};

int main(int argc, char **argv)
{
    WindowTestApplication app(argc, argv);
    testApp = &app;
    zvApp = &app;
    TestSkinFileJobs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skinfilejobs.moc"
