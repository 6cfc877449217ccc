/*
 * Holds a skin in memory as a tree of elements under one root plus lists of sounds, variables,
 * files and colours, and moves it between memory and an archive. Opening runs from load through
 * loadXml, saving from save through xmlString, and both apply the same limits to "skin.xml". What
 * the reader does not know is held in the kept members and put back on writing. clone builds an
 * independent copy, while adopt takes over another skin's content and points it at this skin. The
 * methods that build a tree need selfRef, since elements link back to their skin.
 */
#include "skin/skin.h"

#include "config/klvconfigskin.h"
#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinexternalfile.h"
#include "config/klvconfigskinexternalizedcolor.h"
#include "config/klvconfigskinlocalfile.h"
#include "config/klvconfigskinsound.h"
#include "config/klvconfigskinvariable.h"
#include "config/zvxmltree.h"
#include "media/zip/zipfile.h"
#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/elements/skinelementabstractrectangle.h"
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
#include "skin/folders/skinfolders.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/logic/skinelementlogiccondition.h"
#include "skin/logic/skinelementlogicexpression.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinexternalizedcolor.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinsound.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skin/skinfileprogress.h"
#include "skin/skinxmlguard.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QQueue>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// The cast checks that the reported type and the real class agree. A mismatch gives null, which
// copyElement treats like an unknown kind.
template <typename T> SkinElement *copyAs(const SkinElement &source)
{
    const auto *typed = dynamic_cast<const T *>(&source);
    return typed ? new T(*typed) : nullptr;
}

// The kinds a skin file holds, each copied with its own copy constructor; null for the others,
// which the reader leaves out.
SkinElement *copyOfKind(const SkinElement &source)
{
    // A new element kind needs a case here. Without one, clone leaves such elements out, and their
    // children with them.
    switch (source.elementType()) {
    case ElementTypeImage: return copyAs<SkinElementImage>(source);
    case ElementTypeButton: return copyAs<SkinElementButton>(source);
    case ElementTypeRectangle: return copyAs<SkinElementRectangle>(source);
    case ElementTypeText: return copyAs<SkinElementText>(source);
    case ElementTypeContainer: return copyAs<SkinElementContainer>(source);
    case ElementTypeScrollArea: return copyAs<SkinElementScrollarea>(source);
    case ElementTypeTimer: return copyAs<SkinElementTimer>(source);
    case ElementTypeHotspot: return copyAs<SkinElementHotspot>(source);
    case ElementTypeSvg: return copyAs<SkinElementSvg>(source);
    case ElementTypeExternal: return copyAs<SkinElementExternal>(source);
    case ElementTypeMark: return copyAs<SkinElementMarker>(source);
    case ElementTypeCloner: return copyAs<SkinElementCloner>(source);
    case ElementTypeVideo: return copyAs<SkinElementVideo>(source);
    case ElementTypeSeekbar: return copyAs<SkinElementSeekbar>(source);
    case ElementTypePdf: return copyAs<SkinElementPdf>(source);
    case ElementTypeLottie: return copyAs<SkinElementLottie>(source);
    case ElementTypeCode: return copyAs<SkinElementCode>(source);
    default: return nullptr;
    }
}

// A condition of its own for each expression, so that an edit in one skin does not show up in its
// copy.
QSharedPointer<SkinElementLogicCondition> copyCondition(const SkinElementLogicCondition &source)
{
    return QSharedPointer<SkinElementLogicCondition>(new SkinElementLogicCondition(source));
}

// The block's settings and fresh expressions into block, whose owner stays. The copy
// constructor is not used: it computes each expression's default from the source's owner.
void copyBlockSettings(SkinElementLogicBlock *block, const SkinElementLogicBlock &source)
{
    block->logicProperty = source.logicProperty;
    block->transitionEnabled = source.transitionEnabled;
    block->transitionTime = source.transitionTime;
    block->transitionTimingFunction = source.transitionTimingFunction;
    block->transitionDelay = source.transitionDelay;
    block->additiveMode = source.additiveMode;
    block->kept = source.kept;
    // Expressions are appended, not replaced: block is expected to come straight from its
    // constructor with an empty list.
    block->expressions.reserve(source.expressions.size());
    for (const QSharedPointer<SkinElementLogicExpression> &from : source.expressions) {
        QSharedPointer<SkinElementLogicExpression> expression(
            new SkinElementLogicExpression(nullptr, QSharedPointer<SkinElement>()));
        // The expression was made without a list or an element, so its tie to the new block is set
        // by hand.
        expression->ownerBlock = block;
        expression->newValue = from->newValue;
        expression->kept = from->kept;
        for (const QSharedPointer<SkinElementLogicCondition> &condition : qAsConst(from->conditions))
            expression->conditions.append(copyCondition(*condition));
        block->expressions.append(expression);
    }
}

// One element without its children, as the reader would give it back from the file: records
// the writer leaves out stay out, a missing action source becomes the reader's default, and
// the editor's passing marks start afresh.
QSharedPointer<SkinElement> copyElement(const SkinElement &source, const QSharedPointer<Skin> &owner)
{
    SkinElement *made = copyOfKind(source);
    if (!made)
        return QSharedPointer<SkinElement>();
    // The shared pointer takes ownership at once and self is set from it. Later code relies on
    // self to get from a plain pointer back to a shared one, for example when copyChildren links a
    // child to its parent.
    QSharedPointer<SkinElement> element(made);
    element->self = element;
    // Parent, skin and children are all set anew, so that nothing in the copy leads into the
    // source's tree. copyChildren fills in the parent and the children afterwards.
    element->parent.clear();
    element->skin = owner;
    element->children.clear();
    element->marked = false;
    element->isCloneParent = false;
    element->treeDepth = 0;
    element->notInHtml5Flag = source.notInHTML5();

    // The list is emptied and rebuilt from new objects, so that source and copy share no action,
    // filter or condition.
    element->actions.clear();
    element->actions.reserve(source.actions.size());
    for (const QSharedPointer<SkinElementAction> &from : source.actions) {
        if (from->actionType == ActionTypeNone)
            continue;
        QSharedPointer<SkinElementAction> action(new SkinElementAction(element));
        action->actionType = from->actionType;
        action->actionSource = from->actionSource;
        if (action->actionSource == ActionSourceNone) {
            // The range test depends on the order of the action types: everything from
            // ActionTypePanLeft to ActionTypeZoomOut gets the pressed source, all other types get
            // click. A type inserted between these two changes its default.
            action->actionSource = (action->actionType >= ActionTypePanLeft && action->actionType <= ActionTypeZoomOut)
                                       ? ActionSourcePressed
                                       : ActionSourceClick;
        }
        action->actionValue = from->actionValue;
        action->actionValue2 = from->actionValue2;
        action->actionTarget = from->actionTarget;
        action->actionTransitionTime = from->actionTransitionTime;
        action->actionTransitionTimingFunction = from->actionTransitionTimingFunction;
        action->actionTransitionDelay = from->actionTransitionDelay;
        action->actionVariableName = from->actionVariableName;
        action->kept = from->kept;
        for (const QSharedPointer<SkinElementLogicExpression> &filter : qAsConst(from->filterExpressions)) {
            // A filter carries no value in the file.
            QSharedPointer<SkinElementLogicExpression> expression(
                new SkinElementLogicExpression(&action->filterExpressions, element));
            expression->kept = filter->kept;
            for (const QSharedPointer<SkinElementLogicCondition> &condition : qAsConst(filter->conditions))
                expression->conditions.append(copyCondition(*condition));
            action->filterExpressions.append(expression);
        }
        element->actions.append(action);
    }
    element->modifiers.clear();
    for (const QSharedPointer<SkinElementModifier> &from : source.modifiers) {
        // A modifier counts only with both a type and a source; one that lacks either is dropped.
        if (from->type == ModifierTypeNone || from->source == ModifierSourceNone)
            continue;
        QSharedPointer<SkinElementModifier> modifier(new SkinElementModifier(element));
        modifier->type = from->type;
        modifier->source = from->source;
        modifier->offset = from->offset;
        modifier->factor = from->factor;
        modifier->kept = from->kept;
        element->modifiers.append(modifier);
    }
    element->logicBlocks.clear();
    element->logicBlocks.reserve(source.logicBlocks.size());
    for (const QSharedPointer<SkinElementLogicBlock> &from : source.logicBlocks) {
        // The block is made for the new element, then filled. That order gives it the right owner,
        // which copyBlockSettings leaves alone.
        QSharedPointer<SkinElementLogicBlock> block(new SkinElementLogicBlock(element, from->logicProperty));
        copyBlockSettings(block.data(), *from);
        element->logicBlocks.append(block);
    }
    return element;
}

