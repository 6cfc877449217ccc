// The levels panel: black and white stay 10 apart, gamma compared in hundredths, slider moves
// inside one timer tick are one step, the reset slider, reset keeps Enable, the eyedropper.
#include "support/propertiestesting.h"

#include "project/config/rdvconfigobjectlevels.h"
#include "properties/histogramwidget.h"
#include "properties/levelspropertieswidget.h"
#include "properties/resetslider.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

// Works the levels panel through its own widgets and checks edits by undo step text, step code and
// the project text after undo. Before each data row init() builds a new project, stores a neutral
// colour in it, builds the panel and lets the slider timer pass once. A row thus starts with an
// empty undo stack and with m_before holding the unedited project. Slider moves reach the project
// with the timer, so tests that use them have to wait.
class TestLevelsPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void blackAgainstWhite_data();
    void blackAgainstWhite();
    void gammaHundredths();
    void slidersInOneTick_data();
    void slidersInOneTick();
    void resetSlider_data();
    void resetSlider();
    void resetKeepsEnable();
    void eyedropper();
    void disabledFields();

private:
    // Finds a control by its objectName and gives null for an unknown name or type, so these tests
    // rely on the names set in the panel.
    template <typename T> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }
    RdvConfigObjectLevels *stored() const { return m_fixture->project->config->imageProcessing->levels; }
    // Writes the three channels straight into the config, past the undo stack, so init() can still
    // expect 0 steps.
    void neutral(float temperature, float tint)
    {
        const ZvColor colour = ZvColor::tempTint(temperature, tint);
        stored()->setNeutralColorRed(colour.red);
        stored()->setNeutralColorGreen(colour.green);
        stored()->setNeutralColorBlue(colour.blue);
    }

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<LevelsPropertiesWidget> m_panel;
    QString m_before;
};

void TestLevelsPropertiesWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestLevelsPropertiesWidget::init()
{
    m_fixture.reset(new PropertiesFixture);
    // Has to come before the panel is built, so that the sliders start at 0 and twelve key presses
    // end at exactly 12.
    neutral(0, 0);
    m_panel.reset(new LevelsPropertiesWidget(m_fixture->controller, nullptr));
    m_panel->resize(320, 400);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    QTest::qWait(250); // the sliders' own first fill passes a tick with nothing to apply
    QCOMPARE(m_fixture->stack()->count(), 0);
    m_before = m_fixture->text();
}

void TestLevelsPropertiesWidget::cleanup()
{
    // The panel was given the fixture's controller, so it goes first.
    m_panel.reset();
    m_fixture.reset();
}

void TestLevelsPropertiesWidget::blackAgainstWhite_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("steps");
    // 255 - 250 = 5 is under the gap of 10 and gives no step; 255 - 245 = 10 is just enough and is
    // stored.
    QTest::newRow("250 against 255") << "250" << 0;
    QTest::newRow("245") << "245" << 1;
}

void TestLevelsPropertiesWidget::blackAgainstWhite()
{
    QFETCH(QString, typed);
    QFETCH(int, steps);
    typeAndEnter(field<QLineEdit>("blackPoint"), typed);
    QCOMPARE(m_fixture->stack()->count(), steps);
    if (steps) {
        QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Levels Black Point") });
        QCOMPARE(m_fixture->code(0), int(LevelsBlackPoint));
        QCOMPARE(stored()->blackPoint(), 245);
        QVERIFY(m_fixture->undoAllGivesBack(m_before));
    } else {
        // A refused value must not stay in the field: it reads 5, and the project text has not
        // changed.
        QCOMPARE(field<QLineEdit>("blackPoint")->text(), QStringLiteral("5"));
        QCOMPARE(m_fixture->text(), m_before);
    }
}

void TestLevelsPropertiesWidget::gammaHundredths()
{
    // 1.004 and the shown 1.00 both come to 100 hundredths, so applying the panel as it stands
    // must not make a step. 1.01 is 101 hundredths and does.
    stored()->setGamma(1.004f);
    m_panel->updateValues();
    QCOMPARE(field<QLineEdit>("gamma")->text(), QStringLiteral("1.00"));
    // Taken here because m_before still holds the gamma from before setGamma().
    const QString before = m_fixture->text();
    m_panel->slotPropertyEdited();
    QCOMPARE(m_fixture->stack()->count(), 0);
    typeAndEnter(field<QLineEdit>("gamma"), QStringLiteral("1.01"));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Levels Gamma") });
    QCOMPARE(m_fixture->code(0), int(LevelsGamma));
    QVERIFY(m_fixture->undoAllGivesBack(before));
}

void TestLevelsPropertiesWidget::slidersInOneTick_data()
{
    QTest::addColumn<bool>("withTint");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("temperature") << false << "Modify Temperature" << int(LevelsTemperature);
    QTest::newRow("temperature and tint") << true << "Pick Neutral Color" << int(LevelsNeutralColor);
}

