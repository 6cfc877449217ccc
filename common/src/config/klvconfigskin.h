#pragma once

#include "config/zvconfigmaps.h"
#include "config/zvconfignode.h"

class KlvConfigSkinElement;
class KlvConfigSkinExternalFile;
class KlvConfigSkinExternalizedColor;
class KlvConfigSkinLocalFile;
class KlvConfigSkinSound;
class KlvConfigSkinVariable;

// Root of a skin document ("skin.xml"): the skin's own values, its element
// tree under "elements", and its sounds, variables, files and colours.
// Owns every child node, removed ones included, until it is destroyed; never
// the document, which must outlive the tree.
class KlvConfigSkin : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(int height READ height WRITE setHeight)
    Q_PROPERTY(int marginLeft READ marginLeft WRITE setMarginLeft)
    Q_PROPERTY(int marginRight READ marginRight WRITE setMarginRight)
    Q_PROPERTY(int marginTop READ marginTop WRITE setMarginTop)
    Q_PROPERTY(int marginBottom READ marginBottom WRITE setMarginBottom)
    Q_PROPERTY(int grid READ grid WRITE setGrid)
    Q_PROPERTY(QString language READ language WRITE setLanguage)
    Q_PROPERTY(QString embeddedStylesheet READ embeddedStylesheet WRITE setEmbeddedStylesheet)
    Q_PROPERTY(QString skinNotes READ skinNotes WRITE setSkinNotes)
    Q_PROPERTY(int version READ version WRITE setVersion)
public:
    explicit KlvConfigSkin(QDomNode node);
    explicit KlvConfigSkin(ZvXmlNode *xml);
    ~KlvConfigSkin() override;

    // Also drops the five lists so that a rebuild does not list a node twice.
    void deleteCfgChilds() override;
    void createCfgChilds() override;

    // The style sheet a skin carries when it stores none.
    static QString defaultEmbeddedStylesheet();

    int width() const;
    void setWidth(int width);
    int height() const;
    void setHeight(int height);
    int marginLeft() const;
    void setMarginLeft(int margin);
    int marginRight() const;
    void setMarginRight(int margin);
    int marginTop() const;
    void setMarginTop(int margin);
    int marginBottom() const;
    void setMarginBottom(int margin);
    int grid() const;
    void setGrid(int grid);
    QString language() const;
    void setLanguage(const QString &language);
    QString embeddedStylesheet() const;
    void setEmbeddedStylesheet(const QString &stylesheet);
    QString skinNotes() const;
    void setSkinNotes(const QString &notes);
    // Format version; older files (3 and lower) follow other reading rules.
    int version() const;
    void setVersion(int version);

    KlvConfigSkinSound *addNewSound();
    KlvConfigSkinVariable *addNewVariable();
    KlvConfigSkinExternalFile *addNewExternalFile();
    KlvConfigSkinLocalFile *addNewLocalFile();
    KlvConfigSkinExternalizedColor *addNewExternalizedColor();

    // Take the node's element out of the root element and the node out of its
    // list; the node stays readable until the root is destroyed.
    void removeSound(KlvConfigSkinSound *sound);
    void removeVariable(KlvConfigSkinVariable *variable);
    void removeExternalFile(KlvConfigSkinExternalFile *file);
    void removeLocalFile(KlvConfigSkinLocalFile *file);
    void removeExternalizedColor(KlvConfigSkinExternalizedColor *color);
    void removeAllSounds();
    void removeAllVariables();
    void removeAllExternalFiles();
    void removeAllLocalFiles();
    void removeAllExternalizedColors();

    QList<KlvConfigSkinSound *> sounds;
    QList<KlvConfigSkinVariable *> variables;
    QList<KlvConfigSkinExternalFile *> externalFiles;
    QList<KlvConfigSkinLocalFile *> localFiles;
    QList<KlvConfigSkinExternalizedColor *> externalizedColors;
    KlvConfigSkinElement *rootElement = nullptr;

private:
    template <typename T> T *addChild(QList<T *> &list, const char *tag);
    template <typename T> void removeChild(QList<T *> &list, T *child);

    QList<ZvConfigNode *> m_removed;
};
