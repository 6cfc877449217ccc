/*
 * Routes modal dialogs, pop-up menus and drags through process-wide handler slots, so that a
 * stored handler can answer in place of the user. The three entry points share one order of steps:
 * a null object returns at once, then a handler answers if one is set, then test mode aborts with
 * a description of what was opened, and only then does the real, blocking call run. Dialogs
 * additionally take the stay-on-top hint from unrelated windows for as long as they are being
 * answered.
 */
#include "commonwidgets/zvmodalseam.h"

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QWindow>

namespace {
// The slot is a function-local static, built on first use, so setting a handler does not depend on
// the order in which global objects are initialised.
ZvModalSeam::Handler &handlerSlot()
{
    static ZvModalSeam::Handler handler;
    return handler;
}

ZvModalSeam::MenuHandler &menuHandlerSlot()
{
    static ZvModalSeam::MenuHandler handler;
    return handler;
}

ZvModalSeam::DragHandler &dragHandlerSlot()
{
    static ZvModalSeam::DragHandler handler;
    return handler;
}

// What an unanswered dialog says about itself: class, title and first text.
QString describe(const QDialog *dialog)
{
    QString text;
    // A message box is asked for its text directly, because the first label found among its
    // children need not be the one holding the message.
    if (const auto *box = qobject_cast<const QMessageBox *>(dialog))
        text = box->text();
    else if (const auto *label = dialog->findChild<QLabel *>())
        text = label->text();
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(), text.left(200));
}
// While a modal dialog runs, other windows that stay on top (the live preview) stay on top no
// longer: the dialog would open beneath them and the program would look frozen. The windows the
// dialog belongs to keep the hint; it stacks above them as their own.
class StayOnTopYield
{
public:
    explicit StayOnTopYield(const QDialog *dialog)
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Hidden windows and those without the hint are skipped, so the destructor gives the
            // hint back only to windows that had it. With nested dialogs the inner guard finds the
            // hint already gone and leaves the window to the outer guard.
            if (window == dialog || !window->isVisible() || !(window->windowFlags() & Qt::WindowStaysOnTopHint) ||
                ownedBy(dialog, window))
                continue;
            setStaysOnTop(window, false);
            m_yielded.append(window);
        }
    }
    ~StayOnTopYield()
    {
        // A window may be destroyed while the dialog runs; its QPointer is then null and it is
        // passed over.
        for (const QPointer<QWidget> &window : qAsConst(m_yielded))
            if (window)
                setStaysOnTop(window, true);
    }
    // A copy would restore the hint when the first of the two is destroyed, while the dialog may
    // still be running.
    StayOnTopYield(const StayOnTopYield &) = delete;
    StayOnTopYield &operator=(const StayOnTopYield &) = delete;

private:
    static bool ownedBy(const QWidget *dialog, const QWidget *window)
    {
        // Starts at the parent, not at the dialog itself. For a dialog whose parent is a button
        // inside the preview, the walk goes from button to preview, and the preview counts as an
        // owner.
        for (const QWidget *w = dialog->parentWidget(); w; w = w->parentWidget())
            if (w == window)
                return true;
        return false;
    }
    // Through the native window as well: setWindowFlags() would hide a shown window.
    static void setStaysOnTop(QWidget *window, bool on)
    {
        const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
        window->overrideWindowFlags(flags);
        if (QWindow *handle = window->windowHandle())
            handle->setFlags(flags);
    }

    QList<QPointer<QWidget>> m_yielded;
};

} // namespace

void ZvModalSeam::setHandler(Handler handler) { handlerSlot() = std::move(handler); }

bool ZvModalSeam::hasHandler() { return bool(handlerSlot()); }

int ZvModalSeam::exec(QDialog *dialog)
{
    // The lambda may capture a null dialog, since the other overload returns before it would call
    // run().
    return exec(dialog, [dialog] { return dialog->exec(); });
}

int ZvModalSeam::exec(QDialog *dialog, const std::function<int()> &run)
{
    if (!dialog)
        return 0;
    // Copy: the handler may replace itself while it runs.
    const Handler handler = handlerSlot();
    // Must stay a named local: it lives until this function returns, so the windows get their hint
    // back only after the handler or run() has finished.
    const StayOnTopYield yield(dialog);
    if (handler)
        return handler(dialog);
    // Reached only without a handler. qFatal() ends the program, so run() is not entered under
    // test mode.
    if (QStandardPaths::isTestModeEnabled())
        qFatal("Modal dialog opened with no answerer installed: %s", qPrintable(describe(dialog)));
    return run();
}

void ZvModalSeam::setMenuHandler(MenuHandler handler) { menuHandlerSlot() = std::move(handler); }

bool ZvModalSeam::hasMenuHandler() { return bool(menuHandlerSlot()); }

QAction *ZvModalSeam::execMenu(QMenu *menu, const QPoint &pos)
{
    if (!menu)
        return nullptr;
    const MenuHandler handler = menuHandlerSlot();
    QAction *action = nullptr;
    if (handler) {
        action = handler(menu);
        // QMenu::exec() triggers the chosen action by itself. The handler only chooses, so the
        // trigger is done here and callers see the same effect either way; a handler must not
        // trigger the action too, or it would run twice.
        if (action)
            action->trigger();
        return action;
    }
    if (QStandardPaths::isTestModeEnabled()) {
        QStringList entries;
        for (const QAction *entry : menu->actions())
            entries << entry->text();
        // Names the entries of the top level only; a submenu shows up by its title.
        qFatal("Menu opened with no answerer installed: %s", qPrintable(entries.join(QLatin1String(", "))));
    }
    return menu->exec(pos);
}

void ZvModalSeam::setDragHandler(DragHandler handler) { dragHandlerSlot() = std::move(handler); }

Qt::DropAction ZvModalSeam::execDrag(QDrag *drag, Qt::DropActions supported)
{
    if (!drag)
        return Qt::IgnoreAction;
    const DragHandler handler = dragHandlerSlot();
    if (handler)
        return handler(drag);
    // A drag has no title to report, so the message lists its MIME formats, or nothing if no data
    // was set.
    if (QStandardPaths::isTestModeEnabled())
        qFatal("Drag started with no answerer installed: %s",
               qPrintable(drag->mimeData() ? drag->mimeData()->formats().join(QLatin1String(", ")) : QString()));
    return drag->exec(supported);
}
