#pragma once

#include <QStringList>

#include "system/zvresult.h"

// The error of an output run that collected failures: one line for each, a failure's own line
// breaks shown as " / ", so that a report can list them line by line.
inline ZvError zvOutputFailures(const QStringList &messages)
{
    QStringList lines;
    for (QString message : messages) {
        message.replace(QLatin1String("\r\n"), QLatin1String(" / "));
        message.replace(QLatin1Char('\n'), QLatin1String(" / "));
        lines << message;
    }
    return ZvError(lines.join(QLatin1Char('\n')));
}
