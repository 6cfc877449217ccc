// Writes the "skin.js" of the script generator's fixture skins for the browser and syntax checks:
//   zvwriteskinscript <folder>            basic/ and hostile/ with their skin.js
//   zvwriteskinscript <folder> random N   random0.js ... random<N-1>.js
//   zvwriteskinscript <folder> broken     code.js, video.js: skins with an element that cannot be built
//   zvwriteskinscript <folder> large N    large.js: N boxes with a text each (the player bench's big skin)
//   zvwriteskinscript <folder> hotspot    hotspot.js: a hotspot template that opens the hotspot's link
//   zvwriteskinscript <folder> animation  animation.zvsk: an autoplaying animation of a magenta square at the
//                                         skin's top left, 100 x 100 (the page bench's animation row)
#include "../logic/logictestutil.h"
#include "support/skinscriptfixtures.h"

#include "skin/actions/skinelementaction.h"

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

// A skin whose element fails as it is built, between two elements that must still be there.
QSharedPointer<Skin> brokenSkin(const QString &kind)
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = kind + QStringLiteral(".zvsk");
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("before"));
    if (kind == QLatin1String("code")) {
        auto code = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("broken code"));
        static_cast<SkinElementCode *>(code.data())->code = QStringLiteral("el.innerHTML = 'x' +;\nfunction (");
    } else {
        // The player frame of an online video whose events the skin asks for: the service's
        // script is needed, and the page never loads it here.
        auto e = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("clip"));
        auto *v = static_cast<SkinElementVideo *>(e.data());
        v->videoType = ElementVideoTypeVimeo;
        v->videoId = QStringLiteral("1234");
        QSharedPointer<SkinElementAction> action(new SkinElementAction(e));
        action->actionType = ActionTypeSetVariableValue;
        action->actionSource = ActionSourceActivate;
        action->actionTarget = QStringLiteral("playing");
        action->actionValue = QStringLiteral("0");
        action->actionValue2 = QStringLiteral("yes");
        e->actions << action;
        fixtureVariable(skin, QStringLiteral("playing"), VariableTypeText, QString());
    }
    addNew<SkinElementText>(skin, skin->root, QStringLiteral("after"));
    return skin;
}

// A skin of many plain elements: boxes in rows, each with a text.
QSharedPointer<Skin> largeSkin(int count)
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("large.zvsk");
    for (int i = 0; i + 1 < count; i += 2) {
        auto box = addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("box%1").arg(i));
        box->m_dx = (i / 2) % 40 * 20;
        box->m_dy = (i / 80) * 12;
        addNew<SkinElementText>(skin, box, QStringLiteral("text%1").arg(i));
    }
    return skin;
}

// The template "ht_url" as a viewer's skin makes it: a click opens the hotspot's link; it shows a
// 32-pixel icon centred on the point, and the hotspot's title beside it, shown by a logic block
// only while the pointer is over the hotspot.
QSharedPointer<Skin> hotspotSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("hotspot.zvsk");
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("ht_url"));
    auto icon = addNew<SkinElementRectangle>(skin, templ, QStringLiteral("ht_url_icon"));
    auto *box = static_cast<SkinElementRectangle *>(icon.data());
    box->m_dx = -16;
    box->m_dy = -16;
    box->width = 32;
    box->height = 32;
    box->backgroundColor = QColor(200, 30, 30);
    box->permeable = false;
    QSharedPointer<SkinElementAction> open(new SkinElementAction(templ));
    open->actionType = ActionTypeGotoUrl;
    open->actionSource = ActionSourceClick;
    open->actionValue = QStringLiteral("$(hu)");
    open->actionValue2 = QStringLiteral("_blank");
    templ->actions << open;
    auto title = addNew<SkinElementText>(skin, templ, QStringLiteral("ht_url_title"));
    static_cast<SkinElementText *>(title.data())->text = QStringLiteral("$(hs)");
    title->m_dx = 20;
    title->m_dy = -10;
    addBlock(title, LogicPropertyVisible,
             { { QStringLiteral("false"),
                 { Cond(LogicTriggerMouseOverParent, LogicComparisonEqual, QStringLiteral("false")) } } });
    return skin;
}

