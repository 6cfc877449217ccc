/*
 * Writes the script lines that load a picture from the element's address and show it on a child
 * mesh of the rectangle's object. The creation lines build a placeholder mesh of the whole box and
 * define userData.zvSetUrl, which starts a load. When the picture arrives, the load callback swaps
 * the material and calls userData.zvUpdatePosition, where the fitting lines choose a size and
 * rebuild the geometry. The geometry lines serve both moments and read currentWidth and
 * currentHeight in the script, so these have to be set before them.
 */
#include "vrskinelements/vrskinelementexternal.h"

#include "skin/elements/skinelementexternal.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skintext.h"
#include "text/zvtexttools.h"

VrSkinElementExternal::~VrSkinElementExternal() = default;

// Returns no lines and does not call the base class's version; the creation lines already start
// the first load.
QStringList VrSkinElementExternal::getLateInitCode() { return {}; }

// The fitting lines become the body of userData.zvUpdatePosition, which the load callback calls
// when a picture arrives; the VR canvas never changes size, so no player event runs them.
void VrSkinElementExternal::getEvents()
{
    VrSkinElementRectangle::getEvents();
    // fittingLines() uses the cast element without testing it, so this test has to come before the
    // call.
    if (dynamic_cast<const SkinElementExternal *>(element.data()))
        onUpdateSize(fittingLines());
}

// The size is divided by 100 in the script, not here, because the fitted size is known only once a
// picture has loaded. 100 pixels are one VR unit, so 300 x 150 pixels give a plane of 3 x 1.5.
QStringList VrSkinElementExternal::getExtImageGeometryCreateCode()
{
    const auto *e = dynamic_cast<const SkinElementResizable *>(element.data());
    if (!e)
        return {};
    int radii[4];
    bool rounded = false;
    for (int i = 0; i < 4; ++i) {
        // Negative radii become sharp corners, and a split value that is missing counts as 0. One
        // radius above zero is enough to choose the rounded shape.
        radii[i] = qMax(0, e->splitImageBorderRadius ? e->imageBorderRadiusSplitValues.value(i) : e->imageBorderRadius);
        rounded = rounded || radii[i] > 0;
    }
    const QString id = encodeJson(e->id);
    if (!rounded)
        return { QStringLiteral("img.geometry = new THREE.PlaneBufferGeometry(currentWidth / 100.0, currentHeight / "
                                "100.0, 5, 5 );"),
                 QStringLiteral("img.geometry.name = '") + id + QStringLiteral("_imgGeometry';") };
    // The rounded shape's call gets only the radii, so its lines take the size from the script
    // variables width and height. They leave their result in geometry, which is then handed to
    // img.
    QStringList lines{ QStringLiteral("width = currentWidth / 100.0;"),
                       QStringLiteral("height = currentHeight / 100.0;") };
    lines << getRoundedRectGeometryCreateCodeInternal(float(radii[0]) / 100, float(radii[1]) / 100,
                                                      float(radii[2]) / 100, float(radii[3]) / 100);
    lines << QStringLiteral("img.geometry = geometry;");
    return lines;
}

// Returns the statement that sets extUrl, and through events, when it is not null, the player
// events on which the address's placeholders depend.
QString VrSkinElementExternal::urlLine(QList<PlayerEvent> *events)
{
    const auto *e = dynamic_cast<const SkinElementExternal *>(element.data());
    // The address goes in as a quoted and escaped script string, so the evaluated text can stand
    // as an expression right after the equals sign.
    SkinText text(QLatin1Char('"') + encodeJson(e->url) + QLatin1Char('"'));
    if (scope) {
        evaluateInEnclosingScopes(&text);
        scope->evaluationString(&text);
    }
    if (events)
        *events = text.events;
    // A colon anywhere or a leading slash makes the address absolute: "/pics/a.png" is used as it
    // is, while "pics/a.png" gets basePath in front. The choice is made here on the address as
    // written, not in the script on the evaluated one.
    const bool absolute = e->url.contains(QLatin1Char(':')) || e->url.startsWith(QLatin1Char('/'));
    return (absolute ? QStringLiteral("var extUrl=") : QStringLiteral("var extUrl=basePath + ")) + text.evaluation +
           QLatin1Char(';');
}

