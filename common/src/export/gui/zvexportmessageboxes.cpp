/*
 * Supplies the two handlers through which export code shows a message or asks for consent. Each
 * handler opens its box directly when already on the application's thread; otherwise it hands the
 * box to that thread and blocks until it closes. The caller therefore gets its result
 * synchronously on either path, and both boxes run through ZvModalSeam::exec.
 */
#include "export/gui/zvexportmessageboxes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QThread>

#include "commonwidgets/zvmodalseam.h"
#include "export/templates/zvtemplateconsent.h"
#include "export/zvexportmessages.h"

namespace {

void showBox(ZvExportMessages::Kind kind, const QString &title, const QString &text)
{
    QMessageBox box(kind == ZvExportMessages::Kind::Warning ? QMessageBox::Warning : QMessageBox::Information, title,
                    text, QMessageBox::Ok);
    ZvModalSeam::exec(&box);
}

} // namespace

void zvInstallExportMessageBoxes()
{
    ZvExportMessages::setHandler([](ZvExportMessages::Kind kind, const QString &title, const QString &text) {
        QCoreApplication *app = QCoreApplication::instance();
        // A blocking queued call to the caller's own thread would deadlock, so that case calls
        // directly. Without an application object there is no thread to hand over to.
        if (!app || QThread::currentThread() == app->thread()) {
            showBox(kind, title, text);
            return;
        }
        // The run waits for the box, as it would on the GUI thread.
        QMetaObject::invokeMethod(
            app, [kind, title, text] { showBox(kind, title, text); }, Qt::BlockingQueuedConnection);
    });
}

namespace {

bool askTemplateConsent(const QString &path)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("ZvExport", "Run This Template?"),
                    QCoreApplication::translate(
                        "ZvExport",
                        "The output uses the page template '%1', which is not one of your templates: it came "
                        "with the project or from another place.\n\nA page template is a program. Run it only "
                        "if you trust whoever made it.")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    // Escape and the window's close button count as No, so the comparison below is true only after
    // an explicit Yes.
    box.setEscapeButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("ZvExport", "Run Template"));
    return ZvModalSeam::exec(&box) == QMessageBox::Yes;
}

} // namespace

void zvInstallTemplateConsentQuestion()
{
    ZvTemplateConsent::setHandler([](const QString &path) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread())
            return askTemplateConsent(path);
        bool yes = false;
        // Capturing yes by reference works because this call returns only after the lambda has
        // run; if it cannot be delivered, the answer stays false.
        QMetaObject::invokeMethod(
            app, [&yes, path] { yes = askTemplateConsent(path); }, Qt::BlockingQueuedConnection);
        return yes;
    });
}
