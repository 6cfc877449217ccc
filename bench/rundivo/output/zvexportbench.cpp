// Exports a project made of the JPEG views in a folder (named c<column>_r<row>.jpg) into
// <out>: 1600-pixel views cut into tile levels (tiles) or written as one JPEG each (plain),
// then the same again unchanged. Threads fixes the image library's worker count.
// Usage: zvexportbench <tiles|plain> <views folder> <columns> <rows> <out folder> [threads]
// Prints one line per run: "full wall <ms> cpu <ms>" and "unchanged wall <ms> cpu <ms>", the
// processor time of the whole process (all threads).
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include "core/zvimagethreadpool.h"
#include "output/zvobjectexport.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"

static double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Rundivo"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if ((args.size() != 5 && args.size() != 6) ||
        (args[0] != QLatin1String("tiles") && args[0] != QLatin1String("plain"))) {
        err << "usage: zvexportbench <tiles|plain> <views folder> <columns> <rows> <out folder> [threads]\n";
        return 2;
    }
    initObjectConfigMaps();
    const bool tiles = args[0] == QLatin1String("tiles");
    const QString views = QDir(args[1]).absolutePath();
    const int columns = args[2].toInt();
    const int rows = args[3].toInt();
    const QString target = QDir(args[4]).absolutePath();
    if (args.size() == 6)
        zvSetImageTaskCount(args[5].toInt());
    QString images;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            images += QStringLiteral("<image><orderid>%1,%2,0,0</orderid><filename>c%1_r%2.jpg</filename></image>")
                          .arg(c)
                          .arg(r);
    }
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><basepath>%1</basepath>"
                       "<input><images>%2</images><columns>%3</columns><rows>%4</rows></input>"
                       "<output><htmlcss><filename>%5/object.xml</filename><html><enabled>0</enabled></html>"
                       "<tilewidthauto>0</tilewidthauto><tilewidth>1600</tilewidth><preview>none</preview>"
                       "<leveltileenabled>%6</leveltileenabled><imageformat>1</imageformat>"
                       "</htmlcss></output></object></rundivoconfig>\n")
            .arg(views, images)
            .arg(columns)
            .arg(rows)
            .arg(target)
            .arg(tiles ? 1 : 0);
    QSharedPointer<ZvObjectProject> project(new ZvObjectProject);
    if (!project->initFromConfigString(xml)) {
        err << "cannot build the project\n";
        return 1;
    }
    RdvConfigObjectOutputItem *item = project->config->output->items.value(0);
    for (const char *run : { "full", "unchanged" }) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        ZvObjectExport exporter(project, item);
        const ZvResult<> result = exporter.exportFile(item, {});
        if (!result) {
            err << result.error() << "\n";
            return 1;
        }
        out << run << " wall " << timer.elapsed() << " cpu " << qRound64(cpuMs() - cpu) << "\n";
        out.flush();
    }
    return 0;
}
