#pragma once

#include "project/model/zvundoproperties.h"

#include <QUndoCommand>
#include <QWeakPointer>

class ZvObjectCrop;

// The crop rectangle, its background and the image orientation. An orientation
// edit turns the stored rectangle and the known image sizes with the image.
class ModifyCropUndoCommand : public QUndoCommand
{
public:
    ModifyCropUndoCommand(ZvObjectProjectSPtr project, ZvObjectCrop *modifiedCrop, CropProperty modifiedProp,
                          QUndoCommand *parent = nullptr);
    // The viewer's form: the rest of the record comes from the project.
    ModifyCropUndoCommand(ZvObjectProjectSPtr project, int x, int y, int width, int height, CropProperty modifiedProp,
                          QUndoCommand *parent = nullptr);
    ~ModifyCropUndoCommand() override;
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

    // Turns the stored rectangle by delta degrees (a multiple of 90).
    void rotateCrop(int delta);
    // One quarter turn of a rectangle inside an image of imageWidth x imageHeight.
    static void rotate90(int &x, int &y, int &width, int &height, int &imageWidth, int &imageHeight, bool clockwise);

private:
    void apply(const ZvObjectCrop &crop, int orientationDelta);

    QWeakPointer<ZvObjectProject> m_project;
    ZvObjectCrop *m_new = nullptr;
    ZvObjectCrop *m_old = nullptr;
    CropProperty m_property;
};
