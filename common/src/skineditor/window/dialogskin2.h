#pragma once

#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "system/zvresult.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

class DialogSkinWidgets;
class DlgSkinColors;
class BreadcrumbsWidget;
class EditorScrollArea;
class FloatingDialog;
class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QUndoStack;
class QUndoView;
class QVBoxLayout;
class SkinAutoBackup;
class SkinEditor2;
class SkinModel2;
class SkinProperties;
class SkinTree;
class TreeScrollArea;
class ZvProject;
class DlgSkinSearch;
class DialogSkinWidgets;
class DlgCreateWidget;
class SkinPreview;
class QImage;

// The skin editor window: the document, its controller, the canvas, the element tree and the
// properties panel, with the commands, menus and tool bar that reach them, skin files and the
// auto-backup. Every edit of the document goes through the controller, whose parent it is.
class DialogSkin2 : public ZvSkinEditorWindowBase
{
    Q_OBJECT
public:
    DialogSkin2(QWidget *parent, QSharedPointer<ZvProject> project, bool generateOutputEnabled, bool vrMode);
    ~DialogSkin2() override;

    // Loads path into the document; the editor's file becomes name when useName is set. A failed
    // load is reported and changes nothing. True when the skin was loaded.
    bool loadFile(QString path, QString name, bool useName);
    // Adds the project's custom properties that the skin lacks as skin variables.
    void addProjectProperties();
    // Before the skin is replaced or closed: warnings review and the save question. True when
    // the caller may go on.
    bool checkModifiedSave();
    // Edits that are not in the skin's file: an undo step since the save, a skin read from
    // another file than its own (a recovered backup), or elements a read had to drop.
    bool hasUnsavedWork() const;
    // Keeps the unsaved work without asking (a quit signal, the session's end): a backup with its
    // recovery record, written before this returns, even with backups off. With nothing unsaved
    // the record goes. False when the backup could not be written.
    bool keepUnsavedWork();
    // Puts a recovered backup into the window: its content under fileName (empty: untitled),
    // marked modified with an empty history, so that Save writes fileName. False when it
    // does not load.
    bool openRecoveredBackup(const QString &backupPath, const QString &fileName);
    // Reads path on a worker, with progress and Cancel when it lasts, and takes the skin over
    // only when it was read; false (the old skin kept) on failure, told to the user, or Cancel.
    bool readSkin(const QString &path);
    // Offers the backups of editor windows whose process ended without closing them, once per
    // run: "Open Backup" opens each in a new window for project, "Discard" forgets it. The
    // windows opened. The question stands over parent, the window in front.
    static QList<DialogSkin2 *> offerRecovery(QSharedPointer<ZvProject> project, QWidget *parent = nullptr);

    // ZvSkinEditorHost
    QString lastUsedDirectory() const override { return m_lastPath; }
    void setLastUsedDirectory(const QString &directory) override { m_lastPath = directory; }
    int canvasElementState() const override;
    SkinEditorTools::ElementTool canvasTool() const override;
    QList<QSharedPointer<SkinElementAction>> selectedActions() const override;
    QList<QSharedPointer<SkinElementModifier>> selectedModifiers() const override;
    QList<QSharedPointer<SkinVariable>> selectedVariables() const override;
    QStringList chooseOpenFiles(const QString &caption, const QString &directory, const QString &filter) override;

    QSharedPointer<SkinModel2> model;
    QSharedPointer<ZvSkinController> controller;
    QUndoStack *undoStack = nullptr;
    SkinEditor2 *canvas = nullptr;
    EditorScrollArea *canvasScrollArea = nullptr;
    // The element tree in its scroll area, and the breadcrumbs over the canvas.
    TreeScrollArea *treeScrollArea = nullptr;
    SkinTree *tree = nullptr;
    BreadcrumbsWidget *breadcrumbs = nullptr;
    QScrollArea *propertiesScrollArea = nullptr;
    SkinProperties *properties = nullptr;
    // The colour tool while it runs.
    DlgSkinColors *skinColorsDialog = nullptr;

    QToolBar *toolbar = nullptr;
    QMenuBar *menuBar = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *treeContainer = nullptr;
    QWidget *propertiesContainer = nullptr;
    bool treeFloating = false;
    bool propertiesFloating = false;
    FloatingDialog *treeWindow = nullptr;
    FloatingDialog *propertiesWindow = nullptr;
    QPushButton *closeButton = nullptr;
    int toolbarFullWidth = 0;
    int toolbarLabelsWidth = 0;

