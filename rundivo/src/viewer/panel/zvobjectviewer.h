#pragma once

#include "project/model/zvundoproperties.h"
#include "viewer/zvviewermodes.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;
class QVBoxLayout;
class AddGuideWidget;
class RulerWidget;
class ZvGuide;
class ZvImage;
class ZvObjectCrop;
class ZvObjectImageViewer;
class ZvObjectLevels;
class ZvObjectMasks;
class ZvObjectProject;
class ZvObjectSharpen;
class ZvObjectViewerWindow;
class ZvProgress;
class ZvSwitchWidget;

enum ObjectViewerTool {
    ViewerToolNone = 0,
    ViewerToolCrop = 1,
    ViewerToolLevels = 2,
    ViewerToolSharpen = 3,
    ViewerToolMasks = 4,
    ViewerToolTransformation = 5,
    ViewerToolPointHotspots = 6,
    ViewerToolPolyHotspots = 7
};

// The central widget of a project window: the image viewer with the tool strip,
// the enable switches, the navigation boxes, the warning bar and the viewer
// settings bar. It edits nothing itself: every edit leaves as one of its signals,
// which the window connects to the project controller, and it follows the
// project through the reaction slots the window connects to the project.
class ZvObjectViewer : public QWidget
{
    Q_OBJECT
public:
    // A grid cell; (-1, -1, -1, -1) names none.
    struct CellKey
    {
        int column = -1;
        int row = -1;
        int state = -1;
        int animation = -1;
        bool operator==(const CellKey &o) const
        {
            return column == o.column && row == o.row && state == o.state && animation == o.animation;
        }
        bool operator!=(const CellKey &o) const { return !(*this == o); }
    };

    // What the panel did since construction; a seam for tests and benchmarks.
    struct Counters
    {
        int loadsStarted = 0;
        int loadsApplied = 0;
        int helperCompositions = 0;
    };

    ZvObjectViewer(QSharedPointer<ZvObjectProject> project, ZvObjectViewerWindow *mainWindow);
    ~ZvObjectViewer() override;

    // The zoom box entry the fit rule selects for an image of imageSize in a viewer
    // of viewerSize: the largest step that fits with the margin on every side, 0 when
    // not even the smallest does.
    static int fitIndex(QSize viewerSize, QSize imageSize, int margin);
    // The largest zoom at which the image fits, for images too large for every step.
    static float fitZoom(QSize viewerSize, QSize imageSize, int margin);
    // The part of rect that every grid image covers after its offset.
    QRect calculateAutoCrop(QRect rect);
    void checkCropBounds();
    void checkDewobbleValues(int row, int state);
    // Cells of the helper images for the current mode: front and back.
    void helperCells(int column, int row, int state, CellKey &front, CellKey &back) const;

    // Reports image loads; set by the window to its status bar.
    QSharedPointer<ZvProgress> progress;

