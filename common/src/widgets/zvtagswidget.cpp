/*
 * Keeps a row of tag labels in step with a list of tag names and feeds it from the input box.
 * Typed tags reach tagAdded straight from the box, while picked entries pass through tagSelected
 * first; tagAdded creates the label and wires its signals back to this widget. Removal and
 * renaming come back from the labels and update both lists before the outside is told. The
 * remaining label signals are passed on, apart from tagInverted.
 */
#include "widgets/zvtagswidget.h"

#include "commonwidgets/zvmodalseam.h"
#include "widgets/zvflowlayout.h"
#include "widgets/zvtagscombobox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

ZvTagsWidget::ZvTagsWidget(bool allowNewTags, bool labelContextMenu, bool draggableLabels, bool extraFlag,
                           QWidget *parent)
    : QWidget(parent)
    , allowNewTags(allowNewTags)
    , labelContextMenu(labelContextMenu)
    , draggableLabels(draggableLabels)
    , extraFlag(extraFlag)
{
    flowLayout = new ZvFlowLayout(this, 3, 5, 5);
    comboBox = new ZvTagsCombobox;
    comboBox->allowNewTags = allowNewTags;
    comboBox->setEditable(true);
    comboBox->setDuplicatesEnabled(false);
    comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comboBox->setMaximumWidth(250);
    comboContainer = new QWidget;
    comboLayout = new QHBoxLayout(comboContainer);
    comboLayout->setContentsMargins(0, 0, 0, 0);
    comboLayout->addWidget(comboBox);
    // The box sits in a container so that it can be taken out of the flow layout and put back as
    // one item behind each new label.
    flowLayout->addWidget(comboContainer);
    setMinimumWidth(120);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    connect(comboBox, &ZvTagsCombobox::tagAdded, this, &ZvTagsWidget::tagAdded);
    connect(comboBox, &QComboBox::textActivated, this, &ZvTagsWidget::tagSelected);
}

// An equal list changes nothing and emits nothing. Otherwise all labels are rebuilt through
// tagAdded, so its checks apply and tagsChanged goes out once per accepted tag: three accepted
// tags give lists of one, two and three names. An empty list clears the row without a signal.
void ZvTagsWidget::setTags(QStringList newTags)
{
    if (newTags == tags) {
        update();
        return;
    }
    for (ZvTagLabel *label : std::as_const(labels)) {
        flowLayout->removeWidget(label);
        delete label;
    }
    labels.clear();
    tags.clear();
    for (const QString &tag : std::as_const(newTags))
        tagAdded(tag);
    comboBox->clearEditText();
}

