#include "skinscript/jsskinelement.h"

#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skinscriptmodel.h"

#include "skin/skin.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

#include <cmath>

namespace {

// A number as printf's %g writes it; non-finite values as 0.
QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::asprintf("%g", value);
}

} // namespace

JsSkinElement::JsSkinElement(JavaScriptSkinBase *scope, SkinElement *element)
    : scope(scope)
{
    if (!scope || !element)
        return;
    if (const QSharedPointer<Skin> skin = scope->getSkin())
        this->element = skin->getSkinElementSPtr(element);
}

JsSkinElement::~JsSkinElement() = default;

JsSkinElement *JsSkinElement::factory(JavaScriptSkinBase *scope, QSharedPointer<SkinElement> element, bool preview)
{
    Q_UNUSED(preview)
    return new JsSkinElement(scope, element.data());
}

QStringList JsSkinElement::getInitCreateCode()
{
    if (!element)
        return {};
    QStringList lines{QStringLiteral("el=me._%1=document.createElement('div');").arg(element->uid)};
    // A scroll area holds its children in an inner div.
    if (SkinScriptModel::isScrollArea(element.data()))
        lines << QStringLiteral("me._%1__content=document.createElement('div');").arg(element->uid)
              << QStringLiteral("el.appendChild(me._%1__content);").arg(element->uid);
    return lines;
}

QStringList JsSkinElement::getInitCssCode()
{
    if (!element)
        return {};
    QStringList lines;
    lines << QStringLiteral("el.className='zvskin zvskin_%1';").arg(elementTypeMap.value(element->elementType()));
    lines << QStringLiteral("el.setAttribute('style','position: absolute; left: %1; top: %2; width: %3; "
                            "height: %4; visibility: %5;');")
                 .arg(xPosCSSFormatted(), yPosCSSFormatted(), getWidthCSSFormatted(), getHeightCSSFormatted(),
                      element->visible ? QStringLiteral("inherit") : QStringLiteral("hidden"));
    return lines;
}

QMap<QString, QString> JsSkinElement::getCssProperties()
{
    return {};
}

QStringList JsSkinElement::encodeAsDataURL(const QString &, const QByteArray &data, const QString &mimeType)
{
    return {QStringLiteral("'data:%1;base64,%2'").arg(encodeJson(mimeType), QString::fromLatin1(data.toBase64()))};
}

QString JsSkinElement::innerCSS()
{
    return QString();
}

int JsSkinElement::getParentBorder()
{
    return 0;
}

int JsSkinElement::getBorder()
{
    return 0;
}

QString JsSkinElement::xPosCSSFormatted()
{
    return element ? numberText(element->rx()) + QStringLiteral("px") : QStringLiteral("0px");
}

QString JsSkinElement::yPosCSSFormatted()
{
    return element ? numberText(element->ry()) + QStringLiteral("px") : QStringLiteral("0px");
}

QString JsSkinElement::getWidthCSSFormatted()
{
    return element ? numberText(element->w()) + QStringLiteral("px") : QStringLiteral("0px");
}

QString JsSkinElement::getHeightCSSFormatted()
{
    return element ? numberText(element->h()) + QStringLiteral("px") : QStringLiteral("0px");
}

int JsSkinElement::getPadding()
{
    return 0;
}

QStringList JsSkinElement::getInitCode()
{
    if (!element)
        return {};
    QStringList lines = getInitCreateCode();
    lines << QStringLiteral("el.zvId='%1';").arg(encodeJson(element->id));
    lines << QStringLiteral("el.zvParameter={ rx:0, ry:0, a:0, sx:1, sy:1, def:'' };");
    lines << QStringLiteral("el.zvVisible=%1;").arg(element->visible ? QStringLiteral("true") : QStringLiteral("false"));
    lines << QStringLiteral("el.zvType='%1';").arg(elementTypeMap.value(element->elementType()));
    lines << getInitCssCode();
    return lines;
}

