#pragma once

#include <QSharedPointer>
#include <QStringList>

class JavaScriptSkinBase;
class SkinElementAction;

// An action's code under the test of its filter: it runs only while one of the filter's
// expressions holds. Actions without a filter keep their lines as they are.
QStringList filterLogicActionCode(JavaScriptSkinBase *scope, const SkinElementAction &action, const QStringList &lines);
