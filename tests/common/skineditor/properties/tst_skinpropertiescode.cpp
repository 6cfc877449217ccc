/*
 * Tests how the properties panel edits a code element: its script text, the custom properties a
 * header comment in that script defines, and the script file it may link to. Each test that needs
 * a panel builds a CodeFixture, puts data into the element, selects it so that the panel fills its
 * fields, and then acts on the widgets or calls a panel slot. Results are read back from the
 * element and from the controller's undo stack, whose step count and command ids show how a change
 * was sent. The element keeps custom properties in three maps under the same ids (values, types
 * and defaults), and reconciling compares them with the current definition. The file tests save
 * the model first, because relative links are resolved from the skin's folder.
 */
#include "propertiestestutil.h"
#include "support/seamtesting.h"
#include "support/threadtimes.h"

#include "skin/elements/skinelementcode.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvmultilineinputdialog.h"
#include "widgets/zvtextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The result is borrowed from the shared pointer and is null for an element of another kind. The
// tests use it unchecked, so pass only code elements.
SkinElementCode *code(const QSharedPointer<SkinElement> &e) { return dynamic_cast<SkinElementCode *>(e.data()); }

// The comment opens at the first character, where the reader expects it; a newline in front is
// enough for it to be ignored. Empty entries give "zvproperties": [], a valid definition that
// lists nothing.
QString header(const QString &entries) { return "/*!\n\"zvproperties\": [" + entries + "]\n*/\nvar x = 1;"; }

const QString checkEntry = "{\"id\":\"flag\",\"type\":\"checkbox\",\"label\":\"Flag\",\"default\":true}";
const QString textEntry = "{\"id\":\"title\",\"type\":\"text\",\"label\":\"Title\",\"default\":\"Hello\"}";
// The default of 150 lies above 99, the highest value a QSpinBox takes when no range is set, so
// the field and the stored default can be told apart.
const QString spinEntry = "{\"id\":\"count\",\"type\":\"spinbox\",\"label\":\"Count\",\"default\":150}";
// The default is a string and not a number: definitions() expects the field to show 0.0 for it.
const QString doubleEntry = "{\"id\":\"ratio\",\"type\":\"doublespinbox\",\"label\":\"Ratio\",\"default\":\"1.5\"}";
const QString colorEntry = "{\"id\":\"tint\",\"type\":\"color\",\"label\":\"Tint\",\"default\":\"#112233\"}";
// The third choice has the number 3 as its value where the others have strings; definitions()
// checks what the box keeps for it.
const QString comboEntry =
    "{\"id\":\"mode\",\"type\":\"combobox\",\"label\":\"Mode\",\"default\":\"b\",\"values\":[{\"label\":\"A\","
    "\"value\":\"a\"},{\"label\":\"B\",\"value\":\"b\"},{\"label\":\"N\",\"value\":3}]}";

// Opening with WriteOnly empties an existing file and writes it in place, and the file is closed
// on return, so its content is complete for the next step. A failing QVERIFY leaves just this
// helper: the failure is recorded, but the calling test runs on.
void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// The labels shown in "Code Element Custom Properties", in grid order.
QStringList shownLabels(SkinProperties *panel)
{
    // Only column 0 is read, and cells that are empty or hold something other than a label are
    // passed over. The message shown in place of properties sits in that column too, so the tests
    // find it through the same list.
    QStringList labels;
    QWidget *content = panel->groupHeader(SkinProperties::GroupCodeCustomProperties)->content();
    auto *grid = qobject_cast<QGridLayout *>(content->layout());
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem *item = grid->itemAtPosition(row, 0);
        if (auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr)
            labels << label->text();
    }
    return labels;
}

// Replays a visit to the code field. The panel takes the text over when focus leaves, so without
// the closing FocusOut the element would keep its old code.
void editCode(SkinProperties *panel, const QString &text)
{
    sendFocus(panel->codeEdit, QEvent::FocusIn);
    panel->codeEdit->setPlainText(text);
    sendFocus(panel->codeEdit, QEvent::FocusOut);
}

