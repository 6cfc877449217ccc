// Writes the element generators' fixture skins for the browser checks:
//   zvwriteelementscript <folder>
// Each skin goes to <folder>/<name>/skin.js with its image files, plus shim.js, which defines the
// update functions of scroll areas from their "sizechanged" lines when the script has none.
#include "support/elementtestutil.h"

#include "imagehelpers/zvimagehelpers.h"
#include "skin/actions/skinelementaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Adds a container with the given anchor, offset and size. The element is returned so that callers
// can change units or add actions, or use it as a parent for further boxes.
QSharedPointer<SkinElement> box(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &parent,
                                const QString &id, int anchor, double x, double y, float w = 100, float h = 20)
{
    auto e = addNew<SkinElementContainer>(skin, parent, id);
    e->anchor = anchor;
    e->m_dx = x;
    e->m_dy = y;
    as<SkinElementContainer>(e)->width = w;
    as<SkinElementContainer>(e)->height = h;
    e->permeable = false;
    return e;
}

// Adds a picture element to the root, filled either from a QImage or from the bytes of an image
// file. When raw is not empty it wins and picture is ignored, which is why the GIF case can pass a
// null QImage.
QSharedPointer<SkinElement> image(const QSharedPointer<Skin> &skin, const QString &id, const QImage &picture,
                                  int format, const QByteArray &raw = QByteArray(), const QString &rawName = QString())
{
    auto e = addNew<SkinElementImage>(skin, skin->root, id);
    auto img = QSharedPointer<ZvSkinImage>::create();
    if (raw.isEmpty())
        img->setImage(picture);
    else
        img->setRawImage(raw, rawName);
    as<SkinElementImage>(e)->images = { img };
    as<SkinElementImage>(e)->imageFormat = format;
    as<SkinElementImage>(e)->quality = 50;
    // Read from the stored image rather than from picture, and so only after it has been filled:
    // for raw bytes picture may be null, and its width and height would be 0.
    as<SkinElementImage>(e)->width = img->qImage().width();
    as<SkinElementImage>(e)->height = img->qImage().height();
    return e;
}

// Returns a 20 by 20 square in one colour. The colour goes into a single-quoted attribute
// unescaped, so pass a plain colour name. The QByteArray has to be the first operand, as two char
// pointers cannot be added.
QByteArray svg(const char *color)
{
    return QByteArray(
               "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><rect width='20' height='20' fill='") +
           color + "'/></svg>";
}

