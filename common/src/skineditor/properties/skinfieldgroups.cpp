/*
 * Builds the field groups of the properties panel and fills them from the selected elements. A
 * constructor makes its widgets or takes those the panel already has, and enters them into the
 * group's table under the code of the member they edit. An edit runs from the widget's signal
 * through its row into a carrier element or a list of edits. show() runs the other way: the table
 * fills the fields, and the group sets what depends on more than one value, such as enabled states
 * and warnings. Several groups read the first element directly, so the selection must not be
 * empty.
 */
#include "skineditor/properties/skinfieldgroups.h"

#include "config/zvelementvocabulary.h"
#include "media/video/zvvideofile.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementcontainer.h"
#include "skin/elements/skinelementexternal.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementmarker.h"
#include "skin/elements/skinelementpdf.h"
#include "skin/elements/skinelementresizable.h"
#include "skin/elements/skinelementscrollarea.h"
#include "skin/elements/skinelementseekbar.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/elements/skinelementvideo.h"
#include "skin/elements/zvskinimage.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/variables/imagelabel.h"
#include "skineditor/variables/keycodelineedit.h"
#include "skineditor/variables/resetlabel.h"
#include "skineditor/variables/skinpropstextedit.h"
#include "skineditor/variables/urldroplineedit.h"
#include "widgets/placeholdersmenu.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvenablespinbox.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvtextedit.h"
#include "widgets/zvvideoidedit.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStringListModel>
#include <QToolButton>

#include <algorithm>

using namespace SkinPropertyCodes;

using Mixed = SkinFieldTable::Mixed;
using Sends = SkinFieldTable::Sends;
using Item = SkinFieldTable::Item;

namespace {

// The element warnings of what the panel shows: the active element's, else the first shown one's.
QList<SkinElementWarning> shownWarnings(const SkinProperties &panel, const QList<SkinElementSPtr> &elements)
{
    const QSharedPointer<SkinModel2> document = panel.document();
    if (!document)
        return {};
    // first() needs a list that is not empty and is read only when the document has no active
    // element. An element without an entry gives an empty list, so the callers can test for a
    // warning without asking whether there are any.
    return document->elementWarnings.value(document->activeElement ? document->activeElement : elements.first());
}

// A file field's path as the skin stores it; the field connects its own edits.
void addFileField(SkinFieldTable &fields, ZvFileLabelEdit *field, SkinPropertyCodes::PropertiesElements code)
{
    fields.add(SkinFieldTable::Field{ field, code, [field]() { return QVariant(field->text()); },
                                      [field](bool agree, const QVariant &value) {
                                          // Where the paths of the selection differ the field is
                                          // emptied, so that no single element's path passes for
                                          // the path of all.
                                          if (agree)
                                              field->setText(value.toString());
                                          else
                                              field->clear();
                                      } });
}

// An editable combo box whose line is the value, changed by a pick or by typing. A pick puts
// the item's text into the line too: the line's change alone sends, so a pick is one step.
void addLineCombo(SkinFieldTable &fields, QComboBox *combo, SkinPropertyCodes::PropertiesElements code)
{
    fields.wire(combo, &QComboBox::editTextChanged);
    fields.add(SkinFieldTable::Field{ combo, code, [combo]() { return QVariant(combo->lineEdit()->text()); },
                                      [combo](bool agree, const QVariant &value) {
                                          const QString shown = agree ? value.toString() : QString();
                                          // An equal text is not written again: setting it would
                                          // move the cursor to the end of the line while the user
                                          // is typing in the middle.
                                          if (combo->currentText() != shown)
                                              combo->setEditText(shown);
                                      } });
}

// A source given as a file (row r) or as a URL (row r + 1): two fields of one member.
struct SourceTexts
{
    // The captions of the two rows, with the title and the name filter of the file dialog between
    // them. The caller translates them.
    QString fileCaption;
    QString dialogCaption;
    QString filter;
    QString urlCaption;
};

// The widgets of both rows, handed back so that the caller can store them in the panel members of
// its own source.
struct SourceRows
{
    QLabel *fileLabel;
    ZvFileLabelEdit *file;
    QLabel *urlLabel;
    QLineEdit *url;
};

// Adds both rows under the same code, so an edit in either writes the same member. It takes two
// grid rows: called with 1 it fills rows 1 and 2, called with 4 it fills rows 4 and 5. The address
// of the panel's warning pointer goes on to fileField(), and the groups' show() later uses that
// icon through the panel.
SourceRows addSourceRows(SkinProperties &panel, SkinFieldTable &fields, QGridLayout *grid, int r,
                         const SourceTexts &texts, ZvWarningIcon **warning, SkinPropertyCodes::PropertiesElements code)
{
    SourceRows rows{};
    rows.fileLabel = new QLabel(texts.fileCaption);
    grid->addWidget(rows.fileLabel, r, 0);
    auto *fileRow = new QHBoxLayout();
    rows.file = panel.fileField(texts.dialogCaption, texts.filter, warning, fileRow);
    fileRow->addStretch();
    grid->addLayout(fileRow, r, 1);
    addFileField(fields, rows.file, code);
    rows.urlLabel = new QLabel(texts.urlCaption);
    grid->addWidget(rows.urlLabel, r + 1, 0);
    rows.url = new QLineEdit();
    grid->addWidget(rows.url, r + 1, 1, 1, 2);
    fields.add(rows.url, &QLineEdit::textEdited, code);
    return rows;
}

// A scroll area's inner unit choice: the unit, and the CSS of the size it had where the CSS
// is empty; the unit change converts the size.
SkinFieldTable::EditsOf innerUnitChange(QComboBox *combo, bool horizontal)
{
    // The cast is not checked, so this function must be set only on a row whose active element is
    // a scroll area. The combo box is read when the edit is made and not when the function is
    // built.
    return [combo, horizontal](const SkinElement &active, const QSharedPointer<Skin> &skin) {
        const auto &area = static_cast<const SkinElementScrollarea &>(active);
        const int unit = combo->currentData().toInt();
        const int old = int(horizontal ? area.innerWidthUnit : area.innerHeightUnit);
        const float size = horizontal ? area.innerWidth : area.innerHeight;
        QString text;
        // Text is made only on a change to raw CSS with no CSS stored; an existing text is kept.
        // An inner width of 250 pixels gives "250px", 33.3333 percent gives "33.3333%", and an
        // automatic size of 100 gives "100%". An automatic size other than 100 gives no text.
        if (unit == ElementUnitRawCss && (horizontal ? area.innerWidthCss : area.innerHeightCss).isEmpty()) {
            if (old == ElementUnitPixels)
                text = QString::number(int(size)) + QStringLiteral("px");
            else if (old == ElementUnitPercent)
                text = QString::number(size, 'g', 6) + QStringLiteral("%");
            else if (old == ElementUnitAuto && size == 100)
                text = QStringLiteral("100%");
        }
        SkinFieldTable::Edits edits{ SkinFieldTable::carried(
            skin, horizontal ? ElementInnerWidthUnit : ElementInnerHeightUnit, unit) };
        // An empty text adds no edit, so the list then holds the unit alone.
        if (!text.isEmpty())
            edits.append(
                SkinFieldTable::carried(skin, horizontal ? ElementInnerWidthCss : ElementInnerHeightCss, text));
        return edits;
    };
}

// General floating-point form with 6 significant digits: 12.5, 33.3333.
QString cssNumber(double value) { return QString::number(value, 'g', 6); }

// What a unit choice reads of the active element on one axis (an offset or a side), and the
// codes it sends.
struct UnitAxis
{
    // The CSS flag and the unit are separate members of an element. An axis that is on CSS still
    // has its last plain unit beside the flag, and unitChange() counts on finding it there.
    PropertiesElements useCss, unit, css;
    bool (*usesCss)(const SkinElement &);
    int (*current)(const SkinElement &);
    QString (*cssText)(const SkinElement &);
    // The stored value as CSS, unrounded, in the unit it has.
    QString (*asCss)(const SkinElement &, int unit);
};

// An unchecked cast for the width and height axes. The element passed in must be one with a size;
// the position axes do not need it.
const SkinElementResizable &sized(const SkinElement &e) { return static_cast<const SkinElementResizable &>(e); }

QString withUnit(double value, int unit)
{
    return cssNumber(value) + (unit == ElementUnitPixels ? QStringLiteral("px") : QStringLiteral("%"));
}

// Offsets are read through the base class, so the two position axes work for every element kind.
// dx() goes out as it is stored, with the sign of the unit it is stored in.
const UnitAxis xAxis{ ElementUseXPosCss,
                      ElementXUnit,
                      ElementXPosCss,
                      [](const SkinElement &e) { return e.useXPosCSS(); },
                      [](const SkinElement &e) { return int(e.xUnit()); },
                      [](const SkinElement &e) { return e.xPosCSS(); },
                      [](const SkinElement &e, int unit) { return withUnit(e.dx(), unit); } };
const UnitAxis yAxis{ ElementUseYPosCss,
                      ElementYUnit,
                      ElementYPosCss,
                      [](const SkinElement &e) { return e.useYPosCSS(); },
                      [](const SkinElement &e) { return int(e.yUnit()); },
                      [](const SkinElement &e) { return e.yPosCSS(); },
                      [](const SkinElement &e, int unit) { return withUnit(e.dy(), unit); } };
// A side can be read in pixels or in percent, so the unit picks the accessor as well as the sign.
// Pairing w() with the percent sign would turn a width of 200 pixels into "200%".
const UnitAxis widthAxis{ ElementUseWidthCss,
                          ElementWidthUnit,
                          ElementWidthCss,
                          [](const SkinElement &e) { return sized(e).useWidthCSS; },
                          [](const SkinElement &e) { return int(sized(e).wUnit); },
                          [](const SkinElement &e) { return sized(e).widthCSS; },
                          [](const SkinElement &e, int unit) {
                              return withUnit(unit == ElementUnitPixels ? sized(e).w() : sized(e).wInPercent(), unit);
                          } };
const UnitAxis heightAxis{ ElementUseHeightCss,
                           ElementHeightUnit,
                           ElementHeightCss,
                           [](const SkinElement &e) { return sized(e).useHeightCSS; },
                           [](const SkinElement &e) { return int(sized(e).hUnit); },
                           [](const SkinElement &e) { return sized(e).heightCSS; },
                           [](const SkinElement &e, int unit) {
                               return withUnit(unit == ElementUnitPixels ? sized(e).h() : sized(e).hInPercent(), unit);
                           } };

// A unit choice: whether the axis is CSS, its unit, and the stored value as CSS where the CSS is
// empty.
SkinFieldTable::EditsOf unitChange(QComboBox *combo, const UnitAxis &axis)
{
    // The axis is held by reference. This works because the four axes are constants at namespace
    // scope and outlive every field; an axis built on the spot would be gone by the time of the
    // edit.
    return [combo, &axis](const SkinElement &active, const QSharedPointer<Skin> &skin) {
        const int unit = combo->currentData().toInt();
        const int current = axis.current(active);
        const int old = axis.usesCss(active) ? int(ElementUnitRawCss) : current;
        SkinFieldTable::Edits edits;
        // The flag is sent when the axis enters or leaves CSS. A change from pixels to percent
        // touches neither end and sends the unit alone.
        if (unit == ElementUnitRawCss || old == ElementUnitRawCss)
            edits.append(SkinFieldTable::carried(skin, axis.useCss, unit == ElementUnitRawCss));
        // Compared with the stored unit and not with the effective one. An axis on CSS whose
        // stored unit is percent needs only the flag cleared to return to percent; going to pixels
        // it sends the flag and the unit.
        if (unit != ElementUnitRawCss && unit != current)
            edits.append(SkinFieldTable::carried(skin, axis.unit, unit));
        // The stored offset or size becomes the first CSS text, so the element keeps its place:
        // 12.5 percent starts as "12.5%". A text that is already there wins, which lets the user
        // switch away and back without losing it.
        if (unit == ElementUnitRawCss && axis.cssText(active).isEmpty())
            edits.append(SkinFieldTable::carried(skin, axis.css, axis.asCss(active, old)));
        return edits;
    };
}

// The picture rows of a state each: a new graphic in a row's preview is the edit of its state;
// only a button has the other states.
void addPictures(SkinFieldTable &fields, SkinProperties *panel, const std::array<ImageLabel *, 3> &previews,
                 const std::array<PropertiesElements, 3> &codes, bool svg)
{
    // The arrays run side by side: the preview at an index edits the state whose code has the same
    // index. Row 0 is the normal picture, 1 the one for hovering and 2 the active one.
    for (int row = 0; row < 3; ++row) {
        fields.wire(previews[row], &ImageLabel::signalImageChanged);
        // The row has neither a take nor a show function. The picture reaches the carrier through
        // fill, which captures row by value because the loop variable is gone when an edit comes.
        SkinFieldTable::Field field{ previews[row], codes[row], {}, {} };
        field.fill = [panel, row, svg](SkinElement &carrier) { panel->fillPicture(carrier, row, svg); };
        // Rows 1 and 2 of a pixel image refuse the edit unless the active element is a button.
        // With svg set, no such test is added.
        if (row > 0 && !svg)
            field.accepts = [](const SkinElement &active) { return active.elementType() == ElementTypeButton; };
        fields.add(std::move(field));
    }
}

} // namespace

