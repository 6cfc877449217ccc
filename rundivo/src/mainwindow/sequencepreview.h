#ifndef SEQUENCEPREVIEW_H
#define SEQUENCEPREVIEW_H

#include <QString>

class RdvConfigObject;

// The file names an image-sequence pattern gives for the first and last positions of a grid,
// as a rich-text table (every name escaped) followed by the link to the pattern documentation.
QString sequencePreviewHtml(const QString &pattern, int columns, int rows, int states, const RdvConfigObject *config);
// The documentation page about image-sequence patterns: the only address the preview's link opens.
QString sequencePatternDocumentation();

#endif // SEQUENCEPREVIEW_H
