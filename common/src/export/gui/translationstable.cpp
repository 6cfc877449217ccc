#include "export/gui/translationstable.h"

#include "app/core/zvproject.h"
#include "config/zvconfignode.h"
#include "export/translations/zvpofile.h"
#include "export/translations/zvtranslationnames.h"
#include "widgets/edittablelineedit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLocale>

QString TranslationsTable::getTranslationNameFromCode(const QString &code)
{
    return ZvTranslationNames::fromCode(code);
}

TranslationsTable::TranslationsTable(QWidget *parent)
    : ZvEditTable(parent)
    , m_watcher(new QFileSystemWatcher(this))
    , m_titleEditor(new EditTableLineEdit(this))
{
    showAddRow = false;
    showDeleteIcons = false;
    showRowHandles = false;
    multiSelection = false;
    leftMargin = 1;
    rightMargin = 1;
    addColumn(tr("File"), 100);
    addColumn(tr("Language"), 100);
    addColumn(tr("Title"), 150);
    addColumn(tr("Use in Output"), 120);
    m_titleEditor->hide();
    connect(m_titleEditor, &QLineEdit::editingFinished, this, &TranslationsTable::translationNameEdited);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &TranslationsTable::translationsFolderChanged);
    updateTableHeight();
}

TranslationsTable::~TranslationsTable() = default;

QVariantMap TranslationsTable::withProjectKey(QVariantMap map)
{
    const QString translated = QCoreApplication::translate("Project Language", "Project");
    if (!map.contains(projectRowId) && translated != projectRowId && map.contains(translated))
        map.insert(projectRowId, map.value(translated));
    return map;
}

void TranslationsTable::setTranslationsFolder(QString folder)
{
    if (folder == m_folder && m_scanned) {
        // Shown before it existed (a template run just made it): watch it from now on.
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !m_watcher->directories().contains(folder)) {
            m_watcher->addPath(folder);
            translationsFolderChanged();
        }
        return;
    }
    const QStringList watched = m_watcher->directories() + m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_folder = folder;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
    translationsFolderChanged();
}

void TranslationsTable::currentProjectChanged()
{
    ZvProject *project = translationsProject();
    ZvConfigNode *settings = projectSettingsNode();
    if (!project || !settings)
        return;
    const QString path = settings->readValueString("translationspath", QStringLiteral("translations"));
    setTranslationsFolder(project->getAbsoluteFilename(path, true));
}

void TranslationsTable::translationsFolderChanged()
{
    ZvConfigNode *settings = projectSettingsNode();
    if (!settings)
        return;
    const QVariantMap storedNames = withProjectKey(settings->readValueMap("translationsnames"));
    const QVariantMap storedEnabled = withProjectKey(settings->readValueMap("translationsenabled"));
    m_rowIds.clear();
    m_available.clear();
    m_names.clear();
    // Flags of catalogues that went away stay: the catalogue may come back.
    m_enabled = storedEnabled;

    const QString language = settings->property("language").toString();
    m_rowIds << projectRowId;
    m_available.insert(projectRowId, language);
    m_enabled.insert(projectRowId, true);
    m_names.insert(projectRowId, storedNames.contains(projectRowId) ? storedNames.value(projectRowId)
                                                                    : getTranslationNameFromCode(language));

    const QDir dir(m_folder);
    if (!m_folder.isEmpty() && dir.exists()) {
        const QStringList files = dir.entryList({ QStringLiteral("*.po") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : files) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString code = getLanguageFromPOFile(decodePoBytes(file.readAll()), name);
            m_rowIds << name;
            m_available.insert(name, code);
            m_names.insert(name,
                           storedNames.contains(name) ? storedNames.value(name) : getTranslationNameFromCode(code));
            if (!storedEnabled.contains(name))
                m_enabled.insert(name, true);
        }
    }
    rowCount = int(m_rowIds.size());
    m_scanned = true;
    updateTableHeight();

    settings->writeValueMap("translationsavailable", m_available);
    settings->writeValueMap("translationsnames", m_names);
    settings->writeValueMap("translationsenabled", m_enabled);
    if (!m_editedId.isEmpty() && !m_rowIds.contains(m_editedId))
        m_titleEditor->hide();
    placeTitleEditor();
    update();
}

void TranslationsTable::projectSettingsChanged()
{
    ZvConfigNode *settings = projectSettingsNode();
    if (!settings)
        return;
    m_names = withProjectKey(settings->readValueMap("translationsnames"));
    m_enabled = withProjectKey(settings->readValueMap("translationsenabled"));
    if (!m_rowIds.isEmpty() &&
        m_available.value(m_rowIds.first()).toString() != settings->property("language").toString())
        translationsFolderChanged();
    update();
}

void TranslationsTable::translationNameEdited()
{
    m_titleEditor->hide();
    const QString id = m_editedId;
    // The row may have gone in a scan while the editor was open.
    if (id.isEmpty() || !m_rowIds.contains(id))
        return;
    const QString text = m_titleEditor->text();
    if (m_names.contains(id) && m_names.value(id).toString() == text)
        return;
    m_names.insert(id, text);
    modifyTranslationNames(m_names);
}

QString TranslationsTable::getValueForRowColumn(int row, int column)
{
    const QString id = m_rowIds.value(row);
    switch (column) {
    case 0: return id;
    case 1: return m_available.value(id).toString();
    case 2: return m_names.value(id).toString();
    default: return QString();
    }
}

int TranslationsTable::getCheckboxValueForRowColumn(int row, int column)
{
    if (column != 3)
        return -1;
    return m_enabled.value(m_rowIds.value(row)).toBool() ? 1 : 0;
}

bool TranslationsTable::getCheckboxEnabledForRowColumn(int row, int) { return row != 0; }

void TranslationsTable::openEditor(int) {}

void TranslationsTable::deleteElement(int) {}

void TranslationsTable::editCell(int row, int column)
{
    if (row < 0 || row >= m_rowIds.size())
        return;
    editRow = row;
    const QString id = m_rowIds.at(row);
    if (column == 3 && row > 0) {
        m_enabled.insert(id, !m_enabled.value(id).toBool());
        modifyTranslationsEnabled(m_enabled);
        update();
    } else if (column == 2) {
        m_editedId = id;
        m_titleEditor->setText(m_names.value(id).toString());
        placeTitleEditor();
        m_titleEditor->show();
        m_titleEditor->setFocus();
    }
}

QRect TranslationsTable::cellRect(int row, int column) const
{
    int x = leftMargin;
    for (int c = 0; c < column && c < columns.size(); ++c)
        x += columns.at(c)->width;
    const int w = column < columns.size() ? columns.at(column)->width : 0;
    return QRect(x, rowHeight * (row + 1), w, rowHeight);
}

void TranslationsTable::placeTitleEditor()
{
    const int row = int(m_rowIds.indexOf(m_editedId));
    if (row >= 0)
        m_titleEditor->setGeometry(cellRect(row, 2));
}

void TranslationsTable::resizeEvent(QResizeEvent *event)
{
    ZvEditTable::resizeEvent(event);
    placeTitleEditor();
}
