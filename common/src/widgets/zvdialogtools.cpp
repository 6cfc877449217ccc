/*
 * Stateless helpers for dialogs: indented captions, tooltip texts and colours, text cleaning,
 * popup placement and the splitting of file-dialog filters.
 */
#include "widgets/zvdialogtools.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QScreen>

const char *const zv_file_dialog_filter_reg_exp = "^(.*)\\(([a-zA-Z0-9_.*? +;#\\-\\[\\]@\\{\\}/!<>\\$%&=^~:\\|]*)\\)$";

QWidget *getIndentedLabel(const QString &text)
{
    auto *widget = new QWidget;
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(20);
    layout->addWidget(new QLabel(text));
    return widget;
}

QString getPlaceholderTooltip(Placeholder placeholder)
{
    return QCoreApplication::translate("Placeholder Tooltip", "Placeholder: $(%1)")
        .arg(placeholderMap.value(placeholder));
}

void styleTooltipWidget(QFrame *frame)
{
    QPalette palette = frame->palette();
    // Read from the inactive group but set for all groups, so the frame looks the same whether or
    // not its window is active. Alpha 255 makes a translucent theme colour solid.
    QColor base = palette.color(QPalette::Inactive, QPalette::ToolTipBase);
    base.setAlpha(255);
    const QColor text = palette.color(QPalette::Inactive, QPalette::ToolTipText);
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(base));
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(text));
    frame->setPalette(palette);
    frame->setFrameStyle(QFrame::Panel);
}

void sanitizeText(QString &text)
{
    // Without the Unicode option \w matches ASCII only: "Größe 1" becomes "Gre1".
    static const QRegularExpression unwanted(QStringLiteral("[^\\w\\-=]"));
    text.remove(unwanted);
}

void keepWidgetOnScreen(QScreen *screen, int &x, int &y, int width, int height, int margin)
{
    if (!screen)
        return;
    const QSize size = screen->geometry().size();
    if (x >= size.width())
        return;
    // With a 1920 pixel screen, width 300 and margin 10, x = 1800 becomes 1610.
    x = std::min(x, size.width() - width - margin);
    y = std::min(y, size.height() - height - margin - 100);
}

QStringList zv_clean_filter_list(const QString &filter)
{
    static const QRegularExpression entry(QString::fromLatin1(zv_file_dialog_filter_reg_exp));
    const QRegularExpressionMatch match = entry.match(filter);
    // "Images (*.png *.jpg)" gives "*.png" and "*.jpg"; text of another shape is split as bare
    // patterns.
    const QString patterns = match.hasMatch() ? match.captured(2) : filter;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
