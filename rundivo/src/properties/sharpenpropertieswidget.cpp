/*
 * Builds the panel for a project's sharpen settings and turns user changes into edits for the
 * controller. Each number has a box with one decimal and a slider that counts tenths; a change in
 * either sets the other and ends in slotPropertyEdited, which compares the fields with the stored
 * config through m_fields and sends one edit if they differ. In the other direction the project's
 * sharpenChanged signal runs updateValues, which shows the stored values. updateValues and
 * slotResetSharpen set m_updating while they write, so that their writes are not taken for edits.
 */
#include "properties/sharpenpropertieswidget.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "project/model/zvobjectproject.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Written into the boxes by slotResetSharpen. The boxes keep one decimal, so a default with more
// decimals would be rounded before it is stored.
constexpr double defaultAmount = 60.0;
constexpr double defaultRadius = 1.2;
constexpr double defaultThreshold = 0.0;

// Equal up to the precision of the stored text; a value and 0 only when both are 0.
bool sameValue(double a, double b) { return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b)); }

} // namespace

SharpenPropertiesWidget::SharpenPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    auto *layout = new QVBoxLayout(this);
    m_header.build(this, layout, tr("Enable"), tr("Reset Sharpen Parameters."));
    layout->addSpacing(10);

    auto *grid = new QGridLayout;
    // Hands both widgets back through references to the member pointers. sliderMax must be ten
    // times boxMax, as in 2000 for an amount up to 200: a shorter slider would clamp the position,
    // and sliderToBox would write the clamped value back into the box.
    const auto addRow = [&](int row, const QString &label, const QString &name, int sliderMax, double boxMax,
                            const QString &unit, QSlider *&slider, QDoubleSpinBox *&box) {
        grid->addWidget(new QLabel(label, this), row, 0, Qt::AlignRight);
        slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(name + QStringLiteral("Slider"));
        slider->setRange(0, sliderMax);
        slider->setFixedWidth(150);
        // Without tracking the slider reports its value when the handle is released, so a drag
        // gives one edit and not one per step.
        slider->setTracking(false);
        grid->addWidget(slider, row, 1, Qt::AlignLeft);
        box = new QDoubleSpinBox(this);
        box->setObjectName(name);
        box->setFixedWidth(50);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setDecimals(1);
        box->setRange(0, boxMax);
        grid->addWidget(box, row, 2);
        grid->addWidget(new QLabel(unit, this), row, 3);
    };
    addRow(0, tr("Amount:"), QStringLiteral("amount"), 2000, 200, tr("%"), m_amountSlider, m_amount);
    addRow(1, tr("Radius:"), QStringLiteral("radius"), 50, 5, tr("pixels"), m_radiusSlider, m_radius);
    addRow(2, tr("Threshold:"), QStringLiteral("threshold"), 2550, 255, tr("levels"), m_thresholdSlider, m_threshold);
    grid->setColumnStretch(4, 10);
    layout->addLayout(grid);
    layout->addStretch();

    // These values go in before the signals are connected, so none of the calls reaches a slot. A
    // stored radius of 1.2 puts the slider at 12.
    if (const ZvObjectProjectSPtr current = project()) {
        const RdvConfigObjectSharpen *sharpen = current->config->imageProcessing->sharpen;
        m_amountSlider->setValue(qRound(sharpen->amount() * 10));
        m_radiusSlider->setValue(qRound(sharpen->radius() * 10));
        m_thresholdSlider->setValue(qRound(sharpen->threshold() * 10));
        m_amount->setValue(sharpen->amount());
        m_radius->setValue(sharpen->radius());
        m_threshold->setValue(sharpen->threshold());
    }

    // The reset button stays enabled while the step is off.
    m_header.setSwitched({ m_amountSlider, m_radiusSlider, m_thresholdSlider, m_amount, m_radius, m_threshold });
    // In the order of comparison: the last field that differs names the edit.
    m_fields.bindSwitch(SharpenEnable, tr("Enable Sharpen"), tr("Disable Sharpen"), m_header.enable(),
                        &ZvObjectSharpen::enable, &RdvConfigObjectSharpen::enable);
    m_fields.bind(SharpenAmount, tr("Modify Sharpen Amount"), m_amount, &ZvObjectSharpen::amount,
                  &RdvConfigObjectSharpen::amount, sameValue);
    m_fields.bind(SharpenRadius, tr("Modify Sharpen Radius"), m_radius, &ZvObjectSharpen::radius,
                  &RdvConfigObjectSharpen::radius, sameValue);
    m_fields.bind(SharpenThreshold, tr("Modify Sharpen Threshold"), m_threshold, &ZvObjectSharpen::threshold,
                  &RdvConfigObjectSharpen::threshold, sameValue);

    connect(m_header.enable(), &QCheckBox::stateChanged, this, [this] { slotPropertyEdited(false); });
    connect(m_header.reset(), &QPushButton::pressed, this, &SharpenPropertiesWidget::slotResetSharpen);
    connect(m_amount, &QDoubleSpinBox::valueChanged, this, &SharpenPropertiesWidget::slotAmountChangeSlider);
    connect(m_amountSlider, &QSlider::valueChanged, this, &SharpenPropertiesWidget::slotAmountChangeSpinBox);
    connect(m_radius, &QDoubleSpinBox::valueChanged, this, &SharpenPropertiesWidget::slotRadiusChangeSlider);
    connect(m_radiusSlider, &QSlider::valueChanged, this, &SharpenPropertiesWidget::slotRadiusChangeSpinBox);
    connect(m_threshold, &QDoubleSpinBox::valueChanged, this, &SharpenPropertiesWidget::slotThresholdChangeSlider);
    connect(m_thresholdSlider, &QSlider::valueChanged, this, &SharpenPropertiesWidget::slotThresholdChangeSpinBox);
    updateValues();
    if (const ZvObjectProjectSPtr current = project())
        connect(current.data(), &ZvObjectProject::sharpenChanged, this, &SharpenPropertiesWidget::updateValues);
}

