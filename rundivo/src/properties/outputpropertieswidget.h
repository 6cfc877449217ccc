/*
 * Declares a panel that edits one output item through six collapsible groups of fields. The item
 * on show is held in m_activeOutput; an edit is made on a copy, and sendOutput takes the old item,
 * that copy, an int code and a text. The stored fields are listed in m_fields, while the tables,
 * the template form and the file choosers have helpers of their own. The last template read stays
 * in m_template beside the path, time and size of its file, and m_formDefaults and m_shownFiles
 * keep earlier values as a base for later comparisons.
 */
#pragma once

#include "project/config/rdvconfigobjectoutputitem.h"
#include "properties/propspanel.h"
#include "widgets/fieldtable.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>

#include <memory>

class AssetsEditTable;
class HtmlTemplate;
class HtmlTemplateForm;
class LevelsEditTabel;
class MenuLinksEditTable;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class RdvConfigObjectOutputHtmlCss;
class ZvCollapseHeader;
class ZvColorButton;
class ZvDoubleSpinBox;
class ZvFileLabelEdit;

// The settings of the project's HTML5 output: auto play, hotspot texts, the window and the
// page from a page template, the context menu and control, the images or tiles, and the
// advanced settings. Every change leaves as one edited copy of the item.
class OutputPropertiesWidget : public PropsPanel
{
    Q_OBJECT
public:
    OutputPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent);
    // The destructor has to be defined in the source file: m_template is a unique_ptr to
    // HtmlTemplate, which is only forward-declared here, and deleting the object needs the
    // complete type. An inline body in this header would fail to compile wherever HtmlTemplate is
    // not known.
    ~OutputPropertiesWidget() override;

    // Null while no item is set, and also once the item has been destroyed, because m_activeOutput
    // is a QPointer. Test the result on each use and do not keep it across calls that may replace
    // or delete the item.
    RdvConfigObjectOutputItem *activeOutput() const { return m_activeOutput.data(); }
    void setActiveOutput(RdvConfigObjectOutputItem *item);
    HtmlTemplateForm *templateForm() const { return m_templateForm; }

public slots:
    void activeOutputChanged(RdvConfigObjectOutputItem *activeOutput);
    void basePathChanged();
    void updateOutput();
    void outputEdited();
    void multiResToggled();
    void slotImageWidthAutoChanged();
    void autoLevelsToggled();
    void hotspotTextboxAutosizeChanged();
    void htmlWindowSizeChanged();
    void htmlUpdateTemplate();
    void htmlEditTemplate();
    // A QComboBox reports index -1 when it has no current item, for example after it was cleared,
    // so index is not sure to name an existing row.
    void htmlOutputFormatChanged(int index);
    void htmlOutputFileChanged();
    void slotLevelModifiedOrAdded(RdvConfigObjectOutputItem *outputConfig,
                                  RdvConfigObjectOutputItem *modifiedOutputConfig, QString text);
    void slotMenuLinkModifiedOrAdded(RdvConfigObjectOutputItem *outputConfig,
                                     RdvConfigObjectOutputItem *modifiedOutputConfig, QString text);

