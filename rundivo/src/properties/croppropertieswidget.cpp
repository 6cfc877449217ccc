#include "properties/croppropertieswidget.h"

#include "controller/zvobjectprojectcontroller.h"
#include "core/zvimage.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CropPropertiesWidget::CropPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_enable = new QCheckBox(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("enable"));
    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("reset"));
    m_reset->setIcon(QIcon(QStringLiteral(":/images/reset.png")));
    m_reset->setToolTip(tr("Reset Crop."));
    top->addWidget(m_enable);
    top->addStretch();
    top->addWidget(m_reset);
    layout->addLayout(top);
    layout->addSpacing(10);

    auto *cropGroup = new QGroupBox(tr("Crop"), this);
    auto *cropLayout = new QVBoxLayout(cropGroup);
    auto *grid = new QGridLayout;
    const auto spin = [&](const QString &name, int minimum, int maximum) {
        auto *box = new QSpinBox(cropGroup);
        box->setObjectName(name);
        box->setRange(minimum, maximum);
        return box;
    };
    m_x = spin(QStringLiteral("x"), -10000, 10000);
    m_y = spin(QStringLiteral("y"), -10000, 10000);
    m_width = spin(QStringLiteral("width"), 0, 100000);
    m_height = spin(QStringLiteral("height"), 0, 100000);
    grid->addWidget(new QLabel(QStringLiteral("X:"), cropGroup), 0, 0, Qt::AlignRight);
    grid->addWidget(m_x, 0, 1);
    grid->addItem(new QSpacerItem(10, 10), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y:"), cropGroup), 0, 3, Qt::AlignRight);
    grid->addWidget(m_y, 0, 4);
    grid->addWidget(new QLabel(tr("Width:"), cropGroup), 1, 0, Qt::AlignRight);
    grid->addWidget(m_width, 1, 1);
    grid->addWidget(new QLabel(tr("Height:"), cropGroup), 1, 3, Qt::AlignRight);
    grid->addWidget(m_height, 1, 4);
    cropLayout->addLayout(grid);
    m_emptyNote = new QLabel(tr("The crop is empty and would blank every view: set its width and height, or press "
                                "Reset to crop the whole picture."),
                             cropGroup);
    m_emptyNote->setObjectName(QStringLiteral("emptyNote"));
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setStyleSheet(QStringLiteral("QLabel { color: #e05050; }"));
    m_emptyNote->hide();
    cropLayout->addWidget(m_emptyNote);
    cropLayout->addStretch();
    layout->addWidget(cropGroup);

    auto *orientationGroup = new QGroupBox(tr("Orientation"), this);
    auto *orientationRow = new QHBoxLayout(orientationGroup);
    m_orientation = new QComboBox(orientationGroup);
    m_orientation->setObjectName(QStringLiteral("orientation"));
    for (int degrees : { 0, 90, 180, 270 })
        m_orientation->addItem(QString::number(degrees), degrees);
    orientationRow->addWidget(new QLabel(tr("Rotate Images:"), orientationGroup));
    orientationRow->addWidget(m_orientation);
    orientationRow->addWidget(new QLabel(QStringLiteral("\u00B0"), orientationGroup));
    orientationRow->addStretch();
    layout->addWidget(orientationGroup);
    layout->addSpacing(10);

    auto *backgroundGroup = new QGroupBox(tr("Background"), this);
    auto *backgroundRow = new QHBoxLayout(backgroundGroup);
    m_color = new ZvColorButton;
    m_color->setParent(backgroundGroup);
    m_color->setObjectName(QStringLiteral("color"));
    // The background is painted opaque: the colour dialog offers no alpha.
    m_color->setUseAlpha(false);
    m_eyedropperButton = new QPushButton(backgroundGroup);
    m_eyedropperButton->setObjectName(QStringLiteral("eyedropper"));
    m_eyedropperButton->setIcon(QIcon(QStringLiteral(":/images/eyedropper.png")));
    m_eyedropperButton->setToolTip(tr("Pick a background color from the image."));
    m_eyedropperButton->setCheckable(true);
    m_eyedropperButton->setDefault(false);
    m_eyedropperButton->setAutoDefault(false);
    m_eyedropperButton->setStyleSheet(
        QStringLiteral("QPushButton:checked { background:#3B4533; border:1px solid #73b233; border-radius: 2px; }"));
    m_transparent = new QCheckBox(tr("transparent"), backgroundGroup);
    m_transparent->setObjectName(QStringLiteral("transparent"));
    backgroundRow->addWidget(new QLabel(tr("Color:"), backgroundGroup));
    backgroundRow->addWidget(m_color);
    backgroundRow->addWidget(m_eyedropperButton);
    backgroundRow->addSpacing(10);
    backgroundRow->addWidget(m_transparent);
    backgroundRow->addStretch();
    layout->addWidget(backgroundGroup);
    layout->addStretch();

    connect(m_enable, &QCheckBox::stateChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_reset, &QPushButton::pressed, this, &CropPropertiesWidget::slotResetCrop);
    for (QSpinBox *box : { m_x, m_y, m_width, m_height })
        connect(box, &QSpinBox::valueChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_orientation, &QComboBox::currentIndexChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_color, &ZvColorButton::signalColorChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_transparent, &QCheckBox::stateChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_eyedropperButton, &QPushButton::toggled, this, &CropPropertiesWidget::slotEyedropperToggled);

    updateValues();
    if (const ZvObjectProjectSPtr current = project())
        connect(current.data(), &ZvObjectProject::cropChanged, this, &CropPropertiesWidget::updateValues);
}

