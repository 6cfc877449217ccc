#include "properties/capturepropertieswidget.h"

#include "project/model/zvobjectproject.h"
#include "project/model/zvsequencepattern.h"
#include "properties/sequencepreview.h"
#include "properties/sequencepreviewrunner.h"
#include "widgets/zvfilelineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

QComboBox *comboWithData(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items.at(i), i);
    return combo;
}

QDoubleSpinBox *delaySpin(QWidget *parent)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setRange(0, 1000);
    spin->setDecimals(1);
    spin->setSuffix(QStringLiteral(" s"));
    return spin;
}

} // namespace

CapturePropertiesWidget::CapturePropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : ZvObjectWidget(controller, parent)
{
    auto *layout = new QVBoxLayout(this);

    auto *triggerBox = new QGroupBox(tr("Trigger"), this);
    auto *triggerGrid = new QGridLayout(triggerBox);
    triggerGrid->setColumnStretch(1, 1);
    m_trigger = comboWithData(this, { tr("USB/PTP"), tr("Turntable"), tr("Manual") });
    m_trigger->setObjectName(QStringLiteral("trigger"));
    m_preDelay = delaySpin(this);
    m_preDelay->setObjectName(QStringLiteral("preTriggerDelay"));
    m_postDelay = delaySpin(this);
    m_postDelay->setObjectName(QStringLiteral("postTriggerDelay"));
    triggerGrid->addWidget(new QLabel(tr("Trigger:"), this), 0, 0);
    triggerGrid->addWidget(m_trigger, 0, 1);
    triggerGrid->addWidget(new QLabel(tr("Delay before Trigger:"), this), 1, 0);
    triggerGrid->addWidget(m_preDelay, 1, 1);
    triggerGrid->addWidget(new QLabel(tr("Delay after Trigger:"), this), 2, 0);
    triggerGrid->addWidget(m_postDelay, 2, 1);
    // How long a shot's picture may take before the run ends; not for shots the user fires.
    m_pictureTimeout = delaySpin(this);
    m_pictureTimeout->setObjectName(QStringLiteral("pictureTimeout"));
    m_pictureTimeout->setRange(1, 3600);
    m_pictureTimeout->setDecimals(0);
    triggerGrid->addWidget(new QLabel(tr("Picture Timeout:"), this), 3, 0);
    triggerGrid->addWidget(m_pictureTimeout, 3, 1);
    layout->addWidget(triggerBox);

    auto *sourceBox = new QGroupBox(tr("Image Source"), this);
    auto *grid = new QGridLayout(sourceBox);
    m_source = comboWithData(this, { tr("USB/PTP"), tr("Watched Folder"), tr("Manual") });
    m_source->setObjectName(QStringLiteral("imageSource"));
    grid->addWidget(new QLabel(tr("Image Source:"), this), 0, 0);
    grid->addWidget(m_source, 0, 1);

    m_folderLabel = new QLabel(tr("Watched Folder:"), this);
    m_folder = new ZvFileLineEdit;
    m_folder->setParent(this);
    m_folder->setObjectName(QStringLiteral("watchedFolder"));
    m_folder->folderMode = true;
    m_folder->absolutePaths = true;
    m_folder->dialogCaption = tr("Watched Folder for input images");
    m_folder->browseButton = new QPushButton(tr("Open..."), this);
    m_folder->browseButton->setObjectName(QStringLiteral("watchedFolderBrowse"));
    connect(m_folder->browseButton, &QPushButton::clicked, m_folder, &ZvFileLineEdit::openFileDialog);
    grid->addWidget(m_folderLabel, 1, 0);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(m_folder->browseButton, 1, 2);

    m_modeLabel = new QLabel(tr("Mode:"), this);
    m_mode = comboWithData(this, { tr("Link"), tr("Copy"), tr("Move") });
    m_mode->setObjectName(QStringLiteral("folderMode"));
    grid->addWidget(m_modeLabel, 2, 0);
    grid->addWidget(m_mode, 2, 1);

    m_ramLabel = new QLabel(tr("Storage:"), this);
    m_shootToRam = new QCheckBox(tr("Shoot to RAM"), this);
    m_shootToRam->setObjectName(QStringLiteral("shootToRam"));
    grid->addWidget(m_ramLabel, 3, 0);
    grid->addWidget(m_shootToRam, 3, 1);

    m_interleavedLabel = new QLabel(tr("Download:"), this);
    m_interleaved = new QCheckBox(tr("Interleaved"), this);
    m_interleaved->setObjectName(QStringLiteral("interleaved"));
    grid->addWidget(m_interleavedLabel, 4, 0);
    grid->addWidget(m_interleaved, 4, 1);

    m_renameLabel = new QLabel(tr("Rename Image Files:"), this);
    m_rename = new QCheckBox(this);
    m_rename->setObjectName(QStringLiteral("rename"));
    grid->addWidget(m_renameLabel, 5, 0);
    grid->addWidget(m_rename, 5, 1);

    m_patternLabel = new QLabel(tr("Pattern:"), this);
    m_pattern = new QLineEdit(this);
    m_pattern->setObjectName(QStringLiteral("pattern"));
    m_pattern->setText(defaultPattern());
    grid->addWidget(m_patternLabel, 6, 0);
    grid->addWidget(m_pattern, 6, 1);

    m_examples = new QLabel(QStringLiteral("-"), this);
    m_examples->setObjectName(QStringLiteral("examples"));
    m_examples->setTextFormat(Qt::RichText);
    m_examples->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(m_examples, 7, 1, 1, 2);
    enablePattern(false);

    layout->addWidget(sourceBox);
    layout->addStretch();

    const auto edited = [this] { slotPropertyEdited(); };
    connect(m_trigger, qOverload<int>(&QComboBox::currentIndexChanged), this, edited);
    connect(m_preDelay, qOverload<double>(&QDoubleSpinBox::valueChanged), this, edited);
    connect(m_postDelay, qOverload<double>(&QDoubleSpinBox::valueChanged), this, edited);
    connect(m_pictureTimeout, qOverload<double>(&QDoubleSpinBox::valueChanged), this, edited);
    connect(m_folder, &QLineEdit::textChanged, this, edited);
    connect(m_mode, qOverload<int>(&QComboBox::currentIndexChanged), this, edited);
    connect(m_shootToRam, &QCheckBox::toggled, this, edited);
    connect(m_interleaved, &QCheckBox::toggled, this, edited);
    connect(m_rename, &QCheckBox::toggled, this, edited);
    connect(m_pattern, &QLineEdit::editingFinished, this, &CapturePropertiesWidget::slotPropertyEdited);
    connect(m_source, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        slotPropertyEdited();
        updateSettings();
    });
    connect(m_mode, qOverload<int>(&QComboBox::currentIndexChanged), this, &CapturePropertiesWidget::folderModeChanged);
    connect(m_shootToRam, &QCheckBox::stateChanged, this, &CapturePropertiesWidget::shootToRamClicked);
    connect(m_rename, &QCheckBox::stateChanged, this, &CapturePropertiesWidget::renameImagesClicked);
    connect(m_pattern, &QLineEdit::editingFinished, this, &CapturePropertiesWidget::updateSequenceLabel);
    connect(m_examples, &QLabel::linkActivated, this, &CapturePropertiesWidget::linkActivated);
    // A pattern builds a script engine and may run into its watchdog: not on the GUI thread.
    m_previewRunner = new SequencePreviewRunner(this);
    connect(m_previewRunner, &SequencePreviewRunner::ready, m_examples,
            [this](const QString &, const QString &html, bool) { m_examples->setText(html); });

    updateSequenceLabel();
    initProperties();
}

