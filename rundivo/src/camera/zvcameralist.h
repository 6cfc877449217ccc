#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class ZvCameraControl;

// The application's one list of cameras across all back-ends. It owns the cameras appended to
// it until they are removed; a camera deleted elsewhere leaves the list by itself. A camera
// hidden by the hiding rules stays in the list of all cameras.
class ZvCameraList : public QObject
{
    Q_OBJECT
public:
    explicit ZvCameraList(QObject *parent = nullptr);
    ~ZvCameraList() override;

    void append(ZvCameraControl *camera);
    // Hands the camera back: the caller deletes it or appends it again.
    void remove(ZvCameraControl *camera);
    // Takes the camera off the visible list only.
    void removeList(ZvCameraControl *camera);
    // The end of the list: every camera leaves it (one listUpdated, so that holders close what
    // they opened while the cameras still exist), then each is deleted. Afterwards refresh()
    // finds nothing, and a camera appended is deleted at once.
    void closeAll();
    bool isClosed() const { return m_closed; }

    QList<ZvCameraControl *> cameras() const { return m_visible; }
    QList<ZvCameraControl *> allCameras() const { return m_all; }

signals:
    void listUpdated();

public slots:
    void refresh();
    void emitListUpdated();

protected:
    enum class Update { Usb, Canon, Qt, Sony };
    // Runs one back-end's list update.
    virtual void runUpdate(Update update);

private:
    void forget(ZvCameraControl *camera);

    QList<ZvCameraControl *> m_all;
    QList<ZvCameraControl *> m_visible;
    // Owned cameras -> the connection that makes one deleted elsewhere leave the list.
    QHash<ZvCameraControl *, QMetaObject::Connection> m_owned;
    bool m_closed = false;
};

extern ZvCameraList cameraList;
