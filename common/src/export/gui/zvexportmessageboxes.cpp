#include "export/gui/zvexportmessageboxes.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>

#include "export/zvexportmessages.h"
#include "widgets/zvmodalseam.h"

namespace {

void showBox(ZvExportMessages::Kind kind, const QString& title, const QString& text)
{
    QMessageBox box(kind == ZvExportMessages::Kind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    title, text, QMessageBox::Ok);
    ZvModalSeam::exec(&box);
}

} // namespace

void zvInstallExportMessageBoxes()
{
    ZvExportMessages::setHandler([](ZvExportMessages::Kind kind, const QString& title, const QString& text) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) {
            showBox(kind, title, text);
            return;
        }
        // The run waits for the box, as it would on the GUI thread.
        QMetaObject::invokeMethod(app, [kind, title, text] { showBox(kind, title, text); },
                                  Qt::BlockingQueuedConnection);
    });
}
