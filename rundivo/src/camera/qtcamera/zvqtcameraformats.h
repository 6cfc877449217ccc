#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVideoFrameFormat>

class QCameraFormat;

// What the system camera needs of one video format. Qt's formats cannot be made with values,
// so the choice and the texts work on these.
struct ZvQtCameraFormat
{
    QVideoFrameFormat::PixelFormat pixelFormat = QVideoFrameFormat::Format_Invalid;
    QSize resolution;
    float minFrameRate = 0;
    float maxFrameRate = 0;

    static ZvQtCameraFormat from(const QCameraFormat &format);
};

// The last format whose pixels are JPEG or NV12, or -1 to keep the camera's own choice.
int zvQtChooseFormat(const QList<ZvQtCameraFormat> &formats);
// "1,920 × 1,080, NV12" in the locale's digit grouping; "-" for anything but an index.
QString zvQtFormatText(const QList<ZvQtCameraFormat> &formats, const QVariant &index);
