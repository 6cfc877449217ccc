#pragma once

#include "widgets/zvdialog.h"

class QPushButton;
class ZvCameraControl;
class ZvCameraPreview;

// A window laid out for watching a camera's live view: the preview above the live view,
// auto-focus and focus-step buttons. It holds no camera yet; only its layout and its saved
// geometry ("cameraliveview/geometry") are live.
class DlgCameraLiveView : public ZvDialog
{
    Q_OBJECT
public:
    explicit DlgCameraLiveView(QWidget *parent);
    ~DlgCameraLiveView() override;

    ZvCameraControl *camera() const { return nullptr; }
    ZvCameraPreview *preview() const { return m_preview; }

public slots:
    void startLiveView();
    void stopLiveView();
    void changeFocusPoint(int x, int y);
    void autoFocus();
    void timer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_left1 = nullptr;
    QPushButton *m_left2 = nullptr;
    QPushButton *m_left3 = nullptr;
    QPushButton *m_right1 = nullptr;
    QPushButton *m_right2 = nullptr;
    QPushButton *m_right3 = nullptr;
    ZvCameraPreview *m_preview = nullptr;
    // Moves and resizes are stored only once the first show has restored the stored geometry;
    // the placement Qt makes before it would overwrite what is to be restored.
    bool m_shown = false;
};