    ZvObjectImageViewer *imageViewer() const { return viewer; }
    RulerWidget *horizontalRuler() const { return rulerHor; }
    RulerWidget *verticalRuler() const { return rulerVert; }
    AddGuideWidget *addGuideButton() const { return cornerButton; }
    ObjectViewerTool tool() const { return currentTool; }
    // What a click or drag on the picture does with the current tool, for the status bar.
    QString statusHint() const { return m_statusHint; }
    bool isCropWarningShown() const { return cropWarning; }
    bool isDewobbleWarningShown() const { return dewobbleWarning; }
    QSharedPointer<ZvImage> shownFrontImage() const { return frontImage; }
    CellKey shownFrontKey() const { return frontImageKey; }
    CellKey shownBackKey() const { return backImageKey; }
    bool loadInFlight() const { return loadGeneration != appliedGeneration; }
    const Counters &counters() const { return counter; }

signals:
    void viewerToolChanged(ObjectViewerTool tool);
    void objectClicked();
    void signalColorSampled(QColor unprocessedColor, QColor processedColor);
    void signalCreateObjectElement(QString text, ZvObjectElementSPtr objectEl, bool openProperties);
    void signalModifyObjectElement(QString text, ZvObjectElementSPtr objectElOld, ZvObjectElementSPtr objectElNew,
                                   ObjectElementProperty objectElProp);
    void signalDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void signalModifyGlobalGuides(QString text, Qt::Orientation orientation, QString guidesString);
    void signalAddGuide(QString text, ZvGuide *guide);
    void signalModifyGuide(QString text, ZvGuide *modifiedGuide);
    void signalDeleteGuide(QString text, ZvGuide *guide);
    void signalModifyCrop(QString text, int x, int y, int width, int height, CropProperty modifiedProp);
    void signalModifyCropObject(QString text, ZvObjectCrop *modifiedCrop, CropProperty modifiedProp);
    void signalModifyLevels(QString text, ZvObjectLevels *modifiedLevels, LevelsProperty modifiedProp);
    void signalModifySharpen(QString text, ZvObjectSharpen *modifiedSharpen, SharpenProperty modifiedProp);
    void signalModifyMasks(QString text, ZvObjectMasks *modifiedMasks, MasksProperty modifiedProp);
    void signalEnableTransformations(QString text, bool enabled);
    void signalTurnOffTransformModes();
    void signalModifyIndividualTransform(QString text, int x, int y, int row, int column, int state, bool mergable);
    void signalModifyDewobbleTransform(QString text, int anchorImage, int majorX, int majorY, int minorX, int minorY,
                                       int rowX, int rowY, int row, int state, bool mergable);
    void signalFocusDewobbleAnchorImage();
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();
    void addCaptureLogMsg(QString msg, bool error);
    void statusHintChanged(const QString &hint);

public slots:
    void projectChanged();
    void projectInputModified();
    void updateCurrentView();
    void updateViewer(bool reload = true);
    void undoRedo();
    void activeObjectElementChanged(ZvObjectElementSPtr objectEl);
    void updateEnableSwitches();
    void updateCrop();
    void updateTransformations();
    void updateGuides();
    void updateMaskPolys();
    void setHelperImages();
    void zoomIn();
    void zoomOut();
    void zoomFit();
    void zoom100();
    void showWarnings(bool cropWarning, bool dewobbleWarning);
    void toggleRulers();
    void toggleViewerSettings(bool toggle);
    void changeColumn(int inc);
    void changeRow(int inc);
    void changeState(int inc);
    void setCurrentView(int column, int row, int state);
    void setCurrentTool(ObjectViewerTool tool);
    void setEyedropperMode(bool eyedropperOn);
    void toggleIndividualTransformMode(bool on);
    void toggleDewobbleMajorMode(bool on);
    void toggleDewobbleMinorMode(bool on);
    void toggleRowOffsetMode(bool on);
    void setImage(QSharedPointer<ZvImage> image);

private slots:
    void showContextMenu(const QPoint &pos);
    void displayModeChanged();
    void showRulers(bool show);
    void showHotspotHints(bool show);
    void configHotspotHints();
    void setHotspotHintsCheckboxes();
    void updateControlButtons();
    void toolSelected(QAbstractButton *button, bool checked);
    void enableTools();
    void hotspotsVisibility();
    void currentViewChanged();
    void zoomChanged();
    void takeShot();
    void showLiveView();
    void slotTimer();
    void slotDontShowContextMenu();
    void emitSignalModifyCrop(int x, int y, int width, int height, CropProperty modifiedProp);
    void emitSignalCreateObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void emitSignalModifyObjectElement(QString text, ZvObjectElementSPtr objectEl, ZvObjectElementSPtr modifiedEl,
                                       ObjectElementProperty modifiedProp);
    void emitSignalDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl);
    void emitSignalModifyIndividualTransform(QString text, int x, int y, int row, int column, int state, bool mergable);
    void emitSignalModifyDewobbleTransform(QString text, int anchorImage, int majorX, int majorY, int minorX,
                                           int minorY, int rowX, int rowY, int row, int state, bool mergable);
    void emitSignalColorSampled(QColor unprocessedColor, QColor processedColor);
    void emitSignalObjectClicked();
    void emitSignalAddGuide(QString text, ZvGuide *guide);
    void emitSignalModifyGuide(QString text, ZvGuide *guide);
    void emitSignalDeleteGuide(QString text, ZvGuide *guide);
    void emitSignalModifyGlobalGuides(QString text, Qt::Orientation orientation, QString guidesString);
    void emitSignalBeginUndoMacro(QString text);
    void emitSignalEndUndoMacro();
    void autoCrop();
    void focusDewobbleAnchorImage();
    void addGuide();
    void guideAdded(ZvGuide *guide);
    void showCompGuides(bool show);
    void showHistogram(bool show);
    void reshoot();

