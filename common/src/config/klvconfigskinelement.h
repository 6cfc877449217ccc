/*
 * Gives typed access to the XML record of one skin element and mirrors the elements nested in it
 * as a tree of nodes. Building the outermost node makes the whole tree; from then on values are
 * read from and written to the XML, and the nodes keep only their child lists and a lookup index.
 * Reading has three layers: plain values, keywords turned into enums, and rules that work out a
 * value from older or incomplete records. Rules that depend on the file format take the skin
 * version from the caller.
 */
#pragma once

#include "config/zvconfignode.h"
#include "config/zvelementvocabulary.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

// Declared only, because the lists and return types below use these classes through pointers. Code
// that calls a method on an action, modifier, logic block or file, or deletes one, needs that
// class's full definition.
class KlvConfigSkinElementAction;
class KlvConfigSkinElementLogic;
class KlvConfigSkinElementModifier;
class KlvConfigSkinExternalFile;
class KlvConfigSkinLocalFile;

// One element of a skin ("element"), or the skin's "elements" container, with
// its nested elements, actions, modifiers, logic blocks and files. The
// accessors go to the XML on every call; booleans are stored as 1 and 0.
// Owns its child nodes; never the document.
class KlvConfigSkinElement : public ZvConfigNode
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(float x READ x WRITE setX)
    Q_PROPERTY(float y READ y WRITE setY)
    Q_PROPERTY(QString xPosCSS READ xPosCSS WRITE setXPosCSS)
    Q_PROPERTY(QString yPosCSS READ yPosCSS WRITE setYPosCSS)
    Q_PROPERTY(bool useXPosCSS READ useXPosCSS WRITE setUseXPosCSS)
    Q_PROPERTY(bool useYPosCSS READ useYPosCSS WRITE setUseYPosCSS)
    Q_PROPERTY(float width READ width WRITE setWidth)
    Q_PROPERTY(float height READ height WRITE setHeight)
    Q_PROPERTY(QString widthCSS READ widthCSS WRITE setWidthCSS)
    Q_PROPERTY(QString heightCSS READ heightCSS WRITE setHeightCSS)
    Q_PROPERTY(bool useWidthCSS READ useWidthCSS WRITE setUseWidthCSS)
    Q_PROPERTY(bool useHeightCSS READ useHeightCSS WRITE setUseHeightCSS)
    Q_PROPERTY(int imageBorderRadius READ imageBorderRadius WRITE setImageBorderRadius)
    Q_PROPERTY(bool splitImageBorderRadius READ splitImageBorderRadius WRITE setSplitImageBorderRadius)
    Q_PROPERTY(QStringList imageBorderRadiusSplitValues READ imageBorderRadiusSplitValues WRITE
                   setImageBorderRadiusSplitValues)
    Q_PROPERTY(int anchor READ anchor WRITE setAnchor)
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
    Q_PROPERTY(float alpha READ alpha WRITE setAlpha)
    Q_PROPERTY(float angle READ angle WRITE setAngle)
    Q_PROPERTY(float scaleX READ scaleX WRITE setScaleX)
    Q_PROPERTY(float scaleY READ scaleY WRITE setScaleY)
    Q_PROPERTY(int center READ center WRITE setCenter)
    Q_PROPERTY(QString imageNormal READ imageNormal WRITE setImageNormal)
    Q_PROPERTY(QString imageOver READ imageOver WRITE setImageOver)
    Q_PROPERTY(QString imageActive READ imageActive WRITE setImageActive)
    Q_PROPERTY(QString imageNormalSourceFile READ imageNormalSourceFile WRITE setImageNormalSourceFile)
    Q_PROPERTY(QString imageOverSourceFile READ imageOverSourceFile WRITE setImageOverSourceFile)
    Q_PROPERTY(QString imageActiveSourceFile READ imageActiveSourceFile WRITE setImageActiveSourceFile)
    Q_PROPERTY(int imageFormat READ imageFormat WRITE setImageFormat)
    Q_PROPERTY(int quality READ quality WRITE setQuality)
    Q_PROPERTY(QString altText READ altText WRITE setAltText)
    Q_PROPERTY(bool lazyLoading READ lazyLoading WRITE setLazyLoading)
    Q_PROPERTY(bool clonerInvert READ clonerInvert WRITE setClonerInvert)
    Q_PROPERTY(bool clonerCenter READ clonerCenter WRITE setClonerCenter)
    Q_PROPERTY(bool clonerInvertOrder READ clonerInvertOrder WRITE setClonerInvertOrder)
    Q_PROPERTY(bool clonerAutoSize READ clonerAutoSize WRITE setClonerAutoSize)
    Q_PROPERTY(bool clonerTransition READ clonerTransition WRITE setClonerTransition)
    Q_PROPERTY(double clonerTransitionTime READ clonerTransitionTime WRITE setClonerTransitionTime)
    Q_PROPERTY(float clonerRepeat READ clonerRepeat WRITE setClonerRepeat)
    Q_PROPERTY(QString clonerFilterTags READ clonerFilterTags WRITE setClonerFilterTags)
    Q_PROPERTY(QString clonerFilterHsSkinId READ clonerFilterHsSkinId WRITE setClonerFilterHsSkinId)
    Q_PROPERTY(bool clonerScrollToView READ clonerScrollToView WRITE setClonerScrollToView)
    Q_PROPERTY(QStringList clonerTableContent READ clonerTableContent WRITE setClonerTableContent)
    Q_PROPERTY(bool clonerExpose READ clonerExpose WRITE setClonerExpose)
    Q_PROPERTY(QString clonerExposeDescription READ clonerExposeDescription WRITE setClonerExposeDescription)
    Q_PROPERTY(bool clonerInheritTags READ clonerInheritTags WRITE setClonerInheritTags)
    Q_PROPERTY(bool clonerSkipEmpty READ clonerSkipEmpty WRITE setClonerSkipEmpty)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int textAlign READ textAlign WRITE setTextAlign)
    Q_PROPERTY(int textAlignVert READ textAlignVert WRITE setTextAlignVert)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(bool splitBorderWidth READ splitBorderWidth WRITE setSplitBorderWidth)
    Q_PROPERTY(QStringList borderWidthSplitValues READ borderWidthSplitValues WRITE setBorderWidthSplitValues)
    Q_PROPERTY(int borderRadius READ borderRadius WRITE setBorderRadius)
    Q_PROPERTY(bool splitBorderRadius READ splitBorderRadius WRITE setSplitBorderRadius)
    Q_PROPERTY(QStringList borderRadiusSplitValues READ borderRadiusSplitValues WRITE setBorderRadiusSplitValues)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(bool splitBorderColor READ splitBorderColor WRITE setSplitBorderColor)
    Q_PROPERTY(QStringList borderColorSplitValues READ borderColorSplitValues WRITE setBorderColorSplitValues)
    Q_PROPERTY(int innerWidthLegacy READ innerWidthLegacy WRITE setInnerWidthLegacy)
    Q_PROPERTY(int innerHeightLegacy READ innerHeightLegacy WRITE setInnerHeightLegacy)
    Q_PROPERTY(bool innerSizeAuto READ innerSizeAuto WRITE setInnerSizeAuto)
    Q_PROPERTY(float innerWidth READ innerWidth WRITE setInnerWidth)
    Q_PROPERTY(float innerHeight READ innerHeight WRITE setInnerHeight)
    Q_PROPERTY(QString innerWidthCss READ innerWidthCss WRITE setInnerWidthCss)
    Q_PROPERTY(QString innerHeightCss READ innerHeightCss WRITE setInnerHeightCss)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool useSafeArea READ useSafeArea WRITE setUseSafeArea)
    Q_PROPERTY(QColor scrollbarForeground READ scrollbarForeground WRITE setScrollbarForeground)
    Q_PROPERTY(QColor scrollbarBackground READ scrollbarBackground WRITE setScrollbarBackground)
    Q_PROPERTY(QColor scrollbarsCorner READ scrollbarsCorner WRITE setScrollbarsCorner)
    Q_PROPERTY(int scrollbarsWidth READ scrollbarsWidth WRITE setScrollbarsWidth)
    Q_PROPERTY(bool distort READ distort WRITE setDistort)
    Q_PROPERTY(float distortDistance READ distortDistance WRITE setDistortDistance)
    Q_PROPERTY(bool backgroundEnabled READ backgroundEnabled WRITE setBackgroundEnabled)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(bool defaultFont READ defaultFont WRITE setDefaultFont)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool scrollBar READ scrollBar WRITE setScrollBar)
    Q_PROPERTY(bool elide READ elide WRITE setElide)
    Q_PROPERTY(int paddingTB READ paddingTB WRITE setPaddingTB)
    Q_PROPERTY(int paddingLR READ paddingLR WRITE setPaddingLR)
    Q_PROPERTY(int padding READ padding WRITE setPadding)
    Q_PROPERTY(bool splitPadding READ splitPadding WRITE setSplitPadding)
    Q_PROPERTY(QStringList paddingSplitValues READ paddingSplitValues WRITE setPaddingSplitValues)
    Q_PROPERTY(bool firstFrame READ firstFrame WRITE setFirstFrame)
    Q_PROPERTY(int zIndex READ zIndex WRITE setZIndex)
    Q_PROPERTY(bool permeable READ permeable WRITE setPermeable)
    Q_PROPERTY(QString hotspotProxy READ hotspotProxy WRITE setHotspotProxy)
    Q_PROPERTY(bool handCursor READ handCursor WRITE setHandCursor)
    Q_PROPERTY(bool unloadOnHide READ unloadOnHide WRITE setUnloadOnHide)
    Q_PROPERTY(bool mask READ mask WRITE setMask)
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(bool externalEnlarge READ externalEnlarge WRITE setExternalEnlarge)
    Q_PROPERTY(bool externalClip READ externalClip WRITE setExternalClip)
    Q_PROPERTY(bool externalScrollbars READ externalScrollbars WRITE setExternalScrollbars)
    Q_PROPERTY(int externalAlignment READ externalAlignment WRITE setExternalAlignment)
    Q_PROPERTY(QString normalCloneId READ normalCloneId WRITE setNormalCloneId)
    Q_PROPERTY(QString activeCloneId READ activeCloneId WRITE setActiveCloneId)
    Q_PROPERTY(QString mapMarkerCloneId READ mapMarkerCloneId WRITE setMapMarkerCloneId)
    Q_PROPERTY(QString nodeId READ nodeId WRITE setNodeId)
    Q_PROPERTY(bool notInHTML5 READ notInHTML5 WRITE setNotInHTML5)
    Q_PROPERTY(QString cssClasses READ cssClasses WRITE setCssClasses)
    Q_PROPERTY(QString cssStyles READ cssStyles WRITE setCssStyles)
    Q_PROPERTY(QString cssStylesInner READ cssStylesInner WRITE setCssStylesInner)
    Q_PROPERTY(int keyCode READ keyCode WRITE setKeyCode)
    Q_PROPERTY(QString keyText READ keyText WRITE setKeyText)
    Q_PROPERTY(bool noTranslation READ noTranslation WRITE setNoTranslation)
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex)
    Q_PROPERTY(QString ariaLabel READ ariaLabel WRITE setAriaLabel)
    Q_PROPERTY(QString ariaDescription READ ariaDescription WRITE setAriaDescription)
    Q_PROPERTY(QString ariaDetails READ ariaDetails WRITE setAriaDetails)
    Q_PROPERTY(QString ariaRole READ ariaRole WRITE setAriaRole)
    Q_PROPERTY(bool ariaHidden READ ariaHidden WRITE setAriaHidden)
    Q_PROPERTY(QString notes READ notes WRITE setNotes)
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout)
    Q_PROPERTY(QString fileOrUrl READ fileOrUrl WRITE setFileOrUrl)
    Q_PROPERTY(QString videoId READ videoId WRITE setVideoId)
    Q_PROPERTY(QString posterFile READ posterFile WRITE setPosterFile)
    Q_PROPERTY(bool autoplay READ autoplay WRITE setAutoplay)
    Q_PROPERTY(bool videoControls READ videoControls WRITE setVideoControls)
    Q_PROPERTY(bool loop READ loop WRITE setLoop)
    Q_PROPERTY(bool muted READ muted WRITE setMuted)
    Q_PROPERTY(QColor downloadProgressColor READ downloadProgressColor WRITE setDownloadProgressColor)
    Q_PROPERTY(QColor playbackProgressColor READ playbackProgressColor WRITE setPlaybackProgressColor)
    Q_PROPERTY(bool playheadEnabled READ playheadEnabled WRITE setPlayheadEnabled)
    Q_PROPERTY(QColor playheadColor READ playheadColor WRITE setPlayheadColor)
    Q_PROPERTY(int playheadSize READ playheadSize WRITE setPlayheadSize)
    Q_PROPERTY(QString mediaElement READ mediaElement WRITE setMediaElement)
    Q_PROPERTY(QString pdfFile READ pdfFile WRITE setPdfFile)
    Q_PROPERTY(bool pdfToolbar READ pdfToolbar WRITE setPdfToolbar)
    Q_PROPERTY(bool pdfSidebar READ pdfSidebar WRITE setPdfSidebar)
    Q_PROPERTY(bool pdfTextSearch READ pdfTextSearch WRITE setPdfTextSearch)
    Q_PROPERTY(bool pdfAllowFullscreen READ pdfAllowFullscreen WRITE setPdfAllowFullscreen)
    Q_PROPERTY(bool pdfAllowPrinting READ pdfAllowPrinting WRITE setPdfAllowPrinting)
    Q_PROPERTY(bool pdfAllowDownload READ pdfAllowDownload WRITE setPdfAllowDownload)
    Q_PROPERTY(bool pdfTools READ pdfTools WRITE setPdfTools)
    Q_PROPERTY(bool pdfEnableLinks READ pdfEnableLinks WRITE setPdfEnableLinks)
    Q_PROPERTY(int pdfStartPage READ pdfStartPage WRITE setPdfStartPage)
    Q_PROPERTY(QString lottieFile READ lottieFile WRITE setLottieFile)
    Q_PROPERTY(QString lottieSourceFile READ lottieSourceFile WRITE setLottieSourceFile)
    Q_PROPERTY(bool lottieAutoPlay READ lottieAutoPlay WRITE setLottieAutoPlay)
    Q_PROPERTY(int lottieLoop READ lottieLoop WRITE setLottieLoop)
    Q_PROPERTY(QColor lottieBackground READ lottieBackground WRITE setLottieBackground)
    Q_PROPERTY(bool lottieBackwards READ lottieBackwards WRITE setLottieBackwards)
    Q_PROPERTY(double lottieSpeed READ lottieSpeed WRITE setLottieSpeed)
    Q_PROPERTY(int lottieAlignment READ lottieAlignment WRITE setLottieAlignment)
    Q_PROPERTY(QString code READ code WRITE setCode)
    Q_PROPERTY(QString codeFile READ codeFile WRITE setCodeFile)
    Q_PROPERTY(bool codeFromFile READ codeFromFile WRITE setCodeFromFile)
    Q_PROPERTY(QVariantMap codeProps READ codeProps WRITE setCodeProps)
    Q_PROPERTY(QVariantMap codePropsTypes READ codePropsTypes WRITE setCodePropsTypes)
    Q_PROPERTY(QVariantMap codePropsDefaults READ codePropsDefaults WRITE setCodePropsDefaults)
    Q_PROPERTY(bool guiHide READ guiHide WRITE setGuiHide)
    Q_PROPERTY(bool guiTreeClose READ guiTreeClose WRITE setGuiTreeClose)
    Q_PROPERTY(bool guiLock READ guiLock WRITE setGuiLock)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor)
