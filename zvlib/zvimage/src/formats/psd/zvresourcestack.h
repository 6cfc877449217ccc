#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStack>

// Pool of reusable objects (buffers, open files) shared by reader threads.
// Owns what lies on its stack; a taken object belongs to the caller until pushed back.
template <typename T> class ZvResourceStack
{
public:
    ZvResourceStack() = default;
    virtual ~ZvResourceStack() { clear(); }

    T *take()
    {
        QMutexLocker locker(&mutex);
        if (stack.isEmpty())
            return new T();
        return stack.pop();
    }

    void push(T *object)
    {
        QMutexLocker locker(&mutex);
        stack.push(object);
    }

    // Only while no reader thread uses the pool.
    void clear()
    {
        qDeleteAll(stack);
        stack.clear();
    }

    ZvResourceStack(const ZvResourceStack &) = delete;
    ZvResourceStack &operator=(const ZvResourceStack &) = delete;

private:
    QStack<T *> stack;
    QMutex mutex;
};
