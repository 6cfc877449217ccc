/*
 * Tests ZvProject through a small subclass: base path, variables, text fields with markdown and
 * includes, file names, skin names, modified state, defaults and the backup folder. initTestCase
 * builds one temporary tree that the path and include tests share. Tests that need a project make
 * a fresh one, and setUpProject points it at that tree. Data rows write the root as {r}, which r()
 * fills in later, since the temporary path is known only at run time.
 */
#include "app/core/zvmarkdown.h"
#include "app/core/zvproject.h"
#include "app/core/zvtextincludes.h"
#include "support/apptesting.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QtTest>

namespace {

// Minimal concrete project that opens the inherited document and project time to the tests. The
// name can be changed, also to empty, because expandVariables treats a project without a name
// differently.
class TestProject : public ZvProject
{
public:
    QString name = QStringLiteral("p");
    QString projectName(bool) const override { return name; }
    void getZvloudProjectData(QJsonObject &) const override {}
    QDomDocument &document() { return m_document; }
    void setProjectTime(const QDateTime &time) { m_projectTime = time; }
};

void writeFile(const QString &path, const QByteArray &data) { QVERIFY(writeTestFile(path, data)); }

} // namespace

class TestZvProject : public QObject
{
    Q_OBJECT
private:
    TestSettingsScope *m_settings = nullptr;
    QTemporaryDir m_temp;
    QString m_root;    // canonical temporary root, standing for /u
    QString m_projDir; // <root>/u/a/proj

    // Replaces {r} by the temporary root.
    QString r(QString text) const { return text.replace(QLatin1String("{r}"), m_root); }

    // Points the project at the shared tree: p.rdvx in the proj folder and, unless told otherwise,
    // output below it as the base path. p.rdvx is never written; only its path matters here.
    void setUpProject(TestProject &project, const QString &base = QStringLiteral("{r}/u/a/proj/output"))
    {
        project.setProjectFilename(m_projDir + QStringLiteral("/p.rdvx"));
        project.setBasePath(r(base));
    }

private slots:
    void initTestCase()
    {
        m_settings = new TestSettingsScope;
        QVERIFY(m_temp.isValid());
        // Resolved first, because the temporary folder may itself be reached through a link, and a
        // path compared after link resolution would then no longer match the root.
        m_root = QFileInfo(m_temp.path()).canonicalFilePath();
        m_projDir = m_root + QStringLiteral("/u/a/proj");
        QVERIFY(QDir().mkpath(m_projDir + QStringLiteral("/output")));
        writeFile(m_projDir + QStringLiteral("/output/notes.txt"), "Notes \xc3\xa4");
        writeFile(m_projDir + QStringLiteral("/readme.txt"), "Readme");
        writeFile(m_root + QStringLiteral("/u/a/secret.txt"), "SECRET");
        // Looks as if it lay in output but leads to secret.txt, outside the project folder.
        // inner.txt below leads to readme.txt, outside output but still in the project folder.
        QVERIFY(
            QFile::link(m_root + QStringLiteral("/u/a/secret.txt"), m_projDir + QStringLiteral("/output/link.txt")));
        QVERIFY(
            QFile::link(m_projDir + QStringLiteral("/readme.txt"), m_projDir + QStringLiteral("/output/inner.txt")));
        // Files that include others: nested.txt one that ends, self.txt itself, a.txt and b.txt
        // each other, and twice.txt itself two times, so that its references double per level.
        writeFile(m_projDir + QStringLiteral("/output/nested.txt"), "[<!-- @notes.txt -->]");
        writeFile(m_projDir + QStringLiteral("/output/self.txt"), "x<!-- @self.txt -->");
        writeFile(m_projDir + QStringLiteral("/output/a.txt"), "a<!-- @b.txt -->");
        writeFile(m_projDir + QStringLiteral("/output/b.txt"), "b<!-- @a.txt -->");
        writeFile(m_projDir + QStringLiteral("/output/twice.txt"), "<!-- @twice.txt --><!-- @twice.txt -->");
    }

