/*
 * Checks the settings form that a template's form script builds, from the script through
 * createForm to the widgets and back to a map of values by field id. Many tests use a helper that
 * wraps a form script into a small page, converts it with prepareSrc and creates the form against
 * two configuration nodes, which are rebuilt from a short XML text before each row. The tests then
 * read widgets and values, feed stored values in, and answer file dialogs from code. A form script
 * that fails, runs too long or lacks consent ends in a ZvException from createForm. Forms are
 * created without a parent, so the tests delete them themselves.
 */
#include "export/gui/htmltemplateform.h"
#include "export/templates/htmltemplate.h"
#include "export/templates/zvtemplateconsent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "config/zvconfignode.h"
#include "export/zvexportresources.h"
#include "support/widgetstesting.h"
#include "system/zvexception.h"
#include "testproject.h"
#include "widgets/zvcolorbutton.h"

class TstHtmlTemplateForm : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void emptyForm();
    void fieldsAndValues();
    void setFormValues_data();
    void setFormValues();
    void lineEditLength_data();
    void lineEditLength();
    void fileNameInput();
    void fileNameInputWithoutProject();
    void scriptErrorNamesFormLine();
    void endlessFormScriptStopped();
    void outsideTemplateFormNeedsConsent();
    void links_data();
    void links();
    void builtInForms();

private:
    // The caller owns the returned form. Without a project the form gets a null one, which leaves
    // file name fields out.
    HtmlTemplateForm *form(const QString &formScript, QSharedPointer<ZvProject> project = {});
    QScopedPointer<QTemporaryDir> m_dir;
    // Handed to forms as a shared pointer; a test can drop this reference while a form is still
    // open.
    QSharedPointer<TestProject> m_project;
    QDomDocument m_doc;
    QScopedPointer<ZvConfigNode> m_config;
    QScopedPointer<ZvConfigNode> m_output;
};

void TstHtmlTemplateForm::initTestCase() { QStandardPaths::setTestModeEnabled(true); }

void TstHtmlTemplateForm::init()
{
    m_dir.reset(new QTemporaryDir);
    QDir().mkpath(m_dir->filePath("p"));
    m_project.reset(new TestProject(m_dir->filePath("p")));
    m_doc.setContent(QStringLiteral("<r><object><title>T</title></object>"
                                    "<htmlcss><filename>output/index.html</filename></htmlcss></r>"));
    // setContent has just replaced the whole tree, so both nodes are made anew from its elements.
    m_config.reset(new ZvConfigNode(m_doc.documentElement().firstChildElement("object")));
    m_output.reset(new ZvConfigNode(m_doc.documentElement().firstChildElement("htmlcss")));
}

// The form of a template whose only form block is formScript, built as the output dock does.
HtmlTemplateForm *TstHtmlTemplateForm::form(const QString &formScript, QSharedPointer<ZvProject> project)
{
    HtmlTemplate page;
    // The page block in front belongs to outputSrc, so its document.write plays no part in the
    // form.
    page.prepareSrc(QStringLiteral("<html><?zvs document.write('x'); ?>\n<?zvf\n") + formScript +
                    QStringLiteral("\n?></html>"));
    return page.createForm(nullptr, project, m_config.data(), m_output.data());
}

void TstHtmlTemplateForm::emptyForm()
{
    // An empty form script is no error: there is still a widget, just without fields or output
    // formats.
    QScopedPointer<HtmlTemplateForm> f(form(QString()));
    QVERIFY(f->widget());
    QVERIFY(f->formValues().isEmpty());
    QVERIFY(f->outputFormats().isEmpty());
}

