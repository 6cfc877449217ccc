/*
 * Builds the settings panel for an HTML output item and keeps its fields and the item in step.
 * updateOutput fills the fields from the active item; a change in a field runs outputEdited, which
 * compares the fields with the item, writes the differences into a copy and sends old and new item
 * to the controller. The active item is never edited in place: the copy becomes the active one
 * before it is sent. m_updating is shared by nearly all slots and is set while code, not the user,
 * changes fields. The page template adds its own form, whose values are compared and stored along
 * with the fixed fields.
 */
#include "properties/outputpropertieswidget.h"

#include "commonwidgets/zvmodalseam.h"
#include "controller/zvobjectprojectcontroller.h"
#include "export/gui/htmltemplateform.h"
#include "export/templates/htmltemplate.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectoutputhotspotstyle.h"
#include "project/config/rdvconfigobjectoutputhtml.h"
#include "project/config/rdvconfigobjectoutputhtmlcss.h"
#include "project/config/rdvconfigobjectoutputplayerhotspottext.h"
#include "project/model/zvobjectproject.h"
#include "properties/levelsedittabel.h"
#include "properties/menulinksedittable.h"
#include "properties/propertiesmessagebox.h"
#include "properties/propswidgets.h"
#include "system/zvexception.h"
#include "widgets/assetsedittable.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvfilelabeledit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Codes of the fields that the shared list of output codes does not name.
constexpr int OutputHotspotTextWidth = 25;
constexpr int OutputHotspotTextHeight = 26;
constexpr int OutputHotspotTextAuto = 27;
constexpr int OutputHotspotTextColor = 28;
constexpr int OutputHotspotTextWrap = 29;
constexpr int OutputHotspotTextBackground = 30;
constexpr int OutputHotspotTextBackgroundColor = 31;
constexpr int OutputHotspotTextBorder = 32;
constexpr int OutputHotspotTextBorderColor = 33;
constexpr int OutputHotspotStyleBackgroundColor = 36;
constexpr int OutputMassSimulation = 39;
constexpr int OutputLocked = 40;
constexpr int OutputDblClickFullscreen = 41;
constexpr int OutputLockedWheel = 42;
constexpr int OutputInvertWheel = 43;
constexpr int OutputSpeedWheel = 44;
constexpr int OutputKeyboardLocked = 45;
constexpr int OutputHideAboutBox = 46;

// A row of widgets (null: a spacing of the given width) followed by a stretch.
QWidget *rowOf(QWidget *parent, std::initializer_list<std::pair<QWidget *, int>> items, bool stretch = true)
{
    // The holder becomes the parent of the widgets added to its layout, whatever parent they were
    // created with. Hiding the holder therefore hides the whole row, and radio buttons put in one
    // row form a group of their own.
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto &[widget, spacing] : items) {
        if (widget)
            row->addWidget(widget);
        else
            row->addSpacing(spacing);
    }
    // Takes up the spare width, so the widgets stay together at the leading edge instead of
    // spreading out.
    if (stretch)
        row->addStretch();
    return holder;
}

// Shorthands for the entries of rowOf: a widget with an unused spacing, or a null widget with a
// width.
std::pair<QWidget *, int> w(QWidget *widget) { return { widget, 0 }; }
std::pair<QWidget *, int> gap(int width) { return { nullptr, width }; }

// Hands the widget back with its own type, so that it can be created, named and assigned in one
// expression.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QSpinBox *spinBox(QWidget *parent, const char *name, int minimum, int maximum, int step, const QString &suffix = {})
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    // A typed number is one edit, taken on Return or when the field is left.
    box->setKeyboardTracking(false);
    return box;
}

ZvColorButton *colorButton(QWidget *parent, const char *name, bool alpha)
{
    auto *button = named(new ZvColorButton, name);
    button->setParent(parent);
    button->setUseAlpha(alpha);
    return button;
}

// A stored value outside the field's range shows clamped; that field still shows the stored value.
bool intDiffers(const QSpinBox *box, int stored)
{
    // With a range of 1 to 100 and a stored 0 the box shows 1, and 0 clamps to 1 as well, so
    // nothing differs. Without the clamp, an edit of another field would also overwrite the stored
    // 0.
    return box->value() != std::clamp(stored, box->minimum(), box->maximum());
}

// Compared as single-precision numbers, against the value the box shows for the stored one.
bool floatDiffers(const QDoubleSpinBox *box, double stored)
{
    // Rounds the stored number the way the box does. With two decimals a stored 1.234 shows as
    // 1.23: against a box at 1.23 the difference is 0, so the finer stored value survives.
    const double scale = std::pow(10.0, box->decimals());
    const float shown = float(std::round(std::clamp(stored, box->minimum(), box->maximum()) * scale) / scale);
    const float current = float(box->value());
    // A relative tolerance of about one part in 100000. For 1.24 against 1.23 the left side is
    // about 1000 and the right side 1.23, so they differ. With two zeros it reads 0 > 0 and is
    // false; with one zero the right side is 0, so a real difference still counts.
    return std::abs(current - shown) * 100000.0f > std::min(std::abs(current), std::abs(shown));
}

// Compares the channel values rather than the QColor objects, since QColor's own comparison also
// tells apart equal colors that are held in different color models, such as RGB and HSV.
bool colorDiffers(const QColor &a, const QColor &b) { return a.rgba64() != b.rgba64(); }

QString slashed(const QString &path)
{
    QString text = path;
    // Replaced by hand because fromNativeSeparators converts backslashes just on Windows. A name
    // such as pages\index.html thus gets the same form on every platform, and comparisons don't
    // report a mere change of separator.
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::fromNativeSeparators(text);
}

// Replaces the suffix of the file-name part (a dot in a folder name is no suffix).
QString withSuffix(const QString &name, const QString &ext)
{
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // In "out.v2/index" the last dot is at 3 and the slash at 6, so there is no suffix and the
    // result is "out.v2/index.html" for html. The + 1 keeps a leading dot as part of the name:
    // "pages/.rules" is a stem, not a suffix. Without a slash the index is -1, and the same test
    // then works from the start of the text.
    const QString stem = dot > slash + 1 ? name.left(dot) : name;
    return stem + QLatin1Char('.') + ext;
}

// The suffix of the file-name part, empty when it has none.
QString suffixOf(const QString &name)
{
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // Uses the same test as withSuffix, so both agree on what a suffix is: "a.tar.gz" gives "gz"
    // and "out.v2/index" gives an empty text.
    return dot > slash + 1 ? name.mid(dot + 1) : QString();
}

// A value the box does not list makes findData return -1, which clears the selection. dataDiffers
// then treats the field as unchanged, so the unknown stored value is kept.
void selectData(QComboBox *box, const QVariant &data) { box->setCurrentIndex(box->findData(data)); }

// A combo box without a selection does not show the stored value: it counts as unchanged.
bool dataDiffers(const QComboBox *box, int stored)
{
    return box->currentIndex() >= 0 && box->currentData().toInt() != stored;
}

// Whether a field shows another value than the stored one.
bool shownDiffers(const QSpinBox *box, int stored) { return intDiffers(box, stored); }
// These overloads let bindOutput compare by the widget's type alone. A new kind of field widget
// needs an overload here before it can be bound.
bool shownDiffers(const QDoubleSpinBox *box, double stored) { return floatDiffers(box, stored); }
bool shownDiffers(const ZvColorButton *button, const QColor &stored) { return colorDiffers(button->color(), stored); }
// Enum values are brought to int, the form in which the combo boxes hold them as item data.
template <typename T> bool shownDiffers(const QComboBox *box, T stored) { return dataDiffers(box, int(stored)); }
template <typename T> bool shownDiffers(const QCheckBox *box, T stored) { return box->isChecked() != stored; }
template <typename T> bool shownDiffers(const QGroupBox *box, T stored) { return box->isChecked() != stored; }

using OutputItem = RdvConfigObjectOutputHtmlCss;
using OutputFields = FieldTable<OutputItem, OutputItem, int>;

// The node of the item that holds a field: the item itself or one of its children (none when
// the item lacks it).
const auto itself = [](auto &item) { return &item; };
// Taking auto & lets one picker serve both the const item when comparing and the writable copy
// when storing.
const auto hotspotText = [](auto &item) { return item.hotspotText; };
const auto hotspotStyle = [](auto &item) { return item.hotspotStyle; };
const auto pageNode = [](auto &item) { return item.html; };

// A field kept in the node nodeOf picks: read with get, written with set.
template <typename Widget, typename NodeOf, typename Get, typename Set>
void bindOutput(OutputFields &fields, int code, Widget *widget, NodeOf nodeOf, Get get, Set set)
{
    // The comparison reports no difference when the item lacks the node, while the writer uses the
    // node without a test. That holds as long as a writer runs just for a field whose comparison
    // reported a difference. std::invoke accepts member functions as well as lambdas for get and
    // set.
    fields.add(
        code,
        [widget, nodeOf, get](const OutputItem &item, const OutputItem &) {
            const auto *node = nodeOf(item);
            return node && shownDiffers(widget, std::invoke(get, node));
        },
        [widget, nodeOf, set](OutputItem &copy) { std::invoke(set, nodeOf(copy), fieldValue(widget)); });
}

} // namespace

OutputPropertiesWidget::OutputPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : PropsPanel(controller, parent)
{
    // The widgets must exist before the field list is built: bindOutput copies the widget pointers
    // into its lambdas, so pointers set later would never reach them.
    setupPanels();
    addFields();
}

OutputPropertiesWidget::~OutputPropertiesWidget()
{
    // Destroying a focused field would otherwise send its last edit into a half-destroyed panel.
    m_updating = true;
    // Cuts the connections from each child widget to this panel and leaves those between the
    // children, such as slider to spin box, in place.
    for (QObject *child : findChildren<QWidget *>())
        child->disconnect(this);
    // The panel deletes the template form by hand, here and whenever htmlUpdateTemplate replaces
    // it.
    delete m_templateForm;
}

