#pragma once

#include "config/zvconfignode.h"

class RdvConfigObjectCrop;
class RdvConfigObjectLevels;
class RdvConfigObjectSharpen;
class RdvConfigObjectMasks;
class RdvConfigObjectTransform;
class RdvConfigObjectGuide;

// Element "imageprocessing": crop, levels, sharpening, masks, transformations,
// the project's guides and the time of the last change.
class RdvConfigObjectImageProcessing : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QDateTime lastModified READ lastModified WRITE setLastModified)
public:
    explicit RdvConfigObjectImageProcessing(QDomNode node);
    ~RdvConfigObjectImageProcessing() override;

    void deleteCfgChilds() override;
    void createCfgChilds() override;

    QDateTime lastModified() const;
    void setLastModified(const QDateTime &value);

    // Stamps the current time as the last change.
    void modified();
    // Where modified() takes the time from; null: the system clock. Tests fix it.
    static QDateTime (*clock)();

    RdvConfigObjectGuide *addNewGuide();
    RdvConfigObjectGuide *getGuideById(const QString &id) const;
    // Detaches the guide; the node stays alive (an undo may add it again).
    void removeGuide(RdvConfigObjectGuide *guide);

    RdvConfigObjectCrop *crop = nullptr;
    RdvConfigObjectLevels *levels = nullptr;
    RdvConfigObjectSharpen *sharpen = nullptr;
    RdvConfigObjectMasks *masks = nullptr;
    RdvConfigObjectTransform *transform = nullptr;
    QList<RdvConfigObjectGuide *> guides;
};
