// Skins made in code at the size of real ones, for the document and editor benches: many small
// elements in flat groups, and a chain of nested groups sized in percent of their parents.
#pragma once

#include "config/zvconfigmaps.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"

#include <QSharedPointer>
#include <QString>

namespace benchlarge {

inline QSharedPointer<SkinModel2> emptySkin()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    return model;
}

inline QSharedPointer<SkinElement> add(SkinElement *made, const QSharedPointer<SkinElement> &parent, const QString &id)
{
    QSharedPointer<SkinElement> e(made);
    e->self = e;
    e->id = id;
    parent->addElement(e);
    return e;
}

// count small rectangles and texts in groups of 50 (the groups counted in), each tenth with an
// action on another element; the groups span the window's width in percent.
inline QSharedPointer<SkinModel2> flatSkin(int count)
{
    QSharedPointer<SkinModel2> model = emptySkin();
    QSharedPointer<SkinElement> group;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("el_%1").arg(i);
        if (i % 50 == 0) {
            auto *container = new SkinElementContainer(model);
            container->wUnit = ElementUnitPercent;
            container->width = 100;
            container->height = 30;
            group = add(container, model->root, id);
            group->setY(float(i / 50 * 30));
            continue;
        }
        auto *made = i % 2 ? static_cast<SkinElementResizable *>(new SkinElementRectangle(model))
                           : static_cast<SkinElementResizable *>(new SkinElementText(model));
        made->width = 16;
        made->height = 16;
        QSharedPointer<SkinElement> e = add(made, group, id);
        e->setX(float(i % 50 * 18));
        if (i % 10 == 3) {
            QSharedPointer<SkinElementAction> action(new SkinElementAction(e));
            action->actionType = ActionTypeHide;
            action->actionTarget = QStringLiteral("el_%1").arg((i * 7) % count);
            e->actions.append(action);
        }
    }
    return model;
}

// levels groups, each inside the one before, 99% of its parent's size and centred in it, each
// with a small rectangle beside the next group.
inline QSharedPointer<SkinModel2> deepSkin(int levels)
{
    QSharedPointer<SkinModel2> model = emptySkin();
    QSharedPointer<SkinElement> parent = model->root;
    for (int i = 0; i < levels; ++i) {
        auto *container = new SkinElementContainer(model);
        container->wUnit = ElementUnitPercent;
        container->hUnit = ElementUnitPercent;
        container->width = 99;
        container->height = 99;
        container->anchor = 4;
        QSharedPointer<SkinElement> group = add(container, parent, QStringLiteral("level_%1").arg(i));
        auto *mark = new SkinElementRectangle(model);
        mark->width = 10;
        mark->height = 10;
        add(mark, group, QStringLiteral("mark_%1").arg(i))->setX(2);
        parent = group;
    }
    return model;
}

// The deepest element of a chain: the last child, followed down.
inline QSharedPointer<SkinElement> deepest(const QSharedPointer<SkinModel2> &model)
{
    QSharedPointer<SkinElement> e = model->root;
    while (!e->children.isEmpty())
        e = e->children.last();
    return e;
}

} // namespace benchlarge