// Placement, borders, texts, pictures, markers, a hotspot template and timers.
QSharedPointer<Skin> elementsSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("elements.zvsk");
    skin->setWindowSize(640, 480);
    // One offset pair for each anchor, indexed by the anchor number: anchor 3 gets 7, -8 and
    // anchor 4 gets -10, 5. Negative and zero offsets are among them, so a wrong sign in the
    // placement shows. A change to the number of rows needs the loop bound changed too.
    const double offsets[9][2] = { { 10, 20 }, { 5, 6 },   { 10, 20 }, { 7, -8 }, { -10, 5 },
                                   { 3, 4 },   { 10, 20 }, { 0, 0 },   { 10, 20 } };
    for (int a = 0; a < 9; ++a)
        box(skin, skin->root, QStringLiteral("anchor%1").arg(a), a, offsets[a][0], offsets[a][1]);
    // Shares anchor 4 with the box "anchor4" but has a border, so the border's part in the
    // placement can be told apart.
    auto framed = addNew<SkinElementRectangle>(skin, skin->root, QStringLiteral("framed"));
    framed->anchor = 4;
    as<SkinElementRectangle>(framed)->m_borderWidth = 2;
    auto pct = box(skin, skin->root, QStringLiteral("percent"), 0, 10, 50);
    // Turns the offsets already given to box() into percentages: 10 percent of 640 is 64 pixels,
    // 50 percent of 480 is 240. The width below becomes 25 percent, or 160 pixels, while the
    // height keeps its unit.
    pct->m_xUnit = ElementUnitPercent;
    pct->m_yUnit = ElementUnitPercent;
    as<SkinElementContainer>(pct)->wUnit = ElementUnitPercent;
    as<SkinElementContainer>(pct)->width = 25;
    auto pan = addNew<SkinElementText>(skin, skin->root, QStringLiteral("pan"));
    as<SkinElementText>(pan)->text = QStringLiteral("pan $(ap)");
    auto grow = addNew<SkinElementText>(skin, skin->root, QStringLiteral("grow"));
    as<SkinElementText>(grow)->text = QStringLiteral("centred");
    as<SkinElementText>(grow)->autoSize = true;
    grow->anchor = 4;

    QImage small = noiseImage(20, 20, 1);
    QImage large;
    // Makes the noise picture one row higher at a time until its PNG has at least 10000 bytes.
    // "small" stays well below that, since 20 by 20 pixels hold 1600 bytes even as 8-bit RGBA, so
    // the two lie on either side of the mark. If no height up to 399 got there, the last picture
    // tried would be used.
    for (int h = 20; h < 400; ++h) {
        large = noiseImage(40, h, 2);
        if (getImagePNG(large).size() >= 10000)
            break;
    }
    image(skin, QStringLiteral("small"), small, 0);
    image(skin, QStringLiteral("large"), large, 0);
    image(skin, QStringLiteral("jpeg"), noiseImage(30, 10, 3), 1);
    image(skin, QStringLiteral("gif"), QImage(), 2, tinyGif(), QStringLiteral("a.gif"));

    auto states = addNew<SkinElementSvg>(skin, skin->root, QStringLiteral("states"));
    // A different colour for each state, so the page can tell from the pixels which one is shown.
    as<SkinElementSvg>(states)->normalSvg = svg("red");
    as<SkinElementSvg>(states)->overSvg = svg("green");
    as<SkinElementSvg>(states)->activeSvg = svg("blue");
    states->m_dx = 400;
    states->m_dy = 300;

    // The markers below refer to this container and to "active" by id, as plain strings. Renaming
    // either one means changing the clone ids too.
    auto normal = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("normal"));
    normal->permeable = false;
    normal->anchor = 8;
    as<SkinElementContainer>(normal)->width = 40;
    as<SkinElementContainer>(normal)->height = 20;
    auto active = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("active"));
    auto node = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("node"));
    node->m_dx = 300;
    node->m_dy = 200;
    // This marker names a single node in braces, whereas "tag" below puts the bare word "red" in
    // the same field. Only this one also has a clone for the active state.
    as<SkinElementMarker>(node)->nodeId = QStringLiteral("{n1}");
    as<SkinElementMarker>(node)->normalCloneId = QStringLiteral("normal");
    as<SkinElementMarker>(node)->activeCloneId = QStringLiteral("active");
    auto tag = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("tag"));
    as<SkinElementMarker>(tag)->nodeId = QStringLiteral("red");
    as<SkinElementMarker>(tag)->normalCloneId = QStringLiteral("normal");

    // Nested two levels deep, so the template has a descendant that is not its direct child.
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("T"));
    auto inTempl = addNew<SkinElementContainer>(skin, templ, QStringLiteral("intempl"));
    addNew<SkinElementText>(skin, inTempl, QStringLiteral("deep"));
    auto watch = box(skin, skin->root, QStringLiteral("watch"), 0, 0, 0);
    // The element is passed to the action, and the action is also appended to the element's own
    // list; both steps are done here, for this one and for its counterpart below.
    auto activate = QSharedPointer<SkinElementAction>::create(watch);
    activate->actionSource = ActionSourceActivate;
    watch->actions << activate;
    auto deactivate = QSharedPointer<SkinElementAction>::create(watch);
    deactivate->actionSource = ActionSourceDeactivate;
    watch->actions << deactivate;
    auto holder = box(skin, skin->root, QStringLiteral("holder"), 0, 0, 0);
    box(skin, holder, QStringLiteral("child"), 0, 0, 0);

    // One timer for each listed type, all with the same timeout and the default repeat. The
    // toggling timer is built separately further down because it differs in that setting.
    const QList<QPair<QString, SkinElementTimerType>> timers = {
        { QStringLiteral("tinit"), ElementTimerTypeInit },
        { QStringLiteral("tloaded"), ElementTimerTypeLoaded },
        { QStringLiteral("tidle"), ElementTimerTypeInactivePlayer },
        { QStringLiteral("tmanual"), ElementTimerTypeManual }
    };
    for (const auto &t : timers) {
        auto e = addNew<SkinElementTimer>(skin, skin->root, t.first);
        as<SkinElementTimer>(e)->timerType = t.second;
        as<SkinElementTimer>(e)->timeout = 1000;
    }
    // A square that moves across 10 frames.
    auto lottie = addNew<SkinElementLottie>(skin, skin->root, QStringLiteral("lottie"));
    auto *l = as<SkinElementLottie>(lottie);
    // Ten frames at a rate of 10 make one second. The 10 by 10 square's centre goes from x = 5 at
    // frame 0 to x = 35 at frame 9, so its edges run from 0 to 40 and just touch both sides of the
    // 40-pixel picture.
    l->animationData = QByteArrayLiteral(
        "{\"v\":\"5.7.4\",\"fr\":10,\"ip\":0,\"op\":10,\"w\":40,\"h\":20,\"nm\":\"t\",\"ddd\":0,\"assets\":[],"
        "\"layers\":[{\"ddd\":0,\"ind\":1,\"ty\":4,\"nm\":\"s\",\"sr\":1,\"ks\":{\"o\":{\"a\":0,\"k\":100},"
        "\"r\":{\"a\":0,\"k\":0},\"p\":{\"a\":1,\"k\":[{\"t\":0,\"s\":[5,10,0],\"i\":{\"x\":[1],\"y\":[1]},"
        "\"o\":{\"x\":[0],\"y\":[0]}},{\"t\":9,\"s\":[35,10,0]}]},\"a\":{\"a\":0,\"k\":[0,0,0]},"
        "\"s\":{\"a\":0,\"k\":[100,100,100]}},\"ao\":0,\"shapes\":[{\"ty\":\"rc\",\"d\":1,\"s\":{\"a\":0,\"k\":[10,10]}"
        ","
        "\"p\":{\"a\":0,\"k\":[0,0]},\"r\":{\"a\":0,\"k\":0},\"nm\":\"r\"},{\"ty\":\"fl\",\"c\":{\"a\":0,\"k\":[1,0,0,"
        "1]},"
        "\"o\":{\"a\":0,\"k\":100},\"r\":1,\"nm\":\"f\"}],\"ip\":0,\"op\":10,\"st\":0,\"bm\":0}]}");
    l->animationLoopCount = 3;
    l->animationSpeed = 2;
    l->animationAlignment = 4;
    l->animationScaling = ElementScalingMax;
    // Blue at about half opacity, which stays distinct from the red square.
    l->animationBackground = QColor(0, 0, 255, 128);
    // Twice as wide as the 40 by 20 animation but equally high. The aspect ratios differ, 4:1
    // against 2:1, so scaling and alignment have a visible effect.
    l->width = 80;
    l->height = 20;
    auto toggle = addNew<SkinElementTimer>(skin, skin->root, QStringLiteral("ttoggle"));
    as<SkinElementTimer>(toggle)->timerType = ElementTimerTypeInit;
    as<SkinElementTimer>(toggle)->timerRepeat = ElementTimerRepeatToggle;
    as<SkinElementTimer>(toggle)->timeout = 1000;
    return skin;
}

