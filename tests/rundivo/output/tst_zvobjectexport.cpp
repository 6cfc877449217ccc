// The export of an output item: writer and page template together, results and progress.
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

#include "app/core/zvcopydirectory.h"
#include "core/zvimageblocks.h"
#include "export/zvexportmessages.h"
#include "export/zvexportresources.h"
#include "output/zvobjectexport.h"
#include "output/zvoutputfailures.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "support/apptesting.h"
#include "support/outputfixture.h"
#include "support/skintestutil.h"
#include "system/zvcheckedfile.h"
#include "system/zvwriteguard.h"

#include <unistd.h>

class TstZvObjectExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void progressMaximum_data();
    void progressMaximum();
    void page();
    void pageOff();
    void largePicturesHeldInBands();
    void writerErrorsStopThePage();
    void kinds();
    void storedValuesWin();
    void exportAll();
    void templateWritesStayInItsRun();
    void pageAndConfigurationApart();
    void everyFileListedOnce_data();
    void everyFileListedOnce();
    void pageStepFailuresCollected_data();
    void pageStepFailuresCollected();
    void progressKeepsItsMaximum();
    void fullDiskKeepsOldFiles_data();
    void fullDiskKeepsOldFiles();
    void previewAlwaysAPicture_data();
    void previewAlwaysAPicture();
    void previewBackground();
    void previewOfAnotherShape_data();
    void previewOfAnotherShape();
    void pageTitle_data();
    void pageTitle();
    void collidingOutputsRefused_data();
    void collidingOutputsRefused();
    void sourcesNeverReplaced_data();
    void sourcesNeverReplaced();
    void browserFixture();
    void skinBrowserFixture();
    void missingMediaBrowserFixture();
    void kindsBrowserFixture();

private:
    QString fixtureDir() const;

    QScopedPointer<TestSettingsScope> m_settings;
    QScopedPointer<QTemporaryDir> m_templates;
    QTemporaryDir m_fixtureScratch;
    QStringList m_messages;
};

void TstZvObjectExport::initTestCase()
{
    m_settings.reset(new TestSettingsScope);
    initObjectConfigMaps();
    zvExportInitResources();
}

void TstZvObjectExport::init()
{
    // The built-in templates, as the installation puts them into the templates folder.
    m_templates.reset(new QTemporaryDir);
    const QString html5 = m_templates->filePath("html5");
    QVERIFY(QDir().mkpath(html5));
    for (const QString &name : { QStringLiteral("normal.zvt"), QStringLiteral("zvpkg.zvt") })
        QVERIFY(QFile::copy(":/resources/Rundivo/HtmlTemplates/html5/" + name, html5 + "/" + name));
    QSettings().setValue("general/html/dir4", m_templates->path());
    m_messages.clear();
    ZvExportMessages::setHandler(
        [this](ZvExportMessages::Kind, const QString &t, const QString &m) { m_messages << t + ": " + m; });
}

void TstZvObjectExport::cleanup()
{
    ZvExportMessages::setHandler({});
    QSettings().remove("html5/player");
}

void TstZvObjectExport::progressMaximum_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("states");
    QTest::addColumn<int>("animations");
    QTest::addColumn<int>("maximum");
    QTest::newRow("36 x 1 x 1") << 36 << 1 << 1 << 1 << 46;
    QTest::newRow("24 x 3 x 2, 5 frames") << 24 << 3 << 2 << 5 << 154;
}

void TstZvObjectExport::progressMaximum()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, states);
    QFETCH(int, animations);
    QFETCH(int, maximum);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = columns;
    grid.rows = rows;
    grid.states = states;
    grid.size = QSize(16, 12);
    QVERIFY(f.make(grid, QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    QVERIFY(f.project->init(columns, rows, states, animations));
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, holder));
    QCOMPARE(progress->maxima.first(), maximum);
    QCOMPARE(progress->labels.first(), QStringLiteral("HTML5 export"));
}

void TstZvObjectExport::page()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, "<userdata><title>Bowl</title></userdata>", "<leveltilesize>128</leveltilesize>"));
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, holder));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    QVERIFY(progress->reported.isEmpty());
    QCOMPARE(progress->labels.last(), QStringLiteral("HTML file"));
    QCOMPARE(e.mainFile(), f.out("index.html"));
    const QString page = QString::fromUtf8(readFile(f.out("index.html")));
    QVERIFY(page.contains("<title>Bowl</title>"));
    QVERIFY(QString::fromUtf8(readFile(f.out("rundivo_start.js"))).contains("new rundivoPlayer("));
    QVERIFY(!page.contains("skin.js"));
    // Every listed file is there: configuration, tiles, player, page and what the template added.
    const QStringList list = f.item->fileList.list();
    for (const QString &name : list)
        QVERIFY2(QFileInfo::exists(name), qPrintable(name));
    for (const QString &name : QStringList{ "object.xml", "rundivo_player.js", "index.html", "rundivo_start.js",
                                            "rundivo_page.css", "tiles/c2_l1_0_1.jpg" })
        QVERIFY2(list.contains(f.out(name)), qPrintable(name));
    QVERIFY(xmllintAccepts(f.out("object.xml")));
    const QString node = QStandardPaths::findExecutable("node");
    if (!node.isEmpty())
        QCOMPARE(QProcess::execute(node, { "--check", f.out("rundivo_player.js") }), 0);
}

// Tiles of large JPEG views are cut from bands of rows: the export never holds a whole
// picture, while two views render at once.
void TstZvObjectExport::largePicturesHeldInBands()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 2;
    grid.size = QSize(3000, 2000);
    grid.jpeg = true;
    QVERIFY(f.make(grid, QString(), "<leveltilesize>256</leveltilesize>"));
    const size_t pictureBytes = size_t(grid.size.width()) * size_t(grid.size.height()) * 4u;
    const size_t before = ZvImageBlocks::liveBytes();
    ZvImageBlocks::resetPeak();
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, {}));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    const size_t held = ZvImageBlocks::peakBytes() - before;
    QVERIFY2(held < pictureBytes, qPrintable(QStringLiteral("%1 of %2 bytes").arg(held).arg(pictureBytes)));
    // Levels 3000 x 2000 down to 188 x 125: 12 x 8, 6 x 4, 3 x 2, 2 x 1 and 1 tile a view.
    const QStringList list = f.item->fileList.list();
    QCOMPARE(list.filter(QStringLiteral("/tiles/")).size(), 2 * (96 + 24 + 6 + 2 + 1));
    for (const QString &name : list)
        QVERIFY2(QFileInfo::exists(name), qPrintable(name));
}

void TstZvObjectExport::pageOff()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->html->setEnabled(false);
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, holder));
    QVERIFY(!QFileInfo::exists(f.out("index.html")));
    QVERIFY(QFileInfo::exists(f.out("object.xml")));
    QVERIFY(QFileInfo::exists(f.out("rundivo_player.js")));
    QCOMPARE(progress->labels.last(), QStringLiteral("HTML file"));
    QCOMPARE(e.mainFile(), f.out("object.xml"));
}

void TstZvObjectExport::writerErrorsStopThePage()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    QSettings().setValue("html5/player", f.path("missing.js"));
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvObjectExport e(f.project, f.item);
    const ZvResult<> result = e.exportFile(f.item, holder);
    QVERIFY(!result);
    QVERIFY2(!result.error().contains('\n'), qPrintable(result.error()));
    QCOMPARE(progress->reported.size(), 1);
    QVERIFY(progress->reported.first().contains("missing.js"));
    QVERIFY(!QFileInfo::exists(f.out("index.html")));
    QVERIFY(m_messages.isEmpty());
}

