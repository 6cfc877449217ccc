/*
 * Decides which property groups the skin editor panel shows, fills them from the model and routes
 * the user's edits back through the controller. On a refresh, slotUpdateProperties intersects the
 * bit masks of the shown elements, applyGroupMask turns the result into visible headers and rows,
 * and updateDataToUI fills the fields. In the other direction propertyModified takes the widget
 * that changed and offers it to the sound group, the settings group or the element field groups.
 * Both directions share the updatingUI flag, which has to be set while widgets are filled so that
 * their change signals are not taken for user edits.
 */
#include "commonwidgets/zvmodalseam.h"
#include "imagehelpers/zvimagehelpers.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/editors/logic/logiceditor.h"
#include "skineditor/properties/skinaccessorgroups.h"
#include "skineditor/properties/skinfieldgroups.h"
#include "skineditor/properties/skinfieldtable.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/tables/actionstable.h"
#include "skineditor/tables/externalfilestable.h"
#include "skineditor/tables/modifierstable.h"
#include "skineditor/tables/skinpropertiestexts.h"
#include "skineditor/variables/custompropertiestable.h"
#include "skineditor/variables/resetlabel.h"
#include "skineditor/variables/variablestable.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvclicklabel.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvtextedit.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QSpinBox>

#include <algorithm>

using namespace SkinPropertyCodes;

namespace {

// The root does not count as expanded, so with nothing selected and the root open the panel falls
// through to the skin settings.
bool isExpanded(const SkinModel2 &document)
{
    return document.expanded && document.expandElement && document.expandElement != document.root;
}

// The elements the panel shows and edits: the selection; with none and no active sound, the
// element expanded on the canvas. Empty for the sound and for the skin settings.
QList<QSharedPointer<SkinElement>> shownElements(const SkinModel2 &document)
{
    // The order sets the precedence: a selection hides an active sound, and an active sound hides
    // the expanded element. propertyModified and updateDataToUI repeat this order and must stay in
    // step with it, or an edit would go to something other than what is displayed.
    if (!document.selection.isEmpty())
        return document.selection;
    if (!document.activeSound && isExpanded(document))
        return { document.expandElement };
    return {};
}

} // namespace

// Returns a mask in which each set bit stands for a property group or row that applyGroupMask can
// show. The first matching cast wins, so a class that derives from another one in this chain has
// to be tested before its base. A null element or an unlisted type gives 0, which also clears the
// mask of a mixed selection.
quint64 SkinProperties::getPropertiesForElement(QSharedPointer<SkinElement> element)
{
    // The cast to quint64 comes before the shift because numbers such as 35 do not fit a 32-bit
    // int. For example bits({ 0, 7 }) is 1 + 128 = 129.
    const auto bits = [](std::initializer_list<int> list) {
        quint64 mask = 0;
        for (int bit : list)
            mask |= quint64(1) << bit;
        return mask;
    };
    // Both ends are included: range(0, 5) sets six bits and gives 63.
    const auto range = [](int from, int to) {
        quint64 mask = 0;
        for (int bit = from; bit <= to; ++bit)
            mask |= quint64(1) << bit;
        return mask;
    };
    SkinElement *e = element.data();
    if (!e)
        return 0;
    // Bit 6 is left out on purpose of this set, since it shows the mask check box; the types that
    // want it use range(0, 7) or range(0, 9) instead. The value is 63 + 128 = 191.
    const quint64 common = range(0, 5) | bits({ 7 });
    if (dynamic_cast<SkinElementCloner *>(e))
        return range(0, 7) | bits({ 24, 35 });
    if (dynamic_cast<SkinElementContainer *>(e))
        return range(0, 7) | bits({ 34, 35 });
    if (dynamic_cast<SkinElementScrollarea *>(e))
        return common | bits({ 8, 9, 20, 29, 35 });
    if (dynamic_cast<SkinElementText *>(e))
        return common | bits({ 8, 9, 10, 21, 29, 35 });
    if (dynamic_cast<SkinElementExternal *>(e))
        return common | bits({ 8, 9, 15, 21, 29, 32, 35 });
    if (dynamic_cast<SkinElementSeekbar *>(e))
        return common | bits({ 8, 9, 21, 28, 35 });
    if (dynamic_cast<SkinElementLottie *>(e))
        return common | bits({ 31, 35 });
    if (dynamic_cast<SkinElementPdf *>(e))
        return common | bits({ 8, 9, 30 });
    if (dynamic_cast<SkinElementRectangle *>(e))
        return range(0, 9) | bits({ 21, 35 });
    if (dynamic_cast<SkinElementButton *>(e))
        return common | range(11, 14) | bits({ 22, 29, 32, 35 });
    if (dynamic_cast<SkinElementVideo *>(e))
        return common | bits({ 27, 29, 35 });
    if (dynamic_cast<SkinElementImage *>(e))
        return common | bits({ 11, 13, 14, 22, 29, 32, 35 });
    if (dynamic_cast<SkinElementSvg *>(e))
        return common | bits({ 19, 22, 29, 32, 35 });
    // Hotspots and markers do not start from the common set because they go without bit 2, which
    // controls the size fields.
    if (dynamic_cast<SkinElementHotspot *>(e))
        return bits({ 0, 1, 3, 4, 5, 7, 16, 35 });
    if (dynamic_cast<SkinElementMarker *>(e))
        return bits({ 0, 1, 3, 4, 5, 7, 17, 35 });
    if (dynamic_cast<SkinElementTimer *>(e))
        return common | bits({ 25, 35 });
    if (dynamic_cast<SkinElementCode *>(e))
        return common | bits({ 33, 35 });
    return 0;
}

