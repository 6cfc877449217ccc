/*
 * Gathers the application-wide services of a Qt program: update checks, the local web server and
 * the help it serves, configuration, theme, language and teardown. Preferences come from two
 * places, the general settings and a plain QSettings, so a key must be read where it is written.
 * The web server and the last updater are held by QPointer and turn null once the objects are
 * deleted, which the null checks here rely on. The web server starts on demand through openHelp()
 * or openWebServer(), and shutdown() bars it for good. The language code resets to "en" first and
 * changes only when a product catalogue loads.
 */
#include "app/gui/zvapplication.h"

#include "app/core/zvbuildinfo.h"
#include "app/gui/zvapplog.h"
#include "app/gui/zvcustomstyle.h"
#include "app/gui/zvurllauncher.h"
#include "commonwidgets/zvfiledialogoptions.h"
#include "commonwidgets/zvmodalseam.h"
#include "config/zvconfigmaps.h"
#include "core/zvrun.h"
#include "system/zvgeneralsettings.h"
#include "system/zvoutsideaddresses.h"
#include "system/zvsystemtools.h"
#include "webserver/zvapphelpredirect.h"
#include "webserver/zvhttpserver.h"
#include "webserver/zvwebserver.h"
#include "zvsparkle/cocoainitializer.h"
#include "zvsparkle/zvautoupdater.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPalette>
#include <QSettings>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTranslator>

ZvApplication *zvApp = nullptr;

namespace {

const QColor linkBlue(0x54, 0x8c, 0xd9);

QVariant generalSetting(const QString &key, const QVariant &defaultValue)
{
    return zvGeneralSetting(key, defaultValue);
}

// Catalogue files are looked up with this lower-case prefix, "rundivo" for an application named
// "Rundivo". The application name must therefore be set before any language is loaded.
QString productName() { return QCoreApplication::applicationName().toLower(); }

// Loads and installs a catalogue; a translator that finds nothing is deleted.
bool installCatalogue(const QString &name, const QString &folder)
{
    // installTranslator() takes no ownership, so the application as parent keeps the translator
    // alive and frees it at the end.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder)) {
        QCoreApplication::installTranslator(translator);
        return true;
    }
    delete translator;
    return false;
}

} // namespace

ZvApplication::ZvApplication(int &argc, char **argv, int flags)
    : QApplication(argc, argv, flags)
{
    // The signal reaches an override of shutdown() in a derived class, which the call in the
    // destructor cannot do.
    connect(this, &QCoreApplication::aboutToQuit, this, &ZvApplication::shutdown);
    ZvUrlLauncher::install();
}

ZvApplication::~ZvApplication()
{
    // The derived part is already gone here, so only the base version can run. After a normal
    // event loop it finds the server pointer null and has nothing left to delete.
    ZvApplication::shutdown();
    // Work still queued for windows (pattern previews, skin reads) runs while the application is
    // there: Qt waits for its global pool only once it has cleared the instance, and a script
    // engine made after that ends the program.
    zvEndWindowJobs();
    // Waits without a time limit, so a pool job that never returns would keep the program from
    // ending.
    QThreadPool::globalInstance()->waitForDone();
    // Cleared only when it points to this object, so that no other application object loses its
    // global pointer.
    if (zvApp == this)
        zvApp = nullptr;
}

void ZvApplication::shutdown()
{
    // Set before the server goes, so that code run by its deletion cannot make a new one through
    // openWebServer().
    m_shutDown = true;
    // Deleting the server closes its listeners and joins its serving threads; the help
    // redirect, its child, goes after them.
    delete m_webServer.data();
}

namespace {

// The feed setting of this major version; an empty value counts as none.
QString configuredFeed() { return QSettings().value(QStringLiteral("versioncheck/url_v%1").arg(4)).toString(); }

} // namespace

bool ZvApplication::checkForAlphaVersions()
{
    // A version text with "alpha" in it, in upper or lower case, decides alone; the setting counts
    // only for other versions and is off by default.
    if (applicationVersion().toLower().contains(QLatin1String("alpha")))
        return true;
    return QSettings().value(QStringLiteral("versioncheck/enabledalpha"), false).toBool();
}

