// Writes the VR skin scripts of fixture skins for the browser and syntax checks, each as
// "vrskin.js" with its files in a folder of its own, and beside it "expected.json": the tree of
// objects the script must build, with each object's world position, effective opacity and
// visibility as the generator computes them.
//   zvwritevrskinscript <folder>   nested/, basic/, hostile/, random<seed>/, big/ and instances/, and
//   geometry/geometry.js, the image geometries of a few corner settings
#include "support/skinscriptfixtures.h"

#include "skin/elements/skinelementswf.h"
#include "vrskin/vrskin.h"
#include "vrskin/vrskincloneparent.h"
#include "vrskinelements/vrskinelement.h"
#include "vrskinelements/vrskinelementmarker.h"
#include "vrskinelements/vrskinelementresizable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

namespace {

// The objects the root scope builds below element, as the walk leaves kinds and templates out.
QJsonArray expectedTree(VrSkin &generator, const QSharedPointer<SkinElement> &element, double x, double y,
                        double opacity, bool shown)
{
    QJsonArray out;
    if (dynamic_cast<SkinElementCloner *>(element.data()))
        return out;
    for (const QSharedPointer<SkinElement> &child : element->children) {
        if (child->notInHTML5() || child->isCloneParent || dynamic_cast<SkinElementHotspot *>(child.data()) ||
            !VrSkinElement::buildsObject(child.data()))
            continue;
        auto *vr = dynamic_cast<VrSkinElement *>(generator.jsElement(child.data()));
        // Sized kinds, timers and markers move their object; the others keep theirs at the parent's
        // centre. Only sized kinds scale about their centre.
        const bool sized = dynamic_cast<VrSkinElementResizable *>(vr) != nullptr;
        const bool placed =
            sized || dynamic_cast<SkinElementTimer *>(child.data()) || dynamic_cast<SkinElementMarker *>(child.data());
        const VrRectangle r = placed ? vr->getVrRectangle() : VrRectangle();
        const QPointF offset = sized ? vr->getVrOffsetForScale() : QPointF();
        const double cx = x + r.x + offset.x();
        const double cy = y + r.y + offset.y();
        const double o = opacity * double(child->alpha);
        // An object shows while it, its ancestors and its effective opacity allow.
        const bool visible = shown && child->visible && o > 0;
        QJsonObject node{ { QStringLiteral("id"), child->id },
                          { QStringLiteral("x"), cx },
                          { QStringLiteral("y"), cy },
                          { QStringLiteral("opacity"), o },
                          { QStringLiteral("visible"), visible } };
        QJsonArray children = expectedTree(generator, child, cx, cy, o, visible);
        // A marker holds an instance of its active, then of its normal template; the active one hidden.
        if (auto *marker = dynamic_cast<SkinElementMarker *>(child.data())) {
            for (const bool active : { true, false }) {
                const QSharedPointer<SkinElement> templ =
                    child->findTargetElement(active ? marker->activeCloneId : marker->normalCloneId, false);
                if (!templ || !VrSkinElement::buildsObject(templ.data()) ||
                    !dynamic_cast<VrSkinCloneParent *>(generator.findBase(templ)))
                    continue;
                const QPointF at = VrSkinElementMarker::templateOffset(*templ);
                const double io = o * double(templ->alpha);
                const bool shown = !active && visible && io > 0;
                children.append(QJsonObject{ { QStringLiteral("id"), templ->id },
                                             { QStringLiteral("x"), cx + at.x() },
                                             { QStringLiteral("y"), cy + at.y() },
                                             { QStringLiteral("opacity"), io },
                                             { QStringLiteral("visible"), shown },
                                             { QStringLiteral("children"),
                                               expectedTree(generator, templ, cx + at.x(), cy + at.y(), io, shown) } });
            }
        }
        node.insert(QStringLiteral("children"), children);
        out.append(node);
    }
    return out;
}

bool write(const QSharedPointer<Skin> &skin, const QDir &out, const QString &name)
{
    if (!skin)
        return false;
    const QString folder = out.filePath(name);
    VrSkin generator(skin, QStringLiteral("images"), false);
    if (!writeSkinScript(generator, folder, QStringLiteral("vrskin.js")))
        return false;
    QSaveFile expected(QDir(folder).filePath(QStringLiteral("expected.json")));
    if (!expected.open(QIODevice::WriteOnly))
        return false;
    expected.write(QJsonDocument(expectedTree(generator, skin->root, 0, 0, 1, true)).toJson());
    return expected.commit();
}

template <typename T>
QSharedPointer<SkinElement> sized(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &parent,
                                  const QString &id, float w, float h, int anchor, double dx, double dy)
{
    auto e = addNew<T>(skin, parent, id);
    if (auto *s = dynamic_cast<SkinElementResizable *>(e.data())) {
        s->width = w;
        s->height = h;
    }
    e->anchor = anchor;
    e->m_dx = dx;
    e->m_dy = dy;
    return e;
}

// Nested containers with one element of every kind, offsets, scales and opacities; a hidden
// element at alpha 1; activate and deactivate actions that log through the player.
QSharedPointer<Skin> nestedSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("nested.zvsk");
    auto outer = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("outer"), 400, 300, 0, 20, 30);
    outer->alpha = 0.5f;
    auto inner = sized<SkinElementContainer>(skin, outer, QStringLiteral("inner"), 200, 100, 4, 10, -5);
    inner->alpha = 0.8f;
    inner->permeable = false;
    auto corner = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("corner"), 100, 50, 8, 5, 5);
    corner->scaleX = 0.5f;
    corner->center = 0;
    int n = 0;
    const auto place = [&](const QSharedPointer<SkinElement> &e) {
        e->anchor = n % 9;
        e->m_dx = 3 * n;
        e->m_dy = 2 * n;
        ++n;
        if (auto *s = dynamic_cast<SkinElementResizable *>(e.data())) {
            s->width = 30 + n;
            s->height = 20 + n;
        }
    };
    place(addNew<SkinElementRectangle>(skin, inner, QStringLiteral("rectangle")));
    place(addNew<SkinElementText>(skin, inner, QStringLiteral("text")));
    place(addNew<SkinElementImage>(skin, inner, QStringLiteral("image")));
    place(addNew<SkinElementButton>(skin, inner, QStringLiteral("button")));
    place(addNew<SkinElementSvg>(skin, inner, QStringLiteral("svg")));
    place(addNew<SkinElementLottie>(skin, inner, QStringLiteral("lottie")));
    place(addNew<SkinElementSwf>(skin, inner, QStringLiteral("swf")));
    // A picture the page has without a request: the fixture serves no picture files.
    auto external = addNew<SkinElementExternal>(skin, inner, QStringLiteral("external"));
    QByteArray png;
    QBuffer buffer(&png);
    QImage(4, 3, QImage::Format_ARGB32).save(&buffer, "PNG");
    static_cast<SkinElementExternal *>(external.data())->url =
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    place(external);
    // Hidden, the video only remembers its source: the fixture serves no clip.
    auto video = addNew<SkinElementVideo>(skin, inner, QStringLiteral("video"));
    video->visible = false;
    place(video);
    auto online = addNew<SkinElementVideo>(skin, inner, QStringLiteral("online"));
    static_cast<SkinElementVideo *>(online.data())->videoType = ElementVideoTypeYoutube;
    place(addNew<SkinElementTimer>(skin, inner, QStringLiteral("timer")));
    place(addNew<SkinElementMarker>(skin, inner, QStringLiteral("marker")));
    place(addNew<SkinElement>(skin, inner, QStringLiteral("plain")));
    auto seek = addNew<SkinElementSeekbar>(skin, inner, QStringLiteral("seekbar"));
    addNew<SkinElementContainer>(skin, seek, QStringLiteral("under seekbar"));
    addNew<SkinElementPdf>(skin, inner, QStringLiteral("pdf"));
    addNew<SkinElementCode>(skin, inner, QStringLiteral("code"));
    auto area = addNew<SkinElementScrollarea>(skin, inner, QStringLiteral("scrollarea"));
    place(area);
    place(addNew<SkinElementContainer>(skin, area, QStringLiteral("in scrollarea")));
    auto cloner = addNew<SkinElementCloner>(skin, inner, QStringLiteral("cloner"));
    place(cloner);
    auto item = addNew<SkinElementContainer>(skin, cloner, QStringLiteral("clone item"));
    addSkinAction(item, ActionSourceClick, ActionTypeToggleAutorotate);
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("template"));
    addNew<SkinElementContainer>(skin, templ, QStringLiteral("in template"));
    auto part = addNew<SkinElementContainer>(skin, inner, QStringLiteral("clone template"));
    addNew<SkinElementContainer>(skin, part, QStringLiteral("in clone template"));
    markAsCloneTemplate(skin, part);

    auto hidden = sized<SkinElementContainer>(skin, outer, QStringLiteral("hidden"), 50, 50, 2, 0, 0);
    hidden->visible = false;
    addNew<SkinElementContainer>(skin, hidden, QStringLiteral("under hidden"));
    auto faded = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("faded"), 50, 50, 6, 0, 0);
    faded->alpha = 0;
    // Deactivated once after the entry: nothing above it is active.
    auto watcher = sized<SkinElementContainer>(skin, corner, QStringLiteral("watcher"), 20, 20, 4, 0, 0);
    auto off = addSkinAction(watcher, ActionSourceDeactivate, ActionTypeGotoUrl);
    off->actionValue = QStringLiteral("deactivated");
    auto on = addSkinAction(watcher, ActionSourceActivate, ActionTypeGotoUrl);
    on->actionValue = QStringLiteral("activated");
    auto click = addSkinAction(watcher, ActionSourceClick, ActionTypeGotoUrl);
    click->actionValue = QStringLiteral("clicked");
    addSkinAction(watcher, ActionSourceEnter, ActionTypeGotoUrl)->actionValue = QStringLiteral("entered");
    addSkinAction(watcher, ActionSourceLeave, ActionTypeGotoUrl)->actionValue = QStringLiteral("left");
    return skin;
}

