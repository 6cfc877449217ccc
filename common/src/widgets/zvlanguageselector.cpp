/*
 * Reads Qt's locale database into lookup maps and fills the language list from them. A change in
 * that list rebuilds the territory list, and the territory chosen there becomes the current code,
 * goes into the label and is emitted. Methods that change the lists themselves raise m_updating:
 * the slots still run, but subLanguageSelected stays silent. Each of them restores the value it
 * found instead of clearing it, so the calls can nest.
 */
#include "widgets/zvlanguageselector.h"

#include "widgets/zvlanguagecodelabel.h"
#include "widgets/zvlanguagecombobox.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QSet>

#include <functional>

namespace {

// One locale as handed to the visitor; for Swiss German the strings are "de", "de-CH", "German"
// and "Switzerland".
struct LocaleEntry
{
    QString mainCode;
    QString fullCode;
    QString languageName;
    QString territoryName;
    bool firstOfLanguage = false;
};

// The locales that name a language, grouped by language as Qt returns them.
void walkLocales(const std::function<void(const LocaleEntry &)> &visit)
{
    QLocale::Language previous = QLocale::AnyLanguage;
    bool havePrevious = false;
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        // Oromo (220) has no usable code of its own in the player's language table.
        if (locale.language() == QLocale::C || locale.language() == QLocale::Oromo)
            continue;
        const QString name = locale.name();
        LocaleEntry entry;
        entry.mainCode = name.section(QLatin1Char('_'), 0, 0);
        entry.fullCode = QString(name).replace(QLatin1Char('_'), QLatin1Char('-'));
        entry.languageName = QLocale::languageToString(locale.language());
        entry.territoryName = QLocale::territoryToString(locale.territory());
        // Looks only at the locale visited just before, so a language is marked once as long as
        // its locales come in one run.
        entry.firstOfLanguage = !havePrevious || locale.language() != previous;
        previous = locale.language();
        havePrevious = true;
        visit(entry);
    }
}

// The first occurrence of each item stays, in the original order.
QStringList withoutDuplicates(const QStringList &list)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &item : list) {
        if (!seen.contains(item)) {
            seen.insert(item);
            out << item;
        }
    }
    return out;
}

} // namespace

void getLanguageCodes(QList<QString> &codes, QList<QString> &names)
{
    codes.clear();
    names.clear();
    walkLocales([&](const LocaleEntry &e) {
        if (e.firstOfLanguage) {
            codes << e.mainCode;
            names << QStringLiteral("%1 (%2)").arg(e.languageName, e.mainCode);
        }
        codes << e.fullCode;
        names << QStringLiteral("%1 %2 (%3)").arg(e.languageName, e.territoryName, e.fullCode);
    });
    // Locales that differ only in script share a name such as "zh_HK", so code and display text
    // repeat at the same positions and both lists shrink in step.
    codes = withoutDuplicates(codes);
    names = withoutDuplicates(names);
}

ZvLanguageSelector::ZvLanguageSelector(QWidget *parent, bool autoDetect)
    : QWidget(parent)
    , m_autoDetect(autoDetect)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainList = new ZvLanguageCombobox(this);
    m_subList = new ZvLanguageCombobox(this);
    m_codeLabel = new ZvLanguageCodeLabel(this);
    layout->addWidget(m_mainList);
    layout->addWidget(m_subList);
    layout->addSpacing(5);
    layout->addWidget(m_codeLabel, 0, Qt::AlignVCenter);

    walkLocales([this](const LocaleEntry &e) {
        if (e.firstOfLanguage) {
            m_languageNames.insert(e.mainCode, e.languageName);
            // The main code is stored as a variant of itself; mainLanguageChanged skips it there
            // and offers it as "<Main>".
            m_variants.insert(e.mainCode, e.mainCode);
        }
        m_variants.insert(e.mainCode, e.fullCode);
        m_territoryNames.insert(e.fullCode, e.territoryName);
    });
    for (auto it = m_languageNames.cbegin(); it != m_languageNames.cend(); ++it)
        m_mainList->addItem(it.value(), it.key());
    // The map runs in order of code, so the list is sorted by the displayed name; "Auto Detect"
    // goes in afterwards to stay on top.
    m_mainList->model()->sort(0, Qt::AscendingOrder);
    if (m_autoDetect) {
        m_mainList->insertItem(0, tr("Auto Detect"), QString());
        m_mainList->insertSeparator(1);
    }

    // Connected after the filling, so that the first entries do not run the slots.
    connect(m_mainList, &QComboBox::currentIndexChanged, this, &ZvLanguageSelector::mainLanguageChanged);
    connect(m_subList, &QComboBox::currentIndexChanged, this, &ZvLanguageSelector::subLanguageSelected);
    connect(m_codeLabel, &ZvLanguageCodeLabel::langCodeEdited, this, &ZvLanguageSelector::languageCodeEdited);

    setCurLanguage(QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-')));
}

