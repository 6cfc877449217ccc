#include "skinscript/actions/playeractioncode.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skinscriptmodel.h"
#include "skinscript/skintext.h"

#include "skin/actions/skinelementaction.h"
#include "skin/resources/skinvariable.h"
#include "skin/skin.h"
#include "text/zvtexttools.h"

#include <QRegularExpression>

namespace {

struct Values
{
    QString e1;
    QString e2;
    QString et;
    bool e2Empty = false;
    double f = 0;
    QStringList parts;
    QString list;
    QString bareList;
};

bool isPlainLiteral(const QString &text)
{
    static const QRegularExpression literal(QStringLiteral("^\"(?:[^\"\\\\]|\\\\.)*\"$"));
    return literal.match(text).hasMatch();
}

// One argument of a list written without quotes: numbers and words as they stand, other
// literal texts stay literals, so no value can end the call early.
QString bareArgument(const QString &part, bool alone)
{
    if (!isPlainLiteral(part))
        return part;
    const QString content = part.mid(1, part.size() - 2);
    static const QRegularExpression plain(
        QStringLiteral("^(?:-?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?|[A-Za-z_$][A-Za-z0-9_$]*)$"));
    if (content.isEmpty())
        return alone ? QString() : part;
    return plain.match(content).hasMatch() ? content : part;
}

Values prepare(JavaScriptSkinBase *scope, const SkinElementAction &action)
{
    Values v;
    v.e1 = evaluateActionText(scope, action.actionValue, true);
    v.e2 = evaluateActionText(scope, action.actionValue2, true);
    v.et = evaluateActionText(scope, action.actionTarget, false);
    v.f = strToFloat(v.e1);
    // Only an empty "javascript:" evaluates to nothing; as an argument it must still be one.
    v.e2Empty = v.e2.isEmpty();
    for (QString *text : { &v.e1, &v.e2, &v.et }) {
        if (text->isEmpty())
            *text = QStringLiteral("false");
    }
    const QStringList raw = action.actionValue.split(QLatin1Char('/'));
    QStringList adjusted;
    QStringList bare;
    for (const QString &piece : raw) {
        QString part = evaluateActionText(scope, piece, true);
        v.parts << (part.isEmpty() ? QStringLiteral("false") : part);
        QString a = part;
        if (!a.contains(QLatin1String("player.")))
            a.replace(QLatin1Char(','), QLatin1Char('.'));
        if (a.isEmpty())
            a = QStringLiteral("false");
        adjusted << a;
        bare << bareArgument(a, raw.size() == 1);
    }
    v.list = adjusted.join(QLatin1Char(','));
    v.bareList = bare.join(QLatin1Char(','));
    return v;
}

QString intText(const QString &text) { return QString::number(strToInt(text)); }

QString floatText(const QString &text) { return scriptNumber(strToFloat(text)); }

double step(double f) { return f > 0 ? f : 1.0; }

// "#rrggbb" or "#aarrggbb": the colour as "0xrrggbb" and its alpha; false for anything else.
bool polygonColor(const QString &text, QString *color, double *alpha)
{
    static const QRegularExpression valid(QStringLiteral("^#(?:[0-9A-Fa-f]{2})?[0-9A-Fa-f]{6}$"));
    if (!valid.match(text).hasMatch())
        return false;
    QString c = text;
    *alpha = 1.0;
    if (c.size() == 9) {
        *alpha = c.mid(1, 2).toInt(nullptr, 16) / 255.0;
        c.remove(1, 2);
    }
    c.replace(QLatin1Char('#'), QLatin1String("0x"));
    *color = c;
    return true;
}

QStringList polygonColorLine(const Values &v, const SkinElementAction &action)
{
    const QStringList colors = action.actionValue2.split(QLatin1Char('/'));
    if (colors.size() != 2)
        return {};
    QString c1, c2;
    double a1 = 1, a2 = 1;
    if (!polygonColor(colors.at(0), &c1, &a1) || !polygonColor(colors.at(1), &c2, &a2))
        return {};
    return { QStringLiteral("player.changePolyHotspotColor(%1, %2, %3, %4, %5);")
                 .arg(v.e1, c1, scriptNumber(a1), c2, scriptNumber(a2)) };
}

QStringList transitionLine(const Values &v)
{
    const int n = int(v.parts.size());
    if (n < 3)
        return {};
    const QStringList &p = v.parts;
    QString object = QStringLiteral("{type:%1, before:%2, after:%3").arg(p.at(0), intText(p.at(1)), intText(p.at(2)));
    if (n == 3)
        object += QStringLiteral(", transitiontime:1.0");
    if (n >= 4)
        object += QStringLiteral(", transitiontime:") + floatText(p.at(3));
    if (n >= 5) {
        QString wait = p.at(4);
        if (wait == QLatin1String("\"true\""))
            wait = QStringLiteral("true");
        else if (wait == QLatin1String("\"false\""))
            wait = QStringLiteral("false");
        object += QStringLiteral(", waitfortransition:") + wait;
    }
    if (n >= 6)
        object += QStringLiteral(", zoomedfov:") + floatText(p.at(5));
    if (n >= 7)
        object += QStringLiteral(", zoomspeed:") + floatText(p.at(6));
    if (n >= 8)
        object += QStringLiteral(", softedge:") + intText(p.at(7));
    if (n >= 9)
        object += QStringLiteral(", dipcolor:") + p.at(8);
    object += QLatin1Char('}');
    return { QStringLiteral("player.setTransition(%1);").arg(object) };
}

QStringList moveToLine(const Values &v)
{
    const QStringList &p = v.parts;
    const int n = int(p.size());
    if (n <= 3)
        return { QStringLiteral("player.moveTo(%1,%2);").arg(v.list, v.e2) };
    if (n < 6)
        return { QStringLiteral("player.moveTo(%1, %2, %3, %4);")
                     .arg(intText(p.at(0)), intText(p.at(1)), floatText(p.at(2)), floatText(p.at(3))) };
    return { QStringLiteral("player.moveTo(%1, %2, %3, %4, %5, %6);")
                 .arg(intText(p.at(0)), intText(p.at(1)), floatText(p.at(2)), floatText(p.at(3)), floatText(p.at(4)),
                      floatText(p.at(5))) };
}

QStringList marginLines(const SkinElementAction &action)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    const QString name = action.actionValue;
    if (!identifier.match(name).hasMatch())
        return {};
    int value = 0;
    QString unit;
    parseValAndUnitFromString(action.actionValue2, value, unit);
    // A block of its own: two margin actions under one event must not declare one name twice.
    QStringList lines;
    lines << QStringLiteral("let margins_%1 = {};").arg(name) << QStringLiteral("margins_%1.%1 = {};").arg(name)
          << QStringLiteral("margins_%1.%1.value = %2;").arg(name).arg(value)
          << QStringLiteral("margins_%1.%1.unit = '%2';").arg(name, unit);
    if (action.actionTransitionTime > 0) {
        lines << QStringLiteral("margins_%1.transition = {};").arg(name)
              << QStringLiteral("margins_%1.transition.duration = %2;").arg(name).arg(action.actionTransitionTime)
              << QStringLiteral("margins_%1.transition.delay = %2;").arg(name).arg(action.actionTransitionDelay)
              << QStringLiteral("margins_%1.transition.timingfunction = '%2';")
                     .arg(name, timingFunctionCss.value(action.actionTransitionTimingFunction));
    }
    lines << QStringLiteral("player.setMargins(margins_%1);").arg(name);
    QStringList block;
    block << QStringLiteral("{") << srcIntend(lines, 1) << QStringLiteral("}");
    return block;
}

