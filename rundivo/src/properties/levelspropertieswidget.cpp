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

namespace {

// Temperature and tint of the stored neutral colour.
void storedTempTint(const RdvConfigObjectLevels *levels, float &temperature, float &tint)
{
    temperature = 0;
    tint = 0;
    ZvColor(levels->neutralColorRed(), levels->neutralColorGreen(), levels->neutralColorBlue(), 0)
        .toTempTint(temperature, tint);
}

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
    auto *top = new QHBoxLayout;
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("enable"));
    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("reset"));
    m_reset->setIcon(QIcon(QStringLiteral(":/images/reset.png")));
    m_reset->setToolTip(tr("Reset Levels."));
    top->addWidget(m_enable);
    top->addStretch();
    top->addWidget(m_reset);
    layout->addLayout(top);

    m_histogram = new HistogramWidget(controller, this);
    m_histogram->setObjectName(QStringLiteral("histogram"));
    m_histogram->setFixedHeight(140);
    m_histogram->setMinimumWidth(100);
    m_histogram->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_histogram);

    auto *levelsRow = new QHBoxLayout;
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
        made->setRange(-100, 100);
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
    m_eyedropperButton = new QPushButton(balance);
    m_eyedropperButton->setObjectName(QStringLiteral("eyedropper"));
    m_eyedropperButton->setIcon(QIcon(QStringLiteral(":/images/eyedropper.png")));
    m_eyedropperButton->setToolTip(tr("Pick a neutral color from the image."));
    m_eyedropperButton->setCheckable(true);
    m_eyedropperButton->setDefault(false);
    m_eyedropperButton->setAutoDefault(false);
    m_eyedropperButton->setStyleSheet(
        QStringLiteral("QPushButton:checked { background:#3B4533; border:1px solid #73b233; border-radius: 2px; }"));
    balanceRow->addWidget(m_eyedropperButton);
    layout->addWidget(balance);
    layout->addStretch();

    connect(m_enable, &QCheckBox::stateChanged, this, [this] { slotPropertyEdited(false); });
    connect(m_reset, &QPushButton::pressed, this, &LevelsPropertiesWidget::slotResetLevels);
    connect(m_histogram, &HistogramWidget::signalLevelsChanged, this, &LevelsPropertiesWidget::slotHistogramChanged);
    if (const ZvObjectProjectSPtr current = project())
        connect(current.data(), &ZvObjectProject::currentImageChanged, m_histogram, &HistogramWidget::setImage);
    for (QLineEdit *field : { m_black, m_gamma, m_white })
        connect(field, &QLineEdit::editingFinished, this, [this] { slotPropertyEdited(false); });
    connect(m_temperatureSlider, &QSlider::valueChanged, m_temperature, &QSpinBox::setValue);
    connect(m_tintSlider, &QSlider::valueChanged, m_tint, &QSpinBox::setValue);
    connect(m_temperature, &QSpinBox::valueChanged, this, &LevelsPropertiesWidget::slotTempTintChanged);
    connect(m_tint, &QSpinBox::valueChanged, this, &LevelsPropertiesWidget::slotTempTintChanged);
    connect(m_eyedropperButton, &QPushButton::toggled, this, &LevelsPropertiesWidget::slotEyedropperToggled);
    connect(&m_timer, &QTimer::timeout, this, &LevelsPropertiesWidget::slotTimer);
    if (const ZvObjectProjectSPtr current = project())
        connect(current.data(), &ZvObjectProject::levelsChanged, this, &LevelsPropertiesWidget::updateValues);

    m_pending = false;
    m_timer.start(200);
    updateValues();
}

LevelsPropertiesWidget::~LevelsPropertiesWidget()
{
    // Destroying a focused field ends its editing: that must not reach this half-destroyed panel.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

int LevelsPropertiesWidget::sliderPosition(float value)
{
    if (std::isinf(value))
        return 100;
    return int(std::lround(double(value) * 200));
}

void LevelsPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    const RdvConfigObjectLevels *levels = current->config->imageProcessing->levels;
    float temperature = 0;
    float tint = 0;
    storedTempTint(levels, temperature, tint);
    m_updating = true;
    m_enable->setChecked(levels->enable());
    m_black->setText(QString::number(levels->blackPoint()));
    m_gamma->setText(QString::number(double(levels->gamma()), 'f', 2));
    m_white->setText(QString::number(levels->whitePoint()));
    m_temperatureSlider->setValue(sliderPosition(temperature));
    m_tintSlider->setValue(sliderPosition(tint));
    updateControls();
    m_updating = false;
}