// Scroll areas: one whose content exceeds it in both directions, one that fits.
QSharedPointer<Skin> scrollSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("scroll.zvsk");
    skin->setWindowSize(640, 480);
    auto area = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("area"));
    as<SkinElementScrollarea>(area)->width = 200;
    as<SkinElementScrollarea>(area)->height = 150;
    // With no border the visible part is the full 200 by 150, and the 600 by 450 box below is
    // exactly three times as large in both directions.
    as<SkinElementScrollarea>(area)->m_borderWidth = 0;
    area->m_dx = 20;
    area->m_dy = 20;
    auto big = box(skin, area, QStringLiteral("big"), 0, 0, 0, 600, 450);
    Q_UNUSED(big)
    auto button = box(skin, area, QStringLiteral("button"), 0, 20, 20, 40, 40);
    Q_UNUSED(button)
    auto fits = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("fits"));
    as<SkinElementScrollarea>(fits)->width = 200;
    as<SkinElementScrollarea>(fits)->height = 150;
    fits->m_dx = 300;
    fits->m_dy = 20;
    // At 50 by 50 this leaves plenty of room in the 200 by 150 area, so it is the case without
    // scrolling.
    box(skin, fits, QStringLiteral("little"), 0, 0, 0, 50, 50);
    auto many = addNew<SkinElementScrollarea>(skin, skin->root, QStringLiteral("many"));
    as<SkinElementScrollarea>(many)->width = 200;
    as<SkinElementScrollarea>(many)->height = 150;
    many->m_dy = 250;
    // Ten boxes to a row, 30 pixels apart. Box 499 lands at 270, 1470 and ends at 295, 1495, so
    // this area overflows both ways too, mainly downwards.
    for (int i = 0; i < 500; ++i)
        box(skin, many, QStringLiteral("item%1").arg(i), 0, (i % 10) * 30, (i / 10) * 30, 25, 25);
    return skin;
}

