// The preferences dialog driven offscreen as a user would, on a private settings store whose whole
// key list is compared before and after. Notices, the size editor and the feed input are answered
// through the modal seam.

#include "app/gui/zvapplication.h"
#include "app/shortcuts/zvglobalshortcuts.h"
#include "capture/zvturntablecontrol.h"
#include "commonwidgets/zvmodalseam.h"
#include "export/templates/htmltemplate.h"
#include "skin/skin.h"
#include "startup/dialogs/dialogobjectsettings.h"
#include "startup/objectshortcuts.h"
#include "support/apptesting.h"
#include "support/cataloguetesting.h"
#include "system/zvgeneralsettings.h"
#include "system/zvheldmodifiers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Stands in for the real application: there is no main window, and the shortcut registry belongs
// to the test, so that it can be rebuilt between tests.
class TestApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
    ZvGlobalShortcuts *globalShortcuts() override { return registry.get(); }
    // Public because init() replaces it before each test and main() empties it at the end. It is
    // null until the first init(), so globalShortcuts() returns null before then.
    std::unique_ptr<ZvGlobalShortcuts> registry;
};

// The cast holds because main() puts a TestApplication into zvApp before any test runs.
TestApplication *testApp() { return static_cast<TestApplication *>(zvApp); }

// Written in the form Seam records a message box, title, colon and text, so a test can compare the
// whole entry of seen.
const QString languageNotice =
    QStringLiteral("Rundivo: You need to restart the application to enable the selected language.");
const QString themeNotice =
    QStringLiteral("Rundivo: You need to restart the application to enable the selected theme.");
// The Unicode left-to-right override. The language list puts it between a language's name and the
// bracketed code, and it can't be seen in a failure message, so the expected entries are built
// with it by name.
const QChar lro(0x202D);

// Answers every modal run: message boxes with OK (their texts recorded), other dialogs through
// answer (recorded by title); without an answer they are cancelled.
struct Seam
{
    // In the order the dialogs were run. Comparing it with an empty list proves that no modal
    // dialog came up at all.
    QStringList seen;
    // Gets the dialog before it is answered, so a test can read and fill its fields there, then
    // returns the dialog's result code.
    std::function<int(QDialog *)> answer;
    // The handler captures this, so a Seam has to stay where it was built. There is one handler at
    // a time: a second Seam replaces the first, which is why tests needing a fresh record put each
    // Seam in its own block.
    Seam()
    {
        ZvModalSeam::setHandler([this](QDialog *dialog) {
            // Checked first because a message box is a QDialog too. Without this branch it would
            // reach answer, whose lambdas expect the size editor or the feed input.
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                seen << box->windowTitle() + QStringLiteral(": ") + box->text();
                return int(QMessageBox::Ok);
            }
            seen << dialog->windowTitle();
            return answer ? answer(dialog) : int(QDialog::Rejected);
        });
    }
    // Clears the handler, which would otherwise go on pointing at a destroyed Seam.
    ~Seam() { ZvModalSeam::setHandler({}); }
};

// Sorted, so that two lists can be compared whole whatever order the store returns its keys in. It
// holds key names, not values: a changed value under an existing key does not show here.
QStringList storeKeys()
{
    QStringList keys = QSettings().allKeys();
    keys.sort();
    return keys;
}

// The field standing beside a label, as the user finds it.
QWidget *field(QWidget *dialog, const QString &label)
{
    // The text must match in full, so "Port:" does not find "SSL Port:". If a matching label has
    // no usable neighbour, the search goes on with the next one of the same text.
    for (QLabel *candidate : dialog->findChildren<QLabel *>()) {
        if (candidate->text() != label)
            continue;
        for (QGridLayout *grid : dialog->findChildren<QGridLayout *>()) {
            // A grid knows only the widgets placed directly in it; for the others indexOf() gives
            // -1 and the next grid is tried.
            const int index = grid->indexOf(candidate);
            if (index < 0)
                continue;
            int row, column, rowSpan, columnSpan;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            // The cell to the right of the label. An empty cell gives null, hence the checks that
            // follow.
            QLayoutItem *item = grid->itemAtPosition(row, column + 1);
            if (item && item->widget())
                return item->widget();
            // A cell may hold a nested layout instead of a widget, for example a line edit in a
            // row with other widgets. The first widget of that layout counts as the field.
            if (item && item->layout() && item->layout()->itemAt(0))
                return item->layout()->itemAt(0)->widget();
        }
    }
    qWarning() << "no field beside" << label;
    return nullptr;
}

// Finds a button, check box or radio button by its exact text. The type narrows the search, so the
// check box "Enabled" can't be confused with another kind of widget; among several matches the
// first one wins.
template <typename T> T *named(QWidget *dialog, const QString &text)
{
    for (T *widget : dialog->findChildren<T *>()) {
        if (widget->text() == text)
            return widget;
    }
    qWarning() << "no widget" << text;
    return nullptr;
}

// The dialog has more than one table, so this one is known by its second column heading.
// horizontalHeaderItem() is null for a column without a heading item, hence the check before its
// text is read.
QTableWidget *previewSizesTable(QWidget *dialog)
{
    for (QTableWidget *table : dialog->findChildren<QTableWidget *>()) {
        if (table->horizontalHeaderItem(1) && table->horizontalHeaderItem(1)->text() == QLatin1String("Size"))
            return table;
    }
    return nullptr;
}

