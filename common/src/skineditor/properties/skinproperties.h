#pragma once

#include "config/zvactionvocabulary.h"
#include "config/zvlogicvocabulary.h"
#include "skin/actions/skinelementaction.h"
#include "skin/actions/skinelementmodifier.h"
#include "skin/logic/skinelementlogicblock.h"
#include "skin/resources/skinexternalfile.h"
#include "skin/resources/skinlocalfile.h"
#include "skin/resources/skinvariable.h"
#include "skin/skinelement.h"
#include "skineditor/controller/skinlistundotypes.h"
#include "skineditor/controller/skinundotypes.h"
#include "widgets/zvpropspanel.h"

#include <QFileSystemWatcher>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QQuickWidget>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWeakPointer>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class ActionsTable;
class CustomPropertiesTable;
class ExternalFilesTable;
class KeycodeLineEdit;
class LocalFilesTable;
class ModifiersTable;
class PlaceholdersMenu;
class QAbstractScrollArea;
class QAbstractSpinBox;
class QDoubleSpinBox;
class QProgressDialog;
class QSlider;
class QToolButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QJsonObject;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QStringListModel;
class QTemporaryFile;
class QToolButton;
class ResetLabel;
class PositionGroup;
class SkinFieldGroup;
class SkinSettingsGroup;
class SoundGroup;
class SkinElementCode;
class SkinElementResizable;
class SkinModel2;
class ExternalFilesTable;
class ImageLabel;
class LocalFilesTable;
class ZvColorButton;
class ZvFileLabelEdit;
class ZvInfoIcon;
class SkinPropsTextEdit;
class SplitValuesWidget;
class UrlDropLineEdit;
class VariablesTable;
class ZvColorButton;
class ZvEnableSpinBox;
class ZvFileLabelEdit;
class ZvInfoIcon;
class ZvMarkdownHtmlLineEdit;
class ZvVideoIdEdit;
class ZvAnchorWidget;
class ZvClickLabel;
class ZvCollapseHeader;
class ZvDoubleSpinBox;
class ZvLanguageSelector;
class ZvSkinController;
class ZvSkinEditorWindowBase;
class ZvTextEdit;
class ZvWarningIcon;

// What the sound preview plays through: the panel's own player on Qt Multimedia, or a
// stand-in that tests give.
class SkinSoundPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void play(const QString &file) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

signals:
    // Playback started or ended (also on its own, at the end of the sound).
    void playingChanged();
};

// The preview player on Qt Multimedia.
SkinSoundPlayer *newMediaSoundPlayer(QObject *parent);

// The skin editor's properties panel: a column of collapsible groups with the fields of the
// skin, the active sound or the selected elements. It changes nothing itself: every field edit
// becomes one controller call, and the panel refills from the document's change signal.
class SkinProperties : public ZvPropsPanel
{
    Q_OBJECT

public:
    using PropertiesElements = SkinPropertyCodes::PropertiesElements;
    using CanvasProperties = SkinPropertyCodes::CanvasProperties;

    // The groups in panel order.
    enum Group : int {
        GroupSkinSettings,
        GroupMargins,
        GroupVariables,
        GroupExternalFiles,
        GroupSkinNotes,
        GroupPosition,
        GroupAppearance,
        GroupRectangle,
        GroupScrollArea,
        GroupText,
        GroupImage,
        GroupNodeImage,
        GroupSvg,
        GroupLottie,
        GroupPdf,
        GroupExternal,
        GroupHotspot,
        GroupMarker,
        GroupCloner,
        GroupTimer,
        GroupMap,
        GroupVideo,
        GroupSeekbar,
        GroupCodeCustomProperties,
        GroupCode,
        GroupAccessibility,
        GroupAdvanced,
        GroupSound,
        GroupActions,
        GroupModifiers,
        GroupNotes,
        GroupCount
    };

    SkinProperties(QSharedPointer<ZvSkinController> controller, QSharedPointer<SkinModel2> model,
                   ZvSkinEditorWindowBase *editorWindow, QAbstractScrollArea *scrollArea);
    ~SkinProperties() override;

    void readSettings();
    void writeSettings();

    static QString groupTitle(Group group);
    static QString groupSettingsKey(Group group);
    ZvCollapseHeader *groupHeader(Group group) const { return headers.at(group); }

