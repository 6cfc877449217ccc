// Writes the "skin.js" of the action fixtures for the browser and syntax checks:
//   zvwriteactionscript <folder> matrix   matrix-<scope>-<n>.js: every action type in every kind of
//                                         code scope, aimed at a plain, a self, a parent and a
//                                         pattern target (and at elements of the kinds that matter)
//   zvwriteactionscript <folder> browser  browser/skin.js and hostile/skin.js
//   zvwriteactionscript <folder> lottie   lottie/skin.js and its animations: for each animation action
//                                         a button "b_<action>_<f|b>" aimed at an autoplaying
//                                         animation "a_<action>_<f|b>" played forwards or backwards
#include "support/skinscriptfixtures.h"

#include "skin/actions/skinelementaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QTextStream>

namespace {

// The script with the files it names (an animation's data, pictures).
bool writeScript(const QSharedPointer<Skin> &skin, const QString &path)
{
    // A null skin counts as a failed write, so main leaves with exit code 1 instead of handing a
    // null pointer to the generator.
    if (!skin)
        return false;
    // The path is split for the writer: "out/browser/skin.js" becomes the folder "out/browser" and
    // the file name "skin.js".
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    return writeSkinScript(generator, QFileInfo(path).path(), QFileInfo(path).fileName());
}

// Type and source come in as plain ints and are cast without a range check, so callers can loop
// over bare numbers as well as pass the enum names. The returned pointer shares the object stored
// in the owner's list, which lets callers change further fields after the action has been added.
QSharedPointer<SkinElementAction> addAction(const QSharedPointer<SkinElement> &owner, int type, int source,
                                            const QString &value, const QString &value2, const QString &target)
{
    QSharedPointer<SkinElementAction> action(new SkinElementAction(owner));
    action->actionType = SkinElementActionType(type);
    action->actionSource = SkinElementActionSource(source);
    action->actionValue = value;
    action->actionValue2 = value2;
    action->actionTarget = target;
    // A default for all actions; matrixSkin declares a number variable of this name. An action
    // that listens to another variable has to overwrite the field through the returned pointer, as
    // the end of hostileActionSkin does.
    action->actionVariableName = QStringLiteral("count");
    owner->actions << action;
    return action;
}

// Names the element class at the call and returns the base pointer, so results of different
// classes fit one variable. Fields of the derived class need a static_cast to the same T that was
// passed here.
template <typename T>
QSharedPointer<SkinElement> add(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &parent,
                                const QString &id)
{
    return addNew<T>(skin, parent, id);
}

// scope: 0 root, 1 hotspot template, 2 cloner, 3 clone template. The owner stands two levels
// below the scope's element so that "$parent" names an element of the same scope.
QSharedPointer<Skin> matrixSkin(int scope, int variant)
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("matrix.zvsk");
    fixtureVariable(skin, QStringLiteral("count"), VariableTypeNumber, QStringLiteral("1"));
    fixtureVariable(skin, QStringLiteral("label"), VariableTypeText, QStringLiteral("x"));
    // Scope 0, like a number without a case below, keeps the root as base.
    QSharedPointer<SkinElement> base = skin->root;
    switch (scope) {
    case 1: base = add<SkinElementHotspot>(skin, skin->root, QStringLiteral("hs")); break;
    case 2: base = add<SkinElementCloner>(skin, skin->root, QStringLiteral("cl")); break;
    case 3:
        base = add<SkinElementContainer>(skin, skin->root, QStringLiteral("tpl"));
        markAsCloneTemplate(skin, base);
        break;
    default: break;
    }
    auto wrap = add<SkinElementContainer>(skin, base, QStringLiteral("wrap"));
    auto own = add<SkinElementText>(skin, wrap, QStringLiteral("own"));
    // 65 is the code of the A key, so scopes 0 to 3 get the keys A to D.
    own->keyCode = 65 + scope;
    own->hotspotProxy = QStringLiteral("*");
    // The one child of "own"; the elements that follow are its siblings under "wrap". "$parent" on
    // an action of "own" therefore means "wrap", and "kid" is the sole id in this skin that starts
    // with k, which is what "#k.*" looks for.
    add<SkinElementContainer>(skin, own, QStringLiteral("kid"));
    add<SkinElementVideo>(skin, wrap, QStringLiteral("vid"));
    add<SkinElementLottie>(skin, wrap, QStringLiteral("lot"));
    add<SkinElementExternal>(skin, wrap, QStringLiteral("ext"));
    add<SkinElementPdf>(skin, wrap, QStringLiteral("pdf"));
    add<SkinElementTimer>(skin, wrap, QStringLiteral("tim"));
    add<SkinElementCloner>(skin, wrap, QStringLiteral("inner"));
    add<SkinElementScrollarea>(skin, wrap, QStringLiteral("area"));
    add<SkinElementSeekbar>(skin, wrap, QStringLiteral("bar"));
    // Hangs from the root whatever the scope, so in scopes 1 to 3 it is a target that lies outside
    // the template or cloner holding the owner.
    add<SkinElementContainer>(skin, skin->root, QStringLiteral("outside"));
    // The last two entries name no element made here: "snd" has no counterpart, and "count" is the
    // number variable declared above.
    const QStringList targets{ "kid", "$self", "$parent", "%kid", "#k.*", "vid",     "lot", "ext",
                               "pdf", "tim",   "inner",   "area", "bar",  "outside", "snd", "count" };
    // Variant 0 supplies plain numbers in the slash-separated fields. Variant 1 mixes text, an
    // expression and "true" into them and leaves the second value empty.
    const QStringList values =
        variant == 0 ? QStringList{ "10/20/100/50", "1" } : QStringList{ "$ap/javascript:1+1/2/3/true/5/6/7/8", "" };
    // Runs on across both loops and isn't reset per type. With 16 targets and 28 sources, type 0
    // uses sources 1 to 16 and type 1 uses 17 to 28, then 1 to 4. A given target so meets changing
    // sources without a third loop that would multiply the output by 28.
    int source = 1;
    for (int type = 0; type <= 95; ++type) {
        for (const QString &target : targets) {
            auto action = addAction(own, type, source, values.at(0), values.at(1), target);
            // Gives about a third of the actions a transition time. For type 0, source 3 yields
            // 300 while sources 1 and 2 yield -1.
            action->actionTransitionTime = (type + source) % 3 == 0 ? 300 : -1;
            // Keeps the source within 1 to 28: 27 is followed by 28, and 28 by 1. Zero is never
            // produced.
            source = source % 28 + 1;
        }
    }
    // The loop feeds all types the same generic values, so it never passes a side name with a
    // length, or a point of a polygon with two colours. These extra actions do, with a percentage,
    // a pixel length and an eight-digit colour.
    addAction(own, ActionTypeMargin, ActionSourceClick, QStringLiteral("top"), QStringLiteral("5%"), QString());
    addAction(own, ActionTypeMargin, ActionSourceClick, QStringLiteral("top"), QStringLiteral("7px"), QString());
    addAction(own, ActionTypeChangePolygonColor, ActionSourceClick, QStringLiteral("p"),
              QStringLiteral("#80ff0000/#ffffff"), QString());
    return skin;
}

