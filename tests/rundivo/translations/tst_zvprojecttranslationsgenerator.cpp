/*
 * Builds small object projects in temporary folders, lets the generator write a gettext template
 * for them, and compares the template's text and the recorded message boxes with what is expected.
 * ProjectFixture carries each case: make parses a project from XML, hotspots and skin values are
 * then put straight into that project, and run generates the template and reads it back from disk.
 * make has to succeed first, because the other steps dereference the project it creates. The last
 * test hands the template to the gettext command line tools and feeds the catalogues they make
 * back into the program's own reader and output.
 */
#include "translations/zvprojecttranslationsgenerator.h"

#include "config/zvconfigmaps.h"
#include "export/translations/zvpofile.h"
#include "export/translations/zvtranslationsprocessor.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"

#include "support/translationstesting.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An object project in a temporary folder, saved as "tour.final.rdvx" unless told otherwise.
class ProjectFixture
{
public:
    // objectChildren: children of "object"; outputs: children of "output".
    bool make(const QString &objectChildren, const QString &outputs = QString())
    {
        initConfigMaps();
        // The three texts go in with one arg call, which replaces in a single pass, so a "%1"
        // inside an inserted text stays as it is. They are inserted as raw XML: a caller with
        // quotes or ampersands in a text has to escape them first.
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object>"
                                           "<basepath>%1</basepath>%2<output>%3</output></object></rundivoconfig>\n")
                                .arg(dir.path(), objectChildren, outputs);
        // A second call drops the earlier project. When the parse fails, the new project stays set
        // but has no file name.
        project.reset(new ZvObjectProject);
        if (!project->initFromConfigString(xml))
            return false;
        // The name has two dots on purpose: the tests expect "tour.pot", so the template takes the
        // part before the first dot. Cutting just the last suffix would give "tour.final.pot".
        project->setProjectFilename(dir.filePath(QStringLiteral("tour.final.rdvx")));
        return true;
    }
    // Appends the hotspot directly to the project's elements, so make must have run. With the
    // default empty url, the tests expect the title as the hotspot's one entry.
    void addHotspot(bool point, const QString &id, const QString &title, const QString &url = QString(),
                    HotspotLinkType type = HotspotLinkUrl, HotspotLinkSubType subType = HotspotLinkSubUnknown)
    {
        QSharedPointer<ZvObjectElementHotspot> hotspot;
        if (point)
            hotspot.reset(new ZvObjectElementPointHotspot);
        else
            hotspot.reset(new ZvObjectElementPolyHotspot);
        hotspot->id = id;
        hotspot->title = title;
        hotspot->url = url;
        hotspot->linkType = type;
        hotspot->linkSubType = subType;
        project->elements.append(hotspot);
    }
    RdvConfigObjectOutputHtmlCss *output(int index) const
    {
        // Gives null for an index past the last output and for an output of another kind; callers
        // here use the result unchecked, so the index has to match the XML given to make.
        return qobject_cast<RdvConfigObjectOutputHtmlCss *>(project->config->output->items.value(index));
    }
    // A skin with the text variable "headline" and the number variable "count".
    QString writeSkin(const QString &name)
    {
        QSharedPointer<SkinModel2> skin(new SkinModel2());
        skin->setSkinWPtr(skin);
        // Two types, so that a test can tell them apart: a value for "headline" is expected in the
        // template, a value for "count" is not.
        for (const auto &[variableName, type] : { std::pair{ QStringLiteral("headline"), VariableTypeText },
                                                  std::pair{ QStringLiteral("count"), VariableTypeNumber } }) {
            auto *variable = new SkinVariable;
            variable->name = variableName;
            variable->type = type;
            skin->variables.append(variable);
        }
        const QString path = dir.filePath(name);
        // An empty string reports a failed save; the caller has to check it before it puts the
        // path into a project.
        return skin->save(path, true) ? path : QString();
    }
    // Runs the generator; the template's text.
    QString run(const QString &pot = QStringLiteral("translations/tour.pot"))
    {
        // A new generator for each call, so that two runs share just the project and the files on
        // disk.
        ZvProjectTranslationsGenerator gen;
        gen.generateProjectTranslations(project);
        return readUtf8(dir.filePath(pot));
    }

    // Declared before the project, hence destroyed after it: the folder still exists while the
    // project is torn down.
    QTemporaryDir dir;
    QSharedPointer<ZvObjectProject> project;
};

} // namespace

