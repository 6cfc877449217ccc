#pragma once

#include "camera/zvcameracontrol.h"
#include "capture/zvturntablecontrol.h"
#include "capturedock/dockwidgetcapture.h"
#include "hotspotlist/dockwidgethotspotlist.h"
#include "lighttable/dockwidgetlighttable.h"
#include "mainwindow/dockwidgethistory.h"
#include "outputdock/dockwidgetoutput.h"
#include "overview/dockwidgetoverview.h"
#include "project/model/zvobjectproject.h"
#include "project/model/zvundoproperties.h"
#include "properties/dockwidgetproperties.h"
#include "skineditor/window/dialogskin2.h"
#include "viewer/panel/zvobjectviewer.h"
#include "viewer/panel/zvobjectviewerwindow.h"

#include <QByteArray>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QVariant>

#include <QSharedPointer>
#include <QStringList>
#include <functional>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class DlgZvloudBrowser;
class ZvDockWidget;
class ZvObjectProjectController;
class ZvProgressStatusBar;

// The window of one object project: the viewer in the centre, the docks around it, the
// file operations of the project and the import of camera images.
class DialogSkin2;
class DlgObjectMainWindow : public QMainWindow, public ZvObjectViewerWindow
{
    Q_OBJECT
public:
    explicit DlgObjectMainWindow(QWidget *parent = nullptr);
    ~DlgObjectMainWindow() override;

    ZvObjectProjectSPtr objectProject() const;
    QSharedPointer<ZvObjectProjectController> controller() const { return m_controller; }
    ZvObjectViewer *viewer() const { return m_viewer; }
    QSharedPointer<ZvProgressStatusBar> statusProgress() const { return m_statusProgress; }

    void loadFile(QString path, bool asTemplate);
    // False when the file could not be loaded (the user has been told why).
    bool openProjectFile(QString path, bool asTemplate);
    // Offers the pictures of capture runs of this project (or of untitled projects, for an
    // untitled one) that a crash left out of the grid; how many were put back.
    int offerCaptureRecovery();
    void openSkinFile(const QString &path);
    void openPackageFile(const QString &path);
    void writeSettings();
    void writeDockWidgetSettings(ZvDockWidget *dock, QString name);
    QStringList captureLog() const { return m_captureLog; }
    QDialog *captureLogWindow() const { return m_captureLogWindow; }
    int minimumLabelWidth() const { return m_minimumLabelWidth; }

    // ZvObjectViewerWindow
    void openProperties() override;
    void openHotspotList() override;
    QAction *undoAction() const override { return m_undoAction; }
    QAction *redoAction() const override { return m_redoAction; }
    QAction *goToDefaultViewAction() const override { return m_goDefaultViewAction; }
    QAction *setDefaultViewAction() const override { return m_setDefaultViewAction; }

    // The window's actions by their object names ("actionNewProject", ...), for the menus of
    // later parts and for tests.
    QAction *action(const QString &name) const;
    QMenu *fileMenu() const { return m_fileMenu; }
    QMenu *templateMenu() const { return m_templateMenu; }
    QMenu *recentFilesMenu() const { return m_recentFilesMenu; }
    ZvDockWidget *dock(const QString &settingsName) const;
    QMenu *editMenu() const { return m_editMenu; }
    QMenu *windowMenu() const { return m_windowMenu; }
    QMenu *viewMenu() const { return m_viewMenu; }
    QMenu *windowStatesMenu() const { return m_windowStatesMenu; }
    QToolBar *toolBar() const { return m_toolBar; }
    QList<QLabel *> toolBarLabels() const { return m_toolBarLabels; }
    bool panelsHidden() const { return m_panelsHidden; }
    ZvDockWidget *cameraControlPanel(ZvCameraControl *camera) const { return m_cameraPanels.value(camera); }
    ZvDockWidget *turntableControlPanel(ZvTurntableControl *table) const { return m_turntablePanels.value(table); }

    // Which of the seven docks exist in this window (hidden ones too), and the floating
    // geometry of one; the window arrangements store and restore these.
    QMap<QString, QVariant> getOpenDockWidgets() const;
    QByteArray getOpenDockWidgetGeometry(QString name) const;
    void setOpenDockWidgetGeometry(QString name, QByteArray geometry);

    // Keeps only letters, digits and blanks of a typed arrangement name.
    static QString arrangementName(const QString &typed);
    DialogSkin2 *skinEditor() const { return m_skinEditor; }

