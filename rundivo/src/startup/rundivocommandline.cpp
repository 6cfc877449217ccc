/*
 * Reads the program's arguments in one pass from left to right into a RundivoCommandLine, judges
 * from environment variables whether a display can be expected, and holds the usage texts. Nothing
 * here needs an application object, so it can all run before one exists. parse reports no errors:
 * unknown options are dropped and file names are not checked for existence, which is left to the
 * code that uses the result.
 */
#include "startup/rundivocommandline.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Filters for the files taken from a folder. A file named directly on the command line does not
// pass through them, whatever its suffix.
const QStringList &openableSuffixes()
{
    static const QStringList patterns = { "*.jpg", "*.jpeg", "*.png", "*.tif", "*.tiff", "*.mov", "*.rdvx" };
    return patterns;
}

} // namespace

RundivoCommandLine RundivoCommandLine::parse(const QStringList &arguments)
{
    RundivoCommandLine line;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // A lone dash is too short for an option and counts as a file name. A file whose name
        // starts with a dash has to be written with a path, such as ./-a.rdvx.
        if (arg.size() >= 2 && arg.startsWith(QLatin1Char('-'))) {
            if (arg.at(1) == QLatin1Char('-')) {
                // Lower case makes long options match in any spelling, so --HELP works; the short
                // ones are case-sensitive.
                const QString name = arg.mid(2).toLower();
                if (name == QLatin1String("swf")) {
                    ++i; // its file is taken and ignored
                } else if (name == QLatin1String("allow-project-templates")) {
                    line.allowProjectTemplates = true;
                } else if (name == QLatin1String("debug")) {
                    // Keeps the first position: for "a.rdvx --debug --debug" the result is 1.
                    if (line.debugFrom < 0)
                        line.debugFrom = i;
                } else if (name == QLatin1String("help")) {
                    line.help = true;
                } else if (name == QLatin1String("version")) {
                    line.version = true;
                }
                // Other long options are accepted without effect.
            } else if (arg.at(1) == QLatin1Char('x')) {
                // Only the second character counts here and for -t, while -h has to match exactly.
                line.batch = true;
            } else if (arg.at(1) == QLatin1Char('t')) {
                // The next argument is taken even if it starts with a dash. A -t at the very end
                // has no effect.
                if (i + 1 < arguments.size())
                    line.templateFile = arguments.at(++i);
            } else if (arg == QLatin1String("-h")) {
                line.help = true;
            }
            continue;
        }
        const QFileInfo info(arg);
        // A folder is replaced by its matching files, without those in subfolders. After -x a
        // folder stays a plain entry, which the batch run then reports as not generated. Since
        // batch is set during this same pass, a folder named before -x is still expanded.
        if (!line.batch && info.isDir()) {
            // The file system's own order, as a drop of the folder would give.
            const QFileInfoList entries = QDir(arg).entryInfoList(openableSuffixes(), QDir::Files, QDir::Unsorted);
            for (const QFileInfo &entry : entries)
                line.files << entry.absoluteFilePath();
        } else {
            // Kept as typed, so a relative path stays relative, whereas files found in a folder
            // are absolute.
            line.files << arg;
        }
    }
    return line;
}

bool RundivoCommandLine::needsOffscreenPlatform(const RundivoCommandLine &line)
{
    // A variable that is set but empty counts as unset. A platform the user has named is left
    // alone.
    return line.batch && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString RundivoCommandLine::missingDisplay()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Platforms other than xcb, such as offscreen, do not depend on DISPLAY, so there is nothing
    // to report.
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")))
        return QString();
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return QString();
    // Without a platform named, Qt would take Wayland where the session offers it.
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QString();
    // Reached with DISPLAY empty and either xcb named or no Wayland session. With WAYLAND_DISPLAY
    // set, an unnamed platform has passed already, but a named xcb still ends here.
    return QStringLiteral("no display to open a window on (DISPLAY is not set)");
}

QString RundivoCommandLine::usageLine()
{
    return QStringLiteral("Usage: rundivo [FILE...]  or  rundivo -x [-t TEMPLATE] PROJECT.rdvx...");
}

QString RundivoCommandLine::batchHint()
{
    return QStringLiteral("To generate the outputs of projects without a window: rundivo -x PROJECT.rdvx");
}

QString RundivoCommandLine::helpText()
{
    // Starts with usageLine so that both texts agree. The exit codes listed below are those
    // RundivoBatch::run returns; change them together.
    return usageLine() +
           QStringLiteral("\n\n"
                          "Opens a project file (.rdvx), a skin (.zvsk) or a package in a project window;\n"
                          "without a file an empty project window opens.\n"
                          "\n"
                          "Options:\n"
                          "  -x                          generate every web output of the projects named,\n"
                          "                              without a window, then exit (0: all written,\n"
                          "                              1: a failure, 2: no project file named)\n"
                          "  -t TEMPLATE                 open the project TEMPLATE in the first window when\n"
                          "                              no project file is named\n"
                          "  --allow-project-templates   with -x: run the scripts of page templates that\n"
                          "                              come with a project\n"
                          "  --debug                     write a log to ./rundivo.log\n"
                          "  -h, --help                  show this text and exit\n"
                          "  --version                   show the version and exit\n");
}
