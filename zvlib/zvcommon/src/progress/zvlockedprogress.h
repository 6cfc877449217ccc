#pragma once

#include "progress/zvprogress.h"

#include <QMutex>

// A progress that a worker thread reports to while another thread reads, copies or cancels it:
// every call holds the object's lock.
class ZvLockedProgress : public ZvProgress
{
    Q_OBJECT
public:
    int maximum() const override;
    void setMaximum(int maximum) override;
    QString label() const override;
    void setLabel(const QString &label) override;
    QString header() const override;
    void setHeader(const QString &header) override;
    bool canceled() const override;
    void setProcessEvents(bool processEvents) override;
    bool processEvents() const override;
    void setCanceled(bool canceled) override;
    int value() const override;
    void setValue(int value) override;
    int offset() const override;
    void setOffset(int offset) override;
    int factor() const override;
    void setFactor(int factor) override;
    void step() override;
    void start() override;
    void stop() override;
    bool isVisible() const override;
    void reportError(const QString &error) override;
    QString lastError() const override;

private:
    mutable QMutex m_mutex;
};
