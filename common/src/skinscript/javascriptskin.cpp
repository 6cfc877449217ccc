/*
 * Turns a skin into the JavaScript that builds it in the browser, and gathers the pictures and
 * warnings that go with it. createSkinElements gives the elements their generators and scopes and
 * has to come first; getCode then collects the scopes' code, deepest scope first, and joins it
 * with shared helpers, listeners and key handlers. Generators report back while their code is
 * built, for instance through youtubeFlag or the lists behind warnings(), so whatever reads those
 * comes after them. Files gathered in fileMap are written by saveFiles, which leaves unchanged
 * ones alone.
 */
#include "skinscript/javascriptskin.h"

#include "skinscript/javascriptskinbase.h"
#include "skinscript/javascriptskincloneelement.h"
#include "skinscript/javascriptskincloneparent.h"
#include "skinscript/javascriptskinhotspot.h"
#include "skinscript/jsskinelement.h"
#include "skinscript/skinscriptmodel.h"
#include "skinscript/zvskinscriptlog.h"

#include "app/core/zvbuildinfo.h"
#include "imagehelpers/zvimagehelpers.h"
#include "media/zip/zipfile.h"
#include "progress/zvprogress.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "skin/skinelement.h"
#include "system/zvcheckedfile.h"
#include "system/zvoutputfolders.h"
#include "text/zvtexttools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQueue>
#include <QRegularExpression>

#include <zlib.h>

#include <cmath>

// These strings are keys of the scopes' codeMap. getHotspotCode passes a template's code on to the
// root scope only for keys that do not begin with an underscore, so _init, _lateinit and _timer
// stay with the template. Adding or dropping that underscore changes who runs the code.
const QString JavaScriptSkin::onInitEv = QStringLiteral("_init");
const QString JavaScriptSkin::onLateInitEv = QStringLiteral("_lateinit");
const QString JavaScriptSkin::onViewerInitEv = QStringLiteral("viewerinit");
const QString JavaScriptSkin::onTimerEv = QStringLiteral("_timer");
const QString JavaScriptSkin::onLoadedEv = QStringLiteral("configloaded");
const QString JavaScriptSkin::onBeforeNodeChangeEv = QStringLiteral("beforechangenode");
const QString JavaScriptSkin::onChangeNodeIdEv = QStringLiteral("changenode");
// Has the same value as onTilesReadyEv, just as onReloadLevelsEv has that of onTilesRequestedEv:
// in a map keyed by these strings, both names of a pair lead to one entry.
const QString JavaScriptSkin::onLoadedLevelsEv = QStringLiteral("tilesready");
const QString JavaScriptSkin::onReloadLevelsEv = QStringLiteral("tilesrequested");
const QString JavaScriptSkin::onEnterFullscreenEv = QStringLiteral("fullscreenenter");
const QString JavaScriptSkin::onExitFullscreenEv = QStringLiteral("fullscreenexit");
const QString JavaScriptSkin::onUpdateSizeEv = QStringLiteral("sizechanged");
const QString JavaScriptSkin::onPlayerStateChangedEv = QStringLiteral("playerstatechanged");
const QString JavaScriptSkin::onPositionChangedEv = QStringLiteral("positionchanged");
const QString JavaScriptSkin::onImagesReadyEv = QStringLiteral("imagesready");
const QString JavaScriptSkin::onTilesRequestedEv = QStringLiteral("tilesrequested");
const QString JavaScriptSkin::onTilesReadyEv = QStringLiteral("tilesready");
const QString JavaScriptSkin::onVisitedNodesChangedEv = QStringLiteral("changevisitednodes");
const QString JavaScriptSkin::onViewModeChangedEv = QStringLiteral("viewmodechanged");
const QString JavaScriptSkin::onProjectionChangedEv = QStringLiteral("projectionchanged");
const QString JavaScriptSkin::onPolyModeChangedEv = QStringLiteral("polymodechanged");
const QString JavaScriptSkin::onAutoRotateChangedEv = QStringLiteral("autorotatechanged");
const QString JavaScriptSkin::onGyroAvailableEv = QStringLiteral("gyroavailable");
const QString JavaScriptSkin::onGyroChangedEv = QStringLiteral("gyrochanged");
const QString JavaScriptSkin::onHasTouchEv = QStringLiteral("hastouch");
const QString JavaScriptSkin::onVrChangedEv = QStringLiteral("vrchanged");
const QString JavaScriptSkin::onVrEnterEv = QStringLiteral("entervr");
const QString JavaScriptSkin::onVrExitEv = QStringLiteral("exitvr");
const QString JavaScriptSkin::onClonerChangedEv = QStringLiteral("clonerchanged");
const QString JavaScriptSkin::onPlayerClickEv = QStringLiteral("playerclick");
const QString JavaScriptSkin::onPlayerDoubleClickEv = QStringLiteral("playerdblclick");
const QString JavaScriptSkin::onPlayerDownEv = QStringLiteral("playerdown");
const QString JavaScriptSkin::onPlayerUpEv = QStringLiteral("playerup");
const QString JavaScriptSkin::onVariableChangedEv = QStringLiteral("varchanged_");
const QString JavaScriptSkin::onConditionTimerEv = QStringLiteral("c_timer");
const QString JavaScriptSkin::onConditionResizeEv = QStringLiteral("c_sizechanged");
const QString JavaScriptSkin::onConditionNodeChangeEv = QStringLiteral("c_changenode");
const QString JavaScriptSkin::onHotspotProxyClickEv = QStringLiteral("hsproxyclick");
const QString JavaScriptSkin::onHotspotProxyDoubleClickEv = QStringLiteral("hsproxydblclick");
const QString JavaScriptSkin::onHotspotProxyOverEv = QStringLiteral("hsproxyover");
const QString JavaScriptSkin::onHotspotProxyOutEv = QStringLiteral("hsproxyout");
const QString JavaScriptSkin::onClickEv = QStringLiteral("click");
const QString JavaScriptSkin::onDoubleClickEv = QStringLiteral("dblclick");
const QString JavaScriptSkin::onMouseDownEv = QStringLiteral("mousedown");
const QString JavaScriptSkin::onMouseUpEv = QStringLiteral("mouseup");
const QString JavaScriptSkin::onMouseEnterEv = QStringLiteral("mouseover");
const QString JavaScriptSkin::onMouseHoverEv = QStringLiteral("mousehover");
const QString JavaScriptSkin::onMouseMoveEv = QStringLiteral("mousemove");
const QString JavaScriptSkin::onMouseOutEv = QStringLiteral("mouseout");
const QString JavaScriptSkin::onTouchEndEv = QStringLiteral("touchend");
const QString JavaScriptSkin::onPressedEv = QStringLiteral("pressed");
const QString JavaScriptSkin::onActivateEv = QStringLiteral("activate");
const QString JavaScriptSkin::onDeactivateEv = QStringLiteral("deactivate");
const QString JavaScriptSkin::onMediaEndedEv = QStringLiteral("mediaended");