    void cleanupTestCase() { delete m_settings; }

    void basePath_data()
    {
        QTest::addColumn<bool>("withProjectFile");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("absolute");
        // A base path below the project folder or one level above it is stored relative to that
        // folder; asked for as absolute, it is joined to the folder again and ends in a slash.
        QTest::newRow("below") << true << "{r}/u/a/proj/output"
                               << "output"
                               << "{r}/u/a/proj/output/";
        QTest::newRow("project folder") << true << "{r}/u/a/proj"
                                        << ""
                                        << "{r}/u/a/proj/";
        // The joined path is not cleaned: the two dots are appended to the project folder as they
        // stand, giving proj/../ rather than {r}/u/a/.
        QTest::newRow("one up") << true << "{r}/u/a"
                                << ".."
                                << "{r}/u/a/proj/../";
        QTest::newRow("two up stays absolute") << true << "{r}/u"
                                               << "{r}/u/"
                                               << "{r}/u/";
        QTest::newRow("no project file") << false << "/tmp/out"
                                         << "/tmp/out/"
                                         << "/tmp/out/";
        QTest::newRow("empty") << true << ""
                               << ""
                               << "{r}/u/a/proj/";
    }

    void basePath()
    {
        QFETCH(bool, withProjectFile);
        QFETCH(QString, input);
        QFETCH(QString, stored);
        QFETCH(QString, absolute);
        TestProject project;
        if (withProjectFile)
            project.setProjectFilename(m_projDir + QStringLiteral("/p.rdvx"));
        project.setBasePath(r(input));
        QCOMPARE(project.basePath(false), r(stored));
        QCOMPARE(project.basePath(true), r(absolute));
    }

    void expandVariables_data()
    {
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString out = QStringLiteral("{r}/u/a/proj/output/");
        QTest::newRow("empty") << "p"
                               << ""
                               << "";
        // Three spellings of the base path give one result: $(d) and $d bring the closing slash
        // along, and $d/ does not double it.
        QTest::newRow("$(d)") << "p"
                              << "$(d)img.jpg" << out + "img.jpg";
        QTest::newRow("$d/") << "p"
                             << "$d/img.jpg" << out + "img.jpg";
        QTest::newRow("$d") << "p"
                            << "$dimg.jpg" << out + "img.jpg";
        QTest::newRow("$f") << "p"
                            << "$f.html" << out + "p.html";
        QTest::newRow("$(f)") << "p"
                              << "$(f).html" << out + "p.html";
        QTest::newRow("$n $p") << "p"
                               << "$n and $p"
                               << "p and p";
        QTest::newRow("$(n) $(p)") << "p"
                                   << "$(n)-$(p)"
                                   << "p-p";
        // Short forms match without a word boundary: $n is taken out of $name and p put before the
        // remaining ame.
        QTest::newRow("plain replacement") << "p"
                                           << "$name"
                                           << "pame";
        QTest::newRow("unknown") << "p"
                                 << "a$(x)b"
                                 << "ab";
        // With no closing bracket, everything from $( to the end is dropped.
        QTest::newRow("unterminated") << "p"
                                      << "end $("
                                      << "end ";
        // The name runs to the first closing bracket: b$(n is looked up as a whole, is unknown and
        // vanishes, which leaves a and c. The inner $(n) is not expanded first.
        QTest::newRow("unterminated inside") << "p"
                                             << "a$(b$(n)c"
                                             << "ac";
        // Capitals are other names: the unknown short form stays as text, while the unknown long
        // form is removed, leaving the blank before it.
        QTest::newRow("case-sensitive") << "p"
                                        << "$N $(N)"
                                        << "$N ";
        QTest::newRow("skin variable") << "p"
                                       << "$(*score) points"
                                       << " points";
        // Without a project name the short forms $n, $d and $f stay as text, even $d, which does
        // not contain the name; the long forms below become empty.
        QTest::newRow("no name keeps short forms") << ""
                                                   << "$n $d $f"
                                                   << "$n $d $f";
        QTest::newRow("no name, long forms empty") << ""
                                                   << "[$(n)$(d)$(f)]"
                                                   << "[]";
        QTest::newRow("time") << "p"
                              << "$t|$(t)"
                              << "{time}|{time}";
        QTest::newRow("time without name") << ""
                                           << "$t"
                                           << "{time}";
    }

