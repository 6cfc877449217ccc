#pragma once

// The loopback stand-in for online services in tests: canned bodies and status codes by
// path, bodies split into small packets with pauses, TLS with a self-signed pair made by
// openssl, and a record of every request head. Listens on 127.0.0.1 only.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <memory>

class ZvStandIn : public QTcpServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        int chunkSize = 0; // > 0: the body goes out in pieces of this size ...
        int pauseMs = 0;   // ... with this pause between them
    };

    // Answers by path, the query ignored; an unknown path gets 404.
    QHash<QString, Answer> answers;
    // Every request head as it arrived (request line and headers).
    QList<QByteArray> heads;

    ZvStandIn() { listen(QHostAddress::LocalHost, 0); }

    // Serves TLS with a self-signed pair for 127.0.0.1 made in the folder; false when openssl fails.
    bool useTls(const QString &folder)
    {
        const QString cert = QDir(folder).filePath(QStringLiteral("cert.pem"));
        const QString key = QDir(folder).filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                        QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                        QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                        QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert });
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        QFile certFile(cert);
        QFile keyFile(key);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        m_certificate = QSslCertificate(&certFile, QSsl::Pem);
        m_key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
        m_tls = !m_certificate.isNull() && !m_key.isNull();
        return m_tls;
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(serverPort())
                        .arg(path));
    }
    QUrl base() const { return url(QString()); }

    // An address on which nothing listens, so a connection is refused.
    static QUrl refusedUrl(const QString &path)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket *socket = nullptr;
        if (m_tls) {
            auto *ssl = new QSslSocket(this);
            ssl->setSocketDescriptor(descriptor);
            ssl->setLocalCertificate(m_certificate);
            ssl->setPrivateKey(m_key);
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
            if (head->startsWith("\n"))
                return; // answered already
            head->append(socket->readAll());
            const int end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            heads << head->left(end);
            const QByteArray target = head->split(' ').value(1);
            head->prepend("\n");
            const QString path = QString::fromLatin1(target).section(QLatin1Char('?'), 0, 0);
            answer(socket, answers.value(path, Answer{ 404, "not found", "text/plain", 0, 0 }));
        });
    }

private:
    static void answer(QTcpSocket *socket, const Answer &answer)
    {
        socket->write(
            "HTTP/1.1 " + QByteArray::number(answer.status) + " Stand-in\r\nContent-Type: " + answer.contentType +
            "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n");
        if (answer.chunkSize <= 0) {
            socket->write(answer.body);
            socket->disconnectFromHost();
            return;
        }
        auto *timer = new QTimer(socket);
        timer->setInterval(answer.pauseMs);
        auto offset = std::make_shared<int>(0);
        const auto writeNext = [socket, timer, answer, offset] {
            socket->write(answer.body.mid(*offset, answer.chunkSize));
            socket->flush();
            *offset += answer.chunkSize;
            if (*offset >= answer.body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        };
        connect(timer, &QTimer::timeout, socket, writeNext);
        writeNext();
        if (*offset < answer.body.size())
            timer->start();
    }

    bool m_tls = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
};
