#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "system/zvresult.h"

class QObject;

// Runs a page template's script in a process of its own ("rundivo-template-run") under an
// operating-system limit on its memory: no step of the script engine, however large, can take
// the application's memory. The script's objects stay here; their public methods are called on
// the caller's thread as the script calls them, and the process is ended when a call sets the
// stop reason.
class HtmlTemplateProcess
{
public:
    struct Object
    {
        QString name;
        QObject *object = nullptr;
    };
    struct Script
    {
        QString source;
        QString templateName;
        // Values the script finds as globals.
        QVariantMap globals;
        QList<Object> objects;
        // Set by the objects when the script went beyond its output; ends the run.
        QString *stopReason = nullptr;
        // The longest one argument may be, in bytes of text; a longer one stops the run with
        // oversizedReason.
        qint64 maxArgumentBytes = qint64(16) << 20;
        QString oversizedReason;
    };

    // Fails with the script's error, or naming the template and the bound it went past.
    static ZvResult<> run(const Script &script);
    // The runner program: beside the installed application, else the one of this build.
    static QString runnerPath();
    // Tests: the runner is looked for at path alone; empty for the usual places.
    static void setRunnerPathForTesting(const QString &path);
    // How far the last run's process grew past its size before the script; -1 when unknown (tests).
    static qint64 lastRunGrowthBytes();
};