// The children of from, with their subtrees, appended to into. Without recursion, so that deep
// skins use no deep stack.
void copyChildren(const SkinElement &from, SkinElement *into, const QSharedPointer<Skin> &owner)
{
    // One step of work: a source element whose children are still to be copied, and the finished
    // copy that receives them.
    struct Pending
    {
        const SkinElement *source;
        SkinElement *into;
    };
    QList<Pending> todo{ Pending{ &from, into } };
    while (!todo.isEmpty()) {
        // Taking from the end makes the walk depth first, yet siblings keep their order, because
        // all children of one element are appended together in the loop below.
        const Pending next = todo.takeLast();
        next.into->children.reserve(next.into->children.size() + next.source->children.size());
        for (const QSharedPointer<SkinElement> &child : next.source->children) {
            // When a kind is not copied, nothing is queued for it either, so its whole subtree is
            // left out.
            QSharedPointer<SkinElement> made = copyElement(*child, owner);
            if (!made)
                continue;
            // This reads the copy's own self link, so the caller must have set it on the top
            // element before the first call, as clone does for its root.
            made->parent = next.into->self;
            next.into->children.append(made);
            todo.append(Pending{ child.data(), made.data() });
        }
    }
}

} // namespace

// No root is made here and selfRef is not set, as no shared pointer to the skin can exist while it
// is being constructed. Once selfRef is set, clear() can build the empty tree.
Skin::Skin(QSharedPointer<ZvProject> project)
    : embeddedStylesheet(defaultStylesheet())
    , project(project)
{
}

Skin::~Skin()
{
    root.reset();
    deleteRecords();
}

QString Skin::defaultStylesheet() { return KlvConfigSkin::defaultEmbeddedStylesheet(); }

QDir Skin::defaultSkinDirectory(bool vr) { return SkinFolders::defaultSkinDirectory(vr); }

QDir Skin::defaultSkinComponentsDirectory() { return SkinFolders::defaultSkinComponentsDirectory(); }

QDir Skin::defaultControllerDirectory() { return SkinFolders::defaultControllerDirectory(); }

void Skin::setWindowSize(int width, int height)
{
    m_windowWidth = width;
    m_windowHeight = height;
}

// Frees the records as well as emptying the lists, so it suits only the places where nothing else
// still holds a record. loadXml and clone empty the lists without deleting for that reason.
void Skin::deleteRecords()
{
    qDeleteAll(sounds);
    sounds.clear();
    qDeleteAll(variables);
    variables.clear();
    qDeleteAll(externalFiles);
    externalFiles.clear();
    qDeleteAll(localFiles);
    localFiles.clear();
    qDeleteAll(externalizedColors);
    externalizedColors.clear();
}

void Skin::clear()
{
    // The new root needs a shared pointer to this skin. Without one the call changes nothing at
    // all.
    QSharedPointer<Skin> me = selfRef.toStrongRef();
    if (!me)
        return;
    // The same grid and window size that loadXml assumes when the file gives none.
    grid = 1;
    setWindowSize(640, 480);
    root.reset(new SkinElement(me));
    // self has to be set by hand after each new root; getSkinElementSPtr and copyChildren read it.
    root->self = root;
    deleteRecords();
    keptTop = SkinKeptXml();
    keptProlog.clear();
    keptEpilog.clear();
    keptMembers.clear();
    embeddedStylesheet = defaultStylesheet();
}

int Skin::count() const { return root ? root->count() : 0; }

// Gives every element below the root a uid made from its id and unique within the skin. The result
// depends on the ids and the order of the tree alone, so equal trees get equal uids. It runs again
// before each write and after each read or copy.
void Skin::assignUid()
{
    if (!root)
        return;
    QSet<QString> used;
    QList<SkinElement *> stack{ root.data() };
    while (!stack.isEmpty()) {
        SkinElement *element = stack.takeLast();
        if (element != root.data()) {
            const QString base = generateUid(element->id.toLower());
            QString candidate = base;
            // Numbers are added until the name is free. Three elements with the id "Play Button"
            // become play_button, play_button0 and play_button1, in the order the walk meets them.
            for (int n = 0; used.contains(candidate); ++n)
                candidate = base + QString::number(n);
            used.insert(candidate);
            element->uid = candidate;
        }
        // The stack hands out the last child first, so among siblings with the same id the last
        // one gets the name without a number.
        for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
            stack.append(child.data());
    }
}

// Turns a plain pointer into the shared one, but only for elements in this skin's tree. An element
// that was taken out of the tree, or that belongs to another skin, gives an empty pointer.
QSharedPointer<SkinElement> Skin::getSkinElementSPtr(SkinElement *element) const
{
    if (!element || !root)
        return QSharedPointer<SkinElement>();
    // Answer from the element's own link, once its parents lead to this skin's root.
    const SkinElement *top = element;
    // up holds a strong reference to the parent being looked at while the loop asks it for its own
    // parent.
    QSharedPointer<SkinElement> up;
    for (up = element->parent.toStrongRef(); up; up = up->parent.toStrongRef())
        top = up.data();
    // By now up is empty, so top is compared by address only and not followed.
    if (top != root.data())
        return QSharedPointer<SkinElement>();
    return element->self.toStrongRef();
}

