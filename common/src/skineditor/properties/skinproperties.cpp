/*
 * Builds the properties panel as one column of collapsible groups and controls which of them are
 * open. The constructor creates a header and a content widget for each row of a static table, lets
 * the field groups fill their grids, then sets the starting visibility and restores the open
 * states; the destructor saves them again. The slots after that handle solo mode, opening or
 * closing everything, focusing on actions or modifiers, and stepping through the groups. They
 * share the list groupHeaders, which holds the headers in panel order without the sound group.
 */
#include "skineditor/properties/skinproperties.h"

#include "skin/model/skinmodel2.h"
#include "skineditor/controller/zvskincontroller.h"
#include "skineditor/properties/skinaccessorgroups.h"
#include "skineditor/properties/skinfieldgroups.h"
#include "skineditor/tables/actionstable.h"
#include "skineditor/tables/modifierstable.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "system/zvgeneralsettings.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvtextedit.h"
#include "widgets/zvwarningicon.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

// Tab leaves a text box of the panel as it leaves every other field, so that the keyboard can
// go on; Ctrl+Tab puts a tab into the text (claimed before any shortcut of the window).
class TabLeavesTextBoxes : public QObject
{
public:
    using QObject::QObject;

    // Ctrl+Tab arrives in two steps. Accepting the ShortcutOverride keeps a window shortcut from
    // taking the key, so that it comes back as a KeyPress, and that one inserts the tab. Other
    // keys go on to the box untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The modifiers must match exactly, so Ctrl+Shift+Tab is not handled here.
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        // Neither text class derives from the other, hence the two casts. A read-only box gets no
        // tab, yet the key is still consumed below.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(watched); plain && !plain->isReadOnly())
            plain->insertPlainText(QStringLiteral("\t"));
        else if (auto *rich = qobject_cast<QTextEdit *>(watched); rich && !rich->isReadOnly())
            rich->insertPlainText(QStringLiteral("\t"));
        return true;
    }
};

enum LayoutKind { Grid, Grid80, VBox };

// One row of the group table. The table is indexed by the Group enum, so its rows must stay in the
// enum's order: a row out of place would give a group another one's title, key and layout.
struct GroupInfo
{
    // Only marked for translation here; groupTitle translates it at the time of the call, since
    // static data is set up before a translator can be installed.
    const char *title;
    // Name of the setting that holds the open state, without the "skineditor/" prefix. Changing it
    // loses the state users have saved.
    const char *key;
    LayoutKind layout;
    // The content is held at its layout's size hint and does not stretch with the panel.
    bool fixed;
};

// Panel order; keys as the settings have always held them ("modifierpropertiesopen" included).
const GroupInfo groupInfos[SkinProperties::GroupCount] = {
    { QT_TRANSLATE_NOOP("SkinProperties", "Skin Settings"), "canvaspropertiesopen", Grid, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Margins"), "marginspropertiesopen", Grid, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Variables"), "variablespropertiesopen", VBox, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "External Files"), "externalfilespropertiesopen", VBox, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Skin Notes"), "skinnotesopen", VBox, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Position"), "generalpositionpropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Appearance"), "generalappearancepropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Rectangle"), "rectanglepropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Scroll Area"), "scrollareapropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Text"), "textpropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Image"), "imagepropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Node Image"), "nodeimagepropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "SVG Image"), "svgpropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Lottie Animation"), "lottiepropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "PDF Document"), "pdfpropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "External Image"), "externalpropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Hotspot Template"), "hotspotpropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Node Marker"), "markerpropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Cloner"), "clonerpropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Timer"), "timerpropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Map"), "mappropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Video"), "videopropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Seekbar"), "seekbarpropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Code Element Custom Properties"), "codecustompropertiesopen", Grid80,
      false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Code Element"), "codepropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Accessibility"), "accessibilitypropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Advanced"), "advancedpropertiesopen", Grid80, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Sound"), "soundpropertiesopen", Grid80, true },
    { QT_TRANSLATE_NOOP("SkinProperties", "Actions"), "actionspropertiesopen", VBox, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Modifiers"), "modifierpropertiesopen", VBox, false },
    { QT_TRANSLATE_NOOP("SkinProperties", "Notes"), "notespropertiesopen", VBox, false },
};