void TstZvObjectExport::kinds()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid()));
    const QString xml =
        f.project->saveConfigToString().replace("</output>", "<flash><filename>movie.swf</filename></flash></output>");
    QVERIFY(f.project->initFromConfigString(xml));
    RdvConfigObjectOutputItem *flash = f.project->config->output->items.value(1);
    QVERIFY(flash && !qobject_cast<RdvConfigObjectOutputHtmlCss *>(flash));
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvObjectExport e(f.project, flash);
    QVERIFY(!e.exportFile(nullptr, holder));
    QVERIFY(!e.exportFile(flash, holder));
    // Nothing written, the progress untouched.
    QVERIFY(progress->labels.isEmpty());
    QVERIFY(!QFileInfo::exists(f.out("object.xml")));
    // exportObjectAll passes the other kinds by.
    QCOMPARE(ZvObjectExport::exportObjectAll(f.project, {}).size(), 1);
}

void TstZvObjectExport::storedValuesWin()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->html->setTemplateValues({ { "_zv_margin_left", 33 }, { "bgcolor", "#123456" } });
    QMap<QString, QVariant> values{ { "_zv_margin_left", 0 }, { "_zv_object", "x" } };
    ZvObjectExport e(f.project, f.item);
    e.addTemplateValues(values);
    QCOMPARE(values.value("_zv_margin_left"), QVariant(33));
    QCOMPARE(values.value("_zv_object"), QVariant("x"));
    QCOMPARE(values.value("bgcolor"), QVariant("#123456"));
    QCOMPARE(e.getHtmlTemplateFile(), QStringLiteral("normal.zvt"));
    QCOMPARE(e.getHtmlFile(), QStringLiteral("out/index.html"));
}

void TstZvObjectExport::exportAll()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    RdvConfigObjectOutputHtmlCss *second = f.item;
    // A second HTML5 output of its own, written after the first.
    const QString xml = f.project->saveConfigToString().replace(
        "</output>",
        "<htmlcss><filename>two/object.xml</filename><html><enabled>0</enabled></html></htmlcss></output>");
    QVERIFY(f.project->initFromConfigString(xml));
    second = qobject_cast<RdvConfigObjectOutputHtmlCss *>(f.project->config->output->items.value(1));
    QVERIFY(second);
    const QList<ZvObjectExport::Outcome> outcomes = ZvObjectExport::exportObjectAll(f.project, {});
    QCOMPARE(outcomes.size(), 2);
    QVERIFY(outcomes[0].result);
    QCOMPARE(outcomes[0].mainFile, f.out("index.html"));
    QCOMPARE(outcomes[1].item, second);
    QVERIFY(outcomes[1].result);
    QCOMPARE(outcomes[1].mainFile, f.path("two/object.xml"));
    QVERIFY(QFileInfo::exists(f.path("two/object.xml")));
}

// A page template that moves the project's base path and its own output's files, and sets a list
// and a map, reads its writes back in its own run (through the properties and the nodes' value);
// the other output, the project and what Save writes stay as they were.
void TstZvObjectExport::templateWritesStayInItsRun()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    const QString elsewhere = f.path("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    writeTestFile(m_templates->filePath("html5/mover.zvt"),
                  ("<?zvs config.basePath = '" + elsewhere +
                   "'; output.filename = 'moved/object.xml'; output.assets = ['a.css', 'b.js'];"
                   " output.skinConfiguration = { size: 2 }; config.userdata.title = 'Retitled';"
                   " document.write([config.basePath, output.filename, output.assets.length,"
                   " output.skinConfiguration.size, config.value('basepath'), output.value('filename'),"
                   " output.value('assets'), config.userdata.value('title')].join('|')); ?>")
                      .toUtf8());
    f.item->html->setHtmlTemplate("mover.zvt");
    const QString xml = f.project->saveConfigToString().replace(
        "</output>",
        "<htmlcss><filename>two/object.xml</filename><html><enabled>0</enabled></html></htmlcss></output>");
    QVERIFY(f.project->initFromConfigString(xml));
    auto *first = qobject_cast<RdvConfigObjectOutputHtmlCss *>(f.project->config->output->items.value(0));
    QVERIFY(first);
    first->html->setHtmlTemplate("mover.zvt");
    const QString basePath = f.project->config->basePath();
    const QString firstFile = first->filename();
    const QStringList assets = first->assets();
    const QString title = f.project->config->userdata->title();
    const QList<ZvObjectExport::Outcome> outcomes = ZvObjectExport::exportObjectAll(f.project, {});
    QCOMPARE(outcomes.size(), 2);
    QVERIFY2(outcomes[0].result, qPrintable(outcomes[0].result.error()));
    QVERIFY2(outcomes[1].result, qPrintable(outcomes[1].result.error()));
    QFile page(outcomes[0].mainFile);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(page.readAll()),
             elsewhere + "|moved/object.xml|2|2|" + elsewhere + "|moved/object.xml|a.css|Retitled");
    // The second output is written where the project says, nothing under the moved base.
    QVERIFY(QFileInfo::exists(f.path("two/object.xml")));
    QVERIFY(QDir(elsewhere).isEmpty());
    QVERIFY(!QFileInfo::exists(f.path("moved")));
    QCOMPARE(f.project->config->basePath(), basePath);
    QCOMPARE(first->filename(), firstFile);
    QCOMPARE(first->assets(), assets);
    QCOMPARE(f.project->config->userdata->title(), title);
    const QString saved = f.project->saveConfigToString();
    QVERIFY(!saved.contains("elsewhere"));
    QVERIFY(!saved.contains("moved/object.xml"));
    QVERIFY(!saved.contains("b.js"));
    QVERIFY(!saved.contains("Retitled"));
}

// An old project keeps its page and its configuration in different folders: both are written
// and the output counts as made.
void TstZvObjectExport::pageAndConfigurationApart()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->setFilename("output/object.xml");
    f.item->html->setFilename("page/index.html");
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, {}));
    QVERIFY2(e.errors.isEmpty() && m_messages.isEmpty(), qPrintable((e.errors + m_messages).join('\n')));
    QVERIFY(QFileInfo::exists(f.path("page/index.html")));
    QVERIFY(xmllintAccepts(f.path("output/object.xml")));
    const QStringList list = f.item->fileList.list();
    QVERIFY(list.contains(f.path("page/index.html")));
    QVERIFY(list.contains(f.path("output/object.xml")));
}

void TstZvObjectExport::everyFileListedOnce_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("outputChildren");
    QTest::addColumn<QStringList>("expected");
    const QString untiled = "<leveltilegeneratefiles>0</leveltilegeneratefiles>";
    const QStringList common{ "out/object.xml", "out/index.html",  "out/rundivo_player.js",
                              "out/skin.js",    "out/zvinfo.json", "out/preview.jpg" };
    QTest::newRow("page beside the configuration") << "out/object.xml"
                                                   << "out/index.html" << untiled << common;
    QTest::newRow("tiles") << "out/object.xml"
                           << "out/index.html"
                           << "<leveltilesize>64</leveltilesize>" << QStringList{ "out/tiles/c0_l0_0_0.jpg" } + common;
    QTest::newRow("asset folder") << "out/object.xml"
                                  << "out/index.html" << untiled + "<assets>docs</assets>"
                                  << QStringList{ "out/assets/docs/a.txt", "out/assets/docs/sub/b.txt" } + common;
    QTest::newRow("page apart") << "output/object.xml"
                                << "page/index.html" << untiled
                                << QStringList{ "output/object.xml", "page/index.html",  "page/rundivo_player.js",
                                                "page/skin.js",      "page/zvinfo.json", "page/preview.jpg" };
}