// A thousand elements of the simple kinds, nested a few levels deep.
QSharedPointer<Skin> largeSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("large.zvsk");
    // Elements that may receive children. It starts with the root, so the modulo below has a size
    // of at least one.
    QList<QSharedPointer<SkinElement>> parents{ skin->root };
    for (int i = 0; i < 1000; ++i) {
        // Takes the parents in turn. With the root and e0 in the list, e1 goes below e0 and e2
        // below the root. The parent is chosen before the new element can join the list, so none
        // can become its own ancestor.
        const QSharedPointer<SkinElement> parent = parents.at(i % parents.size());
        const QString id = QStringLiteral("e%1").arg(i);
        QSharedPointer<SkinElement> e;
        switch (i % 5) {
        case 0: e = addNew<SkinElementContainer>(skin, parent, id); break;
        case 1: e = addNew<SkinElementText>(skin, parent, id); break;
        case 2: e = addNew<SkinElementRectangle>(skin, parent, id); break;
        case 3: e = addNew<SkinElementTimer>(skin, parent, id); break;
        default:
            e = addNew<SkinElementText>(skin, parent, id);
            as<SkinElementText>(e)->text = QStringLiteral("$(ap)");
            break;
        }
        // 9 and the 5 kinds share no factor, so each kind meets each anchor once in every 45
        // elements.
        e->anchor = i % 9;
        e->m_dx = i % 7;
        // Only containers become parents, and the list stops at 50 entries. The root and the 49
        // containers e0, e5 and so on up to e240 fill it; later containers stay without children.
        if (i % 5 == 0 && parents.size() < 50)
            parents << e;
    }
    return skin;
}

