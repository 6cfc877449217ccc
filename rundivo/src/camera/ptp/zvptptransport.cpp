#include "camera/ptp/zvptptransport.h"

#include "camera/ptp/zvptpcontainers.h"
#include "camera/ptp/zvptplog.h"
#include "system/zvtsan.h"

#include <QDeadlineTimer>
#include <QDebug>

namespace {

// Pipe calls wait in short slices, so a stop or a disconnect is seen within one slice.
constexpr int SliceMs = 100;
constexpr int FirstReadSize = 64 * 1024;
constexpr int ReadSize = 1024 * 1024;
// A data phase up to this size gets its room when its header comes; only address space is
// taken until the bytes arrive.
constexpr qint64 TrustedReserve = qint64(64) << 20;
// Data phases from this size on leave their memory to the next one.
constexpr qsizetype SpareFrom = 1024 * 1024;
// A device that sends nothing but stray containers ends the transaction after this many.
constexpr int MaxDiscarded = 1000;
// The control requests of a cancel, and the pause between two status requests.
constexpr int ControlTimeoutMs = 1000;
constexpr int StatusPollMs = 20;
constexpr quint16 DeviceReady = 0x2001;

} // namespace

ZvPtpTransport::ZvPtpTransport(std::shared_ptr<ZvPtpPipe> pipe, QObject *parent)
    : QObject(parent)
    , m_pipe(std::move(pipe))
{
    // zv-thread: It blocks in the pipe's bulk reads for as long as the camera is open.
    m_bulkThread = std::thread([this] { bulkLoop(); });
    // zv-thread: It blocks in the pipe's event reads for as long as the camera is open.
    m_eventThread = std::thread([this] { eventLoop(); });
}

ZvPtpTransport::~ZvPtpTransport() { stop(); }

quint32 ZvPtpTransport::nextTransactionID(quint32 current)
{
    const quint32 next = current + 1;
    return (next == 0 || next == 0xFFFFFFFFu) ? 1 : next;
}

void ZvPtpTransport::submit(const std::shared_ptr<ZvPtpTransaction> &transaction)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(transaction);
    }
    m_wake.notify_one();
}

void ZvPtpTransport::submitFirst(const std::shared_ptr<ZvPtpTransaction> &transaction)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_front(transaction);
    }
    m_wake.notify_one();
}

void ZvPtpTransport::stop()
{
    {
        // Under the lock, or the worker may test the flag just before and then sleep for good.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_bulkThread.joinable())
        m_bulkThread.join();
    if (m_eventThread.joinable())
        m_eventThread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto &t : m_queue)
        t->outcome = ZvPtpTransaction::Outcome::Cancelled;
    m_queue.clear();
}

void ZvPtpTransport::bulkLoop()
{
    for (;;) {
        std::shared_ptr<ZvPtpTransaction> t;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            t = m_queue.front();
            m_queue.pop_front();
        }
        if (m_disconnected)
            t->outcome = ZvPtpTransaction::Outcome::NoDevice;
        else
            run(*t);
        if (t->outcome == ZvPtpTransaction::Outcome::Cancelled)
            return;
        finish(t);
        if (t->outcome == ZvPtpTransaction::Outcome::NoDevice)
            markDisconnected();
    }
}

void ZvPtpTransport::eventLoop()
{
    char buffer[64];
    while (!m_stopping && !m_disconnected) {
        int received = 0;
        const ZvPtpPipe::Status status = m_pipe->interruptIn(buffer, int(sizeof buffer), &received, SliceMs);
        if (status == ZvPtpPipe::Status::Ok && received > 0) {
            const auto event = PTPEvent::fromData(QByteArray(buffer, received));
            if (!event) {
                qCDebug(zvPtpLog) << "PTP: discarded an event container of" << received << "bytes";
                continue;
            }
            const quint16 code = event->eventCode();
            const quint32 param = event->parameter1();
            zvTsanQueuedCall(this, [this, code, param] { emit ptpEvent(code, param); });
        } else if (status == ZvPtpPipe::Status::NoDevice) {
            markDisconnected();
        } else if (status == ZvPtpPipe::Status::Failed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(SliceMs));
        }
    }
}

void ZvPtpTransport::cancel(quint32 transactionID)
{
    m_inDataPhase = false;
    qCDebug(zvPtpLog) << "PTP: cancelling transaction" << transactionID << "after a failed data phase";
    ZvPtpPipe::Status status = m_pipe->cancelTransaction(transactionID, ControlTimeoutMs);
    if (status == ZvPtpPipe::Status::NoDevice) {
        markDisconnected();
        return;
    }
    if (status != ZvPtpPipe::Status::Ok) {
        qCDebug(zvPtpLog) << "PTP: the device refused the cancel request";
        return;
    }
    const QDeadlineTimer deadline(m_timeoutMs);
    for (;;) {
        quint16 code = 0;
        status = m_pipe->deviceStatus(&code, ControlTimeoutMs);
        if (status == ZvPtpPipe::Status::NoDevice) {
            markDisconnected();
            return;
        }
        if (status == ZvPtpPipe::Status::Ok && code == DeviceReady)
            break;
        if (m_stopping || deadline.hasExpired()) {
            qCDebug(zvPtpLog) << "PTP: the device is not ready after a cancel";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(StatusPollMs));
    }
    // What the device had sent before it saw the cancel is read and dropped.
    const int packet = qMax(1, m_pipe->maxPacketSize());
    const int size = qMax(packet, FirstReadSize / packet * packet);
    if (m_head.size() < size)
        m_head.resize(size);
    for (int i = 0; i < MaxDiscarded; ++i) {
        int received = 0;
        if (m_pipe->bulkIn(m_head.data(), size, &received, StatusPollMs) != ZvPtpPipe::Status::Ok || received == 0)
            break;
    }
}

