#pragma once

#include "progress/zvasyncprogress.h"
#include "system/zvresult.h"

#include <QSharedPointer>

// One request of the cloud client. It ends once, with done(result): success, or the error text
// the user sees. The client connects its own handlers of an answer first, so they run before
// any caller's. The progress' finished(bool) comes right after done, for the generic progress
// dialogs that show any progress.
class ZvCloudRequest : public ZvAsyncProgress
{
    Q_OBJECT
public:
    ZvCloudRequest() = default;
    // Dropped unfinished: it fails, as every progress does.
    ~ZvCloudRequest() override;

    // Ends the request (later calls do nothing): done(result), then the progress'
    // finished(bool) with errorString set to the error.
    void finish(const ZvResult<> &result);
    // The same from the event loop: a request that ends before it is sent still ends after its
    // caller has connected to done.
    void finishLater(const ZvResult<> &result);
    // A request refused before it was sent (no client, an id unfit for an address): it ends as the
    // others do, once, with done(error) from the event loop.
    static QSharedPointer<ZvCloudRequest> refused(const QString &why);
    // The result once finished.
    const ZvResult<> &result() const { return m_result; }

signals:
    void done(const ZvResult<> &result);

private:
    ZvResult<> m_result;
    bool m_ended = false;
};

using ZvCloudRequestSPtr = QSharedPointer<ZvCloudRequest>;
