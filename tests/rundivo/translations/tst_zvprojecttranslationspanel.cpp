// The translations table and the project translations panel on a project of the
// controller: the folder followed on disk, titles and use-in-output flags as undo steps.

#include "controller/zvobjectprojectcontroller.h"
#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "project/undo/zvprojectsettings.h"
#include "translations/zvprojecttranslationspanel.h"
#include "translations/zvprojecttranslationstable.h"
#include "widgets/edittablelineedit.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvlanguagecombobox.h"
#include "widgets/zvlanguageselector.h"

#include "support/translationstesting.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUndoStack>
#include <QtTest>

namespace {

// Writes a PO file with a header and one translated phrase. An empty language leaves the Language
// line out, so the table has to derive the language from the file name.
bool writeCatalogue(const QString &path, const QString &language)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    if (!language.isEmpty())
        text += "\"Language: " + language.toUtf8() + "\\n\"\n";
    text += "\nmsgid \"Camera\"\nmsgstr \"Kamera\"\n";
    // A short write counts as failure. The file is closed when the function returns, so the caller
    // finds it complete on disk.
    return file.write(text) == text.size();
}

// Collects one column from top to bottom, so a test can compare the contents and the order of the
// rows at once.
QStringList column(TranslationsTable &table, int c)
{
    QStringList values;
    for (int row = 0; row < table.rowCount; ++row)
        values << table.getValueForRowColumn(row, c);
    return values;
}

// Moves the pointer onto the cell before pressing there, as a user would. The point is in the
// table's own coordinates, which is what QTest expects for the widget it is given.
void clickCell(TranslationsTable &table, int row, int c)
{
    QTest::mouseMove(&table, table.cellRect(row, c).center());
    QTest::mouseClick(&table, Qt::LeftButton, Qt::NoModifier, table.cellRect(row, c).center());
}

// Translates only the project row's key, as a German interface would.
class GermanProjectWord : public QTranslator
{
public:
    // No file is loaded, so the base class would report an empty translator, and installTranslator
    // sends no language change event for one of those.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "Project Language") == 0 && qstrcmp(source, "Project") == 0)
            return QStringLiteral("Projekt");
        // A null string tells Qt that there is no translation here, so other texts keep their
        // source wording.
        return QString();
    }
};

int meanGrey(const QImage &image)
{
    // A grey value is at most 255, so a 32-bit sum could overflow from about 8.4 million pixels
    // on.
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    // The lower bound of 1 avoids a division by zero: an empty image gives 0. The mean is cut to
    // an integer, so one black and one white pixel give 127.
    return int(sum / qMax(1, image.width() * image.height()));
}

} // namespace

// QTest calls init before and cleanup after each test, so each one starts with a new controller,
// an empty translations folder and the project language "en". The tests then build a table or a
// whole panel on that controller.
class TstZvProjectTranslationsPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void projectRowOnly();
    void catalogues();
    void followsFolder();
    void languageChange();
    void titleEdits();
    void useInOutput();
    void projectKeyOfAnotherLanguage();
    void panelSteps();
    void panelTemplate();
    void controllerGone();
    void screenshots();

private:
    // Looks the settings up through the controller on each call, so it must not be used once
    // m_controller has been reset.
    RdvConfigObjectProjectSettings *settings() const { return m_controller->project()->config->projectSettings; }
    QString folder() const { return m_dir->filePath(QStringLiteral("translations")); }

    QScopedPointer<QTemporaryDir> m_dir;
    QSharedPointer<ZvObjectProjectController> m_controller;
    QScopedPointer<ModalRecorder> m_modal;
};

void TstZvProjectTranslationsPanel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    initObjectConfigMaps();
}

// Runs before each test; when a check in here fails, QTest skips the test itself.
void TstZvProjectTranslationsPanel::init()
{
    m_dir.reset(new QTemporaryDir);
    // Set up before the controller, so that boxes shown while the project loads are recorded too.
    m_modal.reset(new ModalRecorder);
    m_controller.reset(new ZvObjectProjectController);
    QVERIFY(m_controller->project()->initFromConfigString(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><basepath>%1</basepath>"
                       "<projectsettings><language>en</language></projectsettings><output/></object></rundivoconfig>\n")
            .arg(m_dir->path())));
    // The name decides what the template is called: "tour.rdvx" leads to the "tour.pot" that
    // panelTemplate looks for.
    m_controller->project()->setProjectFilename(m_dir->filePath(QStringLiteral("tour.rdvx")));
    QVERIFY(QDir().mkpath(folder()));
}

