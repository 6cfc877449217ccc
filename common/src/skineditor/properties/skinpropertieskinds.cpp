// The groups of the element kinds, the sound, accessibility and advanced settings: built once,
// every field wired to the panel's change handling.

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
        connect(&player, &QMediaPlayer::playbackStateChanged, this, &SkinSoundPlayer::playingChanged);
    }
    void play(const QString &file) override
    {
        player.setSource(QUrl::fromLocalFile(file));
        player.play();
    }
    void stop() override
    {
        player.stop();
        player.setSource(QUrl());
    }
    bool isPlaying() const override { return player.playbackState() == QMediaPlayer::PlayingState; }

private:
    QAudioOutput output;
    QMediaPlayer player;
};

} // namespace

SkinSoundPlayer *newMediaSoundPlayer(QObject *parent) { return new MediaSoundPlayer(parent); }

QPushButton *SkinProperties::fieldButton(const QIcon &icon, const QString &text)
{
    auto *button = new QPushButton(icon, text);
    button->setDefault(false);
    button->setAutoDefault(false);
    return button;
}

QComboBox *SkinProperties::fieldCombo(const QList<QPair<QString, int>> &items)
{
    auto *box = new QComboBox();
    for (const auto &item : items)
        box->addItem(item.first, item.second);
    return box;
}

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
    field->browseButton = new QPushButton(QIcon(QStringLiteral(":/images/fileopen.png")), QString());
    box->addWidget(field);
    box->addWidget(field->browseButton);
    connect(field->browseButton, &QPushButton::clicked, field, &ZvFileLabelEdit::openFileDialog);
    if (warning) {
        *warning = new ZvWarningIcon(tr("This file does not exist!"), QString());
        (*warning)->hide();
        box->addWidget(*warning);
    }
    connect(field, &ZvFileLabelEdit::editingFinished, this, &SkinProperties::slotPropertyModified);
    connect(field, &ZvFileLabelEdit::fileDropped, this, &SkinProperties::slotPropertyModified);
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
    grid->addLayout(fieldRow({ soundIdEdit }), 0, 1, 1, -1);
    connect(soundIdEdit, &QLineEdit::textEdited, this, &SkinProperties::slotPropertyModified);

    grid->addWidget(new QLabel(tr("Level:")), 1, 0);
    soundLevelSpin = new ZvDoubleSpinBox();
    soundLevelSpin->setRange(0, 1);
    soundLevelSpin->setDecimals(3);
    soundLevelSpin->setSingleStep(0.1);
    grid->addLayout(fieldRow({ soundLevelSpin }), 1, 1, 1, -1);
    connect(soundLevelSpin, &QDoubleSpinBox::valueChanged, this, &SkinProperties::slotPropertyModified);

    // The player on Qt Multimedia is made at the first preview: most panels never play a sound.

    grid->addWidget(new QLabel(tr("Loop:")), 2, 0);
    soundLoopSpin = new QSpinBox();
    soundLoopSpin->setRange(-1, 1000);
    grid->addLayout(
        fieldRow({ soundLoopSpin, new ZvInfoIcon(tr("Use 0 for endless and -1 to avoid automatic start.")) }), 2, 1, 1,
        -1);
    connect(soundLoopSpin, &QSpinBox::valueChanged, this, &SkinProperties::slotPropertyModified);

    grid->addWidget(new QLabel(tr("Preview:")), 3, 0);
    soundPlayButton = fieldButton(QIcon(QStringLiteral(":/images/media_play.png")), QString());
    grid->addWidget(soundPlayButton, 3, 1);
    connect(soundPlayButton, &QPushButton::clicked, this, &SkinProperties::slotPlayStopSkinSound);
}

