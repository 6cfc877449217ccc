/*
 * Runs the skin script generator for tests and checks the script it makes. generateScript()
 * returns the lines only, while writeSkinScript() also puts the script and its images into a
 * folder; both call createSkinElements() before getCode(). joined() turns the lines into one text,
 * which nodeCheck() hands to the node program for a syntax check. The placeholder vocabulary is
 * shared state that outlives a single test, so it is installed once and then kept.
 */
#pragma once

#include "support/skintestutil.h"

#include "app/core/zvproject.h"
#include "config/zvprojectvocabulary.h"
#include "skin/elements/skinelementmarker.h"
#include "skinscript/javascriptskin.h"

#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryDir>

// The least project a generator needs: the base's text-field processing.
class TestProject : public ZvProject
{
public:
    // Leaves the object as it came, so a caller gets back no project data.
    void getZvloudProjectData(QJsonObject &) const override {}
};

// The placeholder keywords, as the project's start-up installs them.
inline void installPlaceholders()
{
    // Lets every test call this without regard to the others. A vocabulary that is already there
    // stays, even if its keywords differ from those below.
    if (zvProjectVocabularyInstalled())
        return;
    ZvProjectVocabulary v;
    // Keywords stand here without the $( ) that surrounds them in skin texts: "ap" is written
    // $(ap). Case counts, as "b" and "B" or "t" and "T" name different placeholders.
    const QList<QPair<Placeholder, const char *>> keywords = { { PlaceholderBytesLoaded, "b" },
                                                               { PlaceholderBytesTotal, "t" },
                                                               { PlaceholderKiloBytesLoaded, "B" },
                                                               { PlaceholderKiloBytesTotal, "T" },
                                                               { PlaceholderPercentLoaded, "p" },
                                                               { PlaceholderPan, "ap" },
                                                               { PlaceholderTilt, "at" },
                                                               { PlaceholderFov, "af" },
                                                               { PlaceholderHotspotTitle, "hs" },
                                                               { PlaceholderHotspotDescription, "hd" },
                                                               { PlaceholderHotspotUrl, "hu" },
                                                               { PlaceholderHotspotTarget, "ht" },
                                                               { PlaceholderHotspotPan, "hap" },
                                                               { PlaceholderHotspotTilt, "hat" },
                                                               { PlaceholderHotspotCustomImage, "hc" },
                                                               { PlaceholderHotspotId, "hid" },
                                                               { PlaceholderHotspotSkinId, "hSid" },
                                                               { PlaceholderUserdataTitle, "ut" },
                                                               { PlaceholderUserdataDescription, "ud" },
                                                               { PlaceholderUserdataAuthor, "ua" },
                                                               { PlaceholderUserdataDateTime, "ue" },
                                                               { PlaceholderUserdataCopyright, "uc" },
                                                               { PlaceholderUserdataSource, "us" },
                                                               { PlaceholderUserdataInformation, "ui" },
                                                               { PlaceholderUserdataComment, "uo" },
                                                               { PlaceholderClonerTag, "ctag" },
                                                               { PlaceholderClonerTitle, "ctitle" },
                                                               { PlaceholderClonerDescription, "cdesc" },
                                                               { PlaceholderRow, "row" },
                                                               { PlaceholderColumn, "col" },
                                                               { PlaceholderState, "state" },
                                                               { PlaceholderRows, "rows" },
                                                               { PlaceholderColumns, "cols" },
                                                               { PlaceholderStates, "states" },
                                                               { PlaceholderZoom, "az" } };
    for (const auto &k : keywords)
        v.placeholderMap.insert(k.first, QString::fromLatin1(k.second));
    // Handed over once the map is full; the other fields keep the values they were constructed
    // with.
    zvInstallProjectVocabulary(v);
}