// Reduces a text to lower-case ASCII letters, digits and single underscores, never starting with a
// digit. Capitals are dropped, not converted, so the caller lowers the text first. For example
// "2nd - item" gives "2nd__item", then "_2nd__item" and finally "_2nd_item".
QString generateUid(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'_')
            result.append(QLatin1Char('_'));
        else if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z'))
            result.append(c);
    }
    // A text without one usable character still needs a name: "!?" becomes "_".
    if (result.isEmpty())
        return QStringLiteral("_");
    if (result.at(0).isDigit())
        result.prepend(QLatin1Char('_'));
    // One pass is not enough for longer runs: four underscores become two in the first pass and
    // one in the second.
    while (result.contains(QLatin1String("__")))
        result.replace(QLatin1String("__"), QLatin1String("_"));
    return result;
}

// Rounds to two decimals, halves away from zero. 1.236 becomes 124.1, is cut to 124 and gives
// 1.24; -1.236 gives -1.24 in the same way. For -0.001 the cut leaves a negative zero, which the
// added 0.0 turns into a plain 0.
double roundPrec2(double x)
{
    // Infinity and NaN become 0, so the result can be written as a number.
    if (!std::isfinite(x))
        return 0;
    // In double there is no 32-bit overflow; within the int range the result is the same.
    return std::trunc(x * 100.0 + (x > 0 ? 0.5 : -0.5)) / 100.0 + 0.0;
}

namespace {

// The first lines of a list for a message, each cut in its middle when long, then how many more
// there are: the box fits the screen.
QString shownLines(const QStringList &lines)
{
    constexpr int shown = 20;
    constexpr int longest = 200;
    QStringList result;
    // A line of 250 characters becomes its first 100, an ellipsis and its last 100, which keeps
    // both the start and the ending of a long name readable.
    for (const QString &line : lines.mid(0, shown))
        result << (line.size() <= longest ? line : line.left(longest / 2) + QChar(0x2026) + line.right(longest / 2));
    // With 25 lines, 20 are shown and the last line reports 5 more.
    if (lines.size() > shown)
        result << QCoreApplication::translate("Skin", "... and %n more", nullptr, int(lines.size() - shown));
    return result.join(QLatin1Char('\n'));
}

// The comments and processing instructions the reader meets, one a line as the writer puts
// them, up to the first element.
QString asidesOf(QXmlStreamReader &reader)
{
    QString asides;
    // A parse error also counts as the end, so broken text gives whatever was gathered before the
    // error.
    while (!reader.atEnd()) {
        // The XML declaration arrives as the start of the document and falls to the default case.
        // It is not gathered, and xmlString writes its own.
        switch (reader.readNext()) {
        case QXmlStreamReader::Comment:
            asides += QStringLiteral("<!--") + reader.text().toString() + QStringLiteral("-->\n");
            break;
        case QXmlStreamReader::ProcessingInstruction:
            asides += QStringLiteral("<?") + reader.processingInstructionTarget().toString() + QLatin1Char(' ') +
                      reader.processingInstructionData().toString() + QStringLiteral("?>\n");
            break;
        case QXmlStreamReader::StartElement: return asides;
        default: break;
        }
    }
    return asides;
}

// Those before the document element.
QString prologOf(const QString &text)
{
    QXmlStreamReader reader(text);
    return asidesOf(reader);
}

// Those after it (text already read whole, with that document element).
QString epilogOf(const QString &text, const QString &rootTag)
{
    const QString end = QStringLiteral("</") + rootTag;
    // The last closing tag is searched from the end, as the same characters may occur earlier, for
    // instance inside a comment.
    const qsizetype at = text.lastIndexOf(end);
    const qsizetype close = at < 0 ? -1 : text.indexOf(QLatin1Char('>'), at);
    // No closing tag, or only white space after it, means there is nothing to keep.
    if (close < 0 || QStringView(text).mid(close + 1).trimmed().isEmpty())
        return QString();
    // Comments alone are not a well-formed document, so they are wrapped in an element. The two
    // reads below step over the start of the document and over that element; otherwise asidesOf
    // would stop at it at once and return nothing.
    QXmlStreamReader reader(QStringLiteral("<a>") + text.mid(close + 1) + QStringLiteral("</a>"));
    reader.readNext();
    reader.readNext();
    return asidesOf(reader);
}

} // namespace

// Builds the text of "skin.xml". Elements, sounds and local files are given the archive while they
// are written, so the call also fills it with their data. The text itself is added to the archive
// by save.
QByteArray Skin::xmlString(ZipFile *archive)
{
    // Runs before the elements are written, so that each has its unique uid by then.
    assignUid();
    // Written into a plain tree, not a DOM: a large skin saves in a fraction of the time.
    ZvXmlTree tree;
    QByteArray text;
    {
        KlvConfigSkin node(tree.setRoot(QStringLiteral("skin")));
        node.setGrid(grid);
        node.setWidth(windowWidth());
        node.setHeight(windowHeight());
        node.setMarginLeft(marginLeft);
        node.setMarginRight(marginRight);
        node.setMarginTop(marginTop);
        node.setMarginBottom(marginBottom);
        node.writeValueString("language", language);
        node.writeValueString("embeddedstylesheet", embeddedStylesheet);
        node.writeValueString("skinnotes", skinNotes);
        // The current form is always written, whatever version was read. loadXml converts
        // positions only up to version 2, so a skin that was converted and saved is not converted
        // a second time.
        node.setVersion(5);

        int counter = -1;
        if (root) {
            root->save(node.rootElement, archive, &counter);
            // What the reader found under "elements" and did not know goes back to the same place.
            root->kept.restoreInto(node.rootElement);
        }

        node.removeAllSounds();
        int soundCounter = 0;
        for (const SkinSound *sound : qAsConst(sounds)) {
            sound->save(node.addNewSound(), archive, &soundCounter);
            ++soundCounter;
        }
        for (const SkinVariable *variable : qAsConst(variables))
            variable->save(node.addNewVariable());
        for (const SkinExternalFile *file : qAsConst(externalFiles))
            file->save(node.addNewExternalFile());
        for (const SkinLocalFile *file : qAsConst(localFiles))
            file->save(node.addNewLocalFile(), archive);

        // The ids in use are gathered from the whole tree once and then serve every colour group.
        QList<QString> ids;
        if (root)
            root->gatherIDs(&ids);
        for (const SkinExternalizedColor *color : qAsConst(externalizedColors)) {
            // Groups that no element uses any more stay in memory but not in the file.
            if (color->usedBy(ids))
                color->save(node.addNewExternalizedColor());
        }
        // Unknown settings are put back last, after all the known ones are in place.
        keptTop.restoreInto(&node);
        text = QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + keptProlog.toUtf8() +
               tree.toByteArray(2) + keptEpilog.toUtf8();
    }
    return text;
}

