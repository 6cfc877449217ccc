#pragma once

#include <QScrollArea>
#include <QSharedPointer>
#include <QWeakPointer>

class SkinModel2;

// The scroll area around the skin canvas. A press beside the canvas asks for a deselect;
// arrow and page keys scroll only while nothing is selected (with a selection they are the
// canvas's), and every key travels on to the parents.
class EditorScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    EditorScrollArea(QSharedPointer<SkinModel2> model, QWidget *parent = nullptr);

signals:
    void signalCanvasClicked();

public slots:
    void requestMoveCanvas(int dx, int dy);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWeakPointer<SkinModel2> model;
};
