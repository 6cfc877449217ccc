/*
 * Shows the active hotspot in a grid of fields and turns edits into steps for the project
 * controller. updateValues() fills the fields while the updating flag is set, which makes the two
 * slots that write to the hotspot ignore the signals this raises. In the other direction
 * slotPropertyEdited() copies the old state, reads the fields into the hotspot, has
 * changedProperty() name one difference and passes old, new and that code on. Custom property
 * values have a similar slot of their own, while creating, describing and deleting custom
 * properties goes straight to the controller.
 */
#include "properties/hotspotpropertieswidget.h"

#include "controller/zvobjectprojectcontroller.h"
#include "customprops/zvaddcustompropbutton.h"
#include "customprops/zvcustompropswidgets.h"
#include "hotspot/zvcommonhspropswidget.h"
#include "project/elements/zvobjectelementpointhotspot.h"
#include "project/elements/zvobjectelementpolyhotspot.h"
#include "project/model/zvobjectproject.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvvideoidedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QSpinBox>

HotspotPropertiesWidget::HotspotPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    gridLayout = new QGridLayout(this);
    int row = 0;
    linkEditor.reset(new ZvCommonHsPropsWidget(project(), gridLayout, row, this));
    // The signal does not say which field changed, so the slot reads all of them again and works
    // out the difference.
    connect(linkEditor.get(), &ZvCommonHsPropsWidget::signalPropertyEdited, this,
            &HotspotPropertiesWidget::slotPropertyEdited);
    connect(linkEditor.get(), &ZvCommonHsPropsWidget::signalTitleFromVideo, this,
            &HotspotPropertiesWidget::receiveTitleFromVideo);

    // The label does not advance the row, so the first check box lands beside it and the others
    // below.
    reuseLabel = new QLabel(tr("Reuse Hotspot:"), this);
    gridLayout->addWidget(reuseLabel, row, 0);
    reuseColumnBox = new QCheckBox(tr("in all columns"), this);
    reuseRowBox = new QCheckBox(tr("in all rows"), this);
    reuseStateBox = new QCheckBox(tr("in all states"), this);
    for (QCheckBox *box : { reuseColumnBox, reuseRowBox, reuseStateBox }) {
        gridLayout->addWidget(box, row++, 1);
        // stateChanged is raised by setChecked() as well as by the user, which is why
        // updateValues() needs the updating flag.
        connect(box, &QCheckBox::stateChanged, this, &HotspotPropertiesWidget::slotPropertyEdited);
    }

    linkEditor->addCustomImageEdits(row);

    auto *separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine);
    separator->setMinimumHeight(15);
    gridLayout->addWidget(separator, row++, 0, 1, 3);

    customPropertiesLabel = new QLabel(tr("Custom Properties:"), this);
    gridLayout->addWidget(customPropertiesLabel, row, 0);
    auto *addBox = new QHBoxLayout;
    // The button and the editor set below are given the same property type, so that both deal with
    // hotspot properties; change them together.
    addButton = new ZvAddCustomPropButton(project(), VariablePropertyTypeHotspot);
    addBox->addWidget(addButton);
    addBox->addStretch();
    gridLayout->addLayout(addBox, row++, 1);
    connect(addButton, &ZvAddCustomPropButton::clicked, this, &HotspotPropertiesWidget::slotAddCustomProperty);
    connect(addButton, &ZvAddCustomPropButton::propertyFromSkinVariable, this,
            &HotspotPropertiesWidget::slotCustomPropertyCreated);

    editorSet.reset(new ZvCustomPropsWidgets(project(), VariablePropertyTypeHotspot));
    gridLayout->addWidget(editorSet->labelsWidget(), row, 0);
    gridLayout->addWidget(editorSet->valuesWidget(), row++, 1);
    connect(editorSet.get(), &ZvCustomPropsWidgets::signalPropertyCreated, this,
            &HotspotPropertiesWidget::slotCustomPropertyCreated);
    connect(editorSet.get(), &ZvCustomPropsWidgets::signalPropertyValueEdited, this,
            &HotspotPropertiesWidget::slotCustomPropertyValueEdited);
    connect(editorSet.get(), &ZvCustomPropsWidgets::signalPropertyDescriptionEdited, this,
            &HotspotPropertiesWidget::slotCustomPropertyDescriptionEdited);
    connect(editorSet.get(), &ZvCustomPropsWidgets::signalPropertyDefaultValueEdited, this,
            &HotspotPropertiesWidget::slotCustomPropertyDefaultValueEdited);
    connect(editorSet.get(), &ZvCustomPropsWidgets::signalPropertyDeleted, this,
            &HotspotPropertiesWidget::slotCustomPropertyDeleted);
    gridLayout->addItem(new QSpacerItem(15, 15, QSizePolicy::Minimum, QSizePolicy::Minimum), row++, 0);
    // The empty row after the last one takes up the spare height and keeps the fields together at
    // the top.
    gridLayout->setRowStretch(row, 2);
    // Cleared last, once the fields read by the edit slots exist; until then a set flag makes
    // those slots return.
    updating = false;
}

