/*
 * Handles the graphics of image, button, SVG and Lottie elements: choosing a file, showing a
 * thumbnail, reading linked files again and dropping links. A chosen file is kept in assetData,
 * assetImages and assetFileNames, indexed by row and shared by all three kinds; fillPicture copies
 * image and SVG rows into a carrier element, while a Lottie choice goes to the controller at once.
 * Many buttons share a slot, so assetRowOf turns the clicked button back into a row and a kind.
 * Refresh and link removal send their edits inside one undo macro. The create methods must run
 * first, as the others use their widgets.
 */
#include "commonwidgets/zvmodalseam.h"
#include "config/zvelementvocabulary.h"
#include "core/zvrun.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/controller/zvskineditorlog.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/variables/imagelabel.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "system/zvsystemtools.h"
#include "system/zvtsan.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdialogtools.h"
#include "widgets/zvfilepathtools.h"
#include "widgets/zvinfoicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <sys/stat.h>

using namespace SkinPropertyCodes;

namespace {

// The seven rows a refresh or a link removal walks, in the order they are handled.
enum RefreshRow { RowImage, RowButtonOver, RowButtonPressed, RowSvgNormal, RowSvgOver, RowSvgPressed, RowLottie };

// Indexed by RefreshRow, so both must keep the same order: rowCodes[RowSvgOver] is entry 4,
// ElementSvgOver. The first three rows also serve as indexes into an element's images.
const PropertiesElements rowCodes[] = { ElementImageNormal, ElementImageOver, ElementImageActive, ElementSvgNormal,
                                        ElementSvgOver,     ElementSvgActive, ElementLottieData };

// A failed dynamic_cast gives null and so false. A button is also an image and fits rows 0 to 2, a
// plain image fits only row 0, and an SVG element fits all three SVG rows.
bool rowFits(int row, const SkinElement *e)
{
    switch (row) {
    case RowImage: return dynamic_cast<const SkinElementImage *>(e);
    case RowButtonOver:
    case RowButtonPressed: return dynamic_cast<const SkinElementButton *>(e);
    case RowSvgNormal:
    case RowSvgOver:
    case RowSvgPressed: return dynamic_cast<const SkinElementSvg *>(e);
    default: return dynamic_cast<const SkinElementLottie *>(e);
    }
}

// An empty string means that there is no link. images.value() returns null beyond the end of the
// list, so asking a plain image for a button row gives an empty string too.
QString rowLink(int row, const SkinElement *e)
{
    if (row <= RowButtonPressed) {
        const auto *image = dynamic_cast<const SkinElementImage *>(e);
        const QSharedPointer<ZvSkinImage> picture = image ? image->images.value(row) : nullptr;
        return picture ? picture->sourceFile : QString();
    }
    if (const auto *svg = dynamic_cast<const SkinElementSvg *>(e)) {
        return row == RowSvgNormal ? svg->normalSourceFile
               : row == RowSvgOver ? svg->overSourceFile
                                   : svg->activeSourceFile;
    }
    if (const auto *lottie = dynamic_cast<const SkinElementLottie *>(e))
        return lottie->animationSourceFile;
    return QString();
}

// Pointers to members, so that one index picks the data, the source path and the preview of the
// same state and the code need not be written three times.
struct SvgState
{
    QByteArray SkinElementSvg::*data;
    QString SkinElementSvg::*source;
    QImage SkinElementSvg::*preview;
};

// The order is normal, over, pressed. It is indexed by the panel row 0 to 2, or by a RefreshRow
// less RowSvgNormal, so RowSvgPressed (5) gives entry 2.
const SvgState svgStates[] = {
    { &SkinElementSvg::normalSvg, &SkinElementSvg::normalSourceFile, &SkinElementSvg::normalPreview },
    { &SkinElementSvg::overSvg, &SkinElementSvg::overSourceFile, &SkinElementSvg::overPreview },
    { &SkinElementSvg::activeSvg, &SkinElementSvg::activeSourceFile, &SkinElementSvg::activePreview },
};

// One linked file read for a refresh, and what came of it.
struct RefreshJob
{
    // Weak, so that a pending refresh does not keep an element alive that is deleted while the
    // files are read.
    QWeakPointer<SkinElement> target;
    int row = 0;
    QString path;
};

// Which fields are filled depends on the row: image for pictures, bytes and preview for SVG, bytes
// alone for Lottie. With ok false the target keeps the graphic it has.
struct RefreshResult
{
    bool ok = false;
    ZvSkinImage image;
    QByteArray bytes;
    QImage preview;
};

// Files that are one file on disk (the same path, or hard links) are read once per refresh.
QString fileIdentity(const QString &path)
{
    struct stat info;
    // encodeName turns the path into the byte encoding that the system call expects.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QString();
    // Hard links share device and inode and so give the same text, while a copy of the file has an
    // inode of its own and is read separately.
    return QStringLiteral("%1:%2:%3:%4")
        .arg(quint64(info.st_dev))
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_size))
        .arg(qint64(info.st_mtime));
}

