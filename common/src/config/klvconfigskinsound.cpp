#include "config/klvconfigskinsound.h"

KlvConfigSkinSound::KlvConfigSkinSound(QDomNode node)
    : ZvConfigNode(node)
{
}

KlvConfigSkinSound::KlvConfigSkinSound(ZvXmlNode *xml)
    : ZvConfigNode(xml)
{
}

QString KlvConfigSkinSound::id() const { return readValueString("id", QString()); }
void KlvConfigSkinSound::setId(const QString &id) { writeValueString("id", id); }

QString KlvConfigSkinSound::filename() const { return readValueString("filename", QString()); }
void KlvConfigSkinSound::setFilename(const QString &filename) { writeValueString("filename", filename); }

int KlvConfigSkinSound::loop() const { return readValueInteger("loop", 1); }
void KlvConfigSkinSound::setLoop(int loop) { writeValueInteger("loop", loop); }

int KlvConfigSkinSound::frame() const { return readValueInteger("frame", 3000); }
void KlvConfigSkinSound::setFrame(int frame) { writeValueInteger("frame", frame); }

double KlvConfigSkinSound::level() const { return readValueFloat("level", 1.0); }
void KlvConfigSkinSound::setLevel(double level) { writeValueFloat("level", level); }
