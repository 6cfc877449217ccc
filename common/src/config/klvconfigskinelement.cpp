/*
 * Gives typed access to one skin element and owns the objects for everything nested in it.
 * Settings have no members of their own: getters and setters go to the XML node each time, which
 * is a ZvXmlNode when xml is set and a DOM node otherwise. For DOM nodes, keyElement() keeps an
 * index from tag to child so that a lookup need not walk all settings. createCfgChilds() builds
 * the subtree, and deleteCfgChilds() must run before it is built again. The later methods combine
 * several keys: fallbacks for kind and cursor, and old or newer keys by skin version.
 */
#include "config/klvconfigskinelement.h"

#include "config/klvconfigskinelementaction.h"
#include "config/klvconfigskinelementlogic.h"
#include "config/klvconfigskinelementmodifier.h"
#include "config/klvconfigskinexternalfile.h"
#include "config/klvconfigskinlocalfile.h"
#include "config/zvkeywordlookup.h"
#include "config/zvxmltree.h"

#include <QDomDocument>

// Builds the whole subtree at once, so an element made this way must not be put on the work list
// of createCfgChilds(): its children would be listed twice.
KlvConfigSkinElement::KlvConfigSkinElement(QDomNode node)
    : ZvConfigNode(node)
{
    createCfgChilds();
}

KlvConfigSkinElement::KlvConfigSkinElement(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
    createCfgChilds();
}

// Wraps the node and leaves every list empty. createCfgChilds() fills them later from its work
// list; with the full constructor there, each nesting level of the skin would add a level of
// recursion.
KlvConfigSkinElement::KlvConfigSkinElement(QDomNode node, ShallowTag)
    : ZvConfigNode(node)
{
}

KlvConfigSkinElement::KlvConfigSkinElement(ZvXmlNode *xml, ShallowTag)
    : ZvConfigNode(xml)
{
}

// Starts from scratch after the children changed in a way that appending does not explain. The
// table has to be cleared first, since indexFrom() never replaces an entry and stale elements
// would stay.
void KlvConfigSkinElement::indexChildren() const
{
    m_firstByTag.clear();
    indexFrom(node.firstChildElement());
}

// Adds e and the siblings after it. The first element of a tag wins: for children id, x, id the
// entry for id stays on the first one, also when the second is indexed by a later call. A null e
// adds nothing and only refreshes the marks below.
void KlvConfigSkinElement::indexFrom(QDomElement e) const
{
    for (; !e.isNull(); e = e.nextSiblingElement()) {
        const QByteArray tag = e.tagName().toUtf8();
        if (!m_firstByTag.contains(tag))
            m_firstByTag.insert(tag, e);
    }
    // The last child of any sort, text and comments included, not the last element: keyElement()
    // compares it with lastChild() to notice additions.
    m_indexedLast = node.lastChild();
    m_indexed = true;
}

// Finds the DOM child that holds a key, null if there is none, and repairs the index on the way.
// An unchanged last child means nothing was appended; a new one leads to indexing just the tail,
// or everything if the remembered child has left this node. Writing many keys in a row thus
// indexes each child once instead of walking all of them for each key.
QDomElement KlvConfigSkinElement::keyElement(const QByteArray &key) const
{
    // Comes before the early return, so that reads of ZvXmlNode elements are noted too.
    noteRead(key);
    if (xml)
        return QDomElement();
    if (!m_indexed) {
        indexChildren();
    } else if (node.lastChild() != m_indexedLast) {
        // A writer appends key after key: only what came after the last child seen is new.
        if (!m_indexedLast.isNull() && m_indexedLast.parentNode() == node)
            indexFrom(m_indexedLast.nextSiblingElement());
        else if (m_indexedLast.isNull() && m_firstByTag.isEmpty())
            indexFrom(node.firstChildElement());
        else
            indexChildren();
    }
    QDomElement found = m_firstByTag.value(key);
    // Removing a child from the middle leaves the last child as it was, so the check above misses
    // it: with id, x, y and x removed, the table still holds x, whose parent is no longer this
    // node. The rebuild then finds a later element of that tag or none.
    if (!found.isNull() && found.parentNode() != node) {
        indexChildren();
        found = m_firstByTag.value(key);
    }
    return found;
}

KlvConfigSkinElement::~KlvConfigSkinElement() { deleteCfgChilds(); }

// Flattens the nested elements into one list before deleting any. For A holding B holding C, run
// on A: doomed starts as B, gains C, and both child lists are emptied, so each destructor finds no
// nested elements and does not recurse into them.
void KlvConfigSkinElement::deleteCfgChilds()
{
    // Nested elements go one level at a time, so deep trees use no deep stack.
    QList<KlvConfigSkinElement *> doomed = std::move(childElements);
    childElements.clear();
    // The size is read anew on each pass, because the list grows while it is walked.
    for (int i = 0; i < doomed.size(); ++i) {
        doomed.append(doomed.at(i)->childElements);
        doomed.at(i)->childElements.clear();
    }
    qDeleteAll(doomed);
    qDeleteAll(actions);
    actions.clear();
    qDeleteAll(modifiers);
    modifiers.clear();
    qDeleteAll(logicBlocks);
    logicBlocks.clear();
    qDeleteAll(externalFiles);
    externalFiles.clear();
    qDeleteAll(localFiles);
    localFiles.clear();
}

// Appends to the lists, so they have to be empty: called twice in a row it would list each child
// twice and build the nested ones again.
void KlvConfigSkinElement::createCfgChilds()
{
    // The whole subtree, with a work list in place of recursion: skins may nest deeply.
    QList<KlvConfigSkinElement *> work{ this };
    // Taking from the end visits the elements out of document order, which does no harm, as each
    // one fills its own lists in document order.
    while (!work.isEmpty())
        work.append(work.takeLast()->createOwnChilds());
}

// Wraps the direct children only and returns the nested elements, whose own lists are still empty,
// as the next work for createCfgChilds(). It returns the whole childElements list, not just what
// this call added.
QList<KlvConfigSkinElement *> KlvConfigSkinElement::createOwnChilds()
{
    // Tags that match no branch, among them the settings themselves, are passed over here and read
    // through the accessors.
    forEachChildElement([this](const ChildElement &child) {
        const QStringView tag = child.tag;
        if (tag == QLatin1String("element"))
            childElements.append(child.xml ? new KlvConfigSkinElement(child.xml, ShallowTag())
                                           : new KlvConfigSkinElement(child.dom, ShallowTag()));
        else if (tag == QLatin1String("action"))
            actions.append(child.make<KlvConfigSkinElementAction>());
        else if (tag == QLatin1String("modifier"))
            modifiers.append(child.make<KlvConfigSkinElementModifier>());
        else if (tag == QLatin1String("logicblock"))
            logicBlocks.append(child.make<KlvConfigSkinElementLogic>());
        else if (tag == QLatin1String("externalfile"))
            externalFiles.append(child.make<KlvConfigSkinExternalFile>());
        else if (tag == QLatin1String("localfile"))
            localFiles.append(child.make<KlvConfigSkinLocalFile>());
    });
    return childElements;
}

// Appends an XML element and wraps it; the list then owns the object, and deleteCfgChilds() frees
// it. The new XML element is empty, so building a nested KlvConfigSkinElement with the full
// constructor costs no recursion.
template <typename T> T *KlvConfigSkinElement::addChild(QList<T *> &list, const char *tag)
{
    T *child = appendChildElement(QString::fromLatin1(tag)).make<T>();
    list.append(child);
    return child;
}

KlvConfigSkinElement *KlvConfigSkinElement::addChildElement() { return addChild(childElements, "element"); }
KlvConfigSkinElementAction *KlvConfigSkinElement::addChildAction() { return addChild(actions, "action"); }
KlvConfigSkinElementModifier *KlvConfigSkinElement::addChildModifier() { return addChild(modifiers, "modifier"); }
KlvConfigSkinElementLogic *KlvConfigSkinElement::addChildLogicBlock() { return addChild(logicBlocks, "logicblock"); }
KlvConfigSkinExternalFile *KlvConfigSkinElement::addExternalFile() { return addChild(externalFiles, "externalfile"); }
KlvConfigSkinLocalFile *KlvConfigSkinElement::addLocalFile() { return addChild(localFiles, "localfile"); }

