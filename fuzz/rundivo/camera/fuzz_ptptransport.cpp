// Runs PTP transactions over a pipe whose device side is the fuzzer's bytes: bulk-in transfers
// cut into reads the way USB cuts them, stalls, failed sends and interrupt-pipe events. Every
// transaction must end, in order, and one that failed must carry nothing.
//
// Input: one byte of settings, then records of a tag byte and a 16-bit little-endian length:
//   0 starts a bulk-in transfer with the next length bytes; 1 adds length * 64 zero bytes to it;
//   2 adds the next length bytes to it; 3 is a bulk-in read that times out empty;
//   4 is an interrupt-in transfer of the next length bytes.
// After the last record the device is gone.
#include "camera/ptp/zvptptransport.h"
#include "fuzzmaxlen.h"
#include "ptpfuzzcamera.h"

#include <QDeadlineTimer>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

struct Transfer
{
    QByteArray bytes;
    qsizetype taken = 0;
    bool stall = false;
};

class FuzzPipe : public ZvPtpPipe
{
public:
    int packet = 512;
    int failSend = -1; // the bulk-out call that fails, counted from 0

    int maxPacketSize() const override { return packet; }

    Status bulkOut(const char *, int, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sends++ == failSend ? Status::Failed : Status::Ok;
    }

    Status bulkIn(char *buffer, int maxSize, int *received, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        *received = 0;
        if (m_bulk.empty())
            return Status::NoDevice;
        Transfer &t = m_bulk.front();
        if (t.stall) {
            m_bulk.pop_front();
            return Status::Timeout;
        }
        const qsizetype n = qMin<qsizetype>(maxSize, t.bytes.size() - t.taken);
        std::memcpy(buffer, t.bytes.constData() + t.taken, size_t(n));
        t.taken += n;
        *received = int(n);
        // A read that comes short ends the transfer; one that fills the buffer leaves the rest,
        // or the zero-length packet that closes a transfer on a packet boundary.
        if (n < maxSize)
            m_bulk.pop_front();
        return Status::Ok;
    }

    Status interruptIn(char *buffer, int maxSize, int *received, int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        *received = 0;
        if (m_events.empty() && !m_closed)
            m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs));
        if (m_events.empty())
            return Status::Timeout;
        const QByteArray event = m_events.front();
        m_events.pop_front();
        const int n = int(qMin<qsizetype>(maxSize, event.size()));
        std::memcpy(buffer, event.constData(), size_t(n));
        *received = n;
        return Status::Ok;
    }

    Status cancelTransaction(quint32, int) override { return Status::Ok; }
    Status deviceStatus(quint16 *code, int) override
    {
        *code = 0x2001;
        return Status::Ok;
    }

    void add(quint8 tag, const QByteArray &bytes, int length)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        switch (tag % 5) {
        case 0: m_bulk.push_back({ bytes, 0, false }); break;
        case 1:
        case 2:
            if (m_bulk.empty() || m_bulk.back().stall)
                m_bulk.push_back({});
            m_bulk.back().bytes += tag % 5 == 1 ? QByteArray(length * 64, '\0') : bytes;
            break;
        case 3: m_bulk.push_back({ {}, 0, true }); break;
        default: m_events.push_back(bytes); break;
        }
        m_wake.notify_all();
    }

    void close()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Transfer> m_bulk;
    std::deque<QByteArray> m_events;
    int m_sends = 0;
    bool m_closed = false;
};

} // namespace

ZV_FUZZ_MAX_LEN(4096)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ptpFuzzInit();
    if (size < 1)
        return 0;
    const quint8 settings = data[0];
    auto pipe = std::make_shared<FuzzPipe>();
    static const int packets[] = { 512, 64, 16, 1 };
    pipe->packet = packets[settings & 3];
    if (settings & 0x10)
        pipe->failSend = 1;
    for (size_t pos = 1; pos + 3 <= size;) {
        const quint8 tag = data[pos];
        const int length = data[pos + 1] | (data[pos + 2] << 8);
        pos += 3;
        const size_t taken = tag % 5 == 1 || tag % 5 == 3 ? 0 : qMin<size_t>(size_t(length), size - pos);
        pipe->add(tag, QByteArray(reinterpret_cast<const char *>(data + pos), qsizetype(taken)), length);
        pos += taken;
    }

    const qint64 limit = (settings & 0x20) ? 300 : qint64(1) << 30;
    QList<int> ended;
    QList<std::shared_ptr<ZvPtpTransaction>> sent;
    {
        ZvPtpTransport transport(pipe);
        transport.setTimeout(1000);
        transport.setDataLimit(limit);
        const auto submit = [&](quint16 code, const QList<quint32> &params, const QByteArray &out) {
            auto t = std::make_shared<ZvPtpTransaction>();
            t->code = code;
            t->params = params;
            t->dataOut = out;
            const int index = int(sent.size());
            t->onDone = [&ended, index] { ended << index; };
            sent << t;
            transport.submit(t);
        };
        switch ((settings >> 2) & 3) {
        case 0: submit(0x1001, {}, {}); break;
        case 1:
            submit(0x1002, {}, {});
            submit(0x1009, { 0x10001 }, {});
            break;
        case 2: submit(0x100D, {}, QByteArray(int(settings) * 8 + 1, 'x')); break;
        default:
            submit(0x1001, {}, {});
            submit(0x1014, { 0x5007, 1, 2, 3, 4, 5 }, {});
            submit(0x1016, { 0x5007 }, QByteArray(2, '\1'));
            break;
        }
        const QDeadlineTimer deadline(20000);
        while (ended.size() < sent.size()) {
            if (deadline.hasExpired())
                abort(); // a transaction that never ends
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        pipe->close();
    }

    for (int i = 0; i < sent.size(); ++i) {
        const ZvPtpTransaction &t = *sent.at(i);
        if (ended.at(i) != i || t.replyData.size() > limit)
            abort();
        if (t.outcome != ZvPtpTransaction::Outcome::Done && (t.responseCode != 0 || !t.replyData.isEmpty()))
            abort();
        if (t.outcome == ZvPtpTransaction::Outcome::Pending || t.replyParams.size() > 5)
            abort();
    }
    return 0;
}
