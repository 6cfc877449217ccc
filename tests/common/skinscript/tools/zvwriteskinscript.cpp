// Writes the "skin.js" of the script generator's fixture skins for the browser and syntax checks:
//   zvwriteskinscript <folder>            basic/ and hostile/ with their skin.js
//   zvwriteskinscript <folder> random N   random0.js ... random<N-1>.js
#include "../skinscriptfixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

bool writeScript(const QSharedPointer<Skin> &skin, const QString &folder, const QString &name)
{
    if (!skin)
        return false;
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    return writeSkinScript(generator, folder, name);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    installPlaceholders();
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: zvwriteskinscript <folder> [random N]\n";
        return 2;
    }
    const QDir out(args.at(1));
    if (args.size() >= 4 && args.at(2) == QLatin1String("random")) {
        const int count = args.at(3).toInt();
        for (int i = 0; i < count; ++i) {
            if (!writeScript(randomSkin(quint32(i), 5 + i % 40), out.path(), QStringLiteral("random%1.js").arg(i)))
                return 1;
        }
        return 0;
    }
    QTemporaryDir skins;
    const QSharedPointer<Skin> basic = throughFile(basicSkin(), skins.path(), QStringLiteral("basic.zvsk"));
    const QSharedPointer<Skin> hostile = throughFile(hostileSkin(), skins.path(), QStringLiteral("hostile\nname.zvsk"));
    if (!writeScript(basic, out.filePath(QStringLiteral("basic")), QStringLiteral("skin.js"))
        || !writeScript(hostile, out.filePath(QStringLiteral("hostile")), QStringLiteral("skin.js")))
        return 1;
    // The texts as written, as a script (the escapes are script escapes), for the page to compare with.
    QFile texts(out.filePath(QStringLiteral("hostile/texts.js")));
    if (!texts.open(QIODevice::WriteOnly))
        return 1;
    QStringList names;
    for (SkinVariable *v : hostile->variables)
        names << QStringLiteral("\"") + encodeJson(v->name) + QStringLiteral("\"");
    texts.write(QStringLiteral("window.fixtureTexts={\"container\":\"%1\",\"template\":\"%2\",\"value\":\"%3\",\"variables\":[%4]};")
                    .arg(encodeJson(hostileText(QStringLiteral("container"))), encodeJson(hostileText(QStringLiteral("template"))),
                         encodeJson(hostileText(QStringLiteral("value"))), names.join(QLatin1Char(',')))
                    .toUtf8());
    return 0;
}
