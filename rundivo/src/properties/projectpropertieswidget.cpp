/*
 * Shows and edits a project's grid dimensions, its input type with the sequence pattern, and its
 * translation settings. Values come in through updateValues, which runs on the project's change
 * signals, and go out as a record or a settings object handed to the controller; the flag
 * m_updating keeps the first path from setting off the second. New dimensions wait for the Update
 * button, while the other input fields send their change when editing ends. The pattern preview
 * comes back from a runner by signal, and the pattern test is a background job that shares only a
 * cancel flag and a counter with the panel.
 */
#include "properties/projectpropertieswidget.h"

#include "commonwidgets/zvprogressdialog.h"
#include "commonwidgets/zvprogresswidget.h"
#include "controller/zvobjectprojectcontroller.h"
#include "core/zvrun.h"
#include "progress/zvasyncprogress.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/model/zvobjectimage.h"
#include "project/model/zvobjectproject.h"
#include "project/model/zvsequencepattern.h"
#include "properties/propertiesmessagebox.h"
#include "properties/sequencepreview.h"
#include "properties/sequencepreviewrunner.h"
#include "translations/zvprojecttranslationspanel.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The lower limit of 1 keeps the product of the dimensions above zero. setValue clamps to the
// range, so a stored 0 would be shown as 1 and then differ from the project.
QSpinBox *dimensionBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, 10000);
    return box;
}

// The stretch after the field takes up the spare width, so the field keeps its natural size
// instead of filling the grid column. The layout makes holder the parent of field, so the grid
// must be given the returned holder and not the field.
QWidget *withStretch(QWidget *parent, QWidget *field)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field);
    row->addStretch();
    return holder;
}

} // namespace

