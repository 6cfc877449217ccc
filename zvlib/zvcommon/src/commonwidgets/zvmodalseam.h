#pragma once

#include <functional>

#include <Qt>

class QAction;
class QDialog;
class QDrag;
class QMenu;
class QPoint;

// One process-wide hook for modal dialogs and message boxes. Without a handler
// exec() runs the dialog as usual; with one (installed by tests) the handler gets
// the prepared dialog instead and its answer is returned, so nothing blocks.
// Under test mode (QStandardPaths::isTestModeEnabled) a dialog that finds no
// handler aborts the program with a message naming it, instead of waiting forever.
class ZvModalSeam
{
public:
    // Receives the dialog (often a QMessageBox); returns what exec() would return,
    // e.g. a QMessageBox::StandardButton or a QDialog::DialogCode.
    using Handler = std::function<int(QDialog *dialog)>;

    static void setHandler(Handler handler); // an empty handler removes it
    static bool hasHandler();
    static int exec(QDialog *dialog);
    // For dialogs that override exec() and run themselves: run() stands for the
    // plain QDialog::exec() when no handler answers.
    static int exec(QDialog *dialog, const std::function<int()> &run);

    // Pop-up menus the same way: the handler gets the filled menu and returns the
    // action to trigger, or none. Without a handler the menu runs at pos.
    using MenuHandler = std::function<QAction *(QMenu *menu)>;
    static void setMenuHandler(MenuHandler handler);
    static bool hasMenuHandler();
    static QAction *execMenu(QMenu *menu, const QPoint &pos);

    // Drags the same way: the handler gets the prepared drag and returns the drop action.
    using DragHandler = std::function<Qt::DropAction(QDrag *drag)>;
    static void setDragHandler(DragHandler handler);
    static Qt::DropAction execDrag(QDrag *drag, Qt::DropActions supported);
};