// Texts that could end a literal or a line wherever skin texts enter the script.
QString nasty(const QString &stem) { return stem + QStringLiteral("'\"\\\n\r</script>%1$(x)"); }

// Puts awkward text into variable names, ids, key text, proxies, URLs, values and targets. Nearly
// all actions sit in the click handler of "button", so a single broken literal there would spoil
// the whole script rather than one action.
QSharedPointer<Skin> hostileActionSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("hostile.zvsk");
    fixtureVariable(skin, nasty(QStringLiteral("v")), VariableTypeText, QStringLiteral("x"));
    fixtureVariable(skin, nasty(QStringLiteral("n")), VariableTypeNumber, QStringLiteral("1"));
    auto box = add<SkinElementContainer>(skin, skin->root, nasty(QStringLiteral("box")));
    auto button = add<SkinElementContainer>(skin, skin->root, QStringLiteral("button"));
    // The key code and the key text are separate inputs to the script, so both carry a quote here.
    button->keyCode = Qt::Key_Apostrophe;
    button->keyText = nasty(QStringLiteral("k"));
    auto proxy = add<SkinElementContainer>(skin, skin->root, QStringLiteral("proxy"));
    proxy->hotspotProxy = nasty(QStringLiteral("hs"));
    auto proxyUrl = add<SkinElementContainer>(skin, skin->root, QStringLiteral("proxyurl"));
    // The brace is opened but not closed, and what follows it is exactly the name of the number
    // variable declared above.
    proxyUrl->hotspotProxy = QStringLiteral("{") + nasty(QStringLiteral("n"));
    auto proxyPattern = add<SkinElementContainer>(skin, skin->root, QStringLiteral("proxypattern"));
    proxyPattern->hotspotProxy = QStringLiteral("#a\\'\\\\");
    for (const auto &p : { proxy, proxyUrl, proxyPattern })
        addAction(p, ActionTypeGotoUrl, ActionSourceClick, nasty(QStringLiteral("u")), QString(), QString());
    const QString target = nasty(QStringLiteral("box"));
    for (int type = 1; type <= 95; ++type) {
        // Page changes, content of other kinds and clicks on elements without a click handler
        // are left out: the fixture runs every action of one handler in the page.
        if (type == ActionTypeGotoUrl || type == ActionTypeGotoNext || type == ActionTypeSetText ||
            type == ActionTypeTriggerClick)
            continue;
        // The same awkward id is used as an exact name and behind both pattern prefixes, since a
        // pattern may reach the script by another route than a plain id. "$self" adds a target
        // that certainly exists.
        for (const QString &t :
             { target, QStringLiteral("%") + target, QStringLiteral("#") + target, QStringLiteral("$self") })
            addAction(button, type, ActionSourceClick, nasty(QStringLiteral("1/2/3/4")), nasty(QStringLiteral("w")), t);
    }
    // The operation number travels as the action's value, the operand as its second value and the
    // variable's name as its target. The operand is text for the number variable too.
    for (SkinVariable *v : skin->variables) {
        for (int op = 0; op <= 10; ++op)
            addAction(button, ActionTypeSetVariableValue, ActionSourceClick, QString::number(op),
                      nasty(QStringLiteral("x")), v->name);
    }
    addAction(button, ActionTypeMargin, ActionSourceClick, nasty(QStringLiteral("m")), QStringLiteral("5"), QString());
    // The quote sits at the end of the first colour, just before the slash that separates the two.
    addAction(button, ActionTypeChangePolygonColor, ActionSourceClick, nasty(QStringLiteral("p")),
              QStringLiteral("#ff0000'/#ffffff"), QString());
    // The loop above skips this type, so its awkward value is brought in by this one action.
    addAction(button, ActionTypeSetText, ActionSourceClick, nasty(QStringLiteral("t")), QString(),
              QStringLiteral("box"));
    // Listens to the text variable, which the set-variable actions of "button" write to. The name
    // is replaced through the returned pointer because addAction has filled in "count".
    addAction(box, ActionTypeHome, ActionSourceVariableChanged, QString(), QString(), QString())->actionVariableName =
        nasty(QStringLiteral("v"));
    return skin;
}

