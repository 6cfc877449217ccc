#pragma once

#include "config/zvconfignode.h"
#include "project/config/rdvobjectconfigmaps.h"

// Element "guide": one ruler guide of the project.
class RdvConfigObjectGuide : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(double position READ position WRITE setPosition)
    Q_PROPERTY(bool horizontal READ horizontal WRITE setHorizontal)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored)
    Q_PROPERTY(bool locked READ locked WRITE setLocked)
    Q_PROPERTY(int unit READ unit WRITE setUnit)
public:
    explicit RdvConfigObjectGuide(QDomNode node);

    QString id() const;
    void setId(const QString &value);
    double position() const;
    void setPosition(double value);
    bool horizontal() const;
    void setHorizontal(bool value);
    bool mirrored() const;
    void setMirrored(bool value);
    bool locked() const;
    void setLocked(bool value);
    ObjectGuideUnit unit() const;
    void setUnit(ObjectGuideUnit value);
    void setUnit(int value) { setUnit(ObjectGuideUnit(value)); }
};
