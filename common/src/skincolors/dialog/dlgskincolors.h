#pragma once

#include "config/zvvariablevocabulary.h"
#include "widgets/zvdialog.h"

#include <QColor>
#include <QList>
#include <QMultiMap>
#include <QScrollArea>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

class QGroupBox;
class QPushButton;
class QSlider;
class SkinElement;
class SkinExternalizedColor;
class SkinModel2;
class ZvSkinColor;
class ZvSkinColorRow;
class ZvSkinColorWidget;
class ZvSkinColors;
class ZvSkinController;

// The palette's scrolled list: a press beside the swatches clears the selection.
class ScrollAreaColors : public QScrollArea
{
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;

signals:
    void deselectColors();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// "Change Colors": every colour of the selected elements (or of the whole skin) as one row per
// value. Colour edits stay in the collection until Apply writes them as one undo step; exposed
// colours change in the skin at once, outside the undo stack, and every way of rejecting the
// dialog puts them back as they were when it opened.
class DlgSkinColors : public ZvDialog
{
    Q_OBJECT

public:
    DlgSkinColors(QSharedPointer<ZvSkinController> controller, QSharedPointer<SkinModel2> model, QWidget *parent);
    ~DlgSkinColors() override;

    void setExternalizedColors(QList<SkinExternalizedColor *> *list);
    QStringList getAllExternalizedTitles() const;
    static QString colorCategoryString(SkinColorCategory category);
    void addSkinColor(ZvSkinColor *color);

    QList<QSharedPointer<SkinElement>> scopeElements;
    QWeakPointer<ZvSkinController> skinController;
    QWeakPointer<SkinModel2> skinModel;
    QList<SkinExternalizedColor *> savedExternalizedColors;
    bool nothingToEdit = false;
    ZvSkinColors *skinColors = nullptr;
    QMultiMap<QString, ZvSkinColorWidget *> swatchesByColor;
    QList<ZvSkinColorWidget *> selectedSwatches;
    QList<ZvSkinColorRow *> rows;
    QSlider *hueSlider = nullptr;
    QSlider *saturationSlider = nullptr;
    QSlider *lightnessSlider = nullptr;
    QGroupBox *transformGroup = nullptr;
    ScrollAreaColors *scrollArea = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *applyButton = nullptr;

public slots:
    void selectionChanged(ZvSkinColorWidget *skinColor, bool ctrl);
    void deselectColors();
    void colorSet(QColor color);
    void sliderValueChanged();
    void applySliders();
    void applyColors();
    void rejectColors();
    void externalizeColor(ZvSkinColor *extCol, QString title, bool withAlpha);
    void renameExternalizedColor(QString oldTitle, QString newTitle);

    void reject() override;
    void done(int result) override;

private:
    // The skin's exposed colours as text, to tell whether the dialog changed them.
    QString exposedColorsState() const;
    void restoreExternalizedColors();
    void setSwatchSelected(ZvSkinColorWidget *swatch, bool selected);

    QString m_exposedAtStart;
};
