/*
 * Pads by adding the whole of p repeatedly, so "7" filled to 4 with "ab" on the left becomes
 * "abab7".
 */
#include "project/model/zvjshelperfunctions.h"

QString ZvJsHelperFunctions::scriptLFill(QString s, int l, QString p)
{
    if (p.isEmpty())
        p = QStringLiteral(" ");
    while (s.size() < l)
        s = p + s;
    return s;
}

QString ZvJsHelperFunctions::scriptRFill(QString s, int l, QString p)
{
    if (p.isEmpty())
        p = QStringLiteral(" ");
    while (s.size() < l)
        s += p;
    return s;
}
