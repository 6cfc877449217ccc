/*
 * Builds a viewing panel of tool buttons, navigation boxes, an image viewer with rulers, a warning
 * bar and display settings, and keeps these in step with one project. Edits made in it leave as
 * signals carrying an undo text. A change of view only sets a pending flag; a timer turns the flag
 * into a load job, a background worker decodes the files, and the result comes back to be shown if
 * no newer load has been applied. The transform modes take the same path with a second picture
 * behind the first. One counter orders the loads among themselves, another orders them against
 * pictures handed in from outside.
 */
#include "viewer/panel/zvobjectviewer.h"

#include "camera/zvcameracontrol.h"
#include "capture/zvturntablesequence.h"
#include "commonwidgets/zvmodalseam.h"
#include "core/zvimage.h"
#include "core/zvrun.h"
#include "progress/zvprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcontrol.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "project/config/rdvconfigobjecttransformdewobble.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvguide.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/processing/zvobjectgeometry.h"
#include "project/processing/zvobjectprocessing.h"
#include "project/undo/zvobjectcrop.h"
#include "project/undo/zvobjectlevels.h"
#include "project/undo/zvobjectmasks.h"
#include "project/undo/zvobjectsharpen.h"
#include "system/zvgeneralsettings.h"
#include "viewer/panel/addguidewidget.h"
#include "viewer/panel/editguidedialog.h"
#include "viewer/panel/rulerwidget.h"
#include "viewer/panel/zvobjectviewerwindow.h"
#include "viewer/zvobjectimageviewer.h"
#include "viewer/zvobjectimagewidget.h"
#include "widgets/zvswitchwidget.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Fills the %1 of the style sheets below through arg().
const char *const accentColour = "#73b233";

// The marker %1 stands twice in the text; one arg() call replaces both places, since it fills
// every occurrence of the lowest marker.
const char *const darkToolStyle =
    "QToolButton:checked:!hover { background:#3B4533 ; border:1px solid %1; border-radius: 5px; } "
    "QToolButton:checked:hover { background: #4d4d4d; border:1px solid %1; border-radius: 5px; }";
const char *const lightToolStyle =
    "QToolButton:checked:!hover { /*background:#D1D9CC;*/ border:1px solid %1; border-radius: 5px; } "
    "QToolButton:checked:hover { background: #dddddd; border:1px solid %1; border-radius: 5px; } "
    "QToolButton:hover { background: #dddddd; }";
const char *const lightHotspotToolStyle =
    "QToolButton:checked:!hover { border:1px solid %1; border-radius: 5px; } "
    "QToolButton:checked:hover { background: #dddddd; border:1px solid %1; border-radius: 5px; } "
    "QToolButton:hover { background: #dddddd; }";

// Dark is the answer when the setting was never stored. The value is read anew at each call, while
// the style sheets take the value found in the constructor.
bool darkThemeSetting() { return zvGeneralSetting(QStringLiteral("darktheme"), 1).toBool(); }

// Remainder with the sign of the dividend, as the wrapping boxes expect.
int stepped(int value, int inc, int count) { return count > 0 ? (value + inc) % count : 0; }

} // namespace

// A load prepared on the GUI thread: the cells, their files and the project's
// settings as they were when the load started.
struct ZvObjectViewer::LoadJob
{
    // Given by startLoad from a rising counter. applyLoad compares it with the last generation
    // applied to tell a late result from a current one.
    quint64 generation = 0;
    quint64 askedAt = 0; // the picture clock when the change behind this load was made
    bool helper = false; // a helper-image composition, not a plain cell load
    // The cell of the picture in front; back is the helper cell drawn with it in the transform
    // modes.
    CellKey front;
    // Stays empty when the project has no image for the cell. The worker then returns a null
    // picture without trying to load.
    QString frontFile;
    // False in a helper composition that can keep the front picture already held.
    bool loadFront = true;
    // Whether a front picture that is missing or fails to load is replaced by a placeholder
    // instead of a null picture.
    bool frontFallback = true;
    CellKey back;
    QString backFile;
    bool loadBack = false;
    bool backFallback = false;
    // When set, applyLoad replaces the back picture but leaves backImageKey as it was.
    bool keepBackKey = false;
    // Built from the project before the worker starts, so the worker reads this object and never
    // the project itself.
    QSharedPointer<ZvObjectProcessing> settings;
    // Results, written by the worker.
    QSharedPointer<ZvImage> frontResult;
    // Read only after the worker has finished. The worker and the finished handler share the job,
    // so it lives until the later of the two lets go.
    QSharedPointer<ZvImage> backResult;
};