    // The groups and rows an element kind has (bit table of the panel); 0 for none.
    static quint64 getPropertiesForElement(QSharedPointer<SkinElement> element);
    static quint64 getPropertiesForSound() { return 0x40000; }
    // The one id check of the panel and the tree: no line feed, at most 50 UTF-16 units.
    // A refused id has brought the warning.
    static bool sanityCheckElementId(QString id);
    static void addUnitItems(QComboBox *combo, bool withAuto);
    // The seek bar's media list: file and URL videos breadth first, "_videopanorama", then
    // "_background" and the sounds sorted, each once.
    static QStringList mediaList(const SkinModel2 &document);
    // What the action and modifier tables ask of action types and modifier values.
    static bool hasActionElementTarget(SkinElementActionType type);
    static bool hasActionSoundTarget(SkinElementActionType type);
    static QString getModifierTypeString(SkinElementModifierType type);
    static QString getModifierSourceString(SkinElementModifierSource source);

    // The logic-block icon of a property: none, some selected element has a block, or the
    // active element's own block is additive.
    QIcon logicBlockIconForProperty(SkinElementLogicProperty property) const;
    // The sound preview plays through player (the panel takes it).
    void setSoundPlayer(SkinSoundPlayer *player);
    SkinSoundPlayer *soundPlayer() const { return m_soundPlayer; }
    // The file the preview plays, while it plays.
    QString soundPreviewFile() const;
    // Where the preview writes its file; empty for the system's temporary folder.
    QString soundPreviewFolder;
    // Where the file fields keep their paths: the skin file's folder; empty while the skin has
    // no file (paths are then stored absolute).
    QString skinFolder() const;

    void showActionsModifiers(bool actions);
    void updateDataToUI();
    void setVisibilityPositionDimensionFields();

    // What the panel's tables have selected, for the controller's cut and copy.
    QList<QSharedPointer<SkinElementAction>> getSelectedActions() const;
    QList<QSharedPointer<SkinElementModifier>> getSelectedModifiers() const;
    QList<QSharedPointer<SkinVariable>> getSelectedVariables() const;

    // Adds the variables as one undo step (they pass to the controller).
    void addCustomPropertyVariables(const QList<SkinVariable *> &variables);

    // A field of the panel changed: its edit goes to the controller.
    void propertyModified(QWidget *source);
    // For the groups' builders: a row of widgets (and a stretch), and a caption box (caption,
    // stretch, logic-block button, its warning icon, 5 pixels).
    static QHBoxLayout *fieldRow(std::initializer_list<QWidget *> widgets, bool stretch = true);
    QLayout *captionBox(QLabel *caption, SkinElementLogicProperty property, QPushButton **button);
    // A push button that is never the default one.
    static QPushButton *fieldButton(const QIcon &icon, const QString &text);
    // A combo box of (text, data) items.
    static QComboBox *fieldCombo(const QList<QPair<QString, int>> &items);
    // A file field (with its warning icon, when asked) in row; its edits reach the panel.
    ZvFileLabelEdit *fileField(const QString &caption, const QString &filter, ZvWarningIcon **warning, QLayout *row);
    QSharedPointer<SkinModel2> document() const { return model.toStrongRef(); }
    QSharedPointer<ZvSkinController> skinController() const { return controller.toStrongRef(); }
    // A double click on the scaling caption: both scales back to 100 %.
    void resetScaling();
    // A double click on a split row's caption: the row goes back to one default value.
    void splitReset(PropertiesElements splitCode);