void ZvLanguageSelector::mainLanguageChanged()
{
    // Clearing and refilling the territory list runs subLanguageSelected for passing states; the
    // flag keeps these from being emitted.
    const bool wasUpdating = m_updating;
    m_updating = true;
    m_subList->clear();
    const QString mainCode = m_mainList->currentIndex() >= 0 ? m_mainList->currentData().toString() : QString();
    // The map sorts the territories by name and holds one entry for each name.
    QMap<QString, QString> territories; // territory name to full code
    for (const QString &variant : withoutDuplicates(m_variants.values(mainCode))) {
        if (!m_availableLanguages.isEmpty() && !m_availableLanguages.contains(variant))
            continue;
        const QString territory = m_territoryNames.value(variant);
        if (territory.isEmpty() || variant == mainCode)
            continue;
        territories.insert(territory, variant);
    }
    m_subList->addItem(tr("<Main>"), mainCode);
    for (auto it = territories.cbegin(); it != territories.cend(); ++it)
        m_subList->addItem(it.key(), it.value());
    // Restored before the final selection, so a language picked by the user is emitted once, while
    // a call from within setCurLanguage stays silent.
    m_updating = wasUpdating;
    m_subList->setCurrentIndex(m_subList->findData(mainCode));
    // Called directly because the first entry added to an empty box is already current, and
    // setting the same index again sends no signal.
    subLanguageSelected();
}

void ZvLanguageSelector::subLanguageSelected()
{
    m_curLanguage = m_subList->currentIndex() >= 0 ? m_subList->currentData().toString() : QString();
    m_codeLabel->setText(m_curLanguage);
    if (!m_updating)
        emit languageSelected(m_curLanguage);
}

// A typed code becomes current as it is, with no lookup in the lists.
void ZvLanguageSelector::languageCodeEdited(QString code)
{
    m_curLanguage = code;
    emit languageSelected(code);
}

void ZvLanguageSelector::setCurLanguage(QString code)
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    code = code.simplified();
    if (code.isEmpty() && m_autoDetect) {
        m_subList->hide();
        m_codeLabel->hide();
        m_mainList->setCurrentIndex(0);
    } else {
        m_subList->show();
        m_codeLabel->show();
        // The order matters: a new language rebuilds the territory list through
        // mainLanguageChanged, and only then can the full code be found in it. "de-CH" first
        // selects "de", then "de-CH".
        m_mainList->setCurrentIndex(m_mainList->findData(code.section(QLatin1Char('-'), 0, 0)));
        m_subList->setCurrentIndex(m_subList->findData(code));
    }
    // A typed code that no entry carries stays the current code.
    m_curLanguage = code;
    // Set after the selections, as the slots they run write the selected entry's code into the
    // label.
    m_codeLabel->setText(code);
    m_updating = wasUpdating;
}

void ZvLanguageSelector::setAvailableLanguages(QList<QString> codes)
{
    // Refilling the list runs the slots, which overwrite m_curLanguage, so the code is kept here
    // and set again at the end.
    const QString held = m_curLanguage;
    const bool wasUpdating = m_updating;
    m_updating = true;
    // Stored before the list changes, since mainLanguageChanged filters the territories by it.
    m_availableLanguages = codes;
    QMap<QString, QString> languages; // language name to main code
    for (const QString &code : codes) {
        const QLocale locale(code);
        // Codes of one language fall together: "de-AT" and "de-CH" give a single entry, "German"
        // with "de".
        languages.insert(QLocale::languageToString(locale.language()), code.section(QLatin1Char('-'), 0, 0));
    }
    m_mainList->clear();
    for (auto it = languages.cbegin(); it != languages.cend(); ++it)
        m_mainList->addItem(it.key(), it.value());
    m_mainList->model()->sort(0, Qt::AscendingOrder);
    setCurLanguage(held);
    m_updating = wasUpdating;
}

bool ZvLanguageSelector::isLanguageAvailable(QString code) const
{
    if (m_availableLanguages.isEmpty())
        return true;
    // Only the language part is looked for: with "de-AT" offered, "de-CH" counts as available too.
    const QString mainCode = code.section(QLatin1Char('-'), 0, 0);
    for (const QString &available : m_availableLanguages) {
        if (available.startsWith(mainCode))
            return true;
    }
    return false;
}

void ZvLanguageSelector::addTranslationsClonerTag()
{
    // Rows inserted above the current entry move its index and so run the slots, which fall back
    // to the main code: "de-CH" would turn into "de" if it were not set again.
    const QString held = m_curLanguage;
    const bool wasUpdating = m_updating;
    m_updating = true;
    // The tag has no hyphen and so is its own main code, which lets setCurLanguage find it in this
    // list.
    m_mainList->insertItem(0, tr("From Cloner"), QStringLiteral("$(ctag)"));
    m_mainList->insertSeparator(1);
    m_availableLanguages << QStringLiteral("$(ctag)");
    setCurLanguage(held);
    m_updating = wasUpdating;
}
