#pragma once

#include <QtGlobal>

// The USB endpoints of one PTP device as the framing sees them: bulk out, bulk in, interrupt
// in and the bulk packet size. Called from the camera's worker threads only; bulk and
// interrupt calls may run at the same time on two threads.
class ZvPtpPipe
{
public:
    enum class Status { Ok, Timeout, NoDevice, Failed };

    virtual ~ZvPtpPipe() = default;

    virtual int maxPacketSize() const = 0;
    // One bulk-out transfer; size 0 sends a zero-length packet. A transfer whose size is not a
    // multiple of the packet size ends with a short packet.
    virtual Status bulkOut(const char *data, int size, int timeoutMs) = 0;
    // One bulk-in transfer into buffer: it ends when maxSize bytes came or with a short packet.
    // received counts the bytes that came, also when the time ran out first.
    virtual Status bulkIn(char *buffer, int maxSize, int *received, int timeoutMs) = 0;
    // One interrupt-in transfer (one event container).
    virtual Status interruptIn(char *buffer, int maxSize, int *received, int timeoutMs) = 0;

    // The still-image class requests on the control pipe. Cancel asks the device to drop a
    // transaction; the device status is a response code: OK once the device is ready again,
    // Device Busy or Transaction Cancelled while it clears. Endpoints the device reports halted
    // are cleared by the status call.
    virtual Status cancelTransaction(quint32 transactionID, int timeoutMs) = 0;
    virtual Status deviceStatus(quint16 *code, int timeoutMs) = 0;
};
