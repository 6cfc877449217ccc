#pragma once

#include "toolbox/package/skinwidget.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QThreadPool>

// Makes the toolbox's pictures on worker threads. Each picture has a key the
// caller chooses (one per tile and state); a newer request for a key replaces
// the older one. Results arrive on the queue's thread through queued calls:
// one for a key that was forgotten is dropped, and one made at a size that is
// no longer wanted is made again at the wanted size.
class ComponentPictureQueue : public QObject
{
    Q_OBJECT
public:
    enum Kind { IconState, FittedPreview, IconStrip };
    struct Request
    {
        Kind kind = IconState;
        QString file; // the state file of an icon state picture
        SkinIcon::IconFileType type = SkinIcon::IconPng;
        SkinIcon icon;      // the icon of a strip
        QImage source;      // the preview to fit
        QSize size;         // label size, or tile size for a fitted preview
        qreal ratio = 1;    // device pixel ratio
        bool shown = false; // the tile is on screen: made before the others
    };

    explicit ComponentPictureQueue(QObject *parent = nullptr);
    ~ComponentPictureQueue() override;

    void setThreadCount(int threads);
    void request(quint64 key, const Request &request);
    // Changes the size wanted for a pending key; the picture comes at this size.
    void resize(quint64 key, const QSize &size, qreal ratio);
    // The tile or record is gone: whatever comes for the key is dropped.
    void forget(quint64 key);
    int pending() const;
    // Makes one picture on the calling thread.
    static QImage make(const Request &request);

signals:
    void pictureReady(quint64 key, const QImage &image);

private:
    void start(quint64 key, const Request &request, quint64 serial);
    void deliver(quint64 key, quint64 serial, const QImage &image, const QSize &size, qreal ratio);

    QThreadPool m_pool;
    struct Wanted
    {
        Request request;
        quint64 serial = 0;
    };
    QHash<quint64, Wanted> m_wanted; // touched on the queue's thread only
    quint64 m_serial = 0;
};
