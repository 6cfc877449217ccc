// Exports a project made of the JPEG views in a folder (named c<column>_r<row>.jpg) into
// <out>: 1600-pixel views cut into tile levels, then the same again unchanged.
// Usage: zvexportbench <views folder> <columns> <rows> <out folder>
// Prints one line per run: "full <ms>" and "unchanged <ms>".
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include "output/zvobjectexport.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutput.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Rundivo"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4) {
        err << "usage: zvexportbench <views folder> <columns> <rows> <out folder>\n";
        return 2;
    }
    initObjectConfigMaps();
    const QString views = QDir(args[0]).absolutePath();
    const int columns = args[1].toInt();
    const int rows = args[2].toInt();
    const QString target = QDir(args[3]).absolutePath();
    QString images;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            images += QStringLiteral("<image><orderid>%1,%2,0,0</orderid><filename>c%1_r%2.jpg</filename></image>").arg(c).arg(r);
    }
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><basepath>%1</basepath>"
        "<input><images>%2</images><columns>%3</columns><rows>%4</rows></input>"
        "<output><htmlcss><filename>%5/object.xml</filename><html><enabled>0</enabled></html>"
        "<tilewidthauto>0</tilewidthauto><tilewidth>1600</tilewidth><preview>none</preview>"
        "</htmlcss></output></object></rundivoconfig>\n")
        .arg(views, images).arg(columns).arg(rows).arg(target);
    QSharedPointer<ZvObjectProject> project(new ZvObjectProject);
    if (!project->initFromConfigString(xml)) {
        err << "cannot build the project\n";
        return 1;
    }
    RdvConfigObjectOutputItem* item = project->config->output->items.value(0);
    for (const char* run : {"full", "unchanged"}) {
        QElapsedTimer timer;
        timer.start();
        ZvObjectExport exporter(project, item);
        const int result = exporter.exportFile(item, {});
        if (result != 0) {
            err << exporter.errors.join('\n') << "\n";
            return 1;
        }
        out << run << " " << timer.elapsed() << "\n";
        out.flush();
    }
    return 0;
}