// The lines start from the box size in userData, pick currentWidth and currentHeight by the
// scaling mode, build a new geometry of that size and shift it to the alignment. The element must
// be an external one, which getEvents() checks.
QStringList VrSkinElementExternal::fittingLines()
{
    const auto *e = dynamic_cast<const SkinElementExternal *>(element.data());
    const QString u = objectName() + QStringLiteral(".userData");
    QStringList lines{ QStringLiteral("var parentWidth = %1.clientWidth;").arg(u),
                       QStringLiteral("var parentHeight = %1.clientHeight;").arg(u),
                       QStringLiteral("var imgWidth = img.material.map.image.naturalWidth;"),
                       QStringLiteral("var imgHeight = img.material.map.image.naturalHeight;"),
                       QStringLiteral("var aspectRatioDiv = parentWidth / parentHeight;"),
                       QStringLiteral("var aspectRatioImg = imgWidth / imgHeight;") };
    // With this flag a picture smaller than the box is not blown up: a 100 x 50 picture in a 400 x
    // 300 box lowers the limits to 100 and 50. Each side is limited by itself, and aspectRatioDiv
    // keeps the ratio of the full box.
    if (e->externalEnlarge)
        lines << QStringLiteral("if (imgWidth < parentWidth) parentWidth = imgWidth;")
              << QStringLiteral("if (imgHeight < parentHeight) parentHeight = imgHeight;");
    // three.js does not free a geometry's buffers when the mesh gets another one, so the old
    // geometry is disposed before it is replaced.
    lines << QStringLiteral("var currentWidth, currentHeight;") << QStringLiteral("img.geometry.dispose();");
    const QStringList geometry = getExtImageGeometryCreateCode();
    const QStringList byWidth{ QStringLiteral("currentWidth = parentWidth;"),
                               QStringLiteral("currentHeight = parentWidth / aspectRatioImg;") };
    const QStringList byHeight{ QStringLiteral("currentHeight = parentHeight;"),
                                QStringLiteral("currentWidth = parentHeight * aspectRatioImg;") };
    // The first list is for a box that is wider in proportion than the picture, the second for all
    // other boxes. The geometry lines are repeated in both branches, after the size they depend
    // on.
    const auto branches = [&](const QStringList &wider, const QStringList &narrower) {
        QStringList out{ QStringLiteral("if (aspectRatioDiv > aspectRatioImg) {") };
        for (const QString &line : wider + geometry)
            out << QLatin1Char('\t') + line;
        out << QStringLiteral("} else {");
        for (const QString &line : narrower + geometry)
            out << QLatin1Char('\t') + line;
        out << QStringLiteral("};");
        return out;
    };
    switch (int(e->externalScaling)) {
    // The whole picture stays visible: a 100 x 100 picture in a 400 x 200 box takes the box height
    // and becomes 200 x 200.
    case 1: lines << branches(byHeight, byWidth); break;
    // The picture covers the whole box: the same 100 x 100 picture takes the width of the 400 x
    // 200 box, becomes 400 x 400 and reaches past it at the top and bottom.
    case 2: lines << branches(byWidth, byHeight); break;
    case 3: lines << byWidth << geometry; break;
    case 4: lines << byHeight << geometry; break;
    // Fill: the whole box, whatever the picture's ratio.
    case 5:
        lines << QStringLiteral("currentWidth = parentWidth;") << QStringLiteral("currentHeight = parentHeight;")
              << geometry;
        break;
    // Any other mode keeps the picture's natural size, whatever the size of the box.
    default:
        lines << QStringLiteral("currentWidth = imgWidth;") << QStringLiteral("currentHeight = imgHeight;") << geometry;
        break;
    }
    const QString n = objectName();
    // The alignment counts row by row through a 3 x 3 grid from the top left: 5 is column 2 and
    // row 1, so right and middle, and 4 needs no shift.
    const int column = e->externalAlignment % 3;
    const int row = e->externalAlignment / 3;
    // The new geometry is centred, so it moves by half the free space; 200 stands for that half
    // and for 100 pixels per unit. A 200 pixel picture at the left of a 400 pixel box moves by -1.
    // Shifting the geometry and not the mesh keeps repeated fittings from adding up.
    if (column == 0)
        lines << QStringLiteral("img.geometry.translate(-(%1.userData.clientWidth - currentWidth) / 200.0, 0.0, 0.0);")
                     .arg(n);
    else if (column == 2)
        lines << QStringLiteral("img.geometry.translate((%1.userData.clientWidth - currentWidth) / 200.0, 0.0, 0.0);")
                     .arg(n);
    // The y axis points up, so the bottom row moves down by a negative amount. The last branch
    // takes the top row and any value outside the grid.
    if (row == 2)
        lines << QStringLiteral(
                     "img.geometry.translate(0.0, -(%1.userData.clientHeight - currentHeight) / 200.0, 0.0);")
                     .arg(n);
    else if (row != 1)
        lines << QStringLiteral("img.geometry.translate(0.0, (%1.userData.clientHeight - currentHeight) / 200.0, 0.0);")
                     .arg(n);
    // Nothing to fit before a picture has arrived; other size lines may follow in the same function.
    QStringList guarded{ QStringLiteral("var img = %1.zvSubElement;").arg(u),
                         QStringLiteral("if (img && img.material.map && img.material.map.image) {") };
    for (const QString &line : std::as_const(lines))
        guarded << QLatin1Char('\t') + line;
    guarded << QStringLiteral("}");
    return guarded;
}