// QTest runs the private slots in the order of their declaration, and linkTargets once for each
// row of linkTargets_data. The tests build their own ProjectFixture, so no project or folder
// passes from one to the next.
class TstZvProjectTranslationsGenerator : public QObject
{
    Q_OBJECT
private slots:
    // Test mode moves the standard paths to separate test locations, which keeps the user's own
    // settings and data out of the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void titleOnly();
    void linkTargets_data();
    void linkTargets();
    void hotspotsInIdOrder();
    void outputs();
    void messages();
    void templateThroughGettext();
};

void TstZvProjectTranslationsGenerator::titleOnly()
{
    ProjectFixture f;
    // The translations folder is three levels deep and none of them exists, so the generator has
    // to create the parents as well.
    QVERIFY(
        f.make(QStringLiteral("<projectsettings><language>en</language><translationspath>lang/a/b</translationspath>"
                              "</projectsettings><userdata><title>Camera</title></userdata>")));
    ModalRecorder modal;
    // The spy has to exist before the run, as it records just what is emitted after its
    // construction.
    QSignalSpy created(f.project.data(), &ZvObjectProject::translationsFolderCreated);
    const QString text = f.run(QStringLiteral("lang/a/b/tour.pot"));
    QCOMPARE(created.size(), 1);
    // The signal carries the full path, although the project stores the relative "lang/a/b".
    QCOMPARE(created.first().first().toString(), f.dir.filePath(QStringLiteral("lang/a/b")));
    QVERIFY(modal.boxes.isEmpty());
    // Success shows as one recorded dialog and no message box; the failures in messages() are the
    // reverse.
    QCOMPARE(modal.dialogs.size(), 1);
    // Compares the whole file: the header entry with its fuzzy mark and source language, then one
    // entry whose "#." comment names the place of the text and whose msgstr is empty.
    QCOMPARE(text,
             QStringLiteral("#, fuzzy\nmsgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                            "\"X-Source-Language: en\"\n\n#. User Data Title\nmsgid \"Camera\"\nmsgstr \"\"\n\n"));

    // The same title on a point hotspot: one entry, both places; the folder now exists.
    f.addHotspot(true, QStringLiteral("hs1"), QStringLiteral("Camera"));
    // A msgid may occur once in a PO file, otherwise msgfmt rejects it as a duplicate. The shared
    // text therefore gives one entry, and potEntries shows its places joined by "|".
    QCOMPARE(potEntries(f.run(QStringLiteral("lang/a/b/tour.pot"))),
             QStringList{ QStringLiteral("Camera @ User Data Title|Point Hotspot: hs1 / Title") });
    QCOMPARE(created.size(), 1);
}

// The enums travel as int columns and are cast back in linkTargets. All rows use the same title
// and url, so the label depends on the row's values alone.
void TstZvProjectTranslationsGenerator::linkTargets_data()
{
    QTest::addColumn<bool>("point");
    QTest::addColumn<int>("translateMedia");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    QTest::addColumn<QString>("label"); // empty: no link-target entry
    QTest::newRow("url") << true << 1 << int(HotspotLinkUrl) << 0 << "URL";
    // Differs from the row above just in translateMedia: with 0 the link target drops out while
    // the title stays.
    QTest::newRow("url, media off") << true << 0 << int(HotspotLinkUrl) << 0 << "";
    QTest::newRow("image") << true << 1 << int(HotspotLinkImage) << 0 << "Image File";
    QTest::newRow("pdf") << true << 1 << int(HotspotLinkPdf) << 0 << "PDF File";
    QTest::newRow("video file") << true << 1 << int(HotspotLinkVideo) << int(HotspotLinkSubVideoFile) << "Video File";
    QTest::newRow("video url") << true << 1 << int(HotspotLinkVideo) << int(HotspotLinkSubVideoUrl) << "Video URL";
    QTest::newRow("vimeo") << true << 1 << int(HotspotLinkVideo) << int(HotspotLinkSubVideoVimeo) << "Vimeo ID";
    QTest::newRow("youtube") << true << 1 << int(HotspotLinkVideo) << int(HotspotLinkSubVideoYoutube) << "YouTube ID";
    // A video link whose subtype is unknown gives no entry, although its url is filled.
    QTest::newRow("video unknown") << true << 1 << int(HotspotLinkVideo) << int(HotspotLinkSubUnknown) << "";
    QTest::newRow("info") << true << 1 << int(HotspotLinkInfo) << 0 << "";
    QTest::newRow("unknown") << true << 1 << int(HotspotLinkUnknown) << 0 << "";
    // The same values as the first row, but on a polygon, where the link target is not exported.
    QTest::newRow("polygon") << false << 1 << int(HotspotLinkUrl) << 0 << "";
}

