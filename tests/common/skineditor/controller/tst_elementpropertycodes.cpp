/*
 * Checks how ModifyElementsUndoCommand applies one property, chosen by a numeric code, from a
 * carrier element to its targets. The carrier holds the new values, and the targets are either the
 * element passed in or, when that is null, the model's selection. The broad table test saves the
 * skin as XML before and after a push and compares it record by record, so that a code touching a
 * foreign field or a foreign kind of element is noticed. The smaller tests set up single elements
 * and check merging, undo, and the fields a code changes along with its own.
 */
#include "support/skincontrollertestutil.h"
#include "support/skinroundtrip.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skineditor/controller/modifyelementsundocommand.h"
#include "skineditor/controller/skinelementcopy.h"

#include <QDomDocument>
#include <QImage>
#include <QSet>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace {

using Code = SkinPropertyCodes::PropertiesElements;

// The element classes a code applies to.
enum Kind {
    // The kinds overlap, because they follow the class hierarchy and do not sort elements into
    // separate groups. A button, for instance, serves as the carrier for both Image and Button,
    // and a text for five kinds.
    AnyElement,
    Resizable,
    Container,
    AbstractRectangle,
    Rectangle,
    Image,
    Text,
    Button,
    Svg,
    External,
    Hotspot,
    Marker,
    Scrollarea,
    Cloner,
    Timer,
    Video,
    Seekbar,
    Pdf,
    Lottie,
    CodeKind,
    NoKind
};

// Tests by dynamic_cast, so an element of a derived class counts as its base kinds too. A code for
// Resizable is therefore allowed to change each selected element that derives from
// SkinElementResizable, whatever its final class.
bool isKind(const SkinElement *e, Kind kind)
{
    switch (kind) {
    case AnyElement: return true;
    case Resizable: return dynamic_cast<const SkinElementResizable *>(e);
    case Container: return dynamic_cast<const SkinElementContainer *>(e);
    case AbstractRectangle: return dynamic_cast<const SkinElementAbstractRectangle *>(e);
    case Rectangle: return dynamic_cast<const SkinElementRectangle *>(e);
    case Image: return dynamic_cast<const SkinElementImage *>(e);
    case Text: return dynamic_cast<const SkinElementText *>(e);
    case Button: return dynamic_cast<const SkinElementButton *>(e);
    case Svg: return dynamic_cast<const SkinElementSvg *>(e);
    case External: return dynamic_cast<const SkinElementExternal *>(e);
    case Hotspot: return dynamic_cast<const SkinElementHotspot *>(e);
    case Marker: return dynamic_cast<const SkinElementMarker *>(e);
    case Scrollarea: return dynamic_cast<const SkinElementScrollarea *>(e);
    case Cloner: return dynamic_cast<const SkinElementCloner *>(e);
    case Timer: return dynamic_cast<const SkinElementTimer *>(e);
    case Video: return dynamic_cast<const SkinElementVideo *>(e);
    case Seekbar: return dynamic_cast<const SkinElementSeekbar *>(e);
    case Pdf: return dynamic_cast<const SkinElementPdf *>(e);
    case Lottie: return dynamic_cast<const SkinElementLottie *>(e);
    case CodeKind: return dynamic_cast<const SkinElementCode *>(e);
    // Codes listed with NoKind match no element, so codes() demands that the whole selection stays
    // as it was.
    case NoKind: return false;
    }
    // Reached only with a value that is not one of the enumerators. The switch has no default,
    // which lets the compiler warn when a kind is added without a case.
    return false;
}