    void expandVariables()
    {
        QFETCH(QString, projectName);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestProject project;
        project.name = projectName;
        setUpProject(project);
        const QDateTime time(QDate(2023, 9, 1), QTime(15, 29));
        project.setProjectTime(time);
        // The short date format differs between systems, so the expected text is made at run time
        // with the system's own locale.
        expected.replace(QLatin1String("{time}"), QLocale::system().toString(time, QLocale::ShortFormat));
        QCOMPARE(project.expandVariables(text), r(expected));
    }

    void nullTimeExpandsToNothing()
    {
        // The project time was never set, and a null time must give empty text.
        TestProject project;
        QCOMPARE(project.expandVariables(QStringLiteral("[$t]")), QStringLiteral("[]"));
    }

    void expansionStopsAfterThousandReplacements()
    {
        TestProject project;
        project.setBasePath(QStringLiteral("/x$(d)")); // its own reference
        QCOMPARE(project.basePath(true), QStringLiteral("/x$(d)/"));
        // Each replacement turns $(d) into /x$(d)/, so after two steps the text is /x/x$(d)//. A
        // thousand steps leave a thousand /x in front, the last reference unexpanded, and a
        // thousand slashes behind. Without the limit the expansion would not end.
        const QString expected =
            QStringLiteral("/x").repeated(1000) + QStringLiteral("$(d)") + QStringLiteral("/").repeated(1000);
        QCOMPARE(project.expandVariables(QStringLiteral("$(d)")), expected);
    }

