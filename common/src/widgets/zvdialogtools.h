#pragma once

#include "config/zvprojectvocabulary.h"

#include <QString>
#include <QStringList>

class QFrame;
class QScreen;
class QWidget;

// Matches one file-dialog filter entry "Name (patterns)"; the second capture holds the patterns.
extern const char *const zv_file_dialog_filter_reg_exp;

// An indented caption for sub-options: a 20-pixel spacing and the label, no margins.
QWidget *getIndentedLabel(const QString &text);
// "Placeholder: $(keyword)"; a value without a keyword gives an empty one.
QString getPlaceholderTooltip(Placeholder placeholder);
// Gives a home-made tooltip frame the tooltip colours and a plain panel frame.
void styleTooltipWidget(QFrame *frame);
// Keeps the ASCII letters and digits, "_", "-" and "=".
void sanitizeText(QString &text);
// Moves a popup's top-left position up and left so it fits the screen (margin, and 100 pixels
// kept free at the bottom); a position right of the screen is left alone.
void keepWidgetOnScreen(QScreen *screen, int &x, int &y, int width, int height, int margin);
// The wildcard patterns of one filter entry.
QStringList zv_clean_filter_list(const QString &filter);
