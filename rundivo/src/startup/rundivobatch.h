#pragma once

struct RundivoCommandLine;

// Batch generation (-x): every HTML5 output of every project file named, one line per
// generated output on standard output, errors on standard error, no window.
namespace RundivoBatch {

// 0 when every output was generated, 1 after any failure, 2 when nothing named can be generated.
int run(const RundivoCommandLine &line);

} // namespace RundivoBatch