QStringList JsSkinElement::getViewerInitCode()
{
    return {};
}

QStringList JsSkinElement::getLateInitCode()
{
    return {};
}

QStringList JsSkinElement::getLoadedCode()
{
    return {};
}

QStringList JsSkinElement::getIsActiveCode()
{
    return {};
}

QStringList JsSkinElement::getNodeIdCode()
{
    return {};
}

bool JsSkinElement::generateImages(QSharedPointer<ZvProgress>)
{
    return true;
}

void JsSkinElement::getEvents()
{
}

void JsSkinElement::getActivationEvents()
{
}

QRect JsSkinElement::getRectangle()
{
    if (!element)
        return QRect();
    return QRect(int(element->rx()), int(element->ry()), int(element->w()), int(element->h()));
}

void JsSkinElement::append(const QString &key, const QStringList &lines)
{
    eventCode[key].append(lines);
}

void JsSkinElement::onLoaded(QStringList lines) { append(JavaScriptSkin::onLoadedEv, lines); }
void JsSkinElement::onLateInit(QStringList lines) { append(JavaScriptSkin::onLateInitEv, lines); }
void JsSkinElement::onViewerInit(QStringList lines) { append(JavaScriptSkin::onViewerInitEv, lines); }
void JsSkinElement::onImagesReady(QStringList lines) { append(JavaScriptSkin::onImagesReadyEv, lines); }
void JsSkinElement::onBeforeNodeChange(QStringList lines) { append(JavaScriptSkin::onBeforeNodeChangeEv, lines); }
void JsSkinElement::onChangeNodeId(QStringList lines) { append(JavaScriptSkin::onChangeNodeIdEv, lines); }
void JsSkinElement::onLoadedLevels(QStringList lines) { append(JavaScriptSkin::onLoadedLevelsEv, lines); }
void JsSkinElement::onReloadLevels(QStringList lines) { append(JavaScriptSkin::onReloadLevelsEv, lines); }
void JsSkinElement::onEnterFullscreen(QStringList lines) { append(JavaScriptSkin::onEnterFullscreenEv, lines); }
void JsSkinElement::onExitFullscreen(QStringList lines) { append(JavaScriptSkin::onExitFullscreenEv, lines); }
void JsSkinElement::onEnterVr(QStringList lines) { append(JavaScriptSkin::onVrEnterEv, lines); }
void JsSkinElement::onExitVr(QStringList lines) { append(JavaScriptSkin::onVrExitEv, lines); }
void JsSkinElement::onUpdateSize(QStringList lines) { append(JavaScriptSkin::onUpdateSizeEv, lines); }
void JsSkinElement::onTimer(QStringList lines) { append(JavaScriptSkin::onTimerEv, lines); }
void JsSkinElement::onPlayerStateChanged(QStringList lines) { append(JavaScriptSkin::onPlayerStateChangedEv, lines); }
void JsSkinElement::onConditionTimer(QStringList lines) { append(JavaScriptSkin::onConditionTimerEv, lines); }
void JsSkinElement::onConditionResize(QStringList lines) { append(JavaScriptSkin::onConditionResizeEv, lines); }
void JsSkinElement::onConditionNodeChange(QStringList lines) { append(JavaScriptSkin::onConditionNodeChangeEv, lines); }
void JsSkinElement::onPlayerClick(QStringList lines) { append(JavaScriptSkin::onPlayerClickEv, lines); }
void JsSkinElement::onPlayerDoubleClick(QStringList lines) { append(JavaScriptSkin::onPlayerDoubleClickEv, lines); }
void JsSkinElement::onPlayerDown(QStringList lines) { append(JavaScriptSkin::onPlayerDownEv, lines); }
void JsSkinElement::onPlayerUp(QStringList lines) { append(JavaScriptSkin::onPlayerUpEv, lines); }
void JsSkinElement::onClick(QStringList lines) { append(JavaScriptSkin::onClickEv, lines); }
void JsSkinElement::onDoubleClick(QStringList lines) { append(JavaScriptSkin::onDoubleClickEv, lines); }
void JsSkinElement::onMouseDown(QStringList lines) { append(JavaScriptSkin::onMouseDownEv, lines); }
void JsSkinElement::onMouseUp(QStringList lines) { append(JavaScriptSkin::onMouseUpEv, lines); }
void JsSkinElement::onMouseEnter(QStringList lines) { append(JavaScriptSkin::onMouseEnterEv, lines); }
void JsSkinElement::onMouseHover(QStringList lines) { append(JavaScriptSkin::onMouseHoverEv, lines); }
void JsSkinElement::onMouseMove(QStringList lines) { append(JavaScriptSkin::onMouseMoveEv, lines); }
void JsSkinElement::onMouseOut(QStringList lines) { append(JavaScriptSkin::onMouseOutEv, lines); }
void JsSkinElement::onTouchEnd(QStringList lines) { append(JavaScriptSkin::onTouchEndEv, lines); }
void JsSkinElement::onPressed(QStringList lines) { append(JavaScriptSkin::onPressedEv, lines); }
void JsSkinElement::onActivate(QStringList lines) { append(JavaScriptSkin::onActivateEv, lines); }
void JsSkinElement::onDeactivate(QStringList lines) { append(JavaScriptSkin::onDeactivateEv, lines); }
void JsSkinElement::onMediaEnded(QStringList lines) { append(JavaScriptSkin::onMediaEndedEv, lines); }

