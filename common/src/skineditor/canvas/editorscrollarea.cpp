/*
 * Scrolls the canvas on request and sorts out which presses and keys it handles itself, holding
 * the model weakly so that it does not keep the document alive.
 */
#include "skineditor/canvas/editorscrollarea.h"

#include "skin/model/skinmodel2.h"

#include <QKeyEvent>
#include <QScrollBar>

EditorScrollArea::EditorScrollArea(QSharedPointer<SkinModel2> skinModel, QWidget *parent)
    : QScrollArea(parent)
    , model(skinModel)
{
}

void EditorScrollArea::requestMoveCanvas(int dx, int dy)
{
    if (horizontalScrollBar()->isVisible())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void EditorScrollArea::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    emit signalCanvasClicked();
}

void EditorScrollArea::keyPressEvent(QKeyEvent *event)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (document && document->selection.isEmpty())
        QScrollArea::keyPressEvent(event);
    // Comes last because the base handler may accept the event, which would stop it from reaching
    // the parents.
    event->ignore();
}
