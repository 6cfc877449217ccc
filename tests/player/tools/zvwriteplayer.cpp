// Writes "rundivo_player.js" into a folder as the HTML5 output writer does, so that the browser
// tests load the player exactly as outputs carry it. With --preview it also writes "preview.jpg"
// from a picture as a page template's preview (fitted into width x height, at that quality), and
// with --preview-webp "preview.webp" beside it at its own quality.
// Usage: zvwriteplayer <folder> [--hide-about] [--source <file>] [--preview <picture> <w> <h> <quality>]
//        [--preview-webp <quality>]
#include "export/templates/htmltemplatedocument.h"
#include "output/zvplayerscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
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
    QStringList preview;
    const int p = args.indexOf(QStringLiteral("--preview"));
    if (p >= 0 && p + 4 < args.size()) {
        preview = args.mid(p + 1, 4);
        args.remove(p, 5);
    }
    int webpQuality = -1;
    const int w = args.indexOf(QStringLiteral("--preview-webp"));
    if (w >= 0 && w + 1 < args.size()) {
        webpQuality = args.at(w + 1).toInt();
        args.remove(w, 2);
    }
    QTextStream err(stderr);
    if (args.size() != 1 || (webpQuality >= 0 && preview.isEmpty())) {
        err << "usage: zvwriteplayer <folder> [--hide-about] [--source <file>] [--preview <picture> <w> <h> "
               "<quality>] [--preview-webp <quality>]\n";
        return 2;
    }
    if (!preview.isEmpty()) {
        const QImage picture(preview.at(0));
        const QImage fitted =
            picture.scaled(preview.at(1).toInt(), preview.at(2).toInt(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        struct Written
        {
            QString name;
            QByteArray format;
            int quality;
        };
        QList<Written> files{ { QStringLiteral("preview.jpg"), QByteArray("JPG"), preview.at(3).toInt() } };
        if (webpQuality >= 0)
            files.append({ QStringLiteral("preview.webp"), QByteArray("WEBP"), webpQuality });
        for (const auto &[name, format, quality] : files) {
            const QByteArray bytes =
                fitted.isNull() ? QByteArray() : HtmlTemplateDocument::encodePreview(fitted, format, quality);
            QFile out(QDir(args.first()).filePath(name));
            if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
                err << "cannot write the preview " << name << " of " << preview.at(0) << "\n";
                return 1;
            }
        }
    }
    const ZvResult<> written =
        ZvPlayerScript::write(source, QDir(args.first()).filePath(QStringLiteral("rundivo_player.js")), info);
    if (!written) {
        err << written.error() << "\n";
        return 1;
    }
    return 0;
}