// The widgets are made before anything is connected to them, and undoRedo comes last because it
// touches the boxes, the switches and the viewer at once. Within this body, project means the
// shared pointer passed in and not the member of the same name.
ZvObjectViewer::ZvObjectViewer(QSharedPointer<ZvObjectProject> project, ZvObjectViewerWindow *mainWindow)
    : QWidget(nullptr)
    , project(project)
    , mainWindow(mainWindow)
{
    const bool darkTheme = darkThemeSetting();
    const QString accent = QString::fromLatin1(accentColour);

    auto *mainLayout = new QHBoxLayout(this);
    auto *leftColumn = new QVBoxLayout;
    auto *rightColumn = new QVBoxLayout;
    // Stretch 0 against 10 keeps the tool column at its natural width and gives extra width to the
    // image side.
    mainLayout->addLayout(leftColumn, 0);
    mainLayout->addLayout(rightColumn, 10);

    // Left column: the processing tools, a separator and the two hotspot tools.
    auto *toolStrip = new QWidget(this);
    auto *toolLayout = new QVBoxLayout(toolStrip);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    addToolWidget(cropButton, cropSwitch, QStringLiteral(":/images/Tool_Crop.png"), toolLayout, tr("Crop Tool"),
                  darkTheme);
    addToolWidget(levelsButton, levelsSwitch, QStringLiteral(":/images/Tool_Levels.png"), toolLayout, tr("Levels Tool"),
                  darkTheme);
    addToolWidget(sharpenButton, sharpenSwitch, QStringLiteral(":/images/Tool_Sharpen.png"), toolLayout,
                  tr("Sharpen Tool"), darkTheme);
    addToolWidget(masksButton, masksSwitch, QStringLiteral(":/images/Tool_Mask.png"), toolLayout, tr("Masks Tool"),
                  darkTheme);
    addToolWidget(transformButton, transformSwitch, QStringLiteral(":/images/Tool_Transform.png"), toolLayout,
                  tr("Transformation Tool"), darkTheme);
    auto *separator = new QFrame(toolStrip);
    separator->setFrameStyle(QFrame::HLine);
    toolLayout->addWidget(separator);
    leftColumn->addWidget(toolStrip);

    // Read before the two hotspot rows are built, since addHsModeWidget picks the starting icon
    // from these flags.
    QSettings settings;
    showPointHotspots = settings.value(QStringLiteral("viewer/showpoinths"), true).toBool();
    showPolyHotspots = settings.value(QStringLiteral("viewer/showpolyhs"), true).toBool();
    pointHsButton = addHsModeWidget(pointHsVisibleButton, QStringLiteral(":/images/Tool_PointHS.png"), leftColumn,
                                    tr("Point Hotspots"), darkTheme, showPointHotspots);
    polyHsButton = addHsModeWidget(polyHsVisibleButton, QStringLiteral(":/images/Tool_PolyHS.png"), leftColumn,
                                   tr("Polygon Hotspots"), darkTheme, showPolyHotspots);
    leftColumn->addStretch();

    const QString toolStyle = QString::fromLatin1(darkTheme ? darkToolStyle : lightToolStyle).arg(accent);
    const QString hsStyle = QString::fromLatin1(darkTheme ? darkToolStyle : lightHotspotToolStyle).arg(accent);
    toolGroup = new QButtonGroup(this);
    for (QToolButton *b : { cropButton, levelsButton, sharpenButton, masksButton, transformButton }) {
        b->setStyleSheet(toolStyle);
        toolGroup->addButton(b);
    }
    for (QToolButton *b : { pointHsButton, polyHsButton }) {
        b->setStyleSheet(hsStyle);
        toolGroup->addButton(b);
    }
    // An exclusive group would not let the user uncheck the last checked button, and unchecking is
    // how a tool is put away. toolSelected and setCurrentTool uncheck the other buttons
    // themselves.
    toolGroup->setExclusive(false);
    // buttonToggled also fires for setChecked calls made in code, not just for clicks.
    // setCurrentTool therefore raises viewerBusy while it changes the buttons, and toolSelected
    // returns when it sees the flag.
    connect(toolGroup, &QButtonGroup::buttonToggled, this, &ZvObjectViewer::toolSelected);

    // Navigation bar.
    navigationBar = new QWidget(this);
    auto *navLayout = new QHBoxLayout(navigationBar);
    navLayout->setContentsMargins(7, 2, 7, 2);
    // Makes one label and box pair and stores both through the references. The boxes share one
    // slot because currentViewChanged reads the whole view again whichever box moved. Their real
    // ranges are set later by undoRedo.
    auto addBox = [&](QLabel *&label, QSpinBox *&box, const QString &text) {
        label = new QLabel(text, navigationBar);
        box = new QSpinBox(navigationBar);
        box->setWrapping(true);
        navLayout->addWidget(label);
        navLayout->addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, &ZvObjectViewer::currentViewChanged);
    };
    addBox(columnLabel, columnBox, tr("Column:"));
    addBox(rowLabel, rowBox, tr("Row:"));
    addBox(stateLabel, stateBox, tr("State:"));
    addBox(animationLabel, animationBox, tr("Animation:"));
    navLayout->addSpacing(20);
    helperAlphaLabel = new QLabel(tr("Helper Alpha:"), navigationBar);
    helperAlphaSlider = new QSlider(Qt::Horizontal, navigationBar);
    helperAlphaSlider->setRange(0, 100);
    helperAlphaSlider->setValue(30);
    helperAlphaSlider->setFixedWidth(150);
    // Shown by setCurrentTool while the transformation tool is on, the one tool that works with a
    // helper picture.
    helperAlphaLabel->hide();
    helperAlphaSlider->hide();
    navLayout->addWidget(helperAlphaLabel);
    navLayout->addWidget(helperAlphaSlider);
    navLayout->addStretch();
    // Both camera buttons are shown or hidden by updateControlButtons, depending on whether a
    // camera is there.
    testShotButton = new QToolButton(navigationBar);
    testShotButton->setIcon(QIcon(QStringLiteral(":/images/capture.png")));
    testShotButton->setIconSize(QSize(32, 32));
    testShotButton->setToolTip(tr("Take a test shot."));
    connect(testShotButton, &QToolButton::clicked, this, &ZvObjectViewer::takeShot);
    liveViewButton = new QToolButton(navigationBar);
    liveViewButton->setIcon(QIcon(QStringLiteral(":/images/liveview.png")));
    liveViewButton->setIconSize(QSize(32, 32));
    liveViewButton->setToolTip(tr("Toggle liveview."));
    connect(liveViewButton, &QToolButton::clicked, this, &ZvObjectViewer::showLiveView);
    navLayout->addWidget(testShotButton);
    navLayout->addWidget(liveViewButton);
    rightColumn->addWidget(navigationBar);

    // Image area. The rulers and the add-guide button take the free cells.
    auto *imageArea = new QWidget(this);
    auto *grid = new QGridLayout(imageArea);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // One stored flag governs the rulers, the corner button and the guides in the picture, so they
    // appear and vanish together.
    const bool rulersOn = settings.value(QStringLiteral("imageprocessing/showrulers"), false).toBool();
    rulerHor = new RulerWidget(project, Qt::Horizontal, imageArea);
    rulerVert = new RulerWidget(project, Qt::Vertical, imageArea);
    cornerButton = new AddGuideWidget(imageArea);
    for (QWidget *w : std::initializer_list<QWidget *>{ rulerHor, rulerVert, cornerButton })
        w->setVisible(rulersOn);
    grid->addWidget(cornerButton, 0, 0);
    grid->addWidget(rulerHor, 0, 1);
    grid->addWidget(rulerVert, 1, 0);
    viewer = new ZvObjectImageViewer(project, imageArea);
    grid->addWidget(viewer, 1, 1);
    rightColumn->addWidget(imageArea, 1);
    connect(viewer, &ZvObjectImageViewer::signalZoomIn, this, &ZvObjectViewer::zoomIn);
    connect(viewer, &ZvObjectImageViewer::signalZoomOut, this, &ZvObjectViewer::zoomOut);
    // "Fit" stays selected only where no step fits: a resize fits again.
    connect(viewer, &ZvObjectImageViewer::signalResized, this, [this]() {
        if (zoomBox->currentIndex() == 0)
            zoomFit();
    });
    connect(viewer, &ZvObjectImageViewer::signalCropChanged, this, &ZvObjectViewer::emitSignalModifyCrop);
    connect(viewer, &ZvObjectImageViewer::signalCreateObjectElement, this,
            &ZvObjectViewer::emitSignalCreateObjectElement);
    connect(viewer, &ZvObjectImageViewer::signalDeleteObjectElement, this,
            &ZvObjectViewer::emitSignalDeleteObjectElement);
    connect(viewer, &ZvObjectImageViewer::signalModifyObjectElement, this,
            &ZvObjectViewer::emitSignalModifyObjectElement);
    connect(viewer, &ZvObjectImageViewer::signalModifyIndividualTransform, this,
            &ZvObjectViewer::emitSignalModifyIndividualTransform);
    connect(viewer, &ZvObjectImageViewer::signalModifyDewobbleTransform, this,
            &ZvObjectViewer::emitSignalModifyDewobbleTransform);
    connect(viewer, &ZvObjectImageViewer::signalColorSampled, this, &ZvObjectViewer::emitSignalColorSampled);
    connect(viewer, &ZvObjectImageViewer::signalDontShowContextMenu, this, &ZvObjectViewer::slotDontShowContextMenu);
    connect(viewer, &ZvObjectImageViewer::signalObjectClicked, this, &ZvObjectViewer::emitSignalObjectClicked);
    connect(viewer, &ZvObjectImageViewer::signalRulerLimitsHor, rulerHor, &RulerWidget::slotSetLimits);
    connect(viewer, &ZvObjectImageViewer::signalRulerLimitsVert, rulerVert, &RulerWidget::slotSetLimits);
    // Three kinds of traffic run here: the viewer tells both rulers its zoom and crop, a ruler
    // previews new and dragged guides straight in the viewer, and finished guide edits go through
    // this panel's relays. The limits are connected above, one signal for each ruler, as they
    // differ by direction.
    for (RulerWidget *ruler : { rulerHor, rulerVert }) {
        connect(viewer, &ZvObjectImageViewer::signalRulerZoom, ruler, &RulerWidget::slotSetZoom);
        connect(viewer, &ZvObjectImageViewer::signalCropChanging, ruler, &RulerWidget::slotSetCrop);
        connect(viewer, &ZvObjectImageViewer::signalRulersCropMode, ruler, &RulerWidget::slotSetCropMode);
        connect(ruler, &RulerWidget::signalNewGuide, viewer, &ZvObjectImageViewer::slotAddNewGuide);
        connect(ruler, &RulerWidget::signalDragGuide, viewer, &ZvObjectImageViewer::slotMoveGuide);
        connect(ruler, &RulerWidget::signalAddGuide, this, &ZvObjectViewer::emitSignalAddGuide);
        connect(ruler, &RulerWidget::signalModifyGuide, this, &ZvObjectViewer::emitSignalModifyGuide);
        connect(ruler, &RulerWidget::signalDeleteGuide, this, &ZvObjectViewer::emitSignalDeleteGuide);
        connect(ruler, &RulerWidget::signalModifyGlobalGuides, this, &ZvObjectViewer::emitSignalModifyGlobalGuides);
        connect(ruler, &RulerWidget::signalBeginUndoMacro, this, &ZvObjectViewer::emitSignalBeginUndoMacro);
        connect(ruler, &RulerWidget::signalEndUndoMacro, this, &ZvObjectViewer::emitSignalEndUndoMacro);
    }
    connect(cornerButton, &AddGuideWidget::pressed, this, &ZvObjectViewer::addGuide);
    connect(helperAlphaSlider, &QSlider::valueChanged, viewer, &ZvObjectImageViewer::setHelperAlpha);
    rulerHor->loadGuides();
    rulerVert->loadGuides();
    // Sets the same state that showRulers sets later, as the ruler button is checked before it is
    // connected and so triggers nothing here.
    viewer->slotShowGuides(rulersOn);

    // Warning bar.
    warningBar = new QWidget(this);
    auto *warningLayout = new QHBoxLayout(warningBar);
    warningIcon = new QLabel(warningBar);
    warningIcon->setPixmap(
        QPixmap(QStringLiteral(":/images/warning.png")).scaledToHeight(16, Qt::SmoothTransformation));
    warningIcon->setFixedSize(16, 16);
    warningIcon->hide();
    // Rich text makes the anchor in the message a clickable link, which the label reports through
    // linkActivated.
    auto warningLabel = [&](const QString &text) {
        auto *label = new QLabel(text, warningBar);
        label->setTextFormat(Qt::RichText);
        QFont font = label->font();
        font.setItalic(true);
        label->setFont(font);
        label->hide();
        warningLayout->addWidget(label);
        return label;
    };
    warningLayout->addWidget(warningIcon);
    cropWarningLabel = warningLabel(
        tr("Warning: You need to adjust the crop or use <a href='autocrop'>auto-crop</a> to cut off the background!"));
    dewobbleWarningLabel = warningLabel(
        tr("Warning: Dewobble may not achieve accurate results. For better results, please adjust the dewobble "
           "parameters or <a href='anchorimage'>pick another anchor image!</a>"));
    warningLayout->addStretch();
    // Each label leads to its own slot, so the href text inside the message is not looked at.
    connect(cropWarningLabel, &QLabel::linkActivated, this, &ZvObjectViewer::autoCrop);
    connect(dewobbleWarningLabel, &QLabel::linkActivated, this, &ZvObjectViewer::focusDewobbleAnchorImage);
    warningBar->hide();
    rightColumn->addWidget(warningBar);

    // Viewer settings bar.
    settingsBar = new QWidget(this);
    // A plain child widget does not paint its own background; with this flag it is filled with the
    // window brush set below.
    settingsBar->setAutoFillBackground(true);
    {
        QPalette pal = settingsBar->palette();
        const QColor base = palette().color(QPalette::Window);
        // A factor of 125 divides the brightness by 1.25 for darker and multiplies it by 1.25 for
        // lighter: a value of 100 becomes 80 or 125. The bar thus stands out from the window in
        // either theme.
        pal.setBrush(QPalette::All, QPalette::Window, darkTheme ? base.darker(125) : base.lighter(125));
        settingsBar->setPalette(pal);
    }
    auto *settingsLayout = new QHBoxLayout(settingsBar);
    settingsLayout->setContentsMargins(3, 3, 5, 3);
    const QString flat = QStringLiteral("QToolButton { border:0px; }");
    displayModeButton = new QToolButton(settingsBar);
    displayModeButton->setIcon(QIcon(QStringLiteral(":/images/displaymode_normal.png")));
    displayModeButton->setIconSize(QSize(28, 28));
    displayModeButton->setToolTip(tr("Display Mode"));
    // The button has no action of its own; a press opens the menu at once.
    displayModeButton->setPopupMode(QToolButton::InstantPopup);
    displayModeButton->setStyleSheet(flat);
    displayModeMenu = new QMenu(this);
    displayNormalAction =
        displayModeMenu->addAction(QIcon(QStringLiteral(":/images/displaymode_normal.png")), tr("Normal"));
    displayHighlightsAction =
        displayModeMenu->addAction(QIcon(QStringLiteral(":/images/displaymode_highlights.png")), tr("Highlights"));
    connect(displayNormalAction, &QAction::triggered, this, &ZvObjectViewer::displayModeChanged);
    connect(displayHighlightsAction, &QAction::triggered, this, &ZvObjectViewer::displayModeChanged);
    displayModeButton->setMenu(displayModeMenu);
    settingsLayout->addWidget(displayModeButton);

    rulerButton = new QToolButton(settingsBar);
    rulerButton->setCheckable(true);
    rulerButton->setToolTip(tr("Toggle Ruler"));
    rulerButton->setIcon(
        QIcon(rulersOn ? QStringLiteral(":/images/rulers.png") : QStringLiteral(":/images/rulers_off.png")));
    rulerButton->setIconSize(QSize(28, 28));
    // Checked before the connection below is made, so showRulers does not run and write the
    // setting back during construction.
    rulerButton->setChecked(rulersOn);
    rulerButton->setStyleSheet(flat);
    connect(rulerButton, &QToolButton::toggled, this, &ZvObjectViewer::showRulers);
    settingsLayout->addWidget(rulerButton);

    hintsButton = new QToolButton(settingsBar);
    hintsButton->setCheckable(true);
    hintsButton->setToolTip(tr("Toggle Point Hotspot Hints"));
    hintsButton->setIcon(QIcon(QStringLiteral(":/images/viewer_ghosths_off.png")));
    hintsButton->setIconSize(QSize(28, 28));
    hintsButton->setStyleSheet(flat);
    hintsMenu = new QMenu(this);
    hintsRowsAction = hintsMenu->addAction(tr("Rows"));
    hintsRowsAction->setCheckable(true);
    hintsColumnsAction = hintsMenu->addAction(tr("Columns"));
    hintsColumnsAction->setCheckable(true);
    // triggered fires for a user's choice but not for setChecked, so setHotspotHintsCheckboxes can
    // tick the actions without running configHotspotHints.
    connect(hintsRowsAction, &QAction::triggered, this, &ZvObjectViewer::configHotspotHints);
    connect(hintsColumnsAction, &QAction::triggered, this, &ZvObjectViewer::configHotspotHints);
    hintsButton->setMenu(hintsMenu);
    // A short click toggles the hints, while holding the button down opens the menu with the rows
    // and columns choice.
    hintsButton->setPopupMode(QToolButton::DelayedPopup);
    connect(hintsButton, &QToolButton::toggled, this, &ZvObjectViewer::showHotspotHints);
    settingsLayout->addWidget(hintsButton);
    settingsLayout->addStretch();

    settingsLayout->addWidget(new QLabel(tr("Zoom: "), settingsBar));
    zoomBox = new QComboBox(settingsBar);
    // The value 0.0 marks "Fit" at index 0. Entries 1 to 10 must hold the same steps in the same
    // order as the table in fitIndex, because the number it returns is used directly as an index
    // into this box.
    const QList<QPair<QString, double>> zooms = { { QStringLiteral("Fit"), 0.0 },  { QStringLiteral("10%"), 0.1 },
                                                  { QStringLiteral("15%"), 0.15 }, { QStringLiteral("25%"), 0.25 },
                                                  { QStringLiteral("33%"), 0.33 }, { QStringLiteral("50%"), 0.5 },
                                                  { QStringLiteral("66%"), 0.66 }, { QStringLiteral("100%"), 1.0 },
                                                  { QStringLiteral("200%"), 2.0 }, { QStringLiteral("300%"), 3.0 },
                                                  { QStringLiteral("400%"), 4.0 } };
    for (const auto &z : zooms)
        zoomBox->addItem(z.first, z.second);
    // Selects 100% before the connection is made, so zoomChanged does not run yet.
    zoomBox->setCurrentIndex(zoomBox->findData(1.0));
    connect(zoomBox, &QComboBox::currentIndexChanged, this, &ZvObjectViewer::zoomChanged);
    settingsLayout->addWidget(zoomBox);
    rightColumn->addWidget(settingsBar);
    setHotspotHintsCheckboxes();

    timer = new QTimer(this);
    // Changes that arrive within one interval collapse into a single load, since each of them only
    // sets the same flag.
    timer->setInterval(200);
    connect(timer, &QTimer::timeout, this, &ZvObjectViewer::slotTimer);
    askReload();
    timer->start();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZvObjectViewer::showContextMenu);
    dontShowContextMenu = false;

    // When the sequence of the project changes, a camera may have come or gone, so the two camera
    // buttons are checked again.
    if (project)
        connect(project.data(), &ZvObjectProject::captureSequenceChanged, this, &ZvObjectViewer::updateControlButtons);
    updateControlButtons();
    // Gives the boxes their ranges and hides those of axes with a single entry; until then they
    // hold the default range of a spin box.
    undoRedo();
}

