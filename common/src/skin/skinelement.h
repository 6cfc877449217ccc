#pragma once

#include "config/zvactionvocabulary.h"
#include "config/zvelementvocabulary.h"
#include "config/zvlogicvocabulary.h"
#include "skin/skingeometrypass.h"
#include "skin/skinkeptxml.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRect>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class KlvConfigSkinElement;
class Skin;
class SkinElementAction;
class SkinElementLogicBlock;
class SkinElementModifier;
class ZipFile;

// One node of a skin's element tree and the base of every element kind.
// Elements live in QSharedPointers; self, parent and skin are weak back links,
// so a released tree frees itself. Copies share children, actions, modifiers
// and logic blocks, while their lists are values of their own.
class SkinElement
{
public:
    explicit SkinElement(QSharedPointer<Skin> skin);
    SkinElement(const SkinElement &) = default;
    SkinElement &operator=(const SkinElement &) = default;
    virtual ~SkinElement();

    virtual bool notInHTML5() const;

    // Canvas position of the anchor point and of the outer top-left edge.
    virtual float ax() const;
    virtual float ay() const;
    virtual float x() const;
    virtual float y() const;
    virtual float xInUnits() const;
    virtual float yInUnits() const;

    virtual float rx() const;
    virtual float ry() const;
    virtual double dx() const;
    virtual double dy() const;
    virtual double dxInPx() const;
    virtual double dyInPx() const;

    virtual QString xPosCSS() const;
    virtual QString yPosCSS() const;
    virtual SkinElementUnit xUnit() const;
    virtual QString xUnitStr() const;
    virtual SkinElementUnit yUnit() const;
    virtual QString yUnitStr() const;
    virtual bool useXPosCSS() const;
    virtual bool useYPosCSS() const;

    virtual float w() const;
    virtual float h() const;
    virtual float wInPercent() const;
    virtual float hInPercent() const;

    virtual int borderWidth() const;
    virtual int borderWidthLeft() const;
    virtual int borderWidthRight() const;
    virtual int borderWidthTop() const;
    virtual int borderWidthBottom() const;
    virtual int borderWidthHorCombined() const;
    virtual int borderWidthVertCombined() const;

    virtual void setX(float x);
    virtual void setY(float y);
    virtual void setXInUnits(float x);
    virtual void setYInUnits(float y);
    virtual void setDx(float dx);
    virtual void setDy(float dy);

    virtual void setXPosCSS(const QString &css);
    virtual void setYPosCSS(const QString &css);
    virtual void setUseXPosCSS(bool use);
    virtual void setUseYPosCSS(bool use);

    virtual void setXUnit(SkinElementUnit unit);
    virtual void changeXUnit(SkinElementUnit unit);
    virtual void setYUnit(SkinElementUnit unit);
    virtual void changeYUnit(SkinElementUnit unit);

    virtual void setXValue(float value);
    virtual void setYValue(float value);
    virtual void changeX(float delta);
    virtual void changeY(float delta);

    virtual bool hitTest(int x, int y, bool exact, QSharedPointer<SkinElement> stopAt);
    virtual bool overlapTest(QRect r);

