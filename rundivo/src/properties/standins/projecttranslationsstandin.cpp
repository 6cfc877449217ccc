/*
 * Builds a small form with a language box, a check box and a folder field, and forwards their user
 * signals as its own. The setters change the widgets without raising these signals, so a caller
 * can fill the form without being told of a change.
 */
#include "properties/standins/projecttranslationsstandin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

ProjectTranslationsStandIn::ProjectTranslationsStandIn(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QFormLayout(this);
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("language"));
    m_language->setEditable(true);
    m_hotspots = new QCheckBox(tr("Hotspots"), this);
    m_hotspots->setObjectName(QStringLiteral("hotspots"));
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("translationsFolder"));
    layout->addRow(tr("Language:"), m_language);
    layout->addRow(QString(), m_hotspots);
    layout->addRow(tr("Folder:"), m_folder);
    // The signals activated, clicked and editingFinished come from user action, unlike
    // currentTextChanged, toggled and textChanged, which the setters would set off too.
    connect(m_language, &QComboBox::activated, this, &ProjectTranslationsStandIn::languageSelected);
    connect(m_hotspots, &QCheckBox::clicked, this, &ProjectTranslationsStandIn::translationsSettingsChanged);
    connect(m_folder, &QLineEdit::editingFinished, this, &ProjectTranslationsStandIn::translationsFolderChanged);
}

QString ProjectTranslationsStandIn::language() const
{
    return m_language->currentText();
}

void ProjectTranslationsStandIn::setLanguage(const QString &language)
{
    // The combo box is editable, so a text that is not in its list is shown as well; otherwise it
    // would be ignored.
    m_language->setCurrentText(language);
}

bool ProjectTranslationsStandIn::translateHotspotMedia() const
{
    return m_hotspots->isChecked();
}

void ProjectTranslationsStandIn::setTranslateHotspotMedia(bool translate)
{
    m_hotspots->setChecked(translate);
}

QString ProjectTranslationsStandIn::folderText() const
{
    return m_folder->text();
}

void ProjectTranslationsStandIn::setFolderText(const QString &folder)
{
    m_folder->setText(folder);
}