// Joins both cells of a row, for example "Phone Portrait (320px)|310x352", so one list comparison
// covers descriptions, sizes, order and row count. Both cells must hold an item.
QStringList tableRows(QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text();
    return rows;
}

QStringList comboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// click() runs the dialog's OK handling before it returns, so the result, the stored values and
// any notices can be checked on the next line.
void pressOk(QDialog *dialog) { dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); }

// For buttons told apart by their tool tip rather than by a text.
QPushButton *toolButton(QWidget *dialog, const QString &toolTip)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    qWarning() << "no button" << toolTip;
    return nullptr;
}

// The sizes shown when the store holds none, in table order. The same order gives their numbers in
// the store: the first row is element 1, the last is element 4.
const QStringList standardRows = { "Phone Portrait (320px)|310x352", "Phone Landscape (480px)|468x202",
                                   "Tablet Portrait (768px)|750x920", "Tablet Landscape (1024px)|1010x660" };

} // namespace

class TestDialogObjectSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase() once, and init() and cleanup() around each test and each of its
    // data rows. A slot ending in _data supplies the rows for the slot of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void firstOpeningShowsDefaults();
    void okAtOnceWritesTheDefaults();
    void languageList_data();
    void languageList();
    void storedLanguage();
    void englishCatalogueMendsSpellings();
    void theme_data();
    void theme();
    void folders();
    void storedValuesSurviveARestart();
    void storedValuesAreBounded();
    void previewSizesAddAndEdit();
    void previewSizesDelete();
    void previewSizeWithoutWidth();
    void resetWarningsActsAtOnce();
    void hiddenFeedInput_data();
    void hiddenFeedInput();
    void keyboardPageActsAtOnce();
    void closingStoresNothing_data();
    void closingStoresNothing();

private:
    // Replaces the dialog of an earlier call. Pointers to that dialog and its widgets are dead
    // afterwards, so tests that open it twice fetch their widgets again.
    DialogObjectSettings *open();
    QTableWidget *sizesTable() { return previewSizesTable(m_dialog.get()); }

    // Declared before m_dialog, so it is destroyed after it and the dialog never outlives the
    // private store.
    std::unique_ptr<TestSettingsScope> m_scope;
    std::unique_ptr<DialogObjectSettings> m_dialog;
    // The folder searched for language catalogues. It lasts for the whole run, so init() empties
    // it between tests.
    QTemporaryDir m_languages;
};

void TestDialogObjectSettings::initTestCase() { m_scope = std::make_unique<TestSettingsScope>(); }

void TestDialogObjectSettings::init()
{
    // Has to come before clear(): the old registry writes its keys when destroyed, and after
    // clear() they would turn up in the next test's key list.
    testApp()->registry.reset(); // writes its keys, as at exit
    QSettings().clear();
    // Fixes the modifiers at none, so a key held on the real keyboard can't change what a click
    // does.
    zvSetHeldModifiersForTesting(Qt::NoModifier);
    for (const QString &file : QDir(m_languages.path()).entryList(QDir::Files))
        QFile::remove(m_languages.filePath(file));
    // Built after the store was cleared, so no shortcut changed by an earlier test is read back.
    testApp()->registry = std::make_unique<ZvGlobalShortcuts>();
    testApp()->registry->readShortcutsFromRegistry();
    registerShortcuts(testApp()->registry.get());
    // No catalogue unless a test makes one; the built-in ones would answer otherwise.
    zvSetGeneralSetting("languagepath", m_languages.path());
}

// Runs after a failed test too. A failing QCOMPARE leaves the test function early, so closing the
// dialog there would not be enough.
void TestDialogObjectSettings::cleanup()
{
    m_dialog.reset();
    zvSetHeldModifiersForTesting(std::nullopt);
}

// Uses show() rather than exec(), so control comes back at once and the test can work the widgets
// itself. The outcome is read from result() later.
DialogObjectSettings *TestDialogObjectSettings::open()
{
    m_dialog = std::make_unique<DialogObjectSettings>(nullptr);
    m_dialog->show();
    return m_dialog.get();
}

