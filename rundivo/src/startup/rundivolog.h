#pragma once

#include <QtGlobal>

// Drops every message (a fatal one still ends the process).
void rundivoNullMessageOutput(QtMsgType type, const QMessageLogContext &context, const QString &message);
// Appends "Debug: ", "Warning: ", "Critical: " or "Fatal: " lines to "./rundivo.log",
// a file only its owner may read; info messages are not written.
void rundivoLogFileOutput(QtMsgType type, const QMessageLogContext &context, const QString &message);
