#pragma once

// A PTP camera without a transport that answers every exchange with the fuzzer's bytes, and the
// application object the camera needs.
#include "camera/ptp/zvptpcameracontrol.h"

#include <QCoreApplication>

inline void ptpFuzzInit()
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
}

class PtpFuzzCamera : public ZvPtpCameraControl
{
public:
    // What the camera handed to deleteLater (settings it replaced, finished commands) goes with
    // each run, as the application's event loop deletes it; else every run's would pile up.
    ~PtpFuzzCamera() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    int ptpCommand(quint16 code, QList<quint32>, QByteArray, QList<quint32> *, QByteArray *replyData, int) override
    {
        if (replyData)
            *replyData = replies.value(code);
        return replies.contains(code) ? 0x2001 : 0x2005;
    }
    int ptpCommand(ZvPtpCommand *command) override
    {
        commands.append({ command->operationCode, command->params.value(0) });
        delete command;
        return -1;
    }
    QHash<quint16, QByteArray> replies;
    // The operation code and first parameter of every command object sent, in order.
    QList<QPair<quint16, quint32>> commands;
};