// The reverse of init: the controller goes while the recorder and the folder are still there, and
// the folder is deleted last.
void TstZvProjectTranslationsPanel::cleanup()
{
    m_controller.reset();
    m_modal.reset();
    m_dir.reset();
}

void TstZvProjectTranslationsPanel::projectRowOnly()
{
    ZvProjectTranslationsTable table(m_controller);
    table.setTranslationsFolder(folder());
    // The project's own language has a row even when the folder holds no catalogue. The columns
    // are the file name or the key "Project", the language code, the title and the use-in-output
    // box.
    QCOMPARE(table.rowCount, 1);
    QCOMPARE(column(table, 0), QStringList{ QStringLiteral("Project") });
    QCOMPARE(column(table, 1), QStringList{ QStringLiteral("en") });
    QCOMPARE(column(table, 2), QStringList{ QStringLiteral("English") });
    QCOMPARE(table.getCheckboxValueForRowColumn(0, 3), 1);
    // The project row's box is ticked and cannot be changed.
    QVERIFY(!table.getCheckboxEnabledForRowColumn(0, 3));
    // -1 stands for a cell without a checkbox.
    QCOMPARE(table.getCheckboxValueForRowColumn(0, 2), -1);
    // The scan itself writes the languages it found into the settings, without an undo step, as
    // the empty stack below shows.
    QCOMPARE(settings()->translationsAvailable().value(QStringLiteral("Project")).toString(), QStringLiteral("en"));
    QCOMPARE(m_controller->undoStack()->count(), 0);
}

void TstZvProjectTranslationsPanel::catalogues()
{
    // The capital letters test the sorting: by plain character codes "FR.po" would come before
    // "de.po", but the table is expected to ignore case.
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/FR.po"), QStringLiteral("fr")));
    // The header says de_CH while the file is called de.po; the header wins and is shown as
    // "de-CH".
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/de.po"), QStringLiteral("de_CH")));
    // No Language line here, so "pt-BR" has to come from the file name.
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/pt_BR.po"), QString()));
    // This file and the folder below must both be left out, one for its suffix, the other because
    // it is no file.
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/notes.txt"), QStringLiteral("it")));
    QVERIFY(QDir().mkpath(folder() + QStringLiteral("/folder.po")));
    ZvProjectTranslationsTable table(m_controller);
    table.setTranslationsFolder(folder());
    QCOMPARE(column(table, 0), (QStringList{ QStringLiteral("Project"), QStringLiteral("de.po"),
                                             QStringLiteral("FR.po"), QStringLiteral("pt_BR.po") }));
    QCOMPARE(column(table, 1), (QStringList{ QStringLiteral("en"), QStringLiteral("de-CH"), QStringLiteral("fr"),
                                             QStringLiteral("pt-BR") }));
    QCOMPARE(column(table, 2).at(2), QStringLiteral("français"));
    for (int row = 1; row < 4; ++row) {
        // Nothing is stored for these names, so they start ticked, and unlike the project row they
        // can be changed.
        QCOMPARE(table.getCheckboxValueForRowColumn(row, 3), 1);
        QVERIFY(table.getCheckboxEnabledForRowColumn(row, 3));
    }
}