// The key presses follow each other without a pause, so the timer sees their sum: twelve presses
// from 0 give 12 in one step. When both sliders moved, the step is a neutral colour, not a
// temperature.
void TestLevelsPropertiesWidget::slidersInOneTick()
{
    QFETCH(bool, withTint);
    QFETCH(QString, text);
    QFETCH(int, code);
    auto *temperature = field<ResetSlider>("temperatureSlider");
    temperature->setFocus();
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(temperature, Qt::Key_Right);
    if (withTint) {
        auto *tint = field<ResetSlider>("tintSlider");
        tint->setFocus();
        QTest::keyClick(tint, Qt::Key_Left);
    }
    QTRY_COMPARE(m_fixture->stack()->count(), 1);
    // A second step could still come with a later tick, so the steps are compared after another
    // wait.
    QTest::qWait(250);
    QCOMPARE(m_fixture->steps(), QStringList{ text });
    QCOMPARE(m_fixture->code(0), code);
    QCOMPARE(field<QSpinBox>("temperature")->value(), 12);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestLevelsPropertiesWidget::resetSlider_data()
{
    QTest::addColumn<int>("dx"); // from the handle's left edge
    QTest::addColumn<bool>("lowerHalf");
    QTest::addColumn<int>("value");
    QTest::newRow("handle, lower half") << 8 << true << 0;
    QTest::newRow("handle, upper half") << 8 << false << 40;
    QTest::newRow("beside the handle") << 30 << true << 40;
}

void TestLevelsPropertiesWidget::resetSlider()
{
    QFETCH(int, dx);
    QFETCH(bool, lowerHalf);
    QFETCH(int, value);
    ResetSlider slider(Qt::Horizontal);
    slider.setRange(-100, 100);
    slider.resize(216, 30);
    slider.setValue(40);
    // The 16 pixel handle travels 216 - 16 = 200 pixels over a range of 200, one pixel per unit,
    // so value 40 puts its left edge at 40 + 100 = 140. dx 8 hits 148, the middle of the handle;
    // dx 30 hits 170, past its right edge at 156.
    const int left = int(float(216 - 16) / 200.0f * float(40 + 100));
    const QPoint at(left + dx, lowerHalf ? 22 : 8);
    QTest::mouseDClick(&slider, Qt::LeftButton, {}, at);
    QCOMPARE(slider.value(), value);
}

void TestLevelsPropertiesWidget::resetKeepsEnable()
{
    typeAndEnter(field<QLineEdit>("gamma"), QStringLiteral("1.50"));
    typeAndEnter(field<QLineEdit>("whitePoint"), QStringLiteral("240"));
    // Counted after the two edits, so it is also the zero-based index of the reset step in code()
    // below.
    const int before = m_fixture->stack()->count();
    QTest::mouseClick(field<QPushButton>("reset"), Qt::LeftButton);
    QCOMPARE(m_fixture->stack()->count(), before + 1);
    QCOMPARE(m_fixture->steps().last(), QStringLiteral("Reset Levels"));
    QCOMPARE(m_fixture->code(before), int(LevelsReset));
    QCOMPARE(stored()->blackPoint(), 0);
    QCOMPARE(stored()->gamma(), 1.0f);
    QCOMPARE(stored()->whitePoint(), 255);
    QVERIFY(stored()->enable());
    QTest::qWait(250);
    QCOMPARE(m_fixture->stack()->count(), before + 1); // the next tick finds nothing to apply
}

void TestLevelsPropertiesWidget::eyedropper()
{
    QSignalSpy modes(m_panel.data(), &LevelsPropertiesWidget::signalEyedropperMode);
    QTest::mouseClick(field<QPushButton>("eyedropper"), Qt::LeftButton);
    QCOMPARE(modes.count(), 1);
    // Pure green has no temperature and no tint: the sliders already show that.
    m_panel->setSampledColor(QColor(0, 255, 0), QColor(200, 10, 10));
    QCOMPARE(m_fixture->stack()->count(), 0);
    // The first (unprocessed) colour counts, the displayed one not.
    m_panel->setSampledColor(QColor(200, 160, 120), QColor(0, 255, 0));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Pick Neutral Color") });
    QCOMPARE(m_fixture->code(0), int(LevelsNeutralColor));
    float temperature = 0;
    float tint = 0;
    ZvColor(200 / 255.0f, 160 / 255.0f, 120 / 255.0f, 1).toTempTint(temperature, tint);
    QCOMPARE(field<QSpinBox>("temperature")->value(), LevelsPropertiesWidget::sliderPosition(temperature));
    m_panel->hide();
    // One more signal since the click, carrying false: a hidden panel must not leave picking
    // switched on.
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.last().at(0).toBool(), false);
}

void TestLevelsPropertiesWidget::disabledFields()
{
    auto *enable = field<QCheckBox>("enable");
    // Clicks 5 pixels from the left, on the box itself; the default is the widget's centre, which
    // can miss when a check box is wider than its label.
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(5, enable->height() / 2));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Disable Levels") });
    QCOMPARE(m_fixture->code(0), int(LevelsEnable));
    for (const char *name : { "reset", "histogram", "blackPoint", "gamma", "whitePoint", "temperatureSlider",
                              "tintSlider", "temperature", "tint", "eyedropper" })
        QVERIFY2(!m_panel->findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
}

QTEST_MAIN(TestLevelsPropertiesWidget)
#include "tst_levelspropertieswidget.moc"