void TestDialogObjectSettings::firstOpeningShowsDefaults()
{
    DialogObjectSettings *dialog = open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(qobject_cast<QComboBox *>(field(dialog, "Language:"))->currentText(), QStringLiteral("System Default"));
    QVERIFY(named<QRadioButton>(dialog, "Dark")->isChecked());
    // Text and expected state of each check box in a store that holds no value for it.
    const QList<QPair<QString, bool>> boxes = { { "Show on startup", true },
                                                { "Confirm overwrite", true },
                                                { "Open after creation", true },
                                                { "Save TIFF files compressed", false },
                                                { "Check for updates every 7 days", true },
                                                { "Include beta versions", false },
                                                { "Quit with last window closed", true },
                                                { "Show debug messages in log window", false },
                                                { "Use numbered folders for new projects", false },
                                                { "Remember open properties panels", false },
                                                { "Use integrated web server", true },
                                                { "Only local host", true },
                                                { "Open server on startup", false },
                                                { "Enabled", false } };
    // The text goes along as the message, so a failure inside the loop names the check box.
    for (const auto &[text, checked] : boxes)
        QVERIFY2(named<QCheckBox>(dialog, text)->isChecked() == checked, qPrintable(text));
    QVERIFY(named<QCheckBox>(dialog, "Include beta versions")->isEnabled());
    QCOMPARE(qobject_cast<QComboBox *>(field(dialog, "Interpolation Filter:"))->currentText(),
             QStringLiteral("Mitchell"));
    QCOMPARE(qobject_cast<QLineEdit *>(field(dialog, "Default Folder:"))->text(), QStringLiteral("output"));
    auto *port = qobject_cast<QSpinBox *>(field(dialog, "Port:"));
    auto *sslPort = qobject_cast<QSpinBox *>(field(dialog, "SSL Port:"));
    // text() gives the words shown in place of a number. The value behind them is 0, as
    // okAtOnceWritesTheDefaults() finds in the store.
    QCOMPARE(port->text(), QStringLiteral("Auto"));
    QCOMPARE(sslPort->text(), QStringLiteral("Auto"));
    // Follows the check box "Enabled", which is off by default; storedValuesAreBounded() covers
    // the other state.
    QVERIFY(!sslPort->isEnabled());
    QCOMPARE(tableRows(sizesTable()), standardRows);
    QVERIFY(!toolButton(dialog, "Delete Preview Size(s)")->isEnabled());
    QVERIFY(toolButton(dialog, "Add Preview Size")->isEnabled());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Leaves a picture of the dialog in the working directory. No check depends on it.
    dialog->grab().save(QStringLiteral("preferences.png"));
}

// OK writes most settings even when untouched. Language, theme and the directory fields are
// missing from the expected keys because they are written only when changed, and so no notice
// appears either.
void TestDialogObjectSettings::okAtOnceWritesTheDefaults()
{
    Seam seam;
    // Taken before the dialog is opened, so a key written by merely opening it would count as a
    // difference as well.
    const QStringList before = storeKeys();
    pressOk(open());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QCOMPARE(seam.seen, QStringList());

    QStringList expected = before;
    expected << "general/welcomescreen"
             << "capture/autofolder"
             << "output/confirmoverwrite"
             << "output/openaftercreate"
             << "general/compresstiff"
             << "versioncheck/enabled"
             << "versioncheck/enabledbeta"
             << "image/filter"
             << "general/outputfolder"
             << "skineditor/rememberpropertiesopen"
             << "general/quitlastwindow"
             << "capture/showdebuglog"
             << "webserver/enabled"
             << "webserver/startonload"
             << "webserver/port"
             << "webserver/enablessl"
             << "webserver/portssl"
             << "webserver/localonly"
             << "skineditor/skinpreviewsizes/size";
    // QSettings numbers array elements from 1. Four sizes with three values give twelve keys, from
    // "1/description" to "4/height", besides the "size" key above.
    for (int i = 1; i <= 4; ++i) {
        for (const char *value : { "description", "width", "height" })
            expected << QStringLiteral("skineditor/skinpreviewsizes/%1/%2").arg(i).arg(QLatin1String(value));
    }
    expected.sort();
    // Compares the complete list, so an unexpected extra key fails the test just as a missing one
    // does.
    QCOMPARE(storeKeys(), expected);

    QSettings settings;
    // The number stored for "Mitchell", the filter shown on a first opening.
    QCOMPARE(settings.value("image/filter").toInt(), 12);
    QCOMPARE(zvGeneralSetting("outputfolder").toString(), QStringLiteral("output"));
    QCOMPARE(settings.value("webserver/port").toInt(), 0);
    QCOMPARE(settings.value("webserver/localonly").toBool(), true);
    QCOMPARE(settings.value("skineditor/skinpreviewsizes/size").toInt(), 4);
    QCOMPARE(settings.value("skineditor/skinpreviewsizes/4/description").toString(),
             QStringLiteral("Tablet Landscape (1024px)"));
    QCOMPARE(settings.value("skineditor/skinpreviewsizes/4/width").toInt(), 1010);
    QCOMPARE(settings.value("skineditor/skinpreviewsizes/4/height").toInt(), 660);
}

// Each row names a catalogue file and the entries and codes expected from it. "System Default",
// with an empty code, and English come first even without any catalogue.
void TestDialogObjectSettings::languageList_data()
{
    QTest::addColumn<QString>("name");     // of the fixture catalogue; empty: none
    QTest::addColumn<QString>("language"); // its own name inside; empty: not translated
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("codes");
    const QString english = QStringLiteral("English ") + lro + QStringLiteral("(en)");
    QTest::newRow("no catalogue") << ""
                                  << "" << QStringList({ "System Default", english }) << QStringList({ "", "en" });
    QTest::newRow("german") << "rundivo_de"
                            << "Deutsch"
                            << QStringList({ "System Default", english, QStringLiteral("Deutsch ") + lro + "(de)" })
                            << QStringList({ "", "en", "de" });
    // A catalogue that doesn't translate its own name is still offered. Its entry starts with the
    // blank that would follow the name, and the code keeps its country part: "pt_BR".
    QTest::newRow("without its name") << "rundivo_pt_BR"
                                      << ""
                                      << QStringList(
                                             { "System Default", english, QStringLiteral(" ") + lro + "(pt_BR)" })
                                      << QStringList({ "", "en", "pt_BR" });
    // A catalogue for English must not add a second English entry beside the built-in one.
    QTest::newRow("english catalogue") << "rundivo_en"
                                       << "English" << QStringList({ "System Default", english })
                                       << QStringList({ "", "en" });
}