// The output's list is what the cloud upload sends and counts: the page step lists the
// configuration again, and a folder copy records each of its files twice.
void TstZvObjectExport::everyFileListedOnce()
{
    QFETCH(QString, configuration);
    QFETCH(QString, page);
    QFETCH(QString, outputChildren);
    QFETCH(QStringList, expected);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.size = QSize(200, 150);
    QVERIFY(f.make(grid, QString(), outputChildren));
    writeTestFile(f.path("docs/a.txt"), "a");
    writeTestFile(f.path("docs/sub/b.txt"), "b");
    QSharedPointer<Skin> skin = newSkin();
    addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("box"));
    QVERIFY(skin->save(f.path("own.zvsk"), true));
    f.item->setSkinFile(f.path("own.zvsk"));
    f.item->setFilename(configuration);
    f.item->html->setFilename(page);
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, {}));
    QVERIFY2(e.errors.isEmpty() && m_messages.isEmpty(), qPrintable((e.errors + m_messages).join('\n')));

    const QStringList list = f.item->fileList.list();
    for (const QString &name : expected)
        QVERIFY2(list.count(f.path(name)) == 1, qPrintable(name + ": " + QString::number(list.count(f.path(name)))));
    QStringList unique = list;
    unique.removeDuplicates();
    QCOMPARE(list.size(), unique.size());
    int grouped = 0;
    for (const QString &group : f.item->fileList.groups())
        grouped += int(f.item->fileList.list(group).size());
    QCOMPARE(grouped, list.size());
    QCOMPARE(f.item->fileList.count(), list.size());
}

void TstZvObjectExport::pageStepFailuresCollected_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QString>("blocked"); // a folder where this file should be
    QTest::addColumn<bool>("pageWritten");
    QTest::addColumn<QString>("said");
    QTest::newRow("template that throws") << "<?zvs throw new Error('broken here'); ?>"
                                          << "" << false << "Template Error: Template script:";
    QTest::newRow("declared file missing") << "<?zvs document.addfile('gone.css', 'gone.css'); ?>"
                                           << "" << true << "gone.css";
    QTest::newRow("page not writable") << "Page"
                                       << "web/index.html" << false << "A folder has that name: could not write ";
}

// Failures of the page step are collected with the writer's, so that batch runs can print them.
void TstZvObjectExport::pageStepFailuresCollected()
{
    QFETCH(QString, templateText);
    QFETCH(QString, blocked);
    QFETCH(bool, pageWritten);
    QFETCH(QString, said);
    writeTestFile(m_templates->filePath("html5/mine.zvt"), templateText.toUtf8());
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), QString(), "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.item->html->setHtmlTemplate("mine.zvt");
    f.item->html->setFilename("web/index.html");
    if (!blocked.isEmpty())
        QVERIFY(QDir().mkpath(f.path(blocked)));
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    const ZvObjectExport::Outcome outcome = ZvObjectExport::exportObjectOne(f.project, f.item, holder);
    QVERIFY(!outcome.result);
    QVERIFY(!outcome.canceled);
    // One line, also for a message of several.
    QVERIFY2(!outcome.result.error().contains('\n'), qPrintable(outcome.result.error()));
    QVERIFY2(outcome.result.error().contains(said), qPrintable(outcome.result.error()));
    // The window sees it through the progress object, as every export failure.
    QCOMPARE(progress->reported.size(), 1);
    QCOMPARE(zvOutputFailures(progress->reported).text(), outcome.result.error());
    QCOMPARE(f.item->fileList.list().contains(f.path("web/index.html")), pageWritten);
    QVERIFY(!f.item->fileList.list().contains(f.path("web/gone.css")));
}

// The skin and the tiles run on sub-progresses: the export's one bar keeps its maximum.
void TstZvObjectExport::fullDiskKeepsOldFiles_data()
{
    QTest::addColumn<QString>("name"); // the file whose writes fail, below out/
    QTest::addColumn<bool>("tiled");
    for (const char *name : { "rundivo_player.js", "skin.js", "object.xml", "index.html", "zvinfo.json", "preview.jpg",
                              ".rundivo_tiles.json" })
        QTest::newRow(name) << QString(name) << false;
    QTest::newRow("a view") << "img_0_0_0.png" << false;
    QTest::newRow("a tile") << "c0_l0_0_0.jpg" << true;
}

// Every writer of an output, its disk filling up: the export fails, says which file and why, and
// the file of the run before is still there, whole; no temporary is left behind.
void TstZvObjectExport::fullDiskKeepsOldFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, tiled);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 2;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, QString(),
                   tiled ? "<leveltilesize>128</leveltilesize>" : "<leveltileenabled>0</leveltileenabled>"));
    // A skin of its own, so that its script is written.
    QVERIFY(newSkin()->save(f.path("own.zvsk"), true));
    f.item->setSkinFile(f.path("own.zvsk"));
    QVERIFY(ZvObjectExport::exportObjectOne(f.project, f.item, {}).result);
    QString target;
    QStringList made;
    for (QDirIterator it(f.out(""), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        made << file;
        if (file.endsWith("/" + name) && (target.isEmpty() || file < target))
            target = file;
    }
    QVERIFY2(!target.isEmpty(), qPrintable(made.join('\n')));
    // The views and tiles count as made again; a view's file then holds other bytes.
    QVERIFY(writeTestFile(f.out(".rundivo_tiles.json"), "{}"));
    if (name.startsWith("img_"))
        QVERIFY(writeTestFile(target, "an older view"));
    const QByteArray before = readFile(target);
    const QStringList filesBefore = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden);

    ZvCheckedFile::failWritesForTesting(ENOSPC, "/" + name, 100);
    const ZvObjectExport::Outcome outcome = ZvObjectExport::exportObjectOne(f.project, f.item, {});
    ZvCheckedFile::failWritesForTesting(0);
    QVERIFY(!outcome.result);
    QVERIFY2(outcome.result.error().contains("The disk is full: could not write " + target),
             qPrintable(outcome.result.error()));
    QCOMPARE(readFile(target), before);
    QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden), filesBefore);

    // With room again the output is made.
    QVERIFY(ZvObjectExport::exportObjectOne(f.project, f.item, {}).result);
}

// One export of the project as a new process opens it from its saved text.
static ZvResult<> exportAsOpened(OutputFixture &f, const QString &xml)
{
    f.project.reset(new ZvObjectProject);
    if (!f.project->initFromConfigString(xml))
        return ZvError(QStringLiteral("the project does not open"));
    f.item = qobject_cast<RdvConfigObjectOutputHtmlCss *>(f.project->config->output->items.value(0));
    return ZvObjectExport::exportObjectOne(f.project, f.item, {}).result;
}

void TstZvObjectExport::previewAlwaysAPicture_data()
{
    QTest::addColumn<QString>("control"); // the project's start view
    QTest::addColumn<int>("emptyCell");   // a column without a picture, -1 none
    QTest::addColumn<int>("goneCell");    // a column whose picture left the disk (the output repeats the last), -1 none
    QTest::addColumn<int>("shown");       // the column whose picture the preview is
    QTest::newRow("the start view") << "<startcolumn>2</startcolumn>" << -1 << -1 << 2;
    QTest::newRow("an empty start cell") << "<startcolumn>1</startcolumn>" << 1 << -1 << 0;
    // The player starts on row 0 of the start column.
    QTest::newRow("a start row outside the grid")
        << "<startcolumn>2</startcolumn><startrow>5</startrow>" << -1 << -1 << 2;
    // The player shows the picture before it in its place.
    QTest::newRow("a start picture gone") << "<startcolumn>2</startcolumn>" << -1 << 2 << 1;
    QTest::newRow("the first picture gone") << "<startcolumn>0</startcolumn>" << -1 << 0 << 1;
}

