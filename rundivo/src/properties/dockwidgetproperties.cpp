#include "properties/dockwidgetproperties.h"

#include "app/gui/zvlayouttools.h"
#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/elements/zvobjectelementmaskpoly.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/model/zvobjectproject.h"
#include "properties/capturepropertieswidget.h"
#include "properties/croppropertieswidget.h"
#include "properties/hotspotpropertieswidget.h"
#include "properties/levelspropertieswidget.h"
#include "properties/maskpropertieswidget.h"
#include "properties/objectpropertieswidget.h"
#include "properties/outputpropertieswidget.h"
#include "properties/projectpropertieswidget.h"
#include "properties/sharpenpropertieswidget.h"
#include "properties/transformationpropertieswidget.h"
#include "properties/userdatapropertieswidget.h"
#include "properties/viewingparameterspropertieswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

DockWidgetProperties::DockWidgetProperties(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectDockWidget(controller, tr("Properties"), QStringLiteral(":/images/Toolbar_Properties.png"), parent)
{
    m_soloMode = QSettings().value(soloModeKey(), true).toBool();
    setObjectName(QStringLiteral("dockWidgetProperties"));

    m_titleLabel = new QLabel(this);
    // Right after the dock's own title, so the bar reads "Properties - Crop".
    toolLayout()->insertWidget(0, m_titleLabel);
    toolLayout()->insertStretch(1, 10);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setMinimumWidth(300);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget(m_scrollArea);
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(content);
    setWidget(m_scrollArea);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    m_objectProperties = new ObjectPropertiesWidget(controller, content);
    m_objectProperties->hide();
    connect(m_objectProperties, &ObjectPropertiesWidget::signalActivePanelChanged, this,
            &DockWidgetProperties::setActivePanel);

    createPropertiesPanel(PanelProject);
    createPropertiesPanel(PanelUserData);
    createPropertiesPanel(PanelViewingParameters);
    m_objectProperties->addPropertiesTab(m_projectPanel, QIcon(QStringLiteral(":/images/Toolbar_Object.png")),
                                         panelTitle(PanelProject), PanelProject);
    m_objectProperties->addPropertiesTab(m_userdataPanel, QIcon(QStringLiteral(":/images/Toolbar_UserData.png")),
                                         panelTitle(PanelUserData), PanelUserData);
    m_objectProperties->addPropertiesTab(m_viewingParametersPanel,
                                         QIcon(QStringLiteral(":/images/Toolbar_ViewingParams.png")),
                                         panelTitle(PanelViewingParameters), PanelViewingParameters);

    setFocusPolicy(Qt::StrongFocus);
    setActivePanel(PanelProject, true);
}

DockWidgetProperties::~DockWidgetProperties()
{
    QSettings().setValue(soloModeKey(), m_soloMode);
    // A floating dock is closed by the base destructor, which hides the panels; what they send
    // then must not reach this dock, already destroyed down to its base.
    disconnect(m_objectProperties, nullptr, this, nullptr);
    for (int id = PanelProject; id <= PanelCapture; ++id)
        if (QWidget *made = panel(PropertiesPanel(id)))
            disconnect(made, nullptr, this, nullptr);
}

QString DockWidgetProperties::panelTitle(PropertiesPanel id)
{
    switch (id) {
    case PanelProject: return tr("Project");
    case PanelHotspot: return tr("Point Hotspot");
    case PanelUserData: return tr("User Data");
    case PanelViewingParameters: return tr("Viewing Parameters");
    case PanelOutput: return tr("Web Output");
    case PanelCrop: return tr("Crop");
    case PanelLevels: return tr("Levels");
    case PanelSharpen: return tr("Sharpen");
    case PanelMasks: return tr("Masks");
    case PanelTransformation: return tr("Transformation");
    case PanelCapture: return tr("Capture");
    case PanelNone:
    case PanelGeneral: break;
    }
    return QString();
}

QWidget *DockWidgetProperties::panel(PropertiesPanel id) const
{
    switch (id) {
    case PanelProject: return m_projectPanel;
    case PanelHotspot: return m_hotspotPanel;
    case PanelUserData: return m_userdataPanel;
    case PanelViewingParameters: return m_viewingParametersPanel;
    case PanelOutput: return m_outputPanel;
    case PanelCrop: return m_cropPanel;
    case PanelLevels: return m_levelsPanel;
    case PanelSharpen: return m_sharpenPanel;
    case PanelMasks: return m_masksPanel;
    case PanelTransformation: return m_transformationPanel;
    case PanelCapture: return m_capturePanel;
    case PanelNone:
    case PanelGeneral: break;
    }
    return nullptr;
}

bool DockWidgetProperties::isViewerModePanel(PropertiesPanel id)
{
    return id == PanelHotspot || id == PanelCrop || id == PanelSharpen || id == PanelMasks || id == PanelTransformation;
}

void DockWidgetProperties::createPropertiesPanel(PropertiesPanel id)
{
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (!owner)
        return;
    QWidget *parent = this;
    switch (id) {
    case PanelProject:
        m_projectPanel = new ProjectPropertiesWidget(owner, parent);
        m_projectPanel->setSoloMode(m_soloMode);
        connect(m_projectPanel, &PropsPanel::signalToggleSoloMode, this, &DockWidgetProperties::slotToggleSoloMode);
        break;
    case PanelHotspot: m_hotspotPanel = new HotspotPropertiesWidget(owner, parent); break;
    case PanelUserData: m_userdataPanel = new UserdataPropertiesWidget(owner, parent); break;
    case PanelViewingParameters:
        m_viewingParametersPanel = new ViewingParametersPropertiesWidget(owner, parent);
        m_viewingParametersPanel->setSoloMode(m_soloMode);
        connect(m_viewingParametersPanel, &PropsPanel::signalToggleSoloMode, this,
                &DockWidgetProperties::slotToggleSoloMode);
        break;
    case PanelOutput:
        m_outputPanel = new OutputPropertiesWidget(owner, parent);
        m_outputPanel->setSoloMode(m_soloMode);
        connect(m_outputPanel, &PropsPanel::signalToggleSoloMode, this, &DockWidgetProperties::slotToggleSoloMode);
        break;
    case PanelCrop:
        m_cropPanel = new CropPropertiesWidget(owner, parent);
        connect(m_cropPanel, &CropPropertiesWidget::signalEyedropperMode, this,
                &DockWidgetProperties::slotEmitEyedropperMode);
        break;
    case PanelLevels:
        m_levelsPanel = new LevelsPropertiesWidget(owner, parent);
        connect(m_levelsPanel, &LevelsPropertiesWidget::signalEyedropperMode, this,
                &DockWidgetProperties::slotEmitEyedropperMode);
        break;
    case PanelSharpen: m_sharpenPanel = new SharpenPropertiesWidget(owner, parent); break;
    case PanelMasks:
        m_masksPanel = new MaskPropertiesWidget(owner, parent);
        connect(m_masksPanel, &MaskPropertiesWidget::signalEyedropperMode, this,
                &DockWidgetProperties::slotEmitEyedropperMode);
        break;
    case PanelTransformation:
        m_transformationPanel = new TransformationPropertiesWidget(owner, parent);
        connect(m_transformationPanel, &TransformationPropertiesWidget::toggleIndividualTransformMode, this,
                &DockWidgetProperties::slotEmitToggleIndividualTransformMode);
        connect(m_transformationPanel, &TransformationPropertiesWidget::toggleDewobbleMajorMode, this,
                &DockWidgetProperties::slotEmitToggleDewobbleMajorMode);
        connect(m_transformationPanel, &TransformationPropertiesWidget::toggleDewobbleMinorMode, this,
                &DockWidgetProperties::slotEmitToggleDewobbleMinorMode);
        connect(m_transformationPanel, &TransformationPropertiesWidget::toggleRowOffsetMode, this,
                &DockWidgetProperties::slotEmitToggleRowOffsetMode);
        break;
    case PanelCapture: m_capturePanel = new CapturePropertiesWidget(owner, parent); break;
    case PanelNone:
    case PanelGeneral: return;
    }
    if (QWidget *made = panel(id))
        made->hide();
}

void DockWidgetProperties::setActivePanel(PropertiesPanel panelId, bool updateValues)
{
    if (panelId == m_currentPanel)
        return;
    if (m_shownWidget && m_shownWidget->focusWidget())
        m_shownWidget->focusWidget()->clearFocus();
    clearLayout(m_contentLayout, true);

    QWidget *show = m_shownWidget;
    const auto refreshAndTab = [&](auto *made) {
        if (updateValues)
            made->updateValues();
        const QSignalBlocker blocker(m_objectProperties);
        m_objectProperties->setActivePanel(panelId);
        show = m_objectProperties;
    };
    const auto refreshAlone = [&](auto *made) {
        if (updateValues)
            made->updateValues();
        show = made;
    };
    if (panelId != PanelNone && panelId != PanelGeneral && !panel(panelId))
        createPropertiesPanel(panelId);
    switch (panelId) {
    case PanelGeneral: show = m_objectProperties; break;
    case PanelProject: refreshAndTab(m_projectPanel); break;
    case PanelUserData: refreshAndTab(m_userdataPanel); break;
    case PanelViewingParameters: refreshAndTab(m_viewingParametersPanel); break;
    case PanelHotspot: refreshAlone(m_hotspotPanel); break;
    case PanelCrop: refreshAlone(m_cropPanel); break;
    case PanelLevels: refreshAlone(m_levelsPanel); break;
    case PanelSharpen: refreshAlone(m_sharpenPanel); break;
    case PanelMasks: refreshAlone(m_masksPanel); break;
    case PanelTransformation: refreshAlone(m_transformationPanel); break;
    case PanelOutput: show = m_outputPanel; break;
    case PanelCapture: show = m_capturePanel; break;
    case PanelNone: break;
    }
    if (show) {
        m_contentLayout->addWidget(show);
        show->show();
    }
    m_shownWidget = show;
    m_currentPanel = panelId;
    setPropertiesTitle();
    emit signalActivePanelChanged(panelId);
}

void DockWidgetProperties::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    if (m_projectPanel)
        m_projectPanel->updateValues();
    const ZvObjectElementSPtr active = current->activeElement;
    if (qobject_cast<ZvObjectElementHotspot *>(active.data())) {
        if (m_hotspotPanel)
            m_hotspotPanel->updateValues();
    } else if (qobject_cast<ZvObjectElementMaskPoly *>(active.data())) {
        if (m_masksPanel)
            m_masksPanel->updateValues();
    }
}

