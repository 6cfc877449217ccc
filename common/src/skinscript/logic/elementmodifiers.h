#pragma once

#include <QSharedPointer>
#include <QString>

class JavaScriptSkinBase;
class SkinElement;
class SkinElementModifier;

// The timer code that turns, scales or moves an element with the view: on every tick the
// element's own transform followed by one transform function per usable modifier.
void writeElementModifiers(JavaScriptSkinBase *scope, const QSharedPointer<SkinElement> &element);
// One modifier's "hs+=" line; empty when its type or source is none or unknown.
QString modifierLine(const SkinElementModifier &modifier);
