/*
 * Routes modal dialogs through one process-wide handler slot: exec() gives the dialog to the
 * handler if one is set, aborts in test mode if none is, and otherwise runs the dialog.
 */
#include "widgets/zvmodalseam.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>

namespace {
// Function-local, so the slot is constructed on first use, even from another unit's static
// initialiser.
ZvModalSeam::Handler &handlerSlot()
{
    static ZvModalSeam::Handler handler;
    return handler;
}

// What an unanswered dialog says about itself: class, title and first text.
QString describe(const QDialog *dialog)
{
    QString text;
    if (const auto *box = qobject_cast<const QMessageBox *>(dialog))
        text = box->text();
    else if (const auto *label = dialog->findChild<QLabel *>())
        text = label->text();
    // The multi-argument arg() substitutes in one pass, so a "%1" inside a title or text stays
    // literal.
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(dialog->metaObject()->className()), dialog->windowTitle(), text.left(200));
}
} // namespace

void ZvModalSeam::setHandler(Handler handler) { handlerSlot() = std::move(handler); }

bool ZvModalSeam::hasHandler() { return bool(handlerSlot()); }

int ZvModalSeam::exec(QDialog *dialog)
{
    return exec(dialog, [dialog] { return dialog->exec(); });
}

int ZvModalSeam::exec(QDialog *dialog, const std::function<int()> &run)
{
    if (!dialog)
        return 0;
    // Copy: the handler may replace itself while it runs.
    const Handler handler = handlerSlot();
    if (handler)
        return handler(dialog);
    // Without the abort, an unattended test run would block in run() waiting for an answer.
    if (QStandardPaths::isTestModeEnabled())
        qFatal("Modal dialog opened with no answerer installed: %s", qPrintable(describe(dialog)));
    return run();
}
