#pragma once

#include <QDir>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

class SkinModel2;
class ZvProgress;
class ZvProject;

// Writes the live preview's files on a thread of its own: "skin.js", its images, the
// placeholders of video and PDF elements and the Lottie library. It only ever reads the copy of
// the skin that each request carries, never the edited document.
class UpdatePreviewWorker : public QObject
{
    Q_OBJECT
public:
    UpdatePreviewWorker(QString previewFolder, QSharedPointer<ZvProject> project, QSharedPointer<ZvProgress> progress);

    // name below "3rdparty" in the preview folder, made when missing.
    QDir getTargetDir(const QString &name);

    // Slows every generation down by milliseconds (tests of a long generation).
    static void setDelayForTesting(int milliseconds);

public slots:
    void generatePreviewFiles(QSharedPointer<SkinModel2> skin);
    void copyBgImage(QDir &target, QString image);

signals:
    // written: false when the generation was cancelled or had no skin.
    void signalFilesUpdated(bool written, bool hasLottie);

private:
    QString previewFolder;
    QWeakPointer<ZvProject> project;
    QWeakPointer<ZvProgress> progress;
};