// The element is added between the base constructor, which makes the model, and build(), which
// makes the controller and panel. Nothing is selected yet: a test sets up the element's data first
// and then calls select() to fill the panel.
struct CodeFixture : PanelFixture
{
    CodeFixture()
    {
        one = add<SkinElementCode>(model, model->root, "script");
        build();
    }
    // After reloadFromFile() the tests take the element from root->children again, since this
    // pointer was obtained before the load.
    QSharedPointer<SkinElement> one;
};

} // namespace

// Test functions share no state through the class: every one that needs a panel has its own
// CodeFixture, so undo counts start fresh. The slots ending in _data supply the rows for the slot
// of the same name.
class TestSkinPropertiesCode : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. Tests that expect a dialog bring their own Seam or
    // DialogAnswerer.
    void initTestCase() { ZvModalSeam::setHandler({}); }

    // Reading definitions: the rows, the types and the defaults, or the message.
    void definitions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("types"); // "id=type" of the panel's type map
        // The leading newline moves the comment off the first character, so a well-formed
        // definition must still be ignored.
        QTest::newRow("no header at the very start")
            << "\n" + header(checkEntry) << QStringList{ "This code element does not have any custom properties." }
            << QStringList{};
        QTest::newRow("nested comment") << "/*! /* note */ \"zvproperties\": [" + textEntry + "] */"
                                        << QStringList{ "Title:" } << QStringList{ "title=text" };
        // The same key stands twice: the empty list inside the style block must be skipped and the
        // list after it used.
        QTest::newRow("style block") << "/*! <style> .a{} \"zvproperties\": [] </style> \"zvproperties\": [" +
                                            textEntry + "] */"
                                     << QStringList{ "Title:" } << QStringList{ "title=text" };
        // Brackets within a string do not count towards the end of the list. A balanced pair would
        // also come out right by plain counting; the next row, with a lone "[", would not.
        QTest::newRow("balanced brackets in a string")
            << header("{\"id\":\"t\",\"type\":\"text\",\"label\":\"a [b]\",\"default\":\"\"}")
            << QStringList{ "a [b]:" } << QStringList{ "t=text" };
        QTest::newRow("unbalanced brackets in a string")
            << header("{\"id\":\"t\",\"type\":\"text\",\"label\":\"a [b\",\"default\":\"\"}") << QStringList{ "a [b:" }
            << QStringList{ "t=text" };
        // Eight entries give seven rows and six types. "Checkbox" is refused because type names
        // are case-sensitive, and the second "title" gets a row of its own but shares its id's one
        // entry in the type map. The expected types are in key order, not in the order of the
        // definition.
        QTest::newRow("six types, Checkbox refused, duplicate id")
            << header(checkEntry + "," + textEntry + "," + spinEntry + "," + doubleEntry + "," + colorEntry + "," +
                      comboEntry + ",{\"id\":\"x\",\"type\":\"Checkbox\",\"label\":\"X\",\"default\":true}" +
                      ",{\"id\":\"title\",\"type\":\"text\",\"label\":\"Again\",\"default\":\"2\"}")
            << QStringList{ "Flag:", "Title:", "Count:", "Ratio:", "Tint:", "Mode:", "Again:" }
            << QStringList{ "count=spinbox",       "flag=checkbox", "mode=combobox",
                            "ratio=doublespinbox", "tint=color",    "title=text" };
        // A missing "values" list costs the entry neither its row nor its type, and the entry
        // after it is still read.
        QTest::newRow("combobox without values")
            << header("{\"id\":\"c\",\"type\":\"combobox\",\"label\":\"C\",\"default\":\"z\"}," + textEntry)
            << QStringList{ "C:", "Title:" } << QStringList{ "c=combobox", "title=text" };
        // The comma between the two keys is missing. The parser's message, with an excerpt of the
        // text at the error, takes the place of the rows.
        QTest::newRow("parse error")
            << header("{\"id\":\"t\" \"type\":\"text\"}")
            << QStringList{ "The zvproperties JSON object could not be parsed: unterminated object "
                            "(Error at: 'type\":\"tex')" }
            << QStringList{};
    }

    void definitions()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, types);
        CodeFixture f;
        f.select({ f.one });
        // Handed straight to the parser, without going through the element's code or the code
        // field.
        f.panel->slotParseCodeProperties(text);
        QCOMPARE(shownLabels(f.panel), labels);
        QStringList shownTypes;
        for (auto it = f.panel->codePropTypes.cbegin(); it != f.panel->codePropTypes.cend(); ++it)
            shownTypes << it.key() + "=" + it.value().toString();
        QCOMPARE(shownTypes, types);
        // The info icon goes with the message, so it exists exactly when no type was read, be it
        // for a missing header or a parse error.
        QCOMPARE(f.panel->codePropsInfoIcon != nullptr, types.isEmpty());
        // The checks below look up ids that only the row with six types defines; for the other
        // rows the lookups would give null fields.
        if (!types.contains("count=spinbox"))
            return;
        // The field limits 150 to 99, but the default kept by the panel stays 150. Showing a value
        // must not change what is stored.
        QCOMPARE(qobject_cast<QSpinBox *>(f.panel->codePropFields.value("count"))->value(), 99);
        QCOMPARE(f.panel->codePropDefaults.value("count").toInt(), 150);
        QCOMPARE(qobject_cast<QDoubleSpinBox *>(f.panel->codePropFields.value("ratio"))->value(), 0.0);
        auto *combo = qobject_cast<QComboBox *>(f.panel->codePropFields.value("mode"));
        // The numeric value 3 of the third choice ends up as an empty string in the box.
        QCOMPARE(combo->itemData(2).toString(), QString());
        // Two entries have the id "title", and the field map keeps the later one, whose default is
        // "2".
        QCOMPARE(qobject_cast<QLineEdit *>(f.panel->codePropFields.value("title"))->text(), QString("2"));
        // Reconciled: the element takes the defaults, typed as read.
        QCOMPARE(code(f.one)->codeProps.value("count").toInt(), 150);
        QCOMPARE(code(f.one)->codeProps.value("tint").toString(), QString("#112233"));
    }

    // Filling sends nothing; a field change is one 203 step carrying all three maps; reconciling
    // carries a changed default into values the author never changed.
    void valuesAndReconcile()
    {
        CodeFixture f;
        auto *c = code(f.one);
        // The maps set below match this definition, so selecting the element leaves nothing to
        // reconcile and the stack must stay empty. The count of 5 differs from its default of 150,
        // while the title equals its default; the last part of the test relies on that difference.
        c->code = header(textEntry + "," + spinEntry);
        c->codeProps = { { "count", 5 }, { "title", "Hello" } };
        c->codePropsTypes = { { "count", "spinbox" }, { "title", "text" } };
        c->codePropsDefaults = { { "count", 150 }, { "title", "Hello" } };
        f.select({ f.one });
        QCOMPARE(f.stack()->count(), 0);
        QCOMPARE(qobject_cast<QSpinBox *>(f.panel->codePropFields.value("count"))->value(), 5);

        // One press of Up takes the count from 5 to 6 and must arrive as a single command. The
        // title's type and the count's default are checked too, because the command carries whole
        // maps and could drop the entries that were not edited.
        QTest::keyClick(f.panel->codePropFields.value("count"), Qt::Key_Up);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->command(0)->id(), 203);
        QCOMPARE(c->codeProps.value("count").toInt(), 6);
        QCOMPARE(c->codePropsTypes.value("title").toString(), QString("text"));
        QCOMPARE(c->codePropsDefaults.value("count").toInt(), 150);

        // A new order and a changed default: the unchanged title follows, the count stays.
        editCode(f.panel,
                 header("{\"id\":\"title\",\"type\":\"text\",\"label\":\"Title\",\"default\":\"Bye\"}," + spinEntry));
        // The stored "Hello" equalled the old default "Hello", so it counts as unchanged and
        // becomes "Bye". The count of 6 differed from 150, so it is the author's own and stays.
        QCOMPARE(c->codeProps.value("title").toString(), QString("Bye"));
        QCOMPARE(c->codeProps.value("count").toInt(), 6);
        QCOMPARE(c->codePropsDefaults.value("title").toString(), QString("Bye"));
    }

    // An edit of one field leaves the stored value of another alone; plain strings are choices
    // labelled by themselves, and a stored value the definition does not list is shown as an
    // extra choice.
    void storedValueSurvivesOtherEdit_data()
    {
        QTest::addColumn<QString>("choices"); // the mode's "values"
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("shown"); // the box's current index
        // The element stores "b" in each row, and here that is the second of the listed choices,
        // index 1.
        QTest::newRow("plain strings") << "[\"a\", \"b\"]" << QStringList{ "a", "b" } << 1;
        // Only "a" is listed, so "b" is appended with its own value as label and becomes current
        // at index 1.
        QTest::newRow("stored choice not listed")
            << "[{\"label\":\"A\",\"value\":\"a\"}]" << QStringList{ "A", "b" } << 1;
        // With an empty list the stored "b" is the sole choice, at index 0.
        QTest::newRow("no choices") << "[]" << QStringList{ "b" } << 0;
    }

    void storedValueSurvivesOtherEdit()
    {
        QFETCH(QString, choices);
        QFETCH(QStringList, labels);
        QFETCH(int, shown);
        CodeFixture f;
        auto *c = code(f.one);
        c->code = header(textEntry +
                         ",{\"id\":\"mode\",\"type\":\"combobox\",\"label\":\"Mode\",\"default\":"
                         "\"a\",\"values\":" +
                         choices + "}");
        c->codeProps = { { "mode", "b" }, { "title", "Hello" } };
        c->codePropsTypes = { { "mode", "combobox" }, { "title", "text" } };
        c->codePropsDefaults = { { "mode", "a" }, { "title", "Hello" } };
        reloadFromFile(f);
        // The element now comes from the loaded skin, so the panel must be given this one and not
        // the element the fixture made.
        f.one = f.model->root->children.first();
        f.select({ f.one });
        auto *combo = qobject_cast<QComboBox *>(f.panel->codePropFields.value("mode"));
        QVERIFY(combo);
        QStringList shownLabels;
        for (int i = 0; i < combo->count(); ++i)
            shownLabels << combo->itemText(i);
        QCOMPARE(shownLabels, labels);
        QCOMPARE(combo->currentIndex(), shown);

        typeAndReturn(f.panel->codePropFields.value("title"), "Bye");
        QCOMPARE(f.stack()->count(), 1);
        // A second trip through the file shows what was really stored: the new title, and the mode
        // "b" even where the definition does not list it.
        reloadFromFile(f);
        c = code(f.model->root->children.first());
        QCOMPARE(c->codeProps.value("title").toString(), QString("Bye"));
        QCOMPARE(c->codeProps.value("mode").toString(), QString("b"));
    }

    // One change is one undo step: Return and then leaving the field, or typing a number of
    // several digits.
    void typedEditIsOneStep_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << "title"
                              << "Bye" << QVariant("Bye");
        // Two digits pass through the intermediate value 4, which must not become a step of its
        // own.
        QTest::newRow("spin box") << "count"
                                  << "42" << QVariant(42);
        QTest::newRow("decimal spin box") << "ratio"
                                          << "2.25" << QVariant(2.25);
    }

    void typedEditIsOneStep()
    {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        CodeFixture f;
        auto *c = code(f.one);
        c->code = header(textEntry + "," + spinEntry + "," + doubleEntry);
        f.select({ f.one });
        // The element starts without stored values, so selecting it may itself add a step for the
        // defaults. Counting from here leaves that out.
        const int before = f.stack()->count();
        QWidget *field = f.panel->codePropFields.value(id);
        typeAndReturn(field, typed);
        // Return has already committed the value. Leaving the field is a second occasion to send
        // it and must add nothing.
        sendFocus(field, QEvent::FocusOut);
        QCOMPARE(f.stack()->count(), before + 1);
        QCOMPARE(c->codeProps.value(id), stored);
        f.stack()->undo();
        QVERIFY(c->codeProps.value(id) != stored);
    }

    // A definition that stops parsing keeps every stored value; an explicit empty list clears.
    void brokenDefinitionKeepsValues()
    {
        CodeFixture f;
        auto *c = code(f.one);
        c->code = header(textEntry);
        c->codeProps = { { "title", "Mine" } };
        c->codePropsTypes = { { "title", "text" } };
        c->codePropsDefaults = { { "title", "Hello" } };
        f.select({ f.one });
        // The missing comma makes the list unreadable, which is not the same as a list without
        // entries: "Mine" and its type must survive, or a slip while typing would lose the
        // author's values.
        editCode(f.panel, header("{\"id\":\"title\" \"type\":\"text\"}"));
        QCOMPARE(c->codeProps.value("title").toString(), QString("Mine"));
        QCOMPARE(c->codePropsTypes.size(), 1);
        QCOMPARE(f.stack()->count(), 1); // the code text alone
        // This definition parses and names no property, so values, types and defaults are all
        // dropped.
        editCode(f.panel, header(QString()));
        QVERIFY(c->codeProps.isEmpty() && c->codePropsTypes.isEmpty() && c->codePropsDefaults.isEmpty());
    }

    // Definitions of extreme depth, length and number. "rows" is the count of fields the panel
    // must end up with.
    void hostileDefinitions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        // The nesting is 100000 levels deep and is not closed, so reading it has to end with the
        // message and no fields.
        QTest::newRow("deep brackets") << header(QString(100000, '[')) << 0;
        QTest::newRow("16 MiB header") << "/*!\n\"zvproperties\": [" + textEntry + "]\n" +
                                              QString(16 * 1024 * 1024, 'x') + "*/"
                                       << 1;
        QStringList many;
        // The first arg() fills both places marked %1 with the number padded to four digits, the
        // second fills the default: 7 gives the id "p0007", the label "P0007" and the default 7.
        // The ids are distinct, so 1000 entries make 1000 fields.
        for (int i = 0; i < 1000; ++i)
            many << QStringLiteral("{\"id\":\"p%1\",\"type\":\"spinbox\",\"label\":\"P%1\",\"default\":%2}")
                        .arg(i, 4, 10, QChar('0'))
                        .arg(i);
        QTest::newRow("1000 entries") << header(many.join(",")) << 1000;
    }

    void hostileDefinitions()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        CodeFixture f;
        f.select({ f.one });
        // The GUI thread's own time: a busy machine's waits for a core do not count.
        const qint64 before = threadCpuMilliseconds();
        f.panel->slotParseCodeProperties(text);
        const qint64 spent = threadCpuMilliseconds() - before;
        // The limit of one second applies to the row with 1000 entries; the other rows check the
        // outcome alone.
        if (rows == 1000)
            QVERIFY2(spent < 1000, qPrintable(QString::number(spent)));
        QCOMPARE(int(f.panel->codePropFields.size()), rows);
        QCOMPARE(f.panel->codePropsInfoIcon != nullptr, rows == 0);
    }

    // The code editor: focus loss after a change sends 200, consecutive edits merge, no change sends nothing.
    void codeText()
    {
        CodeFixture f;
        f.select({ f.one });
        editCode(f.panel, "a");
        // Both edits send id 200, so the undo stack can merge the second into the first: the count
        // stays 1 while the code goes from "a" to "ab".
        editCode(f.panel, "ab");
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->command(0)->id(), 200);
        QCOMPARE(code(f.one)->code, QString("ab"));
        editCode(f.panel, "ab");
        QCOMPARE(f.stack()->count(), 1);
    }

    void valueEditor()
    {
        CodeFixture f;
        code(f.one)->code = "x";
        f.select({ f.one });
        QString title;
        bool readOnly = false;
        bool cancelOffered = true;
        // One answerer serves both clicks below. It notes how the dialog was set up, puts "y" in
        // and accepts. button() gives null when there is no Cancel button, which becomes false in
        // cancelOffered.
        DialogAnswerer answer([&](QDialog *dialog) {
            title = dialog->windowTitle();
            readOnly = dialog->findChild<QPlainTextEdit *>()->isReadOnly();
            cancelOffered = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
            dialog->findChild<QPlainTextEdit *>()->setPlainText("y");
            return int(QDialog::Accepted);
        });
        f.panel->codeEditorButton->click();
        QCOMPARE(title, QString("Enter Value"));
        QVERIFY(!readOnly && cancelOffered);
        QCOMPARE(code(f.one)->code, QString("y"));
        // Set directly on the element, which the panel does not notice by itself; selecting again
        // emits the change signal that refreshes it.
        code(f.one)->codeFromFile = true;
        f.select({ f.one });
        f.panel->codeEditorButton->click();
        QCOMPARE(title, QString("Value"));
        QVERIFY(readOnly && !cancelOffered);
        QCOMPARE(code(f.one)->code, QString("y"));
        // Code that comes from a file cannot be typed over or saved out from the panel, but the
        // file's name stays editable so that the link can be changed.
        QVERIFY(f.panel->codeEdit->isReadOnly());
        QVERIFY(!f.panel->codeSaveButton->isEnabled());
        QVERIFY(f.panel->codeFileEdit->isEnabled());
    }

    // The file field links the selection and loads the file in one macro; "From File" re-reads
    // the file at the next refresh.
    void codeFile()
    {
        // Declared before the fixture and so destroyed after it: the panel is gone before its
        // files are removed.
        QTemporaryDir dir;
        CodeFixture f;
        // The skin needs a place on disk before the relative name "lib.js" can lead to a file.
        QVERIFY(f.model->save(dir.filePath("skin.zvsk"), true));
        code(f.one)->codeFromFile = true;
        f.select({ f.one });
        writeText(dir.filePath("lib.js"), "// from file");
        f.panel->codeFileEdit->setText("lib.js");
        emit f.panel->codeFileEdit->editingFinished();
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Modify Element \"script\""));
        // Undo sees one step with two parts: the link (201) first, then the text read through it
        // (200).
        QCOMPARE(f.stack()->command(0)->childCount(), 2);
        QCOMPARE(f.stack()->command(0)->child(0)->id(), 201);
        QCOMPARE(f.stack()->command(0)->child(1)->id(), 200);
        QCOMPARE(code(f.one)->code, QString("// from file"));

        // While the link is on, the code field is read-only. Turning it off lets the element take
        // "own", which the file's new content must later replace.
        f.panel->codeFromFileCheck->click(); // off
        editCode(f.panel, "own");
        writeText(dir.filePath("lib.js"), "// changed");
        f.panel->codeFromFileCheck->click(); // on again: the file is read at the refresh
        QCOMPARE(code(f.one)->code, QString("// changed"));
    }

    // Saving writes through a temporary file; a target that cannot be written warns and links nothing.
    void saveCode()
    {
        QTemporaryDir dir;
        CodeFixture f;
        code(f.one)->code = "let a = 1;";
        f.select({ f.one });
        Seam seam;
        seam.answers << Seam::chooseFile(dir.filePath("out.js"));
        f.panel->codeSaveButton->click();
        // Two dialogs in this order: the file choice and then the report of success.
        QCOMPARE(seam.seen, QStringList({ "Save Code", "Information|Code file successfully saved." }));
        QFile saved(dir.filePath("out.js"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("let a = 1;"));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Make Code External"));
        QVERIFY(code(f.one)->codeFromFile);
        // Just the name is compared, so the check holds whether the link is stored with or without
        // a folder.
        QCOMPARE(QFileInfo(code(f.one)->codeFile).fileName(), QString("out.js"));

        // The successful save linked the element, which disables the save button; without this
        // reset the second click would do nothing.
        code(f.one)->codeFromFile = false;
        f.select({ f.one });
        // A folder already bearing the chosen name makes the write fail whatever rights the user
        // running the test has.
        QDir(dir.path()).mkdir("folder.js");
        seam.seen.clear();
        seam.answers << Seam::chooseFile(dir.filePath("folder.js"));
        f.panel->codeSaveButton->click();
        QCOMPARE(seam.seen.size(), 2);
        QVERIFY2(seam.seen.at(1).startsWith("Warning|Problem saving code file ("), qPrintable(seam.seen.at(1)));
        // Still the one step of the first save: the failed one must not link the element to a file
        // that was not written.
        QCOMPARE(f.stack()->count(), 1);
    }

    // Linked files when a skin opens: only regular .js or .txt files; files outside the skin's
    // folder after one question.
    void linkedFilesOnOpen_data()
    {
        QTest::addColumn<QString>("name");
        // "outside" tells whether the question is expected, "readable" whether the file may be
        // read once it is allowed.
        QTest::addColumn<bool>("outside");
        QTest::addColumn<bool>("readable");
        QTest::newRow("inside") << "lib.js" << false << true;
        // Opening a pipe that has no writer blocks the reader, so it must be turned down by its
        // kind before it is opened, or opening the skin would hang.
        QTest::newRow("fifo") << "pipe.js" << false << false;
        QTest::newRow("folder") << "dir.js" << false << false;
        // A regular file that exists, but without a .js or .txt ending: the question is asked, and
        // even Yes reads nothing.
        QTest::newRow("passwd") << "/etc/passwd" << true << false;
        QTest::newRow("two folders up") << "../../x.js" << true << true;
    }

    void linkedFilesOnOpen()
    {
        QFETCH(QString, name);
        QFETCH(bool, outside);
        QFETCH(bool, readable);
        QTemporaryDir root;
        // The skin sits two folders deep so that "../../x.js" leads to the top of the temporary
        // folder and not beyond it.
        QDir(root.path()).mkpath("a/b");
        const QString folder = root.filePath("a/b");
        writeText(folder + "/lib.js", "inside");
        writeText(root.filePath("x.js"), "outside");
        QVERIFY(::mkfifo(QFile::encodeName(folder + "/pipe.js").constData(), 0600) == 0);
        QDir(folder).mkdir("dir.js");

        // Both answers are tried with a new fixture. For files inside the skin's folder no
        // question comes up, so the result must be the same for either answer.
        for (bool yes : { false, true }) {
            CodeFixture f;
            code(f.one)->codeFromFile = true;
            code(f.one)->codeFile = name;
            QVERIFY(f.model->save(folder + "/skin.zvsk", true));
            Seam seam;
            seam.answers << Seam::button(yes ? QMessageBox::Yes : QMessageBox::No);
            f.panel->slotSkinChanged();
            QCOMPARE(seam.seen.size(), outside ? 1 : 0);
            // For "../../x.js" No gives false and Yes gives true; for the pipe, the folder and
            // "/etc/passwd" it is false both times. A file that was not read leaves the code empty
            // and the undo stack untouched.
            const bool read = readable && (!outside || yes);
            QCOMPARE(code(f.one)->code, read ? QString(outside ? "outside" : "inside") : QString());
            QCOMPARE(f.stack()->count(), read ? 1 : 0);
        }
    }

    // The watch: only elements that take their code from the file, and whose code differs.
    void watch()
    {
        QTemporaryDir dir;
        CodeFixture f;
        auto linked = f.one;
        auto same = add<SkinElementCode>(f.model, f.model->root, "same");
        auto own = add<SkinElementCode>(f.model, f.model->root, "own");
        writeText(dir.filePath("lib.js"), "v1");
        // All three name the same file, but "own" does not take its code from it. "same" already
        // holds "v1", so at opening there is only "script" to update.
        for (const auto &e : { linked, same, own }) {
            code(e)->codeFile = "lib.js";
            code(e)->codeFromFile = e != own;
        }
        code(same)->code = "v1";
        code(own)->code = "mine";
        QVERIFY(f.model->save(dir.filePath("skin.zvsk"), true));
        f.panel->slotSkinChanged();
        QCOMPARE(f.stack()->count(), 1); // only "script" differed
        QCOMPARE(code(linked)->code, QString("v1"));

        writeText(dir.filePath("lib.js"), "v2");
        QTRY_COMPARE(code(linked)->code, QString("v2"));
        // The two linked elements now both differ from the file and add a step each: 1 + 2 = 3.
        QTRY_COMPARE(f.stack()->count(), 3);
        QCOMPARE(code(own)->code, QString("mine"));

        // Saved by rename, as editors do: still watched.
        writeText(dir.filePath("tmp.js"), "v3");
        // The rename puts a different file under the watched name, and a watch bound to the old
        // file would end here. Writing "v4" afterwards proves that the new file is watched as
        // well.
        QVERIFY(::rename(QFile::encodeName(dir.filePath("tmp.js")).constData(),
                         QFile::encodeName(dir.filePath("lib.js")).constData()) == 0);
        QTRY_COMPARE(code(linked)->code, QString("v3"));
        writeText(dir.filePath("lib.js"), "v4");
        QTRY_COMPARE(code(same)->code, QString("v4"));

        const int steps = f.stack()->count();
        QFile::remove(dir.filePath("lib.js"));
        // That nothing happens cannot be polled for, so the test gives a notice of the removal
        // time to arrive. A removed file must leave the last code in place.
        QTest::qWait(300);
        QCOMPARE(f.stack()->count(), steps);
        QCOMPARE(code(linked)->code, QString("v4"));

        // A file missing at open is watched too: it is read once it appears.
        writeText(dir.filePath("lib.js"), "v5");
        QTRY_COMPARE(code(linked)->code, QString("v5"));
    }

    void screenshots()
    {
        CodeFixture f;
        code(f.one)->code = header(checkEntry + "," + textEntry + "," + spinEntry + "," + doubleEntry + "," +
                                   colorEntry + "," + comboEntry);
        f.select({ f.one });
        f.window.resize(520, 1400);
        f.window.show();
        for (SkinProperties::Group g : { SkinProperties::GroupCode, SkinProperties::GroupCodeCustomProperties }) {
            f.panel->groupHeader(g)->setIsOpen(true, true);
            f.panel->adjustSize();
            // Lets the pending layout and show events run, so that the picture is taken of the
            // opened group at its new size.
            QCoreApplication::processEvents();
            const QPixmap shot = f.panel->groupHeader(g)->content()->grab();
            QVERIFY(!shot.isNull());
            // The pictures are written only when the variable names a folder, one file per group
            // with the group's enum number in the name. Otherwise the test just checks that both
            // groups can be drawn.
            if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOTS"))
                shot.save(QString::fromLocal8Bit(qgetenv("ZV_SCREENSHOTS")) +
                          QStringLiteral("/code%1.png").arg(int(g)));
        }
        QCOMPARE(f.panel->codePropFields.size(), 6);
    }
};

// Supplies main() with the application object the widgets need. The include after it brings in the
// meta-object code, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_MAIN(TestSkinPropertiesCode)
#include "tst_skinpropertiescode.moc"
