// The capture settings page: first-use defaults, what each image source shows and enables,
// the stored pattern kept when the default is typed, the examples and their escaping, and
// that opening the page leaves the settings file as it was.
#include "support/propertiestesting.h"
#include "support/threadtimes.h"
#include "support/widgetstesting.h"

#include "project/config/rdvconfigobject.h"
#include "project/config/rdvconfigobjectuserdata.h"
#include "properties/capturepropertieswidget.h"
#include "properties/sequencepreview.h"
#include "widgets/zvfilelineedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace {

// Returns the raw bytes of the settings file. The sync comes first because QSettings can hold
// changes in memory for a while, and a read before it could miss them. Comparing bytes rather than
// values also catches a key that was added or rewritten in another form.
QByteArray settingsBytes()
{
    QSettings settings;
    settings.sync();
    return readTestFile(settings.fileName());
}

} // namespace

// Each test gets its own scope, project fixture and page. The page takes its values from the
// settings when it is built, so a test that needs stored values writes them before make() or
// makePanel(). The later checks find the fields by object name and read QSettings directly.
class TestCapturePropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstUseDefaults();
    void storedValuesAndUntouchedFile();
    void sourceAndModes_data();
    void sourceAndModes();
    void defaultPatternKeepsStored();
    void examples_data();
    void examples();
    void examplesEscapeAndLink();
    void loopingPatternLeavesTheGuiFree();

private:
    // Builds a project of the given size and opens the page on it, with the first examples already
    // shown on return.
    void make(int columns, int rows = 1, int states = 1);
    void makePanel();
    // The examples are worked out away from the GUI thread, so the label keeps its old text until
    // isPreviewing() turns false. A test must wait here before it reads text that depends on a new
    // pattern.
    void waitForExamples() { QTRY_VERIFY_WITH_TIMEOUT(!m_panel->isPreviewing(), 20000); }
    // Looks in the current m_panel on every call, so it also works after a test has replaced the
    // page. It gives null when no child has both this name and this type.
    template <typename T> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }
    QLabel *labelOf(QWidget *field) const;

    // Members are destroyed in reverse order, so the page goes before the fixture and the fixture
    // before the scope. Keep this order when adding one.
    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<CapturePropertiesWidget> m_panel;
};

void TestCapturePropertiesWidget::init() { m_scope.reset(new ProjectTestScope); }

void TestCapturePropertiesWidget::cleanup()
{
    // The page was built on the fixture's controller, so it has to go first.
    m_panel.reset();
    m_fixture.reset();
    m_scope.reset();
}

void TestCapturePropertiesWidget::make(int columns, int rows, int states)
{
    m_fixture.reset(new PropertiesFixture(columns, rows, 0));
    // Set before the page is opened, so that its first examples already count the states.
    m_fixture->project->states = states;
    makePanel();
}

void TestCapturePropertiesWidget::makePanel()
{
    m_panel.reset(new CapturePropertiesWidget(m_fixture->controller, nullptr));
    m_panel->show();
    // The visibility checks in the tests need a page that is really on screen, because isVisible()
    // is false for each child of a hidden parent.
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    waitForExamples();
}

// The caption in column 0 of the field's grid row.
QLabel *TestCapturePropertiesWidget::labelOf(QWidget *field) const
{
    // A field sits in just one of the boxes, so the boxes are tried in turn. indexOf() gives -1
    // for a grid that does not hold the field. The search counts on the boxes it visits being laid
    // out by a grid.
    for (QGroupBox *box : m_panel->findChildren<QGroupBox *>()) {
        auto *layout = qobject_cast<QGridLayout *>(box->layout());
        const int index = layout->indexOf(field);
        if (index < 0)
            continue;
        int row, column, rowSpan, columnSpan;
        // Only the row matters here: a field at row 3, column 1 has its caption at row 3, column
        // 0.
        layout->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return qobject_cast<QLabel *>(layout->itemAtPosition(row, 0)->widget());
    }
    return nullptr;
}