// A header counts as shown when it is not hidden, whether or not the panel is on screen yet.
bool shown(const ZvCollapseHeader *header) { return !header->isHidden(); }

} // namespace

QString SkinProperties::groupTitle(Group group) { return tr(groupInfos[group].title); }

QString SkinProperties::groupSettingsKey(Group group)
{
    return QStringLiteral("skineditor/") + QLatin1String(groupInfos[group].key);
}

// Usable only for groups laid out as Grid or Grid80: the static_cast does not check, and a VBox
// row would give an invalid grid pointer. fieldGroups owns the object; the returned pointer is
// borrowed and stays valid when the vector grows, because only the unique_ptr moves.
template <typename FieldGroup> FieldGroup *SkinProperties::addFieldGroup(Group group)
{
    auto owned = std::make_unique<FieldGroup>(this, static_cast<QGridLayout *>(contentLayouts[group]));
    FieldGroup *fieldGroup = owned.get();
    fieldGroups.push_back(std::move(owned));
    return fieldGroup;
}

SkinProperties::SkinProperties(QSharedPointer<ZvSkinController> controller, QSharedPointer<SkinModel2> model,
                               ZvSkinEditorWindowBase *editorWindow, QAbstractScrollArea *scrollArea)
    : ZvPropsPanel(editorWindow)
    , controller(controller)
    , model(model)
    , editorWindow(editorWindow)
{
    lastPath = zvGeneralSetting(QStringLiteral("lastpath")).toString();
    QMargins sides = m_layout->contentsMargins();
    sides.setLeft(2);
    sides.setRight(2);
    m_layout->setContentsMargins(sides);

    // All contents and layouts are made before any group is filled, because the calls further down
    // look them up by group index.
    for (int g = 0; g < GroupCount; ++g) {
        const GroupInfo &info = groupInfos[g];
        QLayout *layout = nullptr;
        if (info.layout == VBox) {
            auto *box = new QVBoxLayout();
            if (g == GroupActions || g == GroupModifiers || g == GroupNotes)
                box->setContentsMargins(2, 2, 2, 2);
            else if (g == GroupSkinNotes)
                box->setContentsMargins(2, 2, 2, 2);
            else
                box->setContentsMargins(0, 0, 0, 0);
            layout = box;
        } else {
            auto *grid = new QGridLayout();
            if (info.layout == Grid80)
                grid->setColumnMinimumWidth(0, 80);
            // The second column takes the spare width here, and the fourth one in the cloner.
            if (g == GroupText)
                grid->setColumnStretch(1, 10);
            if (g == GroupCloner)
                grid->setColumnStretch(3, 10);
            layout = grid;
        }
        if (info.fixed)
            layout->setSizeConstraint(QLayout::SetFixedSize);
        auto *content = new QWidget();
        content->setLayout(layout);
        if (info.layout != VBox) {
            // Narrow sides: the fields fit the column's default width of 360 pixels.
            QMargins sides = layout->contentsMargins();
            sides.setLeft(3);
            sides.setRight(3);
            layout->setContentsMargins(sides);
        }
        contents[g] = content;
        contentLayouts[g] = layout;
    }

    for (int g = 0; g < GroupCount; ++g) {
        auto *header = new ZvCollapseHeader(groupTitle(Group(g)), contents[g]);
        headers[g] = header;
        // The sound header stays out of solo mode and of opening or closing all: it gets no
        // connections here and is not added to groupHeaders below.
        if (g != GroupSound) {
            connect(header, &ZvCollapseHeader::toggled, this, &ZvPropsPanel::slotPropertiesHeaderToggled);
            connect(header, &ZvCollapseHeader::toggleSoloMode, this, &SkinProperties::slotEmitToggleSoloMode);
            connect(header, &ZvCollapseHeader::toggleAllOpen, this, &SkinProperties::slotToggleAllOpen);
            // Keeps the headers in step: a solo change made anywhere in the panel reaches each
            // connected header through this signal.
            connect(this, &ZvPropsPanel::signalToggleSoloMode, header, &ZvCollapseHeader::setSoloMode);
        }
        m_layout->addWidget(header);
        m_layout->addWidget(contents[g]);
    }
    // Takes up the free height, so that the groups stay at the top when most are closed.
    m_layout->addStretch(1);

    // The create calls build the panel's own rows, and the field groups share grids with them, so
    // keep the order of these calls. The order of the groups on screen does not depend on it; that
    // comes from the table.
    createSkinProperties(scrollArea);
    settingsGroup = std::make_unique<SkinSettingsGroup>(this);
    createSoundProperties();
    soundGroup = std::make_unique<SoundGroup>(this);
    createPositionProperties();
    // This pointer is kept because the position group has operations of its own, the aspect lock
    // and the position reset, beyond showing and sending fields.
    positionGroup = addFieldGroup<PositionGroup>(GroupPosition);
    addFieldGroup<AppearanceGroup>(GroupAppearance);
    createMediaCodeProperties();
    addFieldGroup<ImageGroup>(GroupImage);
    addFieldGroup<SvgGroup>(GroupSvg);
    addFieldGroup<LottieGroup>(GroupLottie);
    addFieldGroup<CodeGroup>(GroupCode);
    createRectangleProperties();
    addFieldGroup<TextGroup>(GroupText);
    addFieldGroup<RectangleGroup>(GroupRectangle);
    addFieldGroup<PdfGroup>(GroupPdf);
    addFieldGroup<ExternalGroup>(GroupExternal);
    addFieldGroup<ScrollAreaGroup>(GroupScrollArea);
    addFieldGroup<ClonerGroup>(GroupCloner);
    addFieldGroup<TimerGroup>(GroupTimer);
    addFieldGroup<HotspotGroup>(GroupHotspot);
    addFieldGroup<MarkerGroup>(GroupMarker);
    addFieldGroup<VideoGroup>(GroupVideo);
    addFieldGroup<SeekbarGroup>(GroupSeekbar);
    addFieldGroup<AccessibilityGroup>(GroupAccessibility);
    addFieldGroup<AdvancedGroup>(GroupAdvanced);

    // Has to follow the building of the groups: an icon added to the list after this loop would
    // get neither the text nor the hidden start.
    for (ZvWarningIcon *icon : std::as_const(logicWarningIcons)) {
        icon->hide();
        icon->setWarningText(tr("This logic block contains invalid variables."), QString());
    }

    actionsTable = new ActionsTable(model, editorWindow);
    contentLayouts[GroupActions]->addWidget(actionsTable);
    connect(actionsTable, &ActionsTable::signalCreateAction, this, &SkinProperties::slotCreateAction);
    connect(actionsTable, &ActionsTable::signalModifyAction, this, &SkinProperties::slotModifyAction);
    connect(actionsTable, &ActionsTable::signalRearrangeAction, this, &SkinProperties::slotRearrangeAction);
    connect(actionsTable, &ActionsTable::signalDeleteAction, this, &SkinProperties::slotDeleteAction);
    modifiersTable = new ModifiersTable(model, editorWindow);
    contentLayouts[GroupModifiers]->addWidget(modifiersTable);
    connect(modifiersTable, &ModifiersTable::signalCreateModifier, this, &SkinProperties::slotCreateModifier);
    connect(modifiersTable, &ModifiersTable::signalModifyModifier, this, &SkinProperties::slotModifyModifier);
    connect(modifiersTable, &ModifiersTable::signalRearrangeModifier, this, &SkinProperties::slotRearrangeModifier);
    connect(modifiersTable, &ModifiersTable::signalDeleteModifier, this, &SkinProperties::slotDeleteModifier);
    // The casts give both tables their common base type, which the braced list needs to be looped
    // over.
    for (EditTable *table : { static_cast<EditTable *>(actionsTable), static_cast<EditTable *>(modifiersTable) }) {
        connect(table, &EditTable::signalCutCopy, this, &SkinProperties::slotCutCopy);
        connect(table, &EditTable::signalPaste, this, &SkinProperties::slotPaste);
        connect(table, &EditTable::signalDeleteActionsModifiers, this, &SkinProperties::slotDeleteActionsModifiers);
        connect(table, &EditTable::signalBeginUndoMacro, this, &SkinProperties::slotBeginUndoMacro);
        connect(table, &EditTable::signalEndUndoMacro, this, &SkinProperties::slotEndUndoMacro);
    }
    // Added by hand because the notes use a VBox layout, which addFieldGroup would wrongly cast to
    // a grid.
    fieldGroups.push_back(std::make_unique<NotesGroup>(this, contentLayouts[GroupNotes]));

    // Starting state: skin settings and margins are visible and open, everything else is hidden.
    // Position, sound, actions and modifiers keep the open state their header was created with;
    // the others are closed.
    for (int g = 0; g < GroupCount; ++g) {
        ZvCollapseHeader *header = headers[g];
        if (g == GroupSkinSettings || g == GroupMargins) {
            header->setVisible(true);
            header->setIsOpen(true, true);
        } else if (g == GroupVariables || g == GroupExternalFiles || g == GroupSkinNotes) {
            header->setVisible(false);
            header->setIsOpen(false, false);
        } else {
            header->setVisible(false);
            if (g != GroupPosition && g != GroupSound && g != GroupActions && g != GroupModifiers)
                header->setIsOpen(false, false);
        }
        if (g != GroupSound)
            groupHeaders.append(header);
    }
    // The base class walks these for solo mode and for opening one header.
    m_headers = groupHeaders;

    // Runs after the defaults so that remembered states replace them. Being open and being visible
    // are separate, so a group can be restored as open while its header is still hidden.
    readSettings();
    for (Group g : { GroupExternalFiles, GroupVariables, GroupSkinNotes })
        headers[g]->setVisible(true);

    // One filter object, owned by the panel, serves all the boxes. findChildren sees only the
    // boxes that exist now, so this has to stay after the groups and tables are built; a box
    // created later would need the same two calls.
    auto *tabs = new TabLeavesTextBoxes(this);
    for (QPlainTextEdit *box : findChildren<QPlainTextEdit *>()) {
        box->setTabChangesFocus(true);
        box->installEventFilter(tabs);
    }
    for (QTextEdit *box : findChildren<QTextEdit *>()) {
        box->setTabChangesFocus(true);
        box->installEventFilter(tabs);
    }
}

