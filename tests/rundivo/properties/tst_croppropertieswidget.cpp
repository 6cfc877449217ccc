// The crop panel: arrow steps merge into one step, the orientation code, the reset from the
// shown image (or the first image's size), the eyedropper's displayed colour and the colour
// dialog without alpha.
#include "support/propertiestesting.h"

#include "core/zvimage.h"
#include "project/config/rdvconfigobjectcrop.h"
#include "properties/croppropertieswidget.h"
#include "widgets/zvcolorbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

// Each test works on a new project with the panel shown over it. An edit is checked from several
// sides: the text and code of its undo step, the value in the project's crop object, and often
// that undoing gives back the starting text.
class TestCropPropertiesWidget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void arrowsMerge();
    void orientation();
    void resetFromShownImage();
    void resetWithoutShownImage_data();
    void resetWithoutShownImage();
    void eyedropper();
    void colourDialogWithoutAlpha();
    void enableSwitchesFields();
    void enableStartsFromWholePicture_data();
    void enableStartsFromWholePicture();

private:
    template <typename T> T *field(const char *name) { return m_panel->findChild<T *>(QLatin1String(name)); }
    // Looked up through the fixture on each call, so it always belongs to the current test's
    // project.
    RdvConfigObjectCrop *stored() const { return m_fixture->project->config->imageProcessing->crop; }

    QScopedPointer<ProjectTestScope> m_scope;
    QScopedPointer<PropertiesFixture> m_fixture;
    QScopedPointer<CropPropertiesWidget> m_panel;
    // The project's text once the panel is shown, which undoing everything must restore.
    QString m_before;
};

void TestCropPropertiesWidget::initTestCase()
{
    // The scope is made once and outlives every fixture; unlike the panel and the fixture, it is
    // not reset in cleanup().
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
}

void TestCropPropertiesWidget::init()
{
    m_fixture.reset(new PropertiesFixture);
    // Written straight to the crop object, which adds no undo step. It comes before the panel is
    // built, so the spin box starts at 0 and m_before already contains the value.
    stored()->setXpos(0);
    m_panel.reset(new CropPropertiesWidget(m_fixture->controller, nullptr));
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.data()));
    // Read after the panel is shown, so the starting text is the one the user would begin editing
    // from.
    m_before = m_fixture->text();
}

void TestCropPropertiesWidget::cleanup()
{
    // The panel was built on the fixture's controller and therefore goes first.
    m_panel.reset();
    m_fixture.reset();
}

void TestCropPropertiesWidget::arrowsMerge()
{
    auto *x = field<QSpinBox>("x");
    QCOMPARE(x->value(), 0);
    x->setFocus();
    // Five presses of one each take the value from 0 to 5 and must leave a single undo step, not
    // five.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(x, Qt::Key_Up);
    QCOMPARE(stored()->xpos(), 5);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Crop X Position") });
    QCOMPARE(m_fixture->code(0), int(CropX));
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
    // The spin box has to follow the undo, not only the project.
    QCOMPARE(x->value(), 0);
}

void TestCropPropertiesWidget::orientation()
{
    auto *box = field<QComboBox>("orientation");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), QStringLiteral("90"));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Image Orientation") });
    QCOMPARE(m_fixture->code(0), int(CropOrientation));
    // The stored value is the angle shown in the list, not the index of the entry.
    QCOMPARE(stored()->orientation(), 90);
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestCropPropertiesWidget::resetFromShownImage()
{
    // Only the size of this picture matters; its pixels are never filled in.
    m_fixture->project->currentImage = QSharedPointer<ZvImage>::create(QImage(4000, 3000, QImage::Format_RGB32));
    QTest::mouseClick(field<QPushButton>("reset"), Qt::LeftButton);
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Reset Crop") });
    QCOMPARE(m_fixture->code(0), int(CropReset));
    // Position and size change together in one step, so a single undo takes back all four values.
    QCOMPARE(QRect(stored()->xpos(), stored()->ypos(), stored()->width(), stored()->height()), QRect(0, 0, 4000, 3000));
    QVERIFY(stored()->enable());
    QVERIFY(m_fixture->undoAllGivesBack(m_before));
}

void TestCropPropertiesWidget::resetWithoutShownImage_data()
{
    QTest::addColumn<QSize>("firstSize");
    QTest::addColumn<int>("steps");
    QTest::newRow("known") << QSize(640, 480) << 1;
    // A size of -1 by -1 stands for an image whose size is not known. The reset then has nothing
    // to work from and must do nothing, without even an empty undo step.
    QTest::newRow("unknown") << QSize(-1, -1) << 0;
}

void TestCropPropertiesWidget::resetWithoutShownImage()
{
    QFETCH(QSize, firstSize);
    QFETCH(int, steps);
    // No shown image is set in this test, so the size has to come from the project's first image.
    m_fixture->project->image(0)->imageSize = firstSize;
    QTest::mouseClick(field<QPushButton>("reset"), Qt::LeftButton);
    QCOMPARE(m_fixture->stack()->count(), steps);
    if (steps)
        QCOMPARE(QSize(stored()->width(), stored()->height()), firstSize);
    else
        QCOMPARE(m_fixture->text(), m_before);
}

