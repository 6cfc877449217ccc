/*
 * Builds the translations form and turns changes of its fields into signals. The constructor runs
 * setupPanel, which creates the widgets, lays them out in a grid and connects them last. The owner
 * fills in the folder with setTranslationsFolder, and on a signal can read the fields back through
 * modifiedSettings. The controller is held weakly, so each method that needs it takes a strong
 * reference first and copes with it being gone.
 */
#include "translations/zvprojecttranslationspanel.h"

#include "controller/zvobjectprojectcontroller.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvprojectsettings.h"
#include "translations/zvprojecttranslationsgenerator.h"
#include "translations/zvprojecttranslationstable.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvlanguageselector.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// A picture of the application's, or the style's stand-in while it has none.
QIcon iconOr(const QString &path, QStyle::StandardPixmap fallback, const QWidget *widget)
{
    // An icon whose picture cannot be loaded reports no sizes, and that decides for the style's
    // icon.
    QIcon icon(path);
    if (icon.availableSizes().isEmpty())
        icon = widget->style()->standardIcon(fallback);
    return icon;
}

// The stretch at the end keeps the widgets together at the left. The layout has no parent until
// the grid takes it over with addLayout.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *layout = new QHBoxLayout;
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return layout;
}

} // namespace

ZvProjectTranslationsPanel::ZvProjectTranslationsPanel(QSharedPointer<ZvObjectProjectController> controller)
    : QWidget(nullptr)
    , m_controller(controller)
{
    setupPanel();
}

void ZvProjectTranslationsPanel::setupPanel()
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    m_languageSelector = new ZvLanguageSelector(this, false);
    grid->addWidget(new QLabel(tr("Project Language:"), this), 0, 0);
    grid->addLayout(row({ m_languageSelector }), 0, 1);

    m_hotspotsCheckBox = new QCheckBox(tr("Hotspots"), this);
    auto *info = new ZvInfoIcon(tr("This includes all media and URLs used in hotspots."), QString(), QString(), this);
    grid->addWidget(new QLabel(tr("Include Files:"), this), 1, 0);
    grid->addLayout(row({ m_hotspotsCheckBox, info }), 1, 1);

    m_translationsFolderEdit = new ZvFileLabelEdit(QString(), this);
    m_translationsFolderEdit->folderMode = true;
    m_translationsFolderEdit->dialogCaption = tr("Translations Folder");
    m_translationsFolderEdit->clearable = false;
    // Without a project the base folder stays unset here; setTranslationsFolder sets it again on
    // each call that finds a project.
    if (controller && controller->project())
        m_translationsFolderEdit->baseFolder = controller->project()->basePath(true);
    m_translationsFolderEdit->browseButton->setText(QString());
    m_translationsFolderEdit->browseButton->setIcon(
        iconOr(QStringLiteral(":/images/fileopen.png"), QStyle::SP_DirOpenIcon, this));
    m_translationsFolderEdit->setFile(QString());
    grid->addWidget(new QLabel(tr("Translations Folder:"), this), 2, 0);
    // The browse button is a part of the edit, but it is placed in the row as a widget of its own.
    grid->addLayout(row({ m_translationsFolderEdit, m_translationsFolderEdit->browseButton }), 2, 1);

    m_generateButton = new QPushButton(this);
    m_generateButton->setIcon(
        iconOr(QStringLiteral(":/images/translate.png"), QStyle::SP_FileDialogContentsView, this));
    m_generateButton->setIconSize(QSize(24, 24));
    grid->addWidget(new QLabel(tr("Generate Translations Template:"), this), 3, 0);
    grid->addLayout(row({ m_generateButton }), 3, 1);

    grid->addWidget(new QLabel(tr("Translations:"), this), 4, 0);
    m_translationsTable = new ZvProjectTranslationsTable(controller, this);
    grid->addWidget(m_translationsTable, 5, 0, 1, 2);

    // Connected after the fields got their first values, so building the form emits none of the
    // panel's signals. Later changes made by code do emit: setChecked with a new state on the
    // hotspot box sends translationsSettingsChanged just as a click does.
    connect(m_languageSelector, &ZvLanguageSelector::languageSelected, this,
            &ZvProjectTranslationsPanel::slotEmitLanguageSelected);
    connect(m_hotspotsCheckBox, &QCheckBox::stateChanged, this,
            &ZvProjectTranslationsPanel::slotEmitTranslationsSettingsChanged);
    connect(m_translationsFolderEdit, &ZvFileLabelEdit::editingFinished, this,
            &ZvProjectTranslationsPanel::slotEmitTranslationsFolderChanged);
    connect(m_translationsFolderEdit, &ZvFileLabelEdit::fileDropped, this,
            &ZvProjectTranslationsPanel::slotEmitTranslationsFolderChanged);
    connect(m_generateButton, &QPushButton::clicked, this, &ZvProjectTranslationsPanel::slotGenerateTranslations);
}

// The edit shows the folder as it is stored, while the table gets the absolute path. Without a
// project only the edit is changed.
void ZvProjectTranslationsPanel::setTranslationsFolder(QString folder)
{
    m_translationsFolderEdit->setFile(folder);
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    if (!controller || !controller->project())
        return;
    m_translationsFolderEdit->baseFolder = controller->project()->basePath(true);
    m_translationsTable->setTranslationsFolder(controller->project()->getAbsoluteFilename(folder, true));
}

// Starts from the project's settings and replaces three values with those of the fields. Each call
// allocates a new object and the panel keeps no pointer to it, so the caller has to take it over.
ZvProjectSettings *ZvProjectTranslationsPanel::modifiedSettings() const
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    auto *settings = new ZvProjectSettings(controller ? controller->project() : ZvObjectProjectSPtr());
    settings->language = m_languageSelector->curLanguage();
    settings->translateHotspotMedia = m_hotspotsCheckBox->isChecked();
    settings->translationsPath = m_translationsFolderEdit->text();
    return settings;
}

void ZvProjectTranslationsPanel::slotEmitLanguageSelected() { emit languageSelected(); }

void ZvProjectTranslationsPanel::slotEmitTranslationsSettingsChanged() { emit translationsSettingsChanged(); }

void ZvProjectTranslationsPanel::slotEmitTranslationsFolderChanged() { emit translationsFolderChanged(); }

// The generator reads the folder and the hotspot option from the project's settings, not from the
// fields here. A change in the form therefore counts only after the owner has applied it. The
// generator lives for this one run.
void ZvProjectTranslationsPanel::slotGenerateTranslations()
{
    const QSharedPointer<ZvObjectProjectController> controller = m_controller.toStrongRef();
    if (!controller || !controller->project())
        return;
    ZvProjectTranslationsGenerator generator;
    generator.generateProjectTranslations(controller->project());
}
