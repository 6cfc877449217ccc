#include "skineditor/controller/modifyelementsundocommand.h"

#include "skin/elements/skinelementabstractrectangle.h"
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
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/skinelement.h"
#include "skineditor/controller/skinelementcopy.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>
#include <QSet>

#include <cmath>

namespace {

// Codes whose consecutive edits become one undo step.
bool codeMerges(int code)
{
    static const int ranges[][2] = { { 0, 0 },     { 2, 5 },     { 11, 14 },   { 19, 24 },   { 26, 26 },   { 28, 28 },
                                     { 30, 34 },   { 36, 36 },   { 43, 45 },   { 47, 48 },   { 50, 51 },   { 53, 55 },
                                     { 57, 57 },   { 66, 66 },   { 68, 68 },   { 70, 73 },   { 80, 82 },   { 84, 97 },
                                     { 102, 103 }, { 108, 110 }, { 114, 114 }, { 128, 129 }, { 133, 133 }, { 136, 136 },
                                     { 140, 142 }, { 166, 168 }, { 178, 178 }, { 189, 189 }, { 193, 193 }, { 197, 197 },
                                     { 200, 200 } };
    for (const auto &range : ranges) {
        if (code >= range[0] && code <= range[1])
            return true;
    }
    return false;
}

bool warningsFollow(int code)
{
    return code == 0 || code == 96 || code == 97 || code == 166 || code == 168 || code == 180;
}

// Copies one member when both target and copy are of kind T.
template <typename T, typename M> void copyMember(SkinElement &target, const SkinElement &copy, M T::*member)
{
    T *to = dynamic_cast<T *>(&target);
    const T *from = dynamic_cast<const T *>(&copy);
    if (to && from)
        to->*member = from->*member;
}

// One SVG state: its data, source file and rendered image travel together.
void copySvgState(SkinElement &target, const SkinElement &copy, QByteArray SkinElementSvg::*data,
                  QString SkinElementSvg::*source, QImage SkinElementSvg::*preview)
{
    SkinElementSvg *to = dynamic_cast<SkinElementSvg *>(&target);
    const SkinElementSvg *from = dynamic_cast<const SkinElementSvg *>(&copy);
    if (!to || !from)
        return;
    to->*data = from->*data;
    to->*source = from->*source;
    to->*preview = from->*preview;
}

// One picture of an image or button takes every value of the copy's picture of that state.
void clonePicture(SkinElement &target, const SkinElement &copy, int index, bool buttonsOnly)
{
    auto *to = dynamic_cast<SkinElementImage *>(&target);
    const auto *from = dynamic_cast<const SkinElementImage *>(&copy);
    if (!to || !from)
        return;
    if (buttonsOnly && (!dynamic_cast<SkinElementButton *>(&target) || !dynamic_cast<const SkinElementButton *>(&copy)))
        return;
    const QSharedPointer<ZvSkinImage> source = from->images.value(index);
    QSharedPointer<ZvSkinImage> picture = to->images.value(index);
    if (!source || !picture)
        return;
    picture->clone(source.data());
}

// Halves away from zero, as every unit conversion of the panel rounds.
float roundedAway(double value) { return float(std::round(value)); }

// The pixel size a percent refers to: the parent's, the skin window's at the top.
float parentSide(const SkinElement &element, bool horizontal)
{
    if (const SkinElementSPtr parent = element.parent.toStrongRef())
        return horizontal ? parent->w() : parent->h();
    const QSharedPointer<Skin> skin = element.skin.toStrongRef();
    if (!skin)
        return 0;
    return float(horizontal ? skin->windowWidth() : skin->windowHeight());
}

// A width or height unit change converts the value; over a side of 0 only the unit changes.
void changeSizeUnit(SkinElementResizable &target, SkinElementUnit unit, bool horizontal)
{
    SkinElementUnit &current = horizontal ? target.wUnit : target.hUnit;
    if (current == unit)
        return;
    current = unit;
    if (unit == ElementUnitRawCss)
        return;
    const double reference = parentSide(target, horizontal);
    if (reference == 0 || !std::isfinite(reference))
        return;
    const double value = horizontal ? target.width : target.height;
    const float converted =
        unit == ElementUnitPercent ? float(value / reference * 100.0) : roundedAway(value * reference / 100.0);
    if (horizontal)
        target.setW(converted, true);
    else
        target.setH(converted, true);
}

// The scroll area's inner size follows a unit change, unless either unit is raw CSS or auto.
void changeInnerUnit(SkinElementScrollarea &target, SkinElementUnit unit, bool horizontal)
{
    SkinElementUnit &current = horizontal ? target.innerWidthUnit : target.innerHeightUnit;
    float &inner = horizontal ? target.innerWidth : target.innerHeight;
    const double side = horizontal ? target.width : target.height;
    const bool keepValue = current == unit || current == ElementUnitRawCss || current == ElementUnitAuto ||
                           unit == ElementUnitRawCss || unit == ElementUnitAuto || side == 0;
    if (!keepValue)
        inner = unit == ElementUnitPercent ? float(inner / side * 100.0) : roundedAway(inner * side / 100.0);
    current = unit;
}

bool usableRatio(float ratio) { return std::isfinite(ratio) && ratio > 0; }

} // namespace