AccessibilityGroup::AccessibilityGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    const auto caption = [grid](const QString &text, int row) { grid->addWidget(new QLabel(text), row, 0); };
    grid->addLayout(panel->captionBox(new QLabel(SkinProperties::tr("Tab Index:")), LogicPropertyTabIndex, nullptr), 0,
                    0, Qt::AlignTop);
    // Widgets are made without a parent throughout these constructors. The layout they are added
    // to gives them to the widget it is installed on, which then deletes them.
    auto *tabIndex = new QSpinBox();
    tabIndex->setRange(-1, 99);
    grid->addLayout(SkinProperties::fieldRow({ tabIndex }), 0, 1);

    caption(SkinProperties::tr("ARIA Label:"), 1);
    auto *label = new QLineEdit();
    grid->addWidget(label, 1, 1, 1, -1);
    caption(SkinProperties::tr("ARIA Description:"), 2);
    auto *description = new QLineEdit();
    grid->addWidget(description, 2, 1, 1, -1);

    grid->addWidget(new QLabel(SkinProperties::tr("ARIA Details:")), 3, 0, Qt::AlignTop);
    auto *details = new SkinPropsTextEdit();
    details->setMaximumHeight(50);
    grid->addWidget(details, 3, 1, 1, -1);

    caption(SkinProperties::tr("ARIA Role:"), 4);
    auto *role = new QComboBox();
    role->setEditable(true);
    role->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The empty first entry lets the user choose no role. The others are fixed ARIA role names and
    // are not translated; the box is editable, so a role that is not listed can be typed.
    role->addItems({ QString(), QStringLiteral("banner"), QStringLiteral("button"), QStringLiteral("combobox"),
                     QStringLiteral("contentinfo"), QStringLiteral("dialog"), QStringLiteral("list"),
                     QStringLiteral("listbox"), QStringLiteral("listitem"), QStringLiteral("main"),
                     QStringLiteral("navigation"), QStringLiteral("option"), QStringLiteral("region"),
                     QStringLiteral("status"), QStringLiteral("toolbar"), QStringLiteral("tooltip") });
    grid->addLayout(SkinProperties::fieldRow({ role }), 4, 1, 1, -1);

    caption(SkinProperties::tr("ARIA Hidden:"), 5);
    auto *hidden = new QCheckBox();
    grid->addWidget(hidden, 5, 1);

    // The rows come after the ranges and the role list. Filling an empty combo box makes its first
    // entry current, and that change must not count as an edit.
    fields.add(tabIndex, &QSpinBox::valueChanged, ElementTabIndex);
    // editingFinished also comes when the focus leaves a field nobody has changed, hence the
    // Sends::Changes mark on these three rows.
    fields.add(label, &QLineEdit::editingFinished, ElementAriaLabel, Sends::Changes);
    fields.add(description, &QLineEdit::editingFinished, ElementAriaDescription, Sends::Changes);
    fields.add(details, &SkinPropsTextEdit::editingFinished, ElementAriaDetails, Sends::Changes);
    fields.add(role, &QComboBox::currentTextChanged, ElementAriaRole, Item::Text);
    fields.add(hidden, &QCheckBox::stateChanged, ElementAriaHidden, Mixed::PartlyChecked);

    panel->tabIndexSpin = tabIndex;
    panel->ariaLabelEdit = label;
    panel->ariaDescriptionEdit = description;
    panel->ariaDetailsEdit = details;
    panel->ariaRoleCombo = role;
    panel->ariaHiddenCheck = hidden;
}

TimerGroup::TimerGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addWidget(new QLabel(SkinProperties::tr("Type:")), 0, 0);
    auto *type = SkinProperties::fieldCombo({ { SkinProperties::tr("Images Ready"), 0 },
                                              { SkinProperties::tr("Start"), 1 },
                                              { SkinProperties::tr("Player Inactive"), 2 },
                                              { SkinProperties::tr("Manual"), 3 } });
    grid->addWidget(type, 0, 1);
    // The panel's slot is connected before the table's row. Qt calls slots in the order of their
    // connection, so on a pick the slot runs first.
    QObject::connect(type, &QComboBox::currentIndexChanged, panel, &SkinProperties::slotTimerTypeChanged);
    // The row works with the number attached to the item and not with its place in the list, so
    // the entries could be put in another order without changing what is stored.
    fields.add(type, &QComboBox::currentIndexChanged, ElementTimerType, Item::Data);
    grid->addWidget(new QLabel(SkinProperties::tr("Timeout:")), 1, 0);
    auto *timeout = new ZvDoubleSpinBox();
    timeout->setRange(0, 600);
    timeout->setDecimals(3);
    grid->addLayout(SkinProperties::fieldRow({ timeout, new QLabel(SkinProperties::tr("seconds")) }, false), 1, 1);
    fields.wire(timeout, &QDoubleSpinBox::valueChanged);
    // The nearest whole millisecond: cutting would lose one of a three-decimal value.
    fields.add(SkinFieldTable::Field{ timeout, ElementTimerTimeout,
                                      [timeout]() { return QVariant(qRound(timeout->value() * 1000)); },
                                      [timeout](bool agree, const QVariant &value) {
                                          // The element stores whole milliseconds and the field
                                          // shows seconds. An entry of 1.005 times 1000 comes to
                                          // 1004.9999999999999 in floating point; qRound makes it
                                          // 1005, where a plain cast would give 1004. On the way
                                          // back the division must be by 1000.0: an integer
                                          // division would show 1500 as 1.
                                          SkinFieldTable::showNumber(timeout, agree, value.toInt() / 1000.0);
                                      } });
    grid->addWidget(new QLabel(SkinProperties::tr("Repeat:")), 2, 0);
    auto *repeat =
        SkinProperties::fieldCombo({ { SkinProperties::tr("One Time"), 0 }, { SkinProperties::tr("Toggle"), 1 } });
    grid->addWidget(repeat, 2, 1);
    fields.add(repeat, &QComboBox::currentIndexChanged, ElementTimerRepeat, Item::Data);

    panel->timerTypeCombo = type;
    panel->timerTimeoutSpin = timeout;
    panel->timerRepeatCombo = repeat;
}

void TimerGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    // Called by hand because the combo box sends no signal when the new selection has the same
    // type as the one before.
    panel->slotTimerTypeChanged();
}

HotspotGroup::HotspotGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addWidget(new QLabel(SkinProperties::tr("3D Distortion:")), 0, 0);
    auto *distort = new QCheckBox(SkinProperties::tr("Enabled"));
    grid->addLayout(SkinProperties::fieldRow({ distort }), 0, 1, 1, -1);
    fields.add(distort, &QCheckBox::stateChanged, ElementHotspotDistort, Mixed::Tristate);
    grid->addWidget(new QLabel(SkinProperties::tr("3D Distance:")), 1, 0);
    auto *distance = new ZvDoubleSpinBox();
    // The range starts at 1, so a distance of 0 cannot be entered.
    distance->setRange(1, 10000);
    distance->setDecimals(1);
    grid->addLayout(SkinProperties::fieldRow({ distance, new QLabel(SkinProperties::tr("px")) }), 1, 1, 1, -1);
    fields.add(distance, &QDoubleSpinBox::valueChanged, ElementHotspotDistortDistance);
    auto *customImage = new QPushButton(SkinProperties::tr("Add Custom Image Element"));
    grid->addLayout(SkinProperties::fieldRow({ customImage }), 2, 1, 1, -1);
    // The button has no row in the table: it carries no value, and a click goes straight to the
    // panel.
    QObject::connect(customImage, &QPushButton::clicked, panel, &SkinProperties::addHotspotCustImgElement);

    panel->distortCheck = distort;
    panel->distortDistanceSpin = distance;
    panel->addCustomImageButton = customImage;
}

ExternalGroup::ExternalGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addLayout(
        panel->captionBox(new QLabel(SkinProperties::tr("External URL:")), LogicPropertyExternalUrl, nullptr), 0, 0);
    auto *url = new UrlDropLineEdit();
    grid->addWidget(url, 0, 1, 1, -1);
    grid->addWidget(new QLabel(SkinProperties::tr("Loading:")), 1, 0);
    auto *unload = new QCheckBox(SkinProperties::tr("Unload content on hide"));
    grid->addLayout(SkinProperties::fieldRow({ unload }), 1, 1, 1, -1);
    grid->addWidget(new QLabel(SkinProperties::tr("Content Scaling:")), 2, 0);
    auto *scaling = SkinProperties::fieldCombo({ { SkinProperties::tr("None"), 0 },
                                                 { SkinProperties::tr("Min"), 1 },
                                                 { SkinProperties::tr("Max"), 2 },
                                                 { SkinProperties::tr("Horizontal"), 3 },
                                                 { SkinProperties::tr("Vertical"), 4 },
                                                 { SkinProperties::tr("Fill"), 5 } });
    // Set before the row is added below, so that the starting choice does not arrive as an edit.
    scaling->setCurrentIndex(0);
    grid->addLayout(SkinProperties::fieldRow({ scaling }), 2, 1, 1, 2);
    auto *enlarge = new QCheckBox(SkinProperties::tr("Never enlarge"));
    grid->addWidget(enlarge, 3, 1, 1, 2);
    auto *clip = new QCheckBox(SkinProperties::tr("Clip content"));
    auto *scrollbars = new QCheckBox(SkinProperties::tr("Scrollbars"));
    grid->addLayout(SkinProperties::fieldRow({ clip, scrollbars }), 4, 1, 1, 2);
    auto *alignment = new ZvAnchorWidget();
    grid->addLayout(SkinProperties::fieldRow({ new QLabel(SkinProperties::tr("Alignment:")), alignment }), 5, 1, 1, 2);
    grid->addWidget(new QLabel(SkinProperties::tr("Alternative Text:")), 6, 0);
    auto *altText = new QLineEdit();
    grid->addWidget(altText, 6, 1, 1, -1);
    grid->setColumnStretch(1, 10);

    // textEdited comes from the user's typing and not from setText(), so a text that show() writes
    // does not return as an edit.
    fields.add(url, &QLineEdit::textEdited, ElementExternalUrl);
    fields.add(unload, &QCheckBox::stateChanged, ElementExternalUnloadOnHide, Mixed::Tristate);
    // This row uses the place in the list, which here equals the attached number, 0 for None to 5
    // for Fill. A new entry in the middle would change the meaning of the values already stored;
    // it has to go at the end.
    fields.add(scaling, &QComboBox::currentIndexChanged, ElementExternalScaling, Item::Index);
    fields.add(enlarge, &QCheckBox::stateChanged, ElementExternalEnlarge, Mixed::Tristate);
    fields.add(clip, &QCheckBox::stateChanged, ElementExternalClip, Mixed::Tristate);
    fields.add(scrollbars, &QCheckBox::stateChanged, ElementExternalScrollbars, Mixed::PartlyChecked);
    fields.add(alignment, &ZvAnchorWidget::idChanged, ElementExternalAlignment);
    fields.add(altText, &QLineEdit::textEdited, ElementExternalAltText);

    panel->externalUrlEdit = url;
    panel->externalUnloadCheck = unload;
    panel->externalScalingCombo = scaling;
    panel->externalEnlargeCheck = enlarge;
    panel->externalClipCheck = clip;
    panel->externalScrollbarsCheck = scrollbars;
    panel->externalAlignmentWidget = alignment;
    panel->externalAltTextEdit = altText;
}

void ExternalGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    // Scroll bars can be chosen only while the content is clipped. Without an external element as
    // reference the check box keeps the state it has.
    if (const auto *external = reference<SkinElementExternal>(elements))
        panel->externalScrollbarsCheck->setEnabled(external->externalClip);
}