bool ZvApplication::checkForBetaVersions()
{
    // Works like the alpha test but independently of it: "4.0Beta" answers true whatever the
    // setting says.
    if (applicationVersion().toLower().contains(QLatin1String("beta")))
        return true;
    return QSettings().value(QStringLiteral("versioncheck/enabledbeta"), false).toBool();
}

void ZvApplication::versionCheck(bool automatic)
{
    QString feed = ZvOutsideAddresses::base(ZvOutsideAddresses::MakerSite).toString() + getAppcastUrl();
    // A configured feed replaces the whole address, the path from getAppcastUrl() included;
    // nothing is appended to it.
    const QString configured = configuredFeed();
    if (!configured.isEmpty())
        feed = configured;
    CocoaInitializer cocoa;
    // One updater per check; it deletes itself once its reply is handled and its dialog closed.
    auto *updater = new ZvAutoUpdater(feed, zvBuildRevision());
    // Must be set before checkForUpdates() starts the work. A check the user asked for is
    // interactive, a timed one is not.
    updater->interactive = !automatic;
    // Holds the newest updater only. An earlier one that still runs is neither stopped nor deleted
    // by this, just no longer reachable through lastUpdater().
    m_lastUpdater = updater;
    updater->checkForUpdates();
}

QString ZvApplication::getAppcastUrl() { return QStringLiteral("/appcast/"); }

void ZvApplication::openWebServer()
{
    // Repeated calls keep the server that is there, so callers such as openHelp() may call this
    // each time.
    if (m_webServer || m_shutDown)
        return;
    // Lives to the end of the run, like the server window it stands for: shutdown() ends it.
    auto *server = new ZvWebServer;
    m_webServer = server;
    auto *help = new ZvAppHelpRedirect;
    // The server owns the handler, so no separate cleanup is needed when shutdown() deletes the
    // server.
    help->setParent(server);
    if (server->httpServer())
        server->httpServer()->addHandler(help);
    // The HTTP server can be exchanged while the web server stays, and the new one does not know
    // the handler yet. With help as the context object, the connection ends when the handler is
    // deleted.
    connect(server, &ZvWebServer::httpServerChanged, help, [help](ZvHttpServer *http) {
        if (http)
            http->addHandler(help);
    });
}

void ZvApplication::openHelp(QString page, QString anchor)
{
    // Starts the server on first use. After shutdown() the pointer stays null, so it is tested
    // before the port is read.
    openWebServer();
    if (!m_webServer || m_webServer->port() <= 0) {
        // The help goes through the preview server, which answers with the online page.
        QMessageBox box(QMessageBox::Warning, tr("Help"),
                        tr("The documentation cannot be opened: the local web server is not running.\n"
                           "Check the web server settings (port and whether it may start)."),
                        QMessageBox::Ok, QApplication::activeWindow());
        ZvModalSeam::exec(&box);
        return;
    }
    // Page "intro" with anchor "start" gives "/doc_redir/intro/start"; an empty page gives just
    // "/doc_redir/". The anchor travels as a path segment because browsers do not send a fragment
    // to the server.
    QString path = QStringLiteral("/doc_redir/") + page;
    if (!anchor.isEmpty())
        path += QLatin1Char('/') + anchor;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    // The port is read at each call, so the address follows the port the server has at that
    // moment.
    url.setPort(m_webServer->port());
    // Page and anchor are path text: "?" or "#" in them start no query or fragment.
    url.setPath(path, QUrl::DecodedMode);
    openUrlInBrowser(url, QApplication::activeWindow());
}

void ZvApplication::openGettingStarted() { openHelp(QString(), QString()); }

bool ZvApplication::openUrlInBrowser(const QUrl &url, QWidget *parent)
{
    // openUrl() has no parameter for a parent window, so it is passed through the launcher. It is
    // cleared right after the call, so that a later opening from elsewhere does not inherit this
    // window.
    ZvUrlLauncher::setNextParent(parent);
    const bool handed = QDesktopServices::openUrl(url);
    ZvUrlLauncher::setNextParent(nullptr);
    if (!handed)
        ZvUrlLauncher::tellNotShown(url, QString(), parent);
    return handed;
}

ZvWebServer *ZvApplication::webServer() const { return m_webServer; }

ZvAutoUpdater *ZvApplication::lastUpdater() const { return m_lastUpdater; }

