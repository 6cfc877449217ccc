#pragma once

#include "config/zvconfignode.h"

#include <QDomDocument>
#include <QList>

// Shared steps of the project file's node classes.

// Node over the owner's first child element named tag (appended empty when
// there is none), a Qt child of the owner named after the tag.
template <typename T> T *rdvBuildChild(ZvConfigNode *owner, const char *tag)
{
    T *child = new T(owner->findAddNode(tag));
    child->setParent(owner);
    child->setObjectName(QString::fromLatin1(tag));
    return child;
}

// Nodes over every direct child element named tag, in document order, as Qt children of the owner.
template <typename T> QList<T *> rdvBuildList(ZvConfigNode *owner, const char *tag)
{
    QList<T *> list;
    const QString name = QString::fromLatin1(tag);
    for (QDomElement e = owner->node.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name)) {
        T *child = new T(e);
        child->setParent(owner);
        list.append(child);
    }
    return list;
}

// A new empty element named tag, its node a Qt child of the owner, appended to the list and the element.
template <typename T> T *rdvAppendNew(ZvConfigNode *owner, QList<T *> &list, const char *tag)
{
    QDomElement element = owner->node.ownerDocument().createElement(QString::fromLatin1(tag));
    T *child = new T(element);
    child->setParent(owner);
    list.append(child);
    owner->node.appendChild(element);
    return child;
}

// Takes the node's element out of the owner's element and the node out of the list;
// the node object stays alive. False when the node is not in the list.
template <typename T> bool rdvDetach(ZvConfigNode *owner, QList<T *> &list, T *child)
{
    if (!child || !list.contains(child))
        return false;
    owner->node.removeChild(child->node);
    list.removeOne(child);
    return true;
}
