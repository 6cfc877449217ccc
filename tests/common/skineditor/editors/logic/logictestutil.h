/*
 * Builds the logic objects that the logic editor tests work on and hooks them into a model or
 * element: variables, conditions, and whole blocks with their expressions. It also installs the
 * placeholder vocabulary and wraps the text clipboard. giveBlock() uses condition() for its
 * expressions, and each builder returns the object it has already appended, so a test can go on
 * changing it in place.
 */
#pragma once

#include "support/skincontrollertestutil.h"

#include "config/zvprojectvocabulary.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSharedPointer>

// The placeholder keys, lists and descriptions the project's start-up installs.
inline void installLogicVocabulary()
{
    // The maps are set up on each call, while the check below lets the vocabulary be installed
    // just once per process. Several fixtures may therefore call this function.
    initConfigMaps();
    if (zvProjectVocabularyInstalled())
        return;
    ZvProjectVocabulary v;
    const QList<QPair<const char *, const char *>> names = {
        { "hs", "hotspot title" },
        { "hd", "hotspot description" },
        { "hu", "hotspot URL" },
        { "ht", "hotspot target" },
        { "hap", "hotspot pan" },
        { "hat", "hotspot tilt" },
        { "hc", "hotspot custom image url" },
        { "hid", "hotspot id" },
        { "hSid", "hotspot skin id" },
        { "r", "player base path" },
        { "ut", "user data title" },
        { "ud", "user data description" },
        { "ua", "user data author" },
        { "ue", "user data date/time" },
        { "uc", "user data copyright" },
        { "us", "user data source" },
        { "ui", "user data information" },
        { "uo", "user data comment" },
    };
    // Maps each short key to its description, for example "hs" to "hotspot title".
    for (const auto &name : names)
        v.placeholderNameMap.insert(QString::fromLatin1(name.first), QString::fromLatin1(name.second));
    v.placeholderMap.insert(PlaceholderHotspotTitle, QStringLiteral("hs"));
    // The list order is spelled out here and not taken from the names above. "hap" and "hat" have
    // a description but are not in this list.
    v.hotspotsPlaceholderList = QStringList{ "hs", "hd", "hu", "ht", "hc", "hid", "hSid", "r" };
    v.userdataPlaceholderList = QStringList{ "ut", "ud", "ua", "ue", "uc", "us", "ui", "uo" };
    zvInstallProjectVocabulary(v);
}

inline SkinVariable *addVariable(const QSharedPointer<SkinModel2> &model, const QString &name, SkinVariableType type,
                                 const QString &initValue = QStringLiteral("0"))
{
    auto *variable = new SkinVariable();
    variable->name = name;
    variable->type = type;
    variable->initValue = initValue;
    // The model lists the same object that is returned, so later changes through the pointer show
    // up in the model.
    model->variables.append(variable);
    return variable;
}

inline QSharedPointer<SkinElementLogicCondition> condition(const QSharedPointer<SkinElementLogicExpression> &owner,
                                                           SkinElementLogicTrigger trigger,
                                                           const QString &value = QStringLiteral("0"))
{
    QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition(owner));
    c->logicTrigger = trigger;
    c->compareValue = value;
    // The condition is given its owner when built, but it joins the expression only through this
    // append.
    owner->conditions.append(c);
    return c;
}

// A block of the element's property with one expression per value, each on Mouse Over.
inline QSharedPointer<SkinElementLogicBlock> giveBlock(const QSharedPointer<SkinElement> &element,
                                                       SkinElementLogicProperty property, const QStringList &values)
{
    QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, property));
    for (const QString &value : values) {
        // The expression gets a plain pointer to its block, while the block holds the expression
        // by shared pointer. Keep the block alive as long as its expressions are in use.
        QSharedPointer<SkinElementLogicExpression> expression(new SkinElementLogicExpression(block.data(), property));
        expression->newValue = value;
        // Values "0.1" and "0.2" give two expressions in that order, each with a single condition
        // comparing the mouse-over trigger with "true".
        condition(expression, LogicTriggerMouseOver, QStringLiteral("true"));
        block->expressions.append(expression);
    }
    // The block is added to those already there. A caller that wants a single block clears the
    // list first.
    element->logicBlocks.append(block);
    return block;
}

inline void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
inline QString clipboardText() { return QGuiApplication::clipboard()->text(); }