// The page's preview is what every visitor sees first: the picture the player starts on, else the
// first picture of the grid; the same bytes on every run.
void TstZvObjectExport::previewAlwaysAPicture()
{
    QFETCH(QString, control);
    QFETCH(int, emptyCell);
    QFETCH(int, goneCell);
    QFETCH(int, shown);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    QVERIFY(f.make(grid, "<control>" + control + "</control>",
                   "<leveltileenabled>0</leveltileenabled><repeatlastimage>1</repeatlastimage>"));
    QString xml = f.project->saveConfigToString();
    if (emptyCell >= 0)
        xml.replace(f.sourceName(emptyCell, 0, 0), QString());
    if (goneCell >= 0)
        QVERIFY(QFile::remove(f.path(f.sourceName(goneCell, 0, 0))));
    const bool webp = QImageWriter::supportedImageFormats().contains("webp");
    QList<QByteArray> runs;
    for (int run = 0; run < 2; ++run) {
        const ZvResult<> written = exportAsOpened(f, xml);
        QVERIFY2(written, qPrintable(written.error()));
        const QImage preview(f.out("preview.jpg"));
        QCOMPARE(preview.size(), QSize(640, 480));
        // Within the lean quality's rounding; the columns' colours lie 20 apart.
        const auto near = [&](const QColor &c) {
            const QColor want = viewColor(shown, 0, 0);
            return qAbs(c.red() - want.red()) < 10 && qAbs(c.green() - want.green()) < 10 &&
                   qAbs(c.blue() - want.blue()) < 10;
        };
        for (const QPoint &at : { QPoint(5, 5), QPoint(320, 240), QPoint(634, 474) })
            QVERIFY2(near(preview.pixelColor(at)), qPrintable(preview.pixelColor(at).name()));
        runs << readFile(f.out("preview.jpg"));
        if (webp) {
            const QImage second(f.out("preview.webp"));
            QVERIFY2(near(second.pixelColor(320, 240)), qPrintable(second.pixelColor(320, 240).name()));
            runs << readFile(f.out("preview.webp"));
        }
        QVERIFY(QFile::remove(f.out("preview.jpg")));
    }
    QCOMPARE(runs.size(), webp ? 4 : 2);
    QCOMPARE(runs[0], runs[runs.size() / 2]);
    if (webp)
        QCOMPARE(runs[1], runs[3]);
}

// The picture as a JPEG whose EXIF data asks for a quarter turn to the right (orientation 6).
static QByteArray jpegWithOrientation6(const QImage &stored)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "JPG", 95))
        return QByteArray();
    // APP1: "Exif", a little-endian TIFF head and one directory entry, Orientation (SHORT) 6.
    const QByteArray exif = QByteArray("\xff\xe1\x00\x22"
                                       "Exif\x00\x00"
                                       "II*\x00\x08\x00\x00\x00"
                                       "\x01\x00"
                                       "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00"
                                       "\x00\x00\x00\x00",
                                       36);
    // After the JFIF segment, which comes first.
    int at = 2;
    if (jpeg.size() > 6 && uchar(jpeg.at(2)) == 0xff && uchar(jpeg.at(3)) == 0xe0)
        at = 4 + (uchar(jpeg.at(4)) << 8 | uchar(jpeg.at(5)));
    return jpeg.left(at) + exif + jpeg.mid(at);
}

void TstZvObjectExport::previewOfAnotherShape_data()
{
    QTest::addColumn<bool>("turned"); // a portrait JPEG with EXIF orientation 6, else a portrait PNG
    QTest::newRow("portrait picture") << false;
    QTest::newRow("EXIF orientation 6") << true;
}

// A start picture of another shape than the grid's is stretched to the views' shape in the start
// view; the page's preview shows that view, on the first export and on one over views kept as
// they were (their encodings no longer held).
void TstZvObjectExport::previewOfAnotherShape()
{
    QFETCH(bool, turned);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    grid.size = QSize(640, 480);
    QVERIFY(f.make(grid, "<control><startcolumn>2</startcolumn></control>",
                   "<leveltileenabled>0</leveltileenabled><windowwidth>320</windowwidth>"
                   "<windowheight>240</windowheight><keepwindowaspectratio>0</keepwindowaspectratio>"));
    // The start picture, 480 x 640: a top half red and a bottom half blue.
    QImage shown(480, 640, QImage::Format_RGB32);
    shown.fill(QColor(220, 30, 30));
    QPainter(&shown).fillRect(0, 320, 480, 320, QColor(30, 30, 220));
    QString xml = f.project->saveConfigToString();
    const QString start = f.path(f.sourceName(2, 0, 0));
    if (turned) {
        // A JPEG whose EXIF data asks for a quarter turn: the views take its pixels as stored, and
        // so must the preview, whichever of the two paths makes it.
        QVERIFY(QFile::remove(start));
        xml.replace(f.sourceName(2, 0, 0), "turned.jpg");
        QFile file(f.path("turned.jpg"));
        const QByteArray bytes = jpegWithOrientation6(shown);
        QVERIFY(!bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    } else {
        QVERIFY(shown.save(start));
    }
    QList<QImage> previews;
    for (int run = 0; run < 2; ++run) {
        // The second export finds its views up to date.
        const ZvResult<> written = exportAsOpened(f, xml);
        QVERIFY2(written, qPrintable(written.error()));
        previews << QImage(f.out("preview.jpg")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(QFile::remove(f.out("preview.jpg")));
    }
    QCOMPARE(f.project->rawCacheRenderCount(), 0);
    const QStringList views = QDir(f.out("images")).entryList({ "img_0_0_2.*" });
    QCOMPARE(views.size(), 1);
    const QImage view(f.out("images/" + views.first()));
    QCOMPARE(view.size(), QSize(640, 480));
    // The view's shape, in both runs, and the view's pixels: the top red, the bottom blue.
    for (const QImage &preview : std::as_const(previews)) {
        QCOMPARE(preview.size(), QSize(320, 240));
        const QImage reference = view.scaled(preview.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < preview.height(); ++y) {
            for (int x = 0; x < preview.width(); ++x) {
                const QColor a = preview.pixelColor(x, y);
                const QColor b = reference.pixelColor(x, y);
                if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 60)
                    ++differing;
            }
        }
        // The seam between the halves may round either way.
        QVERIFY2(differing < preview.width() * 4, qPrintable(QString::number(differing)));
    }
}

// Without any picture the preview is a plain one of what the view's place shows: the player's
// background, or the page's where the player draws none.
void TstZvObjectExport::previewBackground()
{
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid()));
    f.item->setBackgroundColor(QColor("#336699"));
    f.item->html->setTemplateValues({ { "bgcolor", "#102030" } });
    ZvObjectExport e(f.project, f.item);
    QMap<QString, QVariant> values;
    e.addTemplateValues(values);
    QCOMPARE(values.value("_zv_preview_background").toString(), "#336699");
    f.item->setBackground(false);
    values.clear();
    e.addTemplateValues(values);
    QCOMPARE(values.value("_zv_preview_background").toString(), "#102030");
}

void TstZvObjectExport::pageTitle_data()
{
    QTest::addColumn<QString>("userdata");
    QTest::addColumn<QString>("title");
    QTest::newRow("the project's title") << "<title>Bowl</title>"
                                         << "Bowl";
    QTest::newRow("no title: the file's name") << QString() << "Blue vase.v2";
    QTest::newRow("a blank title: the file's name") << "<title>  </title>"
                                                    << "Blue vase.v2";
}