public:
    // Copying a QDomNode copies a handle, not the XML under it, so writes through this object show
    // up in the tree the caller passed in. Nested elements exist once construction is over. A
    // virtual call made while this constructor runs stops at this class, so a subclass that
    // overrides createCfgChilds is not reached from here.
    explicit KlvConfigSkinElement(QDomNode node);
    // Both public constructors are explicit, so neither kind of node turns silently into a skin
    // element. Each has a private twin that takes a ShallowTag as well; a change to how a node is
    // set up has to be considered for all four.
    explicit KlvConfigSkinElement(ZvXmlNode *xml);
    // Pointers taken from the six child lists end with this node, since it owns what they point
    // to. Drop such pointers before deleting an element, including those to elements nested
    // deeper, which belong to nodes further down the tree.
    ~KlvConfigSkinElement() override;

    // Counterpart of createCfgChilds, and to be kept in step with it: a new kind of child needs a
    // list below and handling in both directions. Pointers to child nodes that were kept from
    // before a rebuild must be fetched again from the lists.
    void deleteCfgChilds() override;
    void createCfgChilds() override;

    // The add methods hand back a pointer to a node that this element owns, so the caller fills it
    // in and must not delete it. They are also the way to extend the tree: they go with the
    // private addChild, which takes the list together with the tag name so that nodes and XML grow
    // as a pair.
    KlvConfigSkinElement *addChildElement();
    KlvConfigSkinElementAction *addChildAction();
    KlvConfigSkinElementModifier *addChildModifier();
    KlvConfigSkinElementLogic *addChildLogicBlock();
    KlvConfigSkinExternalFile *addExternalFile();
    KlvConfigSkinLocalFile *addLocalFile();

    // Declared properties. alpha() is the opacity that "alpha" and its copy
    // "Alpha" give together; setAlpha writes both. keyText() reads the stored
    // "Space" as one space; setKeyText stores one space as "Space".
    QString id() const;
    // The setters of declared properties can also be reached by name: setProperty("x", 10) ends in
    // setX. No property declares a NOTIFY signal, so a view or binding gets no word of a change
    // through the property system and has to be refreshed by whoever made it. As every call goes
    // to the XML, a loop that needs a value many times does better to keep it in a local variable.
    void setId(const QString &value);
    float x() const;
    void setX(float value);
    float y() const;
    void setY(float value);
    // Position and size each come as a number and as free text, with a flag beside them, and the
    // number has a unit further down. These are separate accessors, so code that copies the
    // geometry of an element has to carry number, unit, text and flag together; otherwise the copy
    // can end up with the flag of one element and the text of another.
    QString xPosCSS() const;
    void setXPosCSS(const QString &value);
    QString yPosCSS() const;
    void setYPosCSS(const QString &value);
    bool useXPosCSS() const;
    void setUseXPosCSS(bool value);
    bool useYPosCSS() const;
    void setUseYPosCSS(bool value);
    float width() const;
    void setWidth(float value);
    float height() const;
    void setHeight(float value);
    QString widthCSS() const;
    void setWidthCSS(const QString &value);
    QString heightCSS() const;
    void setHeightCSS(const QString &value);
    bool useWidthCSS() const;
    void setUseWidthCSS(bool value);
    bool useHeightCSS() const;
    void setUseHeightCSS(bool value);
    int imageBorderRadius() const;
    void setImageBorderRadius(int value);
    bool splitImageBorderRadius() const;
    void setSplitImageBorderRadius(bool value);
    // The list comes back by value: appending to it changes only the caller's copy, and the whole
    // list has to go back through the setter. The entries are text although the unsplit radius is
    // an int, and the type does not fix how many there are, so check the count before using an
    // index. The same holds for the other split value lists.
    QStringList imageBorderRadiusSplitValues() const;
    void setImageBorderRadiusSplitValues(const QStringList &value);
    // A plain int, like center, alignment and the text alignments below, whereas units, cursors
    // and scaling have enums of their own. The compiler therefore accepts any number here and does
    // not notice when the value of one of these settings is handed to another.
    int anchor() const;
    void setAnchor(int value);
    bool visible() const;
    void setVisible(bool value);
    float alpha() const;
    void setAlpha(float value);
    float angle() const;
    void setAngle(float value);
    float scaleX() const;
    void setScaleX(float value);
    float scaleY() const;
    void setScaleY(float value);
    int center() const;
    void setCenter(int value);
    QString imageNormal() const;
    void setImageNormal(const QString &value);
    QString imageOver() const;
    void setImageOver(const QString &value);
    QString imageActive() const;
    void setImageActive(const QString &value);
    QString imageNormalSourceFile() const;
    void setImageNormalSourceFile(const QString &value);
    QString imageOverSourceFile() const;
    void setImageOverSourceFile(const QString &value);
    QString imageActiveSourceFile() const;
    void setImageActiveSourceFile(const QString &value);
    int imageFormat() const;
    void setImageFormat(int value);
    int quality() const;
    void setQuality(int value);
    QString altText() const;
    void setAltText(const QString &value);
    bool lazyLoading() const;
    void setLazyLoading(bool value);
    bool clonerInvert() const;
    void setClonerInvert(bool value);
    bool clonerCenter() const;
    void setClonerCenter(bool value);
    bool clonerInvertOrder() const;
    void setClonerInvertOrder(bool value);
    bool clonerAutoSize() const;
    void setClonerAutoSize(bool value);
    bool clonerTransition() const;
    void setClonerTransition(bool value);
    double clonerTransitionTime() const;
    void setClonerTransitionTime(double value);
    float clonerRepeat() const;
    void setClonerRepeat(float value);
    // The raw text with its "|" separators. To test for a single tag use clonerFilterTagList,
    // since a search in this text also matches parts of longer tags: "room" is found in
    // "bathroom|hall" although no such tag is listed.
    QString clonerFilterTags() const;
    void setClonerFilterTags(const QString &value);
    QString clonerFilterHsSkinId() const;
    void setClonerFilterHsSkinId(const QString &value);
    bool clonerScrollToView() const;
    void setClonerScrollToView(bool value);
    QStringList clonerTableContent() const;
    void setClonerTableContent(const QStringList &value);
    bool clonerExpose() const;
    void setClonerExpose(bool value);
    QString clonerExposeDescription() const;
    void setClonerExposeDescription(const QString &value);
    bool clonerInheritTags() const;
    void setClonerInheritTags(bool value);
    bool clonerSkipEmpty() const;
    void setClonerSkipEmpty(bool value);
    QString text() const;
    void setText(const QString &value);
    int textAlign() const;
    void setTextAlign(int value);
    int textAlignVert() const;
    void setTextAlignVert(int value);
    int borderWidth() const;
    void setBorderWidth(int value);
    bool splitBorderWidth() const;
    void setSplitBorderWidth(bool value);
    QStringList borderWidthSplitValues() const;
    void setBorderWidthSplitValues(const QStringList &value);
    int borderRadius() const;
    void setBorderRadius(int value);
    bool splitBorderRadius() const;
    void setSplitBorderRadius(bool value);
    QStringList borderRadiusSplitValues() const;
    void setBorderRadiusSplitValues(const QStringList &value);
    QColor borderColor() const;
    void setBorderColor(const QColor &value);
    bool splitBorderColor() const;
    void setSplitBorderColor(bool value);
    // Entries are text, not QColor. When building them from colours, note that QColor::name()
    // without an argument gives "#rrggbb" and so drops the alpha; a half transparent red would
    // become plain "#ff0000".
    QStringList borderColorSplitValues() const;
    void setBorderColorSplitValues(const QStringList &value);
    int innerWidthLegacy() const;
    void setInnerWidthLegacy(int value);
    int innerHeightLegacy() const;
    void setInnerHeightLegacy(int value);
    bool innerSizeAuto() const;
    void setInnerSizeAuto(bool value);
    // Which keys hold the inner size depends on the skin version, and the element does not know
    // that version itself. Code that loads skins of different ages should ask innerWidthFor,
    // innerHeightFor and the two unit methods with the version, and not combine these accessors
    // with the legacy ones on its own.
    float innerWidth() const;
    void setInnerWidth(float value);
    float innerHeight() const;
    void setInnerHeight(float value);
    QString innerWidthCss() const;
    void setInnerWidthCss(const QString &value);
    QString innerHeightCss() const;
    void setInnerHeightCss(const QString &value);
    int alignment() const;
    void setAlignment(int value);
    bool useSafeArea() const;
    void setUseSafeArea(bool value);
    QColor scrollbarForeground() const;
    void setScrollbarForeground(const QColor &value);
    QColor scrollbarBackground() const;
    void setScrollbarBackground(const QColor &value);
    QColor scrollbarsCorner() const;
    void setScrollbarsCorner(const QColor &value);
    int scrollbarsWidth() const;
    void setScrollbarsWidth(int value);
    bool distort() const;
    void setDistort(bool value);
    float distortDistance() const;
    void setDistortDistance(float value);
    bool backgroundEnabled() const;
    void setBackgroundEnabled(bool value);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &value);
    QColor textColor() const;
    void setTextColor(const QColor &value);
    bool defaultFont() const;
    void setDefaultFont(bool value);
    int fontSize() const;
    void setFontSize(int value);
    bool autoSize() const;
    void setAutoSize(bool value);
    bool wordWrap() const;
    void setWordWrap(bool value);
    bool scrollBar() const;
    void setScrollBar(bool value);
    bool elide() const;
    void setElide(bool value);
    // This pair matters only for skins of version 3 and lower, and there only without a four-entry
    // split list. paddingValues applies that order, so go through it when the age of the skin is
    // not known beforehand.
    int paddingTB() const;
    void setPaddingTB(int value);
    int paddingLR() const;
    void setPaddingLR(int value);
    int padding() const;
    void setPadding(int value);
    bool splitPadding() const;
    void setSplitPadding(bool value);
    QStringList paddingSplitValues() const;
    void setPaddingSplitValues(const QStringList &value);
    bool firstFrame() const;
    void setFirstFrame(bool value);
    int zIndex() const;
    void setZIndex(int value);
    // On its own this does not tell a key that is absent or empty from one that was set on
    // purpose. Where that matters, ask hasValueText for the key first: a "permeable" element that
    // is there but holds no text is to be treated like a missing one.
    bool permeable() const;
    void setPermeable(bool value);
    QString hotspotProxy() const;
    void setHotspotProxy(const QString &value);
    // effectiveCursor takes the hand cursor flag as an argument and does not fetch it, so the
    // caller decides beforehand whether the stored flag counts. An empty "handcursor" element must
    // not be passed on as a set flag.
    bool handCursor() const;
    void setHandCursor(bool value);
    bool unloadOnHide() const;
    void setUnloadOnHide(bool value);
    bool mask() const;
    void setMask(bool value);
    QString url() const;
    void setUrl(const QString &value);
    // In older records this flag and externalClip may still sit in children named "true" and
    // "false". Call takeLegacyExternalFlags before reading either, or the values stored the old
    // way are missed. That call edits the XML and removes the old children, so a second call finds
    // nothing left to move.
    bool externalEnlarge() const;
    void setExternalEnlarge(bool value);
    bool externalClip() const;
    void setExternalClip(bool value);
    bool externalScrollbars() const;
    void setExternalScrollbars(bool value);
    int externalAlignment() const;
    void setExternalAlignment(int value);
    QString normalCloneId() const;
    void setNormalCloneId(const QString &value);
    QString activeCloneId() const;
    void setActiveCloneId(const QString &value);
    QString mapMarkerCloneId() const;
    void setMapMarkerCloneId(const QString &value);
    QString nodeId() const;
    void setNodeId(const QString &value);
    bool notInHTML5() const;
    void setNotInHTML5(bool value);
    QString cssClasses() const;
    void setCssClasses(const QString &value);
    QString cssStyles() const;
    void setCssStyles(const QString &value);
    QString cssStylesInner() const;
    void setCssStylesInner(const QString &value);
    int keyCode() const;
    void setKeyCode(int value);
    // The word "Space" stands in for a key text that would otherwise be lone white space, which
    // XML handling easily loses. Setting " " stores "Space" and reads back as " ". Setting "Space"
    // itself stores the same word, so it reads back as " " too; the two cannot be told apart
    // afterwards.
    QString keyText() const;
    void setKeyText(const QString &value);
    bool noTranslation() const;
    void setNoTranslation(bool value);
    int tabIndex() const;
    void setTabIndex(int value);
    QString ariaLabel() const;
    void setAriaLabel(const QString &value);
    QString ariaDescription() const;
    void setAriaDescription(const QString &value);
    QString ariaDetails() const;
    void setAriaDetails(const QString &value);
    QString ariaRole() const;
    void setAriaRole(const QString &value);
    bool ariaHidden() const;
    void setAriaHidden(bool value);
    QString notes() const;
    void setNotes(const QString &value);
    int timeout() const;
    void setTimeout(int value);
    QString fileOrUrl() const;
    void setFileOrUrl(const QString &value);
    QString videoId() const;
    void setVideoId(const QString &value);
    QString posterFile() const;
    void setPosterFile(const QString &value);
    bool autoplay() const;
    void setAutoplay(bool value);
    bool videoControls() const;
    void setVideoControls(bool value);
    bool loop() const;
    void setLoop(bool value);
    bool muted() const;
    void setMuted(bool value);
    QColor downloadProgressColor() const;
    void setDownloadProgressColor(const QColor &value);
    QColor playbackProgressColor() const;
    void setPlaybackProgressColor(const QColor &value);
    bool playheadEnabled() const;
    void setPlayheadEnabled(bool value);
    QColor playheadColor() const;
    void setPlayheadColor(const QColor &value);
    int playheadSize() const;
    void setPlayheadSize(int value);
    QString mediaElement() const;
    void setMediaElement(const QString &value);
    QString pdfFile() const;
    void setPdfFile(const QString &value);
    bool pdfToolbar() const;
    void setPdfToolbar(bool value);
    bool pdfSidebar() const;
    void setPdfSidebar(bool value);
    bool pdfTextSearch() const;
    void setPdfTextSearch(bool value);
    bool pdfAllowFullscreen() const;
    void setPdfAllowFullscreen(bool value);
    bool pdfAllowPrinting() const;
    void setPdfAllowPrinting(bool value);
    bool pdfAllowDownload() const;
    void setPdfAllowDownload(bool value);
    bool pdfTools() const;
    void setPdfTools(bool value);
    bool pdfEnableLinks() const;
    void setPdfEnableLinks(bool value);
    int pdfStartPage() const;
    void setPdfStartPage(int value);
    QString lottieFile() const;
    void setLottieFile(const QString &value);
    QString lottieSourceFile() const;
    void setLottieSourceFile(const QString &value);
    bool lottieAutoPlay() const;
    void setLottieAutoPlay(bool value);
    // An int, unlike loop() for video, which is a bool. setLottieLoop(true) still compiles and
    // passes 1, so hand over the intended number and not a flag.
    int lottieLoop() const;
    void setLottieLoop(int value);
    QColor lottieBackground() const;
    void setLottieBackground(const QColor &value);
    bool lottieBackwards() const;
    void setLottieBackwards(bool value);
    double lottieSpeed() const;
    void setLottieSpeed(double value);
    int lottieAlignment() const;
    void setLottieAlignment(int value);
    QString code() const;
    void setCode(const QString &value);
    QString codeFile() const;
    void setCodeFile(const QString &value);
    bool codeFromFile() const;
    void setCodeFromFile(bool value);
    // This map and the two after it come back by value: change the copy, then pass the whole map
    // to the setter. A QVariantMap is sorted by key, so the order in which entries were inserted
    // is lost. Looking up an absent name gives an invalid QVariant that converts to 0, false or
    // empty text; use contains() where a stored 0 and a missing entry mean different things.
    QVariantMap codeProps() const;
    void setCodeProps(const QVariantMap &value);
    QVariantMap codePropsTypes() const;
    void setCodePropsTypes(const QVariantMap &value);
    QVariantMap codePropsDefaults() const;
    void setCodePropsDefaults(const QVariantMap &value);
    bool guiHide() const;
    void setGuiHide(bool value);
    bool guiTreeClose() const;
    void setGuiTreeClose(bool value);
    bool guiLock() const;
    void setGuiLock(bool value);
    QColor highlightColor() const;
    void setHighlightColor(const QColor &value);

    // Keyword-valued keys: a missing key reads as its default keyword, a text
    // that is no keyword as the key's fallback (not always the same value).
    SkinElementType elementType() const;
    // After elementType() a caller cannot tell a stored type from a default or fallback, so
    // records that may lack a usable "type" should be read through effectiveElementType. With no
    // "type", data in "image" alone makes an image, data in both "image" and "imageover" makes a
    // button, and data in "imageover" alone makes nothing, because "image" is tested as the base
    // condition.
    void setElementType(SkinElementType value);
    SkinElementUnit xUnit() const;
    // The keyword accessors from elementType to videoType have no Q_PROPERTY line. Code that walks
    // the meta object to copy or list an element misses them and must handle them by hand. Calling
    // setProperty("xUnit", ...) does not reach this setter either: QObject then makes a dynamic
    // property, returns false and leaves the XML as it was.
    void setXUnit(SkinElementUnit value);
    SkinElementUnit yUnit() const;
    void setYUnit(SkinElementUnit value);
    SkinElementUnit wUnit() const;
    void setWUnit(SkinElementUnit value);
    SkinElementUnit hUnit() const;
    void setHUnit(SkinElementUnit value);
    SkinElementUnit clonerRepeatUnit() const;
    void setClonerRepeatUnit(SkinElementUnit value);
    SkinElementUnit innerWidthUnit() const;
    void setInnerWidthUnit(SkinElementUnit value);
    SkinElementUnit innerHeightUnit() const;
    void setInnerHeightUnit(SkinElementUnit value);
    // Returns a keyword even if the key is missing, so it cannot show whether a cursor was chosen.
    // effectiveCursor keeps that apart. With "cursor" set, that value wins even over a hand
    // cursor. Without it, a hand cursor flag gives the pointer; with the flag off, a text or
    // rectangle element gets the default cursor, and other elements get the kindDefault that was
    // passed in.
    SkinElementCursor cursor() const;
    void setCursor(SkinElementCursor value);
    SkinElementTextWeight fontWeight() const;
    void setFontWeight(SkinElementTextWeight value);
    SkinElementDirection clonerDirection() const;
    void setClonerDirection(SkinElementDirection value);
    SkinElementClonerSource clonerSource() const;
    void setClonerSource(SkinElementClonerSource value);
    SkinElementScrollbar horScrollbar() const;
    void setHorScrollbar(SkinElementScrollbar value);
    SkinElementScrollbar vertScrollbar() const;
    void setVertScrollbar(SkinElementScrollbar value);
    SkinElementLottieHoverAction lottieHover() const;
    void setLottieHover(SkinElementLottieHoverAction value);
    // Shares its enum with externalScaling, but default and fallback belong to the key and not to
    // the enum. The same unknown word may therefore read differently under the two keys, so do not
    // merge their readers without comparing both values.
    SkinElementScaling lottieScaling() const;
    void setLottieScaling(SkinElementScaling value);
    SkinElementScaling externalScaling() const;
    void setExternalScaling(SkinElementScaling value);
    SkinElementTimerType timerType() const;
    void setTimerType(SkinElementTimerType value);
    SkinElementTimerRepeat timerRepeat() const;
    void setTimerRepeat(SkinElementTimerRepeat value);
    SkinElementVideoType videoType() const;
    void setVideoType(SkinElementVideoType value);

    // Reading rules for older files, hand-edited files and the clipboard.

    // "permeable" and "handcursor" count only when their element holds text.
    bool hasValueText(const ZvConfigKey &key) const;
    // A missing or unknown "type" makes an image when "image" holds data, a
    // button when "imageover" does as well; otherwise none.
    SkinElementType effectiveElementType() const;
    // "cursor" when set; else pointer for a hand cursor, default for text and
    // rectangle elements, else the kind's own default.
    SkinElementCursor effectiveCursor(bool handCursor, SkinElementCursor kindDefault) const;
    // The four paddings: a four-entry "paddingsplitvalues", else in skins of
    // version 3 and lower "paddingtb"/"paddinglr"; empty when neither applies.
    QList<int> paddingValues(int skinVersion) const;
    // Pass the same version as to paddingValues, so that flag and numbers describe the same
    // format. For that method the four-entry list comes first at any version. With a three-entry
    // list, version 3 goes on to the older pair, while version 4 has nothing to go on to and
    // returns an empty list. Callers must therefore test for empty before taking the four values
    // by index.
    bool splitPaddingFor(int skinVersion) const;
    // Skins of version 3 and lower keep the inner size in "innerwidth",
    // "innerheight" and "innersizeauto".
    float innerWidthFor(int skinVersion) const;
    // The border lies between 3 and 4: version 3 still reads the old keys, version 4 no longer
    // does. A size must be used with the unit obtained for the same version, since number and unit
    // come from the same set of keys.
    float innerHeightFor(int skinVersion) const;
    // The old format had no separate unit for each inner side but the one switch "innersizeauto",
    // which is why the unit, too, has to be asked for by version and innerWidthUnit() alone is not
    // enough for older skins.
    SkinElementUnit innerWidthUnitFor(int skinVersion) const;
    SkinElementUnit innerHeightUnitFor(int skinVersion) const;
    // Moves old "true" (enlarge) and "false" (clip) children of an external
    // element into "externalenlarge" and "externalclip" and drops them.
    void takeLegacyExternalFlags();
    // "clonerfiltertags" split at "|", empty parts dropped; written joined.
    QStringList clonerFilterTagList() const;
    // Reading drops empty parts, so "a||b" is read as a and b and is written back as "a|b";
    // loading and saving can change the text without changing the tags. A tag must not contain "|"
    // itself: the single tag "a|b" would come back as two.
    void setClonerFilterTagList(const QStringList &tags);
    // A "clonertitles" row "tag|title|description".
    static void splitClonerTableRow(const QString &row, QString *tag, QString *title, QString *description);

    // Clipboard-only keys beside "x" and "y"; "userelpos" is stored as
    // "true" or "false".
    float xRel() const;
    // The relative position is separate from x and y and is meant for clipboard data, not for a
    // stored skin. Setting it does not by itself say that it should be used; useRelPos carries
    // that.
    void setXRel(float value);
    float yRel() const;
    void setYRel(float value);
    bool useRelPos() const;
    // An exception to the 1 and 0 used for the other booleans of this class. Reader and writer
    // have to keep to the words together: switching just one of them to the common form would
    // break the exchange with clipboard data that holds "true" or "false".
    void setUseRelPos(bool value);

    // Holds the directly nested elements only; reaching the whole subtree means visiting the
    // childElements of each entry in turn. The lists are public, but appending to one or removing
    // from it by hand changes no XML, so use the add methods for new entries.
    QList<KlvConfigSkinElement *> childElements;
    QList<KlvConfigSkinElementAction *> actions;
    QList<KlvConfigSkinElementModifier *> modifiers;
    QList<KlvConfigSkinElementLogic *> logicBlocks;
    // External and local files are kept in two lists of different types. Code that has to cover
    // all the files of an element must go through both.
    QList<KlvConfigSkinExternalFile *> externalFiles;
    QList<KlvConfigSkinLocalFile *> localFiles;