// Runs on a worker thread, so it must touch neither widgets nor the document; it works from its
// arguments and returns a value. A picture must decode and an SVG must render to count as read,
// whereas a Lottie file only has to be non-empty and is not parsed.
RefreshResult readLinkedFile(int row, const QString &path)
{
    RefreshResult result;
    const QFileInfo info(path);
    if (!info.isFile())
        return result;
    if (row <= RowButtonPressed) {
        result.ok = result.image.loadImage(path) && !result.image.qImage().isNull();
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.bytes = file.readAll();
    if (row == RowLottie) {
        result.ok = !result.bytes.isEmpty();
        return result;
    }
    result.preview = svgToImage(result.bytes);
    result.ok = !result.preview.isNull();
    return result;
}

QToolButton *toolButton(const QString &text)
{
    auto *button = new QToolButton();
    button->setText(text);
    return button;
}

QPushButton *iconButton(const char *icon, const QString &tip)
{
    auto *button = new QPushButton();
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setToolTip(tip);
    // Push buttons in a dialog are auto-default, so without these two calls pressing Enter in a
    // field could trigger a refresh or a pick.
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

// The layout has no parent until the caller adds it to a grid, which then owns it and reparents
// the widgets. The stretch at the end keeps them at their own width on the left.
QHBoxLayout *packed(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *box = new QHBoxLayout();
    box->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        box->addWidget(w);
    if (stretch)
        box->addStretch();
    return box;
}

} // namespace

void SkinProperties::createMediaCodeProperties()
{
    createImageProperties();
    createSvgProperties();
    createLottieProperties();
    createCodeProperties();
}

// Builds one line of thumbnail and buttons and returns the pieces through the pointers. Pass null
// for remove where a graphic cannot be emptied, as for row 0 and Lottie. The change button is left
// unconnected, since images and Lottie use different slots; the caller has to connect it.
QWidget *SkinProperties::assetRow(ImageLabel **preview, QToolButton **change, QPushButton **pick, QPushButton **refresh,
                                  QToolButton **remove)
{
    auto *row = new QWidget();
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    *preview = new ImageLabel();
    box->addWidget(*preview);
    *change = toolButton(tr("Change..."));
    box->addWidget(*change);
    *pick = iconButton(":/images/skin_widgets.png", tr("Pick graphic from components toolbox."));
    box->addWidget(*pick);
    *refresh = iconButton(":/images/actions/refresh.png", tr("Refresh"));
    (*refresh)->setContextMenuPolicy(Qt::CustomContextMenu);
    box->addWidget(*refresh);
    if (remove) {
        *remove = toolButton(tr("Remove"));
        box->addWidget(*remove);
        connect(*remove, &QToolButton::clicked, this, &SkinProperties::clearImage);
    }
    box->addStretch();
    connect(*pick, &QPushButton::clicked, this, &SkinProperties::getGraphicFromCompToolbox);
    // This signal comes only because the button's policy was set to CustomContextMenu above.
    connect(*refresh, &QPushButton::customContextMenuRequested, this, &SkinProperties::showContextMenuRefreshButtons);
    connect(*refresh, &QPushButton::clicked, this, &SkinProperties::slotRefreshAssets);
    return row;
}

void SkinProperties::createImageProperties()
{
    // The cast is not checked: the group's content layout must already exist and be a grid.
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupImage]);
    // QT_TR_NOOP only marks the captions for the translation tools; the tr() call in the loop does
    // the translating.
    const char *captions[] = { QT_TR_NOOP("Image:"), QT_TR_NOOP("Mouse Over:"), QT_TR_NOOP("Mouse Pressed:") };
    // Grid row 1 is kept free for the convert button, so the three asset rows land on 0, 2 and 3.
    const int gridRows[] = { 0, 2, 3 };
    for (int i = 0; i < 3; ++i) {
        imageRowLabels[i] = new QLabel(tr(captions[i]));
        imageRows[i] = assetRow(&imagePreviews[i], &imageChangeButtons[i], &imagePickButtons[i],
                                &imageRefreshButtons[i], i == 0 ? nullptr : &imageRemoveButtons[i]);
        grid->addWidget(imageRowLabels[i], gridRows[i], 0);
        grid->addWidget(imageRows[i], gridRows[i], 1, 1, i == 0 ? 3 : -1);
        connect(imageChangeButtons[i], &QToolButton::clicked, this, &SkinProperties::changeImage);
    }
    imageConvertButton = toolButton(tr("Convert to Button"));
    grid->addWidget(imageConvertButton, 1, 1);
    connect(imageConvertButton, &QToolButton::clicked, this, [this]() { convertToButton(false); });

    grid->addItem(new QSpacerItem(5, 5), 4, 0);
    grid->addWidget(new QLabel(tr("Output:")), 5, 0);
    grid->addWidget(getIndentedLabel(tr("Format:")), 6, 0);
    imageFormatCombo = new QComboBox();
    imageFormatCombo->addItem(tr("PNG"), 0);
    imageFormatCombo->addItem(tr("JPEG"), 1);
    imageFormatCombo->addItem(tr("Original File"), 2);
    grid->addWidget(imageFormatCombo, 6, 1);

    grid->addWidget(getIndentedLabel(tr("Quality:")), 7, 0);
    imageQualitySpin = new QSpinBox();
    imageQualitySpin->setRange(1, 100);
    imageQualitySpin->setEnabled(false);
    imageQualityLow = new QLabel(tr("Low"));
    imageQualitySlider = new QSlider(Qt::Horizontal);
    imageQualitySlider->setPageStep(10);
    // The slider takes its range from the spin box. With different ranges one would clamp the
    // other's value and the two would drift apart.
    imageQualitySlider->setRange(imageQualitySpin->minimum(), imageQualitySpin->maximum());
    imageQualitySlider->setEnabled(false);
    imageQualityHigh = new QLabel(tr("High"));
    grid->addLayout(packed({ imageQualitySpin, imageQualityLow, imageQualitySlider, imageQualityHigh }), 7, 1, 1, -1);
    // The two connections do not loop: moving the slider to 80 sets the spin box to 80, which sets
    // the slider to 80 again, and an unchanged value emits no signal.
    connect(imageQualitySlider, &QSlider::valueChanged, imageQualitySpin, &QSpinBox::setValue);
    connect(imageQualitySpin, &QSpinBox::valueChanged, imageQualitySlider, &QSlider::setValue);

    grid->addWidget(new QLabel(tr("Alternative Text:")), 8, 0);
    imageAltTextEdit = new QLineEdit();
    grid->addWidget(imageAltTextEdit, 8, 1, 1, -1);
    grid->addWidget(new QLabel(tr("Lazy Loading:")), 9, 0);
    imageLazyLoadingCheck = new QCheckBox();
    grid->addWidget(imageLazyLoadingCheck, 9, 1, 1, -1);
}