QStringList variableLine(JavaScriptSkinBase *scope, const Values &v, const SkinElementAction &action)
{
    bool ok = false;
    int operation = action.actionValue.toInt(&ok, 10);
    if (!ok)
        operation = 0;
    const QSharedPointer<Skin> skin = scope->getSkin();
    const SkinVariable *variable = SkinScriptModel::findVariable(skin.data(), action.actionTarget);
    if (!variable)
        return {};
    QString setter = QStringLiteral("player.setVariableValue(");
    QString getter = QStringLiteral("player.getVariableValue(");
    if (variable->propertyType == VariablePropertyTypeHotspot) {
        const QString id = JavaScriptSkinBase::getHotspotIdStringForState();
        setter = QStringLiteral("player.setHotspotPropValue(player.getCurrentNode(), ") + id + QStringLiteral(", ");
        getter = QStringLiteral("player.getHotspotPropValue(player.getCurrentNode(), ") + id + QStringLiteral(", ");
    }
    const QString name = encodeJson(variable->name);
    const bool text = variable->type == VariableTypeText;
    QString value = v.e2;
    QString line;
    switch (operation) {
    case VariableOperationSet:
        if (variable->type == VariableTypeHotspot)
            return {};
        if (variable->type == VariableTypeNumber)
            line = QStringLiteral("%1'%2', Number(%3));");
        else
            line = QStringLiteral("%1'%2', %3);");
        if (variable->type == VariableTypeBoolean) {
            if (value == QLatin1String("\"true\""))
                value = QStringLiteral("true");
            else if (value == QLatin1String("\"false\""))
                value = QStringLiteral("false");
            else
                value = QStringLiteral("Boolean(") + value + QLatin1Char(')');
        }
        break;
    case VariableOperationAdd:
        line = text ? QStringLiteral("%1'%2', %4'%2') + %3);") : QStringLiteral("%1'%2', %4'%2') + Number(%3));");
        break;
    case VariableOperationSub:
        line = text ? QStringLiteral("%1'%2', %4'%2').replace(%3, ''));")
                    : QStringLiteral("%1'%2', %4'%2') - Number(%3));");
        break;
    case VariableOperationMul: line = QStringLiteral("%1'%2', %4'%2') * Number(%3));"); break;
    case VariableOperationDiv: line = QStringLiteral("%1'%2', %4'%2') / Number(%3));"); break;
    case VariableOperationMod: line = QStringLiteral("%1'%2', %4'%2') % Number(%3));"); break;
    case VariableOperationMax: line = QStringLiteral("%1'%2', Math.max(%4'%2'), Number(%3)));"); break;
    case VariableOperationMin: line = QStringLiteral("%1'%2', Math.min(%4'%2'), Number(%3)));"); break;
    case VariableOperationAnd: line = QStringLiteral("%1'%2', %4'%2') && %3);"); break;
    case VariableOperationOr: line = QStringLiteral("%1'%2', %4'%2') || %3);"); break;
    case VariableOperationNot: return { QStringLiteral("%1'%2', !%3'%2'));").arg(setter, name, getter) };
    default: return {};
    }
    // All markers at once: a value that holds "%2" stays as it is. A plain set reads no
    // getter, and an unused argument would make Qt warn on every generation.
    if (operation == VariableOperationSet)
        return { line.arg(setter, name, value) };
    return { line.arg(setter, name, value, getter) };
}

} // namespace