void SkinProperties::setSoundPlayer(SkinSoundPlayer *player)
{
    if (m_soundPlayer) {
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

void SkinProperties::createRectangleProperties()
{
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupRectangle]);
    backgroundLabel = new QLabel(tr("Background:"));
    backgroundEnabledLabel = new QLabel(tr("Enabled:"));
    grid->addWidget(backgroundLabel, 0, 0);
    grid->addWidget(backgroundEnabledLabel, 0, 1);
    backgroundCheck = new QCheckBox();
    grid->addWidget(backgroundCheck, 0, 2);
    connect(backgroundCheck, &QCheckBox::stateChanged, this, &SkinProperties::slotPropertyModified);
    connect(backgroundCheck, &QCheckBox::stateChanged, this, &SkinProperties::slotBackgroundEnabled);

    QPushButton *logic = nullptr;
    backgroundColorLabel = new QLabel(tr("Color:"));
    grid->addLayout(captionBox(backgroundColorLabel, LogicPropertyBackgroundColor, &logic), 1, 1, Qt::AlignTop);
    backgroundColorButton = new ZvColorButton();
    backgroundColorButton->setUseAlpha(true);
    grid->addWidget(backgroundColorButton, 1, 2);
    connect(backgroundColorButton, &ZvColorButton::signalColorChanged, this, &SkinProperties::slotPropertyModified);
    backgroundRow = { backgroundLabel,
                      backgroundEnabledLabel,
                      backgroundCheck,
                      backgroundColorLabel,
                      backgroundColorButton,
                      logic,
                      logicWarningIcons.value(LogicPropertyBackgroundColor) };

    const auto split = [this](SplitValuesWidget::ValueType type, SplitValuesWidget::SplitType kind, int maximum) {
        auto *widget = new SplitValuesWidget(type, kind);
        if (maximum > 0)
            widget->setRange(0, maximum);
        connect(widget, &SplitValuesWidget::valueModeChanged, this, &SkinProperties::slotPropertyModified);
        connect(widget, &SplitValuesWidget::singleValueChanged, this, &SkinProperties::slotPropertyModified);
        connect(widget, &SplitValuesWidget::splitValueChanged, this, &SkinProperties::slotPropertyModified);
        return widget;
    };

    borderLabel = new QLabel(tr("Border:"));
    grid->addWidget(borderLabel, 2, 0);
    borderWidthLabel = new ResetLabel(tr("Width:"));
    grid->addWidget(borderWidthLabel, 2, 1);
    borderWidthSplit = split(SplitValuesWidget::IntegerValue, SplitValuesWidget::SideSplit, 20);
    grid->addWidget(borderWidthSplit, 2, 2, 1, 2);
    connect(borderWidthLabel, &ResetLabel::doubleClicked, this, [this]() { splitReset(ElementSplitBorderWidth); });

    QPushButton *radiusLogic = nullptr;
    borderRadiusLabel = new ResetLabel(tr("Radius:"));
    grid->addLayout(captionBox(borderRadiusLabel, LogicPropertyBorderRadius, &radiusLogic), 3, 1, Qt::AlignTop);
    borderRadiusSplit = split(SplitValuesWidget::IntegerValue, SplitValuesWidget::CornerSplit, 999);
    grid->addWidget(borderRadiusSplit, 3, 2, 1, 2);
    connect(borderRadiusLabel, &ResetLabel::doubleClicked, this, [this]() { splitReset(ElementSplitBorderRadius); });
    borderRadiusRow = { borderRadiusLabel, radiusLogic, logicWarningIcons.value(LogicPropertyBorderRadius),
                        borderRadiusSplit };

    QPushButton *colorLogic = nullptr;
    borderColorLabel = new ResetLabel(tr("Color:"));
    grid->addLayout(captionBox(borderColorLabel, LogicPropertyBorderColor, &colorLogic), 4, 1, Qt::AlignTop);
    borderColorSplit = split(SplitValuesWidget::ColorValue, SplitValuesWidget::SideSplit, 0);
    grid->addWidget(borderColorSplit, 4, 2, 1, 2);
    connect(borderColorLabel, &ResetLabel::doubleClicked, this, [this]() { splitReset(ElementSplitBorderColor); });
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
    imageBorderRadiusLabel = new QLabel(tr("Radius:"));
    grid->addLayout(captionBox(imageBorderRadiusLabel, LogicPropertyImageBorderRadius, &imageLogic), 5, 1);
    imageBorderRadiusSplit = split(SplitValuesWidget::IntegerValue, SplitValuesWidget::CornerSplit, 999);
    grid->addWidget(imageBorderRadiusSplit, 5, 2, 1, 2);
    imageBorderRow = { imageBorderLabel, imageBorderRadiusLabel, imageLogic,
                       logicWarningIcons.value(LogicPropertyImageBorderRadius), imageBorderRadiusSplit };
}