// Collects the ids that can be named as media: videos in tree order, then _videopanorama, then
// _background and the sorted sounds. A document without a root still yields the two fixed names
// and the sounds.
QStringList SkinProperties::mediaList(const SkinModel2 &document)
{
    QStringList media;
    QList<QSharedPointer<SkinElement>> queue;
    if (document.root)
        queue = document.root->children;
    // Breadth-first walk in which the queue grows inside the loop, so size() is read again on each
    // pass. Indexing and the copied shared pointer matter here: append may reallocate the list,
    // which would invalidate iterators and references into it.
    for (int i = 0; i < queue.size(); ++i) {
        const QSharedPointer<SkinElement> element = queue.at(i);
        if (const auto *video = dynamic_cast<const SkinElementVideo *>(element.data())) {
            // Videos of type 2 or 3 are not listed themselves, but their children are still queued
            // below.
            if (video->videoType != 2 && video->videoType != 3)
                media << element->id;
        }
        queue.append(element->children);
    }
    QStringList sounds;
    for (const SkinSound *sound : document.sounds)
        sounds << sound->id;
    // Sorting must come before the prepend, or _background would lose its first place.
    // removeDuplicates keeps the first occurrence, so sounds b, a, a end up as _background, a, b,
    // and a sound that is itself called _background merges into the first entry.
    std::sort(sounds.begin(), sounds.end());
    sounds.prepend(QStringLiteral("_background"));
    sounds.removeDuplicates();
    media << QStringLiteral("_videopanorama") << sounds;
    return media;
}

// Returns true without any dialog for an acceptable id, including an empty one. Otherwise it
// blocks on a warning and returns false. The length is counted in UTF-16 units: 50 passes, 51 does
// not.
bool SkinProperties::sanityCheckElementId(QString id)
{
    if (!id.contains(QLatin1Char('\n')) && id.size() <= 50)
        return true;
    QMessageBox warning(QMessageBox::Warning, tr("Warning"),
                        tr("The Element ID cannot contain line breaks, and can only be 50 characters long."),
                        QMessageBox::Ok);
    ZvModalSeam::exec(&warning);
    return false;
}