namespace {

// Gzip SVG data never inflates beyond this.
constexpr qint64 maxUngzipSize = qint64(64) << 20;

QStringList indented(const QStringList &lines, int n) { return srcIntend(lines, n); }

// The body of the script in pieces: the scopes' code (most of the script) is kept as it comes and
// moved into the script once, indented in place, instead of being copied from list to list.
class ScriptPieces
{
public:
    // A single line joins the open piece, or starts one if a whole list was added last.
    ScriptPieces &operator<<(const QString &line)
    {
        lines().append(line);
        return *this;
    }
    // The list is taken by value and moved in, so a temporary or a list passed with std::move
    // hands over its strings without a copy. Closing the open piece makes the next single line
    // start a list of its own instead of growing this one.
    ScriptPieces &operator<<(QStringList piece)
    {
        m_pieces.append(std::move(piece));
        m_open = false;
        return *this;
    }
    // The piece that single lines go to.
    QStringList &lines()
    {
        // The returned reference holds only until another piece is added, as that can move the
        // lists. getCode uses it at once, as an argument of appendKeyCases.
        if (!m_open) {
            m_pieces.append(QStringList());
            m_open = true;
        }
        return m_pieces.last();
    }
    // Moves every line, one tab further in, to the end of script, and reserves room for more
    // lines after them. The lines the scopes built keep room in front, so most take the tab
    // without a new allocation.
    void moveIndentedTo(QStringList &script, qsizetype more)
    {
        // Counting first lets the script grow once: with 10 lines in it, 300 in the pieces and 20
        // to follow, room for 330 is reserved.
        qsizetype size = script.size() + more;
        for (const QStringList &piece : std::as_const(m_pieces))
            size += piece.size();
        script.reserve(size);
        for (QStringList &piece : m_pieces) {
            for (QString &line : piece) {
                // The tab goes before the entry, not before each line in it. Entries that hold
                // several lines, such as those appendKeyCases joins, are moved in at their first
                // line only.
                line.prepend(QLatin1Char('\t'));
                script.append(std::move(line));
            }
        }
        // The strings are gone from the pieces now. Call this once, after the last line has been
        // added.
        m_pieces.clear();
    }

private:
    QList<QStringList> m_pieces;
    // True while the last list in m_pieces is one that single lines may still join.
    bool m_open = false;
};

// Whether text can be written into the script as a number. The pattern refuses words and other
// notations, such as "inf" or "0x10". The conversion refuses what has the right form but no finite
// value, such as "1e999". "-.5" and "2.5e-3" pass.
bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// The member refers to the skin weakly, so methods take a strong reference first and return early
// when the skin is gone. In this body the name skin means the parameter. Uids and clone parent
// marks are set here because createSkinElements and the generators read them.
JavaScriptSkin::JavaScriptSkin(QSharedPointer<Skin> skin, QString outputFolder, bool preview)
    : skin(skin)
    , preview(preview)
{
    if (skin) {
        skin->assignUid();
        SkinScriptModel::markCloneParentElements(skin.data());
        SkinScriptModel::checkElementsKeyText(skin.data());
    }
    outputFolder = QDir::fromNativeSeparators(outputFolder);
    // One trailing slash is dropped, so that "tour/" and "tour" are stored alike.
    if (outputFolder.endsWith(QLatin1Char('/')))
        outputFolder.chop(1);
    this->outputFolder = outputFolder;
}

JavaScriptSkin::~JavaScriptSkin()
{
    // getBaseList hands back a finished list, so no childScopes is read after the first delete. It
    // leaves out the root scope, which is therefore deleted separately at the end. The generators
    // belong to this object too.
    for (JavaScriptSkinBase *scope : getBaseList())
        delete scope;
    qDeleteAll(m_elementList);
    delete rootScope;
}

// The walk is breadth first, so a parent has its generator before its children are reached and
// need its scope. An existing rootScope ends the call at once: a second call adds no second set of
// generators.
void JavaScriptSkin::createSkinElements()
{
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !locked->root || rootScope)
        return;
    rootScope = new JavaScriptSkinBase(this);
    QQueue<QSharedPointer<SkinElement>> queue;
    queue.enqueue(locked->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : element->children)
            queue.enqueue(child);
        // A child starts from its parent's scope. A hotspot template, a cloner or a clone parent
        // opens a new scope beneath that one, and its generator is given the new scope, so its
        // children land there as well. A plain button in a cloner in a hotspot template thus ends
        // up two scopes below the root. The order of the tests decides for elements that fit more
        // than one.
        JavaScriptSkinBase *scope = rootScope;
        if (const QSharedPointer<SkinElement> parent = element->parent.toStrongRef()) {
            if (JsSkinElement *parentGenerator = m_elements.value(parent.data()))
                scope = parentGenerator->scope;
        }
        if (auto *hotspot = dynamic_cast<SkinElementHotspot *>(element.data()))
            scope = new JavaScriptSkinHotspot(scope, hotspot);
        else if (auto *cloner = dynamic_cast<SkinElementCloner *>(element.data()))
            scope = new JavaScriptSkinCloneElement(scope, cloner);
        else if (element->isCloneParent)
            scope = new JavaScriptSkinCloneParent(scope, element.data());
        addElementGenerator(element, JsSkinElement::factory(scope, element, preview));
    }
}

// Takes ownership of the generator. The list keeps the order of creation, which generateImages
// follows; the map answers jsElement and the search for a parent's scope.
void JavaScriptSkin::addElementGenerator(const QSharedPointer<SkinElement> &element, JsSkinElement *generator)
{
    m_elementList.append(generator);
    m_elements.insert(element.data(), generator);
}

JsSkinElement *JavaScriptSkin::jsElement(const SkinElement *element) const { return m_elements.value(element); }

namespace {

// Keeps an id once, in the order first met, so that an element asked about several times appears
// once in a warning.
void note(QStringList &ids, const QString &id)
{
    if (!ids.contains(id))
        ids << id;
}

// Whether the page writes the element's box exactly once: the contents of hotspot templates,
// cloners and clone templates repeat, and elements left out of the page are not there.
bool shownOnce(const SkinElement &element)
{
    QSharedPointer<SkinElement> up;
    // The element itself is tested before its parents, so a cloner is refused as well as its
    // contents. up keeps the parent alive that e points to; the next parent is fetched through e
    // before up lets go of the old one, so the order within the loop's step matters.
    for (const SkinElement *e = &element; e; up = e->parent.toStrongRef(), e = up.data()) {
        if (e->notInHTML5() || e->isCloneParent || SkinScriptModel::isHotspotTemplate(e) ||
            SkinScriptModel::isCloner(e))
            return false;
    }
    return true;
}

QString quotedIds(const QStringList &ids)
{
    QStringList quoted;
    for (const QString &id : ids)
        quoted << QLatin1Char('\'') + id + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

} // namespace

// Zero and negative values pass unchanged: -1 still takes an element out of the Tab order. A
// positive value becomes 0 and the element is named in warnings(), so 5 gives 0 and a note.
int JavaScriptSkin::pageTabIndex(const SkinElement &element, int tabIndex)
{
    if (tabIndex <= 0)
        return tabIndex;
    note(m_positiveTabIndex, element.id);
    return 0;
}

// Matches the ariaDetails of all elements with their targets in one walk and stores the result
// both ways: m_detailsOf is keyed by the element that refers, m_pageIds by the one referred to.
// The whole tree is needed at once, because a target's code may be written before that of the
// element naming it.
void JavaScriptSkin::resolveDetails()
{
    if (m_detailsResolved)
        return;
    // Set before the early return, so the walk is tried once. The first call must come after
    // createSkinElements: until then jsElement finds no generator, every target would be refused,
    // and that empty result would stay.
    m_detailsResolved = true;
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !locked->root)
        return;
    QList<const SkinElement *> stack{ locked->root.data() };
    while (!stack.isEmpty()) {
        const SkinElement *element = stack.takeLast();
        for (const QSharedPointer<SkinElement> &child : element->children)
            stack.append(child.data());
        const QString name = element->ariaDetails.trimmed();
        if (name.isEmpty())
            continue;
        // The attribute names one element by its page id: a repeated box would give it several.
        const QSharedPointer<SkinElement> target = locked->root->findElement(name, false);
        if (!target || !jsElement(target.data()) || !shownOnce(*target))
            continue;
        const QString id = QStringLiteral("zvskin-") + target->uid;
        m_pageIds.insert(target.data(), id);
        m_detailsOf.insert(element, id);
    }
}

// Gives the page id for the attribute, or an empty string if there is none to write. Blank details
// are normal and pass silently; details that lead to no usable target are noted for warnings().
QString JavaScriptSkin::detailsTarget(const SkinElement &element)
{
    if (element.ariaDetails.trimmed().isEmpty())
        return QString();
    resolveDetails();
    const QString id = m_detailsOf.value(&element);
    if (id.isEmpty())
        note(m_unnamedDetails, element.id);
    return id;
}

// Empty unless some element's details refer to this one, so an id is given only where it is
// needed.
QString JavaScriptSkin::pageIdOf(const SkinElement &element)
{
    resolveDetails();
    return m_pageIds.value(&element);
}

void JavaScriptSkin::noteDataMedia(const SkinElement &element) { note(m_dataMedia, element.id); }

