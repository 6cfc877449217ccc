#pragma once

#include "media/zip/zipfile.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/zvskinimage.h"

#include <QHash>
#include <QList>

// Shows one picture (index 0 of images).
class SkinElementImage : public SkinElementResizable
{
public:
    explicit SkinElementImage(QSharedPointer<Skin> skin);
    // The resizable part of other with the image defaults (first step of a converted button).
    explicit SkinElementImage(const SkinElementResizable &other);
    // The copy gets a picture of its own with the contents of picture 0.
    SkinElementImage(const SkinElementImage &other);
    // Shares the source's picture objects.
    SkinElementImage &operator=(const SkinElementImage &) = default;
    ~SkinElementImage() override;

    // With exact, a fully transparent pixel misses.
    bool hitTest(int x, int y, bool exact, QSharedPointer<SkinElement> stopAt) override;
    void save(KlvConfigSkinElement *record, ZipFile *archive, int *counter) override;
    void load(KlvConfigSkinElement *record, ZipFile *archive) override;
    SkinElementType elementType() const override;

    // Fills picture index from a record text: an archive entry name, or Base64 without archive.
    void loadConfigImage(ZipFile *archive, const QString &text, int index);

    bool firstFrame = false;
    // Output format: 0 PNG, 1 JPEG, 2 the imported file unchanged.
    int imageFormat = 0;
    int quality = 90;
    QString altText;
    bool lazyLoading = false;
    QList<QSharedPointer<ZvSkinImage>> images;
    // Pictures, by index, whose archive members could not be read: saved as they were stored.
    QHash<int, ZipFileEntry> unreadPictures;

protected:
    // Writes picture index under tag: an entry named by pattern in the archive, else Base64.
    void savePicture(KlvConfigSkinElement *record, ZipFile *archive, const QByteArray &tag, const QString &pattern,
                     int index) const;
};
