/*
 * Builds the hotspot property fields inside a grid supplied by the caller and moves data between
 * them and one active hotspot. setActiveHotspotElement chooses the hotspot and updateValues copies
 * it into the fields; the link type and the video source then decide which target field is
 * visible. Edits come together in slotPropertyEdited, which drops echoes and repeats and emits a
 * signal without values, so the receiver has to read the fields. Two flags keep programmatic
 * changes from being reported: updating during a refresh and m_typeChanging during a change of
 * link type.
 */
#include "hotspot/zvcommonhspropswidget.h"

#include "config/zvelementvocabulary.h"
#include "media/video/zvvideofile.h"
#include "project/elements/zvobjectelementhotspot.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"
#include "skin/elements/zvskinimage.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdialogtools.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvvideoidedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>

namespace {

const QString imageFilter = QStringLiteral("Image Files (*.jpg *.jpeg *.png)");
const QString pdfFilter = QStringLiteral("PDF Files (*.pdf)");

// Starts a grid row with the label in column 0 and an empty box in column 1 for the caller to
// fill. row is advanced through the reference, so the next call continues below. A null label
// leaves column 0 free.
QHBoxLayout *addRow(QGridLayout *grid, int &row, QWidget *label)
{
    auto *box = new QHBoxLayout;
    if (label)
        grid->addWidget(label, row, 0);
    grid->addLayout(box, row, 1);
    ++row;
    return box;
}

// Leaves the button with an icon alone. It belongs to the edit but is placed in the row
// separately, so it must be shown and hidden along with it.
void prepareChooseButton(ZvFileLabelEdit *edit)
{
    edit->browseButton->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    edit->browseButton->setText(QString());
}

// Placeholder for the skin id that fits a video source; a value outside the four sources gets the
// general "ht_video".
QString videoSkinId(int subType)
{
    switch (subType) {
    case HotspotLinkSubVideoFile: return videoTypeSkinId.value(ElementVideoTypeFile);
    case HotspotLinkSubVideoUrl: return videoTypeSkinId.value(ElementVideoTypeUrl);
    case HotspotLinkSubVideoVimeo: return videoTypeSkinId.value(ElementVideoTypeVimeo);
    case HotspotLinkSubVideoYoutube: return videoTypeSkinId.value(ElementVideoTypeYoutube);
    default: return QStringLiteral("ht_video");
    }
}

} // namespace