void CropPropertiesWidget::addUndoPropertyEdited(bool reset)
{
    const ZvObjectProjectSPtr current = project();
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (m_updating || !current || !owner)
        return;
    const RdvConfigObjectCrop *stored = current->config->imageProcessing->crop;
    auto *record = new ZvObjectCrop(current);
    record->enable = m_enable->isChecked();
    record->x = m_x->value();
    record->y = m_y->value();
    record->width = m_width->value();
    record->height = m_height->value();
    record->orientation = m_orientation->currentData().toInt();
    record->backgroundColor = m_color->color();
    record->backgroundTransparent = m_transparent->isChecked();

    bool sizedOnEnable = false;
    if (record->enable && !stored->enable() && (record->width < 1 || record->height < 1)) {
        // A crop never sized yet starts as the whole picture: an empty one would blank every view.
        const QSize size = pictureSize();
        sizedOnEnable = size.isValid();
        if (sizedOnEnable) {
            record->x = 0;
            record->y = 0;
            record->width = size.width();
            record->height = size.height();
        }
    }

    QString text;
    CropProperty code = CropNone;
    if (reset) {
        text = tr("Reset Crop");
        code = CropReset;
    } else {
        if (stored->enable() != record->enable) {
            text = record->enable ? tr("Enable Crop") : tr("Disable Crop");
            code = CropEnable;
        }
        if (stored->xpos() != record->x) {
            text = tr("Modify Crop X Position");
            code = CropX;
        }
        if (stored->ypos() != record->y) {
            text = tr("Modify Crop Y Position");
            code = CropY;
        }
        if (stored->width() != record->width) {
            text = tr("Modify Crop Width");
            code = CropWidth;
        }
        if (stored->height() != record->height) {
            text = tr("Modify Crop Height");
            code = CropHeight;
        }
        if (stored->orientation() != record->orientation) {
            text = tr("Modify Image Orientation");
            code = CropOrientation;
        }
        if (stored->bgColor() != record->backgroundColor) {
            text = tr("Modify Crop Background Color");
            code = CropBackgroundColor;
        }
        if (stored->bgTransparent() != record->backgroundTransparent) {
            text = tr("Modify Crop Background Transparency");
            code = CropBackgroundTransparent;
        }
    }
    if (sizedOnEnable) {
        // One step: switching on, with the size it starts from.
        text = tr("Enable Crop");
        code = CropEnable;
    }
    if (code == CropNone) {
        delete record;
        return;
    }
    owner->slotModifyCropObject(text, record, code);
}

void CropPropertiesWidget::slotPropertyEdited() { addUndoPropertyEdited(false); }

void CropPropertiesWidget::slotResetCrop()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    const QSize size = pictureSize();
    if (!size.isValid())
        return;
    m_updating = true;
    m_x->setValue(0);
    m_y->setValue(0);
    m_width->setValue(size.width());
    m_height->setValue(size.height());
    m_updating = false;
    addUndoPropertyEdited(true);
}

QSize CropPropertiesWidget::pictureSize() const
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return {};
    // Before the viewer has shown an image, the first image's size recorded by its thumbnail.
    QSize size;
    if (const QSharedPointer<ZvImage> shown = current->currentImage)
        size = QSize(shown->width(), shown->height());
    else if (const ZvObjectImageSPtr first = current->image(0))
        size = first->recordedSize();
    return size.width() > 0 && size.height() > 0 ? size : QSize();
}

void CropPropertiesWidget::setSampledColor(QColor, QColor second)
{
    if (!m_eyedropper || second == m_color->color())
        return;
    m_color->setColor(second, false);
    addUndoPropertyEdited(false);
}

void CropPropertiesWidget::slotEyedropperToggled(bool on)
{
    m_eyedropper = on;
    emit signalEyedropperMode(on);
}

void CropPropertiesWidget::hideEvent(QHideEvent *event)
{
    if (m_eyedropper) {
        m_eyedropper = false;
        const QSignalBlocker blocker(m_eyedropperButton);
        m_eyedropperButton->setChecked(false);
        emit signalEyedropperMode(false);
    }
    ZvObjectWidget::hideEvent(event);
}

void CropPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    const RdvConfigObjectCrop *crop = current->config->imageProcessing->crop;
    m_updating = true;
    m_enable->setChecked(crop->enable());
    m_x->setValue(crop->xpos());
    m_y->setValue(crop->ypos());
    m_width->setValue(crop->width());
    m_height->setValue(crop->height());
    m_orientation->setCurrentIndex(m_orientation->findData(crop->orientation()));
    m_color->setColor(crop->bgColor(), false);
    m_transparent->setChecked(crop->bgTransparent());
    updateControls();
    m_updating = false;
}

void CropPropertiesWidget::updateControls()
{
    const bool on = m_enable->isChecked();
    for (QWidget *field : { static_cast<QWidget *>(m_reset), static_cast<QWidget *>(m_x), static_cast<QWidget *>(m_y),
                            static_cast<QWidget *>(m_width), static_cast<QWidget *>(m_height),
                            static_cast<QWidget *>(m_orientation), static_cast<QWidget *>(m_color),
                            static_cast<QWidget *>(m_transparent), static_cast<QWidget *>(m_eyedropperButton) })
        field->setEnabled(on);
    m_emptyNote->setVisible(on && (m_width->value() < 1 || m_height->value() < 1));
}