// The headers are child widgets and live until the QWidget base is destroyed, so their open states
// can still be read here.
SkinProperties::~SkinProperties()
{
    if (m_soundPlayer) {
        // Disconnected before stopping, so that signals sent by stop() do not reach a panel that
        // is being destroyed.
        disconnect(m_soundPlayer, nullptr, this, nullptr);
        m_soundPlayer->stop();
    }
    // Deleted only after the player has stopped; deleting null is harmless when no file was made.
    delete m_soundFile;
    writeSettings();
    // Our groups keep their state under our own keys, not under the base panel's.
    m_headers.clear();
}

// Without the remember setting the constructor's defaults stay. With it, each group is set, and
// one without a saved value is closed, even the skin settings that start open.
void SkinProperties::readSettings()
{
    QSettings settings;
    if (!settings.value(QStringLiteral("skineditor/rememberpropertiesopen"), false).toBool())
        return;
    for (int g = 0; g < GroupCount; ++g)
        headers[g]->setIsOpen(settings.value(groupSettingsKey(Group(g)), false).toBool(), false);
}

// Saves whether or not remembering is switched on, so turning it on later finds the states of the
// last panel closed.
void SkinProperties::writeSettings()
{
    QSettings settings;
    for (int g = 0; g < GroupCount; ++g)
        settings.setValue(groupSettingsKey(Group(g)), headers[g]->isOpen());
}