void LevelsPropertiesWidget::updateControls()
{
    const bool on = m_enable->isChecked();
    for (QWidget *field : { static_cast<QWidget *>(m_reset), static_cast<QWidget *>(m_histogram),
                            static_cast<QWidget *>(m_black), static_cast<QWidget *>(m_gamma),
                            static_cast<QWidget *>(m_white), static_cast<QWidget *>(m_temperatureSlider),
                            static_cast<QWidget *>(m_tintSlider), static_cast<QWidget *>(m_temperature),
                            static_cast<QWidget *>(m_tint), static_cast<QWidget *>(m_eyedropperButton) })
        field->setEnabled(on);
    m_histogram->update();
}

void LevelsPropertiesWidget::setSampledColor(QColor unprocessed, QColor)
{
    if (!m_eyedropper)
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
    auto record = std::make_unique<ZvObjectLevels>(current);
    bool ok = false;
    record->enable = m_enable->isChecked();
    record->blackPoint = m_black->text().toInt(&ok);
    if (!ok)
        record->blackPoint = 0;
    record->whitePoint = m_white->text().toInt(&ok);
    if (!ok)
        record->whitePoint = 0;
    record->gamma = m_gamma->text().toDouble(&ok);
    if (!ok)
        record->gamma = 0;
    record->temperature = m_temperature->value() / 200.0;
    record->tint = m_tint->value() / 200.0;
    float storedTemperature = 0;
    float storedTint = 0;
    storedTempTint(stored, storedTemperature, storedTint);

    QString text;
    LevelsProperty code = LevelsNone;
    if (reset) {
        text = tr("Reset Levels");
        code = LevelsReset;
    } else {
        if (stored->enable() != record->enable) {
            text = record->enable ? tr("Enable Levels") : tr("Disable Levels");
            code = LevelsEnable;
        }
        if (stored->blackPoint() != record->blackPoint) {
            // Black and white keep 10 levels apart: the field shows the stored value again.
            if (record->blackPoint > record->whitePoint - 10) {
                m_black->setText(QString::number(stored->blackPoint()));
                return;
            }
            text = tr("Modify Levels Black Point");
            code = LevelsBlackPoint;
        }
        if (hundredths(stored->gamma()) != hundredths(record->gamma)) {
            text = tr("Modify Levels Gamma");
            code = LevelsGamma;
        }
        if (stored->whitePoint() != record->whitePoint) {
            if (record->whitePoint < record->blackPoint + 10) {
                m_white->setText(QString::number(stored->whitePoint()));
                return;
            }
            text = tr("Modify Levels White Point");
            code = LevelsWhitePoint;
        }
        if (sliderPosition(storedTemperature) != sliderPosition(float(record->temperature))) {
            text = tr("Modify Temperature");
            code = LevelsTemperature;
        }
        if (sliderPosition(storedTint) != sliderPosition(float(record->tint))) {
            if (code == LevelsTemperature) {
                text = tr("Pick Neutral Color");
                code = LevelsNeutralColor;
            } else {
                text = tr("Modify Tint");
                code = LevelsTint;
            }
        }
        if (code == LevelsNone)
            return;
    }
    owner->slotModifyLevels(text, record.release(), code);
}

void LevelsPropertiesWidget::slotResetLevels()
{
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
    m_eyedropper = on;
    emit signalEyedropperMode(on);
}

void LevelsPropertiesWidget::slotTempTintChanged() { m_pending = true; }

void LevelsPropertiesWidget::slotTimer()
{
    if (!m_pending)
        return;
    slotPropertyEdited(false);
    m_pending = false;
}

void LevelsPropertiesWidget::hideEvent(QHideEvent *event)
{
    if (m_eyedropper) {
        m_eyedropper = false;
        const QSignalBlocker blocker(m_eyedropperButton);
        m_eyedropperButton->setChecked(false);
        emit signalEyedropperMode(false);
    }
    ZvObjectWidget::hideEvent(event);
}