ZvObjectViewer::~ZvObjectViewer() = default;

// Creates a checkable tool button and its on/off switch side by side and returns both through the
// reference parameters. The button selects the tool for editing; the switch turns its effect on or
// off through enableTools.
void ZvObjectViewer::addToolWidget(QToolButton *&button, ZvSwitchWidget *&enableSwitch, const QString &icon,
                                   QVBoxLayout *layout, const QString &tooltip, bool)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(5);
    button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setIconSize(QSize(50, 50));
    button->setIcon(QIcon(icon));
    button->setToolTip(tooltip);
    // Made without a parent; adding the row to the strip's layout below gives the switch and the
    // button their parent.
    enableSwitch = new ZvSwitchWidget;
    row->addWidget(button);
    row->addWidget(enableSwitch, 0, Qt::AlignVCenter);
    row->addSpacing(5);
    layout->addLayout(row);
    connect(enableSwitch, &ZvSwitchWidget::toggled, this, &ZvObjectViewer::enableTools);
}

// Returns the checkable tool button and hands the small show/hide button out by reference. The
// latter is not part of the tool group, so hotspots can be shown or hidden without changing the
// tool.
QToolButton *ZvObjectViewer::addHsModeWidget(QToolButton *&visibilityButton, const QString &icon, QVBoxLayout *layout,
                                             const QString &tooltip, bool darkTheme, bool shown)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setIconSize(QSize(50, 50));
    button->setIcon(QIcon(icon));
    button->setToolTip(tooltip);
    visibilityButton = new QToolButton(this);
    visibilityButton->setAutoRaise(true);
    visibilityButton->setIconSize(QSize(24, 24));
    visibilityButton->setIcon(QIcon(visibilityIcon(darkTheme, shown)));
    connect(visibilityButton, &QToolButton::clicked, this, &ZvObjectViewer::hotspotsVisibility);
    row->addWidget(button);
    row->addWidget(visibilityButton);
    row->addStretch();
    layout->addLayout(row);
    return button;
}

// The icon files ending in _dark belong to the light theme, not to the dark one.
QString ZvObjectViewer::visibilityIcon(bool darkTheme, bool shown)
{
    if (darkTheme)
        return shown ? QStringLiteral(":/images/Tool_show.png") : QStringLiteral(":/images/Tool_hide.png");
    return shown ? QStringLiteral(":/images/Tool_show_dark.png") : QStringLiteral(":/images/Tool_hide_dark.png");
}

// ---- Project reactions ----

void ZvObjectViewer::projectChanged()
{
    // Puts the panel into the state for a newly set project. The order matters: old tool and
    // guides go first, undoRedo then sets the box ranges, and only after that is the start view
    // set. A spin box clamps to its range, so with 12 columns of an earlier project still in
    // force, start column 20 would end up as 11.
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // Makes applyLoad fit the zoom and check the crop once, when the first real picture of this
    // project arrives.
    firstImage = true;
    askReload();
    setCurrentTool(ViewerToolNone);
    // The viewer lets go of its guides before loadGuides replaces the records they come from.
    viewer->slotClearGuides();
    rulerHor->loadGuides();
    rulerVert->loadGuides();
    updateMaskPolys();
    undoRedo();
    // The project opens at its start view, as the player and the Overview show it, kept inside
    // the grid (the wrapping boxes would turn a value beyond the end over to 0).
    const RdvConfigObjectControl *control = p->config ? p->config->control : nullptr;
    // The upper bound is kept at 0 or more because std::clamp needs a low bound that is not above
    // the high one; an axis without entries would otherwise give -1.
    const auto inside = [](int value, int count) { return std::clamp(value, 0, qMax(0, count - 1)); };
    if (control)
        setCurrentView(inside(control->startColumn(), p->columns), inside(control->startRow(), p->rows),
                       inside(control->startState(), p->states));
    else
        setCurrentView(0, 0, 0);
    projectInputModified();
    viewer->setViewerMode3d(p->inputType() == InputType3dModel);
}

void ZvObjectViewer::projectInputModified()
{
    // A 3D model has no grid of pictures, so the navigation bar and the tools that work on picture
    // pixels go away, while the point hotspot and transformation buttons stay. With the bar
    // hidden, navigationValue reads the row and the state as 0.
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    const bool model = p->inputType() == InputType3dModel;
    navigationBar->setVisible(!model);
    viewer->setViewerMode3d(model);
    for (QWidget *w :
         std::initializer_list<QWidget *>{ cropButton, cropSwitch, levelsButton, levelsSwitch, sharpenButton,
                                           sharpenSwitch, masksButton, masksSwitch, polyHsButton, polyHsVisibleButton })
        w->setVisible(!model);
    showWarnings(false, false);
}

void ZvObjectViewer::updateCurrentView()
{
    // currentViewChanged raises viewerBusy while it writes the view into the project. A
    // notification that leads back here during that write stops at this test instead of setting
    // the view again.
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || viewerBusy)
        return;
    setCurrentView(p->currentColumn, p->currentRow, p->currentState);
    updateStatusHint();
}

// A reload waits for the next timer tick and decodes the file again; the other branch acts on the
// viewer at once and starts no load.
void ZvObjectViewer::updateViewer(bool reload)
{
    if (reload)
        askReload();
    else
        viewer->updateImage();
}