void TstZvProjectTranslationsGenerator::linkTargets()
{
    // The names and types have to match the columns of linkTargets_data, or QTest stops with an
    // assertion at run time.
    QFETCH(bool, point);
    QFETCH(int, translateMedia);
    QFETCH(int, type);
    QFETCH(int, subType);
    QFETCH(QString, label);
    ProjectFixture f;
    QVERIFY(
        f.make(QStringLiteral("<projectsettings><translatehotspotmedia>%1</translatehotspotmedia></projectsettings>")
                   .arg(translateMedia)));
    f.addHotspot(point, QStringLiteral("h"), QStringLiteral("Lens"), QStringLiteral("media/lens.mp4"),
                 HotspotLinkType(type), HotspotLinkSubType(subType));
    ModalRecorder modal;
    const QString kind = point ? QStringLiteral("Point") : QStringLiteral("Poly");
    // The title is expected in each row, the link target just with a label. Row "vimeo" gives
    // "Lens @ Point Hotspot: h / Title", then "media/lens.mp4 @ Point Hotspot: h / Vimeo ID".
    QStringList expected{ QStringLiteral("Lens @ %1 Hotspot: h / Title").arg(kind) };
    if (!label.isEmpty())
        expected << QStringLiteral("media/lens.mp4 @ Point Hotspot: h / %1").arg(label);
    QCOMPARE(potEntries(f.run()), expected);
}

void TstZvProjectTranslationsGenerator::hotspotsInIdOrder()
{
    ProjectFixture f;
    QVERIFY(f.make(QString()));
    // "B" goes in first and is the point hotspot, so neither the order of insertion nor points
    // before polygons would give the expected list.
    f.addHotspot(true, QStringLiteral("B"), QStringLiteral("Second"));
    f.addHotspot(false, QStringLiteral("A"), QStringLiteral("First"));
    ModalRecorder modal;
    QCOMPARE(potEntries(f.run()), (QStringList{ QStringLiteral("First @ Poly Hotspot: A / Title"),
                                                QStringLiteral("Second @ Point Hotspot: B / Title") }));
}

void TstZvProjectTranslationsGenerator::outputs()
{
    ProjectFixture f;
    const QString skin = f.writeSkin(QStringLiteral("menu.zvsk"));
    QVERIFY(!skin.isEmpty());
    QFile notASkin(f.dir.filePath(QStringLiteral("broken.zvsk")));
    QVERIFY(notASkin.open(QIODevice::WriteOnly));
    notASkin.write("not a skin");
    // Closing writes the buffered bytes to disk before the generator opens the file.
    notASkin.close();
    // The second menu link has an empty text and must not lead to an entry, since an empty msgid
    // is reserved for the header.
    const QString full =
        QStringLiteral("<htmlcss><skinfile>%1</skinfile><fullscreencontext>1</fullscreencontext>"
                       "<menulink><text>Shop</text></menulink><menulink><text></text></menulink></htmlcss>");
    // Three outputs that differ just in the skin: one that loads, one whose file does not exist
    // and one whose file is no skin.
    QVERIFY(f.make(QString(), full.arg(skin) + full.arg(f.dir.filePath(QStringLiteral("missing.zvsk"))) +
                                  full.arg(notASkin.fileName())));
    const QVariantMap values{ { QStringLiteral("headline"), QStringLiteral("Hallo Welt") },
                              { QStringLiteral("count"), QStringLiteral("3") },
                              { QStringLiteral("unknown"), QStringLiteral("Nobody") } };
    // The outputs exist once make has parsed the XML, so the values can be set no earlier. The
    // third key, "unknown", has no variable in the skin.
    for (int i = 0; i < 3; ++i)
        f.output(i)->setSkinConfiguration(values);

    ModalRecorder modal;
    // "Shop" is set in three outputs but listed once with one place, so equal texts from equal
    // places collapse. "3" is left out as the value of a number variable, "Nobody" as the value of
    // a name the skin does not have.
    QCOMPARE(potEntries(f.run()),
             (QStringList{ QStringLiteral("Hallo Welt @ Skin Variable: headline / Skin Configuration Value"),
                           QStringLiteral("Shop @ Context Menu Link"),
                           QStringLiteral("Enter Fullscreen @ Context Menu Default Entry"),
                           QStringLiteral("Exit Fullscreen @ Context Menu Default Entry") }));
    // The skin that fails to load shows nothing.
    QVERIFY(modal.boxes.isEmpty());
}