private:
    void updateStatusHint();
    // One load on a worker: what it needs of the project is read here first.
    struct LoadJob;
    void setCurrentImage();
    void setImageWithProgress(int column, int row, int state);
    void startLoad(const QSharedPointer<LoadJob> &job);
    void askReload();
    void askHelperImages();
    void applyLoad(const QSharedPointer<LoadJob> &job);
    QSharedPointer<ZvImage> placeholder(const QSharedPointer<ZvObjectProject> &project) const;
    void addToolWidget(QToolButton *&button, ZvSwitchWidget *&enableSwitch, const QString &icon, QVBoxLayout *layout,
                       const QString &tooltip, bool darkTheme);
    QToolButton *addHsModeWidget(QToolButton *&visibilityButton, const QString &icon, QVBoxLayout *layout,
                                 const QString &tooltip, bool darkTheme, bool shown);
    static QString visibilityIcon(bool darkTheme, bool shown);
    int navigationValue(const QSpinBox *box) const;
    void setStepped(QSpinBox *box, int inc, int count);
    void setModesOff();

    QWeakPointer<ZvObjectProject> project;
    ZvObjectViewerWindow *mainWindow = nullptr;

    QButtonGroup *toolGroup = nullptr;
    QToolButton *cropButton = nullptr;
    QToolButton *levelsButton = nullptr;
    QToolButton *sharpenButton = nullptr;
    QToolButton *masksButton = nullptr;
    QToolButton *transformButton = nullptr;
    QToolButton *pointHsButton = nullptr;
    QToolButton *polyHsButton = nullptr;
    QToolButton *pointHsVisibleButton = nullptr;
    QToolButton *polyHsVisibleButton = nullptr;
    ZvSwitchWidget *cropSwitch = nullptr;
    ZvSwitchWidget *levelsSwitch = nullptr;
    ZvSwitchWidget *sharpenSwitch = nullptr;
    ZvSwitchWidget *masksSwitch = nullptr;
    ZvSwitchWidget *transformSwitch = nullptr;

    QWidget *navigationBar = nullptr;
    QLabel *columnLabel = nullptr;
    QLabel *rowLabel = nullptr;
    QLabel *stateLabel = nullptr;
    QLabel *animationLabel = nullptr;
    QSpinBox *columnBox = nullptr;
    QSpinBox *rowBox = nullptr;
    QSpinBox *stateBox = nullptr;
    QSpinBox *animationBox = nullptr;
    QLabel *helperAlphaLabel = nullptr;
    QSlider *helperAlphaSlider = nullptr;
    QToolButton *testShotButton = nullptr;
    QToolButton *liveViewButton = nullptr;

    ZvObjectImageViewer *viewer = nullptr;
    RulerWidget *rulerHor = nullptr;
    RulerWidget *rulerVert = nullptr;
    AddGuideWidget *cornerButton = nullptr;

    QWidget *warningBar = nullptr;
    QLabel *warningIcon = nullptr;
    QLabel *cropWarningLabel = nullptr;
    QLabel *dewobbleWarningLabel = nullptr;

    QWidget *settingsBar = nullptr;
    QToolButton *displayModeButton = nullptr;
    QMenu *displayModeMenu = nullptr;
    QAction *displayNormalAction = nullptr;
    QAction *displayHighlightsAction = nullptr;
    QToolButton *rulerButton = nullptr;
    QToolButton *hintsButton = nullptr;
    QMenu *hintsMenu = nullptr;
    QAction *hintsRowsAction = nullptr;
    QAction *hintsColumnsAction = nullptr;
    QComboBox *zoomBox = nullptr;

    QTimer *timer = nullptr;
    bool imageReloadPending = true;
    bool helperImagesPending = false;
    bool timerBusy = false;
    bool viewerBusy = false;
    bool firstImage = true;
    bool individualTransformMode = false;
    bool dewobbleMajorMode = false;
    bool dewobbleMinorMode = false;
    bool rowOffsetMode = false;
    bool cropWarning = false;
    bool dewobbleWarning = false;
    bool showPointHotspots = true;
    bool showPolyHotspots = true;
    bool dontShowContextMenu = false;
    ObjectViewerTool currentTool = ViewerToolNone;
    QString m_statusHint;

    QSharedPointer<ZvImage> frontImage;
    CellKey frontImageKey;
    QSharedPointer<ZvImage> backImage;
    CellKey backImageKey;

    quint64 loadGeneration = 0;
    quint64 appliedGeneration = 0;
    // Orders the changes that ask for a load against pictures shown from outside.
    quint64 pictureClock = 0;
    quint64 loadAskedAt = 0;
    quint64 outsideShownAt = 0;
    int runningLoads = 0;
    Counters counter;
};