// Replaces the content with what xml describes. Returns 0 on success, -2 when the text cannot be
// parsed and -3 when the user cancelled; both failures leave their reason in m_loadError. After -2
// settings, tree and records are still the old ones. After -3 the settings and the tree have
// already been replaced, but not the record lists.
int Skin::loadXml(const QByteArray &xml, ZipFile *archive)
{
    QString text = QString::fromUtf8(xml);
    // XML does not allow the character U+0000, and a single one would make the parser give up.
    text.remove(QChar(0));

    ZvXmlTree tree;
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    // The read stops at the first element nested too deeply, so that no deep document is ever
    // built (the DOM reads only what the tree has read).
    bool parsed = tree.parse(text, &error, &line, &column, SkinXmlGuard::maxDepth);
    // The depth message takes the place of the parser's own text, while line and column still tell
    // where reading stopped.
    if (tree.tooDeep())
        error = SkinXmlGuard::depthError(SkinXmlGuard::maxDepth);
    // Entities of a document type are the DOM's to resolve.
    const bool dom = parsed && tree.unsupported();
    // The text is parsed a second time only when the tree succeeded but met something it does not
    // support. From here on the DOM's result and its error position count.
    if (dom)
        parsed = bool(doc.setContent(text, &error, &line, &column));
    m_loadError.clear();
    if (!parsed) {
        m_loadError =
            QCoreApplication::translate("Skin", "%1 in skin.xml, line %2, column %3").arg(error).arg(line).arg(column);
        return -2;
    }

    // Comments around the document element are taken from the text, so that they are found alike
    // whichever parser was used.
    keptProlog = prologOf(text);
    keptEpilog = epilogOf(text, dom ? doc.documentElement().tagName() : tree.root()->name());
    // Hides which parser was used from everything below. The nodes refer to doc or tree, which are
    // declared earlier and so outlive top.
    const std::unique_ptr<KlvConfigSkin> top(dom ? new KlvConfigSkin(doc.documentElement())
                                                 : new KlvConfigSkin(tree.root()));
    KlvConfigSkin &node = *top;
    QSet<QByteArray> read;
    // While this is set, each key that is read is noted in read, and takeUnknown below keeps the
    // settings that were not noted. A new setting must therefore be read before the keys are
    // released again.
    node.setReadKeys(&read);
    grid = node.readValueInteger("grid", 1);
    setWindowWidth(node.readValueInteger("width", 640));
    setWindowHeight(node.readValueInteger("height", 480));
    marginLeft = node.readValueInteger("marginleft", 0);
    marginRight = node.readValueInteger("marginright", 0);
    marginTop = node.readValueInteger("margintop", 0);
    marginBottom = node.readValueInteger("marginbottom", 0);
    language = node.readValueString("language", QString());
    embeddedStylesheet = node.readValueString("embeddedstylesheet", defaultStylesheet());
    skinNotes = node.readValueString("skinnotes", QString());
    // A file without a version counts as 0 and so goes through the conversion of old positions at
    // the end.
    version = node.readValueInteger("version", 0);
    node.setReadKeys(nullptr);
    // These tags are read into lists of their own and written from them. If they were left out of
    // this set, they would count as unknown and be kept as well.
    static const QSet<QString> structural{ QStringLiteral("elements"),  QStringLiteral("sound"),
                                           QStringLiteral("variable"),  QStringLiteral("externalfile"),
                                           QStringLiteral("localfile"), QStringLiteral("externalizedcolor") };
    keptTop.takeUnknown(&node, read, structural);
    m_unreadValues.clear();
    noteUnreadValues(QCoreApplication::translate("Skin", "the skin's settings"), keptTop.values);

    QSharedPointer<Skin> me = selfRef.toStrongRef();
    // Drops the old tree. Elements that something else still holds live on outside this skin.
    root.reset(new SkinElement(me));
    root->self = root;
    keepingUnknown = true;
    {
        // The records, counted in the text (cheaper than in the tree), measure the progress.
        const SkinFileProgress::Scope scope(m_progress, 40, 100, xml.count("<element>"));
        root->load(node.rootElement, archive);
    }
    // Switched off before the check for cancelling, so that both ways out leave it off.
    keepingUnknown = false;
    // The tree may be only partly read at this point, so the rest is skipped.
    if (SkinFileProgress::isCancelled()) {
        m_loadError = cancelledText();
        return -3;
    }
    // The root writes nothing of its own: whatever else "elements" holds is kept.
    root->kept.takeUnknown(node.rootElement, QSet<QByteArray>(), { QStringLiteral("element") });

    // Records taken out of the lists belong to whoever holds them (the undo stack).
    sounds.clear();
    for (KlvConfigSkinSound *soundNode : qAsConst(node.sounds)) {
        SkinSound *sound = new SkinSound(me);
        sound->load(soundNode, archive, true);
        sounds.append(sound);
    }
    variables.clear();
    for (KlvConfigSkinVariable *variableNode : qAsConst(node.variables)) {
        SkinVariable *variable = new SkinVariable();
        variable->load(variableNode, true);
        variables.append(variable);
    }
    externalFiles.clear();
    for (KlvConfigSkinExternalFile *fileNode : qAsConst(node.externalFiles)) {
        SkinExternalFile *file = new SkinExternalFile();
        file->load(fileNode, true);
        externalFiles.append(file);
    }
    localFiles.clear();
    for (KlvConfigSkinLocalFile *fileNode : qAsConst(node.localFiles)) {
        SkinLocalFile *file = new SkinLocalFile();
        file->load(fileNode, archive, true);
        localFiles.append(file);
    }
    externalizedColors.clear();
    for (KlvConfigSkinExternalizedColor *colorNode : qAsConst(node.externalizedColors)) {
        SkinExternalizedColor *color = new SkinExternalizedColor();
        color->load(colorNode, true);
        const QString group = QCoreApplication::translate("Skin", "Colour group '%1'").arg(color->title);
        noteUnreadValues(group, color->kept.values);
        // Values from the group itself and from its single colours are reported under the same
        // group title.
        for (const SkinSubColor *subColor : qAsConst(color->subColors))
            noteUnreadValues(group, subColor->kept.values);
        externalizedColors.append(color);
    }

    assignUid();
    // The values noted during the whole read go into one message instead of one each, and the list
    // is emptied for the next read.
    if (!m_unreadValues.isEmpty()) {
        warn(QCoreApplication::translate("Skin", "Some values could not be read; they are kept as written while their "
                                                 "fields are not edited:\n%1")
                 .arg(shownLines(m_unreadValues)));
        m_unreadValues.clear();
    }

    if (version <= 2) {
        // The queue makes sure that a parent is converted before its children, because the
        // conversion of an element reads the width and height of its parent.
        QQueue<QSharedPointer<SkinElement>> queue;
        for (const QSharedPointer<SkinElement> &child : qAsConst(root->children))
            queue.enqueue(child);
        while (!queue.isEmpty()) {
            const QSharedPointer<SkinElement> element = queue.dequeue();
            convertToV6Positioning(element, true);
            for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
                queue.enqueue(child);
        }
    }
    return 0;
}