    void processTextField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A /md or /mv marker at the very start selects markdown; the marker itself is dropped and
        // the HTML is wrapped in the zvmarkdown block.
        QTest::newRow("markdown") << "<!-- /md -->\n# Title"
                                  << "<div class=\"zvmarkdown\"><h1>Title</h1>\n</div>";
        QTest::newRow("visual markdown") << "<!-- /mv -->*a*"
                                         << "<div class=\"zvmarkdown\"><p><em>a</em></p>\n</div>";
        QTest::newRow("smart punctuation")
            << "<!-- /md -->\"Hi\" -- there---end..."
            << QString::fromUtf8("<div class=\"zvmarkdown\"><p>\u201cHi\u201d \u2013 there\u2014end\u2026</p>\n</div>");
        QTest::newRow("raw html omitted")
            << "<!-- /md -->a <script>alert(1)</script>"
            << "<div class=\"zvmarkdown\"><p>a <!-- raw HTML omitted -->alert(1)<!-- raw HTML omitted --></p>\n</div>";
        QTest::newRow("unsafe link emptied") << "<!-- /md -->[x](javascript:alert(1))"
                                             << "<div class=\"zvmarkdown\"><p><a href=\"\">x</a></p>\n</div>";
        // Another marker is removed as well, but the rest passes through untouched, including
        // leading blanks and HTML.
        QTest::newRow("other marker dropped") << "<!-- /html -->  <b>kept</b>"
                                              << "  <b>kept</b>";
        QTest::newRow("marker not at start") << " <!-- /md --># T"
                                             << " <!-- /md --># T";
        QTest::newRow("left open") << "<!-- /md # T"
                                   << "<!-- /md # T";
        // Only the star is rewritten, to a semicolon. The next row keeps $(n), so variables are
        // not expanded here.
        QTest::newRow("skin variable") << "$(*score) points"
                                       << "$(;score) points";
        QTest::newRow("plain") << "plain $(n)"
                               << "plain $(n)";
        QTest::newRow("empty") << ""
                               << "";
    }

    void processTextField()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestProject project;
        setUpProject(project);
        QCOMPARE(project.processTextField(text), expected);
    }

    void markdownToHtmlIsUtf8()
    {
        QCOMPARE(markdownToHtml(QString::fromUtf8("caf\u00e9 \u2603")), QString::fromUtf8("<p>caf\u00e9 \u2603</p>\n"));
    }

    void includes_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString out = QStringLiteral("{r}/u/a/proj/output");
        QTest::newRow("notes.txt") << out << true << "[<!-- @notes.txt -->]" << QString::fromUtf8("[Notes \u00e4]");
        QTest::newRow("trimmed name") << out << true << "<!-- @ notes.txt  -->" << QString::fromUtf8("Notes \u00e4");
        // The name is expanded before it is resolved. $(d) stands for the absolute base path, and
        // this is accepted, while the same path written out is refused further down.
        QTest::newRow("variable in name")
            << out << true << "<!-- @$(d)notes.txt -->" << QString::fromUtf8("Notes \u00e4");
        QTest::newRow("missing removed") << out << true << "a<!-- @none.txt -->b"
                                         << "ab";
        // Two blanks before the @ make it an ordinary comment, which stays in the text, while a
        // refused or missing include is removed. Blanks after the @ are trimmed, as in the second
        // row.
        QTest::newRow("two blanks: no include") << out << true << "<!--  @notes.txt -->"
                                                << "<!--  @notes.txt -->";
        QTest::newRow("across lines: no include") << out << true << "<!-- @notes\n.txt -->"
                                                  << "<!-- @notes\n.txt -->";
        QTest::newRow("project file folder") << out << true << "<!-- @../readme.txt -->"
                                             << "Readme";
        QTest::newRow("link inside allowed") << out << true << "<!-- @inner.txt -->"
                                             << "Readme";
        QTest::newRow("../secret refused") << out << true << "a<!-- @../../secret.txt -->b"
                                           << "ab";
        QTest::newRow("absolute refused") << out << true << "a<!-- @{r}/u/a/proj/output/notes.txt -->b"
                                          << "ab";
        // The name itself lies in output, but the link leads outside the project, so the link's
        // target is what counts; inner.txt above stays inside and is read.
        QTest::newRow("symlink out refused") << out << true << "a<!-- @link.txt -->b"
                                             << "ab";
        QTest::newRow("folder refused") << out << true << "a<!-- @. -->b"
                                        << "ab";
        QTest::newRow("url refused") << out << true << "a<!-- @file:///etc/passwd -->b"
                                     << "ab";
        QTest::newRow("without project refused") << out << false << "a<!-- @notes.txt -->b"
                                                 << "ab";
        QTest::newRow("nested") << out << true << "<!-- @nested.txt -->" << QString::fromUtf8("[Notes \u00e4]");
        // Each level adds one x before it includes itself again, so the result has exactly
        // maxDepth of them; the include at the deepest level gives nothing.
        QTest::newRow("self inclusion ends")
            << out << true << "<!-- @self.txt -->" << QStringLiteral("x").repeated(ZvTextIncludes::maxDepth);
        QTest::newRow("mutual inclusion ends")
            << out << true << "<!-- @a.txt -->" << QStringLiteral("ab").repeated(ZvTextIncludes::maxDepth / 2);
        // Markdown text is not searched for includes: the comment counts as raw HTML and is left
        // out like a tag.
        QTest::newRow("markdown loses includes")
            << out << true << "<!-- /md -->x <!-- @notes.txt -->"
            << "<div class=\"zvmarkdown\"><p>x <!-- raw HTML omitted --></p>\n</div>";
        // A stored base path cannot widen the project beyond the project file's folder.
        QTest::newRow("base one up adds nothing") << "{r}/u/a" << true << "a<!-- @secret.txt -->b"
                                                  << "ab";
        // Names now start at {r}/u/a, so proj/readme.txt lies in the project folder and is read,
        // while secret.txt in the row above lies beside that folder and is not.
        QTest::newRow("base one up, project folder still allowed") << "{r}/u/a" << true << "<!-- @proj/readme.txt -->"
                                                                   << "Readme";
    }

    void includes()
    {
        QFETCH(QString, base);
        QFETCH(bool, withProject);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestProject project;
        setUpProject(project, base);
        const QString input = r(text);
        // The static form takes the project as a pointer; with null there is no folder to read
        // from, and the include is removed.
        const QString result = withProject ? ZvProject::processTextFieldStatic(input, &project)
                                           : ZvProject::processTextFieldStatic(input, nullptr);
        QCOMPARE(result, expected);
    }

    void includeGrowthIsBounded()
    {
        TestProject project;
        setUpProject(project);
        // Doubles at every level: bounded by depth, count and size together.
        const QString result = ZvProject::processTextFieldStatic(QStringLiteral("<!-- @twice.txt -->"), &project);
        // twice.txt holds nothing but includes, so whichever limit stops the doubling, all of them
        // must vanish and no text remain.
        QVERIFY(!result.contains(QLatin1String("<!--")));
        QVERIFY(result.isEmpty());
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative below") << "relative"
                                        << "{r}/u/a/proj/output/img/1.jpg"
                                        << "img/1.jpg";
        QTest::newRow("relative one up") << "relative"
                                         << "{r}/u/a/proj/x.jpg"
                                         << "../x.jpg";
        QTest::newRow("relative far stays") << "relative"
                                            << "/Volumes/d/x.jpg"
                                            << "/Volumes/d/x.jpg";
        QTest::newRow("absolute") << "absolute"
                                  << "img/1.jpg"
                                  << "{r}/u/a/proj/output/img/1.jpg";
        // From output, ../img/./1.jpg gives proj/img/1.jpg; here the dots are resolved, unlike in
        // the absolute base path above.
        QTest::newRow("absolute cleaned") << "absolute"
                                          << "../img/./1.jpg"
                                          << "{r}/u/a/proj/img/1.jpg";
        QTest::newRow("absolute keeps absolute") << "absolute"
                                                 << "/v/x.jpg"
                                                 << "/v/x.jpg";
        QTest::newRow("absolute keeps resource") << "absolute"
                                                 << ":/images/x.png"
                                                 << ":/images/x.png";
        QTest::newRow("expand url") << "expand"
                                    << "https://example.com/$(n).jpg"
                                    << "https://example.com/p.jpg";
        QTest::newRow("expand relative") << "expand"
                                         << "$n.jpg"
                                         << "{r}/u/a/proj/output/p.jpg";
        // A name that expands to nothing stays empty and does not become the base folder, which
        // joining would give.
        QTest::newRow("expand to empty") << "expand"
                                         << "$(x)"
                                         << "";
        QTest::newRow("expand empty") << "expand"
                                      << ""
                                      << "";
    }

    void fileNames()
    {
        QFETCH(QString, operation);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        TestProject project;
        setUpProject(project);
        QString result;
        if (operation == QLatin1String("relative"))
            result = project.getRelativeFilename(r(name));
        else if (operation == QLatin1String("absolute"))
            result = project.getAbsoluteFilename(r(name), true);
        else
            result = project.expandFilename(r(name), true);
        QCOMPARE(result, r(expected));
    }

    void relativeNeedsAbsoluteBase()
    {
        TestProject project;
        project.setBasePath(QStringLiteral("output")); // no project file: stays relative
        QCOMPARE(project.getRelativeFilename(QStringLiteral("/a/output/x.jpg")), QStringLiteral("/a/output/x.jpg"));
        TestProject empty;
        // With neither a project file nor a base path, a relative name cannot be made absolute and
        // is returned as it is.
        QCOMPARE(empty.getAbsoluteFilename(QStringLiteral("x.jpg"), true), QStringLiteral("x.jpg"));
    }

    void completeSkinFilename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("vr");
        QTest::addColumn<QString>("expected");
        // A bare name gets the skin folder and the suffix .zvsk; a name with a suffix keeps its
        // own, and an absolute one gets no folder.
        QTest::newRow("simple") << "simple" << false << "{skins}/simple.zvsk";
        QTest::newRow("vr") << "simple" << true << "{vrskins}/simple.zvsk";
        // $d already ends in a slash and the backslash counts as one, so no second separator
        // appears.
        QTest::newRow("backslash after $d") << "$d\\my.zvsk" << false << "{r}/u/a/proj/output/my.zvsk";
        QTest::newRow("keeps suffix") << "other.zip" << false << "{skins}/other.zip";
        QTest::newRow("absolute") << "/s/k" << false << "/s/k.zvsk";
    }

    void completeSkinFilename()
    {
        QFETCH(QString, name);
        QFETCH(bool, vr);
        QFETCH(QString, expected);
        const QString skins = m_root + QStringLiteral("/skins");
        const QString vrSkins = m_root + QStringLiteral("/vrskins");
        QSettings().setValue(QStringLiteral("general/skin/dir"), skins);
        QSettings().setValue(QStringLiteral("general/skin/vrdir"), vrSkins);
        TestProject project;
        setUpProject(project);
        project.completeSkinFilename(name, vr);
        expected.replace(QLatin1String("{skins}"), skins).replace(QLatin1String("{vrskins}"), vrSkins);
        QCOMPARE(name, r(expected));
    }

    void modifiedSnapshot()
    {
        TestProject project;
        project.document().setContent(QStringLiteral("<rundivoconfig><a>1</a></rundivoconfig>"));
        QVERIFY(!project.isModified()); // no snapshot yet
        project.resetModified();
        QVERIFY(!project.isModified());
        QDomElement added = project.document().createElement(QStringLiteral("b"));
        project.document().documentElement().appendChild(added);
        QVERIFY(project.isModified());
        project.resetModified();
        QVERIFY(!project.isModified());
        // The comparison is with the last snapshot, not with the first content: b was part of that
        // snapshot, so removing it is a change, though the document is again as it was at the
        // start.
        project.document().documentElement().removeChild(added);
        QVERIFY(project.isModified());
    }

    void baseDefaults()
    {
        TestProject project;
        QVERIFY(!project.load(QStringLiteral("x.rdvx"), nullptr));
        QVERIFY(!project.save(QStringLiteral("x.rdvx"), nullptr));
        QVERIFY(project.isEmpty());
        // No picture of its own: the page makes a plain one, never one of undefined pixels.
        QVERIFY(project.getPreviewImage(40, 30, nullptr).isNull());
        // The base class ignores the id: nothing is stored and no signal sent. The spy must exist
        // before the call to notice one.
        QSignalSpy spy(&project, &ZvProject::zvloudIdChanged);
        project.setZvloudId(QStringLiteral("id"), QStringLiteral("account"));
        QCOMPARE(project.zvloudId(), QString());
        QCOMPARE(spy.count(), 0);
        QVERIFY(project.userdataTags().isEmpty());
    }

    void autoBackupDirIsCreated()
    {
        // A fresh account: not even the data folder exists yet.
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // Declared after home, so it runs first: HOME is put back before the temporary folder is
        // deleted, also when a failed check leaves the test early.
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // Shows that the changed HOME has taken effect; otherwise the call below could create
        // folders in the real account.
        QVERIFY(data.startsWith(home.path()));
        QVERIFY(!QFileInfo::exists(data));

        // The call itself must create the folder with all its missing parents, hence the check
        // just before that the data folder is absent.
        const QDir dir = ZvProject::autoBackupDir();
        QVERIFY(dir.exists());
        QCOMPARE(dir.absolutePath(), data + QStringLiteral("/ZevrinSoftware/Autobackup"));
    }
};

QTEST_GUILESS_MAIN(TestZvProject)
#include "tst_zvproject.moc"
