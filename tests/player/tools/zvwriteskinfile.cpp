// Writes the script of a skin file as the player output does, so that the browser tests play a
// skin that ships (the built-in ones) exactly as an output carries it.
// Usage: zvwriteskinfile <skin.zvsk> <folder> <script name>
#include "support/skinscripttestutil.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 4) {
        err << "usage: zvwriteskinfile <skin.zvsk> <folder> <script name>\n";
        return 2;
    }
    installPlaceholders();
    QSharedPointer<Skin> skin = newSkin();
    if (!skin->load(args.at(1))) {
        err << "cannot read the skin " << args.at(1) << "\n";
        return 1;
    }
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    if (!writeSkinScript(generator, args.at(2), args.at(3))) {
        err << "cannot write " << args.at(3) << " into " << args.at(2) << "\n";
        return 1;
    }
    return 0;
}
