/*
 * Declares a widget that edits two things: an object's border masks and one mask polygon handed to
 * it from outside. The polygon is held through a shared pointer, so it stays alive while the
 * widget refers to it and may be null before one is set. Column, row and state variants of the
 * reuse and copy actions come as parallel sets of controls.
 */
#pragma once

#include "docks/zvobjectwidget.h"
#include "properties/eyedropper.h"
#include "properties/stepheader.h"
#include "widgets/fieldtable.h"

#include <QColor>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class RdvConfigObjectMasks;
class ZvColorButton;
class ZvObjectElementMaskPoly;
class ZvObjectMasks;

// The border masks and the active mask polygon: reuse it in, or copy it to, every column,
// row or state.
class MaskPropertiesWidget : public ZvObjectWidget
{
    Q_OBJECT
public:
    MaskPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);

    void updateControls();
    void setActiveMaskElement(QSharedPointer<ZvObjectElementMaskPoly> polygon);
    QSharedPointer<ZvObjectElementMaskPoly> activeMaskElement() const { return m_polygon; }

signals:
    void signalEyedropperMode(bool on);

public slots:
    void updateValues();
    void setSampledColor(QColor unprocessed, QColor displayed);
    void slotPropertyEdited();
    void slotCopyMask();
    void slotReuseMask();
    void slotEyedropperToggled(bool on);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    // Selects the direction for copyMask, so that the three copy buttons can share one routine.
    // The order matches the declarations of the reuse boxes and copy buttons below.
    enum Dimension { Columns, Rows, States };
    void copyMask(Dimension dimension);
    void pushReuse(const QSharedPointer<ZvObjectElementMaskPoly> &before, const QString &text);

    bool m_updating = false;
    // Shared with the caller of setActiveMaskElement, and null until it has been called with a
    // polygon.
    QSharedPointer<ZvObjectElementMaskPoly> m_polygon;
    StepHeader m_header;
    Eyedropper m_eyedropper;
    FieldTable<RdvConfigObjectMasks, ZvObjectMasks, MasksProperty> m_fields;
    QSpinBox *m_feather = nullptr;
    ZvColorButton *m_color = nullptr;
    QGroupBox *m_borderGroup = nullptr;
    QCheckBox *m_top = nullptr;
    QCheckBox *m_left = nullptr;
    QCheckBox *m_right = nullptr;
    QCheckBox *m_bottom = nullptr;
    QGroupBox *m_polygonGroup = nullptr;
    QCheckBox *m_reuseColumns = nullptr;
    QCheckBox *m_reuseRows = nullptr;
    QCheckBox *m_reuseStates = nullptr;
    QPushButton *m_copyColumns = nullptr;
    QPushButton *m_copyRows = nullptr;
    QPushButton *m_copyStates = nullptr;
};