// Same pattern as the image group, except that the three states fill grid rows 0 to 2 without a
// gap and the convert button follows in row 3.
void SkinProperties::createSvgProperties()
{
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupSvg]);
    const char *captions[] = { QT_TR_NOOP("Normal:"), QT_TR_NOOP("Mouse Over:"), QT_TR_NOOP("Mouse Pressed:") };
    for (int i = 0; i < 3; ++i) {
        svgRowLabels[i] = new QLabel(tr(captions[i]));
        QWidget *row = assetRow(&svgPreviews[i], &svgChangeButtons[i], &svgPickButtons[i], &svgRefreshButtons[i],
                                i == 0 ? nullptr : &svgRemoveButtons[i]);
        grid->addWidget(svgRowLabels[i], i, 0);
        grid->addWidget(row, i, 1, 1, i == 0 ? 3 : -1);
        connect(svgChangeButtons[i], &QToolButton::clicked, this, &SkinProperties::changeImage);
    }
    svgConvertButton = toolButton(tr("Convert to Button"));
    grid->addWidget(svgConvertButton, 3, 1);
    connect(svgConvertButton, &QToolButton::clicked, this, [this]() { convertToButton(true); });
    svgDownloadLabel = new QLabel(tr("Download:"));
    grid->addWidget(svgDownloadLabel, 4, 0);
    svgFirstFrameCheck = new QCheckBox(tr("Export to first frame"));
    grid->addLayout(packed({ svgFirstFrameCheck }), 4, 1, 1, -1);
    svgAltTextLabel = new QLabel(tr("Alternative Text:"));
    grid->addWidget(svgAltTextLabel, 5, 0);
    svgAltTextEdit = new QLineEdit();
    grid->addWidget(svgAltTextEdit, 5, 1, 1, -1);
}

void SkinProperties::createLottieProperties()
{
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupLottie]);
    grid->addWidget(new QLabel(tr("File:")), 0, 0);
    grid->addWidget(assetRow(&lottiePreview, &lottieChangeButton, &lottiePickButton, &lottieRefreshButton, nullptr), 0,
                    1, 1, 3);
    connect(lottieChangeButton, &QToolButton::clicked, this, &SkinProperties::changeLottie);

    grid->addWidget(new QLabel(tr("Settings:")), 1, 0);
    grid->addWidget(new QLabel(tr("On Hover:")), 1, 1);
    lottieHoverCombo = new QComboBox();
    // The action's number is stored as item data, and slotLottieHoverChanged reads that number, so
    // the shown names can be translated freely.
    for (auto it = elementLottieHoverActionName.cbegin(); it != elementLottieHoverActionName.cend(); ++it)
        lottieHoverCombo->addItem(it.value(), int(it.key()));
    // The longest action name would set the panel's width: the field takes the width there is
    // and the list shows the names whole.
    lottieHoverCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lottieHoverCombo->setMinimumContentsLength(8);
    grid->addWidget(lottieHoverCombo, 1, 2, 1, -1);
    // Connected after the combo is filled: adding the first item changes the current index, and
    // the slot uses the loop, auto play and backwards widgets that are created only further down.
    connect(lottieHoverCombo, &QComboBox::currentIndexChanged, this, &SkinProperties::slotLottieHoverChanged);

    lottieAutoPlayCheck = new QCheckBox(tr("Auto Play"));
    grid->addWidget(lottieAutoPlayCheck, 2, 1);

    lottieLoopLabel = new QLabel(tr("Loop:"));
    grid->addWidget(lottieLoopLabel, 3, 1);
    lottieLoopSpin = new QSpinBox();
    lottieLoopSpin->setRange(0, 9999);
    lottieLoopInfo = new ZvInfoIcon(tr("Use 0 for endless."));
    grid->addLayout(packed({ lottieLoopSpin, lottieLoopInfo }), 3, 2);

    grid->addWidget(new QLabel(tr("Speed:")), 4, 1);
    lottieSpeedSpin = new QDoubleSpinBox();
    lottieSpeedSpin->setRange(0.1, 99.9);
    lottieSpeedSpin->setSingleStep(0.1);
    lottieSpeedSpin->setDecimals(2);
    grid->addLayout(packed({ lottieSpeedSpin }), 4, 2);

    lottieBackwardsCheck = new QCheckBox(tr("Play Backwards"));
    grid->addWidget(lottieBackwardsCheck, 5, 1);

    grid->addWidget(new QLabel(tr("Content Scaling:")), 6, 1);
    lottieScalingCombo = new QComboBox();
    lottieScalingCombo->addItem(tr("Min"), int(ElementScalingMin));
    lottieScalingCombo->addItem(tr("Max"), 2);
    lottieScalingCombo->addItem(tr("Fill"), 5);
    grid->addLayout(packed({ lottieScalingCombo }), 6, 2, 1, 2);

    grid->addWidget(new QLabel(tr("Alignment:")), 7, 1);
    lottieAlignmentWidget = new ZvAnchorWidget();
    grid->addLayout(packed({ lottieAlignmentWidget }), 7, 2);

    grid->addWidget(new QLabel(tr("Background:")), 8, 1);
    lottieBackgroundButton = new ZvColorButton();
    lottieBackgroundButton->setUseAlpha(true);
    grid->addLayout(packed({ lottieBackgroundButton }), 8, 2);
    grid->setColumnStretch(2, 10);
}

// Finds the row by comparing the button with the stored ones. It returns 0 to 2 for images and
// SVG, 0 for Lottie and -1 for any other object. Both flags are written in every case, so callers
// can read them even after -1.
int SkinProperties::assetRowOf(QObject *button, bool *svg, bool *lottie) const
{
    *svg = false;
    *lottie = false;
    // A slot that was called directly has no sender. Null must be turned away before the
    // comparisons, as row 0 has no remove button to compare with.
    if (!button)
        return -1;
    for (int i = 0; i < 3; ++i) {
        if (button == imageChangeButtons[i] || button == imagePickButtons[i] || button == imageRefreshButtons[i] ||
            button == imageRemoveButtons[i])
            return i;
        if (button == svgChangeButtons[i] || button == svgPickButtons[i] || button == svgRefreshButtons[i] ||
            button == svgRemoveButtons[i]) {
            *svg = true;
            return i;
        }
    }
    if (button == lottieChangeButton || button == lottiePickButton || button == lottieRefreshButton) {
        *lottie = true;
        // Lottie has a single row and therefore uses entry 0 of the shared asset arrays.
        return 0;
    }
    return -1;
}