// Makes element a clone template the way skins do: a node marker (left out of the web output,
// so it writes nothing itself) names it. The generator marks templates from the markers.
inline void markAsCloneTemplate(const QSharedPointer<Skin> &skin, const QSharedPointer<SkinElement> &element)
{
    // The element's id is copied here and again below, so it must be final before this call: a
    // later rename would leave the marker pointing at the old id. Call it before the generator
    // runs, or the marker is not there to be seen.
    auto marker = addNew<SkinElementMarker>(skin, skin->root, QStringLiteral("marker of ") + element->id);
    marker->notInHtml5Flag = true;
    static_cast<SkinElementMarker *>(marker.data())->normalCloneId = element->id;
}

// Runs a generator the way the player output does and returns the script lines.
inline QStringList generateScript(const QSharedPointer<Skin> &skin, const QString &outputPath = QString(),
                                  const QMap<QString, QVariant> &configuration = {},
                                  const QString &translations = QString())
{
    JavaScriptSkin generator(skin, QStringLiteral("images"), false);
    // Comes before the three settings below, so this step still sees the generator's initial
    // values and only getCode() works with the ones passed in. No image or script file is asked
    // for on this path.
    generator.createSkinElements();
    generator.outputPath = outputPath;
    generator.skinConfiguration = configuration;
    generator.translations = translations;
    return generator.getCode();
}

// Builds the script of a skin into folder, as the player output does: "name" and its image files.
// Returns the generator's lines (empty on a write failure) through lines when given.
inline bool writeSkinScript(JavaScriptSkin &generator, const QString &folder, const QString &name,
                            QStringList *lines = nullptr)
{
    QDir().mkpath(folder);
    // The caller makes the generator and can set its configuration beforehand; only outputPath is
    // overwritten here. The script is built first, then the images, and saveFiles() follows once
    // both are done.
    generator.createSkinElements();
    generator.outputPath = folder;
    const QStringList code = generator.getCode();
    generator.generateImages(QSharedPointer<ZvProgress>());
    if (!generator.saveFiles(nullptr))
        return false;
    // QSaveFile writes to a temporary file and puts it in place of the target on commit(), so a
    // failed write leaves no half-written script behind.
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(code.join(QLatin1Char('\n')).toUtf8());
    // On the earlier returns the caller's list keeps what it held, and here it is filled before
    // commit(). Only the return value tells whether the script was written.
    if (lines)
        *lines = code;
    // Also false when the write above failed, since QSaveFile remembers the error until the
    // commit.
    return file.commit();
}

// Random pixels, which PNG cannot compress: the encoded size grows with the pixel count.
inline QImage noiseImage(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

// node --check of a script; fragments are wrapped in a function. Empty when it parses.
inline QString nodeCheck(const QString &script, bool fragment = false)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skin.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(path);
    // The wrapper declares the four names a fragment may use. The newline before the closing brace
    // keeps a // comment at the fragment's end from swallowing it. The added first line makes
    // node's line numbers one higher than the fragment's.
    const QString text = fragment ? QStringLiteral("function fragment(player, me, skin, basePath) {\n") + script +
                                        QStringLiteral("\n}\n")
                                  : script;
    file.write(text.toUtf8());
    // Flushes the text to disk, so node reads the whole script.
    file.close();
    QProcess node;
    node.start(QStringLiteral("node"), { QStringLiteral("--check"), path });
    // Also false when node could not be started, so a machine without node reports a failure
    // instead of passing the check. The limit is 60 seconds.
    if (!node.waitForFinished(60000))
        return QStringLiteral("node did not finish");
    // An exit code means something only after a normal exit, so the status is tested first. The
    // message joins node's error with the first 4000 characters of the checked text, wrapper
    // included.
    if (node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
        return QString::fromUtf8(node.readAllStandardError()) + QLatin1Char('\n') + text.left(4000);
    return QString();
}

// Uses the same separator as writeSkinScript(), so the result equals the text that function writes
// for the same lines.
inline QString joined(const QStringList &lines) { return lines.join(QLatin1Char('\n')); }
