#pragma once

#include "config/zvvariablevocabulary.h"
#include "skinscript/javascriptskinbase.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class SkinElement;
class SkinElementLogicBlock;
class SkinText;
class VrSkin;
class VrSkinElement;

// The properties a VR transition animates.
enum SkinTransitionProperty {
    TransitionPositionX = 0,
    TransitionPositionY = 1,
    TransitionAngle = 2,
    TransitionAlpha = 3,
    TransitionScale = 4,
    TransitionBackgroundColor = 5,
    TransitionBorderColor = 6,
    TransitionTextColor = 7
};

// A code scope of the VR skin script: the root scope (the body of addSkin) and the base of the
// hotspot, clone and clone-template scopes. Its element state lives in each three.js object's
// userData, which the inherited handler, filter and condition code follows through userData.
class VrSkinBase : public JavaScriptSkinBase
{
public:
    explicit VrSkinBase(VrSkin *generator);
    ~VrSkinBase() override;

    QStringList getTargetedAction(QSharedPointer<SkinElementAction> action, QSharedPointer<SkinElement> element,
                                  QSharedPointer<SkinElement> scopeRoot) override;
    QStringList setElementAlpha(QSharedPointer<SkinElement> element, double alpha, QString reference) override;
    QStringList setElementVisibility(const QString &reference, bool visible) override;
    QStringList getCode() override;
    QStringList getUpdateTextFunction(const QString &reference, SkinText *text) override;
    void getJavaScript(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot, bool skip) override;
    void getElementSetup(QSharedPointer<SkinElement> element) override;
    void addElementLogicBlockCode(QSharedPointer<SkinElement> element) override;
    void getModifier(QSharedPointer<SkinElement> element) override;
    void appendElementLogicBlockCodeToEvent(QSharedPointer<SkinElement> element,
                                            QSharedPointer<SkinElementLogicBlock> block,
                                            const QStringList &lines) override;
    using JavaScriptSkinBase::appendElementLogicBlockCode;
    // The evaluation function of one element logic block; suffix names its state variables.
    void appendElementLogicBlockCode(QSharedPointer<SkinElement> element, SkinElementLogicProperty property,
                                     QSharedPointer<SkinElementLogicBlock> block, QString suffix);

    // Walks the element (unless skipSelf) and its subtree into the code map, numbering the
    // generated children from counter on and attaching each child's object to its parent's.
    void getJavaScript(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot, int counter,
                       bool skipSelf);
    VrSkinElement *getVrElement(QSharedPointer<SkinElement> element) const;

    // The script that animates one property of objectExpression's object towards the value the
    // caller wrote to the holder's userData "transitionValue_" + the property's name.
    QStringList getTransitionCode(QSharedPointer<SkinElement> holder, SkinTransitionProperty property,
                                  SkinElementTimingFunction timing, int duration, int delay,
                                  QSharedPointer<SkinElement> target, QString objectExpression);
    // The lines that compute scaleOffX and scaleOffY, which keep a scaled object fixed at its
    // transform centre.
    QStringList getScaleOffsetsCode(QSharedPointer<SkinElement> element, QString objectExpression);

    VrSkin *vrSkin = nullptr;
    QMap<SkinTransitionProperty, QString> transitionPropertyNames;

protected:
    // A class scope of the given kind under parent, made for element.
    VrSkinBase(VrSkinBase *parent, SkinElement *element, ScopeKind kind);

    // The apply lines of a logic block's value, or its reset lines when value is null.
    QStringList logicValueCode(const QSharedPointer<SkinElement> &element, const SkinElementLogicBlock &block,
                               const QString *value);
    QStringList logicTransition(const QSharedPointer<SkinElement> &element, const SkinElementLogicBlock &block,
                                SkinTransitionProperty property, const QString &value);

    // The scope's own element walk and code, shared by the root and the class scopes.
    QStringList listenerLines() const;
};
