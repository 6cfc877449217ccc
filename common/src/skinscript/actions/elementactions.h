#pragma once

#include <QSharedPointer>

class JavaScriptSkinBase;
class SkinElement;

// All per-element event code of one element in one code scope: files the code of the element's
// actions under their source events, registers its keyboard shortcut, tracks the mouse state
// that pressed and hover actions and logic blocks need, adds the hotspot-template extras, then
// writes the DOM handlers, condition updaters, position updater, proxy listeners, forwarded
// player-event code and the timer activation check into the scope's code map.
void writeElementActions(JavaScriptSkinBase *scope, QSharedPointer<SkinElement> element,
                         QSharedPointer<SkinElement> scopeRoot);
