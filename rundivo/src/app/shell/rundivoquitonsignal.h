#ifndef RUNDIVOQUITONSIGNAL_H
#define RUNDIVOQUITONSIGNAL_H

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM end a window run through the event loop, so that what writes its
// settings when destroyed (the shortcut registry) still does.
class RundivoQuitOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit RundivoQuitOnSignal(QObject *parent = nullptr);
    ~RundivoQuitOnSignal() override;

private:
    QSocketNotifier *m_notifier = nullptr;
};

#endif // RUNDIVOQUITONSIGNAL_H
