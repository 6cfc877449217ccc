/*
 * Turns changes of value and label into signals and reports the end of the work once. Setters
 * store the new state before they emit, so a directly connected receiver reads current values.
 * emitFinished and the destructor share hasFinished as the guard against a second end.
 */
#include "progress/zvasyncprogress.h"

#include "system/zvcommonlog.h"
#include "system/zvsystemtools.h"

#include <QDebug>
#include <QMetaType>

namespace {
// The name lets invokable methods and queued connections carry the shared pointer.
const int asyncProgressSPtrType = qRegisterMetaType<ZvAsyncProgressSPtr>("ZvAsyncProgressSPtr");
} // namespace

ZvAsyncProgress::ZvAsyncProgress()
    : m_self(this)
{
    Q_UNUSED(asyncProgressSPtrType);
}

ZvAsyncProgress::~ZvAsyncProgress()
{
    // By now the parts of a derived class are gone, so receivers may use the sender only as a
    // ZvAsyncProgress.
    if (!hasFinished) {
        qCDebug(zvCommonLog, "NO FINISHED SUBMITTED!!!!");
        success = false;
        emit beforeFinished(false);
        hasFinished = true;
        emit finished(false);
    }
}

void ZvAsyncProgress::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    zvCoffeinShot();
    emit progress(value, maximum());
}

void ZvAsyncProgress::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged(label);
}

void ZvAsyncProgress::emitFinished(bool succeeded)
{
    if (hasFinished)
        return;
    success = succeeded;
    emit beforeFinished(succeeded);
    // Set between the two signals: direct receivers of beforeFinished still see false, those of
    // finished see true. success is valid in both.
    hasFinished = true;
    emit finished(succeeded);
}

void ZvAsyncProgress::emitProgress(int value, int maximum)
{
    // A changed value is announced here with the old maximum and again below with the new one.
    // Going from 0 of 10 to 5 of 20 emits (5, 10), then (5, 20).
    if (value != -1)
        setValue(value);
    else
        value = this->value();
    if (maximum != -1)
        setMaximum(maximum);
    else
        maximum = this->maximum();
    emit progress(value, maximum);
}

// Data that is not valid JSON yields a null document.
QJsonDocument ZvAsyncProgress::returnJson() const { return QJsonDocument::fromJson(returnValue.toByteArray()); }

QJsonDocument ZvAsyncProgress::errorJson() const { return QJsonDocument::fromJson(errorData); }

void ZvAsyncProgress::disconnectAll() {}

void ZvAsyncProgress::disconnectAllDev()
{
    if (!m_self || m_disconnected)
        return;
    // Only the first call cuts the connections; one made afterwards stays.
    m_disconnected = true;
    disconnect(this, nullptr, nullptr, nullptr);
}
