#pragma once

#include "config/zvconfignode.h"
#include "project/config/rdvobjectconfigmaps.h"

class RdvConfigObjectInputImages;

// Element "input": grid size, input type, sequence pattern, model file and the image list.
class RdvConfigObjectInput : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int rows READ rows WRITE setRows)
    Q_PROPERTY(int states READ states WRITE setStates)
    Q_PROPERTY(int animations READ animations WRITE setAnimations)
    Q_PROPERTY(int inputType READ inputType WRITE setInputType)
    Q_PROPERTY(QString sequencePattern READ sequencePattern WRITE setSequencePattern)
    Q_PROPERTY(QString modelFilename READ modelFilename WRITE setModelFilename)
public:
    explicit RdvConfigObjectInput(QDomNode node);

    int columns() const;
    void setColumns(int value);
    int rows() const;
    void setRows(int value);
    int states() const;
    void setStates(int value);
    int animations() const;
    void setAnimations(int value);
    ObjectInputType inputType() const;
    void setInputType(ObjectInputType value);
    void setInputType(int value) { setInputType(ObjectInputType(value)); }
    QString sequencePattern() const;
    void setSequencePattern(const QString &value);
    QString modelFilename() const;
    void setModelFilename(const QString &value);

    RdvConfigObjectInputImages *images = nullptr;
};