PdfGroup::PdfGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addLayout(panel->captionBox(new QLabel(SkinProperties::tr("File:")), LogicPropertyPdfFile, nullptr), 0, 0);
    auto *fileRow = new QHBoxLayout();
    ZvFileLabelEdit *file =
        panel->fileField(SkinProperties::tr("PDF File"), QStringLiteral("*.pdf"), &panel->pdfFileWarning, fileRow);
    fileRow->addStretch();
    grid->addLayout(fileRow, 0, 1, 1, 3);
    addFileField(fields, file, ElementPdfFile);

    grid->addWidget(new QLabel(SkinProperties::tr("Toolbar:")), 1, 0);
    grid->addWidget(new QLabel(SkinProperties::tr("Enabled:")), 1, 1);
    auto *toolbar = new QCheckBox();
    grid->addWidget(toolbar, 1, 2);
    fields.add(toolbar, &QCheckBox::stateChanged, ElementPdfToolbar, Mixed::PartlyChecked);
    // A second connection beside the table's row: the row sends the edit, and this one lets the
    // panel adapt the options that belong to the toolbar.
    QObject::connect(toolbar, &QCheckBox::stateChanged, panel, &SkinProperties::slotPdfToolbarChanged);
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and leaves it as it is. The
    // lookup is the tr() call in the loop, which has to use the same context, SkinProperties.
    const std::pair<const char *, PropertiesElements> options[] = {
        { QT_TRANSLATE_NOOP("SkinProperties", "Sidebar:"), ElementPdfSidebar },
        { QT_TRANSLATE_NOOP("SkinProperties", "Text Search:"), ElementPdfTextSearch },
        { QT_TRANSLATE_NOOP("SkinProperties", "Allow Fullscreen:"), ElementPdfAllowFullscreen },
        { QT_TRANSLATE_NOOP("SkinProperties", "Allow Printing:"), ElementPdfAllowPrinting },
        { QT_TRANSLATE_NOOP("SkinProperties", "Allow Download:"), ElementPdfAllowDownload },
        { QT_TRANSLATE_NOOP("SkinProperties", "Additional Tools:"), ElementPdfTools }
    };
    // The six options take the grid rows 2 to 7, and the row after the loop is fixed at 8. A
    // seventh option would land on the row of the external links unless the rows below move down
    // too.
    int r = 2;
    for (const auto &option : options) {
        auto *label = new QLabel(SkinProperties::tr(option.first));
        auto *box = new QCheckBox();
        grid->addWidget(label, r, 1);
        grid->addWidget(box, r, 2);
        ++r;
        // The two lists are filled in step, so the label at an index belongs to the check box at
        // the same index. Append to both or to neither.
        panel->pdfToolbarOptionLabels << label;
        panel->pdfToolbarOptions << box;
        fields.add(box, &QCheckBox::stateChanged, option.second, Mixed::PartlyChecked);
    }
    grid->addWidget(new QLabel(SkinProperties::tr("External Links:")), 8, 0);
    grid->addWidget(new QLabel(SkinProperties::tr("Enabled:")), 8, 1);
    auto *links = new QCheckBox();
    grid->addWidget(links, 8, 2);
    fields.add(links, &QCheckBox::stateChanged, ElementPdfEnableLinks, Mixed::PartlyChecked);
    grid->addWidget(new QLabel(SkinProperties::tr("Start Page:")), 9, 0);
    auto *startPage = new QSpinBox();
    // Pages count from 1.
    startPage->setRange(1, 999);
    grid->addLayout(SkinProperties::fieldRow({ startPage }), 9, 1);
    fields.add(startPage, &QSpinBox::valueChanged, ElementPdfStartPage);
    grid->addWidget(new QLabel(SkinProperties::tr("Loading:")), 10, 0);
    auto *unload = new QCheckBox(SkinProperties::tr("Unload PDF document on hide"));
    grid->addWidget(unload, 10, 1, 1, 2);
    fields.add(unload, &QCheckBox::stateChanged, ElementPdfUnloadOnHide, Mixed::PartlyChecked);
    grid->setColumnStretch(2, 10);

    panel->pdfFileEdit = file;
    panel->pdfToolbarCheck = toolbar;
    panel->pdfLinksCheck = links;
    panel->pdfStartPageSpin = startPage;
    panel->pdfUnloadCheck = unload;
}

void PdfGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    // With no PDF element as reference the table's fields are shown, but the toolbar options and
    // the warning are left as they are.
    if (!reference<SkinElementPdf>(elements))
        return;
    panel->slotPdfToolbarChanged();
    // The warning needs both: one path shared by the selection, and a missing file noted for the
    // element shown. With differing paths the field is empty, and a warning beside it would point
    // at nothing.
    panel->pdfFileWarning->setVisible(SkinFieldTable::agree(elements, ElementPdfFile) &&
                                      shownWarnings(*panel, elements).contains(ElementWarningMissingPdfFile));
}

MarkerGroup::MarkerGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addWidget(new QLabel(SkinProperties::tr("Tour Node/Tag:")), 0, 0);
    auto *node = new QComboBox();
    node->setEditable(true);
    grid->addLayout(SkinProperties::fieldRow({ node }), 0, 1, 1, -1);
    // Only a change of the current item is wired here, so text that is still being typed does not
    // count as a choice of node.
    fields.wire(node, &QComboBox::currentIndexChanged);
    fields.add(SkinFieldTable::Field{
        node, ElementMarkerNodeId,
        [node]() { return node->currentIndex() < 0 ? QVariant() : QVariant(node->currentText()); },
        [node](bool agree, const QVariant &value) {
            // The match is exact and heeds case: "Node1" does not find "node1". An id that is not
            // in the list gives -1, the same as a selection that differs, and the box then shows
            // no choice.
            node->setCurrentIndex(agree ? node->findText(value.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive)
                                        : -1);
        } });
    // box and warning are references to the panel's pointers, so the call itself fills those
    // members. This lets one function build both clone rows, which differ in caption, code and
    // members.
    const auto cloneRow = [this, grid](int r, const QString &caption, PropertiesElements code, QComboBox *&box,
                                       ZvWarningIcon *&warning) {
        grid->addWidget(new QLabel(caption), r, 0);
        box = new QComboBox();
        box->setEditable(true);
        warning =
            new ZvWarningIcon(SkinProperties::tr("The skin does not contain an element with the given ID!"), QString());
        grid->addLayout(SkinProperties::fieldRow({ box, warning }), r, 1, 1, -1);
        // The row keeps the pointer by value, which is why the box must have been made, and made
        // editable, before this call.
        addLineCombo(fields, box, code);
    };
    cloneRow(1, SkinProperties::tr("Clone as Normal:"), ElementMarkerNormalCloneId, panel->markerNormalCloneCombo,
             panel->markerNormalCloneWarning);
    cloneRow(2, SkinProperties::tr("Clone as Active:"), ElementMarkerActiveCloneId, panel->markerActiveCloneCombo,
             panel->markerActiveCloneWarning);
    panel->markerNodeIdCombo = node;
}

void MarkerGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    if (!reference<SkinElementMarker>(elements))
        return;
    const QList<SkinElementWarning> warnings = shownWarnings(*panel, elements);
    // Each icon is tied to its own code. If the selection agrees on the normal clone but not on
    // the active one, only the first icon can appear.
    panel->markerNormalCloneWarning->setVisible(SkinFieldTable::agree(elements, ElementMarkerNormalCloneId) &&
                                                warnings.contains(ElementWarningInvalidCloneNormal));
    panel->markerActiveCloneWarning->setVisible(SkinFieldTable::agree(elements, ElementMarkerActiveCloneId) &&
                                                warnings.contains(ElementWarningInvalidCloneActive));
}

SeekbarGroup::SeekbarGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addWidget(new QLabel(SkinProperties::tr("Playback Progress:")), 0, 0);
    auto *playback = new ZvColorButton();
    grid->addWidget(playback, 0, 1);
    grid->addWidget(new QLabel(SkinProperties::tr("Download Progress:")), 1, 0);
    auto *download = new ZvColorButton();
    grid->addWidget(download, 1, 1);
    grid->addWidget(new QLabel(SkinProperties::tr("Playhead:")), 2, 0);
    grid->addWidget(new QLabel(SkinProperties::tr("Enabled:")), 2, 1);
    auto *playhead = new QCheckBox();
    grid->addWidget(playhead, 2, 2);
    panel->playheadColorLabel = new QLabel(SkinProperties::tr("Color:"));
    grid->addWidget(panel->playheadColorLabel, 3, 1);
    auto *playheadColour = new ZvColorButton();
    // The button offers no transparency, and the row's take function sets the alpha to 255 as
    // well, so a colour that came in with another alpha is still sent opaque.
    playheadColour->setUseAlpha(false);
    grid->addWidget(playheadColour, 3, 2);
    panel->playheadSizeLabel = new QLabel(SkinProperties::tr("Size:"));
    grid->addWidget(panel->playheadSizeLabel, 4, 1);
    auto *size = new QSpinBox();
    // A spin box shows its special text at its minimum. show() sets the minimum to the height of
    // the bar, so a playhead as high as the bar reads "inside".
    size->setSpecialValueText(SkinProperties::tr("inside"));
    grid->addLayout(SkinProperties::fieldRow({ size }), 4, 2);
    grid->addWidget(new QLabel(SkinProperties::tr("Media Element:")), 5, 0);
    // The panel owns the list model, and the combo box only displays it. Changing the model's
    // strings changes the choices without touching the box.
    panel->mediaElementModel = new QStringListModel(panel);
    auto *media = new QComboBox();
    media->setModel(panel->mediaElementModel);
    grid->addLayout(
        SkinProperties::fieldRow({ media, new ZvInfoIcon(SkinProperties::tr(
                                              "Select any audio or video element from the skin or project.\nYouTube or "
                                              "Vimeo videos cannot be controlled with a seekbar.")) }),
        5, 1, 1, 2);

    fields.add(playback, &ZvColorButton::signalColorChanged, ElementPlaybackProgressColor);
    fields.add(download, &ZvColorButton::signalColorChanged, ElementDownloadProgressColor);
    fields.add(playhead, &QCheckBox::stateChanged, ElementPlayheadEnabled, Mixed::Tristate);
    // The playhead is drawn opaque.
    fields.wire(playheadColour, &ZvColorButton::signalColorChanged);
    fields.add(SkinFieldTable::Field{ playheadColour, ElementPlayheadColor,
                                      [playheadColour]() {
                                          QColor colour = playheadColour->color();
                                          colour.setAlpha(255);
                                          return QVariant(colour);
                                      },
                                      [playheadColour](bool agree, const QVariant &value) {
                                          // Where the colours differ the button gets an invalid
                                          // colour with the second argument true, so that no
                                          // element's colour stands for all.
                                          playheadColour->setColor(agree ? value.value<QColor>() : QColor(), !agree);
                                      } });
    fields.add(size, &QSpinBox::valueChanged, ElementPlayheadSize);
    addLineCombo(fields, media, ElementMediaElement);
    // lineEdit() is null while a combo box is not editable, and the row added above reads it when
    // it takes a value. This call has to come before the first edit.
    media->setEditable(true);

    panel->playbackProgressButton = playback;
    panel->downloadProgressButton = download;
    panel->playheadCheck = playhead;
    panel->playheadColorButton = playheadColour;
    panel->playheadSizeSpin = size;
    panel->mediaElementCombo = media;
}

void SeekbarGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    const auto *bar = reference<SkinElementSeekbar>(elements);
    if (!bar)
        return;
    // For a bar 20 pixels high the range is 20 to 99, and 20 shows as the special text. With a
    // height above 99 the minimum becomes the only value the box accepts.
    panel->playheadSizeSpin->setRange(int(bar->h()), 99);
    // The casts give the list one element type, as labels, button and spin box have only their
    // base class in common. Colour and size can be edited only while the playhead is on.
    for (QWidget *w :
         { static_cast<QWidget *>(panel->playheadColorLabel), static_cast<QWidget *>(panel->playheadColorButton),
           static_cast<QWidget *>(panel->playheadSizeLabel), static_cast<QWidget *>(panel->playheadSizeSpin) })
        w->setEnabled(bar->playheadEnabled);
}

