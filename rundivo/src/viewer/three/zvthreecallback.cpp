#include "viewer/three/zvthreecallback.h"

#include "viewer/three/zvviewerthreelog.h"

#include <QDebug>

ZvThreeCallback::ZvThreeCallback(QObject *parent)
    : QObject(parent)
{
}

void ZvThreeCallback::setModelUrl(const QString &url)
{
    if (url == m_modelUrl)
        return;
    m_modelUrl = url;
    emit modelChanged();
}

void ZvThreeCallback::setTransform(const QVariantMap &transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    emit transformChanged();
}

QString ZvThreeCallback::uhhh(const QString &s)
{
    qCDebug(zvViewerThreeLog) << s;
    return QStringLiteral("YEAH: ") + s;
}
