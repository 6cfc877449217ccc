// The sound and rectangle groups, built once with every field wired to the panel's change
// handling, and the builders' helpers the groups share.

#include "config/zvelementvocabulary.h"
#include "media/video/zvvideofile.h"
#include "skin/model/skinmodel2.h"
#include "skineditor/editors/logic/splitvalueswidget.h"
#include "skineditor/properties/skinproperties.h"
#include "skineditor/variables/keycodelineedit.h"
#include "skineditor/variables/resetlabel.h"
#include "skineditor/variables/skinpropstextedit.h"
#include "skineditor/variables/urldroplineedit.h"
#include "skineditor/windowbase/zvskineditorwindowbase.h"
#include "widgets/placeholdersmenu.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvdoublespinbox.h"
#include "widgets/zvenablespinbox.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvmarkdownhtmllineedit.h"
#include "widgets/zvvideoidedit.h"
#include "widgets/zvwarningicon.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStringListModel>
#include <QToolButton>

using namespace SkinPropertyCodes;

// Puts the widgets in a row in the given order. With stretch set, the spare width collects behind
// the last widget and the fields stay at the left. The caller has to add the returned layout to
// another one, which then owns it.
QHBoxLayout *SkinProperties::fieldRow(std::initializer_list<QWidget *> widgets, bool stretch)
{
    auto *box = new QHBoxLayout();
    for (QWidget *w : widgets)
        box->addWidget(w);
    if (stretch)
        box->addStretch(1);
    return box;
}

namespace {

// The preview player on Qt Multimedia; without an audio device the play fails quietly.
class MediaSoundPlayer : public SkinSoundPlayer
{
public:
    explicit MediaSoundPlayer(QObject *parent)
        : SkinSoundPlayer(parent)
    {
        player.setAudioOutput(&output);
        // Each change of the playback state is passed on as playingChanged, including the one at
        // the natural end of a sound. Listeners can ask isPlaying() for the new state.
        connect(&player, &QMediaPlayer::playbackStateChanged, this, &SkinSoundPlayer::playingChanged);
    }
    void play(const QString &file) override
    {
        // The path must go through fromLocalFile. Parsed as a plain URL, a Windows path such as
        // C:/a.mp3 would be read as having the scheme "c".
        player.setSource(QUrl::fromLocalFile(file));
        player.play();
    }
    void stop() override
    {
        player.stop();
        // Clearing the source after the stop lets the player drop the file, so a finished preview
        // doesn't hold on to it.
        player.setSource(QUrl());
    }
    // A paused player counts as not playing.
    bool isPlaying() const override { return player.playbackState() == QMediaPlayer::PlayingState; }

private:
    // Declared before the player and so destroyed after it, because the player keeps a pointer to
    // this output.
    QAudioOutput output;
    QMediaPlayer player;
};

} // namespace

// Returns the base type so that the Qt Multimedia class stays private to this source file. The
// parent owns the result, and setSoundPlayer moves that ownership to the panel.
SkinSoundPlayer *newMediaSoundPlayer(QObject *parent) { return new MediaSoundPlayer(parent); }

