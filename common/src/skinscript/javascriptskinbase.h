#pragma once

#include "config/zvelementvocabulary.h"
#include "config/zvlogicvocabulary.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>

class JavaScriptSkin;
class JsSkinElement;
class Skin;
class SkinElement;
class SkinElementAction;
class SkinElementLogicBlock;
class SkinElementLogicCondition;
class SkinElementLogicExpression;
class SkinElementRectangle;
class SkinText;
class SkinVariable;
class ZvProject;

// One code scope of "skin.js": the root scope (the skin's element creation function) or, in
// the derived classes, the script class of a hotspot template, a cloner or a clone template.
// Every code-producing operation is virtual here, so that element generators and the action
// code always write against the scope that owns their element.
class JavaScriptSkinBase
{
public:
    explicit JavaScriptSkinBase(JavaScriptSkin *generator);
    virtual ~JavaScriptSkinBase();
    JavaScriptSkinBase(const JavaScriptSkinBase &) = delete;
    JavaScriptSkinBase &operator=(const JavaScriptSkinBase &) = delete;

    enum ScopeKind { RootScope = 0, HotspotClass = 1, CloneClass = 2, CloneTemplateClass = 3 };

    // Actions, transitions and opacity.
    virtual QStringList getTargetedAction(QSharedPointer<SkinElementAction> action, QSharedPointer<SkinElement> element,
                                          QSharedPointer<SkinElement> scopeRoot);
    virtual QStringList getUpdatePositionAfterTransitionCode(const QString &reference, double duration);
    virtual QStringList getUpdateSizeAfterTransitionCode(const QString &reference, double duration);
    virtual QStringList setElementAlpha(QSharedPointer<SkinElement> element, double alpha, QString reference);
    virtual QStringList initElementsVisibilityProperties(QSharedPointer<SkinElement> element, bool visible, bool toggle,
                                                         QString reference);
    virtual QStringList getGlobalAction(QSharedPointer<SkinElementAction> action);
    virtual JsSkinElement *getJsElement(QSharedPointer<SkinElement> element) const;
    virtual QSharedPointer<Skin> getSkin() const;
    virtual QSharedPointer<ZvProject> getProject() const;
    virtual QStringList setElementVisibility(const QString &reference, bool visible);
    virtual QStringList getCode();

    // Placeholder texts.
    virtual void evaluationString(SkinText *text);
    virtual void addPlayerEvent(QList<PlayerEvent> *events, PlayerEvent event, const QString &newText, QString &text);
    virtual void evaluationHotspotString(SkinText *text);
    virtual void evaluationClonerString(SkinText *text);
    virtual void evaluationClassString(SkinText *text);
    virtual void fullEvaluationString(SkinText *text, bool script);
    virtual void evaluationUserdataString(SkinText *text);
    virtual void evaluationVariablesString(SkinText *text);
    virtual QStringList getUpdateTextFunction(const QString &reference, SkinText *text);
    virtual QStringList getImageUpdateTextFunction(const QString &reference, const QString &altText);

    // The element walk.
    virtual void addScriptEvents(QSharedPointer<SkinElement> element);
    virtual void getJavaScript(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot, bool skip);
    virtual void getElementSetup(QSharedPointer<SkinElement> element);

    // Logic blocks, conditions, filters and modifiers (skinscript/logic/).
    virtual void addElementLogicBlockCode(QSharedPointer<SkinElement> element);
    virtual void appendElementLogicBlockCode(QSharedPointer<SkinElement> element, SkinElementLogicProperty property,
                                             QSharedPointer<SkinElementLogicBlock> block, const QString &a,
                                             const QString &b);
    virtual void appendElementLogicBlockCodeToEvent(QSharedPointer<SkinElement> element,
                                                    QSharedPointer<SkinElementLogicBlock> block,
                                                    const QStringList &lines);
    virtual void addVariablesLogicBlockCode();
    virtual void appendVariableLogicBlockCode(SkinVariable *variable);
    virtual void appendVariableLogicBlockCodeToEvent(QSharedPointer<SkinElementLogicBlock> block,
                                                     const QStringList &lines);
    virtual void codeMapAppendCode(int event, const QStringList &lines);
    virtual void appendIfStatement(QStringList *lines, QSharedPointer<SkinElementLogicExpression> expression,
                                   QSharedPointer<SkinElement> element, bool flag);
    virtual QString getIfConditionString(QSharedPointer<SkinElementLogicCondition> condition,
                                         QSharedPointer<SkinElement> element, bool flag);
    virtual QString getStringComparisonString(SkinElementLogicComparison comparison, const QString &a,
                                              const QString &b);
    virtual QString getTriggerString(QSharedPointer<SkinElement> element, SkinElementLogicTrigger trigger);
    virtual QStringList getInitLogicStates(QSharedPointer<SkinElement> element);
    virtual QRect getElementRect(QSharedPointer<SkinElement> element);
    // Actions and event handlers.
    virtual void getActions(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot);
    virtual QStringList filterActionCode(QSharedPointer<SkinElementAction> action, const QStringList &lines);
    virtual void getModifier(QSharedPointer<SkinElement> element);

    void addImage(const QString &name, const QByteArray &data, bool preload);
    void addSvgImage(const QString &name, const QByteArray &data, QSize size, bool preload);
    QString outputPath() const;
    static void appendStringListMap(QMap<QString, QStringList> *map, const QString &key, const QStringList &lines);
    QRect getDivRectangle(SkinElementRectangle *rectangle);
    void getCssCalcCenterString(QStringList &lines, int indent, bool horizontal, const QString &reference,
                                const QString &size, int border, const QString &offset) const;
    // "me.hotspot ? me.hotspot.id : (player.hotspot ? player.hotspot.id : '')"
    static QString getHotspotIdStringForState();

    // "me." or "me['...']" member access for a name made of a prefix and outside text.
    static QString memberAccess(const QString &object, const QString &name);
    // The event-function blocks of a class for every non-phase key with lines.
    QStringList eventFunctions(const QString &head) const;

    QSharedPointer<SkinElement> scopeElement;
    JavaScriptSkinBase *parentScope = nullptr;
    QList<JavaScriptSkinBase *> childScopes;
    QMap<QString, QStringList> codeMap;
    int scopeKind = RootScope;
    bool userData = false;
    JavaScriptSkin *generator = nullptr;

protected:
    // Links a new class scope under its parent with the element that caused it.
    void attach(JavaScriptSkinBase *parent, SkinElement *element);
    // Event keys that become listeners or event functions: no phase, at least one line.
    QStringList eventKeys() const;
    QString defaultOwner(const QSharedPointer<SkinElement> &element) const;
};

// "r/g/b" or "r/g/b/a" in decimal; an invalid colour for anything else.
QColor strToColorValue(const QString &text);