void SkinProperties::createTextProperties()
{
    auto *grid = static_cast<QGridLayout *>(contentLayouts[GroupText]);
    grid->addLayout(captionBox(new QLabel(tr("Text:")), LogicPropertyText, nullptr), 0, 0, Qt::AlignTop);
    textEdit = new ZvMarkdownHtmlLineEdit(tr("Text"), false, QString(), true);
    textEdit->addPlaceholdersMenuButton(model.toStrongRef());
    textEdit->setMinimumWidth(100);
    grid->addWidget(textEdit, 0, 1, 1, 3);
    connect(textEdit, &ZvMarkdownHtmlLineEdit::textChanged, this, &SkinProperties::slotPropertyModified);

    placeholderButton = new QToolButton();
    placeholderButton->setIcon(QIcon(QStringLiteral(":/images/placeholder.png")));
    placeholderButton->setToolTip(tr("Insert Placeholder"));
    placeholderButton->setPopupMode(QToolButton::InstantPopup);
    placeholdersMenu = new PlaceholdersMenu(model.toStrongRef(), placeholderButton);
    placeholderButton->setMenu(placeholdersMenu);
    connect(placeholdersMenu, &QMenu::aboutToShow, placeholdersMenu, &PlaceholdersMenu::initVariablesPlaceholders);
    connect(placeholdersMenu, &PlaceholdersMenu::insertPlaceholder, this, &SkinProperties::slotInsertPlaceholder);
    grid->addLayout(fieldRow({ placeholderButton }), 1, 1, 1, 3);

    grid->addLayout(captionBox(new QLabel(tr("Color:")), LogicPropertyTextColor, nullptr), 2, 0, Qt::AlignTop);
    textColorButton = new ZvColorButton();
    grid->addWidget(textColorButton, 2, 1, 1, 2);
    connect(textColorButton, &ZvColorButton::signalColorChanged, this, &SkinProperties::slotPropertyModified);

    grid->addWidget(new QLabel(tr("Font:")), 3, 0);
    defaultFontCheck = new QCheckBox(tr("Default"));
    grid->addWidget(defaultFontCheck, 3, 1, 1, 2);
    connect(defaultFontCheck, &QCheckBox::stateChanged, this, &SkinProperties::slotDefaultFontChanged);
    connect(defaultFontCheck, &QCheckBox::stateChanged, this, &SkinProperties::slotPropertyModified);

    fontSizeLabel = new QLabel(tr("Size:"));
    fontSizeLabel->setEnabled(false);
    grid->addWidget(fontSizeLabel, 4, 1);
    fontSizeSpin = new QSpinBox();
    fontSizeSpin->setEnabled(false);
    fontSizeSpin->setSuffix(QStringLiteral("px"));
    fontSizeSpin->setRange(5, 500);
    grid->addLayout(fieldRow({ fontSizeSpin }), 4, 2, 1, 2);
    connect(fontSizeSpin, &QSpinBox::valueChanged, this, &SkinProperties::slotPropertyModified);

    fontWeightLabel = new QLabel(tr("Weight:"));
    fontWeightLabel->setEnabled(false);
    grid->addWidget(fontWeightLabel, 5, 1);
    fontWeightCombo = new QComboBox();
    fontWeightCombo->setEnabled(false);
    // The keywords themselves: they are CSS values, not words to translate.
    for (auto it = elementTextWeightMap.cbegin(); it != elementTextWeightMap.cend(); ++it)
        fontWeightCombo->addItem(it.value(), int(it.key()));
    grid->addLayout(fieldRow({ fontWeightCombo }), 5, 2, 1, 2);
    connect(fontWeightCombo, &QComboBox::currentIndexChanged, this, &SkinProperties::slotPropertyModified);

    grid->addWidget(new QLabel(tr("Align:")), 6, 0);
    grid->addWidget(new QLabel(tr("Horizontal:")), 6, 1);
    textAlignCombo = fieldCombo({ { tr("Left"), 0 }, { tr("Center"), 1 }, { tr("Right"), 2 }, { tr("Justify"), 3 } });
    grid->addWidget(textAlignCombo, 6, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(tr("Vertical:")), 7, 1);
    textAlignVertCombo = fieldCombo({ { tr("Top"), 0 }, { tr("Center"), 1 }, { tr("Bottom"), 2 } });
    grid->addWidget(textAlignVertCombo, 7, 2, Qt::AlignLeft);
    for (QComboBox *box : { textAlignCombo, textAlignVertCombo })
        connect(box, &QComboBox::currentIndexChanged, this, &SkinProperties::slotPropertyModified);

    grid->addWidget(new QLabel(tr("Formatting:")), 8, 0);
    wordWrapCheck = new QCheckBox(tr("Word wrap"));
    autoSizeCheck = new QCheckBox(tr("Auto size"));
    scrollBarCheck = new QCheckBox(tr("Scroll bar"));
    elideCheck = new QCheckBox(tr("Enable trailing ellipses"));
    int r = 8;
    for (QCheckBox *box : { wordWrapCheck, autoSizeCheck, scrollBarCheck, elideCheck }) {
        grid->addWidget(box, r++, 1, 1, 2);
        connect(box, &QCheckBox::stateChanged, this, &SkinProperties::slotPropertyModified);
    }

    paddingLabel = new ResetLabel(tr("Padding:"));
    grid->addWidget(paddingLabel, 12, 0);
    paddingSplit = new SplitValuesWidget(SplitValuesWidget::IntegerValue, SplitValuesWidget::SideSplit);
    paddingSplit->setRange(0, 999);
    grid->addWidget(paddingSplit, 12, 1, 1, 2);
    connect(paddingSplit, &SplitValuesWidget::valueModeChanged, this, &SkinProperties::slotPropertyModified);
    connect(paddingSplit, &SplitValuesWidget::singleValueChanged, this, &SkinProperties::slotPropertyModified);
    connect(paddingSplit, &SplitValuesWidget::splitValueChanged, this, &SkinProperties::slotPropertyModified);
    connect(paddingLabel, &ResetLabel::doubleClicked, this, [this]() { splitReset(ElementSplitPadding); });
    grid->setColumnStretch(2, 100);
}
