/*
 * Declares a widget that mirrors a string list as labels and leaves the effect of each user action
 * to its owner.
 */
#pragma once

#include "widgets/zvtaglabel.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class ZvFlowLayout;

// Automatically assigned tags, read-only, that the user can mute and unmute.
class ZvAutoTagsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZvAutoTagsWidget(QWidget *parent = nullptr);

    void setTags(QStringList tags);

    ZvFlowLayout *flowLayout = nullptr;
    // Shown tags in order, matching labels index by index; change both together, through setTags
    // or tagAdded.
    QStringList tags;
    QList<ZvTagLabel *> labels;

signals:
    // True asks to mute, false to unmute; neither changes the lists here.
    void tagMuted(QString tag, bool muted);
    void tagColorAssigned(QString tag, QString color);
    void tagSymbolAssigned(QString tag, QString symbol, QString color);
    void autoTagExported(QString tag, QString exportTitle);

public slots:
    void tagAdded(QString tag);
    void emitTagMuted(QString tag);
    void emitTagUnmuted(QString tag);
    void emitTagColorAssigned(QString tag, QString color);
    void emitTagSymbolAssigned(QString tag, QString symbol, QString color);
    void emitAutoTagExported(QString tag, QString exportTitle);
};
