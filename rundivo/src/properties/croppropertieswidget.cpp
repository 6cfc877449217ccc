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

#include <memory>

CropPropertiesWidget::CropPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(this);
    m_header.build(this, layout, tr("Enable"), tr("Reset Crop."));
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
    m_eyedropper.build(backgroundGroup, tr("Pick a background color from the image."));
    m_transparent = new QCheckBox(tr("transparent"), backgroundGroup);
    m_transparent->setObjectName(QStringLiteral("transparent"));
    backgroundRow->addWidget(new QLabel(tr("Color:"), backgroundGroup));
    backgroundRow->addWidget(m_color);
    backgroundRow->addWidget(m_eyedropper.button());
    backgroundRow->addSpacing(10);
    backgroundRow->addWidget(m_transparent);
    backgroundRow->addStretch();
    layout->addWidget(backgroundGroup);
    layout->addStretch();

    m_header.setSwitched({ m_header.reset(), m_x, m_y, m_width, m_height, m_orientation, m_color, m_transparent,
                           m_eyedropper.button() });
    // In the order of comparison: the last field that differs names the edit.
    m_fields.bindSwitch(CropEnable, tr("Enable Crop"), tr("Disable Crop"), m_header.enable(), &ZvObjectCrop::enable,
                        &RdvConfigObjectCrop::enable);
    m_fields.bind(CropX, tr("Modify Crop X Position"), m_x, &ZvObjectCrop::x, &RdvConfigObjectCrop::xpos);
    m_fields.bind(CropY, tr("Modify Crop Y Position"), m_y, &ZvObjectCrop::y, &RdvConfigObjectCrop::ypos);
    m_fields.bind(CropWidth, tr("Modify Crop Width"), m_width, &ZvObjectCrop::width, &RdvConfigObjectCrop::width);
    m_fields.bind(CropHeight, tr("Modify Crop Height"), m_height, &ZvObjectCrop::height, &RdvConfigObjectCrop::height);
    m_fields.bind(CropOrientation, tr("Modify Image Orientation"), m_orientation, &ZvObjectCrop::orientation,
                  &RdvConfigObjectCrop::orientation);
    m_fields.bind(CropBackgroundColor, tr("Modify Crop Background Color"), m_color, &ZvObjectCrop::backgroundColor,
                  &RdvConfigObjectCrop::bgColor);
    m_fields.bind(CropBackgroundTransparent, tr("Modify Crop Background Transparency"), m_transparent,
                  &ZvObjectCrop::backgroundTransparent, &RdvConfigObjectCrop::bgTransparent);

    connect(m_header.enable(), &QCheckBox::stateChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_header.reset(), &QPushButton::pressed, this, &CropPropertiesWidget::slotResetCrop);
    for (QSpinBox *box : { m_x, m_y, m_width, m_height })
        connect(box, &QSpinBox::valueChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_orientation, &QComboBox::currentIndexChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_color, &ZvColorButton::signalColorChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_transparent, &QCheckBox::stateChanged, this, &CropPropertiesWidget::slotPropertyEdited);
    connect(m_eyedropper.button(), &QPushButton::toggled, this, &CropPropertiesWidget::slotEyedropperToggled);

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
    auto record = std::make_unique<ZvObjectCrop>(current);
    m_fields.take(*record);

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

    FieldEdit<CropProperty> edit{ CropReset, tr("Reset Crop") };
    if (!reset)
        edit = m_fields.changed(*stored, *record);
    if (sizedOnEnable) {
        // One step: switching on, with the size it starts from.
        edit = { CropEnable, tr("Enable Crop") };
    }
    if (!edit)
        return;
    owner->slotModifyCropObject(edit.text, record.release(), edit.code);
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
    if (m_eyedropper.pick(m_color, second))
        addUndoPropertyEdited(false);
}

void CropPropertiesWidget::slotEyedropperToggled(bool on)
{
    m_eyedropper.setOn(on);
    emit signalEyedropperMode(on);
}

void CropPropertiesWidget::hideEvent(QHideEvent *event)
{
    if (m_eyedropper.end())
        emit signalEyedropperMode(false);
    ZvObjectWidget::hideEvent(event);
}

void CropPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    const RdvConfigObjectCrop *crop = current->config->imageProcessing->crop;
    m_updating = true;
    m_fields.show(*crop);
    updateControls();
    m_updating = false;
}

void CropPropertiesWidget::updateControls()
{
    const bool on = m_header.updateSwitched();
    m_emptyNote->setVisible(on && (m_width->value() < 1 || m_height->value() < 1));
}