// The elements the browser checks click, keys and stubs, each with its actions.
QSharedPointer<Skin> browserSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("browser.zvsk");
    // The window name goes into the action's second value and the target stays empty, because a
    // URL action aims at no element.
    const auto url = [](const QSharedPointer<SkinElement> &e, int source, const QString &u,
                        const QString &t = QString()) { addAction(e, ActionTypeGotoUrl, source, u, t, QString()); };
    auto link = add<SkinElementContainer>(skin, skin->root, QStringLiteral("link"));
    url(link, ActionSourceClick, QStringLiteral("https://example.org/?a='b'"), QStringLiteral("_blank"));
    // Escape has an empty text as it types no printable character; the backslash row holds a
    // single backslash after C++ has read the escape.
    const struct
    {
        const char *id;
        int code;
        const char *text;
    } keys[] = { { "keya", Qt::Key_A, "a" },
                 { "keyesc", Qt::Key_Escape, "" },
                 { "keyquote", Qt::Key_Apostrophe, "'" },
                 { "keyslash", Qt::Key_Backslash, "\\" } };
    for (const auto &k : keys) {
        auto e = add<SkinElementContainer>(skin, skin->root, QString::fromLatin1(k.id));
        e->keyCode = k.code;
        e->keyText = QString::fromLatin1(k.text);
        // Press and release open different URLs, such as "keya-down" and "keya-up", so a check can
        // tell which handler ran and how often.
        url(e, ActionSourceClick, QString::fromLatin1(k.id) + QStringLiteral("-down"));
        url(e, ActionSourceMouseUp, QString::fromLatin1(k.id) + QStringLiteral("-up"));
        // A toggle bound to a key must run once per key press.
        addAction(e, ActionTypeToggleVisible, ActionSourceClick, QString(), QString(), QStringLiteral("$self"));
    }
    // Shared by the buttons from "hidebtn" to "sizebtn", so their effects add up on one element
    // and the order of clicks matters to a check.
    add<SkinElementContainer>(skin, skin->root, QStringLiteral("target"));
    // Rows refer to their targets by id text, so "yt", "vm", "file" and "lt" may be created after
    // the buttons. An id changed here has to be changed below as well.
    const struct
    {
        const char *id;
        int type;
        const char *value;
        const char *target;
        int time;
    } buttons[] = { { "hidebtn", ActionTypeHide, "", "target", -1 },
                    { "showbtn", ActionTypeShow, "", "target", -1 },
                    { "alphabtn", ActionTypeSetAlpha, "0.5", "target", -1 },
                    { "posbtn", ActionTypeSetPosition, "10/20", "target", -1 },
                    { "scalebtn", ActionTypeChangeScale, "2/3", "target", 0 },
                    { "zbtn", ActionTypeSetZIndex, "7", "target", -1 },
                    { "sizebtn", ActionTypeSetSize, "50/25", "target", -1 },
                    { "triggerbtn", ActionTypeTriggerClick, "", "link", -1 },
                    { "ytplay", ActionTypePlaySound, "1", "yt", -1 },
                    { "ytpause", ActionTypePauseSound, "", "yt", -1 },
                    { "ytseek", ActionTypeSeekSound, "5", "yt", -1 },
                    { "ytspeed", ActionTypeMediaSpeed, "2", "yt", -1 },
                    { "vmplay", ActionTypePlaySound, "1", "vm", -1 },
                    { "vmpause", ActionTypePauseSound, "", "vm", -1 },
                    { "vmseek", ActionTypeSeekSound, "-4", "vm", -1 },
                    { "vmspeed", ActionTypeMediaSpeed, "0.5", "vm", -1 },
                    { "ltplay", ActionTypePlaySound, "3", "lt", -1 },
                    { "ltpause", ActionTypePauseSound, "", "lt", -1 },
                    { "ltseek", ActionTypeSeekSound, "2", "lt", -1 },
                    { "ltspeed", ActionTypeMediaSpeed, "-2", "lt", -1 },
                    { "filebtn", ActionTypePlaySound, "0", "file", -1 },
                    { "soundbtn", ActionTypeStopSound, "", "snd", -1 } };
    for (const auto &b : buttons) {
        auto e = add<SkinElementContainer>(skin, skin->root, QString::fromLatin1(b.id));
        auto a = addAction(e, b.type, ActionSourceClick, QString::fromLatin1(b.value), QString(),
                           QString::fromLatin1(b.target));
        // Set after the action was added; this still takes effect because the list and the pointer
        // share one object.
        a->actionTransitionTime = b.time;
    }
    // The videos name the clip the browser test serves; the test stubs the service players.
    for (const char *id : { "yt", "vm", "file" })
        static_cast<SkinElementVideo *>(add<SkinElementVideo>(skin, skin->root, QString::fromLatin1(id)).data())
            ->fileOrUrl = QStringLiteral("clip.webm");
    add<SkinElementLottie>(skin, skin->root, QStringLiteral("lt"));
    auto proxy = add<SkinElementContainer>(skin, skin->root, QStringLiteral("proxy"));
    proxy->hotspotProxy = QStringLiteral("hs1");
    url(proxy, ActionSourceClick, QStringLiteral("proxied"));
    auto group = add<SkinElementContainer>(skin, skin->root, QStringLiteral("group"));
    for (const char *id : { "item1", "item2" })
        add<SkinElementContainer>(skin, group, QString::fromLatin1(id));
    auto hideAll = add<SkinElementContainer>(skin, skin->root, QStringLiteral("hideall"));
    // One action reaches both "item1" and "item2" through the pattern, while their parent "group"
    // doesn't match it.
    addAction(hideAll, ActionTypeHide, ActionSourceClick, QString(), QString(), QStringLiteral("#item[0-9]"));
    return skin;
}