void ZvPtpTransport::finish(const std::shared_ptr<ZvPtpTransaction> &t)
{
    zvTsanQueuedCall(this, [t] {
        if (t->onDone)
            t->onDone();
    });
}

void ZvPtpTransport::markDisconnected()
{
    if (m_disconnected.exchange(true))
        return;
    m_wake.notify_all();
    zvTsanQueuedCall(this, [this] { emit disconnected(); });
}

ZvPtpPipe::Status ZvPtpTransport::send(const QByteArray &container)
{
    const int packet = qMax(1, m_pipe->maxPacketSize());
    const int chunk = qMax(packet, ReadSize / packet * packet);
    for (qsizetype offset = 0; offset < container.size(); offset += chunk) {
        const int size = int(qMin<qsizetype>(chunk, container.size() - offset));
        const ZvPtpPipe::Status status = m_pipe->bulkOut(container.constData() + offset, size, m_timeoutMs);
        if (status != ZvPtpPipe::Status::Ok)
            return status;
    }
    // A phase that ends on a packet boundary is closed by a zero-length packet.
    if (container.size() % packet == 0)
        return m_pipe->bulkOut(nullptr, 0, m_timeoutMs);
    return ZvPtpPipe::Status::Ok;
}

ZvPtpPipe::Status ZvPtpTransport::readSome(char *buffer, int maxSize, int *received)
{
    *received = 0;
    const QDeadlineTimer deadline(m_timeoutMs);
    for (;;) {
        if (m_stopping)
            return ZvPtpPipe::Status::Failed;
        if (m_disconnected)
            return ZvPtpPipe::Status::NoDevice;
        const int slice = int(qBound(qint64(1), deadline.remainingTime(), qint64(SliceMs)));
        const ZvPtpPipe::Status status = m_pipe->bulkIn(buffer, maxSize, received, slice);
        if (status != ZvPtpPipe::Status::Timeout)
            return status;
        // Part of a transfer came before the slice ended: the caller goes on reading.
        if (*received > 0)
            return ZvPtpPipe::Status::Ok;
        if (deadline.hasExpired())
            return ZvPtpPipe::Status::Timeout;
    }
}

ZvPtpPipe::Status ZvPtpTransport::readContainer(QByteArray &container, QByteArray &payload, bool &tooLarge)
{
    container.clear();
    payload = QByteArray();
    tooLarge = false;
    const int packet = qMax(1, m_pipe->maxPacketSize());
    const int first = qMax(packet, FirstReadSize / packet * packet);

    // The first transfer: all of a response or an event, or the start of a data phase.
    qsizetype got = 0;
    bool ended = false;
    for (;;) {
        if (m_head.size() < got + first)
            m_head.resize(got + first);
        int received = 0;
        const ZvPtpPipe::Status status = readSome(m_head.data() + got, first, &received);
        got += received;
        if (status != ZvPtpPipe::Status::Ok)
            return status;
        ended = received < first;
        // A zero-length packet left from the former phase.
        if (got == 0 && ended)
            continue;
        if (ended || got >= PtpContainer::HeaderSize)
            break;
    }
    const auto header = PtpContainer::readHeader(m_head.constData(), got);
    if (!header || header->type != PtpContainer::Data) {
        // Only a data phase is long; anything else that does not end is not a container.
        if (!ended) {
            tooLarge = true;
            return ZvPtpPipe::Status::Ok;
        }
        container = m_head.left(got);
        return ZvPtpPipe::Status::Ok;
    }

    const qint64 declared = header->length;
    if (declared - PtpContainer::HeaderSize > m_dataLimit) {
        m_inDataPhase = true;
        tooLarge = true;
        return ZvPtpPipe::Status::Ok;
    }
    container = m_head.left(PtpContainer::HeaderSize);
    m_inDataPhase = true;
    // Room for the declared payload at once, so it is never copied while it grows; a length past
    // the trusted size grows with the bytes that come. The slack takes a last whole packet.
    const qint64 expected = qMax<qint64>(0, declared - PtpContainer::HeaderSize);
    const qsizetype room = qsizetype(qMin(expected, TrustedReserve) + packet);
    if (m_spare.isDetached() && m_spare.capacity() >= room) {
        payload = std::move(m_spare);
        payload.resize(0);
    } else {
        payload.reserve(room);
    }
    m_spare = QByteArray();
    payload.append(m_head.constData() + PtpContainer::HeaderSize, got - PtpContainer::HeaderSize);
    qint64 total = got;
    while (!ended && total < declared) {
        // Whole packets, no more than the rest of the phase needs.
        const qint64 rest = (declared - total + packet - 1) / packet * packet;
        const int chunk = int(qMin<qint64>(qMax(packet, ReadSize / packet * packet), qMax<qint64>(rest, packet)));
        const qsizetype old = payload.size();
        if (payload.capacity() < old + chunk)
            payload.reserve(qMax<qsizetype>(old + chunk, payload.capacity() * 2));
        payload.resize(old + chunk);
        int received = 0;
        const ZvPtpPipe::Status status = readSome(payload.data() + old, chunk, &received);
        payload.resize(old + received);
        if (status != ZvPtpPipe::Status::Ok)
            return status;
        total += received;
        ended = received < chunk;
        if (total - PtpContainer::HeaderSize > m_dataLimit) {
            tooLarge = true;
            return ZvPtpPipe::Status::Ok;
        }
    }
    m_inDataPhase = false;
    return ZvPtpPipe::Status::Ok;
}