    // Fields, for the window and for tests.
    QLineEdit *idEdit = nullptr;
    ZvWarningIcon *idWarningIcon = nullptr;
    ResetLabel *positionLabel = nullptr;
    QLabel *xLabel = nullptr;
    QLabel *yLabel = nullptr;
    ZvClickLabel *xAnchorPicture = nullptr;
    ZvClickLabel *yAnchorPicture = nullptr;
    ZvDoubleSpinBox *xSpin = nullptr;
    ZvDoubleSpinBox *ySpin = nullptr;
    QLineEdit *xCssEdit = nullptr;
    QLineEdit *yCssEdit = nullptr;
    QComboBox *xUnitCombo = nullptr;
    QComboBox *yUnitCombo = nullptr;
    QLabel *anchorLabel = nullptr;
    ZvAnchorWidget *anchorWidget = nullptr;
    QSpacerItem *sizeSpacer = nullptr;
    QLabel *sizeLabel = nullptr;
    QLabel *widthLabel = nullptr;
    QLabel *heightLabel = nullptr;
    ZvDoubleSpinBox *widthSpin = nullptr;
    ZvDoubleSpinBox *heightSpin = nullptr;
    QLineEdit *widthCssEdit = nullptr;
    QLineEdit *heightCssEdit = nullptr;
    QComboBox *widthUnitCombo = nullptr;
    QComboBox *heightUnitCombo = nullptr;
    QPushButton *lockButton = nullptr;
    QPushButton *resetSizeButton = nullptr;
    QPushButton *resetSizeHalfButton = nullptr;
    QPushButton *positionLogicButton = nullptr;
    QPushButton *sizeLogicButton = nullptr;

    ResetLabel *scalingLabel = nullptr;
    ZvDoubleSpinBox *scaleXSpin = nullptr;
    ZvDoubleSpinBox *scaleYSpin = nullptr;
    ZvAnchorWidget *centerWidget = nullptr;
    ResetLabel *angleLabel = nullptr;
    ZvDoubleSpinBox *angleSpin = nullptr;
    QCheckBox *visibleCheck = nullptr;
    ResetLabel *alphaLabel = nullptr;
    ZvDoubleSpinBox *alphaSpin = nullptr;
    QLabel *cursorLabel = nullptr;
    QComboBox *cursorCombo = nullptr;
    QLabel *maskLabel = nullptr;
    QCheckBox *maskCheck = nullptr;

    QSpinBox *canvasWidthSpin = nullptr;
    QSpinBox *canvasHeightSpin = nullptr;
    QSpinBox *gridSpin = nullptr;
    ZvLanguageSelector *languageSelector = nullptr;
    QLabel *stylesheetLabel = nullptr;
    QLineEdit *stylesheetEdit = nullptr;
    QPushButton *stylesheetButton = nullptr;
    QSpinBox *marginTopSpin = nullptr;
    QSpinBox *marginBottomSpin = nullptr;
    QSpinBox *marginLeftSpin = nullptr;
    QSpinBox *marginRightSpin = nullptr;
    ZvTextEdit *skinNotesEdit = nullptr;
    ZvTextEdit *notesEdit = nullptr;

    // The tables: they only emit, and the list slots below hand their edits to the controller.
    ActionsTable *actionsTable = nullptr;
    ModifiersTable *modifiersTable = nullptr;
    VariablesTable *variablesTable = nullptr;
    ExternalFilesTable *externalFilesTable = nullptr;
    CustomPropertiesTable *customPropertiesTable = nullptr;
    QLabel *projectPropertiesLabel = nullptr;
    QWidget *projectPropertiesInfo = nullptr;
    QPushButton *addCustomPropertiesButton = nullptr;

    // Sound
    QLineEdit *soundIdEdit = nullptr;
    ZvDoubleSpinBox *soundLevelSpin = nullptr;
    QSpinBox *soundLoopSpin = nullptr;
    QPushButton *soundPlayButton = nullptr;

    // Rectangle
    QLabel *backgroundLabel = nullptr;
    QLabel *backgroundEnabledLabel = nullptr;
    QCheckBox *backgroundCheck = nullptr;
    QLabel *backgroundColorLabel = nullptr;
    ZvColorButton *backgroundColorButton = nullptr;
    QLabel *borderLabel = nullptr;
    ResetLabel *borderWidthLabel = nullptr;
    SplitValuesWidget *borderWidthSplit = nullptr;
    ResetLabel *borderRadiusLabel = nullptr;
    SplitValuesWidget *borderRadiusSplit = nullptr;
    ResetLabel *borderColorLabel = nullptr;
    SplitValuesWidget *borderColorSplit = nullptr;
    QLabel *imageBorderLabel = nullptr;
    QLabel *imageBorderRadiusLabel = nullptr;
    SplitValuesWidget *imageBorderRadiusSplit = nullptr;

