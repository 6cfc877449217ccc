// Opacity, visibility, click, content and layout of a target element.
#include "skinscript/actions/targetedaction.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/javascriptskinbase.h"
#include "skinscript/skintext.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementtimer.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/skinelement.h"
#include "text/zvtexttools.h"

namespace {

// How often a page action asks whether its document is ready, and for how long.
constexpr int PdfPagePollMs = 50;
// Divided by the poll interval this gives the number of tries written into the script: 20000 / 50
// = 400.
constexpr int PdfPageWaitMs = 20000;

} // namespace

// Called from lines() after prepare(), with a non-null target and a non-empty reference. State
// that a toggle must read before anything changes goes to m_leading, the changes themselves to
// m_body.
void TargetedAction::appearance()
{
    const QString &r = m_reference;
    const SkinElementAction &action = *m_action;
    // Only the loop variable is passed on by name. For a fixed target the name stays empty and
    // setElementAlpha() has m_target to go by.
    const QString alphaName = r == QLatin1String("e") ? r : QString();
    const QString duration = action.actionTransitionTime == -1
                                 ? QStringLiteral("500ms")
                                 : QStringLiteral("%1ms").arg(action.actionTransitionTime);
    // Shared by the two animated alpha types. It has to be written before the new opacity, so that
    // the browser already knows the transition when the value changes.
    const auto fade = [&]() {
        return addTransition(r, duration, timingFunctionCss.value(action.actionTransitionTimingFunction),
                             QStringLiteral("%1ms").arg(action.actionTransitionDelay));
    };
    switch (action.actionType) {
    // Switching the transition off first makes the opacity jump; otherwise a transition left by an
    // earlier action would still animate it.
    case ActionTypeSetAlpha:
        m_body << QStringLiteral("%1.style.transition='none';").arg(r)
               << m_scope->setElementAlpha(m_target, m_alpha, alphaName);
        break;
    case ActionTypeChangeAlpha: m_body << fade() << m_scope->setElementAlpha(m_target, m_alpha, alphaName); break;
    // The flag is unset at first, so the first run applies m_alpha and stores true; the next run
    // returns to the alpha the element was designed with and stores false.
    case ActionTypeToggleAlpha:
        m_body << fade();
        m_leading << QStringLiteral("var flag=%1.zvOpacitiyActive;").arg(r);
        m_body << QStringLiteral("if (flag) {")
               << srcIntend(m_scope->setElementAlpha(m_target, double(m_target->alpha), alphaName), 1)
               << QStringLiteral("} else {") << srcIntend(m_scope->setElementAlpha(m_target, m_alpha, alphaName), 1)
               << QStringLiteral("}") << QStringLiteral("%1.zvOpacitiyActive=!flag;").arg(r);
        break;
    // zvVisible is kept apart from the style, since it records the wanted state that
    // ActionTypeToggleVisible later inverts.
    case ActionTypeHide:
        m_body << m_scope->initElementsVisibilityProperties(m_target, false, false, QString())
               << QStringLiteral("%1.style.transition='none';").arg(r)
               << QStringLiteral("%1.style.visibility='hidden';").arg(r)
               << QStringLiteral("%1.zvVisible=false;").arg(r);
        break;
    // An element with opacity 0 stays hidden although zvVisible becomes true: Number('0') > 0
    // fails and '0' is not an empty string. With 0.5 or no inline opacity the result is 'inherit'
    // rather than 'visible', so a hidden parent still hides the element.
    case ActionTypeShow: {
        m_body << m_scope->initElementsVisibilityProperties(m_target, true, false, QString())
               << QStringLiteral("%1.style.transition='none';").arg(r)
               << QStringLiteral(
                      "%1.style.visibility=(Number(%1.style.opacity)>0||!%1.style.opacity)?'inherit':'hidden';")
                      .arg(r)
               << QStringLiteral("%1.zvVisible=true;").arg(r);
        const auto *external = dynamic_cast<SkinElementExternal *>(m_target.data());
        // For an external element that unloads when hidden, showing it sets the source again from
        // the address kept in zvText.
        if (external && external->unloadOnHide)
            m_body << QStringLiteral("%1.zvSubElement.src=%1.zvText;").arg(r);
        break;
    }
    // Unlike the alpha toggle, the state is inverted up front and flag holds the new value, so the
    // body has nothing to invert at its end. An unset zvVisible becomes true.
    case ActionTypeToggleVisible:
        m_leading << QStringLiteral("%1.zvVisible = !%1.zvVisible;").arg(r)
                  << QStringLiteral("var flag=%1.zvVisible;").arg(r);
        m_body
            << m_scope->initElementsVisibilityProperties(m_target, true, true, QString())
            << QStringLiteral("%1.style.transition='none';").arg(r)
            << QStringLiteral(
                   "%1.style.visibility=((flag)&&(Number(%1.style.opacity)>0||!%1.style.opacity))?'inherit':'hidden';")
                   .arg(r);
        break;
    // The handler runs with the element as its this and receives no event object.
    case ActionTypeTriggerClick: m_body << QStringLiteral("%1.onclick.call(%1);").arg(r); break;
    case ActionTypeSetText: setText(); break;
    // Changing display alters the space the element takes, so the script climbs to the skin's root
    // and has each cloner and scroll area on the way lay itself out again. Inner containers come
    // before outer ones, and the null test ends the walk if the root is not among the ancestors.
    case ActionTypeAdd:
    case ActionTypeRemove:
        m_body
            << (action.actionType == ActionTypeAdd ? QStringLiteral("%1.style['display']='inline';")
                                                   : QStringLiteral("%1.style['display']='none';"))
                   .arg(r)
            << QStringLiteral("var p = %1.parentElement;").arg(r)
            << QStringLiteral("while (p != null && p!==this.divSkin) {")
            << QStringLiteral("\tif (p.zvType && p.zvType == '%1') {").arg(elementTypeMap.value(ElementTypeCloner))
            << QStringLiteral("\t\tif (p.zvAutoPosition) {") << QStringLiteral("\t\t\tp.zvAutoPosition(false);")
            << QStringLiteral("\t\t}") << QStringLiteral("\t}")
            << QStringLiteral("\tif (p.zvType && p.zvType == '%1') {").arg(elementTypeMap.value(ElementTypeScrollArea))
            << QStringLiteral("\t\tif (p.zvUpdatePosition) {") << QStringLiteral("\t\t\tp.zvUpdatePosition();")
            << QStringLiteral("\t\t}") << QStringLiteral("\t}") << QStringLiteral("\tp = p.parentElement;")
            << QStringLiteral("}");
        break;
    default: break;
    }
}

