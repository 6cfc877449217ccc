#pragma once

#include "config/zvlogicvocabulary.h"

#include <QList>
#include <QString>
#include <QStringList>

class JavaScriptSkin;
class SkinVariable;

// One text under placeholder evaluation: the script expression being built, its format with
// numbered markers, the expressions of the markers and the events after which it changes.
class SkinText
{
public:
    explicit SkinText(const QString &text = QString());

    // Replaces the long form "$(keyword)" and the short form "$keyword".
    void replacePlaceholder(const QString &keyword, const QString &value, bool quoted);
    void replacePlaceholder(const QString &keyword, const QString &value, PlayerEvent event);
    // "%" in keyword and value stands for each digit 0 to 9.
    void replacePlaceholderWithParam(const QString &keyword, const QString &value);
    void replacePlaceholderWithParam(const QString &keyword, const QString &value, PlayerEvent event);
    void replaceVariablePlaceholder(SkinVariable *variable, const QString &value, JavaScriptSkin *generator);
    // Drops empty string concatenations at both ends of the evaluation.
    void cleanEvString();

    void addEvent(PlayerEvent event);

    QString sourceText;
    QString evaluation;
    QString format;
    QStringList arguments;
    QList<PlayerEvent> events;
    bool singleQuotes = false;
};

// Plain replacement of "$keyword" and "$(keyword)", without quoting or events.
void replacePlaceholder(QString &text, const QString &keyword, const QString &value);
// Position of marker n ("%" and n, not followed by a further digit), from index from; -1 if none.
qsizetype indexOfMarker(const QString &text, int n, qsizetype from = 0);
// Replaces every marker n by the text.
void replaceMarker(QString &text, int n, const QString &by);