void TestDialogObjectSettings::languageList()
{
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, codes);
    if (!name.isEmpty()) {
        // This entry gives the catalogue some content even in the row where the language's own
        // name is left out.
        QList<CatalogueEntry> catalogue = { { "DialogObjectSettings", "Preferences", "Einstellungen" } };
        if (!language.isEmpty())
            catalogue.append({ "CurrentLanguage", "English", language });
        // Every row passes the same "de" here, while the expected codes differ. The code in the
        // list therefore has to come from the file name: "rundivo_pt_BR" gives "pt_BR".
        makeCatalogue(m_languages.path(), name, "de", catalogue);
        // Other files in the folder are no catalogues of ours.
        QVERIFY(writeTestFile(m_languages.filePath("common_fr.qm"), "x"));
    }
    auto *combo = qobject_cast<QComboBox *>(field(open(), "Language:"));
    QCOMPARE(comboTexts(combo), entries);
    // The codes are kept as item data apart from the visible text, and they are what gets stored
    // as the language.
    QStringList found;
    for (int i = 0; i < combo->count(); ++i)
        found << combo->itemData(i).toString();
    QCOMPARE(found, codes);
}

void TestDialogObjectSettings::storedLanguage()
{
    makeCatalogue(m_languages.path(), "rundivo_de", "de", { { "CurrentLanguage", "English", "Deutsch" } });
    {
        // The stored language chosen again: nothing stored, no notice.
        Seam seam;
        zvSetGeneralSetting("language", "de");
        auto *combo = qobject_cast<QComboBox *>(field(open(), "Language:"));
        QCOMPARE(combo->currentData().toString(), QStringLiteral("de"));
        // Index 1 is English and index 2 Deutsch. The choice moves away and back, so a dialog that
        // noted any movement as a change would show the notice here.
        combo->setCurrentIndex(1);
        combo->setCurrentIndex(2);
        pressOk(m_dialog.get());
        QCOMPARE(seam.seen, QStringList());
        QCOMPARE(zvGeneralSetting("language").toString(), QStringLiteral("de"));
    }
    {
        Seam seam;
        zvSetGeneralSetting("language", "de");
        pressOk(open());
        QCOMPARE(seam.seen, QStringList());
        QCOMPARE(zvGeneralSetting("language").toString(), QStringLiteral("de"));
    }
    {
        // A stored language whose catalogue has gone.
        Seam seam;
        zvSetGeneralSetting("language", "fr");
        auto *combo = qobject_cast<QComboBox *>(field(open(), "Language:"));
        QCOMPARE(combo->currentText(), QStringLiteral("System Default"));
        // The combo box fell back to "System Default", which differs from the stored "fr". OK
        // therefore counts as a change without any user action: the notice appears and the stored
        // language is emptied.
        pressOk(m_dialog.get());
        QCOMPARE(seam.seen, QStringList({ languageNotice }));
        QCOMPARE(zvGeneralSetting("language"), QVariant(QString()));
    }
}

void TestDialogObjectSettings::englishCatalogueMendsSpellings()
{
    QTranslator english;
    QVERIFY(english.load(":/translations/rundivo_en.qm"));
    // Installed before open(), because the dialog's texts are translated while it is being built.
    QCoreApplication::installTranslator(&english);
    DialogObjectSettings *dialog = open();
    const QStringList filters = comboTexts(qobject_cast<QComboBox *>(field(dialog, "Interpolation Filter:")));
    QStringList labels;
    Seam seam;
    // Collects the labels of the size editor while it exists, then cancels, so no size is added.
    seam.answer = [&](QDialog *editor) {
        for (QLabel *label : editor->findChildren<QLabel *>())
            labels << label->text();
        return int(QDialog::Rejected);
    };
    dialog->addPreviewSize();
    // The texts were copied into string lists before this, so removing the translator can't alter
    // what is compared below.
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(filters.at(8), QStringLiteral("Quadratic"));
    QCOMPARE(labels, QStringList({ "Description:", "Width:", "Height:" }));
}

void TestDialogObjectSettings::theme_data()
{
    QTest::addColumn<QVariant>("dark"); // stored; invalid: missing
    QTest::addColumn<QVariant>("system");
    QTest::addColumn<QString>("shown");
    QTest::newRow("missing") << QVariant() << QVariant() << "Dark";
    QTest::newRow("light") << QVariant(false) << QVariant(false) << "Light";
    QTest::newRow("system") << QVariant(false) << QVariant(true) << "System";
    // Two stored flags describe three choices, so both can be on at once. The system theme then
    // takes precedence over the dark one.
    QTest::newRow("both: system wins") << QVariant(true) << QVariant(true) << "System";
}

