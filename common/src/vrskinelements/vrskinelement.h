#pragma once

#include "skinscript/jsskinelement.h"

#include <QPointF>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class SkinElement;
class VrSkinBase;

// An element's box in VR units (one skin pixel is 0.01): the centre of its content box relative
// to the centre of its parent's box (y upwards), and its outer size.
struct VrRectangle
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The base of the VR element generators: the lines that make and configure an element's
// three.js object in `el` and bind it as "me._" + script identifier, its late opacity line and
// its activation check. The factory picks the class of each element's kind; the kinds live
// beside this file.
class SkinText;

class VrSkinElement : public JsSkinElement
{
public:
    VrSkinElement(VrSkinBase *scope, SkinElement *element);
    ~VrSkinElement() override;

    // A new generator for the element's kind, owned by the caller; never null.
    static VrSkinElement *factory(VrSkinBase *scope, QSharedPointer<SkinElement> element, bool preview);
    // Seek bars, PDF documents, code elements and online videos have no VR object: they and their
    // subtrees are left out of the VR script.
    static bool buildsObject(const SkinElement *element);

    // The element base lines; a kind calls them after `el` holds its object.
    QStringList getInitCreateCode() override;
    QStringList getInitCode() override;
    QStringList getViewerInitCode() override;
    QStringList getLateInitCode() override;
    QStringList getLoadedCode() override;
    QStringList getIsActiveCode() override;
    QStringList getNodeIdCode() override;
    void getEvents() override;
    void getActivationEvents() override;
    virtual VrRectangle getVrRectangle();

    // "el = new THREE.Group();" with a surface function that has nothing to show.
    static QStringList getEmptyElementInitCreateCode();
    // The shift that makes a scale act about the element's centre point, in VR units.
    QPointF getVrOffsetForScale() const;
    static double pxToVr(double px);
    static QString pxToVrStr(double px);

    // The number forms of the emitted lines: six significant digits, two or three decimals.
    static QString g6(double value);
    static QString f2(double value);
    static QString f3(double value);

    VrSkinBase *vrScope = nullptr;

protected:
    // Whether getInitCreateCode begins by making the object in `el`. Kinds that do not get an
    // empty group first, so that no element configures the previous element's object.
    virtual bool createsOwnObject() const;
    // "me._" + script identifier.
    QString objectName() const;
    // A text's placeholders as the hotspot template, cloner and clone class around the element
    // read them.
    void evaluateInEnclosingScopes(SkinText *text) const;
};
