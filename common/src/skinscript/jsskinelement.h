#pragma once

#include "config/zvlogicvocabulary.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class JavaScriptSkin;
class JavaScriptSkinBase;
class SkinElement;
class ZvProgress;

// Writes one skin element's share of "skin.js": its creation and setup code, and the
// event code that its actions, logic blocks and kind collect per event key.
// The kinds' generators live in skinscript/elements/ and replace some of these operations.
class JsSkinElement
{
public:
    JsSkinElement(JavaScriptSkinBase *scope, SkinElement *element);
    virtual ~JsSkinElement();
    JsSkinElement(const JsSkinElement &) = delete;
    JsSkinElement &operator=(const JsSkinElement &) = delete;

    // A new generator for the element's kind, owned by the caller; never null.
    static JsSkinElement *factory(JavaScriptSkinBase *scope, QSharedPointer<SkinElement> element, bool preview);

    virtual QStringList getInitCreateCode();
    virtual QStringList getInitCssCode();
    virtual int getPadding();
    virtual QMap<QString, QString> getCssProperties();
    // The data as a base64 data URL in 450-character script string chunks.
    virtual QStringList encodeAsDataURL(const QString &name, const QByteArray &data, const QString &mimeType);
    virtual QString innerCSS();
    virtual QStringList getInitCode();
    virtual QStringList getViewerInitCode();
    virtual QStringList getLateInitCode();
    virtual QStringList getLoadedCode();
    virtual QStringList getIsActiveCode();
    virtual QStringList getNodeIdCode();
    virtual bool generateImages(QSharedPointer<ZvProgress> progress);
    virtual void getEvents();
    virtual void getActivationEvents();
    virtual QRect getRectangle();
    virtual int getParentBorder();
    virtual int getBorder();
    virtual QString xPosCSSFormatted();
    virtual QString yPosCSSFormatted();
    virtual QString getWidthCSSFormatted();
    virtual QString getHeightCSSFormatted();

    // The position texts with skin-text placeholders turned into script expressions.
    QString xPosCSSFormattedEvaluated();
    QString yPosCSSFormattedEvaluated();

    // Appenders: lines go to the end of one event key's list.
    void onLoaded(QStringList lines);
    void onLateInit(QStringList lines);
    void onViewerInit(QStringList lines);
    void onImagesReady(QStringList lines);
    void onBeforeNodeChange(QStringList lines);
    void onChangeNodeId(QStringList lines);
    void onLoadedLevels(QStringList lines);
    void onReloadLevels(QStringList lines);
    void onEnterFullscreen(QStringList lines);
    void onExitFullscreen(QStringList lines);
    void onEnterVr(QStringList lines);
    void onExitVr(QStringList lines);
    void onUpdateSize(QStringList lines);
    void onTimer(QStringList lines);
    void onPlayerStateChanged(QStringList lines);
    void onConditionTimer(QStringList lines);
    void onConditionResize(QStringList lines);
    void onConditionNodeChange(QStringList lines);
    void onPlayerClick(QStringList lines);
    void onPlayerDoubleClick(QStringList lines);
    void onPlayerDown(QStringList lines);
    void onPlayerUp(QStringList lines);
    void onClick(QStringList lines);
    void onDoubleClick(QStringList lines);
    void onMouseDown(QStringList lines);
    void onMouseUp(QStringList lines);
    void onMouseEnter(QStringList lines);
    void onMouseHover(QStringList lines);
    void onMouseMove(QStringList lines);
    void onMouseOut(QStringList lines);
    void onTouchEnd(QStringList lines);
    void onPressed(QStringList lines);
    void onActivate(QStringList lines);
    void onDeactivate(QStringList lines);
    void onMediaEnded(QStringList lines);
    void onVariableChanged(const QString &name, QStringList lines);
    void onMouseEnter(const QString &line);
    void onMouseOut(const QString &line);
    void onMouseUp(const QString &line);
    void onMouseDown(const QString &line);
    void onClick(const QString &line);

    // These look the key up with the inserting lookup: an absent key is present afterwards.
    bool hasOnPressed();
    bool hasOnEnter();
    bool hasOnHover();
    bool hasOnMove();
    bool hasActivateCode();

    bool inCloner() const;
    bool inHotspotTemplate() const;
    bool inCloneParent() const;
    // The source of the nearest cloner from the element up; 5 when there is none.
    int clonerSource() const;

    QSharedPointer<SkinElement> element;
    JavaScriptSkinBase *scope = nullptr;
    QMap<QString, QStringList> eventCode;

    // Style lines that extend hs from a CSS property map: "@" names twice (vendor prefix first),
    // "!" values spliced in as script expressions.
    static QStringList cssPropertyLines(const QMap<QString, QString> &properties);

protected:
    void append(const QString &key, const QStringList &lines);
    // Player listeners that run the line after each event a placeholder text depends on; a
    // text that follows the timer needs the timer only.
    QStringList placeholderListeners(const QList<PlayerEvent> &events, const QString &line) const;
    // The element's type keyword.
    QString typeKeyword() const;
    // The skin image path of the run and the data-URL limit.
    QString imagePath() const;
    int inlineLimit() const;
    // The alt text of a picture whose element gives none: the element's id, or empty (the picture
    // is part of the element) when the element has a name of its own.
    QString fallbackAltText() const;
    // The script expression naming the element's frame: its aria label, else its id.
    QString frameTitle() const;
    // Whether the element's own box scrolls its content (overflow auto).
    virtual bool scrolls() const { return false; }
    // The run's generator, or null.
    JavaScriptSkin *generator() const;
    // The page id the element's "ARIA details" resolve to, or empty.
    QString detailsId() const;
    // Whether the element has aria texts that zvUpdateAria sets.
    bool hasAriaTexts() const;
    // The line setting node's tab index as the page gets it (a positive one as 0, noted).
    QString tabIndexLine(const QString &node, int tabIndex) const;
};