ClonerGroup::ClonerGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addWidget(new QLabel(SkinProperties::tr("Clone Direction:")), 0, 0);
    auto *direction =
        SkinProperties::fieldCombo({ { SkinProperties::tr("Horizontal"), int(ElementDirectionHorizontal) },
                                     { SkinProperties::tr("Vertical"), int(ElementDirectionVertical) },
                                     { SkinProperties::tr("Single Row"), int(ElementDirectionSingleRow) },
                                     { SkinProperties::tr("Single Column"), int(ElementDirectionSingleColumn) } });
    grid->addWidget(direction, 0, 1);
    auto *invert = new QCheckBox(SkinProperties::tr("Invert"));
    grid->addWidget(invert, 0, 2);
    auto *invertOrder = new QCheckBox(SkinProperties::tr("Invert clone order"));
    // The order option depends on the invert option, which is unchecked at this point, so it
    // starts disabled. show() has the panel bring the two in line again.
    invertOrder->setEnabled(invert->isChecked());
    grid->addWidget(invertOrder, 1, 1, 1, -1);
    auto *center = new QCheckBox(SkinProperties::tr("Center in Parent"));
    grid->addWidget(center, 2, 1);
    fields.add(direction, &QComboBox::currentIndexChanged, ElementClonerDirection, Item::Data);
    fields.add(invert, &QCheckBox::stateChanged, ElementClonerInvert, Mixed::PartlyChecked);
    fields.add(invertOrder, &QCheckBox::stateChanged, ElementClonerInvertOrder, Mixed::PartlyChecked);
    fields.add(center, &QCheckBox::stateChanged, ElementClonerCenter, Mixed::PartlyChecked);

    panel->clonerRepeatLabel = new QLabel(SkinProperties::tr("Vertical:"));
    grid->addLayout(
        panel->captionBox(panel->clonerRepeatLabel, LogicPropertyClonerRepeat, &panel->clonerRepeatLogicButton), 3, 0);
    // A box for decimals that shows none at first: rows and pixels are whole numbers, and show()
    // switches to two decimals for percent.
    auto *repeat = new ZvDoubleSpinBox();
    repeat->setRange(1, 999);
    repeat->setDecimals(0);
    grid->addWidget(repeat, 3, 1);
    // A first filling with the entries for rows. show() clears the box and fills it anew once it
    // has a cloner and one direction for the selection.
    auto *unit = SkinProperties::fieldCombo({ { SkinProperties::tr("Rows"), int(ElementUnitRows) },
                                              { SkinProperties::tr("Percent"), int(ElementUnitPercent) },
                                              { SkinProperties::tr("Pixels"), 0 } });
    grid->addWidget(unit, 3, 2);
    fields.add(unit, &QComboBox::currentIndexChanged, ElementClonerRepeatUnit, Item::Data);
    fields.add(repeat, &QDoubleSpinBox::valueChanged, ElementClonerRepeat);
    // The four widgets of the row, kept together so that show() can enable or disable them in one
    // loop.
    repeatRow = { panel->clonerRepeatLabel, repeat, unit, panel->clonerRepeatLogicButton };

    grid->addWidget(new QLabel(SkinProperties::tr("Source:")), 4, 0);
    auto *source = new QComboBox();
    for (SkinElementClonerSource kind : { ElementClonerSourceHotspots, ElementClonerSourceTranslations })
        source->addItem(elementClonerSourceName.value(kind), int(kind));
    grid->addLayout(SkinProperties::fieldRow({ source }), 4, 1, 1, -1);
    QObject::connect(source, &QComboBox::currentIndexChanged, panel, &SkinProperties::slotClonerSourceChanged);
    fields.add(source, &QComboBox::currentIndexChanged, ElementClonerSource, Item::Data);

    panel->clonerFilterLabel = new QLabel(SkinProperties::tr("Filter:"));
    grid->addWidget(panel->clonerFilterLabel, 5, 0, Qt::AlignVCenter);
    panel->clonerTagsLabel = new QLabel(SkinProperties::tr("Tags:"));
    auto *filter = new QComboBox();
    filter->setEditable(true);
    auto *filterRow = new QHBoxLayout();
    filterRow->addWidget(panel->clonerTagsLabel, 0, Qt::AlignVCenter);
    filterRow->addWidget(filter);
    filterRow->addStretch(1);
    grid->addLayout(filterRow, 5, 1, 1, -1);
    fields.wire(filter, &QComboBox::currentIndexChanged);
    fields.wire(filter, &QComboBox::currentTextChanged);
    fields.add(SkinFieldTable::Field{ filter, ElementClonerFilterHsSkinId,
                                      [filter]() { return QVariant(filter->currentText()); },
                                      [filter](bool agree, const QVariant &value) {
                                          // In an editable box setCurrentText() writes the line,
                                          // so an id that is not among the entries still shows.
                                          // For differing ids an index of -1 empties the line.
                                          if (agree)
                                              filter->setCurrentText(value.toString());
                                          else
                                              filter->setCurrentIndex(-1);
                                      } });
    auto *skipEmpty = new QCheckBox(SkinProperties::tr("Skip empty entries"));
    skipEmpty->hide();
    grid->addWidget(skipEmpty, 6, 1, 1, -1);
    fields.add(skipEmpty, &QCheckBox::stateChanged, ElementClonerSkipEmpty, Mixed::Tristate);

    panel->clonerDirectionCombo = direction;
    panel->clonerInvertCheck = invert;
    panel->clonerInvertOrderCheck = invertOrder;
    panel->clonerCenterCheck = center;
    panel->clonerRepeatSpin = repeat;
    panel->clonerRepeatUnitCombo = unit;
    panel->clonerSourceCombo = source;
    panel->clonerFilterCombo = filter;
    panel->clonerSkipEmptyCheck = skipEmpty;
}

// The order matters here. The unit list, the captions and the decimals depend on the cloner and
// have to be ready before the table selects the unit and writes the number; the panel's slots come
// last and meet fields that hold the new values.
void ClonerGroup::show(const QList<SkinElementSPtr> &elements)
{
    const auto *cloner = reference<SkinElementCloner>(elements);
    if (!cloner) {
        fields.show(elements);
        return;
    }
    // The repeat row counts columns or rows as the direction runs; a single row or column has none.
    if (SkinFieldTable::agree(elements, ElementClonerDirection)) {
        // The repeat row counts across the clone direction. Clones that run vertically are
        // repeated in columns, so the caption reads "Horizontal:" and the first unit "Columns";
        // clones that run horizontally get "Vertical:" and "Rows".
        const bool columns = cloner->clonerDirection == ElementDirectionVertical ||
                             cloner->clonerDirection == ElementDirectionSingleColumn;
        panel->clonerRepeatLabel->setText(columns ? SkinProperties::tr("Horizontal:")
                                                  : SkinProperties::tr("Vertical:"));
        QComboBox *unit = panel->clonerRepeatUnitCombo;
        // Clearing and refilling changes the current item, so whatever unit was selected is lost.
        // The table selects the stored one again in the call to fields.show() further down.
        unit->clear();
        unit->addItem(columns ? SkinProperties::tr("Columns") : SkinProperties::tr("Rows"),
                      int(columns ? ElementUnitColumns : ElementUnitRows));
        unit->addItem(SkinProperties::tr("Percent"), int(ElementUnitPercent));
        unit->addItem(SkinProperties::tr("Pixels"), int(ElementUnitPixels));
        const bool single = cloner->clonerDirection == ElementDirectionSingleRow ||
                            cloner->clonerDirection == ElementDirectionSingleColumn;
        for (QWidget *w : std::as_const(repeatRow))
            w->setEnabled(!single);
        // Centring is the counterpart of repeating: it is open to a single row or column, exactly
        // where the repeat row is disabled.
        panel->clonerCenterCheck->setEnabled(single);
    } else {
        for (QWidget *w : std::as_const(repeatRow))
            w->setEnabled(false);
    }
    const bool percent =
        SkinFieldTable::agree(elements, ElementClonerRepeatUnit) && cloner->clonerRepeatUnit == ElementUnitPercent;
    // Set before the value is shown, because a spin box rounds a value to its decimals when it
    // takes it: 33.33 percent set with no decimals would become 33.
    panel->clonerRepeatSpin->setDecimals(percent ? 2 : 0);
    fields.show(elements);
    // Both slots run even when nothing changed, since equal values between two selections raise no
    // signal that would start them.
    panel->slotClonerInvertControls();
    panel->slotClonerSourceChanged();
}

VideoGroup::VideoGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addWidget(new QLabel(SkinProperties::tr("Video Source:")), 0, 0);
    auto *type = new QComboBox();
    for (SkinElementVideoType kind :
         { ElementVideoTypeFile, ElementVideoTypeUrl, ElementVideoTypeYoutube, ElementVideoTypeVimeo })
        type->addItem(elementVideoTypeName.value(kind), int(kind));
    grid->addLayout(SkinProperties::fieldRow({ type }), 0, 1);
    QObject::connect(type, &QComboBox::currentIndexChanged, panel, &SkinProperties::slotVideoTypeChanged);
    fields.add(type, &QComboBox::currentIndexChanged, ElementVideoType, Item::Data);
    panel->videoTypeCombo = type;

    // The file and URL rows of the source take grid rows 1 and 2. Both write the one member for
    // file or URL.
    const SourceRows video = addSourceRows(*panel, fields, grid, 1,
                                           { SkinProperties::tr("File:"), SkinProperties::tr("Video File"),
                                             ZvVideoFile::webVideoFilterPlusAll(), SkinProperties::tr("URL:") },
                                           &panel->videoFileWarning, ElementVideoFileOrUrl);
    panel->videoFileLabel = video.fileLabel;
    panel->videoFileEdit = video.file;
    // The parts of a row are gathered in a list so that they can be treated as one. The browse
    // button belongs to the file field but is a widget of its own and has to be listed too.
    panel->videoFileRow = { video.fileLabel, video.file, video.file->browseButton };
    panel->videoUrlLabel = video.urlLabel;
    panel->videoUrlEdit = video.url;
    panel->videoUrlRow = { video.urlLabel, video.url };

    panel->videoIdLabel = new QLabel();
    grid->addWidget(panel->videoIdLabel, 3, 0);
    auto *id = new ZvVideoIdEdit();
    grid->addWidget(id, 3, 1, 1, 3);
    fields.wire(id, &ZvVideoIdEdit::editingFinished);
    // The id and the URL it came from; shown by show(), which compares the ids alone.
    SkinFieldTable::Field idField{ id, ElementVideoId, {}, {} };
    // One edit writes two members of the carrier, which must be a video element for the cast to
    // hold. Taking both from the same widget keeps the URL and the id in step; a row with a single
    // value could send only one of them.
    idField.fill = [id](SkinElement &carrier) {
        auto &video = static_cast<SkinElementVideo &>(carrier);
        video.fileOrUrl = id->getVideoUrl();
        video.videoId = id->getVideoId();
    };
    fields.add(idField);
    panel->videoIdEdit = id;
    panel->videoIdRow = { panel->videoIdLabel, id };

    const SourceRows poster = addSourceRows(
        *panel, fields, grid, 4,
        { SkinProperties::tr("Poster Frame File:"), SkinProperties::tr("Poster Frame File"),
          SkinProperties::tr("Image Files (*.jpg *.jpeg *.png)"), SkinProperties::tr("Poster Frame URL:") },
        &panel->posterFileWarning, ElementVideoPosterFile);
    panel->posterFileLabel = poster.fileLabel;
    panel->posterFileEdit = poster.file;
    panel->posterFileRow = { poster.fileLabel, poster.file, poster.file->browseButton };
    panel->posterUrlLabel = poster.urlLabel;
    panel->posterUrlEdit = poster.url;
    panel->posterUrlRow = { poster.urlLabel, poster.url };

    const struct
    {
        // The last member of each entry is a pointer to a member of the panel. The loop can thus
        // store every new box under its own name without a line for each.
        const char *text;
        PropertiesElements code;
        Mixed mixed;
        QCheckBox *SkinProperties::*box;
    } checks[] = { { QT_TRANSLATE_NOOP("SkinProperties", "Autoplay"), ElementVideoAutoplay, Mixed::Tristate,
                     &SkinProperties::videoAutoplayCheck },
                   { QT_TRANSLATE_NOOP("SkinProperties", "Controls"), ElementVideoControls, Mixed::Tristate,
                     &SkinProperties::videoControlsCheck },
                   { QT_TRANSLATE_NOOP("SkinProperties", "Loop"), ElementVideoLoop, Mixed::PartlyChecked,
                     &SkinProperties::videoLoopCheck },
                   { QT_TRANSLATE_NOOP("SkinProperties", "Mute"), ElementVideoMuted, Mixed::PartlyChecked,
                     &SkinProperties::videoMuteCheck } };
    // The four boxes take rows 6 to 9, and the loading option below is fixed at row 10.
    int r = 6;
    for (const auto &check : checks) {
        auto *box = new QCheckBox(SkinProperties::tr(check.text));
        grid->addWidget(box, r++, 1);
        fields.add(box, &QCheckBox::stateChanged, check.code, check.mixed);
        panel->*check.box = box;
    }
    grid->addWidget(new QLabel(SkinProperties::tr("Loading:")), 10, 0);
    auto *unload = new QCheckBox(SkinProperties::tr("Unload video on hide"));
    grid->addWidget(unload, 10, 1);
    fields.add(unload, &QCheckBox::stateChanged, ElementVideoUnloadOnHide, Mixed::PartlyChecked);
    panel->videoUnloadCheck = unload;
    // Run once by hand at the end. The first entry became current before the slot was connected,
    // so no signal has started it, and by now the rows of all source types exist.
    panel->slotVideoTypeChanged();
}

void VideoGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    const auto *video = reference<SkinElementVideo>(elements);
    if (!video)
        return;
    // A selection of the same type as the last one does not change the combo box, so the slot is
    // called directly.
    panel->slotVideoTypeChanged();
    const bool file = SkinFieldTable::agree(elements, ElementVideoFileOrUrl);
    // The URL goes in before the id. Whatever the first call does to the id, the stored one is
    // written last and stays.
    panel->videoIdEdit->setVideoUrl(file ? video->fileOrUrl : QString());
    // The ids are compared by hand because the id's row has no show function. Elements that are no
    // videos are passed over: a video, a text and a second video with the same id agree, while a
    // differing id on either video empties the field.
    const bool id = std::all_of(elements.cbegin(), elements.cend(), [video](const SkinElementSPtr &e) {
        const auto *other = dynamic_cast<const SkinElementVideo *>(e.data());
        return !other || other->videoId == video->videoId;
    });
    panel->videoIdEdit->setVideoId(id ? video->videoId : QString());
    const QList<SkinElementWarning> warnings = shownWarnings(*panel, elements);
    // "file" says that the selection agrees on the member for file or URL. Each warning also needs
    // that agreement on its own path, so a field left empty for differing values has no warning
    // beside it.
    panel->videoFileWarning->setVisible(file && warnings.contains(ElementWarningMissingVideoFile));
    panel->posterFileWarning->setVisible(SkinFieldTable::agree(elements, ElementVideoPosterFile) &&
                                         warnings.contains(ElementWarningMissingPosterframeFile));
}

AdvancedGroup::AdvancedGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addWidget(new QLabel(SkinProperties::tr("Z-Index:")), 0, 0);
    auto *zIndex = new ZvEnableSpinBox();
    // The lowest value, -10000, stands for no z-index of its own. As the minimum of the box it is
    // the one value that shows as "default", and show() tests for the same number; the two must
    // change together.
    zIndex->setRange(-10000, 9999);
    zIndex->setSpecialValueText(SkinProperties::tr("default"));
    auto *zDefault = new QCheckBox(SkinProperties::tr("default"));
    grid->addLayout(SkinProperties::fieldRow({ zIndex, zDefault }), 0, 1);
    QObject::connect(zIndex, &ZvEnableSpinBox::signalEnable, panel, &SkinProperties::slotEnableZIndex);
    fields.add(zIndex, &QSpinBox::valueChanged, ElementZIndex);
    QObject::connect(zDefault, &QCheckBox::stateChanged, panel, &SkinProperties::slotDisableZIndex);
    panel->zIndexSpin = zIndex;
    panel->zIndexDefaultCheck = zDefault;

    grid->addWidget(new QLabel(SkinProperties::tr("Permeable:")), 1, 0);
    panel->permeableCheck = new QCheckBox();
    grid->addWidget(panel->permeableCheck, 1, 1);
    fields.add(panel->permeableCheck, &QCheckBox::stateChanged, ElementPermeable, Mixed::Tristate);
    grid->addWidget(new QLabel(SkinProperties::tr("Hotspot Proxy ID:")), 2, 0);
    panel->hotspotProxyEdit = new QLineEdit();
    grid->addWidget(panel->hotspotProxyEdit, 2, 1, 1, -1);
    fields.add(panel->hotspotProxyEdit, &QLineEdit::textEdited, ElementHotspotProxy);

    // edit and button are references to the panel's pointers, which this call sets. caption is a
    // finished layout, so the rows with a logic button and those with a plain label can share the
    // code.
    const auto cssRow = [this, panel, grid](int r, QLayout *caption, const QString &captionText,
                                            PropertiesElements code, QLineEdit *&edit, QPushButton *&button) {
        grid->addLayout(caption, r, 0, Qt::AlignTop);
        edit = new QLineEdit();
        button = SkinProperties::fieldButton(QIcon(QStringLiteral(":/images/actions/edit.png")), QString());
        grid->addLayout(SkinProperties::fieldRow({ edit, button }, false), r, 1, 1, -1);
        fields.add(edit, &QLineEdit::textEdited, code);
        // A copy of the pointer for the click handler, which then works on this line edit without
        // going through the reference parameter.
        QLineEdit *field = edit;
        QObject::connect(button, &QPushButton::clicked, panel,
                         [panel, field, captionText]() { panel->editValue(field, captionText); });
    };
    // Wraps a lone label in a layout, the form cssRow() expects and captionBox() already returns.
    const auto plainCaption = [](QLabel *label) {
        auto *box = new QHBoxLayout();
        box->addWidget(label);
        return box;
    };
    const QString classes = SkinProperties::tr("CSS Classes:");
    cssRow(3, panel->captionBox(new QLabel(classes), LogicPropertyCssClasses, nullptr), classes, ElementCssClasses,
           panel->cssClassesEdit, panel->cssClassesButton);
    // The label has to be made first: the next statement uses it twice, for the layout and for the
    // text passed to the value editor.
    panel->cssStylesLabel = new QLabel(SkinProperties::tr("CSS Styles:"));
    cssRow(4, plainCaption(panel->cssStylesLabel), panel->cssStylesLabel->text(), ElementCssStyles,
           panel->cssStylesEdit, panel->cssStylesButton);
    panel->cssStylesInnerLabel = new QLabel(SkinProperties::tr("CSS Styles Inner Element:"));
    cssRow(5, plainCaption(panel->cssStylesInnerLabel), panel->cssStylesInnerLabel->text(), ElementCssStylesInner,
           panel->cssStylesInnerEdit, panel->cssStylesInnerButton);

    grid->addWidget(new QLabel(SkinProperties::tr("Keyboard Shortcut:")), 6, 0);
    auto *key = new KeycodeLineEdit();
    key->setFixedWidth(60);
    panel->keyCodeClearButton = SkinProperties::fieldButton(QIcon(), SkinProperties::tr("Clear"));
    auto *keyRow = new QHBoxLayout();
    keyRow->addWidget(key);
    keyRow->addWidget(panel->keyCodeClearButton);
    keyRow->addStretch(10);
    grid->addLayout(keyRow, 6, 1);
    // The row gets no take and no show function. Its fill writes code and text, and show() of this
    // group sets both again through setKey().
    fields.wire(key, &KeycodeLineEdit::keyEdited);
    // The code and the text it shows travel together; show() compares the codes alone.
    SkinFieldTable::Field keyField{ key, ElementKeyCode, {}, {} };
    keyField.fill = [key](SkinElement &carrier) {
        carrier.keyCode = key->keyCode();
        carrier.keyText = key->keyText();
    };
    fields.add(keyField);
    QObject::connect(panel->keyCodeClearButton, &QPushButton::clicked, panel, &SkinProperties::slotClearKeyCode);
    panel->keyCodeEdit = key;

    grid->addWidget(new QLabel(SkinProperties::tr("Exclude from Translation:")), 7, 0);
    panel->noTranslationCheck = new QCheckBox();
    grid->addWidget(panel->noTranslationCheck, 7, 1);
    fields.add(panel->noTranslationCheck, &QCheckBox::stateChanged, ElementNoTranslation, Mixed::PartlyChecked);
    panel->safeAreaLabel = new QLabel(SkinProperties::tr("Safe Area:"));
    grid->addWidget(panel->safeAreaLabel, 8, 0);
    panel->safeAreaCheck = new QCheckBox(SkinProperties::tr("Use Safe Area for Position and Size"));
    // Its own row: beside the captions it would be wider than the panel.
    grid->addWidget(panel->safeAreaCheck, 9, 0, 1, -1);
    fields.add(panel->safeAreaCheck, &QCheckBox::stateChanged, ElementUseSafeArea, Mixed::Tristate);
}

void AdvancedGroup::show(const QList<SkinElementSPtr> &elements)
{
    // Needs at least one element; the first is the measure for z-index and key.
    const SkinElement &ref = *elements.first();
    const bool zAgree = SkinFieldTable::agree(elements, ElementZIndex);
    // Done ahead of the table. Changing the check box starts slotDisableZIndex, and the stored
    // index is written after that by fields.show(), so it has the last word. An index of -10000
    // checks the box and disables the number; 5 does the reverse.
    if (zAgree) {
        panel->zIndexDefaultCheck->setChecked(ref.zIndex == -10000);
        panel->zIndexSpin->setEnabled(ref.zIndex != -10000);
    }
    fields.show(elements);
    // Only the codes count here. The text of the first element is shown with its code, and where
    // the codes differ, -1 with an empty text clears the field.
    const bool keyAgree = std::all_of(elements.cbegin(), elements.cend(),
                                      [&ref](const SkinElementSPtr &e) { return e->keyCode == ref.keyCode; });
    if (keyAgree)
        panel->keyCodeEdit->setKey(ref.keyCode, ref.keyText, false);
    else
        panel->keyCodeEdit->setKey(-1, QString(), false);
}

ScrollAreaGroup::ScrollAreaGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addWidget(new QLabel(SkinProperties::tr("Inner Size:")), 0, 0, Qt::AlignTop);
    // Builds one line of number, CSS text and unit, and sets the three panel pointers through its
    // reference parameters. It returns the layout, so the caller decides on the place in the grid.
    // Width and height differ only in the codes and members passed in.
    const auto sizeRow = [this](ZvDoubleSpinBox *&spin, QLineEdit *&css, QComboBox *&unit, PropertiesElements sizeCode,
                                PropertiesElements cssCode, PropertiesElements unitCode) {
        spin = new ZvDoubleSpinBox();
        spin->setDecimals(0);
        spin->setRange(1, 10000);
        css = new QLineEdit();
        unit = new QComboBox();
        // The entries go in before the unit is wired further down, so that the first one becoming
        // current is not taken for an edit.
        SkinProperties::addUnitItems(unit, true);
        auto *box = new QHBoxLayout();
        box->addWidget(spin);
        box->addWidget(css, 2);
        box->addWidget(unit);
        fields.add(unit, &QComboBox::currentIndexChanged, unitCode, Item::Data);
        // Replaces the plain edit of the row just added by the list that innerUnitChange() makes.
        // Which axis is meant follows from the code: the width's unit selects the horizontal
        // members, the other one the vertical ones.
        fields.setEdits(unit, innerUnitChange(unit, unitCode == ElementInnerWidthUnit), true);
        fields.add(spin, &QDoubleSpinBox::valueChanged, sizeCode);
        fields.add(css, &QLineEdit::textEdited, cssCode);
        return box;
    };
    grid->addWidget(new QLabel(SkinProperties::tr("Width:")), 0, 1);
    grid->addLayout(sizeRow(panel->innerWidthSpin, panel->innerWidthCssEdit, panel->innerWidthUnitCombo,
                            ElementInnerWidth, ElementInnerWidthCss, ElementInnerWidthUnit),
                    0, 2);
    grid->addWidget(new QLabel(SkinProperties::tr("Height:")), 1, 1);
    grid->addLayout(sizeRow(panel->innerHeightSpin, panel->innerHeightCssEdit, panel->innerHeightUnitCombo,
                            ElementInnerHeight, ElementInnerHeightCss, ElementInnerHeightUnit),
                    1, 2);
    grid->addWidget(new QLabel(SkinProperties::tr("Alignment:")), 2, 1);
    auto *alignment = new ZvAnchorWidget();
    grid->addLayout(
        SkinProperties::fieldRow({ alignment, new ZvInfoIcon(SkinProperties::tr(
                                                  "The alignment setting will only affect the final output or the live "
                                                  "preview window.\nIt will not show in the canvas!")) },
                                 false),
        2, 2);
    fields.add(alignment, &ZvAnchorWidget::idChanged, ElementScrollareaAlignment);
    grid->addItem(new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Minimum), 3, 0);
    grid->addWidget(new QLabel(SkinProperties::tr("Scrollbars:")), 4, 0);
    grid->addWidget(new QLabel(SkinProperties::tr("Horizontal:")), 4, 1);
    auto *horizontal = new QComboBox();
    auto *vertical = new QComboBox();
    // Both boxes store the place in the list, 0 for No, 1 for Yes and 2 for Auto, so the order of
    // these entries is part of what is saved.
    for (QComboBox *box : { horizontal, vertical })
        box->addItems({ SkinProperties::tr("No"), SkinProperties::tr("Yes"), SkinProperties::tr("Auto") });
    grid->addLayout(SkinProperties::fieldRow({ horizontal }), 4, 2);
    grid->addWidget(new QLabel(SkinProperties::tr("Vertical:")), 5, 1);
    grid->addLayout(SkinProperties::fieldRow({ vertical }), 5, 2);
    fields.add(horizontal, &QComboBox::currentIndexChanged, ElementHorScrollbar, Item::Index);
    fields.add(vertical, &QComboBox::currentIndexChanged, ElementVertScrollbar, Item::Index);
    const struct
    {
        const char *text;
        PropertiesElements code;
        ZvColorButton *SkinProperties::*button;
    } colours[] = { { QT_TRANSLATE_NOOP("SkinProperties", "Foreground:"), ElementScrollbarForeground,
                      &SkinProperties::scrollbarForegroundButton },
                    { QT_TRANSLATE_NOOP("SkinProperties", "Background:"), ElementScrollbarBackground,
                      &SkinProperties::scrollbarBackgroundButton },
                    { QT_TRANSLATE_NOOP("SkinProperties", "Corner:"), ElementScrollbarsCorner,
                      &SkinProperties::scrollbarCornerButton } };
    // Three colours take rows 6 to 8; the width of the scroll bars follows in the fixed row 9.
    int r = 6;
    for (const auto &colour : colours) {
        auto *button = new ZvColorButton();
        grid->addWidget(new QLabel(SkinProperties::tr(colour.text)), r, 1);
        grid->addWidget(button, r, 2);
        fields.add(button, &ZvColorButton::signalColorChanged, colour.code);
        panel->*colour.button = button;
        ++r;
    }
    grid->addWidget(new QLabel(SkinProperties::tr("Width:")), 9, 1);
    auto *width = new QSpinBox();
    width->setRange(0, 50);
    grid->addLayout(SkinProperties::fieldRow({ width }), 9, 2);
    fields.add(width, &QSpinBox::valueChanged, ElementScrollbarsWidth);

    panel->scrollAlignmentWidget = alignment;
    panel->horScrollbarCombo = horizontal;
    panel->vertScrollbarCombo = vertical;
    panel->scrollbarWidthSpin = width;
}

