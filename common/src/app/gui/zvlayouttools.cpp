/*
 * Walks layouts recursively, to empty them or to switch their widgets on or off.
 */
#include "app/gui/zvlayouttools.h"

#include <QLayout>
#include <QWidget>

void clearLayout(QLayout *layout, bool deleteItems)
{
    if (!layout || layout->count() == 0)
        return;
    while (layout->count() > 0) {
        // Index 0 each time, as taking an item moves the rest forward.
        QLayoutItem *item = layout->itemAt(0);
        if (!item) {
            layout->takeAt(0);
            continue;
        }
        QWidget *widget = item->widget();
        if (widget)
            widget->close();
        if (QLayout *nested = item->layout())
            clearLayout(nested, deleteItems);
        // The item is detached before deletion, so the layout never holds a dangling pointer.
        layout->takeAt(0);
        if (deleteItems)
            delete item;
        else if (widget)
            widget->hide();
    }
}

void setEnabledLayout(QLayout *layout, bool enabled)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (!item)
            continue;
        // Child widgets follow their parent's state, so there is no descent into a widget's own
        // layout.
        if (QWidget *widget = item->widget())
            widget->setEnabled(enabled);
        else if (QLayout *nested = item->layout())
            setEnabledLayout(nested, enabled);
    }
}