ProjectPropertiesWidget::ProjectPropertiesWidget(QSharedPointer<ZvObjectProjectController> controller, QWidget *parent)
    : PropsPanel(controller, parent)
{
    // The base class has already filled m_project at this point. It may still yield null; the
    // widgets are then built all the same, and only the connections to the project at the end are
    // left out.
    const ZvObjectProjectSPtr current = m_project.toStrongRef();

    // Project Dimensions
    auto *dimensions = new QWidget(this);
    auto *dimensionGrid = new QGridLayout(dimensions);
    m_columns = dimensionBox(dimensions, QStringLiteral("columns"));
    m_rows = dimensionBox(dimensions, QStringLiteral("rows"));
    m_states = dimensionBox(dimensions, QStringLiteral("states"));
    dimensionGrid->addWidget(new QLabel(tr("Columns:"), dimensions), 0, 0);
    dimensionGrid->addWidget(withStretch(dimensions, m_columns), 0, 1);
    dimensionGrid->addWidget(new QLabel(tr("Rows:"), dimensions), 1, 0);
    dimensionGrid->addWidget(withStretch(dimensions, m_rows), 1, 1);
    dimensionGrid->addWidget(new QLabel(tr("States:"), dimensions), 2, 0);
    dimensionGrid->addWidget(withStretch(dimensions, m_states), 2, 1);
    dimensionGrid->addItem(new QSpacerItem(5, 5), 3, 0);
    m_sizeHint = new QLabel(QStringLiteral("-"), dimensions);
    m_sizeHint->setObjectName(QStringLiteral("sizeHint"));
    m_sizeHint->setTextFormat(Qt::RichText);
    m_sizeHint->setWordWrap(true);
    dimensionGrid->addWidget(m_sizeHint, 4, 0, 1, 2);
    dimensionGrid->addItem(new QSpacerItem(7, 7), 5, 0);
    auto *updateRow = new QWidget(dimensions);
    auto *updateLayout = new QHBoxLayout(updateRow);
    updateLayout->setContentsMargins(0, 0, 0, 0);
    m_update = new QPushButton(tr("Update"), updateRow);
    m_update->setObjectName(QStringLiteral("update"));
    m_updateWarning = new ZvWarningIcon(
        tr("Click 'Update' to confirm the new project dimensions, or click this icon to reset the values."), QString(),
        updateRow);
    m_updateWarning->setObjectName(QStringLiteral("updateWarning"));
    updateLayout->addWidget(m_update);
    updateLayout->addWidget(m_updateWarning);
    updateLayout->addStretch();
    dimensionGrid->addWidget(updateRow, 6, 1);
    for (QSpinBox *box : { m_columns, m_rows, m_states })
        connect(box, &QSpinBox::valueChanged, this, &ProjectPropertiesWidget::slotEnableUpdate);
    connect(m_sizeHint, &QLabel::linkActivated, this, &ProjectPropertiesWidget::slotSizeHintClicked);
    connect(m_update, &QPushButton::clicked, this, &ProjectPropertiesWidget::slotPropertyEdited);
    connect(m_updateWarning, &ZvWarningIcon::clicked, this, &ProjectPropertiesWidget::slotResetDimensions);
    // Called directly, so sender() is null and the slot takes the branch for no difference: the
    // button starts disabled and the warning icon hidden.
    slotEnableUpdate();
    auto *dimensionsHeader = new ZvCollapseHeader(tr("Project Dimensions"), dimensions, this);
    m_layout->addWidget(dimensionsHeader);
    m_layout->addWidget(dimensions);
    addPropertiesHeader(dimensionsHeader, false);

    // Input
    auto *input = new QWidget(this);
    auto *inputGrid = new QGridLayout(input);
    m_type = new QComboBox(input);
    m_type->setObjectName(QStringLiteral("type"));
    m_type->addItem(objectInputTypeName.value(InputTypeImages), int(InputTypeImages));
    m_type->addItem(objectInputTypeName.value(InputTypeSequence), int(InputTypeSequence));
    inputGrid->addWidget(new QLabel(tr("Type:"), input), 0, 0);
    inputGrid->addWidget(withStretch(input, m_type), 0, 1);
    m_typeSpacer = new QSpacerItem(0, 0);
    inputGrid->addItem(m_typeSpacer, 1, 0);
    auto *heading = new QLabel(tr("Sequence Setup:"), input);
    inputGrid->addWidget(heading, 2, 0, 1, 2);
    inputGrid->addItem(new QSpacerItem(7, 7), 3, 0);
    auto *folderLabel = new QLabel(tr("Files Path:"), input);
    folderLabel->setIndent(20);
    m_folder = new ZvFileLabelEdit(QString(), input);
    m_folder->setObjectName(QStringLiteral("filesPath"));
    m_folder->folderMode = true;
    m_folder->dialogCaption = tr("Input Files Path");
    auto *choose = new QPushButton(input);
    choose->setObjectName(QStringLiteral("filesPathChoose"));
    choose->setIcon(QIcon(QStringLiteral(":/images/fileopen.png")));
    m_folder->browseButton = choose;
    connect(choose, &QPushButton::clicked, m_folder, &ZvFileLabelEdit::openFileDialog);
    auto *folderRow = new QWidget(input);
    auto *folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(m_folder);
    folderLayout->addWidget(choose);
    folderLayout->addStretch();
    inputGrid->addWidget(folderLabel, 4, 0);
    inputGrid->addWidget(folderRow, 4, 1);
    auto *patternLabel = new QLabel(tr("Pattern:"), input);
    patternLabel->setIndent(20);
    m_pattern = new QLineEdit(input);
    m_pattern->setObjectName(QStringLiteral("pattern"));
    inputGrid->addWidget(patternLabel, 5, 0);
    inputGrid->addWidget(m_pattern, 5, 1);
    m_preview = new QLabel(input);
    m_preview->setObjectName(QStringLiteral("patternPreview"));
    m_preview->setTextFormat(Qt::RichText);
    inputGrid->addWidget(m_preview, 6, 1);
    auto *buttons = new QWidget(input);
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    m_testPattern = new QPushButton(tr("Test Pattern"), buttons);
    m_testPattern->setObjectName(QStringLiteral("testPattern"));
    m_loadImages = new QPushButton(tr("Load Images"), buttons);
    m_loadImages->setObjectName(QStringLiteral("loadImages"));
    buttonsLayout->addWidget(m_testPattern);
    buttonsLayout->addWidget(m_loadImages);
    buttonsLayout->addStretch();
    inputGrid->addWidget(buttons, 7, 1);
    // updateControls shows and hides exactly these widgets. Rows with several controls are listed
    // by their container, which takes its children along. A new row that belongs to sequences only
    // must be added here, or it stays visible for the other input type.
    m_sequenceWidgets = { heading, folderLabel, folderRow, patternLabel, m_pattern, m_preview, buttons };
    // Connected only after both types were added: the first addItem makes index 0 current and
    // emits this signal, which would otherwise look like an edit while the panel is being built.
    connect(m_type, &QComboBox::currentIndexChanged, this, &ProjectPropertiesWidget::slotPropertyEdited);
    connect(m_folder, &ZvFileLabelEdit::editingFinished, this, &ProjectPropertiesWidget::slotPropertyEdited);
    connect(m_folder, &ZvFileLabelEdit::fileDropped, this, &ProjectPropertiesWidget::slotPropertyEdited);
    // editingFinished also comes when the field loses focus without a change. That does no harm,
    // because slotPropertyEdited compares with the stored values and sends nothing when they are
    // equal.
    connect(m_pattern, &QLineEdit::editingFinished, this, &ProjectPropertiesWidget::slotPropertyEdited);
    connect(m_preview, &QLabel::linkActivated, this, &ProjectPropertiesWidget::slotLinkActivated);
    m_previewRunner = new SequencePreviewRunner(this);
    connect(m_previewRunner, &SequencePreviewRunner::ready, this,
            [this](const QString &pattern, const QString &html, bool timedOut) {
                // A pattern that ran into the time limit is remembered with its message, so
                // updateControls can show that text again without starting the same evaluation.
                // One pattern is kept; the next that times out replaces it.
                if (timedOut) {
                    m_hungPattern = pattern;
                    m_hungPreview = html;
                }
                m_preview->setText(html);
            });
    connect(m_testPattern, &QPushButton::clicked, this, &ProjectPropertiesWidget::slotTestPattern);
    connect(m_loadImages, &QPushButton::clicked, this, &ProjectPropertiesWidget::slotLoadSequenceImages);
    auto *inputHeader = new ZvCollapseHeader(tr("Input"), input, this);
    m_layout->addWidget(inputHeader);
    m_layout->addWidget(input);
    addPropertiesHeader(inputHeader, false);

    // Translations
    auto *translations = new QWidget(this);
    auto *translationsLayout = new QHBoxLayout(translations);
    m_translations = new ZvProjectTranslationsPanel(controller);
    // The panel is created without a parent. setParent puts it into the widget tree, so Qt deletes
    // it together with this widget.
    m_translations->setParent(translations);
    m_translations->setObjectName(QStringLiteral("translations"));
    translationsLayout->addWidget(m_translations);
    connect(m_translations, &ZvProjectTranslationsPanel::languageSelected, this,
            &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    connect(m_translations, &ZvProjectTranslationsPanel::translationsFolderChanged, this,
            &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    connect(m_translations, &ZvProjectTranslationsPanel::translationsSettingsChanged, this,
            &ProjectPropertiesWidget::slotProjectPropertiesEdited);
    auto *translationsHeader = new ZvCollapseHeader(tr("Translations"), translations, this);
    m_layout->addWidget(translationsHeader);
    m_layout->addWidget(translations);
    addPropertiesHeader(translationsHeader, false);
    m_layout->addStretch();

    if (current) {
        // These connections close the loop: an accepted edit changes the project, the project
        // emits, and updateValues writes the stored state back into the fields.
        connect(current.data(), &ZvObjectProject::inputModified, this, &ProjectPropertiesWidget::updateValues);
        connect(current.data(), &ZvObjectProject::projectSettingsChanged, this, &ProjectPropertiesWidget::updateValues);
        basePathChanged();
    }
}

ProjectPropertiesWidget::~ProjectPropertiesWidget()
{
    // Destroying a focused field ends its editing: that must not reach this half-destroyed panel.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // The order matters. Raising the flag first lets the job stop at its next cell, so the wait
    // below is short; without it the wait would last until the whole grid was tested.
    // Disconnecting the watcher before waiting keeps patternTestFinished from running on an object
    // that is being destroyed.
    if (m_testCancel)
        m_testCancel->store(true);
    m_patternTest.disconnect(this);
    m_patternTest.waitForFinished();
    delete m_testDialog;
}

// An empty result means that there is no project or that it has no file yet. updateValues uses
// that as the sign to switch the folder field to absolute paths.
QString ProjectPropertiesWidget::projectFolder() const
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    if (!current || current->projectFilename().isEmpty())
        return QString();
    return QFileInfo(current->projectFilename()).absolutePath();
}

// Gives the folder the pattern names are relative to. An empty field stands for the project's own
// folder; a text such as "img\set" becomes "img/set" and is resolved against that folder, or used
// as typed while the project has no file.
QString ProjectPropertiesWidget::sequenceFolder() const
{
    const QString text = QString(m_folder->text()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = projectFolder();
    if (text.isEmpty())
        return base;
    return base.isEmpty() ? text : ZvFilePath::resolve(text, base);
}

void ProjectPropertiesWidget::basePathChanged()
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    if (!current)
        return;
    // The folder field and the catalogue table resolve the stored folder against the base path.
    m_translations->setTranslationsFolder(current->config->projectSettings->translationsPath());
}

// While m_updating is set, the signals from the fields do not come back as edits. slotEnableUpdate
// ignores the flag and still runs for each box that changes. Going from 4 x 2 to 6 x 3, the
// columns signal finds rows still at 2 and enables the button; the rows signal finds everything
// equal to the project and disables it again. An early return added between the two assignments of
// the flag would block all later edits.
void ProjectPropertiesWidget::updateValues()
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    if (!current)
        return;
    const RdvConfigObjectInput *input = current->config->input;
    const RdvConfigObjectProjectSettings *settings = current->config->projectSettings;
    m_updating = true;
    m_columns->setValue(input->columns());
    m_rows->setValue(input->rows());
    m_states->setValue(input->states());
    // findData gives -1 for a type the box does not offer, which leaves it without a selection.
    // slotPropertyEdited then falls back to type 0.
    m_type->setCurrentIndex(m_type->findData(int(input->inputType())));
    // Chosen folders are stored so the project resolves them back: relative to its file's
    // folder when it has one, absolute otherwise.
    const QString base = projectFolder();
    m_folder->baseFolder = base;
    m_folder->absolutePaths = base.isEmpty();
    m_folder->setText(current->config->basePath());
    m_pattern->setText(input->sequencePattern());
    m_translations->languageSelector()->setCurLanguage(settings->language());
    m_translations->hotspotsCheckBox()->setChecked(settings->translateHotspotMedia());
    m_translations->setTranslationsFolder(settings->translationsPath());
    // Reads the type, the pattern and the dimensions from the widgets, so it has to come after
    // they are filled.
    updateControls();
    updateSizeHint();
    m_updating = false;
}