// One second of a magenta square at 30 frames a second.
QSharedPointer<Skin> animationSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("animation.zvsk");
    auto e = addNew<SkinElementLottie>(skin, skin->root, QStringLiteral("spinner"));
    auto *lottie = static_cast<SkinElementLottie *>(e.data());
    lottie->m_dx = 0;
    lottie->m_dy = 0;
    lottie->width = 100;
    lottie->height = 100;
    lottie->animationAutoPlay = true;
    lottie->animationData =
        "{\"v\":\"5.7.4\",\"fr\":30,\"ip\":0,\"op\":30,\"w\":100,\"h\":100,\"nm\":\"bench\",\"ddd\":0,"
        "\"assets\":[],\"layers\":[{\"ddd\":0,\"ind\":1,\"ty\":1,\"nm\":\"square\",\"sc\":\"#ff00ff\","
        "\"sw\":100,\"sh\":100,\"ip\":0,\"op\":30,\"st\":0,\"sr\":1,\"ks\":{\"o\":{\"a\":0,\"k\":100},"
        "\"r\":{\"a\":0,\"k\":0},\"p\":{\"a\":0,\"k\":[50,50,0]},\"a\":{\"a\":0,\"k\":[50,50,0]},"
        "\"s\":{\"a\":0,\"k\":[100,100,100]}},\"ao\":0,\"bm\":0}]}";
    return skin;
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
    if (args.size() >= 4 && args.at(2) == QLatin1String("large"))
        return writeScript(largeSkin(args.at(3).toInt()), out.path(), QStringLiteral("large.js")) ? 0 : 1;
    if (args.size() >= 3 && args.at(2) == QLatin1String("animation"))
        return QDir().mkpath(out.path()) && animationSkin()->save(out.filePath(QStringLiteral("animation.zvsk")), true)
                   ? 0
                   : 1;
    if (args.size() >= 3 && args.at(2) == QLatin1String("hotspot"))
        return writeScript(hotspotSkin(), out.path(), QStringLiteral("hotspot.js")) ? 0 : 1;
    if (args.size() >= 3 && args.at(2) == QLatin1String("broken")) {
        for (const QString kind : { QStringLiteral("code"), QStringLiteral("video") }) {
            if (!writeScript(brokenSkin(kind), out.path(), kind + QStringLiteral(".js")))
                return 1;
        }
        return 0;
    }
    QTemporaryDir skins;
    const QSharedPointer<Skin> basic = throughFile(basicSkin(), skins.path(), QStringLiteral("basic.zvsk"));
    const QSharedPointer<Skin> hostile = throughFile(hostileSkin(), skins.path(), QStringLiteral("hostile\nname.zvsk"));
    if (!writeScript(basic, out.filePath(QStringLiteral("basic")), QStringLiteral("skin.js")) ||
        !writeScript(hostile, out.filePath(QStringLiteral("hostile")), QStringLiteral("skin.js")))
        return 1;
    // The texts as written, as a script (the escapes are script escapes), for the page to compare with.
    QFile texts(out.filePath(QStringLiteral("hostile/texts.js")));
    if (!texts.open(QIODevice::WriteOnly))
        return 1;
    QStringList names;
    for (SkinVariable *v : hostile->variables)
        names << QStringLiteral("\"") + encodeJson(v->name) + QStringLiteral("\"");
    texts.write(
        QStringLiteral(
            "window.fixtureTexts={\"container\":\"%1\",\"template\":\"%2\",\"value\":\"%3\",\"variables\":[%4]};")
            .arg(encodeJson(hostileText(QStringLiteral("container"))),
                 encodeJson(hostileText(QStringLiteral("template"))), encodeJson(hostileText(QStringLiteral("value"))),
                 names.join(QLatin1Char(',')))
            .toUtf8());
    return 0;
}