HotspotPropertiesWidget::~HotspotPropertiesWidget()
{
    // The rows' widgets belong to this panel's grid; the set goes before them.
    editorSet.reset();
}

// The link editor gets the hotspot first, because updateValues() has it fill its fields. With a
// null hotspot the fields are not refilled, and the edit slots ignore them while none is active.
void HotspotPropertiesWidget::setActiveHotspotElement(QSharedPointer<ZvObjectElementHotspot> hotspot)
{
    activeHotspot = hotspot;
    linkEditor->setActiveHotspotElement(hotspot);
    if (activeHotspot)
        updateValues();
}

void HotspotPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = project();
    if (!current || !activeHotspot)
        return;
    // Without the flag, checking the first box would run slotPropertyEdited() at once, and the row
    // and state boxes, still showing the previous hotspot, would be written into this one.
    updating = true;
    linkEditor->updateValues();
    reuseColumnBox->setChecked(activeHotspot->reuseColumn);
    reuseRowBox->setChecked(activeHotspot->reuseRow);
    reuseStateBox->setChecked(activeHotspot->reuseState);
    // Reuse over rows or states is offered only from two of them upwards. A hidden box keeps its
    // check mark, so slotPropertyEdited() still writes the stored value back.
    reuseRowBox->setVisible(current->rows >= 2);
    reuseStateBox->setVisible(current->states >= 2);
    // The rows are brought up to date before the values are put in, since each value is addressed
    // by its variable name.
    editorSet->updateCustomProps();
    for (const QSharedPointer<ZvCustomPropValue> &value : qAsConst(activeHotspot->customProps))
        editorSet->setCustomPropValue(value->variableName, value->propValue);
    updating = false;
}

// Returns the first difference found, so the order of the tests decides which code wins when
// several fields differ. The before argument carries the common hotspot fields; full is the old
// element as a whole, needed for the fields that only point or polygon hotspots have.
ObjectElementProperty HotspotPropertiesWidget::changedProperty(const ZvObjectElementHotspot &before,
                                                               const ZvObjectElement *full) const
{
    const ZvObjectElementHotspot &now = *activeHotspot;
    if (auto *poly = qobject_cast<const ZvObjectElementPolyHotspot *>(activeHotspot.data())) {
        // The cast gives null if the old element is missing or of another kind, and these
        // comparisons are then skipped.
        const auto *old = qobject_cast<const ZvObjectElementPolyHotspot *>(full);
        if (old && old->borderColor != poly->borderColor)
            return ElementBorderColor;
        if (old && old->backgroundColor != poly->backgroundColor)
            return ElementBackgroundColor;
        if (old && old->useDefaultColor != poly->useDefaultColor)
            return ElementUseDefaultColor;
    }
    if (auto *point = qobject_cast<const ZvObjectElementPointHotspot *>(activeHotspot.data())) {
        const auto *old = qobject_cast<const ZvObjectElementPointHotspot *>(full);
        if (old && old->height != point->height)
            return ElementHeight;
        if (old && old->width != point->width)
            return ElementWidth;
        if (old && old->customImageFile != point->customImageFile)
            return ElementCustomImage;
    }
    if (before.reuseState != now.reuseState)
        return ElementReuseState;
    if (before.reuseRow != now.reuseRow)
        return ElementReuseRow;
    if (before.reuseColumn != now.reuseColumn)
        return ElementReuseColumn;
    if (before.target != now.target)
        return ElementTarget;
    // Must come before the url test. Switching from a web address to an image also reads the url
    // from another field, so both differ, and slotPropertyEdited() clears the old target only when
    // it gets ElementLinkType.
    if (before.linkType != now.linkType)
        return ElementLinkType;
    // A new video source alone is a change of the link target too: it must reach the undo stack.
    if (before.url != now.url || before.linkSubType != now.linkSubType)
        return ElementUrl;
    if (before.description != now.description)
        return ElementDescription;
    if (before.title != now.title)
        return ElementTitle;
    if (before.skinId != now.skinId)
        return ElementSkinId;
    if (before.id != now.id)
        return ElementId;
    return ElementNone;
}

