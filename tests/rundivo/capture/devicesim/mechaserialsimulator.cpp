/*
 * Each line is unwrapped and its query passed to the model, so "##USBRAW##&rd1=5&ij=1" applies
 * "rd1=5". Lines without the head or tail are recorded but get no answer.
 */
#include "mechaserialsimulator.h"

QByteArray MechaSerialSimulator::handle(QByteArray &in)
{
    static const QByteArray head = "##USBRAW##&";
    static const QByteArray tail = "&ij=1";
    QByteArray out;
    QByteArray line;
    while (takeFrame(in, '\n', line)) {
        if (!line.startsWith(head) || !line.endsWith(tail))
            continue;
        const QByteArray query = line.mid(head.size(), line.size() - head.size() - tail.size());
        if (query.contains("rd1=") || query.contains("ad1="))
            moveStarted();
        if (query.contains("shutter="))
            shoot();
        out += model.apply(query);
    }
    return out;
}
