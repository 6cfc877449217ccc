// Writes the VR skin scripts of fixture skins for the browser and syntax checks, each as
// "vrskin.js" with its files in a folder of its own, and beside it "expected.json": the tree of
// objects the script must build, with each object's world position, effective opacity and
// visibility as the generator computes them.
//   zvwritevrskinscript <folder>         nested/, basic/, hostile/, random<seed>/, big/ and instances/,
//                                        and geometry/geometry.js, the image geometries of a few corners
//   zvwritevrskinscript <folder> kinds   kinds/ alone: one element per case of the drawn kinds, with
//                                        the pictures its external elements load under kinds/pics/
//   zvwritevrskinscript <folder> motion  motion/ alone: buttons whose clicks start transitions and set
//                                        texts, pictures and videos; logic blocks; modifiers
//   zvwritevrskinscript <folder> speed   speed/ alone: 100 modifier elements, 20 timers, one fade of all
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
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

#include <functional>

namespace {

// The objects the root scope builds below element, as the walk leaves kinds and templates out.
QJsonArray expectedTree(VrSkin &generator, const QSharedPointer<SkinElement> &element, double x, double y,
                        double opacity, bool shown)
{
    // Returns one node per built child of element, but none for element itself. The arguments are
    // the element's own world values; each level adds its position and multiplies its alpha, so
    // 0.8 inside 0.5 gives 0.4. The generator must already hold its elements, since the walk looks
    // them up with jsElement.
    QJsonArray out;
    // What a cloner contains serves as the template of its copies and is not part of the tree. The
    // cloner itself can still be a node of its parent.
    if (dynamic_cast<SkinElementCloner *>(element.data()))
        return out;
    for (const QSharedPointer<SkinElement> &child : element->children) {
        // A skipped child takes its whole subtree with it, because the recursion further down is
        // not reached.
        if (child->notInHTML5() || child->isCloneParent || dynamic_cast<SkinElementHotspot *>(child.data()) ||
            !VrSkinElement::buildsObject(child.data()))
            continue;
        auto *vr = dynamic_cast<VrSkinElement *>(generator.jsElement(child.data()));
        // Sized kinds, timers and markers move their object; the others keep theirs at the parent's
        // centre. Only sized kinds scale about their centre.
        const bool sized = dynamic_cast<VrSkinElementResizable *>(vr) != nullptr;
        // Also guards the pointer: vr is dereferenced only where placed or sized is true, so for
        // the other kinds a failed cast does no harm and the default rectangle is used.
        const bool placed =
            sized || dynamic_cast<SkinElementTimer *>(child.data()) || dynamic_cast<SkinElementMarker *>(child.data());
        const VrRectangle r = placed ? vr->getVrRectangle() : VrRectangle();
        const QPointF offset = sized ? vr->getVrOffsetForScale() : QPointF();
        const double cx = x + r.x + offset.x();
        const double cy = y + r.y + offset.y();
        // Opacity is worked out for hidden elements too: a hidden child of alpha 1 in a parent of
        // 0.5 is expected with opacity 0.5 and visible false.
        const double o = opacity * double(child->alpha);
        // An object shows while it, its ancestors and its effective opacity allow.
        const bool visible = shown && child->visible && o > 0;
        QJsonObject node{ { QStringLiteral("id"), child->id },
                          { QStringLiteral("x"), cx },
                          { QStringLiteral("y"), cy },
                          { QStringLiteral("opacity"), o },
                          { QStringLiteral("visible"), visible } };
        // Children start from the final centre, scale offset included, and from the visibility
        // just computed, so nothing below a hidden or fully transparent element is expected to
        // show.
        QJsonArray children = expectedTree(generator, child, cx, cy, o, visible);
        // A marker holds an instance of its active, then of its normal template; the active one hidden.
        if (auto *marker = dynamic_cast<SkinElementMarker *>(child.data())) {
            // The order counts, as children is an array: instances come after the marker's own
            // children, the active one before the normal one.
            for (const bool active : { true, false }) {
                const QSharedPointer<SkinElement> templ =
                    child->findTargetElement(active ? marker->activeCloneId : marker->normalCloneId, false);
                // A template that is not found, builds no object or has no VrSkinCloneParent as
                // its base in the generator adds no node. The loop still goes on to the other
                // template.
                if (!templ || !VrSkinElement::buildsObject(templ.data()) ||
                    !dynamic_cast<VrSkinCloneParent *>(generator.findBase(templ)))
                    continue;
                const QPointF at = VrSkinElementMarker::templateOffset(*templ);
                const double io = o * double(templ->alpha);
                // This shown hides the parameter of the same name and holds for the instance only.
                // The template's own visible flag plays no part: the normal instance shows when
                // the marker does and the product of the alphas is above 0.
                const bool shown = !active && visible && io > 0;
                // The walk passes over elements with isCloneParent where they stand in the skin,
                // so their contents enter the tree here, once for each marker that refers to them.
                children.append(QJsonObject{ { QStringLiteral("id"), templ->id },
                                             { QStringLiteral("x"), cx + at.x() },
                                             { QStringLiteral("y"), cy + at.y() },
                                             { QStringLiteral("opacity"), io },
                                             { QStringLiteral("visible"), shown },
                                             { QStringLiteral("children"),
                                               expectedTree(generator, templ, cx + at.x(), cy + at.y(), io, shown) } });
            }
        }
        // append() stores a copy of the node, so its children have to be inserted before that.
        node.insert(QStringLiteral("children"), children);
        out.append(node);
    }
    return out;
}

// Writes the folder of one fixture and returns true only if both script and expectation were
// written. A null skin counts as a failure.
bool write(const QSharedPointer<Skin> &skin, const QDir &out, const QString &name)
{
    if (!skin)
        return false;
    const QString folder = out.filePath(name);
    VrSkin generator(skin, QStringLiteral("images"), false);
    // Has to come before the expectation: QSaveFile creates no folders, and the tree is then read
    // from the same generator that has produced the script.
    if (!writeSkinScript(generator, folder, QStringLiteral("vrskin.js")))
        return false;
    // QSaveFile collects the data in a temporary file and gives it the final name in commit(), so
    // a failure leaves no half-written expected.json behind.
    QSaveFile expected(QDir(folder).filePath(QStringLiteral("expected.json")));
    if (!expected.open(QIODevice::WriteOnly))
        return false;
    // The root gets no node. It stands at 0, 0 with opacity 1, and its children make up the
    // top-level array.
    expected.write(QJsonDocument(expectedTree(generator, skin->root, 0, 0, 1, true)).toJson());
    return expected.commit();
}

// Adds an element of type T below parent and places it by anchor and offset. The size is set only
// on kinds derived from SkinElementResizable; for others w and h are ignored without notice. The
// result points to the base class, so callers cast it to reach the members of T.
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
    // The effective opacity is 0.5 for outer and 0.5 x 0.8 = 0.4 for inner, and 0.4 is also what
    // an element of alpha 1 placed in inner has to show.
    auto outer = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("outer"), 400, 300, 0, 20, 30);
    outer->alpha = 0.5f;
    auto inner = sized<SkinElementContainer>(skin, outer, QStringLiteral("inner"), 200, 100, 4, 10, -5);
    inner->alpha = 0.8f;
    inner->permeable = false;
    auto corner = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("corner"), 100, 50, 8, 5, 5);
    // A scale together with a transform centre of its own is the case in which expectedTree's
    // scale offset matters.
    corner->scaleX = 0.5f;
    corner->center = 0;
    int n = 0;
    // Gives successive elements different anchors, offsets and sizes, so that a mix-up shows in
    // the positions. The size is set after n has grown: the first call gives anchor 0, offset 0, 0
    // and 31 x 21, the second anchor 1, offset 3, 2 and 32 x 22. At the tenth call the anchor
    // wraps to 0 while the offset goes on to 27, 18. A call added in between changes the values of
    // all later ones.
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
    // A buffer has no file name whose suffix could tell the format, so the format is named.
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
    // Added without place(), so these leave the counter, and with it the later elements, as they
    // are. Whether they become nodes is for the checks in expectedTree to decide; a child such as
    // the one under the seekbar shares its parent's fate.
    auto seek = addNew<SkinElementSeekbar>(skin, inner, QStringLiteral("seekbar"));
    addNew<SkinElementContainer>(skin, seek, QStringLiteral("under seekbar"));
    addNew<SkinElementPdf>(skin, inner, QStringLiteral("pdf"));
    addNew<SkinElementCode>(skin, inner, QStringLiteral("code"));
    auto area = addNew<SkinElementScrollarea>(skin, inner, QStringLiteral("scrollarea"));
    place(area);
    place(addNew<SkinElementContainer>(skin, area, QStringLiteral("in scrollarea")));
    auto cloner = addNew<SkinElementCloner>(skin, inner, QStringLiteral("cloner"));
    place(cloner);
    // Lies below a cloner, where expectedTree returns an empty list, so it must not appear as a
    // node.
    auto item = addNew<SkinElementContainer>(skin, cloner, QStringLiteral("clone item"));
    addSkinAction(item, ActionSourceClick, ActionTypeToggleAutorotate);
    // The walk skips hotspots, so neither this template nor the container in it is expected.
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("template"));
    addNew<SkinElementContainer>(skin, templ, QStringLiteral("in template"));
    auto part = addNew<SkinElementContainer>(skin, inner, QStringLiteral("clone template"));
    addNew<SkinElementContainer>(skin, part, QStringLiteral("in clone template"));
    markAsCloneTemplate(skin, part);

    // Two ways of being invisible: this one has its flag off and is expected with the opacity 0.5
    // of outer, while the one at alpha 0 keeps its flag and is expected with opacity 0. The child
    // below the hidden one checks that invisibility is inherited.
    auto hidden = sized<SkinElementContainer>(skin, outer, QStringLiteral("hidden"), 50, 50, 2, 0, 0);
    hidden->visible = false;
    addNew<SkinElementContainer>(skin, hidden, QStringLiteral("under hidden"));
    auto faded = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("faded"), 50, 50, 6, 0, 0);
    faded->alpha = 0;
    // Deactivated once after the entry: nothing above it is active.
    auto watcher = sized<SkinElementContainer>(skin, corner, QStringLiteral("watcher"), 20, 20, 4, 0, 0);
    // Each action source has a text of its own, so a logged address tells which event fired.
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
    // Each pass adds four elements, and the condition stops before a group that would exceed
    // count: 1000 gives 250 boxes, and 1003 would give no more. A count below 4 leaves the skin
    // empty.
    for (int i = 0; i + 3 < count; i += 4) {
        // Forty boxes make a row, and 160 is those 40 times the step of 4. For i = 164 the box has
        // index 41, so it stands in column 1 of row 1, at 20, 12.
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
    // One image to build; an empty split list means a single radius for all corners.
    struct Case
    {
        QString id;
        int radius;
        QList<int> split;
    };
    // Four zeros are still a list, so "split zero" turns the split on while the single radius
    // stays at 10. With an empty list instead, it would be the same case as "rounded".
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
        // The 250 x 50 pixels here and the 2.5 x 0.5 VR units written to the script below are the
        // same size at 100 pixels a unit; change them together.
        auto image = sized<SkinElementImage>(skin, skin->root, c.id, 250, 50, 4, 0, 0);
        auto *s = static_cast<SkinElementResizable *>(image.data());
        s->imageBorderRadius = c.radius;
        s->splitImageBorderRadius = !c.split.isEmpty();
        if (!c.split.isEmpty())
            s->imageBorderRadiusSplitValues = c.split;
        images << image;
    }
    // No script is written from this generator, so its elements have to be created explicitly
    // before jsElement can be asked for them. The skin is complete by then.
    VrSkin generator(skin, QStringLiteral("images"), false);
    generator.createSkinElements();
    QStringList lines{ QStringLiteral("window.geometryCases = [") };
    for (const QSharedPointer<SkinElement> &image : images) {
        auto *vr = static_cast<VrSkinElementResizable *>(generator.jsElement(image.data()));
        // A JSON document holds an array or an object but no bare string, so the id travels in an
        // array and loses the brackets again: ["plane"] becomes "plane", quotes included. This
        // also escapes quotes and line breaks in the hostile id.
        const QString id = QString::fromUtf8(QJsonDocument(QJsonArray{ image->id }).toJson(QJsonDocument::Compact));
        // Each case becomes a function, so its geometry is built only when the page calls make.
        // The generated code is set between the declarations and the return, and has to leave its
        // result in geometry.
        lines << QStringLiteral("{ id: %1, width: 2.5, height: 0.5, make: function() {").arg(id.mid(1, id.size() - 2))
              << QStringLiteral("\tvar geometry, width, height, roundedRectShape;")
              << srcIntend(vr->getImageGeometryCreateCode(), 1) << QStringLiteral("\treturn geometry;")
              << QStringLiteral("} },");
    }
    lines << QStringLiteral("];");
    const QString folder = out.filePath(QStringLiteral("geometry"));
    // A folder that exists already is no error. If it cannot be made, opening the file below fails
    // and the function returns false.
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
    // Adds an action whose text identifies it when it fires. The action is returned so that a
    // caller can complete it, as the variable event below does with its variable name.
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
    // The action finds its variable by name, so both the variable and the action take the same
    // oddName.
    log(body, ActionSourceVariableChanged, QStringLiteral("A var"))->actionVariableName = oddName;
    addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("B"));

    auto normal = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("normal"), 100, 50, 0, 0, 0);
    log(sized<SkinElementContainer>(skin, normal, QStringLiteral("in normal"), 10, 10, 0, 0, 0), ActionSourceActivate,
        QStringLiteral("normal child on"));
    // Keeps the template out of the tree as an ordinary child of the root; it is expected only as
    // an instance inside the markers.
    normal->isCloneParent = true;
    auto active = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("active"), 100, 50, 4, 0, 0);
    active->isCloneParent = true;
    // Both markers name the same two templates, so each template is instantiated more than once.
    // The ids set here have to match those of the elements created above.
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
        // One pass per data source. The item inside is what gets cloned, and its activate text
        // starts with the cloner's id, so a log entry shows which class it came from.
        auto cloner = addNew<SkinElementCloner>(skin, skin->root, QString::fromLatin1(id));
        static_cast<SkinElementCloner *>(cloner.data())->clonerSource = source;
        log(sized<SkinElementContainer>(skin, cloner, QString::fromLatin1(id) + QStringLiteral(" item"), 10, 10, 0, 0,
                                        0),
            ActionSourceActivate, QString::fromLatin1(id) + QStringLiteral(" item on"));
    }

    // One row per timer, covering both one-shot and toggling timers and three kinds of start. The
    // timeouts all differ, so a delay can be matched to its timer.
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
    // Each timer logs both ends of its active time, under its own id.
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