// Reads everything the panel mirrors from the project again: grid size, row wrap, crop rectangle,
// switches and hint. It can be called after any change, as it starts no load and sends no edit.
void ZvObjectViewer::undoRedo()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // Shrinking the range can pull the value down, for example from 20 to 11 when 12 columns
    // remain. The blocker keeps that from running currentViewChanged in the middle of the update.
    const QSignalBlocker blockColumn(columnBox);
    columnBox->setRange(0, qMax(0, p->columns - 1));
    const struct
    {
        QLabel *label;
        QSpinBox *box;
        int count;
    } boxes[] = { { rowLabel, rowBox, p->rows },
                  { stateLabel, stateBox, p->states },
                  { animationLabel, animationBox, p->animations } };
    for (const auto &b : boxes) {
        // An axis with fewer than two entries gets no box. The hidden box keeps its old range and
        // value, which is why navigationValue counts it as 0.
        if (b.count < 2) {
            b.label->hide();
            b.box->hide();
        } else {
            const QSignalBlocker block(b.box);
            b.box->setRange(0, b.count - 1);
            b.label->show();
            b.box->show();
        }
    }
    // Must agree with changeRow, which tests the same condition. Without a config the rows wrap.
    rowBox->setWrapping(!p->config || p->config->control->wrapVertical());
    viewer->setCropRectangle();
    updateEnableSwitches();
    updateStatusHint();
}

// Lets the tool follow the selected element. A null element or one of another kind leaves the tool
// as it is. setCurrentTool holds viewerBusy, so checking the button does not reach the part of
// toolSelected that would clear the selection again.
void ZvObjectViewer::activeObjectElementChanged(ZvObjectElementSPtr objectEl)
{
    if (!project.toStrongRef())
        return;
    if (objectEl.dynamicCast<ZvObjectElementPointHotspot>())
        setCurrentTool(ViewerToolPointHotspots);
    else if (objectEl.dynamicCast<ZvObjectElementPolyHotspot>())
        setCurrentTool(ViewerToolPolyHotspots);
    else if (objectEl.dynamicCast<ZvObjectElementMaskPoly>())
        setCurrentTool(ViewerToolMasks);
    updateStatusHint();
}

// Derives the hint from the tool, the active element and the current view, and signals it only
// when the text differs from the last one. Callers may therefore run it after any event that could
// matter. Without a project or config the hint becomes empty.
void ZvObjectViewer::updateStatusHint()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    QString hint;
    if (p && p->config) {
        const ZvObjectElementSPtr active = p->activeElement;
        switch (currentTool) {
        case ViewerToolPointHotspots:
            if (const auto point = active.dynamicCast<ZvObjectElementPointHotspot>()) {
                // An untitled hotspot is named by its id, so the message never shows an empty pair
                // of quotes.
                const QString name = point->title.isEmpty() ? point->id : point->title;
                // A negative index means that the hotspot has no position in this view yet, so a
                // click will place it; otherwise it can be dragged or removed.
                hint = point->findPointHotspotItem(p->currentColumn, p->currentRow, p->currentState) < 0
                           ? tr("Click on the picture to place the hotspot \"%1\" in this view.").arg(name)
                           : tr("Drag the hotspot \"%1\" to move it; Delete removes it from this view.").arg(name);
            } else {
                hint = tr("Create a point hotspot in the Hotspot List, or pick one there, then click on the picture "
                          "to place it.");
            }
            break;
        case ViewerToolPolyHotspots:
            hint = active.dynamicCast<ZvObjectElementPolyHotspot>()
                       ? tr("Double-click on the picture to start a polygon, click to add points, click the first "
                            "point to close it.")
                       : tr("Create a polygon hotspot in the Hotspot List, or pick one there, then double-click on "
                            "the picture to draw it.");
            break;
        case ViewerToolCrop:
            hint = p->config->imageProcessing->crop->enable()
                       ? tr("Drag on the picture to draw the crop; drag its edges, corners or inside to change it.")
                       : tr("Switch the crop on to crop the pictures.");
            break;
        case ViewerToolMasks:
            hint = tr("Double-click on the picture to start a mask polygon, click to add points, click the first "
                      "point to close it.");
            break;
        // Levels, sharpen, transformation and no tool have no hint; the empty text clears the one
        // shown before.
        default: break;
        }
    }
    if (hint == m_statusHint)
        return;
    m_statusHint = hint;
    emit statusHintChanged(hint);
}

// The config is the source and the switches only show it, so an undone or redone edit is reflected
// here too.
void ZvObjectViewer::updateEnableSwitches()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !p->config)
        return;
    const RdvConfigObjectImageProcessing *ip = p->config->imageProcessing;
    cropSwitch->setOn(ip->crop->enable());
    levelsSwitch->setOn(ip->levels->enable());
    sharpenSwitch->setOn(ip->sharpen->enable());
    masksSwitch->setOn(ip->masks->enable());
    transformSwitch->setOn(ip->transform->enable());
}

// ---- Tools and switches ----

void ZvObjectViewer::setModesOff()
{
    // Three of these calls ask for a reload. They all set the same pending flag, so a single load
    // follows at the next tick.
    toggleIndividualTransformMode(false);
    toggleDewobbleMajorMode(false);
    toggleDewobbleMinorMode(false);
    toggleRowOffsetMode(false);
}

// Makes a tool current: ends the transform modes, checks the tool's button, puts the viewer into
// the matching mode and opens the fitting side panel. It works for clicks, through toolSelected,
// as well as for calls from code, and selecting the same tool twice is allowed.
void ZvObjectViewer::setCurrentTool(ObjectViewerTool tool)
{
    // Without this flag each setChecked(false) below would come back through toolSelected, which
    // would clear the active element and call this method again with no tool.
    viewerBusy = true;
    if (tool != ViewerToolTransformation) {
        setModesOff();
        emit signalTurnOffTransformModes();
        helperAlphaLabel->hide();
        helperAlphaSlider->hide();
    }
    // At this point currentTool is still the tool being left. When another tool takes over, the
    // modes are already off, so the composition has no back cell and applyLoad clears the helper
    // picture. This is called directly instead of being left to the timer.
    if (currentTool == ViewerToolTransformation)
        setHelperImages();
    currentTool = tool;
    emit viewerToolChanged(tool);

    const QList<QAbstractButton *> buttons = toolGroup->buttons();
    for (QAbstractButton *b : buttons)
        b->setChecked(false);
    switch (tool) {
    case ViewerToolNone: viewer->setViewerMode(ViewerModeNormal); break;
    case ViewerToolCrop:
        cropButton->setChecked(true);
        viewer->setViewerMode(ViewerModeCrop);
        break;
    case ViewerToolLevels:
        levelsButton->setChecked(true);
        viewer->setViewerMode(ViewerModeNormal);
        break;
    case ViewerToolSharpen:
        sharpenButton->setChecked(true);
        viewer->setViewerMode(ViewerModeNormal);
        break;
    case ViewerToolMasks:
        masksButton->setChecked(true);
        viewer->setViewerMode(ViewerModeMasks);
        break;
    case ViewerToolTransformation:
        transformButton->setChecked(true);
        // The transformation tool opens without a submode; the toggle methods further down choose
        // one.
        viewer->setDewobbleMode(true, DewobbleNone);
        helperAlphaLabel->show();
        helperAlphaSlider->show();
        break;
    case ViewerToolPointHotspots:
        pointHsButton->setChecked(true);
        viewer->setViewerMode(ViewerModePointHotspots);
        break;
    case ViewerToolPolyHotspots:
        polyHsButton->setChecked(true);
        viewer->setViewerMode(ViewerModePolyHotspots);
        break;
    }
    // There may be no main window, in which case just the viewer changes. Putting the tool away
    // opens no panel.
    if (mainWindow) {
        if (tool == ViewerToolPointHotspots || tool == ViewerToolPolyHotspots)
            mainWindow->openHotspotList();
        else if (tool != ViewerToolNone)
            mainWindow->openProperties();
    }
    viewerBusy = false;
    updateStatusHint();
}

// Reacts to a button the user toggled. Unchecking drops the selection and leaves no tool; checking
// clears the other buttons, keeps a matching selection and hands over to setCurrentTool.
void ZvObjectViewer::toolSelected(QAbstractButton *button, bool checked)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (viewerBusy || !p)
        return;
    if (!checked) {
        p->setActiveObjectElement({});
        setCurrentTool(ViewerToolNone);
        return;
    }
    // viewerBusy is off here, so unchecking the button of the tool in use enters this method again
    // with checked false. A change from crop to masks therefore passes through no tool before the
    // new one is set, and setCurrentTool at the end checks the clicked button again.
    const QList<QAbstractButton *> buttons = toolGroup->buttons();
    for (QAbstractButton *b : buttons) {
        if (b != button)
            b->setChecked(false);
    }
    // Read after the loop, since unchecking another tool has cleared the selection by then. An
    // element survives only if it is of the kind the chosen tool edits.
    const ZvObjectElementSPtr active = p->activeElement;
    const bool keep = active && ((button == masksButton && active.dynamicCast<ZvObjectElementMaskPoly>()) ||
                                 (button == pointHsButton && active.dynamicCast<ZvObjectElementPointHotspot>()) ||
                                 (button == polyHsButton && active.dynamicCast<ZvObjectElementPolyHotspot>()));
    if (!keep)
        p->setActiveObjectElement({});
    // The position plus one is cast to ObjectViewerTool, so this order must match the enum with 0
    // left for no tool: the sharpen button at index 2 gives the value 3. A new tool has to be
    // added in both places.
    const QList<QToolButton *> order = { cropButton,      levelsButton,  sharpenButton, masksButton,
                                         transformButton, pointHsButton, polyHsButton };
    const int index = order.indexOf(static_cast<QToolButton *>(button));
    if (index >= 0)
        setCurrentTool(static_cast<ObjectViewerTool>(index + 1));
}

