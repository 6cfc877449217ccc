#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The object the 3D model page reaches over the web channel as "callback". Besides the
// page's echo it carries the model's address and the project's 3D placement, and tells
// the page when they change.
class ZvThreeCallback : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString modelUrl READ modelUrl NOTIFY modelChanged)
    Q_PROPERTY(QVariantMap transform READ transform NOTIFY transformChanged)
public:
    explicit ZvThreeCallback(QObject *parent = nullptr);

    QString modelUrl() const { return m_modelUrl; }
    void setModelUrl(const QString &url);
    // Keys "scale", "translation" and "rotation" (rotation in degrees about x, y, z).
    QVariantMap transform() const { return m_transform; }
    void setTransform(const QVariantMap &transform);

public slots:
    QString uhhh(const QString &s = QString());

signals:
    void modelChanged();
    void transformChanged();

private:
    QString m_modelUrl;
    QVariantMap m_transform;
};