void SkinProperties::slotEmitToggleSoloMode(bool solo) { slotPropertiesHeaderSoloMode(solo); }

// Turning solo mode on keeps the first open group in panel order and closes the later ones: with
// the 2nd, 5th and 7th open, the 2nd stays. Turning it off only tells the headers and leaves the
// groups as they are.
void SkinProperties::setSoloMode(bool v)
{
    m_soloMode = v;
    emit signalToggleSoloMode(v);
    if (!v)
        return;
    bool keptOne = false;
    for (ZvCollapseHeader *header : std::as_const(groupHeaders)) {
        if (!header->isOpen())
            continue;
        if (keptOne)
            header->setIsOpen(false, true);
        keptOne = true;
    }
}

void SkinProperties::slotToggleAllOpen(bool open)
{
    // Opening everything contradicts solo mode, so that is ended first. Closing everything fits it
    // and leaves the mode on.
    if (open && m_soloMode) {
        emit signalToggleSoloMode(false);
        m_soloMode = false;
    }
    for (ZvCollapseHeader *header : std::as_const(groupHeaders)) {
        if (shown(header))
            header->setIsOpen(open, true);
    }
}

void SkinProperties::slotShowActions() { showActionsModifiers(true); }

void SkinProperties::slotShowModifiers() { showActionsModifiers(false); }