QImage picture(const QColor &colour)
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Gives every field of every class the element is a value none of the defaults has.
void scramble(SkinElement &e)
{
    // The fields up to the first cast belong to the base class and are set for every element. A
    // new property needs a line in this function as well as a row in codes_data(): if the carrier
    // has the same value as its source, codes() reports that the element "did not change".
    e.highlightColor = QColor(1, 2, 3);
    e.setXValue(7);
    e.setYValue(9);
    e.m_xPosCSS = QStringLiteral("1em");
    e.m_yPosCSS = QStringLiteral("2em");
    e.m_useXPosCSS = true;
    e.m_useYPosCSS = true;
    e.m_xUnit = ElementUnitPercent;
    e.m_yUnit = ElementUnitPercent;
    e.anchor = 8;
    e.scaleX = 2;
    e.scaleY = 3;
    e.center = 0;
    e.angle = 45;
    e.visible = false;
    e.alpha = 0.5f;
    e.cursor = ElementCursorPointer;
    // Flipped rather than set, so the result differs from the source whichever value it had.
    e.handCursor = !e.handCursor;
    e.zIndex = 3;
    e.permeable = true;
    e.hotspotProxy = QStringLiteral("proxy");
    e.cssClasses = QStringLiteral("c");
    e.cssStyles = QStringLiteral("s");
    e.cssStylesInner = QStringLiteral("si");
    e.keyCode = 65;
    e.keyText = QStringLiteral("A");
    e.noTranslation = true;
    e.tabIndex = 4;
    e.ariaLabel = QStringLiteral("l");
    e.ariaDescription = QStringLiteral("d");
    e.ariaDetails = QStringLiteral("dt");
    e.ariaRole = QStringLiteral("r");
    e.ariaHidden = true;
    e.notes = QStringLiteral("n");
    // The casts below are independent and not an if/else chain. An element passes through the
    // block of every class it derives from, so a text also gets the sizes, the background and the
    // border of its bases.
    if (auto *r = dynamic_cast<SkinElementResizable *>(&e)) {
        r->width = 33;
        r->height = 44;
        r->widthCSS = QStringLiteral("wc");
        r->heightCSS = QStringLiteral("hc");
        r->useWidthCSS = true;
        r->useHeightCSS = true;
        r->wUnit = ElementUnitPercent;
        r->hUnit = ElementUnitPercent;
        r->mask = true;
        r->imageBorderRadius = 6;
        r->splitImageBorderRadius = true;
        // Four different numbers cannot equal a list filled from one single value, so the change
        // shows whatever that value was.
        r->imageBorderRadiusSplitValues = { 1, 2, 3, 4 };
    }
    if (auto *c = dynamic_cast<SkinElementContainer *>(&e))
        c->useSafeArea = true;
    if (auto *a = dynamic_cast<SkinElementAbstractRectangle *>(&e)) {
        a->backgroundEnabled = false;
        a->backgroundColor = QColor(9, 9, 9);
        a->m_borderWidth = 5;
        a->splitBorderWidth = true;
        a->borderWidthSplitValues = { 1, 2, 3, 4 };
        a->borderColor = QColor(8, 8, 8);
        a->splitBorderColor = true;
        a->borderColorSplitValues = { QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3), QColor(4, 4, 4) };
    }
    if (auto *r = dynamic_cast<SkinElementRectangle *>(&e)) {
        r->borderRadius = 7;
        r->splitBorderRadius = true;
        r->borderRadiusSplitValues = { 5, 6, 7, 8 };
    }
    if (auto *t = dynamic_cast<SkinElementText *>(&e)) {
        t->text = QStringLiteral("other");
        t->textColor = QColor(7, 7, 7);
        t->defaultFont = false;
        t->fontSize = 30;
        t->fontWeight = ElementTextWeightBold;
        t->textAlign = 2;
        t->textAlignVert = 2;
        t->wordWrap = true;
        t->autoSize = true;
        t->scrollBar = true;
        t->elide = true;
        t->padding = 3;
        t->splitPadding = true;
        t->paddingSplitValues = { 1, 2, 3, 4 };
    }
    if (auto *i = dynamic_cast<SkinElementImage *>(&e)) {
        i->firstFrame = true;
        i->imageFormat = 1;
        i->quality = 50;
        i->altText = QStringLiteral("alt");
        i->lazyLoading = true;
        // Each state gets its own colour and file name: state 0 is black with state0.png, and
        // state 1 has red 10 with state1.png. The loop follows the list's size, so it fits
        // elements with one image as well as those with several.
        for (int state = 0; state < i->images.size(); ++state) {
            i->images[state]->setImage(picture(QColor(10 * state, 0, 0)));
            i->images[state]->sourceFile = QStringLiteral("state%1.png").arg(state);
        }
    }
    if (auto *s = dynamic_cast<SkinElementSvg *>(&e)) {
        s->firstFrame = true;
        s->altText = QStringLiteral("alt");
        const QByteArray svg("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>");
        // The three states share the same bytes and can be told apart only by their source file
        // names below.
        s->normalSvg = s->overSvg = s->activeSvg = svg;
        s->normalSourceFile = QStringLiteral("n.svg");
        s->overSourceFile = QStringLiteral("o.svg");
        s->activeSourceFile = QStringLiteral("a.svg");
    }
    if (auto *x = dynamic_cast<SkinElementExternal *>(&e)) {
        x->url = QStringLiteral("http://example.org/");
        x->externalScaling = ElementScalingMax;
        x->externalEnlarge = false;
        x->externalClip = true;
        x->externalScrollbars = true;
        x->externalAlignment = 4;
        x->altText = QStringLiteral("alt");
        x->unloadOnHide = false;
    }
    if (auto *h = dynamic_cast<SkinElementHotspot *>(&e)) {
        h->distort = true;
        h->distortDistance = 700;
    }
    if (auto *m = dynamic_cast<SkinElementMarker *>(&e)) {
        m->nodeId = QStringLiteral("node1");
        m->normalCloneId = QStringLiteral("n1");
        m->activeCloneId = QStringLiteral("a1");
    }
    if (auto *s = dynamic_cast<SkinElementScrollarea *>(&e)) {
        s->innerWidth = 250;
        s->innerHeight = 260;
        s->innerWidthCss = QStringLiteral("iw");
        s->innerHeightCss = QStringLiteral("ih");
        s->innerWidthUnit = ElementUnitPercent;
        s->innerHeightUnit = ElementUnitPercent;
        s->alignment = 4;
        s->horScrollbar = ElementScrollbarNo;
        s->vertScrollbar = ElementScrollbarNo;
        s->scrollbarForeground = QColor(1, 0, 0);
        s->scrollbarBackground = QColor(2, 0, 0);
        s->scrollbarsCorner = QColor(3, 0, 0);
        s->scrollbarsWidth = 20;
    }
    if (auto *c = dynamic_cast<SkinElementCloner *>(&e)) {
        c->clonerDirection = ElementDirectionVertical;
        c->clonerInvert = true;
        c->clonerInvertOrder = true;
        c->clonerAutoSize = true;
        c->clonerCenter = true;
        c->clonerTransition = true;
        c->clonerTransitionTime = 2.5;
        c->clonerRepeat = 3;
        c->clonerRepeatUnit = ElementUnitPixels;
        c->clonerSource = ElementClonerSourceTable;
        c->clonerFilterTags = { QStringLiteral("t") };
        c->clonerFilterHsSkinId = QStringLiteral("hs");
        c->clonerTableContent = { QStringLiteral("row") };
        c->clonerExpose = true;
        c->clonerExposeDescription = QStringLiteral("desc");
        c->clonerInheritTags = false;
        c->clonerSkipEmpty = false;
        c->clonerScrollToView = false;
    }
    if (auto *t = dynamic_cast<SkinElementTimer *>(&e)) {
        t->timeout = 100;
        t->timerType = ElementTimerTypeManual;
        t->timerRepeat = ElementTimerRepeatToggle;
    }
    if (auto *v = dynamic_cast<SkinElementVideo *>(&e)) {
        v->videoType = ElementVideoTypeYoutube;
        v->fileOrUrl = QStringLiteral("v.mp4");
        v->videoId = QStringLiteral("id9");
        v->posterFile = QStringLiteral("p.png");
        v->autoplay = false;
        v->videoControls = true;
        v->loop = true;
        v->muted = true;
        v->unloadOnHide = false;
    }
    if (auto *s = dynamic_cast<SkinElementSeekbar *>(&e)) {
        s->downloadProgressColor = QColor(4, 0, 0);
        s->playbackProgressColor = QColor(5, 0, 0);
        s->playheadEnabled = false;
        s->playheadColor = QColor(6, 0, 0);
        s->playheadSize = 9;
        s->mediaElement = QStringLiteral("media");
    }
    if (auto *p = dynamic_cast<SkinElementPdf *>(&e)) {
        p->pdfFile = QStringLiteral("f.pdf");
        // These switches are set to false without looking at their present value. The change
        // becomes visible only because a new element has them on; a switch that starts off would
        // need true here.
        p->pdfToolbar = p->pdfSidebar = p->pdfTextSearch = p->pdfAllowFullscreen = false;
        p->pdfAllowPrinting = p->pdfAllowDownload = p->pdfTools = p->pdfEnableLinks = false;
        p->pdfStartPage = 3;
        p->unloadOnHide = false;
    }
    if (auto *l = dynamic_cast<SkinElementLottie *>(&e)) {
        l->animationSourceFile = QStringLiteral("a.json");
        l->animationData = QByteArray("{\"w\":10}");
        l->animationHoverAction = ElementLottieHoverPlayOnce;
        l->animationAutoPlay = false;
        l->animationLoopCount = 3;
        l->animationBackground = QColor(1, 1, 1);
        l->animationBackwards = true;
        l->animationSpeed = 2;
        l->animationScaling = ElementScalingMax;
        l->animationAlignment = 4;
    }
    if (auto *c = dynamic_cast<SkinElementCode *>(&e)) {
        c->code = QStringLiteral("x=1;");
        c->codeFile = QStringLiteral("c.js");
        c->codeFromFile = true;
        // The value 1 and the default 2 further down differ, so the two maps cannot be mistaken
        // for each other.
        c->codeProps = { { QStringLiteral("p"), 1 } };
        c->codePropsTypes = { { QStringLiteral("p"), QStringLiteral("number") } };
        c->codePropsDefaults = { { QStringLiteral("p"), 2 } };
    }
}

