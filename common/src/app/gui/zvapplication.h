#pragma once

#include "progress/zvasyncprogress.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QPalette;
class ZvAutoUpdater;
class ZvGlobalShortcuts;
class ZvWebServer;

// The one application object: theme, language, user preferences, build identity and
// activation of the main window. The product derives from it and sets the organisation
// and application names before it calls setupTheme() and setupLanguage().
class ZvApplication : public QApplication
{
    Q_OBJECT
public:
    ZvApplication(int &argc, char **argv, int flags = ApplicationFlags);
    ~ZvApplication() override;

    virtual QWidget *mainAppWindow() = 0;
    virtual bool checkForAlphaVersions();
    virtual bool checkForBetaVersions();
    virtual void versionCheck(bool automatic);
    virtual QString getAppcastUrl();
    virtual void openWebServer();
    virtual void openHelp(QString page, QString anchor = QString());
    // The first steps: the product's own page where it has one, the online documentation else.
    virtual void openGettingStarted();
    // Hands the address to the desktop's web browser (through ZvUrlLauncher). When it cannot be
    // shown the user is told so over parent, with the address to open by hand: at once, with the
    // answer false, when nothing took it; once the launcher has ended when that fails.
    static bool openUrlInBrowser(const QUrl &url, QWidget *parent = nullptr);
    virtual QString zvCommitString();
    virtual QString zvBuildRevision();
    // "Name Version/build", e.g. "Rundivo 4.0beta/20533".
    virtual QString zvAppVerRev();
    virtual bool useSmallIcons();
    // The product's one shortcut registry; null in the base.
    virtual ZvGlobalShortcuts *globalShortcuts();
    // Ends what runs beside the windows while everything it uses still exists: the web server
    // stops listening, its serving threads end and are joined, and it is deleted. Runs when the
    // event loop has ended and again from the destructor (for runs without a loop); later calls
    // do nothing. Afterwards openWebServer() makes no server and webServer() is null.
    virtual void shutdown();
    bool isShutDown() const { return m_shutDown; }

public slots:
    virtual void setupTheme();
    // Restores a minimised main window, activates and raises it.
    virtual void bringToFront();
    // Installs the product, shared and Qt catalogues, then builds the keyword maps.
    virtual void setupLanguage();
    virtual void automaticUpdateCheck();
    virtual void versionCheckManual();

public:
    // 0 metric, 1 imperial; read once, so a changed setting counts from the next start.
    int units();
    QFileDialog::Options getFileDlgOptions();
    QNetworkAccessManager *networkManager();
    QDir defaultOutputTemplateDirectory();

    // The maker's configuration text: one JSON object whose "settings" member becomes the
    // configuration; text around the object is ignored. Falls back to readLocalConfig().
    void readOnlineConfig(QNetworkReply *reply);
    // The built-in ":/resources/config.json", when the build embeds one.
    void readLocalConfig();
    // Null while the configuration is empty, else the member (undefined when absent).
    QJsonValue getJsonConfig(const QString &key);

    // The local web server with its help redirect, once openWebServer() has made it; null
    // after shutdown().
    ZvWebServer *webServer() const;
    // The update check started last, while it runs or shows its dialog.
    ZvAutoUpdater *lastUpdater() const;

    static QDate compileDate();
    static void setupDarkTheme(QPalette &palette);
    static void setupLightTheme(QPalette &palette);

protected:
    int m_units = -1;
    QJsonObject m_onlineConfig;
    QNetworkAccessManager *m_networkManager = nullptr;

private:
    bool takeConfig(const QByteArray &text);

    QPointer<ZvWebServer> m_webServer;
    QPointer<ZvAutoUpdater> m_lastUpdater;
    bool m_shutDown = false;
};

// Set by the start-up code right after the application object is made.
extern ZvApplication *zvApp;
// Code of the installed product catalogue's language; "en" until one loads.
extern QString currentLanguage;

// The folder of the translation catalogues: beside the program, in the application
// data, or the built-in one; the general setting "languagepath" overrides it.
QString getLangPath();
// True when the folder holds a catalogue of this product.
bool checkLanguageDirectory(const QString &folder);
