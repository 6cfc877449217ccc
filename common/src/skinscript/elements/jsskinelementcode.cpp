/*
 * Writes the script that runs a user code element at late init. The custom property values go out
 * first, then the assignment of el, then the author's code, because that code may read both as
 * soon as it runs. Property names and text values, the code and the element id pass through
 * encodeJson, since each ends up inside a quoted script string. The local files are not part of
 * the returned lines; they are handed to scope on the way.
 */
#include "skinscript/elements/jsskinelementcode.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskinbase.h"

#include "skin/elements/skinelementcode.h"
#include "skin/resources/skinlocalfile.h"
#include "text/zvtexttools.h"

#include <QFileInfo>

QStringList JsSkinElementCode::getInitCreateCode() { return JsSkinElementResizable::getInitCreateCode(); }

QMap<QString, QString> JsSkinElementCode::getCssProperties() { return JsSkinElementResizable::getCssProperties(); }

QStringList JsSkinElementCode::getLateInitCode()
{
    const auto *e = dynamic_cast<const SkinElementCode *>(element.data());
    if (!e)
        return {};
    const QString &id = e->uid;
    QStringList lines;
    if (!e->codeProps.isEmpty()) {
        lines << QStringLiteral("me._%1.zvproperties = {").arg(id);
        // Names are quoted keys, so any name the author typed makes a member.
        for (auto it = e->codeProps.constBegin(); it != e->codeProps.constEnd(); ++it) {
            // A property with no recorded type yields an empty string here and falls through to
            // the final else, so it is left out of the object.
            const QString type = e->codePropsTypes.value(it.key()).toString();
            QString value;
            if (type == QLatin1String("checkbox"))
                value = it.value().toBool() ? QStringLiteral("true") : QStringLiteral("false");
            else if (type == QLatin1String("text") || type == QLatin1String("color") ||
                     type == QLatin1String("combobox"))
                value = QLatin1Char('\'') + encodeJson(it.value().toString()) + QLatin1Char('\'');
            else if (type == QLatin1String("spinbox"))
                value = QString::number(it.value().toInt());
            else if (type == QLatin1String("doublespinbox"))
                value = scriptNumber(it.value().toDouble());
            else
                continue;
            // Every entry ends in a comma, the last one too, which an object literal allows.
            lines << QStringLiteral("\t'") + encodeJson(it.key()) + QStringLiteral("': ") + value + QLatin1Char(',');
        }
        lines << QStringLiteral("};");
    }
    lines << QStringLiteral("el = me._%1;").arg(id);
    QString code = e->code;
    if (code.startsWith(QLatin1String("/*!"))) {
        QString comment;
        SkinElementCode::getStartCommentAndJsCode(e->code, comment, code);
    }
    // Empty code becomes a lone semicolon, which is still a valid statement.
    if (!code.endsWith(QLatin1Char(';')))
        code += QLatin1Char(';');
    // The author's code runs through a direct eval, in this scope as before, so that a syntax
    // error or a throw costs this element only and the console names it.
    lines << QStringLiteral("try {") << QStringLiteral("\teval('") + encodeJson(code) + QStringLiteral("');")
          << QStringLiteral("} catch (e) {")
          << QStringLiteral("\tif (window.console) console.error('Rundivo skin: the code of element \"") +
                 encodeJson(e->id) + QStringLiteral("\" failed:', e);")
          << QStringLiteral("}");

    for (const QSharedPointer<SkinLocalFile> &file : e->localFiles) {
        if (!file || !scope)
            continue;
        // Stored names are data: only the last component goes into the output folder.
        const QString name = QFileInfo(file->fileName).fileName();
        // "img/logo.png" is stored as "logo.png"; a path ending in a slash has an empty last
        // component and is skipped.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        scope->addImage(name, file->data, false);
    }
    return lines;
}
