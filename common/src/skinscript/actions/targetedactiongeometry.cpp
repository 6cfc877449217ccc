// Position, rotation, scale, size, stacking order and scrolling of a target element.
#include "skinscript/actions/targetedaction.h"

#include "skinscript/actions/actioncodehelpers.h"
#include "skinscript/javascriptskinbase.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementtext.h"
#include "skin/skinelement.h"

namespace {

// Applies the whole of zvParameter to the element, so it has to follow the lines that change a
// field of it. Offsets, angle and scale share this one style property, which is why each writer
// changes only its own fields and leaves the others standing.
const QString transform = QStringLiteral("%1.style.transform=parameterToTransform(%1.zvParameter);");
// Written ahead of an immediate change; without it a transition left by an earlier animated action
// would still run.
const QString noTransition = QStringLiteral("%1.style.transition='none';");

// Part 3 or 4 of a relative move: a quoted integer gives the bare number, anything else stays whole.
QString limitText(const QString &part)
{
    // The text "200" with its quotes becomes 200. The bare number matters because position()
    // assigns the limit to rx or ry: with a string there, the next += would join texts, turning
    // 200 and 10 into 20010.
    if (part.size() >= 2) {
        bool ok = false;
        const QString inner = part.mid(1, part.size() - 2);
        inner.toInt(&ok, 10);
        if (ok)
            return inner;
    }
    return part;
}

} // namespace

// Called from lines() after prepare(), with a non-null target. m_x and m_y are filled only for the
// position types, scrolling by an amount and the size types, so a type added here that needs them
// must also be listed in usesPositionTexts().
void TargetedAction::geometry()
{
    const int type = m_action->actionType;
    const QString &r = m_reference;
    switch (type) {
    case ActionTypeSetPosition:
    case ActionTypeChangePosition:
    case ActionTypeTogglePosition:
    case ActionTypeSetRelativePosition:
    case ActionTypeChangeRelativePosition: position(); break;
    case ActionTypeScrollIntoView:
        // Adds up the offsets of the ancestors until one of them can scroll: an element at 30 in a
        // box that lies at 100 inside the scroll area asks for 130. The break leaves outer scroll
        // areas alone, and if no ancestor can scroll, nothing happens.
        m_body << QStringLiteral("var scrollOffX = %1.offsetLeft;").arg(r)
               << QStringLiteral("var scrollOffY = %1.offsetTop;").arg(r)
               << QStringLiteral("var domRect = %1.getBoundingClientRect();").arg(r)
               << QStringLiteral("var parentEl = %1.parentElement;").arg(r) << QStringLiteral("while (parentEl) {")
               << QStringLiteral("\tif (parentEl.zvScrollIntoView) {")
               << QStringLiteral(
                      "\t\tparentEl.zvScrollIntoView(scrollOffX, scrollOffY, domRect.width, domRect.height);")
               << QStringLiteral("\t\tbreak;") << QStringLiteral("\t}")
               << QStringLiteral("\tscrollOffX += parentEl.offsetLeft;")
               << QStringLiteral("\tscrollOffY += parentEl.offsetTop;")
               << QStringLiteral("\tparentEl = parentEl.parentElement;") << QStringLiteral("}");
        break;
    case ActionTypeSetRotation:
    case ActionTypeChangeRotation:
    case ActionTypeToggleRotation: rotation(); break;
    case ActionTypeSetScale:
    case ActionTypeChangeScale:
    case ActionTypeToggleScale: scale(); break;
    case ActionTypeScrollBy:
        // Without both amounts the call would have an empty argument, so the whole action is
        // dropped.
        if (m_x.isEmpty() || m_y.isEmpty()) {
            m_nothing = true;
            return;
        }
        // The script tests for the scroll functions at run time, so a target without them is left
        // as it is.
        m_body << QStringLiteral("if (%1.zvScrollByX && %1.zvScrollByY) {").arg(r)
               << QStringLiteral("\t%1.zvScrollByXSmooth(%2);").arg(r, m_x)
               << QStringLiteral("\t%1.zvScrollByYSmooth(%2);").arg(r, m_y) << QStringLiteral("}");
        break;
    case ActionTypeSetSize:
    case ActionTypeChangeSize: size(); break;
    case ActionTypeSetZIndex: m_body << QStringLiteral("%1.style.zIndex = %2;").arg(r, m_value); break;
    default: break;
    }
}