// Adds one line for each value, in the form of the record's name, the tag and the quoted text,
// such as: the skin's settings: width "abc".
void Skin::noteUnreadValues(const QString &record, const QList<SkinKeptXml::Value> &values)
{
    for (const SkinKeptXml::Value &value : values)
        m_unreadValues << QCoreApplication::translate("Skin", "%1: %2 \"%3\"").arg(record, value.tag, value.text);
}

namespace {

// Serves for the messages too: the default cap of 512 shifted by 20 bits is shown as 512 MB.
constexpr qint64 megabyte = qint64(1) << 20;

// Our writer's XML of many small elements packs about 100 times; 100,000 elements take about
// 300 MB. A deflate stream packs at most about 1,000 times.
const Skin::ArchiveLimits defaultLimits{ ZipFile::defaultInflateBudget, qint64(512) << 20, 400 };
// When set, these limits apply to every skin in the process, not to one object, until they are
// reset with null.
std::optional<Skin::ArchiveLimits> testLimits;

// What "skin.xml" may inflate to beyond the budget, from its own and its packed size.
qint64 xmlAllowance(const Skin::ArchiveLimits &limits, qint64 size, qint64 packed)
{
    // With the default cap and ratio, 300 MB packed into 2 MB gets min(300, 512, 800) = 300 MB.
    // For an entry that xmlRefusal accepts above the budget, the result is exactly its size.
    return qMin(qMin(size, limits.xmlCap), packed * limits.xmlRatio);
}

// Why a "skin.xml" of size bytes (packed bytes in the archive) cannot be read; empty when it can.
// Within the budget it shares the budget with the media, as it always did.
QString xmlRefusal(const Skin::ArchiveLimits &limits, qint64 size, qint64 packed)
{
    if (size <= limits.budget)
        return QString();
    if (size > limits.xmlCap)
        return QCoreApplication::translate("Skin", "it inflates to more than %1 MB").arg(limits.xmlCap / megabyte);
    // Past the budget, the default ratio of 400 lets 1 MB of packed data stand for up to 400 MB;
    // 450 MB would be refused here although it is under the cap.
    if (size > packed * limits.xmlRatio)
        return QCoreApplication::translate("Skin", "it inflates to more than %1 times its packed size")
            .arg(limits.xmlRatio);
    return QString();
}

// The size of data deflated as the archive writer deflates it (stored when that is not smaller).
qint64 packedSize(const QByteArray &data)
{
    const QByteArray packed = ZipFile::deflated(data);
    // An empty result means that there is no deflated form to compare with, so the plain size
    // counts.
    return packed.isEmpty() ? qint64(data.size()) : qMin(qint64(data.size()), qint64(packed.size()));
}

} // namespace

Skin::ArchiveLimits Skin::archiveLimits() { return testLimits.value_or(defaultLimits); }

void Skin::setArchiveLimitsForTesting(const ArchiveLimits *limits)
{
    // The limits are copied, so the caller's object need not live on. Null brings the defaults
    // back.
    testLimits = limits ? std::optional<ArchiveLimits>(*limits) : std::nullopt;
}

QString Skin::cancelledText() { return QCoreApplication::translate("Skin", "Cancelled"); }

// Accepts relative names with forward slashes that cannot climb out of their folder. "media/a.png"
// passes; "/a.png", "media\a.png", "C:a.png" and "media/../a.png" do not. load uses it to sort out
// members and save to check them again.
bool Skin::isSafeMemberName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // A letter followed by a colon is a drive on Windows, even without a slash after it.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    for (const QStringView part : QStringView(name).split(QLatin1Char('/'))) {
        // Only a whole part counts, so a file called "a..b.png" is accepted.
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

// Builds the whole archive in memory first and touches path only in the last step, so cancelling
// or a refusal leaves an existing file as it was. Each failure is also left in m_saveError, and
// success clears it.
ZvResult<> Skin::save(const QString &path, bool takeName, SkinFileProgress *progress)
{
    ZipFile archive;
    QByteArray xml;
    {
        const SkinFileProgress::Scope scope(progress, 0, 70, count());
        xml = xmlString(&archive);
        // The last point at which the user can cancel; from here on the save runs to its end.
        if (SkinFileProgress::isCancelled()) {
            m_saveError = cancelledText();
            return ZvError(m_saveError);
        }
        // A file that Open would refuse is not written.
        const ArchiveLimits limits = archiveLimits();
        // Deflating a large text just to learn its size is costly, and xmlRefusal looks at the
        // packed size only above the budget. Below it the plain size will do.
        const qint64 packed = xml.size() > limits.budget ? packedSize(xml) : xml.size();
        const QString refusal = xmlRefusal(limits, xml.size(), packed);
        if (!refusal.isEmpty()) {
            m_saveError =
                QCoreApplication::translate("Skin", "The skin '%1' is not saved: it could not be opened again (%2).")
                    .arg(QDir::toNativeSeparators(path), QStringLiteral("skin.xml: ") + refusal);
            return ZvError(m_saveError);
        }
        SkinFileProgress::reach(70);
    }
    for (const ZipFileEntry &member : qAsConst(keptMembers)) {
        // Open drops the others; a name that escapes the archive is never written.
        if (!isSafeMemberName(member.fileName))
            continue;
        // A member written just now wins over a kept one of the same name. "skin.xml" needs its
        // own test because it is added only after this loop, so findFile would not see it yet.
        if (member.fileName != QLatin1String("skin.xml") && archive.findFile(member.fileName) < 0)
            archive.addStoredMember(member, member.fileName);
    }
    archive.addFile(xml, QStringLiteral("skin.xml"));
    const int result = archive.save(path);
    if (result != 0) {
        m_saveError = archive.errorString();
        // The archive does not have to give a reason, so a general message stands in for an empty
        // one.
        if (m_saveError.isEmpty())
            m_saveError =
                QCoreApplication::translate("Skin", "Error writing file '%1'. Is the file write protected?").arg(path);
        return ZvError(m_saveError);
    }
    if (progress)
        progress->percent.store(100);
    m_saveError.clear();
    // The skin takes the new name only after a successful write, and only if the caller wants it
    // to.
    if (takeName)
        fileName = path;
    return {};
}