    // Files whose suffix no image reader takes, and folders: an import skips them.
    static bool isImportableImage(const QString &path);
    // The next folder of a numbered series: "Vase007" gives "Vase008", "Vase" gives "Vase_1".
    static QString nextNumberedFolder(QString folder);

public slots:
    void openAbout();
    void addImages();
    void openFile();
    int saveAsFile();
    void newFile();
    void newFileFromTemplate();
    void saveAsTemplate();
    bool saveFile();
    void loadDroppedImages(QList<QString> imageFiles, int dropIndex);
    void createActions();
    void addActionsShortcuts();
    void createMenus();
    void createToolbar();
    void createStatusBar();
    void updateTemplateFiles();
    void projectChanged();
    void changeView();
    void dimensionsChanged();
    void inputModified();
    void saveWindowState();
    void deleteWindowState();
    void standardWindowState();
    void savedWindowStateSelected();
    void updateRecentFiles();
    void openRecentFile();
    void updateLabels();
    bool checkModifiedSave();
    QString defaultProjectFilename();
    void toggleDockWidgets();
    void togglePanels();
    void undoRedo();
    void goToDefaultView();
    void setDefaultView();
    void openSettings();
    void openWebServer();
    void openSkinEditor();
    void openCapture();
    void toggleCameraControlPanel(ZvCameraControl *camera);
    void removeCameraControlPanel(ZvCameraControl *camera);
    void toggleTurntableControlPanel(ZvTurntableControl *table);
    void removeTurntableControlPanel(ZvTurntableControl *table);
    void addLogMsg(QString msg, bool error);
    void openCaptureLog();
    void toggleViewerSettings(bool checked);
    void openLightTable();
    void openHistory();
    void openOverview();
    void openOutput();
    void openOnlineHelp();
    void closeWindow();
    // Closes every project window (each may ask to save) and ends the program unless one stays.
    void quitApplication();
    void saveAsDefault();
    void deleteDefault();
    // Shows the window's one cloud project browser, made on first use.
    void cloudBrowser();
    DlgZvloudBrowser *cloudBrowserDialog() const;
    void cloudDashboard();
    void cloudLogin();
    void cloudLogout();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QAction *makeAction(const QString &name, const QString &text, const QString &icon, const QString &tip,
                        const char *shortcutId = nullptr);
    void placeDock(ZvDockWidget *dock, const QString &settingsName, bool withGeometry);
    void openDock(const QString &settingsName);
    // The seven dock actions by object name, with the settings name of their dock.
    static const QMap<QString, QString> &dockActionNames();
    ZvDockWidget *toggleControlPanel(ZvDockWidget *panel, const std::function<ZvDockWidget *()> &make);
    void removeControlPanel(ZvDockWidget *panel);
    QAction *addWindowStateEntry(const QString &name, int position, QAction *before);
    QLabel *toolBarLabel(const QString &text, bool first);
    void showWarning(const QString &title, const QString &text);
    // Moves (and if need be shrinks) the window so that its whole frame, title bar included, lies
    // on the available area of the screen it is mostly on.
    void keepFrameOnScreen();
    // Names, in one notice, the pictures of the opened project that cannot be found or read.
    void reportMissingImages();
    // Loads a default project or template; a damaged one is reported and the built-in
    // project loads instead. False when even that fails.
    bool loadStartProject(const QString &path);
    // The warnings of a project that loaded, each in a box of its own.
    void showLoadWarnings(const QStringList &warnings);

    QSharedPointer<ZvProgressStatusBar> m_statusProgress;
    QSharedPointer<ZvObjectProjectController> m_controller;
    QPointer<ZvObjectViewer> m_viewer;
    int m_minimumLabelWidth = 0;
    bool m_shownOnce = false;
    // From the first show until the window system has put its frame around the window.
    bool m_awaitingFrame = false;
    bool m_closing = false;
    QStringList m_captureLog;
    QDialog *m_captureLogWindow = nullptr;
    QPlainTextEdit *m_captureLogView = nullptr;

    QMenu *m_fileMenu = nullptr;
    QMenu *m_templateMenu = nullptr;
    QMenu *m_recentFilesMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_windowMenu = nullptr;
    QMenu *m_windowStatesMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QAction *m_windowStatesSeparator = nullptr;
    QList<QAction *> m_savedWindowStates;
    bool m_panelsHidden = false;
    QToolBar *m_toolBar = nullptr;
    QList<QLabel *> m_toolBarLabels;
    QMap<ZvCameraControl *, QPointer<ZvDockWidget>> m_cameraPanels;
    QMap<ZvTurntableControl *, QPointer<ZvDockWidget>> m_turntablePanels;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_goDefaultViewAction = nullptr;
    QAction *m_setDefaultViewAction = nullptr;
    QAction *m_viewerSettingsAction = nullptr;
    QAction *m_addImagesAction = nullptr;

    QPointer<DockWidgetCapture> m_captureDock;
    QPointer<DockWidgetProperties> m_propertiesDock;
    QPointer<DockWidgetLightTable> m_lightTableDock;
    QPointer<DockWidgetHistory> m_historyDock;
    QPointer<DockWidgetOverview> m_overviewDock;
    QPointer<DockWidgetOutput> m_outputDock;
    QPointer<DockWidgetHotspotList> m_hotspotListDock;
    QPointer<DialogSkin2> m_skinEditor;
    QPointer<DlgZvloudBrowser> m_cloudBrowser;
};
