#pragma once

#include <QSharedPointer>
#include <QStringList>

class SkinElement;
class SkinElementAction;
class VrSkinBase;

// The VR script lines of one action aimed at an element, or at a sound or media item of the
// player, written for one VR code scope.
QStringList vrTargetedActionLines(VrSkinBase *scope, const QSharedPointer<SkinElementAction> &action,
                                  const QSharedPointer<SkinElement> &source,
                                  const QSharedPointer<SkinElement> &scopeElement);

// Whether an address given as a script expression needs no base path in front.
bool vrIsAbsoluteAddress(const QString &expression);
