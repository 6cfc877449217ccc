/*
 * Carries an animation document and its playback settings between memory and the skin record,
 * without looking into the document. With an archive the record holds an entry name and the data
 * lies in that entry; without one the record holds the data itself as Base64. load() notes a
 * member it could not read in unreadAnimation, and save() passes that member on while
 * animationData is empty.
 */
#include "skin/elements/skinelementlottie.h"

#include "config/klvconfigskinelement.h"
#include "media/zip/zipfile.h"
#include "skin/skinnumbers.h"

SkinElementLottie::SkinElementLottie(QSharedPointer<Skin> skin)
    : SkinElementResizable(skin)
{
}

SkinElementLottie::~SkinElementLottie() = default;

void SkinElementLottie::save(KlvConfigSkinElement *record, ZipFile *archive, int *counter)
{
    // Read before the base save, which receives the same counter and may change it; below zero the
    // document is left out, but the settings are still written.
    const int entry = *counter;
    SkinElementResizable::save(record, archive, counter);
    if (entry >= 0) {
        if (archive) {
            const QString name = QStringLiteral("%1.json").arg(uid);
            record->setLottieFile(name);
            // New data wins over the noted member: once animationData is filled, it is what gets
            // stored.
            if (animationData.isEmpty() && unreadAnimation.asStored)
                archive->addStoredMember(unreadAnimation, name);
            else
                archive->addFile(animationData, name);
        } else {
            record->setLottieFile(QString::fromLatin1(animationData.toBase64()));
        }
    }
    record->setElementType(ElementTypeLottie);
    record->setLottieSourceFile(animationSourceFile);
    record->setLottieHover(animationHoverAction);
    record->writeValueInteger("lottieautoplay", animationAutoPlay ? 1 : 0);
    record->writeValueInteger("lottieloop", animationLoopCount);
    record->writeValueColor("lottiebackground", animationBackground);
    record->writeValueInteger("lottiebackwards", animationBackwards ? 1 : 0);
    record->writeValueFloat("lottiespeed", animationSpeed);
    record->setLottieScaling(animationScaling);
    record->writeValueInteger("lottiealignment", animationAlignment);
}

void SkinElementLottie::load(KlvConfigSkinElement *record, ZipFile *archive)
{
    SkinElementResizable::load(record, archive);
    const QString file = record->lottieFile();
    if (!file.isEmpty() && archive) {
        animationData = archive->getFileData(file);
        // A successful read resets the note, so a member from an earlier load cannot come back on
        // saving.
        unreadAnimation = animationData.isEmpty() ? archive->unreadMember(file) : ZipFileEntry();
    } else if (!file.isEmpty()) {
        animationData = QByteArray::fromBase64(file.toLatin1());
    }
    // These settings are read even when the record names no document; the old animationData is
    // kept in that case.
    animationSourceFile = record->lottieSourceFile();
    animationHoverAction = record->lottieHover();
    animationAutoPlay = record->readValueInteger("lottieautoplay", 1) != 0;
    animationLoopCount = record->readValueInteger("lottieloop", 1);
    animationBackground = record->readValueColor("lottiebackground", QColor(0, 0, 0, 0));
    animationBackwards = record->readValueInteger("lottiebackwards", 0) != 0;
    animationSpeed = SkinNumbers::readFloat(*record, "lottiespeed", 1.0);
    animationScaling = record->lottieScaling();
    animationAlignment = record->readValueInteger("lottiealignment", 0);
}

SkinElementType SkinElementLottie::elementType() const { return ElementTypeLottie; }
