#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The warning boxes of the progress displays; shown modally through ZvModalSeam.
class ZvProgressErrorBox
{
public:
    static void showError(QWidget *parent, const QString &error);
    // One box for all collected errors, the texts in its details.
    static void showSummary(QWidget *parent, const QString &text, const QStringList &errors);
    // The summary of collected errors: "1 error occurred." or "N errors occurred.".
    static void showCollected(QWidget *parent, const QStringList &errors);
};