// A result of 1.0 may mean full opacity or no "alpha" at all, and both lead to "Alpha". With alpha
// 0.5 the answer is 0.5 whatever "Alpha" holds; with alpha missing and Alpha 0.3 it is 0.3; with
// neither it is 1.0.
float KlvConfigSkinElement::alpha() const
{
    // Some files carry the opacity only in "Alpha".
    const float alpha = float(readValueFloat("alpha", 1.0));
    if (alpha == 1.0f)
        return float(readValueFloat("Alpha", 1.0));
    return alpha;
}

// Both keys have to be written: with "Alpha" left at 0.3, setting 1.0 in "alpha" alone would read
// back as 0.3.
void KlvConfigSkinElement::setAlpha(float value)
{
    writeValueFloat("alpha", double(value));
    writeValueFloat("Alpha", double(value));
}

// The word Space stands for one blank, as text made of blanks alone is easily dropped when XML is
// parsed. Only an exact match is translated, so "Space bar" comes back unchanged.
QString KlvConfigSkinElement::keyText() const
{
    const QString text = readValueString("keytext", QString());
    return text == QLatin1String("Space") ? QStringLiteral(" ") : text;
}

// The counterpart of keyText(): one blank is stored as a word, two blanks are stored as they are.
void KlvConfigSkinElement::setKeyText(const QString &value)
{
    writeValueString("keytext", value == QLatin1String(" ") ? QStringLiteral("Space") : value);
}

// An absent key and an empty one both read as an empty string, here and in the other text getters
// that pass an empty default. Nothing here checks that an id is unique.
QString KlvConfigSkinElement::id() const { return readValueString("id", QString()); }
void KlvConfigSkinElement::setId(const QString &value) { writeValueString("id", value); }

// Callers work in float while the node takes double: the getter narrows, the setter widens, and
// 0.1f goes out as about 0.1000000015. The number carries no unit; that is a key of its own,
// "xunit".
float KlvConfigSkinElement::x() const { return float(readValueFloat("x", 0.0)); }
void KlvConfigSkinElement::setX(float value) { writeValueFloat("x", double(value)); }

float KlvConfigSkinElement::y() const { return float(readValueFloat("y", 0.0)); }
void KlvConfigSkinElement::setY(float value) { writeValueFloat("y", double(value)); }

// Text and switch are separate keys: setting this does not turn on "usexposcss", and turning that
// off keeps the text. The same holds for y, width and height.
QString KlvConfigSkinElement::xPosCSS() const { return readValueString("xposcss", QString()); }
void KlvConfigSkinElement::setXPosCSS(const QString &value) { writeValueString("xposcss", value); }

QString KlvConfigSkinElement::yPosCSS() const { return readValueString("yposcss", QString()); }
void KlvConfigSkinElement::setYPosCSS(const QString &value) { writeValueString("yposcss", value); }

// Flags are stored as 1 or 0, and any other non-zero number also reads as true. The second
// argument decides what skins without the key get, so changing it changes skins already stored.
bool KlvConfigSkinElement::useXPosCSS() const { return readValueInteger("usexposcss", 0) != 0; }
void KlvConfigSkinElement::setUseXPosCSS(bool value) { writeValueInteger("usexposcss", value ? 1 : 0); }

bool KlvConfigSkinElement::useYPosCSS() const { return readValueInteger("useyposcss", 0) != 0; }
void KlvConfigSkinElement::setUseYPosCSS(bool value) { writeValueInteger("useyposcss", value ? 1 : 0); }

// Reads 0.0 when the key is absent, so a zero width does not tell whether a size was ever stored.
float KlvConfigSkinElement::width() const { return float(readValueFloat("width", 0.0)); }
void KlvConfigSkinElement::setWidth(float value) { writeValueFloat("width", double(value)); }

float KlvConfigSkinElement::height() const { return float(readValueFloat("height", 0.0)); }
void KlvConfigSkinElement::setHeight(float value) { writeValueFloat("height", double(value)); }

QString KlvConfigSkinElement::widthCSS() const { return readValueString("widthcss", QString()); }
void KlvConfigSkinElement::setWidthCSS(const QString &value) { writeValueString("widthcss", value); }

QString KlvConfigSkinElement::heightCSS() const { return readValueString("heightcss", QString()); }
void KlvConfigSkinElement::setHeightCSS(const QString &value) { writeValueString("heightcss", value); }

bool KlvConfigSkinElement::useWidthCSS() const { return readValueInteger("usewidthcss", 0) != 0; }
void KlvConfigSkinElement::setUseWidthCSS(bool value) { writeValueInteger("usewidthcss", value ? 1 : 0); }

bool KlvConfigSkinElement::useHeightCSS() const { return readValueInteger("useheightcss", 0) != 0; }
void KlvConfigSkinElement::setUseHeightCSS(bool value) { writeValueInteger("useheightcss", value ? 1 : 0); }

int KlvConfigSkinElement::imageBorderRadius() const { return readValueInteger("imageborderradius", 0); }
void KlvConfigSkinElement::setImageBorderRadius(int value) { writeValueInteger("imageborderradius", value); }

// Flag, single radius and list are three independent keys. Setting one leaves the others as they
// were, so whoever turns the split on has to supply the list as well.
bool KlvConfigSkinElement::splitImageBorderRadius() const { return readValueInteger("splitimageborderradius", 0) != 0; }
void KlvConfigSkinElement::setSplitImageBorderRadius(bool value)
{
    writeValueInteger("splitimageborderradius", value ? 1 : 0);
}

// The list is returned as read, with no check here of its length or of the numbers in it; an
// absent key gives an empty list. Callers have to test the size before indexing.
QStringList KlvConfigSkinElement::imageBorderRadiusSplitValues() const
{
    return readValueStringList("imageborderradiussplitvalues", QStringList());
}
void KlvConfigSkinElement::setImageBorderRadiusSplitValues(const QStringList &value)
{
    writeValueStringList("imageborderradiussplitvalues", value);
}

int KlvConfigSkinElement::anchor() const { return readValueInteger("anchor", 0); }
void KlvConfigSkinElement::setAnchor(int value) { writeValueInteger("anchor", value); }

// On by default: an element is hidden only if the key is stored as 0.
bool KlvConfigSkinElement::visible() const { return readValueInteger("visible", 1) != 0; }
void KlvConfigSkinElement::setVisible(bool value) { writeValueInteger("visible", value ? 1 : 0); }

float KlvConfigSkinElement::angle() const { return float(readValueFloat("angle", 0.0)); }
void KlvConfigSkinElement::setAngle(float value) { writeValueFloat("angle", double(value)); }

// The default is 1.0, the neutral factor; a default of 0.0 as for the positions would collapse
// every element without the key.
float KlvConfigSkinElement::scaleX() const { return float(readValueFloat("scalex", 1.0)); }
void KlvConfigSkinElement::setScaleX(float value) { writeValueFloat("scalex", double(value)); }

float KlvConfigSkinElement::scaleY() const { return float(readValueFloat("scaley", 1.0)); }
void KlvConfigSkinElement::setScaleY(float value) { writeValueFloat("scaley", double(value)); }

int KlvConfigSkinElement::center() const { return readValueInteger("center", 4); }
void KlvConfigSkinElement::setCenter(int value) { writeValueInteger("center", value); }

// The key is "image", without "normal". effectiveElementType() looks at this value: for an element
// with no stored type, setting it turns the element from none into an image or a button.
QString KlvConfigSkinElement::imageNormal() const { return readValueString("image", QString()); }
void KlvConfigSkinElement::setImageNormal(const QString &value) { writeValueString("image", value); }

QString KlvConfigSkinElement::imageOver() const { return readValueString("imageover", QString()); }
void KlvConfigSkinElement::setImageOver(const QString &value) { writeValueString("imageover", value); }

QString KlvConfigSkinElement::imageActive() const { return readValueString("imageactive", QString()); }
void KlvConfigSkinElement::setImageActive(const QString &value) { writeValueString("imageactive", value); }

// The source is kept apart from the image itself, so replacing the image through setImageNormal()
// leaves the old source in place until it is set as well.
QString KlvConfigSkinElement::imageNormalSourceFile() const { return readValueString("imagenormalsource", QString()); }
void KlvConfigSkinElement::setImageNormalSourceFile(const QString &value)
{
    writeValueString("imagenormalsource", value);
}

QString KlvConfigSkinElement::imageOverSourceFile() const { return readValueString("imageoversource", QString()); }
void KlvConfigSkinElement::setImageOverSourceFile(const QString &value) { writeValueString("imageoversource", value); }

