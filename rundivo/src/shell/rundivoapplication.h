#pragma once

#include "app/gui/zvapplication.h"
#include "app/shortcuts/zvglobalshortcuts.h"

#include <QList>
#include <QPointer>

class DlgObjectMainWindow;
class RundivoDefaultMenu;

// The product's application object: names the application, sets up theme, language and
// the wheel filter, checks the image cache, installs the built-in resources and keeps the
// open project windows, one of them the main window.
class RundivoApplication : public ZvApplication
{
    Q_OBJECT
public:
    // batch: no window will open, so start-up problems go to standard error, not to boxes.
    RundivoApplication(int &argc, char **argv, bool batch = false);
    ~RundivoApplication() override;

    bool event(QEvent *event) override;
    QWidget *mainAppWindow() override;
    QString getAppcastUrl() override;
    QString zvCommitString() override;
    QString zvBuildRevision() override;
    ZvGlobalShortcuts *globalShortcuts() override { return &shortcuts; }
    // Before the web server: the cameras are closed and deleted (the windows whose capture docks
    // hold them, and the simulators they talk to, still exist), then the web-server window goes.
    void shutdown() override;
    // The program's own first steps, one window that comes to the front when asked again.
    void openGettingStarted() override;

    bool isBatch() const { return m_batch; }
    bool welcomeShown() const { return m_welcomeShown; }
    // Open project windows in order of creation.
    QList<QObject *> windows() const { return windowList; }

    // The parentless menu bar (and, while no window is open, its tray stand-in).
    void createDefaultMenu();
    RundivoDefaultMenu *defaultMenu() const { return m_defaultMenu; }

public slots:
    void openWelcomeDialog();
    void removeWindow(QObject *window);
    // Registers the tables once; later calls take up the stored keys again.
    void setupShortcuts();
    void installSkinsTemplates();
    // The window that shows filename: the existing one (activated) or a new one.
    DlgObjectMainWindow *newObjectWindow(const QString &filename = QString(), bool show = true,
                                         bool asTemplate = false);
    void clearMainWindow();
    void openSettings();
    void openFile();
    // Another launch handed over its files: each goes the way of a desktop file-open; without
    // files the main window comes to the front, or an empty one opens.
    void openHandedOver(const QStringList &paths);

private:
    bool handleFileOpen(const QString &path);
    void testImageCache();

    // First member: it exists before anything asks for a key, and writes the stored keys when
    // the application object goes at the end of main.
    ZvGlobalShortcuts shortcuts;

    QList<QObject *> windowList;
    QPointer<DlgObjectMainWindow> mainWindow;
    RundivoDefaultMenu *m_defaultMenu = nullptr;
    bool m_batch = false;
    bool m_welcomeShown = false;
    QPointer<QWidget> m_gettingStarted;
};

extern RundivoApplication *app;