// Address schemes ignore case, and spaces around the address are skipped, so " DATA:video/mp4"
// counts too.
bool JavaScriptSkin::isDataAddress(const QString &address)
{
    return address.trimmed().startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// Ask for these after the code has been built: the lists fill up as generators request tab
// indexes, details and media addresses. Each list that holds something gives one line.
QStringList JavaScriptSkin::warnings() const
{
    QStringList lines;
    if (!m_positiveTabIndex.isEmpty())
        lines << QCoreApplication::translate("Export", "The skin's elements %1 have a positive tab index, which would "
                                                       "put them ahead of the page's own order for the Tab key: they "
                                                       "are written with tab index 0")
                     .arg(quotedIds(m_positiveTabIndex));
    if (!m_unnamedDetails.isEmpty())
        lines << QCoreApplication::translate("Export", "The skin's elements %1 have \"ARIA details\" that name no "
                                                       "element of the skin shown once on the page: the value is "
                                                       "left out")
                     .arg(quotedIds(m_unnamedDetails));
    if (!m_dataMedia.isEmpty())
        lines << QCoreApplication::translate("Export", "The skin's media elements %1 play data: addresses: a page "
                                                       "with a Content-Security-Policy needs media-src 'self' data: "
                                                       "for them")
                     .arg(quotedIds(m_dataMedia));
    return lines;
}

// Lists the scopes below the root, outer ones before those nested in them. getCode relies on that
// order and walks it backwards. The root scope is not included, and without one the list is empty.
QList<JavaScriptSkinBase *> JavaScriptSkin::getBaseList() const
{
    QList<JavaScriptSkinBase *> result;
    if (!rootScope)
        return result;
    QQueue<JavaScriptSkinBase *> queue;
    for (JavaScriptSkinBase *child : rootScope->childScopes)
        queue.enqueue(child);
    while (!queue.isEmpty()) {
        JavaScriptSkinBase *scope = queue.dequeue();
        for (JavaScriptSkinBase *child : scope->childScopes)
            queue.enqueue(child);
        result.append(scope);
    }
    return result;
}

// Compares object addresses and not ids, so elements that share an id are told apart. The result
// is null for an element that opened no scope of its own, and the root scope is not searched.
JavaScriptSkinBase *JavaScriptSkin::findBase(QSharedPointer<SkinElement> element) const
{
    if (!element)
        return nullptr;
    for (JavaScriptSkinBase *scope : getBaseList()) {
        if (scope->scopeElement.data() == element.data())
            return scope;
    }
    return nullptr;
}

// A name has one entry: data added later under the same name replaces the earlier data. Names with
// preload set are also requested by the preloadImages function that getCode writes.
void JavaScriptSkin::addImage(const QString &name, const QByteArray &data, bool preload)
{
    fileMap.insert(name, data);
    if (preload)
        preloadList.append(name);
}

// Stores a PNG rendering with every SVG, or instead of it when svgToPng is set. Gzip data is
// unpacked first, so that the renderer gets plain SVG and gzipSvg alone decides how the file
// itself is stored.
void JavaScriptSkin::addSvgImage(const QString &name, QByteArray data, QSize size, bool preload)
{
    Q_UNUSED(preload)
    if (data.startsWith("\x1f\x8b"))
        data = makeUngzip(data);
    QString pngName = name;
    // The longer ending goes first. The other way round, "logo.svgz" would become "logo.pngz".
    pngName.replace(QLatin1String(".svgz"), QLatin1String(".png"));
    pngName.replace(QLatin1String(".svg"), QLatin1String(".png"));
    fileMap.insert(pngName, getImagePNG(svgToImage(data, size)));
    if (svgToPng)
        return;
    if (gzipSvg)
        data = makeGzip(data);
    fileMap.insert(name, data);
}

// progress may be null. Where it offers no sub-progress, the generators report to the main one. A
// cancel is noticed before the next generator starts, and stop() is still reached because it only
// leaves the loop.
bool JavaScriptSkin::generateImages(QSharedPointer<ZvProgress> progress)
{
    QSharedPointer<ZvProgress> sub;
    if (progress) {
        progress->setMaximum(m_elementList.size());
        progress->start();
        sub = progress->getSubProgress();
        if (!sub)
            sub = progress;
    }
    for (JsSkinElement *generator : m_elementList) {
        if (progress) {
            progress->step();
            if (progress->canceled())
                break;
        }
        generator->generateImages(sub);
    }
    if (progress)
        progress->stop();
    return true;
}

// One failed entry does not hold up the others: its error is kept and the loop goes on, and the
// errors come back together, one to a line. written, when given, receives the path of each file
// that is in place afterwards, unchanged ones included.
ZvResult<> JavaScriptSkin::saveFiles(QStringList *written)
{
    QStringList errors;
    const QDir base(outputPath);
    // Links inside the output folder count where they point.
    const ZvOutputFolders folders(QStringList{ base.absolutePath() });
    for (auto it = fileMap.constBegin(); it != fileMap.constEnd(); ++it) {
        const QString path = base.filePath(it.key());
        // Names come from skins and project settings: nothing may land outside the output.
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        // cleanPath has resolved any ".." by now, so a name such as "../a.png" is judged by the
        // place it leads to. Absolute names are refused outright, as is everything while
        // outputPath is empty.
        if (outputPath.isEmpty() || QDir::isAbsolutePath(it.key()) || !folders.prepare(clean)) {
            errors << QCoreApplication::translate("Export", "Cannot write to file '%1'").arg(path);
            continue;
        }
        QFile existing(clean);
        // A file that already has the right bytes is not written again and keeps its time of
        // change. Comparing sizes first spares reading files that differ anyway. For an empty
        // entry whose file does not exist the sizes agree at 0, but open() fails and the file is
        // created.
        const bool same = existing.size() == it.value().size() && existing.open(QIODevice::ReadOnly) &&
                          existing.readAll() == it.value();
        existing.close();
        if (!same) {
            if (const ZvResult<> saved = ZvCheckedFile::writeFile(clean, it.value()); !saved) {
                errors << saved.error();
                continue;
            }
        }
        if (written)
            written->append(path);
    }
    if (!errors.isEmpty())
        return ZvError(errors.join(QLatin1Char('\n')));
    return {};
}

// The path is compared as it stands, folders included, so missingMedia has to hold it in the same
// spelling as the skin's elements.
bool JavaScriptSkin::isMediaMissing(const QString &file) const
{
    return !file.isEmpty() && missingMedia.contains(file);
}

QString JavaScriptSkin::mediaAddress(const QString &file)
{
    return QStringLiteral("media/") + percentEncode(QFileInfo(file).fileName());
}

// The animation library is fetched by the skin, not waited for by the page: a third of a megabyte
// that held every script after it, the player's and the skin's, and with them the page's first
// view. Until an animation has loaded and started, a stand-in answers for it.
namespace {

const char lottieStandInCode[] =
    R"js(// The animation library and each animation's data are asked for as the skin is built, at low
// priority: the start view's pictures go first. The views' preload waits until the animations have
// loaded, as they are what the visitor sees next.
this.zvLottieWaiting=null;
this.zvLottiePending=0;
if (!window.lottie) {
	var zvLottieHeld=new Promise(function(resolve) { me.zvLottieRelease=resolve; });
	if (player.holdPreload) player.holdPreload(zvLottieHeld);
	Promise.resolve().then(function() { if (me.zvLottiePending===0) me.zvLottieRelease(); });
}
// One of the animations has loaded, or cannot.
this.zvLottieSettled=function() {
	if (--me.zvLottiePending===0 && me.zvLottieRelease) me.zvLottieRelease();
};
// The animation library, loaded once for every animation; calls f with it, or with null when it
// cannot be loaded.
this.zvLottieLibrary=function(f) {
	if (window.lottie) return f(window.lottie);
	if (me.zvLottieWaiting) return me.zvLottieWaiting.push(f);
	me.zvLottieWaiting=[f];
	var done=function(lottie) {
		var waiting=me.zvLottieWaiting;
		me.zvLottieWaiting=[];
		waiting.forEach(function(w) { w(lottie); });
	};
	var script=document.createElement('script');
	script.src=basePath + '3rdparty/lottie/lottie.min.js';
	script.async=true;
	script.fetchPriority='low';
	script.onload=function() { done(window.lottie || null); };
	script.onerror=function() {
		if (window.console) console.warn('Rundivo skin: the animation library did not load');
		done(null);
	};
	document.head.appendChild(script);
};
// An animation that stands in for the real one until that has loaded its data and drawn its
// start: it answers as the loaded animation would at its start (start gives its frames), keeps
// the calls made while the skin is built for the real one as it is made, and the later ones (a
// click, a timer) for once it has loaded and started, so that they end as they would then. The
// real animation's own events call it straight through.
this.zvLottieAnimation=function(params, start) {
	var real=null, live=false, building=true, direct=0, first=[], later=[], listeners=[], volume=1;
	var state={ name:'', path:'', isLoaded:false, currentFrame:0, currentRawFrame:0, firstFrame:start.firstFrame,
		totalFrames:start.totalFrames, frameRate:start.frameRate, frameMult:start.frameRate/1000, playSpeed:1,
		playDirection:1, playCount:0, isPaused:!params.autoplay, autoplay:!!params.autoplay, loop:params.loop,
		timeCompleted:start.totalFrames, segmentPos:0, isSubframeEnabled:true, segments:[], markers:[], assets:[],
		animationData:{}, renderer:null, assetsPath:'', wrapper:params.container };
	var seek=function(value, isFrame) {
		var f=Number(value);
		if (isNaN(f)) return;
		if (!isFrame) f*=state.frameMult*state.playSpeed*state.playDirection;
		state.currentRawFrame=f;
		state.currentFrame=state.isSubframeEnabled ? f : ~~f;
	};
	var effects={
		play: function() { state.isPaused=false; },
		pause: function() { state.isPaused=true; },
		togglePause: function() { state.isPaused=!state.isPaused; },
		stop: function() { state.isPaused=true; state.playCount=0; seek(0, true); },
		goToAndStop: function(v, isFrame) { seek(v, isFrame); state.isPaused=true; },
		goToAndPlay: function(v, isFrame) { seek(v, isFrame); state.isPaused=false; },
		playSegments: function() { state.isPaused=false; },
		setSpeed: function(v) { state.playSpeed=v; },
		setDirection: function(v) { state.playDirection=v<0 ? -1 : 1; },
		setLoop: function(v) { state.loop=v; },
		setSubframe: function(v) { state.isSubframeEnabled=v; },
		setVolume: function(v) { volume=v; }
	};
	var answers={
		getDuration: function(inFrames) { return inFrames ? state.totalFrames : state.totalFrames/state.frameRate; },
		getVolume: function() { return volume; },
		getPath: function() { return state.path; },
		getAssetsPath: function() { return ''; },
		getAssetData: function() { return undefined; },
		getMarkerData: function() { return null; }
	};
	var queued=['play','pause','togglePause','stop','goToAndStop','goToAndPlay','playSegments','setSegment',
		'resetSegments','setSpeed','setDirection','setLoop','setSubframe','setVolume','mute','unmute','resize',
		'hide','show','renderFrame','updateDocumentData','triggerEvent','destroy'];
	var run=function(c) {
		if (c[0]==='=') real[c[1]]=c[2];
		else real[c[0]].apply(real, c[1]);
	};
	var keep=function(c) {
		if (building && real) run(c);
		else (building ? first : later).push(c);
	};
	var unlisten=function(name, f) {
		for (var i=0;i<listeners.length;i++) {
			if (listeners[i][0]===name && listeners[i][1]===f) {
				if (real) real.removeEventListener(name, listeners[i][2]);
				listeners.splice(i, 1);
				return;
			}
		}
	};
	var listen=function(name, f) {
		var entry=[name, f, function() {
			direct++;
			try { return f.apply(this, arguments); } finally { direct--; }
		}];
		listeners.push(entry);
		if (real) real.addEventListener(name, entry[2]);
		return function() { unlisten(name, f); };
	};
	var standIn=new Proxy({}, {
		get: function(target, name) {
			if (name==='addEventListener') return listen;
			if (name==='removeEventListener') return unlisten;
			if (live || direct) {
				var v=real[name];
				return typeof v==='function' ? v.bind(real) : v;
			}
			if (queued.indexOf(name)>=0) {
				return function() {
					var args=Array.prototype.slice.call(arguments);
					if (effects[name]) effects[name].apply(null, args);
					keep([name, args]);
				};
			}
			if (answers[name]) return answers[name];
			return state[name];
		},
		set: function(target, name, value) {
			if (live || direct) real[name]=value;
			else {
				state[name]=value;
				keep(['=', name, value]);
			}
			return true;
		}
	});
	var library=null, data=null, fetching=!!params.path && typeof fetch==='function', begun=false;
	var begin=function() {
		if (begun || library===null || fetching) return;
		begun=true;
		if (!library) return me.zvLottieSettled();
		real=library.loadAnimation(data ? Object.assign({}, params, { animationData: data }) : params);
		listeners.forEach(function(l) { real.addEventListener(l[0], l[2]); });
		first.forEach(run);
		first=[];
		// Given its data, the library may have read it before it returned the animation: the
		// listeners then get the events it reported, in their order, and an autoplay it started
		// after them goes on.
		if (data && real.totalFrames>0) {
			var playing=!real.isPaused;
			['config_ready', 'data_ready'].forEach(function(name) {
				listeners.forEach(function(l) { if (l[0]===name) l[2].call(real); });
			});
			if (playing && real.isPaused) real.play();
		}
		var settled=false;
		var settle=function() {
			if (settled) return;
			settled=true;
			me.zvLottieSettled();
		};
		// The library starts an animation, autoplay and all, before it reports it loaded.
		real.addEventListener('DOMLoaded', function() {
			live=true;
			var calls=later;
			later=[];
			calls.forEach(run);
			settle();
		});
		real.addEventListener('data_failed', settle);
		real.addEventListener('error', settle);
	};
	me.zvLottiePending++;
	Promise.resolve().then(function() { building=false; });
	// The data comes beside the library, not after it.
	if (fetching) {
		fetch(params.path, { credentials: 'same-origin', priority: 'low' }).then(function(r) {
			if (!r.ok) throw new Error('HTTP ' + r.status);
			return r.json();
		}).then(function(d) { data=d; }, function() {}).then(function() {
			fetching=false;
			begin();
		});
	}
	me.zvLottieLibrary(function(lottie) {
		library=lottie || false;
		begin();
	});
	return standIn;
};)js";

} // namespace