// The class of the target decides what its text is: an image, a list, a time, a media source, a
// media id, a document or page, or real text. The first matching cast wins, so a class derived
// from another one tested here has to come before it. A target of no listed class gets no lines.
void TargetedAction::setText()
{
    const QString &r = m_reference;
    const QString &v = m_value;
    const int second = strToInt(m_value2);
    SkinElement *target = m_target.data();
    if (dynamic_cast<SkinElementExternal *>(target)) {
        // A second value other than 0 makes this a change of the alternative text. Otherwise the
        // value is an image path, and a relative one gets basePath in front.
        if (second != 0)
            m_body << QStringLiteral("%1.zvAltText = %2;").arg(r, v) << QStringLiteral("%1.zvUpdateText();").arg(r);
        else if (isAbsPath(v))
            m_body << QStringLiteral("%1.zvSetImage(%2);").arg(r, v);
        else
            m_body << QStringLiteral("%1.zvSetImage(basePath + %2);").arg(r, v);
    } else if (dynamic_cast<SkinElementCloner *>(target)) {
        m_body << QStringLiteral("%1.zvText=%2;").arg(r, v);
        // The empty case is handled apart because splitting an empty string in JavaScript gives
        // one empty entry, not an empty list. A text of a,b gives two entries.
        if (v == QLatin1String("\"\""))
            m_body << QStringLiteral("%1.zvUpdate([]);").arg(r);
        else
            m_body << QStringLiteral("if (%1.zvText=='') {").arg(r) << QStringLiteral("\t%1.zvUpdate([]);").arg(r)
                   << QStringLiteral("} else {") << QStringLiteral("\t%1.zvUpdate(%1.zvText.split(','));").arg(r)
                   << QStringLiteral("}");
        m_body << QStringLiteral("skin.updateSize(skin.divSkin);");
    } else if (dynamic_cast<SkinElementTimer *>(target)) {
        // The value is in seconds and zvTimeout in milliseconds, so 2.5 becomes 2500. Resetting
        // the timestamp makes the new time count from now.
        m_body << QStringLiteral("%1.zvTimeout=Number(%2) * 1000.0;").arg(r, v)
               << QStringLiteral("%1.zvTimestamp=skin.zvCurrentTime;").arg(r);
    } else if (dynamic_cast<SkinElementVideo *>(target)) {
        m_body << QStringLiteral("%1.zvInitMedia(%2);").arg(r, v);
        // The raw value is tested here, because m_value is already a script expression. A scope
        // without a generator skips the note.
        if (JavaScriptSkin::isDataAddress(m_action->actionValue) && m_scope->generator)
            m_scope->generator->noteDataMedia(*target);
    } else if (dynamic_cast<SkinElementSeekbar *>(target)) {
        m_body << QStringLiteral("%1.zvMediaId = %2;").arg(r, v) << QStringLiteral("%1.zvConnectToMediaEl();").arg(r)
               << QStringLiteral("%1.updatePlayback();").arg(r);
    } else if (dynamic_cast<SkinElementPdf *>(target)) {
        // A second value of 1 means that the value is a page number of the document already in the
        // element; any other second value makes it a document to load.
        if (second == 1) {
            // Numbered per script run, so the script does not depend on earlier runs.
            const int interval = m_scope->generator ? ++m_scope->generator->pdfElementCnt : 1;
            const QString n = QString::number(interval);
            // The viewer loads asynchronously, so the page is set from a timer once all its ready
            // conditions hold. The number in the names keeps two such actions in one block apart,
            // since a repeated let of the same name is a syntax error. The interval is cleared on
            // both ways out: after the page is set, or at the 400th try that finds the viewer not
            // ready.
            m_body << QStringLiteral("let pdfTries_%1 = 0;").arg(n)
                   << QStringLiteral("let pdfInterval_%1 = setInterval(() => {").arg(n)
                   << QStringLiteral("\tif (%1__pdf.contentWindow.PDFViewerApplication && "
                                     "%1__pdf.contentWindow.PDFViewerApplication.initialized && "
                                     "%1__pdf.contentWindow.PDFViewerApplication.downloadComplete && "
                                     "%1__pdf.contentWindow.PDFViewerApplication.pdfViewer._pageViewsReady) {")
                          .arg(r)
                   << QStringLiteral("\t\t%1.zvSetCurrentPage(Number(%2));").arg(r, v)
                   << QStringLiteral("\t\tclearInterval(pdfInterval_%1);").arg(n)
                   // A document that is not ready after PdfPageWaitMs will not be: stop asking.
                   << QStringLiteral("\t} else if (++pdfTries_%1 >= %2) {")
                          .arg(n, QString::number(PdfPageWaitMs / PdfPagePollMs))
                   << QStringLiteral("\t\tclearInterval(pdfInterval_%1);").arg(n)
                   << QStringLiteral("\t\tif (%1.zvPdfGiveUp) %1.zvPdfGiveUp();").arg(r) << QStringLiteral("\t}")
                   << QStringLiteral("}, %1);").arg(PdfPagePollMs);
        } else {
            m_body << QStringLiteral("%1.zvInitPdf(%2);").arg(r, v);
        }
    } else if (dynamic_cast<SkinElementText *>(target)) {
        // Built from the raw action value instead of m_value, because fullEvaluationString() does
        // its own evaluation on the SkinText. The update function has to be in place before
        // zvUpdateText() runs it, and the scroll reset then shows the new text from its start.
        SkinText text(m_action->actionValue);
        m_scope->fullEvaluationString(&text, false);
        m_body << srcIntend(m_scope->getUpdateTextFunction(r, &text), 1) << QStringLiteral("%1.zvUpdateText();").arg(r)
               << QStringLiteral("%1.zvTextDiv.scrollTop = 0;").arg(r);
    }
}
