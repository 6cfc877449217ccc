/*
 * Each connection carries one request: its head is gathered, logged and split, the query goes to
 * the model, and the answer closes the connection. Progress is kept in properties of the socket,
 * so connections do not mix. Sockets and timers depend on the event loop of the owning thread.
 */
#include "mechahttpsimulator.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

MechaHttpSimulator::MechaHttpSimulator()
{
    m_clock.start();
    // Port 0 lets the system pick a free port, which address() then reports.
    listen(QHostAddress::LocalHost, 0);
}

QString MechaHttpSimulator::address() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

void MechaHttpSimulator::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // The head may arrive in pieces, so it is collected until the blank line. The "taken" mark
        // keeps later bytes from being served as a second request.
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", head);
        if (!head.contains("\r\n\r\n") || socket->property("taken").toBool())
            return;
        socket->setProperty("taken", true);
        const QByteArray line = head.left(head.indexOf("\r\n"));
        const QList<QByteArray> parts = line.split(' ');
        // "GET /ij?rd1=90 HTTP/1.1" gives the target "/ij?rd1=90", which is split into the path
        // "/ij" and the query "rd1=90".
        const QByteArray target = parts.value(1);
        requests << QString::fromLatin1(parts.value(0) + ' ' + target);
        requestTimes << m_clock.elapsed();
        const int mark = int(target.indexOf('?'));
        const QByteArray path = mark < 0 ? target : target.left(mark);
        const QByteArray query = mark < 0 ? QByteArray() : target.mid(mark + 1);
        if (silent)
            return;
        const bool move = query.contains("rd1=") || query.contains("ad1=");
        if (move && dropMidMove) {
            // The move is applied before the connection is cut, so the position has changed
            // although the client gets no answer.
            model.apply(query);
            socket->abort();
            return;
        }
        int status = 404;
        QByteArray body = "not found";
        if (path == "/ij") {
            status = 200;
            body = model.apply(query);
        }
        const QByteArray type = body.startsWith("<?xml") ? "text/xml" : "application/json";
        const QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
                                  "\r\nContent-Type: " + type +
                                  "\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
        // With the socket as context, a late answer is dropped if the client has gone and the
        // socket was deleted.
        QTimer::singleShot(slowMs, socket, [socket, answer] {
            socket->write(answer);
            socket->disconnectFromHost();
        });
    });
}
