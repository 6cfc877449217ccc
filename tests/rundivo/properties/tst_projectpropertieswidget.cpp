// The project panel: dimensions with Update and its warning, the loss question, the size hint
// and its links, the input type, the escaped pattern preview and its link, the watchdog, the
// pattern test on a worker, the sequence folder as the project resolves it, translations.
#include "support/propertiestesting.h"

#include "project/config/rdvconfigobjectinput.h"
#include "project/config/rdvconfigobjectprojectsettings.h"
#include "properties/projectpropertieswidget.h"
#include "properties/sequencepreview.h"
#include "translations/zvprojecttranslationspanel.h"
#include "translations/zvprojecttranslationstable.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvfilelabeledit.h"
#include "widgets/zvlanguagecombobox.h"
#include "widgets/zvlanguageselector.h"
#include "widgets/zvwarningicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>

namespace {

// A QObject with a slot because QDesktopServices::setUrlHandler delivers a URL by calling a named
// method on a receiver object. Being declared in a .cpp file, it gets its meta-object code from
// the moc include on the last line.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    // Looked up by the string "open" at run time, so renaming the slot or changing its QUrl
    // argument still compiles but stops the recording.
    void open(const QUrl &url) { opened << url; }

public:
    QList<QUrl> opened;
};

} // namespace

// The scope lives for the whole run, while the fixture and panel are rebuilt by make() in each
// test and each data row. Tests drive the panel by mouse, keyboard and signals, then compare undo
// steps, step codes and the project's text with the state saved in m_before.
class TestProjectPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void updateFollowsSpinBoxes();
    void dimensionCodes_data();
    void dimensionCodes();
    void lossQuestion_data();
    void lossQuestion();
    void gridBeyondCap();
    void sizeHint_data();
    void sizeHint();
    void sizeHintLink();
    void unknownType();
    void typeChangeAndUndo();
    void previewRows_data();
    void previewRows();
    void previewEscapes();
    void previewLink();
    void loopingPattern();
    void patternTest();
    void sequenceFolder();
    void translations();

private:
    // The default grid is 8 columns by 1 row with the first 6 cells filled, which leaves columns 6
    // and 7 empty. Several tests rely on these numbers.
    void make(int columns = 8, int rows = 1, int filled = 6);
    void sequence(const QString &pattern);
    // The preview is worked out off the GUI thread.
    void waitForPreview() { QTRY_VERIFY_WITH_TIMEOUT(!m_panel->isPreviewing(), 20000); }
    void fill(int columns, int rows, int states, int filled);
    // Finds a child widget by object name and type. It gives null when either does not match, and
    // callers use the result unchecked, so these names must stay in step with the ones the panel
    // sets.
    template <typename T> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }
    RdvConfigObjectInput *input() const { return m_fixture->project->config->input; }
    void dropFolder(const QString &folder);

    // Members are destroyed in reverse order: the panel goes before the fixture whose controller
    // it was given, and both go before the scope.
    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<ProjectPropertiesWidget> m_panel;
    // The project's text as last saved by make(), sequence() or the test itself, used to show that
    // nothing changed or that undo gave everything back.
    QString m_before;
    // What the modal handler returns for any dialog that is not a file chooser. make() sets it
    // back to Yes, so a test that wants No must set it after make().
    int m_answer = QMessageBox::Yes;
    // The folder the file chooser will pick. Empty means the chooser is cancelled.
    QString m_chosenFolder;
};

void TestProjectPropertiesWidget::initTestCase()
{
    // Created before the handler is installed, because the handler appends to the scope's list of
    // boxes.
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
    // Answers dialogs in place of a user. A file chooser picks m_chosenFolder or is rejected;
    // anything else returns m_answer, and message boxes are also recorded.
    ZvModalSeam::setHandler([this](QDialog *dialog) {
        if (auto *chooser = qobject_cast<QFileDialog *>(dialog)) {
            if (m_chosenFolder.isEmpty())
                return int(QDialog::Rejected);
            chooser->setDirectory(m_chosenFolder);
            chooser->selectFile(m_chosenFolder);
            return int(QDialog::Accepted);
        }
        // Recorded as "title|text", so a test can check both parts with one string. Dialogs of
        // other kinds get the answer but leave no record.
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            m_scope->boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        return m_answer;
    });
    QSettings settings;
    // Stored before the first panel is built. The tests click fields and check isVisible(), which
    // is true only when every parent widget is shown too, so the groups have to be open.
    for (const char *group : { "Project Dimensions", "Input", "Translations" })
        settings.setValue(ZvPropsPanel::openStateKey(QLatin1String(group)), true);
}