    // Menus
    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *elementsMenu = nullptr;
    QMenu *toolsMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QMenu *recentFilesMenu = nullptr;
    QMenu *alignMenu = nullptr;
    QMenu *distributeMenu = nullptr;
    QMenu *centerMenu = nullptr;
    QMenu *matchSizeMenu = nullptr;
    QMenu *stateMenu = nullptr;
    QMenu *canvasBgMenu = nullptr;

    // Commands
    QAction *newAction = nullptr;
    QAction *openAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsAction = nullptr;
    QAction *closeWindowAction = nullptr;
    QAction *newWindowAction = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *findAction = nullptr;
    QAction *findWarningsAction = nullptr;
    QAction *expandElementAction = nullptr;
    QAction *componentFromSkinAction = nullptr;
    QAction *selectAllAction = nullptr;
    QAction *deselectAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *zoomFitAction = nullptr;
    QAction *zoom100Action = nullptr;
    QAction *offCanvasAction = nullptr;
    QAction *snapGridAction = nullptr;
    QAction *snapGuidesAction = nullptr;
    QAction *toggleToolbarAction = nullptr;
    QAction *detachTreeAction = nullptr;
    QAction *detachPropertiesAction = nullptr;
    QAction *togglePropertiesAction = nullptr;
    QAction *toggleTreeAction = nullptr;
    QAction *compactTreeAction = nullptr;
    QAction *propertiesSoloAction = nullptr;
    QAction *showActionsAction = nullptr;
    QAction *showModifiersAction = nullptr;
    QAction *stateNormalAction = nullptr;
    QAction *stateHoverAction = nullptr;
    QAction *stateActiveAction = nullptr;
    QAction *liveUpdateOnSaveAction = nullptr;
    QAction *raiseMainWindowAction = nullptr;
    QList<QAction *> canvasBgActions; // white, black, gray, custom
    QAction *livePreviewAction = nullptr;
    QAction *helpAction = nullptr;
    QAction *colorToolAction = nullptr;
    QAction *translationsAction = nullptr;
    QAction *componentsAction = nullptr;
    QAction *reloadLinkedAction = nullptr;
    QAction *generateOutputAction = nullptr;
    QAction *addSoundAction = nullptr;
    QAction *previewMobileAction = nullptr;
    QAction *translationsFolderAction = nullptr;
    QList<QAction *> toolActions; // in tool-bar order; data: the canvas tool
    QActionGroup *toolGroup = nullptr;

    // Tool bar
    QList<QLabel *> groupLabels; // "Select:", "Basic:", "Images:", "Advanced:", "Tools:"
    QLabel *zoomLabel = nullptr;
    QList<QLabel *> spacerLabels;
    QComboBox *zoomCombo = nullptr;
    QToolButton *undoHistoryButton = nullptr;
    QUndoView *undoView = nullptr;
    QToolButton *livePreviewButton = nullptr;
    QMenu *previewMenu = nullptr;
    QToolButton *translationsButton = nullptr;

    QString fileName; // the skin file being edited; empty for an untitled skin
    QStringList recentFiles;
    QTimer *autoBackupTimer = nullptr;
    SkinAutoBackup *backup = nullptr;

    // Every action of the window with a key, for the check that no two share one.
    QList<QAction *> allActions() const;

