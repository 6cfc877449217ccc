#include "camera/ptp/zvptpcameracontrolusb.h"

#include "camera/ptp/zvptpdevice.h"
#include "camera/ptp/zvptplog.h"
#include "camera/ptp/zvptptransport.h"

#include <QEventLoop>
#include <QTimer>

// The record of one exchange; shared with the transport until its completion, so a reply
// after a time-out only frees it.
struct ZvPtpCameraControlUsb::Exchange
{
    std::shared_ptr<ZvPtpTransaction> transaction;
    bool done = false;
    // zv-wait: The loop of wait() below, which this exchange's completion quits.
    QEventLoop *loop = nullptr;
};

ZvPtpCameraControlUsb::ZvPtpCameraControlUsb(std::unique_ptr<ZvPtpDevice> device, QObject *parent)
    : ZvPtpCameraControl(parent)
    , m_device(std::move(device))
{
}

ZvPtpCameraControlUsb::~ZvPtpCameraControlUsb() { shutdown(); }

std::shared_ptr<ZvPtpVirtualCamera> ZvPtpCameraControlUsb::virtualCamera() const
{
    return m_device ? m_device->virtualCamera() : nullptr;
}

QString ZvPtpCameraControlUsb::getModel() { return m_device ? m_device->model() : QString(); }

void ZvPtpCameraControlUsb::setTimeouts(int commandMs, int sessionMs)
{
    m_commandTimeoutMs = commandMs;
    m_sessionTimeoutMs = sessionMs;
    if (m_transport)
        m_transport->setTimeout(commandMs);
}

void ZvPtpCameraControlUsb::shutdown()
{
    if (m_transport) {
        ZvPtpTransport *transport = m_transport;
        m_transport = nullptr;
        transport->stop();
        disconnect(transport, nullptr, this, nullptr);
        // This may run inside the transport's own signal: it goes once that has returned.
        transport->deleteLater();
        if (m_device)
            m_device->close();
    }
    // The transport ends no transaction once it has stopped: a wait for one would last until
    // its time-out.
    for (const std::shared_ptr<Exchange> &exchange : std::as_const(m_waiting))
        if (exchange->loop)
            exchange->loop->quit();
    // Commands whose replies will never come now.
    for (const QPointer<ZvPtpCommand> &command : std::as_const(m_outstanding))
        delete command.data();
    m_outstanding.clear();
    m_frameOutstanding = false;
    m_sessionReady = false;
}

bool ZvPtpCameraControlUsb::openSession()
{
    if (!m_device || m_lost)
        return false;
    setSessionClosed(false);
    if (!m_transport) {
        auto pipe = m_device->open();
        if (!pipe) {
            reportError(QStringLiteral("Failed to open a session"));
            emit messageLog(pipe.error());
            return false;
        }
        m_transport = new ZvPtpTransport(*pipe, this);
        m_transport->setTimeout(m_commandTimeoutMs);
        connect(m_transport, &ZvPtpTransport::ptpEvent, this, [this](quint16 code, quint32 param) {
            emit debugLog(QStringLiteral("PTP Event: ") + QString::number(code));
            ptpEvent(code, param);
        });
        connect(m_transport, &ZvPtpTransport::disconnected, this, &ZvPtpCameraControlUsb::onDisconnected);
    }
    auto exchange = submit(0x1002, {}, {});
    const auto transaction = exchange->transaction;
    QPointer<ZvPtpCameraControlUsb> self(this);
    const auto previous = transaction->onDone;
    const std::weak_ptr<ZvPtpTransaction> weak = transaction;
    transaction->onDone = [self, weak, previous] {
        previous();
        const auto t = weak.lock();
        if (!self || !t)
            return;
        const quint16 rc = t->responseCode;
        if (rc == 0x2001 || rc == 0x201E) {
            self->m_sessionReady = true;
        } else if (rc != 0) {
            self->m_sessionReady = false;
            self->reportError(QStringLiteral("Failed to open a session"));
        }
    };
    wait(exchange, m_sessionTimeoutMs);
    return true;
}

bool ZvPtpCameraControlUsb::closeSession()
{
    // Ahead of the work still queued, which the close cancels: it waits for the exchange running
    // now at most, and never longer than one command's time-out. Without a device it ends at
    // once with no response; the settings still go.
    wait(submit(0x1003, {}, {}, true), m_commandTimeoutMs);
    forgetSession();
    shutdown();
    return false;
}

void ZvPtpCameraControlUsb::pollEvents()
{
    // A poll inside another exchange's wait would only queue behind it.
    if (!m_sessionReady || m_waitDepth > 0 || m_lost)
        return;
    ZvPtpCameraControl::pollEvents();
}