// Every page has a title, as browsers and screen readers name it.
void TstZvObjectExport::pageTitle()
{
    QFETCH(QString, userdata);
    QFETCH(QString, title);
    OutputFixture f;
    QVERIFY(f.make(OutputFixture::Grid(), "<userdata>" + userdata + "</userdata>",
                   "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    f.project->setProjectFilename(f.path("Blue vase.v2.rdvx"));
    QVERIFY(ZvObjectExport::exportObjectOne(f.project, f.item, {}).result);
    const QString page = QString::fromUtf8(readFile(f.out("index.html")));
    QVERIFY2(page.contains("<title>" + title + "</title>"), qPrintable(page));
}

void TstZvObjectExport::collidingOutputsRefused_data()
{
    QTest::addColumn<QString>("outputs");  // the project's outputs
    QTest::addColumn<QString>("pictures"); // where the three pictures lie, %1 their column; empty: as made
    QTest::addColumn<QString>("included"); // a file the project's description includes
    QTest::addColumn<QString>("made");     // for each output, whether it is made (+) or refused (-)
    QTest::addColumn<QString>("refusal");  // the refused output's error, "@" the project folder
    const QString noTiles = "<leveltilegeneratefiles>0</leveltilegeneratefiles>";
    QTest::newRow("a player script shared")
        << "<htmlcss><filename>out/object.xml</filename><html><filename>out/index.html</filename></html>" + noTiles +
               "</htmlcss><htmlcss><filename>out/second.xml</filename><html><filename>out/second.html</filename>"
               "</html>" +
               noTiles + "</htmlcss><htmlcss><filename>own/third.xml</filename></htmlcss>"
        << QString() << QString() << "+-+"
        << "The outputs 'out/object.xml' and 'out/second.xml' both write '@/out/rundivo_player.js': give one of "
           "them a folder of its own";
    // Folders of their own, both with the default page "output/index.html".
    QTest::newRow("a page name shared")
        << "<htmlcss><filename>a/one.xml</filename>" + noTiles + "</htmlcss><htmlcss><filename>b/two.xml</filename>" +
               noTiles + "</htmlcss>"
        << QString() << QString() << "+-"
        << "The outputs 'a/one.xml' and 'b/two.xml' both write the page '@/output/index.html': give one of them "
           "another page name (Output File under HTML File in its properties)";
    // A project made from an earlier output's views, in that output's place.
    const QString plainViews = "<htmlcss><filename>object.xml</filename><leveltileenabled>0</leveltileenabled>"
                               "<html><filename>page/index.html</filename></html></htmlcss>";
    QTest::newRow("views over the pictures")
        << plainViews << "images/img_0_0_%1.png" << QString() << "-"
        << "The output 'object.xml' would write over the project's picture '@/images/img_0_0_0.png': give the "
           "output a folder of its own";
    QTest::newRow("views beside the pictures")
        << plainViews << "images/photo_%1.png" << QString() << "-"
        << "The output 'object.xml' would write into the folder of the project's picture '@/images/photo_0.png': "
           "give the output a folder of its own";
    QTest::newRow("tiles beside the pictures")
        << "<htmlcss><filename>object.xml</filename><leveltilesize>128</leveltilesize></htmlcss>"
        << "tiles/photo_%1.png" << QString() << "-"
        << "The output 'object.xml' would write into the folder of the project's picture '@/tiles/photo_0.png': "
           "give the output a folder of its own";
    QTest::newRow("the page over an included text")
        << "<htmlcss><filename>out/object.xml</filename><html><filename>out/about.html</filename></html>" + noTiles +
               "</htmlcss>"
        << QString() << "out/about.html"
        << "-"
        << "The output 'out/object.xml' would write over the project's included text '@/out/about.html': give the "
           "output a folder of its own";
}

// Outputs that would write the same files, or over the files the project reads: the output is
// refused before it writes anything, naming the file; the others are made; the sources stay as
// they were.
void TstZvObjectExport::collidingOutputsRefused()
{
    QFETCH(QString, outputs);
    QFETCH(QString, pictures);
    QFETCH(QString, included);
    QFETCH(QString, made);
    QFETCH(QString, refusal);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 3;
    QVERIFY(f.make(grid, included.isEmpty()
                             ? QString()
                             : "<userdata><description>&lt;!-- @" + included + " --&gt;</description></userdata>"));
    QString xml = f.project->saveConfigToString();
    QStringList sources;
    for (int c = 0; c < grid.columns; ++c) {
        QString name = f.sourceName(c, 0, 0);
        if (!pictures.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(f.path(pictures.arg(c))).absolutePath()));
            QVERIFY(QFile::rename(f.path(name), f.path(pictures.arg(c))));
            xml.replace(name, pictures.arg(c));
            name = pictures.arg(c);
        }
        sources << f.path(name);
    }
    if (!included.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(f.path(included)).absolutePath()));
        QVERIFY(writeTestFile(f.path(included), "<p>About the vase</p>"));
        sources << f.path(included);
    }
    xml.replace(QRegularExpression("<output>.*</output>", QRegularExpression::DotMatchesEverythingOption),
                "<output>" + outputs + "</output>");
    QVERIFY(f.project->initFromConfigString(xml));
    QMap<QString, QByteArray> before;
    for (const QString &source : std::as_const(sources))
        before.insert(source, readFile(source));
    const auto tree = [&f] {
        QStringList files;
        for (QDirIterator it(f.dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        files.sort();
        return files;
    };
    const QStringList treeBefore = tree();

    const QList<ZvObjectExport::Outcome> outcomes = ZvObjectExport::exportObjectAll(f.project, {});
    QCOMPARE(outcomes.size(), made.size());
    for (int i = 0; i < outcomes.size(); ++i) {
        const QString configuration = f.path(outcomes[i].item->filename());
        if (made[i] == '+') {
            QVERIFY2(outcomes[i].result, qPrintable(outcomes[i].result.error()));
            QVERIFY(QFileInfo::exists(configuration));
        } else {
            QVERIFY(!outcomes[i].result);
            QCOMPARE(outcomes[i].result.error(), QString(refusal).replace("@", f.dir.path()));
            QVERIFY(!QFileInfo::exists(configuration));
        }
    }
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        QVERIFY2(readFile(it.key()) == it.value(), qPrintable(it.key()));
    // Nothing at all was written where every output was refused.
    if (!made.contains('+'))
        QCOMPARE(tree(), treeBefore);
}

void TstZvObjectExport::sourcesNeverReplaced_data()
{
    QTest::addColumn<QString>("setup");        // the source the project reads, made for this row
    QTest::addColumn<QString>("templateText"); // the page template; empty: the built-in one
    QTest::addColumn<QString>("page");         // the page's name in the project folder
    QTest::addColumn<bool>("beforeWriting");   // refused before the output writes anything
    QTest::addColumn<QString>("refusal");      // "@" the project folder
    const QString over = "The output 'out/object.xml' would write over ";
    const QString own = "': give the output a folder of its own";
    // A template of the user's own templates folder runs without being agreed to: its own files
    // are refused at the writer.
    QTest::newRow("a template's file over the project file")
        << "project"
        << "<?zvs document.createfile('p.rdvx', 'replaced'); ?>"
        << "index.html" << false << over + "the project file '@/p.rdvx" + own;
    QTest::newRow("a template's file over a picture")
        << "picture"
        << "<?zvs document.createfile('src_1_0_0.png', 'replaced'); ?>"
        << "index.html" << false << over + "the project's picture '@/src_1_0_0.png" + own;
    QTest::newRow("a template's copy over the project file")
        << "project"
        << "<?zvs document.addfile('mine.zvt', 'p.rdvx'); ?>"
        << "index.html" << false << over + "the project file '@/p.rdvx" + own;
    QTest::newRow("a template's preview over a picture")
        << "picture"
        << "<?zvs document.addPreviewImage('src_1_0_0.png', 40, 30); ?>"
        << "index.html" << false << over + "the project's picture '@/src_1_0_0.png" + own;
    QTest::newRow("the page over the translation catalogue")
        << "catalogue" << QString() << "translations/de.po" << true
        << over + "the project's translation catalogue '@/translations/de.po" + own;
    QTest::newRow("the page over a hotspot's media") << "hotspot" << QString() << "clips/clip.mp4" << true
                                                     << over + "the project's media file '@/clips/clip.mp4" + own;
    QTest::newRow("the page over a skin's video") << "skin video" << QString() << "clips/intro.mp4" << true
                                                  << over + "the project's media file '@/clips/intro.mp4" + own;
    QTest::newRow("the page over a text only the skin includes")
        << "skin text" << QString() << "web/index.html" << true
        << over + "the project's included text '@/web/index.html" + own;
    // Hard links stand in for the second spelling of a name on a volume that folds case.
    QTest::newRow("the page over a second name of the project file")
        << "project link" << QString() << "P.RDVX" << true << over + "the project file '@/p.rdvx" + own;
    QTest::newRow("a view over a second name of a picture") << "picture link" << QString() << "out/index.html" << true
                                                            << over + "the project's picture '@/src_0_0_0.png" + own;
    QTest::newRow("a template's file over a second name of the project file")
        << "project link"
        << "<?zvs document.createfile('P.RDVX', 'replaced'); ?>"
        << "index.html" << false << over + "the project file '@/p.rdvx" + own;
}

// Whatever names an output's files take, none of them replaces a file the project reads: the
// output is refused before it writes where its names say so, and at the writer where only the
// page template knows them; the sources keep their bytes under every name they have.
void TstZvObjectExport::sourcesNeverReplaced()
{
    QFETCH(QString, setup);
    QFETCH(QString, templateText);
    QFETCH(QString, page);
    QFETCH(bool, beforeWriting);
    QFETCH(QString, refusal);
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 2;
    QString hotspots;
    QStringList sources{ "src_0_0_0.png", "src_1_0_0.png" };
    if (setup == "catalogue") {
        const QByteArray header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        QVERIFY(writeTestFile(f.dir.filePath("translations/project.pot"), header + "msgid \"Vase\"\nmsgstr \"\"\n"));
        QVERIFY(writeTestFile(f.dir.filePath("translations/de.po"), header + "msgid \"Vase\"\nmsgstr \"Vase\"\n"));
        sources << "translations/de.po";
    } else if (setup == "hotspot") {
        QVERIFY(writeTestFile(f.dir.filePath("clips/clip.mp4"), "not really a video"));
        hotspots = "<hotspots><hotspot><id>v</id><type>point</type><linktype>video</linktype>"
                   "<url>clips/clip.mp4</url><pointitem><column>0</column><row>0</row><state>0</state>"
                   "<xpos>50</xpos><ypos>25</ypos></pointitem></hotspot></hotspots>";
        sources << "clips/clip.mp4";
    }
    QVERIFY(f.make(grid, QString(),
                   setup == "picture link" ? "<leveltileenabled>0</leveltileenabled>"
                                           : "<leveltilegeneratefiles>0</leveltilegeneratefiles>"));
    if (setup == "skin text" || setup == "skin video") {
        QSharedPointer<Skin> skin = newSkin();
        if (setup == "skin text") {
            QVERIFY(writeTestFile(f.dir.filePath("web/index.html"), "<p>About the vase</p>"));
            auto text = addNew<SkinElementText>(skin, skin->root, QStringLiteral("about"));
            static_cast<SkinElementText *>(text.data())->text = QStringLiteral("<!-- @web/index.html -->");
            sources << "web/index.html";
        } else {
            QVERIFY(writeTestFile(f.dir.filePath("clips/intro.mp4"), "not really a video"));
            auto video = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("intro"));
            static_cast<SkinElementVideo *>(video.data())->fileOrUrl = QStringLiteral("clips/intro.mp4");
            sources << "clips/intro.mp4";
        }
        QVERIFY(skin->save(f.path("own.zvsk"), true));
        f.item->setSkinFile(f.path("own.zvsk"));
        sources << "own.zvsk";
    }
    if (!templateText.isEmpty()) {
        QVERIFY(writeTestFile(m_templates->filePath("html5/mine.zvt"), templateText.toUtf8()));
        f.item->html->setHtmlTemplate("mine.zvt");
    }
    f.item->html->setFilename(page);
    // Loaded from its file, as the user has it: the hotspots become the project's elements.
    QVERIFY(f.project->save(f.path("p.rdvx"), {}));
    if (!hotspots.isEmpty())
        QVERIFY(writeTestFile(f.path("p.rdvx"), readFile(f.path("p.rdvx")).replace("<hotspots/>", hotspots.toUtf8())));
    QVERIFY(f.project->load(f.path("p.rdvx"), {}));
    f.item = qobject_cast<RdvConfigObjectOutputHtmlCss *>(f.project->config->output->items.value(0));
    QVERIFY(f.item);
    sources << "p.rdvx";
    if (setup == "project link") {
        QVERIFY(::link(QFile::encodeName(f.path("p.rdvx")), QFile::encodeName(f.path("P.RDVX"))) == 0);
        sources << "P.RDVX";
    } else if (setup == "picture link") {
        QVERIFY(QDir().mkpath(f.out("images")));
        QVERIFY(::link(QFile::encodeName(f.path("src_0_0_0.png")), QFile::encodeName(f.out("images/img_0_0_0.png"))) ==
                0);
        sources << "out/images/img_0_0_0.png";
    }
    QMap<QString, QByteArray> before;
    for (const QString &source : std::as_const(sources))
        before.insert(source, readFile(f.path(source)));

    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    const ZvObjectExport::Outcome outcome = ZvObjectExport::exportObjectOne(f.project, f.item, holder);
    QVERIFY(!outcome.result);
    const QString expected = QString(refusal).replace("@", f.dir.path());
    QVERIFY2(outcome.result.error().contains(expected), qPrintable(outcome.result.error()));
    // The window hears of it as of every export failure.
    QVERIFY2(progress->reported.join('\n').contains(expected), qPrintable(progress->reported.join('\n')));
    QCOMPARE(QFileInfo::exists(f.out("object.xml")), !beforeWriting);
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        QVERIFY2(readFile(f.path(it.key())) == it.value(), qPrintable(it.key()));
    QCOMPARE(ZvFileIdentity::of(f.path("p.rdvx")),
             ZvFileIdentity::of(f.path(setup == "project link" ? "P.RDVX" : "p.rdvx")));
}