// One element per case of the kinds a viewer sees: rectangles, texts, images, buttons, SVG,
// external pictures and videos. Texts paint black on a clear canvas unless a case says otherwise,
// so that their ink shows where they drew.
QSharedPointer<Skin> kindsSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("kinds.zvsk");
    auto frame = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("frame"), 400, 300, 0, 0, 0);
    // Opacity and colour alpha are separate here: fill has the effective opacity 0.8 x 0.5 = 0.4,
    // while its colours bring alphas of 128 / 255, about 0.5, for the background and 204 / 255 =
    // 0.8 for the border.
    frame->alpha = 0.8f;
    auto fill = sized<SkinElementRectangle>(skin, frame, QStringLiteral("fill"), 200, 100, 0, 10, 10);
    fill->alpha = 0.5f;
    auto *rect = static_cast<SkinElementRectangle *>(fill.data());
    rect->backgroundColor = QColor(255, 128, 0, 128);
    rect->borderColor = QColor(0, 64, 255, 204);
    rect->m_borderWidth = 4;
    rect->borderRadius = 20;
    auto bare = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("bare"), 20, 20, 0, 300, 250);
    // With neither background nor border, this rectangle has nothing to paint.
    static_cast<SkinElementRectangle *>(bare.data())->backgroundEnabled = false;
    static_cast<SkinElementRectangle *>(bare.data())->m_borderWidth = 0;

    // Counts the texts created so far. Each stands only 2 pixels below the one before, so they
    // overlap, and a text has to be picked by its id and not by its place.
    int row = 0;
    const auto text = [&](const QString &id, const QString &content, float w, float h,
                          const std::function<void(SkinElementText &)> &configure = {}) {
        auto e = sized<SkinElementText>(skin, skin->root, id, w, h, 0, 0, 320 + 2 * row++);
        auto *t = static_cast<SkinElementText *>(e.data());
        t->text = content;
        t->textAlign = 0;
        t->textColor = QColor(0, 0, 0);
        t->backgroundEnabled = false;
        t->m_borderWidth = 0;
        // Runs after the defaults, so a case can override any of them. The check is needed because
        // calling an empty std::function throws.
        if (configure)
            configure(*t);
        return e;
    };
    const auto wrap = [](SkinElementText &t) { t.wordWrap = true; };
    text(QStringLiteral("wrap"), QStringLiteral("a b"), 16, 60, wrap);
    text(QStringLiteral("long"), QStringLiteral("Supercalifragilistic"), 40, 60, wrap);
    // This text and the next have the same content and box and differ only in word wrap, which
    // shows what the line feed does in either mode.
    text(QStringLiteral("feed"), QStringLiteral("one\ntwo"), 200, 60, wrap);
    text(QStringLiteral("feedflat"), QStringLiteral("one\ntwo"), 200, 60);
    text(QStringLiteral("spaces"), QStringLiteral("a  b"), 200, 30, wrap);
    text(QStringLiteral("markup"), QStringLiteral("<b>bold</b> &amp; <i>it</i><br>x"), 200, 30);
    // The loop value is both the alignment and the index of the name, so names and alignment
    // values have to stay in step: 0 is left, 3 is justify.
    for (int align = 0; align < 4; ++align) {
        static const char *const names[] = { "left", "centre", "right", "justify" };
        text(QString::fromLatin1(names[align]), QStringLiteral("Wig"), 200, 30, [align](SkinElementText &t) {
            t.textAlign = align;
            t.padding = 5;
        });
    }
    // Elision is tried with three alignments only, without justify. A padding of 2 on either side
    // leaves 76 of the 80 pixels for 26 letters.
    for (int align = 0; align < 3; ++align) {
        static const char *const names[] = { "elideleft", "elidecentre", "elideright" };
        text(QString::fromLatin1(names[align]), QStringLiteral("abcdefghijklmnopqrstuvwxyz"), 80, 30,
             [align](SkinElementText &t) {
                 t.textAlign = align;
                 t.elide = true;
                 t.padding = 2;
             });
    }
    text(QStringLiteral("tiny"), QStringLiteral("WWWW"), 12, 30, [](SkinElementText &t) { t.elide = true; });
    // Vertical alignment 1 is the middle and 2 the bottom; the box of 100 is tall enough for the
    // difference to show.
    text(QStringLiteral("middle"), QStringLiteral("Wig"), 100, 100, [](SkinElementText &t) { t.textAlignVert = 1; });
    text(QStringLiteral("bottom"), QStringLiteral("Wig"), 100, 100, [](SkinElementText &t) { t.textAlignVert = 2; });
    for (int align = 0; align < 3; ++align) {
        static const char *const names[] = { "autoleft", "autocentre", "autoright" };
        // The 20 x 10 given here is only a start size, as autoSize lets the element follow its
        // text. The alignment then matters for the direction in which it grows.
        auto e = text(QString::fromLatin1(names[align]), QStringLiteral("grow me wider"), 20, 10,
                      [align](SkinElementText &t) {
                          t.textAlign = align;
                          t.autoSize = true;
                          t.padding = 3;
                          t.m_borderWidth = 2;
                      });
        // One child in the left-aligned case is enough to see where children go when the parent
        // takes a new size.
        if (align == 0)
            sized<SkinElementContainer>(skin, e, QStringLiteral("autochild"), 4, 4, 0, 0, 0);
    }
    // The same 100 x 50 box is used twice with the scroll bar enabled, once with a single word and
    // once with sixteen, wrapped.
    text(QStringLiteral("scrollshort"), QStringLiteral("short"), 100, 50,
         [](SkinElementText &t) { t.scrollBar = true; });
    auto scroll = text(QStringLiteral("scrolllong"),
                       QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen "
                                      "fourteen fifteen sixteen"),
                       100, 50, [](SkinElementText &t) {
                           t.scrollBar = true;
                           t.wordWrap = true;
                           t.m_borderWidth = 1;
                       });
    // Replaces the position set by the helper and so takes this text out of the overlapping column
    // at x = 0.
    scroll->m_dx = 600;
    scroll->m_dy = 500;
    // Combines markup with a placeholder: $ap stands for the pan, so the text has to be drawn anew
    // as the view turns.
    text(QStringLiteral("live"), QStringLiteral("<b>$ap</b>"), 100, 30);
    // An expression that yields markup: 6 * 7 is computed first, so the text to show is "<i>6</i>
    // x 42".
    text(QStringLiteral("script"), QStringLiteral("javascript: '<i>6</i> x ' + (6 * 7)"), 100, 30);
    text(QStringLiteral("sample"), QStringLiteral("Rundivo <b>VR</b> text, wrapped and centred"), 240, 80,
         [](SkinElementText &t) {
             t.wordWrap = true;
             t.textAlign = 1;
             t.textAlignVert = 1;
             t.backgroundEnabled = true;
             t.backgroundColor = QColor(32, 48, 96);
             t.textColor = QColor(255, 220, 80);
             t.defaultFont = false;
             t.fontSize = 18;
             t.padding = 6;
         });

    // Pictures: one small enough to be inlined, one written as a file.
    const auto solid = [](int w, int h, const QColor &c) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(c);
        return image;
    };
    auto small = sized<SkinElementImage>(skin, skin->root, QStringLiteral("small"), 40, 30, 0, 420, 320);
    static_cast<SkinElementImage *>(small.data())->images.first()->setImage(solid(40, 30, Qt::red));
    auto large = sized<SkinElementImage>(skin, skin->root, QStringLiteral("large"), 120, 90, 0, 470, 320);
    // Noise hardly compresses, while the single colour of the small picture shrinks to almost
    // nothing. That puts the two on different sides of the size limit for inlining.
    static_cast<SkinElementImage *>(large.data())->images.first()->setImage(noiseImage(120, 90, 7));
    auto button = sized<SkinElementButton>(skin, skin->root, QStringLiteral("button"), 60, 40, 0, 600, 400);
    // One colour per button state, in the order of the images list, so a pixel tells which state
    // is drawn.
    const QColor states[] = { Qt::red, Qt::green, Qt::blue };
    for (int i = 0; i < 3; ++i)
        static_cast<SkinElementImage *>(button.data())->images[i]->setImage(solid(60, 40, states[i]));
    auto svg = sized<SkinElementSvg>(skin, skin->root, QStringLiteral("svg"), 60, 40, 0, 700, 400);
    const auto svgOf = [](const char *colour) {
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"40\">"
                              "<rect width=\"60\" height=\"40\" fill=\"%1\"/></svg>")
            .arg(QLatin1String(colour))
            .toUtf8();
    };
    // The normal and active pictures differ only in colour, so the fill shows which one is in use.
    static_cast<SkinElementSvg *>(svg.data())->normalSvg = svgOf("red");
    static_cast<SkinElementSvg *>(svg.data())->activeSvg = svgOf("blue");

    // External pictures: one fitted into its box, one whose picture the test holds back.
    const auto external = [&](const QString &id, const QString &url, float side, int dx,
                              SkinElementScaling scaling = ElementScalingMin, bool enlarge = false, int alignment = 0) {
        // The box is a square at the top edge, moved by dx only. Background and border are off, so
        // what is painted comes from the picture alone.
        auto e = sized<SkinElementExternal>(skin, skin->root, id, side, side, 0, dx, 0);
        auto *x = static_cast<SkinElementExternal *>(e.data());
        x->url = url;
        x->externalScaling = scaling;
        x->externalEnlarge = enlarge;
        x->externalAlignment = alignment;
        x->backgroundEnabled = false;
        x->m_borderWidth = 0;
        return e;
    };
    external(QStringLiteral("picture"), QStringLiteral("pics/wide.png"), 200, 420);
    // writeKinds puts no file at this path; it fills kinds/pics only.
    external(QStringLiteral("slow"), QStringLiteral("slow/pic.png"), 100, 650);
    // An address that follows the pan.
    external(QStringLiteral("follow"), QStringLiteral("pics/pan$ap.png"), 200, 650);
    // Every way of fitting a 400 x 200 picture into a 200 x 200 box, centred; a 100 x 50 one with
    // and without the limit to its own size; the bottom-right corner.
    const struct
    {
        const char *id;
        const char *picture;
        SkinElementScaling scaling;
        bool enlarge;
        int alignment;
    } fits[] = { { "fitmin", "wide", ElementScalingMin, false, 4 },
                 { "fitmax", "wide", ElementScalingMax, false, 4 },
                 { "fithorizontal", "wide", ElementScalingHorizontal, false, 4 },
                 { "fitvertical", "wide", ElementScalingVertical, false, 4 },
                 { "fitnone", "wide", ElementScalingNone, false, 4 },
                 { "fitfill", "wide", ElementScalingFill, false, 4 },
                 { "fitsmall", "small", ElementScalingMin, false, 4 },
                 { "fitsmalllimited", "small", ElementScalingMin, true, 4 },
                 { "fitcorner", "wide", ElementScalingMin, false, 8 } };
    // For the wide picture the factors are 200 / 400 = 0.5 across and 200 / 200 = 1 down: the
    // smaller gives 200 x 100, the larger 400 x 200, beyond the box. For the small one they are 2
    // and 4, so the smaller enlarges it to 200 x 100 unless its own size is the limit. The limited
    // case is the row with enlarge set to true. All boxes share one place, so they have to be told
    // apart by id.
    for (const auto &f : fits)
        external(QString::fromLatin1(f.id), QStringLiteral("pics/%1.png").arg(QLatin1String(f.picture)), 200, 800,
                 f.scaling, f.enlarge, f.alignment);

    // Videos: one that loads its clip at once, one hidden that only remembers it.
    auto clip = sized<SkinElementVideo>(skin, skin->root, QStringLiteral("clip"), 200, 200, 0, 420, 100);
    auto *v = static_cast<SkinElementVideo *>(clip.data());
    v->fileOrUrl = QStringLiteral("/anywhere/clip.webm");
    // Browsers hold back videos that would start with sound before the viewer has done anything; a
    // muted one is not affected.
    v->muted = true;
    auto hidden = sized<SkinElementVideo>(skin, skin->root, QStringLiteral("hiddenclip"), 100, 100, 0, 650, 100);
    static_cast<SkinElementVideo *>(hidden.data())->fileOrUrl = QStringLiteral("clip.webm");
    hidden->visible = false;
    return skin;
}