bool ZvPtpCameraControlUsb::inLiveView()
{
    if (m_vendorMode == VendorNikon && m_waitDepth > 0)
        return m_lastLiveViewStatus;
    return ZvPtpCameraControl::inLiveView();
}

std::shared_ptr<ZvPtpCameraControlUsb::Exchange>
ZvPtpCameraControlUsb::submit(quint16 code, const QList<quint32> &params, const QByteArray &data, bool first)
{
    auto exchange = std::make_shared<Exchange>();
    exchange->transaction = std::make_shared<ZvPtpTransaction>();
    exchange->transaction->code = code;
    exchange->transaction->params = params.mid(0, 5);
    exchange->transaction->dataOut = data;
    std::weak_ptr<Exchange> weak = exchange;
    exchange->transaction->onDone = [weak] {
        if (auto e = weak.lock()) {
            e->done = true;
            if (e->loop)
                e->loop->quit();
        }
    };
    if (m_transport && !m_lost) {
        if (first)
            m_transport->submitFirst(exchange->transaction);
        else
            m_transport->submit(exchange->transaction);
    } else {
        exchange->transaction->outcome = ZvPtpTransaction::Outcome::NoDevice;
        exchange->done = true;
    }
    return exchange;
}

bool ZvPtpCameraControlUsb::wait(const std::shared_ptr<Exchange> &exchange, int timeoutMs)
{
    if (exchange->done)
        return true;
    // zv-wait: Camera control lives on the GUI thread, and a synchronous command serves the window's
    // input, timers and the transport's completions while it waits, up to its deadline; m_waitDepth
    // and m_deletePending keep this object alive through anything those events do.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    exchange->loop = &loop;
    m_waiting << exchange;
    ++m_waitDepth;
    deadline.start(timeoutMs);
    loop.exec();
    exchange->loop = nullptr;
    m_waiting.removeOne(exchange);
    const bool done = exchange->done;
    leaveWait();
    return done;
}

void ZvPtpCameraControlUsb::leaveWait()
{
    --m_waitDepth;
    if (m_waitDepth == 0 && m_deletePending)
        deleteLater();
}

void ZvPtpCameraControlUsb::deleteWhenIdle()
{
    if (m_waitDepth > 0)
        m_deletePending = true;
    else
        deleteLater();
}

int ZvPtpCameraControlUsb::ptpCommand(quint16 code, QList<quint32> params, QByteArray data, QList<quint32> *replyParams,
                                      QByteArray *replyData, int expectedSize)
{
    Q_UNUSED(expectedSize)
    auto exchange = submit(code, params, data);
    const bool done = wait(exchange, m_commandTimeoutMs);
    const ZvPtpTransaction &t = *exchange->transaction;
    if (!done) {
        if (replyParams)
            replyParams->clear();
        if (replyData)
            replyData->clear();
        return 0;
    }
    if (replyParams)
        *replyParams = t.replyParams;
    if (replyData)
        *replyData = t.replyData;
    return t.responseCode;
}

int ZvPtpCameraControlUsb::ptpCommand(ZvPtpCommand *command)
{
    command->responseCode = 0;
    command->done = false;
    if (!command->async) {
        command->responseCode = quint16(ptpCommand(command->operationCode, command->params, command->data,
                                                   &command->replyParams, &command->replyData, command->expectedSize));
        command->done = true;
        return command->responseCode;
    }
    auto exchange = submit(command->operationCode, command->params, command->data);
    command->keptObjects << exchange;
    QPointer<ZvPtpCommand> target(command);
    QPointer<ZvPtpCameraControlUsb> self(this);
    m_outstanding << target;
    const std::weak_ptr<Exchange> weak = exchange;
    const auto complete = [self, target, weak] {
        if (self)
            self->m_outstanding.removeAll(target);
        const auto exchange = weak.lock();
        if (!target || !exchange)
            return;
        const ZvPtpTransaction &t = *exchange->transaction;
        target->responseCode = t.responseCode;
        target->replyParams = t.replyParams;
        target->replyData = t.replyData;
        target->done = true;
        target->replyReady();
        target->keptObjects.clear();
    };
    if (exchange->done) {
        // No device: the reply is "no response", delivered as any other.
        QTimer::singleShot(0, this, complete);
    } else {
        exchange->transaction->onDone = complete;
    }
    return -1;
}

void ZvPtpCameraControlUsb::onDisconnected()
{
    if (m_lost)
        return;
    m_lost = true;
    m_sessionReady = false;
    emit errorLog(QStringLiteral("Camera disconnected"));
    emit deviceLost();
}
