#pragma once

#include "app/docks/zvdockwidget.h"

#include <QPointer>

class QUndoStack;
class QUndoView;

// The project window's undo history: the command texts of its stack; clicking an entry
// undoes or redoes to that point.
class DockWidgetHistory : public ZvDockWidget
{
    Q_OBJECT
public:
    DockWidgetHistory(QUndoStack *stack, QWidget *parent);

    QUndoView *undoView() const { return m_view; }

private:
    QUndoView *m_view = nullptr;
};
