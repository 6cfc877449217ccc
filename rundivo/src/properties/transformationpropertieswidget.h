/*
 * Declares the panel for image offsets and 3D model placement, together with the signals that
 * announce its direct-editing modes. Both sets of controls are members of one class: FocusSpinBox
 * fields hold the offsets and the anchor image, while QDoubleSpinBox fields hold translation,
 * rotation and scale. The four mode buttons share one path out, modeToggled(), which turns a
 * button's change into the toggle signal passed to it.
 */
#pragma once

#include "docks/zvobjectwidget.h"

// Forward declarations are enough here because the class holds only pointers to these types; code
// that calls their methods has to include the full headers itself.
class FocusSpinBox;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The offsets that line the images up (individual, dewobble, row) or, for a 3D model, its
// placement; four buttons put the viewer into the matching direct-editing mode.
class TransformationPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    TransformationPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~TransformationPropertiesWidget() override;

signals:
    // The four mode signals share one signature because modeToggled() takes the signal to emit as
    // a member pointer; a further mode needs a signal of the same shape.
    void toggleIndividualTransformMode(bool on);
    void toggleDewobbleMajorMode(bool on);
    void toggleDewobbleMinorMode(bool on);
    void toggleRowOffsetMode(bool on);

public slots:
    void updateValues();
    void turnOffTransformModes();
    void focusDewobbleAnchorImage();
    void slotPropertyEdited();
    void slotToggleIndTransform();
    void slotToggleDewobbleMajor();
    void slotToggleDewobbleMinor();
    void slotToggleRowOffset();
    void slotIndTransformMode();
    void slotDewobbleMajorMode();
    void slotDewobbleMinorMode();
    void slotRowOffsetMode();

private:
    // The box and the spin boxes are passed as references to pointers, so the helper can store new
    // widgets directly in the caller's members. One minimum and one maximum serve the three axes.
    void add3dGroupBox(QGroupBox *&box, const QString &title, QDoubleSpinBox *&x, QDoubleSpinBox *&y,
                       QDoubleSpinBox *&z, double minimum, double maximum, const char *name);
    void updateControls();
    FocusSpinBox *offsetBox(const char *name);
    QPushButton *modeButton(const char *name, const QString &toolTip);
    // Unchecks the other buttons silently and reports the one that changed.
    void modeToggled(QPushButton *button, void (TransformationPropertiesWidget::*signal)(bool));

    bool m_updating = false;
    QVBoxLayout *m_layout = nullptr;
    QCheckBox *m_enable = nullptr;
    QGroupBox *m_individualBox = nullptr;
    QGroupBox *m_dewobbleBox = nullptr;
    QGroupBox *m_rowOffsetBox = nullptr;
    QGroupBox *m_translationBox = nullptr;
    QGroupBox *m_rotationBox = nullptr;
    QLabel *m_scaleLabel = nullptr;
    FocusSpinBox *m_individualX = nullptr;
    FocusSpinBox *m_individualY = nullptr;
    FocusSpinBox *m_anchorImage = nullptr;
    FocusSpinBox *m_majorX = nullptr;
    FocusSpinBox *m_majorY = nullptr;
    FocusSpinBox *m_minorX = nullptr;
    FocusSpinBox *m_minorY = nullptr;
    FocusSpinBox *m_rowX = nullptr;
    FocusSpinBox *m_rowY = nullptr;
    QDoubleSpinBox *m_translationX = nullptr;
    QDoubleSpinBox *m_translationY = nullptr;
    QDoubleSpinBox *m_translationZ = nullptr;
    QDoubleSpinBox *m_rotationX = nullptr;
    QDoubleSpinBox *m_rotationY = nullptr;
    QDoubleSpinBox *m_rotationZ = nullptr;
    QDoubleSpinBox *m_scale = nullptr;
    QPushButton *m_individualMode = nullptr;
    QPushButton *m_majorMode = nullptr;
    QPushButton *m_minorMode = nullptr;
    QPushButton *m_rowOffsetMode = nullptr;
};