// Replaces the offered entries; labels already shown stay. The comparison is case-sensitive, so
// "Beach" and "beach" are both kept while a second "beach" is dropped. Entries get display text
// only; tagSelected fills in their data when one is picked.
void ZvTagsWidget::setAvailableTags(QStringList available)
{
    available.sort(Qt::CaseInsensitive);
    comboBox->clear();
    for (const QString &tag : std::as_const(available)) {
        if (comboBox->findText(tag, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            comboBox->addItem(tag);
    }
    // Adding to an empty box makes its first entry current; this leaves nothing selected.
    comboBox->setCurrentIndex(-1);
}

QString ZvTagsWidget::getTags() const { return tags.join(QLatin1Char('|')); }

bool ZvTagsWidget::isEmpty() const { return comboBox->count() == 0; }

// The value is also kept for labels created later. Hiding the box stops input by the user, while
// setTags still works.
void ZvTagsWidget::setReadOnly(bool value)
{
    readOnly = value;
    for (ZvTagLabel *label : std::as_const(labels))
        label->setReadOnly(value);
    comboBox->setVisible(!value);
    update();
}

// Ignores empty tags and ones already in the row. A tag counts as stored when an entry holds it as
// user data, not merely as display text; an unstored tag is either added to the box or, where new
// tags are not allowed, dropped.
void ZvTagsWidget::tagAdded(QString tag)
{
    if (tag.isEmpty() || tags.contains(tag))
        return;
    bool stored = false;
    for (int i = 0; i < comboBox->count() && !stored; ++i)
        stored = comboBox->itemData(i, Qt::UserRole).toString() == tag;
    if (!allowNewTags && !stored)
        return;
    if (!stored)
        comboBox->addItem(tag, tag);

    auto *label =
        new ZvTagLabel(tag, ZvTagLabel::PlainTag, labelContextMenu, draggableLabels, extraFlag, readOnly, this);
    label->calculateTagSize();
    label->update();
    connect(label, &ZvTagLabel::tagRemoved, this, &ZvTagsWidget::tagRemoved);
    connect(label, &ZvTagLabel::tagRemovedFromProject, this, &ZvTagsWidget::emitTagRemovedFromProject);
    connect(label, &ZvTagLabel::tagRenamed, this, &ZvTagsWidget::emitTagRenamed);
    connect(label, &ZvTagLabel::tagInverted, this, &ZvTagsWidget::tagInverted);
    connect(label, &ZvTagLabel::tagColorAssigned, this, &ZvTagsWidget::emitTagColorAssigned);
    connect(label, &ZvTagLabel::tagSymbolAssigned, this, &ZvTagsWidget::emitTagSymbolAssigned);
    connect(label, &ZvTagLabel::dragInProgress, this, &ZvTagsWidget::emitDragInProgress);
    labels.append(label);
    tags.append(tag);
    // The input stays last.
    flowLayout->removeWidget(comboContainer);
    flowLayout->addWidget(label);
    flowLayout->addWidget(comboContainer);
    updateGeometry();
    // Sent last, when the list, the labels and the layout already include the new tag.
    emit tagsChanged(tags);
}

void ZvTagsWidget::tagRemoved(QString tag)
{
    for (int i = 0; i < labels.size(); ++i) {
        ZvTagLabel *label = labels.at(i);
        // Plain tags are matched by text and automatic ones by name, the same values
        // ZvTagLabel::identity() sends.
        const bool match = (label->tagType == ZvTagLabel::PlainTag && label->text() == tag) ||
                           (label->tagType == ZvTagLabel::AutoTag && label->name == tag);
        if (!match)
            continue;
        flowLayout->removeWidget(label);
        labels.removeAt(i);
        // Deleted later: the label's own release handler is still running.
        label->hide();
        // The hidden label is destroyed once control is back in the event loop.
        label->deleteLater();
        tags.removeOne(tag);
        emit tagsChanged(tags);
        updateGeometry();
        return;
    }
}

// An entry picked for the first time has no user data yet; its text is stored there so that
// tagAdded recognises the tag. The index is read before the input is cleared.
void ZvTagsWidget::tagSelected(QString text)
{
    const int index = comboBox->currentIndex();
    if (index >= 0 && comboBox->itemData(index, Qt::UserRole).toString().isEmpty())
        comboBox->setItemData(index, text, Qt::UserRole);
    comboBox->clearEditText();
    if (index >= 0)
        tagAdded(comboBox->itemData(index, Qt::UserRole).toString());
}

void ZvTagsWidget::emitTagRemovedFromProject(QString tag) { emit tagRemovedFromProject(tag); }

// Reduces the new name to ASCII letters, digits and underscores, dropping spaces too: "my trip-2"
// becomes "mytrip2". If nothing is left, the old name stays.
void ZvTagsWidget::emitTagRenamed(QString oldName, QString newName)
{
    static const QRegularExpression unwanted(QStringLiteral("[^a-zA-Z0-9_\\d\\s]"));
    newName.remove(unwanted);
    newName.remove(QLatin1Char(' '));
    if (newName.isEmpty())
        return;
    // The list still contains the old name, so a rename that comes out unchanged also ends in this
    // warning.
    if (tags.contains(newName)) {
        QMessageBox warning(QMessageBox::Warning, tr("Warning"), tr("The tag name '%1' is already used!").arg(newName),
                            QMessageBox::Ok, this);
        warning.setTextFormat(Qt::PlainText);
        ZvModalSeam::exec(&warning);
        return;
    }
    // Only the label that sent the signal gets the new text, and its width has to follow. The tag
    // keeps its position in the list.
    if (auto *label = qobject_cast<ZvTagLabel *>(sender())) {
        label->setText(newName);
        label->calculateTagSize();
    }
    const int index = tags.indexOf(oldName);
    if (index >= 0)
        tags[index] = newName;
    emit tagRenamed(oldName, newName);
}

void ZvTagsWidget::emitTagColorAssigned(QString tag, QString color) { emit tagColorAssigned(tag, color); }

void ZvTagsWidget::emitTagSymbolAssigned(QString tag, QString symbol, QString color)
{
    emit tagSymbolAssigned(tag, symbol, color);
}

void ZvTagsWidget::emitDragInProgress(bool inProgress) { emit dragInProgress(inProgress); }

// Does nothing here; a subclass can override it to react to the label's signal.
void ZvTagsWidget::tagInverted(ZvTagLabel::TagType, QString) {}