// The widgets become children of parent and sit in the caller's grid, while this object has no
// QObject parent, so its creator has to manage its lifetime. On return row points at the next free
// row.
ZvCommonHsPropsWidget::ZvCommonHsPropsWidget(QSharedPointer<ZvObjectProject> project, QGridLayout *layout, int &row,
                                             QWidget *parent)
    : QObject(nullptr)
    , project(project)
    , gridLayout(layout)
    , parentWidget(parent)
{
    // Id.
    idEdit = new QLineEdit(parent);
    idEdit->setMaximumWidth(200);
    idEdit->setToolTip(getPlaceholderTooltip(PlaceholderHotspotId));
    QHBoxLayout *box = addRow(layout, row, new QLabel(tr("ID:"), parent));
    box->addWidget(idEdit);
    box->addStretch();
    // Return fires this even when the text is unchanged; slotPropertyEdited compares it with the
    // hotspot before reporting.
    connect(idEdit, &QLineEdit::editingFinished, this, &ZvCommonHsPropsWidget::slotPropertyEdited);

    // Type and video source.
    typeCombo = new QComboBox(parent);
    typeCombo->setEditable(false);
    typeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The enum value is kept as item data, so code finds an entry by type and not by its position,
    // which differs between hotspot kinds.
    for (HotspotLinkType type : { HotspotLinkUrl, HotspotLinkImage, HotspotLinkVideo, HotspotLinkInfo, HotspotLinkPdf })
        typeCombo->addItem(hotspotLinkTypeName.value(type), int(type));
    sourceLabel = new QLabel(QStringLiteral("Source:"), parent);
    sourceCombo = new QComboBox(parent);
    sourceCombo->addItem(elementVideoTypeName.value(ElementVideoTypeFile), int(HotspotLinkSubVideoFile));
    sourceCombo->addItem(elementVideoTypeName.value(ElementVideoTypeUrl), int(HotspotLinkSubVideoUrl));
    sourceCombo->addItem(elementVideoTypeName.value(ElementVideoTypeYoutube), int(HotspotLinkSubVideoYoutube));
    sourceCombo->addItem(elementVideoTypeName.value(ElementVideoTypeVimeo), int(HotspotLinkSubVideoVimeo));
    sourceLabel->hide();
    sourceCombo->hide();
    box = addRow(layout, row, new QLabel(tr("Type:"), parent));
    box->addWidget(typeCombo);
    box->addSpacing(10);
    box->addWidget(sourceLabel);
    box->addWidget(sourceCombo);
    box->addStretch();
    // Connected before slotPropertyEdited, and Qt calls slots in the order of connection: the
    // fields already fit the new type when the edit is reported.
    connect(typeCombo, &QComboBox::currentIndexChanged, this, &ZvCommonHsPropsWidget::slotLinkTypeChanged);
    connect(typeCombo, &QComboBox::currentIndexChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    // Index 0 is the file source and keeps the fields' contents. Another source clears them,
    // because a file path is of no use as a video id or address.
    connect(sourceCombo, &QComboBox::currentIndexChanged, this, [this](int index) { videoSourceChanged(index != 0); });

    // Skin template id.
    skinIdLabel = new QLabel(tr("Skin-ID:"), parent);
    skinIdCombo = new QComboBox(parent);
    skinIdCombo->setEditable(true);
    // Return must not add the text as an entry: that would report one edit twice.
    skinIdCombo->setInsertPolicy(QComboBox::NoInsert);
    skinIdCombo->setMinimumWidth(125);
    skinIdCombo->setMaximumWidth(250);
    skinIdCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    skinIdCombo->setToolTip(getPlaceholderTooltip(PlaceholderHotspotSkinId));
    box = addRow(layout, row, skinIdLabel);
    box->addWidget(skinIdCombo);
    box->addStretch();
    connect(skinIdCombo->lineEdit(), &QLineEdit::editingFinished, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(skinIdCombo, &QComboBox::currentIndexChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);

    // Title and description.
    titleEdit = new ZvMarkdownHtmlLineEdit(tr("Title"), false, QString(), false, parent);
    titleEdit->lineEdit->setToolTip(getPlaceholderTooltip(PlaceholderHotspotTitle));
    box = addRow(layout, row, new QLabel(tr("Title:"), parent));
    box->addWidget(titleEdit);
    connect(titleEdit, &ZvMarkdownHtmlLineEdit::editingFinished, this, &ZvCommonHsPropsWidget::slotPropertyEdited);

    descriptionEdit = new ZvMarkdownHtmlLineEdit(tr("Description"), false, QString(), true, parent);
    auto *descriptionLabel = new QLabel(tr("Description:"), parent);
    // Built by hand instead of with addRow, because the label must align with the top of the tall
    // editor.
    box = new QHBoxLayout;
    layout->addWidget(descriptionLabel, row, 0, Qt::AlignTop);
    layout->addLayout(box, row, 1);
    ++row;
    box->addWidget(descriptionEdit);
    // Every keystroke of the multi-line editor is an edit.
    connect(descriptionEdit, &ZvMarkdownHtmlLineEdit::textChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);

    // Link target.
    urlLabel = new QLabel(parent);
    // Four alternative editors share this row. toggleLinkTypeEditFields and videoSourceChanged
    // show the one that fits the link type and, for a video, its source.
    urlCombo = new QComboBox(parent);
    urlCombo->setEditable(true);
    urlCombo->setInsertPolicy(QComboBox::NoInsert);
    urlCombo->setMinimumWidth(120);
    urlCombo->hide();
    fileEdit = new ZvFileLabelEdit(QString(), parent);
    fileEdit->hide();
    fileEdit->browseButton->hide();
    fileEdit->openExisting = true;
    fileEdit->dialogCaption = tr("Image File");
    fileEdit->filter = imageFilter;
    prepareChooseButton(fileEdit);
    videoIdEdit = new ZvVideoIdEdit(parent);
    videoIdEdit->hide();
    videoUrlEdit = new QLineEdit(parent);
    videoUrlEdit->hide();
    const QString urlTip = getPlaceholderTooltip(PlaceholderHotspotUrl);
    // The casts give the list a common element type; four different pointer types would not form
    // one.
    for (QWidget *field : { static_cast<QWidget *>(urlCombo), static_cast<QWidget *>(fileEdit),
                            static_cast<QWidget *>(videoIdEdit), static_cast<QWidget *>(videoUrlEdit) })
        field->setToolTip(urlTip);
    box = addRow(layout, row, urlLabel);
    box->addWidget(urlCombo, 2);
    box->addWidget(fileEdit, 2);
    box->addWidget(fileEdit->browseButton);
    box->addWidget(videoIdEdit);
    box->addWidget(videoUrlEdit, 2);
    box->addStretch(1);
    connect(urlCombo->lineEdit(), &QLineEdit::editingFinished, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(urlCombo, &QComboBox::currentIndexChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(fileEdit, &ZvFileLabelEdit::editingFinished, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(fileEdit, &ZvFileLabelEdit::fileDropped, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(videoIdEdit, &ZvVideoIdEdit::editingFinished, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(videoUrlEdit, &QLineEdit::editingFinished, this, &ZvCommonHsPropsWidget::slotPropertyEdited);

    // Target frame.
    targetLabel = new QLabel(parent);
    targetCombo = new QComboBox(parent);
    targetCombo->setEditable(true);
    targetCombo->setInsertPolicy(QComboBox::NoInsert);
    targetCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    targetCombo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Common frame names as suggestions. The box is editable, since other text must be possible,
    // such as the start page of a PDF.
    targetCombo->addItems(
        { QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"), QStringLiteral("_top") });
    targetCombo->setToolTip(getPlaceholderTooltip(PlaceholderHotspotTarget));
    box = addRow(layout, row, targetLabel);
    box->addWidget(targetCombo);
    box->addStretch(2);
    connect(targetCombo->lineEdit(), &QLineEdit::editingFinished, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(targetCombo, &QComboBox::currentIndexChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);

    // Polygon colours.
    colorLabel = new QLabel(tr("Color:"), parent);
    useDefaultColorCheck = new QCheckBox(tr("Use Default"), parent);
    // Set before the connections below, so it reports nothing; the two colour buttons are disabled
    // to match.
    useDefaultColorCheck->setChecked(true);
    backgroundLabel = new QLabel(tr("Background:"), parent);
    backgroundColorButton = new ZvColorButton();
    backgroundColorButton->setParent(parent);
    backgroundColorButton->setEnabled(false);
    borderLabel = new QLabel(tr("Border:"), parent);
    borderColorButton = new ZvColorButton();
    borderColorButton->setParent(parent);
    borderColorButton->setEnabled(false);
    box = addRow(layout, row, colorLabel);
    box->addWidget(useDefaultColorCheck);
    box->addSpacing(5);
    box->addWidget(backgroundLabel);
    box->addWidget(backgroundColorButton);
    box->addWidget(borderLabel);
    box->addWidget(borderColorButton);
    box->addStretch();
    // Runs ahead of the report, so the colour buttons are already switched when the receiver
    // reacts.
    connect(useDefaultColorCheck, &QCheckBox::stateChanged, this, &ZvCommonHsPropsWidget::defaultColorToggled);
    connect(useDefaultColorCheck, &QCheckBox::stateChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(backgroundColorButton, &ZvColorButton::signalColorChanged, this,
            &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(borderColorButton, &ZvColorButton::signalColorChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
}

ZvCommonHsPropsWidget::~ZvCommonHsPropsWidget() = default;

// Adds the optional rows for a custom image and its size. A second call, or one after the project
// has gone, leaves the grid and row untouched. Other methods test customImageEdit to learn whether
// these rows exist.
void ZvCommonHsPropsWidget::addCustomImageEdits(int &row)
{
    if (!project.toStrongRef() || customImageEdit)
        return;
    QWidget *parent = parentWidget;
    customImageLabel = new QLabel(tr("Custom Image:"), parent);
    customImageEdit = new ZvFileLabelEdit(QString(), parent);
    customImageEdit->openExisting = true;
    customImageEdit->dialogCaption = tr("Image File");
    QStringList patterns;
    // Formats png and jpg, for example, would give "*.png *.jpg *.svg". SVG is appended separately
    // because getCustomImageSize reads it with its own renderer.
    for (const QString &suffix : ZvSkinImage::supportedInputFormats())
        patterns << QStringLiteral("*.") + suffix;
    patterns << QStringLiteral("*.svg");
    customImageEdit->filter = tr("Images (%1)").arg(patterns.join(QLatin1Char(' ')));
    customImageEdit->setToolTip(getPlaceholderTooltip(PlaceholderHotspotCustomImage));
    prepareChooseButton(customImageEdit);
    QHBoxLayout *box = addRow(gridLayout, row, customImageLabel);
    box->addWidget(customImageEdit);
    box->addWidget(customImageEdit->browseButton);
    box->addStretch();
    // Goes to takeImageSize and not straight to slotPropertyEdited, so that a new file brings its
    // size along in the same report.
    connect(customImageEdit, &ZvFileLabelEdit::editingFinished, this, &ZvCommonHsPropsWidget::takeImageSize);
    connect(customImageEdit, &ZvFileLabelEdit::fileDropped, this, &ZvCommonHsPropsWidget::takeImageSize);

    widthLabel = new QLabel(tr("Width:"), parent);
    heightLabel = new QLabel(tr("Height:"), parent);
    widthSpin = new QSpinBox(parent);
    // The range also limits sizes taken from a file: an image 12000 pixels wide is entered as
    // 10000.
    widthSpin->setRange(0, 10000);
    heightSpin = new QSpinBox(parent);
    heightSpin->setRange(0, 10000);
    resetSizeButton = new QToolButton(parent);
    resetSizeButton->setText(tr("Reset"));
    box = addRow(gridLayout, row, nullptr);
    box->addWidget(widthLabel);
    box->addWidget(widthSpin);
    box->addWidget(heightLabel);
    box->addWidget(heightSpin);
    box->addWidget(resetSizeButton);
    box->addStretch();
    connect(widthSpin, &QSpinBox::valueChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(heightSpin, &QSpinBox::valueChanged, this, &ZvCommonHsPropsWidget::slotPropertyEdited);
    connect(resetSizeButton, &QToolButton::clicked, this, &ZvCommonHsPropsWidget::takeImageSize);
}

// Just stores the hotspot; call updateValues afterwards to fill the fields. With null,
// updateValues and slotPropertyEdited do nothing.
void ZvCommonHsPropsWidget::setActiveHotspotElement(QSharedPointer<ZvObjectElementHotspot> hotspot)
{
    activeHotspot = hotspot;
}

// Copies the active hotspot into the fields and shows the rows that apply to its kind: skin id and
// custom image for a point, colours for a polygon.
void ZvCommonHsPropsWidget::updateValues()
{
    const QSharedPointer<ZvObjectProject> strong = project.toStrongRef();
    if (!strong || !activeHotspot)
        return;
    // The setters below fire the same signals as a user's edit, and slotPropertyEdited ignores
    // them while this is set. A return added before the end of the method would leave the panel
    // silent for good.
    updating = true;
    auto *point = dynamic_cast<ZvObjectElementPointHotspot *>(activeHotspot.data());
    auto *poly = dynamic_cast<ZvObjectElementPolyHotspot *>(activeHotspot.data());

    idEdit->setText(activeHotspot->id);
    titleEdit->setText(activeHotspot->title);
    // An edit in progress is not disturbed by its own echo.
    if (descriptionEdit->text() != activeHotspot->description)
        descriptionEdit->setText(activeHotspot->description);

    // updating does not stop slotLinkTypeChanged, so the combo box itself is silenced while its
    // entries are replaced. The fields are switched explicitly further down instead.
    typeCombo->blockSignals(true);
    typeCombo->clear();
    typeCombo->addItem(hotspotLinkTypeName.value(HotspotLinkUrl), int(HotspotLinkUrl));
    // Only point hotspots offer the other link types; the rest are left with the URL entry.
    if (point) {
        for (HotspotLinkType type : { HotspotLinkImage, HotspotLinkVideo, HotspotLinkInfo, HotspotLinkPdf })
            typeCombo->addItem(hotspotLinkTypeName.value(type), int(type));
    }

    // These widgets are created by addCustomImageEdits, so the list is used only where
    // customImageEdit is known to be set.
    const QList<QWidget *> sizeWidgets{ widthLabel, heightLabel, widthSpin, heightSpin, resetSizeButton };
    if (point && customImageEdit) {
        customImageEdit->setText(point->customImageFile);
        customImageEdit->baseFolder = strong->basePath(true);
        widthSpin->setValue(point->width);
        heightSpin->setValue(point->height);
        // Width and height mean something only with an image, so they stay hidden while no file is
        // named.
        const bool sized = !customImageEdit->text().isEmpty();
        for (QWidget *widget : sizeWidgets)
            widget->setVisible(sized);
    }

    // A type that is not in the list gives index -1 and leaves the combo box without a selection.
    typeCombo->setCurrentIndex(typeCombo->findData(int(activeHotspot->linkType)));
    // Not silenced: a changed index runs videoSourceChanged, which may clear and show target
    // fields. The toggle must therefore come next, to refill them from the hotspot and restore
    // visibility for its link type.
    sourceCombo->setCurrentIndex(sourceCombo->findData(int(activeHotspot->linkSubType)));
    toggleLinkTypeEditFields(activeHotspot->linkType);

    skinIdCombo->lineEdit()->setText(activeHotspot->skinId);
    typeCombo->blockSignals(false);
    targetCombo->setEditText(activeHotspot->target);

    if (poly) {
        useDefaultColorCheck->setChecked(poly->useDefaultColor);
        backgroundColorButton->setColor(poly->backgroundColor, false);
        borderColorButton->setColor(poly->borderColor, false);
        // Called by hand because the check box signals only when its state changes.
        defaultColorToggled();
        if (customImageEdit) {
            for (QWidget *widget : sizeWidgets)
                widget->hide();
        }
    }

    skinIdLabel->setVisible(point);
    skinIdCombo->setVisible(point);
    for (QWidget *widget : { static_cast<QWidget *>(colorLabel), static_cast<QWidget *>(useDefaultColorCheck),
                             static_cast<QWidget *>(backgroundLabel), static_cast<QWidget *>(backgroundColorButton),
                             static_cast<QWidget *>(borderLabel), static_cast<QWidget *>(borderColorButton) })
        widget->setVisible(poly);
    if (customImageEdit) {
        customImageLabel->setVisible(point);
        customImageEdit->setVisible(point);
        customImageEdit->browseButton->setVisible(point);
    }
    updating = false;
}

// Switches the fields for a type picked by the user. The flag keeps videoSourceChanged from
// reporting, since the type box is connected to slotPropertyEdited as well and one change should
// give one report.
void ZvCommonHsPropsWidget::slotLinkTypeChanged(int index)
{
    m_typeChanging = true;
    toggleLinkTypeEditFields(HotspotLinkType(typeCombo->itemData(index).toInt()));
    m_typeChanging = false;
}

// Shows the target editor for a link type, sets the labels and file filter, and fills in the url.
// It does not change the hotspot.
void ZvCommonHsPropsWidget::toggleLinkTypeEditFields(HotspotLinkType linkType)
{
    skinIdCombo->lineEdit()->setPlaceholderText(hotspotLinkTypeTemplateName.value(linkType));
    // Taken from the hotspot and not from the field being hidden, so every editor starts from the
    // same stored value.
    const QString url = activeHotspot ? activeHotspot->url : QString();
    auto showFile = [this, &url](bool show) {
        fileEdit->setVisible(show);
        fileEdit->browseButton->setVisible(show);
        if (show) {
            fileEdit->setFile(url);
            // The file label shows its path as tool tip; this field keeps its placeholder.
            fileEdit->setToolTip(getPlaceholderTooltip(PlaceholderHotspotUrl));
        }
    };

    switch (linkType) {
    // Nothing can be entered without a known type: the URL field is shown empty and disabled, and
    // the labels keep their previous text.
    case HotspotLinkUnknown:
        urlCombo->show();
        urlCombo->setCurrentText(QString());
        urlCombo->setEnabled(false);
        showFile(false);
        videoUrlEdit->hide();
        videoIdEdit->hide();
        break;
    case HotspotLinkUrl:
    case HotspotLinkInfo:
        urlLabel->setText(tr("Link Target URL:"));
        targetLabel->setText(tr("Target:"));
        urlCombo->show();
        urlCombo->setCurrentText(url);
        // Undoes the disabling done for an unknown type.
        urlCombo->setEnabled(true);
        showFile(false);
        videoUrlEdit->hide();
        videoIdEdit->hide();
        break;
    case HotspotLinkImage:
        urlCombo->hide();
        showFile(true);
        urlLabel->setText(tr("Image File:"));
        targetLabel->setText(tr("Target:"));
        fileEdit->dialogCaption = tr("Image File");
        fileEdit->filter = imageFilter;
        videoUrlEdit->hide();
        videoIdEdit->hide();
        break;
    case HotspotLinkPdf:
        urlLabel->setText(tr("PDF File:"));
        // For a PDF the target field also serves for the start page, so the label names both.
        targetLabel->setText(tr("Target / Start Page:"));
        urlCombo->hide();
        showFile(true);
        fileEdit->dialogCaption = tr("PDF File");
        fileEdit->filter = pdfFilter;
        videoUrlEdit->hide();
        videoIdEdit->hide();
        break;
    case HotspotLinkVideo: {
        urlCombo->hide();
        // Shown first and corrected below: for a stored YouTube source, videoSourceChanged hides
        // the file field again and shows the id field, which then receives the url.
        showFile(true);
        targetLabel->setText(tr("Target:"));
        fileEdit->dialogCaption = tr("Video File");
        fileEdit->filter = ZvVideoFile::webVideoFilterPlusAll();
        // A hotspot that has no video source yet starts as a file with empty fields.
        const bool unknown = !activeHotspot || activeHotspot->linkSubType == HotspotLinkSubUnknown;
        if (unknown)
            sourceCombo->setCurrentIndex(sourceCombo->findData(int(HotspotLinkSubVideoFile)));
        // Called even though setting the index may already have run it: that does not happen when
        // the index stays the same, and the file entry at index 0 never asks for clearing.
        videoSourceChanged(unknown);
        // Filled after the call above, which may have cleared both fields.
        videoIdEdit->setVideoId(url);
        videoUrlEdit->setText(url);
        break;
    }
    default: break;
    }
    sourceLabel->setVisible(linkType == HotspotLinkVideo);
    sourceCombo->setVisible(linkType == HotspotLinkVideo);
}

// Shows the editor that fits the selected video source, emptying the old contents first if asked.
// Called for a user's choice as well as from toggleLinkTypeEditFields.
void ZvCommonHsPropsWidget::videoSourceChanged(bool clearValues)
{
    const int subType = sourceCombo->currentData().toInt();
    // Replaces the general placeholder of the link type with the one for this source.
    skinIdCombo->lineEdit()->setPlaceholderText(videoSkinId(subType));
    if (clearValues) {
        fileEdit->clear();
        fileEdit->setToolTip(getPlaceholderTooltip(PlaceholderHotspotUrl));
        videoIdEdit->setVideoId(QString());
        videoUrlEdit->clear();
    }
    switch (subType) {
    case HotspotLinkSubVideoFile:
        urlLabel->setText(tr("Video File:"));
        fileEdit->show();
        fileEdit->browseButton->show();
        videoUrlEdit->hide();
        videoIdEdit->hide();
        break;
    case HotspotLinkSubVideoUrl:
        urlLabel->setText(tr("Video URL:"));
        fileEdit->hide();
        fileEdit->browseButton->hide();
        videoUrlEdit->show();
        videoIdEdit->hide();
        break;
    case HotspotLinkSubVideoVimeo:
    case HotspotLinkSubVideoYoutube: {
        const bool vimeo = subType == HotspotLinkSubVideoVimeo;
        urlLabel->setText(vimeo ? tr("Vimeo ID:") : tr("YouTube ID:"));
        fileEdit->hide();
        fileEdit->browseButton->hide();
        videoUrlEdit->hide();
        videoIdEdit->show();
        // Vimeo and YouTube share one id field, so it has to be told which kind of id it holds.
        videoIdEdit->setVideoType(vimeo ? ElementVideoTypeVimeo : ElementVideoTypeYoutube);
        break;
    }
    default: break;
    }
    // A change of source counts as an edit of its own. During a change of link type it is left out
    // here, and during updateValues slotPropertyEdited discards it.
    if (!m_typeChanging)
        slotPropertyEdited();
}

// The common end of nearly all field signals: it identifies the field by sender(), compares it
// with the hotspot and reports a real change. When called from another slot, sender() is still the
// widget that set off that slot.
void ZvCommonHsPropsWidget::slotPropertyEdited()
{
    if (updating || !activeHotspot)
        return;
    QObject *from = sender();
    // An editable combo box hands Return to its line edit a second time: one edit, one report.
    const bool comboLine =
        from && (from == skinIdCombo->lineEdit() || from == urlCombo->lineEdit() || from == targetCombo->lineEdit());
    if (comboLine && from == m_lastSender)
        return;
    const ZvObjectElementHotspot &hotspot = *activeHotspot;
    // A sender that no branch below names, such as the type box, the size fields or a colour
    // button, leaves this false and is reported.
    bool unchanged = false;
    if (!from)
        unchanged = false;
    else if (from == idEdit)
        unchanged = idEdit->text() == hotspot.id;
    else if (from == skinIdCombo || from == skinIdCombo->lineEdit())
        unchanged = skinIdCombo->lineEdit()->text() == hotspot.skinId;
    else if (from == titleEdit)
        unchanged = titleEdit->text() == hotspot.title;
    else if (from == descriptionEdit)
        unchanged = descriptionEdit->text() == hotspot.description;
    else if (from == urlCombo)
        unchanged = urlCombo->currentText() == hotspot.url;
    else if (from == fileEdit)
        unchanged = fileEdit->text() == hotspot.url;
    else if (from == videoIdEdit)
        unchanged = videoIdEdit->getVideoId() == hotspot.url;
    else if (from == videoUrlEdit)
        unchanged = videoUrlEdit->text() == hotspot.url;
    else if (from == targetCombo)
        unchanged = targetCombo->currentText() == hotspot.target;
    if (unchanged)
        return;
    // Return in the skin id box makes its line edit signal twice. The first is reported and
    // remembered, the second stops at the test above, and the zero timer forgets the sender once
    // the event loop runs, so the next edit counts again. An unchanged text does not get this far
    // and blocks nothing.
    if (comboLine) {
        m_lastSender = from;
        QTimer::singleShot(0, this, [this] { m_lastSender.clear(); });
    }
    emit signalPropertyEdited();
}

// With the default colours in use the buttons are disabled but keep their own colours, which are
// there again when the box is unchecked.
void ZvCommonHsPropsWidget::defaultColorToggled()
{
    const bool own = !useDefaultColorCheck->isChecked();
    backgroundLabel->setEnabled(own);
    backgroundColorButton->setEnabled(own);
    borderLabel->setEnabled(own);
    borderColorButton->setEnabled(own);
}

// Returns -1 by -1 when there is no size to take: no file name, no project or no such file. An
// existing image that cannot be decoded gives 0 by 0, which takeImageSize does accept.
QSize ZvCommonHsPropsWidget::getCustomImageSize()
{
    const QSharedPointer<ZvObjectProject> strong = project.toStrongRef();
    const QString name = customImageEdit ? customImageEdit->text() : QString();
    if (name.isEmpty() || !strong)
        return QSize(-1, -1);
    const QString path = strong->expandFilename(name, true);
    if (!QFileInfo::exists(path))
        return QSize(-1, -1);
    // Vector images have no pixel size, so the size of the view box is used.
    if (QFileInfo(path).suffix() == QLatin1String("svg"))
        return QSvgRenderer(path).viewBox().size();
    ZvSkinImage image;
    image.loadImage(path);
    const QImage decoded = image.qImage();
    return decoded.isNull() ? QSize(0, 0) : decoded.size();
}

// Puts the image's own size into the spin boxes and reports once. A 640 by 480 file sets 640 and
// 480; a missing file leaves the old numbers in place.
void ZvCommonHsPropsWidget::takeImageSize()
{
    const QSize size = getCustomImageSize();
    if (size.width() >= 0 && size.height() >= 0 && widthSpin) {
        // Without the blockers each spin box would report its own change in addition to the report
        // below.
        const QSignalBlocker blockWidth(widthSpin);
        const QSignalBlocker blockHeight(heightSpin);
        widthSpin->setValue(size.width());
        heightSpin->setValue(size.height());
    }
    // Runs even without a usable size, because the file name itself may have changed.
    slotPropertyEdited();
}

void ZvCommonHsPropsWidget::requestDataFromVideo(QString id, bool youtube)
{
    // Created on the first request and kept, so the connection is made once and a title is not
    // delivered twice.
    if (!dataFromVideo) {
        dataFromVideo.reset(new ZvDataFromVideo);
        connect(dataFromVideo.get(), &ZvDataFromVideo::returnDataItem, this,
                &ZvCommonHsPropsWidget::receiveTitleFromVideo);
    }
    if (youtube)
        dataFromVideo->getYoutubeData(id, VideoDataTitle);
    else
        dataFromVideo->getVimeoData(id, VideoDataTitle);
}

// The item can be ignored, since requestDataFromVideo asks for nothing but titles. The id is
// passed on so that the receiver can tell which video the title belongs to.
void ZvCommonHsPropsWidget::receiveTitleFromVideo(QString id, VideoDataItem item, QString text)
{
    Q_UNUSED(item)
    emit signalTitleFromVideo(id, text);
}