// Builds a fresh project and a shown panel. The order matters: boxes are cleared and m_before is
// taken last, so a test starts counting from a settled panel. A failing QVERIFY here returns only
// from this helper, not from the calling test.
void TestProjectPropertiesWidget::make(int columns, int rows, int filled)
{
    // The old panel goes first, since it was built on the controller of the fixture replaced next.
    m_panel.reset();
    m_fixture.reset(new PropertiesFixture(columns, rows, filled));
    m_panel.reset(new ProjectPropertiesWidget(m_fixture->controller, nullptr));
    m_panel->updateValues();
    m_panel->resize(400, 800);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    m_scope->boxes.clear();
    m_answer = QMessageBox::Yes;
    m_before = m_fixture->text();
}

// Runs after every test and every data row, also after a failed one. The panel is released before
// the fixture it works on.
void TestProjectPropertiesWidget::cleanup()
{
    m_panel.reset();
    m_fixture.reset();
}

// Turns the project into a sequence by writing to the input directly, so no undo step is made. The
// refresh starts a new preview, and m_before is taken again because the type and pattern have
// changed since make().
void TestProjectPropertiesWidget::sequence(const QString &pattern)
{
    input()->setInputType(InputTypeSequence);
    input()->setSequencePattern(pattern);
    m_panel->updateValues();
    m_before = m_fixture->text();
}

// Gives the project a new grid without going through Update, so no question is asked. It does not
// renew m_before; a test that compares text afterwards has to do so itself.
void TestProjectPropertiesWidget::fill(int columns, int rows, int states, int filled)
{
    ZvObjectProjectSPtr project = m_fixture->project;
    QVERIFY(project->init(columns, rows, states, 1));
    // The input holds its own copy of the dimensions, which must be set to the same numbers as the
    // grid made by init().
    input()->setColumns(columns);
    input()->setRows(rows);
    input()->setStates(states);
    // The first cells get names f0.jpg, f1.jpg and so on, and the rest get an empty name. With 24
    // cells and filled at 24, the last is f23.jpg.
    for (int i = 0; i < project->images.size(); ++i)
        project->images[i]->fileName =
            i < filled ? m_fixture->source.path(QStringLiteral("f%1.jpg").arg(i)) : QString();
    m_panel->updateValues();
}

void TestProjectPropertiesWidget::dropFolder(const QString &folder)
{
    // Through the field's choose button and the folder chooser.
    m_chosenFolder = folder;
    // The chooser has to be answered before this click returns, because the folder is cleared on
    // the next line. Clearing it makes a later, unexpected chooser count as cancelled.
    QTest::mouseClick(field<QPushButton>("filesPathChoose"), Qt::LeftButton);
    m_chosenFolder.clear();
}

// Update and its warning follow the difference between the spin boxes and the stored values, not
// the mere fact of an edit: 8 to 24 turns them on, and typing 8 again turns them off.
void TestProjectPropertiesWidget::updateFollowsSpinBoxes()
{
    make();
    auto *update = field<QPushButton>("update");
    auto *warning = field<ZvWarningIcon>("updateWarning");
    QVERIFY(!update->isEnabled());
    QVERIFY(warning->isHidden());
    typeAndEnter(field<QSpinBox>("columns"), QStringLiteral("24"));
    QVERIFY(update->isEnabled());
    QVERIFY(warning->isVisible());
    QCOMPARE(m_fixture->stack()->count(), 0); // nothing until Update
    typeAndEnter(field<QSpinBox>("columns"), QStringLiteral("8"));
    QVERIFY(!update->isEnabled());
    QVERIFY(warning->isHidden());
    // The icon puts the stored values back.
    typeAndEnter(field<QSpinBox>("rows"), QStringLiteral("3"));
    QTest::mouseClick(warning, Qt::LeftButton);
    QCOMPARE(field<QSpinBox>("rows")->value(), 1);
    QVERIFY(!update->isEnabled());
    QCOMPARE(m_fixture->text(), m_before);
}