// One element of every kind under the root, all selected, in this order.
struct Fixture
{
    // Declared before the elements and filled by its initializer, so the constructor body can
    // already reach the root.
    QSharedPointer<SkinModel2> model = newModel();
    QList<QSharedPointer<SkinElement>> elements;

    Fixture()
    {
        const QSharedPointer<SkinElement> root = model->root;
        // The order matters in two places. codes() pairs the i-th record of the saved skin with
        // elements.at(i), and merging() picks its targets by index, 0 for the text and 5 for the
        // seekbar. New kinds are best added at the end, directly under the root.
        elements << add<SkinElementText>(model, root, "text") << add<SkinElementCloner>(model, root, "cloner")
                 << add<SkinElementContainer>(model, root, "container")
                 << add<SkinElementScrollarea>(model, root, "scrollarea")
                 << add<SkinElementExternal>(model, root, "external") << add<SkinElementSeekbar>(model, root, "seekbar")
                 << add<SkinElementPdf>(model, root, "pdf") << add<SkinElementRectangle>(model, root, "rectangle")
                 << add<SkinElementButton>(model, root, "button") << add<SkinElementImage>(model, root, "image")
                 << add<SkinElementSvg>(model, root, "svg") << add<SkinElementLottie>(model, root, "lottie")
                 << add<SkinElementHotspot>(model, root, "hotspot") << add<SkinElementMarker>(model, root, "marker")
                 << add<SkinElementTimer>(model, root, "timer") << add<SkinElementVideo>(model, root, "video")
                 << add<SkinElementCode>(model, root, "code");
        // Commands pushed with a null element take their targets from this selection, so one push
        // reaches every kind at once.
        model->selection = elements;
    }

    // A scrambled copy of the first element of the kind: the value carrier of a code of it.
    QSharedPointer<SkinElement> carrier(Kind kind) const
    {
        // Maps each kind to the id of an element that has the kind's fields. The entry must name
        // an element for which isKind() is true, or the check that the source element changed is
        // never made. NoKind is the exception: it still needs some carrier, since the command is
        // pushed for those codes too.
        static const QMap<Kind, QString> carriers = { { AnyElement, "text" },
                                                      { Resizable, "text" },
                                                      { Container, "cloner" },
                                                      { AbstractRectangle, "text" },
                                                      { Rectangle, "text" },
                                                      { Image, "button" },
                                                      { Text, "text" },
                                                      { Button, "button" },
                                                      { Svg, "svg" },
                                                      { External, "external" },
                                                      { Hotspot, "hotspot" },
                                                      { Marker, "marker" },
                                                      { Scrollarea, "scrollarea" },
                                                      { Cloner, "cloner" },
                                                      { Timer, "timer" },
                                                      { Video, "video" },
                                                      { Seekbar, "seekbar" },
                                                      { Pdf, "pdf" },
                                                      { Lottie, "lottie" },
                                                      { CodeKind, "code" },
                                                      { NoKind, "text" } };
        for (const QSharedPointer<SkinElement> &e : elements) {
            if (e->id == carriers.value(kind)) {
                // The values are scrambled in a copy, so the skin itself stays at its defaults.
                // The copy keeps the id, and codes() uses it to find the element that must have
                // changed.
                QSharedPointer<SkinElement> copy = copySkinElement(*e);
                scramble(*copy);
                return copy;
            }
        }
        // Reached only when no element has the mapped id. The tests use the result without a null
        // check, so the ids in the map have to match those given in the constructor.
        return QSharedPointer<SkinElement>();
    }
};

// Tag texts of every element record, in document order, without the nested records.
QList<QMap<QString, QStringList>> records(const QByteArray &xml)
{
    QList<QMap<QString, QStringList>> result;
    QDomDocument doc;
    doc.setContent(xml);
    // Finds the records at every depth, a parent before its children. An element nested in another
    // thus gets a record of its own.
    const QDomNodeList list = doc.elementsByTagName(QStringLiteral("element"));
    for (int i = 0; i < list.size(); ++i) {
        QMap<QString, QStringList> fields;
        for (QDomElement child = list.item(i).firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            // A nested element's text must not count for its parent, or a change in a child would
            // be reported twice. Repeated tags gather in one list in their order, so a change in
            // order or number counts as a difference. Text is all that is compared, not
            // attributes.
            if (child.tagName() != QLatin1String("element"))
                fields[child.tagName()] << child.text();
        }
        result << fields;
    }
    return result;
}

// Record index to the tags that differ.
QMap<int, QSet<QString>> changes(const QByteArray &before, const QByteArray &after)
{
    QMap<int, QSet<QString>> result;
    const auto a = records(before);
    const auto b = records(after);
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        // value() gives an empty map past the end of the shorter list, so a record present on one
        // side only is reported with all its tags.
        const QMap<QString, QStringList> x = a.value(i);
        const QMap<QString, QStringList> y = b.value(i);
        QSet<QString> tags;
        // This pass finds changed and removed tags: a missing tag yields an empty list, which
        // never equals a recorded one because that has at least one entry. The next pass adds the
        // tags that are new. From x "7" to x "9" and y "1", the first pass finds x and the second
        // y.
        for (auto it = x.cbegin(); it != x.cend(); ++it)
            if (y.value(it.key()) != it.value())
                tags << it.key();
        for (auto it = y.cbegin(); it != y.cend(); ++it)
            if (!x.contains(it.key()))
                tags << it.key();
        if (!tags.isEmpty())
            result.insert(i, tags);
    }
    return result;
}

// A QSet has no fixed order, so the tags are sorted to give the same failure message on each run.
QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

} // namespace

// QtTest handles the Kind column through Qt's meta-type system, for which this declares the type.
// The macro belongs at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TestElementPropertyCodes : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots in the order of their declaration. A slot ending in _data is
    // not a test itself: it fills the table for the slot of the same name, which then runs once
    // per row.
    void codes_data();
    void codes();
    void otherKindsChangeNothing();
    void merging_data();
    void merging();
    void videoIdMergesOnSameFile();
    void splitSwitches_data();
    void splitSwitches();
    void unitConversions_data();
    void unitConversions();
    void innerUnits_data();
    void innerUnits();
    void safeArea();
    void videoType();
    void clonerDirection_data();
    void clonerDirection();
    void aspectLock_data();
    void aspectLock();
    void idRenamesBackOnlyItsOwnEntries();
};