// Opens the archive, checks the size of "skin.xml", inflates it and hands it to loadXml. What the
// archive still holds after that is kept for the next save. Until loadXml has succeeded, fileName
// and the kept members stay as they were.
ZvResult<SkinOpened> Skin::load(const QString &path, SkinFileProgress *progress)
{
    m_warnings.clear();
    if (progress)
        progress->percent.store(0);
    const ArchiveLimits limits = archiveLimits();
    ZipFile archive;
    // The budget is in place before the archive is opened and is raised below only if "skin.xml"
    // itself needs more.
    archive.setInflateBudget(limits.budget);
    archive.load(path);
    const QString xmlName = QStringLiteral("skin.xml");
    QString reason = archive.errorString();
    const int xmlIndex = archive.findFile(xmlName);
    if (reason.isEmpty() && xmlIndex >= 0) {
        const ZipFileEntry &entry = archive.entries().at(xmlIndex);
        const qint64 size = entry.uncompressedSize;
        // Method 0 is a stored member, whose packed size equals its plain size, so the ratio check
        // cannot refuse it.
        const qint64 packed = entry.method == 0 ? size : qint64(entry.compressedSize);
        reason = xmlRefusal(limits, size, packed);
        // A larger "skin.xml" (its size known from the directory) gets room of its own before
        // anything is inflated; the media keep the budget.
        archive.setInflateBudget(limits.budget + (size > limits.budget ? xmlAllowance(limits, size, packed) : 0));
    }
    QByteArray xml;
    if (reason.isEmpty())
        xml = archive.getFileData(xmlName, &reason);
    // True when the archive skipped "skin.xml" for a reason that concerns this member alone. The
    // general explanations below would then mislead, and the reason from getFileData stands.
    const bool ownReason = !archive.skippedReason(xmlName).isEmpty() && !archive.lostToFault(xmlName);
    // The explanations go from the most specific to the most general, and the first that applies
    // is given.
    if (archive.errorString().isEmpty() && xmlIndex < 0 && !ownReason) {
        // A member too large to follow ends the readable part: that is the reason, not the XML.
        // A damaged or ZIP64 archive may hold it where it cannot be read: that is the reason.
        if (!archive.cutOffReason().isEmpty())
            reason = QCoreApplication::translate("Skin", "no skin.xml before a member that cannot be read (%1)")
                         .arg(archive.cutOffReason());
        else if (!archive.archiveFault().isEmpty())
            reason = archive.archiveFault();
        else if (archive.entryCount() == 0 && archive.skippedCount() == 0)
            reason = QCoreApplication::translate("Skin", "the archive is empty");
        else
            reason = QCoreApplication::translate("Skin", "no skin.xml in the file");
    } else if (!reason.isEmpty() && archive.errorString().isEmpty()) {
        // The fault lies with this member and not with the whole archive, so the message names it,
        // as in "skin.xml: it inflates to more than 400 times its packed size".
        reason = xmlName + QStringLiteral(": ") + reason;
    }
    if (!reason.isEmpty()) {
        // m_loadError holds the bare reason, while the returned error adds the path for the user.
        m_loadError = reason;
        return ZvError(QCoreApplication::translate("Skin", "Cannot load the skin '%1': %2")
                           .arg(QDir::toNativeSeparators(path), reason));
    }
    if (progress) {
        progress->percent.store(10);
        if (progress->cancelled.load()) {
            m_loadError = cancelledText();
            return ZvError(m_loadError);
        }
    }
    // Set only while loadXml runs and taken back before its result is looked at, so no later call
    // can use a progress object that is gone.
    m_progress = progress;
    const int result = loadXml(xml, &archive);
    m_progress = nullptr;
    // Cancelling is no fault of the file, so its text is returned without the sentence about a
    // skin that cannot be loaded.
    if (result == -3)
        return ZvError(m_loadError);
    if (result != 0)
        return ZvError(QCoreApplication::translate("Skin", "Cannot load the skin '%1': %2")
                           .arg(QDir::toNativeSeparators(path), m_loadError));
    // Has to come after loadXml, whose loaders are given the archive: the entries still pending
    // now are the ones to carry over.
    keptMembers.clear();
    QStringList unsafe;
    for (const ZipFileEntry &entry : archive.entries()) {
        // A member of a newer or another writer goes back as it came. Folders come back with
        // the members in them. A name that would unpack outside the archive's folder does not
        // go back at all: the next program to unpack the skin may trust it.
        if (!entry.pending || entry.fileName == xmlName)
            continue;
        if (!isSafeMemberName(entry.fileName))
            unsafe.append(entry.fileName);
        else if (!entry.fileName.endsWith(QLatin1Char('/'))) {
            keptMembers.append(entry);
            // The member is kept in its packed form, and save passes it on with addStoredMember.
            keptMembers.last().asStored = true;
        }
    }
    if (!unsafe.isEmpty())
        warn(QCoreApplication::translate("Skin",
                                         "The skin holds files whose names point outside the skin; they are left out "
                                         "and will not be saved with it:\n%1")
                 .arg(shownLines(unsafe)));
    // A file that failed to read keeps the old name, so Save cannot overwrite it.
    fileName = path;
    if (progress)
        progress->percent.store(100);
    // Hands over the warnings gathered since the start of this call, where the old ones were
    // dropped.
    return SkinOpened{ takeWarnings() };
}

// The settings that adopt and clone treat alike. Window size, version and the kept XML are left to
// them.
void Skin::copySettings(const Skin &other)
{
    grid = other.grid;
    marginLeft = other.marginLeft;
    marginTop = other.marginTop;
    marginRight = other.marginRight;
    marginBottom = other.marginBottom;
    language = other.language;
    embeddedStylesheet = other.embeddedStylesheet;
    skinNotes = other.skinNotes;
}

// Moves the content of other into this skin, for example after other was loaded on its own.
// Pointers to this skin stay valid, while other is left without its tree, records and kept
// members.
void Skin::adopt(Skin &other)
{
    if (&other == this)
        return;
    QSharedPointer<Skin> me = selfRef.toStrongRef();
    m_loadError = other.m_loadError;
    m_warnings = std::exchange(other.m_warnings, QStringList());
    m_windowWidth = other.m_windowWidth;
    m_windowHeight = other.m_windowHeight;
    copySettings(other);
    keptTop = std::move(other.keptTop);
    keptProlog = std::exchange(other.keptProlog, {});
    keptEpilog = std::exchange(other.keptEpilog, {});
    keptMembers = std::exchange(other.keptMembers, {});
    fileName = other.fileName;
    version = other.version;
    elementsDropped = other.elementsDropped;
    keyTextsComplete = other.keyTextsComplete;
    // Replaces the old tree. The links that the elements hold to their skin still lead to other
    // until the walk below is done.
    root = std::move(other.root);
    if (root) {
        QList<SkinElement *> stack{ root.data() };
        while (!stack.isEmpty()) {
            SkinElement *element = stack.takeLast();
            // Every element has to be changed, not only the root, as each holds its own link to
            // the skin.
            element->skin = me;
            for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
                stack.append(child.data());
        }
    }
    // The records of this skin are deleted here, not just let go, so nothing else may still hold
    // one of them when adopt is called.
    deleteRecords();
    // Exchanging leaves the lists of other empty. If they were merely copied, the destructor of
    // other would delete the records that now belong here.
    sounds = std::exchange(other.sounds, {});
    // Sounds are the only records here that are tied to a skin, so the other lists can move over
    // as they are.
    for (SkinSound *sound : qAsConst(sounds))
        sound->skin = me;
    variables = std::exchange(other.variables, {});
    externalFiles = std::exchange(other.externalFiles, {});
    localFiles = std::exchange(other.localFiles, {});
    externalizedColors = std::exchange(other.externalizedColors, {});
    SkinGeometryPass::invalidate();
}