void TestProjectPropertiesWidget::dimensionCodes_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("states");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // Columns stay at 8. With only rows changed, the step carries the text and code for rows; with
    // rows and states changed together, it is still one step but with the code for all dimensions.
    QTest::newRow("rows") << 2 << 1 << "Modify Project Rows" << int(InputRows);
    QTest::newRow("rows and states") << 2 << 3 << "Modify Project Dimensions" << int(InputDimensions);
}

void TestProjectPropertiesWidget::dimensionCodes()
{
    QFETCH(int, rows);
    QFETCH(int, states);
    QFETCH(QString, text);
    QFETCH(int, code);
    make();
    typeAndEnter(field<QSpinBox>("rows"), QString::number(rows));
    typeAndEnter(field<QSpinBox>("states"), QString::number(states));
    QTest::mouseClick(field<QPushButton>("update"), Qt::LeftButton);
    QCOMPARE(m_fixture->steps(), QStringList{ text });
    QCOMPARE(m_fixture->code(0), code);
    QCOMPARE(m_fixture->project->rows, rows);
    QVERIFY(!field<QPushButton>("update")->isEnabled());
    // The grid only grows here, so no image can be lost and no question may appear.
    QVERIFY(m_scope->boxes.isEmpty());
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestProjectPropertiesWidget::lossQuestion_data()
{
    QTest::addColumn<bool>("sequenceProject");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("steps");
    // Six images fill columns 0 to 5 of 8.
    QTest::newRow("only empty cells go") << false << 6 << int(QMessageBox::No) << false << 1;
    // Five columns keep 0 to 4, so the image in column 5 would be lost and the question is due.
    QTest::newRow("an image would go, No") << false << 5 << int(QMessageBox::No) << true << 0;
    QTest::newRow("an image would go, Yes") << false << 5 << int(QMessageBox::Yes) << true << 1;
    QTest::newRow("sequence, No") << true << 5 << int(QMessageBox::No) << true << 0;
}

void TestProjectPropertiesWidget::lossQuestion()
{
    QFETCH(bool, sequenceProject);
    QFETCH(int, columns);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, steps);
    make();
    if (sequenceProject) {
        sequence(QStringLiteral("'a' + column + '.jpg'"));
        m_before = m_fixture->text();
    }
    // Kept apart from m_before because a sequence's file names come from the pattern, and the
    // project's text alone may not show that they changed.
    const QString firstName = m_fixture->project->images[0]->fileName;
    m_answer = answer;
    typeAndEnter(field<QSpinBox>("columns"), QString::number(columns));
    QTest::mouseClick(field<QPushButton>("update"), Qt::LeftButton);
    QCOMPARE(m_scope->boxes.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(m_scope->boxes.at(0).startsWith(QStringLiteral("Warning|By changing the dimensions")));
    QCOMPARE(m_fixture->stack()->count(), steps);
    if (!steps) {
        // No question's answer changes anything: not even the sequence's file names.
        QCOMPARE(m_fixture->text(), m_before);
        QCOMPARE(m_fixture->project->images[0]->fileName, firstName);
        // Answering No also puts the stored 8 back into the spin box.
        QCOMPARE(field<QSpinBox>("columns")->value(), 8);
    }
}

// 10000 by 10000 is 100,000,000 cells with a single state. The panel refuses with one message
// rather than a question: m_answer is Yes here, yet no step is made and the spin box returns to 8.
void TestProjectPropertiesWidget::gridBeyondCap()
{
    make();
    typeAndEnter(field<QSpinBox>("columns"), QStringLiteral("10000"));
    typeAndEnter(field<QSpinBox>("rows"), QStringLiteral("10000"));
    QTest::mouseClick(field<QPushButton>("update"), Qt::LeftButton);
    QCOMPARE(m_scope->boxes.size(), 1);
    QVERIFY(m_scope->boxes.at(0).startsWith(QStringLiteral("Project Dimensions|")));
    QCOMPARE(m_fixture->stack()->count(), 0);
    QCOMPARE(m_fixture->text(), m_before);
    QCOMPARE(field<QSpinBox>("columns")->value(), 8);
}

// A link reads "columns|rows", with "|states" added when there is more than one state. Its numbers
// multiply to the image count, as in 4 x 3 x 2 = 24. The links are compared in order. Seven images
// give the count but no arrangement.
void TestProjectPropertiesWidget::sizeHint_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("states");
    QTest::addColumn<int>("filled");
    QTest::addColumn<QStringList>("links");
    QTest::newRow("7") << 8 << 1 << 7 << QStringList{};
    QTest::newRow("12") << 12 << 1 << 12 << QStringList{ "12|1", "6|2" };
    QTest::newRow("24 in 2 states") << 12 << 2 << 24 << QStringList{ "12|1|2", "6|2|2", "4|3|2", "3|4|2" };
    QTest::newRow("36") << 36 << 1 << 36 << QStringList{ "36|1", "18|2", "12|3", "9|4", "6|6" };
}