bool ZvApplication::takeConfig(const QByteArray &text)
{
    // Cuts out the text from the first "{" to the last "}". In x{"a":1}y these are at 1 and 7, so
    // mid(1, 7) returns {"a":1}. Without a closing brace last is -1, the cut is empty and parsing
    // fails below.
    const int first = text.indexOf('{');
    const int start = first < 0 ? 0 : first;
    const int last = text.lastIndexOf('}');
    const QByteArray object = last < start ? QByteArray() : text.mid(start, last - start + 1);
    const QJsonDocument document = QJsonDocument::fromJson(object);
    // On this and the next failure the earlier configuration stays untouched, because the member
    // is assigned only at the end.
    if (document.isNull() || !document.isObject())
        return false;
    const QJsonObject top = document.object();
    const auto settings = top.constFind(QLatin1String("settings"));
    if (settings == top.constEnd())
        return false;
    // A "settings" member that is not an object becomes an empty one and still counts as taken.
    m_onlineConfig = settings->toObject();
    return true;
}

void ZvApplication::readOnlineConfig(QNetworkReply *reply)
{
    // The conditions run from left to right, so the body is read only from a reply that exists and
    // has no error. A missing, failed or unusable reply leads to the built-in configuration.
    if (reply && reply->error() == QNetworkReply::NoError && takeConfig(reply->readAll()))
        return;
    readLocalConfig();
}

void ZvApplication::readLocalConfig()
{
    QFile file(QStringLiteral(":/resources/config.json"));
    // When the resource cannot be opened the configuration stays as it was.
    if (file.open(QIODevice::ReadOnly))
        takeConfig(file.readAll().trimmed());
}

QJsonValue ZvApplication::getJsonConfig(const QString &key)
{
    if (m_onlineConfig.isEmpty())
        return QJsonValue();
    return m_onlineConfig.value(key);
}

QString ZvApplication::zvCommitString() { return QString(); }

// Empty in the base. An override reaches both the version text in zvAppVerRev() and the updater
// made by versionCheck().
QString ZvApplication::zvBuildRevision() { return QString(); }

QString ZvApplication::zvAppVerRev() { return zvAppVerRevText(zvBuildRevision()); }

ZvGlobalShortcuts *ZvApplication::globalShortcuts() { return nullptr; }

bool ZvApplication::useSmallIcons() { return QSettings().value(QStringLiteral("toolbar/smallicons"), false).toBool(); }

void ZvApplication::setupTheme()
{
    // The application takes ownership of the proxy style, and the proxy of the fusion style inside
    // it.
    setStyle(new ZvCustomStyle(QStyleFactory::create(QStringLiteral("fusion"))));
    QPalette palette = QGuiApplication::palette();
    // The dark theme is the default and wins over "systemtheme". With "darktheme" off and
    // "systemtheme" on, the current palette stays and only the link colour changes; with both off,
    // the light colours are set.
    if (generalSetting(QStringLiteral("darktheme"), true).toBool())
        setupDarkTheme(palette);
    else if (generalSetting(QStringLiteral("systemtheme"), false).toBool())
        palette.setColor(QPalette::Link, linkBlue);
    else
        setupLightTheme(palette);
    QApplication::setPalette(palette);
}

void ZvApplication::bringToFront()
{
    QWidget *window = mainAppWindow();
    if (!window)
        return;
    // Clears the minimised bit and sets the active one but keeps the others, so a window minimised
    // from the maximised state comes back maximised.
    window->setWindowState((window->windowState() & ~(Qt::WindowMinimized | Qt::WindowActive)) | Qt::WindowActive);
    window->activateWindow();
    window->raise();
}