void TestElementPropertyCodes::codes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("keys");
    // Each row is named after its code, so a failure shows the number and a single code can be run
    // on its own. The keys are the XML tags the code may change; they are an upper limit, and
    // codes() does not demand that all of them change.
    auto row = [](int code, Kind kind, const QStringList &keys) { QTest::addRow("%d", code) << code << kind << keys; };
    row(1, AnyElement, { "highlightcolor" });
    row(2, AnyElement, { "x" });
    row(3, AnyElement, { "y" });
    row(4, AnyElement, { "xposcss" });
    row(5, AnyElement, { "yposcss" });
    row(6, AnyElement, { "usexposcss" });
    row(7, AnyElement, { "useyposcss" });
    // Switching the unit converts the number as well, so the value's tag is allowed along with the
    // unit's. The size units (17, 18) and the inner units (106, 107) follow the same pattern.
    row(8, AnyElement, { "xunit", "x" });
    row(9, AnyElement, { "yunit", "y" });
    // Another anchor may bring new coordinates with it, so x and y are allowed to change too.
    row(10, AnyElement, { "anchor", "x", "y" });
    row(11, Resizable, { "width" });
    row(12, Resizable, { "height" });
    row(13, Resizable, { "widthcss" });
    row(14, Resizable, { "heightcss" });
    row(15, Resizable, { "usewidthcss" });
    row(16, Resizable, { "useheightcss" });
    row(17, Resizable, { "wunit", "width" });
    row(18, Resizable, { "hunit", "height" });
    row(19, AnyElement, { "scalex" });
    row(20, AnyElement, { "scaley" });
    row(21, AnyElement, { "center" });
    row(22, AnyElement, { "angle" });
    row(23, AnyElement, { "visible" });
    row(24, AnyElement, { "alpha", "Alpha" });
    row(25, AnyElement, { "cursor", "handcursor" });
    row(26, Resizable, { "mask" });
    // Turning on the safe area also resets size, units and position, which explains the long list;
    // safeArea() checks the resulting values.
    row(27, Container, { "usesafearea", "usewidthcss", "useheightcss", "wunit", "hunit", "width", "height", "x", "y" });
    row(28, AnyElement, { "zindex" });
    row(29, AnyElement, { "permeable" });
    row(30, AnyElement, { "hotspotproxy" });
    row(31, AnyElement, { "cssclasses" });
    row(32, AnyElement, { "cssstyles" });
    row(33, AnyElement, { "cssstylesinner" });
    row(34, AnyElement, { "keycode", "keytext" });
    row(35, AnyElement, { "notranslation" });
    row(36, AnyElement, { "tabindex" });
    row(37, AnyElement, { "arialabel" });
    row(38, AnyElement, { "ariadescription" });
    row(39, AnyElement, { "ariadetails" });
    row(40, AnyElement, { "ariarole" });
    row(41, AnyElement, { "ariahidden" });
    row(42, AnyElement, { "notes" });
    row(43, AbstractRectangle, { "backgroundenabled" });
    row(44, AbstractRectangle, { "backgroundcolor" });
    row(45, AbstractRectangle, { "borderwidth" });
    // Turning on the split fills the four side values from the single one, so both tags may
    // change. splitSwitches() covers this for codes 46, 49, 67 and 83.
    row(46, AbstractRectangle, { "splitborderwidth", "borderwidthsplitvalues" });
    row(47, AbstractRectangle, { "borderwidthsplitvalues" });
    row(48, Rectangle, { "borderradius" });
    row(49, Rectangle, { "splitborderradius", "borderradiussplitvalues" });
    row(50, Rectangle, { "borderradiussplitvalues" });
    row(51, AbstractRectangle, { "bordercolor" });
    row(52, AbstractRectangle, { "splitbordercolor", "bordercolorsplitvalues" });
    row(53, AbstractRectangle, { "bordercolorsplitvalues" });
    row(54, Text, { "text" });
    row(55, Text, { "textcolor" });
    row(56, Text, { "defaultfont" });
    row(57, Text, { "fontsize" });
    row(58, Text, { "fontweight" });
    row(59, Text, { "textalign" });
    row(60, Text, { "textalignvert" });
    row(61, Text, { "wordwrap" });
    row(62, Text, { "autosize" });
    row(63, Text, { "scrollbar" });
    row(64, Text, { "elide" });
    row(66, Text, { "padding" });
    row(67, Text, { "splitpadding", "paddingsplitvalues" });
    row(68, Text, { "paddingsplitvalues" });
    // The normal image belongs to every image element, buttons included. The over and active
    // images of codes 75 and 76 are limited to buttons. Codes 77 to 79 write the same tags for SVG
    // elements, and only the kind keeps the two groups apart.
    row(69, Image, { "image", "imagenormalsource" });
    row(70, Image, { "firstframe" });
    row(71, Image, { "imageformat" });
    row(72, Image, { "quality" });
    row(73, Image, { "alttext" });
    row(74, Image, { "lazyloading" });
    row(75, Button, { "imageover", "imageoversource" });
    row(76, Button, { "imageactive", "imageactivesource" });
    row(77, Svg, { "image", "imagenormalsource" });
    row(78, Svg, { "imageover", "imageoversource" });
    row(79, Svg, { "imageactive", "imageactivesource" });
    row(80, Svg, { "firstframe" });
    row(81, Svg, { "alttext" });
    row(82, Resizable, { "imageborderradius" });
    row(83, Resizable, { "splitimageborderradius", "imageborderradiussplitvalues" });
    row(84, Resizable, { "imageborderradiussplitvalues" });
    row(85, External, { "url" });
    row(86, External, { "externalscaling" });
    row(87, External, { "externalenlarge" });
    row(88, External, { "externalclip" });
    row(89, External, { "externalscrollbars" });
    row(90, External, { "externalalignment" });
    row(91, External, { "alttext" });
    row(92, External, { "unloadonhide" });
    row(93, Hotspot, { "distort" });
    row(94, Hotspot, { "distortdistance" });
    row(95, Marker, { "nodeid" });
    row(96, Marker, { "normalcloneid" });
    row(97, Marker, { "activecloneid" });
    row(102, Scrollarea, { "innerwidthv7" });
    row(103, Scrollarea, { "innerheightv7" });
    row(104, Scrollarea, { "innerwidthcss" });
    row(105, Scrollarea, { "innerheightcss" });
    row(106, Scrollarea, { "innerwidthunit", "innerwidthv7" });
    row(107, Scrollarea, { "innerheightunit", "innerheightv7" });
    row(108, Scrollarea, { "alignment" });
    row(109, Scrollarea, { "horscrollbar" });
    row(110, Scrollarea, { "vertscrollbar" });
    row(111, Scrollarea, { "scrollbarforeground" });
    row(112, Scrollarea, { "scrollbarbackground" });
    row(113, Scrollarea, { "scrollbarscorner" });
    row(114, Scrollarea, { "scrollbarswidth" });
    // The repeat unit may follow the direction, as clonerDirection() shows with rows turning into
    // columns.
    row(122, Cloner, { "clonerdirection", "clonerrepeatunit" });
    row(123, Cloner, { "clonerinvert" });
    row(124, Cloner, { "clonerinvertorder" });
    row(125, Cloner, { "clonerautosize" });
    row(126, Cloner, { "clonercenter" });
    row(127, Cloner, { "clonertransition" });
    row(128, Cloner, { "clonertransitiontime" });
    row(129, Cloner, { "clonerrepeat" });
    row(130, Cloner, { "clonerrepeatunit" });
    row(131, Cloner, { "clonersource" });
    row(132, Cloner, { "clonerfiltertags" });
    row(133, Cloner, { "clonerfilterhsskinid" });
    row(134, Cloner, { "clonertitles" });
    row(135, Cloner, { "clonerexpose" });
    row(136, Cloner, { "clonerexposedescription" });
    row(137, Cloner, { "clonerinherittags" });
    row(138, Cloner, { "clonerskipempty" });
    row(139, Cloner, { "clonerscrolltoview" });
    row(140, Timer, { "timeout" });
    row(141, Timer, { "timertype" });
    row(142, Timer, { "timerrepeat" });
    // A new video type empties the three sources, so their tags are allowed too. Code 167 lists
    // the file as well, because an edit of the video id carries the file or URL with it.
    row(165, Video, { "videotype", "fileorurl", "videoid", "posterfile" });
    row(166, Video, { "fileorurl" });
    row(167, Video, { "videoid", "fileorurl" });
    row(168, Video, { "posterfile" });
    row(169, Video, { "autoplay" });
    row(170, Video, { "videoControls" });
    row(171, Video, { "loop" });
    row(172, Video, { "muted" });
    row(173, Video, { "unloadonhide" });
    row(174, Seekbar, { "downloadprogresscolor" });
    row(175, Seekbar, { "playbackprogresscolor" });
    row(176, Seekbar, { "playheadenabled" });
    row(177, Seekbar, { "playheadcolor" });
    row(178, Seekbar, { "playheadsize" });
    row(179, Seekbar, { "mediaelement" });
    row(180, Pdf, { "pdffile" });
    row(181, Pdf, { "pdftoolbar" });
    row(182, Pdf, { "pdfsidebar" });
    row(183, Pdf, { "pdftextsearch" });
    row(184, Pdf, { "pdfallowfullscreen" });
    row(185, Pdf, { "pdfallowprinting" });
    row(186, Pdf, { "pdfallowdownload" });
    row(187, Pdf, { "pdftools" });
    row(188, Pdf, { "pdfenablelinks" });
    row(189, Pdf, { "pdfstartpage" });
    row(190, Pdf, { "unloadonhide" });
    row(191, Lottie, { "lottiefile", "lottiesourcefile" });
    row(192, Lottie, { "lottieautoplay" });
    row(193, Lottie, { "lottieloop" });
    row(194, Lottie, { "lottiehoveraction" });
    row(195, Lottie, { "lottiebackground" });
    row(196, Lottie, { "lottiebackwards" });
    row(197, Lottie, { "lottiespeed" });
    row(198, Lottie, { "lottiescaling" });
    row(199, Lottie, { "lottiealignment" });
    row(200, CodeKind, { "code" });
    row(201, CodeKind, { "codefile" });
    row(202, CodeKind, { "codefromfile" });
    row(203, CodeKind, { "codeprops", "codepropstypes", "codepropsdefaults" });
    // The gaps and the sound codes name no element field.
    for (int code : { 65, 98, 99, 100, 101, 115, 118, 121, 143, 150, 164 })
        row(code, NoKind, {});
}