void TestCapturePropertiesWidget::firstUseDefaults()
{
    make(36);
    QCOMPARE(field<QComboBox>("trigger")->currentText(), QStringLiteral("USB/PTP"));
    // text() includes the suffix and the decimals, so this checks the unit and the rounding as
    // well as the value.
    QCOMPARE(field<QDoubleSpinBox>("preTriggerDelay")->text(), QStringLiteral("1.0 s"));
    QCOMPARE(field<QDoubleSpinBox>("postTriggerDelay")->text(), QStringLiteral("0.0 s"));
    QCOMPARE(field<QComboBox>("imageSource")->currentText(), QStringLiteral("USB/PTP"));
    QCOMPARE(field<QComboBox>("folderMode")->currentText(), QStringLiteral("Link"));
    for (const char *box : { "shootToRam", "interleaved", "rename" })
        QVERIFY2(!field<QCheckBox>(box)->isChecked(), box);
    auto *pattern = field<QLineEdit>("pattern");
    // With no stored pattern the field shows the one the project builds. It is filled in even
    // though renaming is off and the field is disabled.
    QCOMPARE(pattern->text(), m_fixture->project->buildCapturePattern());
    QVERIFY(!pattern->isEnabled());
    QVERIFY(!labelOf(pattern)->isEnabled());
    QVERIFY(!field<QLabel>("examples")->isEnabled());
    QVERIFY(!field<QWidget>("watchedFolder")->isVisible());
    // Nothing was edited, so not one key may exist in the capture group: the defaults are shown
    // without being stored.
    QVERIFY(QSettings().childGroups().indexOf(QStringLiteral("capture")) < 0);
}

void TestCapturePropertiesWidget::storedValuesAndUntouchedFile()
{
    {
        // The values go in before the page exists. Modes are stored as combo box indexes: trigger
        // mode 2 comes back below as Manual, download mode 1 as Watched Folder and folder mode 2
        // as Move.
        QSettings settings;
        settings.setValue(QStringLiteral("capture/triggermode"), 2);
        settings.setValue(QStringLiteral("capture/pretriggerdelay"), 2.5);
        settings.setValue(QStringLiteral("capture/posttriggerdelay"), 0.4);
        settings.setValue(QStringLiteral("capture/downloadmode"), 1);
        settings.setValue(QStringLiteral("capture/watchedfolder"), QStringLiteral("/tmp/drop"));
        settings.setValue(QStringLiteral("capture/foldermode"), 2);
        settings.setValue(QStringLiteral("capture/interleavedownload"), true);
        settings.setValue(QStringLiteral("capture/renamefiles"), true);
        settings.setValue(QStringLiteral("capture/renamepattern"), QStringLiteral("'shot_'+column+'.png'"));
    }
    m_fixture.reset(new PropertiesFixture(36, 1, 0));
    // Taken after the fixture is built and before the page is, so a difference at the end can only
    // come from opening, showing or closing the page.
    const QByteArray before = settingsBytes();
    // Makes sure the file was really read; otherwise two empty results would compare as equal at
    // the end.
    QVERIFY(before.contains("renamepattern"));
    makePanel();
    QCOMPARE(field<QComboBox>("trigger")->currentText(), QStringLiteral("Manual"));
    QCOMPARE(field<QDoubleSpinBox>("preTriggerDelay")->value(), 2.5);
    QCOMPARE(field<QDoubleSpinBox>("postTriggerDelay")->text(), QStringLiteral("0.4 s"));
    QCOMPARE(field<QComboBox>("imageSource")->currentText(), QStringLiteral("Watched Folder"));
    QCOMPARE(field<QLineEdit>("watchedFolder")->text(), QStringLiteral("/tmp/drop"));
    QCOMPARE(field<QComboBox>("folderMode")->currentText(), QStringLiteral("Move"));
    QVERIFY(field<QCheckBox>("interleaved")->isChecked());
    QVERIFY(field<QCheckBox>("rename")->isChecked());
    QVERIFY(field<QCheckBox>("rename")->isEnabled());
    QCOMPARE(field<QLineEdit>("pattern")->text(), QStringLiteral("'shot_'+column+'.png'"));
    QVERIFY(field<QLineEdit>("pattern")->isEnabled());
    // Columns count from 0, so the last of 36 is 35. The stored pattern does no padding, which
    // gives shot_35.png.
    QVERIFY(field<QLabel>("examples")->text().contains(QStringLiteral("<b>shot_35.png</b>")));
    // Closing the page before the second read also covers anything it might write while being
    // destroyed.
    m_panel.reset();
    QCOMPARE(settingsBytes(), before);
}