ModifyElementsUndoCommand::ModifyElementsUndoCommand(SkinModel2SPtr document, SkinElementSPtr editedCopy,
                                                     SkinPropertyCodes::PropertiesElements code, SkinElementSPtr target,
                                                     QUndoCommand *parent)
    : QUndoCommand(parent)
    , m_document(document)
    , m_editedCopy(editedCopy)
    , m_code(code)
{
    if (target)
        m_targets.append(target);
    else if (document)
        m_targets = document->selection;
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Modified Property: " << int(m_code);
}

ModifyElementsUndoCommand::~ModifyElementsUndoCommand() { clearTempElements(); }

bool ModifyElementsUndoCommand::isMergeable(int code) { return codeMerges(code); }

void ModifyElementsUndoCommand::clearTempElements()
{
    for (const SkinElementSPtr &copy : qAsConst(m_oldCopies)) {
        copy->children.clear();
        copy->actions.clear();
        copy->modifiers.clear();
        copy->logicBlocks.clear();
    }
    m_oldCopies.clear();
}

void ModifyElementsUndoCommand::redo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    clearTempElements();
    m_renamed.clear();
    for (const SkinElementSPtr &target : qAsConst(m_targets)) {
        m_oldCopies.append(copySkinElement(*target));
        if (m_code == SkinPropertyCodes::ElementId && m_editedCopy) {
            renameInExposedColours(*document, target->id, m_editedCopy->id);
            target->id = m_editedCopy->id;
        } else {
            applyCode(*document, target);
        }
        if (warningsFollow(m_code))
            document->generateElementWarnings();
    }
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Modified Property: " << int(m_code);
}

void ModifyElementsUndoCommand::undo()
{
    SkinModel2SPtr document = m_document.toStrongRef();
    if (!document)
        return;
    for (int i = 0; i < m_targets.size() && i < m_oldCopies.size(); ++i) {
        const SkinElementSPtr &target = m_targets.at(i);
        const SkinElementSPtr &old = m_oldCopies.at(i);
        if (old)
            assignSkinElement(*target, *old);
    }
    if (m_code == SkinPropertyCodes::ElementId)
        renameBack(*document);
    if (warningsFollow(m_code))
        document->generateElementWarnings();
    document->update();
    qCDebug(zvSkinEditorLog) << "SkinUndoLog: " << Q_FUNC_INFO << " | Modified Property: " << int(m_code);
}

int ModifyElementsUndoCommand::id() const { return int(m_code); }

bool ModifyElementsUndoCommand::mergeWith(const QUndoCommand *other)
{
    const ModifyElementsUndoCommand *command = dynamic_cast<const ModifyElementsUndoCommand *>(other);
    if (!command || command->m_code != m_code)
        return false;
    if (command->m_targets != m_targets)
        return false;
    if (!codeMerges(m_code) || !m_editedCopy || !command->m_editedCopy)
        return false;
    if (m_code == SkinPropertyCodes::ElementVideoId) {
        const auto *mine = dynamic_cast<const SkinElementVideo *>(m_editedCopy.data());
        const auto *theirs = dynamic_cast<const SkinElementVideo *>(command->m_editedCopy.data());
        if (!mine || !theirs || mine->fileOrUrl != theirs->fileOrUrl)
            return false;
    }
    // Take over the newer value; the old copies stay those before the first edit.
    copyValue(*m_editedCopy, *command->m_editedCopy);
    return true;
}

