/*
 * Reads and writes the cursor settings of a Flash item: two switches and an image file name.
 */
#include "project/config/rdvconfigobjectoutputflashcursor.h"

RdvConfigObjectOutputFlashCursor::RdvConfigObjectOutputFlashCursor(QDomNode node)
    : ZvConfigNode(node)
{
}

// Both switches pass 1 as the fallback, so a node without these values reports them as on. Turning
// one off means storing 0, not leaving the value out.
bool RdvConfigObjectOutputFlashCursor::ownOnMovement() const { return readValueInteger("ownonmovement", 1) != 0; }
void RdvConfigObjectOutputFlashCursor::setOwnOnMovement(bool value)
{
    writeValueInteger("ownonmovement", value ? 1 : 0);
}

bool RdvConfigObjectOutputFlashCursor::ownOnDefault() const { return readValueInteger("ownondefault", 1) != 0; }
void RdvConfigObjectOutputFlashCursor::setOwnOnDefault(bool value) { writeValueInteger("ownondefault", value ? 1 : 0); }

// The name is returned as stored, with no check that the file exists.
QString RdvConfigObjectOutputFlashCursor::imageFile() const { return readValueString("imagefile", QString()); }
void RdvConfigObjectOutputFlashCursor::setImageFile(const QString &value) { writeValueString("imagefile", value); }
