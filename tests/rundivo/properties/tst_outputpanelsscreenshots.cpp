// Pictures of the output, viewing parameters and transformation panels with every group open, in
// the dark and the light colour set, checked by their pixels and the texts they show. With
// ZV_SCREENSHOT_DIR set they are also written there.
#include "outputtesting.h"

#include "project/config/rdvconfigobjectimageprocessing.h"
#include "project/config/rdvconfigobjecttransform.h"
#include "properties/transformationpropertieswidget.h"
#include "properties/viewingparameterspropertieswidget.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvcolorbutton.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// Each data row is one panel under one palette. The palette and theme setting go in first, then
// the panel is built, opened, resized and grabbed into an image. The later checks read pixels from
// that image and texts from the live widgets.
class TestOutputPanelsScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void panels_data();
    void panels();

private:
    QScopedPointer<ProjectTestScope> m_scope;
    // The palette from before the first row. The application palette outlives a row, so a light
    // row needs this copy to undo the dark row before it.
    QPalette m_light;
};

void TestOutputPanelsScreenshots::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
    m_light = QApplication::palette();
}

void TestOutputPanelsScreenshots::panels_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("dark");
    // Three panels times two colour sets give six rows, with dark first: "output dark", "output
    // light", "viewing dark" and so on.
    for (const char *panel : { "output", "viewing", "transformation" })
        for (bool dark : { true, false })
            QTest::addRow("%s %s", panel, dark ? "dark" : "light") << QString::fromLatin1(panel) << dark;
}

void TestOutputPanelsScreenshots::panels()
{
    QFETCH(QString, panel);
    QFETCH(bool, dark);
    // Written before the fixture exists, as is the palette, so code that reads either while the
    // panels are built finds this row's value.
    QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    QPalette palette = m_light;
    if (dark) {
        // The two arguments are the button and window colours. The window grey 0x2a is 42 of 255,
        // well under the limit of 100 in the lightness check.
        palette = QPalette(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
    }
    QApplication::setPalette(palette);

    OutputFixture fixture;
    PropertiesFixture &props = fixture.properties;
    props.project->config->imageProcessing->transform->setEnable(true);
    QWidget *widget = nullptr;
    if (panel == QLatin1String("output")) {
        fixture.item()->setBackgroundColor(QColor(255, 0, 0));
        widget = fixture.show();
    } else {
        fixture.dock->setActivePanel(panel == QLatin1String("viewing") ? PanelViewingParameters : PanelTransformation,
                                     true);
        fixture.dock->resize(500, 900);
        fixture.dock->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.dock.data()));
        widget = fixture.dock->panel(panel == QLatin1String("viewing") ? PanelViewingParameters : PanelTransformation);
    }
    QVERIFY(widget);
    if (auto *groups = qobject_cast<ZvPropsPanel *>(widget)) {
        // Solo mode goes off before the loop so that the groups opened one after another can stay
        // open together.
        groups->setSoloMode(false);
        for (ZvCollapseHeader *header : groups->headers())
            groups->openPropertiesHeader(header);
    }
    // The last branch reads the background of a checked button, so this one is clicked before the
    // picture is taken.
    if (panel == QLatin1String("transformation"))
        QTest::mouseClick(widget->findChild<QPushButton *>(QStringLiteral("majorMode")), Qt::LeftButton);
    widget->resize(460, panel == QLatin1String("output") ? 1700 : 700);
    // Lets the pending resize and layout events run, so the grab shows the panel at its new size.
    QApplication::processEvents();
    const QImage shot = widget->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR"))
        shot.save(
            QDir(qEnvironmentVariable("ZV_SCREENSHOT_DIR"))
                .filePath(
                    QStringLiteral("%1-%2.png").arg(panel, dark ? QStringLiteral("dark") : QStringLiteral("light"))));

    // The colour set: the panel's background.
    const int lightness = shot.pixelColor(shot.width() - 3, shot.height() - 3).lightness();
    // The pixel lies three in from the right and bottom edges, where the plain background is
    // expected. Between 100 and 150 neither colour set passes.
    QVERIFY2(dark ? lightness < 100 : lightness > 150, qPrintable(QString::number(lightness)));

    if (panel == QLatin1String("output")) {
        // The image background swatch shows the stored red.
        auto *swatch = widget->findChild<ZvColorButton *>(QStringLiteral("imageBackgroundColor"));
        QVERIFY(swatch->isVisible());
        // mapTo() gives the point in the panel's coordinates. They equal the picture's pixels at a
        // device pixel ratio of 1.
        const QPoint centre = swatch->mapTo(widget, swatch->rect().center());
        QCOMPARE(shot.pixelColor(centre).rgb(), QColor(255, 0, 0).rgb());
        // text() includes the suffix, so the quality reads "80" but the window width below reads
        // "640px".
        QCOMPARE(widget->findChild<QSpinBox *>(QStringLiteral("imageQuality"))->text(), QStringLiteral("80"));
        QCOMPARE(widget->findChild<QSpinBox *>(QStringLiteral("htmlWindowWidth"))->text(), QStringLiteral("640px"));
    } else if (panel == QLatin1String("viewing")) {
        QCOMPARE(widget->findChild<QSpinBox *>(QStringLiteral("startColumn"))->text(), QStringLiteral("1"));
        QVERIFY(widget->findChild<QSpinBox *>(QStringLiteral("startColumn"))->isVisible());
    } else {
        // The checked mode button shows its green-grey background.
        auto *button = widget->findChild<QPushButton *>(QStringLiteral("majorMode"));
        QVERIFY(button->isChecked());
        // Three pixels in from the left edge at half height, to meet the background and not the
        // caption.
        const QPoint inside = button->mapTo(widget, QPoint(3, button->height() / 2));
        QCOMPARE(shot.pixelColor(inside).rgb(), QColor(0x3B, 0x45, 0x33).rgb());
        QCOMPARE(widget->findChild<QSpinBox *>(QStringLiteral("majorX"))->text(), QStringLiteral("1"));
    }
}

QTEST_MAIN(TestOutputPanelsScreenshots)
#include "tst_outputpanelsscreenshots.moc"