QStringList VrSkinElementExternal::getInitCreateCode()
{
    const auto *e = dynamic_cast<const SkinElementExternal *>(element.data());
    if (!e)
        return {};
    const QString n = objectName();
    const QString id = encodeJson(e->id);
    QStringList lines = VrSkinElementRectangle::getInitCreateCode();
    // No picture has been measured yet, so the first geometry fills the whole box. The plain
    // object img stands in for the mesh, which does not exist yet, so that the shared geometry
    // lines can write to img.geometry.
    lines << QStringLiteral("currentWidth = ") + g6(double(e->w())) + QLatin1Char(';')
          << QStringLiteral("currentHeight = ") + g6(double(e->h())) + QLatin1Char(';')
          << QStringLiteral("var img = {};") << getExtImageGeometryCreateCode()
          << QStringLiteral("loader = new THREE.TextureLoader();")
          // Loads may answer out of order: a picture whose address has been replaced since it was
          // asked for is dropped. A failed address is forgotten, so the listeners try it again.
          << QStringLiteral("el.userData.zvSetUrl = function(extUrl) {")
          << QStringLiteral("\t%1.userData.zvRequestedUrl = extUrl;").arg(n) << QStringLiteral("\tloader.load(extUrl,")
          << QStringLiteral("\t\tfunction (texture) {")
          << QStringLiteral("\t\tif (extUrl != %1.userData.zvRequestedUrl) return;").arg(n)
          << QStringLiteral("\t\tvar loadedMaterial = new THREE.MeshBasicMaterial( {map: texture, side: "
                            "THREE.DoubleSide, transparent: true} );")
          << QStringLiteral("\t\tloadedMaterial.name = '") + id + QStringLiteral("_subElementMaterial';")
          // The replaced picture would stay in graphics memory for as long as the page lives.
          << QStringLiteral("\t\tvar replacedMaterial = %1.userData.zvSubElement.material;").arg(n)
          << QStringLiteral("\t\t%1.userData.zvSubElement.material = loadedMaterial;").arg(n)
          << QStringLiteral("\t\tif (replacedMaterial.map) replacedMaterial.map.dispose();")
          << QStringLiteral("\t\treplacedMaterial.dispose();")
          << QStringLiteral("\t\t%1.userData.zvUpdatePosition();").arg(n)
          << QStringLiteral("\t\t%1.userData.zvText = extUrl;").arg(n)
          << QStringLiteral("\t\t%1.userData.setOpacity(%1.userData.opacity);").arg(n)
          << QStringLiteral("\t}, undefined, function () {")
          << QStringLiteral(
                 "\t\tif (extUrl == %1.userData.zvRequestedUrl) %1.userData.zvRequestedUrl = %1.userData.zvText;")
                 .arg(n)
          << QStringLiteral("\t});") << QStringLiteral("};");
    // Listeners of the address's placeholders load the new address when it changed.
    QList<PlayerEvent> events;
    // Must run before the listeners are built, as it fills the events they are made for.
    const QString url = urlLine(&events);
    const QStringList listeners = placeholderListeners(events, QStringLiteral("%1"));
    for (const QString &line : listeners) {
        // The body line of each listener is swapped for two lines: one evaluates the address
        // again, the other loads it only if it differs from the last one requested. The address
        // line is inserted whole and not through arg(), so a percent escape such as %20 in it
        // stays intact.
        if (line == QLatin1String("\t%1")) {
            lines << QLatin1Char('\t') + url
                  << QStringLiteral("\tif (extUrl != %1.userData.zvRequestedUrl) %1.userData.zvSetUrl(extUrl);").arg(n);
        } else {
            lines << line;
        }
    }
    // zvSetUrl only starts the load, and its callback runs after this script has finished. By then
    // the sub-element and the client size set below exist, which the callback and the fitting
    // lines need. The placeholder material has no map, so the fitting lines skip it.
    lines << url << QStringLiteral("el.userData.zvSetUrl(extUrl);")
          << QStringLiteral("material = new THREE.MeshBasicMaterial( {color: 0xffffff, side: THREE.DoubleSide, "
                            "transparent: true } );")
          << QStringLiteral("material.name = '") + id + QStringLiteral("_subElementMaterial';")
          << QStringLiteral("el.userData.zvSubElement = new THREE.Mesh( img.geometry, material );")
          << QStringLiteral("el.userData.zvSubElement.name = '") + id + QStringLiteral("_subElement';")
          << QStringLiteral("el.add(el.userData.zvSubElement);")
          << QStringLiteral("el.userData.clientWidth = ") + g6(double(e->w())) + QLatin1Char(';')
          << QStringLiteral("el.userData.clientHeight = ") + g6(double(e->h())) + QLatin1Char(';');
    return lines;
}
