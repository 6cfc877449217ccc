#pragma once

#include <QString>

#include <optional>
#include <utility>

// The one way a function that can fail answers: a value, or an error text for the user.
// Failures of outside input (files, peers, what the user typed) are results; what can only be a
// programming error is a Q_ASSERT.
//
//     ZvResult<QImage> load(const QString &path);
//     if (const auto image = load(path); !image)
//         return ZvError(image.error());
//
// ZvResult<> (of void) carries no value: `return {};` is success.

// An error text, the failing side of a ZvResult; explicit so that a QString is never taken for a
// value by mistake.
class ZvError
{
public:
    explicit ZvError(QString text)
        : m_text(std::move(text))
    {
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

template <typename T = void> class [[nodiscard]] ZvResult
{
public:
    ZvResult(const T &value)
        : m_value(value)
    {
    }
    ZvResult(T &&value)
        : m_value(std::move(value))
    {
    }
    ZvResult(ZvError error)
        : m_error(error.text())
    {
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const &
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    T &value() &
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    T &&value() &&
    {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    T valueOr(T fallback) const & { return ok() ? *m_value : std::move(fallback); }

    // Empty when ok().
    const QString &error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};

template <> class [[nodiscard]] ZvResult<void>
{
public:
    ZvResult() = default;
    ZvResult(ZvError error)
        : m_ok(false)
        , m_error(error.text())
    {
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Empty when ok().
    const QString &error() const { return m_error; }

private:
    bool m_ok = true;
    QString m_error;
};