void TestProjectPropertiesWidget::sizeHint()
{
    QFETCH(int, columns);
    QFETCH(int, states);
    QFETCH(int, filled);
    QFETCH(QStringList, links);
    make();
    fill(columns, 1, states, filled);
    const QString text = field<QLabel>("sizeHint")->text();
    QVERIFY2(text.startsWith(QStringLiteral("The project contains %1 images.").arg(filled)), qPrintable(text));
    QStringList found;
    // Depends on the label writing its links with single quotes; with double quotes nothing would
    // be found.
    static const QRegularExpression href(QStringLiteral("href='([^']*)'"));
    for (auto it = href.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    QCOMPARE(found, links);
    QCOMPARE(text.contains(QStringLiteral("Possible arrangements:")), !links.isEmpty());
}

void TestProjectPropertiesWidget::sizeHintLink()
{
    make();
    fill(12, 1, 2, 24);
    m_before = m_fixture->text();
    // The signal is emitted directly, as the position of a link inside the label's rich text is
    // not known to the test. The link only fills the spin boxes, so Update is enabled and no step
    // exists yet.
    emit field<QLabel>("sizeHint")->linkActivated(QStringLiteral("4|3|2"));
    QCOMPARE(field<QSpinBox>("columns")->value(), 4);
    QCOMPARE(field<QSpinBox>("rows")->value(), 3);
    QCOMPARE(field<QSpinBox>("states")->value(), 2);
    QVERIFY(field<QPushButton>("update")->isEnabled());
    QCOMPARE(m_fixture->stack()->count(), 0);
    QCOMPARE(m_fixture->text(), m_before);
}

// A stored type the combo box does not offer is shown as no selection, and the pattern field stays
// hidden.
void TestProjectPropertiesWidget::unknownType()
{
    make();
    input()->setInputType(InputTypeStrip);
    m_panel->updateValues();
    QCOMPARE(field<QComboBox>("type")->currentIndex(), -1);
    QVERIFY(field<QLineEdit>("pattern")->isHidden());
    // The next edit stores Individual Images.
    typeAndEnter(field<QSpinBox>("columns"), QStringLiteral("9"));
    QTest::mouseClick(field<QPushButton>("update"), Qt::LeftButton);
    QCOMPARE(m_fixture->project->inputType(), InputTypeImages);
}

void TestProjectPropertiesWidget::typeChangeAndUndo()
{
    make();
    const QString firstName = m_fixture->project->images[0]->fileName;
    auto *type = field<QComboBox>("type");
    type->setFocus();
    // One press of Down moves the combo box from individual images to the sequence entry, as a
    // user would, and must make exactly one step.
    QTest::keyClick(type, Qt::Key_Down);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Input Type") });
    QCOMPARE(m_fixture->code(0), int(InputType));
    QVERIFY(field<QLineEdit>("pattern")->isVisible());
    QVERIFY(m_fixture->project->images[0]->fileName != firstName); // named by the pattern now
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
    QCOMPARE(m_fixture->project->images[0]->fileName, firstName);
    QVERIFY(field<QLineEdit>("pattern")->isHidden());
}

// The preview walks to the far corner one dimension at a time: first cell, last column, last row,
// last state. A dimension of 1 adds no line, so 1 x 1 x 1 has one line and 4 x 2 x 3 has four.
// Indexes start at 0, which makes the last state 2.
void TestProjectPropertiesWidget::previewRows_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("states");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("1 x 1 x 1") << 1 << 1 << 1 << QStringList{ "Column 0, Row 0:" };
    QTest::newRow("4 x 1 x 1") << 4 << 1 << 1 << QStringList{ "Column 0, Row 0:", "Column 3, Row 0:" };
    QTest::newRow("4 x 2 x 3") << 4 << 2 << 3
                               << QStringList{ "Column 0, Row 0:", "Column 3, Row 0:", "Column 3, Row 1:",
                                               "Column 3, Row 1, State 2:" };
}

