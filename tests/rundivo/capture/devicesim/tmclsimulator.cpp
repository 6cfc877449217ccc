/*
 * Cuts the input into nine-byte requests, decodes them and answers each with a frame built by the
 * same function that checks the request. Fewer than nine bytes stay in the buffer until the rest
 * arrives. Parameter 1 stands for the live position; the other parameters are plain stored values,
 * 0 until set.
 */
#include "tmclsimulator.h"

QByteArray TmclSimulator::frame(int a, int b, int c, int d, qint32 value)
{
    QByteArray bytes;
    bytes += char(a);
    bytes += char(b);
    bytes += char(c);
    bytes += char(d);
    // The unsigned cast keeps the bit pattern of negative values: -100 goes out as FF FF FF 9C.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((quint32(value) >> shift) & 0xFF);
    int sum = 0;
    for (char byte : bytes)
        sum += uchar(byte);
    bytes += char(sum % 256);
    return bytes;
}

QByteArray TmclSimulator::handle(QByteArray &in)
{
    QByteArray out;
    while (in.size() >= 9) {
        const QByteArray request = in.left(9);
        record(request);
        in.remove(0, 9);
        const int command = uchar(request.at(1));
        const int type = uchar(request.at(2));
        const int bank = uchar(request.at(3));
        const qint32 value = qint32((quint32(uchar(request.at(4))) << 24) | (quint32(uchar(request.at(5))) << 16) |
                                    (quint32(uchar(request.at(6))) << 8) | quint32(uchar(request.at(7))));
        // The first eight bytes are rebuilt exactly from the decoded fields, so a difference can
        // only lie in the checksum.
        if (frame(uchar(request.at(0)), command, type, bank, value) != request) {
            out += frame(2, 1, 1, command, 0);
            continue;
        }
        qint32 answer = 0;
        if (command == 4) {
            const qint32 target = type == 1 ? m_position + value : value;
            // The reply carries the full target even when the position stays put or ends 100
            // short.
            if (!neverEnds)
                m_position = stopsShort ? target - 100 : target;
            answer = target;
            moveStarted();
        } else if (command == 5) {
            if (type == 1)
                m_position = value;
            m_parameters[type] = value;
        } else if (command == 6) {
            answer = type == 1 ? m_position.load() : m_parameters.value(type);
        } else if (command == 14 && bank == 2) {
            // Fires only on the change from 0 to 1, so the old state must be read before
            // setOutput; repeating a 1 takes no second picture.
            if (value == 1 && type == 1 && output(1) == 0)
                shoot();
            setOutput(type, value);
        } else if (command == 136) {
            answer = 1000;
        }
        QByteArray reply = frame(2, 1, status, command, answer);
        if (garbled)
            reply[8] = char(reply.at(8) ^ 0x55);
        out += reply;
    }
    return out;
}
