#pragma once

// A generator over a small skin, and actions made in one line, for the action code tests.
#include "support/skinscripttestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skinscript/javascriptskinbase.h"

#include <memory>

inline QSharedPointer<SkinElementAction> makeAction(const QSharedPointer<SkinElement> &owner,
                                                    SkinElementActionType type, const QString &value = QString(),
                                                    const QString &value2 = QString(),
                                                    const QString &target = QString(),
                                                    SkinElementActionSource source = ActionSourceClick)
{
    QSharedPointer<SkinElementAction> action(new SkinElementAction(owner));
    action->actionType = type;
    action->actionSource = source;
    action->actionValue = value;
    action->actionValue2 = value2;
    action->actionTarget = target;
    return action;
}

// A generator with its elements created, as the scopes see it while they write code.
inline std::unique_ptr<JavaScriptSkin> prepared(const QSharedPointer<Skin> &skin)
{
    installPlaceholders();
    auto generator = std::make_unique<JavaScriptSkin>(skin, QStringLiteral("images"), false);
    generator->createSkinElements();
    return generator;
}