// On failure the image passed in stays as it was, so a caller has to start with a null image to be
// able to tell.
void SkinProperties::loadImageFile(QString fileName, QImage &image)
{
    if (!QFileInfo(fileName).isFile())
        return;
    ZvSkinImage picture;
    if (picture.loadImage(fileName) && !picture.qImage().isNull())
        image = picture.qImage();
}

void SkinProperties::changeImage()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // Fetched before the dialog opens and passed on as an argument, because setImageFromFilename
    // is also called for a toolbox pick, where the sender is not the row's button.
    QWidget *source = qobject_cast<QWidget *>(sender());
    // All ones is the neutral start for the AND, which leaves only the groups that every selected
    // element has. Masks 1100 and 0110 in binary leave 0100.
    quint64 mask = ~quint64(0);
    for (const QSharedPointer<SkinElement> &element : std::as_const(document->selection))
        mask &= getPropertiesForElement(element);
    const bool svg = (mask >> 19) & 1;
    QStringList patterns;
    // Builds the filter from the formats the image class can read; the suffix png becomes *.png.
    for (const QString &suffix : ZvSkinImage::supportedInputFormats())
        patterns << QStringLiteral("*.") + suffix;
    const QString name =
        svg ? ZvFilePath::chooseFile(nullptr, tr("Change SVG Image"), lastPath, tr("SVG Files (*.svg *.svgz)"), true)
            : ZvFilePath::chooseFile(nullptr, tr("Change Image"), lastPath,
                                     tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))), true);
    if (editorWindow)
        editorWindow->raise();
    // A cancelled dialog gives an empty name, which setImageFromFilename ignores.
    setImageFromFilename(name, svg, source);
}

void SkinProperties::changeLottie()
{
    const QString name =
        ZvFilePath::chooseFile(nullptr, tr("Change Lottie Animation"), lastPath, tr("JSON Files (*.json)"), true);
    if (editorWindow)
        editorWindow->raise();
    setLottieFromFilename(name);
}

// Puts the chosen file into the row's asset entries and updates the thumbnail, without sending an
// edit itself. A picture that does not decode leaves the earlier choice in place, while an SVG is
// stored as soon as the file can be opened.
void SkinProperties::setImageFromFilename(QString fileName, bool svg, QWidget *source)
{
    // A cancelled choice keeps the folder the next dialog opens in.
    if (fileName.isEmpty())
        return;
    lastPath = QFileInfo(fileName).absolutePath();
    if (!QFileInfo(fileName).isFile())
        return;
    bool isSvgRow = false;
    bool isLottie = false;
    const int row = assetRowOf(source, &isSvgRow, &isLottie);
    // The svg flag describes the element and isSvgRow the button. If they disagree, the selection
    // no longer matches the row, and storing the file would mix two kinds in one entry.
    if (row < 0 || isLottie || isSvgRow != svg)
        return;
    if (svg) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // The bytes are what the element will store; the image made from them serves as the
        // preview.
        assetData[row] = file.readAll();
        assetImages[row] = svgToImage(assetData[row]);
        assetFileNames[row] = fileName;
    } else {
        QImage image;
        loadImageFile(fileName, image);
        if (image.isNull())
            return;
        // No bytes are kept for a picture: fillPicture loads the file again by name and falls back
        // on this image.
        assetImages[row] = image;
        assetFileNames[row] = fileName;
    }
    ImageLabel *preview = svg ? svgPreviews[row] : imagePreviews[row];
    preview->setImagePixmap(zvHiDPIPixmap(this, assetImages[row], QSize(24, 24), true), false);
}

// Works in two halves. The animation is read and sent to the controller at once; then a hidden
// page loads it, and the thumbnail follows later through lottieStatusChanged and
// renderLottieThumbnail.
void SkinProperties::setLottieFromFilename(QString fileName)
{
    if (fileName.isEmpty())
        return;
    lastPath = QFileInfo(fileName).absolutePath();
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    assetData[0] = file.readAll();
    assetFileNames[0] = fileName;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (document && control) {
        // A blank carrier with just the data and its source set; ElementLottieData names the
        // property that the edit is about.
        QSharedPointer<SkinElementLottie> value(new SkinElementLottie(document.staticCast<Skin>()));
        value->animationData = assetData[0];
        value->animationSourceFile = fileName;
        control->slotModifySelectedElements(value, ElementLottieData);
    }

    // The page is ours and stays as it is: the animation's address reaches it as data.
    if (lottieView)
        lottieView->deleteLater();
    // Without the page in the resources there is no way to draw a frame, so the thumbnail is
    // emptied. The edit above has already gone out and stands.
    if (!QFile::exists(QStringLiteral(":/resources/3rdparty/lottie/lottie.qml"))) {
        lottiePreview->setImagePixmap(QPixmap(), false);
        return;
    }
    // A window of its own that never shows on screen, released with the panel.
    lottieView = new QQuickWidget();
    lottieView->setParent(this, Qt::Window);
    lottieView->setAttribute(Qt::WA_DontShowOnScreen);
    lottieView->setResizeMode(QQuickWidget::SizeRootObjectToView);
    lottieView->setClearColor(Qt::transparent);
    lottieView->resize(64, 64);
    // The view has to be shown to render its scene, and the attribute set above, which must come
    // first, keeps it off the display.
    lottieView->show();
    // The address is stored on the view itself, so a view that replaces this one brings its own
    // and cannot pick up an older choice.
    lottieView->setProperty("zvAnimationSource", QUrl::fromLocalFile(fileName));
    // Connected before setSource, because a page from the resources can be ready before that call
    // returns and the status change would be missed.
    connect(lottieView.data(), &QQuickWidget::statusChanged, this, &SkinProperties::lottieStatusChanged);
    lottieView->setSource(QUrl(QStringLiteral("qrc:/resources/3rdparty/lottie/lottie.qml")));
}

