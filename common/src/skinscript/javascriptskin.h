#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWeakPointer>

#include "system/zvresult.h"

class JavaScriptSkinBase;
class JsSkinElement;
class Skin;
class SkinElement;
class SkinVariable;
class ZvProgress;
class ZvProject;

// Turns one skin into "skin.js" and the image files the script loads. One object serves one run:
// construct, set the project, createSkinElements(), set outputPath (and the other inputs),
// getCode(), generateImages(), saveFiles(), write the lines joined with "\n", destroy.
// An object is used by one thread only; the event keys below are constants.
class JavaScriptSkin
{
public:
    JavaScriptSkin(QSharedPointer<Skin> skin, QString outputFolder, bool preview);
    ~JavaScriptSkin();
    JavaScriptSkin(const JavaScriptSkin &) = delete;
    JavaScriptSkin &operator=(const JavaScriptSkin &) = delete;

    virtual QStringList getCode();
    virtual void createSkinElements();
    // Always true; a cancel stops before the next element.
    virtual bool generateImages(QSharedPointer<ZvProgress> progress);
    // Writes the generated files below outputPath, each only when its content changed; every
    // write is checked. written receives the paths that are on the disk as generated. Fails
    // when a file could not be written or lies outside outputPath: one line for each, naming
    // the file and the reason.
    virtual ZvResult<> saveFiles(QStringList *written = nullptr);
    virtual QStringList getHotspotCode();

    void addImage(const QString &name, const QByteArray &data, bool preload);
    void addSvgImage(const QString &name, QByteArray data, QSize size, bool preload);

    QList<JavaScriptSkinBase *> getBaseList() const;
    JavaScriptSkinBase *findBase(QSharedPointer<SkinElement> element) const;
    JsSkinElement *jsElement(const SkinElement *element) const;

    void initSkinVars();
    void registerVariableEvents();
    void registerVariableEvent(SkinVariable *variable);
    void setClonerTablesFromConfiguration();

    // Media files (as skin elements name them) that the output does not carry. Elements that
    // name one show a note in their place instead of requesting it.
    bool isMediaMissing(const QString &file) const;
    // The script's address of a media file named by the skin: "media/" and the encoded file name.
    static QString mediaAddress(const QString &file);

    // The banner's "// Filename: " line, without line breaks.
    static QString bannerFileName(const QString &skinFileName);
    // Shows the missing-file mark over the element `el` names, with the file `name` names; both
    // are script variables, `note` is one too.
    static QStringList missingNoteCode();
    // The script value of a variable value by type: numbers and booleans validated, texts escaped.
    static QString variableScriptValue(int type, const QString &value);

    // The tab index the page gets for an element's value: a positive one would put the element
    // ahead of the page's own Tab order, so it is written as 0 and the element is noted.
    int pageTabIndex(const SkinElement &element, int tabIndex);
    // The page id of the element that the element's "ARIA details" names, or empty when the
    // value names no element that the page shows once (then the element is noted).
    QString detailsTarget(const SkinElement &element);
    // The page id the element carries because another element's details name it, else empty.
    QString pageIdOf(const SkinElement &element);
    // Notes an element that plays a data: address, which the page's policy must allow.
    void noteDataMedia(const SkinElement &element);
    static bool isDataAddress(const QString &address);
    // What the export tells the author about this run, one line each, naming the elements.
    QStringList warnings() const;

