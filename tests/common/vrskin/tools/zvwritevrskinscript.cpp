// Writes the VR skin scripts of fixture skins for the browser and syntax checks, each as
// "vrskin.js" with its files in a folder of its own, and beside it "expected.json": the tree of
// objects the script must build, with each object's world position, effective opacity and
// visibility as the generator computes them.
//   zvwritevrskinscript <folder>   nested/, basic/, hostile/, random<seed>/ and big/, and
//   geometry/geometry.js, the image geometries of a few corner settings
#include "support/skinscriptfixtures.h"

#include "skin/elements/skinelementswf.h"
#include "vrskin/vrskin.h"
#include "vrskinelements/vrskinelement.h"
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
        // Only sized kinds move their object; the others keep theirs at the parent's centre.
        const bool placed = dynamic_cast<VrSkinElementResizable *>(vr) != nullptr;
        const VrRectangle r = placed ? vr->getVrRectangle() : VrRectangle();
        const QPointF offset = placed ? vr->getVrOffsetForScale() : QPointF();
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
        node.insert(QStringLiteral("children"), expectedTree(generator, child, cx, cy, o, visible));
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
    ok = writeGeometries(out) && ok;
    return ok ? 0 : 1;
}
