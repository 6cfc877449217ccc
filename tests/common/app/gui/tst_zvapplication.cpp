/*
 * Runs the real application object through its start-up work and its small services: finding and
 * loading translations, theming, preferences, raising the main window and naming the build. main()
 * makes one TestApplication, publishes it through zvApp and passes the test object to
 * QTest::qExec, which runs the private slots in the order they are declared. The slots share that
 * application, the settings store, the installed translators and one folder of generated
 * catalogues. The language slots therefore build on each other: the first needs the keyword maps
 * still empty, and later ones rely on the "languagepath" it stored.
 */
#include "app/core/zvbuildinfo.h"
#include "app/gui/zvapplication.h"
#include "app/gui/zvcustomstyle.h"
#include "config/zvconfigmaps.h"
#include "support/apptesting.h"
#include "support/cataloguetesting.h"
#include "support/loglines.h"
#include "system/zvsystemtools.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QtTest>

namespace {

// The application object as the product makes it, with a main window the test sets.
class TestApplication : public ZvApplication
{
public:
    // argc stays a reference all the way down, because QApplication keeps using it after
    // construction; main()'s own variable outlives the object.
    TestApplication(int &argc, char **argv)
        : ZvApplication(argc, argv)
    {
        // A default-constructed QSettings finds its store from these names, so they must be set
        // before the first setting is read or written. The organisation name also appears in the
        // data folders checked below, and name and version in the text buildIdentity() expects.
        setOrganizationName(QStringLiteral("ZevrinSoftware"));
        setOrganizationDomain(QStringLiteral("zevrin.example"));
        setApplicationName(QStringLiteral("Rundivo"));
        setApplicationVersion(QStringLiteral("4.0beta"));
    }
    // Not owned. Null stands for "no main window", and a slot that points this at a window on its
    // stack must reset it before returning.
    QWidget *window = nullptr;
    QWidget *mainAppWindow() override { return window; }
    QString zvBuildRevision() override { return zvBuildRevisionNumber(); }
};

ZvLogLines &capturedMessages()
{
    // Built on first use and shared, since a Qt message handler is a plain function and has no
    // object in which to keep its lines.
    static ZvLogLines messages;
    return messages;
}

// Keeps the text only; severity and source position are dropped, so the tests compare whole lines
// whatever level they were logged at.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages().append(message);
}

// The log lines written while setupLanguage() runs.
QStringList runSetupLanguage()
{
    // Drops lines left from an earlier run, so that a test never matches old output.
    capturedMessages().clear();
    // The capture covers just the one call. With the previous handler back in place, messages from
    // the test itself reach the QtTest log again.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    zvApp->setupLanguage();
    qInstallMessageHandler(previous);
    return capturedMessages().take();
}

// Returns the source text unchanged when no installed translator knows it, which is how a missing
// catalogue shows itself in the comparisons.
QString translated(const char *context, const char *source) { return QCoreApplication::translate(context, source); }

} // namespace

// QtTest runs initTestCase() first and cleanupTestCase() last, and calls a "_data" slot to fill
// the rows for the slot of the same name. A failing QVERIFY or QCOMPARE returns from the slot at
// once, so clean-up that must happen regardless belongs in a scope guard.
class TestZvApplication : public QObject
{
    Q_OBJECT
private:
    // Lives from initTestCase() to cleanupTestCase(), so one scope spans all the slots.
    TestSettingsScope *m_settings = nullptr;
    // Deletes its folder when the test object is destroyed, and the generated catalogues with it.
    QTemporaryDir m_temp;
    QString m_catalogues; // the "languagepath" folder of the language tests

    // The cast holds because main() stores a TestApplication in zvApp before any slot runs.
    TestApplication *app() { return static_cast<TestApplication *>(zvApp); }

    void setGeneral(const QString &key, const QVariant &value)
    {
        // QSettings objects on the same store share their values within a process, so the code
        // under test sees this at once. The key "units" is stored as "general/units".
        QSettings().setValue(QStringLiteral("general/") + key, value);
    }

