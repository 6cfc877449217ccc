/*
 * Extends the resizable element's output with a script flag for containers that are not permeable
 * and with a box that follows the browser's safe area insets.
 */
#include "skinscript/elements/jsskinelementcontainer.h"

#include "skin/elements/skinelementcontainer.h"

QStringList JsSkinElementContainer::getInitCreateCode()
{
    QStringList lines = JsSkinElementResizable::getInitCreateCode();
    // Only the false case is written; a permeable container gets no line.
    if (element && !element->permeable)
        lines << QStringLiteral("el.zvPermeable=false;");
    return lines;
}

QMap<QString, QString> JsSkinElementContainer::getCssProperties()
{
    QMap<QString, QString> css = JsSkinElementResizable::getCssProperties();
    const auto *e = dynamic_cast<const SkinElementContainer *>(element.data());
    if (e && e->useSafeArea) {
        // These inserts replace the base values under the same keys. With a 400px parent and side
        // insets of 44px and 20px, left is 44px and width 336px.
        css.insert(QStringLiteral("left"), QStringLiteral("env(safe-area-inset-left)"));
        css.insert(QStringLiteral("top"), QStringLiteral("env(safe-area-inset-top)"));
        css.insert(QStringLiteral("width"),
                   QStringLiteral("calc(100% - env(safe-area-inset-left) - env(safe-area-inset-right))"));
        css.insert(QStringLiteral("height"),
                   QStringLiteral("calc(100% - env(safe-area-inset-top) - env(safe-area-inset-bottom))"));
    }
    return css;
}
