// The configuration elements and web libraries the output writer base adds.
#include "config/zvconfigmaps.h"
#include "export/output/zvxmlcommon.h"
#include "export/translations/zvtranslationsprocessor.h"
#include "export/zvexportresources.h"
#include "system/zvoutsideaddresses.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "testfiles.h"
#include "testproject.h"
#include "testwriter.h"

namespace {

// The element tree as text, attributes in the order the output writes them
// (the DOM itself keeps no attribute order).
QString xml(const QDomNode &node)
{
    // Only the attributes named here show up in the text. One that is missing from this list goes
    // unseen by every comparison below, so a new attribute has to be added here before a test can
    // check it.
    static const QStringList order = { "variablename", "variabletype", "propertytype", "defaultvalue",
                                       "value",        "langcode",     "langname" };
    // Text and attribute values are written without escaping, which is why the expected strings
    // hold a plain "a&b".
    if (node.isText())
        return node.nodeValue();
    const QDomElement e = node.toElement();
    QString text = "<" + e.tagName();
    for (const QString &name : order) {
        // Passing both values to one arg() call fills them in a single pass, so a "%1" inside an
        // attribute's value would not be replaced in turn.
        if (e.hasAttribute(name))
            text += QStringLiteral(" %1=\"%2\"").arg(name, e.attribute(name));
    }
    if (!e.hasChildNodes())
        return text + "/>";
    text += ">";
    for (QDomNode c = e.firstChild(); !c.isNull(); c = c.nextSibling())
        text += xml(c);
    return text + "</" + e.tagName() + ">";
}

} // namespace

// Compares the XML that the writer adds below m_root, and the script, style and library files it
// gathers, against exact expected values. The settings folder serves all tests, while init()
// replaces the project, writer and root element before each one.
class TstZvXmlCommonConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void customProperties();
    void customPropertyValues();
    void translations();
    void noTranslationsWithoutCatalogues();
    void webLibraries();
    void missingWebLibraryReported();

private:
    QTemporaryDir m_settings;
    QScopedPointer<QTemporaryDir> m_dir;
    QSharedPointer<TestProject> m_project;
    QScopedPointer<TestWriter> m_writer;
    QDomElement m_root;
};

// This runs once before the first init(). The format and path must be set by then, since they
// apply only to QSettings objects made afterwards, and init() makes one. Settings thus go to an
// INI file in a temporary folder and leave the user's own alone.
void TstZvXmlCommonConfig::initTestCase()
{
    initConfigMaps();
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TstZvXmlCommonConfig::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(QDir().mkpath(m_dir->filePath("project")));
    // The template folder is only named here, not created. Tests that need web libraries fill it
    // themselves, which lets missingWebLibraryReported() leave them out.
    QSettings().setValue("general/html/dir4", m_dir->filePath("templates"));
    m_project.reset(new TestProject(m_dir->filePath("project")));
    m_writer.reset(new TestWriter(m_project, m_dir->filePath("out")));
    // The root comes from the writer's own document, the same one that supplies the elements added
    // below it.
    m_root = m_writer->document.createElement("vrobject");
    m_writer->document.appendChild(m_root);
}

// Properties appear in the order they were added, with their enum values as numbers: text is 0,
// number 1 and boolean 2, while user data is 0, hotspot 1 and animation 2. An empty default still
// gets its attribute.
void TstZvXmlCommonConfig::customProperties()
{
    m_project->root->addNewCustomProperty("rating", VariableTypeNumber, "d", VariablePropertyTypeUserData, "5");
    m_project->root->addNewCustomProperty("label", VariableTypeText, "d", VariablePropertyTypeHotspot, "a&b");
    m_project->root->addNewCustomProperty("anim", VariableTypeBoolean, "d", VariablePropertyTypeAnimation, "");
    m_writer->addCustomPropertiesXml(m_root);
    QCOMPARE(xml(m_root),
             QStringLiteral(
                 "<vrobject>"
                 "<customproperty variablename=\"rating\" variabletype=\"1\" propertytype=\"0\" defaultvalue=\"5\"/>"
                 "<customproperty variablename=\"label\" variabletype=\"0\" propertytype=\"1\" defaultvalue=\"a&b\"/>"
                 "<customproperty variablename=\"anim\" variabletype=\"2\" propertytype=\"2\" defaultvalue=\"\"/>"
                 "</vrobject>"));
}

