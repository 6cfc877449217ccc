#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

// A video file a skin can play: its frame size and the suffixes the web player accepts.
class ZvVideoFile : public QObject
{
    Q_OBJECT
public:
    explicit ZvVideoFile(QString path);

    // (-1, -1) when no size is found.
    QSize readVideoSize();
    QSize getQuickTimeSize();
    QSize getMpeg4Size();

    static QStringList webVideoExtentions();
    static QString webVideoFilterExtentions();
    static QString webVideoFilter();
    static QString webVideoFilterPlusAll();

private:
    QString fileName;
};
