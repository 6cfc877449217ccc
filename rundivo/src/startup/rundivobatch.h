#pragma once

#include <QString>

struct RundivoCommandLine;

// Batch generation (-x): every HTML5 output of every project file named, one line per
// generated output on standard output, errors on standard error, no window.
namespace RundivoBatch {

// 0 when every output was generated, 1 after any failure, 2 when nothing named can be generated.
int run(const RundivoCommandLine &line);

// Text as the terminal gets it: control characters (which could set its title, clear it or end a
// line early) written as \xHH, line breaks and tabs kept, all else as it is.
QString terminalText(const QString &text);

} // namespace RundivoBatch