void HotspotPropertiesWidget::slotPropertyEdited()
{
    if (updating || !activeHotspot)
        return;
    // Both copies are taken before any field is read, as the lines below write directly into the
    // active hotspot. The first holds the common part for comparison; the clone keeps the whole
    // element and is also the old state given to the controller.
    const ZvObjectElementHotspot before(*activeHotspot);
    const ZvObjectElementSPtr full = activeHotspot->cloneElement();
    ZvCommonHsPropsWidget &fields = *linkEditor;
    ZvObjectElementHotspot &hotspot = *activeHotspot;

    hotspot.id = fields.idEdit->text();
    hotspot.skinId = fields.skinIdCombo->lineEdit()->text();
    hotspot.title = fields.titleEdit->text();
    hotspot.description = fields.descriptionEdit->text();
    hotspot.linkType = HotspotLinkType(fields.typeCombo->currentData().toInt());
    const auto source = HotspotLinkSubType(fields.sourceCombo->currentData().toInt());
    // Each link type has its own input field, so only the matching one is read. Types not listed
    // here, and videos with another source, keep the url they had.
    switch (hotspot.linkType) {
    case HotspotLinkUrl:
    case HotspotLinkInfo: hotspot.url = fields.urlCombo->currentText(); break;
    case HotspotLinkImage:
    case HotspotLinkPdf: hotspot.url = fields.fileEdit->text(); break;
    case HotspotLinkVideo:
        if (source == HotspotLinkSubVideoVimeo || source == HotspotLinkSubVideoYoutube)
            hotspot.url = fields.videoIdEdit->getVideoId();
        else if (source == HotspotLinkSubVideoFile)
            hotspot.url = fields.fileEdit->text();
        else if (source == HotspotLinkSubVideoUrl)
            hotspot.url = fields.videoUrlEdit->text();
        break;
    default: break;
    }
    // Stored for every link type and not just for videos, so a changed source entry counts as a
    // difference even if the url is the same.
    hotspot.linkSubType = source;
    hotspot.target = fields.targetCombo->currentText();
    hotspot.reuseColumn = reuseColumnBox->isChecked();
    hotspot.reuseRow = reuseRowBox->isChecked();
    hotspot.reuseState = reuseStateBox->isChecked();
    if (auto *point = qobject_cast<ZvObjectElementPointHotspot *>(activeHotspot.data())) {
        // The image field may be absent, and its presence also decides whether the two size fields
        // are read.
        if (fields.customImageEdit) {
            point->customImageFile = fields.customImageEdit->text();
            // Loaded again from the new file when next needed.
            point->loadedImage = QImage();
            point->width = fields.widthSpin->value();
            point->height = fields.heightSpin->value();
        }
    } else if (auto *poly = qobject_cast<ZvObjectElementPolyHotspot *>(activeHotspot.data())) {
        poly->useDefaultColor = fields.useDefaultColorCheck->isChecked();
        poly->backgroundColor = fields.backgroundColorButton->color();
        poly->borderColor = fields.borderColorButton->color();
    }

    const ObjectElementProperty code = changedProperty(before, full.data());
    // A target rarely fits another link type, so it is emptied when the type changes.
    // HotspotLinkUrl and HotspotLinkInfo share one input field, so a switch between these two
    // keeps the text. This happens before the controller is called, so the step already holds the
    // emptied url.
    if (code == ElementLinkType) {
        const bool urlInfo = (before.linkType == HotspotLinkUrl && hotspot.linkType == HotspotLinkInfo) ||
                             (before.linkType == HotspotLinkInfo && hotspot.linkType == HotspotLinkUrl);
        if (!urlInfo)
            hotspot.url.clear();
    }
    // Signals that left all compared values as they were end here and add no step.
    if (code == ElementNone)
        return;
    // Kept alive: the step's refresh may replace the active hotspot.
    const QSharedPointer<ZvObjectElementHotspot> edited = activeHotspot;
    if (const QSharedPointer<ZvObjectProjectController> owner = controller())
        owner->slotModifyObjectElement(tr("Modify Hotspot"), full, edited, code);

    // Only these two sources identify a video by an id that can be looked up; for a file or a
    // plain address no title is requested.
    const bool videoId =
        edited->linkSubType == HotspotLinkSubVideoVimeo || edited->linkSubType == HotspotLinkSubVideoYoutube;
    // Asks for a title only after the target of a point hotspot has changed and while its title is
    // empty, so text already entered is not replaced. The answer comes back through
    // receiveTitleFromVideo().
    if (code == ElementUrl && qobject_cast<ZvObjectElementPointHotspot *>(edited.data()) &&
        edited->linkType == HotspotLinkVideo && videoId && edited->title.isEmpty())
        linkEditor->requestDataFromVideo(edited->url, edited->linkSubType == HotspotLinkSubVideoYoutube);
}

