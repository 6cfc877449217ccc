#pragma once

#include <QString>

class QJSEngine;
class QJSValue;
class QQmlComponent;

// What device scripts hand to the desktop through Qt.openUrlExternally: nothing from script code,
// and only http and https addresses from the QML views a script builds. Other engines keep Qt's
// own behaviour. Engines are registered from their creation to just before their deletion.
void zvConfineScriptEngine(QJSEngine *engine, const QString &scriptFile = QString());
void zvReleaseScriptEngine(QJSEngine *engine);

// Whether script code of this engine is on the stack of the GUI thread. Read from another thread
// it is a snapshot: the watchdog samples it and acts on what stays true.
bool zvScriptRunning(QJSEngine *engine);

// Sets a property of the engine's global object that the engine made read-only (such as Qt), for
// the scripts' own reduced forms of it. False when the engine has no such plain property.
bool zvReplaceGlobalProperty(QJSEngine *engine, const QString &name, const QJSValue &value);

// What the engine's heap holds, in bytes: its managed memory and the text its strings keep.
// On the engine's thread only; collect runs the garbage collector first.
qint64 zvScriptHeapBytes(QJSEngine *engine, bool collect = false);

// The first object of a loaded component, or of the QML files it uses, that makes a window of its
// own, as "address:line:column: Type" at the component's line; empty when there is none.
QString zvWindowDeclaredIn(QQmlComponent *component);
