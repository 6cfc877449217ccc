#pragma once

#include <QString>
#include <QStringList>

// What the program's arguments ask for. Read once before the application object exists
// (to choose the offscreen platform for batch runs without a display) and once after,
// by the same function, so both readings agree.
struct RundivoCommandLine
{
    QStringList files;                  // files and folders to open or generate, in order
    bool batch = false;                 // -x
    QString templateFile;               // -t <file>; a later -t replaces it
    bool allowProjectTemplates = false; // --allow-project-templates: batch runs may run them
    int debugFrom = -1;                 // index of the first --debug argument, -1 without one
    bool help = false;                  // --help or -h
    bool version = false;               // --version

    // -x with nothing to generate: a usage error, not a window start.
    bool batchWithoutFiles() const { return batch && files.isEmpty(); }

    // Arguments without the program name.
    static RundivoCommandLine parse(const QStringList &arguments);
    // Whether a batch run has to pick the offscreen platform (no display to talk to).
    static bool needsOffscreenPlatform(const RundivoCommandLine &line);
    // Why a window start cannot show its window (no display named for the platform Qt would pick),
    // empty when nothing speaks against it.
    static QString missingDisplay();

    // The one-line reminder a usage error prints, and the whole text of --help.
    static QString usageLine();
    static QString batchHint();
    static QString helpText();
};