protected:
    // A record is read tag by tag: an index of the first child per tag spares a scan of
    // the record for every tag. Children are only appended or removed, so the index holds
    // while the element it gives is still a child and the last child is the one it saw.
    QDomElement keyElement(const QByteArray &key) const override;

private:
    // A node whose nested elements are made by the constructor of the outermost one.
    struct ShallowTag
    {};
    // The empty tag type carries no data and only selects this overload at compile time. A node
    // made this way is incomplete until its maker has added its nested elements, which is why the
    // constructor is private. For an element A that holds B, which holds C, only A uses a public
    // constructor: creating A's own children yields B, doing the same on B yields C, and so on.
    // That allows a work list in place of one constructor running inside another, whose stack use
    // would grow with the nesting depth.
    KlvConfigSkinElement(QDomNode node, ShallowTag);
    KlvConfigSkinElement(ZvXmlNode *xml, ShallowTag);
    // Makes this node's own child nodes; returns its nested element nodes.
    QList<KlvConfigSkinElement *> createOwnChilds();
    // Const because reading a key may need the index first, and the getters are const. Reading is
    // thus not free of writes: two threads that read the same element could both fill the index,
    // so keep the use of one element to one thread at a time.
    void indexChildren() const;
    // Adds e and its following siblings to the index (the first of a tag stays).
    void indexFrom(QDomElement e) const;
    // Tag name to first child with that tag, the same answer a scan from the front would give.
    // With the children "text", "width", "text" the second "text" is left out. The values are
    // handles to the live nodes, so text edited in the XML is seen without a new index. New
    // children must go at the end: one inserted in front of a sibling with the same tag leaves the
    // last child as it was, and the index would go on giving the later one.
    mutable QHash<QByteArray, QDomElement> m_firstByTag;
    // A QDomNode and not a QDomElement, since the last child may be a comment or text. Comparing
    // two QDomNode handles asks whether they are the same node, not whether the content is alike,
    // so a newly appended child is noticed even when it looks just like the one before it.
    mutable QDomNode m_indexedLast;
    // Tells "not indexed yet" from "indexed and found empty". An element without children has a
    // null last child, and a null handle equals the null that m_indexedLast starts with, so that
    // comparison alone would take an index never built for a current one.
    mutable bool m_indexed = false;
    // T follows from the list, but nothing ties the tag to it: a wrong tag compiles and puts a
    // node in the list whose XML has another name. Check the pair whenever a kind of child is
    // added. As this is a template, its body must be visible where the add methods use it.
    template <typename T> T *addChild(QList<T *> &list, const char *tag);
    bool legacyPadding(int skinVersion) const;
};
