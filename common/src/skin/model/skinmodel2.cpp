/*
 * Editing model on top of Skin: it tracks the selection, the active and the expanded element, the
 * extent to show, and the warnings about broken references. Edits end in update(), which refreshes
 * the extent and emits changed(); between beginBatch() and endBatch() this work and the element
 * warnings are only noted, then done once. Id checks, unique names and warnings share one scope
 * rule, built from scopeOf and clashes. Loading drops the selection first and rebuilds both
 * warning sets afterwards.
 */
#include "skin/model/skinmodel2.h"

#include "imagehelpers/zvimagehelpers.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementhotspot.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinvariable.h"
#include "skin/skingeometrypass.h"

#include <QFileInfo>
#include <QHash>
#include <QQueue>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

bool isSelfOrParentAlias(const QString &target)
{
    return target == QLatin1String("$self") || target == QLatin1String("$(self)") || target == QLatin1String("_self") ||
           target == QLatin1String("$parent") || target == QLatin1String("$(parent)") ||
           target == QLatin1String("_parent");
}

// What an action's target text refers to, and so what it is checked against.
enum class TargetKind { None, Element, Variable, Media };

TargetKind targetKind(SkinElementActionType type)
{
    // The ranges are numeric values of the action enum, so a new or renumbered action has to be
    // fitted in here. For example 20 gives Element, 50 Media, 62 Variable and 25 None; with None
    // the target is neither shown nor checked.
    const int t = int(type);
    if ((t >= 16 && t <= 24) || (t >= 28 && t <= 35) || (t >= 43 && t <= 45) || (t >= 68 && t <= 74) || t == 77 ||
        (t >= 81 && t <= 84) || t == 87 || t == 88)
        return TargetKind::Element;
    if ((t >= 46 && t <= 58) || t == 63)
        return TargetKind::Media;
    if (t == 62)
        return TargetKind::Variable;
    return TargetKind::None;
}

// Elements below the root, breadth first.
QList<QSharedPointer<SkinElement>> elementsBelowRoot(const QSharedPointer<SkinElement> &root)
{
    QList<QSharedPointer<SkinElement>> list;
    if (!root)
        return list;
    list.append(root->children);
    // The list grows while it is walked, so the loop uses an index and reads size() anew each
    // time; iterators would not survive the appends.
    for (int i = 0; i < list.size(); ++i)
        list.append(list.at(i)->children);
    return list;
}

// Nearest hotspot template and outermost cloner above an element.
struct Scope
{
    const SkinElement *hotspot = nullptr;
    const SkinElement *cloner = nullptr;
};

Scope scopeOf(const SkinElement &element)
{
    Scope scope;
    for (QSharedPointer<SkinElement> p = element.parent.toStrongRef(); p; p = p->parent.toStrongRef()) {
        // Walking upwards, the first hotspot found is kept while the cloner is overwritten at each
        // hit. The element itself is not looked at, so a hotspot lies outside its own scope.
        if (!scope.hotspot && dynamic_cast<const SkinElementHotspot *>(p.data()))
            scope.hotspot = p.data();
        if (dynamic_cast<const SkinElementCloner *>(p.data()))
            scope.cloner = p.data();
    }
    return scope;
}

// Whether a namesake s clashes with e.
bool clashes(const Scope &e, const Scope &s)
{
    // A namesake outside hotspots and cloners clashes with everything. Two elements "next" in
    // different hotspots do not clash, but a third "next" at top level clashes with both. The
    // hotspot decides before the cloner when an element is in both, so the result can depend on
    // which of the two is passed as e.
    const bool sGlobal = !s.hotspot && !s.cloner;
    if (e.hotspot)
        return s.hotspot == e.hotspot || sGlobal;
    if (e.cloner)
        return s.cloner == e.cloner || sGlobal;
    return true;
}

bool hasMissingVariable(const SkinElementLogicExpression &expression, const Skin &skin)
{
    // A condition counts only if it tests a variable and names one: a name left over under another
    // trigger, or an empty one, is no missing variable.
    for (const QSharedPointer<SkinElementLogicCondition> &condition : expression.conditions) {
        if (condition->logicTrigger == LogicTriggerVariable && !condition->variableName.isEmpty() &&
            !skin.findVariable(condition->variableName))
            return true;
    }
    return false;
}