void ModifyElementsUndoCommand::applyCode(SkinModel2 &document, const SkinElementSPtr &target) const
{
    if (!m_editedCopy)
        return;
    SkinElement &to = *target;
    const SkinElement &copy = *m_editedCopy;
    auto *resizable = dynamic_cast<SkinElementResizable *>(&to);
    const auto *resizableCopy = dynamic_cast<const SkinElementResizable *>(&copy);
    switch (int(m_code)) {
    case SkinPropertyCodes::ElementX: to.setDx(copy.rx()); return;
    case SkinPropertyCodes::ElementY: to.setDy(copy.ry()); return;
    case SkinPropertyCodes::ElementXUnit: to.changeXUnit(copy.xUnit()); return;
    case SkinPropertyCodes::ElementYUnit: to.changeYUnit(copy.yUnit()); return;
    case SkinPropertyCodes::ElementAnchor: to.setAnchor(copy.anchor); return;
    case SkinPropertyCodes::ElementWidth:
        if (!resizable || !resizableCopy)
            return;
        resizable->setW(resizableCopy->width, true);
        if (document.aspectRatioLocked && usableRatio(resizableCopy->aspectRatio))
            resizable->setHInPixel(int(resizable->w() / resizableCopy->aspectRatio));
        return;
    case SkinPropertyCodes::ElementHeight:
        if (!resizable || !resizableCopy)
            return;
        resizable->setH(resizableCopy->height, true);
        if (document.aspectRatioLocked && usableRatio(resizableCopy->aspectRatio))
            resizable->setWInPixel(int(resizable->h() * resizableCopy->aspectRatio));
        return;
    case SkinPropertyCodes::ElementWidthUnit:
        if (resizable && resizableCopy)
            changeSizeUnit(*resizable, resizableCopy->wUnit, true);
        return;
    case SkinPropertyCodes::ElementHeightUnit:
        if (resizable && resizableCopy)
            changeSizeUnit(*resizable, resizableCopy->hUnit, false);
        return;
    case SkinPropertyCodes::ElementUseSafeArea: {
        auto *container = dynamic_cast<SkinElementContainer *>(&to);
        const auto *from = dynamic_cast<const SkinElementContainer *>(&copy);
        if (!container || !from)
            return;
        container->useSafeArea = from->useSafeArea;
        if (!container->useSafeArea)
            return;
        // A safe-area container fills its parent.
        container->useWidthCSS = false;
        container->useHeightCSS = false;
        container->wUnit = ElementUnitPercent;
        container->hUnit = ElementUnitPercent;
        container->setW(100);
        container->setH(100);
        container->setX(0);
        container->setY(0);
        return;
    }
    case SkinPropertyCodes::ElementBorderWidth:
    case SkinPropertyCodes::ElementSplitBorderWidth:
    case SkinPropertyCodes::ElementBorderWidthSplitValues: {
        auto *rectangle = dynamic_cast<SkinElementAbstractRectangle *>(&to);
        if (!rectangle || !dynamic_cast<const SkinElementAbstractRectangle *>(&copy))
            return;
        // The element keeps its offsets from the anchor while its border changes.
        const double dx = rectangle->m_dx;
        const double dy = rectangle->m_dy;
        if (m_code == SkinPropertyCodes::ElementSplitBorderWidth)
            applySplitSwitch(to, copy);
        else
            copyValue(to, copy);
        rectangle->m_dx = dx;
        rectangle->m_dy = dy;
        return;
    }
    case SkinPropertyCodes::ElementSplitBorderRadius:
    case SkinPropertyCodes::ElementSplitBorderColor:
    case SkinPropertyCodes::ElementSplitPadding:
    case SkinPropertyCodes::ElementSplitImageBorderRadius: applySplitSwitch(to, copy); return;
    case SkinPropertyCodes::ElementImageNormal: clonePicture(to, copy, 0, false); return;
    case SkinPropertyCodes::ElementImageOver: clonePicture(to, copy, 1, true); return;
    case SkinPropertyCodes::ElementImageActive: clonePicture(to, copy, 2, true); return;
    case SkinPropertyCodes::ElementInnerWidthUnit:
    case SkinPropertyCodes::ElementInnerHeightUnit: {
        auto *area = dynamic_cast<SkinElementScrollarea *>(&to);
        const auto *from = dynamic_cast<const SkinElementScrollarea *>(&copy);
        if (!area || !from)
            return;
        const bool horizontal = m_code == SkinPropertyCodes::ElementInnerWidthUnit;
        changeInnerUnit(*area, horizontal ? from->innerWidthUnit : from->innerHeightUnit, horizontal);
        return;
    }
    case SkinPropertyCodes::ElementClonerDirection: {
        auto *cloner = dynamic_cast<SkinElementCloner *>(&to);
        const auto *from = dynamic_cast<const SkinElementCloner *>(&copy);
        if (!cloner || !from)
            return;
        cloner->clonerDirection = from->clonerDirection;
        if (cloner->clonerRepeatUnit == ElementUnitRows && cloner->clonerDirection == ElementDirectionVertical)
            cloner->clonerRepeatUnit = ElementUnitColumns;
        else if (cloner->clonerRepeatUnit == ElementUnitColumns &&
                 cloner->clonerDirection == ElementDirectionHorizontal)
            cloner->clonerRepeatUnit = ElementUnitRows;
        return;
    }
    case SkinPropertyCodes::ElementVideoType: {
        auto *video = dynamic_cast<SkinElementVideo *>(&to);
        const auto *from = dynamic_cast<const SkinElementVideo *>(&copy);
        if (!video || !from)
            return;
        video->videoType = from->videoType;
        video->fileOrUrl.clear();
        video->videoId.clear();
        video->posterFile.clear();
        return;
    }
    default: copyValue(to, copy); return;
    }
}

