#pragma once

#include <QString>

class QJSEngine;

// What device scripts hand to the desktop through Qt.openUrlExternally: nothing from script code,
// and only http and https addresses from the QML views a script builds. Other engines keep Qt's
// own behaviour. Engines are registered from their creation to just before their deletion.
void zvConfineScriptEngine(QJSEngine *engine, const QString &scriptFile = QString());
void zvReleaseScriptEngine(QJSEngine *engine);