void ZvObjectViewer::enableTools()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // All five switches are connected to this slot, so the sender tells which one was flipped.
    // Except for the transformations, each branch builds an edit object from the project, changes
    // its enable field and hands it over with the signal; the object is not touched afterwards.
    QObject *s = sender();
    if (s == cropSwitch) {
        const bool on = cropSwitch->isOn();
        auto *crop = new ZvObjectCrop(p);
        crop->enable = on;
        if (on && (crop->width < 1 || crop->height < 1)) {
            // A crop never sized yet starts as the whole picture, less the borders the offsets
            // uncover: an empty one would blank every view.
            const QRect rect = calculateAutoCrop(p->getCropRect({}));
            // If the offsets leave no common area, the rectangle has no positive size, and the
            // crop goes out with the size it had.
            if (rect.width() > 0 && rect.height() > 0) {
                crop->x = rect.left();
                crop->y = rect.top();
                crop->width = rect.width();
                crop->height = rect.height();
            }
        }
        emit signalModifyCropObject(on ? tr("Enable Crop") : tr("Disable Crop"), crop, CropEnable);
    } else if (s == levelsSwitch) {
        const bool on = levelsSwitch->isOn();
        auto *levels = new ZvObjectLevels(p);
        levels->enable = on;
        emit signalModifyLevels(on ? tr("Enable Levels") : tr("Disabel Levels"), levels, LevelsEnable);
    } else if (s == sharpenSwitch) {
        const bool on = sharpenSwitch->isOn();
        auto *sharpen = new ZvObjectSharpen(p);
        sharpen->enable = on;
        emit signalModifySharpen(on ? tr("Enable Sharpen") : tr("Disable Sharpen"), sharpen, SharpenEnable);
    } else if (s == masksSwitch) {
        const bool on = masksSwitch->isOn();
        auto *masks = new ZvObjectMasks(p);
        masks->enable = on;
        emit signalModifyMasks(on ? tr("Enable Masks") : tr("Disable Masks"), masks, MasksEnable);
    } else if (s == transformSwitch) {
        // The transformations need no edit object; the new state travels in the signal itself.
        const bool on = transformSwitch->isOn();
        emit signalEnableTransformations(on ? tr("Enable Transformations") : tr("Disable Transformations"), on);
    }
}

// Flips one of the two flags, stores it for the next start and changes the icon to match. The tool
// in use and the hotspots themselves are not changed.
void ZvObjectViewer::hotspotsVisibility()
{
    const bool darkTheme = darkThemeSetting();
    QSettings settings;
    QObject *s = sender();
    if (s == pointHsVisibleButton) {
        showPointHotspots = !showPointHotspots;
        settings.setValue(QStringLiteral("viewer/showpoinths"), showPointHotspots);
        pointHsVisibleButton->setIcon(QIcon(visibilityIcon(darkTheme, showPointHotspots)));
    } else if (s == polyHsVisibleButton) {
        showPolyHotspots = !showPolyHotspots;
        settings.setValue(QStringLiteral("viewer/showpolyhs"), showPolyHotspots);
        polyHsVisibleButton->setIcon(QIcon(visibilityIcon(darkTheme, showPolyHotspots)));
    }
    // Both flags are passed on whichever one changed. The pointer is tested because the viewer may
    // have no image widget to give them to.
    if (ZvObjectImageWidget *image = viewer->getImageWidget()) {
        image->showPointHotspots = showPointHotspots;
        image->showPolyHotspots = showPolyHotspots;
    }
    viewer->update();
}

// Each test guards the next one, so a missing project, sequence or camera all lead to hidden
// buttons.
void ZvObjectViewer::updateControlButtons()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    const bool camera = p && p->captureSequence && p->captureSequence->firstCamera();
    testShotButton->setVisible(camera);
    liveViewButton->setVisible(camera);
}

// ---- Navigation and loading ----

int ZvObjectViewer::navigationValue(const QSpinBox *box) const
{
    // A hidden row or state box can still hold a value from a larger project, so it counts as 0.
    // isVisibleTo asks whether the box would show if this panel did, which also works before the
    // panel is on screen. The column box always counts, since undoRedo never hides it.
    return box->isVisibleTo(this) || box == columnBox ? box->value() : 0;
}

// The one place where a new view takes effect, reached from the boxes and from setCurrentView. It
// tells the project and the viewer first and then only asks for pictures, so stepping stays quick
// while decoding runs elsewhere.
void ZvObjectViewer::currentViewChanged()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    viewerBusy = true;
    const int column = navigationValue(columnBox);
    const int row = navigationValue(rowBox);
    const int state = navigationValue(stateBox);
    p->setCurrentView(column, row, state);
    viewer->setColumnRowState(column, row, state);
    // The individual mode asks for both loads. In the other three modes a composition is enough,
    // because it always brings its own front picture.
    if (individualTransformMode) {
        askReload();
        askHelperImages();
    } else if (dewobbleMajorMode || dewobbleMinorMode || rowOffsetMode) {
        askHelperImages();
    } else {
        askReload();
    }
    viewerBusy = false;
    // The point hotspot hint depends on whether the hotspot has a position in this view.
    updateStatusHint();
}

// The three boxes change with their signals blocked, so currentViewChanged runs once and never
// sees a half-changed view. It runs even if no value differs, so this call always asks for
// pictures. Values beyond a box's range are clamped before they are read back.
void ZvObjectViewer::setCurrentView(int column, int row, int state)
{
    {
        const QSignalBlocker c(columnBox);
        const QSignalBlocker r(rowBox);
        const QSignalBlocker s(stateBox);
        columnBox->setValue(column);
        rowBox->setValue(row);
        stateBox->setValue(state);
    }
    currentViewChanged();
}

void ZvObjectViewer::slotTimer()
{
    // Drops a tick that arrives while an earlier one is still at work, as can happen if something
    // inside runs an event loop. The pending flags stay set and are served by a later tick.
    if (timerBusy)
        return;
    timerBusy = true;
    // At most two loads at a time: with a key held, the cell shown at a later tick
    // is loaded once one of them has finished, instead of piling up decodes.
    if (imageReloadPending && runningLoads < 2) {
        // Cleared before the load starts, so a change made during the call sets it again and is
        // not lost.
        imageReloadPending = false;
        setCurrentImage();
    }
    // Runs after the plain load so that its generation is the higher one and wins. The limit of
    // two running loads does not apply to it.
    if (helperImagesPending) {
        helperImagesPending = false;
        setHelperImages();
    }
    timerBusy = false;
}

void ZvObjectViewer::setCurrentImage()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // A model is handed to the viewer directly, outside the load jobs and their generations.
    // Without a config the file name is empty.
    if (p->inputType() == InputType3dModel) {
        viewer->load3dModel(p->config && p->config->input ? p->config->input->modelFilename() : QString());
        return;
    }
    setImageWithProgress(navigationValue(columnBox), navigationValue(rowBox), navigationValue(stateBox));
}

// Prepares a plain load of one cell. The file name is looked up here, so the worker gets a
// finished string; for a cell without an image it stays empty and the result becomes a
// placeholder.
void ZvObjectViewer::setImageWithProgress(int column, int row, int state)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    auto job = QSharedPointer<LoadJob>::create();
    job->front = { column, row, state, 0 };
    if (const QSharedPointer<ZvObjectImage> img = p->image(column, row, state, 0))
        job->frontFile = img->expandFilename();
    startLoad(job);
}

// Stamps the job, takes the settings and sends it to a worker. Whatever touches the project or the
// widgets happens here or in applyLoad, never in the worker's part.
void ZvObjectViewer::startLoad(const QSharedPointer<LoadJob> &job)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    job->generation = ++loadGeneration;
    // Takes the time of the change, not of this call. If the view changed at 5 and a live frame
    // was shown at 6, a load starting now still carries 5, and applyLoad leaves the frame in
    // place.
    job->askedAt = loadAskedAt;
    job->settings = QSharedPointer<ZvObjectProcessing>::create(*p);
    ++counter.loadsStarted;
    if (progress)
        progress->start();
    // Counted here and in the finished handler, not in the worker, so slotTimer compares a number
    // that is changed outside the worker.
    ++runningLoads;
    // Captures the job alone and not this panel, so the worker does not depend on the panel still
    // being there.
    const QFuture<void> loading = zvRun(ZvJobKind::Background, [job]() {
        auto load = [&job](const QString &file, const CellKey &cell) -> QSharedPointer<ZvImage> {
            if (file.isEmpty())
                return {};
            return job->settings->loadImage(file, cell.column, cell.row, cell.state, QSize(), {}).image;
        };
        // The back and front pictures are loaded one after the other in the same worker, so both
        // are ready when the job is applied and they appear together.
        if (job->loadBack)
            job->backResult = load(job->backFile, job->back);
        if (job->loadFront)
            job->frontResult = load(job->frontFile, job->front);
    });
    // The count goes down even for a result that applyLoad will drop; otherwise slotTimer would
    // stop loading after two such results.
    zvOnFinished(loading, this, [this, job]() {
        --runningLoads;
        applyLoad(job);
    });
}

// Lets the project's first image make the empty picture where there is one, and falls back to 512
// by 512 otherwise.
QSharedPointer<ZvImage> ZvObjectViewer::placeholder(const QSharedPointer<ZvObjectProject> &p) const
{
    if (!p->images.isEmpty() && p->images.first())
        return p->images.first()->createEmptyImage({});
    return QSharedPointer<ZvImage>::create(512, 512, ZvImageFormat8, ZvColor(1, 1, 1, 1));
}

// Shows a finished job and updates the pictures, their keys and the project's current image. With
// loads 4 and 5 under way, 4 finishing first is shown and then replaced by 5; if 5 finishes first,
// 4 arrives with a generation not above 5 and is dropped.
void ZvObjectViewer::applyLoad(const QSharedPointer<LoadJob> &job)
{
    // A result never replaces a newer one; an older load that finishes first is
    // still shown, so a held stepping key shows images while loads overlap.
    if (job->generation <= appliedGeneration || job->generation > loadGeneration)
        return;
    appliedGeneration = job->generation;
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (progress)
        progress->stop();
    if (!p)
        return;
    ++counter.loadsApplied;
    bool real = false;
    if (job->loadFront) {
        // Remembered separately because a placeholder makes frontImage non-null too, while the
        // project and the first-image zoom must be able to tell the difference.
        real = !job->frontResult.isNull();
        frontImage = real ? job->frontResult : (job->frontFallback ? placeholder(p) : QSharedPointer<ZvImage>());
        frontImageKey = job->front;
    }
    // A plain load leaves the back picture and its key alone; only a composition sets or clears
    // them.
    if (job->helper) {
        if (job->loadBack) {
            backImage = job->backResult;
            // The individual mode asks for no fallback, so a missing neighbour there means no back
            // picture at all.
            if (!backImage && job->backFallback)
                backImage = placeholder(p);
            if (!job->keepBackKey)
                backImageKey = job->back;
        } else {
            // A composition without a back cell is how the helper picture is removed when the
            // transform modes end.
            backImage.reset();
            backImageKey = CellKey();
        }
        viewer->setDewobbleBackImage(backImage);
    }
    // A picture from outside (a live-view frame, a new shot) shown after this load was asked for
    // is newer: it stays until the next change of the view.
    if (job->askedAt >= outsideShownAt)
        viewer->setImage(frontImage);
    if (job->loadFront) {
        // The panels read it (histogram, crop reset); a placeholder is no image of the project.
        p->currentImage = real ? frontImage : QSharedPointer<ZvImage>();
        emit p->currentImageChanged();
    }
    // Waits for a real picture: after a placeholder the flag stays set, so the next plain load
    // that succeeds still gets the fitted zoom. zoomFit needs frontImage, which has been set
    // above.
    if (!job->helper && firstImage) {
        if (real) {
            zoomFit();
            checkCropBounds();
            firstImage = false;
        } else {
            // A placeholder says nothing about the size of the project's pictures, so the zoom
            // goes to 100% instead of being fitted.
            zoomBox->setCurrentIndex(zoomBox->findData(1.0));
        }
    }
}

