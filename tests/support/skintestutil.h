#pragma once

#include "config/zvconfigmaps.h"
#include "skin/actions/skinelementaction.h"
#include "skin/skin.h"
#include "skin/skinelement.h"

#include <QSharedPointer>
#include <QString>

// A skin held the way owners hold it: in a shared pointer with selfRef set, cleared.
inline QSharedPointer<Skin> newSkin()
{
    initConfigMaps();
    QSharedPointer<Skin> skin(new Skin());
    skin->selfRef = skin;
    skin->clear();
    return skin;
}

// Makes an element of kind T, owned by its own shared pointer, under parent.
template <typename T>
QSharedPointer<SkinElement> addNew(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &parent,
                                   const QString &id = QString())
{
    QSharedPointer<SkinElement> element(new T(skin));
    element->self = element;
    element->id = id;
    if (parent)
        parent->addElement(element);
    return element;
}

// Appends an action of the given source and type to element.
inline QSharedPointer<SkinElementAction> addSkinAction(const QSharedPointer<SkinElement> &element,
                                                       SkinElementActionSource source, SkinElementActionType type,
                                                       const QString &target = QString())
{
    QSharedPointer<SkinElementAction> action(new SkinElementAction(element));
    action->actionSource = source;
    action->actionType = type;
    action->actionTarget = target;
    element->actions.append(action);
    return action;
}

// "skin.xml" text around element records.
inline QByteArray skinXml(const QString &elements, int version = 5, const QString &more = QString())
{
    return QStringLiteral("<skin><elements>%1</elements><version>%2</version>%3</skin>")
        .arg(elements)
        .arg(version)
        .arg(more)
        .toUtf8();
}
