#pragma once

#include <QObject>
#include <QString>

// The padding functions of file-name patterns: fill/lfill and rfill.
class ZvJsHelperFunctions : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Pads s on the left with p (a blank when empty) until it has at least l characters.
    Q_INVOKABLE QString scriptLFill(QString s, int l = 0, QString p = QStringLiteral(" "));
    Q_INVOKABLE QString scriptRFill(QString s, int l = 0, QString p = QStringLiteral(" "));
};