// Shows a picture that does not come from a load job and stamps it, so loads asked for earlier
// cannot replace it. frontImage stays the last loaded cell, which zoomFit and calculateAutoCrop
// keep measuring.
void ZvObjectViewer::setImage(QSharedPointer<ZvImage> image)
{
    outsideShownAt = ++pictureClock;
    viewer->setImage(image);
}

// Only marks the wish; slotTimer starts the load. The stamp is higher than that of an outside
// picture shown before: with one shown at 7, this change gets 8, and its load may replace that
// picture.
void ZvObjectViewer::askReload()
{
    imageReloadPending = true;
    loadAskedAt = ++pictureClock;
}

// Has its own flag but shares the time stamp with askReload, so outside pictures are weighed the
// same way for both kinds of load.
void ZvObjectViewer::askHelperImages()
{
    helperImagesPending = true;
    loadAskedAt = ++pictureClock;
}

void ZvObjectViewer::setEyedropperMode(bool eyedropperOn) { viewer->setEyedropperMode(eyedropperOn); }

// ---- Zoom ----

int ZvObjectViewer::fitIndex(QSize viewerSize, QSize imageSize, int margin)
{
    // Returns an index into the zoom box, not into this table: 0 if no step fits, otherwise the
    // position of the largest fitting step plus one. For a view of 820 by 620, a margin of 10 and
    // a picture of 2000 by 1000, the free area is 800 by 600; 0.33 needs 660 by 330 and fits, 0.5
    // needs 1000 in width and does not, so the result is 4.
    static const float steps[] = { 0.1f, 0.15f, 0.25f, 0.33f, 0.5f, 0.66f, 1.0f, 2.0f, 3.0f, 4.0f };
    const float w = float(viewerSize.width() - 2 * margin);
    const float h = float(viewerSize.height() - 2 * margin);
    int index = 0;
    for (int i = 0; i < int(std::size(steps)); ++i) {
        // A picture exactly as large as the free area counts as too large. The steps rise, so the
        // first one that does not fit ends the search.
        if (!(w > steps[i] * imageSize.width() && h > steps[i] * imageSize.height()))
            break;
        index = i + 1;
    }
    return index;
}

// Gives the zoom for pictures that no step can fit. With 800 by 600 free and a picture of 10000 by
// 4000, the ratios are 0.08 and 0.15; the smaller one times 0.999 gives about 0.0799. The lower
// bound of 0.001 keeps the result positive even if the view is smaller than its margins.
float ZvObjectViewer::fitZoom(QSize viewerSize, QSize imageSize, int margin)
{
    // Guards the divisions below against an empty picture.
    if (imageSize.width() < 1 || imageSize.height() < 1)
        return 1.0f;
    const float w = float(viewerSize.width() - 2 * margin) / imageSize.width();
    const float h = float(viewerSize.height() - 2 * margin) / imageSize.height();
    // Strictly inside, as the zoom steps are.
    return qMax(0.001f, qMin(w, h) * 0.999f);
}

// Picks the largest step at which the picture fits and lets the zoom box carry it out. It does
// nothing before a front picture is held, as while a composition for a dewobble mode is loading.
void ZvObjectViewer::zoomFit()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !frontImage)
        return;
    QSize size(frontImage->width(), frontImage->height());
    const RdvConfigObjectCrop *crop = p->config->imageProcessing->crop;
    // With the crop on, its size is what has to fit, not that of the whole picture.
    if (crop->enable())
        size = QSize(crop->width(), crop->height());
    const int margin = viewer->getMargin();
    // The view without scroll bars: a fitting zoom shows none.
    const QSize area = viewer->contentsRect().size();
    const int index = fitIndex(area, size, margin);
    // The signals are blocked because selecting "Fit" would run zoomChanged, which would call this
    // method again.
    if (index == 0) {
        // Too large for every step: the largest zoom that fits, the box saying so.
        const QSignalBlocker block(zoomBox);
        zoomBox->setCurrentIndex(0);
        viewer->setZoom(fitZoom(area, size, margin));
        return;
    }
    // Selecting the index already shown sends no signal, so the zoom is then set directly. In the
    // other case the change of the box reaches the viewer through zoomChanged.
    if (zoomBox->currentIndex() == index)
        viewer->setZoom(float(zoomBox->itemData(index).toDouble()));
    else
        zoomBox->setCurrentIndex(index);
}

// A data value of 0 stands for "Fit", so choosing it moves the box on to the step that fits,
// unless none does.
void ZvObjectViewer::zoomChanged()
{
    const double data = zoomBox->currentData().toDouble();
    if (data != 0.0)
        viewer->setZoom(float(data));
    else
        zoomFit();
}

// Moves one entry along the box and stops at the last. From "Fit" at index 0 the next entry is
// 10%.
void ZvObjectViewer::zoomIn()
{
    if (zoomBox->currentIndex() < zoomBox->count() - 1)
        zoomBox->setCurrentIndex(zoomBox->currentIndex() + 1);
}

// One entry below 10% is "Fit", which zoomChanged passes on to zoomFit.
void ZvObjectViewer::zoomOut()
{
    if (zoomBox->currentIndex() > 0)
        zoomBox->setCurrentIndex(zoomBox->currentIndex() - 1);
}

void ZvObjectViewer::zoom100() { zoomBox->setCurrentIndex(zoomBox->findData(1.0)); }

// ---- Stepping ----

void ZvObjectViewer::setStepped(QSpinBox *box, int inc, int count)
{
    // -1 lands on the last entry through the box's wrapping.
    const int value = stepped(box->value(), inc, count);
    // With 12 entries, 11 plus 1 gives remainder 0, the first entry. From 0, a step of -1 gives -1
    // because the remainder keeps the sign of the dividend, and this branch selects 11. Any
    // negative remainder ends there, so a step of -3 from 0 also gives 11.
    if (value < box->minimum())
        box->setValue(box->maximum());
    else
        box->setValue(value);
}

// A step has two meanings: in the crop and offset modes it nudges the rectangle sideways,
// otherwise it turns to another column.
void ZvObjectViewer::changeColumn(int inc)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    const ViewerMode mode = viewer->viewerMode;
    if (mode == ViewerModeCrop || mode == ViewerModeDewobble || mode == ViewerModeIndividualOffset) {
        viewer->moveRect(inc, 0);
        return;
    }
    // The major and minor modes take their columns from the anchor image, so stepping is ignored,
    // in line with the disabled column box.
    if (dewobbleMajorMode || dewobbleMinorMode)
        return;
    setStepped(columnBox, inc, p->columns);
}

void ZvObjectViewer::changeRow(int inc)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    const ViewerMode mode = viewer->viewerMode;
    if (mode == ViewerModeCrop || mode == ViewerModeDewobble || mode == ViewerModeIndividualOffset) {
        // The sign is turned because y grows downwards in the picture: a step to a higher row
        // moves the rectangle up.
        viewer->moveRect(0, -inc);
        return;
    }
    // undoRedo shows the row box only from two rows on, so the upper bound of the clamp below is
    // at least 1.
    if (!rowBox->isVisibleTo(this))
        return;
    // Rows turn over the top only where the player's vertical wrap does.
    if (!p->config || p->config->control->wrapVertical())
        setStepped(rowBox, inc, p->rows);
    else
        rowBox->setValue(std::clamp(rowBox->value() + inc, 0, p->rows - 1));
}

void ZvObjectViewer::changeState(int inc)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // With a single state the remainder is 0, so the box keeps its value and no load is asked for.
    setStepped(stateBox, inc, p->states);
}

// ---- Relays ----

void ZvObjectViewer::emitSignalModifyCrop(int x, int y, int width, int height, CropProperty modifiedProp)
{
    // The viewer reports only the geometry; the undo text is added on the way out.
    emit signalModifyCrop(tr("Modify Crop"), x, y, width, height, modifiedProp);
}

void ZvObjectViewer::emitSignalCreateObjectElement(QString text, ZvObjectElementSPtr objectEl)
{
    // The creation request goes out first, so the element is made active only after the receivers
    // have dealt with it.
    emit signalCreateObjectElement(text, objectEl, true);
    if (QSharedPointer<ZvObjectProject> p = project.toStrongRef())
        p->setActiveObjectElement(objectEl);
}

void ZvObjectViewer::emitSignalModifyObjectElement(QString text, ZvObjectElementSPtr objectEl,
                                                   ZvObjectElementSPtr modifiedEl, ObjectElementProperty modifiedProp)
{
    emit signalModifyObjectElement(text, objectEl, modifiedEl, modifiedProp);
    // The edit may have placed the active hotspot in this view, which changes the hint.
    updateStatusHint();
}

void ZvObjectViewer::emitSignalDeleteObjectElement(QString text, ZvObjectElementSPtr objectEl)
{
    emit signalDeleteObjectElement(text, objectEl);
}

void ZvObjectViewer::emitSignalModifyIndividualTransform(QString text, int x, int y, int row, int column, int state,
                                                         bool mergable)
{
    emit signalModifyIndividualTransform(text, x, y, row, column, state, mergable);
}