QPushButton *SkinProperties::fieldButton(const QIcon &icon, const QString &text)
{
    auto *button = new QPushButton(icon, text);
    // Keeps Enter in one of the panel's fields from pressing the button when the panel sits in a
    // dialog.
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

// The number of each pair is stored as item data, so callers should find entries by data and not
// by position in the list.
QComboBox *SkinProperties::fieldCombo(const QList<QPair<QString, int>> &items)
{
    auto *box = new QComboBox();
    for (const auto &item : items)
        box->addItem(item.first, item.second);
    return box;
}

// Adds the field, its browse button and, if warning is given, a hidden icon to box in that order.
// They get their parent from box, so box must end up in a widget's layout. The warning icon is
// only created here; checking whether the file exists is left to the code that receives it.
ZvFileLabelEdit *SkinProperties::fileField(const QString &caption, const QString &filter, ZvWarningIcon **warning,
                                           QLayout *box)
{
    auto *field = new ZvFileLabelEdit(QString(), nullptr);
    field->dialogCaption = caption;
    field->filter = filter;
    field->openExisting = true;
    field->clearable = true;
    field->editable = true;
    // An icon button in place of the field's own: the field never parents that one.
    delete field->browseButton;
    // The new button goes into the field's own pointer, which dangles after the delete, so nothing
    // may use the field between these two statements.
    field->browseButton = new QPushButton(QIcon(QStringLiteral(":/images/fileopen.png")), QString());
    box->addWidget(field);
    box->addWidget(field->browseButton);
    // Connections of the deleted button went with it, so the new one has to be connected to the
    // file dialog again.
    connect(field->browseButton, &QPushButton::clicked, field, &ZvFileLabelEdit::openFileDialog);
    if (warning) {
        *warning = new ZvWarningIcon(tr("This file does not exist!"), QString());
        (*warning)->hide();
        box->addWidget(*warning);
    }
    connect(field, &ZvFileLabelEdit::editingFinished, this, &SkinProperties::slotPropertyModified);
    connect(field, &ZvFileLabelEdit::fileDropped, this, &SkinProperties::slotPropertyModified);
    // Slots run in the order they were connected, so slotPropertyModified has handled the change
    // before the window is raised. A dropped file doesn't raise the window by itself.
    connect(field, &ZvFileLabelEdit::editingFinished, this, [this]() {
        if (editorWindow)
            editorWindow->raise();
    });
    return field;
}

void SkinProperties::createSoundProperties()
{
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupSound]);
    grid->addWidget(new QLabel(tr("ID:")), 0, 0);
    soundIdEdit = new QLineEdit();
    // A column span of -1 stretches the row to the last column of the grid.
    grid->addLayout(fieldRow({ soundIdEdit }), 0, 1, 1, -1);

    grid->addWidget(new QLabel(tr("Level:")), 1, 0);
    soundLevelSpin = new ZvDoubleSpinBox();
    soundLevelSpin->setRange(0, 1);
    // The arrows move in steps of 0.1, but three decimals let finer levels such as 0.125 be typed.
    soundLevelSpin->setDecimals(3);
    soundLevelSpin->setSingleStep(0.1);
    grid->addLayout(fieldRow({ soundLevelSpin }), 1, 1, 1, -1);

    // The player on Qt Multimedia is made at the first preview: most panels never play a sound.

    grid->addWidget(new QLabel(tr("Loop:")), 2, 0);
    soundLoopSpin = new QSpinBox();
    // 0 and -1 are special codes and not counts, as the info text says, so the lower bound must
    // stay at -1. A new spin box starts at 0, which is the endless setting.
    soundLoopSpin->setRange(-1, 1000);
    grid->addLayout(
        fieldRow({ soundLoopSpin, new ZvInfoIcon(tr("Use 0 for endless and -1 to avoid automatic start.")) }), 2, 1, 1,
        -1);

    grid->addWidget(new QLabel(tr("Preview:")), 3, 0);
    soundPlayButton = fieldButton(QIcon(QStringLiteral(":/images/media_play.png")), QString());
    grid->addWidget(soundPlayButton, 3, 1);
    connect(soundPlayButton, &QPushButton::clicked, this, &SkinProperties::slotPlayStopSkinSound);
}

// Takes ownership of the player and retires the previous one; null just removes it. Don't pass the
// player that is already set, because it would be scheduled for deletion and then stored again.
void SkinProperties::setSoundPlayer(SkinSoundPlayer *player)
{
    if (m_soundPlayer) {
        // Disconnecting comes before the stop, so that the state change caused by stopping the old
        // player doesn't reach slotSoundStateChanged. deleteLater allows a swap even while that
        // player is still delivering a signal.
        disconnect(m_soundPlayer, nullptr, this, nullptr);
        m_soundPlayer->stop();
        m_soundPlayer->deleteLater();
    }
    m_soundPlayer = player;
    if (!player)
        return;
    player->setParent(this);
    connect(player, &SkinSoundPlayer::playingChanged, this, &SkinProperties::slotSoundStateChanged);
}