void TestProjectPropertiesWidget::previewRows()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, states);
    QFETCH(QStringList, labels);
    make();
    fill(columns, rows, states, 0);
    // State, row and column all appear in the name, so swapped variables would show. For 4 x 2 x 3
    // the last name is s2_1_3.jpg.
    sequence(QStringLiteral("'s' + state + '_' + row + '_' + column + '.jpg'"));
    waitForPreview();
    const QString html = field<QLabel>("patternPreview")->text();
    QStringList found;
    // Matches the label cell and the bold name cell after it, including the line break between
    // them, so a change in the preview's table layout needs a change here.
    static const QRegularExpression cell(QStringLiteral("<tr><td>([^<]*)</td>\n<td><b>([^<]*)</b>"));
    QStringList names;
    for (auto it = cell.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        found << match.captured(1);
        names << match.captured(2);
    }
    // Checked before the names: equal lists prove at least one match, which first() and last()
    // need.
    QCOMPARE(found, labels);
    QCOMPARE(names.first(), QStringLiteral("s0_0_0.jpg"));
    QCOMPARE(names.last(), QStringLiteral("s%1_%2_%3.jpg").arg(states - 1).arg(rows - 1).arg(columns - 1));
}

// The pattern's result is text, not markup. A name that looks like a link must appear literally in
// the rich text label and not become a link.
void TestProjectPropertiesWidget::previewEscapes()
{
    make();
    sequence(QStringLiteral("'<a href=x>y</a>'"));
    waitForPreview();
    const QString html = field<QLabel>("patternPreview")->text();
    QVERIFY(html.contains(QStringLiteral("&lt;a href=x&gt;y&lt;/a&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<a href=x>")));
}

