#pragma once

#include "docks/zvobjectwidget.h"

#include <QColor>
#include <QTimer>

class HistogramWidget;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ResetSlider;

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
    bool m_updating = false;
    bool m_pending = false;
    bool m_eyedropper = false;
    QTimer m_timer;
    QCheckBox *m_enable = nullptr;
    QPushButton *m_reset = nullptr;
    HistogramWidget *m_histogram = nullptr;
    QLineEdit *m_black = nullptr;
    QLineEdit *m_gamma = nullptr;
    QLineEdit *m_white = nullptr;
    ResetSlider *m_temperatureSlider = nullptr;
    ResetSlider *m_tintSlider = nullptr;
    QSpinBox *m_temperature = nullptr;
    QSpinBox *m_tint = nullptr;
    QPushButton *m_eyedropperButton = nullptr;
};
