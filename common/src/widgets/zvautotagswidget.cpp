/*
 * Shows a list of tags as labels in a flow layout and relays what the user does with them. The
 * lists tags and labels run in parallel, and tagAdded is the one place that extends them. Label
 * signals pass through the emit slots to the owner, which has to act on them.
 */
#include "widgets/zvautotagswidget.h"

#include "widgets/zvflowlayout.h"

ZvAutoTagsWidget::ZvAutoTagsWidget(QWidget *parent)
    : QWidget(parent)
{
    flowLayout = new ZvFlowLayout(this, 3, 5, 5);
    setMinimumWidth(120);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void ZvAutoTagsWidget::setTags(QStringList newTags)
{
    // An unchanged list keeps its labels. The stored list holds no empty or repeated tags, so
    // passing "a", "a" differs from the stored "a" and rebuilds.
    if (newTags == tags) {
        update();
        return;
    }
    for (ZvTagLabel *label : std::as_const(labels)) {
        flowLayout->removeWidget(label);
        delete label;
    }
    labels.clear();
    // Must be emptied before the loop, because tagAdded skips tags already listed.
    tags.clear();
    for (const QString &tag : std::as_const(newTags))
        tagAdded(tag);
}

void ZvAutoTagsWidget::tagAdded(QString tag)
{
    if (tag.isEmpty() || tags.contains(tag))
        return;
    auto *label = new ZvTagLabel(tag, ZvTagLabel::AutoTag, true, false, false, true, this);
    connect(label, &ZvTagLabel::tagColorAssigned, this, &ZvAutoTagsWidget::emitTagColorAssigned);
    connect(label, &ZvTagLabel::tagSymbolAssigned, this, &ZvAutoTagsWidget::emitTagSymbolAssigned);
    // Removing an automatic tag means muting it: the label stays, and tagMuted goes out with true.
    connect(label, &ZvTagLabel::tagRemoved, this, &ZvAutoTagsWidget::emitTagMuted);
    connect(label, &ZvTagLabel::tagUnmuted, this, &ZvAutoTagsWidget::emitTagUnmuted);
    connect(label, &ZvTagLabel::autoTagExported, this, &ZvAutoTagsWidget::emitAutoTagExported);
    labels.append(label);
    tags.append(tag);
    flowLayout->addWidget(label);
}

void ZvAutoTagsWidget::emitTagMuted(QString tag) { emit tagMuted(tag, true); }

void ZvAutoTagsWidget::emitTagUnmuted(QString tag) { emit tagMuted(tag, false); }

void ZvAutoTagsWidget::emitTagColorAssigned(QString tag, QString color) { emit tagColorAssigned(tag, color); }

void ZvAutoTagsWidget::emitTagSymbolAssigned(QString tag, QString symbol, QString color)
{
    emit tagSymbolAssigned(tag, symbol, color);
}

void ZvAutoTagsWidget::emitAutoTagExported(QString tag, QString exportTitle)
{
    emit autoTagExported(tag, exportTitle);
    // Directly connected receivers have finished by now, so the labels are measured after their
    // changes.
    for (ZvTagLabel *label : std::as_const(labels))
        label->calculateTagSize();
}