// The split switch of a value: on, the four sides start from the single value; off, the
// single value becomes the first side's.
void ModifyElementsUndoCommand::applySplitSwitch(SkinElement &to, const SkinElement &copy) const
{
    auto splitInts = [](bool on, int &single, QList<int> &split) {
        if (on)
            split = QList<int>{ single, single, single, single };
        else if (!split.isEmpty())
            single = split.first();
    };
    switch (int(m_code)) {
    case SkinPropertyCodes::ElementSplitBorderWidth: {
        auto *target = dynamic_cast<SkinElementAbstractRectangle *>(&to);
        const auto *from = dynamic_cast<const SkinElementAbstractRectangle *>(&copy);
        if (!target || !from)
            return;
        target->splitBorderWidth = from->splitBorderWidth;
        splitInts(target->splitBorderWidth, target->m_borderWidth, target->borderWidthSplitValues);
        return;
    }
    case SkinPropertyCodes::ElementSplitBorderRadius: {
        auto *target = dynamic_cast<SkinElementRectangle *>(&to);
        const auto *from = dynamic_cast<const SkinElementRectangle *>(&copy);
        if (!target || !from)
            return;
        target->splitBorderRadius = from->splitBorderRadius;
        splitInts(target->splitBorderRadius, target->borderRadius, target->borderRadiusSplitValues);
        return;
    }
    case SkinPropertyCodes::ElementSplitBorderColor: {
        auto *target = dynamic_cast<SkinElementAbstractRectangle *>(&to);
        const auto *from = dynamic_cast<const SkinElementAbstractRectangle *>(&copy);
        if (!target || !from)
            return;
        target->splitBorderColor = from->splitBorderColor;
        if (target->splitBorderColor) {
            const QColor single = target->borderColor;
            target->borderColorSplitValues = QList<QColor>{ single, single, single, single };
        } else if (!target->borderColorSplitValues.isEmpty()) {
            target->borderColor = target->borderColorSplitValues.first();
        }
        return;
    }
    case SkinPropertyCodes::ElementSplitPadding: {
        auto *target = dynamic_cast<SkinElementText *>(&to);
        const auto *from = dynamic_cast<const SkinElementText *>(&copy);
        if (!target || !from)
            return;
        target->splitPadding = from->splitPadding;
        splitInts(target->splitPadding, target->padding, target->paddingSplitValues);
        return;
    }
    case SkinPropertyCodes::ElementSplitImageBorderRadius: {
        auto *target = dynamic_cast<SkinElementResizable *>(&to);
        const auto *from = dynamic_cast<const SkinElementResizable *>(&copy);
        if (!target || !from)
            return;
        target->splitImageBorderRadius = from->splitImageBorderRadius;
        splitInts(target->splitImageBorderRadius, target->imageBorderRadius, target->imageBorderRadiusSplitValues);
        return;
    }
    default: return;
    }
}