// One animation per action and direction, each of ten seconds at 30 frames a second, looping: none
// ends on its own while a test runs.
QSharedPointer<Skin> lottieSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("lottie.zvsk");
    // Seven actions in two directions make fourteen animations and fourteen buttons. The names
    // become part of the element ids, so checks that look up an id depend on them.
    const struct
    {
        const char *name;
        int type;
        const char *value;
    } actions[] = { { "play", ActionTypePlaySound, "3" },        { "stop", ActionTypeStopSound, "" },
                    { "pause", ActionTypePauseSound, "" },       { "playpause", ActionTypePlayPauseSound, "" },
                    { "playstop", ActionTypePlayStopSound, "" }, { "seek", ActionTypeSeekSound, "0.5" },
                    { "speed", ActionTypeMediaSpeed, "-2" } };
    for (const auto &a : actions) {
        for (const bool backwards : { false, true }) {
            // For "seek" played backwards the suffix is "seek_b", giving the animation "a_seek_b"
            // and its button "b_seek_b".
            const QString suffix = QLatin1String(a.name) + (backwards ? QStringLiteral("_b") : QStringLiteral("_f"));
            auto e = add<SkinElementLottie>(skin, skin->root, QStringLiteral("a_") + suffix);
            auto *lottie = static_cast<SkinElementLottie *>(e.data());
            // The animation is already running when its button is clicked, so stop and pause have
            // something to act on and the toggles start from the playing state.
            lottie->animationAutoPlay = true;
            lottie->animationBackwards = backwards;
            lottie->animationLoopCount = 0;
            // A still, single-colour square of 20 by 20 with no assets, so nothing else has to be
            // loaded. The length is 300 frames divided by 30 a second; the layer's own end frame
            // has to match the 300 of the whole, or the square would vanish before the end.
            lottie->animationData =
                "{\"v\":\"5.7.4\",\"fr\":30,\"ip\":0,\"op\":300,\"w\":20,\"h\":20,\"nm\":\"t\",\"ddd\":0,"
                "\"assets\":[],\"layers\":[{\"ddd\":0,\"ind\":1,\"ty\":1,\"nm\":\"s\",\"sc\":\"#ff00ff\","
                "\"sw\":20,\"sh\":20,\"ip\":0,\"op\":300,\"st\":0,\"sr\":1,\"ks\":{\"o\":{\"a\":0,\"k\":100},"
                "\"r\":{\"a\":0,\"k\":0},\"p\":{\"a\":0,\"k\":[10,10,0]},\"a\":{\"a\":0,\"k\":[10,10,0]},"
                "\"s\":{\"a\":0,\"k\":[100,100,100]}},\"ao\":0,\"bm\":0}]}";
            auto button = add<SkinElementContainer>(skin, skin->root, QStringLiteral("b_") + suffix);
            addAction(button, a.type, ActionSourceClick, QString::fromLatin1(a.value), QString(),
                      QStringLiteral("a_") + suffix);
        }
    }
    return skin;
}

} // namespace