void ZvApplication::setupLanguage()
{
    // Stands when no product catalogue loads, so it never names a language that is not installed.
    currentLanguage = QStringLiteral("en");
    // An empty setting follows the system locale, which gives a code with a territory such as
    // "de_DE".
    QString code = generalSetting(QStringLiteral("language"), QString()).toString();
    if (code.isEmpty())
        code = QLocale::system().name();
    qCDebug(zvAppLog).noquote() << "Language " + code;
    const QString folder = getLangPath();
    qCDebug(zvAppLog).noquote() << "Language path '" + folder + "'.";

    auto *translator = new QTranslator(this);
    // QTranslator::load() shortens the name at "_" when no file fits, so "rundivo_de_DE" also
    // finds "rundivo_de.qm". The "-app-" form is tried only after that fails.
    const bool loaded = translator->load(productName() + QLatin1Char('_') + code, folder) ||
                        translator->load(productName() + QStringLiteral("-app-") + code, folder);
    if (!loaded) {
        delete translator;
        // For "en" a missing catalogue is no surprise, as the fallback is the same language.
        if (code != QLatin1String("en"))
            qCWarning(zvAppLog).noquote() << "Language not found in '" + folder + "'!";
    } else {
        installTranslator(translator);
        currentLanguage = code;
        // Qt searches the translator installed last first, so for a text found in several
        // catalogues the product's own comes last.
        installCatalogue(QStringLiteral("common_") + code, folder);
        const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const QString &prefix : { QStringLiteral("qt_"), QStringLiteral("qtbase_") }) {
            // A Qt catalogue shipped with the program goes before the one of the Qt installation.
            // If neither exists, Qt's own texts simply stay untranslated.
            if (!installCatalogue(prefix + code, folder))
                installCatalogue(prefix + code, qtFolder);
        }
        // Set only with a loaded catalogue: "ar" turns the layout right to left, while
        // untranslated texts keep the direction they had.
        setLayoutDirection(QLocale(code).textDirection());
    }
    // Last and in every case: the maps hold translated display names.
    initConfigMaps();
}

void ZvApplication::automaticUpdateCheck()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const bool beta = checkForBetaVersions();
    QSettings settings;
    const quint32 lastCheck = settings.value(QStringLiteral("versioncheck/lastcheck"), 0).toUInt();
    // Seconds between checks: 604800 is seven days, 900 is 15 minutes for a configured feed and
    // 10800 is three hours for beta users. A configured feed takes precedence over beta.
    qint64 interval = 604800;
    if (!configuredFeed().isEmpty())
        interval = 900;
    else if (beta)
        interval = 10800;
    // The sum is made in 64 bits so that it cannot wrap. With a last check at 1000000 and an
    // interval of 900, the time 1000900 still returns and 1000901 goes on. A missing entry counts
    // as 0 and is long due.
    if (qint64(lastCheck) + interval >= now)
        return;
    // Returns before the time is stored, so once checks are enabled again the next call is not
    // held back by this one.
    if (!settings.value(QStringLiteral("versioncheck/enabled"), true).toBool())
        return;
    // Stored before the check starts, so a check that fails also uses up the interval.
    settings.setValue(QStringLiteral("versioncheck/lastcheck"), quint64(now));
    versionCheck(true);
}

// Ignores the interval and the "enabled" setting, and leaves the stored time alone, so the
// automatic rhythm does not shift.
void ZvApplication::versionCheckManual() { versionCheck(false); }

int ZvApplication::units()
{
    // A negative value means not read yet. The system locale only supplies the default: any system
    // other than metric, the British one included, gives 1.
    if (m_units < 0) {
        const int byLocale = QLocale::system().measurementSystem() == QLocale::MetricSystem ? 0 : 1;
        m_units = generalSetting(QStringLiteral("units"), byLocale).toInt();
    }
    return m_units;
}

QFileDialog::Options ZvApplication::getFileDlgOptions() { return zvFileDialogOptions(); }

QNetworkAccessManager *ZvApplication::networkManager()
{
    // Made on first use and owned by the application, so callers share one manager and must not
    // delete it.
    if (!m_networkManager)
        m_networkManager = new QNetworkAccessManager(this);
    return m_networkManager;
}

QDir ZvApplication::defaultOutputTemplateDirectory()
{
    // The key carries the major version, "outputtemplatedir4". A configured folder is returned as
    // it is, without a test that it exists.
    const QString configured = generalSetting(QStringLiteral("outputtemplatedir%1").arg(4), QString()).toString();
    if (!configured.isEmpty())
        return QDir(configured);
    return getAppDataSubDirectory(QStringLiteral("ZevrinSoftware/Rundivo4/OutputTemplates"));
}

QDate ZvApplication::compileDate() { return zvCompileDate(); }