void DockWidgetProperties::focusDewobbleAnchorImage()
{
    if (m_transformationPanel)
        m_transformationPanel->focusDewobbleAnchorImage();
}

void DockWidgetProperties::projectChanged()
{
    if (m_projectPanel)
        m_projectPanel->updateValues();
    if (m_userdataPanel)
        m_userdataPanel->updateValues();
    if (m_viewingParametersPanel)
        m_viewingParametersPanel->updateValues();
    if (m_cropPanel)
        m_cropPanel->updateValues();
    if (m_levelsPanel)
        m_levelsPanel->updateValues();
    if (m_sharpenPanel)
        m_sharpenPanel->updateValues();
    if (m_masksPanel)
        m_masksPanel->updateValues();
    if (m_transformationPanel)
        m_transformationPanel->updateValues();
    setActivePanel(PanelGeneral, true);
}

void DockWidgetProperties::basePathChanged()
{
    if (m_projectPanel)
        m_projectPanel->basePathChanged();
    if (m_outputPanel)
        m_outputPanel->basePathChanged();
}

void DockWidgetProperties::objectClicked() { setActivePanel(PanelGeneral, true); }

void DockWidgetProperties::activeObjectElementChanged(ZvObjectElementSPtr activeElement)
{
    auto *hotspot = qobject_cast<ZvObjectElementHotspot *>(activeElement.data());
    auto *mask = qobject_cast<ZvObjectElementMaskPoly *>(activeElement.data());
    if (!activeElement) {
        if (m_currentPanel == PanelHotspot || m_currentPanel == PanelCrop || m_currentPanel == PanelSharpen ||
            m_currentPanel == PanelTransformation)
            setActivePanel(PanelProject, true);
        if (m_hotspotPanel)
            m_hotspotPanel->setActiveHotspotElement({});
        if (m_masksPanel)
            m_masksPanel->setActiveMaskElement({});
    } else if (hotspot) {
        setActivePanel(PanelHotspot, true);
        m_hotspotPanel->setActiveHotspotElement(activeElement.objectCast<ZvObjectElementHotspot>());
        if (m_masksPanel) {
            m_masksPanel->setActiveMaskElement({});
            m_masksPanel->updateValues();
        }
    } else if (mask) {
        setActivePanel(PanelMasks, true);
        if (m_hotspotPanel)
            m_hotspotPanel->setActiveHotspotElement({});
        m_masksPanel->setActiveMaskElement(activeElement.objectCast<ZvObjectElementMaskPoly>());
        m_masksPanel->updateValues();
    }
    m_scrollArea->ensureVisible(0, 0, 50, 50);
    setPropertiesTitle();
}