// Copies the ratio of the active element to a modified copy. If the active element is missing or
// not resizable, the ratio already stored there stays as it is.
void SkinProperties::setAspectRatioForModElement(SkinElementResizable *modifiedElement)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !modifiedElement)
        return;
    if (const auto *active = dynamic_cast<const SkinElementResizable *>(document->activeElement.data()))
        modifiedElement->aspectRatio = active->aspectRatio;
}

// sender() is valid only while a signal is being delivered; after a direct call it is null and
// propertyModified returns at once.
void SkinProperties::slotPropertyModified() { propertyModified(qobject_cast<QWidget *>(sender())); }

void SkinProperties::propertyModified(QWidget *source)
{
    // Filling the fields makes widgets emit their change signals. Without this test each refresh
    // would write the displayed values back into the document as edits.
    if (updatingUI || !source)
        return;
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!control)
        return;

    // Falling out of this block means that there is a selection or an expanded element, so the
    // code below deals with elements alone.
    if (document->selection.isEmpty()) {
        if (document->activeSound) {
            soundGroup->send(source, *document->activeSound, *control);
            return;
        }
        if (!isExpanded(*document)) {
            settingsGroup->send(source, *control);
            return;
        }
    }
    const QList<QSharedPointer<SkinElement>> elements = shownElements(*document);
    if (elements.isEmpty())
        return;
    // The active element can be unset or lie outside what is shown, for example when an expanded
    // element is shown without a selection. The first shown element then stands in, so that the
    // edit is based on something visible.
    QSharedPointer<SkinElement> active = document->activeElement;
    if (!active || !elements.contains(active))
        active = elements.first();
    sendElementField(source, *control, active);
}

// Finds the field group that owns the widget and passes the resulting edits to the controller. The
// caller holds strong references to the model and the controller during this call, which is why
// the model is used here without a null check.
void SkinProperties::sendElementField(QWidget *source, ZvSkinController &control,
                                      const QSharedPointer<SkinElement> &active)
{
    // Callback that the field tables use to deliver their edits. With oneStep the commands are
    // wrapped in a macro so that a single undo reverts them together. The step names the element
    // when exactly one is selected; an expanded element without a selection gets the general text.
    const auto send = [this, &control](const SkinFieldTable::Edits &edits, bool oneStep) {
        const QSharedPointer<SkinModel2> document = model.toStrongRef();
        if (oneStep)
            control.slotBeginUndoMacro(document->selection.size() == 1
                                           ? tr("Modify Element \"%1\"").arg(document->selection.first()->id)
                                           : tr("Modify Elements"));
        // The first command's refresh refills the active element's values; the edits were decided before.
        for (const auto &edit : edits)
            control.slotModifySelectedElements(edit.first, edit.second);
        if (oneStep)
            control.slotEndUndoMacro();
    };
    const QSharedPointer<Skin> skin = model.toStrongRef().staticCast<Skin>();
    // any_of serves as a loop with early exit: it stops at the first table whose send returns
    // true, so later groups do not see the widget. The result is not needed, and a widget that no
    // table claims has no effect.
    std::any_of(fieldGroups.cbegin(), fieldGroups.cend(), [&](const std::unique_ptr<SkinFieldGroup> &group) {
        return group->table().send(source, *active, skin, send);
    });
}

void SkinProperties::generateUniqueId()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    if (!document || !control || document->selection.isEmpty())
        return;
    // The base text and the selection are copied before the first command, because a command can
    // refresh the panel and refill the id field while the loop is running.
    const QString base = idEdit->text();
    const QList<QSharedPointer<SkinElement>> elements = document->selection;
    control->slotBeginUndoMacro(elements.size() < 2 ? tr("Make element ID unique") : tr("Make element IDs unique"));
    for (const QSharedPointer<SkinElement> &element : elements) {
        // The unique id is requested inside the loop, after the previous element was changed, so
        // that ids handed out earlier can be taken into account. Asking once up front would give
        // the whole selection the same id.
        const auto edit = SkinFieldTable::carried(document.staticCast<Skin>(), ElementId,
                                                  document->getUniqueId(base, QLatin1Char('_')));
        control->slotModifyElement(element, edit.first, ElementId);
    }
    control->slotEndUndoMacro();
}

