/*
 * Checks how translation catalogues of a project and its skin become the JSON texts for the
 * export. init() lays out a temporary project with a template and two catalogues, and the tests
 * change single files or settings before building a processor. createTranslations() reads the
 * files and fills the languages and phrases, and createProjectTranslationsJson() then turns these
 * into JSON, so they are called in this order. In that JSON each phrase has an array with one
 * place per language, in the order of the languages list.
 */
#include "export/translations/zvtranslationsprocessor.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "config/zvconfignode.h"
#include "testfiles.h"
#include "testproject.h"

namespace {

// Builds a catalogue, or a template when language is empty. The phrases are inserted unescaped, so
// they must not contain quotes, backslashes or line breaks.
QString po(const QString &language, const QList<QPair<QString, QString>> &entries)
{
    QString text = QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n");
    if (!language.isEmpty())
        text += QStringLiteral("\"Language: %1\\n\"\n").arg(language);
    for (const auto &e : entries)
        text += QStringLiteral("\nmsgid \"%1\"\nmsgstr \"%2\"\n").arg(e.first, e.second);
    return text;
}

// Text that is not valid JSON gives an empty object, so looking up a key in it finds nothing.
QJsonObject parsed(const QString &json) { return QJsonDocument::fromJson(json.toUtf8()).object(); }

} // namespace

class TstZvTranslationsProcessor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void partExample();
    void skinOnlyLanguageInBoth();
    void enabledMap();
    void laterCatalogueOfOneLanguageWins();
    void firstTemplateInNameOrder();
    void nothingToRead_data();
    void nothingToRead();
    void emptyProjectLanguageLeftOut();
    void projectGone();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QSharedPointer<TestProject> m_project;
    QString tdir(const QString &name) const { return m_dir->filePath("project/translations/" + name); }
    QScopedPointer<ZvConfigNode> m_item;
    // Kept next to m_item, which is built on the root element of this document.
    QDomDocument m_itemDoc;
    void setSkin(const QString &skinFile);
};

void TstZvTranslationsProcessor::init()
{
    // A new folder for each test, since the tests add and delete files; resetting the pointer also
    // removes the previous one.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(QDir().mkpath(m_dir->filePath("project")));
    m_project.reset(new TestProject(m_dir->filePath("project")));
    setSkin(QString());
    writeTestText(tdir("project.pot"), po(QString(), { { "Title", "" }, { "Description", "" } }));
    // "Unlisted" is missing from the template on purpose, and fr.po has Description without a
    // translation and no Title at all.
    writeTestText(tdir("de.po"), po("de", { { "Title", "Titel" }, { "Unlisted", "Nicht im Template" } }));
    writeTestText(tdir("fr.po"), po("fr", { { "Description", "" } }));
}

void TstZvTranslationsProcessor::setSkin(const QString &skinFile)
{
    m_itemDoc.setContent(QStringLiteral("<htmlcss><skinfile>%1</skinfile></htmlcss>").arg(skinFile));
    m_item.reset(new ZvConfigNode(m_itemDoc.documentElement()));
}

void TstZvTranslationsProcessor::partExample()
{
    // Cuts the template down to one phrase, so the whole JSON text can be compared. French has no
    // Title, which leaves an empty string in its place.
    writeTestText(tdir("project.pot"), po(QString(), { { "Title", "" } }));
    ZvTranslationsProcessor p(m_project);
    p.createTranslations(m_item.data());
    p.createProjectTranslationsJson();
    QCOMPARE(p.projectTranslationsJson, QStringLiteral("{\"languages\":[\"de\",\"fr\"],\"projectLanguage\":\"en\","
                                                       "\"translations\":{\"Title\":[\"Titel\",\"\"]}}"));
    // The item names no skin file, so there is nothing to write for a skin.
    QVERIFY(p.skinTranslationsJson.isEmpty());
}

void TstZvTranslationsProcessor::skinOnlyLanguageInBoth()
{
    const QString skin = m_dir->filePath("skins/my.skin.zvsk");
    writeTestFile(skin, QByteArray("zip"));
    // The skin's catalogues lie beside the skin file, in a folder named after the part before the
    // first dot: my.skin.zvsk leads to my_translations.
    writeTestText(m_dir->filePath("skins/my_translations/skin.pot"), po(QString(), { { "Play", "" } }));
    writeTestText(m_dir->filePath("skins/my_translations/it.po"), po("it", { { "Play", "Gioca" } }));
    writeTestText(m_dir->filePath("skins/my_translations/de.po"), po("de", { { "Play", "Spielen" } }));
    setSkin(skin);

    ZvTranslationsProcessor p(m_project);
    p.createTranslations(m_item.data());
    p.createProjectTranslationsJson();
    // Italian exists only in the skin and French only in the project. Both JSON texts still list
    // all three languages, so one index means the same language in either.
    QCOMPARE(p.languages, (QStringList{ "de", "fr", "it" }));
    const QJsonObject project = parsed(p.projectTranslationsJson);
    const QJsonObject skinJson = parsed(p.skinTranslationsJson);
    QCOMPARE(project.value("languages").toArray().size(), 3);
    QCOMPARE(skinJson.value("languages"), project.value("languages"));
    QCOMPARE(project.value("translations").toObject().value("Title").toArray(), (QJsonArray{ "Titel", "", "" }));
    QCOMPARE(project.value("translations").toObject().value("Description").toArray(), (QJsonArray{ "", "", "" }));
    // The places stand for de, fr and it; the skin has no French catalogue, hence the gap in the
    // middle.
    QCOMPARE(skinJson.value("translations").toObject().value("Play").toArray(), (QJsonArray{ "Spielen", "", "Gioca" }));
    QCOMPARE(skinJson.value("projectLanguage").toString(), QStringLiteral("en"));
}