// Between the skin before and after a push only elements of the code's kind change, only in
// the code's keys; undo and redo give the saved skin back byte for byte.
void TestElementPropertyCodes::codes()
{
    QFETCH(int, code);
    QFETCH(Kind, kind);
    QFETCH(QStringList, keys);
    Fixture f;
    const QSharedPointer<SkinElement> carrier = f.carrier(kind);
    QUndoStack stack;
    // Saved before the push. The carrier is a separate copy, so creating it has not altered this
    // state.
    const QByteArray before = f.model->xmlString(nullptr);
    checkSkinUndoRoundTrip(f.model, &stack, [&] {
        stack.push(new ModifyElementsUndoCommand(f.model, carrier, Code(code), QSharedPointer<SkinElement>()));
    });
    // A failed check inside the helper leaves only the helper, and without this return the test
    // would go on with a broken state.
    if (QTest::currentTestFailed())
        return;
    // Puts the command in force again if the round trip ended with its undo. With nothing left to
    // redo the call does nothing.
    stack.redo();
    const QMap<int, QSet<QString>> changed = changes(before, f.model->xmlString(nullptr));
    const QSet<QString> allowed(keys.cbegin(), keys.cend());
    for (int i = 0; i < f.elements.size(); ++i) {
        const QSet<QString> tags = changed.value(i);
        const bool ofKind = isKind(f.elements.at(i).data(), kind);
        // An element of another kind must not show a single changed tag. The message names the
        // element and the tags, since one row covers the whole selection.
        QVERIFY2(ofKind || tags.isEmpty(), qPrintable(f.elements.at(i)->id + ": " + sorted(tags).join(",")));
        // contains() with a set tests for a subset: for code 8, a change of xunit alone passes and
        // so does xunit with x, but any third tag fails.
        QVERIFY2(tags.isEmpty() || allowed.contains(tags),
                 qPrintable(f.elements.at(i)->id + ": " + sorted(tags).join(",")));
        // The element the carrier was made from differs from it in every field.
        if (ofKind && f.elements.at(i)->id == carrier->id)
            QVERIFY2(!tags.isEmpty(), qPrintable(f.elements.at(i)->id + " did not change"));
    }
    QCOMPARE(changed.keys().size() <= f.elements.size(), true);
}

// Codes of a kind the targets lack leave them alone: the text on an image, the border radius
// on a scroll area.
void TestElementPropertyCodes::otherKindsChangeNothing()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto image = add<SkinElementImage>(model, model->root, "image");
    auto area = add<SkinElementScrollarea>(model, model->root, "area");
    // The carrier is created for the model but not added under its root, so it does not appear in
    // the saved skin.
    QSharedPointer<SkinElementText> text(new SkinElementText(model));
    scramble(*text);
    QUndoStack stack;
    const QByteArray before = model->xmlString(nullptr);
    // The target is passed explicitly here, so the selection plays no part. The scrambled text has
    // other values than a new element, and a field written by mistake would therefore show in the
    // XML.
    stack.push(new ModifyElementsUndoCommand(model, text, Code::ElementText, image));
    stack.push(new ModifyElementsUndoCommand(model, text, Code::ElementBorderRadius, area));
    QCOMPARE(model->xmlString(nullptr), before);
}

void TestElementPropertyCodes::merging_data()
{
    QTest::addColumn<int>("code");
    // Runs over every number from 0 to 203, including the gaps. A code missing from the set in
    // merging() is expected to keep two entries, so a newly mergeable code must be added there.
    for (int code = 0; code <= 203; ++code)
        QTest::addRow("%d", code) << code;
}