    // counter < 0 on entry (the root): only the children are written.
    virtual void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter);
    virtual void load(KlvConfigSkinElement *record, ZipFile *archive);

    virtual QRect rect() const;
    virtual QPointF pos() const;
    virtual QRect selectRect(bool forSelection);
    virtual QRect outlineRect(bool withoutCloneTemplates);

    virtual SkinElementType elementType() const;

    // Element records: the factory makes, reads and appends the child of a record. before: the
    // comments and instructions written right before it, kept with it while the skin keeps
    // what it does not know.
    QSharedPointer<SkinElement> loadChild(KlvConfigSkinElement *record, ZipFile *archive,
                                          const QStringList &before = QStringList());
    // Reads the nested element records of record into this element's subtree.
    void loadChildren(KlvConfigSkinElement *record, ZipFile *archive);
    int addElement(QSharedPointer<SkinElement> child);

    // Geometry helpers: keep the canvas place; turn positions of old files into offsets.
    void setAnchor(int anchor);
    void rxToDx(float value);
    void ryToDy(float value);

    // Tree changes. setParent refuses a move below the element itself.
    void setParent(QSharedPointer<SkinElement> newParent, int index);
    void insertElement(int index, QSharedPointer<SkinElement> child);
    bool removeElement(QSharedPointer<SkinElement> element);

    // Searches over the descendants (never this element), depth first.
    // A pattern must match the whole id; an invalid pattern matches nothing.
    QSharedPointer<SkinElement> findElement(const QString &text, bool regularExpression) const;
    QSharedPointer<SkinElement> findElement(const QRegularExpression &expression) const;
    bool findElement(QSharedPointer<SkinElement> element) const;
    // Picks the element of this subtree (this one included) at a canvas point.
    QSharedPointer<SkinElement> findElement(int x, int y, bool exact, QSharedPointer<SkinElement> stopAt);

    // An action's or marker's target seen from this element: "$self", "$(self)", "_self",
    // "$parent", "$(parent)", "_parent", else an id (or pattern) searched below this
    // element, then below its parent, then below the root: the nearest scope wins.
    QSharedPointer<SkinElement> findTargetElement(const QString &target, bool regularExpression) const;

    // Logic blocks by owner pointer, property and trigger, in the element's block order.
    QSharedPointer<SkinElementLogicBlock> getSkinElementLogicBlockSPtr(const SkinElementLogicBlock *block) const;
    QSharedPointer<SkinElementLogicBlock> getLogicBlockForProperty(SkinElementLogicProperty property) const;
    bool hasLogicBlockWithTrigger(SkinElementLogicTrigger trigger) const;
    QList<QSharedPointer<SkinElementLogicBlock>> getLogicBlocksWithTrigger(SkinElementLogicTrigger trigger) const;
    // Player events (and variable-event numbers from 100) that re-evaluate the blocks.
    bool hasLogicBlockEventType(int event, const QMap<int, QString> &variableEvents) const;
    QList<QSharedPointer<SkinElementLogicBlock>>
    getLogicBlocksWithEventType(int event, const QMap<int, QString> &variableEvents) const;
    bool hasChildWithLogicBlockEventType(int event, const QMap<int, QString> &variableEvents, bool includeSelf) const;
    bool hasActionOfType(SkinElementActionSource source) const;

    void gatherIDs(QList<QString> *ids) const;
    QSharedPointer<SkinElement> getTopClonerParent() const;
    // Nearest ancestor of kind T; null when the element is not in its skin's tree.
    template <typename T> QSharedPointer<SkinElement> findParentOfType() const;
    // First descendant of kind T, depth first, each child before its own children;
    // the element itself is not tested. Null when the skin is gone.
    template <typename T> QSharedPointer<SkinElement> findChildOfType() const;
    bool testRegularChild(QSharedPointer<SkinElement> target) const;
    bool supportsSetValue() const;

    int visibleCount(int depth);
    void setAllMarked(bool flag);
    // This element and its descendants.
    int count() const;

    QWeakPointer<SkinElement> self;
    float xValue = 0;
    float yValue = 0;
    // Stored forms behind dx(), dy(), xPosCSS() ... (the accessors are virtual).
    double m_dx = 0;
    double m_dy = 0;
    QString m_xPosCSS;
    QString m_yPosCSS;
    SkinElementUnit m_xUnit = ElementUnitPixels;
    SkinElementUnit m_yUnit = ElementUnitPixels;
    bool m_useXPosCSS = false;
    bool m_useYPosCSS = false;
    int anchor = 0;
    int center = 4;
    QWeakPointer<SkinElement> parent;
    QString id;
    QString uid;
    int zIndex = -10000;
    bool permeable = false;
    QString hotspotProxy;
    float alpha = 1.0f;
    float angle = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool visible = true;
    bool handCursor = false;
    SkinElementCursor cursor = ElementCursorInherit;
    bool notInHtml5Flag = false;
    QString cssClasses;
    QString cssStyles;
    QString cssStylesInner;
    int keyCode = -1;
    QString keyText;
    bool noTranslation = false;
    int tabIndex = -1;
    QString ariaLabel;
    QString ariaDescription;
    QString ariaDetails;
    QString ariaRole;
    bool ariaHidden = false;
    QString notes;
    bool marked = false;
    bool guiVisible = true;
    bool guiTreeExpanded = true;
    bool guiLocked = false;
    int treeDepth = 0;
    QColor highlightColor;
    QWeakPointer<Skin> skin;
    QList<QSharedPointer<SkinElement>> children;
    QList<QSharedPointer<SkinElementAction>> actions;
    QList<QSharedPointer<SkinElementModifier>> modifiers;
    QList<QSharedPointer<SkinElementLogicBlock>> logicBlocks;
    bool isCloneParent = false;
    // Keys, actions and child elements of the record this reader does not know.
    SkinKeptXml kept;

protected:
    // Positions and sizes kept while a geometry pass is open, each with the pass it belongs to.
    // A copy starts with nothing kept: it may be given another parent.
    struct GeometryMemo
    {
        GeometryMemo() = default;
        GeometryMemo(const GeometryMemo &) {}
        GeometryMemo &operator=(const GeometryMemo &)
        {
            xPass = yPass = wPass = hPass = 0;
            return *this;
        }
        quint64 xPass = 0;
        quint64 yPass = 0;
        quint64 wPass = 0;
        quint64 hPass = 0;
        float x = 0;
        float y = 0;
        float w = 0;
        float h = 0;
    };
    mutable GeometryMemo m_memo;
    // compute(), or what the open pass kept of it in value (stamped with the pass).
    template <typename Compute> static float keptInPass(quint64 &stamp, float &value, Compute compute)
    {
        const quint64 pass = SkinGeometryPass::current();
        if (pass != 0 && stamp == pass)
            return value;
        const float computed = compute();
        if (pass != 0) {
            value = computed;
            stamp = pass;
        }
        return computed;
    }

private:
    QSharedPointer<SkinElement> parentElement() const { return parent.toStrongRef(); }
    QSharedPointer<SkinElement> ownedPointer(const SkinElement *element) const;
    void readActions(KlvConfigSkinElement *record, const Skin &owner);
};

template <typename T> QSharedPointer<SkinElement> SkinElement::findParentOfType() const
{
    for (QSharedPointer<SkinElement> p = parentElement(); p; p = p->parentElement()) {
        if (dynamic_cast<T *>(p.data()))
            return ownedPointer(p.data());
    }
    return QSharedPointer<SkinElement>();
}

template <typename T> QSharedPointer<SkinElement> SkinElement::findChildOfType() const
{
    if (!skin.toStrongRef())
        return QSharedPointer<SkinElement>();
    for (const QSharedPointer<SkinElement> &child : children) {
        if (dynamic_cast<T *>(child.data()))
            return child;
        if (QSharedPointer<SkinElement> found = child->findChildOfType<T>())
            return found;
    }
    return QSharedPointer<SkinElement>();
}