void TestDialogObjectSettings::theme()
{
    QFETCH(QVariant, dark);
    QFETCH(QVariant, system);
    QFETCH(QString, shown);
    if (dark.isValid()) {
        zvSetGeneralSetting("darktheme", dark);
        zvSetGeneralSetting("systemtheme", system);
    }
    DialogObjectSettings *dialog = open();
    // Checks all three buttons, the two that must be off as well as the one that must be on.
    for (const char *button : { "Dark", "Light", "System" })
        QCOMPARE(named<QRadioButton>(dialog, button)->isChecked(), shown == QLatin1String(button));

    Seam seam;
    named<QRadioButton>(dialog, "Light")->click();
    pressOk(dialog);
    // Picking "Light" is a change in every row except the one that already showed it, and there OK
    // must stay silent.
    QCOMPARE(seam.seen, QStringList(shown == QLatin1String("Light") ? QStringList() : QStringList({ themeNotice })));
    QCOMPARE(zvGeneralSetting("darktheme"), QVariant(false));
    QCOMPARE(zvGeneralSetting("systemtheme"), QVariant(false));
    // A new dialog reads the choice back from the store. From here on the pointer dialog is no
    // longer valid.
    QVERIFY(named<QRadioButton>(open(), "Light")->isChecked());
}

void TestDialogObjectSettings::folders()
{
    DialogObjectSettings *dialog = open();
    // The expected folders come from the functions that look them up elsewhere, so the test holds
    // wherever the defaults lie on this machine.
    const QList<QPair<QString, QDir>> shown = {
        { "Skin Directory:", Skin::defaultSkinDirectory(false) },
        { "Skin Components Directory:", Skin::defaultSkinComponentsDirectory() },
        { "HTML Template Directory:", HtmlTemplate::defaultDirectory(QString()) },
        { "Output Template Directory:", zvApp->defaultOutputTemplateDirectory() },
        { "Turntable Directory:", ZvTurntableControl::defaultScriptDirectory() }
    };
    for (const auto &[label, folder] : shown) {
        auto *edit = qobject_cast<QLineEdit *>(field(dialog, label));
        QCOMPARE(edit->text(), QDir::toNativeSeparators(folder.absolutePath()));
        QVERIFY(QDir::isAbsolutePath(edit->text()));
    }

    // Typed back to its value, or untouched: nothing stored. A trailing "/" differs.
    const QString skins = Skin::defaultSkinDirectory(false).absolutePath();
    // Edited and then restored: what counts is the text at the time of OK, not whether the field
    // was touched.
    qobject_cast<QLineEdit *>(field(dialog, "Skin Directory:"))->setText(skins + "/x");
    qobject_cast<QLineEdit *>(field(dialog, "Skin Directory:"))->setText(skins);
    // Names the same folder as the default, but the texts are compared as they stand, so this one
    // is stored, slash included.
    const QString components = Skin::defaultSkinComponentsDirectory().absolutePath() + QLatin1Char('/');
    qobject_cast<QLineEdit *>(field(dialog, "Skin Components Directory:"))->setText(components);
    QTemporaryDir elsewhere;
    qobject_cast<QLineEdit *>(field(dialog, "Turntable Directory:"))->setText(elsewhere.path());
    pressOk(dialog);

    QSettings settings;
    // The skin folder was typed back and the other two were left alone, so none of the three may
    // have a key.
    for (const char *key : { "general/skin/dir", "general/html/dir4", "general/outputtemplatedir4" })
        QVERIFY2(!settings.contains(key), key);
    QCOMPARE(zvGeneralSetting("skin/componentsdir").toString(), components);
    QCOMPARE(zvGeneralSetting("turntable/dir").toString(), elsewhere.path());
    // The reader takes the stored folder at once.
    QCOMPARE(ZvTurntableControl::defaultScriptDirectory().absolutePath(), elsewhere.path());
}

void TestDialogObjectSettings::storedValuesSurviveARestart()
{
    QTemporaryDir elsewhere;
    const QStringList labels = { "Skin Directory:", "Skin Components Directory:", "HTML Template Directory:",
                                 "Output Template Directory:", "Turntable Directory:" };
    DialogObjectSettings *dialog = open();
    for (const QString &label : labels) {
        // Gives every field its own folder, so a mix-up between two settings shows: "HTML Template
        // Directory:" becomes "HTMLTemplateDirectory". The copy is needed because remove() changes
        // the string in place.
        const QString folder = elsewhere.filePath(QString(label).remove(' ').remove(':'));
        QVERIFY(QDir().mkpath(folder));
        qobject_cast<QLineEdit *>(field(dialog, label))->setText(folder);
    }
    named<QCheckBox>(dialog, "Save TIFF files compressed")->click();
    named<QRadioButton>(dialog, "Light")->click();
    // Switching to "Light" brings up the theme notice on OK, which the seam answers.
    Seam seam;
    pressOk(dialog);

    // The next run reads the file afresh, which gives the group "general" back as "General".
    QSettings().sync();
    const QString path = QSettings().fileName();
    // QSettings objects for one file share their values in memory, so a new object alone would not
    // read the file. The text is saved, the file removed and synced away, then written again, so
    // that the values below really come from the file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    QVERIFY(QFile::remove(path));
    QSettings().sync();
    QTest::qWait(1100); // a new modification time, so the store reads the file again
    QVERIFY(writeTestFile(path, text));
    QSettings().sync();
    // The capital "G" proves the reload: the dialog wrote "general/skin/dir", and the group comes
    // back in this spelling only from the file.
    QVERIFY2(QSettings().contains("General/skin/dir"), qPrintable(QSettings().allKeys().join(' ')));

    QCOMPARE(Skin::defaultSkinDirectory(false).absolutePath(), elsewhere.filePath("SkinDirectory"));
    QCOMPARE(Skin::defaultSkinComponentsDirectory().absolutePath(), elsewhere.filePath("SkinComponentsDirectory"));
    QCOMPARE(HtmlTemplate::defaultDirectory(QString()).absolutePath(), elsewhere.filePath("HTMLTemplateDirectory"));
    QCOMPARE(zvApp->defaultOutputTemplateDirectory().absolutePath(), elsewhere.filePath("OutputTemplateDirectory"));
    QCOMPARE(ZvTurntableControl::defaultScriptDirectory().absolutePath(), elsewhere.filePath("TurntableDirectory"));
    // The second opening must find its values under the changed group name, for the folders as
    // well as for the check box and the theme.
    dialog = open();
    for (const QString &label : labels)
        QVERIFY(qobject_cast<QLineEdit *>(field(dialog, label))->text().startsWith(elsewhere.path()));
    QVERIFY(named<QCheckBox>(dialog, "Save TIFF files compressed")->isChecked());
    QVERIFY(named<QRadioButton>(dialog, "Light")->isChecked());
    // Nothing changed: OK writes no folder again and shows no notice.
    seam.seen.clear();
    pressOk(dialog);
    QCOMPARE(seam.seen, QStringList());
    // The loaded key is spelled "General/skin/dir". The lower-case one would exist only if OK had
    // written the folder again.
    QVERIFY(!QSettings().contains("general/skin/dir"));
}

