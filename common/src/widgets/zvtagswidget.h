/*
 * Declares a widget that edits a list of tag names through labels and an input box. The
 * constructor's flags are handed to each label it creates, or to the box, so changing the public
 * fields later affects only labels made afterwards.
 */
#pragma once

#include "widgets/zvtaglabel.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class ZvFlowLayout;
class ZvTagsCombobox;

// Tags as labels in a wrapping row, followed by a box in which the user types or picks a tag.
class ZvTagsWidget : public QWidget
{
    Q_OBJECT
public:
    ZvTagsWidget(bool allowNewTags, bool labelContextMenu, bool draggableLabels, bool extraFlag,
                 QWidget *parent = nullptr);

    // Replaces the row; tags that tagAdded refuses are left out.
    void setTags(QStringList tags);
    // Sets what the box offers, sorted without regard to case.
    void setAvailableTags(QStringList tags);
    // The tags joined with "|".
    QString getTags() const;
    // True when no tag is offered.
    bool isEmpty() const;
    void setReadOnly(bool readOnly);

    ZvFlowLayout *flowLayout = nullptr;
    ZvTagsCombobox *comboBox = nullptr;
    QHBoxLayout *comboLayout = nullptr;
    QWidget *comboContainer = nullptr;
    // Runs parallel to labels: both are filled, shortened and cleared together, so an index means
    // the same tag in each.
    QStringList tags;
    QList<ZvTagLabel *> labels;
    bool allowNewTags = false;
    bool labelContextMenu = false;
    bool draggableLabels = false;
    bool extraFlag = false;
    bool readOnly = false;

signals:
    // Carries the complete list after a tag was added or removed; renaming sends tagRenamed
    // instead.
    void tagsChanged(QStringList tags);
    void tagRemovedFromProject(QString tag);
    void tagRenamed(QString oldName, QString newName);
    void tagColorAssigned(QString tag, QString color);
    void tagSymbolAssigned(QString tag, QString symbol, QString color);
    void dragInProgress(bool inProgress);

public slots:
    void tagAdded(QString tag);
    void tagRemoved(QString tag);
    void tagSelected(QString text);
    void emitTagRemovedFromProject(QString tag);
    void emitTagRenamed(QString oldName, QString newName);
    void emitTagColorAssigned(QString tag, QString color);
    void emitTagSymbolAssigned(QString tag, QString symbol, QString color);
    void emitDragInProgress(bool inProgress);
    virtual void tagInverted(ZvTagLabel::TagType type, QString tag);
};