// A skin without such animations gets no code for them. The text is read as Latin-1, one character
// for a byte, so the script above must stay within ASCII to come out unchanged. The empty line at
// the end only separates it from what follows.
QStringList JavaScriptSkin::lottieLoaderCode(const Skin &skin) const
{
    const auto isLottie = [](const SkinElement *e) { return dynamic_cast<const SkinElementLottie *>(e) != nullptr; };
    if (!SkinScriptModel::hasElementOfKind(&skin, isLottie))
        return {};
    QStringList lines = QString::fromLatin1(lottieStandInCode).split(QLatin1Char('\n'));
    lines << QString();
    return lines;
}

// The table of media addresses the output lacks, and the note an element shows in their place:
// a named box rather than a request that fails or an empty frame.
QStringList JavaScriptSkin::missingMediaCode() const
{
    if (missingMedia.isEmpty())
        return {};
    QStringList entries;
    for (const QString &file : missingMedia) {
        // Elements address their own file by its name; logic values also split at "\\".
        const qsizetype slash = qMax(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
        const QString name = file.mid(slash + 1);
        // A file gets two keys, since its address may have been built either way. On a system
        // where the backslash does not separate folders, "clips\a.mp4" is one file name to
        // mediaAddress, while the split key is "media/a.mp4". For "clips/a.mp4" both ways give
        // "media/a.mp4", and the second entry is dropped as a duplicate.
        const QString entry = QStringLiteral("'%1':'%2'").arg(encodeJson(mediaAddress(file)), encodeJson(name));
        const QString split = QStringLiteral("'media/%1':'%2'").arg(encodeJson(percentEncode(name)), encodeJson(name));
        if (!entries.contains(entry))
            entries << entry;
        if (!entries.contains(split))
            entries << split;
    }
    // An address not in the table, or an empty one, hides a note left from before and returns
    // false, and the caller goes on to load the clip. A listed address shows the note and returns
    // true, which tells zvInitMedia to stop there.
    return QStringList{ QStringLiteral("this.zvMissingMedia={%1};").arg(entries.join(QLatin1Char(','))),
                        QStringLiteral("this.zvShowMissingMedia=function(el, address) {"),
                        QStringLiteral("\tvar note=el.zvMissingNote;"),
                        QStringLiteral("\tvar name=address ? me.zvMissingMedia[address] : undefined;"),
                        QStringLiteral("\tif (name === undefined) {"),
                        QStringLiteral("\t\tif (note) note.style.display='none';"),
                        QStringLiteral("\t\treturn false;"),
                        QStringLiteral("\t}") } +
           missingNoteCode() + QStringList{ QStringLiteral("\treturn true;"), QStringLiteral("}"), QString() };
}

// The middle part of zvShowMissingMedia, working on the el, note and name declared there. The note
// is made again when it no longer hangs in its element, as happens when zvInitMedia empties the
// element before a load. The name is set as textContent, so a character such as < is shown and not
// read as markup.
QStringList JavaScriptSkin::missingNoteCode()
{
    return { QStringLiteral("\tif (!note || note.parentNode !== el) {"),
             QStringLiteral("\t\tnote=el.zvMissingNote=document.createElement('div');"),
             QStringLiteral("\t\tnote.className='zvskin zvskin_missing';"),
             QStringLiteral("\t\tnote.setAttribute('role','img');"),
             QStringLiteral("\t\tnote.style.cssText='position:absolute;left:0;top:0;width:100%;height:100%;"
                            "box-sizing:border-box;display:flex;align-items:center;justify-content:center;"
                            "text-align:center;padding:4px;overflow:hidden;overflow-wrap:anywhere;"
                            "background:#f0f0f0;color:#404040;border:1px dashed #808080;font:12px sans-serif;';"),
             QStringLiteral("\t\tel.appendChild(note);"),
             QStringLiteral("\t}"),
             QStringLiteral("\tnote.textContent='Missing file: ' + name;"),
             QStringLiteral("\tnote.setAttribute('aria-label', note.textContent);"),
             QStringLiteral("\tnote.style.display='flex';") };
}

// Only the file's name is kept, not its folders, so the exported script does not show where the
// skin was stored.
QString JavaScriptSkin::bannerFileName(const QString &skinFileName)
{
    QString name = QFileInfo(skinFileName).fileName();
    // Every script line terminator, or the rest of the name would leave the comment.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    name.remove(breaks);
    return name;
}

// Writes a stored value as a script literal of the variable's type. For numbers " 12 " gives 12,
// while "abc" and an empty value give 0. Text is quoted with its spaces kept. For booleans "true"
// and "5" stay as they are and "yes" gives false. Other types take the same path as booleans,
// except that "yes" becomes a quoted string.
QString JavaScriptSkin::variableScriptValue(int type, const QString &value)
{
    const QString trimmed = value.trimmed();
    switch (type) {
    case VariableTypeNumber:
        if (value.isEmpty())
            return QStringLiteral("0");
        return isPlainNumber(trimmed) ? trimmed : QStringLiteral("0");
    case VariableTypeText: return QLatin1Char('"') + encodeJson(value) + QLatin1Char('"');
    default:
        if (value.isEmpty())
            return QStringLiteral("false");
        if (trimmed == QLatin1String("true") || trimmed == QLatin1String("false"))
            return trimmed;
        if (isPlainNumber(trimmed))
            return trimmed;
        if (type == VariableTypeBoolean)
            return QStringLiteral("false");
        return QLatin1Char('"') + encodeJson(value) + QLatin1Char('"');
    }
}

void JavaScriptSkin::initSkinVars()
{
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked)
        return;
    for (SkinVariable *variable : locked->variables) {
        if (!variable)
            continue;
        // Asks whether the name is present, not whether its value is empty, so an empty text in
        // the configuration still overrides the initial value.
        const QString value = skinConfiguration.contains(variable->name)
                                  ? skinConfiguration.value(variable->name).toString()
                                  : variable->initValue;
        const QString scriptValue = variableScriptValue(variable->type, value);
        // Variables that are exposed or have a logic block are marked to be ignored in the state.
        const QString state = (variable->expose || variable->logicBlock) ? QStringLiteral("1") : QStringLiteral("0");
        QString custom;
        if (variable->propertyType != VariablePropertyTypeNone) {
            // Begins with its own comma, so it can follow ignoreInState directly or stay empty.
            // The default is the literal made above, already quoted where it needs to be.
            custom = QStringLiteral(", customProperty: { variableType: %1, propertyType: %2, defaultValue: %3 }")
                         .arg(int(variable->type))
                         .arg(int(variable->propertyType))
                         .arg(scriptValue);
        }
        // The five strings go in through one arg() call, which replaces all markers at once. With
        // chained calls, a variable name or text containing "%3" would itself be taken for a
        // marker.
        variableLines.append(
            QStringLiteral("player.addVariable('%1', %2, %3, { ignoreInState: %4 %5 });")
                .arg(encodeJson(variable->name), QString::number(int(variable->type)), scriptValue, state, custom));
    }
}

