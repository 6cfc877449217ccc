#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QWidget>

class ZvSkinColorWidget;

// The arrow that opens and closes a row's category lines.
class CollapseColorRowButton : public QLabel
{
    Q_OBJECT

public:
    explicit CollapseColorRowButton(QWidget *parent = nullptr);

    bool open = false;
    QPixmap closedPixmap;
    QPixmap openPixmap;

signals:
    void toggleOpen(bool open);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// One colour value of the palette: the original colour, the master swatch and, when opened,
// one line per colour category that uses the value.
class ZvSkinColorRow : public QWidget
{
    Q_OBJECT

public:
    ZvSkinColorRow(QList<ZvSkinColorWidget *> swatches, QWidget *parent);

    ZvSkinColorWidget *masterSwatch = nullptr;
    QList<ZvSkinColorWidget *> categorySwatches;
    ZvSkinColorWidget *originalSwatch = nullptr;
    QList<QWidget *> categoryLines;
    CollapseColorRowButton *arrow = nullptr;
    bool open = false;

signals:
    void colorClicked(ZvSkinColorWidget *swatch, bool ctrl);
    void colorChanged(QColor color);

public slots:
    void emitColorClicked(ZvSkinColorWidget *skinColor, bool ctrl);
    void emitColorChanged(QColor newColor);
    void rowOpenToggled(bool open);
};
