#include "skineditor/controller/modifyelementsundocommand.h"

#include "skin/elements/skinelementabstractrectangle.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/skinelement.h"
#include "skineditor/controller/skinelementcopy.h"
#include "skineditor/controller/zvskineditorlog.h"

#include <QDebug>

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

} // namespace

ModifyElementsUndoCommand::ModifyElementsUndoCommand(SkinModel2SPtr document, SkinElementSPtr editedCopy,
                                                     SkinProperties::PropertiesElements code, SkinElementSPtr target,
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
    for (const SkinElementSPtr &target : qAsConst(m_targets)) {
        m_oldCopies.append(copySkinElement(*target));
        if (m_code == SkinProperties::ElementId && m_editedCopy) {
            renameInExposedColours(*document, target->id, m_editedCopy->id);
            target->id = m_editedCopy->id;
        } else {
            applyCode(target);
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
        if (m_code == SkinProperties::ElementId && m_editedCopy)
            renameInExposedColours(*document, m_editedCopy->id, target->id);
    }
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
    // Take over the newer value; the old copies stay those before the first edit.
    if (m_code == SkinProperties::ElementId)
        m_editedCopy->id = command->m_editedCopy->id;
    else
        applyFrom(*m_editedCopy, *command->m_editedCopy);
    return true;
}

void ModifyElementsUndoCommand::applyCode(const SkinElementSPtr &target) const
{
    if (m_editedCopy)
        applyFrom(*target, *m_editedCopy);
}

void ModifyElementsUndoCommand::applyFrom(SkinElement &target, const SkinElement &copy) const
{
    switch (int(m_code)) {
    case SkinProperties::ElementBackgroundColor:
        copyMember(target, copy, &SkinElementAbstractRectangle::backgroundColor);
        break;
    case SkinProperties::ElementBorderColor:
        copyMember(target, copy, &SkinElementAbstractRectangle::borderColor);
        break;
    case SkinProperties::ElementTextColor: copyMember(target, copy, &SkinElementText::textColor); break;
    case SkinProperties::ElementSvgNormal:
        copySvgState(target, copy, &SkinElementSvg::normalSvg, &SkinElementSvg::normalSourceFile,
                     &SkinElementSvg::normalPreview);
        break;
    case SkinProperties::ElementSvgOver:
        copySvgState(target, copy, &SkinElementSvg::overSvg, &SkinElementSvg::overSourceFile,
                     &SkinElementSvg::overPreview);
        break;
    case SkinProperties::ElementSvgActive:
        copySvgState(target, copy, &SkinElementSvg::activeSvg, &SkinElementSvg::activeSourceFile,
                     &SkinElementSvg::activePreview);
        break;
    case SkinProperties::ElementScrollbarForeground:
        copyMember(target, copy, &SkinElementScrollarea::scrollbarForeground);
        break;
    case SkinProperties::ElementScrollbarBackground:
        copyMember(target, copy, &SkinElementScrollarea::scrollbarBackground);
        break;
    case SkinProperties::ElementScrollbarsCorner:
        copyMember(target, copy, &SkinElementScrollarea::scrollbarsCorner);
        break;
    case SkinProperties::ElementDownloadProgressColor:
        copyMember(target, copy, &SkinElementSeekbar::downloadProgressColor);
        break;
    case SkinProperties::ElementPlaybackProgressColor:
        copyMember(target, copy, &SkinElementSeekbar::playbackProgressColor);
        break;
    case SkinProperties::ElementPlayheadColor: copyMember(target, copy, &SkinElementSeekbar::playheadColor); break;
    case SkinProperties::ElementLottieData:
        // The animation travels with its source file (the element keeps no preview of its own).
        copyMember(target, copy, &SkinElementLottie::animationData);
        copyMember(target, copy, &SkinElementLottie::animationSourceFile);
        break;
    default:
        // The other codes come with the skin editor's properties panel.
        break;
    }
}

void ModifyElementsUndoCommand::renameInExposedColours(SkinModel2 &document, const QString &from,
                                                       const QString &to) const
{
    for (SkinExternalizedColor *colour : qAsConst(document.externalizedColors)) {
        for (SkinSubColor *sub : qAsConst(colour->subColors)) {
            QStringList &ids = sub->second.second;
            for (QString &id : ids) {
                if (id == from)
                    id = to;
            }
        }
    }
}