bool writeKinds(const QDir &out)
{
    // Comes first, and without a script no pictures are written.
    if (!write(kindsSkin(), out, QStringLiteral("kinds")))
        return false;
    const QString pics = out.filePath(QStringLiteral("kinds/pics"));
    QDir().mkpath(pics);
    QImage wide(400, 200, QImage::Format_ARGB32);
    wide.fill(Qt::darkCyan);
    QImage tall(100, 200, QImage::Format_ARGB32);
    tall.fill(Qt::darkMagenta);
    QImage small(100, 50, QImage::Format_ARGB32);
    small.fill(Qt::darkYellow);
    // Has the name of a PNG but plain text as content, so a page can load the file but not decode
    // it.
    QFile broken(QDir(pics).filePath(QStringLiteral("broken.png")));
    // The && chain stops at the first failure and makes the whole call fail. The two pan files are
    // copies of the wide and the tall picture, so the picture's shape reveals which address was
    // loaded.
    return wide.save(QDir(pics).filePath(QStringLiteral("wide.png"))) &&
           tall.save(QDir(pics).filePath(QStringLiteral("tall.png"))) &&
           small.save(QDir(pics).filePath(QStringLiteral("small.png"))) &&
           wide.save(QDir(pics).filePath(QStringLiteral("pan0.0.png"))) &&
           tall.save(QDir(pics).filePath(QStringLiteral("pan12.5.png"))) && broken.open(QIODevice::WriteOnly) &&
           broken.write("no picture here") > 0;
}

// Buttons whose click actions animate rectangles: one per timing function, a delayed one, two
// panels moved by one button, and two corners scaled about their transform centre.
QSharedPointer<Skin> motionSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("motion.zvsk");
    // Adds a click action to source that acts on the element named target. Calling it several
    // times with the same source gives one button several actions for a single click.
    const auto action = [](const QSharedPointer<SkinElement> &source, SkinElementActionType type, const QString &target,
                           const QString &value, int time, SkinElementTimingFunction timing, int delay) {
        auto a = addSkinAction(source, ActionSourceClick, type, target);
        a->actionValue = value;
        a->actionTransitionTime = time;
        a->actionTransitionTimingFunction = timing;
        a->actionTransitionDelay = delay;
    };
    auto fade = sized<SkinElementButton>(skin, skin->root, QStringLiteral("fade"), 10, 10, 0, 0, 0);
    // The loop value is cast to the timing function, so it relies on the values 0 to 5 being valid
    // ones. Only t1 waits first: it ends 200 + 800 = 1000 ms after the click, the others after
    // 800.
    for (int t = 0; t <= 5; ++t) {
        const QString id = QStringLiteral("t%1").arg(t);
        sized<SkinElementRectangle>(skin, skin->root, id, 20, 20, 0, 20 + t * 30, 20);
        action(fade, ActionTypeChangeAlpha, id, QStringLiteral("0.2"), 800, SkinElementTimingFunction(t),
               t == 1 ? 200 : 0);
    }
    auto move = sized<SkinElementButton>(skin, skin->root, QStringLiteral("move"), 10, 10, 0, 0, 20);
    sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("left"), 20, 20, 0, 20, 100);
    sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("right"), 20, 20, 0, 20, 140);
    // One click moves two panels over different distances, 10 and 50, in the same time, so each
    // needs a progress of its own.
    action(move, ActionTypeChangePosition, QStringLiteral("left"), QStringLiteral("10/0"), 300, TimingFunctionLinear,
           0);
    action(move, ActionTypeChangePosition, QStringLiteral("right"), QStringLiteral("50/0"), 300, TimingFunctionLinear,
           0);
    auto both = sized<SkinElementButton>(skin, skin->root, QStringLiteral("both"), 10, 10, 0, 0, 40);
    // Two transitions of different properties run on one element at once, and neither may stop the
    // other.
    action(both, ActionTypeChangeRotation, QStringLiteral("left"), QStringLiteral("90"), 300, TimingFunctionEase, 0);
    action(both, ActionTypeChangeAlpha, QStringLiteral("left"), QStringLiteral("0.5"), 300, TimingFunctionEase, 0);
    auto grow = sized<SkinElementButton>(skin, skin->root, QStringLiteral("grow"), 10, 10, 0, 0, 60);
    auto topLeft = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("tl"), 100, 60, 0, 300, 100);
    topLeft->center = 0;
    auto bottomRight = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("br"), 100, 60, 0, 450, 100);
    bottomRight->center = 8;
    // With the top left corner fixed, halving 100 x 60 to 50 x 30 moves the centre 25 to the left
    // and 15 up. With the bottom right corner fixed, 0.5 across and 2 down give 50 x 120 and move
    // it 25 to the right and 30 up.
    action(grow, ActionTypeChangeScale, QStringLiteral("tl"), QStringLiteral("0.5"), 400, TimingFunctionEaseOut, 0);
    action(grow, ActionTypeChangeScale, QStringLiteral("br"), QStringLiteral("0.5/2"), 400, TimingFunctionEaseIn, 0);
    auto instant = sized<SkinElementButton>(skin, skin->root, QStringLiteral("instant"), 10, 10, 0, 0, 80);
    // t2 is also a target of the fade button, so a click here during those 800 ms sets a value at
    // once while a transition is under way.
    action(instant, ActionTypeChangeAlpha, QStringLiteral("t2"), QStringLiteral("0.7"), 0, TimingFunctionEase, 0);

    // Groups at opacity 0, patterns over three objects of one id, clicks passed on, a timer's
    // period, sounds and media.
    auto group = sized<SkinElementContainer>(skin, skin->root, QStringLiteral("grp"), 50, 50, 0, 600, 300);
    // Only the opacity hides the group; its visible flag stays on. Showing and toggling therefore
    // start from an element that is visible by flag but not to the eye.
    group->alpha = 0;
    auto show = sized<SkinElementButton>(skin, skin->root, QStringLiteral("showgrp"), 10, 10, 0, 0, 100);
    action(show, ActionTypeShow, QStringLiteral("grp"), QString(), -1, TimingFunctionEase, 0);
    auto toggle = sized<SkinElementButton>(skin, skin->root, QStringLiteral("togglegrp"), 10, 10, 0, 0, 120);
    action(toggle, ActionTypeToggleVisible, QStringLiteral("grp"), QString(), -1, TimingFunctionEase, 0);
    for (int i = 0; i < 3; ++i)
        sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("dup"), 20, 20, 0, 100 + 30 * i, 400);
    auto hideAll = sized<SkinElementButton>(skin, skin->root, QStringLiteral("hidedup"), 10, 10, 0, 0, 140);
    // The target is a pattern, not a plain id, so one action has to reach all three rectangles.
    // This one uses the % form, the next a regular expression after #.
    action(hideAll, ActionTypeHide, QStringLiteral("%dup"), QString(), -1, TimingFunctionEase, 0);
    auto fadeAll = sized<SkinElementButton>(skin, skin->root, QStringLiteral("fadedup"), 10, 10, 0, 0, 160);
    action(fadeAll, ActionTypeToggleAlpha, QStringLiteral("#^du.*"), QStringLiteral("0.3"), 0, TimingFunctionEase, 0);
    auto relay = sized<SkinElementButton>(skin, skin->root, QStringLiteral("relay"), 10, 10, 0, 0, 180);
    // The two passed-on clicks differ: togglegrp has a click action that must run, while t0 is
    // given none of its own.
    action(relay, ActionTypeTriggerClick, QStringLiteral("togglegrp"), QString(), -1, TimingFunctionEase, 0);
    action(relay, ActionTypeTriggerClick, QStringLiteral("t0"), QString(), -1, TimingFunctionEase, 0);
    sized<SkinElementTimer>(skin, skin->root, QStringLiteral("tm"), 10, 10, 0, 700, 20);
    auto sound = sized<SkinElementButton>(skin, skin->root, QStringLiteral("sound"), 10, 10, 0, 0, 200);
    // The target is a timer, for which setting the text changes the period.
    action(sound, ActionTypeSetText, QStringLiteral("tm"), QStringLiteral("2"), -1, TimingFunctionEase, 0);
    // s1 and m1 are not ids of elements in this skin; these three actions are calls to the player.
    action(sound, ActionTypePlaySound, QStringLiteral("s1"), QStringLiteral("1"), -1, TimingFunctionEase, 0);
    action(sound, ActionTypeSeekSound, QStringLiteral("s1"), QStringLiteral("-5"), -1, TimingFunctionEase, 0);
    action(sound, ActionTypeMediaVisibility, QStringLiteral("m1"), QStringLiteral("1"), -1, TimingFunctionEase, 0);

    // Logic: opacity while the pointer is over, visibility at one node; a modifier on pan.
    auto hover = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("hov"), 100, 100, 0, 300, 300);
    auto nodeShown = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("atnode"), 20, 20, 0, 500, 20);
    // Starts hidden, so it can appear only through the logic block added below.
    nodeShown->visible = false;
    // Gives an element one logic block with one expression of one condition: when trigger matches
    // compare, property takes value. Block and expression are both given the property, and it has
    // to be the same for both.
    const auto logic = [](const QSharedPointer<SkinElement> &e, SkinElementLogicProperty property,
                          SkinElementLogicTrigger trigger, const QString &compare, const QString &value) {
        QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(e, property));
        QSharedPointer<SkinElementLogicExpression> x(new SkinElementLogicExpression(block.data(), property));
        x->newValue = value;
        QSharedPointer<SkinElementLogicCondition> c(new SkinElementLogicCondition);
        c->logicTrigger = trigger;
        c->compareValue = compare;
        x->conditions << c;
        block->expressions << x;
        // The expression was given a raw pointer to its block. Storing the block in the element
        // keeps that pointer valid after this function returns.
        e->logicBlocks << block;
    };
    logic(hover, LogicPropertyAlpha, LogicTriggerMouseOver, QStringLiteral("true"), QStringLiteral("0.3"));
    logic(nodeShown, LogicPropertyVisible, LogicTriggerNodeId, QStringLiteral("n2"), QStringLiteral("true"));
    auto compass = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("compass"), 20, 20, 0, 600, 20);
    QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(compass));
    modifier->source = ModifierSourcePan;
    modifier->type = ModifierTypeRotate;
    // An offset other than 0 makes the rotation differ from the plain pan angle, so a lost offset
    // would show.
    modifier->offset = 5;
    compass->modifiers << modifier;

    // Texts, an external picture and a video set by clicks; a video unloaded on hide.
    sized<SkinElementText>(skin, skin->root, QStringLiteral("txt"), 100, 20, 0, 100, 500);
    auto external = sized<SkinElementExternal>(skin, skin->root, QStringLiteral("ext"), 50, 50, 0, 220, 500);
    dynamic_cast<SkinElementExternal *>(external.data())->url = QStringLiteral("pics/b.png");
    auto video = sized<SkinElementVideo>(skin, skin->root, QStringLiteral("vid"), 80, 45, 0, 300, 500);
    dynamic_cast<SkinElementVideo *>(video.data())->fileOrUrl = QStringLiteral("clip.mp4");
    auto setText = sized<SkinElementButton>(skin, skin->root, QStringLiteral("settexts"), 10, 10, 0, 0, 220);
    // The same action type does three things, depending on its target: it changes the words of a
    // text, the address of a picture and the clip of a video. The new values differ from those set
    // above, so a change can be seen.
    action(setText, ActionTypeSetText, QStringLiteral("txt"), QStringLiteral("Hello"), -1, TimingFunctionEase, 0);
    action(setText, ActionTypeSetText, QStringLiteral("ext"), QStringLiteral("pics/a.png"), -1, TimingFunctionEase, 0);
    action(setText, ActionTypeSetText, QStringLiteral("vid"), QStringLiteral("other.mp4"), -1, TimingFunctionEase, 0);
    auto hideVideo = sized<SkinElementButton>(skin, skin->root, QStringLiteral("hidevid"), 10, 10, 0, 0, 240);
    action(hideVideo, ActionTypeHide, QStringLiteral("vid"), QString(), -1, TimingFunctionEase, 0);
    auto showVideo = sized<SkinElementButton>(skin, skin->root, QStringLiteral("showvid"), 10, 10, 0, 0, 260);
    action(showVideo, ActionTypeShow, QStringLiteral("vid"), QString(), -1, TimingFunctionEase, 0);

    // Set and toggled positions, angles and scales of one rectangle.
    sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("pose"), 40, 40, 0, 400, 200);
    // Continues the column of buttons, whose last one stands at 260. The modifier elements further
    // down go on counting with the same variable: six buttons take 280 to 380, so the first of
    // those elements stands at 400.
    int y = 280;
    const auto button = [&](const QString &id, SkinElementActionType type, const QString &value, int time) {
        auto b = sized<SkinElementButton>(skin, skin->root, id, 10, 10, 0, 0, y);
        y += 20;
        action(b, type, QStringLiteral("pose"), value, time, TimingFunctionLinear, 0);
    };
    // Each property has a pair: a set action with time -1 and a toggle with a transition of 100.
    // All act on the same rectangle, so the order of clicks determines the pose.
    button(QStringLiteral("setpos"), ActionTypeSetPosition, QStringLiteral("10/20"), -1);
    button(QStringLiteral("togglepos"), ActionTypeTogglePosition, QStringLiteral("30/40"), 100);
    button(QStringLiteral("setrot"), ActionTypeSetRotation, QStringLiteral("30"), -1);
    button(QStringLiteral("togglerot"), ActionTypeToggleRotation, QStringLiteral("60"), 100);
    button(QStringLiteral("setscale"), ActionTypeSetScale, QStringLiteral("2"), -1);
    button(QStringLiteral("togglescale"), ActionTypeToggleScale, QStringLiteral("0.5/1.5"), 100);

    // A position that follows a variable.
    auto *variable = new SkinVariable;
    // The name ties the variable to the conditions below, which refer to it by this text.
    variable->name = QStringLiteral("spot");
    skin->variables.append(variable);
    auto follow = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("follow"), 20, 20, 0, 500, 300);
    // The same, gliding there over 200 ms.
    auto glide = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("glide"), 20, 20, 0, 550, 300);
    for (const QSharedPointer<SkinElement> &e : { follow, glide }) {
        logic(e, LogicPropertyPosition, LogicTriggerVariable, QStringLiteral("1"), QStringLiteral("40/30"));
        // The logic helper has no parameter for a variable, so the name is added afterwards to the
        // only condition it has made. This must follow the call, as first() needs a list that is
        // not empty.
        e->logicBlocks.first()->expressions.first()->conditions.first()->variableName = QStringLiteral("spot");
    }
    // The transition is the only difference in logic between the two rectangles: when spot becomes
    // 1, follow jumps to 40/30 while glide takes 200 ms to get there.
    glide->logicBlocks.first()->transitionEnabled = true;
    glide->logicBlocks.first()->transitionTime = 200;

    // Modifiers on tilt and the field of view, on each kind of target.
    const auto modify = [&](const QString &id, SkinElementModifierSource source, SkinElementModifierType type,
                            float factor) {
        // Each call adds one rectangle with a single modifier, 30 below the last, so the effect of
        // one modifier can be measured without any other.
        auto e = sized<SkinElementRectangle>(skin, skin->root, id, 20, 20, 0, 700, y);
        y += 30;
        QSharedPointer<SkinElementModifier> m(new SkinElementModifier(e));
        m->source = source;
        m->type = type;
        m->factor = factor;
        e->modifiers << m;
    };
    modify(QStringLiteral("mtilt"), ModifierSourceTilt, ModifierTypeRotate, 1);
    modify(QStringLiteral("mscale"), ModifierSourceFov, ModifierTypeScale, 0.02f);
    modify(QStringLiteral("mscalex"), ModifierSourceTilt, ModifierTypeScaleX, 0.1f);
    modify(QStringLiteral("mscaley"), ModifierSourceFov, ModifierTypeScaleY, 0.01f);
    modify(QStringLiteral("mmovex"), ModifierSourceTilt, ModifierTypeMoveX, 2);
    modify(QStringLiteral("mmovey"), ModifierSourceFov, ModifierTypeMoveY, 1);
    return skin;
}

// 100 elements with a pan and a field-of-view modifier, 20 timers, and a button that fades all 100.
QSharedPointer<Skin> speedSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("speed.zvsk");
    for (int i = 0; i < 100; ++i) {
        // Fills a grid of 10 by 10 with a step of 40; i = 37 stands in column 7 of row 3, at 280,
        // 120. All share the id sp, so that one target pattern covers them.
        auto e = sized<SkinElementRectangle>(skin, skin->root, QStringLiteral("sp"), 20, 20, 0, (i % 10) * 40,
                                             (i / 10) * 40);
        // Two modifiers per element make 200 in all, and both depend on the view, so turning and
        // zooming each cause work for all 100 elements.
        for (const auto &[source, type] : { std::pair{ ModifierSourcePan, ModifierTypeRotate },
                                            std::pair{ ModifierSourceFov, ModifierTypeScale } }) {
            QSharedPointer<SkinElementModifier> m(new SkinElementModifier(e));
            m->source = source;
            m->type = type;
            m->factor = 0.01f;
            e->modifiers << m;
        }
    }
    for (int i = 0; i < 20; ++i)
        sized<SkinElementTimer>(skin, skin->root, QStringLiteral("timer%1").arg(i), 10, 10, 0, 500, i * 10);
    auto fade = sized<SkinElementButton>(skin, skin->root, QStringLiteral("fadeall"), 10, 10, 0, 700, 500);
    // Because of the shared id, a single click starts 100 transitions of 500 ms.
    auto a = addSkinAction(fade, ActionSourceClick, ActionTypeChangeAlpha, QStringLiteral("%sp"));
    a->actionValue = QStringLiteral("0.5");
    a->actionTransitionTime = 500;
    return skin;
}

} // namespace