// Opens a multi-line dialog on the text of a line edit and then imitates typing, so that the
// result takes the same path as a direct edit. Cancelling leaves the field untouched.
void SkinProperties::editValue(QLineEdit *field, const QString &captionText)
{
    if (!model.toStrongRef())
        return;
    ZvMultiLineInputDialog dialog(this, tr("Enter Value"), captionText, field->text(), false, true);
    bool accepted = false;
    const QString text = dialog.getText(accepted);
    if (!accepted)
        return;
    // QLineEdit::setText emits neither textEdited nor editingFinished, so the matching signal is
    // emitted by hand below; otherwise the new text would stay in the field without reaching the
    // model.
    field->setText(text);
    // The stylesheet applies when editing finishes, the CSS fields at each edit of their text.
    if (field == stylesheetEdit)
        emit field->editingFinished();
    else
        emit field->textEdited(text);
}

void SkinProperties::slotSkinChanged() { initUpdateCodeElements(); }

// Brings the whole panel in line with the document: lists, headers, rows, icons and field values.
// The steps up to updateDataToUI run with updatingUI set.
void SkinProperties::slotUpdateProperties()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    updatingUI = true;

    const bool soundShown = document->selection.isEmpty() && document->activeSound;
    const QList<QSharedPointer<SkinElement>> elements = shownElements(*document);
    quint64 mask = 0;
    if (!elements.isEmpty()) {
        // Starts with all bits set so that each element can only take bits away, leaving the
        // groups that the selection has in common. A text and a video together keep the common
        // bits plus 29 and 35; bits 8, 9, 10 and 21 of the text and 27 of the video drop out.
        mask = ~quint64(0);
        for (const QSharedPointer<SkinElement> &element : elements)
            mask &= getPropertiesForElement(element);
    } else if (soundShown) {
        mask = getPropertiesForSound();
    }
    const bool skinWide = elements.isEmpty() && !soundShown;

    refillLists(*document);
    // Actions and modifiers are edited for one element at a time. For several or none the tables
    // receive a null element, so they do not keep pointing at the previous one.
    const bool oneElement = elements.size() == 1;
    actionsTable->setElement(oneElement ? elements.first() : SkinElementSPtr());
    modifiersTable->setElement(oneElement ? elements.first() : SkinElementSPtr());
    headers[GroupActions]->setVisible(oneElement);
    headers[GroupModifiers]->setVisible(oneElement);
    // Notes depend on a real selection, so an expanded element that is merely shown does not bring
    // up this group.
    headers[GroupNotes]->setVisible(!document->selection.isEmpty());

    // The skin-wide groups follow the kind of what is shown as well as the mask: an element
    // without groups (mask 0) hides them too. Bit 63 records that; group bits end at 35.
    const quint64 shownKey = mask | (skinWide ? quint64(1) << 63 : 0);
    // The visibility of the many widgets is touched only when the key changes. Moving from one
    // text element to another gives the same key and skips the call.
    if (shownKey != lastGroupMask) {
        lastGroupMask = shownKey;
        applyGroupMask(mask, skinWide);
    }

    QSharedPointer<SkinElement> active = document->activeElement;
    if (!active && !elements.isEmpty())
        active = elements.first();
    const QList<SkinElementLogicProperty> warnings =
        active ? document->elementWarningProperties.value(active) : QList<SkinElementLogicProperty>();
    // Icons and warnings depend on the elements' logic blocks and not on the mask, so they are
    // refreshed even when the group layout stays the same.
    for (auto it = logicButtons.cbegin(); it != logicButtons.cend(); ++it)
        it.key()->setIcon(logicBlockIconForProperty(it.value()));
    for (auto it = logicWarningIcons.cbegin(); it != logicWarningIcons.cend(); ++it)
        it.value()->setVisible(warnings.contains(it.key()));

    adjustSize();
    // updatingUI is a plain flag, not a counter, and this call clears it before returning.
    // Anything that makes edit widgets emit signals therefore belongs above this line.
    updateDataToUI();
    updatingUI = false;

    variablesTable->slotUpdateEditTable();
    // The custom properties table is refilled here when the number of variables differs from the
    // one last seen, not on each refresh. The table may be null, while the variables and external
    // files tables are used without a check.
    if (int(document->variables.size()) != lastVariableCount) {
        lastVariableCount = int(document->variables.size());
        if (customPropertiesTable)
            customPropertiesTable->slotUpdateEditTable();
    }
    externalFilesTable->slotUpdateEditTable();
}