    // Text
    ZvMarkdownHtmlLineEdit *textEdit = nullptr;
    QToolButton *placeholderButton = nullptr;
    PlaceholdersMenu *placeholdersMenu = nullptr;
    ZvColorButton *textColorButton = nullptr;
    QCheckBox *defaultFontCheck = nullptr;
    QLabel *fontSizeLabel = nullptr;
    QSpinBox *fontSizeSpin = nullptr;
    QLabel *fontWeightLabel = nullptr;
    QComboBox *fontWeightCombo = nullptr;
    QComboBox *textAlignCombo = nullptr;
    QComboBox *textAlignVertCombo = nullptr;
    QCheckBox *wordWrapCheck = nullptr;
    QCheckBox *autoSizeCheck = nullptr;
    QCheckBox *scrollBarCheck = nullptr;
    QCheckBox *elideCheck = nullptr;
    ResetLabel *paddingLabel = nullptr;
    SplitValuesWidget *paddingSplit = nullptr;

    // PDF
    ZvFileLabelEdit *pdfFileEdit = nullptr;
    ZvWarningIcon *pdfFileWarning = nullptr;
    QCheckBox *pdfToolbarCheck = nullptr;
    QList<QCheckBox *> pdfToolbarOptions; // sidebar, text search, fullscreen, printing, download, tools
    QList<QLabel *> pdfToolbarOptionLabels;
    QCheckBox *pdfLinksCheck = nullptr;
    QSpinBox *pdfStartPageSpin = nullptr;
    QCheckBox *pdfUnloadCheck = nullptr;

    // External content
    UrlDropLineEdit *externalUrlEdit = nullptr;
    QCheckBox *externalUnloadCheck = nullptr;
    QComboBox *externalScalingCombo = nullptr;
    QCheckBox *externalEnlargeCheck = nullptr;
    QCheckBox *externalClipCheck = nullptr;
    QCheckBox *externalScrollbarsCheck = nullptr;
    ZvAnchorWidget *externalAlignmentWidget = nullptr;
    QLineEdit *externalAltTextEdit = nullptr;

    // Scroll area
    ZvDoubleSpinBox *innerWidthSpin = nullptr;
    ZvDoubleSpinBox *innerHeightSpin = nullptr;
    QLineEdit *innerWidthCssEdit = nullptr;
    QLineEdit *innerHeightCssEdit = nullptr;
    QComboBox *innerWidthUnitCombo = nullptr;
    QComboBox *innerHeightUnitCombo = nullptr;
    ZvAnchorWidget *scrollAlignmentWidget = nullptr;
    QComboBox *horScrollbarCombo = nullptr;
    QComboBox *vertScrollbarCombo = nullptr;
    ZvColorButton *scrollbarForegroundButton = nullptr;
    ZvColorButton *scrollbarBackgroundButton = nullptr;
    ZvColorButton *scrollbarCornerButton = nullptr;
    QSpinBox *scrollbarWidthSpin = nullptr;

    // Cloner
    QComboBox *clonerDirectionCombo = nullptr;
    QCheckBox *clonerInvertCheck = nullptr;
    QCheckBox *clonerInvertOrderCheck = nullptr;
    QCheckBox *clonerCenterCheck = nullptr;
    QLabel *clonerRepeatLabel = nullptr;
    QPushButton *clonerRepeatLogicButton = nullptr;
    ZvDoubleSpinBox *clonerRepeatSpin = nullptr;
    QComboBox *clonerRepeatUnitCombo = nullptr;
    QComboBox *clonerSourceCombo = nullptr;
    QLabel *clonerFilterLabel = nullptr;
    QLabel *clonerTagsLabel = nullptr;
    QComboBox *clonerFilterCombo = nullptr;
    QCheckBox *clonerSkipEmptyCheck = nullptr;

    // Timer
    QComboBox *timerTypeCombo = nullptr;
    ZvDoubleSpinBox *timerTimeoutSpin = nullptr;
    QComboBox *timerRepeatCombo = nullptr;

    // Hotspot template
    QCheckBox *distortCheck = nullptr;
    ZvDoubleSpinBox *distortDistanceSpin = nullptr;
    QPushButton *addCustomImageButton = nullptr;

    // Node marker
    QComboBox *markerNodeIdCombo = nullptr;
    QComboBox *markerNormalCloneCombo = nullptr;
    QComboBox *markerActiveCloneCombo = nullptr;
    ZvWarningIcon *markerNormalCloneWarning = nullptr;
    ZvWarningIcon *markerActiveCloneWarning = nullptr;

