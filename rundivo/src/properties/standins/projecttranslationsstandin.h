#ifndef PROJECTTRANSLATIONSSTANDIN_H
#define PROJECTTRANSLATIONSSTANDIN_H

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Stand-in for the project translations panel until it lands: the language selector, the
// Hotspots check box and the folder field with the three signals the project panel listens to.
class ProjectTranslationsStandIn : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectTranslationsStandIn(QWidget *parent = nullptr);

    QString language() const;
    void setLanguage(const QString &language);
    bool translateHotspotMedia() const;
    void setTranslateHotspotMedia(bool translate);
    QString folderText() const;
    void setFolderText(const QString &folder);
    void setBasePath(const QString &basePath) { m_basePath = basePath; }
    QString basePath() const { return m_basePath; }

signals:
    void languageSelected();
    void translationsFolderChanged();
    void translationsSettingsChanged();

private:
    QComboBox *m_language = nullptr;
    QCheckBox *m_hotspots = nullptr;
    QLineEdit *m_folder = nullptr;
    QString m_basePath;
};

#endif // PROJECTTRANSLATIONSSTANDIN_H
