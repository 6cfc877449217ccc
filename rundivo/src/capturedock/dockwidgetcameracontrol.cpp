/*
 * Builds the panel of one camera as two group boxes side by side: editors for the settings in a
 * grid, and a column of readings. The constructor creates and lays out the widgets first and binds
 * each to its camera property at the end, so layout and binding can be changed separately. After
 * that the class does nothing but hand out its guarded camera pointer. A null camera still gives a
 * complete panel, with nothing bound.
 */
#include "capturedock/dockwidgetcameracontrol.h"

#include "camera/widgets/zvcamerapropertywidgets.h"
#include "camera/zvcameracontrol.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// The camera may be null: the title then ends after the dash, as in "Camera Control - ". The
// two-argument arg() replaces both places in one pass, so a model name that itself contains "%1"
// is shown as it stands.
DockWidgetCameraControl::DockWidgetCameraControl(QSharedPointer<ZvObjectProjectController> controller,
                                                 ZvCameraControl *camera, QWidget *parent)
    : ZvObjectDockWidget(controller,
                         QStringLiteral("%1 - %2").arg(tr("Camera Control"), camera ? camera->getModel() : QString()),
                         QStringLiteral(":/images/Toolbar_Camera.png"), parent)
    , m_camera(camera)
{
    setObjectName(QStringLiteral("dockWidgetCameraControl"));
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto *content = new QWidget(this);
    auto *layout = new QHBoxLayout(content);
    // Both scroll bars as needed, the content resizable.
    setScrolledContent(content);

    auto *settings = new QGroupBox(tr("Camera Settings"), content);
    settings->setObjectName(QStringLiteral("cameraSettings"));
    auto *grid = new QGridLayout(settings);
    auto *program = new ZvCameraPropertyWidgetProgramMode(settings);
    auto *aperture = new ZvCameraPropertyWidgetQuickCombobox(settings);
    auto *shutter = new ZvCameraPropertyWidgetQuickCombobox(settings);
    auto *iso = new ZvCameraPropertyWidgetQuickCombobox(settings);
    auto *whiteBalance = new ZvCameraPropertyWidgetWB(true, settings);
    auto *imageFormat = new ZvCameraPropertyWidget(true, settings);
    auto *compression = new ZvCameraPropertyWidget(true, settings);
    program->setObjectName(QStringLiteral("programMode"));
    aperture->setObjectName(QStringLiteral("aperture"));
    shutter->setObjectName(QStringLiteral("shutter"));
    iso->setObjectName(QStringLiteral("iso"));
    whiteBalance->setObjectName(QStringLiteral("whiteBalance"));
    imageFormat->setObjectName(QStringLiteral("imageFormat"));
    compression->setObjectName(QStringLiteral("compression"));
    // The labels are children of the group box, which deletes them; no pointer to them is kept.
    const auto label = [settings](const QString &text) { return new QLabel(text, settings); };
    grid->addWidget(label(tr("Exposure Program:")), 0, 0);
    // Spans columns 1 to 3, over the gap and the second label column, since no second pair of
    // widgets shares this row.
    grid->addWidget(program, 0, 1, 1, 3);
    grid->addWidget(label(tr("F-Number:")), 1, 0);
    grid->addWidget(aperture, 1, 1);
    // A gap of 10 pixels in column 2 keeps the left pair (columns 0 and 1) apart from the right
    // pair (columns 3 and 4). One item is enough, as a grid column is as wide as its widest cell.
    grid->addItem(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum), 1, 2);
    grid->addWidget(label(tr("White Balance:")), 1, 3);
    grid->addWidget(whiteBalance, 1, 4);
    grid->addWidget(label(tr("Shutter:")), 2, 0);
    grid->addWidget(shutter, 2, 1);
    grid->addWidget(label(tr("Image Format:")), 2, 3);
    grid->addWidget(imageFormat, 2, 4);
    grid->addWidget(label(tr("ISO:")), 3, 0);
    grid->addWidget(iso, 3, 1);
    grid->addWidget(label(tr("Compression:")), 3, 3);
    grid->addWidget(compression, 3, 4);
    // The settings keep to the top left of a larger panel.
    grid->setRowStretch(4, 1);
    // Column 5 and row 4 hold no widget; they exist to take up the spare space.
    grid->setColumnStretch(5, 1);
    // Stretch 1 here against 0 for the information box: extra width goes to the settings.
    layout->addWidget(settings, 1);

    auto *information = new QGroupBox(tr("Information"), content);
    information->setObjectName(QStringLiteral("information"));
    information->setMinimumWidth(150);
    auto *infoLayout = new QVBoxLayout(information);
    auto *battery = new ZvCameraPropertyWidgetBattery(information);
    auto *focalLength = new ZvCameraPropertyWidgetFocalLength(information);
    auto *exposure = new ZvCameraPropertyWidgetExposureIndicator(information);
    battery->setObjectName(QStringLiteral("battery"));
    focalLength->setObjectName(QStringLiteral("focalLength"));
    exposure->setObjectName(QStringLiteral("exposureIndicator"));
    infoLayout->addWidget(battery);
    infoLayout->addWidget(focalLength);
    infoLayout->addWidget(exposure);
    infoLayout->addStretch();
    layout->addWidget(information, 0);

    // A setting the camera lacks comes back null and leaves its row on the placeholder.
    battery->connectCameraProperty(camera ? camera->battery() : nullptr, camera);
    // The test on the camera keeps the getter from being called through a null pointer; both
    // arguments are null in that case.
    focalLength->connectCameraProperty(camera ? camera->focalLength() : nullptr, camera);
    exposure->connectCameraProperty(camera ? camera->exposureIndicate() : nullptr, camera);
    shutter->connectCameraProperty(camera ? camera->shutter() : nullptr, camera);
    aperture->connectCameraProperty(camera ? camera->aperature() : nullptr, camera);
    iso->connectCameraProperty(camera ? camera->iso() : nullptr, camera);
    program->connectCameraProperty(camera ? camera->programMode() : nullptr, camera);
    whiteBalance->connectCameraProperty(camera ? camera->whiteBalance() : nullptr, camera);
    imageFormat->connectCameraProperty(camera ? camera->imageFormat() : nullptr, camera);
    compression->connectCameraProperty(camera ? camera->compression() : nullptr, camera);

    resize(750, 250);
}

// Nothing to release by hand: the widgets belong to the dock through Qt's parent chain, and the
// camera is referenced, not owned.
DockWidgetCameraControl::~DockWidgetCameraControl() = default;

// Turns null once the camera is destroyed, so callers must test the result each time instead of
// keeping it.
ZvCameraControl *DockWidgetCameraControl::camera() const { return m_camera; }