void ZvPtpTransport::run(ZvPtpTransaction &t)
{
    using Outcome = ZvPtpTransaction::Outcome;
    const auto fail = [&t](ZvPtpPipe::Status status) {
        t.responseCode = 0;
        t.replyParams.clear();
        t.replyData.clear();
        switch (status) {
        case ZvPtpPipe::Status::Timeout: t.outcome = Outcome::Timeout; break;
        case ZvPtpPipe::Status::NoDevice: t.outcome = Outcome::NoDevice; break;
        default: t.outcome = Outcome::Failed; break;
        }
    };

    PTPOperationRequest request;
    request.setOperationCode(t.code);
    if (t.code == OpenSessionCode) {
        t.transactionID = 0;
        t.params = { SessionID };
        m_nextTransactionID = 1;
    } else {
        t.transactionID = m_nextTransactionID;
        m_nextTransactionID = nextTransactionID(m_nextTransactionID);
    }
    request.setTransactionID(t.transactionID);
    request.setNumberOfParameters(quint16(qMin<qsizetype>(t.params.size(), 5)));
    for (int i = 0; i < request.numberOfParameters(); ++i)
        request.setParameter(i, t.params.at(i));

    m_inDataPhase = false;
    ZvPtpPipe::Status status = send(request.commandBuffer());
    if (status == ZvPtpPipe::Status::Ok && !t.dataOut.isEmpty()) {
        m_inDataPhase = true;
        status = send(PTPDataContainer::buffer(t.code, t.transactionID, t.dataOut));
        if (status == ZvPtpPipe::Status::Ok)
            m_inDataPhase = false;
    }
    if (status != ZvPtpPipe::Status::Ok) {
        if (m_inDataPhase && status != ZvPtpPipe::Status::NoDevice && !m_stopping)
            cancel(t.transactionID);
        fail(status);
        return;
    }

    for (int discarded = 0; discarded < MaxDiscarded; ++discarded) {
        QByteArray container;
        QByteArray payload;
        bool tooLarge = false;
        status = readContainer(container, payload, tooLarge);
        if (m_stopping) {
            t.outcome = Outcome::Cancelled;
            return;
        }
        if (status != ZvPtpPipe::Status::Ok) {
            if (m_inDataPhase && status != ZvPtpPipe::Status::NoDevice)
                cancel(t.transactionID);
            fail(status);
            return;
        }
        if (tooLarge) {
            qCDebug(zvPtpLog) << "PTP: a data phase over the limit for operation" << Qt::hex << t.code;
            if (m_inDataPhase)
                cancel(t.transactionID);
            fail(ZvPtpPipe::Status::Failed);
            return;
        }
        const auto header = PtpContainer::readHeader(container.constData(), container.size());
        if (!header || header->transactionID != t.transactionID)
            continue;
        if (header->type == PtpContainer::Data) {
            if (header->length < quint32(PtpContainer::HeaderSize)) {
                fail(ZvPtpPipe::Status::Failed);
                return;
            }
            // Cut short: the device ended the phase before its declared length.
            const qint64 expected = qint64(header->length) - PtpContainer::HeaderSize;
            if (payload.size() < expected) {
                cancel(t.transactionID);
                fail(ZvPtpPipe::Status::Failed);
                return;
            }
            payload.truncate(qsizetype(expected));
            t.replyData = std::move(payload);
            if (t.replyData.size() >= SpareFrom)
                m_spare = t.replyData;
            continue;
        }
        if (header->type != PtpContainer::Response)
            continue;
        const auto response = PTPOperationResponse::fromData(container);
        if (!response) {
            fail(ZvPtpPipe::Status::Failed);
            return;
        }
        t.responseCode = response->responseCode();
        t.replyParams.clear();
        for (int i = 0; i < response->numberOfParameters(); ++i)
            t.replyParams << response->parameter(i);
        t.outcome = Outcome::Done;
        return;
    }
    fail(ZvPtpPipe::Status::Failed);
}
