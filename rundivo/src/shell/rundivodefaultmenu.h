#pragma once

#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QSystemTrayIcon;
class RundivoApplication;

// The menu bar without parent that stands while no project window is active: File with
// "Settings", "&New" and "&Open". Linux desktops show no parentless menu bar, so while
// "quitlastwindow" is false and no window is open, a tray icon offers the same actions and
// "Quit" where the desktop has a tray.
class RundivoDefaultMenu : public QObject
{
    Q_OBJECT
public:
    explicit RundivoDefaultMenu(RundivoApplication *application);
    ~RundivoDefaultMenu() override;

    QMenuBar *menuBar() const { return m_menuBar; }
    QMenu *fileMenu() const { return m_fileMenu; }
    QAction *settingsAction() const { return m_settings; }
    QAction *newAction() const { return m_new; }
    QAction *openAction() const { return m_open; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }

    void setNoWindowOpen(bool none);

private:
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_settings = nullptr;
    QAction *m_new = nullptr;
    QAction *m_open = nullptr;
    QMenu *m_trayMenu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
};