// Exit code 0 means all files were written, 1 that a write failed and 2 that arguments were
// missing. A second argument other than "matrix" or "lottie" leads to the browser and hostile
// pair.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    installPlaceholders();
    const QStringList args = app.arguments();
    // The list starts with the program's name, so folder and mode make three entries.
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: zvwriteactionscript <folder> matrix|browser\n";
        return 2;
    }
    const QDir out(args.at(1));
    if (args.at(2) == QLatin1String("matrix")) {
        // Four scopes by two variants give eight files, from matrix-0-0.js to matrix-3-1.js. Each
        // gets a freshly built skin, and the first failure ends the run with the earlier files
        // left in place.
        for (int scope = 0; scope < 4; ++scope) {
            for (int variant = 0; variant < 2; ++variant) {
                if (!writeScript(matrixSkin(scope, variant),
                                 out.filePath(QStringLiteral("matrix-%1-%2.js").arg(scope).arg(variant))))
                    return 1;
            }
        }
        return 0;
    }
    if (args.at(2) == QLatin1String("lottie"))
        return writeScript(lottieSkin(), out.filePath(QStringLiteral("lottie/skin.js"))) ? 0 : 1;
    // The folder is deleted when this object goes out of scope, so it's declared before both skins
    // and lives until their scripts are written.
    QTemporaryDir skins;
    // Unlike the matrix and lottie skins, which go to the generator as built, these two pass
    // through throughFile first, under separate file names in the temporary folder.
    const QSharedPointer<Skin> browser = throughFile(browserSkin(), skins.path(), QStringLiteral("browser.zvsk"));
    const QSharedPointer<Skin> hostile = throughFile(hostileActionSkin(), skins.path(), QStringLiteral("hostile.zvsk"));
    // If the browser script can't be written, the hostile one isn't attempted.
    if (!writeScript(browser, out.filePath(QStringLiteral("browser/skin.js"))) ||
        !writeScript(hostile, out.filePath(QStringLiteral("hostile/skin.js"))))
        return 1;
    return 0;
}