QString CapturePropertiesWidget::defaultPattern() const
{
    const ZvObjectProjectSPtr current = project();
    return current ? current->buildCapturePattern() : QString();
}

void CapturePropertiesWidget::enablePattern(bool enabled)
{
    m_patternLabel->setEnabled(enabled);
    m_pattern->setEnabled(enabled);
    m_examples->setEnabled(enabled);
}

void CapturePropertiesWidget::initProperties()
{
    // Filling the fields must not write them back: opening the page changes no setting.
    m_filling = true;
    QSettings settings;
    m_trigger->setCurrentIndex(settings.value(QStringLiteral("capture/triggermode"), 0).toInt());
    m_preDelay->setValue(settings.value(QStringLiteral("capture/pretriggerdelay"), 1.0).toDouble());
    m_postDelay->setValue(settings.value(QStringLiteral("capture/posttriggerdelay"), 0.0).toDouble());
    m_pictureTimeout->setValue(settings.value(QStringLiteral("capture/picturetimeout"), 60).toDouble());
    m_source->setCurrentIndex(settings.value(QStringLiteral("capture/downloadmode"), 0).toInt());
    m_folder->setText(settings.value(QStringLiteral("capture/watchedfolder")).toString());
    m_mode->setCurrentIndex(m_mode->findData(settings.value(QStringLiteral("capture/foldermode"), 0).toInt()));
    m_shootToRam->setChecked(settings.value(QStringLiteral("capture/shoottoram"), false).toBool());
    m_interleaved->setChecked(settings.value(QStringLiteral("capture/interleavedownload"), false).toBool());
    m_rename->setChecked(settings.value(QStringLiteral("capture/renamefiles"), false).toBool());
    m_pattern->setText(settings.value(QStringLiteral("capture/renamepattern"), m_pattern->text()).toString());
    updateSettings();
    updateSequenceLabel();
    m_filling = false;
}