void OutputPropertiesWidget::setupPanels()
{
    // The order of the calls is the order of the groups on screen. It also matters for the code:
    // addAdvancedPanel calls multiResToggled, which uses the widgets made by addImagePanel.
    addAutoPlayPanel();
    addHotspotsPanel();
    addHtmlPanel();
    addControlPanel();
    addImagePanel();
    addAdvancedPanel();
    // Comes last, so that spare height gathers below the groups instead of between them.
    m_layout->addStretch();
}

OutputPropertiesWidget::Group OutputPropertiesWidget::addGroup(const QString &title, bool fixedSize)
{
    Group group;
    group.grid = new QGridLayout;
    // Holds the content at the size its grid asks for, so the fields are not stretched with the
    // panel. The Auto Play group is built without this.
    if (fixedSize)
        group.grid->setSizeConstraint(QLayout::SetFixedSize);
    group.content = new QWidget;
    group.content->setLayout(group.grid);
    // The header is given the content widget it stands above; both go into the panel's layout one
    // after the other, header first.
    group.header = new ZvCollapseHeader(title, group.content);
    m_layout->addWidget(group.header);
    m_layout->addWidget(group.content);
    group.header->show();
    addPropertiesHeader(group.header, false);
    return group;
}

// Returns the chooser and hands out through row the widget that holds it together with its browse
// button. Callers put row into their grid, so both parts can be shown or hidden at once, as
// multiResToggled does with imageOutputPathRow.
ZvFileLabelEdit *OutputPropertiesWidget::addFileChooser(QWidget *parent, const QString &name, const QString &caption,
                                                        bool folder, QWidget **row)
{
    auto *chooser = new ZvFileLabelEdit(QString(), nullptr);
    chooser->setObjectName(name);
    chooser->dialogCaption = caption;
    chooser->folderMode = folder;
    chooser->openExisting = false;
    // Without a project the base folder keeps its default. basePathChanged sets it again when the
    // project's folder changes, so a new chooser has to be added to the list there too.
    if (const ZvObjectProjectSPtr project = m_project.toStrongRef())
        chooser->baseFolder = project->basePath(true);
    auto *choose = new QPushButton;
    choose->setObjectName(name + QStringLiteral("Choose"));
    choose->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    chooser->browseButton = choose;
    connect(choose, &QPushButton::clicked, chooser, &ZvFileLabelEdit::openFileDialog);
    *row = rowOf(parent, { w(chooser), w(choose) });
    return chooser;
}