// A stored value wins over the property's default, and each element receives only the properties
// of its own kind. Placeholders such as "$(city)" are filled in for text properties, whereas the
// number property "raw" keeps them as written. The property of type none appears in neither
// result.
void TstZvXmlCommonConfig::customPropertyValues()
{
    m_project->variables.insert("city", "Wien");
    ZvConfigProject *root = m_project->root.data();
    root->addNewCustomProperty("place", VariableTypeText, "", VariablePropertyTypeUserData, "$(city)");
    root->addNewCustomProperty("count", VariableTypeNumber, "", VariablePropertyTypeUserData, "1");
    root->addNewCustomProperty("note", VariableTypeText, "", VariablePropertyTypeHotspot, "n/a");
    root->addNewCustomProperty("raw", VariableTypeNumber, "", VariablePropertyTypeHotspot, "$(city)");
    root->addNewCustomProperty("none", VariableTypeText, "", VariablePropertyTypeNone, "x");
    // The stored "7" takes the place of the default "1". Nothing is stored for "place", so its
    // default is used and "$(city)" becomes "Wien".
    ZvConfigCustomPropValue *stored = m_project->userdata->addNewCustomPropValue();
    stored->setVariableName("count");
    stored->setPropValue("7");

    QDomElement userdata = m_writer->document.createElement("userdata");
    m_writer->addUserdataCustomPropsValuesXml(userdata);
    QCOMPARE(xml(userdata), QStringLiteral("<userdata><custompropertyvalue variablename=\"place\" value=\"Wien\"/>"
                                           "<custompropertyvalue variablename=\"count\" value=\"7\"/></userdata>"));

    // The hotspot's values wrap an XML element, so a small document of its own supplies one.
    QDomDocument hsDoc;
    hsDoc.setContent(QStringLiteral("<customprops/>"));
    ZvConfigCustomPropsValues hotspotValues(hsDoc.documentElement());
    ZvConfigCustomPropValue *note = hotspotValues.addNewCustomPropValue();
    note->setVariableName("note");
    // The placeholder sits in the stored value here, showing that stored values are filled in just
    // as defaults are.
    note->setPropValue("In $(city)");
    QDomElement hotspot = m_writer->document.createElement("hotspot");
    m_writer->addHotspotCustomPropsValuesXml(&hotspotValues, hotspot);
    QCOMPARE(xml(hotspot), QStringLiteral("<hotspot><custompropertyvalue variablename=\"note\" value=\"In Wien\"/>"
                                          "<custompropertyvalue variablename=\"raw\" value=\"$(city)\"/></hotspot>"));

    QDomElement bare = m_writer->document.createElement("hotspot");
    // Null stands for a hotspot without stored values. Every hotspot property then appears with
    // its default, so "note" goes back to "n/a".
    m_writer->addHotspotCustomPropsValuesXml(nullptr, bare);
    QCOMPARE(xml(bare), QStringLiteral("<hotspot><custompropertyvalue variablename=\"note\" value=\"n/a\"/>"
                                       "<custompropertyvalue variablename=\"raw\" value=\"$(city)\"/></hotspot>"));
}

void TstZvXmlCommonConfig::translations()
{
    // The .pot file lists the phrases to translate, and each .po file holds one language's texts.
    // The maps below are keyed by the .po file name, with "Project" standing for the project's own
    // language.
    writeTestFile(m_dir->filePath("project/translations/p.pot"), "msgid \"Title\"\nmsgstr \"\"\n");
    writeTestFile(m_dir->filePath("project/translations/de.po"), "msgid \"Title\"\nmsgstr \"Titel\"\n");
    writeTestFile(m_dir->filePath("project/translations/fr.po"), "msgid \"Title\"\nmsgstr \"Titre\"\n");
    writeTestFile(m_dir->filePath("project/translations/it.po"), "msgid \"Title\"\nmsgstr \"Titolo\"\n");
    m_project->translationMaps.insert(
        "translationsnames",
        { { "Project", "English" }, { "de.po", "Deutsch" }, { "fr.po", "Français" }, { "it.po", "Italiano" } });
    m_project->translationMaps.insert("translationsavailable",
                                      { { "Project", "en" }, { "de.po", "de" }, { "fr.po", "fr" }, { "it.po", "it" } });
    // fr.po has no entry: used, in the texts and in the language list alike.
    m_project->translationMaps.insert("translationsenabled",
                                      { { "Project", "true" }, { "de.po", "1" }, { "it.po", "false" } });
    // The catalogues are read first, since addProjectTranslations() writes out what this call has
    // gathered.
    m_writer->translations->createTranslations(nullptr);
    m_writer->addProjectTranslations(m_root);
    // Each phrase's array follows the order of "languages": index 0 is "de" with "Titel", index 1
    // is "fr" with "Titre". The project language is not in that list, but it does lead the
    // projecttranslation elements.
    QCOMPARE(xml(m_root), QStringLiteral("<vrobject><translations>"
                                         "<json>{\"languages\":[\"de\",\"fr\"],\"projectLanguage\":\"en\","
                                         "\"translations\":{\"Title\":[\"Titel\",\"Titre\"]}}</json>"
                                         "<projecttranslation langcode=\"en\" langname=\"English\"/>"
                                         "<projecttranslation langcode=\"de\" langname=\"Deutsch\"/>"
                                         "<projecttranslation langcode=\"fr\" langname=\"Français\"/>"
                                         "</translations></vrobject>"));
}

