#pragma once

#include "project/elements/zvobjectelement.h"

#include <QPolygon>
#include <QString>

class RdvConfigObjectMaskPoly;

// An outline that masks part of the image it was drawn on; with a reuse flag
// set it applies to every column, row or state.
class ZvObjectElementMaskPoly : public ZvObjectElement
{
    Q_OBJECT
public:
    ZvObjectElementMaskPoly() = default;
    ZvObjectElementMaskPoly(const ZvObjectElementMaskPoly &other);
    ZvObjectElementMaskPoly &operator=(const ZvObjectElementMaskPoly &other);

    QSharedPointer<ZvObjectElement> cloneElement() const override;

    void elementToCfg(RdvConfigObjectMaskPoly *node) const;
    void cfgToElement(RdvConfigObjectMaskPoly *node);

    QPolygon points;
    QString id;
    int column = 0;
    int row = 0;
    int state = 0;
    bool reuseColumn = false;
    bool reuseRow = false;
    bool reuseState = false;
};
