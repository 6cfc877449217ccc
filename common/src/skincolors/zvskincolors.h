#pragma once

#include "config/zvlogicvocabulary.h"
#include "config/zvvariablevocabulary.h"

#include <QColor>
#include <QDomDocument>
#include <QDomNode>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWeakPointer>

class Skin;
class SkinElement;
class SkinElementLogicExpression;
class SkinExternalizedColor;
class ZvSkinColor;
class ZvSkinController;

// The colours a skin's elements use, one entry per colour value and category, keyed by the
// value's "#aarrggbb" name. Built over the whole skin or a list of elements; exposes colours
// under titles and writes edited colours back through the skin controller. The collection
// owns every entry it was given or made (also those it drops), as their QObject parent.
class ZvSkinColors : public QObject
{
    Q_OBJECT

public:
    // The whole skin: every element but the root, breadth first.
    ZvSkinColors(QSharedPointer<ZvSkinController> controller, QSharedPointer<Skin> skin);
    // Only the given elements (not their children); allElements holds the whole skin.
    ZvSkinColors(QSharedPointer<ZvSkinController> controller, QSharedPointer<Skin> skin,
                 QList<QSharedPointer<SkinElement>> elements);
    ~ZvSkinColors() override;

    // Adds the entry unless one of its category and original colour exists (then deletes it).
    void addSkinColor(ZvSkinColor *color);
    // The colour of a logic value "r/g/b/a" (parts read as integers, 0 when not, clamped);
    // invalid for any other number of parts.
    static QColor getLogicBlockExpressionColor(QSharedPointer<SkinElementLogicExpression> expression);
    static QColor logicValueColor(const QString &value);
    // Whether the element is of a kind that carries the category (0: anything, also none).
    static bool elementHasColorCategory(QSharedPointer<SkinElement> element, SkinColorCategory category);

    // SVG documents. Reading adds entries; writing replaces the colours of the applicable
    // entries and answers whether anything in the document changed.
    bool parseXmlDocument(QDomDocument doc, QSharedPointer<SkinElement> element, bool write);
    bool traverseXmlNode(QDomDocument doc, QDomNode node, QSharedPointer<SkinElement> element, bool write,
                         bool svgRootColoured);
    // The colour named at the start of text (shortened from its end), and the name's length.
    static QColor colorFromColorString(const QString &text, int &length);
    static void styleStringSetColorValue(QString &style, const QString &property, const QString &value);

    // Exposed colours.
    void setExternalizedColors(QList<SkinExternalizedColor *> *colors);
    QStringList externalizeElementsIdsForColorCategory(SkinColorCategory category) const;
    void externalizeColor(ZvSkinColor *color, const QString &title, bool withAlpha);
    void removeColorFromExternalized(ZvSkinColor *color, const QString &title);
    void setSkinColorNotExternalized(ZvSkinColor *color);
    void renameExternalizedColor(const QString &oldTitle, const QString &newTitle);
    void setExternalizedColorsForExport(QList<SkinExternalizedColor *> colors);
    void setColorsFromExternalizedColors(QMap<QString, QVariant> colors);

    // Writes every changed (or, for export, every exposed) colour into the skin as one undo
    // step "Colorize Elements".
    void applyColors();
    void modifyLogicBlock(QSharedPointer<SkinElement> element, SkinElementLogicProperty property, ZvSkinColor *color);

    QMultiMap<QString, ZvSkinColor *> colors;
    QStringList externalizedTitles;
    QWeakPointer<ZvSkinController> controller;
    QWeakPointer<Skin> skin;
    QList<QSharedPointer<SkinElement>> elements;
    QList<QSharedPointer<SkinElement>> allElements;
    // The skin's own list, not owned.
    QList<SkinExternalizedColor *> *externalizedColors = nullptr;
    QStringList scopeElementIds;
    bool forExport = false;

private:
    void skinColorsFromSkinElements();
    static QList<QSharedPointer<SkinElement>> gatherElements(const QSharedPointer<Skin> &skin);
    void addEntry(SkinColorCategory category, const QColor &color);
    void collectLogicBlocks(const QSharedPointer<SkinElement> &element,
                            const QMap<SkinElementLogicProperty, SkinColorCategory> &categories);
    void collectSvg(const QSharedPointer<SkinElement> &element, const QByteArray &data);
    // Whether a write applies the entry to element: changed, or exposed for it on export.
    bool entryApplies(const ZvSkinColor *color, const QSharedPointer<SkinElement> &element) const;
    bool traverseStyleSheet(QDomNode node, const QSharedPointer<SkinElement> &element, bool write);
    QSharedPointer<SkinElement> findElementById(const QString &id) const;
    void writeCategory(const QSharedPointer<SkinElement> &element, ZvSkinColor *color);
    void writeLottieReference(const QSharedPointer<SkinElement> &element, ZvSkinColor *color);
    void writeSvgStates(const QSharedPointer<SkinElement> &element);
};