void TestDialogObjectSettings::storedValuesAreBounded()
{
    QSettings settings;
    // Beyond the end of the filter list. The dialog then shows "Box", and OK stores its number 1
    // in place of 99.
    settings.setValue("image/filter", 99);
    // Past the highest port number, so it is cut to 65535. The -5 below lies under the range and
    // ends at its lowest value, shown as "Auto".
    settings.setValue("webserver/port", 70000);
    settings.setValue("webserver/portssl", -5);
    settings.setValue("webserver/enablessl", true);
    DialogObjectSettings *dialog = open();
    QCOMPARE(qobject_cast<QComboBox *>(field(dialog, "Interpolation Filter:"))->currentText(), QStringLiteral("Box"));
    auto *port = qobject_cast<QSpinBox *>(field(dialog, "Port:"));
    auto *sslPort = qobject_cast<QSpinBox *>(field(dialog, "SSL Port:"));
    QCOMPARE(port->value(), 65535);
    QCOMPARE(sslPort->text(), QStringLiteral("Auto"));
    QVERIFY(sslPort->isEnabled());
    // One step up from "Auto" goes straight to 100, passing over the port numbers between.
    sslPort->stepUp();
    QCOMPARE(sslPort->value(), 100);
    named<QCheckBox>(dialog, "Enabled")->click();
    QVERIFY(!sslPort->isEnabled());
    named<QCheckBox>(dialog, "Enabled")->click();
    QVERIFY(sslPort->isEnabled());
    pressOk(dialog);
    // OK writes back what the fields showed, so the values outside the range are gone from the
    // store.
    QCOMPARE(settings.value("image/filter").toInt(), 1);
    QCOMPARE(settings.value("webserver/port").toInt(), 65535);
    QCOMPARE(settings.value("webserver/portssl").toInt(), 100);
}

void TestDialogObjectSettings::previewSizesAddAndEdit()
{
    DialogObjectSettings *dialog = open();
    QTableWidget *table = sizesTable();
    Seam seam;
    QPushButton *add = toolButton(dialog, "Add Preview Size");
    // Cancel adds nothing; OK without touching the fields adds an empty 1x1 size.
    QTest::mousePress(add, Qt::LeftButton);
    QTest::mouseRelease(add, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 4);
    // Accepts the editor with its fields as they came up: no description, width 1 and height 1.
    seam.answer = [](QDialog *) { return int(QDialog::Accepted); };
    QTest::mousePress(add, Qt::LeftButton);
    QTest::mouseRelease(add, Qt::LeftButton);
    // Two entries, one for the cancelled run and one for the accepted run, so each press opened
    // the editor exactly once.
    QCOMPARE(seam.seen, QStringList({ "Edit Size", "Edit Size" }));
    QCOMPARE(tableRows(table).last(), QStringLiteral("|1x1"));

    // A double click on the size cell edits that row.
    QStringList fieldsSeen;
    seam.answer = [&](QDialog *editor) -> int {
        auto *description = editor->findChild<QLineEdit *>();
        const QList<QSpinBox *> spins = editor->findChildren<QSpinBox *>();
        // Records what the editor was filled with before it is changed. The first spin box is the
        // width and the second the height: 468 and 202 for the second standard size.
        fieldsSeen << description->text() << spins[0]->text() << spins[1]->text()
                   << QString::number(spins[1]->maximum());
        description->setText("Watch");
        spins[0]->setValue(200);
        spins[1]->setValue(240);
        return int(QDialog::Accepted);
    };
    auto *tabs = dialog->findChild<QTabWidget *>();
    // The table has to be on the visible page, or its cells have no usable position for the mouse
    // events below.
    tabs->setCurrentIndex(3);
    QCOMPARE(tabs->tabText(3), QStringLiteral("Images/Skin Editor"));
    // Waits until the layout has given the table some height. A cell position taken earlier could
    // lie outside the visible area, and the clicks would miss the row.
    QTRY_VERIFY(table->isVisible() && table->viewport()->height() > 50);
    const QRect cell = table->visualItemRect(table->item(1, 1));
    // A double click as the platform delivers it: a click, then the second press as a double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(fieldsSeen, QStringList({ "Phone Landscape (480px)", "468", "202", "10000" }));
    QCOMPARE(tableRows(table),
             QStringList({ standardRows[0], "Watch|200x240", standardRows[2], standardRows[3], "|1x1" }));
    pressOk(dialog);
    QSettings settings;
    QCOMPARE(settings.value("skineditor/skinpreviewsizes/size").toInt(), 5);
    // Table row 1 is element 2 in the store, since the array is numbered from 1. In the same way
    // the added fifth row is element 5.
    QCOMPARE(settings.value("skineditor/skinpreviewsizes/2/description").toString(), QStringLiteral("Watch"));
    QCOMPARE(settings.value("skineditor/skinpreviewsizes/5/width").toInt(), 1);
    QCOMPARE(tableRows(previewSizesTable(open())).size(), 5);
}