    // Gives the baseline for themes(): the palette of a fresh Fusion-based ZvCustomStyle before a
    // theme is applied.
    static QPalette platformPalette()
    {
        // A default palette sets no colour explicitly, so this removes the colours an earlier
        // row's theme applied.
        QApplication::setPalette(QPalette());
        // QApplication takes ownership of the style and deletes the one it replaces.
        QApplication::setStyle(new ZvCustomStyle(QStyleFactory::create(QStringLiteral("fusion"))));
        return QGuiApplication::palette();
    }

    // Applies the theme the settings ask for and returns the result. It starts from the same
    // cleared palette as platformPalette(), so differences between the two come from setupTheme().
    static QPalette themed()
    {
        QApplication::setPalette(QPalette());
        zvApp->setupTheme();
        return QGuiApplication::palette();
    }

private slots:
    void initTestCase()
    {
        m_settings = new TestSettingsScope;
        m_catalogues = m_temp.filePath(QStringLiteral("catalogues"));
        // The folder deliberately holds no French and no English catalogue;
        // languageWithoutCatalogue() and englishWithoutCatalogueIsQuiet() depend on that. German
        // is split over two files to show that both are loaded.
        makeCatalogue(m_catalogues, QStringLiteral("rundivo_de"), QStringLiteral("de"),
                      { { QStringLiteral("Video Type"), QStringLiteral("File"), QStringLiteral("Datei") },
                        { QStringLiteral("ZvMessageBox"), QStringLiteral("Do not warn again"),
                          QStringLiteral("Nicht mehr warnen") } });
        makeCatalogue(m_catalogues, QStringLiteral("common_de"), QStringLiteral("de"),
                      { { QStringLiteral("Common"), QStringLiteral("Hello"), QStringLiteral("Hallo") } });
        // Italian exists here only under this form of file name, so applicationCatalogueName()
        // passes only if that form is looked for as well as "rundivo_it".
        makeCatalogue(m_catalogues, QStringLiteral("rundivo-app-it"), QStringLiteral("it"),
                      { { QStringLiteral("Common"), QStringLiteral("Yes"), QStringLiteral("S\u00ec") } });
        makeCatalogue(m_catalogues, QStringLiteral("rundivo_ar"), QStringLiteral("ar"),
                      { { QStringLiteral("Common"), QStringLiteral("No"), QStringLiteral("\u0644\u0627") } });
    }

    void cleanupTestCase() { delete m_settings; }