    // Video; the rows the video type shows.
    QList<QWidget *> videoFileRow;
    QList<QWidget *> videoUrlRow;
    QList<QWidget *> videoIdRow;
    QList<QWidget *> posterFileRow;
    QList<QWidget *> posterUrlRow;
    QComboBox *videoTypeCombo = nullptr;
    QLabel *videoFileLabel = nullptr;
    ZvFileLabelEdit *videoFileEdit = nullptr;
    ZvWarningIcon *videoFileWarning = nullptr;
    QLabel *videoUrlLabel = nullptr;
    QLineEdit *videoUrlEdit = nullptr;
    QLabel *videoIdLabel = nullptr;
    ZvVideoIdEdit *videoIdEdit = nullptr;
    QLabel *posterFileLabel = nullptr;
    ZvFileLabelEdit *posterFileEdit = nullptr;
    ZvWarningIcon *posterFileWarning = nullptr;
    QLabel *posterUrlLabel = nullptr;
    QLineEdit *posterUrlEdit = nullptr;
    QCheckBox *videoAutoplayCheck = nullptr;
    QCheckBox *videoControlsCheck = nullptr;
    QCheckBox *videoLoopCheck = nullptr;
    QCheckBox *videoMuteCheck = nullptr;
    QCheckBox *videoUnloadCheck = nullptr;

    // Seekbar
    ZvColorButton *playbackProgressButton = nullptr;
    ZvColorButton *downloadProgressButton = nullptr;
    QCheckBox *playheadCheck = nullptr;
    QLabel *playheadColorLabel = nullptr;
    ZvColorButton *playheadColorButton = nullptr;
    QLabel *playheadSizeLabel = nullptr;
    QSpinBox *playheadSizeSpin = nullptr;
    QComboBox *mediaElementCombo = nullptr;
    QStringListModel *mediaElementModel = nullptr;

    // Accessibility
    QSpinBox *tabIndexSpin = nullptr;
    QLineEdit *ariaLabelEdit = nullptr;
    QLineEdit *ariaDescriptionEdit = nullptr;
    SkinPropsTextEdit *ariaDetailsEdit = nullptr;
    QComboBox *ariaRoleCombo = nullptr;
    QCheckBox *ariaHiddenCheck = nullptr;

    // Advanced
    ZvEnableSpinBox *zIndexSpin = nullptr;
    QCheckBox *zIndexDefaultCheck = nullptr;
    QCheckBox *permeableCheck = nullptr;
    QLineEdit *hotspotProxyEdit = nullptr;
    QLineEdit *cssClassesEdit = nullptr;
    QPushButton *cssClassesButton = nullptr;
    QLabel *cssStylesLabel = nullptr;
    QLineEdit *cssStylesEdit = nullptr;
    QPushButton *cssStylesButton = nullptr;
    QLabel *cssStylesInnerLabel = nullptr;
    QLineEdit *cssStylesInnerEdit = nullptr;
    QPushButton *cssStylesInnerButton = nullptr;
    KeycodeLineEdit *keyCodeEdit = nullptr;
    QPushButton *keyCodeClearButton = nullptr;
    QCheckBox *noTranslationCheck = nullptr;
    QLabel *safeAreaLabel = nullptr;
    QCheckBox *safeAreaCheck = nullptr;

    QMap<SkinElementLogicProperty, ZvWarningIcon *> logicWarningIcons;
    QMap<QPushButton *, SkinElementLogicProperty> logicButtons;

    // The groups the headers walk through: all but "Sound", in panel order.
    QList<ZvCollapseHeader *> groupHeaders;

    quint64 lastGroupMask = 0;
    int lastVariableCount = -1;
    QList<int> openGroupsBeforeFocus;
    QStringList lastMarkerIdList;
    QString lastPath;
    bool updatingUI = false;
    bool codeReloadPending = false;

public slots:
    void slotSkinChanged();
    void slotUpdateProperties();
    void setSoloMode(bool v) override;
    bool inSoloMode() const { return m_soloMode; }
    void slotShowActions();
    void slotShowModifiers();
    void slotShowPrevNextPane(bool next = false);

