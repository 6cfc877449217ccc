// The built-in page templates, run through the page export as an output run would.
#include "export/templates/htmltemplatedocument.h"
#include "export/templates/zvexport.h"
#include "export/zvexportmessages.h"
#include "export/zvexportresources.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "config/zvconfignode.h"
#include "testfiles.h"
#include "testproject.h"

namespace {

// A page that runs under a strict content security policy: no inline script, no event-handler
// attribute, no inline style.
void verifyNoInlineCode(const QString &page)
{
    static const QRegularExpression inlineScript(QStringLiteral("<script(?![^>]*\\ssrc=)[^>]*>"));
    static const QRegularExpression handler(QStringLiteral("<[^>]*\\son[a-z]+\\s*="));
    QVERIFY2(!page.contains(inlineScript), qPrintable(page));
    QVERIFY2(!page.contains(handler), qPrintable(page));
    QVERIFY2(!page.contains(QLatin1String("<style")) && !page.contains(QLatin1String(" style=")), qPrintable(page));
}

} // namespace

// The project root as templates see it: the user data with its title.
class TestUserdata : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER title)
public:
    QString title;
};

class TestConfig : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QObject *userdata READ userdata)
public:
    explicit TestConfig(QDomNode node)
        : ZvConfigNode(node)
    {
    }
    QObject *userdata() { return &data; }
    TestUserdata data;
};

// The output item as templates see it: the window size as script properties, the rest by key.
class TestOutput : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int windowWidth READ windowWidth)
    Q_PROPERTY(int windowHeight READ windowHeight)
public:
    explicit TestOutput(QDomNode node)
        : ZvConfigNode(node)
    {
    }
    int windowWidth() const { return readValueInteger("windowwidth", 640); }
    int windowHeight() const { return readValueInteger("windowheight", 480); }
};

class BuiltinExport : public ZvExport
{
public:
    explicit BuiltinExport(QSharedPointer<ZvProject> project, const QString &skinFile)
        : ZvExport(project)
    {
        doc.setContent(QStringLiteral("<r><object/><htmlcss><filename>output/object.xml</filename>"
                                      "<windowwidth>800</windowwidth><windowheight>600</windowheight>"
                                      "<skinfile>%1</skinfile></htmlcss></r>")
                           .arg(skinFile));
        input.reset(new TestConfig(doc.documentElement().firstChildElement("object")));
        output.reset(new TestOutput(doc.documentElement().firstChildElement("htmlcss")));
    }
    ZvConfigNode *getInputConfig() override { return input.data(); }
    ZvConfigNode *getOutputConfig() override { return output.data(); }
    QString getHtmlTemplateFile() override { return QStringLiteral("normal.zvt"); }
    QString getHtmlFile() override { return QStringLiteral("output/index.html"); }
    void appendToFileList(QString path) override { recorded << path; }
    void addTemplateValues(QMap<QString, QVariant> &values) override
    {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            values.insert(it.key(), it.value());
    }
    QMap<QString, QVariant> stored;
    QStringList recorded;
    QDomDocument doc;
    QScopedPointer<TestConfig> input;
    QScopedPointer<TestOutput> output;
};

class TstBuiltinTemplates : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void page();
    void pageOptions();
    void embeddedConfiguration();
    void package();
    void browserFixture();

private:
    QMap<QString, QVariant> runValues() const;
    QTemporaryDir m_settings;
    QScopedPointer<QTemporaryDir> m_dir;
    QSharedPointer<TestProject> m_project;
    QStringList m_messages;
    QString project(const QString &name) const { return m_dir->filePath("project/" + name); }
    QString output(const QString &name) const { return QString::fromUtf8(readTestFile(project("output/" + name))); }
};

void TstBuiltinTemplates::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    zvExportInitResources();
}

