#ifndef ZVNUMERICPLACEHOLDER_H
#define ZVNUMERICPLACEHOLDER_H

#include <QString>

// True when a condition placeholder stands for a number (case-sensitive).
bool numericPlaceholder(const QString &placeholder);

#endif // ZVNUMERICPLACEHOLDER_H