QString KlvConfigSkinElement::imageActiveSourceFile() const { return readValueString("imageactivesource", QString()); }
void KlvConfigSkinElement::setImageActiveSourceFile(const QString &value)
{
    writeValueString("imageactivesource", value);
}

int KlvConfigSkinElement::imageFormat() const { return readValueInteger("imageformat", 0); }
void KlvConfigSkinElement::setImageFormat(int value) { writeValueInteger("imageformat", value); }

int KlvConfigSkinElement::quality() const { return readValueInteger("quality", 90); }
void KlvConfigSkinElement::setQuality(int value) { writeValueInteger("quality", value); }

QString KlvConfigSkinElement::altText() const { return readValueString("alttext", QString()); }
void KlvConfigSkinElement::setAltText(const QString &value) { writeValueString("alttext", value); }

bool KlvConfigSkinElement::lazyLoading() const { return readValueInteger("lazyloading", 0) != 0; }
void KlvConfigSkinElement::setLazyLoading(bool value) { writeValueInteger("lazyloading", value ? 1 : 0); }

bool KlvConfigSkinElement::clonerInvert() const { return readValueInteger("clonerinvert", 0) != 0; }
void KlvConfigSkinElement::setClonerInvert(bool value) { writeValueInteger("clonerinvert", value ? 1 : 0); }

bool KlvConfigSkinElement::clonerCenter() const { return readValueInteger("clonercenter", 0) != 0; }
void KlvConfigSkinElement::setClonerCenter(bool value) { writeValueInteger("clonercenter", value ? 1 : 0); }

bool KlvConfigSkinElement::clonerInvertOrder() const { return readValueInteger("clonerinvertorder", 0) != 0; }
void KlvConfigSkinElement::setClonerInvertOrder(bool value) { writeValueInteger("clonerinvertorder", value ? 1 : 0); }

bool KlvConfigSkinElement::clonerAutoSize() const { return readValueInteger("clonerautosize", 0) != 0; }
void KlvConfigSkinElement::setClonerAutoSize(bool value) { writeValueInteger("clonerautosize", value ? 1 : 0); }

bool KlvConfigSkinElement::clonerTransition() const { return readValueInteger("clonertransition", 0) != 0; }
void KlvConfigSkinElement::setClonerTransition(bool value) { writeValueInteger("clonertransition", value ? 1 : 0); }

double KlvConfigSkinElement::clonerTransitionTime() const { return readValueFloat("clonertransitiontime", 1.0); }
void KlvConfigSkinElement::setClonerTransitionTime(double value) { writeValueFloat("clonertransitiontime", value); }

float KlvConfigSkinElement::clonerRepeat() const { return float(readValueFloat("clonerrepeat", 0.0)); }
void KlvConfigSkinElement::setClonerRepeat(float value) { writeValueFloat("clonerrepeat", double(value)); }

// One string with the tags joined by "|". clonerFilterTagList() and setClonerFilterTagList()
// convert it to and from a list, and both go through this pair of methods.
QString KlvConfigSkinElement::clonerFilterTags() const { return readValueString("clonerfiltertags", QString()); }
void KlvConfigSkinElement::setClonerFilterTags(const QString &value) { writeValueString("clonerfiltertags", value); }

QString KlvConfigSkinElement::clonerFilterHsSkinId() const
{
    return readValueString("clonerfilterhsskinid", QString());
}
void KlvConfigSkinElement::setClonerFilterHsSkinId(const QString &value)
{
    writeValueString("clonerfilterhsskinid", value);
}

// On by default, as are clonerInheritTags() and clonerSkipEmpty(), whereas the other cloner flags
// start off. A new flag's default has to match how skins without the key should behave.
bool KlvConfigSkinElement::clonerScrollToView() const { return readValueInteger("clonerscrolltoview", 1) != 0; }
void KlvConfigSkinElement::setClonerScrollToView(bool value) { writeValueInteger("clonerscrolltoview", value ? 1 : 0); }

// The key is "clonertitles", not the method's name; searching a skin for the name finds nothing.
QStringList KlvConfigSkinElement::clonerTableContent() const
{
    return readValueStringList("clonertitles", QStringList());
}
void KlvConfigSkinElement::setClonerTableContent(const QStringList &value)
{
    writeValueStringList("clonertitles", value);
}

bool KlvConfigSkinElement::clonerExpose() const { return readValueInteger("clonerexpose", 0) != 0; }
void KlvConfigSkinElement::setClonerExpose(bool value) { writeValueInteger("clonerexpose", value ? 1 : 0); }

QString KlvConfigSkinElement::clonerExposeDescription() const
{
    return readValueString("clonerexposedescription", QString());
}
void KlvConfigSkinElement::setClonerExposeDescription(const QString &value)
{
    writeValueString("clonerexposedescription", value);
}

bool KlvConfigSkinElement::clonerInheritTags() const { return readValueInteger("clonerinherittags", 1) != 0; }
void KlvConfigSkinElement::setClonerInheritTags(bool value) { writeValueInteger("clonerinherittags", value ? 1 : 0); }

bool KlvConfigSkinElement::clonerSkipEmpty() const { return readValueInteger("clonerskipempty", 1) != 0; }
void KlvConfigSkinElement::setClonerSkipEmpty(bool value) { writeValueInteger("clonerskipempty", value ? 1 : 0); }

QString KlvConfigSkinElement::text() const { return readValueString("text", QString()); }
void KlvConfigSkinElement::setText(const QString &value) { writeValueString("text", value); }

int KlvConfigSkinElement::textAlign() const { return readValueInteger("textalign", 1); }
void KlvConfigSkinElement::setTextAlign(int value) { writeValueInteger("textalign", value); }

int KlvConfigSkinElement::textAlignVert() const { return readValueInteger("textalignvert", 0); }
void KlvConfigSkinElement::setTextAlignVert(int value) { writeValueInteger("textalignvert", value); }

// An element without the key has a border of 1. To get none, 0 must actually be stored; removing
// the key brings the border back.
int KlvConfigSkinElement::borderWidth() const { return readValueInteger("borderwidth", 1); }
void KlvConfigSkinElement::setBorderWidth(int value) { writeValueInteger("borderwidth", value); }

bool KlvConfigSkinElement::splitBorderWidth() const { return readValueInteger("splitborderwidth", 0) != 0; }
void KlvConfigSkinElement::setSplitBorderWidth(bool value) { writeValueInteger("splitborderwidth", value ? 1 : 0); }

QStringList KlvConfigSkinElement::borderWidthSplitValues() const
{
    return readValueStringList("borderwidthsplitvalues", QStringList());
}
void KlvConfigSkinElement::setBorderWidthSplitValues(const QStringList &value)
{
    writeValueStringList("borderwidthsplitvalues", value);
}

int KlvConfigSkinElement::borderRadius() const { return readValueInteger("borderradius", 0); }
void KlvConfigSkinElement::setBorderRadius(int value) { writeValueInteger("borderradius", value); }

bool KlvConfigSkinElement::splitBorderRadius() const { return readValueInteger("splitborderradius", 0) != 0; }
void KlvConfigSkinElement::setSplitBorderRadius(bool value) { writeValueInteger("splitborderradius", value ? 1 : 0); }

QStringList KlvConfigSkinElement::borderRadiusSplitValues() const
{
    return readValueStringList("borderradiussplitvalues", QStringList());
}
void KlvConfigSkinElement::setBorderRadiusSplitValues(const QStringList &value)
{
    writeValueStringList("borderradiussplitvalues", value);
}

// Opaque black when absent, since a QColor built from three channels has full alpha.
QColor KlvConfigSkinElement::borderColor() const { return readValueColor("bordercolor", QColor(0, 0, 0)); }
void KlvConfigSkinElement::setBorderColor(const QColor &value) { writeValueColor("bordercolor", value); }

bool KlvConfigSkinElement::splitBorderColor() const { return readValueInteger("splitbordercolor", 0) != 0; }
void KlvConfigSkinElement::setSplitBorderColor(bool value) { writeValueInteger("splitbordercolor", value ? 1 : 0); }

// The colours stay text here, where borderColor() returns a QColor; the caller has to parse each
// entry and deal with one that is no colour.
QStringList KlvConfigSkinElement::borderColorSplitValues() const
{
    return readValueStringList("bordercolorsplitvalues", QStringList());
}
void KlvConfigSkinElement::setBorderColorSplitValues(const QStringList &value)
{
    writeValueStringList("bordercolorsplitvalues", value);
}