void ScrollAreaGroup::show(const QList<SkinElementSPtr> &elements)
{
    const auto *area = reference<SkinElementScrollarea>(elements);
    // Calls the function it is given once for the width and once for the height. It reads the
    // scroll area through the pointer, so it must not be called while area is null; both uses
    // below are guarded.
    const auto sides = [this, area](auto each) {
        each(panel->innerWidthSpin, panel->innerWidthCssEdit, area->innerWidthUnit, ElementInnerWidthUnit);
        each(panel->innerHeightSpin, panel->innerHeightCssEdit, area->innerHeightUnit, ElementInnerHeightUnit);
    };
    // The decimals follow the unit before the size shows.
    if (area) {
        sides([&elements](ZvDoubleSpinBox *spin, QLineEdit *, SkinElementUnit unit, PropertiesElements unitCode) {
            // Two decimals for all units but pixels, so that 33.33 percent is not rounded to 33
            // when the table writes it. Where the units differ the decimals stay as they were.
            if (SkinFieldTable::agree(elements, unitCode))
                spin->setDecimals(unit == ElementUnitPixels ? 0 : 2);
        });
    }
    fields.show(elements);
    if (!area)
        return;
    // Either the text or the number is visible, never both: raw CSS shows the text, any other unit
    // the number. An automatic size still shows its number, but it cannot be edited.
    sides([](ZvDoubleSpinBox *spin, QLineEdit *css, SkinElementUnit unit, PropertiesElements) {
        css->setVisible(unit == ElementUnitRawCss);
        spin->setVisible(unit != ElementUnitRawCss);
        spin->setEnabled(unit != ElementUnitAuto);
    });
}

TextGroup::TextGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    grid->addLayout(panel->captionBox(new QLabel(SkinProperties::tr("Text:")), LogicPropertyText, nullptr), 0, 0,
                    Qt::AlignTop);
    auto *text = new ZvMarkdownHtmlLineEdit(SkinProperties::tr("Text"), false, QString(), true);
    text->addPlaceholdersMenuButton(panel->document());
    text->setMinimumWidth(100);
    grid->addWidget(text, 0, 1, 1, 3);
    fields.wire(text, &ZvMarkdownHtmlLineEdit::textChanged);
    fields.add(SkinFieldTable::Field{ text, ElementText, [text]() { return QVariant(text->text()); },
                                      [text](bool agree, const QVariant &value) {
                                          const QString shown = agree ? value.toString() : QString();
                                          // Each keystroke is an edit and may be followed by a new
                                          // show(). Writing back a text that is already there is
                                          // avoided so that the typing is not disturbed.
                                          if (text->text() != shown)
                                              text->setText(shown);
                                      } });
    panel->textEdit = text;

    auto *placeholder = new QToolButton();
    placeholder->setIcon(QIcon(QStringLiteral(":/images/placeholder.png")));
    placeholder->setToolTip(SkinProperties::tr("Insert Placeholder"));
    placeholder->setPopupMode(QToolButton::InstantPopup);
    panel->placeholdersMenu = new PlaceholdersMenu(panel->document(), placeholder);
    placeholder->setMenu(panel->placeholdersMenu);
    // The variable placeholders are built each time just before the menu opens, so the menu
    // reflects the variables of that moment and needs no updating in between.
    QObject::connect(panel->placeholdersMenu, &QMenu::aboutToShow, panel->placeholdersMenu,
                     &PlaceholdersMenu::initVariablesPlaceholders);
    QObject::connect(panel->placeholdersMenu, &PlaceholdersMenu::insertPlaceholder, panel,
                     &SkinProperties::slotInsertPlaceholder);
    grid->addLayout(SkinProperties::fieldRow({ placeholder }), 1, 1, 1, 3);
    panel->placeholderButton = placeholder;

    grid->addLayout(panel->captionBox(new QLabel(SkinProperties::tr("Color:")), LogicPropertyTextColor, nullptr), 2, 0,
                    Qt::AlignTop);
    panel->textColorButton = new ZvColorButton();
    grid->addWidget(panel->textColorButton, 2, 1, 1, 2);
    fields.add(panel->textColorButton, &ZvColorButton::signalColorChanged, ElementTextColor);

    grid->addWidget(new QLabel(SkinProperties::tr("Font:")), 3, 0);
    auto *defaultFont = new QCheckBox(SkinProperties::tr("Default"));
    grid->addWidget(defaultFont, 3, 1, 1, 2);
    QObject::connect(defaultFont, &QCheckBox::stateChanged, panel, &SkinProperties::slotDefaultFontChanged);
    fields.add(defaultFont, &QCheckBox::stateChanged, ElementDefaultFont, Mixed::Tristate);
    panel->defaultFontCheck = defaultFont;

    panel->fontSizeLabel = new QLabel(SkinProperties::tr("Size:"));
    // Size and weight start disabled. show() calls slotDefaultFontChanged() once an element's own
    // choice is known.
    panel->fontSizeLabel->setEnabled(false);
    grid->addWidget(panel->fontSizeLabel, 4, 1);
    auto *size = new QSpinBox();
    size->setEnabled(false);
    size->setSuffix(QStringLiteral("px"));
    size->setRange(5, 500);
    grid->addLayout(SkinProperties::fieldRow({ size }), 4, 2, 1, 2);
    fields.add(size, &QSpinBox::valueChanged, ElementFontSize);
    panel->fontSizeSpin = size;

    panel->fontWeightLabel = new QLabel(SkinProperties::tr("Weight:"));
    panel->fontWeightLabel->setEnabled(false);
    grid->addWidget(panel->fontWeightLabel, 5, 1);
    auto *weight = new QComboBox();
    weight->setEnabled(false);
    // The keywords themselves: they are CSS values, not words to translate.
    for (auto it = elementTextWeightMap.cbegin(); it != elementTextWeightMap.cend(); ++it)
        weight->addItem(it.value(), int(it.key()));
    grid->addLayout(SkinProperties::fieldRow({ weight }), 5, 2, 1, 2);
    fields.add(weight, &QComboBox::currentIndexChanged, ElementFontWeight, Item::Data);
    panel->fontWeightCombo = weight;

    grid->addWidget(new QLabel(SkinProperties::tr("Align:")), 6, 0);
    grid->addWidget(new QLabel(SkinProperties::tr("Horizontal:")), 6, 1);
    panel->textAlignCombo = SkinProperties::fieldCombo({ { SkinProperties::tr("Left"), 0 },
                                                         { SkinProperties::tr("Center"), 1 },
                                                         { SkinProperties::tr("Right"), 2 },
                                                         { SkinProperties::tr("Justify"), 3 } });
    grid->addWidget(panel->textAlignCombo, 6, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(SkinProperties::tr("Vertical:")), 7, 1);
    panel->textAlignVertCombo = SkinProperties::fieldCombo(
        { { SkinProperties::tr("Top"), 0 }, { SkinProperties::tr("Center"), 1 }, { SkinProperties::tr("Bottom"), 2 } });
    grid->addWidget(panel->textAlignVertCombo, 7, 2, Qt::AlignLeft);
    // Stored by place in the list. For both boxes the places equal the attached numbers, so the
    // entries must keep their order.
    fields.add(panel->textAlignCombo, &QComboBox::currentIndexChanged, ElementTextAlign, Item::Index);
    fields.add(panel->textAlignVertCombo, &QComboBox::currentIndexChanged, ElementTextAlignVert, Item::Index);

    grid->addWidget(new QLabel(SkinProperties::tr("Formatting:")), 8, 0);
    const struct
    {
        const char *text;
        PropertiesElements code;
        QCheckBox *SkinProperties::*box;
    } checks[] = {
        { QT_TRANSLATE_NOOP("SkinProperties", "Word wrap"), ElementWordWrap, &SkinProperties::wordWrapCheck },
        { QT_TRANSLATE_NOOP("SkinProperties", "Auto size"), ElementAutoSize, &SkinProperties::autoSizeCheck },
        { QT_TRANSLATE_NOOP("SkinProperties", "Scroll bar"), ElementScrollbar, &SkinProperties::scrollBarCheck },
        { QT_TRANSLATE_NOOP("SkinProperties", "Enable trailing ellipses"), ElementElide, &SkinProperties::elideCheck }
    };
    // The first option shares row 8 with the "Formatting:" caption, and the four of them end at
    // row 11. The padding row is fixed at 12.
    int r = 8;
    for (const auto &check : checks) {
        auto *box = new QCheckBox(SkinProperties::tr(check.text));
        grid->addWidget(box, r++, 1, 1, 2);
        fields.add(box, &QCheckBox::stateChanged, check.code, Mixed::Tristate);
        panel->*check.box = box;
    }

    panel->paddingLabel = new ResetLabel(SkinProperties::tr("Padding:"));
    grid->addWidget(panel->paddingLabel, 12, 0);
    auto *padding = new SplitValuesWidget(SplitValuesWidget::IntegerValue, SplitValuesWidget::SideSplit);
    padding->setRange(0, 999);
    grid->addWidget(padding, 12, 1, 1, 2);
    // Padding is not in the table, so its three signals are connected to the panel one by one: the
    // switch between one value and four, the single value, and a single side. Leaving one out
    // would lose that kind of edit.
    QObject::connect(padding, &SplitValuesWidget::valueModeChanged, panel, &SkinProperties::slotPropertyModified);
    QObject::connect(padding, &SplitValuesWidget::singleValueChanged, panel, &SkinProperties::slotPropertyModified);
    QObject::connect(padding, &SplitValuesWidget::splitValueChanged, panel, &SkinProperties::slotPropertyModified);
    // A double click on the caption resets all sides through the panel.
    QObject::connect(panel->paddingLabel, &ResetLabel::doubleClicked, panel,
                     [panel]() { panel->splitReset(ElementSplitPadding); });
    grid->setColumnStretch(2, 100);
    panel->paddingSplit = padding;
}

void TextGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    const auto *text = reference<SkinElementText>(elements);
    if (!text)
        return;
    // A text that begins with the comment mark "<!-- /" hides the button. The test looks at the
    // start of the text alone, so the same mark further in has no effect.
    panel->placeholderButton->setVisible(!text->text.startsWith(QStringLiteral("<!-- /")));
    // Needed on every show: two selections with the same state of "Default" raise no signal, and
    // size and weight would keep the state left by an earlier element.
    panel->slotDefaultFontChanged();
    // Trailing ellipses make sense only for a text on one line in a box of fixed size, so word
    // wrap or auto size each disable the option.
    panel->elideCheck->setEnabled(!text->wordWrap && !text->autoSize);
}

