#pragma once

#include <QDoubleSpinBox>

// An angle field in degrees that wraps values into the range above -180 up to 180.
class ZvPanSpinBox : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit ZvPanSpinBox(QWidget *parent = nullptr);

    void setValue(double value);
    // Off: a wide range and no wrapping.
    void setDoValueFixup(bool on);
    bool doValueFixup() const { return m_doValueFixup; }

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    double numberOf(const QString &text) const;

    bool m_doValueFixup = true;
};
