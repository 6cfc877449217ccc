/*
 * Builds a dock's own title bar and handles its floating, maximising, tab icons and background
 * flash. The title bar buttons call the slots here, while Qt's topLevelChanged and
 * dockLocationChanged signals report where the dock has gone. The maximised flag and normalRect
 * link the two sides: changeEvent() follows the window state, and slotDetach() uses both to bring
 * a maximised dock back to its earlier size before it docks.
 */
#include "app/docks/zvdockwidget.h"

#include "app/gui/zvapplication.h"
#include "imagehelpers/zvimagehelpers.h"
#include "system/zvgeneralsettings.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QTabBar>
#include <QWindowStateChangeEvent>

namespace {

QPushButton *titleButton(QWidget *parent, const QIcon &icon)
{
    auto *button = new QPushButton(QString(), parent);
    button->setStyleSheet(QStringLiteral("QPushButton{margin: 0px;}"));
    button->setFlat(true);
    button->setContentsMargins(0, 0, 0, 0);
    button->setIcon(icon);
    return button;
}

} // namespace

ZvDockWidget::ZvDockWidget(QString title, QString iconPath, QWidget *parent)
    : QDockWidget(title, parent)
    , title(title)
    , flashTimer(this)
{
    setWindowFlags(Qt::Dialog);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    connect(this, &QDockWidget::dockLocationChanged, this, &ZvDockWidget::sparklePixieDust);
    connect(this, &QDockWidget::topLevelChanged, this, &ZvDockWidget::floatingChanged);

    auto *titleBar = new QWidget(this);
    auto *layout = new QHBoxLayout(titleBar);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 5, 0, 5);

    const int iconSize = zvApp && zvApp->useSmallIcons() ? 24 : 32;
    const QPixmap icon = zvHiDPIPixmap(this, iconPath, QSize(iconSize, iconSize), true);
    // sparklePixieDust() later copies this window icon into the dock's tab.
    setWindowIcon(QIcon(icon));
    iconLabel = new QLabel(titleBar);
    iconLabel->setPixmap(icon);

    // Read once here: the detach and close pictures stay as chosen now, whereas the maximise
    // picture is chosen again at each change of state.
    const bool dark = darkTheme();
    iconMax = QIcon(QStringLiteral(":/images/dockmax.png"));
    iconMaxBright = QIcon(QStringLiteral(":/images/dockmax_bright.png"));
    iconRestore = QIcon(QStringLiteral(":/images/dockmin.png"));
    iconRestoreBright = QIcon(QStringLiteral(":/images/dockmin_bright.png"));
    maximiseButton = titleButton(titleBar, maximiseIcon(dark));
    detachButton = titleButton(titleBar, QIcon(dark ? QStringLiteral(":/images/dockdock_bright.png")
                                                    : QStringLiteral(":/images/dockdock.png")));
    closeButton = titleButton(titleBar, QIcon(dark ? QStringLiteral(":/images/dockclose_bright.png")
                                                   : QStringLiteral(":/images/dockclose.png")));

    titleBarSpareLayout = new QHBoxLayout;
    // The stretch comes first, so tools that derived docks append end up on the right, next to the
    // buttons.
    titleBarSpareLayout->addStretch();

    layout->addSpacing(5);
    layout->addWidget(iconLabel);
    layout->addSpacing(5);
    layout->addWidget(new QLabel(title, titleBar));
    layout->addLayout(titleBarSpareLayout);
    layout->addWidget(maximiseButton);
    layout->addSpacing(7);
    layout->addWidget(detachButton);
    layout->addSpacing(-3); // the close button overlaps the detach button
    layout->addWidget(closeButton);
    setTitleBarWidget(titleBar);

    connect(maximiseButton, &QPushButton::clicked, this, &ZvDockWidget::slotFullscreen);
    connect(detachButton, &QPushButton::clicked, this, &ZvDockWidget::slotDetach);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    flashTimer.setInterval(10);
    connect(&flashTimer, &QTimer::timeout, this, &ZvDockWidget::slotFlashTimer);

    // Both colours are taken once, at construction. A flash that starts during another one
    // therefore still fades to the true window colour, not to a half-mixed one.
    restingColor = palette().color(QPalette::Window);
    flashColor = palette().color(QPalette::Highlight);
    // A second slot on the same signal: floatingChanged() shows or hides the maximise button, this
    // one moves the window.
    connect(this, &QDockWidget::topLevelChanged, this, &ZvDockWidget::slotAfterDetached);
}

bool ZvDockWidget::darkTheme() { return zvGeneralSetting(QStringLiteral("darktheme"), true).toBool(); }

