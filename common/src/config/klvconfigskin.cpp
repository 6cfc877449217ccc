/*
 * Reads a skin document's root into typed child objects and writes changes straight back to its
 * XML. createCfgChilds() wraps the child elements into rootElement and one list per tag; scalar
 * values have no members and go to the node on each call. addChild() and removeChild() change XML
 * and list together, so the lists must not be edited on their own. Removed objects move to
 * m_removed, which the destructor frees.
 */
#include "config/klvconfigskin.h"

#include "config/klvconfigskinelement.h"
#include "config/klvconfigskinexternalfile.h"
#include "config/klvconfigskinexternalizedcolor.h"
#include "config/klvconfigskinlocalfile.h"
#include "config/klvconfigskinsound.h"
#include "config/klvconfigskinvariable.h"

#include <QDomDocument>

// Inside a constructor the virtual call runs this class's createCfgChilds(), so a subclass's
// override would not take part.
KlvConfigSkin::KlvConfigSkin(QDomNode node)
    : ZvConfigNode(node)
{
    createCfgChilds();
}

KlvConfigSkin::KlvConfigSkin(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
    createCfgChilds();
}

KlvConfigSkin::~KlvConfigSkin()
{
    // A node is either in its list or in m_removed, so nothing is deleted twice.
    deleteCfgChilds();
    qDeleteAll(m_removed);
}