void CapturePropertiesWidget::slotPropertyEdited()
{
    if (m_filling)
        return;
    QSettings settings;
    settings.setValue(QStringLiteral("capture/triggermode"), m_trigger->currentIndex());
    settings.setValue(QStringLiteral("capture/pretriggerdelay"), m_preDelay->value());
    settings.setValue(QStringLiteral("capture/posttriggerdelay"), m_postDelay->value());
    settings.setValue(QStringLiteral("capture/picturetimeout"), m_pictureTimeout->value());
    settings.setValue(QStringLiteral("capture/downloadmode"), m_source->currentIndex());
    settings.setValue(QStringLiteral("capture/watchedfolder"), m_folder->text());
    settings.setValue(QStringLiteral("capture/foldermode"), m_mode->currentData().toInt());
    settings.setValue(QStringLiteral("capture/shoottoram"), m_shootToRam->isChecked());
    settings.setValue(QStringLiteral("capture/interleavedownload"), m_interleaved->isChecked());
    settings.setValue(QStringLiteral("capture/renamefiles"), m_rename->isChecked());
    // The default pattern follows the grid: storing it would pin it to this project's size.
    if (project() && m_pattern->text() != defaultPattern())
        settings.setValue(QStringLiteral("capture/renamepattern"), m_pattern->text());
}

void CapturePropertiesWidget::updateSettings()
{
    const int source = m_source->currentData().toInt();
    const bool watched = source == 1;
    m_folderLabel->setVisible(watched);
    m_folder->setVisible(watched);
    m_folder->browseButton->setVisible(watched);
    m_modeLabel->setVisible(watched);
    m_mode->setVisible(watched);
    if (watched) {
        folderModeChanged(m_mode->currentIndex());
    } else {
        // Shoot to RAM keeps its lock on the rename box when the page is filled or the source changes.
        const bool locked = source == 0 && m_shootToRam->isChecked();
        m_renameLabel->setEnabled(!locked);
        m_rename->setEnabled(!locked);
        enablePattern(m_rename->isChecked());
    }
    m_ramLabel->setVisible(source == 0);
    m_shootToRam->setVisible(source == 0);
    m_interleavedLabel->setVisible(source != 2);
    m_interleaved->setVisible(source != 2);
}

void CapturePropertiesWidget::folderModeChanged(int index)
{
    const bool copies = index == 1 || index == 2;
    m_renameLabel->setEnabled(copies);
    m_rename->setEnabled(copies);
    if (index == 0)
        m_rename->setChecked(false);
    enablePattern(m_rename->isChecked());
}

void CapturePropertiesWidget::renameImagesClicked(int state) { enablePattern(state == Qt::Checked); }

void CapturePropertiesWidget::shootToRamClicked(int state)
{
    // Shots kept in the camera's memory have no name of their own: they are always renamed.
    if (state == Qt::Checked)
        m_rename->setChecked(true);
    m_rename->setEnabled(state != Qt::Checked);
    m_renameLabel->setEnabled(state != Qt::Checked);
}

void CapturePropertiesWidget::updateSequenceLabel()
{
    const ZvObjectProjectSPtr current = project();
    if (!current)
        return;
    std::optional<QStringList> userdata;
    if (current->config)
        userdata = ZvSequencePatternEvaluator::userdataOf(*current->config);
    m_previewRunner->request(m_pattern->text(), current->columns, current->rows, current->states, userdata,
                             tr("You can also use user data fields like title or author (all lowercase)."));
}

bool CapturePropertiesWidget::isPreviewing() const { return m_previewRunner->isBusy(); }

void CapturePropertiesWidget::linkActivated(const QString &link) { openSequencePatternLink(link); }