void TstZvProjectTranslationsPanel::followsFolder()
{
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/de.po"), QStringLiteral("de")));
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/fr.po"), QStringLiteral("fr")));
    // A flag stored for a name not in the folder yet.
    QVariantMap enabled{ { QStringLiteral("fr.po"), false }, { QStringLiteral("it.po"), false } };
    // Stored before the table exists, so the first scan already has to respect the flags.
    settings()->settranslationsEnabled(enabled);
    ZvProjectTranslationsTable table(m_controller);
    table.setTranslationsFolder(folder());
    QCOMPARE(table.rowCount, 3);
    // Row 2 is fr.po, after the project row and de.po; its stored false shows as 0.
    QCOMPARE(table.getCheckboxValueForRowColumn(2, 3), 0);

    // Added and renamed without any user action: default titles, the stored flag for the new name.
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/es.po"), QStringLiteral("es")));
    // The change on disk is noticed asynchronously, so the check is repeated while events are
    // processed. A plain comparison would run too early.
    QTRY_COMPARE(table.rowCount, 4);
    // Rows are sorted by file name, so a new file moves the ones behind it. The row is looked up
    // by its id instead of being assumed.
    const int es = int(table.rowIds().indexOf(QStringLiteral("es.po")));
    QCOMPARE(table.getValueForRowColumn(es, 2), TranslationsTable::getTranslationNameFromCode(QStringLiteral("es")));
    QCOMPARE(table.getCheckboxValueForRowColumn(es, 3), 1);
    // The renamed file still has "de" in its header. The title follows that header, while the flag
    // follows the new name "it.po", for which false was stored.
    QVERIFY(QFile::rename(folder() + QStringLiteral("/de.po"), folder() + QStringLiteral("/it.po")));
    QTRY_VERIFY(table.rowIds().contains(QStringLiteral("it.po")));
    QVERIFY(!table.rowIds().contains(QStringLiteral("de.po")));
    const int it = int(table.rowIds().indexOf(QStringLiteral("it.po")));
    QCOMPARE(table.getValueForRowColumn(it, 2), QStringLiteral("Deutsch"));
    QCOMPARE(table.getCheckboxValueForRowColumn(it, 3), 0);

    // Deleted: the row goes, its stored flag stays.
    QVERIFY(QFile::remove(folder() + QStringLiteral("/fr.po")));
    QTRY_VERIFY(!table.rowIds().contains(QStringLiteral("fr.po")));
    // The flag is kept, so a file that comes back under this name finds its old choice; the list
    // of available languages drops the name at once.
    QVERIFY(settings()->translationsEnabled().contains(QStringLiteral("fr.po")));
    QVERIFY(!settings()->translationsAvailable().contains(QStringLiteral("fr.po")));

    // The folder already shown is not scanned again.
    settings()->setTranslationsAvailable({});
    table.setTranslationsFolder(folder());
    QVERIFY(settings()->translationsAvailable().isEmpty());
    QCOMPARE(m_controller->undoStack()->count(), 0);
}

void TstZvProjectTranslationsPanel::languageChange()
{
    ZvProjectTranslationsTable table(m_controller);
    table.setTranslationsFolder(folder());
    // Built from the project's present settings, so the step changes the language and nothing
    // else.
    auto *settingsNow = new ZvProjectSettings(m_controller->project());
    settingsNow->language = QStringLiteral("de");
    m_controller->slotModifyProjectSettings(settingsNow);
    // The table follows the change, and the undo below, without being given the folder again. The
    // title changes along with the code because none was set by hand.
    QCOMPARE(column(table, 1), QStringList{ QStringLiteral("de") });
    QCOMPARE(column(table, 2), QStringList{ QStringLiteral("Deutsch") });
    m_controller->undoStack()->undo();
    QCOMPARE(column(table, 1), QStringList{ QStringLiteral("en") });
    QCOMPARE(column(table, 2), QStringList{ QStringLiteral("English") });
}