void ProjectPropertiesWidget::slotEnableUpdate()
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    QObject *from = sender();
    bool differs = false;
    // Only a signal from one of the three boxes leads to a comparison. For any other sender, or a
    // direct call, differs stays false, and the call just turns the button and the icon off.
    if (current && (from == m_columns || from == m_rows || from == m_states))
        differs = m_columns->value() != current->columns || m_rows->value() != current->rows ||
                  m_states->value() != current->states;
    m_update->setEnabled(differs);
    m_updateWarning->setVisible(differs);
}

void ProjectPropertiesWidget::slotResetDimensions()
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    if (!current)
        return;
    // No guard is needed here, because the boxes are connected to slotEnableUpdate alone. It
    // disables the button as soon as the last differing box matches the project again.
    m_columns->setValue(current->columns);
    m_rows->setValue(current->rows);
    m_states->setValue(current->states);
}

// Collects the fields into one record, finds out what differs from the stored input and hands the
// record to the controller with a text and a code. The same slot serves the Update button, the
// type box, the folder and the pattern, so an edit of the pattern also carries along dimensions
// that were typed in but not yet confirmed.
void ProjectPropertiesWidget::slotPropertyEdited()
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    const QSharedPointer<ZvObjectProjectController> owner = m_controller.toStrongRef();
    if (m_updating || !current || !owner)
        return;
    const RdvConfigObjectInput *stored = current->config->input;
    // Held by a unique_ptr so that the early returns below free the record. It is released only in
    // the call that passes it to the controller.
    auto record = std::make_unique<ZvObjectInput>(current);
    record->columns = m_columns->value();
    record->rows = m_rows->value();
    record->states = m_states->value();
    record->inputType = ObjectInputType(m_type->currentIndex() < 0 ? 0 : m_type->currentData().toInt());
    record->basePath = QString(m_folder->text()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    record->sequencePattern = m_pattern->text();

    // The checks run in a fixed order and a later match overwrites text and code. If the columns
    // go from 4 to 6 and the pattern changes too, the edit is named "Modify Sequence Pattern" with
    // InputSequencePattern, although the record holds the new columns as well.
    QString text;
    InputProperty code = InputNone;
    int dimensionsChanged = 0;
    if (stored->columns() != record->columns) {
        text = tr("Modify Project Columns");
        code = InputColumns;
        ++dimensionsChanged;
    }
    if (stored->rows() != record->rows) {
        text = tr("Modify Project Rows");
        code = InputRows;
        ++dimensionsChanged;
    }
    if (stored->states() != record->states) {
        text = tr("Modify Project States");
        code = InputStates;
        ++dimensionsChanged;
    }
    // With two or three dimensions changed, the name of the last one would be misleading, so a
    // common text and code replace it.
    if (dimensionsChanged > 1) {
        text = tr("Modify Project Dimensions");
        code = InputDimensions;
    }
    if (stored->inputType() != record->inputType) {
        text = tr("Modify Input Type");
        code = InputType;
    }
    if (current->config->basePath() != record->basePath) {
        text = tr("Modify Files Path");
        code = InputBasePath;
    }
    if (stored->sequencePattern() != record->sequencePattern) {
        text = tr("Modify Sequence Pattern");
        code = InputSequencePattern;
    }

    if (dimensionsChanged > 0) {
        // The first factor is widened so that the whole product is computed in 64 bits: three
        // boxes at 10000 give 1000000000000, far beyond a 32-bit int. The limit is tested only
        // when a dimension changed, so the other fields of a project stay editable whatever its
        // size.
        const qint64 cells = qint64(record->columns) * record->rows * record->states * std::max(1, record->animations);
        if (cells > ZvObjectProject::maxGridCells) {
            propertiesMessageBox(this, QMessageBox::Warning, tr("Project Dimensions"),
                                 tr("A project can hold at most %L1 images.").arg(ZvObjectProject::maxGridCells),
                                 QMessageBox::Ok);
            // Puts the stored values back, since the boxes still show the refused ones.
            updateValues();
            return;
        }
        // The sender is now the Update button or another field, not a dimension box, so this call
        // clears the button and the icon.
        slotEnableUpdate();
    }

    const qint64 newSize = qint64(record->columns) * record->rows * record->states * record->animations;
    const qint64 oldSize = qint64(current->columns) * current->rows * current->states * current->animations;
    if (newSize < oldSize) {
        int lastFilled = -1;
        // Searches from the end for the last filled cell, because only cells with an index of
        // newSize or more fall away. Shrinking 12 x 2 to 10 x 2 leaves 20 cells: an image at index
        // 21 brings up the question, one at index 19 does not. With no image at all lastFilled
        // stays -1 and nothing is asked.
        for (int i = int(oldSize) - 1; i >= 0; --i) {
            const ZvObjectImageSPtr image = current->image(i);
            if (image && !image->isEmpty()) {
                lastFilled = i;
                break;
            }
        }
        if (lastFilled >= newSize &&
            propertiesMessageBox(this, QMessageBox::Question, tr("Warning"),
                                 tr("By changing the dimensions of your project you will lose images in your "
                                    "light table.\nDo you still want to proceed?"),
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            updateValues();
            return;
        }
    }
    // With no difference found, nothing reaches the controller and the record is freed on return.
    if (code != InputNone)
        owner->slotModifyObjectInput(text, record.release(), code);
}

void ProjectPropertiesWidget::updateControls()
{
    const bool sequence = m_type->currentIndex() >= 0 && m_type->currentData().toInt() == InputTypeSequence;
    // changeSize alone does not make the grid lay itself out again, so it goes before the
    // setVisible calls, whose changes do.
    m_typeSpacer->changeSize(sequence ? 10 : 0, sequence ? 10 : 0);
    for (QWidget *widget : std::as_const(m_sequenceWidgets))
        widget->setVisible(sequence);
    if (!sequence)
        return;
    const QString pattern = m_pattern->text();
    // A null QString compares equal to an empty one. Without the isNull test an empty pattern
    // would match before anything had timed out, and the preview would be left blank. The
    // comparison looks at the pattern alone, so new dimensions do not start a pattern that timed
    // out again.
    if (!m_hungPattern.isNull() && pattern == m_hungPattern) {
        m_preview->setText(m_hungPreview);
        return;
    }
    // Returns without the preview; the text arrives later through the ready signal connected in
    // the constructor.
    m_previewRunner->request(pattern, m_columns->value(), m_rows->value(), m_states->value());
}

bool ProjectPropertiesWidget::isPreviewing() const { return m_previewRunner->isBusy(); }

void ProjectPropertiesWidget::updateSizeHint()
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    if (!current)
        return;
    int n = 0;
    for (const ZvObjectImageSPtr &image : std::as_const(current->images))
        if (image && !image->isEmpty())
            ++n;
    const int states = current->states;
    QString text = tr("The project contains %L1 images.").arg(n);
    QStringList links;
    if (n >= 8) {
        // Here i is the number of rows, and the bound keeps it small against the image count. With
        // 24 images and one state, i runs from 1 to 5 and gives 24 x 1, 12 x 2, 8 x 3 and 6 x 4; 5
        // does not divide 24. With several states, i * states has to divide the count without a
        // remainder.
        for (int i = 1; i < n / 4; ++i) {
            if (states == 1 && n % i == 0)
                links << QStringLiteral("<a href='%1|%2'>%1 \u00D7 %2</a>").arg(n / i).arg(i);
            else if (states > 1 && n % (i * states) == 0)
                links << QStringLiteral("<a href='%1|%2|%3'>%1 \u00D7 %2 / %3</a>")
                             .arg(n / (i * states))
                             .arg(i)
                             .arg(states);
        }
    }
    // A single arrangement offers no choice, so it is not shown: 8 images yield just 8 x 1.
    if (links.size() >= 2)
        text += QStringLiteral("<br>") + tr("Possible arrangements:") + QStringLiteral("<br>") +
                links.join(QStringLiteral(", "));
    m_sizeHint->setText(text);
}

