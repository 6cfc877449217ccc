// The sharpen panel: every committed value is one named step with its code, typed values
// merge, a slider drag applies on release, reset and the disabled fields.
#include "support/propertiestesting.h"

#include "project/config/rdvconfigobjectsharpen.h"
#include "properties/sharpenpropertieswidget.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>

// Drives the sharpen panel with mouse and keyboard, then compares three things: the undo steps,
// the values stored in the project config and what the fields show. Each test gets a new fixture
// and panel from init(), which also records the project text. Several tests undo their edits at
// the end and expect that text again. The sliders hold whole tenths of the values in the spin
// boxes, so an amount of 75 is slider position 750.
class TestSharpenPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void enable();
    void typedAmountMerges();
    void radiusDragAppliesOnRelease();
    void threshold();
    void reset();
    void disabledFields();

private:
    // Finds a panel child by object name and type; the result is null when either does not match,
    // and the callers use it unchecked.
    template <typename T> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }
    // Reads the project config rather than the panel, so a test can tell an applied value from one
    // that is merely displayed.
    RdvConfigObjectSharpen *stored() const { return m_fixture->project->config->imageProcessing->sharpen; }

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<SharpenPropertiesWidget> m_panel;
    QString m_before;
};

void TestSharpenPropertiesWidget::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestSharpenPropertiesWidget::init()
{
    m_fixture.reset(new PropertiesFixture);
    m_panel.reset(new SharpenPropertiesWidget(m_fixture->controller, nullptr));
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    // Taken after the panel is built and shown, so that undoing is measured against the state the
    // user starts from.
    m_before = m_fixture->text();
}

void TestSharpenPropertiesWidget::cleanup()
{
    // The panel goes first because it was given the fixture's controller.
    m_panel.reset();
    m_fixture.reset();
}

void TestSharpenPropertiesWidget::enable()
{
    auto *box = field<QCheckBox>("enable");
    QVERIFY(box->isChecked()); // the fixture's sharpening is on
    // Clicks near the left edge, on the box itself; the default click position is the widget's
    // centre, which can lie beyond the label.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Disable Sharpen") });
    QCOMPARE(m_fixture->code(0), int(SharpenEnable));
    QVERIFY(!field<QSlider>("amountSlider")->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    // Two opposite clicks stay two steps and do not merge. The extra parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(m_fixture->steps(), (QStringList{ QStringLiteral("Disable Sharpen"), QStringLiteral("Enable Sharpen") }));
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestSharpenPropertiesWidget::typedAmountMerges()
{
    typeAndEnter(field<QDoubleSpinBox>("amount"), QStringLiteral("75"));
    QCOMPARE(field<QSlider>("amountSlider")->value(), 750);
    QCOMPARE(stored()->amount(), 75.0);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Sharpen Amount") });
    QCOMPARE(m_fixture->code(0), int(SharpenAmount));
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
    // 50 is the fixture's amount, so the undo has to reach the spin box as well as the config.
    QCOMPARE(field<QDoubleSpinBox>("amount")->value(), 50.0);
}

void TestSharpenPropertiesWidget::radiusDragAppliesOnRelease()
{
    auto *slider = field<QSlider>("radiusSlider");
    QStyleOptionSlider option;
    // The option repeats the slider's range and position so that the style computes the handle and
    // groove where they are really drawn.
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    // The distance the handle can travel: its left edge stops one handle width before the groove's
    // end.
    const int span = groove.width() - handle.width();
    const QPoint start = handle.center();
    // The handle's centre for value 17 of 0 to 50. With a span of 100 pixels that is 34 pixels of
    // travel plus half a handle width. The range must match the slider's own, or the drag ends on
    // another value.
    const QPoint target(groove.x() + handle.width() / 2 + QStyle::sliderPositionFromValue(0, 50, 17, span), start.y());

    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    for (int x = start.x(); x <= target.x(); x += 3) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, start.y()), slider->mapToGlobal(QPointF(x, start.y())),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    }
    // The loop advances by 3 pixels and can stop up to 2 short, so one last move lands exactly on
    // the target.
    QMouseEvent move(QEvent::MouseMove, QPointF(target), slider->mapToGlobal(QPointF(target)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    QCOMPARE(m_fixture->stack()->count(), 0); // nothing while the handle is held
    QTest::mouseRelease(slider, Qt::LeftButton, {}, target);

    QCOMPARE(slider->value(), 17);
    // Slider position 17 is a radius of 1.7, in the field and in the config.
    QCOMPARE(field<QDoubleSpinBox>("radius")->value(), 1.7);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Sharpen Radius") });
    QCOMPARE(m_fixture->code(0), int(SharpenRadius));
    QCOMPARE(stored()->radius(), 1.7);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestSharpenPropertiesWidget::threshold()
{
    QCOMPARE(stored()->threshold(), 0.0);
    // Calls the edit handler with nothing changed; a comparison that fails at zero would push a
    // step here.
    m_panel->slotPropertyEdited(); // 0 against 0
    QCOMPARE(m_fixture->stack()->count(), 0);
    typeAndEnter(field<QDoubleSpinBox>("threshold"), QStringLiteral("0.1"));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Sharpen Threshold") });
    QCOMPARE(m_fixture->code(0), int(SharpenThreshold));
    QCOMPARE(stored()->threshold(), 0.1);
}

void TestSharpenPropertiesWidget::reset()
{
    // The three values differ from the reset values 60, 1.2 and 0, so the reset has to change each
    // of them.
    typeAndEnter(field<QDoubleSpinBox>("amount"), QStringLiteral("120"));
    typeAndEnter(field<QDoubleSpinBox>("radius"), QStringLiteral("2.5"));
    typeAndEnter(field<QDoubleSpinBox>("threshold"), QStringLiteral("10"));
    const int before = m_fixture->stack()->count();
    const QString edited = m_fixture->text();
    QTest::mouseClick(field<QPushButton>("reset"), Qt::LeftButton);
    QCOMPARE(m_fixture->stack()->count(), before + 1);
    QCOMPARE(m_fixture->steps().last(), QStringLiteral("Reset Sharpen"));
    // Steps are indexed from 0, so the count taken before the click is the index of the reset
    // step.
    QCOMPARE(m_fixture->code(before), int(SharpenReset));
    QCOMPARE(stored()->amount(), 60.0);
    QCOMPARE(stored()->radius(), 1.2);
    QCOMPARE(stored()->threshold(), 0.0);
    QVERIFY(stored()->enable());
    QCOMPARE(field<QSlider>("amountSlider")->value(), 600);
    // One undo restores all three typed values together, not the state before they were typed.
    m_fixture->stack()->undo();
    QCOMPARE(m_fixture->text(), edited);
}

void TestSharpenPropertiesWidget::disabledFields()
{
    QTest::mouseClick(field<QCheckBox>("enable"), Qt::LeftButton, {}, QPoint(5, 5));
    for (const char *name : { "amountSlider", "radiusSlider", "thresholdSlider" })
        QVERIFY2(!field<QSlider>(name)->isEnabled(), name);
    for (const char *name : { "amount", "radius", "threshold" })
        QVERIFY2(!field<QDoubleSpinBox>(name)->isEnabled(), name);
    // Reset and the enable box still take input, so the user can switch sharpening on again.
    QVERIFY(field<QPushButton>("reset")->isEnabled());
    QVERIFY(field<QCheckBox>("enable")->isEnabled());
}

QTEST_MAIN(TestSharpenPropertiesWidget)
#include "tst_sharpenpropertieswidget.moc"