void Skin::clone(Skin *other)
{
    // A structural copy: what saving other and reading the file back gives, without writing the
    // XML and the pictures (which took hundreds of milliseconds of the GUI thread on big skins).
    if (!other || other == this)
        return;
    QSharedPointer<Skin> me = selfRef.toStrongRef();
    m_loadError.clear();
    copySettings(*other);
    setWindowSize(other->windowWidth(), other->windowHeight());
    keptTop = other->keptTop;
    keptProlog = other->keptProlog;
    keptEpilog = other->keptEpilog;
    keptMembers = other->keptMembers;
    // The copy is in the current form whatever the original was read from.
    version = 5;

    root.reset(new SkinElement(me));
    // Needed before copyChildren, which takes the parent link of the top elements from it.
    root->self = root;
    if (other->root) {
        copyChildren(*other->root, root.data(), me);
        // copyChildren copies what lies below the root but not the root itself, so its kept XML is
        // carried over separately.
        root->kept = other->root->kept;
    }

    // Records taken out of the lists belong to whoever holds them (the undo stack).
    sounds.clear();
    for (const SkinSound *source : qAsConst(other->sounds)) {
        // Built with this skin as its owner and filled field by field. A field added to SkinSound
        // has to be added here too, or clones lose it.
        auto *sound = new SkinSound(me);
        sound->id = source->id;
        sound->level = source->level;
        sound->frame = source->frame;
        sound->loop = source->loop;
        sound->data = source->data;
        sound->unreadData = source->unreadData;
        sound->kept = source->kept;
        sounds.append(sound);
    }
    variables.clear();
    for (const SkinVariable *source : qAsConst(other->variables)) {
        auto *variable = new SkinVariable();
        variable->name = source->name;
        variable->type = source->type;
        variable->initValue = source->initValue;
        variable->description = source->description;
        variable->propertyType = source->propertyType;
        variable->expose = source->expose;
        variable->kept = source->kept;
        if (source->logicBlock) {
            // The block must belong to the new variable, so it is made for it and then filled, as
            // for elements.
            variable->logicBlock.reset(new SkinElementLogicBlock(variable));
            copyBlockSettings(variable->logicBlock.data(), *source->logicBlock);
        }
        variables.append(variable);
    }
    externalFiles.clear();
    for (const SkinExternalFile *source : qAsConst(other->externalFiles))
        externalFiles.append(new SkinExternalFile(*source));
    localFiles.clear();
    for (const SkinLocalFile *source : qAsConst(other->localFiles))
        localFiles.append(new SkinLocalFile(*source));
    externalizedColors.clear();
    QList<QString> ids;
    // Walking the tree for its ids is worth it only if there are colour groups to check.
    if (other->root && !other->externalizedColors.isEmpty())
        other->root->gatherIDs(&ids);
    for (const SkinExternalizedColor *source : qAsConst(other->externalizedColors)) {
        // Groups that no element uses any more are not written, so they are not copied.
        if (source->usedBy(ids))
            externalizedColors.append(new SkinExternalizedColor(*source));
    }

    // The copied elements get their uids anew, just as they would at the end of loadXml.
    assignUid();
}

// Rewrites the sizes and positions of one element, including those in its logic blocks, from the
// older form to the current one. The parent must already be converted, as its size enters the
// calculation. It is not repeatable: a second call would shift the values in the logic blocks
// again.
void Skin::convertToV6Positioning(QSharedPointer<SkinElement> element, bool convertOffsets)
{
    if (!element)
        return;
    if (convertOffsets) {
        element->rxToDx(float(element->dx()));
        element->ryToDy(float(element->dy()));
    }
    auto *rectangle = dynamic_cast<SkinElementAbstractRectangle *>(element.data());
    if (rectangle)
        rectangle->convertLegacySize();

    const QSharedPointer<SkinElement> parent = element->parent.toStrongRef();
    // An element without a parent is measured against the skin's window.
    const double parentW = parent ? parent->w() : windowWidth();
    const double parentH = parent ? parent->h() : windowHeight();
    for (const QSharedPointer<SkinElementLogicBlock> &block : qAsConst(element->logicBlocks)) {
        if (block->logicProperty == LogicPropertyPosition) {
            for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(block->expressions)) {
                // The value is a text such as "100/50". A part that is absent or not a number
                // counts as 0.
                const QStringList parts = expression->newValue.split(QLatin1Char('/'));
                double x = parts.value(0).toDouble();
                double y = parts.value(1).toDouble();
                // The test for zero protects the division further down; with a parent of no width
                // the percentage is treated as a plain number.
                const bool xPercent = element->xUnit() == ElementUnitPercent && parentW != 0;
                const bool yPercent = element->yUnit() == ElementUnitPercent && parentH != 0;
                if (xPercent)
                    x = x * parentW / 100.0;
                if (yPercent)
                    y = y * parentH / 100.0;
                const double ax = element->ax();
                const double ay = element->ay();
                const double w = element->w();
                const double h = element->h();
                // The remainder by 3 is the column of the anchor and the quotient its row. With x
                // = 100, ax = 20 and w = 50, the left column gives 80, the middle 80 + 25 = 105
                // and the right -(80 + 50) = -130, which is counted from the right edge.
                switch (element->anchor % 3) {
                case 0: x = x - ax; break;
                case 1: x = x - ax + 0.5 * w; break;
                default: x = -(x - ax + w); break;
                }
                switch (element->anchor / 3) {
                case 0: y = y - ay; break;
                case 1: y = y - ay + 0.5 * h; break;
                default: y = -(y - ay + h); break;
                }
                // Back to the unit the value came in: 105 in a parent 640 wide is written as
                // 16.40625 percent.
                if (xPercent)
                    x = x / parentW * 100.0;
                if (yPercent)
                    y = y / parentH * 100.0;
                // Adding 0.0 turns -0 into 0; nothing unreadable is written back.
                x = std::isfinite(x) ? x + 0.0 : 0.0;
                y = std::isfinite(y) ? y + 0.0 : 0.0;
                expression->newValue =
                    QStringLiteral("%1/%2").arg(QString::number(x, 'g', -1), QString::number(y, 'g', -1));
            }
        } else if (block->logicProperty == LogicPropertySize && rectangle && element->borderWidth() > 0) {
            // The older sizes included the border, the current ones do not: with a border of 2,
            // "200/100" becomes "198/98".
            const int border = element->borderWidth();
            for (const QSharedPointer<SkinElementLogicExpression> &expression : qAsConst(block->expressions)) {
                const QStringList parts = expression->newValue.split(QLatin1Char('/'));
                // The wider type keeps the subtraction from overflowing when the text holds a
                // number near the lower end of int.
                const qint64 w = parts.value(0).toInt();
                const qint64 h = parts.value(1).toInt();
                expression->newValue = QStringLiteral("%1/%2").arg(w - border).arg(h - border);
            }
        }
    }
}

