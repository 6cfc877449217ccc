#pragma once

#include <functional>

class QDialog;

// One process-wide hook for modal dialogs and message boxes. Without a handler
// exec() runs the dialog as usual; with one (installed by tests) the handler gets
// the prepared dialog instead and its answer is returned, so nothing blocks.
class ZvModalSeam
{
public:
    // Receives the dialog (often a QMessageBox); returns what exec() would return,
    // e.g. a QMessageBox::StandardButton or a QDialog::DialogCode.
    using Handler = std::function<int(QDialog* dialog)>;

    static void setHandler(Handler handler); // an empty handler removes it
    static bool hasHandler();
    static int exec(QDialog* dialog);
};