void TstBuiltinTemplates::init()
{
    m_dir.reset(new QTemporaryDir);
    const QString html5 = m_dir->filePath("templates/html5");
    QVERIFY(QDir().mkpath(html5));
    for (const QString &name : { QStringLiteral("normal.zvt"), QStringLiteral("zvpkg.zvt") })
        QVERIFY(QFile::copy(":/resources/Rundivo/HtmlTemplates/html5/" + name, html5 + "/" + name));
    QSettings().setValue("general/html/dir4", m_dir->filePath("templates"));
    QVERIFY(QDir().mkpath(project("")));
    m_project.reset(new TestProject(project("")));
    m_project->variables.insert("place", "Graz");
    m_messages.clear();
    ZvExportMessages::setHandler(
        [this](ZvExportMessages::Kind, const QString &t, const QString &m) { m_messages << t + ": " + m; });
    // What the output run leaves behind.
    writeTestFile(project("output/object.xml"), "<vrobject/>");
    writeTestFile(project("output/skin.js"), "// skin");
    writeTestFile(project("output/rundivo_player.js"), "// player");
    writeTestFile(project("output/images/img_0_0_0.png"), "png");
}

void TstBuiltinTemplates::cleanup() { ZvExportMessages::setHandler({}); }

QMap<QString, QVariant> TstBuiltinTemplates::runValues() const
{
    return {
        { "_zv_object", "<vrobject><userdata title=\"</script><script>alert(1)</script>\"/></vrobject>" },
        { "_zv_filelist", QStringList{ "object.xml", "images/img_0_0_0.png", "rundivo_player.js" } },
        { "_zv_external_js", QStringList{ "https://cdn.example.invalid/a.js?x=1&y=\"2\"" } },
        { "_zv_external_css", QStringList{ "code/s.css" } },
        { "_zv_margin_left", 10 },
        { "_zv_margin_top", 20 },
        { "_zv_margin_right", 30 },
        { "_zv_margin_bottom", 40 },
    };
}

