#include "cloud/zvcloudrequest.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

ZvCloudRequest::~ZvCloudRequest()
{
    if (!m_ended)
        finish(ZvError(QCoreApplication::translate("ZvCloudRequest", "The request was dropped before it ended.")));
}

void ZvCloudRequest::finish(const ZvResult<> &result)
{
    if (m_ended || hasFinished)
        return;
    m_ended = true;
    m_result = result;
    errorString = result.error();
    // A copy: a handler may drop the last reference to the request.
    const ZvResult<> ended = m_result;
    const QPointer<ZvCloudRequest> alive(this);
    emit done(ended);
    if (alive)
        emitFinished(ended.ok());
}

QSharedPointer<ZvCloudRequest> ZvCloudRequest::refused(const QString &why)
{
    QSharedPointer<ZvCloudRequest> request(new ZvCloudRequest);
    // Held until it ends: a caller may keep only its connections to done.
    QTimer::singleShot(0, [request, why] { request->finish(ZvError(why)); });
    return request;
}

void ZvCloudRequest::finishLater(const ZvResult<> &result)
{
    QTimer::singleShot(0, this, [this, result] { finish(result); });
}
