#pragma once

#include "devicesimulator.h"

#include <QStringList>

// A Kaidan controller: "X<command>\r\n" answered "*<command>\r"; the position query "Z" adds the
// position line. Before the commands it takes the wake-up byte 0x03, the name request " " and the
// configuration request "X\r". Moves end at once unless a switch says otherwise; one that never
// ends creeps one step on at each position query.
class KaidanSimulator : public DeviceSimulator
{
public:
    ~KaidanSimulator() override { stop(); }
    // The commands between "X" and "\r\n", in order.
    QStringList commands() const;

protected:
    QByteArray handle(QByteArray &in) override;

private:
    void move(int target);
    int m_target = 0;
};
