#include "viewer/three/zvthreecallback.h"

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
    qDebug() << s;
    return QStringLiteral("YEAH: ") + s;
}