// Each code pushed twice on the same targets merges exactly for the mergeable codes; other
// targets, another order or a save in between keep two entries.
void TestElementPropertyCodes::merging()
{
    QFETCH(int, code);
    // Built once by the lambda, on the first row, and shared by the rest. Single numbers stand in
    // the initial list, and the loops below add the runs and the remaining ones.
    static const QSet<int> mergeable = [] {
        QSet<int> set{ 0,   26,  28,  36,  66,  68,  102, 103, 114, 128, 129, 133, 136, 178,
                       189, 193, 197, 200, 166, 167, 168, 140, 141, 142, 108, 109, 110 };
        for (int c = 2; c <= 5; ++c)
            set << c;
        for (int c = 11; c <= 14; ++c)
            set << c;
        for (int c = 19; c <= 24; ++c)
            set << c;
        for (int c = 30; c <= 34; ++c)
            set << c;
        for (int c : { 43, 44, 45, 47, 48, 50, 51, 53, 54, 55, 57, 70, 71, 72, 73, 80, 81, 82 })
            set << c;
        for (int c = 84; c <= 97; ++c)
            set << c;
        return set;
    }();
    Fixture f;
    // A text and a seekbar. Merging depends on code and targets and not on a visible change, so it
    // does not matter that many codes mean nothing to either of them.
    const auto a = f.elements.at(0);
    const auto b = f.elements.at(5);
    auto push = [&](QUndoStack &stack, const QList<QSharedPointer<SkinElement>> &targets) {
        f.model->selection = targets;
        // The same kind of carrier serves every code. Each push gets a new copy, but with the same
        // values, the file included, so the video id code also finds its condition for merging
        // met.
        stack.push(new ModifyElementsUndoCommand(f.model, f.carrier(Video), Code(code), QSharedPointer<SkinElement>()));
    };
    QUndoStack same;
    push(same, { a, b });
    push(same, { a, b });
    // A merge leaves one entry on the stack for two pushes. A code outside the set must leave two,
    // even though both commands carry equal values.
    QCOMPARE(same.count(), mergeable.contains(code) ? 1 : 2);

    QUndoStack other;
    push(other, { a, b });
    // The same two elements in the other order count as different targets, and so does a part of
    // them. With three pushes and no merge the count is 3 for every code, mergeable or not.
    push(other, { b, a });
    push(other, { a });
    QCOMPARE(other.count(), 3);

    QUndoStack saved;
    push(saved, { a, b });
    // Marks the present state as saved. QUndoStack does not merge into a command at its clean
    // position, because the saved state could then no longer be reached by undo.
    saved.setClean();
    push(saved, { a, b });
    QCOMPARE(saved.count(), 2);
}

void TestElementPropertyCodes::videoIdMergesOnSameFile()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto video = add<SkinElementVideo>(model, model->root, "video");
    // Copies the video as it is at the moment of the call, with the edits pushed so far, and then
    // replaces file and id.
    auto edit = [&](const QString &file, const QString &id) {
        QSharedPointer<SkinElementVideo> copy(new SkinElementVideo(*static_cast<SkinElementVideo *>(video.data())));
        copy->fileOrUrl = file;
        copy->videoId = id;
        return copy;
    };
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, edit("a", "1"), Code::ElementVideoId, video));
    // The same file "a" with a new id extends the first entry. The push below comes with file "b"
    // and therefore starts a second one.
    stack.push(new ModifyElementsUndoCommand(model, edit("a", "2"), Code::ElementVideoId, video));
    QCOMPARE(stack.count(), 1);
    stack.push(new ModifyElementsUndoCommand(model, edit("b", "3"), Code::ElementVideoId, video));
    QCOMPARE(stack.count(), 2);
    stack.undo();
    auto *v = static_cast<SkinElementVideo *>(video.data());
    // Undoing the "b" entry goes back to the last value of the merged one, "2". The next undo
    // skips "1" and ends at the empty id from before both pushes, and redo goes straight to "2"
    // again.
    QCOMPARE(v->videoId, QStringLiteral("2"));
    stack.undo();
    QCOMPARE(v->videoId, QString());
    stack.redo();
    QCOMPARE(v->videoId, QStringLiteral("2"));
}

void TestElementPropertyCodes::splitSwitches_data()
{
    QTest::addColumn<int>("code");
    QTest::newRow("border width") << 46;
    QTest::newRow("border radius") << 49;
    QTest::newRow("padding") << 67;
    QTest::newRow("image border radius") << 83;
}

// On, the four sides start from the single value; off, the single value is the first side's.
// The border width keeps the element's offsets.
void TestElementPropertyCodes::splitSwitches()
{
    QFETCH(int, code);
    QSharedPointer<SkinModel2> model = newModel();
    auto element = add<SkinElementText>(model, model->root, "t");
    auto *t = static_cast<SkinElementText *>(element.data());
    // Offsets with fractions would show if the border width switch recomputed or rounded them.
    // They are set directly, without the undo stack, as part of the starting state.
    t->m_dx = 12.25;
    t->m_dy = -3.5;
    // Returns a reference to the field that belongs to the row's code, so the same steps serve all
    // four properties and the result can be assigned to. Without the explicit return type the
    // lambda would return a copy. split() does the same for the lists.
    auto single = [&]() -> int & {
        return code == 46   ? t->m_borderWidth
               : code == 49 ? t->borderRadius
               : code == 67 ? t->padding
                            : t->imageBorderRadius;
    };
    auto split = [&]() -> QList<int> & {
        return code == 46   ? t->borderWidthSplitValues
               : code == 49 ? t->borderRadiusSplitValues
               : code == 67 ? t->paddingSplitValues
                            : t->imageBorderRadiusSplitValues;
    };
    single() = 3;
    // Copied after the single value is set, so the carrier has 3 in it too. All four switches are
    // turned on at once, and the code alone decides which of them is applied.
    QSharedPointer<SkinElementText> on(new SkinElementText(*t));
    on->splitBorderWidth = on->splitBorderRadius = on->splitPadding = on->splitImageBorderRadius = true;
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, on, Code(code), element));
    QCOMPARE(split(), QList<int>({ 3, 3, 3, 3 }));
    QCOMPARE(t->m_dx, 12.25);
    QCOMPARE(t->m_dy, -3.5);

    // The sides are written straight into the element and differ from each other, so the check
    // below can tell the first side, 8, from the others and from the old single value 3.
    split() = { 8, 1, 2, 3 };
    // A new copy is needed here, because "on" still holds the list from before the split values
    // changed.
    QSharedPointer<SkinElementText> off(new SkinElementText(*t));
    off->splitBorderWidth = off->splitBorderRadius = off->splitPadding = off->splitImageBorderRadius = false;
    stack.push(new ModifyElementsUndoCommand(model, off, Code(code), element));
    QCOMPARE(single(), 8);
    QCOMPARE(t->m_dx, 12.25);
}