// Turns the mask into visibility. A header appears when at least one of its bits is set, and
// single rows are then switched by their own bit. A new bit needs an entry both here and in
// getPropertiesForElement.
void SkinProperties::applyGroupMask(quint64 mask, bool skinWide)
{
    const auto has = [mask](int bit) { return (mask >> bit) & 1; };
    const auto any = [&has](std::initializer_list<int> list) {
        return std::any_of(list.begin(), list.end(), [&has](int bit) { return has(bit); });
    };
    // These groups belong to the skin and not to an element, so they follow skinWide and ignore
    // the mask.
    for (Group g : { GroupSkinSettings, GroupMargins, GroupVariables, GroupExternalFiles, GroupSkinNotes })
        headers[g]->setVisible(skinWide);
    headers[GroupPosition]->setVisible(any({ 0, 1, 2 }));
    headers[GroupAppearance]->setVisible(any({ 3, 4, 5 }));
    // Several bits share this header: a button has just bit 32 of the four and still gets it, with
    // the rows sorted out separately.
    headers[GroupRectangle]->setVisible(any({ 8, 9, 21, 32 }));
    headers[GroupScrollArea]->setVisible(has(20));
    headers[GroupText]->setVisible(has(10));
    headers[GroupImage]->setVisible(any({ 11, 12, 13, 14 }));
    headers[GroupNodeImage]->setVisible(has(23));
    headers[GroupSvg]->setVisible(has(19));
    headers[GroupLottie]->setVisible(has(31));
    headers[GroupPdf]->setVisible(has(30));
    headers[GroupExternal]->setVisible(has(15));
    headers[GroupHotspot]->setVisible(has(16));
    headers[GroupMarker]->setVisible(has(17));
    headers[GroupCloner]->setVisible(has(24));
    headers[GroupTimer]->setVisible(has(25));
    headers[GroupMap]->setVisible(has(26));
    headers[GroupVideo]->setVisible(has(27));
    headers[GroupSeekbar]->setVisible(has(28));
    headers[GroupCodeCustomProperties]->setVisible(has(33));
    headers[GroupCode]->setVisible(has(33));
    headers[GroupAccessibility]->setVisible(has(7));
    headers[GroupAdvanced]->setVisible(has(7));
    headers[GroupSound]->setVisible(has(18));

    const bool size = has(2);
    // A spacer item cannot be hidden like a widget, so it is shrunk to 0 by 0 to leave no gap
    // where the size fields were.
    sizeSpacer->changeSize(size ? 8 : 0, size ? 8 : 0, QSizePolicy::Maximum, QSizePolicy::Maximum);
    // The casts give the list a single element type; without them the braces would mix label, spin
    // box and button pointers and the loop would not compile.
    for (QWidget *w :
         { static_cast<QWidget *>(sizeLabel), static_cast<QWidget *>(sizeLogicButton),
           static_cast<QWidget *>(widthLabel), static_cast<QWidget *>(heightLabel), static_cast<QWidget *>(widthSpin),
           static_cast<QWidget *>(heightSpin), static_cast<QWidget *>(widthCssEdit),
           static_cast<QWidget *>(heightCssEdit), static_cast<QWidget *>(widthUnitCombo),
           static_cast<QWidget *>(heightUnitCombo), static_cast<QWidget *>(lockButton) })
        w->setVisible(size);
    maskLabel->setVisible(has(6));
    maskCheck->setVisible(has(6));
    cursorLabel->setVisible(has(35));
    cursorCombo->setVisible(has(35));
    resetSizeButton->setVisible(has(22));
    resetSizeHalfButton->setVisible(has(22));
    applyMediaGroupMask(mask);
    // The rows of the other groups follow their bits here as the groups come.
    applyKindRows(mask);
}