void TstZvObjectExport::progressKeepsItsMaximum()
{
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 4;
    grid.size = QSize(300, 200);
    QVERIFY(f.make(grid, QString(), "<leveltilesize>128</leveltilesize>"));
    auto *progress = new RecordingProgress;
    QSharedPointer<ZvProgress> holder(progress);
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, holder));
    QCOMPARE(progress->maxima, QList<int>{ 4 + 10 });
    QVERIFY(progress->value() <= progress->maximum());
}

// The browser check's folder when it asks for the fixtures; otherwise a scratch folder, so that
// a plain run still checks that every fixture exports cleanly.
QString TstZvObjectExport::fixtureDir() const
{
    const QString asked = qEnvironmentVariable("ZV_BROWSER_FIXTURE_DIR");
    return asked.isEmpty() ? m_fixtureScratch.path() : asked;
}

void TstZvObjectExport::browserFixture()
{
    const QString target = fixtureDir();
    // 8 columns x 2 rows of 400 x 300 views, cut into 128-pixel tiles, started at column 2.
    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 8;
    grid.rows = 2;
    grid.size = QSize(400, 300);
    QVERIFY(f.make(grid,
                   "<control><startcolumn>2</startcolumn><allowzoom>0</allowzoom></control>"
                   "<userdata><title>Export check</title></userdata>",
                   "<leveltilesize>128</leveltilesize><windowwidth>400</windowwidth><preview>none</preview>"
                   "<masssimulation>0</masssimulation>"));
    f.item->setFilename(target + "/out/object.xml");
    f.item->html->setFilename(target + "/out/index.html");
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, {}));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
}