// Each block builds its widgets and then gathers them in a list, so the whole row can be handled
// at once. captionBox must run before its list is filled: it creates the logic button and
// registers the warning icon that logicWarningIcons.value() looks up, and an earlier lookup would
// give null.
void SkinProperties::createRectangleProperties()
{
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupRectangle]);
    backgroundLabel = new QLabel(tr("Background:"));
    backgroundEnabledLabel = new QLabel(tr("Enabled:"));
    grid->addWidget(backgroundLabel, 0, 0);
    grid->addWidget(backgroundEnabledLabel, 0, 1);
    backgroundCheck = new QCheckBox();
    grid->addWidget(backgroundCheck, 0, 2);
    connect(backgroundCheck, &QCheckBox::stateChanged, this, &SkinProperties::slotBackgroundEnabled);

    QPushButton *logic = nullptr;
    backgroundColorLabel = new QLabel(tr("Color:"));
    grid->addLayout(captionBox(backgroundColorLabel, LogicPropertyBackgroundColor, &logic), 1, 1, Qt::AlignTop);
    backgroundColorButton = new ZvColorButton();
    backgroundColorButton->setUseAlpha(true);
    grid->addWidget(backgroundColorButton, 1, 2);
    backgroundRow = { backgroundLabel,
                      backgroundEnabledLabel,
                      backgroundCheck,
                      backgroundColorLabel,
                      backgroundColorButton,
                      logic,
                      logicWarningIcons.value(LogicPropertyBackgroundColor) };

    // A maximum of 0 means that no range is set. The colour split uses this, since a numeric range
    // has no meaning there.
    const auto split = [](SplitValuesWidget::ValueType type, SplitValuesWidget::SplitType kind, int maximum) {
        auto *widget = new SplitValuesWidget(type, kind);
        if (maximum > 0)
            widget->setRange(0, maximum);
        return widget;
    };

    borderLabel = new QLabel(tr("Border:"));
    grid->addWidget(borderLabel, 2, 0);
    borderWidthLabel = new ResetLabel(tr("Width:"));
    grid->addWidget(borderWidthLabel, 2, 1);
    borderWidthSplit = split(SplitValuesWidget::IntegerValue, SplitValuesWidget::SideSplit, 20);
    grid->addWidget(borderWidthSplit, 2, 2, 1, 2);
    // The code passed to splitReset tells it which of the split values to reset, so the border
    // labels can share one method.
    connect(borderWidthLabel, &ResetLabel::doubleClicked, this, [this]() { splitReset(ElementSplitBorderWidth); });

    QPushButton *radiusLogic = nullptr;
    borderRadiusLabel = new ResetLabel(tr("Radius:"));
    // Aligned to the top so that the caption stays level with the first line when the split widget
    // is taller than one row.
    grid->addLayout(captionBox(borderRadiusLabel, LogicPropertyBorderRadius, &radiusLogic), 3, 1, Qt::AlignTop);
    borderRadiusSplit = split(SplitValuesWidget::IntegerValue, SplitValuesWidget::CornerSplit, 999);
    grid->addWidget(borderRadiusSplit, 3, 2, 1, 2);
    connect(borderRadiusLabel, &ResetLabel::doubleClicked, this, [this]() { splitReset(ElementSplitBorderRadius); });
    // The radius has its own list although it sits between the border width in row 2 and the
    // border colour in row 4. It can therefore stay visible while those are hidden, for instance
    // for a background with round corners.
    borderRadiusRow = { borderRadiusLabel, radiusLogic, logicWarningIcons.value(LogicPropertyBorderRadius),
                        borderRadiusSplit };

    QPushButton *colorLogic = nullptr;
    borderColorLabel = new ResetLabel(tr("Color:"));
    grid->addLayout(captionBox(borderColorLabel, LogicPropertyBorderColor, &colorLogic), 4, 1, Qt::AlignTop);
    borderColorSplit = split(SplitValuesWidget::ColorValue, SplitValuesWidget::SideSplit, 0);
    grid->addWidget(borderColorSplit, 4, 2, 1, 2);
    connect(borderColorLabel, &ResetLabel::doubleClicked, this, [this]() { splitReset(ElementSplitBorderColor); });
    // Covers grid rows 2 and 4 and leaves out the radius in row 3.
    borderRows = { borderLabel,
                   borderWidthLabel,
                   borderWidthSplit,
                   borderColorLabel,
                   borderColorSplit,
                   colorLogic,
                   logicWarningIcons.value(LogicPropertyBorderColor) };

    QPushButton *imageLogic = nullptr;
    imageBorderLabel = new QLabel(tr("Image Border:"));
    grid->addWidget(imageBorderLabel, 5, 0);
    // A plain label, so unlike the border captions above it offers no reset by double-click.
    imageBorderRadiusLabel = new QLabel(tr("Radius:"));
    grid->addLayout(captionBox(imageBorderRadiusLabel, LogicPropertyImageBorderRadius, &imageLogic), 5, 1);
    imageBorderRadiusSplit = split(SplitValuesWidget::IntegerValue, SplitValuesWidget::CornerSplit, 999);
    grid->addWidget(imageBorderRadiusSplit, 5, 2, 1, 2);
    imageBorderRow = { imageBorderLabel, imageBorderRadiusLabel, imageLogic,
                       logicWarningIcons.value(LogicPropertyImageBorderRadius), imageBorderRadiusSplit };
}
