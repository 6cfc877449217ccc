#pragma once

#include <QString>

// The exception of the system; thrown by value, shown to the user through message().
class ZvException
{
public:
    ZvException()
        : m_message(QStringLiteral("Exception"))
    {
    }
    explicit ZvException(QString message)
        : m_message(std::move(message))
    {
    }

    QString message() const { return m_message; }

private:
    QString m_message;
};