void SkinProperties::updateDataToUI()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    const QList<QSharedPointer<SkinElement>> elements = shownElements(*document);
    if (!elements.isEmpty()) {
        // fillElements sets and clears updatingUI itself, so this branch returns before the flag
        // is touched here.
        fillElements(elements);
        return;
    }
    updatingUI = true;
    if (const SkinSound *sound = document->activeSound)
        soundGroup->show(*sound);
    else
        settingsGroup->show(*document);
    updatingUI = false;
}

// Shows a non-empty list of elements, with the first one as the reference that the others are
// compared to. An empty list must be handled by the caller, since first() is dereferenced right
// away.
void SkinProperties::fillElements(const QList<QSharedPointer<SkinElement>> &elements)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const SkinElement &ref = *elements.first();
    const auto *refContainer = dynamic_cast<const SkinElementContainer *>(&ref);

    // Agreement flags, in one pass over the others.
    bool column = true, row = true, safeArea = true;
    // Starts at the second element, so a single element keeps all three flags true.
    for (int i = 1; i < elements.size(); ++i) {
        const SkinElement &e = *elements.at(i);
        // The anchor is a cell number in a grid three wide: the remainder is the column and the
        // quotient the row. Anchors 5 and 8 are both in column 2 but in rows 1 and 2, so column
        // stays true and row becomes false.
        column &= e.anchor % 3 == ref.anchor % 3;
        row &= e.anchor / 3 == ref.anchor / 3;
        // Elements that are not containers leave this flag alone, and so does every element when
        // the reference itself is not a container.
        if (const auto *container = dynamic_cast<const SkinElementContainer *>(&e); container && refContainer)
            safeArea &= container->useSafeArea == refContainer->useSafeArea;
    }

    updatingUI = true;
    showAnchorPictures(ref, column, row);
    setVisibilityPositionDimensionFields();

    // A safe area that every selected container uses places them: position and size are fixed.
    const bool placed = refContainer && safeArea && refContainer->useSafeArea;
    // The enabled state is set on each fill, in both directions, so the fields become usable again
    // when the next selection is not placed by a safe area.
    for (QWidget *w : { static_cast<QWidget *>(positionLabel),   static_cast<QWidget *>(xLabel),
                        static_cast<QWidget *>(yLabel),          static_cast<QWidget *>(anchorLabel),
                        static_cast<QWidget *>(sizeLabel),       static_cast<QWidget *>(widthLabel),
                        static_cast<QWidget *>(heightLabel),     static_cast<QWidget *>(xAnchorPicture),
                        static_cast<QWidget *>(yAnchorPicture),  static_cast<QWidget *>(xSpin),
                        static_cast<QWidget *>(ySpin),           static_cast<QWidget *>(widthSpin),
                        static_cast<QWidget *>(heightSpin),      static_cast<QWidget *>(xUnitCombo),
                        static_cast<QWidget *>(yUnitCombo),      static_cast<QWidget *>(widthUnitCombo),
                        static_cast<QWidget *>(heightUnitCombo), static_cast<QWidget *>(anchorWidget),
                        static_cast<QWidget *>(lockButton),      static_cast<QWidget *>(positionLogicButton),
                        static_cast<QWidget *>(sizeLogicButton) })
        w->setEnabled(!placed);

    fillMediaGroups(elements);
    fillFileFolders(elements);
    for (const std::unique_ptr<SkinFieldGroup> &group : fieldGroups)
        group->show(elements);
    updatingUI = false;
}

