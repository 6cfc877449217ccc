#pragma once

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;

// Pieces shared by the VR script classes (hotspot, clone and clone-template).
namespace VrSkinClassCode {

// Event keys of a scope that become instance functions: no phase key, at least one line.
QStringList eventKeys(const JavaScriptSkinBase &scope);
// The class body (one tab deep): the collected element code, one zvEvent_ function per event
// key and, when the scope has timer lines, the instance function zvTimerEvent.
QStringList body(const JavaScriptSkinBase &scope);
// Whether the scope's classes define zvTimerEvent.
bool hasTimerCode(const JavaScriptSkinBase &scope);
// "for(var i = 0; i < <array>.length; i++) {", "\t" + call on the entry, "}".
QStringList forEachInstance(const QString &array, const QString &member);

} // namespace VrSkinClassCode
