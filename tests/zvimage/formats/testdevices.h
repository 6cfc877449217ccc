#pragma once

// Devices that misbehave the way real files and pipes do.

#include <QBuffer>
#include <QIODevice>

// Accepts a fixed number of bytes, then reports short writes (a full disk).
class FullDiskDevice : public QIODevice
{
public:
    explicit FullDiskDevice(qint64 capacity)
        : capacity(capacity)
    {
        open(QIODevice::ReadWrite);
    }
    QByteArray bytes;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 room = qMax<qint64>(0, capacity - pos());
        const qint64 n = qMin(room, len);
        if (n <= 0)
            return -1;
        if (bytes.size() < pos() + n)
            bytes.resize(pos() + n);
        memcpy(bytes.data() + pos(), data, size_t(n));
        return n;
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes.size(); }

private:
    qint64 capacity;
};

// Hands out at most a few bytes per read, as a pipe or network stream may.
class TricklingDevice : public QIODevice
{
public:
    explicit TricklingDevice(const QByteArray &data)
        : data(data)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = qMin<qint64>(qMin<qint64>(max, 7), data.size() - offset);
        if (n <= 0)
            return -1;
        memcpy(out, data.constData() + offset, size_t(n));
        offset += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    bool isSequential() const override { return true; }

private:
    QByteArray data;
    qint64 offset = 0;
};