// The pictures beside "X:" and "Y:": from which side the offset counts, none while the
// selected elements differ in that direction.
void SkinProperties::showAnchorPictures(const SkinElement &ref, bool column, bool row)
{
    const int refColumn = ref.anchor % 3;
    const int refRow = ref.anchor / 3;
    // In the middle column the offset counts from the centre unless the position is given in CSS,
    // in which case the left picture is used. Anchor 4 is column 1: it shows the centre picture
    // for a numeric offset and the left one for CSS.
    if (column) {
        const char *path = refColumn == 2                        ? ":/images/posX_fromRight.png"
                           : refColumn == 1 && !ref.useXPosCSS() ? ":/images/posX_fromCenter.png"
                                                                 : ":/images/posX_fromLeft.png";
        xAnchorPicture->setPixmap(zvHiDPIPixmap(this, QString::fromLatin1(path), QSize(16, 16), false));
    } else {
        // A null pixmap clears the label while the widget keeps its place in the layout.
        xAnchorPicture->setPixmap(QPixmap());
    }
    if (row) {
        const char *path = refRow == 2                        ? ":/images/posY_fromBottom.png"
                           : refRow == 1 && !ref.useYPosCSS() ? ":/images/posY_fromCenter.png"
                                                              : ":/images/posY_fromTop.png";
        yAnchorPicture->setPixmap(zvHiDPIPixmap(this, QString::fromLatin1(path), QSize(16, 16), false));
    } else {
        yAnchorPicture->setPixmap(QPixmap());
    }
}

// For each coordinate shows either the spin box or the CSS text field, never both. The active
// element decides for the whole selection, with the first shown element as fallback.
void SkinProperties::setVisibilityPositionDimensionFields()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    QSharedPointer<SkinElement> active = document->activeElement;
    if (!active) {
        const QList<QSharedPointer<SkinElement>> elements = shownElements(*document);
        if (elements.isEmpty())
            return;
        active = elements.first();
    }
    xSpin->setVisible(!active->useXPosCSS());
    xCssEdit->setVisible(active->useXPosCSS());
    ySpin->setVisible(!active->useYPosCSS());
    yCssEdit->setVisible(active->useYPosCSS());
    // Width and height belong to resizable elements; for others these four widgets are left as
    // they were.
    if (const auto *sized = dynamic_cast<const SkinElementResizable *>(active.data())) {
        widthSpin->setVisible(!sized->useWidthCSS);
        widthCssEdit->setVisible(sized->useWidthCSS);
        heightSpin->setVisible(!sized->useHeightCSS);
        heightCssEdit->setVisible(sized->useHeightCSS);
    }
}

void SkinProperties::slotLockAspectRatio() { positionGroup->lockAspectRatio(); }

void SkinProperties::resetScaling()
{
    const QSharedPointer<ZvSkinController> control = controller.toStrongRef();
    // Returns early when both scales are already 100, which avoids an undo step that changes
    // nothing.
    if (!control || (scaleXSpin->value() == 100 && scaleYSpin->value() == 100))
        return;
    // The macro joins the edits of the two spin boxes, so that one undo restores both scales.
    control->slotBeginUndoMacro(tr("Modify Element"));
    scaleXSpin->setValue(100);
    scaleYSpin->setValue(100);
    control->slotEndUndoMacro();
}