void DockWidgetProperties::activeOutputChanged(QPointer<RdvConfigObjectOutputItem> activeOutput, bool activatePanel)
{
    auto *html = dynamic_cast<RdvConfigObjectOutputHtmlCss *>(activeOutput.data());
    if (html) {
        if (activatePanel || m_currentPanel == PanelOutput)
            setActivePanel(PanelOutput, false);
        if (m_outputPanel)
            m_outputPanel->activeOutputChanged(html);
    } else if (m_currentPanel == PanelOutput) {
        setActivePanel(PanelProject, false);
    }
}

void DockWidgetProperties::captureActive(bool active)
{
    if (active)
        setActivePanel(PanelCapture, false);
}

void DockWidgetProperties::currentViewerToolChanged(ObjectViewerTool currentViewerTool)
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    switch (currentViewerTool) {
    case ViewerToolNone:
        if (isViewerModePanel(m_currentPanel))
            setActivePanel(PanelProject, true);
        break;
    case ViewerToolCrop: setActivePanel(PanelCrop, true); break;
    case ViewerToolLevels: setActivePanel(PanelLevels, true); break;
    case ViewerToolSharpen: setActivePanel(PanelSharpen, true); break;
    case ViewerToolMasks: setActivePanel(PanelMasks, true); break;
    case ViewerToolTransformation: setActivePanel(PanelTransformation, true); break;
    case ViewerToolPointHotspots:
    case ViewerToolPolyHotspots:
        if (qobject_cast<ZvObjectElementHotspot *>(current->activeElement.data()))
            setActivePanel(PanelHotspot, true);
        else if (!current->activeElement)
            setActivePanel(PanelProject, true);
        break;
    }
    m_scrollArea->ensureVisible(0, 0, 50, 50);
}

