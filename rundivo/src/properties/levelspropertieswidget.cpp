/*
 * Edits the levels and white balance of the project's image processing. The widgets hold the
 * values being edited, and m_fields ties them to the stored settings: show() fills the widgets,
 * and compare() fills a new record and picks the code and text of the edit. Check box, text field,
 * eyedropper and reset edits go to slotPropertyEdited directly, while histogram, slider and spin
 * box changes just raise m_pending, which slotTimer turns into an edit. When the project reports
 * levelsChanged, updateValues shows the stored state again, with m_updating set so that filling
 * the widgets does not count as an edit.
 */
#include "properties/levelspropertieswidget.h"

#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/model/zvobjectproject.h"
#include "properties/histogramwidget.h"
#include "properties/resetslider.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Temperature and tint of the stored neutral colour.
std::pair<float, float> storedTempTint(const RdvConfigObjectLevels *levels)
{
    float temperature = 0;
    float tint = 0;
    // The temperature and tint come back through the two arguments. The stored colour has no alpha
    // to pass, so 0 stands in for it.
    ZvColor(levels->neutralColorRed(), levels->neutralColorGreen(), levels->neutralColorBlue(), 0)
        .toTempTint(temperature, tint);
    return { temperature, tint };
}

// Gamma is compared in hundredths because its field shows two decimals. A stored 1.234 is shown as
// 1.23, and both give 123, so leaving the field untouched makes no edit.
int hundredths(double value) { return int(std::lround(value * 100)); }

QLineEdit *levelField(QWidget *parent, const QString &name, QValidator *validator)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFixedWidth(40);
    field->setAlignment(Qt::AlignCenter);
    field->setValidator(validator);
    return field;
}

} // namespace