// A skin with an exposed colour that the output overrides, a clip and a PDF, exported through
// the built-in page into "skin/out" of the browser check's folder; the clip comes from the check.
void TstZvObjectExport::skinBrowserFixture()
{
    const QString target = fixtureDir();
    const QDir skins(target + "/skins");
    if (qEnvironmentVariableIsEmpty("ZV_BROWSER_FIXTURE_DIR")) {
        // The check brings a real clip; the export only copies it.
        QVERIFY(skins.mkpath("clips"));
        QFile clipFile(skins.filePath("clips/clip.webm"));
        QVERIFY(clipFile.open(QIODevice::WriteOnly));
        clipFile.write("clip");
    }
    QVERIFY(skins.exists("clips/clip.webm"));
    QVERIFY(skins.mkpath("docs"));
    {
        QPdfWriter writer(skins.filePath("docs/doc.pdf"));
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        QVERIFY(painter.isActive());
        painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter, QStringLiteral("Page 1"));
        writer.newPage();
        painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter, QStringLiteral("Page 2"));
    }
    QSharedPointer<Skin> skin = newSkin();
    auto place = [](const QSharedPointer<SkinElement> &e, double x, double y) {
        e->m_dx = x;
        e->m_dy = y;
        e->permeable = false;
    };
    const QColor red(255, 0, 0);
    auto brand = addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("brand"));
    place(brand, 0, 0);
    auto *rectangle = static_cast<SkinElementRectangle *>(brand.data());
    rectangle->width = 60;
    rectangle->height = 40;
    rectangle->backgroundColor = red;
    auto *colour = new SkinExternalizedColor;
    colour->title = QStringLiteral("Brand");
    colour->subColors.append(
        new SkinSubColor(red, qMakePair(ColorCategoryRectangleBackground, QStringList{ "brand" })));
    skin->externalizedColors.append(colour);
    auto clip = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("clip"));
    place(clip, 0, 50);
    auto *video = static_cast<SkinElementVideo *>(clip.data());
    video->width = 160;
    video->height = 120;
    video->fileOrUrl = QStringLiteral("clips/clip.webm");
    video->autoplay = false;
    auto doc = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("doc"));
    place(doc, 170, 0);
    auto *pdf = static_cast<SkinElementPdf *>(doc.data());
    pdf->width = 220;
    pdf->height = 280;
    pdf->pdfFile = QStringLiteral("docs/doc.pdf");
    QVERIFY(skin->save(skins.filePath("check.zvsk"), true));
    // The PDF viewer as the installation puts it beside the templates.
    QVERIFY(QDir().mkpath(m_templates->filePath("3rdparty")));
    copyDirectory(QDir(":/resources/3rdparty/pdfjs"), QDir(m_templates->filePath("3rdparty/pdfjs")));

    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 4;
    grid.size = QSize(400, 300);
    QVERIFY(f.make(grid, "<userdata><title>Skin check</title></userdata>",
                   "<windowwidth>400</windowwidth><preview>none</preview>"));
    f.item->setFilename(target + "/skin/out/object.xml");
    f.item->html->setFilename(target + "/skin/out/index.html");
    f.item->setSkinFile(skins.filePath("check.zvsk"));
    f.item->setSkinColorsConfiguration({ { QStringLiteral("Brand"), QVariant(0xff0000ffu) } });
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, {}));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
}

// A skin whose clip, poster and PDF are not beside it, exported into "missing/out": the output is
// still written.
void TstZvObjectExport::missingMediaBrowserFixture()
{
    const QString target = fixtureDir();
    const QDir skins(target + "/missingskin");
    QVERIFY(skins.mkpath("."));
    QSharedPointer<Skin> skin = newSkin();
    auto clip = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("clip"));
    clip->m_dx = 10;
    clip->m_dy = 10;
    auto *video = static_cast<SkinElementVideo *>(clip.data());
    video->width = 160;
    video->height = 120;
    video->fileOrUrl = QStringLiteral("clips/gone.webm");
    video->posterFile = QStringLiteral("clips/gone poster.jpg");
    video->autoplay = false;
    auto doc = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("doc"));
    doc->m_dx = 200;
    doc->m_dy = 10;
    auto *pdf = static_cast<SkinElementPdf *>(doc.data());
    pdf->width = 180;
    pdf->height = 240;
    pdf->pdfFile = QStringLiteral("docs/gone.pdf");
    QVERIFY(skin->save(skins.filePath("missing.zvsk"), true));
    QVERIFY(QDir().mkpath(m_templates->filePath("3rdparty")));
    copyDirectory(QDir(":/resources/3rdparty/pdfjs"), QDir(m_templates->filePath("3rdparty/pdfjs")));

    OutputFixture f;
    OutputFixture::Grid grid;
    grid.columns = 4;
    grid.size = QSize(400, 300);
    QVERIFY(f.make(grid, "<userdata><title>Missing media</title></userdata>",
                   "<windowwidth>400</windowwidth><preview>none</preview>"));
    f.item->setFilename(target + "/missing/out/object.xml");
    f.item->html->setFilename(target + "/missing/out/index.html");
    f.item->setSkinFile(skins.filePath("missing.zvsk"));
    ZvObjectExport e(f.project, f.item);
    QVERIFY(e.exportFile(f.item, {}));
    QVERIFY(QFileInfo::exists(target + "/missing/out/index.html"));
}

// A quarter second of 8 kHz, 8-bit mono PCM in a WAV file.
static QByteArray shortWav()
{
    QByteArray samples(2000, '\0');
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = char((i / 8) % 2 ? 0xa0 : 0x60);
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), int(samples.size()));
    return wav;
}

