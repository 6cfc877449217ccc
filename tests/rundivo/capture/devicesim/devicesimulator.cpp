/*
 * Bytes from the pseudo-terminal go through take() to the subclass's handle(), which cuts frames
 * off the front and returns the answer to send. Frame records, outputs and the camera callback are
 * shared between the line's thread and the test's, so they are reached under m_mutex.
 */
#include "devicesimulator.h"

DeviceSimulator::DeviceSimulator()
    : peer(std::make_unique<PtyPeer>())
{
    // The clock has to run before the handler is set, since record() may read it from the line's
    // thread straight afterwards.
    m_clock.start();
    peer->setHandler([this](QByteArray &unhandled) { return take(unhandled); });
}

DeviceSimulator::~DeviceSimulator() { peer.reset(); }

QByteArray DeviceSimulator::take(QByteArray &unhandled)
{
    // A move is under way and the next bytes find the line dead.
    if (m_dropArmed) {
        unhandled.clear();
        peer->hangUp();
        return {};
    }
    // A silent device still handles its input, so frames are recorded and moves happen; just the
    // answer is dropped.
    const QByteArray answer = handle(unhandled);
    return silent ? QByteArray() : answer;
}

QList<DeviceSimulator::Frame> DeviceSimulator::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_frames;
}

QList<QByteArray> DeviceSimulator::frameBytes() const
{
    QList<QByteArray> out;
    for (const Frame &frame : frames())
        out << frame.bytes;
    return out;
}

int DeviceSimulator::output(int number) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outputs.value(number);
}

void DeviceSimulator::linkCamera(const std::function<void()> &shot)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shot = shot;
}

void DeviceSimulator::record(const QByteArray &frame)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_frames.append({ m_clock.elapsed(), frame });
}

bool DeviceSimulator::takeFrame(QByteArray &in, char end, QByteArray &frame)
{
    const qsizetype at = in.indexOf(end);
    if (at < 0)
        return false;
    // With "ab\rcd" and '\r' as the end, "ab\r" is recorded, frame becomes "ab" and "cd" stays in
    // the buffer.
    record(in.left(at + 1));
    frame = in.left(at);
    in.remove(0, at + 1);
    return true;
}

void DeviceSimulator::setOutput(int number, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_outputs[number] = value;
}

void DeviceSimulator::shoot()
{
    ++m_shots;
    std::function<void()> shot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The callback is copied out and called unlocked, so it may itself call frames() or
        // output() without a deadlock.
        shot = m_shot;
    }
    if (shot)
        shot();
}

void DeviceSimulator::moveStarted()
{
    if (dropMidMove)
        m_dropArmed = true;
}