// Each row: the image source chosen, then the mode (-1: left), then Shoot to RAM clicked n times.
void TestCapturePropertiesWidget::sourceAndModes_data()
{
    // The first four columns are the input and the other five the expected state. renameFirst
    // ticks the rename box before the source is chosen, which shows whether a source keeps, clears
    // or locks it.
    QTest::addColumn<bool>("renameFirst");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ramClicks");
    QTest::addColumn<bool>("folderShown");
    QTest::addColumn<bool>("ramShown");
    QTest::addColumn<bool>("interleavedShown");
    QTest::addColumn<bool>("renameEnabled");
    QTest::addColumn<bool>("renameChecked");

    //                                 rename source mode ram folder ramShown inter renameOn checked
    QTest::newRow("usb") << true << 0 << -1 << 0 << false << true << true << true << true;
    QTest::newRow("usb, unrenamed") << false << 0 << -1 << 0 << false << true << true << true << false;
    // Linking clears and locks the rename box, even though it was ticked before. Link is also the
    // mode of a fresh page, so choosing the source is enough to cause this; the copy and move rows
    // show the box free again.
    QTest::newRow("watched, link") << true << 1 << 0 << 0 << true << false << true << false << false;
    QTest::newRow("watched, copy") << false << 1 << 1 << 0 << true << false << true << true << false;
    QTest::newRow("watched, move") << false << 1 << 2 << 0 << true << false << true << true << false;
    QTest::newRow("manual") << true << 2 << -1 << 0 << false << false << false << true << true;
    // Shooting to RAM ticks the rename box and locks it, though it was never clicked.
    QTest::newRow("shoot to RAM") << false << 0 << -1 << 1 << false << true << true << false << true;
    // Switching RAM off frees the rename box but does not restore its earlier state: it was
    // unticked before the two clicks and stays ticked after them.
    QTest::newRow("shoot to RAM off again") << false << 0 << -1 << 2 << false << true << true << true << true;
}

void TestCapturePropertiesWidget::sourceAndModes()
{
    QFETCH(bool, renameFirst);
    QFETCH(int, source);
    QFETCH(int, mode);
    QFETCH(int, ramClicks);
    make(36);
    auto *rename = field<QCheckBox>("rename");
    auto *ram = field<QCheckBox>("shootToRam");
    // The click lands near the left edge, on the check mark itself, because the middle of a box
    // stretched by the layout may lie outside the part that reacts. The RAM clicks below do the
    // same.
    if (renameFirst)
        QTest::mouseClick(rename, Qt::LeftButton, {}, QPoint(2, rename->height() / 2));
    field<QComboBox>("imageSource")->setCurrentIndex(source);
    // The mode comes after the source because its field is only visible for the watched folder.
    if (mode >= 0)
        field<QComboBox>("folderMode")->setCurrentIndex(mode);
    for (int i = 0; i < ramClicks; ++i)
        QTest::mouseClick(ram, Qt::LeftButton, {}, QPoint(2, ram->height() / 2));

    // QTEST compares with the named column of the current row. Each field is checked together with
    // its caption, so that no caption is left standing beside an empty place.
    QTEST(field<QWidget>("watchedFolder")->isVisible(), "folderShown");
    QTEST(field<QWidget>("watchedFolderBrowse")->isVisible(), "folderShown");
    QTEST(labelOf(field<QWidget>("watchedFolder"))->isVisible(), "folderShown");
    QTEST(field<QWidget>("folderMode")->isVisible(), "folderShown");
    QTEST(labelOf(field<QWidget>("folderMode"))->isVisible(), "folderShown");
    QTEST(ram->isVisible(), "ramShown");
    QTEST(labelOf(ram)->isVisible(), "ramShown");
    QTEST(field<QWidget>("interleaved")->isVisible(), "interleavedShown");
    QTEST(labelOf(field<QWidget>("interleaved"))->isVisible(), "interleavedShown");
    QTEST(rename->isEnabled(), "renameEnabled");
    QTEST(labelOf(rename)->isEnabled(), "renameEnabled");
    QTEST(rename->isChecked(), "renameChecked");
    // The pattern and its examples follow the rename box, whatever made it change.
    QCOMPARE(field<QLineEdit>("pattern")->isEnabled(), rename->isChecked());
    QCOMPARE(labelOf(field<QLineEdit>("pattern"))->isEnabled(), rename->isChecked());
    QCOMPARE(field<QLabel>("examples")->isEnabled(), rename->isChecked());

    // Every edit is stored at once, and a reopened page shows the same state.
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("capture/downloadmode")).toInt(), source);
    QCOMPARE(settings.value(QStringLiteral("capture/renamefiles")).toBool(), rename->isChecked());
    QCOMPARE(settings.value(QStringLiteral("capture/shoottoram")).toBool(), ram->isChecked());
    // Rows with mode -1 chose no folder mode, so they have no index to compare.
    if (mode >= 0)
        QCOMPARE(settings.value(QStringLiteral("capture/foldermode")).toInt(), mode);
    // The new page has only the stored values to go by. In the shoot to RAM row it must therefore
    // lock the rename box again without any click.
    m_panel.reset(new CapturePropertiesWidget(m_fixture->controller, nullptr));
    m_panel->show();
    QTEST(field<QCheckBox>("rename")->isEnabled(), "renameEnabled");
    QTEST(field<QCheckBox>("rename")->isChecked(), "renameChecked");
}

