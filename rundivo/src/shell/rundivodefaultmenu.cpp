/*
 * Makes one set of actions and offers it in two places: the File menu of a parentless bar, filled
 * at construction, and a tray menu, built the first time it is wanted. A trigger from either place
 * reaches the same application object. After that first time, setNoWindowOpen only shows or hides
 * the tray icon.
 */
#include "shell/rundivodefaultmenu.h"

#include "shell/rundivoapplication.h"

#include "system/zvgeneralsettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>

namespace {

QString trMain(const char *text) { return QCoreApplication::translate("Main", text); }

} // namespace

RundivoDefaultMenu::RundivoDefaultMenu(RundivoApplication *application)
    : QObject(application)
{
    m_menuBar = new QMenuBar(nullptr);
    m_fileMenu = m_menuBar->addMenu(trMain("File"));

    m_settings = m_fileMenu->addAction(trMain("Settings"));
    connect(m_settings, &QAction::triggered, application, &RundivoApplication::openSettings);

    m_new = new QAction(QIcon(QStringLiteral(":/images/filenew.png")), trMain("&New"), m_menuBar);
    m_new->setShortcut(QKeySequence(trMain("Ctrl+N")));
    m_new->setStatusTip(trMain("Create a new project."));
    // The lambda drops the signal's checked flag and leaves newObjectWindow its defaults: no file
    // name, shown, not a template.
    connect(m_new, &QAction::triggered, application, [application] { application->newObjectWindow(); });
    m_fileMenu->addAction(m_new);

    m_open = new QAction(QIcon(QStringLiteral(":/images/project_open.png")), trMain("&Open"), m_menuBar);
    m_open->setShortcut(QKeySequence(trMain("Ctrl+O")));
    m_open->setStatusTip(trMain("Open project."));
    connect(m_open, &QAction::triggered, application, &RundivoApplication::openFile);
    m_fileMenu->addAction(m_open);
}

RundivoDefaultMenu::~RundivoDefaultMenu()
{
    // The icon does not own its context menu and the bar has no parent, so each is deleted here.
    // The bar goes last, as it owns the actions the tray menu borrows.
    delete m_tray;
    delete m_trayMenu;
    delete m_menuBar;
}

void RundivoDefaultMenu::setNoWindowOpen(bool none)
{
    // A missing setting counts as true: no tray icon then.
    const bool wanted = none && !zvGeneralSetting(QStringLiteral("quitlastwindow"), true).toBool() &&
                        QSystemTrayIcon::isSystemTrayAvailable();
    if (!wanted) {
        if (m_tray)
            m_tray->hide();
        return;
    }
    if (!m_tray) {
        m_trayMenu = new QMenu;
        m_trayMenu->addAction(m_settings);
        m_trayMenu->addAction(m_new);
        m_trayMenu->addAction(m_open);
        m_trayMenu->addSeparator();
        QAction *quit = m_trayMenu->addAction(trMain("Quit"));
        // Queued, so the menu finishes handling the click before the quit starts.
        connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        m_tray = new QSystemTrayIcon(QIcon(QStringLiteral(":/images/rundivo_icon_512.png")));
        m_tray->setToolTip(QCoreApplication::applicationName());
        m_tray->setContextMenu(m_trayMenu);
    }
    m_tray->show();
}