LevelsPropertiesWidget::LevelsPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
    , m_timer(this)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    m_header.build(this, layout, tr("Enable"), tr("Reset Levels."));

    m_histogram = new HistogramWidget(controller, this);
    m_histogram->setObjectName(QStringLiteral("histogram"));
    m_histogram->setFixedHeight(140);
    m_histogram->setMinimumWidth(100);
    m_histogram->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_histogram);

    auto *levelsRow = new QHBoxLayout;
    // One validator serves both the black and the white field. QLineEdit emits editingFinished
    // only for text its validator accepts, so slotPropertyEdited is not reached with an empty or
    // out-of-range field.
    auto *levelValidator = new QIntValidator(0, 255, this);
    auto *gammaValidator = new QDoubleValidator(0, 10, 2, this);
    gammaValidator->setNotation(QDoubleValidator::StandardNotation);
    m_black = levelField(this, QStringLiteral("blackPoint"), levelValidator);
    m_gamma = levelField(this, QStringLiteral("gamma"), gammaValidator);
    m_white = levelField(this, QStringLiteral("whitePoint"), levelValidator);
    levelsRow->addWidget(m_black);
    levelsRow->addStretch();
    levelsRow->addWidget(m_gamma);
    levelsRow->addStretch();
    levelsRow->addWidget(m_white);
    layout->addLayout(levelsRow);
    layout->addSpacing(10);

    auto *balance = new QGroupBox(tr("White Balance"), this);
    auto *balanceRow = new QHBoxLayout(balance);
    auto *rows = new QGridLayout;
    auto *temperatureLabel = new QLabel(tr("Temp:"), balance);
    auto *tintLabel = new QLabel(tr("Tint:"), balance);
    const int labelWidth = std::max(temperatureLabel->sizeHint().width(), tintLabel->sizeHint().width());
    temperatureLabel->setFixedWidth(labelWidth);
    tintLabel->setFixedWidth(labelWidth);
    const auto slider = [&](const QString &name, const QString &gradient) {
        auto *made = new ResetSlider(Qt::Horizontal, balance);
        made->setObjectName(name);
        made->setFixedHeight(30);
        // The sliders and spin boxes share this range, which stands for -0.5 to 0.5 in the record,
        // at 200 positions per unit.
        made->setRange(-100, 100);
        // With tracking on, valueChanged arrives during a drag, so the number beside the slider
        // follows the handle.
        made->setTracking(true);
        made->setStyleSheet(QStringLiteral("QSlider::groove:horizontal {height:3px; padding: 0px -8px; margin: 0px "
                                           "8px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, %1);}"
                                           "QSlider::handle:horizontal {image: url(:/images/whitepoint.png); "
                                           "margin: 0px 0 -17px 0;}")
                                .arg(gradient));
        return made;
    };
    const auto spin = [&](const QString &name) {
        auto *made = new QSpinBox(balance);
        made->setObjectName(name);
        made->setFixedWidth(40);
        made->setButtonSymbols(QAbstractSpinBox::NoButtons);
        made->setRange(-100, 100);
        return made;
    };
    m_temperatureSlider = slider(QStringLiteral("temperatureSlider"), QStringLiteral("stop:0 #5351b0, stop:1 #c8c600"));
    m_temperatureSlider->setMinimumWidth(100);
    m_tintSlider = slider(QStringLiteral("tintSlider"), QStringLiteral("stop:0 #a5589e, stop:1 #5aa058"));
    m_temperature = spin(QStringLiteral("temperature"));
    m_tint = spin(QStringLiteral("tint"));
    rows->addWidget(temperatureLabel, 0, 0);
    rows->addWidget(m_temperatureSlider, 0, 1);
    rows->addWidget(m_temperature, 0, 2);
    rows->addWidget(tintLabel, 1, 0);
    rows->addWidget(m_tintSlider, 1, 1);
    rows->addWidget(m_tint, 1, 2);
    balanceRow->addLayout(rows);
    balanceRow->addSpacing(2);
    balanceRow->addWidget(m_eyedropper.build(balance, tr("Pick a neutral color from the image.")));
    layout->addWidget(balance);
    layout->addStretch();

    m_header.setSwitched({ m_header.reset(), m_histogram, m_black, m_gamma, m_white, m_temperatureSlider, m_tintSlider,
                           m_temperature, m_tint, m_eyedropper.button() });
    // The field table refers to the widgets, so they must exist by now, and it must be filled
    // before updateValues shows anything through it.
    addFields();

    // The lambda drops the state that the signal carries. Connected directly, a ticked box (state
    // 2) would turn into reset = true.
    connect(m_header.enable(), &QCheckBox::stateChanged, this, [this] { slotPropertyEdited(false); });
    connect(m_header.reset(), &QPushButton::pressed, this, &LevelsPropertiesWidget::slotResetLevels);
    connect(m_histogram, &HistogramWidget::signalLevelsChanged, this, &LevelsPropertiesWidget::slotHistogramChanged);
    if (const ZvObjectProjectSPtr current = project())
        connect(current.data(), &ZvObjectProject::currentImageChanged, m_histogram, &HistogramWidget::setImage);
    for (QLineEdit *field : { m_black, m_gamma, m_white })
        connect(field, &QLineEdit::editingFinished, this, [this] { slotPropertyEdited(false); });
    // The link runs one way, from slider to spin box. A number typed into a spin box leaves its
    // slider where it is until updateValues moves it.
    connect(m_temperatureSlider, &QSlider::valueChanged, m_temperature, &QSpinBox::setValue);
    connect(m_tintSlider, &QSlider::valueChanged, m_tint, &QSpinBox::setValue);
    connect(m_temperature, &QSpinBox::valueChanged, this, &LevelsPropertiesWidget::slotTempTintChanged);
    connect(m_tint, &QSpinBox::valueChanged, this, &LevelsPropertiesWidget::slotTempTintChanged);
    connect(m_eyedropper.button(), &QPushButton::toggled, this, &LevelsPropertiesWidget::slotEyedropperToggled);
    connect(&m_timer, &QTimer::timeout, this, &LevelsPropertiesWidget::slotTimer);
    if (const ZvObjectProjectSPtr current = project())
        connect(current.data(), &ZvObjectProject::levelsChanged, this, &LevelsPropertiesWidget::updateValues);

    m_pending = false;
    // The timer repeats for as long as the panel lives, and a tick without m_pending returns at
    // once. updateValues may raise the flag by moving the sliders; the next tick then compares
    // again and makes no edit if nothing differs.
    m_timer.start(200);
    updateValues();
}