    // Event keys: "_" keys are phases; the others become player listeners or zvEvent_ functions.
    static const QString onInitEv;
    static const QString onLateInitEv;
    static const QString onViewerInitEv;
    static const QString onTimerEv;
    static const QString onLoadedEv;
    static const QString onBeforeNodeChangeEv;
    static const QString onChangeNodeIdEv;
    static const QString onLoadedLevelsEv;
    static const QString onReloadLevelsEv;
    static const QString onEnterFullscreenEv;
    static const QString onExitFullscreenEv;
    static const QString onUpdateSizeEv;
    static const QString onPlayerStateChangedEv;
    static const QString onPositionChangedEv;
    static const QString onImagesReadyEv;
    static const QString onTilesRequestedEv;
    static const QString onTilesReadyEv;
    static const QString onVisitedNodesChangedEv;
    static const QString onViewModeChangedEv;
    static const QString onProjectionChangedEv;
    static const QString onPolyModeChangedEv;
    static const QString onAutoRotateChangedEv;
    static const QString onGyroAvailableEv;
    static const QString onGyroChangedEv;
    static const QString onHasTouchEv;
    static const QString onVrChangedEv;
    static const QString onVrEnterEv;
    static const QString onVrExitEv;
    static const QString onClonerChangedEv;
    static const QString onPlayerClickEv;
    static const QString onPlayerDoubleClickEv;
    static const QString onPlayerDownEv;
    static const QString onPlayerUpEv;
    static const QString onVariableChangedEv;
    static const QString onConditionTimerEv;
    static const QString onConditionResizeEv;
    static const QString onConditionNodeChangeEv;
    static const QString onHotspotProxyClickEv;
    static const QString onHotspotProxyDoubleClickEv;
    static const QString onHotspotProxyOverEv;
    static const QString onHotspotProxyOutEv;
    static const QString onClickEv;
    static const QString onDoubleClickEv;
    static const QString onMouseDownEv;
    static const QString onMouseUpEv;
    static const QString onMouseEnterEv;
    static const QString onMouseHoverEv;
    static const QString onMouseMoveEv;
    static const QString onMouseOutEv;
    static const QString onTouchEndEv;
    static const QString onPressedEv;
    static const QString onActivateEv;
    static const QString onDeactivateEv;
    static const QString onMediaEndedEv;

    QStringList preloadList;
    QStringList variableLines;
    QString outputPath;
    int inlineSizeLimit = 10000;
    bool youtubeFlag = false;
    JavaScriptSkinBase *rootScope = nullptr;
    QWeakPointer<Skin> skin;
    QWeakPointer<ZvProject> project;
    QMap<QString, QVariant> skinConfiguration;
    QMap<QString, QVariant> clonerTables;
    QString translations;
    QString outputFolder;
    QStringList missingMedia;
    bool preview = false;
    QMap<QString, QByteArray> fileMap;
    QMap<int, QString> variableEvents;
    bool gzipSvg = false;
    bool svgToPng = false;
    QMap<int, QStringList> keyDownClickMap;
    QMap<int, QStringList> keyDownMouseDownMap;
    QMap<int, QStringList> keyUpMap;
    QMap<int, QStringList> keyPressedMap;
    QMap<int, QString> keyTexts;
    // Numbers the PDF start-page intervals of this run's script.
    int pdfElementCnt = 0;

protected:
    // Registers the generator of an element, in the order generateImages visits them.
    void addElementGenerator(const QSharedPointer<SkinElement> &element, JsSkinElement *generator);

private:
    void appendKeyCases(QStringList &lines, const QMap<int, QStringList> &map, bool byText, int indent) const;
    QStringList scriptEnd(const Skin &skin) const;
    QStringList missingMediaCode() const;
    QStringList lottieLoaderCode(const Skin &skin) const;
    void resolveDetails();

    // Element generators in breadth-first tree order, and by element for lookups.
    QList<JsSkinElement *> m_elementList;
    QHash<const SkinElement *, JsSkinElement *> m_elements;
    QList<JavaScriptSkinBase *> m_scopes;
    // Ids of the elements noted for the export's warnings, in the order they were written.
    QStringList m_positiveTabIndex;
    QStringList m_unnamedDetails;
    QStringList m_dataMedia;
    // Details, resolved once per run: the target of each element that names one, and the page
    // id of each target.
    bool m_detailsResolved = false;
    QHash<const SkinElement *, QString> m_detailsOf;
    QHash<const SkinElement *, QString> m_pageIds;
};

// Gzip data of SVG images (RFC 1952).
QByteArray makeGzip(const QByteArray &data);
// Data without the gzip magic comes back unchanged; bad gzip data gives an empty result.
QByteArray makeUngzip(const QByteArray &data);
quint32 readUInt32(const QByteArray &data, int offset);
