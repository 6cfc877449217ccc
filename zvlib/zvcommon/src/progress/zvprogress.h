#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

// Progress of a long operation. The plain object only stores what it is told;
// displays derive from it and override the operations they show.
class ZvProgress : public QObject
{
    Q_OBJECT
public:
    ZvProgress();
    ~ZvProgress() override;

public slots:
    virtual int maximum() const;
    virtual void setMaximum(int maximum);
    virtual QString label() const;
    virtual void setLabel(const QString &label);
    virtual QString header() const;
    virtual void setHeader(const QString &header);
    virtual bool canceled() const;
    virtual void setProcessEvents(bool processEvents);
    virtual bool processEvents() const;
    virtual void setCanceled(bool canceled);
    virtual int value() const;
    virtual void setValue(int value);
    virtual int offset() const;
    virtual void setOffset(int offset);
    virtual int factor() const;
    virtual void setFactor(int factor);
    virtual void step();
    virtual void start();
    virtual void stop();
    virtual bool isVisible() const;
    virtual void reportError(const QString &error);
    virtual QString lastError() const;
    virtual void copyStatus(QSharedPointer<ZvProgress> other);
    // Fraction done: offset counts whole passes, factor the number of passes.
    virtual double completed() const;
    // Null: the plain object has no nested progress.
    virtual QSharedPointer<ZvProgress> getSubProgress();
    virtual void closeAllSubProgress();

protected:
    int m_maximum = 100;
    int m_value = 0;
    int m_factor = 1;
    int m_offset = 0;
    bool m_canceled = false;
    bool m_visible = false;
    bool m_processEvents = true;
    QString m_label;
    QString m_header;
    QString m_lastError;
};