    void slotPropertyModified();
    // The multi-line editor of a field's value, with the field's caption.
    void editValue(QLineEdit *field, const QString &captionText);
    // The code's editor: read-only while the code comes from its file.
    void editCode();
    void generateUniqueId();
    void slotLockAspectRatio();
    void slotLogic();
    void setAspectRatioForModElement(SkinElementResizable *modifiedElement);

    void slotEmitToggleSoloMode(bool solo);
    void slotToggleAllOpen(bool open);

    // The rules that enable or show fields of one element kind.
    void slotBackgroundEnabled();
    void slotDefaultFontChanged();
    void slotInsertPlaceholder(QString text);
    void slotPdfToolbarChanged();
    void slotClonerInvertControls();
    void slotClonerSourceChanged();
    void slotTimerTypeChanged();
    void slotVideoTypeChanged();
    void slotEnableZIndex();
    void slotDisableZIndex();
    void slotClearKeyCode();
    void slotRectangleBorder();
    void clearSpinBox(QAbstractSpinBox *box);
    void slotClonerExposeChanged() {}
    void slotClonerTransitionControls() {}
    void openTextEdit();
    void slotPlayStopSkinSound();
    void slotSoundStateChanged();
    void addHotspotCustImgElement();

    // List edits, forwarded to the controller slot of the same name.
    void slotCreateAction(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementAction> action);
    void slotModifyAction(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementAction> modifiedAction,
                          int originalActionIndex);
    void slotRearrangeAction(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementAction> action,
                             int newIndex);
    void slotDeleteAction(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementAction> action);
    void slotCreateModifier(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementModifier> modifier);
    void slotModifyModifier(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementModifier> modifiedModifier,
                            QSharedPointer<SkinElementModifier> originalModifier);
    void slotRearrangeModifier(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementModifier> modifier,
                               int newIndex);
    void slotDeleteModifier(QSharedPointer<SkinElement> element, QSharedPointer<SkinElementModifier> modifier);
    void slotCreateLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotModifyLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotRemoveLogicBlock(SkinElementLogicBlockSPtr lb);
    void slotCreateVariable(SkinVariable *var);
    void slotModifyVariable(SkinVariable *var, SkinVariable *modVar);
    void slotDeleteVariable(SkinVariable *var);
    void slotDeleteAllVariables();
    void slotRearrangeVariable(int oldIndex, int newIndex);
    void slotFindVariable(SkinVariable *var, bool rename);
    void slotCreateVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb);
    void slotModifyVariableLogicBlock(SkinVariable *var, SkinElementLogicBlockSPtr lb);
    void slotRemoveVariableLogicBlock(SkinVariable *var);
    void slotSelectVariable(SkinVariable *var);
    void slotAddCustPropVariables();
    void slotShowHideCustomProperties();
    void slotAddExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotRemoveExternalFile(SkinExternalFile *extFile, QList<SkinExternalFile *> *externalFiles);
    void slotModifyExternalFile(int index, SkinExternalFile *modifiedExtFile, QList<SkinExternalFile *> *externalFiles);
    void slotRearrangeExternalFile(int oldIndex, int newIndex, QList<SkinExternalFile *> *externalFiles);
    void slotAddLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    void slotModifyLocalFile(int index, SkinLocalFile *modifiedLocalFile, QList<SkinLocalFile *> *localFiles);
    void slotRemoveLocalFile(SkinLocalFile *localFile, QList<SkinLocalFile *> *localFiles);
    void slotBeginUndoMacro(QString text);
    void slotEndUndoMacro();
    void slotCutCopy(bool cut);
    void slotPaste();
    void slotDeleteActionsModifiers(bool modifiers);