// rx and ry are an offset from the element's own place, not a page position, so 0 and 0 bring it
// back there. The first three types set the offset; the two relative ones add to it and can be
// limited.
void TargetedAction::position()
{
    // A single value that names no element gives no coordinates: no line rather than "rx=;".
    if (m_x.isEmpty() || m_y.isEmpty()) {
        m_nothing = true;
        return;
    }
    const QString &r = m_reference;
    // The values are filled in by one arg() call with several arguments, so a percent sign with a
    // digit inside a value is not taken for another placeholder.
    const QString set = QStringLiteral("%1.zvParameter.rx=%2;%1.zvParameter.ry=%3;");
    switch (m_action->actionType) {
    case ActionTypeSetPosition: m_body << noTransition.arg(r) << set.arg(r, m_x, m_y) << transform.arg(r); return;
    case ActionTypeChangePosition:
        m_body << transitionLines(r, QStringLiteral("1000ms")) << set.arg(r, m_x, m_y) << transform.arg(r);
        return;
    case ActionTypeTogglePosition:
        // The flag is unset at first, so the first run moves to m_x and m_y and the second returns
        // to 0 and 0. The property name must be spelled the same here and where it is inverted.
        m_leading << QStringLiteral("var flag=%1.zvPositonActive;").arg(r);
        m_body << transitionLines(r, QStringLiteral("1000ms")) << QStringLiteral("if (flag) {")
               << QLatin1Char('\t') + set.arg(r, QStringLiteral("0"), QStringLiteral("0")) << QStringLiteral("} else {")
               << QLatin1Char('\t') + set.arg(r, m_x, m_y) << QStringLiteral("}")
               << QLatin1Char('\t') + transform.arg(r) << QStringLiteral("%1.zvPositonActive=!flag;").arg(r);
        return;
    default: break;
    }
    // Only the two relative types get this far, since the others have returned. They differ just
    // in whether the move is animated.
    if (m_action->actionType == ActionTypeSetRelativePosition)
        m_body << noTransition.arg(r);
    else
        m_body << transitionLines(r, QStringLiteral("1000ms"));
    m_body << QStringLiteral("%1.zvParameter.rx+=%2;%1.zvParameter.ry+=%3;").arg(r, m_x, m_y);
    // Parts three and four limit the result, as in 50/0/200/0: from rx 180 the move gives 230,
    // which is cut back to 200. The direction decides the kind of limit: a positive move has an
    // upper bound, a negative or zero move a lower one, so here ry is kept from going below 0.
    if (m_parts.size() >= 4) {
        const struct
        {
            QString limit;
            const QString &move;
            const char *axis;
        } limits[] = { { limitText(m_parts.at(2)), m_x, "rx" }, { limitText(m_parts.at(3)), m_y, "ry" } };
        for (const auto &l : limits) {
            // An empty limit leaves its axis without a bound, while the other axis can still have
            // one.
            if (l.limit.isEmpty())
                continue;
            const QString axis = QString::fromLatin1(l.axis);
            // The sign is tested in the script and not here, because the move can be an expression
            // whose value is known only at run time.
            m_body << QStringLiteral("if (%1>0) {").arg(l.move)
                   << QStringLiteral("\tif (%1.zvParameter.%2>%3) %1.zvParameter.%2=%3;").arg(r, axis, l.limit)
                   << QStringLiteral("} else {")
                   << QStringLiteral("\tif (%1.zvParameter.%2<%3) %1.zvParameter.%2=%3;").arg(r, axis, l.limit)
                   << QStringLiteral("}");
        }
    }
    // Applied once, after the limits, so the element is never drawn beyond them.
    m_body << transform.arg(r);
}

// Writes the angle only; m_value goes in as an expression, so it can depend on variables at run
// time.
void TargetedAction::rotation()
{
    const QString &r = m_reference;
    const QString set = QStringLiteral("%1.zvParameter.a=%2;");
    switch (m_action->actionType) {
    case ActionTypeSetRotation: m_body << noTransition.arg(r) << set.arg(r, m_value) << transform.arg(r); break;
    case ActionTypeChangeRotation:
        m_body << transitionLines(r, QStringLiteral("1000ms")) << set.arg(r, m_value) << transform.arg(r);
        break;
    default:
        // geometry() sends three types here, so the default branch is the toggle. It goes to
        // m_value first and on the next run back to the angle the element was designed with.
        m_leading << QStringLiteral("var flag=%1.zvAngleActive;").arg(r);
        m_body << transitionLines(r, QStringLiteral("1000ms")) << QStringLiteral("if (flag) {")
               << QLatin1Char('\t') + set.arg(r, scriptNumber(double(m_target->angle))) << QStringLiteral("} else {")
               << QLatin1Char('\t') + set.arg(r, m_value) << QStringLiteral("}") << QLatin1Char('\t') + transform.arg(r)
               << QStringLiteral("%1.zvAngleActive=!flag;").arg(r);
        break;
    }
}