// Takes the link format built in updateSizeHint: "12|2" sets 12 columns and 2 rows and leaves the
// states as they are, and a third part sets them too. Only the boxes change; the project follows
// after Update is clicked.
void ProjectPropertiesWidget::slotSizeHintClicked(const QString &link)
{
    const QStringList parts = link.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return;
    m_columns->setValue(parts.at(0).toInt());
    m_rows->setValue(parts.at(1).toInt());
    if (parts.size() >= 3)
        m_states->setValue(parts.at(2).toInt());
}

void ProjectPropertiesWidget::slotLinkActivated(const QString &link) { openSequencePatternLink(link); }

// Runs on a worker thread, so it works on its arguments alone and touches neither widgets nor the
// project. Cells are visited by state, then row, then column, and the first name that cannot be
// evaluated or has no file ends the test. A result with an empty missing and canceled false means
// that all files were found.
ProjectPropertiesWidget::PatternTestResult
ProjectPropertiesWidget::testPattern(const QString &pattern, const QString &folder, int columns, int rows, int states,
                                     std::atomic<bool> *cancel, std::atomic<int> *done)
{
    PatternTestResult result;
    ZvSequencePatternEvaluator evaluator(pattern, columns, rows, states, 1, nullptr);
    const QDir base(folder);
    for (int s = 0; s < states; ++s) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if (cancel && cancel->load()) {
                    result.canceled = true;
                    return result;
                }
                bool ok = true;
                const QString name = evaluator.evaluate(c, r, s, 0, &ok);
                // A relative name is taken from folder and an absolute one is kept. With the
                // folder /p/img, the name "../a/1.png" is tested and reported as /p/a/1.png.
                const QString path = QDir::cleanPath(base.absoluteFilePath(name));
                if (!ok || !QFileInfo::exists(path)) {
                    result.missing = path;
                    return result;
                }
                if (done)
                    done->fetch_add(1);
            }
        }
    }
    return result;
}