void ZvObjectViewer::emitSignalModifyDewobbleTransform(QString text, int anchorImage, int majorX, int majorY,
                                                       int minorX, int minorY, int rowX, int rowY, int row, int state,
                                                       bool mergable)
{
    emit signalModifyDewobbleTransform(text, anchorImage, majorX, majorY, minorX, minorY, rowX, rowY, row, state,
                                       mergable);
}

void ZvObjectViewer::emitSignalColorSampled(QColor unprocessedColor, QColor processedColor)
{
    emit signalColorSampled(unprocessedColor, processedColor);
}

void ZvObjectViewer::emitSignalObjectClicked() { emit objectClicked(); }

// The pointer is only passed through. A guide request makes the rulers reload their lists before
// it returns, so nothing here may use the guide after the emit.
void ZvObjectViewer::emitSignalAddGuide(QString text, ZvGuide *guide) { emit signalAddGuide(text, guide); }

void ZvObjectViewer::emitSignalModifyGuide(QString text, ZvGuide *guide) { emit signalModifyGuide(text, guide); }

void ZvObjectViewer::emitSignalDeleteGuide(QString text, ZvGuide *guide) { emit signalDeleteGuide(text, guide); }

void ZvObjectViewer::emitSignalModifyGlobalGuides(QString text, Qt::Orientation orientation, QString guidesString)
{
    emit signalModifyGlobalGuides(text, orientation, guidesString);
}

void ZvObjectViewer::emitSignalBeginUndoMacro(QString text) { emit signalBeginUndoMacro(text); }

void ZvObjectViewer::emitSignalEndUndoMacro() { emit signalEndUndoMacro(); }

// Suppresses one context menu only; showContextMenu clears the flag when it skips that menu.
void ZvObjectViewer::slotDontShowContextMenu() { dontShowContextMenu = true; }

// ---- Capture ----

void ZvObjectViewer::takeShot()
{
    // Triggers the first camera of the sequence. Without a sequence the call ends quietly, without
    // a camera it writes a line to the capture log.
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    const bool toRam = QSettings().value(QStringLiteral("capture/shoottoram"), false).toBool();
    if (!p->captureSequence)
        return;
    ZvCameraControl *camera = p->captureSequence->firstCamera();
    if (!camera) {
        emit addCaptureLogMsg(tr("Trigger: No camera connected!"), false);
        return;
    }
    // Live view is ended and the storage target set before the trigger, so both apply to the shot
    // that follows.
    if (camera->inLiveView())
        camera->stopLiveView();
    camera->setSaveToRam(toRam);
    camera->takeImage();
}

// Asks the camera itself for its state instead of keeping a flag here, so the button still toggles
// correctly after takeShot has ended the live view.
void ZvObjectViewer::showLiveView()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p || !p->captureSequence)
        return;
    ZvCameraControl *camera = p->captureSequence->firstCamera();
    if (!camera)
        return;
    if (camera->inLiveView())
        camera->stopLiveView();
    else
        camera->startLiveView();
}

// ---- Display options ----

void ZvObjectViewer::showContextMenu(const QPoint &pos)
{
    // Cleared as it is used, so the next request shows the menu again.
    if (dontShowContextMenu) {
        dontShowContextMenu = false;
        return;
    }
    if (!mainWindow)
        return;
    QMenu menu(this);
    // The actions belong to the main window. The menu only borrows them, so destroying it at the
    // end of this method does not delete them.
    menu.addAction(mainWindow->undoAction());
    menu.addAction(mainWindow->redoAction());
    menu.addSeparator();
    menu.addAction(mainWindow->goToDefaultViewAction());
    menu.addAction(mainWindow->setDefaultViewAction());
    ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
}

void ZvObjectViewer::displayModeChanged()
{
    QObject *s = sender();
    if (s == displayNormalAction) {
        displayModeButton->setIcon(QIcon(QStringLiteral(":/images/displaymode_normal.png")));
        viewer->setDisplayMode(DisplayNormal);
    } else if (s == displayHighlightsAction) {
        displayModeButton->setIcon(QIcon(QStringLiteral(":/images/displaymode_highlights.png")));
        viewer->setDisplayMode(DisplayHighlights);
    }
}

// Stores the choice and applies it to the rulers, the corner button and the guides in the picture
// together.
void ZvObjectViewer::showRulers(bool show)
{
    QSettings().setValue(QStringLiteral("imageprocessing/showrulers"), show);
    rulerButton->setIcon(
        QIcon(show ? QStringLiteral(":/images/rulers.png") : QStringLiteral(":/images/rulers_off.png")));
    for (QWidget *w : std::initializer_list<QWidget *>{ rulerHor, rulerVert, cornerButton })
        w->setVisible(show);
    viewer->slotShowGuides(show);
    viewer->updateImage();
}

// Goes through the button so that its toggled signal runs showRulers, which keeps the icon and the
// stored setting right.
void ZvObjectViewer::toggleRulers() { rulerButton->setChecked(!rulerButton->isChecked()); }

void ZvObjectViewer::toggleViewerSettings(bool toggle) { settingsBar->setVisible(toggle); }

// Ticks the two menu entries from the settings; both count as on when nothing has been stored yet.
void ZvObjectViewer::setHotspotHintsCheckboxes()
{
    QSettings settings;
    hintsColumnsAction->setChecked(settings.value(QStringLiteral("viewer/pointhshintscol"), true).toBool());
    hintsRowsAction->setChecked(settings.value(QStringLiteral("viewer/pointhshintsrow"), true).toBool());
}

void ZvObjectViewer::showHotspotHints(bool show)
{
    QSettings settings;
    bool columns = settings.value(QStringLiteral("viewer/pointhshintscol"), true).toBool();
    bool rows = settings.value(QStringLiteral("viewer/pointhshintsrow"), true).toBool();
    // Switching the hints on with both directions off would show nothing, so both are turned on,
    // stored and ticked in the menu.
    if (show && !columns && !rows) {
        settings.setValue(QStringLiteral("viewer/pointhshintscol"), true);
        settings.setValue(QStringLiteral("viewer/pointhshintsrow"), true);
        setHotspotHintsCheckboxes();
        columns = rows = true;
    }
    hintsButton->setIcon(QIcon(show ? QStringLiteral(":/images/viewer_ghosths.png")
                                    : QStringLiteral(":/images/viewer_ghosths_off.png")));
    viewer->setPointHsHints(show && columns, show && rows);
}

// Stores the two choices and applies them at once if the hints are on. While they are off, the
// choice just waits for showHotspotHints to read it.
void ZvObjectViewer::configHotspotHints()
{
    const bool columns = hintsColumnsAction->isChecked();
    const bool rows = hintsRowsAction->isChecked();
    QSettings settings;
    settings.setValue(QStringLiteral("viewer/pointhshintscol"), columns);
    settings.setValue(QStringLiteral("viewer/pointhshintsrow"), rows);
    // With neither direction left the button is switched off, and its toggled signal runs
    // showHotspotHints, which clears the hints in the viewer.
    if (!columns && !rows)
        hintsButton->setChecked(false);
    else if (hintsButton->isChecked())
        viewer->setPointHsHints(columns, rows);
}

void ZvObjectViewer::showCompGuides(bool) {}

void ZvObjectViewer::showHistogram(bool) {}

void ZvObjectViewer::reshoot() {}

// ---- Crop checks, offsets and helper images ----

QRect ZvObjectViewer::calculateAutoCrop(QRect rect)
{
    // Shrinks the rectangle to the area that every cell still covers after its offset. For a
    // picture of 1000 by 800, a full rectangle and a single offset of dx 15 and dy -10, the right
    // edge drops from 999 to 984 and the top rises from 0 to 10, which leaves 985 by 790. The
    // result never grows beyond the rectangle passed in.
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return QRect();
    // Without a picture to measure or with an empty grid the rectangle comes back unchanged, which
    // checkCropBounds takes as no warning.
    if (!frontImage || p->states < 1 || p->columns < 1 || p->rows < 1)
        return rect;
    const int w = frontImage->width();
    const int h = frontImage->height();
    int left = rect.left();
    int top = rect.top();
    // QRect's right and bottom are the last pixels inside, one less than left plus width. The +1
    // and -1 in the loop convert between this and the end of the picture.
    int right = rect.right();
    int bottom = rect.bottom();
    // The offsets are read into one lookup for the whole grid (the project's own call builds it per cell).
    const ZvObjectGeometry geometry(*p);
    for (int s = 0; s < p->states; ++s) {
        for (int c = 0; c < p->columns; ++c) {
            for (int r = 0; r < p->rows; ++r) {
                int dx = 0;
                int dy = 0;
                // The row comes before the column here, unlike in CellKey and setCurrentView.
                geometry.combinedOffsets(dx, dy, r, c, s);
                // In these coordinates a cell covers x from -dx to w - dx - 1, and y in the same
                // way. A negative offset therefore pushes the left or top edge in, and a positive
                // one the right or bottom edge.
                left = qMax(left, -dx);
                top = qMax(top, -dy);
                if (w - dx < right + 1)
                    right = w - dx - 1;
                if (h - dy < bottom + 1)
                    bottom = h - dy - 1;
            }
        }
    }
    // If the cells share no area, the edges cross and the rectangle has no positive width or
    // height.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void ZvObjectViewer::autoCrop()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    // Starts from the present crop, so the command can tighten it but never widen it.
    const QRect a = calculateAutoCrop(p->getCropRect({}));
    auto *crop = new ZvObjectCrop(p);
    crop->x = a.left();
    crop->y = a.top();
    // The edges are inclusive, hence the +1: from 10 to 19 is a width of 10.
    crop->width = a.right() - a.left() + 1;
    crop->height = a.bottom() - a.top() + 1;
    emit signalModifyCropObject(tr("Auto Crop"), crop, CropProperty(12));
}

// Warns when auto-crop would change the present crop, using the same calculation as the link in
// the warning. Following the link therefore ends in a rectangle that passes this test as long as
// the offsets stay the same.
void ZvObjectViewer::checkCropBounds()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    const QRect rect = p->getCropRect({});
    const QRect a = calculateAutoCrop(rect);
    cropWarning = a != rect;
    dewobbleWarning = false;
    warningIcon->setVisible(cropWarning);
    cropWarningLabel->setVisible(cropWarning);
    dewobbleWarningLabel->hide();
    warningBar->setVisible(cropWarning);
}

