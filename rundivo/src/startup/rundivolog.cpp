#include "startup/rundivolog.h"

#include <QFile>
#include <QString>

#include <cstdlib>

void rundivoNullMessageOutput(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        std::abort();
}

void rundivoLogFileOutput(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const char *prefix = nullptr;
    switch (type) {
    case QtDebugMsg: prefix = "Debug: "; break;
    case QtWarningMsg: prefix = "Warning: "; break;
    case QtCriticalMsg: prefix = "Critical: "; break;
    case QtFatalMsg: prefix = "Fatal: "; break;
    case QtInfoMsg: break;
    }
    if (prefix) {
        QFile log(QStringLiteral("./rundivo.log"));
        // The log may hold paths and project texts: only its owner reads it.
        if (log.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            log.write(QByteArray(prefix) + message.toUtf8() + '\n');
    }
    if (type == QtFatalMsg)
        std::abort();
}
