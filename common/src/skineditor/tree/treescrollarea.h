#pragma once

#include <QScrollArea>
#include <QSharedPointer>
#include <QWeakPointer>

class SkinTree;
class ZvSkinController;

// The scroll area of the element tree: it keeps the tree as wide as itself, carries out the
// tree's scroll requests, offers "Add sound" and pasting below the rows, and takes dropped
// mp3 files as skin sounds.
class TreeScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    TreeScrollArea(QSharedPointer<ZvSkinController> controller, QWidget *parent);

    SkinTree *skinTree = nullptr;

signals:
    void signalDeselect();
    void signalScrollPosChanged(int pos);

public slots:
    void slotScrollToYPos(int y);

private slots:
    void showContextMenu(const QPoint &point);
    void vertScrollPosChanged(int pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWeakPointer<ZvSkinController> skinController;
};
