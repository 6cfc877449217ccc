#pragma once

#include "config/zvelementvocabulary.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class Skin;
class SkinElement;
class SkinVariable;

// What the script generator reads of element kinds and of the skin as a whole, in one place.
namespace SkinScriptModel {

bool isHotspotTemplate(const SkinElement *element);
bool isCloner(const SkinElement *element);
bool isMarker(const SkinElement *element);
bool isScrollArea(const SkinElement *element);
bool isText(const SkinElement *element);

// Cloner fields; defaults for other kinds.
SkinElementClonerSource clonerSource(const SkinElement *element);
bool clonerExpose(const SkinElement *element);
QString clonerExposeDescription(const SkinElement *element);
void setClonerTableRows(SkinElement *element, const QStringList &rows);
bool clonerMask(const SkinElement *element);
bool useWidthCss(const SkinElement *element);
bool useHeightCss(const SkinElement *element);
QString widthCss(const SkinElement *element);
QString heightCss(const SkinElement *element);
bool hotspotDistort(const SkinElement *element);
float hotspotDistortDistance(const SkinElement *element);
// "unloadonhide" of external, media and PDF elements.
bool unloadOnHide(const SkinElement *element);

// Skin-wide queries.
void markCloneParentElements(Skin *skin);
void checkElementsKeyText(Skin *skin);
QString cssFromCodeElements(const Skin *skin);
SkinVariable *findVariable(const Skin *skin, const QString &name);
bool hasElementOfKind(const Skin *skin, bool (*test)(const SkinElement *));

} // namespace SkinScriptModel