void TestCapturePropertiesWidget::defaultPatternKeepsStored()
{
    const QString stored = QStringLiteral("'take_'+fill(column,2,'0')+'.jpg'");
    // Renaming is stored as on, so the pattern field is enabled from the start and can be typed
    // into.
    QSettings().setValue(QStringLiteral("capture/renamepattern"), stored);
    QSettings().setValue(QStringLiteral("capture/renamefiles"), true);
    make(36);
    auto *pattern = field<QLineEdit>("pattern");
    QCOMPARE(pattern->text(), stored);

    // Typing the default pattern is a special case: it takes effect in the examples, while the
    // stored pattern stays in the settings.
    typeAndEnter(pattern, m_fixture->project->buildCapturePattern());
    QCOMPARE(QSettings().value(QStringLiteral("capture/renamepattern")).toString(), stored);
    waitForExamples();
    // The name follows the typed default, padded to three digits. The stored pattern would have
    // given take_35.jpg.
    QVERIFY(field<QLabel>("examples")->text().contains(QStringLiteral("<b>image_035.jpg</b>")));

    // Any text other than the default does replace the stored pattern, as this one shows.
    typeAndEnter(pattern, QStringLiteral("'other_'+column+'.jpg'"));
    QCOMPARE(QSettings().value(QStringLiteral("capture/renamepattern")).toString(),
             QStringLiteral("'other_'+column+'.jpg'"));
    waitForExamples();
    QVERIFY(field<QLabel>("examples")->text().contains(QStringLiteral("<b>other_35.jpg</b>")));
}

// Each expected entry is a caption and a file name joined by a bar, which examples() splits again.
void TestCapturePropertiesWidget::examples_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("states");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("36 columns") << 36 << 1 << 1
                                << QStringList{ "Column 0, Row 0:|image_000.jpg", "Column 35, Row 0:|image_035.jpg" };
    // First and last image are the same here, so only one line may appear.
    QTest::newRow("one image") << 1 << 1 << 1 << QStringList{ "Column 0, Row 0:|image_000.jpg" };
    // The examples move to the last column, then the last row, then the last state, keeping what
    // was reached before. With 36 columns, 3 rows and 2 states the numbers end at 35, 2 and 1, and
    // the state is named only once it is above 0.
    QTest::newRow("36 x 3 x 2") << 36 << 3 << 2
                                << QStringList{ "Column 0, Row 0:|image_000_000_000.jpg",
                                                "Column 35, Row 0:|image_035_000_000.jpg",
                                                "Column 35, Row 2:|image_035_002_000.jpg",
                                                "Column 35, Row 2, State 1:|image_035_002_001.jpg" };
}