// Whole-number size under the key that skins up to version 3 are read by. innerWidth() uses
// "innerwidthv7", so one element can carry both, and neither setter updates the other.
// innerWidthFor() picks by version.
int KlvConfigSkinElement::innerWidthLegacy() const { return readValueInteger("innerwidth", 0); }
void KlvConfigSkinElement::setInnerWidthLegacy(int value) { writeValueInteger("innerwidth", value); }

int KlvConfigSkinElement::innerHeightLegacy() const { return readValueInteger("innerheight", 0); }
void KlvConfigSkinElement::setInnerHeightLegacy(int value) { writeValueInteger("innerheight", value); }

// Stands in for both inner units in skins up to version 3. The default is on, so an old skin
// without the key gets automatic width and height.
bool KlvConfigSkinElement::innerSizeAuto() const { return readValueInteger("innersizeauto", 1) != 0; }
void KlvConfigSkinElement::setInnerSizeAuto(bool value) { writeValueInteger("innersizeauto", value ? 1 : 0); }

// The newer key, with fractions. It has no fallback to "innerwidth": an old skin that stores only
// that one reads as 0.0 here, so ask innerWidthFor() when the version may be 3 or less.
float KlvConfigSkinElement::innerWidth() const { return float(readValueFloat("innerwidthv7", 0.0)); }
void KlvConfigSkinElement::setInnerWidth(float value) { writeValueFloat("innerwidthv7", double(value)); }

float KlvConfigSkinElement::innerHeight() const { return float(readValueFloat("innerheightv7", 0.0)); }
void KlvConfigSkinElement::setInnerHeight(float value) { writeValueFloat("innerheightv7", double(value)); }

QString KlvConfigSkinElement::innerWidthCss() const { return readValueString("innerwidthcss", QString()); }
void KlvConfigSkinElement::setInnerWidthCss(const QString &value) { writeValueString("innerwidthcss", value); }

QString KlvConfigSkinElement::innerHeightCss() const { return readValueString("innerheightcss", QString()); }
void KlvConfigSkinElement::setInnerHeightCss(const QString &value) { writeValueString("innerheightcss", value); }

int KlvConfigSkinElement::alignment() const { return readValueInteger("alignment", 0); }
void KlvConfigSkinElement::setAlignment(int value) { writeValueInteger("alignment", value); }

bool KlvConfigSkinElement::useSafeArea() const { return readValueInteger("usesafearea", 0) != 0; }
void KlvConfigSkinElement::setUseSafeArea(bool value) { writeValueInteger("usesafearea", value ? 1 : 0); }

QColor KlvConfigSkinElement::scrollbarForeground() const
{
    return readValueColor("scrollbarforeground", QColor(0xc0, 0xc0, 0xc0));
}
void KlvConfigSkinElement::setScrollbarForeground(const QColor &value)
{
    writeValueColor("scrollbarforeground", value);
}

QColor KlvConfigSkinElement::scrollbarBackground() const
{
    return readValueColor("scrollbarbackground", QColor(0x80, 0x80, 0x80));
}
void KlvConfigSkinElement::setScrollbarBackground(const QColor &value)
{
    writeValueColor("scrollbarbackground", value);
}

QColor KlvConfigSkinElement::scrollbarsCorner() const
{
    return readValueColor("scrollbarscorner", QColor(0xff, 0xff, 0xff));
}
void KlvConfigSkinElement::setScrollbarsCorner(const QColor &value) { writeValueColor("scrollbarscorner", value); }

int KlvConfigSkinElement::scrollbarsWidth() const { return readValueInteger("scrollbarswidth", 15); }
void KlvConfigSkinElement::setScrollbarsWidth(int value) { writeValueInteger("scrollbarswidth", value); }

bool KlvConfigSkinElement::distort() const { return readValueInteger("distort", 0) != 0; }
void KlvConfigSkinElement::setDistort(bool value) { writeValueInteger("distort", value ? 1 : 0); }

float KlvConfigSkinElement::distortDistance() const { return float(readValueFloat("distortdistance", 500.0)); }
void KlvConfigSkinElement::setDistortDistance(float value) { writeValueFloat("distortdistance", double(value)); }

// An element with neither this key nor "backgroundcolor" reads as having an opaque white
// background, not a transparent one; it has to store 0 here to be rid of it.
bool KlvConfigSkinElement::backgroundEnabled() const { return readValueInteger("backgroundenabled", 1) != 0; }
void KlvConfigSkinElement::setBackgroundEnabled(bool value) { writeValueInteger("backgroundenabled", value ? 1 : 0); }

QColor KlvConfigSkinElement::backgroundColor() const
{
    return readValueColor("backgroundcolor", QColor(0xff, 0xff, 0xff));
}
void KlvConfigSkinElement::setBackgroundColor(const QColor &value) { writeValueColor("backgroundcolor", value); }

QColor KlvConfigSkinElement::textColor() const { return readValueColor("textcolor", QColor(0, 0, 0)); }
void KlvConfigSkinElement::setTextColor(const QColor &value) { writeValueColor("textcolor", value); }

bool KlvConfigSkinElement::defaultFont() const { return readValueInteger("defaultfont", 1) != 0; }
void KlvConfigSkinElement::setDefaultFont(bool value) { writeValueInteger("defaultfont", value ? 1 : 0); }

int KlvConfigSkinElement::fontSize() const { return readValueInteger("fontsize", 14); }
void KlvConfigSkinElement::setFontSize(int value) { writeValueInteger("fontsize", value); }

bool KlvConfigSkinElement::autoSize() const { return readValueInteger("autosize", 0) != 0; }
void KlvConfigSkinElement::setAutoSize(bool value) { writeValueInteger("autosize", value ? 1 : 0); }

bool KlvConfigSkinElement::wordWrap() const { return readValueInteger("wordwrap", 0) != 0; }
void KlvConfigSkinElement::setWordWrap(bool value) { writeValueInteger("wordwrap", value ? 1 : 0); }

bool KlvConfigSkinElement::scrollBar() const { return readValueInteger("scrollbar", 0) != 0; }
void KlvConfigSkinElement::setScrollBar(bool value) { writeValueInteger("scrollbar", value ? 1 : 0); }

bool KlvConfigSkinElement::elide() const { return readValueInteger("elide", 0) != 0; }
void KlvConfigSkinElement::setElide(bool value) { writeValueInteger("elide", value ? 1 : 0); }

// Read for skins up to version 3, unless four split values are stored. The defaults differ, 0 here
// and 1 in paddingLR(), so an old skin with neither key gets 0, 1, 0, 1 from paddingValues().
int KlvConfigSkinElement::paddingTB() const { return readValueInteger("paddingtb", 0); }
void KlvConfigSkinElement::setPaddingTB(int value) { writeValueInteger("paddingtb", value); }

int KlvConfigSkinElement::paddingLR() const { return readValueInteger("paddinglr", 1); }
void KlvConfigSkinElement::setPaddingLR(int value) { writeValueInteger("paddinglr", value); }

// Not looked at by paddingValues(), which returns an empty list when neither split nor old values
// apply; this number is then left to the caller.
int KlvConfigSkinElement::padding() const { return readValueInteger("padding", 0); }
void KlvConfigSkinElement::setPadding(int value) { writeValueInteger("padding", value); }

bool KlvConfigSkinElement::splitPadding() const { return readValueInteger("splitpadding", 0) != 0; }
void KlvConfigSkinElement::setSplitPadding(bool value) { writeValueInteger("splitpadding", value ? 1 : 0); }

// Exactly four entries count; with any other number paddingValues() ignores the list.
QStringList KlvConfigSkinElement::paddingSplitValues() const
{
    return readValueStringList("paddingsplitvalues", QStringList());
}
void KlvConfigSkinElement::setPaddingSplitValues(const QStringList &value)
{
    writeValueStringList("paddingsplitvalues", value);
}

bool KlvConfigSkinElement::firstFrame() const { return readValueInteger("firstframe", 0) != 0; }
void KlvConfigSkinElement::setFirstFrame(bool value) { writeValueInteger("firstframe", value ? 1 : 0); }

// Absent reads as -10000 rather than 0, so an element placed at 0 stays distinct from one with no
// stored index.
int KlvConfigSkinElement::zIndex() const { return readValueInteger("zindex", -10000); }
void KlvConfigSkinElement::setZIndex(int value) { writeValueInteger("zindex", value); }

