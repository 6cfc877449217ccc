#pragma once

#include <QColor>
#include <QDockWidget>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QTimer>

class QHBoxLayout;
class QLabel;
class QPushButton;

// The base of every dock: a title bar of our own (icon, title, maximise, detach, close) in
// light or dark pictures, icons in the tabs of tabbed docks, a torn-off dock moved clear of its
// old place, maximising of a floating dock, and a background flash. A new dock is a window of its
// own: its main window docks it (setFloating) as it restores the layout.
class ZvDockWidget : public QDockWidget
{
    Q_OBJECT
public:
    ZvDockWidget(QString title, QString iconPath, QWidget *parent);

    // Raises the dock and fades its background from the highlight colour back to the window colour.
    void flash();
    // The layout between the title and the buttons, where derived docks put their own tools.
    QHBoxLayout *toolLayout() const { return titleBarSpareLayout; }
    // Where a maximised dock goes back to before it docks.
    QRect maximiseReturnGeometry() const { return normalRect; }

protected:
    void changeEvent(QEvent *event) override;

public slots:
    void sparklePixieDust(Qt::DockWidgetArea area);
    void floatingChanged(bool floating);
    void slotDetach();
    void slotFullscreen();
    void slotAfterDetached(bool floating);
    void slotFlashTimer();

private:
    static bool darkTheme();
    const QIcon &maximiseIcon(bool dark) const { return dark ? iconMaxBright : iconMax; }

    QString title;
    QHBoxLayout *titleBarSpareLayout = nullptr;
    QPushButton *detachButton = nullptr;
    QPushButton *maximiseButton = nullptr;
    QPushButton *closeButton = nullptr;
    QIcon iconMax;
    QIcon iconMaxBright;
    QIcon iconRestore;
    QIcon iconRestoreBright;
    QLabel *iconLabel = nullptr;
    QTimer flashTimer;
    QColor restingColor;
    QColor flashColor;
    qint64 flashStart = 0;
    bool maximised = false;
    QRect normalRect{ 0, 0, 400, 600 }; // where a maximised dock returns to
};