void TstHtmlTemplateForm::fieldsAndValues()
{
    // Inside the script, config and output are the two nodes given to createForm:
    // config.value('title') yields T, and output.value('filename') yields output/index.html. The
    // id title is used twice on purpose.
    QScopedPointer<HtmlTemplateForm> f(
        form(QStringLiteral("form.addText('<b>Page</b>');\n"
                            "form.addLineEdit('title', 'Title', 0, config.value('title'));\n"
                            "form.addLine();\n"
                            "form.addCheckBox('fullscreen', 'Fullscreen', true);\n"
                            "form.addSpinBox('count', 'Count');\n"
                            "form.addComboBox('choice', 'Choice', {a: 'First', b: 'Second'}, 'b');\n"
                            "form.addComboBox('none', 'None', {});\n"
                            "form.addColorButton('bgcolor', 'Background Color', '#ff8000');\n"
                            "form.addLineEdit('title', 'Title again', 0, output.value('filename'));\n"
                            "form.addOutputFormat('HTML (.html)', 'html');\n"
                            "form.addOutputFormat('HTML (.htm)', 'htm');")));
    const QMap<QString, QVariant> values = f->formValues();
    // Text lines, separators and output formats have no value. The keys come sorted from the map,
    // not in form order.
    QCOMPARE(values.keys(), (QStringList{ "bgcolor", "choice", "count", "fullscreen", "none", "title" }));
    QCOMPARE(values.value("title"), QVariant(QStringLiteral("output/index.html"))); // the later field wins
    QCOMPARE(values.value("fullscreen"), QVariant(true));
    // Without further arguments a spin box starts at 0; its range is checked below.
    QCOMPARE(values.value("count"), QVariant(0));
    // A list reports the key of its entry, b, and not the text Second that it displays.
    QCOMPARE(values.value("choice"), QVariant(QStringLiteral("b")));
    // A list without entries still has its key in the map, with an empty text.
    QCOMPARE(values.value("none"), QVariant(QString()));
    QCOMPARE(values.value("bgcolor").value<QColor>(), QColor(255, 128, 0));
    QCOMPARE(f->outputFormats().size(), 2);
    QCOMPARE(f->outputFormats().at(1).text, QStringLiteral("HTML (.htm)"));
    QCOMPARE(f->outputFormats().at(1).ext, QStringLiteral("htm"));

    auto *spin = f->widget()->findChild<QSpinBox *>();
    QCOMPARE(spin->minimum(), 0);
    QCOMPARE(spin->maximum(), 100);
    const QList<QComboBox *> combos = f->widget()->findChildren<QComboBox *>();
    QCOMPARE(combos.first()->itemText(0), QStringLiteral("First"));
    QCOMPARE(combos.first()->itemText(1), QStringLiteral("Second"));
    QCOMPARE(combos.first()->currentText(), QStringLiteral("Second"));

    // Two columns: captions with a colon on the left, the text line and the separator over both.
    auto *grid = qobject_cast<QGridLayout *>(f->widget()->layout());
    QVERIFY(grid);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // itemAtPosition finds the widget that covers a cell, and getItemPosition then tells how many
    // columns it spans.
    grid->getItemPosition(grid->indexOf(grid->itemAtPosition(0, 0)->widget()), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(columnSpan, 2);
    QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget())->text(), QStringLiteral("<b>Page</b>"));
    QCOMPARE(qobject_cast<QLabel *>(grid->itemAtPosition(1, 0)->widget())->text(), QStringLiteral("Title:"));
    QVERIFY(qobject_cast<QFrame *>(grid->itemAtPosition(2, 0)->widget()));
    QCOMPARE(grid->rowStretch(9), 1); // below the nine rows, so the fields stay at the top
}