bool KlvConfigSkinElement::permeable() const { return readValueInteger("permeable", 0) != 0; }
void KlvConfigSkinElement::setPermeable(bool value) { writeValueInteger("permeable", value ? 1 : 0); }

QString KlvConfigSkinElement::hotspotProxy() const { return readValueString("hotspotproxy", QString()); }
void KlvConfigSkinElement::setHotspotProxy(const QString &value) { writeValueString("hotspotproxy", value); }

// effectiveCursor() does not read this flag by itself; its parameter of the same name hides this
// method, and the caller passes the value in.
bool KlvConfigSkinElement::handCursor() const { return readValueInteger("handcursor", 0) != 0; }
void KlvConfigSkinElement::setHandCursor(bool value) { writeValueInteger("handcursor", value ? 1 : 0); }

bool KlvConfigSkinElement::unloadOnHide() const { return readValueInteger("unloadonhide", 1) != 0; }
void KlvConfigSkinElement::setUnloadOnHide(bool value) { writeValueInteger("unloadonhide", value ? 1 : 0); }

bool KlvConfigSkinElement::mask() const { return readValueInteger("mask", 0) != 0; }
void KlvConfigSkinElement::setMask(bool value) { writeValueInteger("mask", value ? 1 : 0); }

QString KlvConfigSkinElement::url() const { return readValueString("url", QString()); }
void KlvConfigSkinElement::setUrl(const QString &value) { writeValueString("url", value); }

// This key and "externalclip" are also filled by takeLegacyExternalFlags() from the old elements
// named true and false.
bool KlvConfigSkinElement::externalEnlarge() const { return readValueInteger("externalenlarge", 0) != 0; }
void KlvConfigSkinElement::setExternalEnlarge(bool value) { writeValueInteger("externalenlarge", value ? 1 : 0); }

bool KlvConfigSkinElement::externalClip() const { return readValueInteger("externalclip", 0) != 0; }
void KlvConfigSkinElement::setExternalClip(bool value) { writeValueInteger("externalclip", value ? 1 : 0); }

bool KlvConfigSkinElement::externalScrollbars() const { return readValueInteger("externalscrollbars", 0) != 0; }
void KlvConfigSkinElement::setExternalScrollbars(bool value) { writeValueInteger("externalscrollbars", value ? 1 : 0); }

int KlvConfigSkinElement::externalAlignment() const { return readValueInteger("externalalignment", 0); }
void KlvConfigSkinElement::setExternalAlignment(int value) { writeValueInteger("externalalignment", value); }

QString KlvConfigSkinElement::normalCloneId() const { return readValueString("normalcloneid", QString()); }
void KlvConfigSkinElement::setNormalCloneId(const QString &value) { writeValueString("normalcloneid", value); }

QString KlvConfigSkinElement::activeCloneId() const { return readValueString("activecloneid", QString()); }
void KlvConfigSkinElement::setActiveCloneId(const QString &value) { writeValueString("activecloneid", value); }

QString KlvConfigSkinElement::mapMarkerCloneId() const { return readValueString("mapmarkercloneid", QString()); }
void KlvConfigSkinElement::setMapMarkerCloneId(const QString &value) { writeValueString("mapmarkercloneid", value); }

QString KlvConfigSkinElement::nodeId() const { return readValueString("nodeid", QString()); }
void KlvConfigSkinElement::setNodeId(const QString &value) { writeValueString("nodeid", value); }

bool KlvConfigSkinElement::notInHTML5() const { return readValueInteger("notinhtml5", 0) != 0; }
void KlvConfigSkinElement::setNotInHTML5(bool value) { writeValueInteger("notinhtml5", value ? 1 : 0); }

QString KlvConfigSkinElement::cssClasses() const { return readValueString("cssclasses", QString()); }
void KlvConfigSkinElement::setCssClasses(const QString &value) { writeValueString("cssclasses", value); }

QString KlvConfigSkinElement::cssStyles() const { return readValueString("cssstyles", QString()); }
void KlvConfigSkinElement::setCssStyles(const QString &value) { writeValueString("cssstyles", value); }

QString KlvConfigSkinElement::cssStylesInner() const { return readValueString("cssstylesinner", QString()); }
void KlvConfigSkinElement::setCssStylesInner(const QString &value) { writeValueString("cssstylesinner", value); }

// An absent key reads as -1, which leaves 0 free as a stored code; tabIndex() does the same.
int KlvConfigSkinElement::keyCode() const { return readValueInteger("keycode", -1); }
void KlvConfigSkinElement::setKeyCode(int value) { writeValueInteger("keycode", value); }

bool KlvConfigSkinElement::noTranslation() const { return readValueInteger("notranslation", 0) != 0; }
void KlvConfigSkinElement::setNoTranslation(bool value) { writeValueInteger("notranslation", value ? 1 : 0); }

int KlvConfigSkinElement::tabIndex() const { return readValueInteger("tabindex", -1); }
void KlvConfigSkinElement::setTabIndex(int value) { writeValueInteger("tabindex", value); }

QString KlvConfigSkinElement::ariaLabel() const { return readValueString("arialabel", QString()); }
void KlvConfigSkinElement::setAriaLabel(const QString &value) { writeValueString("arialabel", value); }

QString KlvConfigSkinElement::ariaDescription() const { return readValueString("ariadescription", QString()); }
void KlvConfigSkinElement::setAriaDescription(const QString &value) { writeValueString("ariadescription", value); }

QString KlvConfigSkinElement::ariaDetails() const { return readValueString("ariadetails", QString()); }
void KlvConfigSkinElement::setAriaDetails(const QString &value) { writeValueString("ariadetails", value); }

QString KlvConfigSkinElement::ariaRole() const { return readValueString("ariarole", QString()); }
void KlvConfigSkinElement::setAriaRole(const QString &value) { writeValueString("ariarole", value); }

bool KlvConfigSkinElement::ariaHidden() const { return readValueInteger("ariahidden", 0) != 0; }
void KlvConfigSkinElement::setAriaHidden(bool value) { writeValueInteger("ariahidden", value ? 1 : 0); }

QString KlvConfigSkinElement::notes() const { return readValueString("notes", QString()); }
void KlvConfigSkinElement::setNotes(const QString &value) { writeValueString("notes", value); }

int KlvConfigSkinElement::timeout() const { return readValueInteger("timeout", 5000); }
void KlvConfigSkinElement::setTimeout(int value) { writeValueInteger("timeout", value); }

QString KlvConfigSkinElement::fileOrUrl() const { return readValueString("fileorurl", QString()); }
void KlvConfigSkinElement::setFileOrUrl(const QString &value) { writeValueString("fileorurl", value); }

QString KlvConfigSkinElement::videoId() const { return readValueString("videoid", QString()); }
void KlvConfigSkinElement::setVideoId(const QString &value) { writeValueString("videoid", value); }

QString KlvConfigSkinElement::posterFile() const { return readValueString("posterfile", QString()); }
void KlvConfigSkinElement::setPosterFile(const QString &value) { writeValueString("posterfile", value); }

bool KlvConfigSkinElement::autoplay() const { return readValueInteger("autoplay", 1) != 0; }
void KlvConfigSkinElement::setAutoplay(bool value) { writeValueInteger("autoplay", value ? 1 : 0); }

// The key has a capital C, unlike its neighbours. XML names are case-sensitive, so writing it in
// lower case would lose the setting in stored skins.
bool KlvConfigSkinElement::videoControls() const { return readValueInteger("videoControls", 0) != 0; }
void KlvConfigSkinElement::setVideoControls(bool value) { writeValueInteger("videoControls", value ? 1 : 0); }

bool KlvConfigSkinElement::loop() const { return readValueInteger("loop", 0) != 0; }
void KlvConfigSkinElement::setLoop(bool value) { writeValueInteger("loop", value ? 1 : 0); }

bool KlvConfigSkinElement::muted() const { return readValueInteger("muted", 0) != 0; }
void KlvConfigSkinElement::setMuted(bool value) { writeValueInteger("muted", value ? 1 : 0); }

QColor KlvConfigSkinElement::downloadProgressColor() const
{
    return readValueColor("downloadprogresscolor", QColor(0, 0, 0));
}
void KlvConfigSkinElement::setDownloadProgressColor(const QColor &value)
{
    writeValueColor("downloadprogresscolor", value);
}

QColor KlvConfigSkinElement::playbackProgressColor() const
{
    return readValueColor("playbackprogresscolor", QColor(0x0f, 0x0f, 0x0f));
}
void KlvConfigSkinElement::setPlaybackProgressColor(const QColor &value)
{
    writeValueColor("playbackprogresscolor", value);
}