// The base class deletes the child widgets after this class's members are gone. findChildren
// searches the whole tree, so the sliders and spin boxes inside the group box are disconnected
// too.
LevelsPropertiesWidget::~LevelsPropertiesWidget()
{
    // Destroying a focused field ends its editing: that must not reach this half-destroyed panel.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

void LevelsPropertiesWidget::addFields()
{
    using Levels = RdvConfigObjectLevels;
    using Record = ZvObjectLevels;
    // In the order of comparison: the last field that differs names the edit.
    m_fields.bindSwitch(LevelsEnable, tr("Enable Levels"), tr("Disable Levels"), m_header.enable(), &Record::enable,
                        &Levels::enable);
    // The three functions tell whether the stored value differs from the record, read the widget
    // into the record, and show the stored value in the widget.
    m_fields.add(
        LevelsBlackPoint, tr("Modify Levels Black Point"),
        [](const Levels &stored, const Record &record) { return stored.blackPoint() != record.blackPoint; },
        [this](Record &record) { record.blackPoint = m_black->text().toInt(); },
        [this](const Levels &stored) { m_black->setText(QString::number(stored.blackPoint())); });
    m_fields.add(
        LevelsGamma, tr("Modify Levels Gamma"),
        [](const Levels &stored, const Record &record) {
            return hundredths(stored.gamma()) != hundredths(record.gamma);
        },
        [this](Record &record) { record.gamma = m_gamma->text().toDouble(); },
        [this](const Levels &stored) { m_gamma->setText(QString::number(double(stored.gamma()), 'f', 2)); });
    m_fields.add(
        LevelsWhitePoint, tr("Modify Levels White Point"),
        [](const Levels &stored, const Record &record) { return stored.whitePoint() != record.whitePoint; },
        [this](Record &record) { record.whitePoint = m_white->text().toInt(); },
        [this](const Levels &stored) { m_white->setText(QString::number(stored.whitePoint())); });
    // Black and white keep 10 levels apart: the field shows the stored value again.
    m_fields.setRefuses(LevelsBlackPoint,
                        [](const Record &record) { return record.blackPoint > record.whitePoint - 10; });
    // With black at 100, a white point of 109 is refused and 110 is accepted. The check on black
    // mirrors this: with white at 200, 190 passes and 191 does not.
    m_fields.setRefuses(LevelsWhitePoint,
                        [](const Record &record) { return record.whitePoint < record.blackPoint + 10; });

    // Temperature and tint are not stored: they come from the stored neutral colour.
    const auto temperatureDiffers = [](const Levels &stored, const Record &record) {
        // Compared as slider positions, because the neutral colour rarely converts to an exact
        // step: a stored 0.2512 and an edited 0.25 are both position 50 and count as equal.
        return sliderPosition(storedTempTint(&stored).first) != sliderPosition(float(record.temperature));
    };
    const auto tintDiffers = [](const Levels &stored, const Record &record) {
        return sliderPosition(storedTempTint(&stored).second) != sliderPosition(float(record.tint));
    };
    // Reading and showing use different widgets: the record takes the spin box value, while the
    // stored value goes to the slider, which passes it on to the spin box.
    m_fields.add(
        LevelsTemperature, tr("Modify Temperature"), temperatureDiffers,
        [this](Record &record) { record.temperature = m_temperature->value() / 200.0; },
        [this](const Levels &stored) { m_temperatureSlider->setValue(sliderPosition(storedTempTint(&stored).first)); });
    m_fields.add(
        LevelsTint, tr("Modify Tint"), tintDiffers, [this](Record &record) { record.tint = m_tint->value() / 200.0; },
        [this](const Levels &stored) { m_tintSlider->setValue(sliderPosition(storedTempTint(&stored).second)); });
    // Both in one edit: a picked neutral colour.
    m_fields.add(LevelsNeutralColor, tr("Pick Neutral Color"),
                 [temperatureDiffers, tintDiffers](const Levels &stored, const Record &record) {
                     // This entry only compares; it has no widget of its own to read or show. It
                     // comes last, so it names the edit when temperature and tint both differ, and
                     // a change to one of them keeps that one's name.
                     return temperatureDiffers(stored, record) && tintDiffers(stored, record);
                 });
}

int LevelsPropertiesWidget::sliderPosition(float value)
{
    // An infinity cannot be rounded to an integer. Either sign ends up at the upper end of the
    // range.
    if (std::isinf(value))
        return 100;
    // The inverse of the division by 200 in addFields: 0.25 becomes 50, and 50 / 200.0 is 0.25
    // again.
    return int(std::lround(double(value) * 200));
}

void LevelsPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    // The check box emits stateChanged when the stored value is put into it. The flag makes
    // slotPropertyEdited ignore that, and has to stay set until all the widgets are filled.
    m_updating = true;
    m_fields.show(*current->config->imageProcessing->levels);
    updateControls();
    m_updating = false;
}

