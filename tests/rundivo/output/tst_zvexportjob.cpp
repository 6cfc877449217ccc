// An export run for a window: on the job pool, its progress handed to the window's rows, Cancel
// and errors passed over.
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include <unistd.h>

#include "core/zvimagethreadpool.h"
#include "export/zvexportmessages.h"
#include "export/zvexportresources.h"
#include "output/zvexportjob.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "support/apptesting.h"
#include "support/outputfixture.h"

class TstZvExportJob : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void runsBesideQtsPool();
    void oneJobThread();
    void cancelFails();
    void errorsReachTheWindow_data();
    void errorsReachTheWindow();
    void outcomeAnswersTheBoxesTheRunWaitsFor();

private:
    // A tiled output of a few small views.
    bool make(OutputFixture &f) const
    {
        OutputFixture::Grid grid;
        grid.columns = 3;
        grid.size = QSize(300, 200);
        return f.make(grid, QString(), "<leveltilesize>128</leveltilesize>");
    }
    QScopedPointer<TestSettingsScope> m_settings;
    QTemporaryDir m_templates;
};

void TstZvExportJob::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    initObjectConfigMaps();
    zvExportInitResources();
    // The built-in page template, as the installation puts it into the templates folder.
    const QString html5 = m_templates.filePath("html5");
    QVERIFY(QDir().mkpath(html5));
    QVERIFY(QFile::copy(":/resources/Rundivo/HtmlTemplates/html5/normal.zvt", html5 + "/normal.zvt"));
    QSettings().setValue("general/html/dir4", m_templates.path());
}

void TstZvExportJob::cleanup()
{
    ZvExportMessages::setHandler({});
    zvSetImageTaskCount(0);
    QSettings().remove("html5/player");
}

// Qt's global pool is for short jobs of GUI code: an export waits for none of its threads.
void TstZvExportJob::runsBesideQtsPool()
{
    OutputFixture f;
    QVERIFY(make(f));
    QThreadPool *global = QThreadPool::globalInstance();
    QSemaphore hold;
    const int busy = global->maxThreadCount();
    for (int i = 0; i < busy; ++i)
        global->start([&hold] { hold.acquire(); });
    const auto release = qScopeGuard([&] {
        hold.release(busy);
        global->waitForDone();
    });
    auto row = QSharedPointer<RecordingProgress>::create();
    ZvExportJob job({ row });
    job.start(f.project, f.item);
    QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), 60000);
    const ZvObjectExport::Outcome outcome = job.outcome();
    QVERIFY2(outcome.result, qPrintable(outcome.result.error()));
    QCOMPARE(outcome.mainFile, f.out("index.html"));
    QVERIFY(QFileInfo::exists(f.out("index.html")));
    // The window's row heard of the run.
    QCOMPARE(row->labels.value(0), QStringLiteral("HTML5 export"));
    QCOMPARE(row->maxima.value(0), 3 + 10);
    QVERIFY(job.reportedErrors().isEmpty());
}

// The export waits for the views it hands to its own pool: with one thread it still ends.
void TstZvExportJob::oneJobThread()
{
    zvSetImageTaskCount(1);
    OutputFixture f;
    QVERIFY(make(f));
    ZvExportJob job({ QSharedPointer<ZvProgress>::create() });
    job.start(f.project, f.item);
    QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), 60000);
    const ZvObjectExport::Outcome outcome = job.outcome();
    QVERIFY2(outcome.result, qPrintable(outcome.result.error()));
    QVERIFY(QFileInfo::exists(f.out("tiles/c2_l1_0_1.jpg")));
}

// A Cancel fails the run, also one that came after the last view.
void TstZvExportJob::cancelFails()
{
    OutputFixture f;
    QVERIFY(make(f));
    ZvExportJob job({ QSharedPointer<ZvProgress>::create() });
    job.cancel();
    job.start(f.project, f.item);
    QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), 60000);
    const ZvObjectExport::Outcome outcome = job.outcome();
    QVERIFY(!outcome.result);
    QVERIFY(outcome.canceled);
    QVERIFY(job.reportedErrors().isEmpty());
}

void TstZvExportJob::errorsReachTheWindow_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("said");
    QTest::newRow("a player script missing") << "player"
                                             << "missing.js";
    // Refused before the run: the window shows these as it shows the run's own.
    QTest::newRow("views over the pictures") << "pictures"
                                             << "The output 'object.xml' would write over the project's picture '";
    QTest::newRow("a file of an earlier output") << "earlier"
                                                 << "The outputs 'out/object.xml' and 'out/second.xml' both write '";
    // Tiles are written on the job's helper threads: the writer refuses them there too.
    QTest::newRow("a tile over a second name of a picture")
        << "tile"
        << "The output 'out/object.xml' would write over the project's picture '";
}

