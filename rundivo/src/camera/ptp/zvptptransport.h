#pragma once

#include "camera/ptp/zvptppipe.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// One PTP transaction: what goes to the camera and, once done, what came back.
struct ZvPtpTransaction
{
    enum class Outcome { Pending, Done, Timeout, NoDevice, Failed, Cancelled };

    quint16 code = 0;
    QList<quint32> params;
    // The data-out phase; empty for none.
    QByteArray dataOut;

    Outcome outcome = Outcome::Pending;
    quint32 transactionID = 0;
    // 0 unless a valid response came.
    quint16 responseCode = 0;
    QList<quint32> replyParams;
    QByteArray replyData;

    // Runs on the transport's thread once the transaction ended, in the order of submission.
    std::function<void()> onDone;
};

// The framing of PTP over USB on a worker thread per camera. Transactions run one at a time in
// the order they were submitted: the command, an optional data-out phase, an optional data-in
// phase, the response. A second thread reads events from the interrupt pipe. Results and events
// reach the thread that owns this object through queued calls.
class ZvPtpTransport : public QObject
{
    Q_OBJECT
public:
    static constexpr quint32 SessionID = 1;
    static constexpr quint16 OpenSessionCode = 0x1002;

    explicit ZvPtpTransport(std::shared_ptr<ZvPtpPipe> pipe, QObject *parent = nullptr);
    ~ZvPtpTransport() override;

    void submit(const std::shared_ptr<ZvPtpTransaction> &transaction);
    // Ahead of everything queued; the exchange running now still ends first.
    void submitFirst(const std::shared_ptr<ZvPtpTransaction> &transaction);
    // Stops both threads; queued transactions end as cancelled. Called by the destructor.
    void stop();
    bool isDisconnected() const { return m_disconnected; }

    // How long the device may stay silent inside a transaction.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    // The largest data-in phase accepted; a larger declared length fails the transaction.
    void setDataLimit(qint64 bytes) { m_dataLimit = bytes; }

    // The transaction id after current, skipping 0 and 0xFFFFFFFF.
    static quint32 nextTransactionID(quint32 current);

signals:
    void ptpEvent(quint16 code, quint32 param1);
    // The device left: every queued transaction ended with response 0.
    void disconnected();

private:
    void bulkLoop();
    void eventLoop();
    void run(ZvPtpTransaction &t);
    ZvPtpPipe::Status send(const QByteArray &container);
    // Reads one bulk-in container. A data phase leaves only its header in container and its
    // payload in payload, read straight into place; it grows with the bytes that come.
    ZvPtpPipe::Status readContainer(QByteArray &container, QByteArray &payload, bool &tooLarge);
    ZvPtpPipe::Status readSome(char *buffer, int maxSize, int *received);
    // After a data phase that failed: the class cancel request, then the device status until
    // the device is ready again, so that the next command meets an idle device.
    void cancel(quint32 transactionID);
    void finish(const std::shared_ptr<ZvPtpTransaction> &t);
    void markDisconnected();

    std::shared_ptr<ZvPtpPipe> m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<ZvPtpTransaction>> m_queue;
    std::thread m_bulkThread;
    std::thread m_eventThread;
    std::atomic<bool> m_stopping{ false };
    std::atomic<bool> m_disconnected{ false };
    std::atomic<int> m_timeoutMs{ 10000 };
    std::atomic<qint64> m_dataLimit{ qint64(1) << 30 };
    // Worker thread only.
    quint32 m_nextTransactionID = 1;
    // The first transfer of every container lands here; kept from one container to the next.
    QByteArray m_head;
    // Set while a data phase is under way, by the reads and sends of its container.
    bool m_inDataPhase = false;
    // The payload of the last large data phase, still shared with its reader. Once the reader
    // has let go, the next phase is read into it: fresh memory costs a page fault per page.
    QByteArray m_spare;
};
