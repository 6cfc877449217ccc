#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// One component package of the library. The package file is the stored truth;
// the record keeps what the toolbox shows of it.
struct SkinWidget
{
    // A tile-sized picture of the preview; null when the package has none.
    // The full picture is decoded when it is shown large: from previewPng when set, else
    // from the package, through a small cache.
    QImage preview;
    QString title;
    QString author;
    QString copyright;
    QString description;
    QString category;
    QStringList tags;
    QString filename; // absolute path of the package: the key the editor and views use
    QString version = QStringLiteral("0");
    bool readOnly = false;
    QByteArray previewPng; // a preview not read from the package (a record just made); else empty

    // The whole preview, decoded now; null when there is none or it cannot be decoded.
    QImage fullPreview() const;
};

// One icon with its optional over and active state pictures.
struct SkinIcon
{
    enum IconFileType { IconPng = 0, IconJpg = 1, IconGif = 2, IconSvg = 3 };

    SkinIcon() = default;
    SkinIcon(IconFileType type, const QString &normal, const QString &over, const QString &active, bool builtIn);

    // The states side by side, 500 x 500 each; made once by generatePreview().
    QImage preview;
    QString filename;
    QString overFilename;
    QString activeFilename;
    QString category;
    IconFileType fileType = IconPng;
    bool builtIn = false;

    void generatePreview();
    // Where a picture of aspect ratio aspectRatio sits in the square of side
    // squareSize whose left edge is left and whose top is 0.
    static QRect getPreviewIconRect(float aspectRatio, float squareSize, int left);
    static IconFileType typeOfSuffix(const QString &suffix);
};

// One Lottie animation file.
struct SkinLottie
{
    QString name;     // file name with its suffix
    QString filename; // absolute path
    QString category;
    bool builtIn = false;
};
