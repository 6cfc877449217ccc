#pragma once

#include "properties/propspanel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class ZvCollapseHeader;

// How the player presents the object movie: the default view, zoom, pan and tilt limits,
// the control type and the drag directions. Every edit leaves as one complete record.
class ViewingParametersPropertiesWidget : public PropsPanel
{
    Q_OBJECT
public:
    ViewingParametersPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~ViewingParametersPropertiesWidget() override;

public slots:
    void viewerChanged();
    void updateValues();
    void slotViewingParametersEdited();
    void slotResetViewingParams();
    void slotGotoViewingParams();
    void slotSetViewingParams();
    void slotMaxZoomUnitChanged();

private:
    void setupPanels();
    void addDefaultViewPanel();
    void addViewingLimitsPanel();
    void addControlPanel();
    QGridLayout *addGroup(const QString &title);

    bool m_updating = false;
    QButtonGroup *m_unitGroup = nullptr;

    QSpinBox *m_startColumn = nullptr;
    QLabel *m_rowLabel = nullptr;
    QSpinBox *m_startRow = nullptr;
    QLabel *m_stateLabel = nullptr;
    QSpinBox *m_startState = nullptr;
    QLabel *m_currentColumn = nullptr;
    QLabel *m_currentRow = nullptr;
    QLabel *m_currentState = nullptr;
    QGroupBox *m_zoom = nullptr;
    QDoubleSpinBox *m_zoomDefault = nullptr;
    QRadioButton *m_factor = nullptr;
    QRadioButton *m_pixels = nullptr;
    QDoubleSpinBox *m_zoomMax = nullptr;
    QDoubleSpinBox *m_centerX = nullptr;
    QDoubleSpinBox *m_centerY = nullptr;
    QCheckBox *m_autoMove = nullptr;
    QDoubleSpinBox *m_panMin = nullptr;
    QDoubleSpinBox *m_panMax = nullptr;
    QDoubleSpinBox *m_tiltMin = nullptr;
    QDoubleSpinBox *m_tiltMax = nullptr;
    QComboBox *m_controlType = nullptr;
    QCheckBox *m_wrapHorizontal = nullptr;
    QCheckBox *m_reverseHorizontal = nullptr;
    QCheckBox *m_wrapVertical = nullptr;
    QCheckBox *m_reverseVertical = nullptr;
    QCheckBox *m_swap = nullptr;
};
