#pragma once

#include "docks/zvobjectwidget.h"
#include "properties/eyedropper.h"
#include "properties/stepheader.h"
#include "widgets/fieldtable.h"

#include <QColor>

class QCheckBox;
class QLabel;
class QComboBox;
class QSpinBox;
class RdvConfigObjectCrop;
class ZvColorButton;
class ZvObjectCrop;

// The crop step: the rectangle, a turn of all images by a multiple of 90 degrees and the
// background outside the image, with an eyedropper for its colour.
class CropPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    CropPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);

    void addUndoPropertyEdited(bool reset);
    void updateControls();

signals:
    void signalEyedropperMode(bool on);

public slots:
    void updateValues();
    void setSampledColor(QColor first, QColor second);
    void slotPropertyEdited();
    void slotResetCrop();
    void slotEyedropperToggled(bool on);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    // The size of the picture shown, else of the first image; invalid while unknown.
    QSize pictureSize() const;
    bool m_updating = false;
    StepHeader m_header;
    Eyedropper m_eyedropper;
    FieldTable<RdvConfigObjectCrop, ZvObjectCrop, CropProperty> m_fields;
    QSpinBox *m_x = nullptr;
    QSpinBox *m_y = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_height = nullptr;
    QLabel *m_emptyNote = nullptr;
    QComboBox *m_orientation = nullptr;
    ZvColorButton *m_color = nullptr;
    QCheckBox *m_transparent = nullptr;
};