// Works as a toggle. The first call notes which shown groups are open, closes them and opens the
// target; a call while the target is the only open group brings the noted ones back. With
// Position, Text and Actions shown and the first two open, the list becomes 1, 2; the next call
// reopens those and closes Actions.
void SkinProperties::showActionsModifiers(bool actions)
{
    ZvCollapseHeader *target = headers[actions ? GroupActions : GroupModifiers];
    int openCount = 0;
    for (ZvCollapseHeader *header : std::as_const(groupHeaders)) {
        if (shown(header) && header->isOpen())
            ++openCount;
    }
    // If nothing was noted before, the list is empty and this branch closes the target as well.
    if (openCount == 1 && target->isOpen()) {
        int k = 0;
        for (ZvCollapseHeader *header : std::as_const(groupHeaders)) {
            if (!shown(header))
                continue;
            // Counts from 1 over the shown headers only, and must count the same way as the loop
            // below that fills the list.
            ++k;
            header->setIsOpen(openGroupsBeforeFocus.contains(k), true);
        }
        return;
    }
    openGroupsBeforeFocus.clear();
    int k = 0;
    for (ZvCollapseHeader *header : std::as_const(groupHeaders)) {
        if (!shown(header))
            continue;
        ++k;
        // Noted before the header is closed, since closing loses the state. The target itself may
        // be among the noted ones.
        if (header->isOpen())
            openGroupsBeforeFocus.append(k);
        header->setIsOpen(false, true);
    }
    target->setIsOpen(true, true);
}

// Moves the single open group one place on or back among the shown headers, wrapping at the ends.
// If several are open, the call only closes all but the first, and the next call makes the step.
void SkinProperties::slotShowPrevNextPane(bool next)
{
    QList<ZvCollapseHeader *> visible;
    // Position of the first open group, counted from 1; 0 means that none is open.
    int first = 0;
    bool closedOne = false;
    for (ZvCollapseHeader *header : std::as_const(groupHeaders)) {
        if (!shown(header))
            continue;
        visible.append(header);
        if (!header->isOpen())
            continue;
        if (first == 0) {
            first = int(visible.size());
        } else {
            header->setIsOpen(false, true);
            closedOne = true;
        }
    }
    if (closedOne || visible.isEmpty())
        return;
    const int total = int(visible.size());
    int open = -1; // 0-based
    if (next) {
        // Counted from 1, first is already the 0-based index of the following group: with four
        // groups and the 2nd open, index 2 opens the 3rd. From the 4th it wraps to index 0, and
        // with none open it also gives 0, the first group.
        open = first == total ? 0 : first;
    } else {
        // Going back needs an open group to start from, unlike going on.
        if (first == 0)
            return;
        // One less for the 0-based index and one less for the step: from the 3rd group, index 1
        // opens the 2nd. The 1st wraps to the last.
        open = first == 1 ? total - 1 : first - 2;
    }
    // Sets each shown header, so the group left behind closes in the same pass.
    for (int i = 0; i < total; ++i)
        visible.at(i)->setIsOpen(i == open, true);
}
