#pragma once

#include <QString>

// True when a condition placeholder stands for a number (case-sensitive).
bool numericPlaceholder(const QString &placeholder);
