#pragma once

#include "export/translations/zvtranslationnames.h"
#include "widgets/zvedittable.h"

#include <QLatin1String>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class EditTableLineEdit;
class QFileSystemWatcher;
class ZvConfigNode;
class ZvProject;

// The translations of a project, one row per language: the project's own language
// first, then every catalogue (".po") of the translations folder, each with its code,
// its title in the viewer and whether the output uses it. Follows the folder on disk.
// The project side (its settings node and the undo steps) comes from a subclass.
class TranslationsTable : public ZvEditTable
{
    Q_OBJECT
public:
    // Key of the project's own language in the stored translation maps.
    static constexpr QLatin1String projectRowId = ZvTranslationNames::projectRowId;

    // The title of a language code (ZvTranslationNames::fromCode).
    static QString getTranslationNameFromCode(const QString &code);

    explicit TranslationsTable(QWidget *parent = nullptr);
    ~TranslationsTable() override;

    QString translationsFolder() const { return m_folder; }
    QStringList rowIds() const { return m_rowIds; }
    QMap<QString, QVariant> available() const { return m_available; }
    QMap<QString, QVariant> names() const { return m_names; }
    QMap<QString, QVariant> enabled() const { return m_enabled; }
    EditTableLineEdit *titleEditor() const { return m_titleEditor; }
    // The cell's rectangle, as the title editor covers it.
    QRect cellRect(int row, int column) const;

    QString getValueForRowColumn(int row, int column) override;
    int getCheckboxValueForRowColumn(int row, int column) override;
    bool getCheckboxEnabledForRowColumn(int row, int column) override;
    void openEditor(int row) override;
    void deleteElement(int row) override;
    void editCell(int row, int column) override;

public slots:
    // folder: absolute; the folder already shown is not scanned again.
    void setTranslationsFolder(QString folder);
    void currentProjectChanged();
    void projectSettingsChanged();
    // Scans the folder and writes the three maps into the project settings.
    void translationsFolderChanged();
    void translationNameEdited();

protected:
    // The project and its "projectsettings" node; null when gone.
    virtual ZvProject *translationsProject() const = 0;
    virtual ZvConfigNode *projectSettingsNode() const = 0;
    // One undo step each, with the table's map in place of the stored one.
    virtual void modifyTranslationNames(const QVariantMap &names) = 0;
    virtual void modifyTranslationsEnabled(const QVariantMap &enabled) = 0;

    void resizeEvent(QResizeEvent *event) override;

private:
    // A stored map with the project row under its fixed key: a key saved under an
    // earlier interface language's word for "Project" is read for it.
    static QVariantMap withProjectKey(QVariantMap map);
    void placeTitleEditor();

    QFileSystemWatcher *m_watcher = nullptr;
    EditTableLineEdit *m_titleEditor = nullptr;
    QString m_folder;
    // False until the first scan: the project row shows even when no folder is set.
    bool m_scanned = false;
    QStringList m_rowIds;
    QMap<QString, QVariant> m_available;
    QMap<QString, QVariant> m_names;
    QMap<QString, QVariant> m_enabled;
    QString m_editedId; // the row of the open title editor, by id: a scan may move it
};
