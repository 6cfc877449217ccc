#pragma once

#include "config/zvlogicvocabulary.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class JsSkinElement;
class SkinElement;
class SkinElementLogicBlock;

// The property-specific lines of one element logic block: what a holding expression applies,
// and what the closing branch writes (the element's own value back, or in additive mode the
// own value plus the summed deltas). Lines of a property whose element kind holds no such
// value (a background colour on an image) restore nothing.
class LogicPropertyLines
{
public:
    LogicPropertyLines(JavaScriptSkinBase *scope, QSharedPointer<SkinElement> element, JsSkinElement *js,
                       const SkinElementLogicBlock &block);

    QStringList apply(const QString &value) const;
    QStringList closing() const;
    // Declarations of the additive deltas, after the state array.
    QStringList deltaDeclarations() const;
    // The node (after "me.") that takes the transition text.
    QString transitionNode() const;

private:
    QStringList applyPosition(const QString &value) const;
    QStringList closingPosition() const;
    QStringList applySize(const QString &value) const;
    QStringList closingSize() const;
    QStringList applyScaling(const QString &value) const;
    QStringList scalingLines(double sx, double sy) const;
    QStringList applyAngle(const QString &value) const;
    QStringList closingAngle() const;

    QStringList applyStyle(const QString &value) const;
    QStringList restoreStyle() const;
    QStringList visibleLines(bool shown) const;
    QStringList hideLines() const;
    QStringList textLines(const QString &text) const;

    // "_" + script id, with "__text" for the text div of an auto-size text.
    QString styledNode() const;
    bool autoSizeText() const;
    bool autoSizeTextNoWrap() const;
    // updateSize of the element, at once or after the transition.
    QStringList sizeFollowUp() const;
    QString ref() const;
    // A tab index as the page gets it (a positive one as 0).
    int pageTabIndex(int tabIndex) const;

    JavaScriptSkinBase *scope;
    QSharedPointer<SkinElement> element;
    JsSkinElement *js;
    const SkinElementLogicBlock &block;
    SkinElementLogicProperty property;
    bool additive;
};