// A skin with an element of every kind, exported into "kinds/out" of the browser check's folder
// (a clip and a sound with the browser's controls among them),
// and the same skin with a code element and a sound from a data: address, followed by the seek
// bar, into "kindscode/out". Among the kinds: a scrolling text, external content with scroll
// bars, a hotspot template showing the hotspot's title and description, a positive tab index,
// "ARIA details" naming an element and some free text. The export names in warnings the
// elements whose values the page gets otherwise (tab index 0, no details) and the ones the page's
// policy must allow: eval for the code element, data: media for the sound.
void TstZvObjectExport::kindsBrowserFixture()
{
    const QString target = fixtureDir();
    const QDir skins(target + "/kindskins");
    QVERIFY(skins.mkpath("."));
    QImage picture(24, 24, QImage::Format_ARGB32);
    picture.fill(QColor(20, 90, 160));
    const auto image = [&]() {
        auto i = QSharedPointer<ZvSkinImage>::create();
        i->setImage(picture);
        return i;
    };
    QSharedPointer<Skin> skin = newSkin();
    skin->embeddedStylesheet = QStringLiteral(".zvskin_text { font-family: sans-serif; }");
    double y = 0;
    const auto place = [&](const QSharedPointer<SkinElement> &e) {
        e->m_dx = 0;
        e->m_dy = y;
        y += 30;
    };
    auto box = addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("box"));
    place(box);
    box->ariaLabel = QStringLiteral("Reset the view");
    box->tabIndex = 2;
    addSkinAction(box, ActionSourceClick, ActionTypeHome);
    auto text = addNew<SkinElementText>(skin, skin->root, QStringLiteral("caption"));
    place(text);
    static_cast<SkinElementText *>(text.data())->text = QStringLiteral("A turning vase");
    text->ariaDetails = QStringLiteral("notes");
    auto notes = addNew<SkinElementText>(skin, skin->root, QStringLiteral("notes"));
    place(notes);
    auto *notesText = static_cast<SkinElementText *>(notes.data());
    notesText->scrollBar = true;
    notesText->wordWrap = true;
    notesText->text = QStringLiteral("Glazed stoneware, turned on the wheel.\nThe foot is unglazed.\n"
                                     "Small chips at the rim.\nBought at a market in 1962.");
    auto picturePlain = addNew<SkinElementImage>(skin, skin->root, QStringLiteral("logo"));
    place(picturePlain);
    static_cast<SkinElementImage *>(picturePlain.data())->images = { image() };
    picturePlain->ariaDetails = QStringLiteral("The maker's mark, drawn in 2019");
    auto button = addNew<SkinElementButton>(skin, skin->root, QStringLiteral("full screen"));
    place(button);
    static_cast<SkinElementImage *>(button.data())->images = { image(), image(), image() };
    addSkinAction(button, ActionSourceClick, ActionTypeToggleFullscreen);
    auto named = addNew<SkinElementButton>(skin, skin->root, QStringLiteral("zoom"));
    place(named);
    static_cast<SkinElementImage *>(named.data())->images = { image() };
    named->ariaLabel = QStringLiteral("Zoom in");
    auto svg = addNew<SkinElementSvg>(skin, skin->root, QStringLiteral("mark"));
    place(svg);
    static_cast<SkinElementSvg *>(svg.data())->normalSvg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><circle cx='10' cy='10' r='8'/></svg>";
    static_cast<SkinElementSvg *>(svg.data())->altText = QStringLiteral("Brand mark");
    auto group = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("tools"));
    place(group);
    group->ariaLabel = QStringLiteral("Tools");
    addNew<SkinElementText>(skin, group, QStringLiteral("tool text"));
    auto area = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("area"));
    place(area);
    addNew<SkinElementText>(skin, area, QStringLiteral("inside"));
    auto timer = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("tick"));
    static_cast<SkinElementTimer *>(timer.data())->timeout = 1000;
    auto cloner = addNew<SkinElementCloner>(skin, skin->root, QStringLiteral("list"));
    place(cloner);
    addNew<SkinElementText>(skin, cloner, QStringLiteral("item"));
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("ht_node"));
    auto hotspotText = addNew<SkinElementText>(skin, templ, QStringLiteral("hotspot title"));
    static_cast<SkinElementText *>(hotspotText.data())->text = QStringLiteral("$(hs) / $(hd)");
    static_cast<SkinElementText *>(hotspotText.data())->width = 160;
    auto marker = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("marker"));
    place(marker);
    auto clip = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("clip"));
    place(clip);
    static_cast<SkinElementVideo *>(clip.data())->fileOrUrl = QStringLiteral("clips/clip.webm");
    static_cast<SkinElementVideo *>(clip.data())->autoplay = false;
    static_cast<SkinElementVideo *>(clip.data())->videoControls = true;
    // A sound with the browser's controls.
    auto bell = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("bell"));
    place(bell);
    static_cast<SkinElementVideo *>(bell.data())->fileOrUrl = QStringLiteral("clips/bell.wav");
    static_cast<SkinElementVideo *>(bell.data())->autoplay = false;
    static_cast<SkinElementVideo *>(bell.data())->videoControls = true;
    auto seek = addNew<SkinElementSeekbar>(skin, skin->root, QStringLiteral("seek"));
    place(seek);
    auto doc = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("doc"));
    place(doc);
    static_cast<SkinElementPdf *>(doc.data())->pdfFile = QStringLiteral("docs/doc.pdf");
    auto lottie = addNew<SkinElementLottie>(skin, skin->root, QStringLiteral("spinner"));
    place(lottie);
    static_cast<SkinElementLottie *>(lottie.data())->animationData =
        "{\"v\":\"5.7.4\",\"fr\":10,\"ip\":0,\"op\":10,\"w\":40,\"h\":20,\"nm\":\"t\",\"ddd\":0,\"assets\":[],"
        "\"layers\":[]}";
    auto external = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("badge"));
    place(external);
    auto *badge = static_cast<SkinElementExternal *>(external.data());
    badge->url = QStringLiteral("badge.png");
    // The picture is higher than the box: it scrolls.
    badge->externalClip = badge->externalScrollbars = true;
    QVERIFY(skin->save(skins.filePath("kinds.zvsk"), true));
    auto code = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("greeting"));
    static_cast<SkinElementCode *>(code.data())->code = QStringLiteral("window.zvGreeted = true;");
    auto chime = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("chime"));
    place(chime);
    auto *sound = static_cast<SkinElementVideo *>(chime.data());
    sound->videoType = ElementVideoTypeUrl;
    sound->fileOrUrl = QStringLiteral("data:audio/wav;base64,") + QString::fromLatin1(shortWav().toBase64());
    sound->autoplay = false;
    static_cast<SkinElementSeekbar *>(seek.data())->mediaElement = QStringLiteral("chime");
    QVERIFY(skin->save(skins.filePath("kindscode.zvsk"), true));

    // The media the elements show, beside the skin.
    QVERIFY(skins.mkpath("clips") && skins.mkpath("docs"));
    if (!skins.exists("clips/clip.webm") &&
        !QFile::copy(target + "/skins/clips/clip.webm", skins.filePath("clips/clip.webm"))) {
        // A plain run of this fixture alone: a stand-in, which the export only copies.
        QVERIFY(qEnvironmentVariableIsEmpty("ZV_BROWSER_FIXTURE_DIR"));
        QFile clipFile(skins.filePath("clips/clip.webm"));
        QVERIFY(clipFile.open(QIODevice::WriteOnly) && clipFile.write("clip") == 4);
    }
    {
        QPdfWriter writer(skins.filePath("docs/doc.pdf"));
        QPainter painter(&writer);
        painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter, QStringLiteral("Page 1"));
    }
    {
        QFile bellFile(skins.filePath("clips/bell.wav"));
        QVERIFY(bellFile.open(QIODevice::WriteOnly) && bellFile.write(shortWav()) > 0);
    }
    QVERIFY(QDir().mkpath(m_templates->filePath("3rdparty")));
    for (const QString &library : { QStringLiteral("pdfjs"), QStringLiteral("lottie") })
        copyDirectory(QDir(":/resources/3rdparty/" + library), QDir(m_templates->filePath("3rdparty/" + library)));

    for (const QString &name : { QStringLiteral("kinds"), QStringLiteral("kindscode") }) {
        OutputFixture f;
        OutputFixture::Grid grid;
        grid.columns = 8;
        grid.size = QSize(400, 300);
        QVERIFY(f.make(grid,
                       "<userdata><title>Kinds check</title></userdata><hotspots><hotspot><id>lid</id>"
                       "<type>point</type><title>Lid</title><description>Lifts off</description>"
                       "<pointitem><column>0</column><row>0</row><state>0</state><xpos>300</xpos><ypos>150</ypos>"
                       "</pointitem></hotspot></hotspots>",
                       "<windowwidth>400</windowwidth>"));
        f.item->setFilename(target + "/" + name + "/out/object.xml");
        f.item->html->setFilename(target + "/" + name + "/out/index.html");
        f.item->setSkinFile(skins.filePath(name + ".zvsk"));
        ZvObjectExport e(f.project, f.item);
        const ZvResult<> written = e.exportFile(f.item, {});
        QVERIFY2(written, qPrintable(written.error()));
        // The picture the external element names, as a site would serve it.
        QVERIFY(picture.save(target + "/" + name + "/out/badge.png"));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
        // Each warning names its elements, and only those.
        const bool code = name == QLatin1String("kindscode");
        QMap<QString, QString> expected{ { QStringLiteral("positive tab index"), QStringLiteral("elements 'box' ") },
                                         { QStringLiteral("ARIA details"), QStringLiteral("elements 'logo' ") } };
        if (code) {
            expected.insert(QStringLiteral("unsafe-eval"), QStringLiteral("elements 'greeting' "));
            expected.insert(QStringLiteral("media-src 'self' data:"), QStringLiteral("elements 'chime' "));
        }
        QCOMPARE(e.warnings.size(), expected.size());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QStringList hits = e.warnings.filter(it.key());
            QVERIFY2(hits.size() == 1 && hits.first().contains(it.value()), qPrintable(e.warnings.join('\n')));
        }
    }
}

QTEST_MAIN(TstZvObjectExport)
#include "tst_zvobjectexport.moc"