void OutputPropertiesWidget::addAutoPlayPanel()
{
    m_autoPlay = addGroup(tr("Auto Play"), false);
    QWidget *c = m_autoPlay.content;
    QGridLayout *grid = m_autoPlay.grid;

    // Each entry carries its enum value as item data, and the code selects and reads by that data.
    // Entries can be reordered or retitled without touching stored values.
    autoPlayMode = named(new QComboBox(c), "autoPlayMode");
    for (QtvrAutoPlayType type : { AutoPlayOff, AutoPlayRotate, AutoPlayPingPong, AutoPlayRotateOnce })
        autoPlayMode->addItem(qtvrAutoPlayTypeName.value(type), int(type));
    autoPlaySpeed = named(new QDoubleSpinBox(c), "autoPlaySpeed");
    autoPlaySpeed->setRange(-100, 100);
    autoPlaySpeed->setDecimals(2);
    autoPlaySpeed->setSingleStep(1);
    autoPlaySpeed->setKeyboardTracking(false);
    autoPlayDelayLabel = new QLabel(tr("Delay:"), c);
    autoPlayDelay = named(new QDoubleSpinBox(c), "autoPlayDelay");
    autoPlayDelay->setRange(0, 10000);
    autoPlayDelay->setDecimals(2);
    autoPlayDelay->setSingleStep(1);
    autoPlayDelay->setKeyboardTracking(false);

    grid->addWidget(new QLabel(tr("Mode:"), c), 0, 0);
    grid->addWidget(rowOf(c, { w(autoPlayMode) }), 0, 1);
    grid->addWidget(new QLabel(tr("Speed:"), c), 1, 0);
    grid->addWidget(rowOf(c, { w(autoPlaySpeed) }), 1, 1);
    grid->addWidget(autoPlayDelayLabel, 2, 0);
    grid->addWidget(rowOf(c, { w(autoPlayDelay) }), 2, 1);

    // Connected after the entries and ranges are set, since adding the first entry to a combo box
    // already emits currentIndexChanged.
    connect(autoPlayMode, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(autoPlaySpeed, &QDoubleSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(autoPlayDelay, &QDoubleSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
}

void OutputPropertiesWidget::addHotspotsPanel()
{
    m_hotspots = addGroup(tr("Hotspots"), true);
    QWidget *c = m_hotspots.content;

    hotspotTextBox = named(new QGroupBox(tr("Hotspot Textbox"), c), "hotspotTextBox");
    // An unchecked group box disables the fields inside it, so its check mark serves both as the
    // stored enabled setting and as the switch for the others.
    hotspotTextBox->setCheckable(true);
    auto *textGrid = new QGridLayout(hotspotTextBox);
    QWidget *t = hotspotTextBox;
    hotspotTextSizeLabel = new QLabel(tr("Size:"), t);
    hotspotTextWidth = spinBox(t, "hotspotTextWidth", 0, 9999, 10);
    hotspotTextSizeSeparator = named(new QLabel(QStringLiteral("x"), t), "hotspotTextSizeSeparator");
    hotspotTextHeight = spinBox(t, "hotspotTextHeight", 0, 9999, 10);
    hotspotTextAutoSize = named(new QCheckBox(tr("Auto"), t), "hotspotTextAutoSize");
    textGrid->addWidget(hotspotTextSizeLabel, 0, 0);
    textGrid->addWidget(rowOf(t, { w(hotspotTextWidth), w(hotspotTextSizeSeparator), w(hotspotTextHeight), gap(10),
                                   w(hotspotTextAutoSize) }),
                        0, 1);
    hotspotTextLabel = new QLabel(tr("Text:"), t);
    hotspotTextColorLabel = new QLabel(tr("Color:"), t);
    hotspotTextColor = colorButton(t, "hotspotTextColor", false);
    hotspotTextWordWrap = named(new QCheckBox(tr("Word wrap"), t), "hotspotTextWordWrap");
    textGrid->addWidget(hotspotTextLabel, 1, 0);
    textGrid->addWidget(rowOf(t, { w(hotspotTextColorLabel), w(hotspotTextColor), w(hotspotTextWordWrap) }), 1, 1);
    hotspotBackgroundLabel = new QLabel(tr("Background:"), t);
    hotspotBackgroundVisibleLabel = new QLabel(tr("Visible:"), t);
    hotspotBackgroundVisible = named(new QCheckBox(QString(), t), "hotspotBackgroundVisible");
    hotspotBackgroundColorLabel = new QLabel(tr("Color:"), t);
    hotspotBackgroundColor = colorButton(t, "hotspotBackgroundColor", false);
    textGrid->addWidget(hotspotBackgroundLabel, 2, 0);
    textGrid->addWidget(rowOf(t, { w(hotspotBackgroundVisibleLabel), w(hotspotBackgroundVisible),
                                   w(hotspotBackgroundColorLabel), w(hotspotBackgroundColor) }),
                        2, 1);
    hotspotBorderLabel = new QLabel(tr("Border:"), t);
    hotspotBorderVisibleLabel = new QLabel(tr("Visible:"), t);
    hotspotBorderVisible = named(new QCheckBox(QString(), t), "hotspotBorderVisible");
    hotspotBorderColorLabel = new QLabel(tr("Color:"), t);
    hotspotBorderColor = colorButton(t, "hotspotBorderColor", false);
    hotspotBorderRadiusLabel = new QLabel(tr("Radius:"), t);
    hotspotBorderRadius = spinBox(t, "hotspotBorderRadius", 0, 99, 1);
    textGrid->addWidget(hotspotBorderLabel, 3, 0);
    textGrid->addWidget(rowOf(t, { w(hotspotBorderVisibleLabel), w(hotspotBorderVisible), w(hotspotBorderColorLabel),
                                   w(hotspotBorderColor), w(hotspotBorderRadiusLabel), w(hotspotBorderRadius) }),
                        3, 1);
    m_hotspots.grid->addWidget(hotspotTextBox, 0, 0, 1, 2);

    polygonHotspotsBox = named(new QGroupBox(tr("Polygon Hotspots"), c), "polygonHotspotsBox");
    auto *polyGrid = new QGridLayout(polygonHotspotsBox);
    QWidget *p = polygonHotspotsBox;
    polygonViewMode = named(new QComboBox(p), "polygonViewMode");
    polygonViewMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (PolygonViewMode mode :
         { PolygonModeHidden, PolygonModeVisible, PolygonModeShowOne, PolygonModeShowAll, PolygonModeDisabled })
        polygonViewMode->addItem(polygonModeName.value(mode), int(mode));
    // The two polygon colors allow an alpha part, unlike the text box colors above, which are
    // created without it.
    polygonBackgroundColor = colorButton(p, "polygonBackgroundColor", true);
    polygonBorderColor = colorButton(p, "polygonBorderColor", true);
    polyGrid->addWidget(new QLabel(tr("View Mode:"), p), 0, 0);
    polyGrid->addWidget(rowOf(p, { w(polygonViewMode) }), 0, 1);
    polyGrid->addWidget(new QLabel(tr("Background Color:"), p), 1, 0);
    polyGrid->addWidget(polygonBackgroundColor, 1, 1);
    polyGrid->addWidget(new QLabel(tr("Border Color:"), p), 2, 0);
    polyGrid->addWidget(polygonBorderColor, 2, 1);
    m_hotspots.grid->addWidget(polygonHotspotsBox, 1, 0, 1, 2);

    connect(hotspotTextBox, &QGroupBox::toggled, this, &OutputPropertiesWidget::outputEdited);
    for (QSpinBox *box : { hotspotTextWidth, hotspotTextHeight, hotspotBorderRadius })
        connect(box, &QSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
    // This box drives two slots: this one updates what can be edited, and the loop below adds the
    // one that stores the setting.
    connect(hotspotTextAutoSize, &QCheckBox::stateChanged, this,
            &OutputPropertiesWidget::hotspotTextboxAutosizeChanged);
    for (QCheckBox *box : { hotspotTextAutoSize, hotspotTextWordWrap, hotspotBackgroundVisible, hotspotBorderVisible })
        connect(box, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    for (ZvColorButton *button :
         { hotspotTextColor, hotspotBackgroundColor, hotspotBorderColor, polygonBackgroundColor, polygonBorderColor })
        connect(button, &ZvColorButton::signalColorChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(polygonViewMode, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::outputEdited);
}

void OutputPropertiesWidget::addHtmlPanel()
{
    m_html = addGroup(tr("HTML"), true);
    QWidget *c = m_html.content;
    QGridLayout *grid = m_html.grid;

    htmlWindowSizeLabel = new QLabel(tr("Window Size:"), c);
    htmlWindowWidth = spinBox(c, "htmlWindowWidth", 0, 9999, 10, QStringLiteral("px"));
    htmlWindowSizeSeparator = new QLabel(QStringLiteral("x"), c);
    htmlWindowHeight = spinBox(c, "htmlWindowHeight", 0, 9999, 10, QStringLiteral("px"));
    grid->addWidget(htmlWindowSizeLabel, 0, 0);
    grid->addWidget(rowOf(c, { w(htmlWindowWidth), w(htmlWindowSizeSeparator), w(htmlWindowHeight) }), 0, 1);
    htmlKeepAspectRatio = named(new QCheckBox(tr("Keep aspect ratio"), c), "htmlKeepAspectRatio");
    grid->addWidget(htmlKeepAspectRatio, 1, 1);
    grid->addItem(new QSpacerItem(10, 10), 2, 0);

    htmlFileBox = named(new QGroupBox(tr("HTML File"), c), "htmlFileBox");
    htmlFileBox->setCheckable(true);
    auto *fileGrid = new QGridLayout(htmlFileBox);
    QWidget *f = htmlFileBox;
    htmlTemplateLabel = new QLabel(tr("Template:"), f);
    htmlTemplate = named(new QComboBox(f), "htmlTemplate");
    htmlTemplate->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    htmlEditTemplateButton = named(new QPushButton(f), "htmlEditTemplateButton");
    htmlEditTemplateButton->setIcon(QIcon(QStringLiteral(":/images/actions/tool.png")));
    htmlEditTemplateButton->setToolTip(tr("Edit Template"));
    // Stays disabled until htmlUpdateTemplate has built a form for the chosen template.
    htmlEditTemplateButton->setEnabled(false);
    fileGrid->addWidget(htmlTemplateLabel, 0, 0);
    fileGrid->addWidget(rowOf(f, { w(htmlTemplate), w(htmlEditTemplateButton) }), 0, 1);
    htmlFormatLabel = new QLabel(tr("Format:"), f);
    htmlOutputFormat = named(new QComboBox(f), "htmlOutputFormat");
    // Starting entries, replaced by the formats a template offers once htmlUpdateTemplate loads
    // one. The item data is the bare suffix, without a dot.
    htmlOutputFormat->addItem(tr("HTML (.htm)"), QStringLiteral("htm"));
    htmlOutputFormat->addItem(tr("HTML (.html)"), QStringLiteral("html"));
    fileGrid->addWidget(htmlFormatLabel, 1, 0);
    fileGrid->addWidget(rowOf(f, { w(htmlOutputFormat) }), 1, 1);
    htmlOutputFileLabel = new QLabel(tr("Output File:"), f);
    QWidget *fileRow = nullptr;
    htmlOutputFile = addFileChooser(f, QStringLiteral("htmlOutputFile"), tr("Output File"), false, &fileRow);
    fileGrid->addWidget(htmlOutputFileLabel, 2, 0);
    fileGrid->addWidget(fileRow, 2, 1);
    grid->addWidget(htmlFileBox, 3, 0, 1, 2);

    for (QSpinBox *box : { htmlWindowWidth, htmlWindowHeight }) {
        // Qt runs slots in the order they were connected, so a typed size is stored first. When
        // the aspect ratio is kept, htmlWindowSizeChanged then derives the other side and stores
        // that as a second modification.
        connect(box, &QSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
        connect(box, &QSpinBox::valueChanged, this, &OutputPropertiesWidget::htmlWindowSizeChanged);
    }
    connect(htmlKeepAspectRatio, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(htmlFileBox, &QGroupBox::toggled, this, &OutputPropertiesWidget::outputEdited);
    // Has to run before outputEdited, which compares the values of the template form. In the
    // reverse order the new template name would be compared together with the form of the previous
    // template.
    connect(htmlTemplate, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::htmlUpdateTemplate);
    connect(htmlTemplate, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(htmlEditTemplateButton, &QPushButton::clicked, this, &OutputPropertiesWidget::htmlEditTemplate);
    // Not paired with outputEdited as the other fields are, because this slot calls it itself
    // after changing the file name.
    connect(htmlOutputFormat, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::htmlOutputFormatChanged);
    // Brings the format box into line with the typed name first; the second connection then stores
    // the name.
    connect(htmlOutputFile, &ZvFileLabelEdit::editingFinished, this, &OutputPropertiesWidget::htmlOutputFileChanged);
    connect(htmlOutputFile, &ZvFileLabelEdit::editingFinished, this, &OutputPropertiesWidget::outputEdited);
}

void OutputPropertiesWidget::addControlPanel()
{
    m_control = addGroup(tr("Control"), true);
    QWidget *c = m_control.content;

    contextMenuBox = named(new QGroupBox(tr("Context Menu"), c), "contextMenuBox");
    auto *menuGrid = new QGridLayout(contextMenuBox);
    menuGrid->setColumnStretch(1, 2);
    QWidget *m = contextMenuBox;
    auto *linksLabel = new QLabel(tr("Menu Links:"), m);
    // Created without a parent; adding it to the grid below puts it under the group box.
    menuLinksTable = named(new MenuLinksEditTable(nullptr), "menuLinksTable");
    menuLinksTable->multiSelection = false;
    menuLinksTable->showAddRow = true;
    menuLinksTable->showRowHandles = true;
    menuLinksTable->leftMargin = 12;
    // The constructor set a height before these options were changed, so it is worked out again.
    menuLinksTable->updateTableHeight();
    menuGrid->addWidget(linksLabel, 0, 0, Qt::AlignTop);
    menuGrid->addWidget(menuLinksTable, 0, 1);
    menuFullscreenItem = named(new QCheckBox(tr("Add 'Fullscreen' item"), m), "menuFullscreenItem");
    menuGrid->addWidget(new QLabel(tr("Default Items:"), m), 1, 0);
    menuGrid->addWidget(menuFullscreenItem, 1, 1);
    menuHideCreatedWith = named(new QCheckBox(tr("Hide 'Created with Rundivo'"), m), "menuHideCreatedWith");
    menuGrid->addWidget(menuHideCreatedWith, 2, 1);
    m_control.grid->addWidget(contextMenuBox, 0, 0, 1, 2);

    controlBox = named(new QGroupBox(tr("Control"), c), "controlBox");
    auto *controlGrid = new QGridLayout(controlBox);
    QWidget *k = controlBox;
    controlSensitivity = spinBox(k, "controlSensitivity", 1, 20, 1);
    controlSensitivitySlider = named(new QSlider(Qt::Horizontal, k), "controlSensitivitySlider");
    controlSensitivitySlider->setRange(1, 20);
    controlGrid->addWidget(new QLabel(tr("Sensitivity:"), k), 0, 0);
    controlGrid->addWidget(rowOf(k, { w(controlSensitivity), w(new QLabel(tr("low"), k)), w(controlSensitivitySlider),
                                      w(new QLabel(tr("high"), k)) }),
                           0, 1);
    controlInertia = named(new QCheckBox(tr("Enable"), k), "controlInertia");
    controlGrid->addWidget(new QLabel(tr("Inertia:"), k), 1, 0);
    controlGrid->addWidget(controlInertia, 1, 1);
    controlMouseDisabled = named(new QCheckBox(tr("Disable"), k), "controlMouseDisabled");
    controlGrid->addWidget(new QLabel(tr("Mouse:"), k), 2, 0);
    controlGrid->addWidget(rowOf(k, { w(controlMouseDisabled) }), 2, 1);
    controlDoubleClickFullscreen = named(new QCheckBox(tr("Toggle Fullscreen"), k), "controlDoubleClickFullscreen");
    controlGrid->addWidget(new QLabel(tr("Double-Click:"), k), 3, 0);
    controlGrid->addWidget(controlDoubleClickFullscreen, 3, 1);
    controlWheelDisabled = named(new QCheckBox(tr("Disable"), k), "controlWheelDisabled");
    controlWheelInvert = named(new QCheckBox(tr("Invert"), k), "controlWheelInvert");
    controlWheelSpeed = named(new ZvDoubleSpinBox(k), "controlWheelSpeed");
    controlWheelSpeed->setRange(0, 100);
    controlWheelSpeed->setDecimals(1);
    controlWheelSpeed->setSingleStep(1);
    controlWheelSpeed->setKeyboardTracking(false);
    controlGrid->addWidget(new QLabel(tr("Mouse Wheel:"), k), 4, 0);
    controlGrid->addWidget(rowOf(k, { w(controlWheelDisabled), w(controlWheelInvert), w(new QLabel(tr("Speed:"), k)),
                                      w(controlWheelSpeed) }),
                           4, 1);
    controlKeyboardDisabled = named(new QCheckBox(tr("Disable"), k), "controlKeyboardDisabled");
    controlGrid->addWidget(new QLabel(tr("Keyboard:"), k), 5, 0);
    controlGrid->addWidget(controlKeyboardDisabled, 5, 1);
    m_control.grid->addWidget(controlBox, 1, 0, 1, 2);

    // The table has already made the changed copy, so this signal goes to a slot that sends it on
    // and not to outputEdited.
    connect(menuLinksTable, &MenuLinksEditTable::signalAddOrModifyMenuLink, this,
            &OutputPropertiesWidget::slotMenuLinkModifiedOrAdded);
    // Slider and spin box set each other. The loop ends after one round because setValue emits
    // nothing for an unchanged value, which needs equal ranges on both, here 1 to 20. The spin box
    // alone reports to outputEdited, so moving the slider is not stored twice.
    connect(controlSensitivitySlider, &QSlider::valueChanged, controlSensitivity, &QSpinBox::setValue);
    connect(controlSensitivity, &QSpinBox::valueChanged, controlSensitivitySlider, &QSlider::setValue);
    connect(controlSensitivity, &QSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
    for (QCheckBox *box :
         { menuFullscreenItem, menuHideCreatedWith, controlInertia, controlMouseDisabled, controlDoubleClickFullscreen,
           controlWheelDisabled, controlWheelInvert, controlKeyboardDisabled })
        connect(box, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(controlWheelSpeed, &QDoubleSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
}

void OutputPropertiesWidget::addImagePanel()
{
    m_image = addGroup(tr("Image"), true);
    QWidget *c = m_image.content;
    QGridLayout *grid = m_image.grid;
    const ZvObjectProjectSPtr project = m_project.toStrongRef();

    imageWidth = spinBox(c, "imageWidth", 1, 100000, 10, QStringLiteral("px"));
    imageWidthAuto = named(new QCheckBox(tr("auto"), c), "imageWidthAuto");
    grid->addWidget(new QLabel(tr("Image Width:"), c), 0, 0);
    grid->addWidget(rowOf(c, { w(imageWidth), gap(8), w(imageWidthAuto) }), 0, 1);

    imageBackgroundLabel = new QLabel(tr("Background:"), c);
    imageBackgroundVisibleLabel = new QLabel(tr("Visible:"), c);
    imageBackgroundVisible = named(new QCheckBox(QString(), c), "imageBackgroundVisible");
    imageBackgroundColorLabel = new QLabel(tr("Color:"), c);
    imageBackgroundColor = colorButton(c, "imageBackgroundColor", false);
    grid->addWidget(imageBackgroundLabel, 1, 0);
    grid->addWidget(rowOf(c, { w(imageBackgroundVisibleLabel), w(imageBackgroundVisible), w(imageBackgroundColorLabel),
                               w(imageBackgroundColor) }),
                    1, 1);

    imageScalingLabel = new QLabel(tr("Image Scaling:"), c);
    imageScaling = named(new QComboBox(c), "imageScaling");
    for (HtmlScalingType type :
         { HtmlScalingMin, HtmlScalingMax, HtmlScalingHorizontal, HtmlScalingVertical, HtmlScalingNo })
        imageScaling->addItem(htmlScalingTypeName.value(type), int(type));
    grid->addWidget(imageScalingLabel, 2, 0);
    grid->addWidget(rowOf(c, { w(imageScaling) }), 2, 1);

    imageFormatLabel = new QLabel(tr("Format:"), c);
    imageFormatJpeg = named(new QRadioButton(tr("JPEG"), c), "imageFormatJpeg");
    imageFormatPng = named(new QRadioButton(tr("PNG"), c), "imageFormatPng");
    // Names the pair that excludes each other explicitly, independent of which widget the buttons
    // end up under.
    auto *formatGroup = new QButtonGroup(c);
    formatGroup->addButton(imageFormatJpeg);
    formatGroup->addButton(imageFormatPng);
    grid->addWidget(imageFormatLabel, 3, 0);
    grid->addWidget(rowOf(c, { w(imageFormatJpeg), w(imageFormatPng) }), 3, 1);

    imageQuality = spinBox(c, "imageQuality", 1, 100, 1);
    imageQualitySlider = named(new QSlider(Qt::Horizontal, c), "imageQualitySlider");
    imageQualitySlider->setRange(1, 100);
    grid->addWidget(new QLabel(tr("Quality:"), c), 4, 0);
    grid->addWidget(rowOf(c, { w(imageQuality), gap(8), w(new QLabel(tr("Low"), c)), w(imageQualitySlider),
                               w(new QLabel(tr("High"), c)) }),
                    4, 1);

    imagePreloadLabel = new QLabel(tr("Preload:"), c);
    imagePreload = named(new QCheckBox(tr("preload all images"), c), "imagePreload");
    grid->addWidget(imagePreloadLabel, 5, 0);
    grid->addWidget(imagePreload, 5, 1);

    // These two need no button group: rowOf places them under one holder, and Qt makes radio
    // buttons with the same parent exclusive.
    imageMultiRes = named(new QRadioButton(tr("Multi Res"), c), "imageMultiRes");
    imageSingleRes = named(new QRadioButton(tr("Single Res"), c), "imageSingleRes");
    // Set before the signals are connected, since multiResToggled uses levelsTable, which does not
    // exist yet at this point. The first run of that slot is the direct call in addAdvancedPanel.
    imageMultiRes->setChecked(true);
    grid->setRowMinimumHeight(6, 25);
    grid->addWidget(rowOf(c, { w(imageMultiRes), w(imageSingleRes) }), 6, 1, Qt::AlignBottom);

    imageOutputPathLabel = new QLabel(tr("Image Output Path:"), c);
    imageOutputPath =
        addFileChooser(c, QStringLiteral("imageOutputPath"), tr("Image Output Path"), true, &imageOutputPathRow);
    grid->addWidget(imageOutputPathLabel, 7, 0);
    grid->addWidget(imageOutputPathRow, 7, 1);

    levelTileSizeLabel = new QLabel(tr("Level Tile Size:"), c);
    levelTileSize = spinBox(c, "levelTileSize", 32, 9999, 1, QStringLiteral("px"));
    grid->addWidget(levelTileSizeLabel, 8, 0);
    grid->addWidget(rowOf(c, { w(levelTileSize) }), 8, 1);

    levelTileFilenameLabel = new QLabel(tr("Filename:"), c);
    levelTileFilename = named(new QComboBox(c), "levelTileFilename");
    // Editable, so the entries below are suggestions: the field is read and stored as text, and
    // any pattern can be typed.
    levelTileFilename->setEditable(true);
    levelTileFilename->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    levelTileFilename->addItem(tr("tiles/c%c_l%r_%y_%x.jpg"));
    levelTileFilename->addItem(tr("tiles/cf_%C/l%L/%00Y_%00X.jpg"));
    levelTileFilename->addItem(tr("tiles/cf_%c/l_%l/c_%x/tile_%y.jpg"));
    grid->addWidget(levelTileFilenameLabel, 9, 0);
    grid->addWidget(rowOf(c, { w(levelTileFilename) }), 9, 1);

    levelsLabel = new QLabel(tr("Levels:"), c);
    levelsAuto = named(new QRadioButton(tr("Auto"), c), "levelsAuto");
    levelsManual = named(new QRadioButton(tr("Manual"), c), "levelsManual");
    auto *levelsGroup = new QButtonGroup(c);
    levelsGroup->addButton(levelsAuto);
    levelsGroup->addButton(levelsManual);
    levelsAuto->setChecked(true);
    grid->addWidget(levelsLabel, 10, 0);
    grid->addWidget(rowOf(c, { w(levelsAuto), w(levelsManual) }), 10, 1);

    levelsTable = named(new LevelsEditTabel(project, nullptr), "levelsTable");
    levelsTable->multiSelection = false;
    levelsTable->showAddRow = true;
    levelsTable->showRowHandles = false;
    levelsTable->leftMargin = 1;
    levelsTable->updateTableHeight();
    grid->addWidget(levelsTable, 11, 1);

    connect(imageWidth, &QSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(imageWidthAuto, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::slotImageWidthAutoChanged);
    connect(imageWidthAuto, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(imageBackgroundVisible, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(imageBackgroundColor, &ZvColorButton::signalColorChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(imageScaling, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::outputEdited);
    // A switch of format toggles both buttons and calls outputEdited twice. One call stores the
    // new format and makes the copy the active item, so the other finds no difference and sends
    // nothing.
    connect(imageFormatJpeg, &QRadioButton::toggled, this, &OutputPropertiesWidget::outputEdited);
    connect(imageFormatPng, &QRadioButton::toggled, this, &OutputPropertiesWidget::outputEdited);
    // The same two-way link as for the sensitivity, with 1 to 100 on both sides; again the spin
    // box alone reports the edit.
    connect(imageQualitySlider, &QSlider::valueChanged, imageQuality, &QSpinBox::setValue);
    connect(imageQuality, &QSpinBox::valueChanged, imageQualitySlider, &QSlider::setValue);
    connect(imageQuality, &QSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(imagePreload, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    // Listening to one button of the pair is enough, because choosing the other one unchecks this
    // one and toggles it too.
    connect(imageMultiRes, &QRadioButton::toggled, this, &OutputPropertiesWidget::outputEdited);
    connect(imageMultiRes, &QRadioButton::toggled, this, &OutputPropertiesWidget::multiResToggled);
    connect(imageOutputPath, &ZvFileLabelEdit::editingFinished, this, &OutputPropertiesWidget::outputEdited);
    connect(levelTileSize, &QSpinBox::valueChanged, this, &OutputPropertiesWidget::outputEdited);
    // Picking an entry and finishing a typed text arrive as different signals, so both are
    // connected. Listening for the end of editing avoids an edit per keystroke.
    connect(levelTileFilename, &QComboBox::currentIndexChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(levelTileFilename->lineEdit(), &QLineEdit::editingFinished, this, &OutputPropertiesWidget::outputEdited);
    connect(levelsAuto, &QRadioButton::toggled, this, &OutputPropertiesWidget::autoLevelsToggled);
    connect(levelsTable, &LevelsEditTabel::signalAddOrModifyLevel, this,
            &OutputPropertiesWidget::slotLevelModifiedOrAdded);
}

void OutputPropertiesWidget::addAdvancedPanel()
{
    m_advanced = addGroup(tr("Advanced"), true);
    QWidget *c = m_advanced.content;
    QGridLayout *grid = m_advanced.grid;
    const ZvObjectProjectSPtr project = m_project.toStrongRef();

    skinBox = named(new QGroupBox(tr("Skin"), c), "skinBox");
    auto *skinGrid = new QGridLayout(skinBox);
    skinImageFormatLabel = new QLabel(tr("Image Format:"), skinBox);
    skinConvertSvgToPng = named(new QCheckBox(tr("Convert SVG to PNG"), skinBox), "skinConvertSvgToPng");
    skinGrid->addWidget(skinImageFormatLabel, 1, 0);
    skinGrid->addWidget(skinConvertSvgToPng, 1, 1);
    skinImageOutputPathLabel = new QLabel(tr("Image Output Path:"), skinBox);
    QWidget *skinPathRow = nullptr;
    skinImageOutputPath =
        addFileChooser(skinBox, QStringLiteral("skinImageOutputPath"), tr("Image Output Path"), true, &skinPathRow);
    skinGrid->addWidget(skinImageOutputPathLabel, 2, 0);
    skinGrid->addWidget(skinPathRow, 2, 1);
    grid->addWidget(skinBox, 0, 0);

    outputBox = named(new QGroupBox(tr("Output"), c), "outputBox");
    auto *outputGrid = new QGridLayout(outputBox);
    QWidget *outputRow = nullptr;
    outputFile = addFileChooser(outputBox, QStringLiteral("outputFile"), tr("Output File"), false, &outputRow);
    outputGrid->addWidget(new QLabel(tr("File:"), outputBox), 0, 0);
    outputGrid->addWidget(outputRow, 0, 1);
    grid->addWidget(outputBox, 1, 0);

    multiresolutionBox = named(new QGroupBox(tr("Multiresolution"), c), "multiresolutionBox");
    auto *multiGrid = new QGridLayout(multiresolutionBox);
    tileOverlap = named(new QCheckBox(tr("1 pixel overlap"), multiresolutionBox), "tileOverlap");
    tileOverlap->setToolTip(tr("Add one pixel overlap to tiles to avoid visible seams."));
    multiGrid->addWidget(new QLabel(tr("Overlap:"), multiresolutionBox), 0, 0);
    multiGrid->addWidget(tileOverlap, 0, 1);
    grid->addWidget(multiresolutionBox, 2, 0);
    // Sets the first visibility of the fields, as no toggled signal has reached the slot so far.
    // It stands here because the image widgets and multiresolutionBox must both exist for the box
    // to be covered.
    multiResToggled();

    assetsBox = named(new QGroupBox(tr("Assets"), c), "assetsBox");
    auto *assetsGrid = new QGridLayout(assetsBox);
    assetsTable = named(new AssetsEditTable(project, nullptr), "assetsTable");
    assetsGrid->addWidget(assetsTable, 0, 0);
    grid->addWidget(assetsBox, 3, 0);

    connect(skinConvertSvgToPng, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(skinImageOutputPath, &ZvFileLabelEdit::editingFinished, this, &OutputPropertiesWidget::outputEdited);
    connect(outputFile, &ZvFileLabelEdit::editingFinished, this, &OutputPropertiesWidget::outputEdited);
    // A file dropped on the field is announced by its own signal, which has to lead to the same
    // comparison.
    connect(outputFile, &ZvFileLabelEdit::fileDropped, this, &OutputPropertiesWidget::outputEdited);
    connect(tileOverlap, &QCheckBox::stateChanged, this, &OutputPropertiesWidget::outputEdited);
    connect(assetsTable, &AssetsEditTable::signalAssetsChanged, this, &OutputPropertiesWidget::outputEdited);
}

// Visibility and enabled states

void OutputPropertiesWidget::multiResToggled()
{
    const bool multi = imageMultiRes->isChecked();
    // The output path belongs to the single resolution mode, and the tile fields below to the
    // other; switching swaps the two sets. The values of the hidden fields are kept and still take
    // part in comparisons.
    imageOutputPathLabel->setVisible(!multi);
    imageOutputPathRow->setVisible(!multi);
    for (QWidget *widget : { static_cast<QWidget *>(levelTileSizeLabel), static_cast<QWidget *>(levelTileSize),
                             static_cast<QWidget *>(levelTileFilenameLabel), static_cast<QWidget *>(levelTileFilename),
                             static_cast<QWidget *>(levelsLabel), static_cast<QWidget *>(levelsAuto),
                             static_cast<QWidget *>(levelsManual) })
        widget->setVisible(multi);
    // The box is created after the image panel, so the test covers a call made before
    // addAdvancedPanel has built it.
    if (multiresolutionBox)
        multiresolutionBox->setVisible(multi);
    // The table needs both conditions, multi resolution and manual levels. autoLevelsToggled
    // applies the same rule, so a change to it belongs in both places.
    levelsTable->setVisible(multi && levelsManual->isChecked());
}

// An automatic width locks the number but leaves it in place, so it is there again when the box is
// unchecked.
void OutputPropertiesWidget::slotImageWidthAutoChanged() { imageWidth->setEnabled(!imageWidthAuto->isChecked()); }

void OutputPropertiesWidget::hotspotTextboxAutosizeChanged()
{
    const bool manual = !hotspotTextAutoSize->isChecked();
    // Automatic size locks just the height and the separator; the width can be edited in either
    // mode.
    hotspotTextHeight->setEnabled(manual);
    hotspotTextSizeSeparator->setEnabled(manual);
}

void OutputPropertiesWidget::autoLevelsToggled()
{
    levelsTable->setVisible(imageMultiRes->isChecked() && !levelsAuto->isChecked());
    // Switching to automatic deletes the levels, while switching to manual stores nothing until
    // the table reports a level. During updateOutput the guard stops this, since the button is
    // then set to match the item and not by the user.
    if (!levelsAuto->isChecked() || m_updating)
        return;
    RdvConfigObjectOutputHtmlCss *html = activeHtml();
    // Without levels there is nothing to delete, and no modification is sent.
    if (!html || html->levelTiles.isEmpty())
        return;
    RdvConfigObjectOutputItem *copy = copyOutputItem(html);
    copy->clearTileLevels();
    // The copy is made active before it is sent. If activeOutputChanged is then called with it, it
    // is recognized as the current item and the fields are not refilled under the user's hands.
    setActiveOutput(copy);
    sendOutput(html, copy, OutputTileLevels, tr("Delete Multi Res Levels"));
}

// The active output

RdvConfigObjectOutputHtmlCss *OutputPropertiesWidget::activeHtml() const
{
    // Gives null when there is no active item or when it is of another class, so callers have to
    // test the result.
    return qobject_cast<RdvConfigObjectOutputHtmlCss *>(m_activeOutput.data());
}

void OutputPropertiesWidget::giveTablesOutput(RdvConfigObjectOutputItem *item)
{
    // Each table builds its edits on a copy of the item it holds, so both have to follow every
    // change of the active item. A table left on an older item would send that state back and undo
    // later edits.
    levelsTable->setOutput(item);
    menuLinksTable->setOutput(item);
}

void OutputPropertiesWidget::setActiveOutput(RdvConfigObjectOutputItem *item)
{
    // Changes what the panel works on without refilling its fields. A caller that brings in a
    // different item has to call updateOutput afterwards.
    m_activeOutput = item;
    giveTablesOutput(item);
}

void OutputPropertiesWidget::activeOutputChanged(RdvConfigObjectOutputItem *activeOutput)
{
    // With no output, or one of another class, the panel keeps its current item and fields.
    if (!activeOutput)
        return;
    auto *html = qobject_cast<RdvConfigObjectOutputHtmlCss *>(activeOutput);
    if (!html)
        return;
    if (html != m_activeOutput.data()) {
        setActiveOutput(html);
        updateOutput();
    }
    // The item can be the active one already and still show other file names than the fields do.
    // Just the page name and the output file are compared here, and a difference in either refills
    // the whole panel.
    const QString page = html->html ? html->html->filename() : QString();
    if (fileDiffers(htmlOutputFile, page) || fileDiffers(outputFile, html->filename()))
        updateOutput();
}

void OutputPropertiesWidget::sendOutput(RdvConfigObjectOutputItem *old, RdvConfigObjectOutputItem *copy, int code,
                                        const QString &text)
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    if (!controller)
        return; // the copy stays with the panel's tables until the next item replaces it
    controller->slotModifyOutput(old, copy, ObjectOutputProperty(code), text);
}

void OutputPropertiesWidget::slotLevelModifiedOrAdded(RdvConfigObjectOutputItem *outputConfig,
                                                      RdvConfigObjectOutputItem *modifiedOutputConfig, QString text)
{
    // Both table slots follow the order of the other edits: first the copy becomes active for the
    // panel and both tables, then it is sent with the item it replaces.
    setActiveOutput(modifiedOutputConfig);
    sendOutput(outputConfig, modifiedOutputConfig, OutputTileLevels, text);
}

void OutputPropertiesWidget::slotMenuLinkModifiedOrAdded(RdvConfigObjectOutputItem *outputConfig,
                                                         RdvConfigObjectOutputItem *modifiedOutputConfig, QString text)
{
    setActiveOutput(modifiedOutputConfig);
    sendOutput(outputConfig, modifiedOutputConfig, OutputMenuLinks, text);
}

void OutputPropertiesWidget::basePathChanged()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    // The former value is restored rather than cleared, so a call from inside another update does
    // not end that update's protection early.
    const bool wasUpdating = m_updating;
    m_updating = true;
    const QString base = project->basePath(true);
    for (ZvFileLabelEdit *chooser : { htmlOutputFile, outputFile, skinImageOutputPath, imageOutputPath })
        chooser->baseFolder = base;
    m_updating = wasUpdating;
}

void OutputPropertiesWidget::showFile(ZvFileLabelEdit *chooser, const QString &stored)
{
    // The shown text is read back after setFile, because the chooser may turn the name into
    // another form. Filling a chooser with a stored name has to go through here, or fileDiffers
    // takes the converted form for an edit.
    chooser->setFile(stored);
    m_shownFiles.insert(chooser, { stored, chooser->text() });
}

bool OutputPropertiesWidget::fileDiffers(const ZvFileLabelEdit *chooser, const QString &stored) const
{
    // Say "/proj/out/a.html" is stored and shown as "out/a.html". The texts differ, but the
    // remembered pair matches both sides, so nothing changed. After typing "out/b.html" the shown
    // text no longer matches, and the result is true. It is also true when the stored name changes
    // while the field stays the same.
    const QString text = chooser->text();
    if (slashed(text) == slashed(stored))
        return false;
    // The chooser may show a stored name in its own form (relative to the project's folder):
    // while it shows what it showed for this stored name, nothing changed.
    const auto shown = m_shownFiles.constFind(chooser);
    return shown == m_shownFiles.constEnd() || shown->first != stored || shown->second != text;
}

// The page name is read through here so that it is always compared and stored with forward
// slashes.
QString OutputPropertiesWidget::pageFileName() const { return slashed(htmlOutputFile->text()); }

// Leaves m_shownFiles alone, unlike showFile, so a name set by the code counts as changed and is
// stored by the next outputEdited.
void OutputPropertiesWidget::setPageFileName(const QString &name) { htmlOutputFile->setFile(name); }

// Filling the fields

void OutputPropertiesWidget::updateOutput()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    RdvConfigObjectOutputHtmlCss *item = activeHtml();
    if (!project || !item)
        return;
    // Filling the fields emits the same signals as typing does. Without this flag the first field
    // set would make outputEdited store the remaining fields, which still show the previous item.
    m_updating = true;
    giveTablesOutput(item);

    // Read up front and selected much later, after the list has been rebuilt from the files in the
    // template folder.
    const QString selectedTemplate = item->html ? item->html->htmlTemplate() : QString();
    htmlTemplate->clear();
    const QDir templates = HtmlTemplate::defaultDirectory(QStringLiteral("html5"));
    for (const QString &name : templates.entryList({ QStringLiteral("*.zvt") }, QDir::Files, QDir::Name))
        htmlTemplate->addItem(name);

    // Looked up by enum value, so a value missing from the box leaves it without a selection and
    // the stored one is kept.
    autoPlayMode->setCurrentIndex(autoPlayMode->findData(int(item->autoPlay())));
    autoPlaySpeed->setValue(item->autoPlaySpeed());
    autoPlayDelay->setValue(item->autoPlayDelay());

    imageWidth->setValue(item->tileWidth());
    imageWidthAuto->setChecked(item->tileWidthAuto());
    // Setting the slider also fills the spin box through their connection, which m_updating does
    // not block.
    imageQualitySlider->setValue(item->quality());

    const bool multi = item->levelTileEnabled() != 0;
    imageMultiRes->setChecked(multi);
    imageSingleRes->setChecked(!multi);
    // Called directly because the buttons emit nothing when their state stays as it was. The slot
    // reads the level buttons before they are set below; if those then change, autoLevelsToggled
    // corrects the visibility of the table.
    multiResToggled();
    levelTileSize->setValue(item->levelTileSize());
    // Shows the stored text even when it is none of the suggested patterns.
    levelTileFilename->setCurrentText(item->levelTileFilename());
    if (item->levelTiles.isEmpty())
        levelsAuto->setChecked(true);
    else
        levelsManual->setChecked(true);

    selectData(imageScaling, int(item->imageScaling()));
    imagePreload->setChecked(item->preloadImages());
    htmlKeepAspectRatio->setChecked(item->keepWindowAspectRatio());
    imageBackgroundVisible->setChecked(item->background());
    imageBackgroundColor->setColor(item->backgroundColor(), false);
    // "imageformat" 1 is JPEG, any other value PNG.
    if (item->imageFormat() == 1)
        imageFormatJpeg->setChecked(true);
    else
        imageFormatPng->setChecked(true);
    showFile(imageOutputPath, item->imagePath());

    // Without this node the fields keep what they showed before. That does no harm to the item,
    // because bindOutput reports no difference for a missing node.
    if (const RdvConfigObjectOutputPlayerHotspotText *text = item->hotspotText) {
        hotspotTextBox->setChecked(text->enabled());
        hotspotTextWidth->setValue(text->width());
        hotspotTextHeight->setValue(text->height());
        hotspotTextAutoSize->setChecked(text->autoSize());
        // Called by hand, since an unchanged check mark emits no signal and the enabled state of
        // the height would not be set.
        hotspotTextboxAutosizeChanged();
        hotspotTextColor->setColor(text->textColor(), false);
        hotspotTextWordWrap->setChecked(text->textWrap());
        hotspotBackgroundVisible->setChecked(text->background());
        hotspotBackgroundColor->setColor(text->backgroundColor(), false);
        hotspotBorderVisible->setChecked(text->border());
        hotspotBorderColor->setColor(text->borderColor(), false);
        hotspotBorderRadius->setValue(text->borderRadius());
    }
    if (const RdvConfigObjectOutputHotspotStyle *style = item->hotspotStyle) {
        selectData(polygonViewMode, int(style->viewMode()));
        polygonBackgroundColor->setColor(style->backgroundColor(), false);
        polygonBorderColor->setColor(style->borderColor(), false);
    }

    // Here the spin box is set and carries the slider along, the other way round from the quality
    // above.
    controlSensitivity->setValue(item->sensitivity());
    controlInertia->setChecked(item->massSimulation());
    controlMouseDisabled->setChecked(item->locked());
    controlDoubleClickFullscreen->setChecked(item->dblclickFullscreen());
    controlWheelDisabled->setChecked(item->lockedWheel());
    controlWheelInvert->setChecked(item->invertWheel());
    controlWheelSpeed->setValue(item->speedWheel());
    controlKeyboardDisabled->setChecked(item->keyboardLocked());
    menuHideCreatedWith->setChecked(item->hideAboutBox());
    menuFullscreenItem->setChecked(item->fullscreenContext());

    if (item->html) {
        htmlFileBox->setChecked(item->html->enabled());
        htmlWindowWidth->setValue(item->windowWidth());
        htmlWindowHeight->setValue(item->windowHeight());
        // A template whose file is gone gives -1 and leaves the box empty. The comparison for
        // OutputHtmlTemplate relies on that to keep the stored name.
        htmlTemplate->setCurrentIndex(
            htmlTemplate->findText(selectedTemplate, Qt::MatchExactly | Qt::MatchCaseSensitive));
        showFile(htmlOutputFile, item->html->filename());
    }
    // The format is not stored by itself but derived from the file name: "Index.HTML" selects the
    // entry for html, and a suffix that is not listed clears the selection.
    htmlOutputFormat->setCurrentIndex(htmlOutputFormat->findData(suffixOf(pageFileName()).toLower()));

    // htmlOutputFileChanged returns at once while the flag is set and leaves it cleared when done.
    // The flag is therefore lifted for this one call and raised again for the fields that follow.
    m_updating = false;
    htmlOutputFileChanged();
    m_updating = true;

    skinConvertSvgToPng->setChecked(item->skinSvgToPng());
    showFile(skinImageOutputPath, item->skinImagePath());
    showFile(outputFile, item->filename());
    tileOverlap->setChecked(item->levelTileOverlap());
    assetsTable->setAssets(item->assets());

    // Also needs the flag down. It comes after the page name and the template have been filled in,
    // because it reads both.
    m_updating = false;
    htmlUpdateTemplate();

    // The new form starts with the values of the previous form, which may belong to another item.
    // The stored values are applied last so that they win.
    if (m_templateForm && item->html)
        m_templateForm->setFormValues(item->html->templateValues());
}

// Storing the fields

bool OutputPropertiesWidget::templateValuesChanged(const QMap<QString, QVariant> &stored) const
{
    // Uses the form without a test, so the caller checks that there is one.
    const QMap<QString, QVariant> values = m_templateForm->formValues();
    // Goes through the form's values, so a stored value the form does not know is not counted as a
    // change.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // Stored values are texts: compare in the form they are stored in.
        const QString text = it.value().toString();
        const auto found = stored.constFind(it.key());
        if (found != stored.constEnd()) {
            // A form value of true becomes the text "true" and equals a stored "true", where a
            // comparison of the variants could fail on their types.
            if (found.value().toString() != text)
                return true;
        } else if (m_formDefaults.value(it.key()).toString() != text) {
            return true;
        }
    }
    return false;
}

void OutputPropertiesWidget::outputEdited()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    RdvConfigObjectOutputHtmlCss *item = activeHtml();
    // Fields change in signals from the code too; the flag tells those apart from the user's
    // edits.
    if (!project || m_updating || !item)
        return;
    // Held by a smart pointer so that the copy is freed on the early return below, which is the
    // usual way out when a field is left without a change.
    std::unique_ptr<RdvConfigObjectOutputHtmlCss> copy(
        static_cast<RdvConfigObjectOutputHtmlCss *>(copyOutputItem(item)));
    // Goes through the field list once, comparing each field with the old item and writing to the
    // copy. All fields are covered, not just the one that sent the signal, so several pending
    // differences go out as a single modification.
    const FieldEdit<int> edit = m_fields.writeChanged(*item, *copy);
    if (!edit)
        return;
    // The smart pointer gives the copy up here, before it becomes the active item and goes to the
    // controller; from now on this method must not free it.
    RdvConfigObjectOutputHtmlCss *edited = copy.release();
    // Done before sending, so that a signal arriving meanwhile is compared with the new item and
    // does not send the same change again.
    setActiveOutput(edited);
    sendOutput(item, edited, edit.code, tr("Modify HTML5 Output"));
}

void OutputPropertiesWidget::addFields()
{
    using Item = OutputItem;
    using Text = RdvConfigObjectOutputPlayerHotspotText;
    using Style = RdvConfigObjectOutputHotspotStyle;
    using Html = RdvConfigObjectOutputHtml;
    // Adding a setting takes three steps: create the widget and connect it to outputEdited, fill
    // it in updateOutput and list it here. Without the last one a change is never stored.
    OutputFields &f = m_fields;
    // In the order of comparison: the last field that differs names the edit, and the assets
    // come last.
    f.add(
        OutputFilenames, [this](const Item &item, const Item &) { return fileDiffers(outputFile, item.filename()); },
        [this](Item &copy) { copy.setFilename(slashed(outputFile->text())); });
    // The usual case: the code that names the edit, the widget, the node that holds the value, and
    // its getter and setter. Fields with rules of their own are added as a pair of lambdas
    // instead.
    bindOutput(f, OutputQuality, imageQuality, itself, &Item::quality, &Item::setQuality);
    bindOutput(f, OutputTileWidth, imageWidth, itself, &Item::tileWidth, &Item::setTileWidth);
    bindOutput(f, OutputTileWidthAuto, imageWidthAuto, itself, &Item::tileWidthAuto, &Item::setTileWidthAuto);
    f.add(
        OutputImageFormat,
        [this](const Item &item, const Item &) {
            // With neither button checked no format is shown, which counts as unchanged. Stored
            // values other than 1 all show as PNG, so a stored 7 is left alone while PNG stays
            // selected and becomes 0 only after a switch to JPEG and back.
            const bool anyFormat = imageFormatJpeg->isChecked() || imageFormatPng->isChecked();
            return anyFormat && imageFormatJpeg->isChecked() != (item.imageFormat() == 1);
        },
        [this](Item &copy) { copy.setImageFormat(imageFormatJpeg->isChecked() ? 1 : 0); });
    // The folder is compared through fileDiffers, so that the chooser's own form of a stored name
    // is not written back as an edit.
    f.add(
        OutputImagePath,
        [this](const Item &item, const Item &) { return fileDiffers(imageOutputPath, item.imagePath()); },
        [this](Item &copy) { copy.setImagePath(slashed(imageOutputPath->text())); });
    bindOutput(f, OutputPreloadImages, imagePreload, itself, &Item::preloadImages, &Item::setPreloadImages);
    f.add(
        OutputLevelTileEnabled,
        [this](const Item &item, const Item &) { return imageMultiRes->isChecked() != (item.levelTileEnabled() != 0); },
        [this](Item &copy) { copy.setLevelTileEnabled(imageMultiRes->isChecked() ? 1 : 0); });
    bindOutput(f, OutputLevelTileSize, levelTileSize, itself, &Item::levelTileSize, &Item::setLevelTileSize);
    // Compared by text and not by index, because the box is editable and its text need not be one
    // of the entries.
    f.add(
        OutputLevelTileFilename,
        [this](const Item &item, const Item &) { return levelTileFilename->currentText() != item.levelTileFilename(); },
        [this](Item &copy) { copy.setLevelTileFilename(levelTileFilename->currentText()); });
    // The box yields its item data as an int, which the lambda passes on to the setter.
    bindOutput(f, OutputAutoplay, autoPlayMode, itself, &Item::autoPlay,
               [](Item *copy, int value) { copy->setAutoPlay(value); });
    bindOutput(f, OutputAutoplaySpeed, autoPlaySpeed, itself, &Item::autoPlaySpeed, &Item::setAutoPlaySpeed);
    bindOutput(f, OutputAutoplayDelay, autoPlayDelay, itself, &Item::autoPlayDelay, &Item::setAutoPlayDelay);

    // This field and those after it live in a child node that the item may lack; hotspotText and
    // hotspotStyle pick the node, and bindOutput leaves the field out when it is null.
    bindOutput(f, OutputHotspotTextEnabled, hotspotTextBox, hotspotText, &Text::enabled, &Text::setEnabled);
    bindOutput(f, OutputHotspotTextWidth, hotspotTextWidth, hotspotText, &Text::width, &Text::setWidth);
    bindOutput(f, OutputHotspotTextHeight, hotspotTextHeight, hotspotText, &Text::height, &Text::setHeight);
    bindOutput(f, OutputHotspotTextAuto, hotspotTextAutoSize, hotspotText, &Text::autoSize, &Text::setAutoSize);
    bindOutput(f, OutputHotspotTextColor, hotspotTextColor, hotspotText, &Text::textColor, &Text::setTextColor);
    bindOutput(f, OutputHotspotTextWrap, hotspotTextWordWrap, hotspotText, &Text::textWrap, &Text::setTextWrap);
    bindOutput(f, OutputHotspotTextBackground, hotspotBackgroundVisible, hotspotText, &Text::background,
               &Text::setBackground);
    bindOutput(f, OutputHotspotTextBackgroundColor, hotspotBackgroundColor, hotspotText, &Text::backgroundColor,
               &Text::setBackgroundColor);
    bindOutput(f, OutputHotspotTextBorder, hotspotBorderVisible, hotspotText, &Text::border, &Text::setBorder);
    bindOutput(f, OutputHotspotTextBorderColor, hotspotBorderColor, hotspotText, &Text::borderColor,
               &Text::setBorderColor);
    bindOutput(f, OutputHotspotTextBorderRadius, hotspotBorderRadius, hotspotText, &Text::borderRadius,
               &Text::setBorderRadius);
    bindOutput(f, OutputHotspotStyleViewMode, polygonViewMode, hotspotStyle, &Style::viewMode,
               [](Style *copy, int value) { copy->setViewMode(value); });
    bindOutput(f, OutputHotspotStyleBackgroundColor, polygonBackgroundColor, hotspotStyle, &Style::backgroundColor,
               &Style::setBackgroundColor);
    bindOutput(f, OutputHotspotStyleBorderColor, polygonBorderColor, hotspotStyle, &Style::borderColor,
               &Style::setBorderColor);

    bindOutput(f, OutputSensitivity, controlSensitivity, itself, &Item::sensitivity, &Item::setSensitivity);
    bindOutput(f, OutputMassSimulation, controlInertia, itself, &Item::massSimulation, &Item::setMassSimulation);
    bindOutput(f, OutputLocked, controlMouseDisabled, itself, &Item::locked, &Item::setLocked);
    bindOutput(f, OutputDblClickFullscreen, controlDoubleClickFullscreen, itself, &Item::dblclickFullscreen,
               &Item::setDblclickFullscreen);
    bindOutput(f, OutputLockedWheel, controlWheelDisabled, itself, &Item::lockedWheel, &Item::setLockedWheel);
    bindOutput(f, OutputInvertWheel, controlWheelInvert, itself, &Item::invertWheel, &Item::setInvertWheel);
    // The spin box works in double and the setter is given a float. This does not cause repeated
    // edits, since floatDiffers compares in single precision.
    bindOutput(f, OutputSpeedWheel, controlWheelSpeed, itself, &Item::speedWheel,
               [](Item *copy, double value) { copy->setSpeedWheel(float(value)); });
    bindOutput(f, OutputKeyboardLocked, controlKeyboardDisabled, itself, &Item::keyboardLocked,
               &Item::setKeyboardLocked);
    bindOutput(f, OutputHideAboutBox, menuHideCreatedWith, itself, &Item::hideAboutBox, &Item::setHideAboutBox);
    bindOutput(f, OutputFullscreenContext, menuFullscreenItem, itself, &Item::fullscreenContext,
               &Item::setFullscreenContext);

    bindOutput(f, OutputHtmlEnabled, htmlFileBox, pageNode, &Html::enabled, &Html::setEnabled);
    // The window size is kept in the item itself, although its fields stand in the same group as
    // those of the page node.
    bindOutput(f, OutputWindowWidth, htmlWindowWidth, itself, &Item::windowWidth, &Item::setWindowWidth);
    bindOutput(f, OutputWindowHeight, htmlWindowHeight, itself, &Item::windowHeight, &Item::setWindowHeight);
    bindOutput(f, OutputKeepWindowAspectRatio, htmlKeepAspectRatio, itself, &Item::keepWindowAspectRatio,
               &Item::setKeepWindowAspectRatio);
    bindOutput(f, OutputBackground, imageBackgroundVisible, itself, &Item::background, &Item::setBackground);
    bindOutput(f, OutputBackgroundColor, imageBackgroundColor, itself, &Item::backgroundColor,
               &Item::setBackgroundColor);
    bindOutput(f, OutputImageScaling, imageScaling, itself, &Item::imageScaling,
               [](Item *copy, int value) { copy->setImageScaling(value); });

    // A template missing from the list shows no selection: the stored name stays.
    f.add(
        OutputHtmlTemplate,
        [this](const Item &item, const Item &) {
            // The test for the page node also protects the writer below, which uses it unchecked;
            // the same goes for the values and the file name of the page.
            return item.html && htmlTemplate->currentIndex() >= 0 &&
                   htmlTemplate->currentText() != item.html->htmlTemplate();
        },
        [this](Item &copy) { copy.html->setHtmlTemplate(htmlTemplate->currentText()); });
    // Without a template form the stored values stay as they are.
    f.add(
        OutputHtmlValues,
        [this](const Item &item, const Item &) {
            return item.html && m_templateForm && templateValuesChanged(item.html->templateValues());
        },
        [this](Item &copy) { copy.html->setTemplateValues(m_templateForm->formValues()); });
    f.add(
        OutputHtmlFilename,
        [this](const Item &item, const Item &) {
            return item.html && fileDiffers(htmlOutputFile, item.html->filename());
        },
        [this](Item &copy) { copy.html->setFilename(pageFileName()); });
    bindOutput(f, OutputSkinSvgToPng, skinConvertSvgToPng, itself, &Item::skinSvgToPng, &Item::setSkinSvgToPng);
    f.add(
        OutputSkinImagePath,
        [this](const Item &item, const Item &) { return fileDiffers(skinImageOutputPath, item.skinImagePath()); },
        [this](Item &copy) { copy.setSkinImagePath(slashed(skinImageOutputPath->text())); });
    bindOutput(f, OutputLevelTileOverlap, tileOverlap, itself, &Item::levelTileOverlap, &Item::setLevelTileOverlap);
    // Compared as whole lists, so a change to a single asset replaces the complete list in the
    // copy.
    f.add(
        OutputAssets, [this](const Item &item, const Item &) { return assetsTable->getAssets() != item.assets(); },
        [this](Item &copy) { copy.setAssets(assetsTable->getAssets()); });
}

// Window size

void OutputPropertiesWidget::htmlWindowSizeChanged()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || m_updating)
        return;
    // Setting the other box emits valueChanged as well. The flag keeps that from calling this slot
    // in return and from storing a state in which just one side is up to date.
    m_updating = true;
    bool recomputed = false;
    if (htmlKeepAspectRatio->isChecked()) {
        const QSize size = project->imageSize(true);
        // Small or missing image sizes are not used for a ratio; the limit also keeps the
        // divisions below away from zero.
        if (size.width() >= 11 && size.height() >= 11) {
            // The side the user changed is known through sender(), so this works just when the
            // slot runs from a signal of one of the two boxes. A direct call changes nothing.
            if (sender() == htmlWindowHeight) {
                // For an image of 800 x 600, a height of 300 gives 300 * 800 / 600 = 400. The
                // product is formed in 64 bits because it could exceed an int for very large
                // images.
                htmlWindowWidth->setValue(int(qint64(htmlWindowHeight->value()) * size.width() / size.height()));
                recomputed = true;
            } else if (sender() == htmlWindowWidth) {
                // For the same image, a width of 1000 gives a height of 750. Integer division
                // drops fractions: a width of 333 gives 249.75 and thus 249. The box limits the
                // result to its own range.
                htmlWindowHeight->setValue(int(qint64(htmlWindowWidth->value()) * size.height() / size.width()));
                recomputed = true;
            }
        }
    }
    m_updating = false;
    // The signal of the derived box was ignored under the flag, so its value is stored by this
    // call, after the flag is down.
    if (recomputed)
        outputEdited();
}

// Page template, format and file

void OutputPropertiesWidget::htmlUpdateTemplate()
{
    const ZvObjectProjectSPtr project = m_project.toStrongRef();
    if (!project || m_updating)
        return;
    // Set for the whole method, because clearing and filling the format box and renaming the page
    // file would otherwise call slots that store half-finished states. Each way out below has to
    // clear it again.
    m_updating = true;
    const QDir folder = HtmlTemplate::defaultDirectory(activeHtml() ? QStringLiteral("html5") : QString());
    const QString path = folder.absoluteFilePath(htmlTemplate->currentText());

    // Takes over what was entered in the old form, so that it can be offered to the form of the
    // new template.
    QMap<QString, QVariant> kept;
    if (m_templateForm) {
        kept = m_templateForm->formValues();
        delete m_templateForm;
        m_templateForm = nullptr;
        // The defaults describe the form just deleted and have to go with it.
        m_formDefaults.clear();
    }
    // The button starts out disabled with the reason as its tooltip. Both failures below, a
    // missing file and an exception, can then leave it as it is; success alone turns it on.
    htmlEditTemplateButton->setEnabled(false);
    htmlEditTemplateButton->setToolTip(tr("Edit Template") + QStringLiteral("\n") +
                                       tr("This template has no settings to edit: its file is missing or its "
                                          "settings could not be read."));
    const QFileInfo info(path);
    if (htmlTemplate->currentText().isEmpty() || !info.isFile()) {
        m_updating = false;
        return;
    }

    try {
        // The template is read again only when its file changed.
        if (!m_template || m_templatePath != path || m_templateModified != info.lastModified() ||
            m_templateSize != info.size()) {
            // Loaded into a local first, so m_template and the remembered path, time and size
            // change together and after a successful load.
            auto loaded = std::make_unique<HtmlTemplate>();
            if (!loaded->load(path))
                throw ZvException(tr("The template file '%1' cannot be read.").arg(QDir::toNativeSeparators(path)));
            m_template = std::move(loaded);
            m_templatePath = path;
            m_templateModified = info.lastModified();
            m_templateSize = info.size();
        }
        RdvConfigObjectOutputItem *item = m_activeOutput.data();
        m_templateForm = m_template->createForm(nullptr, project, project->config.get(), item);
        // Must be read before the kept values are set. Otherwise the user's values would pass for
        // defaults, and templateValuesChanged would miss them when they are not stored yet.
        m_formDefaults = m_templateForm->formValues();
        m_templateForm->setFormValues(kept);

        const QList<HtmlTemplateExtention> formats = m_templateForm->outputFormats();
        // Remembered before the list is cleared, so that the same format can be selected again if
        // the new template offers it.
        const QString previous = htmlOutputFormat->currentData().toString();
        htmlOutputFormat->clear();
        for (const HtmlTemplateExtention &format : formats) {
            // U+202D is the Unicode left-to-right override. In a right-to-left layout it keeps an
            // entry with its suffix readable; the suffix in the item data stays free of it.
            const QString text = layoutDirection() == Qt::RightToLeft ? QChar(0x202D) + format.text : format.text;
            htmlOutputFormat->addItem(text, format.ext);
        }
        // The star stands for any suffix. htmlOutputFormatChanged recognizes it and does not put
        // it into the file name.
        if (formats.isEmpty())
            htmlOutputFormat->addItem(tr("Any (*.*)"), QStringLiteral("*"));
        else
            htmlOutputFormat->setCurrentIndex(0);
        // Selects the earlier suffix over the first entry set above; when the template lacks it,
        // the first entry remains.
        const int again = htmlOutputFormat->findData(previous, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (again >= 0)
            htmlOutputFormat->setCurrentIndex(again);

        const QString page = pageFileName();
        const QString ext = suffixOf(page);
        // A page name whose suffix the template does not offer gets the first one it does:
        // "index.htm" becomes "index.php" when the list starts with php. A name without a suffix
        // is left alone, as is any name when the template lists no formats. The comparison is
        // exact, so "HTML" does not match "html".
        if (!ext.isEmpty() && !formats.isEmpty() &&
            std::none_of(formats.begin(), formats.end(),
                         [&ext](const HtmlTemplateExtention &format) { return format.ext == ext; }))
            setPageFileName(withSuffix(page, formats.first().ext));
        htmlEditTemplateButton->setEnabled(true);
        htmlEditTemplateButton->setToolTip(tr("Edit Template"));
    } catch (const ZvException &error) {
        // Drops the form, its defaults and the template together. With m_template empty, the next
        // call reads the file again even when its time and size are unchanged.
        delete m_templateForm;
        m_templateForm = nullptr;
        m_formDefaults.clear();
        m_template.reset();
        // Shown while m_updating is still set, so field signals that arrive while the message is
        // open are not stored.
        propertiesMessageBox(this, QMessageBox::Warning, tr("Template Error"), error.message(), QMessageBox::Ok);
    }
    // Runs after a failure as well; with no form the filter then offers any file.
    setOutputFilter();
    m_updating = false;
}

void OutputPropertiesWidget::htmlEditTemplate()
{
    // A template may load without offering a widget to edit; then there is no dialog to show.
    if (!m_templateForm || !m_templateForm->widget())
        return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("htmlTemplateDialog"));
    dialog.setWindowTitle(tr("HTML Template"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *box = new QGroupBox(tr("Template Parameters"), &dialog);
    auto *boxLayout = new QVBoxLayout(box);
    auto *scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    // setWidget makes the scroll area the owner of the form's widget, which is why it is taken out
    // again after the dialog closes.
    scroll->setWidget(m_templateForm->widget());
    boxLayout->addWidget(scroll);
    layout->addWidget(box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    QPointer<OutputPropertiesWidget> self(this);
    const int result = ZvModalSeam::exec(&dialog);
    if (!self)
        return;
    // The form keeps its widget: the dialog must not take it along.
    if (QWidget *form = scroll->takeWidget()) {
        form->hide();
        form->setParent(nullptr);
    }
    if (result == QDialog::Accepted) {
        // The dialog edits the form's own widget, so there is nothing to copy back: outputEdited
        // compares the form's values and sends a modification if they changed.
        outputEdited();
    } else if (RdvConfigObjectOutputHtmlCss *item = activeHtml(); item && item->html && m_templateForm) {
        // After Cancel the entries are still in the form. The stored values are put back, or the
        // next edit of any other field would store the canceled ones too.
        m_templateForm->setFormValues(item->html->templateValues());
    }
}

void OutputPropertiesWidget::setOutputFilter()
{
    QString list;
    if (m_templateForm) {
        for (const HtmlTemplateExtention &format : m_templateForm->outputFormats())
            list += QStringLiteral(" *.") + format.ext;
    }
    // For a template with htm and html the list is " *.htm *.html" and the filter "Files (*.htm
    // *.html);;Any (*.*)". The two semicolons separate filters in Qt's file dialogs; without
    // formats just the second part remains.
    QString filter;
    if (!list.isEmpty())
        filter = tr("Files (%1)").arg(list.trimmed()) + QStringLiteral(";;");
    filter += tr("Any (*.*)");
    htmlOutputFile->filter = filter;
}

void OutputPropertiesWidget::htmlOutputFormatChanged(int index)
{
    if (m_updating)
        return;
    m_updating = true;
    // Without a selection the index is -1, the data is empty, and the file name keeps its suffix.
    const QString ext = htmlOutputFormat->itemData(index).toString();
    if (!ext.isEmpty() && ext != QLatin1String("*"))
        setPageFileName(withSuffix(pageFileName(), ext));
    setOutputFilter();
    m_updating = false;
    // Called after the flag is down, since outputEdited would return at once otherwise.
    outputEdited();
}

void OutputPropertiesWidget::htmlOutputFileChanged()
{
    if (m_updating)
        return;
    m_updating = true;
    const QString page = pageFileName();
    // An empty name says nothing about the format, so the current selection stays. Otherwise the
    // box follows the suffix in lower case and loses its selection when the suffix is not listed.
    if (!page.isEmpty())
        htmlOutputFormat->setCurrentIndex(htmlOutputFormat->findData(suffixOf(page).toLower(), Qt::UserRole,
                                                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Nothing is stored here. When the user edits the name, the second connection of the field
    // calls outputEdited next; updateOutput uses this method just to align the box.
    m_updating = false;
}
