/*
 * Turns Qt's video formats into plain records, then picks or describes one by its position, so the
 * records must keep the order of Qt's own list.
 */
#include "camera/qtcamera/zvqtcameraformats.h"

#include <QCameraFormat>
#include <QCoreApplication>

ZvQtCameraFormat ZvQtCameraFormat::from(const QCameraFormat &format)
{
    ZvQtCameraFormat record;
    record.pixelFormat = format.pixelFormat();
    record.resolution = format.resolution();
    record.minFrameRate = format.minFrameRate();
    record.maxFrameRate = format.maxFrameRate();
    return record;
}

int zvQtChooseFormat(const QList<ZvQtCameraFormat> &formats)
{
    // The last match wins: NV12, YUYV, Jpeg gives 2, and a list with neither wanted format leaves
    // -1.
    int chosen = -1;
    for (int i = 0; i < formats.size(); ++i) {
        const auto pixels = formats.at(i).pixelFormat;
        if (pixels == QVideoFrameFormat::Format_Jpeg || pixels == QVideoFrameFormat::Format_NV12)
            chosen = i;
    }
    return chosen;
}

QString zvQtFormatText(const QList<ZvQtCameraFormat> &formats, const QVariant &index)
{
    bool ok = false;
    const int i = index.toInt(&ok);
    // toInt() would also accept text such as "1", so the type is tested too; -1 falls out here as
    // well.
    if (!ok || index.typeId() != QMetaType::Int || i < 0 || i >= formats.size())
        return QStringLiteral("-");
    const ZvQtCameraFormat &format = formats.at(i);
    return QCoreApplication::translate("ZvQtCameraPropertyFormat", "%L1 × %L2, %3")
        .arg(format.resolution.width())
        .arg(format.resolution.height())
        .arg(QVideoFrameFormat::pixelFormatToString(format.pixelFormat));
}