void TstZvProjectTranslationsPanel::titleEdits()
{
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/de.po"), QStringLiteral("de")));
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/fr.po"), QStringLiteral("fr")));
    ZvProjectTranslationsTable table(m_controller);
    table.resize(500, 200);
    table.show();
    // The clicks and the visibility check of the editor need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.setTranslationsFolder(folder());
    QUndoStack *stack = m_controller->undoStack();

    // Covers the project row and a catalogue row: both titles can be edited, and the editor has to
    // lie exactly over the cell.
    for (int row : { 0, 1 }) {
        clickCell(table, row, 2);
        EditTableLineEdit *editor = table.titleEditor();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->geometry(), table.cellRect(row, 2));
        QCOMPARE(editor->text(), row == 0 ? QStringLiteral("English") : QStringLiteral("Deutsch"));
        // Return without a change: nothing.
        QTest::keyClick(editor, Qt::Key_Return);
        // An unchanged text must not leave an undo step.
        QCOMPARE(stack->count(), 0);
    }
    clickCell(table, 1, 2);
    table.titleEditor()->setText(QStringLiteral("Deutsch (Schweiz)"));
    QTest::keyClick(table.titleEditor(), Qt::Key_Return);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->undoText(), QStringLiteral("Modify Translations Settings"));
    // The title is stored under the file name, not under the language code.
    QCOMPARE(settings()->translationsNames().value(QStringLiteral("de.po")).toString(),
             QStringLiteral("Deutsch (Schweiz)"));

    // A scan while the editor is open removes its row: the finished edit takes nothing.
    clickCell(table, 2, 2);
    table.titleEditor()->setText(QStringLiteral("Gone"));
    QVERIFY(QFile::remove(folder() + QStringLiteral("/fr.po")));
    QTRY_COMPARE(table.rowCount, 2);
    // Emitted by hand, because the row has gone and the edit still has to end somehow. The step
    // count stays at 1, so "Gone" was not stored.
    emit table.titleEditor()->editingFinished();
    QCOMPARE(stack->count(), 1);
    // An entry for fr.po may remain from the scan with its default title; what must not appear is
    // the text typed into the editor.
    QVERIFY(!settings()->translationsNames().contains(QStringLiteral("fr.po")) ||
            settings()->translationsNames().value(QStringLiteral("fr.po")).toString() != QStringLiteral("Gone"));
    // The title set by hand survives the scan that removed the other row.
    QCOMPARE(table.getValueForRowColumn(1, 2), QStringLiteral("Deutsch (Schweiz)"));
}