void TstZvTranslationsProcessor::enabledMap()
{
    writeTestText(tdir("es.po"), po("es", { { "Title", "Titulo" } }));
    // Keys are file names, not languages. Both "false" and "0" switch a catalogue off, which
    // leaves only es.
    m_project->translationMaps.insert("translationsenabled",
                                      { { "de.po", "false" }, { "fr.po", "0" }, { "es.po", "true" } });
    ZvTranslationsProcessor p(m_project);
    p.createTranslations(nullptr);
    QCOMPARE(p.languages, QStringList{ "es" });

    // A catalogue without an entry is used.
    m_project->translationMaps.insert("translationsenabled", { { "de.po", "FALSE" } });
    ZvTranslationsProcessor q(m_project);
    q.createTranslations(nullptr);
    QCOMPARE(q.languages, (QStringList{ "es", "fr" }));
}

void TstZvTranslationsProcessor::laterCatalogueOfOneLanguageWins()
{
    // The language comes from the header, so this file is German too despite its name, and it
    // sorts after de.po.
    writeTestText(tdir("z_german.po"), po("de", { { "Title", "Ueberschrift" } }));
    ZvTranslationsProcessor p(m_project);
    p.createTranslations(nullptr);
    QCOMPARE(p.languages, (QStringList{ "de", "fr" }));
    QCOMPARE(p.projectPhrases.value("de"), (ZvPhraseMap{ { "Title", "Ueberschrift" } }));
    // Catalogue entries the template does not list are dropped.
    QVERIFY(!p.projectPhrases.value("de").contains("Unlisted"));
}

void TstZvTranslationsProcessor::firstTemplateInNameOrder()
{
    // b.pot is written before a.pot, so picking the template by creation order would fail here. By
    // name a.pot comes first, and Description from project.pot must not turn up.
    writeTestText(tdir("b.pot"), po(QString(), { { "Other", "" } }));
    writeTestText(tdir("a.pot"), po(QString(), { { "Title", "" } }));
    ZvTranslationsProcessor p(m_project);
    p.createTranslations(nullptr);
    QCOMPARE(p.projectPhraseIds, QStringList{ "Title" });
}

void TstZvTranslationsProcessor::nothingToRead_data()
{
    QTest::addColumn<QString>("remove");
    // An empty value removes the whole translations folder.
    QTest::newRow("no folder") << "";
    // de.po and fr.po stay in place, but without a template there are no phrases to look up, so no
    // language is listed either.
    QTest::newRow("no template") << "project.pot";
}

void TstZvTranslationsProcessor::nothingToRead()
{
    QFETCH(QString, remove);
    if (remove.isEmpty())
        QVERIFY(QDir(tdir("")).removeRecursively());
    else
        QVERIFY(QFile::remove(tdir(remove)));
    ZvTranslationsProcessor p(m_project);
    p.createTranslations(m_item.data());
    p.createProjectTranslationsJson();
    QVERIFY(p.languages.isEmpty());
    QVERIFY(p.projectTranslationsJson.isEmpty());
}

void TstZvTranslationsProcessor::emptyProjectLanguageLeftOut()
{
    // Cleared before the processor is built. The key has to be absent then, not present with an
    // empty string.
    m_project->language.clear();
    ZvTranslationsProcessor p(m_project);
    p.createTranslations(nullptr);
    p.createProjectTranslationsJson();
    QVERIFY(!parsed(p.projectTranslationsJson).contains("projectLanguage"));
    QVERIFY(parsed(p.projectTranslationsJson).contains("languages"));
}

void TstZvTranslationsProcessor::projectGone()
{
    ZvTranslationsProcessor p(m_project);
    // Drops the test's own reference. If the processor held a strong one, the project would live
    // on and addProjectLanguage() would still add "en"; both calls must cope with a project that
    // is gone.
    m_project.reset();
    p.createTranslations(m_item.data());
    QJsonObject object;
    p.addProjectLanguage(object);
    QVERIFY(object.isEmpty());
    QVERIFY(p.languages.isEmpty());
}

QTEST_GUILESS_MAIN(TstZvTranslationsProcessor)
#include "tst_zvtranslationsprocessor.moc"
