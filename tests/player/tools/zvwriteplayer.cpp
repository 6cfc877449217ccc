// Writes "rundivo_player.js" into a folder as the HTML5 output writer does, so that the browser
// tests load the player exactly as outputs carry it.
// Usage: zvwriteplayer <folder> [--hide-about] [--source <file>]
#include "output/zvplayerscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Rundivo"));
    app.setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QStringList args = app.arguments().mid(1);
    ZvPlayerScript::Info info;
    info.appNameVersion = QStringLiteral("Rundivo ") + app.applicationVersion();
    info.version = app.applicationVersion();
    info.revision = QStringLiteral("test");
    info.buildDate = QStringLiteral(__DATE__);
    info.hideAboutBox = args.removeAll(QStringLiteral("--hide-about")) > 0;
    QString source = ZvPlayerScript::defaultSource();
    const int s = args.indexOf(QStringLiteral("--source"));
    if (s >= 0 && s + 1 < args.size()) {
        source = args.at(s + 1);
        args.remove(s, 2);
    }
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: zvwriteplayer <folder> [--hide-about] [--source <file>]\n";
        return 2;
    }
    const ZvResult<> written =
        ZvPlayerScript::write(source, QDir(args.first()).filePath(QStringLiteral("rundivo_player.js")), info);
    if (!written) {
        err << written.error() << "\n";
        return 1;
    }
    return 0;
}