void ProjectPropertiesWidget::slotTestPattern()
{
    // One test at a time: a second start would replace the flag, the counter and the dialog that
    // the running job's polling depends on.
    if (!m_project.toStrongRef() || m_patternTest.isRunning())
        return;
    // The fields are read here on the GUI thread, and the job gets copies. Later typing does not
    // affect a test that is under way.
    const QString pattern = m_pattern->text();
    const QString folder = sequenceFolder();
    const int columns = m_columns->value();
    const int rows = m_rows->value();
    const int states = m_states->value();
    m_testTotal = columns * rows * states;
    m_testCancel = std::make_shared<std::atomic<bool>>(false);
    m_testDone = std::make_shared<std::atomic<int>>(0);

    m_testProgress = QSharedPointer<ZvAsyncProgress>::create();
    m_testProgress->setLabel(tr("Test Pattern"));
    m_testProgress->setMaximum(m_testTotal);
    m_testDialog = new ZvProgressDialog(this);
    m_testDialog->setWindowTitle(tr("Test Pattern"));
    m_testDialog->connectToAsync(m_testProgress, false);
    if (!m_testTimer) {
        m_testTimer = new QTimer(this);
        m_testTimer->setInterval(50);
        connect(m_testTimer, &QTimer::timeout, this, &ProjectPropertiesWidget::pollPatternTest);
    }
    m_testTimer->start();

    // Local copies let the lambda capture the shared pointers themselves. Naming the members in it
    // would capture this instead, and the flag and counter could then be replaced or destroyed
    // under the worker.
    const auto cancel = m_testCancel;
    const auto done = m_testDone;
    // Connected before setFuture so that a job that ends at once is not missed. This line runs for
    // every test, and without UniqueConnection the second test would call patternTestFinished
    // twice.
    connect(&m_patternTest, &QFutureWatcher<PatternTestResult>::finished, this,
            &ProjectPropertiesWidget::patternTestFinished, Qt::UniqueConnection);
    m_patternTest.setFuture(zvRun(ZvJobKind::Background, [=] {
        return testPattern(pattern, folder, columns, rows, states, cancel.get(), done.get());
    }));
}

