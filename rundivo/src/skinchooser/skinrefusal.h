#pragma once

#include <QString>

// Why the skin file at path cannot be used as an output's skin, in the user's words; empty when
// it loads (or when no file is named). Reads the file: call it off the GUI thread.
QString skinRefusal(const QString &path);