// Writes skin.js and then shim.js, using the same generator for both so that the shim's lines come
// from the elements the script was made from. The shim is written in either case; when the script
// has the action code it holds just an empty wrapper function. Returns false as soon as one of the
// files fails.
bool writeScript(const QSharedPointer<Skin> &skin, const QString &folder)
{
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    QStringList lines;
    if (!writeSkinScript(generator, folder, QStringLiteral("skin.js"), &lines))
        return false;
    const QString script = lines.join(QLatin1Char('\n'));
    // Until the action code is in the script, the shim wires the generators' own event lines of the
    // root scope's elements the way the action code does: update functions, mouse handlers, player events.
    QStringList shim;
    shim << QStringLiteral("(function(me) {");
    // Looks for the exact text that the loop below writes for an update function, blank after
    // "function" included. If the generated line changes its spelling, this test has to follow, or
    // the shim would replace functions the script already defines.
    const bool actionCode = script.contains(QStringLiteral(".zvUpdatePosition=function (useTransition) {"));
    QList<QSharedPointer<SkinElement>> stack = skin->root->children;
    // Walks the tree level by level, taking from the front and adding children at the back. It
    // starts with the root's children, so the root itself gets no handlers.
    while (!actionCode && !stack.isEmpty()) {
        const QSharedPointer<SkinElement> e = stack.takeFirst();
        JsSkinElement *js = generator.jsElement(e.data());
        // Skips the whole subtree, not just the element, because the children are queued only
        // after this test.
        if (!js || js->scope != generator.rootScope || e->isCloneParent || e->notInHTML5())
            continue;
        stack << e->children;
        // Nothing is taken from these calls directly; the lines are read from eventCode below, so
        // both have to run first.
        js->getEvents();
        js->getActivationEvents();
        // The element's path in the script. "me" is the wrapper's parameter and receives the
        // page's skin object from the shim's last line.
        const QString r = QStringLiteral("me._") + e->uid;
        // Defined even when there are no "sizechanged" lines: value() then gives an empty list and
        // the function has an empty body, so a caller still finds it.
        shim << r + QStringLiteral(".zvUpdatePosition=function (useTransition) {")
             << srcIntend(js->eventCode.value(QStringLiteral("sizechanged")), 1) << QStringLiteral("}");
        // Pairs the key in eventCode with the DOM event to listen for. The first two differ
        // because mouseenter and mouseleave do not fire again when the pointer moves between an
        // element and its children, as mouseover and mouseout do.
        const QList<QPair<const char *, const char *>> dom = { { "mouseover", "mouseenter" },
                                                               { "mouseout", "mouseleave" },
                                                               { "mousedown", "mousedown" },
                                                               { "mouseup", "mouseup" },
                                                               { "click", "click" } };
        for (const auto &d : dom) {
            const QStringList lines = js->eventCode.value(QLatin1String(d.first));
            if (!lines.isEmpty())
                shim << r + QStringLiteral(".addEventListener('%1', function() {").arg(QLatin1String(d.second))
                     << srcIntend(lines, 1) << QStringLiteral("});");
        }
        // Goes to the player instead of the element, and only when there are lines, so each such
        // element adds a listener of its own.
        const QStringList loaded = js->eventCode.value(QStringLiteral("configloaded"));
        if (!loaded.isEmpty())
            shim << QStringLiteral("player.addListener('configloaded', function() {") << srcIntend(loaded, 1)
                 << QStringLiteral("});");
    }
    shim << QStringLiteral("})(skin);");
    // QSaveFile writes to a temporary file and replaces shim.js on commit(), so a failed run
    // leaves an earlier shim as it was. A write error is reported by commit() too, which is why
    // its result is returned.
    QSaveFile shimFile(QDir(folder).filePath(QStringLiteral("shim.js")));
    if (!shimFile.open(QIODevice::WriteOnly))
        return false;
    shimFile.write(shim.join(QLatin1Char('\n')).toUtf8());
    return shimFile.commit();
}

} // namespace

// Exits with 2 without a folder argument, 1 at the first skin that fails and 0 when all are
// written. Folders finished before a failure stay in place.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    installPlaceholders();
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: zvwriteelementscript <folder>\n";
        return 2;
    }
    const QDir out(args.at(1));
    // Declared before the list so that it is destroyed after it; its files are there for as long
    // as the skins are.
    QTemporaryDir skins;
    // All the skins are built before the first one is written. Only "scroll" takes the way through
    // a skin file; the other two go to the generator as built in memory.
    const QList<QPair<QString, QSharedPointer<Skin>>> all = {
        { QStringLiteral("elements"), elementsSkin() },
        { QStringLiteral("scroll"), throughFile(scrollSkin(), skins.path(), QStringLiteral("scroll.zvsk")) },
        { QStringLiteral("large"), largeSkin() }
    };
    for (const auto &s : all) {
        // The null test comes first because writeScript() hands the skin straight to the
        // generator.
        if (!s.second || !writeScript(s.second, out.filePath(s.first)))
            return 1;
    }
    return 0;
}
