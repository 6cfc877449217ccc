#pragma once

#include <QtGlobal>

// Drops debug, info and warning messages; critical and fatal ones go to standard error (a fatal
// one then ends the process).
void rundivoNullMessageOutput(QtMsgType type, const QMessageLogContext &context, const QString &message);
// Appends "Debug: ", "Warning: ", "Critical: " or "Fatal: " lines to "./rundivo.log",
// a file only its owner may read; info messages are not written. Critical and fatal ones go to
// standard error as well.
void rundivoLogFileOutput(QtMsgType type, const QMessageLogContext &context, const QString &message);

// While the application object of a window start is made: a fatal message then means that the
// window system could not be reached, and the program says so and ends with status 1.
void rundivoSetOpeningDisplay(bool opening);
