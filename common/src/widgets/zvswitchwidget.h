#pragma once

#include <QLabel>
#include <QPixmap>

// An on/off switch drawn with two pictures; a click flips it.
class ZvSwitchWidget : public QLabel
{
    Q_OBJECT
public:
    explicit ZvSwitchWidget(QWidget *parent = nullptr);

    bool isOn() const { return m_isOn; }
    // Changes the picture without a signal.
    void setOn(bool on);

signals:
    void toggled(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_isOn = false;
    QPixmap m_onPixmap;
    QPixmap m_offPixmap;
};