AppearanceGroup::AppearanceGroup(SkinProperties *panel, QGridLayout *grid)
    : SkinFieldGroup(panel)
{
    // The common set-up of the two scale fields: whole percent from 0 to 10000, which is a factor
    // of 0 to 100.
    const auto percentSpin = []() {
        auto *spin = new ZvDoubleSpinBox();
        spin->setDecimals(0);
        spin->setSuffix(QStringLiteral("%"));
        spin->setRange(0, 10000);
        spin->setSingleStep(1);
        return spin;
    };
    // A scale is kept as a factor and shown in percent.
    const auto addScale = [this](ZvDoubleSpinBox *spin, PropertiesElements code) {
        fields.wire(spin, &QDoubleSpinBox::valueChanged);
        fields.add(SkinFieldTable::Field{ spin, code, [spin]() { return QVariant(float(spin->value() / 100.0)); },
                                          [spin](bool agree, const QVariant &value) {
                                              // An entry of 150 is stored as 1.5 and shown as 150
                                              // again. The factor is a float, so 33 comes back as
                                              // about 33.000001; the field has no decimals and
                                              // rounds that to 33.
                                              SkinFieldTable::showNumber(spin, agree, double(value.toFloat()) * 100);
                                          } });
    };

    panel->scalingLabel = new ResetLabel(SkinProperties::tr("Scaling:"));
    grid->addLayout(panel->captionBox(panel->scalingLabel, LogicPropertyScaling, nullptr), 0, 0);
    grid->addWidget(new QLabel(SkinProperties::tr("X:")), 0, 1);
    auto *scaleX = percentSpin();
    grid->addWidget(scaleX, 0, 2);
    auto *centerRow = new QHBoxLayout();
    centerRow->addWidget(new QLabel(SkinProperties::tr("Center:")));
    auto *center = new ZvAnchorWidget();
    centerRow->addWidget(center);
    centerRow->addStretch(1);
    grid->addLayout(centerRow, 0, 3, 1, -1);
    // Both scales are reset by one call to the panel, unlike angle and alpha, whose captions act
    // on their own single field.
    QObject::connect(panel->scalingLabel, &ResetLabel::doubleClicked, panel, &SkinProperties::resetScaling);
    fields.add(center, &ZvAnchorWidget::idChanged, ElementCenter);
    grid->addWidget(new QLabel(SkinProperties::tr("Y:")), 1, 1);
    auto *scaleY = percentSpin();
    grid->addWidget(scaleY, 1, 2);
    addScale(scaleX, ElementScaleX);
    addScale(scaleY, ElementScaleY);

    panel->angleLabel = new ResetLabel(SkinProperties::tr("Angle:"));
    grid->addLayout(panel->captionBox(panel->angleLabel, LogicPropertyAngle, nullptr), 2, 0);
    auto *angle = new ZvDoubleSpinBox();
    angle->setDecimals(1);
    angle->setRange(-360, 360);
    angle->setSingleStep(5);
    grid->addWidget(angle, 2, 2);
    // The reset goes through the spin box, so it is sent the same way as a typed value. At 0
    // already, no signal comes and no edit is made.
    QObject::connect(panel->angleLabel, &ResetLabel::doubleClicked, panel, [angle]() { angle->setValue(0); });
    fields.add(angle, &QDoubleSpinBox::valueChanged, ElementAngle);

    grid->addLayout(panel->captionBox(new QLabel(SkinProperties::tr("Visible:")), LogicPropertyVisible, nullptr), 3, 0);
    auto *visible = new QCheckBox();
    grid->addWidget(visible, 3, 2);
    fields.add(visible, &QCheckBox::stateChanged, ElementVisible, Mixed::Tristate);

    panel->alphaLabel = new ResetLabel(SkinProperties::tr("Alpha:"));
    grid->addLayout(panel->captionBox(panel->alphaLabel, LogicPropertyAlpha, nullptr), 4, 0);
    auto *alpha = new ZvDoubleSpinBox();
    alpha->setDecimals(3);
    alpha->setRange(0, 1);
    alpha->setSingleStep(0.10001);
    grid->addWidget(alpha, 4, 2);
    QObject::connect(panel->alphaLabel, &ResetLabel::doubleClicked, panel, [alpha]() { alpha->setValue(1); });
    fields.add(alpha, &QDoubleSpinBox::valueChanged, ElementAlpha);

    panel->cursorLabel = new QLabel(SkinProperties::tr("Cursor:"));
    grid->addWidget(panel->cursorLabel, 5, 0);
    auto *cursor = new QComboBox();
    // The kinds are attached to the entries as numbers, and show() finds an entry by that number,
    // not by its place.
    for (SkinElementCursor kind : { ElementCursorInherit, ElementCursorPointer, ElementCursorDefault })
        cursor->addItem(elementCursorName.value(kind), int(kind));
    grid->addWidget(cursor, 5, 2);
    fields.wire(cursor, &QComboBox::currentIndexChanged);
    // The pointer cursor is the hand cursor too; show() compares the cursors alone.
    SkinFieldTable::Field cursorField{
        cursor, ElementCursor, [cursor]() { return cursor->currentIndex() < 0 ? QVariant() : QVariant(true); }, {}
    };
    // The take function's true says only that an entry is picked; the real values are written
    // here. handCursor is derived from the cursor in the same edit, so the pair cannot drift
    // apart: pointer sets it, inherit and default clear it.
    cursorField.fill = [cursor](SkinElement &carrier) {
        carrier.cursor = SkinElementCursor(cursor->currentData().toInt());
        carrier.handCursor = carrier.cursor == ElementCursorPointer;
    };
    fields.add(cursorField);

    panel->maskLabel = new QLabel(SkinProperties::tr("Masking:"));
    grid->addWidget(panel->maskLabel, 6, 0);
    auto *mask = new QCheckBox(SkinProperties::tr("Enabled"));
    grid->addWidget(mask, 6, 2, 1, -1);
    fields.wire(mask, &QCheckBox::stateChanged);
    // Only the kinds that clip their children mask.
    SkinFieldTable::Field maskField{
        mask, ElementMask, [mask]() { return QVariant(mask->checkState() == Qt::Checked); }, {}
    };
    // The test looks at the active element. Without it a check could be sent for a kind on which
    // masking means nothing, as the box stays visible for all kinds.
    maskField.accepts = [](const SkinElement &active) {
        const int type = int(active.elementType());
        return type == ElementTypeRectangle || type == ElementTypeContainer || type == ElementTypeCloner;
    };
    fields.add(maskField);

    panel->scaleXSpin = scaleX;
    panel->scaleYSpin = scaleY;
    panel->centerWidget = center;
    panel->angleSpin = angle;
    panel->visibleCheck = visible;
    panel->alphaSpin = alpha;
    panel->cursorCombo = cursor;
    panel->maskCheck = mask;
}

void AppearanceGroup::show(const QList<SkinElementSPtr> &elements)
{
    fields.show(elements);
    const SkinElement &ref = *elements.first();
    // Differing cursors select no entry. The index of -1 then also makes the row's take function
    // return an invalid value, so showing a mixed selection does not yield a cursor to send.
    const bool cursor = std::all_of(elements.cbegin(), elements.cend(),
                                    [&ref](const SkinElementSPtr &e) { return e->cursor == ref.cursor; });
    panel->cursorCombo->setCurrentIndex(cursor ? panel->cursorCombo->findData(int(ref.cursor)) : -1);
    // Masking shows unchecked for the kinds without a size.
    const auto *sized = reference<SkinElementResizable>(elements);
    QCheckBox *mask = panel->maskCheck;
    // Three cases: no element with a size counts as agreement and shows unchecked, equal flags
    // show the flag, and differing flags show the partial state.
    const bool agree = !sized || SkinFieldTable::agree(elements, ElementMask);
    // The third state is allowed only for a mixed selection. With it off, a click switches between
    // on and off and cannot land on the partial state.
    mask->setTristate(!agree);
    if (agree)
        mask->setChecked(sized && sized->mask);
    else
        mask->setCheckState(Qt::PartiallyChecked);
}

// Most of the work is entering widgets the panel has already made into the table, which is why the
// grid is not used. Several rows have no show function; showIdAndUnits() and show() fill those, as
// their display depends on more than the one member.
PositionGroup::PositionGroup(SkinProperties *panel, QGridLayout *)
    : SkinFieldGroup(panel)
{
    addId();
    // The offset in the element's unit, as the spin box holds it; shown from the stored offset.
    const auto offset = [this](ZvDoubleSpinBox *spin, PropertiesElements code) {
        // The value goes out as a float, and show() compares offsets as floats too.
        fields.wire(spin, &QDoubleSpinBox::valueChanged);
        fields.add(SkinFieldTable::Field{ spin, code, [spin]() { return QVariant(float(spin->value())); }, {} });
    };
    offset(panel->xSpin, ElementX);
    offset(panel->ySpin, ElementY);
    fields.add(panel->xCssEdit, &QLineEdit::textEdited, ElementXPosCss);
    fields.add(panel->yCssEdit, &QLineEdit::textEdited, ElementYPosCss);
    fields.add(panel->anchorWidget, &ZvAnchorWidget::idChanged, ElementAnchor);
    // A side carries the active element's aspect ratio: with the lock on, the other side follows.
    const auto side = [this, panel](ZvDoubleSpinBox *spin, PropertiesElements code, bool horizontal) {
        fields.wire(spin, &QDoubleSpinBox::valueChanged);
        SkinFieldTable::Field field{ spin, code, [spin]() { return QVariant(spin->value()); },
                                     [spin](bool agree, const QVariant &value) {
                                         SkinFieldTable::showNumber(spin, agree, value.toDouble());
                                     } };
        // The carrier must be an element with a size. It gets just the side that was edited, along
        // with the aspect ratio, which the panel sets on it. Without the ratio, the receiver of
        // the edit could not work out the other side.
        field.fill = [panel, spin, horizontal](SkinElement &carrier) {
            auto &sized = static_cast<SkinElementResizable &>(carrier);
            if (horizontal)
                sized.setW(float(spin->value()), true);
            else
                sized.setH(float(spin->value()), true);
            panel->setAspectRatioForModElement(&sized);
        };
        fields.add(std::move(field));
    };
    side(panel->widthSpin, ElementWidth, true);
    side(panel->heightSpin, ElementHeight, false);
    fields.add(panel->widthCssEdit, &QLineEdit::textEdited, ElementWidthCss);
    fields.add(panel->heightCssEdit, &QLineEdit::textEdited, ElementHeightCss);
    // A unit choice sends up to three codes as one step; the group shows the units.
    const auto unit = [this](QComboBox *combo, PropertiesElements code, SkinFieldTable::EditsOf edits) {
        // showIdAndUnits() selects no entry when the units differ. The take function answers that
        // with an invalid value, so only a real choice yields one; its true is a mark, and the
        // content comes from edits.
        fields.wire(combo, &QComboBox::currentIndexChanged);
        SkinFieldTable::Field field{
            combo, code, [combo]() { return combo->currentIndex() < 0 ? QVariant() : QVariant(true); }, {}
        };
        field.edits = std::move(edits);
        field.oneStep = true;
        fields.add(std::move(field));
    };
    unit(panel->xUnitCombo, ElementXUnit, unitChange(panel->xUnitCombo, xAxis));
    unit(panel->yUnitCombo, ElementYUnit, unitChange(panel->yUnitCombo, yAxis));
    unit(panel->widthUnitCombo, ElementWidthUnit, unitChange(panel->widthUnitCombo, widthAxis));
    unit(panel->heightUnitCombo, ElementHeightUnit, unitChange(panel->heightUnitCombo, heightAxis));

    // These handlers hold this and end only with the panel, so the group has to live at least as
    // long as the panel can send signals.
    QObject::connect(panel->positionLabel, &ResetLabel::doubleClicked, panel, [this]() { resetPosition(); });
    QObject::connect(panel->lockButton, &QPushButton::clicked, panel, [this]() { lockAspectRatio(); });
    for (QPushButton *button : { panel->resetSizeButton, panel->resetSizeHalfButton }) {
        // One handler serves both buttons; which one it is gets fixed at connection time and
        // copied into the lambda.
        const bool half = button == panel->resetSizeHalfButton;
        QObject::connect(button, &QPushButton::pressed, panel, [panel, half]() {
            // The controller is asked for at the press and not kept, so a panel without one at
            // that moment ignores the button.
            if (const QSharedPointer<ZvSkinController> control = panel->skinController())
                control->slotResetImageSize(half);
        });
    }
}

// "ID:" renames when editing finishes (every keystroke would rename, and the rename takes the
// exposed-colour entries of the id it passes through along); a refused id shows the stored one.
void PositionGroup::addId()
{
    // The row uses three safeguards together. A disabled field, which means that the selection has
    // no single id, yields no value; an id that fails the check is not sent; and the
    // Sends::Changes mark covers leaving the field with the id unchanged.
    QLineEdit *id = panel->idEdit;
    fields.wire(id, &QLineEdit::editingFinished);
    SkinFieldTable::Field field{
        id, ElementId, [id]() { return id->isEnabled() ? QVariant(id->text()) : QVariant(); }, {}, Sends::Changes
    };
    field.checks = [panel = panel, id](const SkinElement &active) {
        if (SkinProperties::sanityCheckElementId(id->text()))
            return true;
        // The earlier state is put back instead of false, since the check may run while an update
        // is already under way. Ending that outer update early would let its remaining changes
        // pass for the user's edits.
        const bool updating = panel->updatingUI;
        panel->updatingUI = true;
        id->setText(active.id);
        panel->updatingUI = updating;
        return false;
    };
    fields.add(std::move(field));
}

