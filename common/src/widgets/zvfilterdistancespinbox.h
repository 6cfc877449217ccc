#pragma once

#include <QDoubleSpinBox>

// A distance filter in km or mi (by the general setting "units"); "unlimited" at its minimum.
class ZvFilterDistanceSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ZvFilterDistanceSpinBox(QWidget *parent = nullptr);

    void changeUnits();

signals:
    void distanceSelected(double distance);

protected:
    void focusOutEvent(QFocusEvent *event) override;
};