void TestCropPropertiesWidget::eyedropper()
{
    // The spy is connected before the first click, so it records every change of the mode.
    QSignalSpy modes(m_panel.data(), &CropPropertiesWidget::signalEyedropperMode);
    auto *button = field<QPushButton>("eyedropper");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(modes.count(), 1);
    QCOMPARE(modes.at(0).at(0).toBool(), true);
    const QColor shown = field<ZvColorButton>("color")->color();
    // The second colour equals the one already set, so no step is made, although the first colour
    // differs.
    m_panel->setSampledColor(Qt::green, shown);
    QCOMPARE(m_fixture->stack()->count(), 0);
    m_panel->setSampledColor(Qt::green, QColor(10, 20, 30));
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Modify Crop Background Color") });
    QCOMPARE(m_fixture->code(0), int(CropBackgroundColor));
    QCOMPARE(stored()->bgColor(), QColor(10, 20, 30)); // the displayed colour, not the first
    // Taking a colour does not end the mode; several can be taken in a row.
    QVERIFY(button->isChecked());
    // Hiding the panel does end the mode: it reports false and releases the button, so no view is
    // left waiting for a colour.
    m_panel->hide();
    QCOMPARE(modes.count(), 2);
    QCOMPARE(modes.at(1).at(0).toBool(), false);
    QVERIFY(!button->isChecked());
    // With the mode already off, showing and hiding again must not send a second false.
    m_panel->show();
    m_panel->hide();
    QCOMPARE(modes.count(), 2);
}

void TestCropPropertiesWidget::colourDialogWithoutAlpha() { QVERIFY(!field<ZvColorButton>("color")->useAlpha()); }

void TestCropPropertiesWidget::enableSwitchesFields()
{
    auto *enable = field<QCheckBox>("enable");
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(5, enable->height() / 2));
    // A new project has the crop switched on, so the first click disables it.
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Disable Crop") });
    // The enable box is left out because it must stay usable to switch the crop on again. The
    // search is for QWidget since the names belong to different widget types.
    for (const char *name :
         { "x", "y", "width", "height", "orientation", "color", "transparent", "eyedropper", "reset" })
        QVERIFY2(!m_panel->findChild<QWidget *>(QLatin1String(name))->isEnabled(), name);
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(5, enable->height() / 2));
    QCOMPARE(m_fixture->steps().last(), QStringLiteral("Enable Crop"));
    QVERIFY(field<QSpinBox>("x")->isEnabled());
}

void TestCropPropertiesWidget::enableStartsFromWholePicture_data()
{
    QTest::addColumn<QSize>("stored");  // the crop's size before it is switched on
    QTest::addColumn<QSize>("picture"); // the first image's known size
    QTest::addColumn<QRect>("expected");
    QTest::newRow("never sized: the whole picture") << QSize(0, 0) << QSize(640, 480) << QRect(0, 0, 640, 480);
    // One empty side is enough to count as never sized: 300 by 0 is replaced by the whole picture,
    // and the x position goes from 10 back to 0.
    QTest::newRow("no height: the whole picture") << QSize(300, 0) << QSize(640, 480) << QRect(0, 0, 640, 480);
    // A crop with both sides set keeps its size and its position, so x stays 10.
    QTest::newRow("sized before: kept") << QSize(300, 200) << QSize(640, 480) << QRect(10, 0, 300, 200);
    // Without a picture size the crop is still switched on, but keeps its empty 0 by 0 area at x
    // 10.
    QTest::newRow("picture unknown: as stored") << QSize(0, 0) << QSize(-1, -1) << QRect(10, 0, 0, 0);
}

// Switching the crop on never leaves a 0 x 0 crop that blanks every view.
void TestCropPropertiesWidget::enableStartsFromWholePicture()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, picture);
    QFETCH(QRect, expected);
    // The local value stored hides the method of the same name, so the method needs this-> here.
    this->stored()->setEnable(false);
    this->stored()->setXpos(10);
    this->stored()->setYpos(0);
    this->stored()->setWidth(stored.width());
    this->stored()->setHeight(stored.height());
    m_fixture->project->image(0)->imageSize = picture;
    // The values above were set behind the panel's back, so it has to read them again before the
    // click. Clearing the undo stack then leaves only the click's own step to be counted.
    m_panel->updateValues();
    m_fixture->controller->clearUndoStack();
    auto *enable = field<QCheckBox>("enable");
    QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(5, enable->height() / 2));
    // The new size is part of the enable step, so one undo takes back both.
    QCOMPARE(m_fixture->steps(), QStringList{ QStringLiteral("Enable Crop") });
    QVERIFY(this->stored()->enable());
    QCOMPARE(QRect(this->stored()->xpos(), this->stored()->ypos(), this->stored()->width(), this->stored()->height()),
             expected);
    // The panel must show the size it has just filled in, for example 640 in the first row.
    QCOMPARE(field<QSpinBox>("width")->value(), expected.width());
    // An empty crop that could not be sized says what to do about it.
    QCOMPARE(field<QLabel>("emptyNote")->isVisible(), expected.width() < 1);
}

QTEST_MAIN(TestCropPropertiesWidget)
#include "tst_croppropertieswidget.moc"
