#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// Stands in for an online service on 127.0.0.1: answers each request by its path (query
// ignored) with a canned status, extra head lines and body after a delay, or closes the
// connection without a word; records every request line.
class StandIn : public QTcpServer
{
public:
    struct Answer
    {
        Answer(int status = 200, QByteArray body = {}, int delayMs = 0, QByteArray headers = {}, bool close = false)
            : status(status)
            , body(body)
            , delayMs(delayMs)
            , headers(headers)
            , close(close)
        {
        }
        int status;
        QByteArray body;
        int delayMs;
        QByteArray headers; // extra head lines, each ending in "\r\n"
        bool close;         // hang up instead of answering
    };
    QHash<QString, QList<Answer>> answers; // path -> answers in the order requests arrive
    QStringList requests;                  // "GET /path?query"
    QList<QByteArray> heads;               // each request's head, request line included

    StandIn() { listen(QHostAddress::LocalHost, 0); }
    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(serverPort())); }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto *head = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, head] {
            delete head;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            head->append(socket->readAll());
            if (!head->contains("\r\n\r\n") || head->startsWith("DONE"))
                return;
            const QByteArray line = head->left(head->indexOf("\r\n"));
            heads << head->left(head->indexOf("\r\n\r\n"));
            head->prepend("DONE");
            const QList<QByteArray> parts = line.split(' ');
            const QString target = QString::fromLatin1(parts.value(1));
            requests << QString::fromLatin1(parts.value(0)) + QLatin1Char(' ') + target;
            const QString path = target.section(QLatin1Char('?'), 0, 0);
            Answer answer(404, "not found");
            if (answers.contains(path) && !answers[path].isEmpty())
                answer = answers[path].size() > 1 ? answers[path].takeFirst() : answers[path].first();
            QTimer::singleShot(answer.delayMs, socket, [socket, answer] {
                if (!answer.close)
                    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                                  " X\r\nContent-Type: application/json\r\n" + answer.headers +
                                  "Content-Length: " + QByteArray::number(answer.body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + answer.body);
                socket->disconnectFromHost();
            });
        });
    }
};