void TestElementPropertyCodes::unitConversions_data()
{
    QTest::addColumn<int>("parentWidth");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("fromUnit");
    QTest::addColumn<int>("toUnit");
    QTest::addColumn<float>("expected");
    // 100 of 400 pixels are 25 percent, and the next row goes the other way. The units are given
    // as numbers: 0 for pixels, 1 for percent and 4 for raw CSS.
    QTest::newRow("100 px of 400 px") << 400 << 100.0f << 0 << 1 << 25.0f;
    QTest::newRow("25 % of 400 px") << 400 << 25.0f << 1 << 0 << 100.0f;
    // 12.5 percent of 300 is 37.5, which becomes 38: the conversion to pixels ends in whole
    // numbers.
    QTest::newRow("halves away from zero") << 300 << 12.5f << 1 << 0 << 38.0f;
    QTest::newRow("to raw css keeps the value") << 400 << 100.0f << 0 << 4 << 100.0f;
    // A parent of width 0 offers nothing to divide by. The number stays at 100 while the unit
    // still changes, as the test checks the unit in every row.
    QTest::newRow("parent without width") << 0 << 100.0f << 0 << 1 << 100.0f;
}

void TestElementPropertyCodes::unitConversions()
{
    QFETCH(int, parentWidth);
    QFETCH(float, width);
    QFETCH(int, fromUnit);
    QFETCH(int, toUnit);
    QFETCH(float, expected);
    QSharedPointer<SkinModel2> model = newModel();
    auto parent = add<SkinElementContainer>(model, model->root, "p");
    static_cast<SkinElementContainer *>(parent.data())->width = float(parentWidth);
    // The parent is square, so one expected value holds for both width and height.
    static_cast<SkinElementContainer *>(parent.data())->height = float(parentWidth);
    auto element = add<SkinElementRectangle>(model, parent, "r");
    auto *r = static_cast<SkinElementRectangle *>(element.data());
    r->width = r->height = width;
    r->wUnit = r->hUnit = SkinElementUnit(fromUnit);
    QUndoStack stack;
    // Code 17 converts the width and 18 the height. The copy is made anew for each, so the second
    // starts from the element with its width already converted, and both commands end up on the
    // same stack.
    for (int code : { 17, 18 }) {
        QSharedPointer<SkinElementRectangle> copy(new SkinElementRectangle(*r));
        copy->wUnit = copy->hUnit = SkinElementUnit(toUnit);
        checkSkinUndoRoundTrip(model, &stack,
                               [&] { stack.push(new ModifyElementsUndoCommand(model, copy, Code(code), element)); });
        if (QTest::currentTestFailed())
            return;
        // The first command has to be in force when the loop copies the element for the second
        // one.
        stack.redo();
    }
    QCOMPARE(r->width, expected);
    QCOMPARE(r->height, expected);
    QCOMPARE(int(r->wUnit), toUnit);
    QCOMPARE(int(r->hUnit), toUnit);
}

void TestElementPropertyCodes::innerUnits_data()
{
    QTest::addColumn<int>("fromUnit");
    QTest::addColumn<int>("toUnit");
    QTest::addColumn<float>("areaWidth");
    QTest::addColumn<float>("expected");
    // Inner sizes are converted against the scroll area's own size, not its parent's: 100 pixels
    // in an area of 200 are 50 percent, and 100 percent are 200 pixels.
    QTest::newRow("pixels to percent") << 0 << 1 << 200.0f << 50.0f;
    QTest::newRow("percent to pixels") << 1 << 0 << 200.0f << 200.0f;
    QTest::newRow("to raw css") << 0 << 4 << 200.0f << 100.0f;
    // Unit 5 is auto, which has no number to convert from or to, so the value stays at 100 in both
    // directions. An area of width 0 leaves it alone as well.
    QTest::newRow("from auto") << 5 << 1 << 200.0f << 100.0f;
    QTest::newRow("to auto") << 1 << 5 << 200.0f << 100.0f;
    QTest::newRow("area without width") << 0 << 1 << 0.0f << 100.0f;
}

void TestElementPropertyCodes::innerUnits()
{
    QFETCH(int, fromUnit);
    QFETCH(int, toUnit);
    QFETCH(float, areaWidth);
    QFETCH(float, expected);
    QSharedPointer<SkinModel2> model = newModel();
    auto element = add<SkinElementScrollarea>(model, model->root, "a");
    auto *a = static_cast<SkinElementScrollarea *>(element.data());
    a->width = a->height = areaWidth;
    a->innerWidth = a->innerHeight = 100;
    a->innerWidthUnit = a->innerHeightUnit = SkinElementUnit(fromUnit);
    QSharedPointer<SkinElementScrollarea> copy(new SkinElementScrollarea(*a));
    copy->innerWidthUnit = copy->innerHeightUnit = SkinElementUnit(toUnit);
    QUndoStack stack;
    // One carrier with both units changed serves both commands. Each code takes only its own side
    // from it.
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementInnerWidthUnit, element));
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementInnerHeightUnit, element));
    QCOMPARE(a->innerWidth, expected);
    QCOMPARE(a->innerHeight, expected);
    QCOMPARE(int(a->innerWidthUnit), toUnit);
}

void TestElementPropertyCodes::safeArea()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto parent = add<SkinElementContainer>(model, model->root, "p");
    parent->setX(40);
    auto element = add<SkinElementContainer>(model, parent, "c");
    auto *c = static_cast<SkinElementContainer *>(element.data());
    // A size and a position different from the expected 100 percent at 0, 0, so each of the checks
    // below can fail.
    c->width = 50;
    c->height = 60;
    c->setX(70);
    c->setY(80);
    QSharedPointer<SkinElementContainer> on(new SkinElementContainer(*c));
    on->useSafeArea = true;
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack, [&] {
        stack.push(new ModifyElementsUndoCommand(model, on, Code::ElementUseSafeArea, element));
    });
    stack.redo();
    // The carrier still has the old size and position, so these values come from the command
    // itself and not from the copy.
    QCOMPARE(c->wUnit, ElementUnitPercent);
    QCOMPARE(c->width, 100.0f);
    QCOMPARE(c->height, 100.0f);
    QCOMPARE(c->x(), 0.0f);
    QCOMPARE(c->y(), 0.0f);
    // Turning it off keeps size and place.
    QSharedPointer<SkinElementContainer> off(new SkinElementContainer(*c));
    off->useSafeArea = false;
    // Measured before the push, while the safe area is still on. The switch back does not restore
    // the earlier 50 x 60 at 70, 80; that is left to undo.
    const QRect place(int(c->x()), int(c->y()), int(c->w()), int(c->h()));
    stack.push(new ModifyElementsUndoCommand(model, off, Code::ElementUseSafeArea, element));
    QCOMPARE(QRect(int(c->x()), int(c->y()), int(c->w()), int(c->h())), place);
    QVERIFY(!c->useSafeArea);
}

