#pragma once

#include "config/zvelementvocabulary.h"
#include "media/zip/zipfile.h"
#include "skin/skingeometrypass.h"
#include "skin/skinkeptxml.h"
#include "system/zvresult.h"

#include <QDir>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QWeakPointer>

#include <utility>

class SkinElement;
class SkinExternalFile;
class SkinExternalizedColor;
class SkinFileProgress;
class SkinLocalFile;
class SkinSound;
class SkinVariable;
class ZipFile;
class ZvProject;

// What an open found besides the skin: for the user, the parts it could not read or left out.
struct SkinOpened
{
    QStringList warnings;
};

// One skin document: canvas settings, the element tree under root, and the
// records of its sounds, variables, files and exposed colour groups.
// Always held in a QSharedPointer whose owner sets selfRef before reading.
class Skin
{
public:
    explicit Skin(QSharedPointer<ZvProject> project = QSharedPointer<ZvProject>());
    virtual ~Skin();
    Skin(const Skin &) = delete;
    Skin &operator=(const Skin &) = delete;

    // Writes the ".zvsk" file (atomically); takeName makes path the fileName. Refused before
    // anything is written when the file could not be opened again (see archiveLimits); a
    // cancelled progress leaves the file as it was.
    virtual ZvResult<> save(const QString &path, bool takeName, SkinFileProgress *progress = nullptr);
    // Fails when the file holds no readable "skin.xml"; then nothing changes. A cancelled load
    // fails with cancelledText() and leaves this skin read in part: load into a fresh one.
    virtual ZvResult<SkinOpened> load(const QString &path, SkinFileProgress *progress = nullptr);
    static QString cancelledText();
    // A member name that stays inside the archive wherever it is unpacked: relative, with "/"
    // only, no drive letter and no ".." part. Kept members of other names are dropped at open.
    static bool isSafeMemberName(const QString &name);
    // Makes this skin a copy of other, through its file form.
    virtual void clone(Skin *other);

    // "skin.xml" of the skin; media go into archive (may be null: Base64 inline).
    QByteArray xmlString(ZipFile *archive);
    int loadXml(const QByteArray &xml, ZipFile *archive);
    // Why the last load or loadXml failed, for the user ("not a ZIP archive",
    // "no skin.xml in the file", an XML error with its place...); empty after success.
    QString loadError() const { return m_loadError; }
    // Why the last save failed, in the user's words (the file and the reason); empty after success.
    QString saveError() const { return m_saveError; }
    // A part of the file that the reader could not read or leaves out, for the user.
    void warn(const QString &text) { m_warnings.append(text); }
    QStringList takeWarnings() { return std::exchange(m_warnings, QStringList()); }
    // Values of a record read from the file that the reader could not read (kept as written);
    // the read names them in one warning.
    void noteUnreadValues(const QString &record, const QList<SkinKeptXml::Value> &values);
    // Makes this skin what other holds and leaves other empty (a skin read on a worker, taken
    // over on the thread that shows it). Fast: nothing is copied.
    void adopt(Skin &other);

    // What a skin archive may inflate to: all members together budget bytes, and "skin.xml"
    // beyond that its own size, up to xmlCap and to xmlRatio times its packed size. A skin of
    // many elements needs far more XML than media; the ratio keeps a small bomb from passing.
    struct ArchiveLimits
    {
        qint64 budget;
        qint64 xmlCap;
        int xmlRatio;
    };
    static ArchiveLimits archiveLimits();
    // Tests lower the limits to reach them with small skins; null restores them.
    static void setArchiveLimitsForTesting(const ArchiveLimits *limits);

    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }
    void setWindowWidth(int width)
    {
        m_windowWidth = width;
        SkinGeometryPass::invalidate();
    }
    void setWindowHeight(int height)
    {
        m_windowHeight = height;
        SkinGeometryPass::invalidate();
    }
    void setWindowSize(int width, int height);

    // Empty document with a fresh root; a no-op until selfRef is set.
    void clear();
    // Elements in the tree, the root included.
    int count() const;
    // Gives every element but the root a unique script identifier.
    void assignUid();
    // The pointer of this skin's tree that owns element; null for detached or foreign elements.
    QSharedPointer<SkinElement> getSkinElementSPtr(SkinElement *element) const;
    // Rewrites one element read from a file of version 2 or older.
    void convertToV6Positioning(QSharedPointer<SkinElement> element, bool convertOffsets);

    // User folders for skins (VR skins when vr is set), skin components and controller scripts.
    // A folder named in the settings is returned as it is; otherwise the folder below the
    // application data is entered, created where missing.
    static QDir defaultSkinDirectory(bool vr);
    static QDir defaultSkinComponentsDirectory();
    static QDir defaultControllerDirectory();

    static QString defaultStylesheet();

    // Elements of a kind: pre-order from the root, the last child's subtree first.
    QList<QSharedPointer<SkinElement>> findAllSkinElements(SkinElementType type) const;
    // The style blocks of the code elements for HTML5, as one line; apostrophes become
    // quotation marks (the generator's style block relies on it).
    QString cssFromCodeElements() const;
    // Case-sensitive; null when the skin has no such variable.
    SkinVariable *findVariable(const QString &name) const;
    // Sets youtube or vimeo when the output needs that service's player script (never clears).
    // With only set, just that video element counts as a target.
    void checkExternalVideoApis(bool &youtube, bool &vimeo, QSharedPointer<SkinElement> only) const;
    // The elements that node markers name as their normal or active clone template.
    QSet<SkinElement *> findCloneParentElements() const;
    void markCloneParentElements();
    // keyTextsComplete: false when some element has a key code but no key text.
    void checkElementsKeyText();

private:
    // The document's own settings (grid, margins, language, style sheet, notes), as adopt and
    // clone both take them.
    void copySettings(const Skin &other);

    QString m_loadError;
    QString m_saveError;
    QStringList m_warnings;
    QStringList m_unreadValues;
    SkinFileProgress *m_progress = nullptr; // of the load under way
    int m_windowWidth = 640;
    int m_windowHeight = 480;

public:
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    QString language;
    QString embeddedStylesheet;
    QString skinNotes;
    // Top-level keys, records and attributes this reader does not know, written back where they were.
    SkinKeptXml keptTop;
    // Comments and processing instructions before and after the document element, as written back.
    QString keptProlog;
    QString keptEpilog;
    // Archive members that nothing read, as stored, written back unless the writer wrote that name.
    QList<ZipFileEntry> keptMembers;
    // While a file is read: elements keep what the reader does not know (pasted and inserted
    // records do not bring it in).
    bool keepingUnknown = false;
    QWeakPointer<Skin> selfRef;
    QWeakPointer<ZvProject> project;
    QString fileName;
    int grid = 1;
    int version = 5;
    bool elementsDropped = false;
    bool keyTextsComplete = true;
    QSharedPointer<SkinElement> root;
    // Owned by the skin while listed; a record taken out belongs to whoever took it.
    QList<SkinSound *> sounds;
    QList<SkinVariable *> variables;
    QList<SkinExternalFile *> externalFiles;
    QList<SkinLocalFile *> localFiles;
    QList<SkinExternalizedColor *> externalizedColors;

private:
    void deleteRecords();
};

// Script identifier of an element id (already in lower case): [0-9_a-z] only, never "__".
QString generateUid(const QString &text);
// Rounds to two decimals, halves away from zero; non-finite input gives 0.
double roundPrec2(double x);
