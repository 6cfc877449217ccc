/*
 * Declares the cursor settings node that RdvConfigObjectOutputFlash creates and deletes as its
 * cursor child.
 */
#pragma once

#include "config/zvconfignode.h"

// Element "cursor" of a Flash item.
class RdvConfigObjectOutputFlashCursor : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(bool ownOnMovement READ ownOnMovement WRITE setOwnOnMovement)
    Q_PROPERTY(bool ownOnDefault READ ownOnDefault WRITE setOwnOnDefault)
    Q_PROPERTY(QString imageFile READ imageFile WRITE setImageFile)
public:
    explicit RdvConfigObjectOutputFlashCursor(QDomNode node);

    // The two switches are independent; changing one does not alter the other or the image name.
    bool ownOnMovement() const;
    void setOwnOnMovement(bool value);
    bool ownOnDefault() const;
    void setOwnOnDefault(bool value);
    QString imageFile() const;
    void setImageFile(const QString &value);
};
