#include "rundivobatch.h"

#include "rundivocommandline.h"

#include <QDebug>
#include <QFileInfo>

#include <cstdio>

namespace RundivoBatch {

int run(const RundivoCommandLine &line)
{
    int projects = 0;
    for (const QString &entry : line.files) {
        if (QFileInfo(entry).suffix().toLower() != QLatin1String("rdvx")) {
            std::fprintf(stderr, "not generated: %s is not a project file\n", qPrintable(entry));
            continue;
        }
        ++projects;
        qDebug().noquote() << "Export All:" << entry;
        // The player output does not exist yet: say so rather than pretend.
        std::fprintf(stderr, "not generated: %s: this build cannot generate outputs yet\n", qPrintable(entry));
    }
    return projects == 0 ? 2 : 1;
}

} // namespace RundivoBatch