// Gives a variable its event number on first mention: the first gets PlayerEventVariableFirst and
// each later one the highest number so far plus 1. A repeated name keeps its number. Null is
// passed over, so the result of findVariable can be handed on unchecked.
void JavaScriptSkin::registerVariableEvent(SkinVariable *variable)
{
    if (!variable)
        return;
    for (const QString &name : std::as_const(variableEvents)) {
        if (name == variable->name)
            return;
    }
    const int number = variableEvents.isEmpty() ? int(PlayerEventVariableFirst) : variableEvents.lastKey() + 1;
    variableEvents.insert(number, variable->name);
}

// Finds the variables that logic conditions test, first in the elements' blocks, breadth first,
// then in the blocks of the variables themselves. Numbers are given in that order, so the same
// skin gets the same numbers on each export. The root's own blocks are not looked at.
void JavaScriptSkin::registerVariableEvents()
{
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !locked->root)
        return;
    auto registerBlock = [&](const QSharedPointer<SkinElementLogicBlock> &block) {
        if (!block)
            return;
        for (const QSharedPointer<SkinElementLogicExpression> &expression : block->expressions) {
            if (!expression)
                continue;
            for (const QSharedPointer<SkinElementLogicCondition> &condition : expression->conditions) {
                if (condition && condition->logicTrigger == LogicTriggerVariable)
                    registerVariableEvent(SkinScriptModel::findVariable(locked.data(), condition->variableName));
            }
        }
    };
    QQueue<QSharedPointer<SkinElement>> queue;
    queue.enqueue(locked->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : element->children)
            queue.enqueue(child);
        if (element == locked->root)
            continue;
        for (const QSharedPointer<SkinElementLogicBlock> &block : element->logicBlocks)
            registerBlock(block);
    }
    for (SkinVariable *variable : locked->variables) {
        if (variable)
            registerBlock(variable->logicBlock);
    }
}

// Replaces the rows of exposed table cloners with those from the project's configuration. getCode
// calls it before any scope writes its code, so the cloners' code is built from the new rows.
void JavaScriptSkin::setClonerTablesFromConfiguration()
{
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !locked->root || clonerTables.isEmpty())
        return;
    QMap<QString, QList<SkinElement *>> byName;
    QQueue<QSharedPointer<SkinElement>> queue;
    queue.enqueue(locked->root);
    while (!queue.isEmpty()) {
        const QSharedPointer<SkinElement> element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : element->children)
            queue.enqueue(child);
        if (!SkinScriptModel::isCloner(element.data()))
            continue;
        if (SkinScriptModel::clonerSource(element.data()) != ElementClonerSourceTable ||
            !SkinScriptModel::clonerExpose(element.data()))
            continue;
        // The configuration addresses a cloner by its description, or by its id if it has none.
        // Several may share a name, and then all of them receive the same rows.
        QString name = SkinScriptModel::clonerExposeDescription(element.data());
        if (name.isEmpty())
            name = element->id;
        byName[name].append(element.data());
    }
    for (auto it = clonerTables.constBegin(); it != clonerTables.constEnd(); ++it) {
        const auto cloners = byName.value(it.key());
        if (cloners.isEmpty())
            continue;
        // Rows are separated by a backslash: "north\south" makes two rows. A value without one
        // makes a single row.
        const QStringList rows = it.value().toString().split(QLatin1Char('\\'));
        for (SkinElement *cloner : cloners)
            SkinScriptModel::setClonerTableRows(cloner, rows);
    }
}

// Writes the function that creates a hotspot from its template, and adds to the root scope's
// codeMap the calls that pass events on to the hotspots on show. Because of that second part it
// has to run before the root scope's getCode.
QStringList JavaScriptSkin::getHotspotCode()
{
    QStringList lines;
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !rootScope)
        return lines;
    QList<JavaScriptSkinHotspot *> hotspots;
    for (JavaScriptSkinBase *scope : getBaseList()) {
        if (auto *hotspot = dynamic_cast<JavaScriptSkinHotspot *>(scope))
            hotspots.append(hotspot);
    }
    if (hotspots.isEmpty())
        return lines;
    lines << QStringLiteral("me.addSkinHotspot=function(hotspot) {");
    lines << QStringLiteral("\tvar hsinst = null;");
    const int n = int(hotspots.size());
    for (int i = 0; i < n; ++i) {
        JavaScriptSkinHotspot *scope = hotspots.at(i);
        const QSharedPointer<SkinElement> templ = scope->scopeElement;
        const QString id = templ ? encodeJson(templ->id) : QString();
        const QString sid = templ ? templ->uid : QString();
        if (i != 0)
            lines << QStringLiteral("\t} else");
        // The last template has no condition and so takes every hotspot the others did not claim.
        // With templates A and B, a hotspot with skinid "X" fails the test for A and becomes a B.
        // With a single template, all hotspots use it.
        if (i == n - 1)
            lines << QStringLiteral("\t{");
        else
            lines << QStringLiteral("\t\tif (hotspot.skinid=='%1') {").arg(id);
        // Writes the chosen id back into the hotspot. One that fell through to the last template
        // is thereby filed under that template's name, where the event calls below look for it.
        lines << QStringLiteral("\t\t\thotspot.skinid = '%1';").arg(id);
        lines << QStringLiteral("\t\t\thsinst = new SkinHotspotClass_%1(me, hotspot);").arg(sid);
        lines << QStringLiteral("\t\tif (!hotspotTemplates.hasOwnProperty(hotspot.skinid)) {");
        lines << QStringLiteral("\t\t\thotspotTemplates[hotspot.skinid] = [];");
        lines << QStringLiteral("\t\t}");
        lines << QStringLiteral("\t\thotspotTemplates[hotspot.skinid].push(hsinst);");
        // For each event the template handles, the root scope gets a loop over that template's
        // instances. Empty code needs no call, and keys with a leading underscore are left to the
        // hotspot itself; its timer, for one, is run from skinTimerEvent.
        for (auto it = scope->codeMap.constBegin(); it != scope->codeMap.constEnd(); ++it) {
            if (it.key().startsWith(QLatin1Char('_')) || it.value().isEmpty())
                continue;
            const QString instances = QStringLiteral("hotspotTemplates['%1']").arg(id);
            rootScope->codeMap[it.key()].append(QStringList{
                QStringLiteral("if (hotspotTemplates.hasOwnProperty('%1')) {").arg(id),
                QStringLiteral("\tfor(var i = 0; i < %1.length; i++) {").arg(instances),
                QStringLiteral("\t\t%1;").arg(JavaScriptSkinBase::memberAccess(instances + QStringLiteral("[i]"),
                                                                               QStringLiteral("zvEvent_") + it.key()) +
                                              QStringLiteral("()")),
                QStringLiteral("\t}"),
                QStringLiteral("}"),
            });
        }
    }
    lines << QStringLiteral("\t}");
    lines << QStringLiteral("\treturn hsinst;");
    lines << QStringLiteral("}");
    lines << QStringLiteral("me.removeSkinHotspots=function() {");
    lines << QStringLiteral("\thotspotTemplates = {};");
    lines << QStringLiteral("}");
    lines << QStringLiteral("player.addListener('hotspotsremoved',function() {");
    lines << QStringLiteral("\t\tme.removeSkinHotspots();");
    lines << QStringLiteral("});");
    return lines;
}

// Writes one half of the cases for a key map. A key with a text in keyTexts belongs to the switch
// on e.key, one without to the switch on the key number, and the call for the other half skips it.
// If keyTexts names key 13 "Enter" and has nothing for 65, the first half holds case 'Enter' and
// the second case 65.
void JavaScriptSkin::appendKeyCases(QStringList &lines, const QMap<int, QStringList> &map, bool byText,
                                    int indent) const
{
    const QString tabs(indent, QLatin1Char('\t'));
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QString text = keyTexts.value(it.key());
        if (byText == text.isEmpty())
            continue;
        if (byText)
            lines << tabs + QStringLiteral("case '%1':").arg(encodeJson(text));
        else
            lines << tabs + QStringLiteral("case %1:").arg(it.key());
        // The action is one entry with line breaks inside it, so the tabs stand before its first
        // line only.
        lines << tabs + QLatin1Char('\t') + it.value().join(QLatin1Char('\n'));
        lines << tabs + QStringLiteral("\tbreak;");
    }
}

