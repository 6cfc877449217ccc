#pragma once

#include <QColor>
#include <QImage>
#include <QToolButton>

// Colour field: a tool button showing a swatch of its colour; a click opens Qt's colour
// dialog. Colours set from code never emit signalColorChanged.
class ZvColorButton : public QToolButton
{
    Q_OBJECT
public:
    ZvColorButton();

    // undetermined: the field stands for several different colours and shows an empty swatch.
    void setColor(QColor colour, bool undetermined);
    QColor color() const { return m_color; }
    bool isUndetermined() const { return m_undetermined; }
    void setUseAlpha(bool useAlpha) { m_useAlpha = useAlpha; }
    bool useAlpha() const { return m_useAlpha; }
    // A button that is not editable only reports clicks.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    void setTransparent(bool transparent);

    // The 19 x 19 swatch the icon shows.
    static QImage swatch(const QColor &colour, bool undetermined);

signals:
    void signalColorChanged(QColor colour);
    void signalClicked();

protected slots:
    void emitSignalClicked();
    void changeColorDialog();

private:
    QColor m_color;
    bool m_useAlpha = true;
    bool m_undetermined = false;
    bool m_editable = true;
};