void TstBuiltinTemplates::page()
{
    m_project->previewPicture = TestProject::detailedPicture(1024, 768);
    BuiltinExport e(m_project, "myskin.zvsk");
    e.input->data.title = QStringLiteral("<b>Vase & \"Bowl\"</b> from $(place) </title><script>");
    QMap<QString, QVariant> values = runValues();
    values.insert("_zv_start_images", QStringList{ "images/img_0_0_0.png", "https://cdn.example.invalid/v&1.jpg" });
    values.insert("_zv_language", "de_CH");
    QVERIFY(e.exportHtmlFile("html5", values, {}));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    const QString page = output("index.html");
    const QString css = output("rundivo_page.css");
    const QString start = output("rundivo_start.js");
    verifyNoInlineCode(page);
    QVERIFY(page.contains("<html lang=\"de-CH\">"));

    QVERIFY2(page.contains("<title>Vase &amp; &quot;Bowl&quot; from Graz </title>"), qPrintable(page));
    // Page zoom stays the visitor's.
    QVERIFY(page.contains("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">"));
    static const QRegularExpression sheet("<link rel=\"stylesheet\" href=\"rundivo_page.css\\?ts=\\d+\">");
    QVERIFY(page.contains(sheet));
    QVERIFY(page.indexOf(sheet) < page.indexOf("</head>"));
    QVERIFY(css.contains("html, body { height: 100%;"));
    QVERIFY(css.contains("body { background-color: #ffffff; }"));
    QVERIFY(css.contains("#container { position: relative; overflow: hidden; width: 100%; height: 100%; }"));
    // The preview's box is the view's (the window less the skin's margins) from the first paint on.
    QVERIFY2(css.contains("#container .zvplayer-preview { position: absolute; left: 10px; top: 20px; "
                          "width: calc(100% - 40px); height: calc(100% - 60px); object-fit: contain; }"),
             qPrintable(css));
    QVERIFY(page.contains("<link rel=\"stylesheet\" href=\"code/s.css\">"));
    QVERIFY(page.contains("<script src=\"https://cdn.example.invalid/a.js?x=1&amp;y=&quot;2&quot;\"></script>"));
    static const QRegularExpression player("<script src=\"rundivo_player.js\\?ts=\\d+\"></script>");
    static const QRegularExpression skin("<script src=\"skin.js\\?ts=\\d+\"></script>");
    static const QRegularExpression starter("<script src=\"rundivo_start.js\\?ts=\\d+\"></script>");
    QVERIFY(page.contains(player));
    QVERIFY(page.contains(skin));
    // The start-up comes before the player and skin scripts and runs once they have.
    QVERIFY(page.indexOf(starter) > page.indexOf("<main id=\"container\">"));
    QVERIFY(page.indexOf(starter) < page.indexOf(player));
    QVERIFY(start.contains("document.addEventListener(\"DOMContentLoaded\", run);"));
    QVERIFY(start.contains("new rundivoPlayer(\"container\")"));
    QVERIFY(start.contains("new rundivoSkin(obj)"));
    static const QRegularExpression load("obj.readConfigUrl\\(\"object.xml\\?ts=\\d+\"\\)");
    QVERIFY(start.contains(load));
    // The preview picture shows in the player's place at once: the scripts come after it, and the
    // skin is built in a guard before the configuration is read.
    // WebP where the browser takes it, the JPEG otherwise.
    const qsizetype previewAt = page.indexOf("<picture><source srcset=\"preview.webp\" type=\"image/webp\">"
                                             "<img class=\"zvplayer-preview\" src=\"preview.jpg\" alt=\"\"");
    QVERIFY2(previewAt > page.indexOf("<main id=\"container\""), qPrintable(page));
    QVERIFY(previewAt < page.indexOf(player));
    QVERIFY(page.indexOf("</head>") < page.indexOf("<script src="));
    QVERIFY(start.indexOf("try {") < start.indexOf("new rundivoSkin(obj)"));
    QVERIFY(start.indexOf("new rundivoSkin(obj)") < start.indexOf(load));
    // The start view's pictures are asked for as the player will ask (beside the configuration's
    // folder, or as they are when absolute) once the preview is in, not in the head before it.
    QVERIFY2(start.contains("[\"images/img_0_0_0.png\", \"https://cdn.example.invalid/v&1.jpg\"].forEach("),
             qPrintable(start));
    QVERIFY(start.contains("else if (preview) preview.onload = askEarly;"));
    QCOMPARE(page.count("rel=\"preload\""), 2);
    QVERIFY(page.contains("alt=\"\"></picture></main>"));
    // The preview is the first request of the page, ahead of the style sheet and the configuration,
    // and only where the browser takes WebP.
    const qsizetype previewFirst = page.indexOf(
        "<link rel=\"preload\" href=\"preview.webp\" as=\"image\" type=\"image/webp\" fetchpriority=\"high\">");
    QVERIFY2(previewFirst > page.indexOf("<head>"), qPrintable(page));
    QVERIFY(previewFirst < page.indexOf(sheet));
    QVERIFY(previewFirst < page.indexOf("<link rel=\"preload\" href=\"object.xml"));

    // Files: the skin script and the configuration stay as they are and are recorded.
    QCOMPARE(e.recorded,
             (QStringList{ project("output/index.html"), project("output/preview.jpg"), project("output/preview.webp"),
                           project("output/rundivo_page.css"), project("output/rundivo_start.js"),
                           project("output/skin.js"), project("output/object.xml"), project("output/zvinfo.json") }));
    QCOMPARE(readTestFile(project("output/skin.js")), QByteArray("// skin"));
    QImageReader preview(project("output/preview.jpg"));
    QCOMPARE(preview.format(), QByteArray("jpeg"));
    QCOMPARE(preview.size(), QSize(800, 600));
    // The preview is what a visitor waits for first: well under the bytes of the same view at the
    // writer's default quality.
    const qint64 previewBytes = QFileInfo(project("output/preview.jpg")).size();
    const qint64 defaultBytes =
        HtmlTemplateDocument::encodePreview(m_project->getPreviewImage(800, 600, {}), "JPG", 90).size();
    QVERIFY2(previewBytes > 0 && previewBytes < defaultBytes * 0.6,
             qPrintable(QStringLiteral("%1 of %2").arg(previewBytes).arg(defaultBytes)));
    // The WebP beside it is the same picture in fewer bytes.
    QImageReader webp(project("output/preview.webp"));
    QCOMPARE(webp.format(), QByteArray("webp"));
    QCOMPARE(webp.size(), QSize(800, 600));
    const qint64 webpBytes = QFileInfo(project("output/preview.webp")).size();
    QVERIFY2(webpBytes > 0 && webpBytes < previewBytes * 0.8,
             qPrintable(QStringLiteral("%1 of %2").arg(webpBytes).arg(previewBytes)));

    QJsonParseError error;
    const QJsonDocument info = QJsonDocument::fromJson(readTestFile(project("output/zvinfo.json")), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(readTestFile(project("output/zvinfo.json")).contains("\n\t\"type\": \"object\""));
    const QJsonObject o = info.object();
    QCOMPARE(o.value("version").toInt(), 1);
    QCOMPARE(o.value("configuration").toString(), QStringLiteral("object.xml"));
    QCOMPARE(o.value("player").toObject().value("js").toString(), QStringLiteral("rundivo_player.js"));
    QCOMPARE(o.value("skin").toObject().value("js").toString(), QStringLiteral("skin.js"));
    QCOMPARE(o.value("preview").toObject().value("width").toInt(), 800);
    QCOMPARE(o.value("external").toObject().value("css").toArray(), QJsonArray{ "code/s.css" });
    QVERIFY(QDateTime::fromString(o.value("creationdate").toString(), Qt::ISODateWithMs).isValid());
}

void TstBuiltinTemplates::pageOptions()
{
    BuiltinExport e(m_project, QString());
    e.stored = { { "fullscreen", "false" },
                 { "cachebust", "false" },
                 { "fitcover", "true" },
                 { "bgcolor", "red;} body{display:none" } };
    QMap<QString, QVariant> values = runValues();
    // Text that is no language code leaves the page without one.
    values.insert("_zv_language", "en\"><script>");
    values.insert("_zv_start_images", QStringList{ "images/img_0_0_0.png" });
    m_project->previewSize = QSize();
    QVERIFY(e.exportHtmlFile("html5", values, {}));
    const QString page = output("index.html");
    const QString css = output("rundivo_page.css");
    const QString start = output("rundivo_start.js");
    verifyNoInlineCode(page);
    QVERIFY(page.contains("<html>\n"));
    QVERIFY(page.contains("content=\"width=device-width, initial-scale=1.0, viewport-fit=cover\">"));
    QVERIFY(!css.contains("html, body { height: 100%;"));
    // The page is the window plus the skin's margins; no skin, no skin script.
    QVERIFY2(css.contains("width: 840px; height: 660px;"), qPrintable(css));
    QVERIFY(page.contains("<script src=\"rundivo_player.js\"></script>"));
    QVERIFY(page.contains("<link rel=\"stylesheet\" href=\"rundivo_page.css\">"));
    QVERIFY(page.contains("<script src=\"rundivo_start.js\"></script>"));
    QVERIFY(!page.contains("skin.js"));
    QVERIFY(!start.contains("rundivoSkin"));
    QVERIFY(start.contains("obj.readConfigUrl(\"object.xml\")"));
    // With no preview to wait for, the start script asks for the start view's pictures at once; the
    // head preloads the configuration only.
    QVERIFY(!page.contains("zvplayer-preview"));
    QCOMPARE(page.count("rel=\"preload\""), 1);
    QVERIFY2(start.contains("[\"images/img_0_0_0.png\"].forEach(") && start.contains("\taskEarly();\n"),
             qPrintable(start));
    QVERIFY(!start.contains("onload"));
    // A colour that is no colour does not reach the style sheet.
    QVERIFY(css.contains("background-color: #ffffff;"));
}

void TstBuiltinTemplates::embeddedConfiguration()
{
    BuiltinExport e(m_project, QString());
    e.stored = { { "jsxml", "true" } };
    QMap<QString, QVariant> values = runValues();
    values.insert("_zv_start_images", QStringList{ "images/img_0_0_0.png" });
    QVERIFY(e.exportHtmlFile("html5", values, {}));
    const QString page = output("index.html");
    const QString start = output("rundivo_start.js");
    verifyNoInlineCode(page);
    QVERIFY(start.contains("obj.readConfigString(\"\\u003cvrobject>\\u003cuserdata title=\\\""));
    // The player puts the base in front of every picture's name: the page's own folder is "".
    QVERIFY(start.contains(", \"\");"));
    QVERIFY(!start.contains("readConfigUrl"));
    // With the configuration in the page itself, the pictures are not asked for early.
    QVERIFY(!page.contains("as=\"fetch\""));
    QVERIFY(!start.contains("preload"));
    QVERIFY(!e.recorded.contains(project("output/object.xml")));
}

void TstBuiltinTemplates::package()
{
    BuiltinExport e(m_project, "myskin.zvsk");
    e.packageFile = "object.zvpkg";
    QVERIFY(e.exportHtmlFile("html5", runValues(), {}));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    const QString zip = project("object.zvpkg");
    QProcess unzip;
    unzip.start("unzip", { "-Z1", zip });
    QVERIFY(unzip.waitForFinished());
    QCOMPARE(QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
             (QStringList{ "index.html", "skin.js", "images/img_0_0_0.png", "rundivo_player.js", "object.xml",
                           "preview.jpg", "preview.webp", "rundivo_page.css", "rundivo_start.js", "zvinfo.json" }));
    unzip.start("unzip", { "-p", zip, "object.xml" });
    QVERIFY(unzip.waitForFinished());
    // Named "object.xml" itself, the configuration file's own entry replaced the embedded text in place.
    QCOMPARE(unzip.readAllStandardOutput(), QByteArray("<vrobject/>"));
    unzip.start("unzip", { "-p", zip, "index.html" });
    QVERIFY(unzip.waitForFinished());
    const QString page = QString::fromUtf8(unzip.readAllStandardOutput());
    verifyNoInlineCode(page);
    QVERIFY(page.contains("<script src=\"rundivo_player.js\"></script>"));
    QVERIFY(page.contains("<script src=\"rundivo_start.js\"></script>"));
    const qsizetype previewFirst = page.indexOf("<link rel=\"preload\" href=\"preview.webp\" as=\"image\"");
    QVERIFY2(previewFirst > 0 && previewFirst < page.indexOf("<link rel=\"stylesheet\""), qPrintable(page));
    unzip.start("unzip", { "-p", zip, "rundivo_start.js" });
    QVERIFY(unzip.waitForFinished());
    const QString start = QString::fromUtf8(unzip.readAllStandardOutput());
    QVERIFY(start.contains("new rundivoSkin(obj)"));
    QVERIFY(start.contains("obj.readConfigUrl(\"object.xml\")"));
    QVERIFY(!QFile::exists(project("output/index.html")));
}

// The pages of the browser check (builtinpage.test.mjs), written where it asks.
void TstBuiltinTemplates::browserFixture()
{
    const QString target = qEnvironmentVariable("ZV_BROWSER_FIXTURE_DIR");
    if (target.isEmpty())
        QSKIP("writes the pages of the browser check only when it asks");
    struct Variant
    {
        QString name;
        QString skin;
        QMap<QString, QVariant> stored;
    };
    const QList<Variant> variants = {
        { "page", "myskin.zvsk", {} },
        { "embedded", QString(), { { "jsxml", "true" }, { "fullscreen", "false" }, { "bgcolor", "#336699" } } },
        { "player", QString(), {} },
    };
    for (const Variant &v : variants) {
        const QString folder = target + "/" + v.name;
        QVERIFY(QDir().mkpath(folder));
        QSharedPointer<TestProject> project(new TestProject(folder));
        writeTestFile(folder + "/output/object.xml", "<vrobject><userdata title=\"file\"/></vrobject>");
        writeTestFile(folder + "/output/code/extra.js", "window.extraLoaded = true;");
        writeTestFile(folder + "/output/skin.js", "// skin");
        writeTestFile(folder + "/output/code/s.css", "#container { outline: 1px solid red; }");
        BuiltinExport e(project, v.skin);
        e.input->data.title = QStringLiteral("Vase & \"Bowl\" </title><script>window.injected = 1;</script>");
        e.stored = v.stored;
        QMap<QString, QVariant> values = runValues();
        values.insert("_zv_external_js", QStringList{ "code/extra.js" });
        if (v.name == "player")
            values.insert("_zv_start_images", QStringList{ "images/img_0_0_0.png" });
        QVERIFY(e.exportHtmlFile("html5", values, {}));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
    }
}

QTEST_GUILESS_MAIN(TstBuiltinTemplates)
#include "tst_builtintemplates.moc"
