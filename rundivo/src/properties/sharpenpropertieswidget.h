/*
 * Declares the panel that shows the sharpen settings of a project and passes changes to the
 * controller. The constructor builds and binds the widgets; after that updateValues brings stored
 * values in and slotPropertyEdited takes edits out.
 */
#pragma once

#include "docks/zvobjectwidget.h"
#include "properties/stepheader.h"
#include "widgets/fieldtable.h"

class QDoubleSpinBox;
class QSlider;
class RdvConfigObjectSharpen;
class ZvObjectSharpen;

// Amount, radius and threshold of the sharpening, each a slider (tenths) and a number box
// that follow each other. Every committed value is one sharpen edit.
class SharpenPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    SharpenPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);

    void updateControls();

public slots:
    void updateValues();
    void slotAmountChangeSlider(double value);
    void slotAmountChangeSpinBox(int value);
    void slotThresholdChangeSlider(double value);
    void slotThresholdChangeSpinBox(int value);
    void slotRadiusChangeSlider(double value);
    void slotRadiusChangeSpinBox(int value);
    void slotPropertyEdited(bool reset = false);
    void slotResetSharpen();

private:
    void boxToSlider(QDoubleSpinBox *box, QSlider *slider, double value);
    void sliderToBox(QSlider *slider, QDoubleSpinBox *box, int value);

    // True while the panel writes its own fields; slotPropertyEdited then returns without sending
    // an edit.
    bool m_updating = false;
    StepHeader m_header;
    // Ties the check box and the three boxes to their stored values, for both showing and
    // comparing.
    FieldTable<RdvConfigObjectSharpen, ZvObjectSharpen, SharpenProperty> m_fields;
    QSlider *m_amountSlider = nullptr;
    QSlider *m_radiusSlider = nullptr;
    QSlider *m_thresholdSlider = nullptr;
    QDoubleSpinBox *m_amount = nullptr;
    QDoubleSpinBox *m_radius = nullptr;
    QDoubleSpinBox *m_threshold = nullptr;
};