bool KlvConfigSkinElement::playheadEnabled() const { return readValueInteger("playheadenabled", 1) != 0; }
void KlvConfigSkinElement::setPlayheadEnabled(bool value) { writeValueInteger("playheadenabled", value ? 1 : 0); }

QColor KlvConfigSkinElement::playheadColor() const { return readValueColor("playheadcolor", QColor(0, 0, 0)); }
void KlvConfigSkinElement::setPlayheadColor(const QColor &value) { writeValueColor("playheadcolor", value); }

int KlvConfigSkinElement::playheadSize() const { return readValueInteger("playheadsize", 0); }
void KlvConfigSkinElement::setPlayheadSize(int value) { writeValueInteger("playheadsize", value); }

QString KlvConfigSkinElement::mediaElement() const { return readValueString("mediaelement", QString()); }
void KlvConfigSkinElement::setMediaElement(const QString &value) { writeValueString("mediaelement", value); }

QString KlvConfigSkinElement::pdfFile() const { return readValueString("pdffile", QString()); }
void KlvConfigSkinElement::setPdfFile(const QString &value) { writeValueString("pdffile", value); }

bool KlvConfigSkinElement::pdfToolbar() const { return readValueInteger("pdftoolbar", 1) != 0; }
void KlvConfigSkinElement::setPdfToolbar(bool value) { writeValueInteger("pdftoolbar", value ? 1 : 0); }

bool KlvConfigSkinElement::pdfSidebar() const { return readValueInteger("pdfsidebar", 1) != 0; }
void KlvConfigSkinElement::setPdfSidebar(bool value) { writeValueInteger("pdfsidebar", value ? 1 : 0); }

bool KlvConfigSkinElement::pdfTextSearch() const { return readValueInteger("pdftextsearch", 1) != 0; }
void KlvConfigSkinElement::setPdfTextSearch(bool value) { writeValueInteger("pdftextsearch", value ? 1 : 0); }

bool KlvConfigSkinElement::pdfAllowFullscreen() const { return readValueInteger("pdfallowfullscreen", 1) != 0; }
void KlvConfigSkinElement::setPdfAllowFullscreen(bool value) { writeValueInteger("pdfallowfullscreen", value ? 1 : 0); }

bool KlvConfigSkinElement::pdfAllowPrinting() const { return readValueInteger("pdfallowprinting", 1) != 0; }
void KlvConfigSkinElement::setPdfAllowPrinting(bool value) { writeValueInteger("pdfallowprinting", value ? 1 : 0); }

// The one pdf flag here that is off without a key; the toolbar, search, printing and the rest are
// on.
bool KlvConfigSkinElement::pdfAllowDownload() const { return readValueInteger("pdfallowdownload", 0) != 0; }
void KlvConfigSkinElement::setPdfAllowDownload(bool value) { writeValueInteger("pdfallowdownload", value ? 1 : 0); }

bool KlvConfigSkinElement::pdfTools() const { return readValueInteger("pdftools", 1) != 0; }
void KlvConfigSkinElement::setPdfTools(bool value) { writeValueInteger("pdftools", value ? 1 : 0); }

bool KlvConfigSkinElement::pdfEnableLinks() const { return readValueInteger("pdfenablelinks", 1) != 0; }
void KlvConfigSkinElement::setPdfEnableLinks(bool value) { writeValueInteger("pdfenablelinks", value ? 1 : 0); }

int KlvConfigSkinElement::pdfStartPage() const { return readValueInteger("pdfstartpage", 1); }
void KlvConfigSkinElement::setPdfStartPage(int value) { writeValueInteger("pdfstartpage", value); }

QString KlvConfigSkinElement::lottieFile() const { return readValueString("lottiefile", QString()); }
void KlvConfigSkinElement::setLottieFile(const QString &value) { writeValueString("lottiefile", value); }

QString KlvConfigSkinElement::lottieSourceFile() const { return readValueString("lottiesourcefile", QString()); }
void KlvConfigSkinElement::setLottieSourceFile(const QString &value) { writeValueString("lottiesourcefile", value); }

bool KlvConfigSkinElement::lottieAutoPlay() const { return readValueInteger("lottieautoplay", 1) != 0; }
void KlvConfigSkinElement::setLottieAutoPlay(bool value) { writeValueInteger("lottieautoplay", value ? 1 : 0); }

// A number, not a flag like loop(): it is returned as stored, so do not fold it into the
// comparison with 0 used for flags.
int KlvConfigSkinElement::lottieLoop() const { return readValueInteger("lottieloop", 1); }
void KlvConfigSkinElement::setLottieLoop(int value) { writeValueInteger("lottieloop", value); }

// Fully transparent when absent, yet a valid colour: isValid() is true for it, unlike the default
// of highlightColor().
QColor KlvConfigSkinElement::lottieBackground() const { return readValueColor("lottiebackground", QColor(0, 0, 0, 0)); }
void KlvConfigSkinElement::setLottieBackground(const QColor &value) { writeValueColor("lottiebackground", value); }

bool KlvConfigSkinElement::lottieBackwards() const { return readValueInteger("lottiebackwards", 0) != 0; }
void KlvConfigSkinElement::setLottieBackwards(bool value) { writeValueInteger("lottiebackwards", value ? 1 : 0); }

double KlvConfigSkinElement::lottieSpeed() const { return readValueFloat("lottiespeed", 1.0); }
void KlvConfigSkinElement::setLottieSpeed(double value) { writeValueFloat("lottiespeed", value); }

int KlvConfigSkinElement::lottieAlignment() const { return readValueInteger("lottiealignment", 0); }
void KlvConfigSkinElement::setLottieAlignment(int value) { writeValueInteger("lottiealignment", value); }

QString KlvConfigSkinElement::code() const { return readValueString("code", QString()); }
void KlvConfigSkinElement::setCode(const QString &value) { writeValueString("code", value); }

QString KlvConfigSkinElement::codeFile() const { return readValueString("codefile", QString()); }
void KlvConfigSkinElement::setCodeFile(const QString &value) { writeValueString("codefile", value); }

// Neither code() nor codeFile() looks at this flag; both texts may be stored, and the caller has
// to choose.
bool KlvConfigSkinElement::codeFromFile() const { return readValueInteger("codefromfile", 0) != 0; }
void KlvConfigSkinElement::setCodeFromFile(bool value) { writeValueInteger("codefromfile", value ? 1 : 0); }

// Values, types and defaults are three maps under three keys. No setter touches the other two, so
// adding or renaming a property means writing each map that mentions it.
QVariantMap KlvConfigSkinElement::codeProps() const { return readValueMap("codeprops"); }
void KlvConfigSkinElement::setCodeProps(const QVariantMap &value) { writeValueMap("codeprops", value); }

QVariantMap KlvConfigSkinElement::codePropsTypes() const { return readValueMap("codepropstypes"); }
void KlvConfigSkinElement::setCodePropsTypes(const QVariantMap &value) { writeValueMap("codepropstypes", value); }

QVariantMap KlvConfigSkinElement::codePropsDefaults() const { return readValueMap("codepropsdefaults"); }
void KlvConfigSkinElement::setCodePropsDefaults(const QVariantMap &value) { writeValueMap("codepropsdefaults", value); }

bool KlvConfigSkinElement::guiHide() const { return readValueInteger("guihide", 0) != 0; }
void KlvConfigSkinElement::setGuiHide(bool value) { writeValueInteger("guihide", value ? 1 : 0); }

bool KlvConfigSkinElement::guiTreeClose() const { return readValueInteger("guitreeclose", 0) != 0; }
void KlvConfigSkinElement::setGuiTreeClose(bool value) { writeValueInteger("guitreeclose", value ? 1 : 0); }

bool KlvConfigSkinElement::guiLock() const { return readValueInteger("guilock", 0) != 0; }
void KlvConfigSkinElement::setGuiLock(bool value) { writeValueInteger("guilock", value ? 1 : 0); }

// Without the key the result is an invalid QColor, meaning that no colour was set; callers have to
// test isValid(), since its channels read as black.
QColor KlvConfigSkinElement::highlightColor() const { return readValueColor("highlightcolor", QColor()); }
void KlvConfigSkinElement::setHighlightColor(const QColor &value) { writeValueColor("highlightcolor", value); }

