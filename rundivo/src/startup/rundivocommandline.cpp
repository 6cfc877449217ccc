#include "startup/rundivocommandline.h"

#include <QDir>
#include <QFileInfo>

namespace {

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
        if (arg.size() >= 2 && arg.startsWith(QLatin1Char('-'))) {
            if (arg.at(1) == QLatin1Char('-')) {
                const QString name = arg.mid(2).toLower();
                if (name == QLatin1String("swf")) {
                    ++i; // its file is taken and ignored
                } else if (name == QLatin1String("allow-project-templates")) {
                    line.allowProjectTemplates = true;
                } else if (name == QLatin1String("debug")) {
                    if (line.debugFrom < 0)
                        line.debugFrom = i;
                }
                // Other long options are accepted without effect.
            } else if (arg.at(1) == QLatin1Char('x')) {
                line.batch = true;
            } else if (arg.at(1) == QLatin1Char('t')) {
                if (i + 1 < arguments.size())
                    line.templateFile = arguments.at(++i);
            }
            continue;
        }
        const QFileInfo info(arg);
        if (!line.batch && info.isDir()) {
            // The file system's own order, as a drop of the folder would give.
            const QFileInfoList entries = QDir(arg).entryInfoList(openableSuffixes(), QDir::Files, QDir::Unsorted);
            for (const QFileInfo &entry : entries)
                line.files << entry.absoluteFilePath();
        } else {
            line.files << arg;
        }
    }
    return line;
}

bool RundivoCommandLine::needsOffscreenPlatform(const RundivoCommandLine &line)
{
    return line.batch && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