QString evaluateActionText(JavaScriptSkinBase *scope, const QString &text, bool script)
{
    SkinText evaluated(text);
    if (scope)
        scope->fullEvaluationString(&evaluated, script);
    return evaluated.evaluation;
}

QStringList playerActionCode(JavaScriptSkinBase *scope, const SkinElementAction &action)
{
    const Values v = prepare(scope, action);
    const auto one = [](const QString &line) { return QStringList{ line }; };
    switch (action.actionType) {
    case ActionTypePanLeft: return one(QStringLiteral("player.changePanLog(%1,true);").arg(scriptNumber(step(v.f))));
    case ActionTypePanRight: return one(QStringLiteral("player.changePanLog(%1,true);").arg(scriptNumber(-step(v.f))));
    case ActionTypeTiltUp: return one(QStringLiteral("player.changeTiltLog(%1,true);").arg(scriptNumber(step(v.f))));
    case ActionTypeTiltDown: return one(QStringLiteral("player.changeTiltLog(%1,true);").arg(scriptNumber(-step(v.f))));
    case ActionTypeZoomIn: return one(QStringLiteral("player.changeFovLog(%1,true);").arg(scriptNumber(-step(v.f))));
    case ActionTypeZoomOut: return one(QStringLiteral("player.changeFovLog(%1,true);").arg(scriptNumber(step(v.f))));
    case ActionTypeHome: return one(QStringLiteral("player.setDefaultView();"));
    case ActionTypeMoveHome:
        if (v.e2Empty)
            return one(QStringLiteral("player.moveToDefaultView(%1);").arg(scriptNumber(v.f)));
        return one(QStringLiteral("player.moveToDefaultView(%1,%2);").arg(scriptNumber(v.f), intText(v.e2)));
    case ActionTypeSetView: return one(QStringLiteral("player.setPanTiltFov(%1);").arg(v.bareList));
    case ActionTypeMoveTo: return moveToLine(v);
    case ActionTypeChangeViewState:
        return one(QStringLiteral("player.changeViewState(%1,%2);").arg(v.e1, floatText(v.e2)));
    case ActionTypeChangeViewerMode: return one(QStringLiteral("player.changeViewMode(%1);").arg(intText(v.e1)));
    case ActionTypeChangeProjection:
        return one(QStringLiteral("player.changeProjectionEx(%1,%2);").arg(intText(v.e1), floatText(v.e2)));
    case ActionTypeSetZoom: return one(QStringLiteral("player.setZoom(%1);").arg(intText(v.e1)));
    case ActionTypeGotoUrl:
        if (action.actionValue.toLower().startsWith(QLatin1String("javascript:")))
            return one(evaluateActionText(scope, action.actionValue, true));
        return one(QStringLiteral("player.openUrl(") + v.e1 + QLatin1Char(',') + v.e2 + QStringLiteral(");"));
    case ActionTypeGotoNext:
        if (v.e1.contains(QLatin1String("{$(goback)}")))
            return one(QStringLiteral("player.goBack(") + v.e2 + QStringLiteral(");"));
        return one(QStringLiteral("player.openNext(") + v.e1 + QLatin1Char(',') + v.e2 + QStringLiteral(");"));
    case ActionTypeToggleFullscreen: return one(QStringLiteral("player.toggleFullscreen();"));
    case ActionTypeEnterFullscreen: return one(QStringLiteral("player.enterFullscreen();"));
    case ActionTypeExitFullscreen: return one(QStringLiteral("player.exitFullscreen();"));
    case ActionTypeStartAutorotate: return one(QStringLiteral("player.startAutorotate(%1);").arg(v.bareList));
    case ActionTypeStopAutorotate: return one(QStringLiteral("player.stopAutorotate();"));
    case ActionTypeToggleAutorotate: return one(QStringLiteral("player.toggleAutorotate();"));
    case ActionTypePlay: return one(QStringLiteral("player.videoPanoPlay();"));
    case ActionTypeStop: return one(QStringLiteral("player.videoPanoStop();"));
    case ActionTypePause: return one(QStringLiteral("player.videoPanoPause();"));
    case ActionTypeForward:
        return one(QStringLiteral("player.setVideoPanoTime(player.getVideoPanoTime()+%1);")
                       .arg(scriptNumber(v.f == 0 ? 15 : v.f)));
    case ActionTypeRewind: {
        // A negative step written after the minus would read as "--", a syntax error that stops the skin.
        const double step = v.f == 0 ? 15 : v.f;
        const QString number = step < 0 ? QStringLiteral("(%1)").arg(scriptNumber(step)) : scriptNumber(step);
        return one(QStringLiteral("player.setVideoPanoTime(player.getVideoPanoTime()-%1);").arg(number));
    }
    case ActionTypeStepForward: return one(QStringLiteral("player.setVideoPanoTime(player.getVideoPanoTime()+1.0);"));
    case ActionTypeStepBackward: return one(QStringLiteral("player.setVideoPanoTime(player.getVideoPanoTime()-1.0);"));
    case ActionTypeStartAnimation: return one(QStringLiteral("player.startAnimation(%1);").arg(v.e1));
    case ActionTypeLensflares: return one(QStringLiteral("player.changeLensflares(%1);").arg(intText(v.e1)));
    case ActionTypeEnterVr: return one(QStringLiteral("player.enterVR();"));
    case ActionTypeExitVr: return one(QStringLiteral("player.exitVR();"));
    case ActionTypeToggleVr: return one(QStringLiteral("player.toggleVR();"));
    case ActionTypeChangeLanguage: return one(QStringLiteral("player.setLanguage(%1);").arg(v.e1));
    case ActionTypeSetAutorotateFilter: return one(QStringLiteral("player.setAutorotateNodeFilter(%1);").arg(v.e1));
    case ActionTypeResumeAnimation: return one(QStringLiteral("player.resumeAnimation(%1);").arg(v.e1));
    case ActionTypePauseAutorotate: return one(QStringLiteral("player.pauseAutorotate();"));
    case ActionTypeResumeAutorotate: return one(QStringLiteral("player.resumeAutorotate();"));
    case ActionTypeStartAutoplay: return one(QStringLiteral("player.startAutoplayMedia();"));
    case ActionTypeVrSkinVisibility: return one(QStringLiteral("player.setVRSkinVisibility(%1);").arg(v.e1));
    case ActionTypeSetVolume: return one(QStringLiteral("player.setVolume(%1,%2);").arg(v.et, scriptNumber(v.f)));
    case ActionTypeChangeVolume: return one(QStringLiteral("player.changeVolume(%1,%2);").arg(v.et, scriptNumber(v.f)));
    case ActionTypeMute: return one(QStringLiteral("player.mute(%1);").arg(v.et));
    case ActionTypeUnmute: return one(QStringLiteral("player.unmute(%1);").arg(v.et));
    case ActionTypeToggleMuted: return one(QStringLiteral("player.toggleMuted(%1);").arg(v.et));
    case ActionTypeChangePolygonMode: {
        const int mode = strToInt(v.parts.at(0));
        if (mode == 4)
            return one(QStringLiteral("player.showOnePolyHotspot(%1);").arg(v.e2));
        if (mode == 5)
            return one(QStringLiteral("player.hideOnePolyHotspot(%1);").arg(v.e2));
        if (mode == 6)
            return one(QStringLiteral("player.toggleOnePolyHotspot(%1);").arg(v.e2));
        if (v.parts.size() == 1)
            return one(QStringLiteral("player.changePolygonMode(%1);").arg(intText(v.e1)));
        return one(
            QStringLiteral("player.changePolygonMode(%1,%2);").arg(intText(v.parts.at(0)), intText(v.parts.at(1))));
    }
    case ActionTypeChangePolygonColor: return polygonColorLine(v, action);
    case ActionTypeTransition: return transitionLine(v);
    case ActionTypeGyro:
        switch (strToInt(v.parts.at(0))) {
        case 0: return one(QStringLiteral("player.setUseGyro(true);"));
        case 1: return one(QStringLiteral("player.setUseGyro(false);"));
        case 2: return one(QStringLiteral("player.setUseGyro(!(player.getUseGyro()));"));
        case 3: return one(QStringLiteral("player.setUseGyro(true, false);"));
        default: return {};
        }
    case ActionTypeMargin: return marginLines(action);
    case ActionTypeSetVariableValue: return variableLine(scope, v, action);
    default: return {};
    }
}
