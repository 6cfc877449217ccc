#pragma once

#include "config/zvconfigmaps.h"
#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "skineditor/controller/zvskincontroller.h"
#include "support/skincontrollertestutil.h"
#include "support/skineditorwindowtesting.h"
#include "support/skinroundtrip.h"
#include "support/widgetstesting.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QResizeEvent>
#include <QTest>
#include <QUndoStack>

// Counts the times a widget was raised (each raise() sends it a z-order change).
class RaiseCounter : public QObject
{
public:
    explicit RaiseCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++count;
        return false;
    }
};

// A document with a window and the real controller, held as the editor holds them: the
// controller is the window's child, so its host is the window.
struct EditorFixture
{
    QSharedPointer<SkinModel2> model = newModel();
    FakeSkinEditorWindow window;
    ZvSkinController *controller = new ZvSkinController(model, &window);
    QUndoStack *stack() const { return controller->undoStack; }
};

// A mouse event at pos with the given modifiers, as the window system would send it.
inline void sendMouseAt(QWidget *widget, QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = {},
                        Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      modifiers);
    QApplication::sendEvent(widget, &event);
}

// Left edge of a column of a table, and a point inside a row's cell of it.
template <typename Table> int columnLeft(const Table &table, int column)
{
    int x = table.leftMargin;
    for (int c = 0; c < column; ++c)
        x += table.columns.at(c)->width;
    return x;
}

template <typename Table> QPoint cellPoint(const Table &table, int row, int column)
{
    return QPoint(columnLeft(table, column) + table.columns.at(column)->width / 2,
                  (row + 1) * table.rowHeight + table.rowHeight / 2);
}

// Gives a table its width as a shown table gets it: the resize event sets the column widths.
inline void resizeTable(QWidget *table, int width)
{
    const QSize old = table->size();
    table->resize(width, table->height());
    QResizeEvent event(table->size(), old);
    QApplication::sendEvent(table, &event);
}

// The window shown and active, so that a table in it takes the focus as on screen.
inline bool showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