void LevelsPropertiesWidget::updateControls()
{
    m_header.updateSwitched();
    m_histogram->update();
}

void LevelsPropertiesWidget::setSampledColor(QColor unprocessed, QColor)
{
    // Samples that arrive while the eyedropper is off are dropped. The conversion below uses the
    // unprocessed colour alone.
    if (!m_eyedropper.isOn())
        return;
    float temperature = 0;
    float tint = 0;
    ZvColor(float(unprocessed.redF()), float(unprocessed.greenF()), float(unprocessed.blueF()),
            float(unprocessed.alphaF()))
        .toTempTint(temperature, tint);
    const int temperaturePosition = sliderPosition(temperature);
    const int tintPosition = sliderPosition(tint);
    if (m_temperatureSlider->value() == temperaturePosition && m_tintSlider->value() == tintPosition)
        return;
    // Both spin boxes are set before the one comparison that follows, so a pick that moves both
    // becomes a single edit. A position beyond 100 is clamped by the spin box.
    m_updating = true;
    m_temperature->setValue(temperaturePosition);
    m_tint->setValue(tintPosition);
    m_updating = false;
    slotPropertyEdited(false);
}

void LevelsPropertiesWidget::slotHistogramChanged(int blackPoint, double gamma, int whitePoint)
{
    if (!project())
        return;
    m_updating = true;
    // setText does not emit editingFinished, so this slot alone makes no edit. A drag may call it
    // many times between two ticks, and the tick compares just the latest texts.
    m_black->setText(QString::number(blackPoint));
    m_gamma->setText(QString::number(gamma, 'f', 2));
    m_white->setText(QString::number(whitePoint));
    m_updating = false;
    m_pending = true;
}

void LevelsPropertiesWidget::slotPropertyEdited(bool reset)
{
    const ZvObjectProjectSPtr current = project();
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (!current || !owner || m_updating)
        return;
    const RdvConfigObjectLevels *stored = current->config->imageProcessing->levels;
    // The record belongs to this function until release() passes it to the controller. If nothing
    // differs, the early return frees it.
    auto record = std::make_unique<ZvObjectLevels>(current);
    // A reset supplies its own code and text, since it can change several fields at once and none
    // of them alone would describe it.
    const auto edit = m_fields.compare(*stored, *record, { reset ? LevelsReset : LevelsNone, tr("Reset Levels") });
    if (!edit)
        return;
    owner->slotModifyLevels(edit.text, record.release(), edit.code);
}

void LevelsPropertiesWidget::slotResetLevels()
{
    // The neutral values are put in first and compared once afterwards, so the reset is one edit.
    // The enable box is left as it is, and if the fields were already neutral nothing is sent.
    m_updating = true;
    m_black->setText(QStringLiteral("0"));
    m_gamma->setText(QStringLiteral("1.00"));
    m_white->setText(QStringLiteral("255"));
    m_temperature->setValue(0);
    m_tint->setValue(0);
    m_updating = false;
    slotPropertyEdited(true);
}

void LevelsPropertiesWidget::slotEyedropperToggled(bool on)
{
    m_eyedropper.setOn(on);
    emit signalEyedropperMode(on);
}

void LevelsPropertiesWidget::slotTempTintChanged() { m_pending = true; }

void LevelsPropertiesWidget::slotTimer()
{
    if (!m_pending)
        return;
    slotPropertyEdited(false);
    // Cleared after the edit, not before: if updateValues runs within that call and moves a
    // slider, the flag it raises is dropped and causes no further comparison.
    m_pending = false;
}

void LevelsPropertiesWidget::hideEvent(QHideEvent *event)
{
    // A hidden panel must not keep the eyedropper going. The signal is sent only if end() returns
    // true.
    if (m_eyedropper.end())
        emit signalEyedropperMode(false);
    ZvObjectWidget::hideEvent(event);
}