// Assembles the whole script: banner, variables, helpers, addSkin with the root scope's code, the
// classes of the other scopes, the listeners and the end part. The order of building differs from
// the order of writing, because some parts add code to others. It returns an empty list if the
// skin is gone or createSkinElements has not run.
QStringList JavaScriptSkin::getCode()
{
    const QSharedPointer<Skin> locked = skin.toStrongRef();
    if (!locked || !locked->root || !rootScope)
        return {};
    // Replaces the assigned uid. This has to come before any element code is built, since the uid
    // is part of the names that code uses.
    locked->root->uid = QStringLiteral("rootElement");
    const bool hasMarkers = SkinScriptModel::hasElementOfKind(locked.data(), SkinScriptModel::isMarker);
    const bool hasHotspots = SkinScriptModel::hasElementOfKind(locked.data(), SkinScriptModel::isHotspotTemplate);

    // These three change the skin or this object and not the script's body, and run before the
    // scopes are asked for code: cloner rows, then variable lines, then event numbers.
    setClonerTablesFromConfiguration();
    initSkinVars();
    registerVariableEvents();

    ScriptPieces body;
    // Listeners are called by the player or the browser, where this is something else. The code in
    // them reaches the skin through me and skin.
    body << QStringLiteral("var me=this;") << QStringLiteral("var skin=this;") << QStringLiteral("var flag=false;");
    if (hasMarkers)
        body << QStringLiteral("var nodeMarker=[];") << QStringLiteral("var activeNodeMarker=[];");
    if (hasHotspots)
        body << QStringLiteral("var hotspotTemplates={};");
    body << QStringLiteral("var skinKeyPressedKey = 0;") << QStringLiteral("var skinKeyPressedText = '';")
         << QStringLiteral("this.player=player;") << QStringLiteral("player.setApiVersion(7);")
         << QStringLiteral("this.player.skinObj=this;") << QStringLiteral("this.divSkin=player.divSkin;")
         << QStringLiteral("this.zvUserdata=player.userdata;") << QStringLiteral("this.lastSize={ w: -1,h: -1 };")
         << QStringLiteral("var basePath=\"\";") << QStringLiteral("var cssPrefix=\"\";");
    // With "?" as base, the script finds its own address among the page's scripts and keeps the
    // part up to the last slash: ".../tour/skin.js" gives ".../tour/". Any other base is used as
    // given, and an empty one leaves basePath empty.
    body << QStringLiteral("// auto detect base path") << QStringLiteral("if (base=='?') {")
         << QStringLiteral("\tvar scripts = document.getElementsByTagName('script');")
         << QStringLiteral("\tfor(var i=0;i<scripts.length;i++) {") << QStringLiteral("\t\tvar src=scripts[i].src;")
         << QStringLiteral("\t\tif (src.indexOf('skin.js')>=0) {")
         << QStringLiteral("\t\t\tvar p=src.lastIndexOf('/');") << QStringLiteral("\t\t\tif (p>=0) {")
         << QStringLiteral("\t\t\t\tbasePath=src.substr(0,p+1);") << QStringLiteral("\t\t\t}")
         << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("} else")
         << QStringLiteral("if (base) {") << QStringLiteral("\tbasePath=base;") << QStringLiteral("}");
    body << QStringLiteral("this.elementMouseDown={};") << QStringLiteral("this.elementMouseOver={};")
         << QStringLiteral("var i;")
         << QStringLiteral(
                "var hs,el,els,elo,ela,elHorScrollFg,elHorScrollBg,elVertScrollFg,elVertScrollBg,elCornerBg;");
    body << QStringLiteral("var prefixes='Webkit,Moz,O,ms,Ms'.split(',');")
         << QStringLiteral("for(var i=0;i<prefixes.length;i++) {")
         << QStringLiteral("\tif (typeof document.body.style[prefixes[i] + 'Transform'] !== 'undefined') {")
         << QStringLiteral("\t\tcssPrefix='-' + prefixes[i].toLowerCase() + '-';") << QStringLiteral("\t}")
         << QStringLiteral("}");
    body << QString()
         << QStringLiteral("player.setMargins(%1,%2,%3,%4);")
                .arg(locked->marginLeft)
                .arg(locked->marginTop)
                .arg(locked->marginRight)
                .arg(locked->marginBottom)
         << QString();
    // Walks the nodes with a stack of its own instead of recursion. A node is updated before its
    // children are put on the stack, so children are placed after the parent whose size they may
    // depend on.
    body << QStringLiteral("this.updateSize=function(startElement) {") << QStringLiteral("\tvar stack=[];")
         << QStringLiteral("\tstack.push(startElement);") << QStringLiteral("\twhile(stack.length>0) {")
         << QStringLiteral("\t\tvar e=stack.pop();") << QStringLiteral("\t\tif (e.zvUpdatePosition) {")
         << QStringLiteral("\t\t\te.zvUpdatePosition();") << QStringLiteral("\t\t}")
         << QStringLiteral("\t\tif (e.hasChildNodes()) {")
         << QStringLiteral("\t\t\tfor(var i=0;i<e.childNodes.length;i++) {")
         << QStringLiteral("\t\t\t\tstack.push(e.childNodes[i]);") << QStringLiteral("\t\t\t}")
         << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("}");
    body << QString()
         << QStringLiteral("player.addListener('changenode', function() { me.zvUserdata=player.userdata; });")
         << QString();
    body << QStringLiteral("var parameterToTransform=function(p) {")
         << QStringLiteral("\treturn p.def + 'translate(' + p.rx + 'px,' + p.ry + 'px) rotate(' + p.a + 'deg) scale(' "
                           "+ p.sx + ',' + p.sy + ')';")
         << QStringLiteral("}") << QString();
    // With regex set the id is an unanchored pattern, so "btn" also finds "btn_2"; otherwise it
    // must be equal. Taking nodes from the end of the stack visits later siblings first, so the
    // result is not in the order of the page. Callers that use only the first entry depend on
    // this.
    body << QStringLiteral("this.findElements=function(id,regex) {") << QStringLiteral("\tvar r=[];")
         << QStringLiteral("\tvar stack=[];") << QStringLiteral("\tvar pat=new RegExp(id,'');")
         << QStringLiteral("\tstack.push(me.divSkin);") << QStringLiteral("\twhile(stack.length>0) {")
         << QStringLiteral("\t\tvar e=stack.pop();") << QStringLiteral("\t\tif (regex) {")
         << QStringLiteral("\t\t\tif (pat.test(e.zvId)) r.push(e);") << QStringLiteral("\t\t} else {")
         << QStringLiteral("\t\t\tif (e.zvId==id) r.push(e);") << QStringLiteral("\t\t}")
         << QStringLiteral("\t\tif (e.hasChildNodes()) {")
         << QStringLiteral("\t\t\tfor(var i=0;i<e.childNodes.length;i++) {")
         << QStringLiteral("\t\t\t\tstack.push(e.childNodes[i]);") << QStringLiteral("\t\t\t}")
         << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\treturn r;") << QStringLiteral("}")
         << QString();
    body << QStringLiteral("this._=function(text, params) {") << QStringLiteral("\treturn player._(text, params);")
         << QStringLiteral("}") << QString();
    // Is handed to the player as a bare function and therefore uses me instead of this. Texts and
    // ARIA values are written again through each node's own update function, if it has one.
    body << QStringLiteral("this.languageChanged=function() {") << QStringLiteral("\tvar stack=[];")
         << QStringLiteral("\tstack.push(me.divSkin);") << QStringLiteral("\twhile(stack.length>0) {")
         << QStringLiteral("\t\tvar e=stack.pop();") << QStringLiteral("\t\tif (e.zvUpdateText) {")
         << QStringLiteral("\t\t\te.zvUpdateText();") << QStringLiteral("\t\t}")
         << QStringLiteral("\t\tif (e.zvUpdateAria) {") << QStringLiteral("\t\t\te.zvUpdateAria();")
         << QStringLiteral("\t\t}") << QStringLiteral("\t\tif (e.hasChildNodes()) {")
         << QStringLiteral("\t\t\tfor(var i=0;i<e.childNodes.length;i++) {")
         << QStringLiteral("\t\t\t\tstack.push(e.childNodes[i]);") << QStringLiteral("\t\t\t}")
         << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("}");
    body << missingMediaCode() << lottieLoaderCode(*locked);
    body << QStringLiteral("player.addListener('sizechanged', function () { me.updateSize(me.divSkin);});")
         << QStringLiteral("player.addListener('languagechanged', this.languageChanged);") << QString();
    if (!preloadList.isEmpty()) {
        body << QStringLiteral("this.preloadImages=function() {") << QStringLiteral("\tvar preLoadImg=new Image();");
        for (const QString &name : std::as_const(preloadList))
            body << QStringLiteral("\tpreLoadImg.src=basePath + '%1';").arg(encodeJson(name));
        body << QStringLiteral("}") << QString();
    }

    // Deeper scopes first: a clone class forwards its events into its parent's code map.
    QList<QStringList> classes;
    // The classes are kept aside at first. Their code has to be built before the root's, which
    // they add to, but is written after it.
    const QList<JavaScriptSkinBase *> scopes = getBaseList();
    for (auto it = scopes.crbegin(); it != scopes.crend(); ++it)
        classes << (*it)->getCode();
    classes << getHotspotCode();

    body << QStringLiteral("this.addSkin=function() {") << QStringLiteral("\tvar hs='';")
         << QStringLiteral("\tthis.zvCurrentTime=new Date().getTime();");
    // Built after the classes and getHotspotCode, so that the root scope's code map already holds
    // the calls they added.
    body << rootScope->getCode();
    body << QStringLiteral("};");
    for (QStringList &lines : classes)
        body << std::move(lines);

    body << QStringLiteral("player.addListener('changenode', function() {")
         << QStringLiteral("\tme.zvUserdata=player.userdata;");
    if (hasMarkers) {
        // Finds the markers that fit the new node, by id or by tag: "{node5}" fits the node with
        // id node5, and "garden" fits any node tagged garden. The result is compared with the
        // markers active before. Those no longer in it are switched off, new ones are switched on,
        // and a marker in both lists is left alone, so its activate actions do not run again.
        body
            << QStringLiteral("\tvar newMarker=[];") << QStringLiteral("\tvar id=player.getCurrentNode();")
            << QStringLiteral("\tvar i,j;") << QStringLiteral("\tvar tags=me.zvUserdata.tags;")
            << QStringLiteral("\tfor (i=0;i<nodeMarker.length;i++) {") << QStringLiteral("\t\tvar match=false;")
            << QStringLiteral(
                   "\t\tif ((nodeMarker[i].zvMarkerNodeId.length > 0) && (nodeMarker[i].zvMarkerNodeId.charAt(0)=='{') "
                   "&& (nodeMarker[i].zvMarkerNodeId.substr(1, nodeMarker[i].zvMarkerNodeId.length - 2)==id) && "
                   "(id!='')) match=true;")
            << QStringLiteral("\t\tfor(j=0;j<tags.length;j++) {")
            << QStringLiteral("\t\t\tif (nodeMarker[i].zvMarkerNodeId==tags[j]) match=true;") << QStringLiteral("\t\t}")
            << QStringLiteral("\t\tif (match) {") << QStringLiteral("\t\t\tnewMarker.push(nodeMarker[i]);")
            << QStringLiteral("\t\t}") << QStringLiteral("\t}")
            << QStringLiteral("\tfor(i=0;i<activeNodeMarker.length;i++) {")
            << QStringLiteral("\t\tif (newMarker.indexOf(activeNodeMarker[i])<0) {")
            << QStringLiteral("\t\t\tif (activeNodeMarker[i].zvMarkerNormal) {")
            << QStringLiteral("\t\t\t\tactiveNodeMarker[i].zvMarkerNormal.style.visibility='inherit';")
            << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tif (activeNodeMarker[i].zvMarkerActive) {")
            << QStringLiteral("\t\t\t\tactiveNodeMarker[i].zvMarkerActive.style.visibility='hidden';")
            << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tif (activeNodeMarker[i].zvDeactivate) {")
            << QStringLiteral("\t\t\t\tactiveNodeMarker[i].zvDeactivate();") << QStringLiteral("\t\t\t}")
            << QStringLiteral("\t\t\tactiveNodeMarker[i].zvIsMarkerActive=false;") << QStringLiteral("\t\t}")
            << QStringLiteral("\t}") << QStringLiteral("\tfor(i=0;i<newMarker.length;i++) {")
            << QStringLiteral("\t\tif (activeNodeMarker.indexOf(newMarker[i])<0) {")
            << QStringLiteral("\t\t\tif (newMarker[i].zvMarkerNormal) {")
            << QStringLiteral("\t\t\t\tnewMarker[i].zvMarkerNormal.style.visibility='hidden';")
            << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tif (newMarker[i].zvMarkerActive) {")
            << QStringLiteral("\t\t\t\tnewMarker[i].zvMarkerActive.style.visibility='inherit';")
            << QStringLiteral("\t\t\t}") << QStringLiteral("\t\t\tif (newMarker[i].zvActivate) {")
            << QStringLiteral("\t\t\t\tnewMarker[i].zvActivate();") << QStringLiteral("\t\t\t}")
            << QStringLiteral("\t\t\tnewMarker[i].zvIsMarkerActive=true;") << QStringLiteral("\t\t}")
            << QStringLiteral("\t}") << QStringLiteral("\tactiveNodeMarker=newMarker;");
    }
    body << QStringLiteral("});");

    // The time is read once at the start of a tick and all timers compare against it, so they
    // agree on what time it is.
    body << QStringLiteral("me.skinTimerEvent=function() {")
         << QStringLiteral("\tme.zvCurrentTime=new Date().getTime();");
    body << indented(rootScope->codeMap.value(onTimerEv), 1);
    // A held key is remembered by the keydown listener and cleared on keyup. Its action runs here,
    // at every timer tick in between, unless the keyboard is locked.
    if (!keyPressedMap.isEmpty()) {
        body << QStringLiteral("\tif (!player.getLockedKeyboard()) {")
             << QStringLiteral("\t\tswitch(me.skinKeyPressedText) {");
        appendKeyCases(body.lines(), keyPressedMap, true, 3);
        body << QStringLiteral("\t\t}");
        // With keyTextsComplete set, the switch on key numbers is left out, so each key then needs
        // an entry in keyTexts to get a case.
        if (!locked->keyTextsComplete) {
            body << QStringLiteral("\t\tswitch(me.skinKeyPressedKey) {");
            appendKeyCases(body.lines(), keyPressedMap, false, 3);
            body << QStringLiteral("\t\t}");
        }
        body << QStringLiteral("\t}");
    }
    // Runs the timers of the hotspots on show, whose timer code getHotspotCode does not pass on to
    // the root scope.
    if (hasHotspots) {
        body << QStringLiteral("\tfor (const id in hotspotTemplates) {")
             << QStringLiteral("\t\tconst tmpl=hotspotTemplates[id];")
             << QStringLiteral("\t\ttmpl.forEach(function(hotspot) {")
             << QStringLiteral("\t\t\tif (hotspot.hotspotTimerEvent) {")
             << QStringLiteral("\t\t\t\thotspot.hotspotTimerEvent();") << QStringLiteral("\t\t\t}")
             << QStringLiteral("\t\t});") << QStringLiteral("\t};");
    }
    body << QStringLiteral("};") << QStringLiteral("player.addListener('timer', me.skinTimerEvent);");

    QStringList script;
    script << QStringLiteral("// Zevrin Software - Skin");
    script << QStringLiteral("// %1").arg(zvAppVerRevText(zvBuildRevisionNumber()));
    script << QStringLiteral("// Filename: ") + bannerFileName(locked->fileName);
    // The time of export makes this line differ from one export to the next, even for an unchanged
    // skin.
    script << QStringLiteral("// Generated ") + QDateTime::currentDateTime().toString(Qt::ISODate);
    script << QString();
    script << QStringLiteral("function rundivoSkin(player,base) {");
    // The variables are made known to the player first, so they exist when the skin's elements are
    // created.
    script << indented(variableLines, 1);
    // Built only now, since it depends on youtubeFlag, which is set while video elements write
    // their code. Its length, and 1 for the addSkin call, tells moveIndentedTo how much room to
    // reserve.
    const QStringList end = scriptEnd(*locked);
    body.moveIndentedTo(script, 1 + end.size());
    script << QStringLiteral("\tme.addSkin();");
    script << end;
    return script;
}

// Writes what follows the addSkin call: the style sheet, keyboard listeners, a first timer run,
// and translations. It also closes the skin function, so anything added after that point is
// global.
QStringList JavaScriptSkin::scriptEnd(const Skin &skinRef) const
{
    QStringList lines;
    const QString codeCss = SkinScriptModel::cssFromCodeElements(&skinRef);
    // The code elements' CSS counts too: a blank embedded sheet must not drop it.
    QString style = skinRef.embeddedStylesheet + codeCss;
    if (!style.trimmed().isEmpty()) {
        // The quotes are unified before the search for fonts, whose pattern knows only the double
        // ones. url('fonts/a.woff') becomes url("fonts/a.woff") and then
        // url("$(skinbase)fonts/a.woff"), and the browser puts basePath in the marker's place.
        // simplified() turns line breaks into spaces, which lets the sheet fit in one script
        // string.
        style.replace(QLatin1Char('\''), QLatin1Char('"'));
        style = style.simplified();
        static const QRegularExpression fonts(QStringLiteral("url\\(\"fonts/"));
        style.replace(fonts, QStringLiteral("url(\"$(skinbase)fonts/"));
        lines << QStringLiteral("\ths='%1';").arg(encodeJson(style));
        if (style.contains(QLatin1String("$(skinbase)")))
            lines << QStringLiteral("\ths = hs.replace(/\\$\\(skinbase\\)/g,basePath);");
        // A constructed sheet passes a page's strict content security policy, a style element does
        // not; browsers without constructed sheets take the element.
        lines << QStringLiteral("\tif (document.adoptedStyleSheets && window.CSSStyleSheet && "
                                "CSSStyleSheet.prototype.replaceSync) {")
              << QStringLiteral("\t\tvar sheet = new CSSStyleSheet();") << QStringLiteral("\t\tsheet.replaceSync(hs);")
              << QStringLiteral("\t\tdocument.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);")
              << QStringLiteral("\t} else {") << QStringLiteral("\t\tvar style = document.createElement('style');")
              << QStringLiteral("\t\tstyle.appendChild(document.createTextNode(hs));")
              << QStringLiteral("\t\tdocument.head.appendChild(style);") << QStringLiteral("\t}");
    }

    const bool keyTextFlag = skinRef.keyTextsComplete;
    // Keys that act while held need this listener even if there are no other key actions, because
    // it records which key is down. The recording ignores the keyboard lock; the lock is tested
    // where the actions run.
    if (!keyDownClickMap.isEmpty() || !keyDownMouseDownMap.isEmpty() || !keyPressedMap.isEmpty()) {
        lines << QStringLiteral("\tdocument.addEventListener('keydown', function(e) {")
              << QStringLiteral("\t\tvar keyText = e.key;")
              << QStringLiteral("\t\tvar keyCode = e.which || e.keyCode;");
        if (!keyPressedMap.isEmpty())
            lines << QStringLiteral("\t\tme.skinKeyPressedKey = e.keyCode;")
                  << QStringLiteral("\t\tme.skinKeyPressedText = e.key;");
        if (!keyDownClickMap.isEmpty() || !keyDownMouseDownMap.isEmpty()) {
            lines << QStringLiteral("\t\tif (!player.getLockedKeyboard()) {")
                  << QStringLiteral("\t\t\tswitch(keyText) {");
            appendKeyCases(lines, keyDownClickMap, true, 4);
            appendKeyCases(lines, keyDownMouseDownMap, true, 4);
            lines << QStringLiteral("\t\t\t}");
            if (!keyTextFlag) {
                lines << QStringLiteral("\t\t\tswitch(keyCode) {");
                appendKeyCases(lines, keyDownClickMap, false, 4);
                appendKeyCases(lines, keyDownMouseDownMap, false, 4);
                lines << QStringLiteral("\t\t\t}");
            }
            lines << QStringLiteral("\t\t}");
        }
        lines << QStringLiteral("\t});");
    }
    if (!keyUpMap.isEmpty() || !keyPressedMap.isEmpty()) {
        lines << QStringLiteral("\tdocument.addEventListener('keyup', function(e) {")
              << QStringLiteral("\t\tvar keyText = e.key;")
              << QStringLiteral("\t\tvar keyCode = e.which || e.keyCode;");
        // Clearing both values ends the repeated action in skinTimerEvent.
        if (!keyPressedMap.isEmpty())
            lines << QStringLiteral("\t\tme.skinKeyPressedKey = 0;")
                  << QStringLiteral("\t\tme.skinKeyPressedText = '';");
        if (!keyUpMap.isEmpty()) {
            lines << QStringLiteral("\t\tif (!player.getLockedKeyboard()) {")
                  << QStringLiteral("\t\t\tswitch(keyText) {");
            appendKeyCases(lines, keyUpMap, true, 4);
            lines << QStringLiteral("\t\t\t}");
            if (!keyTextFlag) {
                lines << QStringLiteral("\t\t\tswitch(keyCode) {");
                appendKeyCases(lines, keyUpMap, false, 4);
                lines << QStringLiteral("\t\t\t}");
            }
            lines << QStringLiteral("\t\t}");
        }
        lines << QStringLiteral("\t});");
    }
    // Lets Enter and the space bar work on the focused element as the mouse does. The press calls
    // onmousedown, and the release calls onclick and onmouseup. A key event that other code has
    // already handled and prevented is left alone, and so is an element that is not part of the
    // skin.
    const struct
    {
        const char *handler;
    } activations[] = { { "onclick" }, { "onmousedown" }, { "onmouseup" } };
    for (const auto &activation : activations) {
        const QString handler = QString::fromLatin1(activation.handler);
        lines << (handler == QLatin1String("onmousedown")
                      ? QStringLiteral("\tdocument.addEventListener('keydown', function(e) {")
                      : QStringLiteral("\tdocument.addEventListener('keyup', function(e) {"))
              << QStringLiteral("\t\tif ((e.key === 'Enter' || e.key === ' ') && !e.defaultPrevented) {")
              << QStringLiteral("\t\t\tlet activeElement = document.activeElement;")
              << QStringLiteral(
                     "\t\t\tif (activeElement.classList.contains('zvskin') && activeElement.%1) activeElement.%1();")
                     .arg(handler)
              << QStringLiteral("\t\t}") << QStringLiteral("\t});");
    }
    // Runs one tick by hand, so that timers already active at the start act without waiting for
    // the player's first timer event.
    lines << QStringLiteral("\tme.skinTimerEvent();");
    if (SkinScriptModel::hasElementOfKind(&skinRef, SkinScriptModel::isText))
        lines << QStringLiteral("\tdocument.fonts.onloadingdone = () => {")
              << QStringLiteral("\t\tme.updateSize(me.divSkin);") << QStringLiteral("\t}");
    // The translations are inserted as they are, so they must already be a script expression. The
    // browser's language is used only if the player has none set yet.
    if (!translations.isEmpty())
        lines << QStringLiteral("\tplayer.addTranslations(%1)").arg(translations)
              << QStringLiteral("\tif (!player.languageSet) player.setLanguage(window.navigator.language);");
    lines << QStringLiteral("};");
    // YouTube's script calls a global function of this name, which is why it stands outside the
    // skin function. It asks each video element, one second later, to make its player or to note
    // that the service is ready.
    if (youtubeFlag) {
        lines << QStringLiteral("function onYouTubeIframeAPIReady() {") << QStringLiteral("\tsetTimeout(function(){")
              << QStringLiteral("\t\tvar videoElements = document.querySelectorAll('.zvskin_video');")
              << QStringLiteral("\t\tfor (var i=0; i<videoElements.length; i++) {")
              << QStringLiteral("\t\t\tif (videoElements[i].zvYoutubeApiReady) {")
              << QStringLiteral("\t\t\t\tvideoElements[i].zvYoutubeApiReady();") << QStringLiteral("\t\t\t}")
              << QStringLiteral("\t\t}") << QStringLiteral("\t}, 1000);") << QStringLiteral("}");
    }
    return lines;
}

// Puts four bytes together with the lowest first: 10 01 00 00 in hexadecimal gives 272. An offset
// that is negative or leaves fewer than four bytes gives 0 instead of reading past the end.
quint32 readUInt32(const QByteArray &data, int offset)
{
    if (offset < 0 || offset + 4 > data.size())
        return 0;
    const auto *p = reinterpret_cast<const uchar *>(data.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Data that is already gzip is returned as it is. The header is constant and holds no time of
// creation, so equal data gives equal bytes and saveFiles can recognise an unchanged file.
QByteArray makeGzip(const QByteArray &data)
{
    if (data.startsWith("\x1f\x8b"))
        return data;
    const QByteArray compressed = qCompress(data, 9);
    // The length is stated because the header contains zero bytes, at which a plain string would
    // end. detach() then copies it into memory of its own before more is added.
    QByteArray result = QByteArray::fromRawData("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x00", 10);
    result.detach();
    // qCompress puts a 4-byte length and a 2-byte zlib header before the deflate data and a 4-byte
    // checksum after it. Skipping 6 and taking 10 off the size leaves the bare data: from 30
    // bytes, the 20 in the middle. Gzip wants its own trailer, the CRC-32 and then the length.
    result.append(compressed.mid(6, compressed.size() - 10));
    result.append(baUInt32(ZipFile().getCrc(data)));
    result.append(baUInt32(quint32(data.size())));
    return result;
}

// Returns data that is not gzip unchanged, and an empty array when gzip data is cut short, too
// large or damaged. Callers can therefore tell failure only by the empty result, which an empty
// member gives as well.
QByteArray makeUngzip(const QByteArray &data)
{
    if (!data.startsWith("\x1f\x8b"))
        return data;
    // Smallest member: a 10-byte header, an empty deflate block and the 8-byte trailer.
    if (data.size() < 18) {
        qCWarning(zvSkinScriptLog) << "Gzip data too short:" << data.size() << "bytes";
        return QByteArray();
    }
    // The last four bytes of a gzip member state its unpacked length. It is checked against the
    // limit before any memory is set aside, and a length equal to the limit still passes.
    const quint32 declared = readUInt32(data, int(data.size()) - 4);
    if (declared > maxUngzipSize) {
        qCWarning(zvSkinScriptLog) << "Gzip data too large:" << declared << "bytes";
        return QByteArray();
    }
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return QByteArray();
    // One byte more than declared, so that the end of an empty member is still reached.
    QByteArray out;
    out.resize(qsizetype(declared) + 1);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // zlib checks the header fields, the CRC-32 and the length of the member.
    int result = inflate(&stream, Z_FINISH);
    const bool complete = result == Z_STREAM_END && stream.total_out == declared;
    inflateEnd(&stream);
    if (!complete) {
        qCWarning(zvSkinScriptLog) << "Gzip data cannot be inflated";
        return QByteArray();
    }
    // Drops the spare byte, which is not part of the data.
    out.resize(qsizetype(declared));
    return out;
}
