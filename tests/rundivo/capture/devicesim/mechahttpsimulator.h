#pragma once

#include "mechamodel.h"

#include <QElapsedTimer>
#include <QTcpServer>

// The Mecha controller on the network: an HTTP server on 127.0.0.1 answering GET "/ij?<query>";
// any other path is 404. It runs on the thread that made it.
class MechaHttpSimulator : public QTcpServer
{
public:
    MechaHttpSimulator();
    QString address() const; // "127.0.0.1:<port>", as the script's IP field takes it
    MechaModel model;
    // Request lines ("GET /ij?beep=1") with their times.
    QStringList requests;
    QList<qint64> requestTimes;

    bool silent = false;      // takes the request and never answers
    int slowMs = 0;           // every answer this late
    bool dropMidMove = false; // hangs up on a move instead of answering

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QElapsedTimer m_clock;
};
