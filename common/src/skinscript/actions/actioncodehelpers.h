#pragma once

#include <QColor>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class SkinElement;

// Small pieces shared by the action code, the element setup and the element generators.
// Action values often arrive as the evaluation of a text, that is a string literal in double
// quotes: the number readers drop those quotes first.

// Base-10 integer; 0 and ok false when the text is none or does not fit in 32 bits.
int strToInt(const QString &text, bool *ok = nullptr);
bool isStrFloat(const QString &text);
// A decimal comma reads as a point; 0 for anything that is no finite number.
double strToFloat(const QString &text);
// A double as printf's %g writes it; 0 for a value that is not finite.
QString scriptNumber(double value);
// "rgba(r,g,b,a)" with the alpha as a fraction.
QString cssRgbaColor(const QColor &color);
// The CSS transition of an animated action, off while the player has transitions disabled.
QStringList addTransition(const QString &reference, const QString &duration, const QString &timing,
                          const QString &delay);
// Whether a file reference given as a script expression needs no base path in front.
bool isAbsPath(const QString &text);
// Wraps a handler call so that it runs only for the hotspots the proxy id selects.
QStringList addProxyClause(const QString &proxyId, const QString &line);
// Border width of a rectangle parent, and the offset it gives the element; 0 for other parents.
int getElementParentBorderX(QSharedPointer<SkinElement> element);
int getElementParentBorderY(QSharedPointer<SkinElement> element);
int getElementParentOfsX(QSharedPointer<SkinElement> element);
int getElementParentOfsY(QSharedPointer<SkinElement> element);
// "12px", "12 %" ...: the integer (0 when there is none) and "%" or "px".
void parseValAndUnitFromString(const QString &text, int &value, QString &unit);
