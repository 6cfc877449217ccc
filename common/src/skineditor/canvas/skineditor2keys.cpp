/*
 * Handles the canvas's keyboard input and its context menu. Key presses become controller calls on
 * the selection, or set the space flag and hand cursor used for panning. During a hold, an event
 * filter on the whole application swallows keys and shortcuts before they reach any widget, and
 * Escape cancels the running gesture. The context menu is put together from actions the editor
 * window owns, and the size of the selection decides which submenus are enabled.
 */
#include "skineditor/canvas/skineditor2.h"

#include "commonwidgets/zvmodalseam.h"
#include "skin/model/skinmodel2.h"
#include "skin/skingeometrypass.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <functional>
#include <utility>

namespace {

// Holds back every key but the modifiers, and every shortcut, while it is installed. Escape
// goes to onEscape wherever the focus is.
class KeyHold : public QObject
{
public:
    KeyHold(QObject *parent, std::function<void()> onEscape)
        : QObject(parent)
        , m_onEscape(std::move(onEscape))
    {
    }

protected:
    // Returning true ends delivery of the event, so the focused widget does not see it. Modifiers
    // pass through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isModifier(key->key()))
                return QObject::eventFilter(watched, event);
            // An accepted override keeps the shortcut map from firing.
            event->accept();
            // Only the first real press counts. The override event that precedes it and the
            // repeats of a held key are swallowed without a second call.
            if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape && !key->isAutoRepeat() && m_onEscape)
                m_onEscape();
            return true;
        }
        case QEvent::Shortcut: return true;
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    static bool isModifier(int key)
    {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
               key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
    }

    std::function<void()> m_onEscape;
};

} // namespace

// Holds are not counted: a second call with true changes nothing, and one call with false ends the
// hold.
void SkinEditor2::holdKeys(bool hold)
{
    if (hold && !m_keyHold && qApp) {
        // The filter is a child of this editor and is destroyed with it, so the captured pointer
        // does not outlive the editor.
        auto *filter = new KeyHold(this, [this]() { cancelGesture(); });
        qApp->installEventFilter(filter);
        m_keyHold = filter;
    } else if (!hold && m_keyHold) {
        if (qApp)
            qApp->removeEventFilter(m_keyHold);
        // Later: a cancel removes the filter from inside its own event handler.
        m_keyHold->deleteLater();
        // Cleared at once, so a new hold can install a fresh filter while the old one still waits
        // for deletion.
        m_keyHold = nullptr;
    }
}

// Every key but Tab ends in ignore(), even when it was acted on, so the parent widget gets to see
// it as well.
void SkinEditor2::keyPressEvent(QKeyEvent *event)
{
    const QSharedPointer<ZvSkinController> skinController = controller.toStrongRef();
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    const bool selected = document && !document->selection.isEmpty();
    const int step = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    const auto move = [&](int dx, int dy) {
        // Without a selection the scroll area takes the arrows. The step and the refreshes it
        // starts read positions up the parent chain many times; every write in it starts the
        // kept values over.
        if (skinController && selected) {
            // Has to stay alive for the whole call below, and ends with this block.
            const SkinGeometryPass pass;
            skinController->slotMoveSelectedElements(dx, dy);
        }
    };
    switch (event->key()) {
    case Qt::Key_Space:
        spaceHeld = true;
        // A pan in progress keeps its own cursor, both here and on release.
        if (!panning)
            setCursor(Qt::OpenHandCursor);
        break;
    case Qt::Key_Tab:
        emit signalFocusTree();
        event->accept();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (skinController && selected)
            skinController->slotDeleteSelectedElements();
        break;
    case Qt::Key_Left: move(-step, 0); break;
    case Qt::Key_Up: move(0, -step); break;
    case Qt::Key_Right: move(step, 0); break;
    case Qt::Key_Down: move(0, step); break;
    default: break;
    }
    event->ignore();
}

void SkinEditor2::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases would flicker the hand cursor.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Space) {
        spaceHeld = false;
        if (!panning)
            setCursor(Qt::ArrowCursor);
    }
    event->ignore();
}

void SkinEditor2::showContextMenu(QPoint pos)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || document->selection.isEmpty())
        return;
    ZvSkinEditorWindowBase *window = editorWindow;
    QMenu menu(this);
    const auto add = [](QMenu *to, QAction *action) {
        // Actions that are null are left out. The menu does not take ownership of the others, so
        // they survive this local menu.
        if (action)
            to->addAction(action);
    };
    // The separator goes before the action at that index: 3 sets the first three apart from the
    // rest, and -1 matches no index, so none is added.
    const auto addAll = [&add](QMenu *to, const QList<QAction *> &actions, int separatorBefore) {
        for (int i = 0; i < actions.size(); ++i) {
            if (i == separatorBefore)
                to->addSeparator();
            add(to, actions.at(i));
        }
    };
    if (window) {
        add(&menu, window->cutAction);
        add(&menu, window->copyAction);
    }
    menu.addSeparator();
    if (window) {
        add(&menu, window->lockInCanvasAction);
        add(&menu, window->hideInCanvasAction);
    }
    menu.addSeparator();
    if (window) {
        add(&menu, window->revealInTreeAction);
        add(&menu, window->revealInCanvasAction);
    }
    menu.addSeparator();
    const int count = int(document->selection.size());
    QMenu *align = menu.addMenu(tr("Align Elements"));
    QMenu *distribute = menu.addMenu(tr("Distribute Elements"));
    QMenu *center = menu.addMenu(count == 1 ? tr("Center Element in Canvas") : tr("Center Elements in Canvas"));
    QMenu *match = menu.addMenu(tr("Match Size of Elements"));
    if (window) {
        addAll(align, window->alignActions, 3);
        addAll(distribute, window->distributeActions, 3);
        addAll(center, window->centerActions, -1);
        addAll(match, window->matchSizeActions, -1);
    }
    menu.addSeparator();
    if (window)
        add(&menu, window->componentFromSelectionAction);
    // Distributing needs something between two outer elements, hence at least three. Aligning and
    // matching compare elements and need two, while centring works with one.
    distribute->setEnabled(count > 2);
    align->setEnabled(count > 1);
    match->setEnabled(count > 1);
    ZvModalSeam::execMenu(&menu, mapToGlobal(pos));
}
