#pragma once

#include <QString>

class RdvConfigObject;

// The file names an image-sequence pattern gives for the first and last positions of a grid,
// as a rich-text table (every name escaped, since patterns come from project files) followed
// by the link to the pattern documentation. timedOut, when given, tells whether an
// evaluation ran into the script watchdog.
QString sequencePreviewHtml(const QString &pattern, int columns, int rows, int states, const RdvConfigObject *config,
                            bool *timedOut = nullptr);
// The documentation page about image-sequence patterns: the only address the preview's link opens.
QString sequencePatternDocumentation();