// Warns when the major and minor offsets along an axis are too alike. Without a dewobble entry for
// this row and state it leaves the bar as it was; with one it sets the whole bar, crop warning
// included.
void ZvObjectViewer::checkDewobbleValues(int row, int state)
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    const RdvConfigObjectTransformDewobble *d =
        p->config->imageProcessing->transform->getDewobbleTransformByRowState(row, state);
    if (!d)
        return;
    const int majorX = d->majorOffX();
    const int majorY = d->majorOffY();
    const int minorX = d->minorOffX();
    const int minorY = d->minorOffY();
    // This is integer division, so a quotient of 1 covers every ratio from 1 up to just below 2: 7
    // and 4 warn, 8 and 4 do not, nor do 3 and 4 or offsets of opposite sign. A minor offset of 0
    // is skipped to avoid dividing by zero.
    const bool w = (minorX != 0 && majorX / minorX == 1) || (minorY != 0 && majorY / minorY == 1);
    cropWarning = false;
    dewobbleWarning = w;
    warningBar->setVisible(w);
    warningIcon->setVisible(w);
    dewobbleWarningLabel->setVisible(w);
    cropWarningLabel->hide();
}

void ZvObjectViewer::showWarnings(bool crop, bool dewobble)
{
    cropWarning = crop;
    dewobbleWarning = dewobble;
    warningIcon->setVisible(crop || dewobble);
    cropWarningLabel->setVisible(crop);
    dewobbleWarningLabel->setVisible(dewobble);
    warningBar->setVisible(crop || dewobble);
}

void ZvObjectViewer::updateCrop()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    p->checkImages();
    p->updateThumbnails();
    checkCropBounds();
    // The crop hint reads differently depending on whether the crop is switched on.
    updateStatusHint();
}

void ZvObjectViewer::updateTransformations()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    p->updateThumbnails();
    // The crop check must come first, because it takes the dewobble warning down; the check after
    // it can then put that warning up again.
    checkCropBounds();
    checkDewobbleValues(rowBox->value(), stateBox->value());
    viewer->setColumnRowState(columnBox->value(), rowBox->value(), stateBox->value());
}

void ZvObjectViewer::updateMaskPolys()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    p->updateThumbnails();
    viewer->setCurrentMaskPolys();
}

void ZvObjectViewer::updateGuides()
{
    // The viewer lets go of the records before the rulers free them.
    viewer->slotClearGuides();
    rulerHor->loadGuides();
    rulerVert->loadGuides();
}

// The dialog gets no guide to edit and reports the new one through guideEdited while it is
// running, so the local object is still alive when guideAdded is called.
void ZvObjectViewer::addGuide()
{
    EditGuideDialog dialog(nullptr, this);
    connect(&dialog, &EditGuideDialog::guideEdited, this, &ZvObjectViewer::guideAdded);
    ZvModalSeam::exec(&dialog);
}

void ZvObjectViewer::guideAdded(ZvGuide *guide)
{
    // The guide goes to the ruler that crosses its direction, since that one measures its
    // position. saveGuide takes the record, so it is not used here afterwards.
    if (!guide)
        return;
    (guide->orientation == Qt::Horizontal ? rulerVert : rulerHor)->saveGuide(guide);
}

void ZvObjectViewer::focusDewobbleAnchorImage()
{
    // The panel is opened before the signal, so the field to be focused can already be on screen.
    if (mainWindow)
        mainWindow->openProperties();
    emit signalFocusDewobbleAnchorImage();
}

// Shows the current cell with its neighbour behind it so that its own offset can be adjusted. The
// columns stay free to step, as the neighbour is worked out anew for each view.
void ZvObjectViewer::toggleIndividualTransformMode(bool on)
{
    columnBox->setEnabled(true);
    if (on) {
        // The other flags are cleared directly. Calling their toggle methods would ask for extra
        // reloads and change the viewer mode as well.
        dewobbleMajorMode = dewobbleMinorMode = rowOffsetMode = false;
        individualTransformMode = true;
        viewer->setDewobbleMode(false, DewobbleNone);
        askHelperImages();
        viewer->setViewerMode(ViewerModeIndividualOffset);
    } else {
        individualTransformMode = false;
        viewer->setViewerMode(ViewerModeNormal);
    }
}

void ZvObjectViewer::toggleDewobbleMajorMode(bool on)
{
    // Both cells of this mode come from the anchor image, so the column box would have no effect
    // on what is shown.
    columnBox->setEnabled(!on);
    if (on) {
        individualTransformMode = dewobbleMinorMode = rowOffsetMode = false;
        viewer->setViewerMode(ViewerModeNormal);
        // Only sets a pending flag. The mode flag is set further down and is in place by the time
        // the timer composes the pictures.
        askHelperImages();
    } else {
        // The composition showed the anchor's column, so the cell of the current view has to be
        // loaded again.
        askReload();
    }
    dewobbleMajorMode = on;
    viewer->setDewobbleMode(on, DewobbleMajor);
}

// Works like the major mode, but with the two columns a quarter turn to either side of the
// anchor's axis, as helperCells works out.
void ZvObjectViewer::toggleDewobbleMinorMode(bool on)
{
    columnBox->setEnabled(!on);
    if (on) {
        individualTransformMode = dewobbleMajorMode = rowOffsetMode = false;
        viewer->setViewerMode(ViewerModeNormal);
        askHelperImages();
    } else {
        askReload();
    }
    dewobbleMinorMode = on;
    viewer->setDewobbleMode(on, DewobbleMinor);
}

// The current cell is compared with the row before it, so columns can still be stepped while the
// mode is on.
void ZvObjectViewer::toggleRowOffsetMode(bool on)
{
    if (on) {
        individualTransformMode = dewobbleMajorMode = dewobbleMinorMode = false;
        columnBox->setEnabled(true);
        viewer->setViewerMode(ViewerModeNormal);
        askHelperImages();
    } else {
        askReload();
    }
    rowOffsetMode = on;
    viewer->setDewobbleMode(on, DewobbleRowOffset);
}

// Works out which two cells the active transform mode compares. With no mode on, front is the
// current view and back stays a default key, which setHelperImages does not load.
void ZvObjectViewer::helperCells(int column, int row, int state, CellKey &front, CellKey &back) const
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    front = { column, row, state, 0 };
    back = CellKey();
    if (!p)
        return;
    const int columns = p->columns;
    const int rows = p->rows;
    // Column 0 serves as the anchor where the row and state have no dewobble entry.
    int anchor = 0;
    if (const RdvConfigObjectTransformDewobble *d =
            p->config->imageProcessing->transform->getDewobbleTransformByRowState(row, state))
        anchor = d->anchorImage();
    // Keeps the remainders below from dividing by zero when the grid has no columns.
    const int safeColumns = qMax(1, columns);
    if (individualTransformMode) {
        // The column before this one, going round at the start: with 36 columns, column 5 is
        // paired with 4 and column 0 with 35.
        back = { (column < 1 ? columns : column) - 1, row, state, 0 };
    } else if (dewobbleMajorMode) {
        // The anchor is compared with the view half a turn away. With 36 columns, anchor 0 is
        // paired with 18 and anchor 30 with 12, since 48 leaves the remainder 12.
        front = { anchor, row, state, 0 };
        back = { (anchor + columns / 2) % safeColumns, row, state, 0 };
    } else if (dewobbleMinorMode) {
        // The views a quarter and three quarters of a turn from the anchor: with 36 columns and
        // anchor 0 these are 9 and 27.
        front = { (anchor + columns / 4) % safeColumns, row, state, 0 };
        back = { (anchor + (3 * columns) / 4) % safeColumns, row, state, 0 };
    } else if (rowOffsetMode) {
        // The same column one row earlier; row 0 is paired with the last row, whether or not
        // navigation wraps vertically.
        back = { column, (row < 1 ? rows : row) - 1, state, 0 };
    }
}

// Builds a composition job for the current view and mode. It also serves to end a mode: with all
// mode flags off it asks for no back picture, and applyLoad then removes the one shown.
void ZvObjectViewer::setHelperImages()
{
    QSharedPointer<ZvObjectProject> p = project.toStrongRef();
    if (!p)
        return;
    ++counter.helperCompositions;
    const int column = navigationValue(columnBox);
    const int row = navigationValue(rowBox);
    const int state = navigationValue(stateBox);
    auto job = QSharedPointer<LoadJob>::create();
    job->helper = true;
    helperCells(column, row, state, job->front, job->back);
    const bool dewobbleType = dewobbleMajorMode || dewobbleMinorMode || rowOffsetMode;
    // A plain load started in this tick is superseded here, so the front is loaded anew.
    const bool frontPending = loadInFlight();
    job->loadBack = dewobbleType || individualTransformMode;
    // The dewobble modes always need two pictures to compare, so a missing back gets a placeholder
    // there; the individual mode can do without.
    job->backFallback = dewobbleType;
    job->keepBackKey = individualTransformMode;
    // In the individual mode the front is the current view and is usually held already, so it is
    // decoded only when another load is under way, the held picture is of another cell or there is
    // none.
    job->loadFront = dewobbleType || frontPending || frontImageKey != job->front || !frontImage;
    if (dewobbleType) {
        // Lets go of both pictures while the new pair loads. Until it arrives, zoomFit does
        // nothing and calculateAutoCrop returns its input, so neither measures a cell that is
        // about to be replaced.
        frontImage.reset();
        backImage.reset();
    }
    if (job->loadFront)
        if (const QSharedPointer<ZvObjectImage> img = p->image(job->front.column, job->front.row, job->front.state, 0))
            job->frontFile = img->expandFilename();
    if (job->loadBack)
        if (const QSharedPointer<ZvObjectImage> img = p->image(job->back.column, job->back.row, job->back.state, 0))
            job->backFile = img->expandFilename();
    // Takes a new generation, so a plain load still running can no longer replace this composition
    // once it has been applied.
    startLoad(job);
}
