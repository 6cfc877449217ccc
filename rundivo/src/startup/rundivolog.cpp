#include "startup/rundivolog.h"

#include "startup/rundivocommandline.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> openingDisplay{ false };

const char *prefixOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "Debug: ";
    case QtWarningMsg: return "Warning: ";
    case QtCriticalMsg: return "Critical: ";
    case QtFatalMsg: return "Fatal: ";
    case QtInfoMsg: break;
    }
    return nullptr;
}

// Whoever started the program hears of what went badly wrong, whichever handler is installed.
void toStandardError(QtMsgType type, const QString &message)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    // Only a platform that could not be made: later fatal messages of the start are what they say.
    // Qt's own text (reinstall, the list of plug-ins) would send the user the wrong way.
    if (type == QtFatalMsg && openingDisplay.load() && QGuiApplication::platformName().isEmpty()) {
        const QString display = qEnvironmentVariable("DISPLAY");
        std::fprintf(stderr, "rundivo: cannot open a window: the display %s cannot be reached.\n%s\n",
                     qPrintable(display.isEmpty() ? QStringLiteral("of the session")
                                                  : QLatin1Char('"') + display + QLatin1Char('"')),
                     qPrintable(RundivoCommandLine::batchHint()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s%s\n", prefixOf(type), qPrintable(message));
    std::fflush(stderr);
}

} // namespace

void rundivoSetOpeningDisplay(bool opening) { openingDisplay.store(opening); }

void rundivoNullMessageOutput(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    toStandardError(type, message);
    if (type == QtFatalMsg)
        std::abort();
}

void rundivoLogFileOutput(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (const char *prefix = prefixOf(type)) {
        QFile log(QStringLiteral("./rundivo.log"));
        // The log may hold paths and project texts: only its owner reads it.
        if (log.open(QIODevice::Append | QIODevice::Text, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            log.write(QByteArray(prefix) + message.toUtf8() + '\n');
    }
    toStandardError(type, message);
    if (type == QtFatalMsg)
        std::abort();
}
