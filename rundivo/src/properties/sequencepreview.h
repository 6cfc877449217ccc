#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class RdvConfigObject;

// The file names an image-sequence pattern gives for the first and last positions of a grid,
// as a rich-text table (every name escaped, since patterns come from project files) followed
// by the link to the pattern documentation. timedOut, when given, tells whether an
// evaluation ran into the script watchdog; a note, when given, goes between table and link.
QString sequencePreviewHtml(const QString &pattern, int columns, int rows, int states, const RdvConfigObject *config,
                            bool *timedOut = nullptr, const QString &note = QString());
// The same with the user-data texts copied beforehand (ZvSequencePatternEvaluator::userdataOf), for
// work off the configuration's thread.
QString sequencePreviewHtml(const QString &pattern, int columns, int rows, int states,
                            const std::optional<QStringList> &userdata, bool *timedOut = nullptr,
                            const QString &note = QString());
// The documentation page about image-sequence patterns: the only address the preview's link opens.
QString sequencePatternDocumentation();
// Opens link with the desktop when it is that documentation page (and https, or http on loopback);
// any other link is ignored, since the preview's text comes from project files.
void openSequencePatternLink(const QString &link);