// Picks one of three icons: the plain one when no selected element has a block for the property,
// the active one when at least one does, and the additive one when the active element's own block
// is additive.
QIcon SkinProperties::logicBlockIconForProperty(SkinElementLogicProperty property) const
{
    static const QString none = QStringLiteral(":/images/logic.png");
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return QIcon(none);
    bool any = false;
    for (const QSharedPointer<SkinElement> &element : std::as_const(document->selection)) {
        if (element->getLogicBlockForProperty(property)) {
            any = true;
            break;
        }
    }
    if (!any)
        return QIcon(none);
    // The active element may have no block although another selected one does. Then own is null
    // and the normal active icon is used.
    const SkinElementLogicBlockSPtr own =
        document->activeElement ? document->activeElement->getLogicBlockForProperty(property) : nullptr;
    return QIcon(own && own->additiveMode ? QStringLiteral(":/images/logic_active_additive.png")
                                          : QStringLiteral(":/images/logic_active.png"));
}

// Opens the logic editor for the property tied to the clicked button. If the selected elements
// have different blocks, the user has to agree first that the active element's block is assigned
// to them all.
void SkinProperties::slotLogic()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button || !logicButtons.contains(button))
        return;
    const SkinElementLogicProperty property = logicButtons.value(button);
    // Releases the pressed look by hand, because a modal dialog may open before the click has been
    // fully handled.
    button->setDown(false);
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !document->activeElement)
        return;
    const QSharedPointer<SkinElement> active = document->activeElement;
    const SkinElementLogicBlockSPtr block = active->getLogicBlockForProperty(property);
    bool applyToAll = false;
    if (document->selection.size() >= 2) {
        bool agree = true;
        for (const QSharedPointer<SkinElement> &element : std::as_const(document->selection)) {
            const SkinElementLogicBlockSPtr other = element->getLogicBlockForProperty(property);
            // Blocks are compared by value, not by pointer. Elements agree when they all lack a
            // block or all have equal ones; one with and one without already counts as different.
            if (block ? (!other || *other != *block) : bool(other)) {
                agree = false;
                break;
            }
        }
        if (!agree) {
            QMessageBox question(QMessageBox::Warning, tr("Warning"),
                                 tr("You have selected a number of skin elements with different logic blocks for "
                                    "this property.\nDo you want to assign the active element's logic block to all "
                                    "elements in the selection?"),
                                 QMessageBox::Yes | QMessageBox::No, this);
            question.setDefaultButton(QMessageBox::NoButton);
            // Anything but Yes, including closing the box, leaves without opening the editor.
            if (ZvModalSeam::exec(&question) != QMessageBox::Yes)
                return;
            applyToAll = true;
        }
    }
    // The fifth argument is true when the active element has no block for this property yet.
    LogicEditor editor(document, active, nullptr, property, !block, editorWindow);
    if (applyToAll)
        editor.slotEdited();
    ZvSkinEditorWindowBase *window = editorWindow;
    connect(&editor, &QDialog::finished, this, [window]() {
        if (window)
            window->raise();
    });
    // The connections must exist before exec, which blocks until the editor closes, as the signals
    // may arrive during that time. The editor lives on the stack, so they end together with it.
    connect(&editor, &LogicEditor::signalCreateLogicBlock, this, &SkinProperties::slotCreateLogicBlock);
    connect(&editor, &LogicEditor::signalModifyLogicBlock, this, &SkinProperties::slotModifyLogicBlock);
    connect(&editor, &LogicEditor::signalRemoveLogicBlock, this, &SkinProperties::slotRemoveLogicBlock);
    ZvModalSeam::exec(&editor);
}

// This and the three functions below hand the enum's integer value to SkinPropertyTexts, so
// renumbering an enumerator has to be matched there.
bool SkinProperties::hasActionElementTarget(SkinElementActionType type)
{
    return SkinPropertyTexts::hasActionElementTarget(int(type));
}

bool SkinProperties::hasActionSoundTarget(SkinElementActionType type)
{
    return SkinPropertyTexts::hasActionSoundTarget(int(type));
}

QString SkinProperties::getModifierTypeString(SkinElementModifierType type)
{
    return SkinPropertyTexts::getModifierTypeString(int(type));
}

QString SkinProperties::getModifierSourceString(SkinElementModifierSource source)
{
    return SkinPropertyTexts::getModifierSourceString(int(source));
}
