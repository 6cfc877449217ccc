#pragma once

#include <QList>
#include <QObject>

class ZvCameraControl;

// The application's one list of cameras across all back-ends. It does not own the cameras.
// A camera hidden by the hiding rules stays in the list of all cameras.
class ZvCameraList : public QObject
{
    Q_OBJECT
public:
    explicit ZvCameraList(QObject *parent = nullptr);
    ~ZvCameraList() override;

    void append(ZvCameraControl *camera);
    void remove(ZvCameraControl *camera);
    // Takes the camera off the visible list only.
    void removeList(ZvCameraControl *camera);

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
    QList<ZvCameraControl *> m_all;
    QList<ZvCameraControl *> m_visible;
};

extern ZvCameraList cameraList;
