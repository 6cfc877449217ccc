#pragma once

#include "config/zvconfignode.h"

// One "sound" of a skin.
class KlvConfigSkinSound : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
    Q_PROPERTY(int loop READ loop WRITE setLoop)
    Q_PROPERTY(int frame READ frame WRITE setFrame)
    Q_PROPERTY(double level READ level WRITE setLevel)
public:
    explicit KlvConfigSkinSound(QDomNode node);
    explicit KlvConfigSkinSound(ZvXmlNode *xml);

    QString id() const;
    void setId(const QString &id);
    // Member of the skin file that holds the sound's data.
    QString filename() const;
    void setFilename(const QString &filename);
    // 0 loops endlessly, -1 keeps the sound from starting by itself.
    int loop() const;
    void setLoop(int loop);
    int frame() const;
    void setFrame(int frame);
    double level() const;
    void setLevel(double level);
};
