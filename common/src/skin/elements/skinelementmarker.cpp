/*
 * Stores the ids of a node and of two clone templates and works out the area the marker covers in
 * the editor. selectRect() builds on outlineRect(), which looks the templates up from the skin's
 * root element.
 */
#include "skin/elements/skinelementmarker.h"

#include "config/klvconfigskinelement.h"
#include "skin/skin.h"
#include "skin/skinnumbers.h"

SkinElementMarker::SkinElementMarker(QSharedPointer<Skin> skin)
    : SkinElement(skin)
{
}

SkinElementMarker::~SkinElementMarker() = default;

void SkinElementMarker::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    SkinElement::save(record, archive, counter);
    record->writeValueString("normalcloneid", normalCloneId);
    record->writeValueString("activecloneid", activeCloneId);
    record->writeValueString("nodeid", nodeId);
}

void SkinElementMarker::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElement::load(record, archive);
    normalCloneId = record->readValueString("normalcloneid", QString());
    activeCloneId = record->readValueString("activecloneid", QString());
    nodeId = record->readValueString("nodeid", QString());
}

QRect SkinElementMarker::outlineRect(bool withoutCloneTemplates)
{
    const QSharedPointer<Skin> owner = skin.toStrongRef();
    if (!owner)
        return QRect(0, 0, 0, 0);
    const QPoint at(SkinNumbers::truncToInt(x()), SkinNumbers::truncToInt(y()));
    QRect r(at, QSize(0, 0));
    if (withoutCloneTemplates || !owner->root)
        return r;
    // Passing true below makes a marker inside this lookup return before its own templates, so two
    // markers that name each other do not recurse without end.
    for (const QString &cloneId : { normalCloneId, activeCloneId }) {
        // The templates' own clone templates are not followed.
        if (const QSharedPointer<SkinElement> found = owner->root->findElement(cloneId, false)) {
            QRect outline = found->outlineRect(true);
            // Just the template's size counts; its own position is replaced by the marker's. The
            // zero-sized start rectangle is null for Qt, so united() ignores it.
            outline.moveTopLeft(at);
            r = r.united(outline);
        }
    }
    return r;
}

QRect SkinElementMarker::selectRect(bool forSelection)
{
    const int left = SkinNumbers::truncToInt(x() - 5.0f);
    const int top = SkinNumbers::truncToInt(y() - 5.0f);
    // With x() 50 the square covers 45 to 69, and 43 to 71 after growing by 2. A null outline
    // leaves it as it is.
    const QRect icon(left, top, 25, 25);
    return icon.united(outlineRect(forSelection)).adjusted(-2, -2, 2, 2);
}

SkinElementType SkinElementMarker::elementType() const { return ElementTypeMark; }
