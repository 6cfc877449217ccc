#pragma once

#include <QObject>
#include <QSharedPointer>

// Element kinds as used for ids; type() answers 1 and 2 for the hotspot kinds only.
enum ObjectElementType : int { ObjectElementPoint = 1, ObjectElementPolygon = 2, ObjectElementMask = 3 };

// Something placed on the images of a project: a point or polygon hotspot or a
// mask polygon. Shared through QSharedPointer; editors change a clone and an undo
// command assigns it back with the concrete kind's assignment. Code tells the
// kinds apart by a cast, not by type().
class ZvObjectElement : public QObject
{
    Q_OBJECT
public:
    ZvObjectElement() = default;
    ZvObjectElement(const ZvObjectElement &);
    ~ZvObjectElement() override = 0;

    virtual int type() const;
    // No effect: each kind has its own assignment.
    virtual ZvObjectElement &operator=(const ZvObjectElement &);
    virtual QSharedPointer<ZvObjectElement> cloneElement() const = 0;
};