void TstHtmlTemplateForm::setFormValues_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("expected");
    // The box starts checked, and the one in the next row unchecked, so both rows have to change
    // something: the text false must not count as true merely because it is not empty.
    QTest::newRow("check box from the text false") << "fullscreen" << QVariant("false") << QVariant(false);
    QTest::newRow("check box from the text true") << "cache" << QVariant("true") << QVariant(true);
    QTest::newRow("spin box from text") << "count" << QVariant("42") << QVariant(42);
    QTest::newRow("list entry by key") << "choice" << QVariant("a") << QVariant("a");
    // Keys are compared with regard to case, so A is unknown although a exists, and the default b
    // stays.
    QTest::newRow("list keeps its entry for an unknown key") << "choice" << QVariant("A") << QVariant("b");
    QTest::newRow("colour from hexadecimal text") << "bgcolor" << QVariant("#00ff00") << QVariant(QColor(0, 255, 0));
    QTest::newRow("text field") << "title" << QVariant("Über") << QVariant("Über");
}

void TstHtmlTemplateForm::setFormValues()
{
    QFETCH(QString, id);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, expected);
    QScopedPointer<HtmlTemplateForm> f(
        form(QStringLiteral("form.addCheckBox('fullscreen', 'Fullscreen', true);\n"
                            "form.addCheckBox('cache', 'Cache');\n"
                            "form.addSpinBox('count', 'Count', 5, 0, 99);\n"
                            "form.addComboBox('choice', 'Choice', {a: 'First', b: 'Second'}, 'b');\n"
                            "form.addColorButton('bgcolor', 'Background Color', 'white');\n"
                            "form.addLineEdit('title', 'Title');")));
    // Taken before the change, so that afterwards the map without the changed field can be
    // compared as a whole.
    const QMap<QString, QVariant> before = f->formValues();
    // The second entry has no field; it must be ignored and not turn up among the values.
    f->setFormValues({ { id, stored }, { QStringLiteral("unknown"), QStringLiteral("x") } });
    QMap<QString, QVariant> after = f->formValues();
    QCOMPARE(after.value(id), expected);
    QVERIFY(!after.contains("unknown"));
    after.remove(id);
    QMap<QString, QVariant> rest = before;
    rest.remove(id);
    QCOMPARE(after, rest); // no other field changes
}

void TstHtmlTemplateForm::lineEditLength_data()
{
    QTest::addColumn<int>("len");
    QTest::addColumn<QString>("expected");
    QTest::newRow("limited to 5") << 5 << "abcde";
    // QLineEdit itself takes a maximum length of 0 as no characters at all, so the form has to
    // treat 0 as no limit.
    QTest::newRow("0 is unlimited") << 0 << "abcdefg";
}

void TstHtmlTemplateForm::lineEditLength()
{
    QFETCH(int, len);
    QFETCH(QString, expected);
    QScopedPointer<HtmlTemplateForm> f(form(QStringLiteral("form.addLineEdit('t', 'T', %1);").arg(len)));
    auto *edit = f->widget()->findChild<QLineEdit *>();
    // Typed key by key, as a user would, so the limit has to act during input: the sixth and
    // seventh letters are refused.
    QTest::keyClicks(edit, QStringLiteral("abcdefg"));
    QCOMPARE(f->formValues().value("t").toString(), expected);
}