void TstZvExportJob::errorsReachTheWindow()
{
    QFETCH(QString, broken);
    QFETCH(QString, said);
    OutputFixture f;
    QVERIFY(make(f));
    RdvConfigObjectOutputItem *item = f.item;
    QString xml = f.project->saveConfigToString();
    if (broken == "player") {
        QSettings().setValue("html5/player", f.path("missing.js"));
    } else if (broken == "pictures") {
        // Pictures named as the views of an output whose configuration lies beside them.
        QVERIFY(QDir().mkpath(f.path("images")));
        for (int c = 0; c < 3; ++c) {
            const QString view = QStringLiteral("images/img_0_0_%1.png").arg(c);
            QVERIFY(QFile::rename(f.path(f.sourceName(c, 0, 0)), f.path(view)));
            xml.replace(f.sourceName(c, 0, 0), view);
        }
        xml.replace("<filename>out/object.xml</filename>", "<filename>object.xml</filename>")
            .replace("<leveltilesize>128</leveltilesize>", "<leveltileenabled>0</leveltileenabled>");
    } else if (broken == "tile") {
        QVERIFY(QDir().mkpath(f.out("tiles")));
        QVERIFY(::link(QFile::encodeName(f.path(f.sourceName(0, 0, 0))),
                       QFile::encodeName(f.out("tiles/c0_l0_0_0.jpg"))) == 0);
    } else {
        xml.replace("</output>", "<htmlcss><filename>out/second.xml</filename></htmlcss></output>");
    }
    const QByteArray picture = readFile(f.path(f.sourceName(0, 0, 0)));
    if (broken != "player" && broken != "tile") {
        QVERIFY(f.project->initFromConfigString(xml));
        item = f.project->config->output->items.value(broken == "earlier" ? 1 : 0);
    }
    auto row = QSharedPointer<RecordingProgress>::create();
    ZvExportJob job({ row });
    job.start(f.project, item);
    QTRY_VERIFY_WITH_TIMEOUT(job.isFinished(), 60000);
    const ZvObjectExport::Outcome outcome = job.outcome();
    QVERIFY(!outcome.result);
    QVERIFY(!outcome.canceled);
    QVERIFY2(outcome.result.error().contains(said), qPrintable(outcome.result.error()));
    // Kept for the window, which shows them after the run; the row itself hears none.
    QCOMPARE(job.reportedErrors().size(), 1);
    QVERIFY2(job.reportedErrors().first().contains(said), qPrintable(job.reportedErrors().first()));
    QVERIFY(row->reported.isEmpty());
    QVERIFY(!QFileInfo::exists(f.out("index.html")));
    if (broken == "tile")
        QCOMPARE(readFile(f.out("tiles/c0_l0_0_0.jpg")), picture);
}

// The window asks for the outcome before the export ended (the application ends), while the
// export's page template waits for its boxes on the window's thread: they are answered there
// and the export ends.
void TstZvExportJob::outcomeAnswersTheBoxesTheRunWaitsFor()
{
    QVERIFY(writeTestFile(m_templates.filePath("html5/alerts.zvt"),
                          "<?zvs document.alert('first'); document.alert('second'); ?>"));
    OutputFixture f;
    QVERIFY(make(f));
    QString xml = f.project->saveConfigToString();
    xml.replace("<filename>out/index.html</filename>",
                "<filename>out/index.html</filename><template>alerts.zvt</template>");
    QVERIFY(f.project->initFromConfigString(xml));
    QStringList shown;
    // As the window's boxes: on the application's thread, the run waiting for each.
    ZvExportMessages::setHandler([&shown](ZvExportMessages::Kind, const QString &, const QString &text) {
        QMetaObject::invokeMethod(
            qApp, [&shown, text] { shown << text; }, Qt::BlockingQueuedConnection);
    });
    ZvExportJob job({ QSharedPointer<ZvProgress>::create() });
    job.start(f.project, f.project->config->output->items.value(0));
    const ZvObjectExport::Outcome outcome = job.outcome();
    QVERIFY(job.isFinished());
    QVERIFY2(outcome.result, qPrintable(outcome.result ? QString() : outcome.result.error()));
    QCOMPARE(shown, (QStringList{ "first", "second" }));
}

QTEST_MAIN(TstZvExportJob)
#include "tst_zvexportjob.moc"