// Other states, such as loading or an error, are passed over, so a page that fails to load gives
// no new thumbnail.
void SkinProperties::lottieStatusChanged(QQuickWidget::Status status)
{
    if (status != QQuickWidget::Ready || !lottieView || !lottieView->rootObject())
        return;
    QQuickItem *page = lottieView->rootObject();
    // The signal is declared in QML and has no C++ member to point to, hence the string form,
    // which needs renderLottieThumbnail to be known to the meta-object system. It is connected
    // before the source is set, since that can start the loading.
    connect(page, SIGNAL(animationReady()), this, SLOT(renderLottieThumbnail()));
    page->setProperty("animationSource", lottieView->property("zvAnimationSource"));
}

// Grabs the frame and, while it is still blank, calls itself again every 50 ms. After 40 retries,
// about two seconds, it takes the frame as it is, so an animation that starts out empty does not
// keep it waiting forever.
void SkinProperties::renderLottieThumbnail()
{
    if (!lottieView)
        return;
    // The module draws its frames on a worker: the first one may come a moment after "ready".
    const QImage frame = lottieView->grabFramebuffer().convertToFormat(QImage::Format_RGBA64);
    // The view is cleared to transparent, so a single pixel with some alpha shows that drawing has
    // begun; the scan stops there.
    bool drawn = false;
    for (int y = 0; y < frame.height() && !drawn; ++y)
        for (int x = 0; x < frame.width() && !drawn; ++x)
            drawn = frame.pixelColor(x, y).alpha() != 0;
    // An unset property reads as 0. As the counter lives on the view, each new animation starts
    // with all its retries.
    const int tries = lottieView->property("zvTries").toInt();
    if (!drawn && tries < 40) {
        lottieView->setProperty("zvTries", tries + 1);
        // The view is the timer's context object: once it is deleted, a pending retry is dropped.
        QTimer::singleShot(50, lottieView.data(), [this]() { renderLottieThumbnail(); });
        return;
    }
    // Entry 0 now holds the animation's bytes and the picture drawn from them; fillMediaGroups
    // uses this pair to decide whether the thumbnail still applies.
    assetImages[0] = frame;
    lottiePreview->setImagePixmap(zvHiDPIPixmap(this, assetImages[0], QSize(24, 24), true), false);
}

// Empties the row's three entries and its thumbnail, which fillPicture later turns into an empty
// graphic. Row 0 is refused, since the normal state can be changed but not removed.
void SkinProperties::clearImage()
{
    bool svg = false;
    bool lottie = false;
    const int row = assetRowOf(sender(), &svg, &lottie);
    if (row < 1 || lottie)
        return;
    assetImages[row] = QImage();
    assetData[row].clear();
    assetFileNames[row].clear();
    (svg ? svgPreviews[row] : imagePreviews[row])->setImagePixmap(QPixmap(), false);
}

void SkinProperties::getGraphicFromCompToolbox()
{
    // The choice arrives later through compToolboxGraphicPicked, when sender() is no longer this
    // button, so it is remembered here.
    pickButton = qobject_cast<QPushButton *>(sender());
    bool svg = false;
    bool lottie = false;
    assetRowOf(pickButton, &svg, &lottie);
    if (editorWindow)
        editorWindow->widgetsToolboxPickGraphic(lottie ? ZvSkinEditorWindowBase::PickLottie
                                                : svg  ? ZvSkinEditorWindowBase::PickSvg
                                                       : ZvSkinEditorWindowBase::PickImage);
}

// Completes a pick begun in getGraphicFromCompToolbox. A list with one file per state gives the
// row its own: row 2 takes the third. With a single file, value(2) is empty and the first one is
// used.
void SkinProperties::compToolboxGraphicPicked(QList<QString> files)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (files.isEmpty() || !document)
        return;
    bool svg = false;
    bool lottie = false;
    const int row = assetRowOf(pickButton, &svg, &lottie);
    if (lottie) {
        setLottieFromFilename(files.first());
        return;
    }
    if (!document->activeElement)
        return;
    // Stays empty when the remembered button belongs to no row, and setImageFromFilename then does
    // nothing.
    QString name;
    if (row >= 0)
        name = files.value(row).isEmpty() ? files.first() : files.value(row);
    setImageFromFilename(name, document->activeElement->elementType() == ElementTypeSvg, pickButton);
}

// Both conversions work on the whole selection, so an empty one ends here and leaves no undo
// entry.
void SkinProperties::convertToButton(bool svg)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control || document->selection.isEmpty())
        return;
    if (svg)
        control->slotConvertSelectedSVGToButton();
    else
        control->slotConvertSelectedToButton();
}

// Item data 0 stands for no hover action and enables the loop, auto play and backwards fields;
// choosing an action disables them.
void SkinProperties::slotLottieHoverChanged()
{
    const bool none = lottieHoverCombo->currentData().toInt() == 0;
    for (QWidget *w : { static_cast<QWidget *>(lottieLoopLabel), static_cast<QWidget *>(lottieLoopSpin),
                        static_cast<QWidget *>(lottieLoopInfo), static_cast<QWidget *>(lottieAutoPlayCheck),
                        static_cast<QWidget *>(lottieBackwardsCheck) })
        w->setEnabled(none);
}

namespace {

// The targets of a refresh or a link removal: the selection, else every element but the root.
QList<QSharedPointer<SkinElement>> assetTargets(const SkinModel2 &document)
{
    if (!document.selection.isEmpty())
        return document.selection;
    QList<QSharedPointer<SkinElement>> all;
    if (!document.root)
        return all;
    all = document.root->children;
    // The list is extended while it is walked, so the loop goes by index. Starting from the root's
    // children, it reaches each level of the tree without including the root.
    for (int i = 0; i < all.size(); ++i)
        all.append(all.at(i)->children);
    return all;
}

} // namespace