void TestCapturePropertiesWidget::examples()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, states);
    QFETCH(QStringList, expected);
    make(columns, rows, states);
    const QString text = field<QLabel>("examples")->text();
    // Counting the table rows catches an extra or repeated example, which the search for each
    // expected one would not notice.
    QCOMPARE(text.count(QStringLiteral("<tr>")), expected.size());
    for (const QString &row : expected) {
        const QStringList parts = row.split(QLatin1Char('|'));
        // The cells must follow each other directly, so a name standing next to the wrong caption
        // fails.
        const QString cells = QStringLiteral("<td>%1</td>\n<td><b>%2</b></td>").arg(parts.at(0), parts.at(1));
        QVERIFY2(text.contains(cells), qPrintable(text));
    }
    QVERIFY(text.contains(QStringLiteral("You can also use user data fields like title or author (all lowercase).")));
}

void TestCapturePropertiesWidget::examplesEscapeAndLink()
{
    make(4);
    // A title that is itself markup. It is set after the page was opened, so the examples made for
    // the pattern below have to pick up the current title.
    m_fixture->project->config->userdata->setTitle(QStringLiteral("<b>x</b>"));
    // Renaming is off on a fresh page and the pattern field disabled, so it is switched on before
    // typing.
    QTest::mouseClick(field<QCheckBox>("rename"), Qt::LeftButton, {},
                      QPoint(2, field<QCheckBox>("rename")->height() / 2));
    typeAndEnter(field<QLineEdit>("pattern"), QStringLiteral("title+'_'+column+'.jpg'"));
    waitForExamples();
    auto *examples = field<QLabel>("examples");
    // With 4 columns the last is 3. The title's own tags must appear as text inside the bold tags
    // that the page adds.
    QVERIFY2(examples->text().contains(QStringLiteral("<b>&lt;b&gt;x&lt;/b&gt;_3.jpg</b>")),
             qPrintable(examples->text()));

    DesktopRecorder recorder;
    // The signal is emitted directly in place of a click. Only the documentation address may be
    // opened, so these two must leave the list empty.
    emit examples->linkActivated(QStringLiteral("https://example.invalid/"));
    emit examples->linkActivated(QStringLiteral("file:///etc/passwd"));
    QVERIFY(recorder.opened.isEmpty());
    // The label's markup holds the address in escaped form, while the signal carries it plain.
    QVERIFY(examples->text().contains(sequencePatternDocumentation().toHtmlEscaped()));
    emit examples->linkActivated(sequencePatternDocumentation());
    QCOMPARE(recorder.opened, QList<QUrl>{ QUrl(sequencePatternDocumentation()) });
}

// A pattern that never ends runs into the script watchdog on the pool: the edit returns at once
// and the examples say why when the watchdog stopped it.
void TestCapturePropertiesWidget::loopingPatternLeavesTheGuiFree()
{
    make(4);
    QTest::mouseClick(field<QCheckBox>("rename"), Qt::LeftButton, {},
                      QPoint(2, field<QCheckBox>("rename")->height() / 2));
    // The first preview has to be finished, or the text kept below could still change and
    // isPreviewing() could be true because of the old pattern.
    waitForExamples();
    auto *examples = field<QLabel>("examples");
    const QString before = examples->text();
    auto *pattern = field<QLineEdit>("pattern");
    pattern->setFocus();
    // setText() only fills the field; the Return key below commits the pattern, so the measured
    // stretch holds the whole commit.
    pattern->setText(QStringLiteral("while(1){}"));
    // Processor time of this thread alone is measured, so a busy machine or the script running on
    // the pool does not count against the limit.
    const qint64 start = threadCpuMilliseconds();
    QTest::keyClick(pattern, Qt::Key_Return);
    const qint64 spent = threadCpuMilliseconds() - start;
    QVERIFY2(spent < 100, qPrintable(QStringLiteral("%1 ms of the GUI thread").arg(spent)));
    // Until the watchdog has stopped the script the page reports a running preview and keeps the
    // previous examples.
    QVERIFY(m_panel->isPreviewing());
    QCOMPARE(examples->text(), before);
    waitForExamples();
    // The message takes the place of a file name in the table.
    QVERIFY2(examples->text().contains(QStringLiteral("<td><b>Error: the pattern ran longer")),
             qPrintable(examples->text()));
}

// Creates the application object that widgets need. The class is declared in this source file, so
// its moc output is included after it.
QTEST_MAIN(TestCapturePropertiesWidget)
#include "tst_capturepropertieswidget.moc"
