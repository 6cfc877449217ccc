/*
 * Holds the plain state of a progress and turns it into an overall completed fraction. There is no
 * locking and no signalling here; derived classes add these by overriding the accessors. For that
 * reason step, copyStatus and completed go through the accessors and not straight to the fields.
 */
#include "progress/zvprogress.h"

#include "system/zvcommonlog.h"
#include "system/zvsystemtools.h"

#include <QDebug>

#include <algorithm>

ZvProgress::ZvProgress() = default;
ZvProgress::~ZvProgress() = default;

int ZvProgress::maximum() const { return m_maximum; }
void ZvProgress::setMaximum(int maximum) { m_maximum = maximum; }
QString ZvProgress::label() const { return m_label; }
void ZvProgress::setLabel(const QString &label) { m_label = label; }
QString ZvProgress::header() const { return m_header; }
void ZvProgress::setHeader(const QString &header) { m_header = header; }
bool ZvProgress::canceled() const { return m_canceled; }
void ZvProgress::setProcessEvents(bool processEvents) { m_processEvents = processEvents; }
bool ZvProgress::processEvents() const { return m_processEvents; }
void ZvProgress::setCanceled(bool canceled) { m_canceled = canceled; }
int ZvProgress::value() const { return m_value; }

void ZvProgress::setValue(int value)
{
    m_value = value;
    zvCoffeinShot();
}

int ZvProgress::offset() const { return m_offset; }
void ZvProgress::setOffset(int offset) { m_offset = offset; }
int ZvProgress::factor() const { return m_factor; }
// Kept at 1 or more because completed divides by it; setFactor(0) stores 1.
void ZvProgress::setFactor(int factor) { m_factor = std::max(factor, 1); }
void ZvProgress::step() { setValue(value() + 1); }
// Only the visible flag changes: value, cancel flag and last error stay from an earlier run.
void ZvProgress::start() { m_visible = true; }
void ZvProgress::stop() { m_visible = false; }
bool ZvProgress::isVisible() const { return m_visible; }

void ZvProgress::reportError(const QString &error)
{
    qCDebug(zvCommonLog).noquote() << error;
    // Only the newest error is kept, and reporting one does not cancel the progress.
    m_lastError = error;
}

QString ZvProgress::lastError() const { return m_lastError; }

void ZvProgress::copyStatus(QSharedPointer<ZvProgress> other)
{
    if (!other)
        return;
    // Only differences are passed on, so overridden setters do not run for nothing. The maximum
    // goes first so that a signal sent by setValue already carries it. Header, visibility, cancel
    // flag and last error are not copied.
    if (maximum() != other->maximum())
        setMaximum(other->maximum());
    if (value() != other->value())
        setValue(other->value());
    if (label() != other->label())
        setLabel(other->label());
    if (factor() != other->factor())
        setFactor(other->factor());
    if (offset() != other->offset())
        setOffset(other->offset());
}

double ZvProgress::completed() const
{
    // Each pass fills one of factor equal shares: value 50 of 100 with offset 1 and factor 4 gives
    // (0.5 + 1) / 4 = 0.375. A maximum of 0 counts as 1, and the result is not capped at 1.
    const double passFraction = double(value()) / double(std::max(maximum(), 1));
    return (passFraction + offset()) / factor();
}

// The base has no sub-progress and returns a null pointer, which callers must expect.
QSharedPointer<ZvProgress> ZvProgress::getSubProgress() { return {}; }
void ZvProgress::closeAllSubProgress() {}