// Turns the lock on or off in the document and, when it goes on, records the ratio that edits of
// width and height will follow.
void PositionGroup::lockAspectRatio()
{
    const QSharedPointer<SkinModel2> document = panel->document();
    if (!document)
        return;
    document->aspectRatioLocked = !document->aspectRatioLocked;
    panel->lockButton->setIcon(QIcon(document->aspectRatioLocked ? QStringLiteral(":/images/link.png")
                                                                 : QStringLiteral(":/images/link_disabled.png")));
    // Unlocking is complete here; the last ratio stays in the element unused.
    if (!document->aspectRatioLocked)
        return;
    if (auto *sized = dynamic_cast<SkinElementResizable *>(document->activeElement.data())) {
        // An element of 200 by 100 gets the ratio 2. A height of 0 would divide by zero, so the
        // earlier ratio is kept in that case. With no active element, or one without a size, the
        // cast above gives null and nothing is recorded.
        if (sized->h() != 0)
            sized->aspectRatio = sized->w() / sized->h();
    }
}

// Resets through the spin boxes, so that the offsets take the same path as typed ones. Both must
// be at 0 already for the call to do nothing.
void PositionGroup::resetPosition()
{
    const QSharedPointer<ZvSkinController> control = panel->skinController();
    if (!control || (panel->xSpin->value() == 0 && panel->ySpin->value() == 0))
        return;
    // Each setValue() sends an edit of its own when it changes something. The macro joins them
    // into one undo step, and the test above keeps an empty step out of the history.
    control->slotBeginUndoMacro(SkinProperties::tr("Modify Element"));
    panel->xSpin->setValue(0);
    panel->ySpin->setValue(0);
    control->slotEndUndoMacro();
}

// Fills what the table's rows leave open: the id with its warning, and the unit boxes with the
// decimals of the numbers beside them. It runs before the numbers are shown, because a spin box
// rounds to the decimals it has at that time.
void PositionGroup::showIdAndUnits(const QList<SkinElementSPtr> &elements)
{
    const SkinElement &ref = *elements.first();
    // "ID:" only while every selected element has the one id.
    const bool id = SkinFieldTable::agree(elements, ElementId);
    // The enabled state is more than looks: the id's row reads it to decide whether there is an id
    // to send.
    panel->idEdit->setEnabled(id);
    if (id) {
        if (panel->idEdit->text() != ref.id)
            panel->idEdit->setText(ref.id);
        // The warning is looked up for the first element. With one id for the whole selection any
        // of them would name the same text.
        const QSharedPointer<SkinModel2> document = panel->document();
        panel->idWarningIcon->setVisible(
            document && document->elementWarnings.value(elements.first()).contains(ElementWarningIdNotUnique));
    } else {
        panel->idEdit->clear();
        panel->idWarningIcon->hide();
    }
    // A unit box shows the unit, raw CSS where every element uses CSS, none where they differ;
    // its spin box shows decimals for units other than pixels.
    const auto unitRow = [&elements](QComboBox *combo, ZvDoubleSpinBox *spin, PropertiesElements unitCode,
                                     PropertiesElements cssCode) {
        // Both rows are dereferenced without a test, so unitRow() may be called only with codes
        // that have a member row.
        const SkinMemberRow &unit = *skinMemberRow(unitCode);
        const SkinMemberRow &css = *skinMemberRow(cssCode);
        const SkinElement &first = *elements.first();
        // An element that lacks the member, such as a width on an element without a size, counts
        // as pixels. The box then shows a plain unit in place of nothing.
        const int shown = unit.holds(first) ? unit.read(first).toInt() : int(ElementUnitPixels);
        // Differing units clear the box and leave the decimals alone, as no single unit could
        // decide them.
        if (unit.holds(first) && !SkinFieldTable::agree(elements, unitCode)) {
            combo->setCurrentIndex(-1);
        } else {
            combo->setCurrentIndex(combo->findData(shown));
            spin->setDecimals(shown == ElementUnitPixels ? 0 : 2);
        }
        // Comes last so that it overrides the unit set above. Elements that all use CSS and store
        // percent underneath first select percent, which gives the number two decimals, and then
        // end on the raw CSS entry.
        if (css.holds(first) && SkinFieldTable::agree(elements, cssCode) && css.read(first).toBool())
            combo->setCurrentIndex(combo->findData(int(ElementUnitRawCss)));
    };
    unitRow(panel->xUnitCombo, panel->xSpin, ElementXUnit, ElementUseXPosCss);
    unitRow(panel->yUnitCombo, panel->ySpin, ElementYUnit, ElementUseYPosCss);
    unitRow(panel->widthUnitCombo, panel->widthSpin, ElementWidthUnit, ElementUseWidthCss);
    unitRow(panel->heightUnitCombo, panel->heightSpin, ElementHeightUnit, ElementUseHeightCss);
}

void PositionGroup::show(const QList<SkinElementSPtr> &elements)
{
    // First of all, as it sets the decimals: an offset of 12.5 percent written while the box has
    // none would turn into 13 or 12.
    showIdAndUnits(elements);
    const SkinElement &ref = *elements.first();
    // The anchor's centre cells follow the CSS offsets before the anchor shows.
    panel->anchorWidget->setCenterColumnEnabled(!ref.useXPosCSS());
    panel->anchorWidget->setCenterRowEnabled(!ref.useYPosCSS());
    panel->anchorWidget->update();
    fields.show(elements);
    // The offsets show the stored offset, which the selection agrees on or not.
    const auto offset = [&elements](ZvDoubleSpinBox *spin, double (SkinElement::*stored)() const) {
        // Reads the accessor it is given from the first element, so the same code serves both
        // axes. The search for a difference starts at the second element, since the first would
        // only be compared with itself.
        const double value = (*elements.first().*stored)();
        // Compared as floats, the precision in which the offsets are sent. As doubles, two offsets
        // that differ only beyond float precision would count as different and the field would
        // show no value.
        const bool agree = std::all_of(elements.cbegin() + 1, elements.cend(),
                                       [&](const SkinElementSPtr &e) { return float((*e.*stored)()) == float(value); });
        SkinFieldTable::showNumber(spin, agree, value);
    };
    offset(panel->xSpin, &SkinElement::dx);
    offset(panel->ySpin, &SkinElement::dy);
    // An element without a size shows none.
    if (!dynamic_cast<const SkinElementResizable *>(&ref)) {
        // Shown as agreed zeros, not as a mixed value: there is no size to differ. The CSS fields
        // are emptied too, so that nothing is left over from the last selection.
        for (ZvDoubleSpinBox *spin : { panel->widthSpin, panel->heightSpin })
            SkinFieldTable::showNumber(spin, true, 0);
        panel->widthCssEdit->clear();
        panel->heightCssEdit->clear();
    }
}

ImageGroup::ImageGroup(SkinProperties *panel, QGridLayout *)
    : SkinFieldGroup(panel)
{
    // The format is stored by its place in the list, and show() below relies on two of the places:
    // 1 is JPEG and 2 is the original file. A new format has to go behind them.
    fields.add(panel->imageFormatCombo, &QComboBox::currentIndexChanged, ElementImageFormat, Item::Index);
    fields.add(panel->imageQualitySpin, &QSpinBox::valueChanged, ElementImageQuality);
    fields.add(panel->imageAltTextEdit, &QLineEdit::textEdited, ElementImageAltText);
    fields.add(panel->imageLazyLoadingCheck, &QCheckBox::stateChanged, ElementLazyLoading, Mixed::PartlyChecked);
    // The last argument marks pixel images, for which the second and third picture belong to
    // buttons alone.
    addPictures(fields, panel, panel->imagePreviews, { ElementImageNormal, ElementImageOver, ElementImageActive },
                false);
}

void ImageGroup::show(const QList<SkinElementSPtr> &elements)
{
    // Returns before the table is used, so a selection without an image element leaves all fields
    // of this group untouched.
    const auto *image = reference<SkinElementImage>(elements);
    if (!image)
        return;
    fields.show(elements);
    // "Original File" only for a picture that keeps its file's bytes.
    if (auto *view = qobject_cast<QListView *>(panel->imageFormatCombo->view()))
        view->setRowHidden(2, image->images.isEmpty() || !image->images.first()->hasRawData());
    // The quality is a JPEG's.
    const bool jpeg = panel->imageFormatCombo->currentIndex() == 1;
    // The quality can be changed for JPEG alone. This reads the box and not the element, so it
    // must follow fields.show(), which selects the format.
    for (QWidget *w :
         { static_cast<QWidget *>(panel->imageQualitySpin), static_cast<QWidget *>(panel->imageQualitySlider),
           static_cast<QWidget *>(panel->imageQualityLow), static_cast<QWidget *>(panel->imageQualityHigh) })
        w->setEnabled(jpeg);
    // The slider has no way to show a mixed value, so it goes to 0. The blocker keeps that move
    // from being passed on as if the user had chosen a quality of 0.
    if (!SkinFieldTable::agree(elements, ElementImageQuality)) {
        const QSignalBlocker block(panel->imageQualitySlider);
        panel->imageQualitySlider->setValue(0);
    }
}

SvgGroup::SvgGroup(SkinProperties *panel, QGridLayout *)
    : SkinFieldGroup(panel)
{
    // The first-frame option and the alternative text belong to the element as a whole; the
    // pictures are per state. Passing true to addPictures() opens all three states to every SVG
    // element.
    fields.add(panel->svgFirstFrameCheck, &QCheckBox::stateChanged, ElementSvgFirstFrame, Mixed::Tristate);
    fields.add(panel->svgAltTextEdit, &QLineEdit::textEdited, ElementSvgAltText);
    addPictures(fields, panel, panel->svgPreviews, { ElementSvgNormal, ElementSvgOver, ElementSvgActive }, true);
}

CodeGroup::CodeGroup(SkinProperties *panel, QGridLayout *)
    : SkinFieldGroup(panel)
{
    // "From File" reloads the linked file when the panel shows the element again.
    QCheckBox *fromFile = panel->codeFromFileCheck;
    fields.wire(fromFile, &QCheckBox::stateChanged);
    fields.add(SkinFieldTable::Field{ fromFile,
                                      ElementCodeFromFile,
                                      [panel, fromFile]() {
                                          // Set whenever the value is taken for an edit, whether
                                          // the box is being checked or unchecked. The row has no
                                          // show function, as the panel fills this group.
                                          panel->codeReloadPending = true;
                                          return QVariant(fromFile->isChecked());
                                      },
                                      {} });
}

// The panel fills the code fields itself; the table of this group serves the edits.
void CodeGroup::show(const QList<SkinElementSPtr> &elements) { panel->fillCodeGroup(elements); }

LottieGroup::LottieGroup(SkinProperties *panel, QGridLayout *)
    : SkinFieldGroup(panel)
{
    // The widgets come ready from the panel, and the grid is not used. Hover action and scaling go
    // by the number attached to the entry, so these lists may be reordered freely.
    fields.add(panel->lottieHoverCombo, &QComboBox::currentIndexChanged, ElementLottieHoverAction, Item::Data);
    fields.add(panel->lottieAutoPlayCheck, &QCheckBox::stateChanged, ElementLottieAutoplay, Mixed::PartlyChecked);
    fields.add(panel->lottieLoopSpin, &QSpinBox::valueChanged, ElementLottieLoop);
    fields.add(panel->lottieBackgroundButton, &ZvColorButton::signalColorChanged, ElementLottieBackground);
    fields.add(panel->lottieBackwardsCheck, &QCheckBox::stateChanged, ElementLottieBackwards, Mixed::PartlyChecked);
    fields.add(panel->lottieSpeedSpin, &QDoubleSpinBox::valueChanged, ElementLottieSpeed);
    fields.add(panel->lottieScalingCombo, &QComboBox::currentIndexChanged, ElementLottieScaling, Item::Data);
    fields.add(panel->lottieAlignmentWidget, &ZvAnchorWidget::idChanged, ElementLottieAlignment);
}

void LottieGroup::show(const QList<SkinElementSPtr> &elements)
{
    // The table is left alone when no Lottie element is the reference, so the fields keep what
    // they showed last.
    if (!reference<SkinElementLottie>(elements))
        return;
    fields.show(elements);
    // Called directly after the fields are filled: an unchanged hover action raises no signal, yet
    // the widgets that depend on it may still be set for the previous element.
    panel->slotLottieHoverChanged();
}

NotesGroup::NotesGroup(SkinProperties *panel, QLayout *layout)
    : SkinFieldGroup(panel)
{
    // Takes a plain layout in place of a grid, as the notes are a single field that fills its
    // section.
    auto *notes = new ZvTextEdit();
    layout->addWidget(notes);
    // The notes are sent when editing ends and not at each keystroke, so a passage typed in one go
    // is one edit.
    fields.add(notes, &ZvTextEdit::editingFinished, ElementNotes);
    panel->notesEdit = notes;
}