void TestDialogObjectSettings::previewSizesDelete()
{
    DialogObjectSettings *dialog = open();
    QTableWidget *table = sizesTable();
    QPushButton *remove = toolButton(dialog, "Delete Preview Size(s)");
    Seam seam;
    // Both cells of row 2, picked one by one: one row goes.
    table->setCurrentCell(2, 0, QItemSelectionModel::Select);
    // Select adds to the selection instead of replacing it, so two cells of one row are now
    // picked. Deleting once per cell would also take the row that moves up into its place.
    table->setCurrentCell(2, 1, QItemSelectionModel::Select);
    QVERIFY(remove->isEnabled());
    QTest::mousePress(remove, Qt::LeftButton);
    // Checked between press and release: the button acts on the press, and the question has been
    // answered with OK by then.
    QCOMPARE(seam.seen, QStringList({ "Warning: Do you really want to delete the selected preview size(s)?" }));
    QCOMPARE(tableRows(table), QStringList({ standardRows[0], standardRows[1], standardRows[3] }));
    QTest::mouseRelease(remove, Qt::LeftButton);

    table->selectAll();
    QTest::mouseClick(remove, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
    // With the last row gone nothing is selected, and the button is disabled again.
    QVERIFY(!remove->isEnabled());
    pressOk(dialog);
    QSettings settings;
    QCOMPARE(settings.value("skineditor/skinpreviewsizes/size").toInt(), 0);
    QVERIFY(!settings.contains("skineditor/skinpreviewsizes/1/width"));
    open();
    // An emptied list is stored with size 0, and the next opening treats that like a store without
    // sizes: the four standard rows return.
    QCOMPARE(tableRows(sizesTable()), standardRows);
}

void TestDialogObjectSettings::previewSizeWithoutWidth()
{
    {
        QSettings settings;
        // The array is written by hand, because the editor can't produce an element without a
        // width. The first element leaves it out.
        settings.beginWriteArray("skineditor/skinpreviewsizes", 2);
        settings.setArrayIndex(0);
        settings.setValue("description", "Narrow");
        settings.setValue("height", 300);
        settings.setArrayIndex(1);
        settings.setValue("description", "Square");
        settings.setValue("width", 64);
        settings.setValue("height", 64);
        settings.endArray();
    }
    open();
    QCOMPARE(tableRows(sizesTable()), QStringList({ "Narrow|0x300", "Square|64x64" }));
    pressOk(m_dialog.get());
    // The missing width is read as 0, shown as "0x300" and stored as 0 by OK. It is not raised to
    // the 1 that a new size starts with.
    QCOMPARE(QSettings().value("skineditor/skinpreviewsizes/1/width").toInt(), 0);
}

void TestDialogObjectSettings::resetWarningsActsAtOnce()
{
    QSettings settings;
    settings.setValue("ignoremessage/abc", true);
    settings.setValue("ignoremessage/def", true);
    settings.setValue("output/confirmoverwrite", false);
    DialogObjectSettings *dialog = open();
    named<QPushButton>(dialog, "Reset warnings")->click();
    QVERIFY(settings.childKeys().isEmpty() || !settings.childGroups().contains("ignoremessage"));
    QVERIFY(!settings.contains("ignoremessage/abc"));
    // Cancelling afterwards must not bring the warnings back, since the button had already removed
    // them from the store.
    dialog->reject();
    // The language path comes from init() and the other key from this test. Nothing else may be
    // left: the reset spares other settings and cancelling adds none.
    QCOMPARE(storeKeys(), QStringList({ "general/languagepath", "output/confirmoverwrite" }));
}

void TestDialogObjectSettings::hiddenFeedInput_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored"); // afterwards; invalid: no key
    QTest::newRow("without shift") << false << int(QDialog::Accepted) << "https://feed.example/new"
                                   << QVariant("https://old");
    QTest::newRow("typed feed") << true << int(QDialog::Accepted) << "https://feed.example/new"
                                << QVariant("https://feed.example/new");
    // Accepting an empty text removes the key altogether, unlike cancelling, which keeps the old
    // feed.
    QTest::newRow("emptied") << true << int(QDialog::Accepted) << "" << QVariant();
    QTest::newRow("cancelled") << true << int(QDialog::Rejected) << "https://feed.example/new"
                               << QVariant("https://old");
}

