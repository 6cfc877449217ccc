#pragma once

#include "docks/zvobjectwidget.h"
#include "properties/eyedropper.h"
#include "properties/stepheader.h"
#include "widgets/fieldtable.h"

#include <QColor>
#include <QTimer>

class HistogramWidget;
class QLineEdit;
class QSpinBox;
class RdvConfigObjectLevels;
class ResetSlider;
class ZvObjectLevels;

// Black point, gamma and white point with the histogram, and the white balance edited as
// temperature and tint. Slider and histogram changes are gathered and applied every 200 ms,
// so a drag is one step.
class LevelsPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    LevelsPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~LevelsPropertiesWidget() override;

    void updateControls();
    HistogramWidget *histogram() const { return m_histogram; }
    // A temperature or tint as a slider position; an infinite tint counts as 100.
    static int sliderPosition(float value);

signals:
    void signalEyedropperMode(bool on);

public slots:
    void updateValues();
    void setSampledColor(QColor unprocessed, QColor displayed);
    void slotHistogramChanged(int blackPoint, double gamma, int whitePoint);
    void slotPropertyEdited(bool reset = false);
    void slotResetLevels();
    void slotEyedropperToggled(bool on);
    void slotTempTintChanged();
    void slotTimer();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void addFields();

    bool m_updating = false;
    bool m_pending = false;
    QTimer m_timer;
    StepHeader m_header;
    Eyedropper m_eyedropper;
    FieldTable<RdvConfigObjectLevels, ZvObjectLevels, LevelsProperty> m_fields;
    HistogramWidget *m_histogram = nullptr;
    QLineEdit *m_black = nullptr;
    QLineEdit *m_gamma = nullptr;
    QLineEdit *m_white = nullptr;
    ResetSlider *m_temperatureSlider = nullptr;
    ResetSlider *m_tintSlider = nullptr;
    QSpinBox *m_temperature = nullptr;
    QSpinBox *m_tint = nullptr;
};
