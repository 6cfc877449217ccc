#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QString>

class QNetworkReply;
class QTimer;

// Reads one answer of the cloud within its bounds: a success body of at most `limit` bytes (past
// it the transfer stops), the first ErrorBodyBytes of an error body (the rest is dropped as it
// comes), the whole answer before a deadline, and redirects only within the origin over https.
// Lives as a child of its reply; callers read the body and the outcome through the statics.
class ZvCloudReply : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 TokenAnswerBytes = 64 * 1024;
    static constexpr qint64 JsonAnswerBytes = 8 * 1024 * 1024;
    static constexpr qint64 UploadAnswerBytes = 64 * 1024;
    static constexpr qint64 ErrorBodyBytes = 64 * 1024;
    // What an error box shows of an answer's body.
    static constexpr int ExcerptChars = 2000;
    static constexpr int MaxTokenLength = 8192;
    static constexpr int MaxRedirects = 5;

    // Watches the reply from now on. The deadline runs from now, or, with afterUpload, from the
    // moment the request's body has been sent.
    static ZvCloudReply *watch(QNetworkReply *reply, qint64 limit, int deadlineMs, bool afterUpload = false);

    // The body read so far (all of it once the reply has finished).
    static QByteArray body(QNetworkReply *reply);
    // A failed answer: a network or HTTP error, a bound passed, the deadline, a refused
    // redirect, or a 3xx answer that was not followed.
    static bool failed(QNetworkReply *reply);
    // The text for the user: this watcher's reason, else the reply's own error text.
    static QString errorText(QNetworkReply *reply);

    // The start of a body, for an error box.
    static QString excerpt(const QByteArray &body);
    // A token we may store and send: printable ASCII without spaces, at most MaxTokenLength.
    static bool isSafeToken(const QString &token);
    // No control characters (CR and LF above all) that would end the header line.
    static bool isSafeHeaderValue(const QByteArray &value);
    // A redirect is followed only from https to https on the same host and port.
    static bool mayFollow(const QUrl &from, const QUrl &to);
    // Redirects are offered to the watcher, which follows them only where mayFollow allows.
    static void prepare(QNetworkRequest &request);
    // A request whose header values are unsafe goes nowhere: it fails with a reason when watched.
    static void guardHeaders(QNetworkRequest &request);

    // The most bytes any watcher held at once, for the memory tests.
    static qint64 peakHeldBytes();
    static void resetPeakHeldBytes();

private:
    ZvCloudReply(QNetworkReply *reply, qint64 limit);
    static ZvCloudReply *of(QNetworkReply *reply);
    void drain();
    void stop(const QString &reason);
    void checkRedirect(const QUrl &target);

    QNetworkReply *m_reply;
    qint64 m_limit;
    QByteArray m_body;
    QString m_reason;
    QTimer *m_deadline = nullptr;
    int m_redirects = 0;
};