void TstZvProjectTranslationsGenerator::messages()
{
    // One recorder serves the four cases below. The boxes are cleared between them, the dialogs
    // are not, so the dialog counts further down include the earlier cases.
    ModalRecorder modal;
    {
        ProjectFixture f;
        QVERIFY(f.make(QStringLiteral("<userdata><title>T</title></userdata>")));
        // Taken away after make, which sets a file name itself.
        f.project->setProjectFilename(QString());
        f.run();
        QCOMPARE(modal.boxes, QStringList{ QStringLiteral("Warning: You have to save the project first.") });
        // The run has to stop before it creates the folder.
        QVERIFY(!QFileInfo::exists(f.dir.filePath(QStringLiteral("translations"))));
    }
    modal.boxes.clear();
    {
        ProjectFixture f;
        // The placeholder has no value, so the path counts as empty and the warning about the
        // folder is expected.
        QVERIFY(
            f.make(QStringLiteral("<projectsettings><translationspath>$(nothing)</translationspath></projectsettings>"
                                  "<userdata><title>T</title></userdata>")));
        f.run();
        QCOMPARE(modal.boxes, QStringList{ QStringLiteral("Warning: You have to specify a folder to store the project "
                                                          "translation files first.") });
    }
    modal.boxes.clear();
    {
        // A folder where the template should be (permissions do not stop root): the created folder stays.
        ProjectFixture f;
        QVERIFY(f.make(QStringLiteral("<userdata><title>T</title></userdata>")));
        // mkpath makes "tour.pot" itself a folder, so opening it for writing fails for any user.
        QVERIFY(QDir().mkpath(f.dir.filePath(QStringLiteral("translations/tour.pot"))));
        f.run();
        QCOMPARE(modal.boxes, QStringList{ "Warning: Error writing to project translations template file.\nA folder "
                                           "has that name: could not write " +
                                           f.dir.filePath(QStringLiteral("translations/tour.pot")) });
        QVERIFY(modal.dialogs.isEmpty());
        QVERIFY(QFileInfo(f.dir.filePath(QStringLiteral("translations/tour.pot"))).isDir());
    }
    modal.boxes.clear();
    {
        // No text: the information box and an empty template, emptied when it held texts before.
        ProjectFixture f;
        QVERIFY(f.make(QStringLiteral("<userdata><title>T</title></userdata>")));
        f.run();
        QCOMPARE(modal.dialogs.size(), 1);
        // The first run left a template with "T" in it; with the title gone, the second run has to
        // empty that file rather than leave the old text.
        f.project->config->userdata->setTitle(QString());
        // QString() equals any empty string, so this alone does not show that the file is there;
        // the existence check at the end of the block does.
        QCOMPARE(f.run(), QString());
        QCOMPARE(modal.boxes,
                 QStringList{ QStringLiteral("Information: The project does not contain any translatable texts, "
                                             "therefore no translation template was created.") });
        QCOMPARE(modal.dialogs.size(), 1);
        QVERIFY(QFileInfo::exists(f.dir.filePath(QStringLiteral("translations/tour.pot"))));
    }
}