private:
    // One group: its grid in a content widget under a collapsible header.
    struct Group
    {
        // A Group is copied by value and owns nothing: its pointers refer to widgets and a layout
        // that live in the Qt object tree. They are null in a default Group, so fields can go into
        // grid only after addGroup has supplied it.
        ZvCollapseHeader *header = nullptr;
        QWidget *content = nullptr;
        QGridLayout *grid = nullptr;
    };
    Group addGroup(const QString &title, bool fixedSize);
    void setupPanels();
    void addFields();
    void addAutoPlayPanel();
    void addHotspotsPanel();
    void addHtmlPanel();
    void addControlPanel();
    void addImagePanel();
    void addAdvancedPanel();
    // Two results come back: the chooser as the return value, and a second widget through row,
    // which points to a pointer of the caller's.
    ZvFileLabelEdit *addFileChooser(QWidget *parent, const QString &name, const QString &caption, bool folder,
                                    QWidget **row);
    RdvConfigObjectOutputHtmlCss *activeHtml() const;
    // Takes the unchanged item next to the edited copy. An edit must therefore go into the copy
    // and leave the item in m_activeOutput alone, or both would hold the same values and the
    // change could not be seen by comparing them.
    void sendOutput(RdvConfigObjectOutputItem *old, RdvConfigObjectOutputItem *copy, int code, const QString &text);
    void giveTablesOutput(RdvConfigObjectOutputItem *item);
    // The page file name on screen with "/" separators.
    QString pageFileName() const;
    // Sets a chooser to a stored name and remembers what it shows for it.
    void showFile(ZvFileLabelEdit *chooser, const QString &stored);
    // The chooser shows another name than the stored one (compared with "/" separators).
    bool fileDiffers(const ZvFileLabelEdit *chooser, const QString &stored) const;
    void setPageFileName(const QString &name);
    // The form's values differ from the stored ones, compared as the stored texts.
    bool templateValuesChanged(const QMap<QString, QVariant> &stored) const;
    void setOutputFilter();

    bool m_updating = false;
    // The stored fields in the order outputEdited compares them.
    FieldTable<RdvConfigObjectOutputHtmlCss, RdvConfigObjectOutputHtmlCss, int> m_fields;
    QPointer<RdvConfigObjectOutputItem> m_activeOutput;
    HtmlTemplateForm *m_templateForm = nullptr;
    // The form's values before any stored value was put in: a key the output has not stored
    // yet counts as unchanged while it shows its default.
    QMap<QString, QVariant> m_formDefaults;
    // Keyed by the address of the chooser, which the hash does not own. fileDiffers is const and
    // so can only read this table; an entry has to be put in beforehand by a non-const method such
    // as showFile.
    QHash<const ZvFileLabelEdit *, std::pair<QString, QString>> m_shownFiles;
    // The last template read, reused while its file stays the same.
    std::unique_ptr<HtmlTemplate> m_template;
    // These three values describe the file m_template was read from and belong together. When the
    // template is replaced, all of them must be set with it, or a later check would compare the
    // new file with the state of an older one.
    QString m_templatePath;
    QDateTime m_templateModified;
    // No file has a size of -1, so the initial value cannot match a real file, not even an empty
    // one with size 0.
    qint64 m_templateSize = -1;

    Group m_autoPlay, m_hotspots, m_html, m_control, m_image, m_advanced;

    // Auto Play
    QComboBox *autoPlayMode = nullptr;
    // The widget pointers of this class start as null, so code that runs while the panels are
    // still being built can tell that a widget does not exist yet. A new member needs the same
    // initialiser.
    QDoubleSpinBox *autoPlaySpeed = nullptr;
    QLabel *autoPlayDelayLabel = nullptr;
    QDoubleSpinBox *autoPlayDelay = nullptr;
    // Hotspots
    QGroupBox *hotspotTextBox = nullptr;
    QLabel *hotspotTextSizeLabel = nullptr;
    QSpinBox *hotspotTextWidth = nullptr;
    QLabel *hotspotTextSizeSeparator = nullptr;
    QSpinBox *hotspotTextHeight = nullptr;
    QCheckBox *hotspotTextAutoSize = nullptr;
    QLabel *hotspotTextLabel = nullptr;
    QLabel *hotspotTextColorLabel = nullptr;
    ZvColorButton *hotspotTextColor = nullptr;
    QCheckBox *hotspotTextWordWrap = nullptr;
    QLabel *hotspotBackgroundLabel = nullptr;
    QLabel *hotspotBackgroundVisibleLabel = nullptr;
    QCheckBox *hotspotBackgroundVisible = nullptr;
    QLabel *hotspotBackgroundColorLabel = nullptr;
    ZvColorButton *hotspotBackgroundColor = nullptr;
    QLabel *hotspotBorderLabel = nullptr;
    QLabel *hotspotBorderVisibleLabel = nullptr;
    QCheckBox *hotspotBorderVisible = nullptr;
    QLabel *hotspotBorderColorLabel = nullptr;
    ZvColorButton *hotspotBorderColor = nullptr;
    QLabel *hotspotBorderRadiusLabel = nullptr;
    QSpinBox *hotspotBorderRadius = nullptr;
    QGroupBox *polygonHotspotsBox = nullptr;
    QComboBox *polygonViewMode = nullptr;
    ZvColorButton *polygonBackgroundColor = nullptr;
    ZvColorButton *polygonBorderColor = nullptr;
    // HTML
    QLabel *htmlWindowSizeLabel = nullptr;
    QSpinBox *htmlWindowWidth = nullptr;
    QLabel *htmlWindowSizeSeparator = nullptr;
    QSpinBox *htmlWindowHeight = nullptr;
    QCheckBox *htmlKeepAspectRatio = nullptr;
    QGroupBox *htmlFileBox = nullptr;
    QLabel *htmlTemplateLabel = nullptr;
    QComboBox *htmlTemplate = nullptr;
    QPushButton *htmlEditTemplateButton = nullptr;
    QLabel *htmlFormatLabel = nullptr;
    QComboBox *htmlOutputFormat = nullptr;
    QLabel *htmlOutputFileLabel = nullptr;
    ZvFileLabelEdit *htmlOutputFile = nullptr;
    // Control
    QGroupBox *contextMenuBox = nullptr;
    MenuLinksEditTable *menuLinksTable = nullptr;
    QCheckBox *menuFullscreenItem = nullptr;
    QCheckBox *menuHideCreatedWith = nullptr;
    QGroupBox *controlBox = nullptr;
    QSpinBox *controlSensitivity = nullptr;
    QSlider *controlSensitivitySlider = nullptr;
    QCheckBox *controlInertia = nullptr;
    QCheckBox *controlMouseDisabled = nullptr;
    QCheckBox *controlDoubleClickFullscreen = nullptr;
    QCheckBox *controlWheelDisabled = nullptr;
    QCheckBox *controlWheelInvert = nullptr;
    ZvDoubleSpinBox *controlWheelSpeed = nullptr;
    QCheckBox *controlKeyboardDisabled = nullptr;
    // Image
    QSpinBox *imageWidth = nullptr;
    QCheckBox *imageWidthAuto = nullptr;
    QLabel *imageBackgroundLabel = nullptr;
    QLabel *imageBackgroundVisibleLabel = nullptr;
    QCheckBox *imageBackgroundVisible = nullptr;
    QLabel *imageBackgroundColorLabel = nullptr;
    ZvColorButton *imageBackgroundColor = nullptr;
    QLabel *imageScalingLabel = nullptr;
    QComboBox *imageScaling = nullptr;
    QLabel *imageFormatLabel = nullptr;
    // Qt makes radio buttons with the same parent exclude each other. The pairs for the format,
    // the resolution and the levels are separate choices, so each pair needs a parent or a button
    // group of its own; otherwise choosing PNG could clear the choice of levels.
    QRadioButton *imageFormatJpeg = nullptr;
    QRadioButton *imageFormatPng = nullptr;
    QSpinBox *imageQuality = nullptr;
    QSlider *imageQualitySlider = nullptr;
    QLabel *imagePreloadLabel = nullptr;
    QCheckBox *imagePreload = nullptr;
    QRadioButton *imageMultiRes = nullptr;
    QRadioButton *imageSingleRes = nullptr;
    QLabel *imageOutputPathLabel = nullptr;
    ZvFileLabelEdit *imageOutputPath = nullptr;
    QWidget *imageOutputPathRow = nullptr;
    QLabel *levelTileSizeLabel = nullptr;
    QSpinBox *levelTileSize = nullptr;
    QLabel *levelTileFilenameLabel = nullptr;
    QComboBox *levelTileFilename = nullptr;
    QLabel *levelsLabel = nullptr;
    QRadioButton *levelsAuto = nullptr;
    QRadioButton *levelsManual = nullptr;
    LevelsEditTabel *levelsTable = nullptr;
    // Advanced
    QGroupBox *skinBox = nullptr;
    QLabel *skinImageFormatLabel = nullptr;
    QCheckBox *skinConvertSvgToPng = nullptr;
    QLabel *skinImageOutputPathLabel = nullptr;
    ZvFileLabelEdit *skinImageOutputPath = nullptr;
    QGroupBox *outputBox = nullptr;
    ZvFileLabelEdit *outputFile = nullptr;
    QGroupBox *multiresolutionBox = nullptr;
    QCheckBox *tileOverlap = nullptr;
    QGroupBox *assetsBox = nullptr;
    AssetsEditTable *assetsTable = nullptr;
};