// The maps name German as enabled, but no .po file exists on disk. Not even an empty translations
// element may be written then.
void TstZvXmlCommonConfig::noTranslationsWithoutCatalogues()
{
    m_project->translationMaps.insert("translationsnames", { { "de.po", "Deutsch" } });
    m_project->translationMaps.insert("translationsenabled", { { "de.po", "true" } });
    m_writer->translations->createTranslations(nullptr);
    m_writer->addProjectTranslations(m_root);
    QCOMPARE(xml(m_root), QStringLiteral("<vrobject/>"));
}

void TstZvXmlCommonConfig::webLibraries()
{
    // The resources have to be registered before the ":/resources" path below can be opened.
    zvExportInitResources();
    const QString libraries = m_dir->filePath("templates/3rdparty");
    // QFile::copy does not create folders, so the target folder is made first.
    QVERIFY(QDir().mkpath(libraries + "/lottie"));
    QVERIFY(QFile::copy(":/resources/3rdparty/lottie/lottie.min.js", libraries + "/lottie/lottie.min.js"));
    // The editor preview's page beside it is no output's.
    writeTestFile(libraries + "/lottie/lottie.qml", "Item {}");
    // The PDF library is present but not asked for in the first run. Its absence from the output
    // therefore follows from the needs and not from a missing source.
    writeTestFile(libraries + "/pdfjs/web/viewer.html", "<html></html>");
    writeTestFile(libraries + "/pdfjs/build/pdf.js", "//");

    ZvSkinOutputNeeds needs;
    needs.lottie = true;
    needs.youtubeApi = true;
    needs.vimeoApi = true;
    // Entries with an empty name or an unknown type, here 7, are dropped without an error. The web
    // address is kept as it stands.
    needs.externalFiles = { { ExternalFileTypeJs, "code/a.js" },
                            { ExternalFileTypeCss, "code/a.css" },
                            { ExternalFileTypeJs, "" },
                            { SkinExternalFileType(7), "other" },
                            { ExternalFileTypeJs, "https://cdn.example.invalid/skin.js" } };
    const QString skinScript = m_dir->filePath("out/skin.js");
    m_writer->addApiElements({}, skinScript, needs);
    const QString youtubeApi = ZvOutsideAddresses::address(ZvOutsideAddresses::YoutubeIframeApi);
    const QString vimeoApi = ZvOutsideAddresses::address(ZvOutsideAddresses::VimeoPlayerApi);
    // The animation library is copied, not named among the page's scripts: the skin fetches it.
    QCOMPARE(m_writer->externalJsFiles,
             (QStringList{ "code/a.js", "https://cdn.example.invalid/skin.js", youtubeApi, vimeoApi }));
    QVERIFY(youtubeApi.startsWith("https://"));
    QVERIFY(youtubeApi.endsWith("/iframe_api"));
    QVERIFY(vimeoApi.startsWith("https://"));
    QVERIFY(vimeoApi.endsWith("/api/player.js"));
    QCOMPARE(m_writer->externalCssFiles, QStringList{ "code/a.css" });
    QVERIFY(QFile::exists(m_dir->filePath("out/3rdparty/lottie/lottie.min.js")));
    QVERIFY(!QFile::exists(m_dir->filePath("out/3rdparty/lottie/lottie.qml")));
    QVERIFY(!QDir(m_dir->filePath("out/3rdparty/pdfjs")).exists());
    QCOMPARE(m_writer->fileList.list("3rdparty"), QStringList{ m_dir->filePath("out/3rdparty/lottie/lottie.min.js") });
    QVERIFY(m_writer->errors.isEmpty());

    // A PDF viewer brings its library; a second run records everything again.
    TestWriter second(m_project, m_dir->filePath("out"));
    ZvSkinOutputNeeds pdf;
    pdf.pdf = true;
    pdf.lottie = true;
    second.addApiElements({}, skinScript, pdf);
    // The list is ordered by path and not by the order in which the sources were written, so
    // "build" precedes "web". The lottie file is already in the output from the first run and must
    // be listed all the same.
    QCOMPARE(second.fileList.list("3rdparty"), (QStringList{ m_dir->filePath("out/3rdparty/lottie/lottie.min.js"),
                                                             m_dir->filePath("out/3rdparty/pdfjs/build/pdf.js"),
                                                             m_dir->filePath("out/3rdparty/pdfjs/web/viewer.html") }));
    // The PDF library too is only copied and adds no script to the page.
    QVERIFY(second.externalJsFiles.isEmpty());
}

void TstZvXmlCommonConfig::missingWebLibraryReported()
{
    // The library folder exists but is empty, so the error concerns the single library that was
    // asked for. It has to name it, and nothing may be recorded as output.
    QVERIFY(QDir().mkpath(m_dir->filePath("templates/3rdparty")));
    ZvSkinOutputNeeds needs;
    needs.pdf = true;
    m_writer->addApiElements({}, m_dir->filePath("out/skin.js"), needs);
    QCOMPARE(m_writer->errors.size(), 1);
    QVERIFY(m_writer->errors.first().contains("pdfjs"));
    QCOMPARE(m_writer->fileList.count(), 0);
}

QTEST_GUILESS_MAIN(TstZvXmlCommonConfig)
#include "tst_zvxmlcommonconfig.moc"
