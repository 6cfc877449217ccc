#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class SkinElement;
class SkinElementAction;

// The lines of one action aimed at a skin element, written for one code scope: resolves the
// target to a script reference valid in that scope (or a loop over the elements a pattern
// names), prepares the values the action types share and writes the type's lines.
class TargetedAction
{
public:
    TargetedAction(JavaScriptSkinBase *scope, QSharedPointer<SkinElementAction> action,
                   QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> scopeRoot);

    QStringList lines();

    // The script reference of target as seen from the scope; empty when the scope cannot reach it.
    static QString elementReference(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &scopeRoot,
                                    const QSharedPointer<SkinElement> &target);

private:
    void prepare();
    void geometry();
    void position();
    void rotation();
    void scale();
    void size();
    void appearance();
    void setText();
    void media();
    void apiPlayerMedia();
    void lottieMedia();
    QString playerMediaLine() const;
    // The CSS transition of an animated type, or its default duration when the action has no time.
    QStringList transitionLines(const QString &reference, const QString &defaultDuration) const;

    JavaScriptSkinBase *m_scope;
    QSharedPointer<SkinElementAction> m_action;
    QSharedPointer<SkinElement> m_element;
    QSharedPointer<SkinElement> m_scopeRoot;

    QString m_value;
    QString m_value2;
    QString m_targetString;
    double m_valueNumber = 0;
    QStringList m_parts;
    QSharedPointer<SkinElement> m_target;
    QString m_reference;
    bool m_pattern = false;
    QString m_x;
    QString m_y;
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_alpha = 1;

    // Set by a branch that finds nothing it could write: no line at all, no loop either.
    bool m_nothing = false;
    QStringList m_leading;
    QStringList m_body;
};
