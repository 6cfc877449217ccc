#pragma once

#include "progress/zvprogress.h"

#include <QString>

// The progress of a batch run: no window, so each new label goes to standard error
// (the errors reach the user through the export's results), and SIGINT, SIGTERM or SIGHUP
// cancel the run and end a page template's runner at once.
class RundivoBatchProgress : public ZvProgress
{
public:
    RundivoBatchProgress();

    void setLabel(const QString &label) override;
    bool canceled() const override;

    // Routes SIGINT, SIGTERM and SIGHUP (those not ignored at the start) to a flag that every
    // batch progress reads, and ends the template runners.
    static void installSignalHandlers();

private:
    QString m_lastLabel;
};