void TstZvProjectTranslationsPanel::useInOutput()
{
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/de.po"), QStringLiteral("de")));
    ZvProjectTranslationsTable table(m_controller);
    table.resize(500, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.setTranslationsFolder(folder());
    clickCell(table, 0, 3); // the project row stays as it is
    QCOMPARE(m_controller->undoStack()->count(), 0);
    // One click turns the value from 1 to 0 and makes one undo step.
    clickCell(table, 1, 3);
    QCOMPARE(m_controller->undoStack()->count(), 1);
    QCOMPARE(table.getCheckboxValueForRowColumn(1, 3), 0);
    QCOMPARE(settings()->translationsEnabled().value(QStringLiteral("de.po")).toBool(), false);
    m_controller->undoStack()->undo();
    QCOMPARE(table.getCheckboxValueForRowColumn(1, 3), 1);
    // A name that is not in the map would read as false, so this also shows that true is stored
    // for de.po after the undo.
    QCOMPARE(settings()->translationsEnabled().value(QStringLiteral("de.po")).toBool(), true);
}

void TstZvProjectTranslationsPanel::projectKeyOfAnotherLanguage()
{
    // An interface whose word for "Project" is "Projekt", as a project saved under it stored it.
    GermanProjectWord translator;
    // Installed before the table is built, so the table looks for the old key under the translated
    // word.
    QCoreApplication::installTranslator(&translator);
    QCOMPARE(QCoreApplication::translate("Project Language", "Project"), QStringLiteral("Projekt"));
    settings()->setTranslationsNames({ { QStringLiteral("Projekt"), QStringLiteral("Mein Titel") } });
    {
        ZvProjectTranslationsTable table(m_controller);
        table.setTranslationsFolder(folder());
        // The column shows the untranslated key although the translator is active.
        QCOMPARE(table.getValueForRowColumn(0, 0), QStringLiteral("Project"));
        QCOMPARE(table.getValueForRowColumn(0, 2), QStringLiteral("Mein Titel"));
        // The title found under "Projekt" is taken over to the key "Project", where it no longer
        // depends on the interface language.
        QCOMPARE(settings()->translationsNames().value(QStringLiteral("Project")).toString(),
                 QStringLiteral("Mein Titel"));
    }
    // Once the fixed key exists it wins.
    settings()->setTranslationsNames(
        { { QStringLiteral("Projekt"), QStringLiteral("Alt") }, { QStringLiteral("Project"), QStringLiteral("Neu") } });
    {
        // A second table, since the names were replaced after the first one had read them.
        ZvProjectTranslationsTable table(m_controller);
        table.setTranslationsFolder(folder());
        QCOMPARE(table.getValueForRowColumn(0, 2), QStringLiteral("Neu"));
    }
    // Removed so that the tests after this one see the untranslated word again.
    QCoreApplication::removeTranslator(&translator);
}

void TstZvProjectTranslationsPanel::panelSteps()
{
    ZvProjectTranslationsPanel panel(m_controller);
    // The owner's part: each signal one step from the panel's fields.
    for (auto signal :
         { &ZvProjectTranslationsPanel::languageSelected, &ZvProjectTranslationsPanel::translationsSettingsChanged,
           &ZvProjectTranslationsPanel::translationsFolderChanged }) {
        // The panel just emits; pushing a step is left to whoever owns it. With the controller as
        // context object the connection ends when the controller is destroyed.
        connect(&panel, signal, m_controller.data(),
                [&panel, this]() { m_controller->slotModifyProjectSettings(panel.modifiedSettings()); });
    }
    panel.languageSelector()->setCurLanguage(QStringLiteral("en"));
    panel.hotspotsCheckBox()->setChecked(true);
    panel.setTranslationsFolder(QStringLiteral("translations"));
    QUndoStack *stack = m_controller->undoStack();
    // Filling the fields above may already have pushed steps, so the counts below start from an
    // empty stack.
    stack->clear();

    // Chosen through the combo box's data rather than its text, so the test does not depend on how
    // the language is named.
    panel.languageSelector()->mainList()->setCurrentIndex(
        panel.languageSelector()->mainList()->findData(QStringLiteral("fr")));
    QCOMPARE(stack->count(), 1);
    QCOMPARE(settings()->language(), QStringLiteral("fr"));
    // The table inside the panel has to show the new language as well, without a new scan being
    // asked for.
    QCOMPARE(panel.translationsTable()->getValueForRowColumn(0, 1), QStringLiteral("fr"));

    panel.hotspotsCheckBox()->setChecked(false);
    QCOMPARE(stack->count(), 2);
    QVERIFY(!settings()->translateHotspotMedia());

    panel.translationsFolderEdit()->setFile(QStringLiteral("lang"));
    // Setting the file from code is followed by an explicit signal, which stands for the user
    // leaving the field.
    emit panel.translationsFolderEdit()->editingFinished();
    QCOMPARE(stack->count(), 3);
    QCOMPARE(settings()->translationsPath(), QStringLiteral("lang"));
    // The three changes share one text and still have to remain three separate steps.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(stack->text(i), QStringLiteral("Modify Translations Settings"));
}

void TstZvProjectTranslationsPanel::panelTemplate()
{
    // Without a text in the project the generator would show the information box instead of the
    // dialog expected below.
    m_controller->project()->config->userdata->setTitle(QStringLiteral("Kamera"));
    // The path is set both here, where the generator reads it, and in the panel, which hands the
    // folder to its table. The folder does not exist yet, so the table shows the project row
    // alone.
    settings()->setTranslationsPath(QStringLiteral("new/lang"));
    ZvProjectTranslationsPanel panel(m_controller);
    panel.setTranslationsFolder(QStringLiteral("new/lang"));
    QCOMPARE(panel.translationsTable()->rowCount, 1);
    panel.generateButton()->click();
    const QString created = m_dir->filePath(QStringLiteral("new/lang"));
    QVERIFY(QFileInfo::exists(created + QStringLiteral("/tour.pot")));
    QCOMPARE(m_modal->dialogs.size(), 1);
    // The table has to hold the absolute path of the new folder, although the panel was given a
    // relative one.
    QCOMPARE(panel.translationsTable()->translationsFolder(), created);
    // The folder it created is watched from then on.
    QVERIFY(writeCatalogue(created + QStringLiteral("/de.po"), QStringLiteral("de")));
    // The row for the new file appears without any call to the panel, which shows that the watch
    // began after the folder was created.
    QTRY_COMPARE(panel.translationsTable()->rowCount, 2);
}

void TstZvProjectTranslationsPanel::controllerGone()
{
    QVERIFY(writeCatalogue(folder() + QStringLiteral("/de.po"), QStringLiteral("de")));
    ZvProjectTranslationsPanel panel(m_controller);
    panel.setTranslationsFolder(QStringLiteral("translations"));
    ZvProjectTranslationsTable *table = panel.translationsTable();
    QCOMPARE(table->rowCount, 2);
    // From here on m_controller is null, so settings() must not be called; the panel and its table
    // live on without a controller.
    m_controller.reset();
    // Nothing to reach: the handlers do nothing.
    table->editCell(1, 3);
    table->translationsFolderChanged();
    table->projectSettingsChanged();
    panel.slotGenerateTranslations();
    // Generating without a controller has to return silently, without a warning.
    QVERIFY(m_modal->boxes.isEmpty());
}

void TstZvProjectTranslationsPanel::screenshots()
{
    const QStringList languages{ QStringLiteral("de_CH"), QStringLiteral("fr"), QStringLiteral("it"),
                                 QStringLiteral("pt_BR") };
    for (const QString &language : languages)
        QVERIFY(writeCatalogue(folder() + QLatin1Char('/') + language + QStringLiteral(".po"), language));
    // The palette belongs to the whole application, so it is kept here and put back after the
    // loop.
    const QPalette original = QApplication::palette();
    // Pictures are written when this variable names a folder, which has to exist already; the
    // checks run either way.
    const QString shots = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
    int greys[2] = { 0, 0 };
    for (int dark = 0; dark < 2; ++dark) {
        QPalette palette = original;
        if (dark)
            ZvApplication::setupDarkTheme(palette);
        else
            ZvApplication::setupLightTheme(palette);
        // Set before the panel is built, so the panel takes its colours from this theme from the
        // start.
        QApplication::setPalette(palette);
        ZvProjectTranslationsPanel panel(m_controller);
        panel.languageSelector()->setCurLanguage(QStringLiteral("en"));
        panel.hotspotsCheckBox()->setChecked(true);
        panel.setTranslationsFolder(QStringLiteral("translations"));
        panel.resize(560, panel.sizeHint().height());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The conversion gives both pictures the same format without transparency before their
        // brightness is compared.
        const QImage image = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!shots.isEmpty())
            image.save(QDir(shots).filePath(dark ? QStringLiteral("translationspanel-dark.png")
                                                 : QStringLiteral("translationspanel-light.png")));
        ZvProjectTranslationsTable *table = panel.translationsTable();
        QCOMPARE(table->rowCount, 5);
        QCOMPARE(column(*table, 0),
                 (QStringList{ QStringLiteral("Project"), QStringLiteral("de_CH.po"), QStringLiteral("fr.po"),
                               QStringLiteral("it.po"), QStringLiteral("pt_BR.po") }));
        QCOMPARE(column(*table, 1), (QStringList{ QStringLiteral("en"), QStringLiteral("de-CH"), QStringLiteral("fr"),
                                                  QStringLiteral("it"), QStringLiteral("pt-BR") }));
        // The table is laid out below the fields, spanning the panel.
        QVERIFY(table->geometry().top() > panel.generateButton()->geometry().bottom());
        // Five rows are shown, so the table must have room for at least one row height more than
        // its rows.
        QVERIFY(table->height() >= 6 * table->rowHeight);
        greys[dark] = meanGrey(image);
        panel.hide();
    }
    QApplication::setPalette(original);
    // The dark picture has to be more than 60 grey levels below the light one: 50 against 235
    // passes, since 110 is below 235, while 180 against 235 fails.
    QVERIFY2(greys[1] + 60 < greys[0], qPrintable(QStringLiteral("%1 %2").arg(greys[0]).arg(greys[1])));
}

int main(int argc, char **argv)
{
    // Widgets need an application object before they are built, so it comes first. The value
    // returned below is the number of failed tests, hence 0 on success.
    TranslationsTestApplication app(argc, argv);
    TstZvProjectTranslationsPanel test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zvprojecttranslationspanel.moc"