// The stored word is looked up in elementTypeMap, with "none" taken for an absent key. For what an
// element without a type amounts to, judged by its images, ask effectiveElementType().
SkinElementType KlvConfigSkinElement::elementType() const
{
    return readKeyword("type", elementTypeMap, readValueString("type", QStringLiteral("none")), ElementTypeNone);
}
// Writes the word that the same map gives for the value. Getter and setter must share one map, or
// a stored type could come back as another.
void KlvConfigSkinElement::setElementType(SkinElementType value)
{
    writeValueString("type", zvMapText(elementTypeMap, value));
}

// The position, size, cloner and inner units share elementUnitMap, so a word meant for one, such
// as "rows", is found by the lookup for the others too.
SkinElementUnit KlvConfigSkinElement::xUnit() const
{
    return readKeyword("xunit", elementUnitMap, readValueString("xunit", QStringLiteral("pixels")), ElementUnitPixels);
}
void KlvConfigSkinElement::setXUnit(SkinElementUnit value)
{
    writeValueString("xunit", zvMapText(elementUnitMap, value));
}

SkinElementUnit KlvConfigSkinElement::yUnit() const
{
    return readKeyword("yunit", elementUnitMap, readValueString("yunit", QStringLiteral("pixels")), ElementUnitPixels);
}
void KlvConfigSkinElement::setYUnit(SkinElementUnit value)
{
    writeValueString("yunit", zvMapText(elementUnitMap, value));
}

SkinElementUnit KlvConfigSkinElement::wUnit() const
{
    return readKeyword("wunit", elementUnitMap, readValueString("wunit", QStringLiteral("pixels")), ElementUnitPixels);
}
void KlvConfigSkinElement::setWUnit(SkinElementUnit value)
{
    writeValueString("wunit", zvMapText(elementUnitMap, value));
}

SkinElementUnit KlvConfigSkinElement::hUnit() const
{
    return readKeyword("hunit", elementUnitMap, readValueString("hunit", QStringLiteral("pixels")), ElementUnitPixels);
}
void KlvConfigSkinElement::setHUnit(SkinElementUnit value)
{
    writeValueString("hunit", zvMapText(elementUnitMap, value));
}

// Starts from "rows", the only unit here whose default word is neither pixels nor auto.
SkinElementUnit KlvConfigSkinElement::clonerRepeatUnit() const
{
    return readKeyword("clonerrepeatunit", elementUnitMap, readValueString("clonerrepeatunit", QStringLiteral("rows")),
                       ElementUnitRows);
}
void KlvConfigSkinElement::setClonerRepeatUnit(SkinElementUnit value)
{
    writeValueString("clonerrepeatunit", zvMapText(elementUnitMap, value));
}

// Skins above version 3 are read by this key; older ones never get here through
// innerWidthUnitFor(), which derives the unit from innerSizeAuto().
SkinElementUnit KlvConfigSkinElement::innerWidthUnit() const
{
    return readKeyword("innerwidthunit", elementUnitMap, readValueString("innerwidthunit", QStringLiteral("auto")),
                       ElementUnitAuto);
}
void KlvConfigSkinElement::setInnerWidthUnit(SkinElementUnit value)
{
    writeValueString("innerwidthunit", zvMapText(elementUnitMap, value));
}

SkinElementUnit KlvConfigSkinElement::innerHeightUnit() const
{
    return readKeyword("innerheightunit", elementUnitMap, readValueString("innerheightunit", QStringLiteral("auto")),
                       ElementUnitPixels);
}
void KlvConfigSkinElement::setInnerHeightUnit(SkinElementUnit value)
{
    writeValueString("innerheightunit", zvMapText(elementUnitMap, value));
}

// The raw setting only: effectiveCursor() takes ElementCursorNone as no choice made and looks
// further.
SkinElementCursor KlvConfigSkinElement::cursor() const
{
    return readKeyword("cursor", elementCursorMap, readValueString("cursor", QStringLiteral("none")),
                       ElementCursorNone);
}
void KlvConfigSkinElement::setCursor(SkinElementCursor value)
{
    writeValueString("cursor", zvMapText(elementCursorMap, value));
}

SkinElementTextWeight KlvConfigSkinElement::fontWeight() const
{
    return readKeyword("fontweight", elementTextWeightMap, readValueString("fontweight", QStringLiteral("inherit")),
                       ElementTextWeightNormal);
}
void KlvConfigSkinElement::setFontWeight(SkinElementTextWeight value)
{
    writeValueString("fontweight", zvMapText(elementTextWeightMap, value));
}

SkinElementDirection KlvConfigSkinElement::clonerDirection() const
{
    return readKeyword("clonerdirection", elementDirectionMap,
                       readValueString("clonerdirection", QStringLiteral("horizontal")), ElementDirectionHorizontal);
}
void KlvConfigSkinElement::setClonerDirection(SkinElementDirection value)
{
    writeValueString("clonerdirection", zvMapText(elementDirectionMap, value));
}

SkinElementClonerSource KlvConfigSkinElement::clonerSource() const
{
    return readKeyword("clonersource", elementClonerSourceMap, readValueString("clonersource", QStringLiteral("nodes")),
                       ElementClonerSourceNodes);
}
void KlvConfigSkinElement::setClonerSource(SkinElementClonerSource value)
{
    writeValueString("clonersource", zvMapText(elementClonerSourceMap, value));
}

SkinElementScrollbar KlvConfigSkinElement::horScrollbar() const
{
    return readKeyword("horscrollbar", elementScrollbarMap, readValueString("horscrollbar", QStringLiteral("auto")),
                       ElementScrollbarNo);
}
void KlvConfigSkinElement::setHorScrollbar(SkinElementScrollbar value)
{
    writeValueString("horscrollbar", zvMapText(elementScrollbarMap, value));
}

SkinElementScrollbar KlvConfigSkinElement::vertScrollbar() const
{
    return readKeyword("vertscrollbar", elementScrollbarMap, readValueString("vertscrollbar", QStringLiteral("auto")),
                       ElementScrollbarNo);
}
void KlvConfigSkinElement::setVertScrollbar(SkinElementScrollbar value)
{
    writeValueString("vertscrollbar", zvMapText(elementScrollbarMap, value));
}

SkinElementLottieHoverAction KlvConfigSkinElement::lottieHover() const
{
    return readKeyword("lottiehoveraction", elementLottieHoverActionMap,
                       readValueString("lottiehoveraction", QStringLiteral("none")), ElementLottieHoverNone);
}
void KlvConfigSkinElement::setLottieHover(SkinElementLottieHoverAction value)
{
    writeValueString("lottiehoveraction", zvMapText(elementLottieHoverActionMap, value));
}

// Shares elementScalingMap with externalScaling(), yet starts from the word "min" where that one
// starts from "none"; a common helper would have to keep the two defaults apart.
SkinElementScaling KlvConfigSkinElement::lottieScaling() const
{
    return readKeyword("lottiescaling", elementScalingMap, readValueString("lottiescaling", QStringLiteral("min")),
                       ElementScalingNone);
}
void KlvConfigSkinElement::setLottieScaling(SkinElementScaling value)
{
    writeValueString("lottiescaling", zvMapText(elementScalingMap, value));
}

SkinElementScaling KlvConfigSkinElement::externalScaling() const
{
    return readKeyword("externalscaling", elementScalingMap, readValueString("externalscaling", QStringLiteral("none")),
                       ElementScalingNone);
}
void KlvConfigSkinElement::setExternalScaling(SkinElementScaling value)
{
    writeValueString("externalscaling", zvMapText(elementScalingMap, value));
}

SkinElementTimerType KlvConfigSkinElement::timerType() const
{
    return readKeyword("timertype", elementTimerTypeMap, readValueString("timertype", QStringLiteral("loaded")),
                       ElementTimerTypeLoaded);
}
void KlvConfigSkinElement::setTimerType(SkinElementTimerType value)
{
    writeValueString("timertype", zvMapText(elementTimerTypeMap, value));
}

SkinElementTimerRepeat KlvConfigSkinElement::timerRepeat() const
{
    return readKeyword("timerrepeat", elementTimerRepeatMap, readValueString("timerrepeat", QStringLiteral("oneshot")),
                       ElementTimerRepeatOneShot);
}
void KlvConfigSkinElement::setTimerRepeat(SkinElementTimerRepeat value)
{
    writeValueString("timerrepeat", zvMapText(elementTimerRepeatMap, value));
}