void TstHtmlTemplateForm::fileNameInput()
{
    const QString picked = m_dir->filePath("p/images/logo.png");
    QDir().mkpath(QFileInfo(picked).path());
    // Leaves an empty file behind, closed as the temporary goes, so the dialog has an existing
    // file to select.
    QFile(picked).open(QIODevice::WriteOnly);
    QScopedPointer<HtmlTemplateForm> f(
        form(QStringLiteral("form.addFileNameInput('logo', 'Logo', 'Choose a logo', '', 'images/none.png');\n"
                            "form.addFileNameInput('other', 'Other', 'Choose', 'Pictures (*.png)');"),
             m_project));
    // The start value is returned as written, though no such file exists.
    QCOMPARE(f->formValues().value("logo"), QVariant(QStringLiteral("images/none.png")));
    const QList<QPushButton *> buttons = f->widget()->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Open..."));

    QString caption, filter, start;
    bool accept = false;
    // Stands in for the user: notes what the dialog shows, then cancels or picks the file. accept
    // is captured by reference, so the test can switch the answer between clicks.
    DialogAnswerer answer([&](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        caption = chooser->windowTitle();
        filter = chooser->nameFilters().join(";;");
        start = chooser->directory().absolutePath();
        if (!accept)
            return int(QDialog::Rejected);
        chooser->selectFile(picked);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("Choose a logo"));
    QCOMPARE(filter, QStringLiteral("Any File (*.*)"));
    // The dialog opens in the folder of the current value, images/none.png, taken from the
    // project's folder.
    QCOMPARE(start, QDir(m_dir->filePath("p/images")).absolutePath());
    QCOMPARE(f->formValues().value("logo"), QVariant(QStringLiteral("images/none.png"))); // cancelled

    accept = true;
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    // The dialog returns an absolute path; the field keeps it relative to the project, with the
    // platform's separators.
    QCOMPARE(f->formValues().value("logo"), QVariant(QDir::toNativeSeparators(QStringLiteral("images/logo.png"))));
    QTest::mouseClick(buttons.last(), Qt::LeftButton);
    QCOMPARE(filter, QStringLiteral("Pictures (*.png)"));
    // Three clicks, three dialogs: one cancelled and two accepted. The count is the base for the
    // check after the project is gone.
    QCOMPARE(answer.dialogs.size(), 3);

    // The project gone: the button does nothing.
    m_project.reset();
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    QCOMPARE(answer.dialogs.size(), 3);
}

void TstHtmlTemplateForm::fileNameInputWithoutProject()
{
    QScopedPointer<HtmlTemplateForm> f(form(
        QStringLiteral("form.addFileNameInput('logo', 'Logo', 'Choose', '', 'a.png');\nform.addCheckBox('c', 'C');")));
    // The file name field is left out as a whole, key and button, while the script goes on and
    // adds the check box.
    QCOMPARE(f->formValues().keys(), QStringList{ "c" });
    QVERIFY(!f->widget()->findChild<QPushButton *>());
}

void TstHtmlTemplateForm::scriptErrorNamesFormLine()
{
    HtmlTemplate page;
    // The failing call is on the second line of the form script, and alsoMissing(); is on the
    // second line of the page script, so a line looked up in the wrong script would be noticed.
    page.prepareSrc(
        QStringLiteral("<?zvs\nvar fine = 1;\nalsoMissing();\n?>\n<?zvf\nform.addLine();\nnoSuchCall();\n?>"));
    try {
        // Expected to throw; should a form come back after all, it is deleted before the test
        // fails.
        delete page.createForm(nullptr, m_project, nullptr, nullptr);
        QFAIL("no exception");
    } catch (const ZvException &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Template script:\nException: ")), qPrintable(e.message()));
        // The message ends with the text of the failing line, after a line with @.
        QVERIFY2(e.message().endsWith(QStringLiteral("\n@\nnoSuchCall();")), qPrintable(e.message()));
    }
}

void TstHtmlTemplateForm::endlessFormScriptStopped()
{
    // The limit is static and applies to other templates too, so the guard below sets it back to 0
    // even if the check fails.
    HtmlTemplate::setRunLimit(300);
    const auto restore = qScopeGuard([] { HtmlTemplate::setRunLimit(0); });
    HtmlTemplate page;
    page.prepareSrc(QStringLiteral("<?zvf for (;;) {} ?>"));
    QVERIFY_THROWS_EXCEPTION(ZvException, delete page.createForm(nullptr, m_project, nullptr, nullptr));
}

// A template from outside the templates folder: its form script is its sender's code too.
void TstHtmlTemplateForm::outsideTemplateFormNeedsConsent()
{
    // The handler and the remembered answers are shared by the whole process; left in place, they
    // would answer for other tests.
    const auto restore = qScopeGuard([] {
        ZvTemplateConsent::setHandler({});
        ZvTemplateConsent::forgetAll();
    });
    const QString path = m_dir->filePath("p/tpl/x.zvt");
    QDir().mkpath(m_dir->filePath("p/tpl"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?zvf form.addLine(); ?>");
    file.close();
    HtmlTemplate page;
    QVERIFY(page.load(path));
    // Without a handler nobody can be asked, and that counts as a refusal.
    QVERIFY_THROWS_EXCEPTION(ZvException, delete page.createForm(nullptr, m_project, nullptr, nullptr));
    int asked = 0;
    ZvTemplateConsent::setHandler([&asked](const QString &) {
        ++asked;
        return true;
    });
    // The form is created twice from the same template, but the yes from the first time is
    // remembered, so the handler is called once.
    for (int i = 0; i < 2; ++i) {
        QScopedPointer<HtmlTemplateForm> form(page.createForm(nullptr, m_project, nullptr, nullptr));
        QVERIFY(form);
    }
    QCOMPARE(asked, 1);
}

void TstHtmlTemplateForm::links_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web") << "https://example.invalid/help" << true;
    QTest::newRow("mail") << "mailto:someone@example.invalid" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
}

// A link in a label or text line that a template wrote reaches the desktop only as a web or mail address.
void TstHtmlTemplateForm::links()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    QScopedPointer<HtmlTemplateForm> f(form(QStringLiteral("form.addText('<a href=\"%1\">help</a>');").arg(link)));
    // Catches what would be opened, so that no browser or mail program starts during the test.
    DesktopRecorder desktop;
    auto *label = f->widget()->findChild<QLabel *>();
    // Emitted directly in place of a click, which would need the position of the link in the
    // label.
    emit label->linkActivated(link);
    QCOMPARE(desktop.opened.size(), opened ? 1 : 0);
}

// The forms of the built-in page and package templates, with the defaults outputs start from.
void TstHtmlTemplateForm::builtInForms()
{
    // The templates loaded below lie under :/, so the resources are set up first.
    zvExportInitResources();
    HtmlTemplate page;
    QVERIFY(page.load(QStringLiteral(":/resources/Rundivo/HtmlTemplates/html5/normal.zvt")));
    QScopedPointer<HtmlTemplateForm> f(page.createForm(nullptr, m_project, m_config.data(), m_output.data()));
    const QMap<QString, QVariant> expected{ { "bgcolor", QColor(Qt::white) },
                                            { "fullscreen", true },
                                            { "jsxml", false },
                                            { "fitcover", false },
                                            { "cachebust", true } };
    // Compares the whole map, so a field added to or missing from the template fails as well as a
    // changed default.
    QCOMPARE(f->formValues(), expected);
    QCOMPARE(f->outputFormats().size(), 2);
    QCOMPARE(f->outputFormats().first().ext, QStringLiteral("html"));
    QStringList captions;
    // Children are found in the order they were added, so this list also checks the order of the
    // fields, which the sorted map cannot show.
    for (QLabel *label : f->widget()->findChildren<QLabel *>())
        captions << label->text();
    QCOMPARE(captions, (QStringList{ "Background Color:", "Fullscreen:", "Embedded XML:", "Ignore safe area in iOS:",
                                     "Add Cache buster query parameter:" }));

    HtmlTemplate package;
    QVERIFY(package.load(QStringLiteral(":/resources/Rundivo/HtmlTemplates/html5/zvpkg.zvt")));
    // Deletes the page's form and takes over the package's, which offers one output format and no
    // fields.
    f.reset(package.createForm(nullptr, m_project, m_config.data(), m_output.data()));
    QVERIFY(f->formValues().isEmpty());
    QCOMPARE(f->outputFormats().size(), 1);
    QCOMPARE(f->outputFormats().first().ext, QStringLiteral("zvpkg"));
}

// Widgets need a QApplication, which this macro creates, unlike the variant without a GUI.
QTEST_MAIN(TstHtmlTemplateForm)
#include "tst_htmltemplateform.moc"