// Works in three stages: collect a job for each linked file that exists, read the files on workers
// behind a progress dialog, then send the results as one undo step. A cancel ends it before the
// last stage, so the skin is then unchanged.
void SkinProperties::slotRefreshAssets()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    // The wait below keeps handling events, so the button can be clicked again while a refresh
    // runs; the pointer is set for that time and turns a second call away.
    if (!document || refreshProgress)
        return;
    QList<int> rows;
    bool svg = false;
    bool lottie = false;
    const int row = assetRowOf(sender(), &svg, &lottie);
    // A row button limits the refresh to its own row, and other senders refresh the six image and
    // SVG rows. SVG panel row 1 becomes 3 + 1 = 4, RowSvgOver.
    if (row < 0)
        rows = { RowImage, RowButtonOver, RowButtonPressed, RowSvgNormal, RowSvgOver, RowSvgPressed };
    else
        rows = { lottie ? int(RowLottie) : svg ? RowSvgNormal + row : row };

    const QList<QSharedPointer<SkinElement>> targets = assetTargets(*document);
    if (targets.isEmpty())
        return;
    QList<RefreshJob> jobs;
    for (const QSharedPointer<SkinElement> &target : targets) {
        for (int r : std::as_const(rows)) {
            if (!rowFits(r, target.data()))
                continue;
            const QString link = rowLink(r, target.data());
            // A link to a missing file makes no job, so the element keeps the graphic stored in
            // the skin.
            if (!link.isEmpty() && QFileInfo(link).isFile())
                jobs.append({ target, r, link });
        }
    }

    // Read and decode on workers; each file on disk once, whatever the number of links to it.
    QHash<QString, int> firstOfFile;
    // Entry i tells which read serves job i. Two buttons linked to one picture give two jobs and
    // one read, and sourceOf is then 0, 0.
    QList<int> sourceOf;
    QList<QPair<int, QString>> reads;
    for (const RefreshJob &job : std::as_const(jobs)) {
        // The kind is part of the key because one file read as a picture, an SVG or an animation
        // gives different results.
        const QString key = QString::number(job.row <= RowButtonPressed ? 0
                                            : job.row == RowLottie      ? 2
                                                                        : 1) +
                            QLatin1Char('|') + fileIdentity(job.path);
        auto it = firstOfFile.constFind(key);
        if (it == firstOfFile.constEnd()) {
            it = firstOfFile.insert(key, int(reads.size()));
            reads.append({ job.row, job.path });
        }
        sourceOf.append(it.value());
    }
    QFutureWatcher<RefreshResult> watcher;
    QProgressDialog progress(tr("Reading linked files..."), tr("Cancel"), 0, int(reads.size()),
                             editorWindow ? static_cast<QWidget *>(editorWindow) : this);
    progress.setWindowModality(Qt::WindowModal);
    // A refresh that takes less than half a second shows no dialog.
    progress.setMinimumDuration(500);
    refreshProgress = &progress;
    // The local loop holds this method at the wait while painting and the cancel button go on
    // working. Other events run too, so anything fetched from the panel before may be out of date
    // afterwards.
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<RefreshResult>::finished, &loop, &QEventLoop::quit);
    connect(&watcher, &QFutureWatcher<RefreshResult>::progressValueChanged, &progress, &QProgressDialog::setValue);
    bool cancelled = false;
    // cancel() keeps further reads from starting but does not interrupt a running one, so the loop
    // is left at once instead of waiting for it.
    connect(&progress, &QProgressDialog::canceled, &loop, [&]() {
        cancelled = true;
        watcher.cancel();
        loop.quit();
    });
    const std::function<RefreshResult(const QPair<int, QString> &)> read = [](const QPair<int, QString> &one) {
        return readLinkedFile(one.first, one.second);
    };
    // The signals are connected before the future is set, so none is missed. A run that is already
    // over needs no wait.
    watcher.setFuture(zvRunMap(ZvJobKind::Background, reads, read));
    if (!watcher.isFinished())
        loop.exec();
    // Must come before any return, because it points to a dialog on the stack and would otherwise
    // block later refreshes.
    refreshProgress = nullptr;
    progress.reset();
    if (cancelled)
        return;
    zvTsanPooledFinished();
    // sourceOf holds positions in the list of reads, so the loop below needs the results in that
    // same order.
    const QList<RefreshResult> results = watcher.future().results();

    // The document and the controller may have gone while the files were read.
    const QSharedPointer<SkinModel2> doc = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!doc || !control)
        return;
    // From here to the end of the macro the loop uses continue and never return, so that each
    // begin has its end.
    control->slotBeginUndoMacro(tr("Refresh Assets"));
    for (int i = 0; i < jobs.size(); ++i) {
        const RefreshJob &job = jobs.at(i);
        const QSharedPointer<SkinElement> target = job.target.toStrongRef();
        // A live pointer is not enough: something else may still hold an element that has left the
        // skin, so the document is asked as well.
        if (!target || !doc->getSkinElementSPtr(target.data())) {
            qCInfo(zvSkinEditorLog) << "Refresh skipped an element that left the skin:" << job.path;
            continue;
        }
        const RefreshResult &result = results.value(sourceOf.at(i));
        if (!result.ok)
            continue;
        const QSharedPointer<Skin> skin = doc.staticCast<Skin>();
        QSharedPointer<SkinElement> value;
        // Each edit travels in a blank element of the row's kind with one slot filled, and
        // rowCodes says which. The mouse-over and pressed pictures need a button as carrier, since
        // their slots are entries 1 and 2.
        if (job.row == RowImage || job.row == RowButtonOver || job.row == RowButtonPressed) {
            QSharedPointer<SkinElementImage> image(job.row == RowImage ? new SkinElementImage(skin)
                                                                       : new SkinElementButton(skin));
            *image->images[job.row] = result.image;
            image->images[job.row]->sourceFile = job.path;
            value = image;
        } else if (job.row == RowLottie) {
            QSharedPointer<SkinElementLottie> lottieValue(new SkinElementLottie(skin));
            lottieValue->animationData = result.bytes;
            lottieValue->animationSourceFile = job.path;
            value = lottieValue;
        } else {
            QSharedPointer<SkinElementSvg> svgValue(new SkinElementSvg(skin));
            const SvgState &state = svgStates[job.row - RowSvgNormal];
            svgValue.data()->*state.data = result.bytes;
            svgValue.data()->*state.preview = result.preview;
            svgValue.data()->*state.source = job.path;
            value = svgValue;
        }
        control->slotModifyElement(target, value, rowCodes[job.row]);
    }
    control->slotEndUndoMacro();
}