private:
    void createSkinProperties(QAbstractScrollArea *scrollArea);
    void createMarginProperties(const SkinModel2 &document);
    void createPositionProperties();
    void createSoundProperties();
    void createRectangleProperties();
    // The file fields' folder and the hotspot's custom image button.
    void fillFileFolders(const QList<QSharedPointer<SkinElement>> &elements);
    void applyKindRows(quint64 mask);
    void refillLists(const SkinModel2 &document);
    // A chosen or dropped path as the skin stores it.
    QString storedPath(ZvFileLabelEdit *field) const;
    QPushButton *getLogicBlockButton();
    void applyGroupMask(quint64 mask, bool skinWide);
    void fillElements(const QList<QSharedPointer<SkinElement>> &elements);
    void showAnchorPictures(const SkinElement &ref, bool column, bool row);
    // Sends the edit of sender through the table of its group.
    void sendElementField(QWidget *sender, ZvSkinController &controller, const QSharedPointer<SkinElement> &active);

    QWeakPointer<ZvSkinController> controller;
    QWeakPointer<SkinModel2> model;
    ZvSkinEditorWindowBase *editorWindow = nullptr;

    // The groups whose fields are one table each.
    std::vector<std::unique_ptr<SkinFieldGroup>> fieldGroups;
    template <typename FieldGroup> FieldGroup *addFieldGroup(Group group);
    PositionGroup *positionGroup = nullptr;
    std::unique_ptr<SkinSettingsGroup> settingsGroup;
    std::unique_ptr<SoundGroup> soundGroup;

    std::array<ZvCollapseHeader *, GroupCount> headers{};
    std::array<QWidget *, GroupCount> contents{};
    std::array<QLayout *, GroupCount> contentLayouts{};

    // Images, SVG, Lottie and code
public:
    enum AssetRow { AssetNormal, AssetOver, AssetPressed };

    // Reads an image file for a preview; a missing or undecodable file leaves image as it is.
    static void loadImageFile(QString fileName, QImage &image);
    // Reads a linked code file: a regular ".js" or ".txt" file of at most 16 MiB.
    static bool readCodeFile(const QString &path, QString &text);
    // The stored code file name completed against the skin file's folder; empty when it
    // cannot be resolved (a relative name while the skin has no file).
    QString resolveCodeFile(const QString &name) const;

    // "Image": the three state rows (normal, mouse over, mouse pressed).
    std::array<QLabel *, 3> imageRowLabels{};
    std::array<QWidget *, 3> imageRows{};
    std::array<ImageLabel *, 3> imagePreviews{};
    std::array<QToolButton *, 3> imageChangeButtons{};
    std::array<QPushButton *, 3> imagePickButtons{};
    std::array<QPushButton *, 3> imageRefreshButtons{};
    std::array<QToolButton *, 3> imageRemoveButtons{}; // none in the normal row
    QToolButton *imageConvertButton = nullptr;
    QComboBox *imageFormatCombo = nullptr;
    QSpinBox *imageQualitySpin = nullptr;
    QSlider *imageQualitySlider = nullptr;
    QLabel *imageQualityLow = nullptr;
    QLabel *imageQualityHigh = nullptr;
    QLineEdit *imageAltTextEdit = nullptr;
    QCheckBox *imageLazyLoadingCheck = nullptr;

    // "SVG Image".
    std::array<QLabel *, 3> svgRowLabels{};
    std::array<ImageLabel *, 3> svgPreviews{};
    std::array<QToolButton *, 3> svgChangeButtons{};
    std::array<QPushButton *, 3> svgPickButtons{};
    std::array<QPushButton *, 3> svgRefreshButtons{};
    std::array<QToolButton *, 3> svgRemoveButtons{};
    QToolButton *svgConvertButton = nullptr;
    QLabel *svgDownloadLabel = nullptr;
    QCheckBox *svgFirstFrameCheck = nullptr;
    QLabel *svgAltTextLabel = nullptr;
    QLineEdit *svgAltTextEdit = nullptr;

    // "Lottie Animation".
    ImageLabel *lottiePreview = nullptr;
    QToolButton *lottieChangeButton = nullptr;
    QPushButton *lottiePickButton = nullptr;
    QPushButton *lottieRefreshButton = nullptr;
    QComboBox *lottieHoverCombo = nullptr;
    QCheckBox *lottieAutoPlayCheck = nullptr;
    QLabel *lottieLoopLabel = nullptr;
    QSpinBox *lottieLoopSpin = nullptr;
    ZvInfoIcon *lottieLoopInfo = nullptr;
    QDoubleSpinBox *lottieSpeedSpin = nullptr;
    QCheckBox *lottieBackwardsCheck = nullptr;
    QComboBox *lottieScalingCombo = nullptr;
    ZvAnchorWidget *lottieAlignmentWidget = nullptr;
    ZvColorButton *lottieBackgroundButton = nullptr;

    // "Code Element" and "Code Element Custom Properties".
    QLabel *codeLabel = nullptr;
    ZvTextEdit *codeEdit = nullptr;
    QPushButton *codeEditorButton = nullptr;
    QPushButton *codeSaveButton = nullptr;
    QCheckBox *codeFromFileCheck = nullptr;
    ZvFileLabelEdit *codeFileEdit = nullptr;
    QLabel *codeExternalFilesLabel = nullptr;
    ExternalFilesTable *codeExternalFilesTable = nullptr;
    QLabel *codeLocalFilesLabel = nullptr;
    LocalFilesTable *codeLocalFilesTable = nullptr;
    QMap<QString, QWidget *> codePropFields;
    QVariantMap codePropTypes;
    QVariantMap codePropDefaults;
    ZvInfoIcon *codePropsInfoIcon = nullptr;
    QFileSystemWatcher *codeFileWatcher = nullptr;
    // The absolute code files the watch follows, also while one is missing or being replaced.
    QSet<QString> codeWatchedFiles;

    // The held graphic of each state row, shared by "Image" and "SVG Image"; entry 0 also
    // holds the last Lottie animation.
    std::array<QImage, 3> assetImages;
    std::array<QByteArray, 3> assetData;
    std::array<QString, 3> assetFileNames;
    QPushButton *pickButton = nullptr;
    QPointer<QQuickWidget> lottieView;
    // The progress of a running refresh; tests cancel through it.
    QPointer<QProgressDialog> refreshProgress;

    // Writes the held graphic of a state row into the carrier of its picture edit.
    void fillPicture(SkinElement &carrier, int row, bool svg) const;
    // Shows the code group's values, following the linked files (watching, reloading, parsing).
    void fillCodeGroup(const QList<QSharedPointer<SkinElement>> &elements);