// The plain copy of the code's field(s); also how a merge takes over the newer value.
void ModifyElementsUndoCommand::copyValue(SkinElement &to, const SkinElement &copy) const
{
    using E = SkinElement;
    using R = SkinElementResizable;
    using AR = SkinElementAbstractRectangle;
    using Rect = SkinElementRectangle;
    using T = SkinElementText;
    using I = SkinElementImage;
    using Svg = SkinElementSvg;
    using X = SkinElementExternal;
    using SA = SkinElementScrollarea;
    using C = SkinElementCloner;
    using Tm = SkinElementTimer;
    using V = SkinElementVideo;
    using Sb = SkinElementSeekbar;
    using P = SkinElementPdf;
    using L = SkinElementLottie;
    using Co = SkinElementCode;
    switch (int(m_code)) {
    case SkinPropertyCodes::ElementId: copyMember(to, copy, &E::id); break;
    case SkinPropertyCodes::ElementHighlightColor: copyMember(to, copy, &E::highlightColor); break;
    case SkinPropertyCodes::ElementX: copyMember(to, copy, &E::xValue); break;
    case SkinPropertyCodes::ElementY: copyMember(to, copy, &E::yValue); break;
    case SkinPropertyCodes::ElementXPosCss: copyMember(to, copy, &E::m_xPosCSS); break;
    case SkinPropertyCodes::ElementYPosCss: copyMember(to, copy, &E::m_yPosCSS); break;
    case SkinPropertyCodes::ElementUseXPosCss: copyMember(to, copy, &E::m_useXPosCSS); break;
    case SkinPropertyCodes::ElementUseYPosCss: copyMember(to, copy, &E::m_useYPosCSS); break;
    case SkinPropertyCodes::ElementXUnit: copyMember(to, copy, &E::m_xUnit); break;
    case SkinPropertyCodes::ElementYUnit: copyMember(to, copy, &E::m_yUnit); break;
    case SkinPropertyCodes::ElementAnchor: copyMember(to, copy, &E::anchor); break;
    case SkinPropertyCodes::ElementWidth: copyMember(to, copy, &R::width); break;
    case SkinPropertyCodes::ElementHeight: copyMember(to, copy, &R::height); break;
    case SkinPropertyCodes::ElementWidthCss: copyMember(to, copy, &R::widthCSS); break;
    case SkinPropertyCodes::ElementHeightCss: copyMember(to, copy, &R::heightCSS); break;
    case SkinPropertyCodes::ElementUseWidthCss: copyMember(to, copy, &R::useWidthCSS); break;
    case SkinPropertyCodes::ElementUseHeightCss: copyMember(to, copy, &R::useHeightCSS); break;
    case SkinPropertyCodes::ElementWidthUnit: copyMember(to, copy, &R::wUnit); break;
    case SkinPropertyCodes::ElementHeightUnit: copyMember(to, copy, &R::hUnit); break;
    case SkinPropertyCodes::ElementScaleX: copyMember(to, copy, &E::scaleX); break;
    case SkinPropertyCodes::ElementScaleY: copyMember(to, copy, &E::scaleY); break;
    case SkinPropertyCodes::ElementCenter: copyMember(to, copy, &E::center); break;
    case SkinPropertyCodes::ElementAngle: copyMember(to, copy, &E::angle); break;
    case SkinPropertyCodes::ElementVisible: copyMember(to, copy, &E::visible); break;
    case SkinPropertyCodes::ElementAlpha: copyMember(to, copy, &E::alpha); break;
    case SkinPropertyCodes::ElementCursor:
        copyMember(to, copy, &E::cursor);
        copyMember(to, copy, &E::handCursor);
        break;
    case SkinPropertyCodes::ElementMask: copyMember(to, copy, &R::mask); break;
    case SkinPropertyCodes::ElementUseSafeArea: copyMember(to, copy, &SkinElementContainer::useSafeArea); break;
    case SkinPropertyCodes::ElementZIndex: copyMember(to, copy, &E::zIndex); break;
    case SkinPropertyCodes::ElementPermeable: copyMember(to, copy, &E::permeable); break;
    case SkinPropertyCodes::ElementHotspotProxy: copyMember(to, copy, &E::hotspotProxy); break;
    case SkinPropertyCodes::ElementCssClasses: copyMember(to, copy, &E::cssClasses); break;
    case SkinPropertyCodes::ElementCssStyles: copyMember(to, copy, &E::cssStyles); break;
    case SkinPropertyCodes::ElementCssStylesInner: copyMember(to, copy, &E::cssStylesInner); break;
    case SkinPropertyCodes::ElementKeyCode:
        copyMember(to, copy, &E::keyCode);
        copyMember(to, copy, &E::keyText);
        break;
    case SkinPropertyCodes::ElementNoTranslation: copyMember(to, copy, &E::noTranslation); break;
    case SkinPropertyCodes::ElementTabIndex: copyMember(to, copy, &E::tabIndex); break;
    case SkinPropertyCodes::ElementAriaLabel: copyMember(to, copy, &E::ariaLabel); break;
    case SkinPropertyCodes::ElementAriaDescription: copyMember(to, copy, &E::ariaDescription); break;
    case SkinPropertyCodes::ElementAriaDetails: copyMember(to, copy, &E::ariaDetails); break;
    case SkinPropertyCodes::ElementAriaRole: copyMember(to, copy, &E::ariaRole); break;
    case SkinPropertyCodes::ElementAriaHidden: copyMember(to, copy, &E::ariaHidden); break;
    case SkinPropertyCodes::ElementNotes: copyMember(to, copy, &E::notes); break;
    case SkinPropertyCodes::ElementBackgroundEnabled: copyMember(to, copy, &AR::backgroundEnabled); break;
    case SkinPropertyCodes::ElementBackgroundColor: copyMember(to, copy, &AR::backgroundColor); break;
    case SkinPropertyCodes::ElementBorderWidth: copyMember(to, copy, &AR::m_borderWidth); break;
    case SkinPropertyCodes::ElementSplitBorderWidth: copyMember(to, copy, &AR::splitBorderWidth); break;
    case SkinPropertyCodes::ElementBorderWidthSplitValues: copyMember(to, copy, &AR::borderWidthSplitValues); break;
    case SkinPropertyCodes::ElementBorderRadius: copyMember(to, copy, &Rect::borderRadius); break;
    case SkinPropertyCodes::ElementSplitBorderRadius: copyMember(to, copy, &Rect::splitBorderRadius); break;
    case SkinPropertyCodes::ElementBorderRadiusSplitValues: copyMember(to, copy, &Rect::borderRadiusSplitValues); break;
    case SkinPropertyCodes::ElementBorderColor: copyMember(to, copy, &AR::borderColor); break;
    case SkinPropertyCodes::ElementSplitBorderColor: copyMember(to, copy, &AR::splitBorderColor); break;
    case SkinPropertyCodes::ElementBorderColorSplitValues: copyMember(to, copy, &AR::borderColorSplitValues); break;
    case SkinPropertyCodes::ElementText: copyMember(to, copy, &T::text); break;
    case SkinPropertyCodes::ElementTextColor: copyMember(to, copy, &T::textColor); break;
    case SkinPropertyCodes::ElementDefaultFont: copyMember(to, copy, &T::defaultFont); break;
    case SkinPropertyCodes::ElementFontSize: copyMember(to, copy, &T::fontSize); break;
    case SkinPropertyCodes::ElementFontWeight: copyMember(to, copy, &T::fontWeight); break;
    case SkinPropertyCodes::ElementTextAlign: copyMember(to, copy, &T::textAlign); break;
    case SkinPropertyCodes::ElementTextAlignVert: copyMember(to, copy, &T::textAlignVert); break;
    case SkinPropertyCodes::ElementWordWrap: copyMember(to, copy, &T::wordWrap); break;
    case SkinPropertyCodes::ElementAutoSize: copyMember(to, copy, &T::autoSize); break;
    case SkinPropertyCodes::ElementScrollbar: copyMember(to, copy, &T::scrollBar); break;
    case SkinPropertyCodes::ElementElide: copyMember(to, copy, &T::elide); break;
    case SkinPropertyCodes::ElementPadding: copyMember(to, copy, &T::padding); break;
    case SkinPropertyCodes::ElementSplitPadding: copyMember(to, copy, &T::splitPadding); break;
    case SkinPropertyCodes::ElementPaddingSplitValues: copyMember(to, copy, &T::paddingSplitValues); break;
    case SkinPropertyCodes::ElementImageNormal: clonePicture(to, copy, 0, false); break;
    case SkinPropertyCodes::ElementImageFirstFrame: copyMember(to, copy, &I::firstFrame); break;
    case SkinPropertyCodes::ElementImageFormat: copyMember(to, copy, &I::imageFormat); break;
    case SkinPropertyCodes::ElementImageQuality: copyMember(to, copy, &I::quality); break;
    case SkinPropertyCodes::ElementImageAltText: copyMember(to, copy, &I::altText); break;
    case SkinPropertyCodes::ElementLazyLoading: copyMember(to, copy, &I::lazyLoading); break;
    case SkinPropertyCodes::ElementImageOver: clonePicture(to, copy, 1, true); break;
    case SkinPropertyCodes::ElementImageActive: clonePicture(to, copy, 2, true); break;
    case SkinPropertyCodes::ElementSvgNormal:
        copySvgState(to, copy, &Svg::normalSvg, &Svg::normalSourceFile, &Svg::normalPreview);
        break;
    case SkinPropertyCodes::ElementSvgOver:
        copySvgState(to, copy, &Svg::overSvg, &Svg::overSourceFile, &Svg::overPreview);
        break;
    case SkinPropertyCodes::ElementSvgActive:
        copySvgState(to, copy, &Svg::activeSvg, &Svg::activeSourceFile, &Svg::activePreview);
        break;
    case SkinPropertyCodes::ElementSvgFirstFrame: copyMember(to, copy, &Svg::firstFrame); break;
    case SkinPropertyCodes::ElementSvgAltText: copyMember(to, copy, &Svg::altText); break;
    case SkinPropertyCodes::ElementImageBorderRadius: copyMember(to, copy, &R::imageBorderRadius); break;
    case SkinPropertyCodes::ElementSplitImageBorderRadius: copyMember(to, copy, &R::splitImageBorderRadius); break;
    case SkinPropertyCodes::ElementImageBorderRadiusSplitValues:
        copyMember(to, copy, &R::imageBorderRadiusSplitValues);
        break;
    case SkinPropertyCodes::ElementExternalUrl: copyMember(to, copy, &X::url); break;
    case SkinPropertyCodes::ElementExternalScaling: copyMember(to, copy, &X::externalScaling); break;
    case SkinPropertyCodes::ElementExternalEnlarge: copyMember(to, copy, &X::externalEnlarge); break;
    case SkinPropertyCodes::ElementExternalClip: copyMember(to, copy, &X::externalClip); break;
    case SkinPropertyCodes::ElementExternalScrollbars: copyMember(to, copy, &X::externalScrollbars); break;
    case SkinPropertyCodes::ElementExternalAlignment: copyMember(to, copy, &X::externalAlignment); break;
    case SkinPropertyCodes::ElementExternalAltText: copyMember(to, copy, &X::altText); break;
    case SkinPropertyCodes::ElementExternalUnloadOnHide: copyMember(to, copy, &X::unloadOnHide); break;
    case SkinPropertyCodes::ElementHotspotDistort: copyMember(to, copy, &SkinElementHotspot::distort); break;
    case SkinPropertyCodes::ElementHotspotDistortDistance:
        copyMember(to, copy, &SkinElementHotspot::distortDistance);
        break;
    case SkinPropertyCodes::ElementMarkerNodeId: copyMember(to, copy, &SkinElementMarker::nodeId); break;
    case SkinPropertyCodes::ElementMarkerNormalCloneId: copyMember(to, copy, &SkinElementMarker::normalCloneId); break;
    case SkinPropertyCodes::ElementMarkerActiveCloneId: copyMember(to, copy, &SkinElementMarker::activeCloneId); break;
    case SkinPropertyCodes::ElementInnerWidth: copyMember(to, copy, &SA::innerWidth); break;
    case SkinPropertyCodes::ElementInnerHeight: copyMember(to, copy, &SA::innerHeight); break;
    case SkinPropertyCodes::ElementInnerWidthCss: copyMember(to, copy, &SA::innerWidthCss); break;
    case SkinPropertyCodes::ElementInnerHeightCss: copyMember(to, copy, &SA::innerHeightCss); break;
    case SkinPropertyCodes::ElementInnerWidthUnit: copyMember(to, copy, &SA::innerWidthUnit); break;
    case SkinPropertyCodes::ElementInnerHeightUnit: copyMember(to, copy, &SA::innerHeightUnit); break;
    case SkinPropertyCodes::ElementScrollareaAlignment: copyMember(to, copy, &SA::alignment); break;
    case SkinPropertyCodes::ElementHorScrollbar: copyMember(to, copy, &SA::horScrollbar); break;
    case SkinPropertyCodes::ElementVertScrollbar: copyMember(to, copy, &SA::vertScrollbar); break;
    case SkinPropertyCodes::ElementScrollbarForeground: copyMember(to, copy, &SA::scrollbarForeground); break;
    case SkinPropertyCodes::ElementScrollbarBackground: copyMember(to, copy, &SA::scrollbarBackground); break;
    case SkinPropertyCodes::ElementScrollbarsCorner: copyMember(to, copy, &SA::scrollbarsCorner); break;
    case SkinPropertyCodes::ElementScrollbarsWidth: copyMember(to, copy, &SA::scrollbarsWidth); break;
    case SkinPropertyCodes::ElementClonerDirection: copyMember(to, copy, &C::clonerDirection); break;
    case SkinPropertyCodes::ElementClonerInvert: copyMember(to, copy, &C::clonerInvert); break;
    case SkinPropertyCodes::ElementClonerInvertOrder: copyMember(to, copy, &C::clonerInvertOrder); break;
    case SkinPropertyCodes::ElementClonerAutoSize: copyMember(to, copy, &C::clonerAutoSize); break;
    case SkinPropertyCodes::ElementClonerCenter: copyMember(to, copy, &C::clonerCenter); break;
    case SkinPropertyCodes::ElementClonerTransition: copyMember(to, copy, &C::clonerTransition); break;
    case SkinPropertyCodes::ElementClonerTransitionTime: copyMember(to, copy, &C::clonerTransitionTime); break;
    case SkinPropertyCodes::ElementClonerRepeat: copyMember(to, copy, &C::clonerRepeat); break;
    case SkinPropertyCodes::ElementClonerRepeatUnit: copyMember(to, copy, &C::clonerRepeatUnit); break;
    case SkinPropertyCodes::ElementClonerSource: copyMember(to, copy, &C::clonerSource); break;
    case SkinPropertyCodes::ElementClonerFilterTags: copyMember(to, copy, &C::clonerFilterTags); break;
    case SkinPropertyCodes::ElementClonerFilterHsSkinId: copyMember(to, copy, &C::clonerFilterHsSkinId); break;
    case SkinPropertyCodes::ElementClonerTitles: copyMember(to, copy, &C::clonerTableContent); break;
    case SkinPropertyCodes::ElementClonerExpose: copyMember(to, copy, &C::clonerExpose); break;
    case SkinPropertyCodes::ElementClonerExposeDescription: copyMember(to, copy, &C::clonerExposeDescription); break;
    case SkinPropertyCodes::ElementClonerInheritTags: copyMember(to, copy, &C::clonerInheritTags); break;
    case SkinPropertyCodes::ElementClonerSkipEmpty: copyMember(to, copy, &C::clonerSkipEmpty); break;
    case SkinPropertyCodes::ElementClonerScrollToView: copyMember(to, copy, &C::clonerScrollToView); break;
    case SkinPropertyCodes::ElementTimerTimeout: copyMember(to, copy, &Tm::timeout); break;
    case SkinPropertyCodes::ElementTimerType: copyMember(to, copy, &Tm::timerType); break;
    case SkinPropertyCodes::ElementTimerRepeat: copyMember(to, copy, &Tm::timerRepeat); break;
    case SkinPropertyCodes::ElementVideoType: copyMember(to, copy, &V::videoType); break;
    case SkinPropertyCodes::ElementVideoFileOrUrl: copyMember(to, copy, &V::fileOrUrl); break;
    case SkinPropertyCodes::ElementVideoId:
        copyMember(to, copy, &V::videoId);
        copyMember(to, copy, &V::fileOrUrl);
        break;
    case SkinPropertyCodes::ElementVideoPosterFile: copyMember(to, copy, &V::posterFile); break;
    case SkinPropertyCodes::ElementVideoAutoplay: copyMember(to, copy, &V::autoplay); break;
    case SkinPropertyCodes::ElementVideoControls: copyMember(to, copy, &V::videoControls); break;
    case SkinPropertyCodes::ElementVideoLoop: copyMember(to, copy, &V::loop); break;
    case SkinPropertyCodes::ElementVideoMuted: copyMember(to, copy, &V::muted); break;
    case SkinPropertyCodes::ElementVideoUnloadOnHide: copyMember(to, copy, &V::unloadOnHide); break;
    case SkinPropertyCodes::ElementDownloadProgressColor: copyMember(to, copy, &Sb::downloadProgressColor); break;
    case SkinPropertyCodes::ElementPlaybackProgressColor: copyMember(to, copy, &Sb::playbackProgressColor); break;
    case SkinPropertyCodes::ElementPlayheadEnabled: copyMember(to, copy, &Sb::playheadEnabled); break;
    case SkinPropertyCodes::ElementPlayheadColor: copyMember(to, copy, &Sb::playheadColor); break;
    case SkinPropertyCodes::ElementPlayheadSize: copyMember(to, copy, &Sb::playheadSize); break;
    case SkinPropertyCodes::ElementMediaElement: copyMember(to, copy, &Sb::mediaElement); break;
    case SkinPropertyCodes::ElementPdfFile: copyMember(to, copy, &P::pdfFile); break;
    case SkinPropertyCodes::ElementPdfToolbar: copyMember(to, copy, &P::pdfToolbar); break;
    case SkinPropertyCodes::ElementPdfSidebar: copyMember(to, copy, &P::pdfSidebar); break;
    case SkinPropertyCodes::ElementPdfTextSearch: copyMember(to, copy, &P::pdfTextSearch); break;
    case SkinPropertyCodes::ElementPdfAllowFullscreen: copyMember(to, copy, &P::pdfAllowFullscreen); break;
    case SkinPropertyCodes::ElementPdfAllowPrinting: copyMember(to, copy, &P::pdfAllowPrinting); break;
    case SkinPropertyCodes::ElementPdfAllowDownload: copyMember(to, copy, &P::pdfAllowDownload); break;
    case SkinPropertyCodes::ElementPdfTools: copyMember(to, copy, &P::pdfTools); break;
    case SkinPropertyCodes::ElementPdfEnableLinks: copyMember(to, copy, &P::pdfEnableLinks); break;
    case SkinPropertyCodes::ElementPdfStartPage: copyMember(to, copy, &P::pdfStartPage); break;
    case SkinPropertyCodes::ElementPdfUnloadOnHide: copyMember(to, copy, &P::unloadOnHide); break;
    case SkinPropertyCodes::ElementLottieData:
        // The animation travels with its source file (the element keeps no preview of its own).
        copyMember(to, copy, &L::animationData);
        copyMember(to, copy, &L::animationSourceFile);
        break;
    case SkinPropertyCodes::ElementLottieAutoplay: copyMember(to, copy, &L::animationAutoPlay); break;
    case SkinPropertyCodes::ElementLottieLoop: copyMember(to, copy, &L::animationLoopCount); break;
    case SkinPropertyCodes::ElementLottieHoverAction: copyMember(to, copy, &L::animationHoverAction); break;
    case SkinPropertyCodes::ElementLottieBackground: copyMember(to, copy, &L::animationBackground); break;
    case SkinPropertyCodes::ElementLottieBackwards: copyMember(to, copy, &L::animationBackwards); break;
    case SkinPropertyCodes::ElementLottieSpeed: copyMember(to, copy, &L::animationSpeed); break;
    case SkinPropertyCodes::ElementLottieScaling: copyMember(to, copy, &L::animationScaling); break;
    case SkinPropertyCodes::ElementLottieAlignment: copyMember(to, copy, &L::animationAlignment); break;
    case SkinPropertyCodes::ElementCode: copyMember(to, copy, &Co::code); break;
    case SkinPropertyCodes::ElementCodeFile: copyMember(to, copy, &Co::codeFile); break;
    case SkinPropertyCodes::ElementCodeFromFile: copyMember(to, copy, &Co::codeFromFile); break;
    case SkinPropertyCodes::ElementCodeProperties:
        copyMember(to, copy, &Co::codeProps);
        copyMember(to, copy, &Co::codePropsTypes);
        copyMember(to, copy, &Co::codePropsDefaults);
        break;
    default:
        // Codes without an element field (and the sound codes) change nothing.
        break;
    }
}