// Sends each graphic again without its source path, so the picture stays and just the link goes. A
// null button means all seven rows; the targets are the selection or, if that is empty, every
// element below the root.
void SkinProperties::slotRemoveAssetsLinks(QWidget *button)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control)
        return;
    QList<int> rows;
    bool svg = false;
    bool lottie = false;
    const int row = button ? assetRowOf(button, &svg, &lottie) : -1;
    if (row < 0)
        rows = { RowImage, RowButtonOver, RowButtonPressed, RowSvgNormal, RowSvgOver, RowSvgPressed, RowLottie };
    else
        rows = { lottie ? int(RowLottie) : svg ? RowSvgNormal + row : row };
    const QList<QSharedPointer<SkinElement>> targets = assetTargets(*document);
    // The singular title is used for one row on at most one element; otherwise the plural is used,
    // even if few links turn out to exist.
    control->slotBeginUndoMacro(targets.size() <= 1 && row >= 0 ? tr("Remove Link to Source File")
                                                                : tr("Remove Links to Source Files"));
    const QSharedPointer<Skin> skin = document.staticCast<Skin>();
    for (const QSharedPointer<SkinElement> &target : targets) {
        for (int r : std::as_const(rows)) {
            // This check of the real type is what makes the static_casts below valid.
            if (!rowFits(r, target.data()))
                continue;
            QSharedPointer<SkinElement> value;
            if (r == RowImage) {
                QSharedPointer<SkinElementImage> copy(
                    new SkinElementImage(*static_cast<const SkinElementImage *>(target.data())));
                copy->images[0]->sourceFile.clear();
                value = copy;
            } else if (r <= RowButtonPressed) {
                QSharedPointer<SkinElementButton> copy(
                    new SkinElementButton(*static_cast<const SkinElementButton *>(target.data())));
                copy->images[r]->sourceFile.clear();
                value = copy;
            } else if (r == RowLottie) {
                const auto *from = static_cast<const SkinElementLottie *>(target.data());
                QSharedPointer<SkinElementLottie> copy(new SkinElementLottie(skin));
                copy->animationData = from->animationData;
                value = copy;
            } else {
                // The carrier starts blank, so its source is already empty. Data and preview are
                // copied over, as the edit would otherwise carry an empty graphic.
                const auto *from = static_cast<const SkinElementSvg *>(target.data());
                const SvgState &state = svgStates[r - RowSvgNormal];
                QSharedPointer<SkinElementSvg> copy(new SkinElementSvg(skin));
                copy.data()->*state.data = from->*state.data;
                copy.data()->*state.preview = from->*state.preview;
                value = copy;
            }
            control->slotModifyElement(target, value, rowCodes[r]);
        }
    }
    control->slotEndUndoMacro();
}

// Removing the link covers the whole selection through slotRemoveAssetsLinks, whereas showing the
// file uses the active element alone, since one file is opened.
void SkinProperties::showContextMenuRefreshButtons(const QPoint &pos)
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    bool svg = false;
    bool lottie = false;
    const int row = assetRowOf(button, &svg, &lottie);
    if (row < 0)
        return;
    QMenu menu;
    menu.addSeparator();
    QAction *reveal = menu.addAction(QCoreApplication::translate("System", "Open Source File in Finder"));
    QAction *unlink = menu.addAction(tr("Remove Link to Source File"));
    QAction *chosen = ZvModalSeam::execMenu(&menu, button->mapToGlobal(pos));
    // A dismissed menu matches neither action and ends at the second comparison.
    if (chosen == unlink) {
        slotRemoveAssetsLinks(button);
        return;
    }
    if (chosen != reveal)
        return;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !document->activeElement)
        return;
    const int r = lottie ? int(RowLottie) : svg ? RowSvgNormal + row : row;
    // The active element may be of another kind than the clicked row, so it is tested before its
    // link is read.
    if (rowFits(r, document->activeElement.data()))
        showInFinder(this, rowLink(r, document->activeElement.data()));
}

// Bits 11, 12, 19 and 31 stand for the image, button, SVG and Lottie rows. If none of them is set,
// the buttons are left as they are.
void SkinProperties::toggleAssetsRefreshButtons(unsigned groups)
{
    const auto has = [groups](int bit) { return (groups >> bit) & 1u; };
    if (!has(11) && !has(12) && !has(19) && !has(31))
        return;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    // A button is visible if some selected element has a link in its row and enabled if at least
    // one such file exists. With one file missing and one present it can be clicked; with all
    // missing it stays visible but grey.
    bool linked[7] = {};
    bool present[7] = {};
    for (const QSharedPointer<SkinElement> &element : std::as_const(document->selection)) {
        for (int r = RowImage; r <= RowLottie; ++r) {
            if (!rowFits(r, element.data()))
                continue;
            const QString link = rowLink(r, element.data());
            if (link.isEmpty())
                continue;
            linked[r] = true;
            present[r] = present[r] || QFileInfo::exists(link);
        }
    }
    const auto set = [](QPushButton *button, bool visible, bool enabled) {
        button->setVisible(visible);
        button->setEnabled(enabled);
    };
    set(imageRefreshButtons[0], has(11) && linked[RowImage], present[RowImage]);
    set(imageRefreshButtons[1], has(12) && linked[RowButtonOver], present[RowButtonOver]);
    set(imageRefreshButtons[2], has(12) && linked[RowButtonPressed], present[RowButtonPressed]);
    for (int i = 0; i < 3; ++i)
        set(svgRefreshButtons[i], has(19) && linked[RowSvgNormal + i], present[RowSvgNormal + i]);
    set(lottieRefreshButton, has(31) && linked[RowLottie], has(31) && present[RowLottie]);
}