void ZvApplication::setupDarkTheme(QPalette &palette)
{
    const QColor dark(53, 53, 53);
    const QColor disabled(90, 90, 90);
    palette.setColor(QPalette::Window, dark);
    palette.setColor(QPalette::Button, dark);
    palette.setColor(QPalette::Base, QColor(100, 100, 100));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Highlight, linkBlue);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Link, linkBlue);
    // Must follow the calls above: setColor() without a group writes all groups and would
    // overwrite these disabled colours. Roles not named here keep the colours of the palette
    // passed in.
    for (QPalette::ColorRole role : { QPalette::Text, QPalette::Highlight, QPalette::WindowText, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(60, 60, 60));
}

void ZvApplication::setupLightTheme(QPalette &palette)
{
    // The values hold no alpha; QColor(QRgb) ignores it and makes each colour opaque. The link
    // entry 0x548cd9 equals linkBlue.
    const struct
    {
        QPalette::ColorRole role;
        QRgb color;
    } colors[] = {
        { QPalette::Window, 0xf0f0f0 },
        { QPalette::WindowText, 0x000000 },
        { QPalette::Base, 0xffffff },
        { QPalette::AlternateBase, 0xe9e7e3 },
        { QPalette::ToolTipBase, 0xffffdc },
        { QPalette::ToolTipText, 0x000000 },
        { QPalette::PlaceholderText, 0x000000 },
        { QPalette::Text, 0x000000 },
        { QPalette::Button, 0xf0f0f0 },
        { QPalette::ButtonText, 0x000000 },
        { QPalette::BrightText, 0xffffff },
        { QPalette::Light, 0xffffff },
        { QPalette::Midlight, 0xe3e3e3 },
        { QPalette::Dark, 0xa0a0a0 },
        { QPalette::Mid, 0xa0a0a0 },
        { QPalette::Shadow, 0x696969 },
        { QPalette::Highlight, 0x0078d7 },
        { QPalette::HighlightedText, 0xffffff },
        { QPalette::Link, 0x548cd9 },
        { QPalette::LinkVisited, 0xff00ff },
    };
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Disabled, QPalette::Inactive }) {
        for (const auto &entry : colors)
            palette.setColor(group, entry.role, QColor(entry.color));
    }
    // Applied after the common table, which fills all three groups and would otherwise wipe out
    // these exceptions. In an inactive window a selection thus becomes black on 0xf0f0f0, the
    // window colour.
    const struct
    {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QRgb color;
    } overrides[] = {
        { QPalette::Disabled, QPalette::WindowText, 0x787878 },
        { QPalette::Disabled, QPalette::Base, 0xf0f0f0 },
        { QPalette::Disabled, QPalette::AlternateBase, 0xf7f7f7 },
        { QPalette::Disabled, QPalette::Text, 0x787878 },
        { QPalette::Disabled, QPalette::ButtonText, 0x787878 },
        { QPalette::Disabled, QPalette::Midlight, 0xf7f7f7 },
        { QPalette::Disabled, QPalette::Shadow, 0x000000 },
        { QPalette::Inactive, QPalette::Highlight, 0xf0f0f0 },
        { QPalette::Inactive, QPalette::HighlightedText, 0x000000 },
    };
    for (const auto &entry : overrides)
        palette.setColor(entry.group, entry.role, QColor(entry.color));
}

bool checkLanguageDirectory(const QString &folder)
{
    const QDir dir(folder);
    // Only files with the product prefix count, such as "rundivo_de.qm"; a folder with nothing but
    // Qt catalogues is passed over.
    return dir.exists() && !dir.entryList({ productName() + QStringLiteral("*.qm") }).isEmpty();
}

QString getLangPath()
{
    QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    // The folder beside the program comes first, then the application data. The built-in folder is
    // the last resort and is taken without a test.
    if (!checkLanguageDirectory(folder)) {
        folder = getAppDataDirectory().absoluteFilePath(QStringLiteral("ZevrinSoftware/translations"));
        qCDebug(zvAppLog).noquote() << "Alternative language dir '" + folder + "'";
        if (!checkLanguageDirectory(folder))
            folder = QStringLiteral(":/translations");
    }
    // The folder found above is only the default; a "languagepath" setting is returned unchecked,
    // even if no catalogue lies there.
    return generalSetting(QStringLiteral("languagepath"), folder).toString();
}
