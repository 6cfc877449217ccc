#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>

class QTimer;
class ZvTurntableControl;

// A timer handed to a device script. Created stopped, interval 0, repeating; each assignment of
// the callback adds one more call per time-out, as scripts have always seen it.
class ZvScriptTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(bool singleShot READ singleShot WRITE setSingleShot)
    Q_PROPERTY(QJSValue ontimeout READ onTimeout WRITE setOnTimeout)
    Q_PROPERTY(QJSValue onTimeout READ onTimeout WRITE setOnTimeout)
public:
    explicit ZvScriptTimer(ZvTurntableControl *host);

    int interval() const;
    void setInterval(int ms);
    bool singleShot() const;
    void setSingleShot(bool single);
    QJSValue onTimeout() const { return callback; }
    void setOnTimeout(const QJSValue &function);
    bool isActive() const;

    QJSValue scriptValue;

public slots:
    void start();
    void start(int msec);
    void stop();

private:
    QTimer *timer;
    QJSValue callback;
    QPointer<ZvTurntableControl> m_host;
};