    void builtInCatalogues()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/translations/rundivo_de.qm")));
        QVERIFY(QFile::exists(QStringLiteral(":/translations/rundivo_en.qm")));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/translations/rundivo_en.qm")));
        // The English catalogue is not a plain copy of the source texts: this entry replaces the
        // wording, so it has to be shipped and loadable.
        QCOMPARE(english.translate("System", "Open in Finder"), QStringLiteral("Show in File Manager"));
    }

    // The rows fix the order of the search: the setting, then the folder beside the program, then
    // the application data, then the built-in resources.
    void catalogueLookup_data()
    {
        QTest::addColumn<QString>("appFolder");  // catalogue beside the program: product, foreign or none
        QTest::addColumn<QString>("dataFolder"); // in the application data: product or none
        QTest::addColumn<QString>("setting");    // "languagepath"
        QTest::addColumn<QString>("expected");   // app, data, resources or the setting
        QTest::newRow("application folder first") << "product"
                                                  << "product"
                                                  << ""
                                                  << "app";
        // The folder exists but contains only "otherapp_de", so its existence alone must not end
        // the search; the result is the data folder.
        QTest::newRow("folder without the product's catalogue skipped") << "foreign"
                                                                        << "product"
                                                                        << ""
                                                                        << "data";
        QTest::newRow("application data") << "none"
                                          << "product"
                                          << ""
                                          << "data";
        QTest::newRow("resources") << "foreign"
                                   << "none"
                                   << ""
                                   << "resources";
        // Both real folders hold a catalogue, yet the non-existent one is returned: the setting is
        // taken as it is, without a check that it exists.
        QTest::newRow("setting overrides") << "product"
                                           << "product"
                                           << "/no/such/folder"
                                           << "/no/such/folder";
    }

    void catalogueLookup()
    {
        QFETCH(QString, appFolder);
        QFETCH(QString, dataFolder);
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        // These two folders lie outside m_temp, beside the test program and in the application
        // data, so nothing removes them automatically.
        const QString app = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
        const QString data = getAppDataDirectory().absoluteFilePath(QStringLiteral("ZevrinSoftware/translations"));
        // Runs on a failed comparison too, so one row's folders and "languagepath" cannot decide
        // the next row or the language slots. It captures by reference and is declared after both
        // paths, so they are still alive when it runs.
        const auto cleanUp = qScopeGuard([&] {
            removeDirRecursively(app);
            removeDirRecursively(data);
            QSettings().remove(QStringLiteral("general/languagepath"));
        });
        // An interrupted earlier run may have left these folders behind, and "none" must really
        // mean none.
        removeDirRecursively(app);
        removeDirRecursively(data);
        // The catalogues carry no messages; "product" and "foreign" differ only in file name.
        if (appFolder == QLatin1String("product"))
            makeCatalogue(app, QStringLiteral("rundivo_de"), QStringLiteral("de"), {});
        else if (appFolder == QLatin1String("foreign"))
            makeCatalogue(app, QStringLiteral("otherapp_de"), QStringLiteral("de"), {});
        if (dataFolder == QLatin1String("product"))
            makeCatalogue(data, QStringLiteral("rundivo_de"), QStringLiteral("de"), {});
        // An empty column leaves the key absent instead of storing an empty path.
        if (!setting.isEmpty())
            setGeneral(QStringLiteral("languagepath"), setting);

        const QString folder = getLangPath();
        if (expected == QLatin1String("app"))
            QCOMPARE(folder, app);
        else if (expected == QLatin1String("data"))
            QCOMPARE(folder, data);
        else if (expected == QLatin1String("resources"))
            QCOMPARE(folder, QStringLiteral(":/translations"));
        else
            QCOMPARE(folder, expected);
        QVERIFY(checkLanguageDirectory(QStringLiteral(":/translations")));
        QVERIFY(!checkLanguageDirectory(m_temp.filePath(QStringLiteral("missing"))));
    }

    // Runs first of the language tests: the keyword maps are empty until setupLanguage.
    void languageWithoutCatalogue()
    {
        // Holds only while nothing has called setupLanguage() in this process, so a new slot that
        // calls it must come after this one.
        QVERIFY(elementVideoTypeName.isEmpty());
        setGeneral(QStringLiteral("languagepath"), m_catalogues);
        // No catalogue matches "fr", so the language falls back to "en" and the log names the
        // folder searched. The keyword maps are still filled, with the untranslated "File".
        setGeneral(QStringLiteral("language"), QStringLiteral("fr"));
        const QStringList log = runSetupLanguage();
        QCOMPARE(currentLanguage, QStringLiteral("en"));
        QVERIFY(log.contains(QStringLiteral("Language fr")));
        QVERIFY(log.contains(QStringLiteral("Language path '%1'.").arg(m_catalogues)));
        QVERIFY(log.contains(QStringLiteral("Language not found in '%1'!").arg(m_catalogues)));
        QCOMPARE(elementVideoTypeName.value(SkinElementVideoType(0)), QStringLiteral("File"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    // With "en" the source texts serve as they are, so the absent English catalogue is no reason
    // for the "not found" line that "fr" produced from the same folder.
    void englishWithoutCatalogueIsQuiet()
    {
        setGeneral(QStringLiteral("language"), QStringLiteral("en"));
        const QStringList log = runSetupLanguage();
        QCOMPARE(currentLanguage, QStringLiteral("en"));
        QVERIFY(!log.join(QLatin1Char('\n')).contains(QLatin1String("Language not found")));
    }

    // German is available in the resources, but a set path is not abandoned for them: the language
    // ends as "en" and the text stays untranslated.
    void missingLanguagePathIsUsed()
    {
        setGeneral(QStringLiteral("languagepath"), QStringLiteral("/no/such/folder"));
        setGeneral(QStringLiteral("language"), QStringLiteral("de"));
        const QStringList log = runSetupLanguage();
        QCOMPARE(currentLanguage, QStringLiteral("en"));
        QVERIFY(log.contains(QStringLiteral("Language path '/no/such/folder'.")));
        QCOMPARE(translated("ZvMessageBox", "Do not warn again"), QStringLiteral("Do not warn again"));
        // The following language slots load from this folder without setting it themselves.
        setGeneral(QStringLiteral("languagepath"), m_catalogues);
    }

    // Without a stored language the system locale's name is used, so on a de_DE system the line
    // reads "Language de_DE".
    void systemLocaleWhenUnset()
    {
        QSettings().remove(QStringLiteral("general/language"));
        const QStringList log = runSetupLanguage();
        QVERIFY(log.contains(QStringLiteral("Language ") + QLocale::system().name()));
    }

    // No file is named for "de_DE"; the catalogues for "de" are found from it, while
    // currentLanguage keeps the full code. The map entry that was "File" in the first language
    // slot is now "Datei", so the maps are rebuilt on each run and not just filled once.
    void regionFindsLanguageCatalogue()
    {
        setGeneral(QStringLiteral("language"), QStringLiteral("de_DE"));
        runSetupLanguage();
        QCOMPARE(currentLanguage, QStringLiteral("de_DE"));
        QCOMPARE(translated("ZvMessageBox", "Do not warn again"), QStringLiteral("Nicht mehr warnen"));
        QCOMPARE(translated("Common", "Hello"), QStringLiteral("Hallo"));
        // Qt's own catalogue from Qt's translations folder.
        QCOMPARE(translated("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        // The maps were built after the catalogues were installed.
        QCOMPARE(elementVideoTypeName.value(SkinElementVideoType(0)), QStringLiteral("Datei"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    void applicationCatalogueName()
    {
        setGeneral(QStringLiteral("language"), QStringLiteral("it"));
        runSetupLanguage();
        QCOMPARE(currentLanguage, QStringLiteral("it"));
        QCOMPARE(translated("Common", "Yes"), QStringLiteral("S\u00ec"));
    }

    void rightToLeftLanguage()
    {
        setGeneral(QStringLiteral("language"), QStringLiteral("ar"));
        runSetupLanguage();
        QCOMPARE(currentLanguage, QStringLiteral("ar"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        // The direction belongs to the whole process; put back so that the slots after this one
        // run left to right.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Two independent switches give three themes. "darktheme" is decisive, so both switches on
    // gives "dark", and both off gives "light".
    void themes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("system");
        QTest::addColumn<QString>("theme");
        QTest::newRow("dark") << true << false << "dark";
        QTest::newRow("dark wins over system") << true << true << "dark";
        QTest::newRow("system") << false << true << "system";
        QTest::newRow("light") << false << false << "light";
    }

    void themes()
    {
        QFETCH(bool, dark);
        QFETCH(bool, system);
        QFETCH(QString, theme);
        // Must be taken before themed(), since both work on the one application palette.
        const QPalette platform = platformPalette();
        setGeneral(QStringLiteral("darktheme"), dark);
        setGeneral(QStringLiteral("systemtheme"), system);
        const QPalette palette = themed();
        QVERIFY(qobject_cast<ZvCustomStyle *>(QApplication::style()));

        const QList<QPalette::ColorGroup> groups = { QPalette::Active, QPalette::Inactive, QPalette::Disabled };
        // The roles the current theme is expected to set. The loop at the end requires all others
        // to equal the platform palette, so a role newly coloured by a theme has to be added here.
        QList<QPalette::ColorRole> listed;
        if (theme == QLatin1String("dark")) {
            listed = { QPalette::Window,    QPalette::Button,     QPalette::Base,       QPalette::Text,
                       QPalette::Highlight, QPalette::ButtonText, QPalette::WindowText, QPalette::Link };
            // Samples across the groups: Window is 53 in both Active and Disabled, while Base
            // drops from 100 when inactive to 60 when disabled.
            QCOMPARE(palette.color(QPalette::Active, QPalette::Window), QColor(53, 53, 53));
            QCOMPARE(palette.color(QPalette::Inactive, QPalette::Base), QColor(100, 100, 100));
            QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight), QColor(0x548cd9));
            QCOMPARE(palette.color(QPalette::Active, QPalette::Text), QColor(Qt::white));
            QCOMPARE(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(90, 90, 90));
            QCOMPARE(palette.color(QPalette::Disabled, QPalette::Base), QColor(60, 60, 60));
            QCOMPARE(palette.color(QPalette::Disabled, QPalette::Window), QColor(53, 53, 53));
        } else if (theme == QLatin1String("system")) {
            // Only the link colour changes, in all three groups; Window, for instance, must match
            // the platform in each of them.
            listed = { QPalette::Link };
            for (QPalette::ColorGroup group : groups)
                QCOMPARE(palette.color(group, QPalette::Link), QColor(0x548cd9));
        } else {
            listed = { QPalette::Window,
                       QPalette::WindowText,
                       QPalette::Base,
                       QPalette::AlternateBase,
                       QPalette::ToolTipBase,
                       QPalette::ToolTipText,
                       QPalette::PlaceholderText,
                       QPalette::Text,
                       QPalette::Button,
                       QPalette::ButtonText,
                       QPalette::BrightText,
                       QPalette::Light,
                       QPalette::Midlight,
                       QPalette::Dark,
                       QPalette::Mid,
                       QPalette::Shadow,
                       QPalette::Highlight,
                       QPalette::HighlightedText,
                       QPalette::Link,
                       QPalette::LinkVisited };
            QCOMPARE(palette.color(QPalette::Active, QPalette::Window), QColor(0xf0f0f0));
            QCOMPARE(palette.color(QPalette::Active, QPalette::AlternateBase), QColor(0xe9e7e3));
            QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight), QColor(0x0078d7));
            // An inactive selection has the same grey as the active window background, with black
            // text, so it differs from the blue of the active one.
            QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight), QColor(0xf0f0f0));
            QCOMPARE(palette.color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::black));
            QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor(0x787878));
            QCOMPARE(palette.color(QPalette::Disabled, QPalette::Shadow), QColor(Qt::black));
            QCOMPARE(palette.color(QPalette::Disabled, QPalette::Dark), QColor(0xa0a0a0));
            QCOMPARE(palette.color(QPalette::Active, QPalette::LinkVisited), QColor(0xff00ff));
        }
        // Every role the theme does not list keeps the platform's colour.
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            // The loop also passes over QPalette::NoRole, which no list contains.
            const auto role = QPalette::ColorRole(r);
            if (listed.contains(role))
                continue;
            for (QPalette::ColorGroup group : groups)
                QVERIFY2(palette.color(group, role) == platform.color(group, role),
                         qPrintable(QStringLiteral("group %1 role %2").arg(group).arg(role)));
        }
    }

    // The first call fixes the value for the life of the application object: after 1 has been
    // read, storing 0 changes nothing. No earlier slot may call units(), or the first comparison
    // would see that older value.
    void unitsAreReadOnce()
    {
        setGeneral(QStringLiteral("units"), 1);
        QCOMPARE(app()->units(), 1);
        setGeneral(QStringLiteral("units"), 0);
        QCOMPARE(app()->units(), 1);
    }

    void preferences()
    {
        // With the key absent, native dialogs are on, so no option is set. Unlike units(), this is
        // read afresh on each call, as the switch to false and back shows.
        QCOMPARE(app()->getFileDlgOptions(), QFileDialog::Options());
        QSettings().setValue(QStringLiteral("general/nativedialogs"), false);
        QCOMPARE(app()->getFileDlgOptions(), QFileDialog::Options(QFileDialog::DontUseNativeDialog));
        QSettings().setValue(QStringLiteral("general/nativedialogs"), true);
        QCOMPARE(app()->getFileDlgOptions(), QFileDialog::Options());

        QVERIFY(!app()->useSmallIcons());
        QSettings().setValue(QStringLiteral("toolbar/smallicons"), true);
        QVERIFY(app()->useSmallIcons());

        QNetworkAccessManager *manager = app()->networkManager();
        QVERIFY(manager);
        // The application is the parent and so deletes the manager; callers share one instance and
        // must not delete it.
        QCOMPARE(manager->parent(), static_cast<QObject *>(app()));
        QCOMPARE(app()->networkManager(), manager);
    }

    // A configured folder is returned as it is and not created, even when missing. Without the
    // setting, the default folder under the application data is returned and exists afterwards.
    void outputTemplateDirectory()
    {
        const QString missing = m_temp.filePath(QStringLiteral("templates/missing"));
        setGeneral(QStringLiteral("outputtemplatedir4"), missing);
        QCOMPARE(app()->defaultOutputTemplateDirectory().path(), missing);
        QVERIFY(!QFileInfo::exists(missing));
        QSettings().remove(QStringLiteral("general/outputtemplatedir4"));
        const QDir dir = app()->defaultOutputTemplateDirectory();
        QVERIFY(dir.exists());
        QCOMPARE(dir.absolutePath(),
                 getAppDataDirectory().absoluteFilePath(QStringLiteral("ZevrinSoftware/Rundivo4/OutputTemplates")));
    }

    void bringToFront()
    {
        app()->window = nullptr;
        app()->bringToFront(); // no main window: nothing happens

        QWidget window;
        window.resize(200, 100);
        app()->window = &window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowMinimized);
        QVERIFY(window.isMinimized());
        // Takes the activation away first; otherwise the window could be active at the end without
        // bringToFront() having done anything.
        QWidget other;
        other.show();
        other.activateWindow();
        // Activation is granted by the window system through events, so it is polled for and not
        // checked once.
        QTRY_VERIFY(other.isActiveWindow());

        app()->bringToFront();
        // The window state changes within the call itself, so it is checked directly; only real
        // activation below needs waiting.
        QVERIFY(!window.isMinimized());
        QVERIFY(window.windowState().testFlag(Qt::WindowActive));
        QTRY_VERIFY(window.isActiveWindow());
        // The window is on this slot's stack, so the application must let go of it before it is
        // destroyed.
        app()->window = nullptr;
    }

    void buildIdentity()
    {
        // The text is name, space, version, slash, revision, so it starts with "Rundivo 4.0beta/".
        QCOMPARE(app()->zvAppVerRev(), QStringLiteral("Rundivo 4.0beta/") + zvBuildRevisionNumber());
        QVERIFY(!zvBuildRevisionNumber().isEmpty());
        QCOMPARE(ZvApplication::compileDate(), zvCompileDate());
        QVERIFY(ZvApplication::compileDate().isValid());
        // Only a path; the site's address is put in front of it to form the full feed address.
        QCOMPARE(app()->getAppcastUrl(), QStringLiteral("/appcast/"));
    }
};

// Written out because QTEST_MAIN would create a plain application object instead of
// TestApplication.
int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    // Must come before qExec, as the slots reach the application through this pointer. The test
    // object is declared after the application and so is destroyed before it.
    zvApp = &app;
    TestZvApplication test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvapplication.moc"