void DockWidgetProperties::setSampledColor(QColor originalColor, QColor processedColor)
{
    if (m_cropPanel)
        m_cropPanel->setSampledColor(originalColor, processedColor);
    if (m_levelsPanel)
        m_levelsPanel->setSampledColor(originalColor, processedColor);
    if (m_masksPanel)
        m_masksPanel->setSampledColor(originalColor, processedColor);
}

void DockWidgetProperties::turnOffTransformModes()
{
    if (m_transformationPanel)
        m_transformationPanel->turnOffTransformModes();
}

void DockWidgetProperties::slotVisibilityChanged(bool visible)
{
    if (visible)
        updateValues();
    else
        clearFocus();
}

void DockWidgetProperties::slotEmitToggleIndividualTransformMode(bool on)
{
    emit signalToggleIndividualTransformMode(on);
}

void DockWidgetProperties::slotEmitToggleDewobbleMajorMode(bool on) { emit signalToggleDewobbleMajorMode(on); }

void DockWidgetProperties::slotEmitToggleDewobbleMinorMode(bool on) { emit signalToggleDewobbleMinorMode(on); }

void DockWidgetProperties::slotEmitToggleRowOffsetMode(bool on) { emit signalToggleRowOffsetMode(on); }

void DockWidgetProperties::slotEmitEyedropperMode(bool on) { emit signalEyedropperMode(on); }

void DockWidgetProperties::slotToggleSoloMode(bool solo)
{
    m_soloMode = solo;
    if (m_projectPanel)
        m_projectPanel->setSoloMode(solo);
    if (m_viewingParametersPanel)
        m_viewingParametersPanel->setSoloMode(solo);
    if (m_outputPanel)
        m_outputPanel->setSoloMode(solo);
}

void DockWidgetProperties::setPropertiesTitle()
{
    PropertiesPanel shown = m_currentPanel;
    if (shown == PanelGeneral)
        shown = m_objectProperties->activePanel();
    if (shown == PanelNone || shown == PanelGeneral)
        return;
    QString title = panelTitle(shown);
    if (shown == PanelHotspot) {
        const ZvObjectProjectSPtr current = project();
        const ZvObjectElementSPtr active = current ? current->activeElement : ZvObjectElementSPtr();
        if (!qobject_cast<ZvObjectElementHotspot *>(active.data()))
            return;
        title =
            qobject_cast<ZvObjectElementPointHotspot *>(active.data()) ? tr("Point Hotspot") : tr("Polygon Hotspot");
    }
    m_titleLabel->setText(QStringLiteral(" - %1").arg(title));
}