// By the time the answer arrives, another hotspot may be active or the video may have changed, so
// the conditions are tested again. If the id was "A" and the field now holds "B", the title for
// "A" is dropped. With no active hotspot the cast gives null and nothing happens.
void HotspotPropertiesWidget::receiveTitleFromVideo(QString id, QString title)
{
    const auto *point = qobject_cast<ZvObjectElementPointHotspot *>(activeHotspot.data());
    if (!point || point->linkType != HotspotLinkVideo || point->url != id || !point->title.isEmpty() || title.isEmpty())
        return;
    // Tested before the title is set, so the hotspot is not changed when no step can be recorded.
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (!owner || !project())
        return;
    // An undoable step like any other title change.
    const ZvObjectElementSPtr before = activeHotspot->cloneElement();
    // This second reference keeps the hotspot alive if the active one is replaced during the
    // controller call.
    const QSharedPointer<ZvObjectElementHotspot> edited = activeHotspot;
    edited->title = title;
    owner->slotModifyObjectElement(tr("Modify Hotspot"), before, edited, ElementTitle);
}

void HotspotPropertiesWidget::slotCustomPropertyValueEdited(QString name, QString value)
{
    // Filling the rows reports values too; they are no edits.
    if (updating || !activeHotspot)
        return;
    // A negative index means that the hotspot has no value of its own for this property yet. An
    // existing value equal to the new one ends here without a step.
    const int index = activeHotspot->getCustomPropIndex(name);
    if (index >= 0 && activeHotspot->customProps[index]->propValue == value)
        return;
    const QSharedPointer<ZvObjectProjectController> owner = controller();
    if (!owner || !project())
        return;
    // The hotspot part: what a value edit changes and its undo puts back.
    const auto before = QSharedPointer<ZvObjectElementHotspot>::create(*activeHotspot);
    const QSharedPointer<ZvObjectElementHotspot> edited = activeHotspot;
    // An existing entry is changed in place; otherwise the first value entered for the property
    // adds one.
    if (index >= 0)
        edited->customProps[index]->propValue = value;
    else
        edited->addCustomProp(name, value);
    owner->slotModifyObjectElement(tr("Modify Hotspot"), before, edited, ElementCustomProperty);
}

// The controller is not involved yet. It hears of a new property through
// slotCustomPropertyCreated(), which serves both the editor set and the add button's skin variable
// signal.
void HotspotPropertiesWidget::slotAddCustomProperty() { editorSet->addNewCustomProp(); }

void HotspotPropertiesWidget::slotCustomPropertyCreated(QString name, SkinVariableType type, QString description,
                                                        SkinVariablePropertyType propertyType, QString defaultValue)
{
    if (const QSharedPointer<ZvObjectProjectController> owner = controller())
        owner->slotCustomPropertiesAddProp(name, type, description, propertyType, defaultValue);
}

// Differs from the default value slot below only in the last argument, true here and false there.
// Both pass the description and the default value together.
void HotspotPropertiesWidget::slotCustomPropertyDescriptionEdited(QString name, QString description,
                                                                  QString defaultValue)
{
    if (const QSharedPointer<ZvObjectProjectController> owner = controller())
        owner->slotCustomPropertiesModifyProp(name, description, defaultValue, true);
}

void HotspotPropertiesWidget::slotCustomPropertyDefaultValueEdited(QString name, QString description,
                                                                   QString defaultValue)
{
    if (const QSharedPointer<ZvObjectProjectController> owner = controller())
        owner->slotCustomPropertiesModifyProp(name, description, defaultValue, false);
}

// Like the other slots that create or modify properties, this needs no active hotspot: the name
// alone identifies the property. Without a controller the request is dropped.
void HotspotPropertiesWidget::slotCustomPropertyDeleted(QString name)
{
    if (const QSharedPointer<ZvObjectProjectController> owner = controller())
        owner->slotCustomPropertiesDeleteProp(name);
}