void TstZvProjectTranslationsGenerator::templateThroughGettext()
{
    ProjectFixture f;
    // Quotes, a tab and letters outside ASCII: the first two need escapes in a PO file, the last
    // depend on the charset in the header.
    const QString longText = QStringLiteral("A long description that goes on and on, with \"quotes\", it's "
                                            "apostrophes, a\ttab and Grüße from Zürich, so that xgettext folds it.");
    QVERIFY(f.make(QStringLiteral("<projectsettings><language>de</language></projectsettings>"
                                  "<userdata><title>Kamera</title><description>%1</description></userdata>")
                       .arg(longText.toHtmlEscaped())));
    // The line break makes a msgid of two lines, which the check for the obsolete entry below
    // relies on.
    f.addHotspot(true, QStringLiteral("lens"), QStringLiteral("Objektiv\nzwei Zeilen"));
    ModalRecorder modal;
    f.run();
    const QString folder = f.dir.filePath(QStringLiteral("translations"));
    const QString pot = folder + QStringLiteral("/tour.pot");
    QString output;
    // With -c msgfmt also checks the header and the formats. Its output is thrown away, as just
    // the exit code counts.
    QCOMPARE(runGettext(QStringLiteral("msgfmt"),
                        { QStringLiteral("-c"), QStringLiteral("-o"), QStringLiteral("/dev/null"), pot }, &output),
             0);

    // Catalogues made by msginit carry their language; one filled by msgen reaches the output.
    QCOMPARE(runGettext(QStringLiteral("msginit"),
                        { QStringLiteral("--no-translator"), QStringLiteral("-l"), QStringLiteral("pt_BR"),
                          QStringLiteral("-i"), pot, QStringLiteral("-o"), folder + QStringLiteral("/pt_BR.po") },
                        &output),
             0);
    QCOMPARE(getLanguageFromPOFile(readUtf8(folder + QStringLiteral("/pt_BR.po")), QStringLiteral("pt_BR.po")),
             QStringLiteral("pt-BR"));
    // Leaves en.po as the one catalogue in the folder when the translations are created below.
    QFile::remove(folder + QStringLiteral("/pt_BR.po"));
    // The variable holds the path of the English catalogue; German is the language of the
    // project's own texts.
    const QString de = folder + QStringLiteral("/en.po");
    QCOMPARE(runGettext(QStringLiteral("msginit"),
                        { QStringLiteral("--no-translator"), QStringLiteral("-l"), QStringLiteral("en"),
                          QStringLiteral("-i"), pot, QStringLiteral("-o"), de },
                        &output),
             0);
    // msgen copies the msgid into an empty msgstr, so the German text stands as its own
    // translation and can be looked for in the output.
    QCOMPARE(runGettext(QStringLiteral("msgen"), { QStringLiteral("-o"), de, de }, &output), 0);
    {
        ZvTranslationsProcessor processor(f.project);
        // The translations are created before the JSON is built from them; the result is left in
        // projectTranslationsJson.
        processor.createTranslations(nullptr);
        processor.createProjectTranslationsJson();
        QVERIFY2(processor.projectTranslationsJson.contains(QStringLiteral("Grüße from Zürich")),
                 qPrintable(processor.projectTranslationsJson));
        QVERIFY(processor.projectTranslationsJson.contains(QStringLiteral("\"en\"")));
    }

    // The hotspot's title changes: msgmerge keeps the other translations and makes the old one obsolete.
    static_cast<ZvObjectElementHotspot *>(f.project->elements.first().data())->title = QStringLiteral("Linse");
    f.run();
    // -U rewrites en.po in place. Without --no-fuzzy-matching the new "Linse" could take over the
    // translation of a similar old text, and without --backup=none a copy of the old catalogue
    // would stay in the folder.
    QCOMPARE(runGettext(QStringLiteral("msgmerge"),
                        { QStringLiteral("-U"), QStringLiteral("--no-fuzzy-matching"), QStringLiteral("--backup=none"),
                          de, pot },
                        &output),
             0);
    const QString merged = readUtf8(de);
    QVERIFY2(merged.contains(QLatin1String("#~ \"Objektiv\\n\"")), qPrintable(merged));
    const ZvPhraseMap phrases = parsePoText(merged);
    QCOMPARE(phrases.value(QStringLiteral("Kamera")), QStringLiteral("Kamera"));
    QCOMPARE(phrases.value(longText), longText);
    QVERIFY(phrases.contains(QStringLiteral("Linse")));
    // Obsolete entries stay in the file behind "#~", but the parser must not return them as
    // phrases.
    QVERIFY(!phrases.contains(QStringLiteral("Objektiv\nzwei Zeilen")));

    // xgettext folds the long texts over several lines; the reader joins them again.
    const QString folded = f.dir.filePath(QStringLiteral("folded.pot"));
    QCOMPARE(runGettext(QStringLiteral("xgettext"),
                        { QStringLiteral("-L"), QStringLiteral("PO"), QStringLiteral("-o"), folded, pot }, &output),
             0);
    const QString foldedText = readUtf8(folded);
    // A folded text starts with an empty msgid and goes on in quoted lines below, the same start
    // as the header entry, so a reader has to look past the first line to tell them apart.
    QVERIFY(foldedText.contains(QLatin1String("msgid \"\"\n\"A long description")));
    QCOMPARE(parsePoText(foldedText), parsePoText(readUtf8(pot)));
}

int main(int argc, char **argv)
{
    // The tests need this application class, so main is written out instead of using QTEST_MAIN.
    // The application comes first and outlives the test object.
    TranslationsTestApplication app(argc, argv);
    TstZvProjectTranslationsGenerator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvprojecttranslationsgenerator.moc"
