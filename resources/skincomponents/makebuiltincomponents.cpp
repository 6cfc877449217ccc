// Writes the built-in component family "Venis" at build time: a few skin
// components of our own, made through the skin writer with previews drawn
// here, our own Lottie animations and the family's description.
#include "config/zvconfigmaps.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "toolbox/package/componentpackage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// The skins and their painted previews share these colours, so a change here keeps the two alike.
const QColor ink(0x24, 0x2a, 0x33);
const QColor accent(0x2f, 0x80, 0xd1);
const QColor paper(0xf4, 0xf6, 0xf8);

using ElementPtr = QSharedPointer<SkinElement>;

// Creates an element of type T and hangs it on the parent, which may be the skin's root or another
// element. Callers give x and y relative to that parent: a back plate at 0, 0 covers its bar from
// the corner.
template <typename T>
QSharedPointer<T> add(const QSharedPointer<Skin> &skin, const ElementPtr &parent, const QString &id, float x, float y,
                      float w, float h)
{
    QSharedPointer<T> element(new T(skin));
    // The constructor cannot know the shared pointer that will own the object, so the link to
    // itself is set here, before the element joins the tree.
    element->self = element;
    element->id = id;
    element->m_dx = x; // offsets from the top-left anchor
    element->m_dy = y;
    element->width = w;
    element->height = h;
    parent->addElement(element);
    return element;
}

// Builds on add() and returns the text element, so that callers can still set alignment, font
// size, wrapping or a radius.
QSharedPointer<SkinElementText> addText(const QSharedPointer<Skin> &skin, const ElementPtr &parent, const QString &id,
                                        const QString &text, float x, float y, float w, float h, QColor colour,
                                        QColor background)
{
    auto t = add<SkinElementText>(skin, parent, id, x, y, w, h);
    t->text = text;
    t->textColor = colour;
    t->backgroundColor = background;
    // Qt::transparent has alpha 0 and switches the background off; the hotspot label's alpha of
    // 200 switches it on.
    t->backgroundEnabled = background.alpha() > 0;
    t->m_borderWidth = 0;
    return t;
}

// Binds the action to a click. It appends, so calling it again for the same element adds a further
// action.
void addAction(const ElementPtr &element, SkinElementActionType type)
{
    QSharedPointer<SkinElementAction> action(new SkinElementAction(element));
    action->actionSource = ActionSourceClick;
    action->actionType = type;
    element->actions.append(action);
}

// Gives back an empty skin of the given window size, with its link to itself set; callers hang
// their elements on its root straight away.
QSharedPointer<Skin> newSkin(int width, int height)
{
    QSharedPointer<Skin> skin(new Skin());
    skin->selfRef = skin;
    skin->clear();
    skin->setWindowSize(width, height);
    return skin;
}

QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised, so without this fill the area around the drawing
    // would hold random data.
    image.fill(Qt::transparent);
    return image;
}

// What main() needs for one package: the title also yields the file name, the description goes
// into the info XML, and the skin is saved as XML beside the preview.
struct Component
{
    QString title;
    QString description;
    QSharedPointer<Skin> skin;
    QImage preview;
};

// The click action sits on the frame, not on the label, and the preview is painted separately, so
// a change to the skin's look has to be repeated in the drawing below.
Component button()
{
    auto skin = newSkin(200, 80);
    auto frame = add<SkinElementRectangle>(skin, skin->root, "venis_button", 10, 10, 120, 40);
    frame->backgroundColor = accent;
    frame->borderRadius = 8;
    frame->m_borderWidth = 0;
    frame->handCursor = true;
    addAction(frame, ActionTypeToggleAutorotate);
    // The label spans the frame's full width, and 10 above plus 20 of height leaves 10 below in
    // the 40 high frame.
    addText(skin, frame, "venis_button_label", "Play", 0, 10, 120, 20, Qt::white, Qt::transparent)->textAlign = 1;

    QImage image = canvas(240, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(accent);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(30, 50, 180, 60), 14, 14);
    p.setBrush(Qt::white);
    // The triangle runs from y 64 to 96 around the plate's middle line, 50 + 60 / 2 = 80.
    p.drawPolygon(QPolygonF({ QPointF(108, 64), QPointF(108, 96), QPointF(136, 80) }));
    // The painter is still active on the image here, so QImage's copy constructor makes a deep
    // copy instead of sharing the pixels.
    return { "Button", "A rounded button that starts and stops the rotation.", skin, image };
}

// The container groups a back plate and two text elements that act as buttons, each with its own
// click action, so the bar moves as one piece.
Component zoomBar()
{
    auto skin = newSkin(240, 80);
    auto bar = add<SkinElementContainer>(skin, skin->root, "venis_zoombar", 10, 10, 100, 36);
    auto back = add<SkinElementRectangle>(skin, bar, "venis_zoombar_back", 0, 0, 100, 36);
    back->backgroundColor = QColor(ink.red(), ink.green(), ink.blue(), 200);
    // Half of the height of 36, which makes the ends of the bar fully round.
    back->borderRadius = 18;
    back->m_borderWidth = 0;
    // U+2212 is the real minus sign, not the hyphen. The two buttons lie evenly in the 100 wide
    // bar: 8 to 44 and 56 to 92, with 8 left on either side.
    auto out =
        addText(skin, bar, "venis_zoom_out", QString::fromUtf8("\u2212"), 8, 4, 36, 28, Qt::white, Qt::transparent);
    out->handCursor = true;
    addAction(out, ActionTypeZoomOut);
    auto in = addText(skin, bar, "venis_zoom_in", "+", 56, 4, 36, 28, Qt::white, Qt::transparent);
    in->handCursor = true;
    addAction(in, ActionTypeZoomIn);

    QImage image = canvas(240, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(40, 55, 160, 50), 25, 25);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    // The first line is the minus; the next two cross at 158, 80 to form the plus. Both signs are
    // 28 wide and mirror each other around the middle of the picture, x 120.
    p.drawLine(QPointF(68, 80), QPointF(96, 80));
    p.drawLine(QPointF(144, 80), QPointF(172, 80));
    p.drawLine(QPointF(158, 66), QPointF(158, 94));
    return { "Zoom Bar", "Two buttons that zoom the view in and out.", skin, image };
}

// Title and body share a margin of 12 on both sides (12 + 236 + 12 = 260). The title ends at y 34
// and the body fills 40 to 136 of the 150 high panel.
Component infoPanel()
{
    auto skin = newSkin(320, 200);
    auto panel = add<SkinElementRectangle>(skin, skin->root, "venis_info", 10, 10, 260, 150);
    panel->backgroundColor = paper;
    panel->borderColor = QColor(0xd0, 0xd5, 0xdb);
    panel->borderRadius = 6;
    auto title = addText(skin, panel, "venis_info_title", "Title", 12, 10, 236, 24, ink, Qt::transparent);
    title->fontSize = 18;
    auto body = addText(skin, panel, "venis_info_text", "Describe the object here.", 12, 40, 236, 96,
                        QColor(0x55, 0x5d, 0x66), Qt::transparent);
    // The body has room for several lines, so longer text wraps at 236 instead of running on in
    // one line.
    body->wordWrap = true;

    QImage image = canvas(240, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(paper);
    p.setPen(QPen(QColor(0xd0, 0xd5, 0xdb), 2));
    p.drawRoundedRect(QRectF(20, 20, 200, 120), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(36, 36, 110, 14), 4, 4);
    p.setBrush(QColor(0xa0, 0xa8, 0xb0));
    // Four bars at y 64, 80, 96 and 112 stand for the body text; the last is 100 wide instead of
    // 168, like the end of a paragraph.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(36, 64 + i * 16, i == 3 ? 100 : 168, 8), 3, 3);
    return { "Info Panel", "A panel with a title and a text.", skin, image };
}

// The 32 x 32 container holds the marker; the label starts at x 36, outside that square, and
// reaches to 156, so the container's size describes the marker alone.
Component hotspotTemplate()
{
    auto skin = newSkin(200, 120);
    auto spot = add<SkinElementContainer>(skin, skin->root, "venis_hotspot", 0, 0, 32, 32);
    auto dot = add<SkinElementRectangle>(skin, spot, "venis_hotspot_dot", 4, 4, 24, 24);
    dot->backgroundColor = accent;
    dot->borderColor = Qt::white;
    dot->m_borderWidth = 3;
    // Half of the dot's side of 24, which turns the rectangle into a circle.
    dot->borderRadius = 12;
    auto label = addText(skin, spot, "venis_hotspot_label", "Hotspot", 36, 4, 120, 24, Qt::white,
                         QColor(ink.red(), ink.green(), ink.blue(), 200));
    label->borderRadius = 4;

    QImage image = canvas(240, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(accent);
    p.setPen(QPen(Qt::white, 5));
    // This overload takes the centre and two radii, so the dot is 44 wide and shares its middle
    // line, y 80, with the label.
    p.drawEllipse(QPointF(70, 80), 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(104, 64, 110, 32), 6, 6);
    return { "Hotspot Template", "A marker with a label, for hotspots.", skin, image };
}

// A small Lottie animation: one shape layer whose ellipse or rectangle is
// scaled or turned; colour is either an RGBA array or an exposed-colour reference.
QByteArray lottie(const QString &name, const QString &shape, const QString &colour, const QString &transform)
{
    // The layer runs 60 frames at 30 per second, so one round takes 2 seconds. The arguments go in
    // as raw JSON: a colour given as a string must bring its own quotes, and the transform must
    // supply both "s" and "r" without a trailing comma. One arg() call with all four replaces them
    // in a single pass, so a percent sign inside an argument is not expanded again.
    return QStringLiteral(
               R"({"v":"5.7.4","fr":30,"ip":0,"op":60,"w":200,"h":200,"nm":"%1","ddd":0,"assets":[],)"
               R"("layers":[{"ddd":0,"ind":1,"ty":4,"nm":"%1","sr":1,"ks":{"o":{"a":0,"k":100},%4,)"
               R"("p":{"a":0,"k":[100,100,0]},"a":{"a":0,"k":[0,0,0]}},"ao":0,"shapes":[{"ty":"gr","it":[%2,)"
               R"({"ty":"fl","c":{"a":0,"k":%3},"o":{"a":0,"k":100},"r":1,"nm":"Fill"},)"
               R"({"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},)"
               R"("r":{"a":0,"k":0},"o":{"a":0,"k":100},"sk":{"a":0,"k":0},"sa":{"a":0,"k":0}}],"nm":"Group"}],)"
               R"("ip":0,"op":60,"st":0,"bm":0}]})")
        .arg(name, shape, colour, transform)
        .toUtf8();
}

// Replaces an existing file. flush() is part of the result because write() may only fill the
// buffer, and an error such as a full disk would otherwise show up in the destructor, where nobody
// sees it.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

} // namespace

// Exit codes: 0 when everything was written, 1 when the folder or a file failed, 2 for wrong
// usage.
int main(int argc, char **argv)
{
    // Pictures and fonts need a GUI application, and the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rundivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4"));
    // Checked after the application object is built, since that removes the options Qt handles
    // itself from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: makebuiltincomponents <family folder>\n");
        return 2;
    }
    initConfigMaps();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath() also succeeds when the folder already exists, so the tool can run again into the
    // same place.
    if (!QDir().mkpath(out.path()))
        return 1;

    // The list is complete before the loop starts, so all four components are built before the
    // first package is written.
    for (const Component &c : { button(), zoomBar(), infoPanel(), hotspotTemplate() }) {
        const QString path = out.filePath(componentPackageFileName(out, c.title));
        QByteArray info = newComponentInfo(c.title, QStringLiteral("Zevrin Software"));
        QDomDocument doc;
        // The fresh info is parsed, given a description and tags, and turned back into text with
        // an indent of 2.
        parseComponentXml(info, &doc);
        writeUpdateInfoItem(doc, QStringLiteral("description"), c.description);
        writeUpdateInfoItem(doc, QStringLiteral("tags"), QStringLiteral("venis"));
        info = doc.toByteArray(2);
        // Zero means success. The first failure ends the tool, and packages written before it stay
        // in the folder.
        if (writeNewComponentPackage(path, c.skin->xmlString(nullptr), c.preview, info) != 0) {
            std::fprintf(stderr, "makebuiltincomponents: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    // Both shapes are centred on 0, 0, which is also the layer's anchor, so they scale and turn
    // around their own middle; the layer then puts that point at 100, 100, the centre of the 200 x
    // 200 canvas.
    const QString ellipse = QStringLiteral(R"({"ty":"el","p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[80,80]},"nm":"Dot"})");
    const QString square =
        QStringLiteral(R"({"ty":"rc","p":{"a":0,"k":[0,0]},"s":{"a":0,"k":[70,70]},"r":{"a":0,"k":12},"nm":"Box"})");
    // Scale goes 60, 120, 60 percent at frames 0, 30 and 60. Equal ends let it loop without a
    // jump, and the 80 wide dot grows to 96 at most, well inside the canvas.
    const QString pulse = QStringLiteral(
        R"("s":{"a":1,"k":[{"t":0,"s":[60,60,100],"i":{"x":[0.5],"y":[1]},"o":{"x":[0.5],"y":[0]}},)"
        R"({"t":30,"s":[120,120,100],"i":{"x":[0.5],"y":[1]},"o":{"x":[0.5],"y":[0]}},{"t":60,"s":[60,60,100]}]},)"
        R"("r":{"a":0,"k":0})");
    // One full turn in 60 frames, with the scale held at 100; 360 degrees looks like 0, so the
    // loop has no visible seam.
    const QString spin =
        QStringLiteral(R"("s":{"a":0,"k":[100,100,100]},"r":{"a":1,"k":[{"t":0,"s":[0],"i":{"x":[0.5],"y":[1]},)"
                       R"("o":{"x":[0.5],"y":[0]}},{"t":60,"s":[360]}]})");
    // The accent colour as fractions of 255: 47 / 255 = 0.184, 128 / 255 = 0.502, 209 / 255 =
    // 0.82.
    const QString blue = QStringLiteral("[0.184,0.502,0.82,1]");
    // The chain stops at the first file that fails, and the files after it are not tried. The
    // accent variants differ from the plain ones only in name and colour.
    const bool written =
        writeFile(out.filePath("pulse.json"), lottie("Pulse", ellipse, blue, pulse)) &&
        writeFile(out.filePath("spinner.json"), lottie("Spinner", square, blue, spin)) &&
        writeFile(out.filePath("pulse_accent.json"),
                  lottie("Pulse Accent", ellipse, QStringLiteral(R"("{<zvColor['Accent']>}")"), pulse)) &&
        writeFile(out.filePath("spinner_accent.json"),
                  lottie("Spinner Accent", square, QStringLiteral(R"("{<zvColor['Accent']>}")"), spin)) &&
        writeFile(out.filePath("info.json"),
                  R"({"description": "Venis: components and animations made for Rundivo. The animations named )"
                  R"(\"accent\" take the skin's exposed colour \"Accent\"."})");
    return written ? 0 : 1;
}