SkinElementVideoType KlvConfigSkinElement::videoType() const
{
    return readKeyword("videotype", elementVideoTypeMap, readValueString("videotype", QStringLiteral("file")),
                       ElementVideoTypeFile);
}
void KlvConfigSkinElement::setVideoType(SkinElementVideoType value)
{
    writeValueString("videotype", zvMapText(elementVideoTypeMap, value));
}

// A key stored with empty text counts as having none, the same as an absent key; use it to ask for
// content, not for presence.
bool KlvConfigSkinElement::hasValueText(const ZvConfigKey &key) const
{
    return !readValueString(key, QString()).isEmpty();
}

// The stored kind wins. Without one the images decide: no normal image gives none, a normal image
// alone an image, normal and over images together a button. An over image without a normal one is
// not enough and gives none.
SkinElementType KlvConfigSkinElement::effectiveElementType() const
{
    const SkinElementType type = elementType();
    if (type != ElementTypeNone)
        return type;
    if (imageNormal().isEmpty())
        return ElementTypeNone;
    return imageOver().isEmpty() ? ElementTypeImage : ElementTypeButton;
}

// Tries four sources in order: the stored cursor, the pointer if handCursor is set, the default
// cursor for texts and rectangles, and last the caller's kindDefault. A text element with
// handCursor true and nothing stored gets the pointer; with it false it gets ElementCursorDefault,
// whatever kindDefault says.
SkinElementCursor KlvConfigSkinElement::effectiveCursor(bool handCursor, SkinElementCursor kindDefault) const
{
    const SkinElementCursor stored = cursor();
    if (stored != ElementCursorNone)
        return stored;
    if (handCursor)
        return ElementCursorPointer;
    const SkinElementType type = effectiveElementType();
    if (type == ElementTypeText || type == ElementTypeRectangle)
        return ElementCursorDefault;
    return kindDefault;
}

// True when the old top/bottom and left/right values apply: version 3 gives true with no split
// list or one of three entries, false with four; version 4 gives false in any case.
bool KlvConfigSkinElement::legacyPadding(int skinVersion) const
{
    return skinVersion <= 3 && paddingSplitValues().size() != 4;
}

// Returns either four numbers or an empty list, so callers test for emptiness. Four split values
// win in each version, even if splitPadding() is off; next come the old values, 5 and 2 giving 5,
// 2, 5, 2. Newer skins without four split values get the empty list.
QList<int> KlvConfigSkinElement::paddingValues(int skinVersion) const
{
    const QStringList split = paddingSplitValues();
    if (split.size() == 4) {
        QList<int> values;
        // toInt() yields 0 for text that is not a whole number, so "3px" counts as 0 and the list
        // still has four entries.
        for (const QString &value : split)
            values.append(value.toInt());
        return values;
    }
    if (legacyPadding(skinVersion)) {
        const int tb = paddingTB();
        const int lr = paddingLR();
        return { tb, lr, tb, lr };
    }
    return {};
}

// An old skin counts as split as soon as one of its two paddings is not 0. As paddingLR() defaults
// to 1, that includes one that stores neither key; only when both are 0 does the flag decide, as
// it does for newer skins and for four split values.
bool KlvConfigSkinElement::splitPaddingFor(int skinVersion) const
{
    if (legacyPadding(skinVersion) && (paddingTB() != 0 || paddingLR() != 0))
        return true;
    return splitPadding();
}

// Up to version 3 the whole-number key is the one to read; a skin with no version key reports 0
// and falls on that side too. The limit 3 recurs in the methods around, so it has to change in all
// of them together.
float KlvConfigSkinElement::innerWidthFor(int skinVersion) const
{
    return skinVersion <= 3 ? float(innerWidthLegacy()) : innerWidth();
}

float KlvConfigSkinElement::innerHeightFor(int skinVersion) const
{
    return skinVersion <= 3 ? float(innerHeightLegacy()) : innerHeight();
}

// Old skins have one switch in place of two units: innerSizeAuto() on gives auto, off gives
// pixels, and "innerwidthunit" is not looked at even if stored.
SkinElementUnit KlvConfigSkinElement::innerWidthUnitFor(int skinVersion) const
{
    if (skinVersion <= 3)
        return innerSizeAuto() ? ElementUnitAuto : ElementUnitPixels;
    return innerWidthUnit();
}

// Asks the same switch as the width, so in an old skin both directions are automatic or both are
// in pixels.
SkinElementUnit KlvConfigSkinElement::innerHeightUnitFor(int skinVersion) const
{
    if (skinVersion <= 3)
        return innerSizeAuto() ? ElementUnitAuto : ElementUnitPixels;
    return innerHeightUnit();
}

// Turns old elements named "true" and "false" into the keys "externalenlarge" and "externalclip"
// and takes them out of the XML. Only the text "1" counts as on. With duplicates the last one
// wins, and a second call finds nothing to do, so stored values are kept.
void KlvConfigSkinElement::takeLegacyExternalFlags()
{
    if (xml) {
        // A copy, because removing a flag and writing a setting can both change xml->children
        // during the walk.
        const ZvXmlNode::Children children = xml->children;
        for (ZvXmlNode *flag : children) {
            if (!flag->isElement() || (flag->name() != QLatin1String("true") && flag->name() != QLatin1String("false")))
                continue;
            const bool set = flag->text() == QLatin1String("1");
            xml->remove(flag);
            if (flag->name() == QLatin1String("true"))
                setExternalEnlarge(set);
            else
                setExternalClip(set);
        }
        return;
    }
    QDomElement child = node.firstChildElement();
    while (!child.isNull()) {
        // Fetched before the removal, after which child has no sibling to go on from. Settings
        // appended by the setters may be visited later in the walk, but match neither name.
        const QDomElement next = child.nextSiblingElement();
        const QString tag = child.tagName();
        if (tag == QLatin1String("true") || tag == QLatin1String("false")) {
            const bool set = child.text() == QLatin1String("1");
            node.removeChild(child);
            if (tag == QLatin1String("true"))
                setExternalEnlarge(set);
            else
                setExternalClip(set);
        }
        child = next;
    }
}

// Empty parts are dropped: "a||b|" gives a and b, and an empty string gives an empty list instead
// of a list with one empty tag.
QStringList KlvConfigSkinElement::clonerFilterTagList() const
{
    return clonerFilterTags().split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// There is no escaping, so a tag must not contain "|": the single tag "a|b" would come back as a
// and b. Empty tags are lost on the next read.
void KlvConfigSkinElement::setClonerFilterTagList(const QStringList &tags)
{
    setClonerFilterTags(tags.join(QLatin1Char('|')));
}

// Takes a row of the form tag|title|description apart at the first two bars. "a" gives tag and
// title a with no description, "a|b" has an empty description, and "a|b|c|d" gives description
// "c|d", as later bars belong to the text. All three pointers must be valid, and none may point to
// row, which is read again after *tag is written.
void KlvConfigSkinElement::splitClonerTableRow(const QString &row, QString *tag, QString *title, QString *description)
{
    const qsizetype first = row.indexOf(QLatin1Char('|'));
    if (first < 0) {
        *tag = row;
        *title = row;
        description->clear();
        return;
    }
    *tag = row.left(first);
    // For "a|bc|d" first is 1 and second 4, so the title takes 4 - 1 - 1 = 2 characters.
    const qsizetype second = row.indexOf(QLatin1Char('|'), first + 1);
    if (second < 0) {
        *title = row.mid(first + 1);
        description->clear();
    } else {
        *title = row.mid(first + 1, second - first - 1);
        *description = row.mid(second + 1);
    }
}

// Kept beside x() under keys of its own; setting one does not move the other, and useRelPos() is
// not consulted.
float KlvConfigSkinElement::xRel() const { return float(readValueFloat("xrel", 0.0)); }
void KlvConfigSkinElement::setXRel(float value) { writeValueFloat("xrel", double(value)); }
float KlvConfigSkinElement::yRel() const { return float(readValueFloat("yrel", 0.0)); }
void KlvConfigSkinElement::setYRel(float value) { writeValueFloat("yrel", double(value)); }

// The only flag here handled as a boolean variant and not as 1 or 0. Getter and setter have to
// change together, or skins already stored may be read wrongly.
bool KlvConfigSkinElement::useRelPos() const { return readValueVariant("userelpos", QVariant(false)).toBool(); }

void KlvConfigSkinElement::setUseRelPos(bool value) { writeValueVariant("userelpos", QVariant(value)); }
