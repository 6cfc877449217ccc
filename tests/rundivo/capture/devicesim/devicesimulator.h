#pragma once

// What our turntable simulators on a pseudo-terminal share: the device model (position in
// steps, busy, outputs), a record of every frame the device took with its time, a camera output
// that a test can link to a camera, and the switches that make a device misbehave.

#include "support/ptypeer.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class DeviceSimulator
{
public:
    struct Frame
    {
        qint64 ms; // since the line opened
        QByteArray bytes;
    };

    DeviceSimulator();
    virtual ~DeviceSimulator();

    QString path() const { return peer->path(); }
    bool isValid() const { return peer->isValid(); }

    // Everything the device received, and what it took as frames.
    QByteArray received() const { return peer->received(); }
    QList<Frame> frames() const;
    QList<QByteArray> frameBytes() const;

    // The device model.
    int position() const { return m_position; }
    void setPosition(int steps) { m_position = steps; }
    bool isBusy() const { return m_busy; }
    int output(int number) const;
    int shots() const { return m_shots; }

    // Called on the line's thread whenever the device fires its camera output.
    void linkCamera(const std::function<void()> &shot);

    // Switches.
    std::atomic<bool> silent{ false };                 // takes frames, answers nothing
    std::atomic<bool> busy{ false };                   // reports itself busy
    std::atomic<bool> wrongAddress{ false };           // answers from another address or station
    std::atomic<bool> garbled{ false };                // a wrong checksum or echo
    std::atomic<bool> stopsShort{ false };             // moves end before their target
    std::atomic<bool> neverEnds{ false };              // moves never end
    std::atomic<bool> dropMidMove{ false };            // the line goes dead once a move has started
    void setSlow(int ms) { peer->setAnswerDelay(ms); } // every answer this late

    std::unique_ptr<PtyPeer> peer;

protected:
    // Takes every complete frame off the front of unhandled and returns the answers. Runs on the
    // line's thread.
    virtual QByteArray handle(QByteArray &unhandled) = 0;

    // Subclasses stop the line in their destructor, before their own members go.
    void stop() { peer.reset(); }

    void record(const QByteArray &frame);
    // Takes the first frame that ends in end off the front of in, records it whole and gives it
    // without its end; false while no frame is complete.
    bool takeFrame(QByteArray &in, char end, QByteArray &frame);
    void setOutput(int number, int value);
    void shoot();
    void moveStarted();
    void setBusyState(bool on) { m_busy = on; }

    std::atomic<int> m_position{ 0 };

private:
    QByteArray take(QByteArray &unhandled);

    mutable std::mutex m_mutex;
    QList<Frame> m_frames;
    QMap<int, int> m_outputs;
    std::function<void()> m_shot;
    std::atomic<bool> m_busy{ false };
    std::atomic<int> m_shots{ 0 };
    std::atomic<bool> m_dropArmed{ false };
    QElapsedTimer m_clock;
};
