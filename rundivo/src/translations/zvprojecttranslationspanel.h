#pragma once

#include <QSharedPointer>
#include <QWeakPointer>
#include <QWidget>

class QCheckBox;
class QPushButton;
class ZvFileLabelEdit;
class ZvLanguageSelector;
class ZvObjectProjectController;
class ZvProjectSettings;
class ZvProjectTranslationsTable;

// The translations part of the project properties: project language, whether hotspot
// media are translated, the translations folder, the template button and the table of
// catalogues. It changes no setting itself: its signals tell the owner, which makes each
// change one undo step from modifiedSettings().
class ZvProjectTranslationsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ZvProjectTranslationsPanel(QSharedPointer<ZvObjectProjectController> controller);

    // folder: as stored in the project settings (relative or absolute).
    void setTranslationsFolder(QString folder);
    // The project's settings with the language, hotspot option and folder of the fields.
    ZvProjectSettings *modifiedSettings() const;

    ZvLanguageSelector *languageSelector() const { return m_languageSelector; }
    QCheckBox *hotspotsCheckBox() const { return m_hotspotsCheckBox; }
    ZvFileLabelEdit *translationsFolderEdit() const { return m_translationsFolderEdit; }
    ZvProjectTranslationsTable *translationsTable() const { return m_translationsTable; }
    QPushButton *generateButton() const { return m_generateButton; }

signals:
    void languageSelected();
    void translationsSettingsChanged();
    void translationsFolderChanged();

public slots:
    void slotEmitLanguageSelected();
    void slotEmitTranslationsSettingsChanged();
    void slotEmitTranslationsFolderChanged();
    void slotGenerateTranslations();

private:
    void setupPanel();

    QWeakPointer<ZvObjectProjectController> m_controller;
    ZvLanguageSelector *m_languageSelector = nullptr;
    QCheckBox *m_hotspotsCheckBox = nullptr;
    ZvFileLabelEdit *m_translationsFolderEdit = nullptr;
    QPushButton *m_generateButton = nullptr;
    ZvProjectTranslationsTable *m_translationsTable = nullptr;
};