public slots:
    void changeImage();
    void changeLottie();
    void setImageFromFilename(QString fileName, bool svg, QWidget *source);
    void setLottieFromFilename(QString fileName);
    void lottieStatusChanged(QQuickWidget::Status status);
    void renderLottieThumbnail();
    void clearImage();
    void getGraphicFromCompToolbox();
    void compToolboxGraphicPicked(QList<QString> files);
    void slotRefreshAssets();
    void slotRemoveAssetsLinks(QWidget *button);
    void showContextMenuRefreshButtons(const QPoint &pos);
    void toggleAssetsRefreshButtons(unsigned groups);
    // The selected images (or SVG images) become buttons.
    void convertToButton(bool svg);
    void slotLottieHoverChanged();

    void slotCodeModified();
    void slotSaveCode();
    void slotCodeFilenameChanged();
    void initUpdateCodeElements();
    void slotParseCodeProperties(QString code);
    void slotSetupCodeWidgets();
    void slotSetCodePropFields(QMap<QString, QVariant> values);
    void slotCodePropModified();
    void slotCodeFileChanged(QString fn);

private:
    void createMediaCodeProperties();
    void createImageProperties();
    void createSvgProperties();
    void createLottieProperties();
    void createCodeProperties();
    QWidget *assetRow(ImageLabel **preview, QToolButton **change, QPushButton **pick, QPushButton **refresh,
                      QToolButton **remove);
    void applyMediaGroupMask(quint64 mask);
    void fillMediaGroups(const QList<QSharedPointer<SkinElement>> &elements);
    QWidget *newCodePropField(const QString &type, const QJsonObject &entry, const QVariant &defaultValue, bool &boxed);
    void adoptCodePropDefinition(const SkinElementCode &active);
    // One edit of the custom properties' values, types and defaults.
    void sendCodeProperties(const QVariantMap &values, const QVariantMap &types, const QVariantMap &defaults);
    void watchCodeFile(const QString &path);
    void unwatchCodeFile(const QString &path);
    void codeFolderChanged(const QString &folder);
    int assetRowOf(QObject *button, bool *svg, bool *lottie) const;
    // The rows the group mask shows and hides besides whole groups.
    QList<QWidget *> backgroundRow;
    QList<QWidget *> borderRows;
    QList<QWidget *> borderRadiusRow;
    QList<QWidget *> imageBorderRow;

    SkinSoundPlayer *m_soundPlayer = nullptr;
    QTemporaryFile *m_soundFile = nullptr;
};