void TestElementPropertyCodes::videoType()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto element = add<SkinElementVideo>(model, model->root, "v");
    auto *v = static_cast<SkinElementVideo *>(element.data());
    v->fileOrUrl = "f.mp4";
    v->videoId = "id";
    v->posterFile = "p.png";
    // The copy still has file, id and poster. That they are empty after the push shows that the
    // command clears them and does not take them from the carrier.
    QSharedPointer<SkinElementVideo> copy(new SkinElementVideo(*v));
    copy->videoType = ElementVideoTypeVimeo;
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementVideoType, element));
    QCOMPARE(v->videoType, ElementVideoTypeVimeo);
    QVERIFY(v->fileOrUrl.isEmpty() && v->videoId.isEmpty() && v->posterFile.isEmpty());
    stack.undo();
    // Undo has to restore the three sources along with the type, although the code names the type
    // alone.
    QCOMPARE(v->fileOrUrl, QStringLiteral("f.mp4"));
    QCOMPARE(v->videoId, QStringLiteral("id"));
    QCOMPARE(v->posterFile, QStringLiteral("p.png"));
}

void TestElementPropertyCodes::clonerDirection_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("repeatUnit");
    QTest::addColumn<int>("expected");
    // Direction 1 is vertical and turns repeat unit 2, rows, into 3, columns. Horizontal, 0, does
    // the reverse. Pixels, unit 0, mean the same in either direction and stay.
    QTest::newRow("vertical turns rows into columns") << 1 << 2 << 3;
    QTest::newRow("horizontal turns columns into rows") << 0 << 3 << 2;
    QTest::newRow("vertical keeps pixels") << 1 << 0 << 0;
    // Direction 2, the single row, leaves the repeat unit as it is.
    QTest::newRow("single row keeps columns") << 2 << 3 << 3;
}

void TestElementPropertyCodes::clonerDirection()
{
    QFETCH(int, direction);
    QFETCH(int, repeatUnit);
    QFETCH(int, expected);
    QSharedPointer<SkinModel2> model = newModel();
    auto element = add<SkinElementCloner>(model, model->root, "c");
    auto *c = static_cast<SkinElementCloner *>(element.data());
    // Set before the copy, so element and carrier agree on the unit. A different unit after the
    // push can then only come from the rule for the direction.
    c->clonerRepeatUnit = SkinElementUnit(repeatUnit);
    QSharedPointer<SkinElementCloner> copy(new SkinElementCloner(*c));
    copy->clonerDirection = SkinElementDirection(direction);
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementClonerDirection, element));
    QCOMPARE(int(c->clonerDirection), direction);
    QCOMPARE(int(c->clonerRepeatUnit), expected);
}

void TestElementPropertyCodes::aspectLock_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("ratioFromActive");
    QTest::addColumn<int>("code");
    QTest::addColumn<float>("value");
    QTest::addColumn<QSizeF>("expected");
    // The element is 100 x 25, a ratio of 4. With the lock on, a width of 200 gives the height 200
    // / 4 = 50, and in the next row a height of 30 gives the width 30 * 4 = 120.
    QTest::newRow("width follows the ratio") << true << true << 11 << 200.0f << QSizeF(200, 50);
    QTest::newRow("height follows the ratio") << true << true << 12 << 30.0f << QSizeF(120, 30);
    QTest::newRow("lock off: width alone") << false << true << 11 << 200.0f << QSizeF(200, 25);
    QTest::newRow("lock off: height alone") << false << true << 12 << 30.0f << QSizeF(100, 30);
    // The lock is on, but the element was never made active and its ratio is 0, so the height
    // stays at 25.
    QTest::newRow("unset ratio: width alone") << true << false << 11 << 200.0f << QSizeF(200, 25);
    QTest::newRow("5 or less is forced") << false << true << 11 << 4.0f << QSizeF(4, 25);
}

// The carrier copies the active element, ratio included: the lock follows it; without a
// ratio the other side stays.
void TestElementPropertyCodes::aspectLock()
{
    QFETCH(bool, locked);
    QFETCH(bool, ratioFromActive);
    QFETCH(int, code);
    QFETCH(float, value);
    QFETCH(QSizeF, expected);
    QSharedPointer<SkinModel2> model = newModel();
    auto element = add<SkinElementRectangle>(model, model->root, "r");
    auto *r = static_cast<SkinElementRectangle *>(element.data());
    r->width = 100;
    r->height = 25;
    model->aspectRatioLocked = locked;
    if (ratioFromActive)
        model->setActiveElement(element);
    // Copied after the element was made active, so that the carrier has the ratio too. Copied
    // earlier, it would hold 0 and the locked rows would behave like the unset one.
    QSharedPointer<SkinElementRectangle> copy(new SkinElementRectangle(*r));
    if (code == 11)
        copy->width = value;
    else
        copy->height = value;
    QUndoStack stack;
    checkSkinUndoRoundTrip(model, &stack,
                           [&] { stack.push(new ModifyElementsUndoCommand(model, copy, Code(code), element)); });
    stack.redo();
    QCOMPARE(QSizeF(r->width, r->height), expected);
    // The edit and its undo leave the ratio the active element was given.
    stack.undo();
    // 100 / 25 = 4 if the element was made active, otherwise still 0. A ratio recomputed from the
    // edited size would show here, for example 200 / 25 = 8 in the row with the lock off.
    QCOMPARE(r->aspectRatio, ratioFromActive ? 4.0f : 0.0f);
}

// Undo renames back the entries its redo renamed, not other entries that carry the new id.
void TestElementPropertyCodes::idRenamesBackOnlyItsOwnEntries()
{
    QSharedPointer<SkinModel2> model = newModel();
    auto a = add<SkinElementText>(model, model->root, "a");
    auto *colour = new SkinExternalizedColor();
    // The list has "a" twice and already contains "b", the id the element is about to get. After
    // the renaming the three entries look alike, so undo cannot tell them apart by their text.
    colour->subColors.append(
        new SkinSubColor(QColor(Qt::red), qMakePair(ColorCategoryTextBackground, QStringList{ "a", "b", "a" })));
    model->externalizedColors.append(colour);
    QSharedPointer<SkinElementText> copy(new SkinElementText(*static_cast<SkinElementText *>(a.data())));
    copy->id = "b";
    QUndoStack stack;
    stack.push(new ModifyElementsUndoCommand(model, copy, Code::ElementId, a));
    QCOMPARE(colour->subColors.first()->second.second, QStringList({ "b", "b", "b" }));
    stack.undo();
    QCOMPARE(a->id, QStringLiteral("a"));
    // Replacing every "b" would give a, a, a. The middle entry stays because the command keeps
    // track of which entries it renamed.
    QCOMPARE(colour->subColors.first()->second.second, QStringList({ "a", "b", "a" }));
    // A second round shows that redo and undo still hit the same entries after the first undo.
    stack.redo();
    QCOMPARE(colour->subColors.first()->second.second, QStringList({ "b", "b", "b" }));
    stack.undo();
    QCOMPARE(colour->subColors.first()->second.second, QStringList({ "a", "b", "a" }));
}

// Runs with a QCoreApplication instead of a QApplication, so the tests in this class must not
// create widgets.
QTEST_GUILESS_MAIN(TestElementPropertyCodes)
#include "tst_elementpropertycodes.moc"
