#pragma once

#include "progress/zvprogress.h"

#include <QString>

// The progress of a batch run: no window, so each new label goes to standard error
// (the errors reach the user through the export's results), and SIGINT or SIGTERM cancel
// the run.
class RundivoBatchProgress : public ZvProgress
{
public:
    RundivoBatchProgress();

    void setLabel(const QString &label) override;
    bool canceled() const override;

    // Routes SIGINT and SIGTERM to a flag that every batch progress reads.
    static void installSignalHandlers();

private:
    QString m_lastLabel;
};