void ModifyElementsUndoCommand::renameInExposedColours(SkinModel2 &document, const QString &from, const QString &to)
{
    for (SkinExternalizedColor *colour : qAsConst(document.externalizedColors)) {
        for (SkinSubColor *sub : qAsConst(colour->subColors)) {
            QStringList &ids = sub->second.second;
            for (int i = 0; i < ids.size(); ++i) {
                if (ids.at(i) == from) {
                    ids[i] = to;
                    m_renamed.append(Renamed{ sub, i, from, to });
                }
            }
        }
    }
}

// Only the entries this command's redo renamed go back, newest first, and only while they
// still hold the new id in a group of the skin.
void ModifyElementsUndoCommand::renameBack(SkinModel2 &document)
{
    QSet<SkinSubColor *> present;
    for (SkinExternalizedColor *colour : qAsConst(document.externalizedColors))
        for (SkinSubColor *sub : qAsConst(colour->subColors))
            present.insert(sub);
    for (int i = m_renamed.size() - 1; i >= 0; --i) {
        const Renamed &entry = m_renamed.at(i);
        if (!present.contains(entry.sub))
            continue;
        QStringList &ids = entry.sub->second.second;
        if (entry.index < ids.size() && ids.at(entry.index) == entry.to)
            ids[entry.index] = entry.from;
    }
    m_renamed.clear();
}