void TestProjectPropertiesWidget::previewLink()
{
    make();
    sequence(QStringLiteral("'a.jpg'"));
    waitForPreview();
    UrlRecorder recorder;
    // With all three schemes routed to the recorder, an opened URL is noted here instead of
    // starting a browser or file manager.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    auto *preview = field<QLabel>("patternPreview");
    emit preview->linkActivated(QStringLiteral("https://example.invalid/"));
    emit preview->linkActivated(QStringLiteral("file:///etc/passwd"));
    // Neither the other https address nor the file URL may be opened; only the documentation link
    // that the preview itself shows gets through.
    QVERIFY(recorder.opened.isEmpty());
    QVERIFY(preview->text().contains(sequencePatternDocumentation().toHtmlEscaped()));
    emit preview->linkActivated(sequencePatternDocumentation());
    QCOMPARE(recorder.opened, QList<QUrl>{ QUrl(sequencePatternDocumentation()) });
    QCOMPARE(recorder.opened.at(0).scheme(), QStringLiteral("https"));
    // The handlers are application-wide while the recorder is local to this test, so they are
    // removed once the checks are done.
    for (const char *scheme : { "https", "http", "file" })
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void TestProjectPropertiesWidget::loopingPattern()
{
    make();
    // Lets the first preview finish, so that the text saved next is a final one and can be
    // recognised while the new pattern runs.
    waitForPreview();
    const QString before = field<QLabel>("patternPreview")->text();
    QElapsedTimer clock;
    clock.start();
    sequence(QStringLiteral("while(1){}"));
    // The pattern runs into the watchdog on a worker: the panel returned before it did.
    QVERIFY(m_panel->isPreviewing());
    // Until the worker reports, the label keeps the previous preview.
    QCOMPARE(field<QLabel>("patternPreview")->text(), before);
    waitForPreview();
    // The clock started before the pattern was set. The lower bound shows that the loop really ran
    // for a while and was not turned down at once.
    QVERIFY(clock.elapsed() >= 900);
    const QString shown = field<QLabel>("patternPreview")->text();
    QVERIFY(shown.contains(QStringLiteral("<td><b>Error: the pattern ran longer"))); // in place of a name
    // The same text is not run into the watchdog again.
    m_panel->updateValues();
    m_panel->updateValues();
    // Each refresh would start another run if the panel did not remember the result for this
    // pattern. The error text stays in place.
    QVERIFY(!m_panel->isPreviewing());
    QCOMPARE(field<QLabel>("patternPreview")->text(), shown);
}

void TestProjectPropertiesWidget::patternTest()
{
    make();
    for (int i = 0; i < 3; ++i)
        QVERIFY(writeTestFile(m_fixture->source.path(QStringLiteral("p%1.jpg").arg(i)), "x"));
    // Eight columns ask for p0.jpg to p7.jpg but only p0 to p2 were written, so p3.jpg is the
    // first file not found.
    sequence(QStringLiteral("'p' + column + '.jpg'"));
    dropFolder(m_fixture->source.dir.path());
    // Choosing the folder may have made a step. The stack and m_before start anew here, so the
    // checks below concern the test button alone.
    m_fixture->stack()->clear();
    m_before = m_fixture->text();
    const QString storedFolder = m_fixture->project->config->basePath();
    QTest::mouseClick(field<QPushButton>("testPattern"), Qt::LeftButton);
    // The test runs on a worker and its message may come after the running flag drops, hence two
    // separate waits.
    QTRY_VERIFY(!m_panel->isTestingPattern());
    QTRY_COMPARE(m_scope->boxes.size(), 1);
    QCOMPARE(m_scope->boxes.at(0), QStringLiteral("Test Pattern|File '%1' not found!")
                                       .arg(QDir(m_fixture->source.dir.path()).filePath(QStringLiteral("p3.jpg"))));
    // Testing a pattern only reads: the stored folder and the project's text stay as they were.
    QCOMPARE(m_fixture->project->config->basePath(), storedFolder);
    QCOMPARE(m_fixture->text(), m_before);

    // Names resolve against the folder on screen, not the stored one.
    QVERIFY(writeTestFile(m_fixture->source.path(QStringLiteral("all/p0.jpg")), "x"));
    typeAndEnter(field<QSpinBox>("columns"), QStringLiteral("1"));
    m_scope->boxes.clear();
    // Called directly, without the button or a worker. With 1 for each dimension the pattern
    // yields only p0.jpg, which exists in the folder passed in.
    auto result =
        ProjectPropertiesWidget::testPattern(QStringLiteral("'p' + column + '.jpg'"),
                                             m_fixture->source.path(QStringLiteral("all")), 1, 1, 1, nullptr, nullptr);
    QVERIFY(result.missing.isEmpty());
    QVERIFY(!result.canceled);
}

void TestProjectPropertiesWidget::sequenceFolder()
{
    make();
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(QDir(first.path()).mkpath(QStringLiteral("seq")));
    QVERIFY(QDir(second.path()).mkpath(QStringLiteral("other")));
    sequence(QStringLiteral("'a.jpg'"));

    // Only the path is set and no project file is written. The project is changed behind the
    // panel's back, so updateValues() has to follow before the next folder is chosen.
    m_fixture->project->setProjectFilename(first.filePath(QStringLiteral("a.rdvx")));
    m_panel->updateValues();
    dropFolder(first.filePath(QStringLiteral("seq")));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Files Path") });
    QCOMPARE(m_fixture->code(0), int(InputBasePath));
    // basePath() is the stored form, here relative to the project's folder; basePath(true) is the
    // resolved absolute one, which ends in a slash.
    QCOMPARE(m_fixture->project->config->basePath(), QStringLiteral("seq"));
    QCOMPARE(m_fixture->project->basePath(true), first.filePath(QStringLiteral("seq")) + QLatin1Char('/'));

    // Saved elsewhere: the next folder is relative to the new project folder.
    m_fixture->project->setProjectFilename(second.filePath(QStringLiteral("b.rdvx")));
    m_panel->updateValues();
    dropFolder(second.filePath(QStringLiteral("other")));
    QCOMPARE(m_fixture->project->basePath(true), second.filePath(QStringLiteral("other")) + QLatin1Char('/'));

    // No project file: absolute.
    m_fixture->project->setProjectFilename(QString());
    m_panel->updateValues();
    dropFolder(first.filePath(QStringLiteral("seq")));
    QCOMPARE(m_fixture->project->config->basePath(), first.filePath(QStringLiteral("seq")));
    QCOMPARE(m_fixture->project->basePath(true), first.filePath(QStringLiteral("seq")) + QLatin1Char('/'));

    // The folder already stored sends nothing.
    const int steps = m_fixture->stack()->count();
    dropFolder(first.filePath(QStringLiteral("seq")));
    QCOMPARE(m_fixture->stack()->count(), steps);
}

void TestProjectPropertiesWidget::translations()
{
    make();
    auto *panel = field<ZvProjectTranslationsPanel>("translations");
    // The project's own row shows from the start, even with no translations folder on disk.
    QCOMPARE(panel->translationsTable()->getValueForRowColumn(0, 0), QStringLiteral("Project"));
    // The table has to be at least two rows high, or the project's row would be cut off even
    // though its value is there.
    QVERIFY(panel->translationsTable()->height() >= 2 * panel->translationsTable()->rowHeight);
    QCheckBox *hotspots = panel->hotspotsCheckBox();
    // Clicks near the left edge, where the check mark is. The centre of a wide check box can lie
    // beyond its label, where a click may not toggle it.
    QTest::mouseClick(hotspots, Qt::LeftButton, {}, QPoint(5, hotspots->height() / 2));
    auto *language = panel->languageSelector()->mainList();
    language->setCurrentIndex(language->findData(QStringLiteral("fr")));
    panel->translationsFolderEdit()->setFile(QStringLiteral("tr2"));
    // Emitted by hand to stand for the user leaving the field after the folder name was set from
    // code.
    emit panel->translationsFolderEdit()->editingFinished();
    // One step each for the check box, the language and the folder. They share a text but must not
    // be merged.
    QCOMPARE(m_fixture->steps(), QStringList(3, QStringLiteral("Modify Translations Settings")));
    QCOMPARE(m_fixture->project->config->projectSettings->language(), QStringLiteral("fr"));
    QCOMPARE(m_fixture->project->config->projectSettings->translationsPath(), QStringLiteral("tr2"));
    // The catalogue table shows the project's own row in the new language.
    QCOMPARE(panel->translationsTable()->getValueForRowColumn(0, 1), QStringLiteral("fr"));
    QVERIFY(panel->translationsTable()->height() >= 2 * panel->translationsTable()->rowHeight);

    // Each undo refreshes the panel from the project; filling it makes no step.
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
    QCOMPARE(hotspots->isChecked(), m_fixture->project->config->projectSettings->translateHotspotMedia());
    QCOMPARE(panel->languageSelector()->curLanguage(), m_fixture->project->config->projectSettings->language());
    // Undone steps still count. If refilling the panel pushed a step, the undo stack would drop
    // the undone ones first and the count would no longer be 3.
    QCOMPARE(m_fixture->stack()->count(), 3);
}

QTEST_MAIN(TestProjectPropertiesWidget)
#include "tst_projectpropertieswidget.moc"