// An image has bit 11 without bit 12: one row named "Image:" and the convert button. A button
// element has both: three rows, the first named "Normal:", and nothing to convert.
void SkinProperties::applyMediaGroupMask(quint64 mask)
{
    const auto has = [mask](int bit) { return (mask >> bit) & 1; };
    imageConvertButton->setVisible(has(11) && !has(12));
    imageRowLabels[0]->setVisible(has(11));
    imageRows[0]->setVisible(has(11));
    for (int i = 1; i < 3; ++i) {
        imageRowLabels[i]->setVisible(has(12));
        imageRows[i]->setVisible(has(12));
    }
    imageRowLabels[0]->setText(has(12) ? tr("Normal:") : tr("Image:"));
}

// The first element is the reference, so the list must not be empty. A thumbnail appears only
// where the compared elements agree with it; otherwise the label is emptied and the tooltip names
// no file.
void SkinProperties::fillMediaGroups(const QList<QSharedPointer<SkinElement>> &elements)
{
    const SkinElement *ref = elements.first().data();
    const auto preview = [this](ImageLabel *label, QPushButton *refresh, bool agree, const QImage &image,
                                const QString &source) {
        if (agree && !image.isNull()) {
            label->setImagePixmap(zvHiDPIPixmap(this, image, QSize(24, 24), true), false);
            refresh->setToolTip(tr("Refresh from '%1'").arg(source));
        } else {
            label->setImagePixmap(QPixmap(), false);
            refresh->setToolTip(tr("Refresh"));
        }
    };

    if (const auto *image = dynamic_cast<const SkinElementImage *>(ref)) {
        // Each row starts as agreeing and one difference turns it off for good. Elements of
        // another type are skipped and do not count as a difference.
        bool pictures[3] = { true, true, true };
        for (const QSharedPointer<SkinElement> &element : elements) {
            const auto *e = dynamic_cast<const SkinElementImage *>(element.data());
            if (!e)
                continue;
            for (int i = 0; i < 3 && i < image->images.size(); ++i) {
                const QSharedPointer<ZvSkinImage> a = image->images.at(i);
                const QSharedPointer<ZvSkinImage> b = e->images.value(i);
                // An element without a picture in this slot, such as a plain image next to a
                // button, has no say in the comparison.
                if (b)
                    pictures[i] = pictures[i] && a->qImage() == b->qImage();
            }
        }
        for (int i = 0; i < 3; ++i) {
            const QSharedPointer<ZvSkinImage> picture = image->images.value(i);
            preview(imagePreviews[i], imageRefreshButtons[i], pictures[i] && picture,
                    picture ? picture->qImage() : QImage(), picture ? picture->sourceFile : QString());
        }
    }

    if (const auto *svg = dynamic_cast<const SkinElementSvg *>(ref)) {
        // The states are compared by their rendered previews, so two files with different text
        // that draw the same picture count as equal.
        bool states[3] = { true, true, true };
        for (const QSharedPointer<SkinElement> &element : elements) {
            const auto *e = dynamic_cast<const SkinElementSvg *>(element.data());
            if (!e)
                continue;
            for (int i = 0; i < 3; ++i)
                states[i] = states[i] && e->*svgStates[i].preview == svg->*svgStates[i].preview;
        }
        for (int i = 0; i < 3; ++i)
            preview(svgPreviews[i], svgRefreshButtons[i], states[i], svg->*svgStates[i].preview,
                    svg->*svgStates[i].source);
    }

    if (const auto *lottie = dynamic_cast<const SkinElementLottie *>(ref)) {
        bool data = true;
        for (const QSharedPointer<SkinElement> &element : elements) {
            const auto *e = dynamic_cast<const SkinElementLottie *>(element.data());
            if (!e)
                continue;
            // Animations are compared by their bytes, since the elements hold no rendered picture
            // that could be compared.
            data &= e->animationData == lottie->animationData;
        }
        // The thumbnail is the panel's own rendering: it stands only for the animation it was made from.
        const bool ours = data && !assetImages[0].isNull() && assetData[0] == lottie->animationData;
        if (!ours)
            lottiePreview->setImagePixmap(QPixmap(), false);
        lottieRefreshButton->setToolTip(data ? tr("Refresh from '%1'").arg(lottie->animationSourceFile)
                                             : tr("Refresh"));
    }

    quint64 mask = ~quint64(0);
    for (const QSharedPointer<SkinElement> &element : elements)
        mask &= getPropertiesForElement(element);
    // The highest bit that the refresh buttons look at is 31, so the lower half of the mask is
    // enough.
    toggleAssetsRefreshButtons(unsigned(mask & 0xffffffffu));
}

// Writes a row's stored choice into the carrier. The casts are unchecked: the carrier must be an
// SVG element when svg is set and otherwise an image element whose list has an entry for the row.
// The panel's own entries are left unchanged.
void SkinProperties::fillPicture(SkinElement &carrier, int row, bool svg) const
{
    if (svg) {
        auto &value = static_cast<SkinElementSvg &>(carrier);
        value.*svgStates[row].preview = assetImages[row];
        value.*svgStates[row].data = assetData[row];
        value.*svgStates[row].source = assetFileNames[row];
        return;
    }
    ZvSkinImage &picture = *static_cast<SkinElementImage &>(carrier).images[row];
    // The file is preferred, so the carrier gets what the file itself holds. If there is no name
    // or it can no longer be loaded, the image kept in memory is used; after clearImage that one
    // is null and empties the picture.
    if (assetFileNames[row].isEmpty() || !picture.loadImage(assetFileNames[row]))
        picture.setImage(assetImages[row]);
    // Set after loading and in both cases, so a cleared row also loses its link.
    picture.sourceFile = assetFileNames[row];
}