// A new scale changes the room the element takes up, so each branch ends by having the sizes
// worked out again, and for a scroll area its position as well.
void TargetedAction::scale()
{
    const QString &r = m_reference;
    const QString set = QStringLiteral("%1.zvParameter.sx=%2;%1.zvParameter.sy=%3;");
    const bool scrollArea = dynamic_cast<SkinElementScrollarea *>(m_target.data()) != nullptr;
    const int time = m_action->actionTransitionTime;
    // For the animated types the updates have to wait until the transition is over, or they would
    // measure a state in between. The size update also counts the delay: a time of 500 and a delay
    // of 200 pass 700.
    const auto updates = [&]() {
        QStringList lines;
        if (scrollArea)
            lines << m_scope->getUpdatePositionAfterTransitionCode(r, time);
        lines << m_scope->getUpdateSizeAfterTransitionCode(r, double(time) + m_action->actionTransitionDelay);
        return lines;
    };
    switch (m_action->actionType) {
    case ActionTypeSetScale:
        m_body << noTransition.arg(r) << set.arg(r, scriptNumber(m_scaleX), scriptNumber(m_scaleY)) << transform.arg(r);
        // There is no transition to wait for, so the updates are called directly. They come after
        // the transform because they depend on the new scale.
        if (scrollArea)
            m_body << QStringLiteral("if (%1.zvUpdatePosition) %1.zvUpdatePosition();").arg(r);
        m_body << QStringLiteral("skin.updateSize(%1);").arg(r);
        break;
    case ActionTypeChangeScale:
        m_body << transitionLines(r, QStringLiteral("500ms"))
               << set.arg(r, scriptNumber(m_scaleX), scriptNumber(m_scaleY)) << transform.arg(r) << updates();
        break;
    default:
        // The first run applies the action's scale, the next one the designed scaleX and scaleY,
        // which need not be 1.
        m_leading << QStringLiteral("var flag=%1.zvScaleActive;").arg(r);
        m_body << transitionLines(r, QStringLiteral("500ms")) << QStringLiteral("if (flag) {")
               << QLatin1Char('\t') +
                      set.arg(r, scriptNumber(double(m_target->scaleX)), scriptNumber(double(m_target->scaleY)))
               << QStringLiteral("} else {")
               << QLatin1Char('\t') + set.arg(r, scriptNumber(m_scaleX), scriptNumber(m_scaleY)) << QStringLiteral("}")
               << QStringLiteral("%1.zvScaleActive=!flag;").arg(r) << QLatin1Char('\t') + transform.arg(r) << updates();
        break;
    }
}

// Writes width and height as styles rather than through zvParameter, then corrects centred sides
// and updates the layout.
void TargetedAction::size()
{
    auto *resizable = dynamic_cast<SkinElementResizable *>(m_target.data());
    // Hotspot templates and markers have no size; values that name no element give no size.
    if (!resizable || m_x.isEmpty() || m_y.isEmpty()) {
        m_nothing = true;
        return;
    }
    const QString &r = m_reference;
    auto *text = dynamic_cast<SkinElementText *>(m_target.data());
    // In an element loop the inner text element is reached through the loop element itself.
    const QString inner = r == QLatin1String("e") ? QStringLiteral("e.zvTextDiv") : r + QStringLiteral("__text");
    if (m_action->actionType == ActionTypeSetSize)
        m_body << noTransition.arg(r);
    else if (text && resizable->wUnit == ElementUnitPixels && resizable->hUnit == ElementUnitPixels)
        m_body << transitionLines(inner, QStringLiteral("1000ms"));
    else
        m_body << transitionLines(r, QStringLiteral("1000ms"));
    // A text with automatic size takes the new size on its inner element; any other target takes
    // it on the element itself.
    const QString sized = text && text->autoSize ? inner : r;
    // The anchor numbers a grid of three by three row by row, so the remainder by 3 is the column
    // and the quotient the row. Anchor 4 gives 1 and 1 and is centred both ways; anchor 1 gives
    // column 1 and row 0 and is centred only horizontally.
    const struct
    {
        const QString &value;
        SkinElementUnit unit;
        const char *property;
        bool centred;
        bool horizontal;
        int border;
        QString offset;
    } sides[] = { { m_x, resizable->wUnit, "width", resizable->anchor % 3 == 1, true,
                    resizable->borderWidthHorCombined(), scriptNumber(resizable->dx()) + resizable->xUnitStr() },
                  { m_y, resizable->hUnit, "height", resizable->anchor / 3 == 1, false,
                    resizable->borderWidthVertCombined(), scriptNumber(resizable->dy()) + resizable->yUnitStr() } };
    for (const auto &side : sides) {
        const QString unit = side.unit == ElementUnitPixels ? QStringLiteral("px") : QStringLiteral("%");
        bool number = false;
        side.value.toDouble(&number);
        // This text is placed between single quotes. The number 200 in pixels gives '200px'; an
        // expression v closes the quote and opens it again, giving '' + v + 'px'.
        const QString sizeText =
            number ? side.value + unit : QStringLiteral("' + ") + side.value + QStringLiteral(" + '") + unit;
        m_body << QStringLiteral("%1.style.%2 = '%3';").arg(sized, QString::fromLatin1(side.property), sizeText);
        // A centred side is placed relative to its own size, so its position has to be written
        // again with the new size, border and designed offset.
        if (side.centred)
            m_scope->getCssCalcCenterString(m_body, 0, side.horizontal, r, sizeText, side.border, side.offset);
    }
    const int time = m_action->actionTransitionTime;
    // With a time set, the updates are put off until the transition has ended; otherwise they run
    // at once, after the new styles.
    if (time > 0) {
        m_body << m_scope->getUpdatePositionAfterTransitionCode(r, time)
               << m_scope->getUpdateSizeAfterTransitionCode(r, double(time) + m_action->actionTransitionDelay);
    } else {
        m_body << QStringLiteral("%1.zvUpdatePosition();").arg(r) << QStringLiteral("skin.updateSize(%1);").arg(r);
    }
}
