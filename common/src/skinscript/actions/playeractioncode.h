#pragma once

#include <QSharedPointer>
#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class SkinElementAction;

// The script text of an action evaluated in one code scope ("javascript:" allowed when script).
QString evaluateActionText(JavaScriptSkinBase *scope, const QString &text, bool script);

// The lines of an action that drives the player itself (view, navigation, full screen,
// autorotation, the object animation, volume, variables, polygons, transitions, margins).
// Empty for actions aimed at elements and for values the action cannot use.
QStringList playerActionCode(JavaScriptSkinBase *scope, const SkinElementAction &action);
