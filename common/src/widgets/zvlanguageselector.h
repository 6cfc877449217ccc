#pragma once

#include <QMap>
#include <QMultiMap>
#include <QStringList>
#include <QWidget>

class ZvLanguageCodeLabel;
class ZvLanguageCombobox;

// Every language code of the locale database with its display text, in step: each
// language's main code ("German (de)") before its territories ("German Switzerland (de-CH)").
void getLanguageCodes(QList<QString> &codes, QList<QString> &names);

// Picks a language code from a list of languages and one of their territories, or
// takes one typed into the code label. An empty code stands for automatic detection
// where "Auto Detect" is offered, "$(ctag)" for the tag of the current clone.
class ZvLanguageSelector : public QWidget
{
    Q_OBJECT
public:
    explicit ZvLanguageSelector(QWidget *parent = nullptr, bool autoDetect = false);

    // Shows code without emitting languageSelected; a code the lists lack stays current.
    void setCurLanguage(QString code);
    // Offers only the languages of codes (empty: all); the code shown stays, nothing is emitted.
    void setAvailableLanguages(QList<QString> codes);
    bool isLanguageAvailable(QString code) const;
    // "From Cloner" at the top: the code "$(ctag)".
    void addTranslationsClonerTag();
    QString curLanguage() const { return m_curLanguage; }

    ZvLanguageCombobox *mainList() const { return m_mainList; }
    ZvLanguageCombobox *subList() const { return m_subList; }
    ZvLanguageCodeLabel *codeLabel() const { return m_codeLabel; }

signals:
    void languageSelected(QString code);

public slots:
    void mainLanguageChanged();
    void subLanguageSelected();
    void languageCodeEdited(QString code);

private:
    ZvLanguageCodeLabel *m_codeLabel = nullptr;
    ZvLanguageCombobox *m_mainList = nullptr;
    ZvLanguageCombobox *m_subList = nullptr;
    QString m_curLanguage;
    QMultiMap<QString, QString> m_variants;
    QMap<QString, QString> m_languageNames;
    QMap<QString, QString> m_territoryNames;
    QStringList m_availableLanguages;
    bool m_autoDetect = false;
    bool m_updating = false;
};