bool hasMissingVariable(const QList<QSharedPointer<SkinElementLogicExpression>> &expressions, const Skin &skin)
{
    return std::any_of(
        expressions.begin(), expressions.end(),
        [&skin](const QSharedPointer<SkinElementLogicExpression> &e) { return hasMissingVariable(*e, skin); });
}

bool fileMissing(const QString &path, const QString &base)
{
    // An empty path means no file is set, which is not reported.
    if (path.isEmpty())
        return false;
    // Relative paths are taken against the skin file's folder, never the program's current folder.
    const QFileInfo info(path);
    if (info.isAbsolute())
        return !info.exists();
    // Without a base folder a relative path cannot be resolved and counts as missing.
    return base.isEmpty() || !QFileInfo(QDir(base), path).exists();
}

// Marks a warning that belongs to no logic property; appendElementWarning compares with it and
// records no property then.
constexpr SkinElementLogicProperty noProperty = SkinElementLogicProperty(100);

} // namespace

// Outside any namespace, as the resource macro asks.
static void initElementIcons()
{
    // The function-local static runs the registration on the first call only; later calls cost
    // just a check.
    static const bool done = [] {
        Q_INIT_RESOURCE(zvelementicons);
        return true;
    }();
    Q_UNUSED(done);
}

SkinModel2::SkinModel2(QSharedPointer<ZvProject> project)
    : QObject(nullptr)
    , Skin(project)
{
    // Lets the pointer type travel by its name through the meta-object system, for example as an
    // argument in a queued connection.
    qRegisterMetaType<SkinVariable *>("SkinVariable*");
}

SkinModel2::~SkinModel2()
{
    clearElementWarnings();
    clearVariableWarnings();
}

void SkinModel2::setSkinWPtr(QSharedPointer<Skin> self)
{
    if (selfRef.toStrongRef() != self)
        selfRef = self;
    // Setting the self reference also resets the skin, so this belongs before load() or
    // adoptLoaded(), not after.
    Skin::clear();
    updateExtent();
}

ZvResult<SkinOpened> SkinModel2::load(const QString &fileName, SkinFileProgress *progress)
{
    // Comes before the content is replaced, so that the selection and the active element do not go
    // on naming elements of the old skin.
    deselect();
    ZvResult<SkinOpened> result = Skin::load(fileName, progress);
    // Runs whatever the result was, so the warnings match the tree as load() left it, also after a
    // failure.
    generateElementWarnings();
    generateVariableWarnings();
    return result;
}

void SkinModel2::adoptLoaded(Skin &loaded)
{
    deselect();
    adopt(loaded);
    generateElementWarnings();
    generateVariableWarnings();
}

void SkinModel2::clear()
{
    deselect();
    Skin::clear();
}

void SkinModel2::update()
{
    // Every edit and undo step ends here, also those that write fields directly.
    SkinGeometryPass::invalidate();
    // The invalidation above is not deferred, so geometry asked for inside a batch is computed
    // from the new fields. Only the extent and the signal wait for endBatch().
    if (m_batchDepth > 0) {
        m_batchUpdate = true;
        return;
    }
    updateExtent();
    emit changed();
}

// Batches nest: only the outermost endBatch() does the postponed work. Other setters here, such as
// setActiveElement, emit changed() at once even inside a batch.
void SkinModel2::beginBatch() { ++m_batchDepth; }

void SkinModel2::endBatch()
{
    // A surplus call is ignored and the depth never goes below zero. It has to be zero before the
    // calls below, or they would just set their flags again.
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    // Warnings come first, so receivers of the changed() sent by update() already find the new
    // ones. Each flag is reset as it is read; three update() calls in a batch end in one signal.
    if (std::exchange(m_batchWarnings, false))
        generateElementWarnings();
    if (std::exchange(m_batchUpdate, false))
        update();
}

QDir SkinModel2::translationsFolder() const
{
    const QFileInfo info(fileName);
    // baseName() stops at the first dot: "/work/tour.v2.xml" gives "/work/tour_translations".
    return QDir(info.absolutePath() + QLatin1Char('/') + QStringLiteral("%1_translations").arg(info.baseName()));
}