// Links the worker and the dialog in both directions from the GUI thread: the counter goes to the
// progress display, and a canceled or vanished dialog raises the flag that testPattern checks
// before each cell.
void ProjectPropertiesWidget::pollPatternTest()
{
    if (m_testDone && m_testProgress)
        m_testProgress->emitProgress(m_testDone->load(), m_testTotal);
    if (m_testCancel && (!m_testDialog || (m_testDialog->widget && m_testDialog->widget->canceled())))
        m_testCancel->store(true);
}

void ProjectPropertiesWidget::patternTestFinished()
{
    // Stopped first, so that no poll comes in while the progress object and the dialog are being
    // taken down.
    m_testTimer->stop();
    zvTsanPooledFinished();
    const PatternTestResult result = m_patternTest.result();
    if (m_testProgress)
        m_testProgress->emitFinished(!result.canceled);
    m_testProgress.reset();
    // The dialog goes before any message box opens, so the result does not appear on top of a
    // finished progress window. A canceled test ends without a message.
    delete m_testDialog;
    if (result.canceled)
        return;
    if (!result.missing.isEmpty())
        propertiesMessageBox(this, QMessageBox::Warning, tr("Test Pattern"),
                             tr("File '%1' not found!").arg(result.missing), QMessageBox::Ok);
    else
        propertiesMessageBox(this, QMessageBox::Information, tr("Test Pattern"), tr("All files found!"),
                             QMessageBox::Ok);
}

void ProjectPropertiesWidget::slotLoadSequenceImages()
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    if (!current)
        return;
    // Works on the project directly instead of sending an edit to the controller. The file names
    // must be set before the thumbnails are loaded from them, and the signal at the end makes
    // updateValues refresh this panel, including the image count.
    current->setSequenceImageFilenames();
    current->loadThumbnails({});
    emit current->inputModified(false);
}

void ProjectPropertiesWidget::slotProjectPropertiesEdited()
{
    const ZvObjectProjectSPtr current = m_project.toStrongRef();
    const QSharedPointer<ZvObjectProjectController> owner = m_controller.toStrongRef();
    // The m_updating test matters here as well: updateValues sets the language, the check box and
    // the folder in the translations panel, and signals from these must not return as edits.
    if (m_updating || !current || !owner)
        return;
    owner->slotModifyProjectSettings(m_translations->modifiedSettings());
}