// Exit codes are 0 when everything was written, 1 when something failed and 2 when the folder is
// missing from the command line.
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
    // value() returns an empty string when there is no third argument, so no length check is
    // needed. Any other word also falls through to the full set, which does not include kinds,
    // speed or motion.
    if (args.value(2) == QLatin1String("kinds"))
        return writeKinds(out) ? 0 : 1;
    if (args.value(2) == QLatin1String("speed"))
        return write(speedSkin(), out, QStringLiteral("speed")) ? 0 : 1;
    if (args.value(2) == QLatin1String("motion"))
        return write(motionSkin(), out, QStringLiteral("motion")) ? 0 : 1;
    bool ok = write(nestedSkin(), out, QStringLiteral("nested"));
    // The write stands to the left of && so that it runs even after an earlier failure. Swapped,
    // the first failure would keep the remaining fixtures from being written.
    ok = write(basicSkin(), out, QStringLiteral("basic")) && ok;
    ok = write(hostileSkin(), out, QStringLiteral("hostile")) && ok;
    // The seed is part of the folder name, random1 to random12, so a failing folder tells which
    // skin to build again.
    for (quint32 seed = 1; seed <= 12; ++seed)
        ok = write(randomSkin(seed, 120), out, QStringLiteral("random%1").arg(seed)) && ok;
    // 1000 elements: 250 boxes with three children each, in six full rows and a seventh of ten.
    ok = write(bigSkin(1000), out, QStringLiteral("big")) && ok;
    ok = write(instancesSkin(), out, QStringLiteral("instances")) && ok;
    ok = writeGeometries(out) && ok;
    return ok ? 0 : 1;
}