    // Texts of the tool-bar groups, in order.
    static QStringList groupLabelTexts();

public slots:
    void slotResetTool() override;
    void slotSelectionChanged() override;
    void deselect() override;
    void revealInTree() override;
    void revealInCanvas() override;
    void cut() override;
    void copy() override;
    void lockElements() override;
    void hideElements() override;
    void findElements() override;
    void findWarnings() override;
    void findElementUsage(bool rename = false) override;
    void renameElement() override;
    void findVariableUsage(QString name, bool replace) override;
    void widgetFromSkin() override;
    void widgetFromSelection() override;
    void widgetsToolboxPickGraphic(ZvSkinEditorWindowBase::PickGraphicType type) override;
    void loadDroppedFile(QString filename) override;
    void slotAddDragDropWidget(SkinElementSPtr parent, QString widgetFile, int x, int y) override;
    void slotAddDragDropIcon(SkinElementSPtr parent, QString iconFile, int x, int y) override;
    void slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFile, int x, int y) override;
    void slotAddDragDropMarker(SkinElementSPtr parent, QString markerId, int x, int y) override;

    void slotUpdateActionTexts();
    void slotToggleSoloMode(bool on);
    void slotDetachTree();
    void slotDetachProperties();

    // Arranging the selection; the sending action chooses the position.
    void slotAlignElements();
    void slotDistributeElements();
    void slotCenterElements();
    void slotMatchSize();
    Q_INVOKABLE int getAlignAndDistributeValueForAction(QAction *action, SkinElementSPtr e);

    // Files
    void newFile();
    void openFile();
    bool saveFile();
    // Writes the skin to name on a worker (from a copy), with progress and Cancel when it lasts;
    // an empty result when written, else what to tell the user (empty text: cancelled).
    ZvResult<> writeSkin(const QString &name);
    int saveAsFile();
    void setSkinEditorTitle();
    void slotUndoRedo();
    void slotUndoStackChanged();
    void skinChanged();
    void slotOpenRecentFile();
    void slotEmitNewWindow();
    void accept() override;
    void reject() override;

    // Settings and backup
    void autobackup();

    // Commands whose work lives with the live preview, find, view and companion windows.
    void selectAll();
    void expandElement();
    void slotToolSelected();
    void slotZoomIn();
    void slotZoomOut();
    void slotZoomFit();
    void slotZoom100();
    void slotZoomChanged(int index);
    void slotShowOffCanvasElements();
    void slotSnapping();
    void slotMaximizeCanvas();
    void slotStateNormal();
    void slotStateMouseOver();
    void slotStateSelected();
    void slotCanvasBgColor();
    void slotRaiseMainWindow();
    void slotLivePreview();
    void slotPreviewSizeSelected(QAction *action);
    void slotOpenOnlineHelp();
    void slotSkinColors();
    void slotSkinTranslations();
    void slotTranslationsFolder();
    void slotWidgetsToolbox(bool screenshots = false);
    void slotRefreshLinkedAssets();
    void slotEmitGenerateOutput();

public:
    // Files
    void addRecentFile(const QString &path);
    void updateRecentFiles();
    void readSettings();
    void writeSettings();

    // What the stand-in slots were asked, one line each, until their work lands.
    QStringList pendingCalls;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void createActions();
    // createActions' steps.
    void createFileActions();
    void createEditActions();
    void createFindActions();
    void createArrangeActions();
    void createViewActions();
    void createToolActions();
    void createMenus();
    void createToolbar();
    // createToolbar's steps.
    void addToolbarGroupLabel(const QString &text, const QString &sheet);
    void addToolbarElementTools();
    void addToolbarHistoryAndZoom();
    void addToolbarTools();
    void assignStandardKeys();
    void computeToolbarWidths();
    void connectTreePane();
    void connectPropertiesPane();
    void connectBreadcrumbs();
    void connectToolbox();
    void makeFloatingWindow(bool tree);
    void detachView(bool tree);
    void notifySkinChanged(bool onSave);
    void pending(const QString &call);

    QString m_lastPath;

    // Preview, find, view, inserts and companion windows
public:
    // The search dialog, made on first use and kept; the components toolbox, built hidden with
    // the window, its lists loaded once when first needed; the live preview while it is open.
    DlgSkinSearch *searchDialog = nullptr;
    DialogSkinWidgets *toolbox = nullptr;
    bool toolboxListsPending = true;
    QPointer<SkinPreview> livePreview;
    QPointer<DlgCreateWidget> createWidgetDialog;

    DialogSkinWidgets *componentsToolbox();
    // Loads the toolbox's item lists when they are still pending.
    void initWidgets();
    // The component XML of the whole skin and of the selection, as the create-component
    // dialog gets it.
    QByteArray componentXmlFromSkin() const;
    QByteArray componentXmlFromSelection();
    // After a save: no backup older than the file stays on record.
    void forgetOlderBackup();
    // What the file and undo handlers tell an open preview: the skin changed; the title did.
    void updateLivePreview();
    void updateLivePreviewTitle();
    // The properties panel's linked-asset commands (a test puts recorders in their place).
    std::function<void()> refreshLinkedAssets;
    std::function<void()> removeAssetLinks;

public slots:
    void openSearchDialog();
    void slotLivePreviewToggleIsMobile();

private:
    void applyZoom(double newZoom);
    void revealActiveAt(double zoom);
    void runCreateComponentDialog(const QByteArray &xml, const QImage &preview);
};
