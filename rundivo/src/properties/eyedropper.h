#pragma once

class QColor;
class QPushButton;
class QString;
class QWidget;
class ZvColorButton;

// The eyedropper of a panel: a checkable button beside the field it fills, and whether
// picking is on. While it is on the viewer samples colours under the cursor and the panel
// takes them; hiding the panel ends it.
class Eyedropper
{
public:
    QPushButton *build(QWidget *parent, const QString &tip);
    QPushButton *button() const { return m_button; }

    bool isOn() const { return m_on; }
    // From the button's toggle.
    void setOn(bool on) { m_on = on; }
    // Ends picking, as hiding the panel does: unchecks the button without its signal. True when
    // it was on, so the panel tells the viewer.
    bool end();
    // While picking, shows a sampled colour in a colour button (without its change signal).
    // True when that changed the colour.
    bool pick(ZvColorButton *field, const QColor &sampled) const;

private:
    QPushButton *m_button = nullptr;
    bool m_on = false;
};
