// Pictures of each panel, enabled and disabled, in the dark and the light colour set, checked
// by their pixels and the texts they show. With ZV_SCREENSHOT_DIR set they are also written there.
#include "support/propertiestesting.h"

#include "project/config/rdvconfigobjectcrop.h"
#include "project/config/rdvconfigobjectlevels.h"
#include "project/config/rdvconfigobjectmasks.h"
#include "project/config/rdvconfigobjectsharpen.h"
#include "properties/croppropertieswidget.h"
#include "properties/histogramwidget.h"
#include "properties/levelspropertieswidget.h"
#include "properties/maskpropertieswidget.h"
#include "properties/projectpropertieswidget.h"
#include "properties/sharpenpropertieswidget.h"
#include "system/zvgeneralsettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

// Builds one properties panel per data row on a fresh project fixture, grabs it as an image, and
// checks a background pixel, some field texts and the enabled state. The saved theme setting and
// the application palette are both set before the panel is constructed. The processing flags in
// the project config are also in place by then, so each panel starts in the state its row
// describes. The project panel has its own checks and returns early, while the others share the
// check of the enable box. The levels panel must finish counting its histogram before the grab.
class TestPropertiesScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void panels_data();
    void panels();

private:
    QScopedPointer<ProjectTestScope> m_scope;
    // The palette found at start-up, kept because each row replaces the application-wide one and a
    // light row has to undo the dark row before it.
    QPalette m_light;
};

void TestPropertiesScreenshots::initTestCase()
{
    m_scope.reset(new ProjectTestScope);
    initObjectConfigMaps();
    m_light = QApplication::palette();
    QSettings settings;
    // Stored before any panel exists, so that the saved open states are there when a panel is
    // built.
    for (const char *group : { "Project Dimensions", "Input", "Translations" })
        settings.setValue(ZvPropsPanel::openStateKey(QLatin1String(group)), true);
}

void TestPropertiesScreenshots::panels_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("dark");
    // Gives 5 x 2 x 2 = 20 rows, with names such as "crop disabled dark".
    for (const char *panel : { "project", "crop", "levels", "sharpen", "masks" })
        for (bool enabled : { true, false })
            for (bool dark : { true, false })
                QTest::addRow("%s %s %s", panel, enabled ? "enabled" : "disabled", dark ? "dark" : "light")
                    << QString::fromLatin1(panel) << enabled << dark;
}

void TestPropertiesScreenshots::panels()
{
    QFETCH(QString, panel);
    QFETCH(bool, enabled);
    QFETCH(bool, dark);
    QSettings().setValue(QStringLiteral("general/darktheme"), dark);
    QPalette palette = m_light;
    if (dark) {
        // The first colour is for buttons, the second for the window background; 0x2a gives a
        // lightness of 42, which the limit of 100 below relies on.
        palette = QPalette(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::ButtonText, Qt::white);
    }
    QApplication::setPalette(palette);

    PropertiesFixture fixture;
    auto *processing = fixture.project->config->imageProcessing;
    processing->crop->setEnable(enabled);
    processing->levels->setEnable(enabled);
    processing->sharpen->setEnable(enabled);
    processing->masks->setEnable(enabled);
    fixture.project->currentImage =
        QSharedPointer<ZvImage>::create(QImage(QStringLiteral(":/images/Toolbar_Object.png")));

    // Declared after the fixture and so destroyed before it: the panel goes while the controller
    // it was given still exists.
    QScopedPointer<QWidget> widget;
    if (panel == QLatin1String("project")) {
        auto *made = new ProjectPropertiesWidget(fixture.controller, nullptr);
        made->updateValues();
        // Disabled as a widget, since no processing flag is set for this panel; its child fields,
        // such as columns, become disabled with it.
        made->setEnabled(enabled);
        widget.reset(made);
    } else if (panel == QLatin1String("crop")) {
        widget.reset(new CropPropertiesWidget(fixture.controller, nullptr));
    } else if (panel == QLatin1String("levels")) {
        auto *made = new LevelsPropertiesWidget(fixture.controller, nullptr);
        made->histogram()->setImage();
        // The grab must not run during counting, because the frame colour and hasHistogram() are
        // checked afterwards.
        QTRY_VERIFY(!made->histogram()->isCounting());
        widget.reset(made);
    } else if (panel == QLatin1String("sharpen")) {
        widget.reset(new SharpenPropertiesWidget(fixture.controller, nullptr));
    } else {
        auto *made = new MaskPropertiesWidget(fixture.controller, nullptr);
        made->updateValues();
        widget.reset(made);
    }
    widget->resize(340, panel == QLatin1String("project") ? 720 : 420);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.data()));
    const QImage shot = widget->grab().toImage();
    // The row "crop disabled dark" is written as crop-disabled-dark.png in that directory.
    if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOT_DIR"))
        shot.save(QDir(qEnvironmentVariable("ZV_SCREENSHOT_DIR"))
                      .filePath(QStringLiteral("%1-%2-%3.png")
                                    .arg(panel, enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                                         dark ? QStringLiteral("dark") : QStringLiteral("light"))));

    // The colour set: the panel's background.
    const int lightness = shot.pixelColor(shot.width() - 3, shot.height() - 3).lightness();
    // Values from 100 to 150 fail in both colour sets, so a half-applied theme does not pass.
    QVERIFY2(dark ? lightness < 100 : lightness > 150, qPrintable(QString::number(lightness)));

    if (panel == QLatin1String("project")) {
        QCOMPARE(widget->findChild<QSpinBox *>(QStringLiteral("columns"))->text(), QStringLiteral("8"));
        QVERIFY(widget->findChild<QLabel *>(QStringLiteral("sizeHint"))
                    ->text()
                    .startsWith(QStringLiteral("The project contains 6 images.")));
        QCOMPARE(widget->findChild<QSpinBox *>(QStringLiteral("columns"))->isEnabled(), enabled);
        return;
    }
    auto *enable = widget->findChild<QCheckBox *>(QStringLiteral("enable"));
    QCOMPARE(enable->text(), QStringLiteral("Enable"));
    QCOMPARE(enable->isChecked(), enabled);
    if (panel == QLatin1String("crop")) {
        QCOMPARE(widget->findChild<QSpinBox *>(QStringLiteral("width"))->text(), QStringLiteral("1000"));
        QCOMPARE(widget->findChild<QSpinBox *>(QStringLiteral("width"))->isEnabled(), enabled);
    }
    if (panel == QLatin1String("levels")) {
        // The histogram's frame: colour A of the state and colour set.
        auto *histogram = static_cast<LevelsPropertiesWidget *>(widget.data())->histogram();
        // The point is in the histogram's coordinates and is mapped to the panel's, because the
        // picture covers the whole panel.
        const QPoint frame = histogram->mapTo(widget.data(), QPoint(9, 60));
        // Enabled gives dark grey in both colour sets; only the disabled frame differs between
        // dark and light.
        const QColor expected =
            enabled ? QColor(Qt::darkGray) : (dark ? QColor(0x55, 0x55, 0x55) : QColor(Qt::lightGray));
        QCOMPARE(shot.pixel(frame), expected.rgb());
        QVERIFY(histogram->hasHistogram());
    }
}

QTEST_MAIN(TestPropertiesScreenshots)
#include "tst_propertiesscreenshots.moc"
