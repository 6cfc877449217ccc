#include "vrskin/vrskinclasscode.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"

#include "text/zvtexttools.h"

namespace VrSkinClassCode {

QStringList eventKeys(const JavaScriptSkinBase &scope)
{
    QStringList keys;
    for (auto it = scope.codeMap.constBegin(); it != scope.codeMap.constEnd(); ++it) {
        if (!it.key().startsWith(QLatin1Char('_')) && !it.value().isEmpty())
            keys << it.key();
    }
    return keys;
}

bool hasTimerCode(const JavaScriptSkinBase &scope) { return !scope.codeMap.value(JavaScriptSkin::onTimerEv).isEmpty(); }

QStringList body(const JavaScriptSkinBase &scope)
{
    QStringList lines = scope.codeMap.value(JavaScriptSkin::onInitEv);
    lines << scope.codeMap.value(JavaScriptSkin::onLateInitEv);
    lines << scope.eventFunctions(QStringLiteral("=function() {"));
    // Modifiers and timers inside a class tick through this function, called by the scope that
    // holds the instances.
    if (hasTimerCode(scope)) {
        lines << QStringLiteral("\tme.zvTimerEvent=function() {")
              << srcIntend(scope.codeMap.value(JavaScriptSkin::onTimerEv), 2) << QStringLiteral("\t};");
    }
    return lines;
}

QStringList forEachInstance(const QString &array, const QString &member)
{
    return { QStringLiteral("for(var i = 0; i < %1.length; i++) {").arg(array),
             QLatin1Char('\t') + JavaScriptSkinBase::memberAccess(array + QStringLiteral("[i]"), member) +
                 QStringLiteral("();"),
             QStringLiteral("}") };
}

} // namespace VrSkinClassCode