// Frees only the objects; the XML elements stay, so createCfgChilds() can build them again.
// m_removed is left alone, because callers may still hold those nodes.
void KlvConfigSkin::deleteCfgChilds()
{
    delete rootElement;
    rootElement = nullptr;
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

// Appends to the lists and overwrites rootElement, so a rebuild needs deleteCfgChilds() first; the
// constructors start from empty lists.
void KlvConfigSkin::createCfgChilds()
{
    // A new root gets "elements" as its first child.
    rootElement =
        xml ? new KlvConfigSkinElement(findAddXml("elements")) : new KlvConfigSkinElement(findAddNode("elements"));
    // Each list keeps document order. "elements" and tags unknown here match no branch and are
    // passed over, but stay in the XML.
    forEachChildElement([this](const ChildElement &child) {
        const QStringView tag = child.tag;
        if (tag == QLatin1String("sound"))
            sounds.append(child.make<KlvConfigSkinSound>());
        else if (tag == QLatin1String("variable"))
            variables.append(child.make<KlvConfigSkinVariable>());
        else if (tag == QLatin1String("externalfile"))
            externalFiles.append(child.make<KlvConfigSkinExternalFile>());
        else if (tag == QLatin1String("localfile"))
            localFiles.append(child.make<KlvConfigSkinLocalFile>());
        else if (tag == QLatin1String("externalizedcolor"))
            externalizedColors.append(child.make<KlvConfigSkinExternalizedColor>());
    });
}

// embeddedStylesheet() returns this text for a skin without the key, so an edit here also changes
// how such skins look.
QString KlvConfigSkin::defaultEmbeddedStylesheet()
{
    return QStringLiteral(".zvskin {\n"
                          "  font-family: Verdana, Arial, Helvetica, sans-serif;\n"
                          "  font-size: 14px;\n"
                          "  line-height: normal;\n"
                          "}\n"
                          ".zvmarkdown p,.zvmarkdown h1,.zvmarkdown  h2,.zvmarkdown h3,.zvmarkdown h4 {\n"
                          "  margin-top: 0px\n"
                          "}\n"
                          ".zvmarkdown {\n"
                          "  white-space:normal\n"
                          "}");
}

// The default belongs to reading: a skin without the keys has width 640 and height 480, and
// changing the number changes those skins.
int KlvConfigSkin::width() const { return readValueInteger("width", 640); }
void KlvConfigSkin::setWidth(int width) { writeValueInteger("width", width); }
int KlvConfigSkin::height() const { return readValueInteger("height", 480); }
void KlvConfigSkin::setHeight(int height) { writeValueInteger("height", height); }
int KlvConfigSkin::marginLeft() const { return readValueInteger("marginleft", 0); }
void KlvConfigSkin::setMarginLeft(int margin) { writeValueInteger("marginleft", margin); }
int KlvConfigSkin::marginRight() const { return readValueInteger("marginright", 0); }
void KlvConfigSkin::setMarginRight(int margin) { writeValueInteger("marginright", margin); }
int KlvConfigSkin::marginTop() const { return readValueInteger("margintop", 0); }
void KlvConfigSkin::setMarginTop(int margin) { writeValueInteger("margintop", margin); }
int KlvConfigSkin::marginBottom() const { return readValueInteger("marginbottom", 0); }
void KlvConfigSkin::setMarginBottom(int margin) { writeValueInteger("marginbottom", margin); }
int KlvConfigSkin::grid() const { return readValueInteger("grid", 1); }
void KlvConfigSkin::setGrid(int grid) { writeValueInteger("grid", grid); }
QString KlvConfigSkin::language() const { return readValueString("language", QString()); }
void KlvConfigSkin::setLanguage(const QString &language) { writeValueString("language", language); }

QString KlvConfigSkin::embeddedStylesheet() const
{
    return readValueString("embeddedstylesheet", defaultEmbeddedStylesheet());
}
void KlvConfigSkin::setEmbeddedStylesheet(const QString &stylesheet)
{
    writeValueString("embeddedstylesheet", stylesheet);
}

QString KlvConfigSkin::skinNotes() const { return readValueString("skinnotes", QString()); }
void KlvConfigSkin::setSkinNotes(const QString &notes) { writeValueString("skinnotes", notes); }
// A skin without the key reads as version 0 and so falls under the rules for 3 and below.
int KlvConfigSkin::version() const { return readValueInteger("version", 0); }
void KlvConfigSkin::setVersion(int version) { writeValueInteger("version", version); }

// The XML element is made first, because the object wraps it. The list owns the result; callers
// hand it to the matching remove method rather than delete it.
template <typename T> T *KlvConfigSkin::addChild(QList<T *> &list, const char *tag)
{
    T *child = appendChildElement(QString::fromLatin1(tag)).make<T>();
    list.append(child);
    return child;
}

// Null is ignored. Only a child found in the list goes to m_removed, so removing the same one
// twice cannot queue it twice for deletion.
template <typename T> void KlvConfigSkin::removeChild(QList<T *> &list, T *child)
{
    if (!child)
        return;
    removeChildNode(child);
    const qsizetype index = list.indexOf(child);
    if (index >= 0) {
        list.removeAt(index);
        m_removed.append(child);
    }
}

KlvConfigSkinSound *KlvConfigSkin::addNewSound() { return addChild(sounds, "sound"); }
KlvConfigSkinVariable *KlvConfigSkin::addNewVariable() { return addChild(variables, "variable"); }
KlvConfigSkinExternalFile *KlvConfigSkin::addNewExternalFile() { return addChild(externalFiles, "externalfile"); }
KlvConfigSkinLocalFile *KlvConfigSkin::addNewLocalFile() { return addChild(localFiles, "localfile"); }
KlvConfigSkinExternalizedColor *KlvConfigSkin::addNewExternalizedColor()
{
    return addChild(externalizedColors, "externalizedcolor");
}

void KlvConfigSkin::removeSound(KlvConfigSkinSound *sound) { removeChild(sounds, sound); }
void KlvConfigSkin::removeVariable(KlvConfigSkinVariable *variable) { removeChild(variables, variable); }
void KlvConfigSkin::removeExternalFile(KlvConfigSkinExternalFile *file) { removeChild(externalFiles, file); }
void KlvConfigSkin::removeLocalFile(KlvConfigSkinLocalFile *file) { removeChild(localFiles, file); }
void KlvConfigSkin::removeExternalizedColor(KlvConfigSkinExternalizedColor *color)
{
    removeChild(externalizedColors, color);
}

// Each pass takes the first entry out of the list, which ends the loop; a null entry would keep it
// going, as removeChild() returns early on null.
void KlvConfigSkin::removeAllSounds()
{
    while (!sounds.isEmpty())
        removeSound(sounds.first());
}
void KlvConfigSkin::removeAllVariables()
{
    while (!variables.isEmpty())
        removeVariable(variables.first());
}
void KlvConfigSkin::removeAllExternalFiles()
{
    while (!externalFiles.isEmpty())
        removeExternalFile(externalFiles.first());
}
void KlvConfigSkin::removeAllLocalFiles()
{
    while (!localFiles.isEmpty())
        removeLocalFile(localFiles.first());
}
void KlvConfigSkin::removeAllExternalizedColors()
{
    while (!externalizedColors.isEmpty())
        removeExternalizedColor(externalizedColors.first());
}