void SkinModel2::deselect()
{
    selection.clear();
    // Emits changed() as well, so callers that only deselect need no signal of their own.
    setActiveElement(QSharedPointer<SkinElement>());
}

void SkinModel2::setActiveElement(QSharedPointer<SkinElement> element)
{
    // The root never becomes active; asking for it means no active element.
    if (element && element == root)
        element.reset();
    activeElement = element;
    // The ratio is taken at the moment of activation: 200 by 100 gives 2. A later resize does not
    // refresh it here. With a null element the cast yields null and the step is skipped.
    if (auto *resizable = dynamic_cast<SkinElementResizable *>(element.data()))
        resizable->aspectRatio = resizable->w() / resizable->h();
    emit changed();
}

// Replaces the whole selection by one element; null just clears it. The signal goes out twice,
// once for the emptied state and once for the new one.
void SkinModel2::changeActiveElement(QSharedPointer<SkinElement> element)
{
    deselect();
    if (!element)
        return;
    selection.append(element);
    setActiveElement(element);
}

void SkinModel2::selectElement(QSharedPointer<SkinElement> element)
{
    // Root and elements already selected are left out, so selection holds no duplicates from here.
    // The active element is not changed.
    if (element == root || selection.contains(element))
        return;
    selection.append(element);
    emit changed();
}

void SkinModel2::deselectElement(QSharedPointer<SkinElement> element)
{
    if (element == root || !selection.contains(element))
        return;
    selection.removeOne(element);
    emit changed();
}

void SkinModel2::setTargetHighlightElement(QSharedPointer<SkinElement> element)
{
    targetHighlightElement = element;
    emit changed();
}

void SkinModel2::setExpandElement(QSharedPointer<SkinElement> element)
{
    if (element == expandElement)
        return;
    expandElement = element;
    // Expanding the root is the same as expanding nothing, so the flag stays false and the extent
    // is that of the full window.
    expanded = element && element != root;
    updateExtent();
    emit changed();
}

void SkinModel2::setActiveSound(SkinSound *sound)
{
    activeSound = sound;
    emit changed();
}

// Nothing is stored in the model; receivers of the signal keep track of the chosen variable.
void SkinModel2::selectVariable(SkinVariable *variable) { emit variableSelected(variable); }

