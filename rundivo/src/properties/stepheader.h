#pragma once

#include <QList>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QPushButton;
class QWidget;

// The switch of an image-processing step at the top of its panel: the "Enable" check box and,
// where the step has one, the reset button to its right. The fields it switches are enabled
// exactly while the check box is checked.
class StepHeader
{
public:
    // Adds the header to the panel's layout; the texts come translated in the panel's context.
    // Without a reset tip the check box stands alone.
    void build(QWidget *panel, QBoxLayout *layout, const QString &enableText, const QString &resetTip = {});

    QCheckBox *enable() const { return m_enable; }
    QPushButton *reset() const { return m_reset; }

    void setSwitched(const QList<QWidget *> &fields) { m_switched = fields; }
    // Enables the switched fields as the check box says; true when the step is on.
    bool updateSwitched() const;

private:
    QCheckBox *m_enable = nullptr;
    QPushButton *m_reset = nullptr;
    QList<QWidget *> m_switched;
};
