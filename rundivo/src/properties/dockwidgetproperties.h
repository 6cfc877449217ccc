/*
 * Declares a dock that holds one pointer per property panel and remembers which panel id and
 * widget are current. Its slots take in changes of project, element, output and viewer tool. Its
 * signals carry mode switches and the active panel outwards. The accessors only read this state,
 * so they can return null before the matching widget exists.
 */
#pragma once

#include "docks/zvobjectdockwidget.h"
#include "project/config/rdvconfigobjectoutputitem.h"
#include "properties/propertiespanel.h"
#include "viewer/panel/zvobjectviewer.h"

#include <QColor>
#include <QPointer>

// Forward declarations are enough because this header uses these types only through pointers. Code
// that calls into a panel must include that panel's own header.
class CapturePropertiesWidget;
class CropPropertiesWidget;
class HotspotPropertiesWidget;
class LevelsPropertiesWidget;
class MaskPropertiesWidget;
class ObjectPropertiesWidget;
class OutputPropertiesWidget;
class ProjectPropertiesWidget;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SharpenPropertiesWidget;
class TransformationPropertiesWidget;
class UserdataPropertiesWidget;
class ViewingParametersPropertiesWidget;

// The dock that shows one property panel at a time, following the viewer's tool, the active
// element and output. It edits nothing: it creates panels on first use and relays the
// eyedropper and transform modes between panels and viewer.
class DockWidgetProperties : public ZvObjectDockWidget
{
    Q_OBJECT
public:
    DockWidgetProperties(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~DockWidgetProperties() override;

    PropertiesPanel currentPanel() const { return m_currentPanel; }
    bool soloMode() const { return m_soloMode; }
    // Null when nothing is shown or when the shown widget has been destroyed, because the QPointer
    // behind it clears itself.
    QWidget *shownWidget() const { return m_shownWidget; }
    QLabel *panelTitleLabel() const { return m_titleLabel; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    ObjectPropertiesWidget *objectProperties() const { return m_objectProperties; }
    // The panel of the id, or null when it has not been made yet.
    QWidget *panel(PropertiesPanel id) const;

    static QString soloModeKey() { return QStringLiteral("output/solomode"); }
    static QString panelTitle(PropertiesPanel id);

signals:
    void signalToggleIndividualTransformMode(bool on);
    void signalToggleDewobbleMajorMode(bool on);
    void signalToggleDewobbleMinorMode(bool on);
    void signalToggleRowOffsetMode(bool on);
    void signalEyedropperMode(bool eyedropperOn);
    void signalActivePanelChanged(PropertiesPanel panel);

public slots:
    // The parameter has the same name as the slot updateValues(). In a body that keeps this name,
    // the slot can only be called as this->updateValues().
    void setActivePanel(PropertiesPanel panel, bool updateValues = true);
    void updateValues();
    void focusDewobbleAnchorImage();
    void projectChanged();
    void basePathChanged();
    void objectClicked();
    void activeObjectElementChanged(ZvObjectElementSPtr activeElement);
    // The QPointer does not keep the item alive and turns null when the item is deleted, so test
    // it before use.
    void activeOutputChanged(QPointer<RdvConfigObjectOutputItem> activeOutput, bool activatePanel);
    void captureActive(bool active);
    void currentViewerToolChanged(ObjectViewerTool currentViewerTool);
    void setSampledColor(QColor originalColor, QColor processedColor);
    void turnOffTransformModes();
    void slotVisibilityChanged(bool visible);
    void slotEmitToggleIndividualTransformMode(bool on);
    void slotEmitToggleDewobbleMajorMode(bool on);
    void slotEmitToggleDewobbleMinorMode(bool on);
    void slotEmitToggleRowOffsetMode(bool on);
    void slotEmitEyedropperMode(bool on);
    void slotToggleSoloMode(bool solo);

private:
    void createPropertiesPanel(PropertiesPanel id);
    void setPropertiesTitle();
    // Static, so the answer depends on the id alone and not on the panel shown or the tool in use.
    static bool isViewerModePanel(PropertiesPanel id);

    bool m_soloMode = true;
    PropertiesPanel m_currentPanel = PanelNone;
    QPointer<QWidget> m_shownWidget;
    QLabel *m_titleLabel = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_contentLayout = nullptr;
    ObjectPropertiesWidget *m_objectProperties = nullptr;

    // Plain pointers, null until a panel is made. Unlike m_shownWidget they do not clear
    // themselves, so a panel deleted early would leave its pointer dangling.
    ProjectPropertiesWidget *m_projectPanel = nullptr;
    HotspotPropertiesWidget *m_hotspotPanel = nullptr;
    UserdataPropertiesWidget *m_userdataPanel = nullptr;
    ViewingParametersPropertiesWidget *m_viewingParametersPanel = nullptr;
    OutputPropertiesWidget *m_outputPanel = nullptr;
    CropPropertiesWidget *m_cropPanel = nullptr;
    LevelsPropertiesWidget *m_levelsPanel = nullptr;
    SharpenPropertiesWidget *m_sharpenPanel = nullptr;
    MaskPropertiesWidget *m_masksPanel = nullptr;
    TransformationPropertiesWidget *m_transformationPanel = nullptr;
    CapturePropertiesWidget *m_capturePanel = nullptr;
};