void TestDialogObjectSettings::hiddenFeedInput()
{
    QFETCH(bool, shift);
    QFETCH(int, answer);
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QSettings settings;
    settings.setValue("versioncheck/url_v4", "https://old");
    DialogObjectSettings *dialog = open();
    Seam seam;
    QString prefilled;
    seam.answer = [&](QDialog *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        // Read before the new text goes in, to show that the input starts with the stored feed.
        prefilled = input->labelText() + QLatin1Char(' ') + input->textValue();
        // Typed in the cancelled row as well, so that row proves the text is dropped because of
        // the answer and not because it was empty.
        input->setTextValue(typed);
        return answer;
    };
    zvSetHeldModifiersForTesting(shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCheckBox *beta = named<QCheckBox>(dialog, "Include beta versions");
    beta->click();
    // The box is ticked in every row, even when the feed input was cancelled: the input doesn't
    // decide about the beta setting.
    QVERIFY(beta->isChecked());
    QCOMPARE(seam.seen, shift ? QStringList({ "Change AppCast Feed" }) : QStringList());
    if (shift)
        QCOMPARE(prefilled, QStringLiteral("URL: https://old"));
    // Checked while the dialog is still open, because the feed is stored at once and doesn't wait
    // for OK. An invalid variant stands for a missing key.
    QCOMPARE(settings.value("versioncheck/url_v4"), stored);
    // Unticking with Shift held asks nothing.
    zvSetHeldModifiersForTesting(Qt::ShiftModifier);
    beta->click();
    // The count stays where the first click left it, so ticking is what asks, not any click with
    // Shift held.
    QCOMPARE(seam.seen.size(), shift ? 1 : 0);
    // The feed stays even when the dialog is cancelled.
    dialog->reject();
    QCOMPARE(settings.value("versioncheck/url_v4"), stored);
}

void TestDialogObjectSettings::keyboardPageActsAtOnce()
{
    DialogObjectSettings *dialog = open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QList<QTableWidget *> tables = dialog->findChildren<QTableWidget *>();
    QTableWidget *shortcuts = nullptr;
    for (QTableWidget *table : tables) {
        // The shortcuts table is known by its number of rows. A change in the number of listed
        // shortcuts has to be followed here, and the row numbers below depend on their order.
        if (table->rowCount() == 45)
            shortcuts = table;
    }
    QVERIFY(shortcuts);
    QCOMPARE(shortcuts->item(5, 0)->text(), QStringLiteral("Zoom In"));
    // Emits the table's signal directly, so neither the page nor the row has to be visible. Column
    // 1 holds the key sequence.
    emit shortcuts->cellDoubleClicked(20, 1); // Settings
    auto *editor = qobject_cast<QKeySequenceEdit *>(shortcuts->cellWidget(20, 1));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Comma, Qt::ControlModifier);
    // A QKeySequenceEdit waits a moment after the last key in case more follow, so the editor
    // leaves the cell with a delay. The new shortcut is looked up only after it has gone.
    QTRY_VERIFY_WITH_TIMEOUT(!shortcuts->cellWidget(20, 1), 3000);
    // Even cancelling the dialog keeps the shortcut, which went into the registry when the editor
    // closed.
    dialog->reject();
    QCOMPARE(testApp()->registry->shortcutKeySequence("Main_Settings"), QKeySequence("Ctrl+,"));
}

void TestDialogObjectSettings::closingStoresNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close button") << 2;
}

void TestDialogObjectSettings::closingStoresNothing()
{
    QFETCH(int, how);
    Seam seam;
    // None of the settings changed below has a key at this point, so writing any of them would
    // show up as a new name in the list.
    const QStringList before = storeKeys();
    DialogObjectSettings *dialog = open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // One change of each kind: theme, check box, number and folder. Each would be written by OK,
    // and the theme would also bring up a notice.
    named<QRadioButton>(dialog, "Light")->click();
    named<QCheckBox>(dialog, "Show on startup")->click();
    qobject_cast<QSpinBox *>(field(dialog, "Port:"))->setValue(8080);
    qobject_cast<QLineEdit *>(field(dialog, "Skin Directory:"))->setText("/elsewhere");
    if (how == 0)
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    else if (how == 1)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        dialog->close();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Needed beside the result, because a QDialog that is still open also reports Rejected as its
    // result.
    QVERIFY(!dialog->isVisible());
    QCOMPARE(storeKeys(), before);
    QCOMPARE(seam.seen, QStringList());
}

// Written out instead of using a QtTest main macro, because the tests need a TestApplication
// behind zvApp.
int main(int argc, char **argv)
{
    TestApplication app(argc, argv);
    zvApp = &app;
    TestDialogObjectSettings test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int result = QTest::qExec(&test, argc, argv);
    // The registry writes its keys when it goes, so it has to go while the private store is in
    // place. Left to the destructors, test and its settings scope would be destroyed first, being
    // declared after app.
    app.registry.reset();
    return result;
}

#include "tst_dialogobjectsettings.moc"
