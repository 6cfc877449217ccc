#pragma once

#include "progress/zvprogress.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

// Progress of work that ends later (a network request). Announces changes and its
// end by signals and finishes exactly once; dropping it unfinished reports failure.
class ZvAsyncProgress : public ZvProgress
{
    Q_OBJECT
public:
    ZvAsyncProgress();
    ~ZvAsyncProgress() override;

    void setValue(int value) override;
    void setLabel(const QString &label) override;

    void emitFinished(bool success);
    // -1 in either argument keeps the current value or maximum.
    void emitProgress(int value, int maximum);

    QJsonDocument returnJson() const;
    QJsonDocument errorJson() const;

    // Read by followers; written only by emitFinished and the destructor.
    bool hasFinished = false;
    bool success = false;

    // Written by the code that runs the request before emitFinished.
    bool ignoreClientErrors = false; // the caller handles HTTP 4xx replies itself
    QByteArray errorData;
    QString errorString;
    QVariant returnValue;
    int httpStatus = 0;

signals:
    void progress(int value, int maximum);
    void labelChanged(const QString &label);
    void beforeFinished(bool success);
    void finished(bool success);

public slots:
    void disconnectAll();
    void disconnectAllDev();

private:
    bool m_disconnected = false;
    QPointer<ZvAsyncProgress> m_self;
};

typedef QSharedPointer<ZvAsyncProgress> ZvAsyncProgressSPtr;