void SkinModel2::updateExtent()
{
    // Stays alive until the end of the function, so that it spans all the geometry calls of the
    // walk.
    const SkinGeometryPass pass;
    const QSharedPointer<SkinElement> base = expanded && expandElement ? expandElement : root;
    if (!base) {
        // Extent holds the four edges, not a position with a size. Without any element it is the
        // window from 0/0.
        extent = Extent{ 0, 0, double(windowWidth()), double(windowHeight()) };
        return;
    }
    float left, top, right, bottom;
    // The root stands for the window, so its size comes from the window fields and not from the
    // element's own geometry.
    if (base == root) {
        left = 0;
        top = 0;
        right = float(windowWidth());
        bottom = float(windowHeight());
    } else {
        left = base->x();
        top = base->y();
        right = base->x() + base->w();
        bottom = base->y() + base->h();
    }
    QQueue<SkinElement *> queue;
    queue.enqueue(base.data());
    while (!queue.isEmpty()) {
        const SkinElement *e = queue.dequeue();
        // The children are queued before the root is skipped below; with the order turned round
        // nothing under the root would be visited.
        for (const QSharedPointer<SkinElement> &child : e->children)
            queue.enqueue(child.data());
        if (e == root.data())
            continue;
        const float x = e->x();
        const float y = e->y();
        // The start area can only grow. In a window 800 wide, a child at x -50 with width 100
        // moves left to -50, while right stays at max(800, 50) = 800.
        left = std::min(left, x);
        top = std::min(top, y);
        if (dynamic_cast<const SkinElementResizable *>(e)) {
            right = std::max(right, x + e->w());
            bottom = std::max(bottom, y + e->h());
        } else {
            // Elements that are not resizable count as a point at their position.
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    extent = Extent{ left, top, right, bottom };
}

bool SkinModel2::parentSelected(QSharedPointer<SkinElement> element) const
{
    if (!element)
        return false;
    // Starts at the parent: an element that is selected itself, without a selected ancestor, gives
    // false.
    for (QSharedPointer<SkinElement> p = element->parent.toStrongRef(); p; p = p->parent.toStrongRef()) {
        if (selection.contains(p))
            return true;
    }
    return false;
}

bool SkinModel2::parentGuiVisible(QSharedPointer<SkinElement> element) const
{
    // Null counts as visible, and the element's own flag is not tested. A single hidden ancestor,
    // the root included, is enough for false.
    if (!element)
        return true;
    for (QSharedPointer<SkinElement> p = element->parent.toStrongRef(); p; p = p->parent.toStrongRef()) {
        if (!p->guiVisible)
            return false;
    }
    return true;
}

bool SkinModel2::parentGuiLocked(QSharedPointer<SkinElement> element) const
{
    if (!element)
        return false;
    // The counterpart for locking: one locked ancestor at any level gives true, while the
    // element's own flag is left to the caller.
    for (QSharedPointer<SkinElement> p = element->parent.toStrongRef(); p; p = p->parent.toStrongRef()) {
        if (p->guiLocked)
            return true;
    }
    return false;
}

bool SkinModel2::isChildOfElement(QSharedPointer<SkinElement> element, QSharedPointer<SkinElement> ancestor) const
{
    if (!element)
        return false;
    for (QSharedPointer<SkinElement> p = element->parent.toStrongRef(); p; p = p->parent.toStrongRef()) {
        // Compared before the stop at the root, so the root itself is accepted as an ancestor. An
        // element is not its own child.
        if (p == ancestor)
            return true;
        if (p == root)
            return false;
    }
    return false;
}

QSet<QString> SkinModel2::allIds() const
{
    // The ids gatherIDs gives (empty ones skipped), as a set.
    QSet<QString> ids;
    // The order of the walk does not matter for a set. Unlike elementsBelowRoot, the walk includes
    // the root, so its id counts as used.
    QList<const SkinElement *> stack;
    if (root)
        stack.append(root.data());
    while (!stack.isEmpty()) {
        const SkinElement *e = stack.takeLast();
        if (!e->id.isEmpty())
            ids.insert(e->id);
        for (const QSharedPointer<SkinElement> &child : e->children)
            stack.append(child.data());
    }
    return ids;
}

bool SkinModel2::isElementIdUsed(const QString &id) const { return isElementIdUsed(id, allIds()); }

bool SkinModel2::isElementIdUsed(const QString &id, const QSet<QString> &ids) const
{
    // The exact comparison comes first, so an id that itself starts with "#" or "%" is found
    // without being read as a pattern.
    if (ids.contains(id))
        return true;
    if (!id.startsWith(QLatin1Char('#')) && !id.startsWith(QLatin1Char('%')))
        return false;
    // The text after the sign is a regular expression and may match anywhere in an id: "#btn"
    // finds "my_btn_2". An invalid expression matches nothing.
    const QRegularExpression pattern(id.mid(1));
    if (!pattern.isValid())
        return false;
    return std::any_of(ids.begin(), ids.end(),
                       [&pattern](const QString &used) { return pattern.match(used).hasMatch(); });
}

bool SkinModel2::isElementIdUniqueInScope(QSharedPointer<SkinElement> element) const
{
    if (!element)
        return true;
    const Scope scope = scopeOf(*element);
    for (const QSharedPointer<SkinElement> &other : elementsBelowRoot(root)) {
        // The cheap id comparison stands before scopeOf, so only true namesakes cost a walk up the
        // tree.
        if (other != element && other->id == element->id && clashes(scope, scopeOf(*other)))
            return false;
    }
    return true;
}

SkinModel2::IdIndex SkinModel2::idIndex() const
{
    // A snapshot: adding, removing or renaming elements makes it stale, and it has to be built
    // again. ids includes the root but no empty ids; byId leaves out the root.
    IdIndex index;
    index.ids = allIds();
    for (const QSharedPointer<SkinElement> &e : elementsBelowRoot(root))
        index.byId.insert(e->id, e);
    return index;
}

bool SkinModel2::isElementIdUniqueInScope(QSharedPointer<SkinElement> element, const IdIndex &index) const
{
    if (!element)
        return true;
    const Scope scope = scopeOf(*element);
    // Entries with the same key lie next to each other, so the loop starts at the first and ends
    // at the first other key. This gives the answer of the overload above without walking all
    // elements.
    for (auto other = index.byId.constFind(element->id); other != index.byId.cend() && other.key() == element->id;
         ++other) {
        if (*other != element && clashes(scope, scopeOf(**other)))
            return false;
    }
    return true;
}

// Counts up from 1 until a name is free: with "Button", a blank and "Button 1" in use, the result
// is "Button 2". The index is not changed, so a caller that needs several ids has to add each one
// to index.ids, or it gets the same again.
QString SkinModel2::getUniqueId(const QString &base, QChar separator, const IdIndex &index) const
{
    for (int n = 1;; ++n) {
        const QString candidate = tr("%1%2%L3").arg(base).arg(separator).arg(n);
        if (!isElementIdUsed(candidate, index.ids))
            return candidate;
    }
}

QString SkinModel2::getUniqueId(const QString &base, QChar separator) const
{
    // Collected once before the loop, so that each further number costs a lookup and not another
    // walk over the tree.
    const QSet<QString> ids = allIds();
    for (int n = 1;; ++n) {
        const QString candidate = tr("%1%2%L3").arg(base).arg(separator).arg(n);
        if (!isElementIdUsed(candidate, ids))
            return candidate;
    }
}

QString SkinModel2::getActionTargetString(QSharedPointer<SkinElementAction> action) const
{
    // A target text may still be stored from an earlier action type; it is withheld when the
    // present type takes no target.
    if (!action || targetKind(action->actionType) == TargetKind::None)
        return QString();
    return action->actionTarget;
}

bool SkinModel2::isActionTargetValid(QSharedPointer<SkinElementAction> action) const
{
    if (!action)
        return true;
    // Gathers all ids for this one check. Code that tests many actions should collect them once
    // and call the other overload, as generateElementWarnings does.
    return isActionTargetValid(*action, allIds());
}

bool SkinModel2::isActionTargetValid(const SkinElementAction &action, const QSet<QString> &ids) const
{
    const TargetKind kind = targetKind(action.actionType);
    // An empty target is valid here, so a target that was never filled in brings no warning.
    if (kind == TargetKind::None || action.actionTarget.isEmpty())
        return true;
    switch (kind) {
    // Media targets are not looked up in the skin and are accepted as they are.
    case TargetKind::Media: return true;
    case TargetKind::Variable: return findVariable(action.actionTarget) != nullptr;
    // Element targets may be an exact id, a "#" or "%" pattern that hits at least one id, or an
    // alias for the element itself or its parent.
    default: return isElementIdUsed(action.actionTarget, ids) || isSelfOrParentAlias(action.actionTarget);
    }
}

QPixmap SkinModel2::elementPixmap(QSharedPointer<SkinElement> element, int size) const
{
    if (!element)
        return QPixmap();
    const SkinElement *e = element.data();
    QString name;
    // A cast also succeeds for base classes, so several tests can hit and the last one wins. An
    // element that passes both the rectangle and the button test ends up as "button". New derived
    // types therefore belong after their base class.
    if (dynamic_cast<const SkinElementScrollarea *>(e))
        name = QStringLiteral("scrollarea");
    if (dynamic_cast<const SkinElementExternal *>(e))
        name = QStringLiteral("external");
    else if (dynamic_cast<const SkinElementText *>(e))
        name = QStringLiteral("text");
    else if (dynamic_cast<const SkinElementSeekbar *>(e))
        name = QStringLiteral("seekbar");
    else if (dynamic_cast<const SkinElementRectangle *>(e))
        name = QStringLiteral("rectangle");
    if (dynamic_cast<const SkinElementButton *>(e))
        name = QStringLiteral("button");
    else if (dynamic_cast<const SkinElementImage *>(e))
        name = QStringLiteral("image");
    if (dynamic_cast<const SkinElementContainer *>(e) && !dynamic_cast<const SkinElementCloner *>(e))
        name = QStringLiteral("container");
    if (dynamic_cast<const SkinElementSvg *>(e))
        name = QStringLiteral("svg");
    if (dynamic_cast<const SkinElementLottie *>(e))
        name = QStringLiteral("lottie");
    if (dynamic_cast<const SkinElementPdf *>(e))
        name = QStringLiteral("pdf");
    if (dynamic_cast<const SkinElementHotspot *>(e))
        name = QStringLiteral("hotspot");
    if (dynamic_cast<const SkinElementMarker *>(e))
        name = QStringLiteral("marker");
    if (dynamic_cast<const SkinElementTimer *>(e))
        name = QStringLiteral("timer");
    if (dynamic_cast<const SkinElementCloner *>(e))
        name = QStringLiteral("cloner");
    if (dynamic_cast<const SkinElementVideo *>(e))
        name = QStringLiteral("video");
    if (dynamic_cast<const SkinElementCode *>(e))
        name = QStringLiteral("code");
    if (name.isEmpty())
        return QPixmap();
    // Has to run before the ":/images" path is used, or the icon might not be found in the
    // resources yet.
    initElementIcons();
    return zvHiDPIPixmap(nullptr, QStringLiteral(":/images/element_%1.png").arg(name), QSize(size, size), false);
}

void SkinModel2::clearElementWarnings()
{
    // Both maps are filled together by appendElementWarning and have to be emptied together.
    elementWarnings.clear();
    elementWarningProperties.clear();
}

void SkinModel2::appendElementWarning(QSharedPointer<SkinElement> element, SkinElementWarning warning,
                                      SkinElementLogicProperty property)
{
    // The index operator creates the entry, so an element gets one only when it has a warning.
    // Each kind is listed once per element, however many actions or blocks cause it.
    QList<SkinElementWarning> &warnings = elementWarnings[element];
    if (!warnings.contains(warning))
        warnings.append(warning);
    if (property == noProperty)
        return;
    QList<SkinElementLogicProperty> &properties = elementWarningProperties[element];
    if (!properties.contains(property))
        properties.append(property);
}

void SkinModel2::clearVariableWarnings() { variableWarnings.clear(); }

void SkinModel2::appendVariableWarning(SkinVariable *variable, SkinElementWarning warning)
{
    QList<SkinElementWarning> &warnings = variableWarnings[variable];
    if (!warnings.contains(warning))
        warnings.append(warning);
}

void SkinModel2::generateElementWarnings()
{
    // Inside a batch the old warnings stay in place until the outermost endBatch() calls this
    // again.
    if (m_batchDepth > 0) {
        m_batchWarnings = true;
        return;
    }
    clearElementWarnings();
    const QList<QSharedPointer<SkinElement>> elements = elementsBelowRoot(root);
    const QSet<QString> allIdSet = allIds();
    // Ids below the root, for the marker check further down; allIdSet also has the root's id and
    // serves the action targets.
    QSet<QString> ids;

    // Namesakes are counted once per scope, so the uniqueness rule costs no walk per element.
    QList<Scope> scopes;
    scopes.reserve(elements.size());
    QHash<QString, int> total;
    QHash<QString, int> global;
    QHash<QPair<QString, const SkinElement *>, int> perHotspot;
    QHash<QPair<QString, const SkinElement *>, int> perCloner;
    for (const QSharedPointer<SkinElement> &e : elements) {
        ids.insert(e->id);
        const Scope scope = scopeOf(*e);
        scopes.append(scope);
        ++total[e->id];
        if (!scope.hotspot && !scope.cloner)
            ++global[e->id];
        // An element inside both a hotspot and a cloner is counted in both maps, because clashes()
        // compares a cloner-only element with everything in that cloner.
        if (scope.hotspot)
            ++perHotspot[qMakePair(e->id, scope.hotspot)];
        if (scope.cloner)
            ++perCloner[qMakePair(e->id, scope.cloner)];
    }

    const QString basePath = fileName.isEmpty() ? QString() : QFileInfo(fileName).absolutePath();
    // A second loop, since ids and the counts have to be complete first: a marker may name an
    // element that comes later in the list.
    for (int i = 0; i < elements.size(); ++i) {
        const QSharedPointer<SkinElement> &e = elements.at(i);
        const Scope &scope = scopes.at(i);
        bool notUnique;
        // The element counts itself in its own scope, hence "more than one", but not among the
        // global ones, hence "more than zero". One "next" in each of two hotspots gives no
        // warning; one more at top level marks all three.
        if (scope.hotspot)
            notUnique = perHotspot.value(qMakePair(e->id, scope.hotspot)) > 1 || global.value(e->id) > 0;
        else if (scope.cloner)
            notUnique = perCloner.value(qMakePair(e->id, scope.cloner)) > 1 || global.value(e->id) > 0;
        else
            notUnique = total.value(e->id) > 1;
        if (notUnique)
            appendElementWarning(e, ElementWarningIdNotUnique, noProperty);

        for (const QSharedPointer<SkinElementAction> &action : qAsConst(e->actions)) {
            if (!action->actionTarget.isEmpty() && !isActionTargetValid(*action, allIdSet)) {
                appendElementWarning(e,
                                     action->actionType == ActionTypeSetVariableValue
                                         ? ElementWarningInvalidSetVariable
                                         : ElementWarningInvalidActionTarget,
                                     noProperty);
            }
        }
        for (const QSharedPointer<SkinElementAction> &action : qAsConst(e->actions)) {
            if (!action->actionVariableName.isEmpty() && !findVariable(action->actionVariableName))
                appendElementWarning(e, ElementWarningInvalidActionVariable, noProperty);
        }
        for (const QSharedPointer<SkinElementAction> &action : qAsConst(e->actions)) {
            if (hasMissingVariable(action->filterExpressions, *this))
                appendElementWarning(e, ElementWarningInvalidActionFilterVariable, noProperty);
        }
        for (const QSharedPointer<SkinElementLogicBlock> &block : qAsConst(e->logicBlocks)) {
            // Two blocks with missing variables, for position and alpha, give one warning but two
            // recorded properties.
            if (hasMissingVariable(block->expressions, *this))
                appendElementWarning(e, ElementWarningInvalidLogicVariable, block->logicProperty);
        }
        if (const auto *marker = dynamic_cast<const SkinElementMarker *>(e.data())) {
            // Clone ids are compared exactly: neither patterns nor aliases nor the root's id are
            // accepted here.
            if (!marker->normalCloneId.isEmpty() && !ids.contains(marker->normalCloneId))
                appendElementWarning(e, ElementWarningInvalidCloneNormal, noProperty);
            if (!marker->activeCloneId.isEmpty() && !ids.contains(marker->activeCloneId))
                appendElementWarning(e, ElementWarningInvalidCloneActive, noProperty);
        }
        if (const auto *video = dynamic_cast<const SkinElementVideo *>(e.data())) {
            // Only the file type holds paths on disk; for the other types neither the source nor
            // the poster is tested.
            if (video->videoType == ElementVideoTypeFile) {
                if (fileMissing(video->fileOrUrl, basePath))
                    appendElementWarning(e, ElementWarningMissingVideoFile, noProperty);
                if (fileMissing(video->posterFile, basePath))
                    appendElementWarning(e, ElementWarningMissingPosterframeFile, noProperty);
            }
        }
        if (const auto *pdf = dynamic_cast<const SkinElementPdf *>(e.data())) {
            if (fileMissing(pdf->pdfFile, basePath))
                appendElementWarning(e, ElementWarningMissingPdfFile, noProperty);
        }
    }
}

void SkinModel2::generateVariableWarnings()
{
    // Not postponed by a batch, unlike the element warnings.
    clearVariableWarnings();
    for (SkinVariable *variable : qAsConst(variables)) {
        // logicBlock is null for a variable without logic, so it is tested before its expressions
        // are read.
        if (variable->logicBlock && hasMissingVariable(variable->logicBlock->expressions, *this))
            appendVariableWarning(variable, ElementWarningInvalidLogicVariable);
    }
}
