#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class DlgSkinColors;
class ZvSkinColor;

// One colour swatch of the palette. A clickable swatch shows the entry's new colour (or the
// preview of a pending hue, saturation and lightness shift) and takes clicks; the other kind
// shows the colour as found in the skin.
class ZvSkinColorWidget : public QWidget
{
    Q_OBJECT

public:
    ZvSkinColorWidget(DlgSkinColors *dialog, ZvSkinColor *entry, bool clickable);

    void changeHue(int value);
    void changeSaturation(int value);
    void changeLightness(int value);
    void calculateTempColor();
    void applyHSL();
    void resetHSL();
    void setModifiedColor(QColor color);

    // The colour a shift of the given colour gives: hue in degrees, the others in percent.
    static QColor shiftedColor(const QColor &color, int hueShift, int saturationShift, int lightnessShift);

    ZvSkinColor *entry = nullptr;
    DlgSkinColors *dialog = nullptr;
    bool selected = false;
    bool clickable = false;
    QPixmap checkerboard;
    QPixmap checkMark;
    QColor previewColor;
    int hueShift = 0;
    int saturationShift = 0;
    int lightnessShift = 0;

signals:
    void colorClicked(ZvSkinColorWidget *swatch, bool ctrl);
    void colorChanged(QColor color);
    void externalizeColor(ZvSkinColor *color, QString title, bool withAlpha);
    void renameExternalizedColor(QString oldTitle, QString newTitle);

public slots:
    void showContextMenu(const QPoint &point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QColor shownColor() const;
    void exposeUnderNewTitle();
    void renameExposed();
};