// Looks through the whole tree, the root included. As the stack gives out the last child first,
// siblings are found in reverse order.
QList<QSharedPointer<SkinElement>> Skin::findAllSkinElements(SkinElementType type) const
{
    QList<QSharedPointer<SkinElement>> found;
    if (!root)
        return found;
    QList<QSharedPointer<SkinElement>> stack{ root };
    while (!stack.isEmpty()) {
        const QSharedPointer<SkinElement> element = stack.takeLast();
        if (element->elementType() == type)
            found.append(element);
        stack.append(element->children);
    }
    return found;
}

QString Skin::cssFromCodeElements() const
{
    QString css;
    for (const QSharedPointer<SkinElement> &element : findAllSkinElements(ElementTypeCode)) {
        // The static cast relies on the search, which returned only elements that report the code
        // type.
        const auto *codeElement = static_cast<const SkinElementCode *>(element.data());
        if (codeElement->notInHTML5() || !codeElement->code.startsWith(QLatin1String("/*!")))
            continue;
        css += SkinElementCode::cssStylesText(codeElement->code);
    }
    // Quotes are made uniform, and simplified() then turns line breaks and runs of white space
    // into single spaces, so the result is one line.
    css.replace(QLatin1Char('\''), QLatin1Char('"'));
    return css.simplified();
}

// The comparison is exact, and with duplicate names the first in the list wins. The list keeps
// ownership of the variable returned.
SkinVariable *Skin::findVariable(const QString &name) const
{
    for (SkinVariable *variable : variables) {
        if (variable->name == name)
            return variable;
    }
    return nullptr;
}

// Sets a flag when something in the skin needs the script interface of that video service. The
// flags are only ever set to true here, so the caller has to start them as false. With only given,
// just that one video is considered, but actions are still read from every element.
void Skin::checkExternalVideoApis(bool &youtube, bool &vimeo, QSharedPointer<SkinElement> only) const
{
    if (!root)
        return;
    // Ids and targets are collected first and compared after the walk, because an action may refer
    // to a video that comes later in the tree.
    QStringList youtubeIds;
    QStringList vimeoIds;
    QStringList mediaTargets;
    QQueue<SkinElement *> queue;
    queue.enqueue(root.data());
    while (!queue.isEmpty()) {
        SkinElement *element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
            queue.enqueue(child.data());
        if (element == root.data())
            continue;
        const auto *video = dynamic_cast<const SkinElementVideo *>(element);
        if (video && (video->videoType == ElementVideoTypeYoutube || video->videoType == ElementVideoTypeVimeo) &&
            (!only || only.data() == element)) {
            const bool isYoutube = video->videoType == ElementVideoTypeYoutube;
            for (const QSharedPointer<SkinElementAction> &action : qAsConst(element->actions)) {
                const SkinElementActionSource source = action->actionSource;
                // These sources fire on what the player itself does, so such an action on the
                // video is enough without any other element aiming at it.
                if (source == ActionSourceActivate || source == ActionSourceDeactivate ||
                    source == ActionSourceMediaEnded)
                    (isYoutube ? youtube : vimeo) = true;
            }
            (isYoutube ? youtubeIds : vimeoIds).append(element->id);
        }
        for (const QSharedPointer<SkinElementAction> &action : qAsConst(element->actions)) {
            switch (action->actionType) {
            case ActionTypePlaySound:
            case ActionTypeStopSound:
            case ActionTypePauseSound:
            case ActionTypePlayPauseSound:
            case ActionTypeSeekSound:
            case ActionTypeMediaSpeed:
            // Actions that control media are noted by their target whatever it is; whether it
            // names one of the videos is decided at the end.
            case ActionTypePlayStopSound: mediaTargets.append(action->actionTarget); break;
            default: break;
            }
        }
    }
    for (const QString &target : qAsConst(mediaTargets)) {
        if (youtubeIds.contains(target))
            youtube = true;
        else if (vimeoIds.contains(target))
            vimeo = true;
    }
}

// Collects the elements that markers name as their normal or active template. The pointers are
// plain ones and hold only as long as the tree is unchanged.
QSet<SkinElement *> Skin::findCloneParentElements() const
{
    QSet<SkinElement *> found;
    if (!root)
        return found;
    QQueue<SkinElement *> queue;
    queue.enqueue(root.data());
    while (!queue.isEmpty()) {
        SkinElement *element = queue.dequeue();
        for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
            queue.enqueue(child.data());
        const auto *marker = dynamic_cast<const SkinElementMarker *>(element);
        if (!marker)
            continue;
        for (const QString &cloneId : { marker->normalCloneId, marker->activeCloneId }) {
            // An id that leads to no element is passed over, and a template used by several
            // markers enters the set once.
            if (const QSharedPointer<SkinElement> target = element->findTargetElement(cloneId, false))
                found.insert(target.data());
        }
    }
    return found;
}

void Skin::markCloneParentElements()
{
    if (!root)
        return;
    // The full set is needed before the first flag is written, because a template can come earlier
    // in the tree than the marker that names it.
    const QSet<SkinElement *> templates = findCloneParentElements();
    QQueue<SkinElement *> queue;
    queue.enqueue(root.data());
    while (!queue.isEmpty()) {
        SkinElement *element = queue.dequeue();
        // Written for every element, true or false, so that marks from an earlier call disappear
        // once a marker no longer uses the template.
        element->isCloneParent = templates.contains(element);
        for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
            queue.enqueue(child.data());
    }
}

void Skin::checkElementsKeyText()
{
    // Complete until an element proves otherwise, so a skin without a root counts as complete.
    keyTextsComplete = true;
    if (!root)
        return;
    QQueue<SkinElement *> queue;
    queue.enqueue(root.data());
    while (!queue.isEmpty()) {
        SkinElement *element = queue.dequeue();
        // A key code of -1 stands for no key, and such an element needs no text. The first element
        // with a key but no text settles the answer and ends the walk.
        if (element->keyCode != -1 && element->keyText.isEmpty()) {
            keyTextsComplete = false;
            return;
        }
        for (const QSharedPointer<SkinElement> &child : qAsConst(element->children))
            queue.enqueue(child.data());
    }
}