// A value typed into the box is committed by way of the slider: 62.5 moves it to 625, and its
// valueChanged runs sliderToBox and there slotPropertyEdited. If the slider began the change, it
// already stands at the rounded tenth, so setValue emits nothing and the loop ends.
void SharpenPropertiesWidget::boxToSlider(QDoubleSpinBox *, QSlider *slider, double value)
{
    if (slider->value() != int(value * 10))
        slider->setValue(qRound(value * 10));
}

void SharpenPropertiesWidget::sliderToBox(QSlider *, QDoubleSpinBox *box, int value)
{
    if (box->value() != value / 10.0)
        box->setValue(value / 10.0);
    // Runs even if the box already had the value, because an edit typed into the box arrives here
    // with both in step.
    slotPropertyEdited(false);
}

void SharpenPropertiesWidget::slotAmountChangeSlider(double value) { boxToSlider(m_amount, m_amountSlider, value); }

void SharpenPropertiesWidget::slotAmountChangeSpinBox(int value) { sliderToBox(m_amountSlider, m_amount, value); }

void SharpenPropertiesWidget::slotThresholdChangeSlider(double value)
{
    boxToSlider(m_threshold, m_thresholdSlider, value);
}

void SharpenPropertiesWidget::slotThresholdChangeSpinBox(int value)
{
    sliderToBox(m_thresholdSlider, m_threshold, value);
}

void SharpenPropertiesWidget::slotRadiusChangeSlider(double value) { boxToSlider(m_radius, m_radiusSlider, value); }

void SharpenPropertiesWidget::slotRadiusChangeSpinBox(int value) { sliderToBox(m_radiusSlider, m_radius, value); }

void SharpenPropertiesWidget::slotPropertyEdited(bool reset)
{
    const ZvObjectProjectSPtr current = project();
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (!current || !owner || m_updating)
        return;
    const RdvConfigObjectSharpen *stored = current->config->imageProcessing->sharpen;
    // If the comparison yields no edit, the unique_ptr deletes the record on return. Otherwise
    // release gives up ownership as the pointer goes to the controller, so the record must not be
    // used here after that call.
    auto record = std::make_unique<ZvObjectSharpen>(current);
    const auto edit = m_fields.compare(*stored, *record, { reset ? SharpenReset : SharpenNone, tr("Reset Sharpen") });
    if (!edit)
        return;
    owner->slotModifySharpen(edit.text, record.release(), edit.code);
}

void SharpenPropertiesWidget::slotResetSharpen()
{
    // Each setValue below runs the slots down to slotPropertyEdited, where the flag stops it. The
    // flag must be cleared before the final call, which then sends the three changes together as
    // one edit.
    m_updating = true;
    m_amount->setValue(defaultAmount);
    m_radius->setValue(defaultRadius);
    m_threshold->setValue(defaultThreshold);
    m_updating = false;
    slotPropertyEdited(true);
}

void SharpenPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    const RdvConfigObjectSharpen *sharpen = current->config->imageProcessing->sharpen;
    m_updating = true;
    // The table is bound to the boxes and not to the sliders, which follow through valueChanged.
    // updateControls comes afterwards because it reads the check box.
    m_fields.show(*sharpen);
    updateControls();
    m_updating = false;
}

void SharpenPropertiesWidget::updateControls() { m_header.updateSwitched(); }
