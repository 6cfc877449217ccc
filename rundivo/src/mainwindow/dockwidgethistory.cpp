/*
 * Builds a dock whose content is a Qt undo view on the caller's stack.
 */
#include "mainwindow/dockwidgethistory.h"

#include <QFrame>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

DockWidgetHistory::DockWidgetHistory(QUndoStack *stack, QWidget *parent)
    : ZvDockWidget(tr("History"), QStringLiteral(":/images/Toolbar_History.png"), parent)
{
    setObjectName(QStringLiteral("dockWidgetHistory"));
    m_view = new QUndoView(stack);
    auto *frame = new QFrame(this);
    setWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    // The view is created without a parent; adding it here makes the frame its owner.
    layout->addWidget(m_view);
}