// Calling it again during a fade restarts the fade from the full highlight colour.
void ZvDockWidget::flash()
{
    raise();
    flashStart = QDateTime::currentMSecsSinceEpoch();
    flashTimer.start();
}

void ZvDockWidget::slotFlashTimer()
{
    // The fade's progress, taken from the clock rather than from counted ticks, so late timer
    // events do not lengthen it; 500 ms is the full fade.
    double t = double(QDateTime::currentMSecsSinceEpoch() - flashStart) / 500.0;
    // A last tick at 512 ms gives 1.024; cut to 1, it lands exactly on the resting colour.
    if (t > 1) {
        flashTimer.stop();
        t = 1;
    }
    // Linear per channel: at 125 ms t is 0.25, and a channel going from 200 to 40 stands at 160.
    const auto mix = [t](int from, int to) { return int(from + t * (to - from)); };
    const QColor color(mix(flashColor.red(), restingColor.red()), mix(flashColor.green(), restingColor.green()),
                       mix(flashColor.blue(), restingColor.blue()));
    QPalette p = palette();
    p.setBrush(QPalette::Window, QBrush(color));
    setPalette(p);
}

void ZvDockWidget::changeEvent(QEvent *event)
{
    // Compares old and new state, so the picture and the flag also follow when the window system
    // maximises or restores the dock, not just the button.
    if (event->type() == QEvent::WindowStateChange) {
        const bool dark = darkTheme();
        const bool wasMaximised = static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized;
        const bool isMaximised = windowState() & Qt::WindowMaximized;
        if (!wasMaximised && isMaximised) {
            maximiseButton->setIcon(dark ? iconRestoreBright : iconRestore);
            maximised = true;
        } else if (wasMaximised && !isMaximised) {
            maximiseButton->setIcon(maximiseIcon(dark));
            maximised = false;
        }
    }
    QDockWidget::changeEvent(event);
}

void ZvDockWidget::sparklePixieDust(Qt::DockWidgetArea area)
{
    // Any main window: the project window sits above this library.
    auto *window = qobject_cast<QMainWindow *>(parentWidget());
    if (area == Qt::NoDockWidgetArea || !window)
        return;
    // The main window makes its tab bars when it lays out, after this signal: look once it has.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Looked up again, as the dock may have another parent by the time the queued call
            // runs.
            auto *window = qobject_cast<QMainWindow *>(parentWidget());
            if (!window)
                return;
            // Forces a pending layout now, so that the tab bars read below match the new
            // arrangement.
            if (window->layout())
                window->layout()->activate();
            // Direct children only: this leaves out tab bars deeper down, such as those inside the
            // central widget.
            const QList<QTabBar *> tabBars = window->findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
            for (QTabBar *tabBar : tabBars) {
                for (int i = 0; i < tabBar->count(); ++i) {
                    // QMainWindow keeps the address of the docked widget in the tab's data; data
                    // that does not convert gives 0 and the tab is left as it is.
                    const quintptr address = tabBar->tabData(i).value<quintptr>();
                    if (address)
                        tabBar->setTabIcon(i, reinterpret_cast<QWidget *>(address)->windowIcon());
                }
            }
        },
        Qt::QueuedConnection);
}

void ZvDockWidget::floatingChanged(bool floating) { maximiseButton->setVisible(floating); }

void ZvDockWidget::slotDetach()
{
    // The earlier geometry has to be back before setFloating() below, or the dock would leave its
    // floating state at full screen size. The flag is cleared here directly instead of waiting for
    // a state event.
    if (maximised) {
        setGeometry(normalRect);
        maximiseButton->setIcon(maximiseIcon(darkTheme()));
        maximised = false;
    }
    // Toggles, so the same button docks and detaches. Once detached, the geometry is recorded
    // after 200 ms, by which time slotAfterDetached() has moved the window; the stored rectangle
    // includes that shift.
    setFloating(!isFloating());
    // Bound to the dock: nothing runs once it is gone.
    if (isFloating())
        QTimer::singleShot(200, this, [this] { normalRect = geometry(); });
}

// Only asks for the change; changeEvent() sets the flag and the picture when the state has really
// changed.
void ZvDockWidget::slotFullscreen()
{
    if (maximised)
        showNormal();
    else
        showMaximized();
}

void ZvDockWidget::slotAfterDetached(bool floating)
{
    // A dock torn off at (100, 80) goes to (115, 95); docking moves nothing.
    if (floating)
        move(pos() + QPoint(15, 15));
}