// Many plain elements: containers in rows, each with an image, a rectangle and a text.
QSharedPointer<Skin> bigSkin(int count)
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("big.zvsk");
    for (int i = 0; i + 3 < count; i += 4) {
        auto box = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("box%1").arg(i), 20, 12, 0,
                                               (i / 4) % 40 * 20, (i / 160) * 12);
        addNew<SkinElementImage>(skin, box, QStringLiteral("image%1").arg(i));
        addNew<SkinElementRectangle>(skin, box, QStringLiteral("rect%1").arg(i));
        addNew<SkinElementText>(skin, box, QStringLiteral("text%1").arg(i));
    }
    return skin;
}

// The image geometries of a few corner settings as page functions, for three.js to build:
// geometry/geometry.js sets window.geometryCases to [{ id, width, height, make }], sizes in VR units.
bool writeGeometries(const QDir &out)
{
    struct Case
    {
        QString id;
        int radius;
        QList<int> split;
    };
    const QList<Case> cases{
        { QStringLiteral("plane"), 0, {} },
        { QStringLiteral("rounded"), 10, {} },
        { QStringLiteral("top left"), 0, { 10, 0, 0, 0 } },
        { QStringLiteral("one pixel"), 1, {} },
        { QStringLiteral("split zero"), 10, { 0, 0, 0, 0 } },
        { hostileText(QStringLiteral("id")), 5, {} },
    };
    QSharedPointer<Skin> skin = newSkin();
    QList<QSharedPointer<SkinElement>> images;
    for (const Case &c : cases) {
        auto image = sized<SkinElementImage>(skin, skin->root, c.id, 250, 50, 4, 0, 0);
        auto *s = static_cast<SkinElementResizable *>(image.data());
        s->imageBorderRadius = c.radius;
        s->splitImageBorderRadius = !c.split.isEmpty();
        if (!c.split.isEmpty())
            s->imageBorderRadiusSplitValues = c.split;
        images << image;
    }
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    QStringList lines{ QStringLiteral("window.geometryCases = [") };
    for (const QSharedPointer<SkinElement> &image : images) {
        auto *vr = static_cast<VrSkinElementResizable *>(generator.jsElement(image.data()));
        const QString id = QString::fromUtf8(QJsonDocument(QJsonArray{ image->id }).toJson(QJsonDocument::Compact));
        lines << QStringLiteral("{ id: %1, width: 2.5, height: 0.5, make: function() {").arg(id.mid(1, id.size() - 2))
              << QStringLiteral("\tvar geometry, width, height, roundedRectShape;")
              << srcIntend(vr->getImageGeometryCreateCode(), 1) << QStringLiteral("\treturn geometry;")
              << QStringLiteral("} },");
    }
    lines << QStringLiteral("];");
    const QString folder = out.filePath(QStringLiteral("geometry"));
    QDir().mkpath(folder);
    QSaveFile file(QDir(folder).filePath(QStringLiteral("geometry.js")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    return file.commit();
}

// The parts of a skin that exist as instances: two hotspot templates, a node marker for a node
// and one for a tag with a normal and an active template, timers of every kind, and actions that
// log through the player.
QSharedPointer<Skin> instancesSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("instances.zvsk");
    const auto log = [](const QSharedPointer<SkinElement> &e, SkinElementActionSource source, const QString &text) {
        QSharedPointer<SkinElementAction> action = addSkinAction(e, source, ActionTypeGotoUrl);
        action->actionValue = text;
        return action;
    };
    auto a = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("A"));
    static_cast<SkinElementHotspot *>(a.data())->distort = true;
    static_cast<SkinElementHotspot *>(a.data())->distortDistance = 250.5f;
    auto body = sized<SkinElementContainer>(skin, a, QStringLiteral("A body"), 40, 20, 0, 0, 0);
    log(body, ActionSourceActivate, QStringLiteral("A on"));
    // A variable whose name is no identifier: its change event names the class's function.
    const QString oddName = QStringLiteral("a'b \"c\\ d\ne");
    fixtureVariable(skin, oddName, VariableTypeText, QString());
    log(body, ActionSourceVariableChanged, QStringLiteral("A var"))->actionVariableName = oddName;
    addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("B"));

    auto normal = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("normal"), 100, 50, 0, 0, 0);
    log(sized<SkinElementContainer>(skin, normal, QStringLiteral("in normal"), 10, 10, 0, 0, 0), ActionSourceActivate,
        QStringLiteral("normal child on"));
    normal->isCloneParent = true;
    auto active = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("active"), 100, 50, 4, 0, 0);
    active->isCloneParent = true;
    for (const auto &[id, node] : { std::pair{ "m node", "{n2}" }, std::pair{ "m tag", "red" } }) {
        auto m = sized<SkinElementMarker>(skin, skin->root, QString::fromLatin1(id), 20, 20, 0, 100, 100);
        auto *marker = static_cast<SkinElementMarker *>(m.data());
        marker->normalCloneId = QStringLiteral("normal");
        marker->activeCloneId = QStringLiteral("active");
        marker->nodeId = QString::fromLatin1(node);
        log(m, ActionSourceActivate, QString::fromLatin1(id) + QStringLiteral(" on"));
        log(m, ActionSourceDeactivate, QString::fromLatin1(id) + QStringLiteral(" off"));
    }

    // A marker whose node id has quotes, a backslash, a blank and a line break.
    auto odd = sized<SkinElementMarker>(skin, skin->root, QStringLiteral("m odd"), 20, 20, 0, 0, 0);
    static_cast<SkinElementMarker *>(odd.data())->nodeId = QStringLiteral("{n'\"\\ x\n}");
    log(odd, ActionSourceActivate, QStringLiteral("m odd on"));

    // Clone classes for a table and for nodes, with code for a player event.
    for (const auto &[id, source] :
         { std::pair{ "table list", ElementClonerSourceTable }, std::pair{ "node list", ElementClonerSourceNodes } }) {
        auto cloner = addNew<SkinElementCloner>(skin, skin->root, QString::fromLatin1(id));
        static_cast<SkinElementCloner *>(cloner.data())->clonerSource = source;
        log(sized<SkinElementContainer>(skin, cloner, QString::fromLatin1(id) + QStringLiteral(" item"), 10, 10, 0, 0,
                                        0),
            ActionSourceActivate, QString::fromLatin1(id) + QStringLiteral(" item on"));
    }

    const struct
    {
        const char *id;
        SkinElementTimerType type;
        SkinElementTimerRepeat repeat;
        int timeout;
    } timers[] = { { "oneshot", ElementTimerTypeInit, ElementTimerRepeatOneShot, 5000 },
                   { "toggle", ElementTimerTypeInit, ElementTimerRepeatToggle, 1000 },
                   { "loaded", ElementTimerTypeLoaded, ElementTimerRepeatOneShot, 2000 },
                   { "inactive", ElementTimerTypeInactivePlayer, ElementTimerRepeatOneShot, 3000 } };
    for (const auto &t : timers) {
        auto e = addNew<SkinElementTimer>(skin, skin->root, QString::fromLatin1(t.id));
        auto *timer = static_cast<SkinElementTimer *>(e.data());
        timer->timerType = t.type;
        timer->timerRepeat = t.repeat;
        timer->timeout = t.timeout;
        log(e, ActionSourceActivate, QString::fromLatin1(t.id) + QStringLiteral(" on"));
        log(e, ActionSourceDeactivate, QString::fromLatin1(t.id) + QStringLiteral(" off"));
    }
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
        QTextStream(stderr) << "usage: zvwritevrskinscript <folder>\n";
        return 2;
    }
    const QDir out(args.at(1));
    bool ok = write(nestedSkin(), out, QStringLiteral("nested"));
    ok = write(basicSkin(), out, QStringLiteral("basic")) && ok;
    ok = write(hostileSkin(), out, QStringLiteral("hostile")) && ok;
    for (quint32 seed = 1; seed <= 12; ++seed)
        ok = write(randomSkin(seed, 120), out, QStringLiteral("random%1").arg(seed)) && ok;
    ok = write(bigSkin(1000), out, QStringLiteral("big")) && ok;
    ok = write(instancesSkin(), out, QStringLiteral("instances")) && ok;
    ok = writeGeometries(out) && ok;
    return ok ? 0 : 1;
}