void JsSkinElement::onVariableChanged(const QString &name, QStringList lines)
{
    append(JavaScriptSkin::onVariableChangedEv + name, lines);
}

void JsSkinElement::onMouseEnter(const QString &line) { append(JavaScriptSkin::onMouseEnterEv, {line}); }
void JsSkinElement::onMouseOut(const QString &line) { append(JavaScriptSkin::onMouseOutEv, {line}); }
void JsSkinElement::onMouseUp(const QString &line) { append(JavaScriptSkin::onMouseUpEv, {line}); }
void JsSkinElement::onMouseDown(const QString &line) { append(JavaScriptSkin::onMouseDownEv, {line}); }
void JsSkinElement::onClick(const QString &line) { append(JavaScriptSkin::onClickEv, {line}); }

bool JsSkinElement::hasOnPressed() { return !eventCode[JavaScriptSkin::onPressedEv].isEmpty(); }
bool JsSkinElement::hasOnEnter() { return !eventCode[JavaScriptSkin::onMouseEnterEv].isEmpty(); }
bool JsSkinElement::hasOnHover() { return !eventCode[JavaScriptSkin::onMouseHoverEv].isEmpty(); }
bool JsSkinElement::hasOnMove() { return !eventCode[JavaScriptSkin::onMouseMoveEv].isEmpty(); }

bool JsSkinElement::hasActivateCode()
{
    return !eventCode[JavaScriptSkin::onActivateEv].isEmpty() || !eventCode[JavaScriptSkin::onDeactivateEv].isEmpty();
}

bool JsSkinElement::inCloner() const
{
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        if (SkinScriptModel::isCloner(e.data()))
            return true;
    }
    return false;
}

bool JsSkinElement::inHotspotTemplate() const
{
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        if (SkinScriptModel::isHotspotTemplate(e.data()))
            return true;
    }
    return false;
}

int JsSkinElement::clonerSource() const
{
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        if (SkinScriptModel::isCloner(e.data()))
            return SkinScriptModel::clonerSource(e.data());
    }
    return 5;
}

bool JsSkinElement::inCloneParent() const
{
    for (QSharedPointer<SkinElement> e = element; e; e = e->parent.toStrongRef()) {
        if (e->isCloneParent)
            return true;
    }
    return false;
}
