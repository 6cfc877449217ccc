#pragma once

#include "docks/zvobjectdockwidget.h"
#include "project/model/zvobjectimage.h"

#include <QStringList>

class ImagesThumbnailScrollArea;
class ImagesThumbnailView;
class QComboBox;
class QLabel;
class QSlider;

// The Light Table dock: the thumbnail grid of one state, a state selector and a cell-size
// slider in the title bar, and the bridge from the grid's edits to the project controller.
class DockWidgetLightTable : public ZvObjectDockWidget
{
    Q_OBJECT
public:
    DockWidgetLightTable(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    ~DockWidgetLightTable() override;

    ImagesThumbnailView *view() const { return m_view; }
    ImagesThumbnailScrollArea *scrollArea() const { return m_scrollArea; }
    QComboBox *stateSelector() const { return m_stateSelector; }
    QLabel *stateLabel() const { return m_stateLabel; }
    QSlider *cellSizeSlider() const { return m_cellSizeSlider; }
    QWidget *cellSizeControl() const { return m_cellSizeControl; }
    QWidget *modelPanel() const { return m_modelPanel; }

signals:
    void signalSetCurrentView(int column, int row, int state);
    void signalImagesDropped(QStringList filenames, int dropIndex);

public slots:
    void slotVisibilityChanged(bool visible);
    void slotSelectAll();
    void slotDeselect();
    void projectChanged();
    void setShowStates();
    void updateLightTable();
    // For the project's frequent change signals: one update per turn of the event loop.
    void updateLightTableLater();

private slots:
    void imagesDropped(QStringList filenames, int x, int y);
    void viewStateSelected(int index);
    void emitSignalSwapImages(QString text, ZvObjectImageSPtr img1, ZvObjectImageSPtr img2);
    void emitSignalMoveImages(QString text, ZvObjectImages images, int index);
    void emitSignalSetCurrentView(int column, int row, int state);
    void emitSignalBeginUndoMacro(QString text);
    void emitSignalEndUndoMacro();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ImagesThumbnailView *m_view = nullptr;
    QLabel *m_stateLabel = nullptr;
    QComboBox *m_stateSelector = nullptr;
    QSlider *m_cellSizeSlider = nullptr;
    QWidget *m_cellSizeControl = nullptr;
    ImagesThumbnailScrollArea *m_scrollArea = nullptr;
    QWidget *m_modelPanel = nullptr;
    bool m_updatePending = false;
};
