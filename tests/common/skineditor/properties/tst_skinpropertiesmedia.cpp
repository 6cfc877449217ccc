/*
 * Drives the image, SVG, Lottie and code groups of the properties panel through their widgets and
 * checks what reaches the skin model, the undo stack and the saved skin. The usual path is to fill
 * a skin with elements linked to files in a temporary folder, build the panel on it, select
 * elements and then click, type or call a slot. Replies to file dialogs are queued before the
 * click that opens them. One table of gestures feeds a single data-driven test that holds each
 * field to one undo step and to its own keys in the saved skin; the other tests cover dialogs,
 * conversion, previews, refresh, links and menus. Fixtures are local to a test, so the model,
 * panel and stack start anew in each.
 */
#include "propertiestestutil.h"
#include "support/seamtesting.h"
#include "support/widgetstesting.h"

#include "skin/elements/skinelementbutton.h"
#include "skin/elements/skinelementcode.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementlottie.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/zvskinimage.h"
#include "skineditor/variables/imagelabel.h"
#include "system/zvsystemtesting.h"
#include "widgets/zvanchorwidget.h"
#include "widgets/zvcollapseheader.h"
#include "widgets/zvcolorbutton.h"
#include "widgets/zvinfoicon.h"
#include "widgets/zvtextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <functional>

namespace {

// Hands the path back so that a call can sit inside loadImage or choose. An existing file is
// replaced, which is how the refresh tests change a linked picture behind the skin's back.
QString writePng(const QString &path, QColor colour, QSize size = QSize(8, 6))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// The colour goes into the fill attribute as written, so a test can search the SVG bytes for a
// word such as "black". The QFile flushes and closes when it leaves scope, so the caller can read
// the file at once.
QString writeSvg(const QString &path, const QString &colour)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                              "<rect width=\"10\" height=\"10\" fill=\"%1\"/></svg>")
                   .arg(colour)
                   .toUtf8());
    return path;
}

// A one-second animation of one rectangle filling its 64 by 64 frame with the colour.
QByteArray lottieJson(const QString &colour)
{
    // The JSON wants channels from 0 to 1, not 0 to 255: "#00ff00" becomes 0,1,0. The same colour
    // gives the same bytes each time, so tests compare animationData with a fresh call.
    const QColor c(colour);
    return QStringLiteral(
               "{\"v\":\"5.5.2\",\"fr\":30,\"ip\":0,\"op\":30,\"w\":64,\"h\":64,\"layers\":[{\"ddd\":0,"
               "\"ind\":1,\"ty\":4,\"nm\":\"s\",\"sr\":1,\"ks\":{\"o\":{\"a\":0,\"k\":100},\"r\":{\"a\":0,\"k\":0},"
               "\"p\":{\"a\":0,\"k\":[32,32,0]},\"a\":{\"a\":0,\"k\":[0,0,0]},\"s\":{\"a\":0,\"k\":[100,100,100]}},"
               "\"ao\":0,\"shapes\":[{\"ty\":\"gr\",\"it\":[{\"ty\":\"rc\",\"d\":1,\"s\":{\"a\":0,\"k\":[64,64]},"
               "\"p\":{\"a\":0,\"k\":[0,0]},\"r\":{\"a\":0,\"k\":0}},{\"ty\":\"fl\",\"c\":{\"a\":0,"
               "\"k\":[%1,%2,%3,1]},\"o\":{\"a\":0,\"k\":100}},{\"ty\":\"tr\",\"p\":{\"a\":0,\"k\":[0,0]},"
               "\"a\":{\"a\":0,\"k\":[0,0]},\"s\":{\"a\":0,\"k\":[100,100]},\"r\":{\"a\":0,\"k\":0},"
               "\"o\":{\"a\":0,\"k\":100}}]}],\"ip\":0,\"op\":30,\"st\":0,\"bm\":0}]}")
        .arg(c.redF())
        .arg(c.greenF())
        .arg(c.blueF())
        .toUtf8();
}

// WriteOnly truncates, so writing to a linked path replaces the old content completely.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Looks the element up by id on each call instead of keeping a pointer, so that a test sees the
// element that holds the id now, also after a reload or a conversion to a button.
QSharedPointer<SkinElement> element(PanelFixture &f, const QString &id)
{
    return f.model->root->findElement(id, false);
}

// Works for "pic" and for "btn", since a button element is an image element too. The result is
// null when the id is gone or belongs to another type; refresh_responsive uses that to skip the
// element it took out of the skin.
SkinElementImage *image(PanelFixture &f, const QString &id)
{
    return dynamic_cast<SkinElementImage *>(element(f, id).data());
}

// The plain pointer does not keep the element alive; use it at once and do not hold it across a
// reload.
SkinElementSvg *svg(PanelFixture &f, const QString &id)
{
    return dynamic_cast<SkinElementSvg *>(element(f, id).data());
}

// Takes no id, because fillSkin adds a single Lottie element, "anim".
SkinElementLottie *lottie(PanelFixture &f) { return dynamic_cast<SkinElementLottie *>(element(f, "anim").data()); }

// "pic" an image, "btn" a button, "vec" an SVG and "anim" a Lottie element, each with its
// graphics linked to files in dir.
void fillSkin(PanelFixture &f, const QTemporaryDir &dir)
{
    auto pic = add<SkinElementImage>(f.model, f.model->root, "pic");
    image(f, "pic")->images[0]->loadImage(writePng(dir.filePath("pic.png"), Qt::red));
    // The link is set apart from the embedded picture. Tests that overwrite the file rely on the
    // two being separate: the element keeps its red picture until a refresh reads the file again.
    image(f, "pic")->images[0]->sourceFile = dir.filePath("pic.png");
    add<SkinElementButton>(f.model, f.model->root, "btn");
    // Index 0 is the normal state, 1 over and 2 pressed, the same order as the rows of buttons in
    // the panel.
    for (int i = 0; i < 3; ++i) {
        const QString name = dir.filePath(QStringLiteral("btn%1.png").arg(i));
        // The factors are 100, 140 and 180, so the three pictures differ. A factor of 100 leaves
        // the colour as it is, so the normal picture is exactly Qt::blue, which refresh checks
        // after its undo.
        image(f, "btn")->images[i]->loadImage(writePng(name, QColor(Qt::blue).lighter(100 + 40 * i)));
        image(f, "btn")->images[i]->sourceFile = name;
    }
    add<SkinElementSvg>(f.model, f.model->root, "vec");
    const char *colours[] = { "red", "green", "blue" };
    const QString svgNames[] = { "n.svg", "o.svg", "a.svg" };
    for (int i = 0; i < 3; ++i) {
        QFile file(writeSvg(dir.filePath(svgNames[i]), colours[i]));
        file.open(QIODevice::ReadOnly);
        // Reading the file back makes the embedded bytes equal to the linked file. Pass 0 fills
        // the normal state from n.svg, pass 1 the over state from o.svg and pass 2 the pressed
        // state from a.svg.
        const QByteArray bytes = file.readAll();
        (i == 0 ? svg(f, "vec")->normalSvg : i == 1 ? svg(f, "vec")->overSvg : svg(f, "vec")->activeSvg) = bytes;
        (i == 0   ? svg(f, "vec")->normalSourceFile
         : i == 1 ? svg(f, "vec")->overSourceFile
                  : svg(f, "vec")->activeSourceFile) = dir.filePath(svgNames[i]);
    }
    // The SVG members were assigned directly, so the preview is brought up to date once, after the
    // three states are in place.
    svg(f, "vec")->updatePreview();
    add<SkinElementLottie>(f.model, f.model->root, "anim");
    // The embedded animation and its file start out equal, both red, so green or blue data later
    // on shows that a file was read.
    lottie(f)->animationData = lottieJson("#ff0000");
    lottie(f)->animationSourceFile = writeFile(dir.filePath("anim.json"), lottieJson("#ff0000"));
    auto script = add<SkinElementCode>(f.model, f.model->root, "script");
    dynamic_cast<SkinElementCode *>(script.data())->code =
        "/*!\n\"zvproperties\": [{\"id\":\"n\",\"type\":\"spinbox\",\"label\":\"N\",\"default\":1}]\n*/";
    // Values, types and defaults share the key "n" and agree with the zvproperties block in the
    // code. The value starts at 1, so one press of the Up key must give 2.
    dynamic_cast<SkinElementCode *>(script.data())->codeProps = { { "n", 1 } };
    dynamic_cast<SkinElementCode *>(script.data())->codePropsTypes = { { "n", "spinbox" } };
    dynamic_cast<SkinElementCode *>(script.data())->codePropsDefaults = { { "n", 1 } };
}

SkinElementCode *script(PanelFixture &f) { return dynamic_cast<SkinElementCode *>(element(f, "script").data()); }

// Sends the model through a save and a load, so that a test starts from what loading yields and
// not from members set by hand. Fetch elements again afterwards. The temporary folder, and
// fixture.zvsk with it, is gone on return.
void reload(PanelFixture &f)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fixture.zvsk");
    QVERIFY(f.model->save(path, false));
    QVERIFY(f.model->load(path));
}

QRegularExpression keyPattern(const QStringList &keys)
{
    // The \b keeps "imageover" from matching inside "imageoversource". The pattern also takes the
    // indentation before the key and one line break after it, so a text that had the key and a
    // text that never had it come out alike. DotMatchesEverythingOption lets the content of a key
    // run over several lines.
    return QRegularExpression("[ \\t]*<(" + keys.join("|") + ")\\b[^>]*(/>|>.*?</\\1>)[ \\t]*\\n?",
                              QRegularExpression::DotMatchesEverythingOption);
}

// QString::remove edits in place, so the text comes in by value and the caller's copy keeps its
// keys.
QString withoutKeys(QString xml, const QStringList &keys) { return xml.remove(keyPattern(keys)); }

// What a gesture needs besides the panel: a folder for its files, deleted together with the Env,
// and the replies to the dialogs it opens.
struct Env
{
    QTemporaryDir dir;
    // Its answers list holds replies to dialogs still to come; its seen list holds the titles of
    // those that were shown, which changeDialog compares in order.
    Seam seam;
};

using Gesture = std::function<void(PanelFixture &, Env &)>;

// One gesture on one element with what it may change. To cover a new field, add a row in
// fieldRows; fields itself needs no change as long as the gesture makes a single undo step.
struct FieldRow
{
    // Becomes the tag of the data row, so it is the name to give on the command line to run this
    // row alone.
    const char *name;
    const char *id;
    // Runs after the element was selected and the stack was found empty. It must queue its own
    // dialog reply, and whatever it does must end up as one command.
    Gesture gesture;
    // Compared with the id() of the first command on the stack.
    int code;
    // Names of elements in skin.xml that are cut out of the text from before and after the
    // gesture. If a gesture changes a key that is not listed, the comparison of the remaining text
    // fails.
    QStringList keys;
    bool media; // the element's media member may change
    // Runs after the round trip of undo and redo, so it sees the redone state, not merely the
    // first result of the gesture.
    std::function<bool(PanelFixture &, Env &)> check;
};

// Call it before the click: the reply has to be waiting when the dialog opens.
void choose(Env &env, const QString &path) { env.seam.answers << Seam::chooseFile(path); }

// The list is a function static, built on the first call. fields_data and fields therefore index
// the same rows, and rows can be added or moved without renumbering.
const QList<FieldRow> &fieldRows()
{
    static const QList<FieldRow> rows = {
        { "image changed",
          "pic",
          [](PanelFixture &f, Env &e) {
              // The new picture is green while fillSkin embedded a red one, so a single pixel
              // tells whether the file was read.
              choose(e, writePng(e.dir.filePath("new.png"), Qt::green));
              f.panel->imageChangeButtons[0]->click();
          },
          69,
          { "imagenormalsource" },
          true,
          [](PanelFixture &f, Env &e) {
              // Link and picture are checked together, because a change must set both: a new link
              // with the old picture would look right in the tooltip only.
              return image(f, "pic")->images[0]->sourceFile == e.dir.filePath("new.png") &&
                     image(f, "pic")->images[0]->qImage().pixelColor(0, 0) == QColor(Qt::green);
          } },
        { "button over changed",
          "btn",
          [](PanelFixture &f, Env &e) {
              // Row 1 is the over state. Each state has its own command id: 69 for normal, 75 for
              // over and 76 for pressed.
              choose(e, writePng(e.dir.filePath("over.png"), Qt::yellow));
              f.panel->imageChangeButtons[1]->click();
          },
          75,
          { "imageoversource" },
          true,
          [](PanelFixture &f, Env &) { return image(f, "btn")->images[1]->qImage().pixelColor(0, 0) == Qt::yellow; } },
        { "button pressed changed",
          "btn",
          [](PanelFixture &f, Env &e) {
              choose(e, writePng(e.dir.filePath("down.png"), Qt::cyan));
              f.panel->imageChangeButtons[2]->click();
          },
          76,
          { "imageactivesource" },
          true,
          [](PanelFixture &f, Env &) { return image(f, "btn")->images[2]->qImage().pixelColor(0, 0) == Qt::cyan; } },
        { "button over removed",
          "btn",
          [](PanelFixture &f, Env &) { f.panel->imageRemoveButtons[1]->click(); },
          75,
          { "imageoversource", "imageover" },
          true,
          [](PanelFixture &f, Env &) {
              // Removal has to drop the picture and its link, and the normal row must keep both,
              // which catches a removal that works on the wrong row.
              return image(f, "btn")->images[1]->qImage().isNull() &&
                     image(f, "btn")->images[1]->sourceFile.isEmpty() &&
                     !image(f, "btn")->images[0]->qImage().isNull() &&
                     !image(f, "btn")->images[0]->sourceFile.isEmpty();
          } },
        { "format JPEG",
          "pic",
          [](PanelFixture &f, Env &) { f.panel->imageFormatCombo->setCurrentIndex(1); },
          71,
          { "imageformat" },
          false,
          [](PanelFixture &f, Env &) { return image(f, "pic")->imageFormat == 1; } },
        { "quality",
          "pic",
          [](PanelFixture &f, Env &) { f.panel->imageQualitySpin->setValue(50); },
          72,
          { "quality" },
          false,
          [](PanelFixture &f, Env &) { return image(f, "pic")->quality == 50; } },
        { "image alternative text",
          "pic",
          [](PanelFixture &f, Env &) { QTest::keyClick(f.panel->imageAltTextEdit, 'a'); },
          73,
          { "alttext" },
          false,
          [](PanelFixture &f, Env &) { return image(f, "pic")->altText == "a"; } },
        { "lazy loading",
          "pic",
          [](PanelFixture &f, Env &) { f.panel->imageLazyLoadingCheck->click(); },
          74,
          { "lazyloading" },
          false,
          [](PanelFixture &f, Env &) { return image(f, "pic")->lazyLoading; } },
        { "SVG normal changed",
          "vec",
          [](PanelFixture &f, Env &e) {
              choose(e, writeSvg(e.dir.filePath("new.svg"), "black"));
              f.panel->svgChangeButtons[0]->click();
          },
          77,
          { "imagenormalsource" },
          true,
          [](PanelFixture &f, Env &e) { return svg(f, "vec")->normalSourceFile == e.dir.filePath("new.svg"); } },
        { "SVG over changed",
          "vec",
          [](PanelFixture &f, Env &e) {
              // The name new.svg also appears in the row above; the two do not meet, since each
              // data row runs with its own Env and folder.
              choose(e, writeSvg(e.dir.filePath("new.svg"), "black"));
              f.panel->svgChangeButtons[1]->click();
          },
          78,
          { "imageoversource" },
          true,
          [](PanelFixture &f, Env &) { return svg(f, "vec")->overSvg.contains("black"); } },
        { "SVG pressed removed",
          "vec",
          [](PanelFixture &f, Env &) { f.panel->svgRemoveButtons[2]->click(); },
          79,
          { "imageactivesource", "imageactive" },
          true,
          [](PanelFixture &f, Env &) {
              // The pressed state loses its bytes and its link while the over state keeps its
              // bytes.
              return svg(f, "vec")->activeSvg.isEmpty() && svg(f, "vec")->activeSourceFile.isEmpty() &&
                     !svg(f, "vec")->overSvg.isEmpty();
          } },
        { "SVG first frame",
          "vec",
          [](PanelFixture &f, Env &) { f.panel->svgFirstFrameCheck->click(); },
          80,
          { "firstframe" },
          false,
          [](PanelFixture &f, Env &) { return svg(f, "vec")->firstFrame; } },
        { "SVG alternative text",
          "vec",
          [](PanelFixture &f, Env &) { QTest::keyClick(f.panel->svgAltTextEdit, 'b'); },
          81,
          { "alttext" },
          false,
          [](PanelFixture &f, Env &) { return svg(f, "vec")->altText == "b"; } },
        { "Lottie file",
          "anim",
          [](PanelFixture &f, Env &e) {
              choose(e, writeFile(e.dir.filePath("other.json"), lottieJson("#00ff00")));
              f.panel->lottieChangeButton->click();
          },
          191,
          { "lottiefile", "lottiesourcefile" },
          true,
          [](PanelFixture &f, Env &) { return lottie(f)->animationData == lottieJson("#00ff00"); } },
        { "Lottie hover",
          "anim",
          [](PanelFixture &f, Env &) { f.panel->lottieHoverCombo->setCurrentIndex(2); },
          194,
          { "lottiehover", "lottiehoveraction" },
          false,
          [](PanelFixture &f, Env &) { return int(lottie(f)->animationHoverAction) == 2; } },
        { "Lottie auto play",
          "anim",
          [](PanelFixture &f, Env &) { f.panel->lottieAutoPlayCheck->click(); },
          192,
          { "lottieautoplay" },
          false,
          [](PanelFixture &f, Env &) { return !lottie(f)->animationAutoPlay; } },
        { "Lottie loop",
          "anim",
          [](PanelFixture &f, Env &) { QTest::keyClick(f.panel->lottieLoopSpin, Qt::Key_Up); },
          193,
          { "lottieloop" },
          false,
          [](PanelFixture &f, Env &) { return lottie(f)->animationLoopCount == 2; } },
        { "Lottie background",
          "anim",
          [](PanelFixture &f, Env &) {
              // The test sends signalColorChanged itself, so the step does not depend on a colour
              // dialog. The colour has alpha 4, and QColor compares alpha too, so a lost alpha
              // value would fail the check.
              f.panel->lottieBackgroundButton->setColor(QColor(1, 2, 3, 4), false);
              emit f.panel->lottieBackgroundButton->signalColorChanged(QColor(1, 2, 3, 4));
          },
          195,
          { "lottiebackground" },
          false,
          [](PanelFixture &f, Env &) { return lottie(f)->animationBackground == QColor(1, 2, 3, 4); } },
        { "Lottie backwards",
          "anim",
          [](PanelFixture &f, Env &) { f.panel->lottieBackwardsCheck->click(); },
          196,
          { "lottiebackwards" },
          false,
          [](PanelFixture &f, Env &) { return lottie(f)->animationBackwards; } },
        { "Lottie speed",
          "anim",
          [](PanelFixture &f, Env &) { QTest::keyClick(f.panel->lottieSpeedSpin, Qt::Key_Up); },
          197,
          { "lottiespeed" },
          false,
          [](PanelFixture &f, Env &) { return qFuzzyCompare(lottie(f)->animationSpeed, 1.1); } },
        { "Lottie scaling Fill",
          "anim",
          [](PanelFixture &f, Env &) { f.panel->lottieScalingCombo->setCurrentIndex(2); },
          198,
          { "lottiescaling" },
          false,
          [](PanelFixture &f, Env &) { return int(lottie(f)->animationScaling) == 5; } },
        { "Lottie alignment",
          "anim",
          [](PanelFixture &f, Env &) {
              // The point is counted from the widget's top left corner, and the expected 8 belongs
              // to the place under it. A change to the widget's layout can move another value
              // there.
              QTest::mouseClick(f.panel->lottieAlignmentWidget, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
          },
          199,
          { "lottiealignment" },
          false,
          [](PanelFixture &f, Env &) { return lottie(f)->animationAlignment == 8; } },
        { "code text",
          "script",
          [](PanelFixture &f, Env &) {
              // The edit is framed by a focus-in and a focus-out, as when a user enters the field,
              // changes the text and leaves. The whole visit must make one command. The new text
              // has no zvproperties block, yet the check wants the one stored property to remain.
              sendFocus(f.panel->codeEdit, QEvent::FocusIn);
              f.panel->codeEdit->setPlainText("var a;");
              sendFocus(f.panel->codeEdit, QEvent::FocusOut);
          },
          200,
          { "code", "codeprops", "codepropstypes", "codepropsdefaults" },
          false,
          [](PanelFixture &f, Env &) { return script(f)->code == "var a;" && script(f)->codeProps.size() == 1; } },
        { "code from file",
          "script",
          [](PanelFixture &f, Env &) { f.panel->codeFromFileCheck->click(); },
          202,
          { "codefromfile" },
          false,
          [](PanelFixture &f, Env &) { return script(f)->codeFromFile; } },
        { "code custom property",
          "script",
          [](PanelFixture &f, Env &) { QTest::keyClick(f.panel->codePropFields.value("n"), Qt::Key_Up); },
          203,
          { "codeprops", "codepropstypes", "codepropsdefaults" },
          false,
          [](PanelFixture &f, Env &) { return script(f)->codeProps.value("n").toInt() == 2; } },
    };
    return rows;
}

} // namespace

// The private slots are run by Qt Test, and a slot ending in _data supplies the rows for the one
// it is named after. What outlives a test is process-wide: the backend variable set at the start,
// and the recorder and translator that contextMenu installs and takes away again.
class TestSkinPropertiesMedia : public QObject
{
    Q_OBJECT

private slots:
    // Qt Quick reads the variable when it sets up its first scene, so it is set before any test
    // can create the Lottie view. The software backend draws without a GPU.
    void initTestCase() { qputenv("QT_QUICK_BACKEND", "software"); }

    void fields_data()
    {
        // The column holds an index, because a test data column needs a type known to Qt's meta
        // type system and FieldRow is not registered there.
        QTest::addColumn<int>("row");
        for (int i = 0; i < fieldRows().size(); ++i)
            QTest::newRow(fieldRows().at(i).name) << i;
    }

    // Each field: one named step with its code; the saved skin changes only in the field's keys
    // and the element's media member; undo and redo give back every member byte for byte.
    void fields()
    {
        QFETCH(int, row);
        const FieldRow &r = fieldRows().at(row);
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        // Reload comes before build and select, so that the panel works on the loaded elements and
        // not on those the load replaced.
        reload(f);
        f.build();
        f.select({ element(f, r.id) });
        // Selecting must not have pushed anything; otherwise command 0 below would not be the
        // gesture's.
        QCOMPARE(f.stack()->count(), 0);
        const QMap<QString, QByteArray> before = savedSkinMembers(f.model);
        // Expects one step with the element's id in its text, for example Modify Element "pic".
        checkSkinUndoRoundTrip(f.model, f.stack(), [&]() { r.gesture(f, env); }, 1,
                               { QStringLiteral("Modify Element \"%1\"").arg(r.id) });
        // A failed check inside the helper returns from the helper alone. Without this test the
        // code below would go on and read command 0 of a stack that may be empty.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.stack()->command(0)->id(), r.code);
        QVERIFY(r.check(f, env));
        const QMap<QString, QByteArray> after = savedSkinMembers(f.model);
        // A copy, since the row is shared and const. A media row may also change the entries that
        // belong to the embedded files, so those names are added to its own keys.
        QStringList keys = r.keys;
        if (r.media)
            keys << "image"
                 << "imageover"
                 << "imageactive"
                 << "lottiefile";
        const QString xmlBefore = QString::fromUtf8(before.value("skin.xml"));
        const QString xmlAfter = QString::fromUtf8(after.value("skin.xml"));
        // A gesture on a plain field must show in skin.xml. New media may change just the embedded
        // file and leave the text as it was, so such rows are exempt.
        QVERIFY(xmlBefore != xmlAfter || r.media);
        QCOMPARE(withoutKeys(xmlAfter, keys), withoutKeys(xmlBefore, keys));
        // The names of an element's embedded files begin with its uid, for example the uid
        // followed by .png.
        const QString uid = element(f, r.id)->uid;
        // The keys from before and after are joined so that a member that vanished and one that
        // was added are both noticed: value() gives an empty array for a missing name, which
        // differs from the content on the other side.
        for (const QString &member : before.keys() + after.keys())
            if (member != "skin.xml" && !(r.media && member.startsWith(uid)))
                QCOMPARE(after.value(member), before.value(member));
    }

    // Selecting an element fills the widgets, and their change signals could be taken for user
    // edits. A stack that is still empty shows that they were not.
    void building_sendsNothing()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        for (const char *id : { "pic", "btn", "vec", "anim" })
            f.select({ element(f, id) });
        QCOMPARE(f.stack()->count(), 0);
        // The normal row has no remove button, so its pointer is null and must not be used without
        // a check. The over and pressed rows do have one.
        QVERIFY(f.panel->imageRemoveButtons[0] == nullptr);
        QVERIFY(f.panel->imageRemoveButtons[1] && f.panel->svgRemoveButtons[2] && !f.panel->svgRemoveButtons[0]);
    }

    // The SVG form only when every selected element is an SVG element; a cancelled dialog
    // keeps the folder the next one opens in.
    void changeDialog()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        QStringList filters;
        // Notes the name filters of the dialog and then rejects it. The lambda holds filters by
        // reference, so the list must outlive the queued answers.
        const auto record = [&filters](QDialog *dialog) {
            filters << qobject_cast<QFileDialog *>(dialog)->nameFilters().join(";;");
            return int(QDialog::Rejected);
        };
        f.panel->lastPath = env.dir.path();
        f.select({ element(f, "vec") });
        env.seam.answers << record;
        f.panel->svgChangeButtons[0]->click();
        f.select({ element(f, "btn") });
        env.seam.answers << record;
        f.panel->imageChangeButtons[1]->click();
        // A button and an SVG element together: the mixed selection has to bring up the image
        // form, hence the second "Change Image" among the titles.
        f.select({ element(f, "btn"), element(f, "vec") });
        env.seam.answers << record;
        f.panel->imageChangeButtons[0]->click();
        QCOMPARE(env.seam.seen, QStringList({ "Change SVG Image", "Change Image", "Change Image" }));
        QCOMPARE(filters.value(0), QString("SVG Files (*.svg *.svgz)"));
        QCOMPARE(filters.value(1), QString("Images (*.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff)"));
        QCOMPARE(f.panel->lastPath, env.dir.path());
        QCOMPARE(f.stack()->count(), 0);
    }

    void jpegAndTiffEndAsPng_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("jpeg") << "jpeg";
        QTest::newRow("tif") << "tif";
    }

    // The chosen file is a JPEG or a TIFF, but the picture must be saved in the skin as a PNG
    // under the element's uid.
    void jpegAndTiffEndAsPng()
    {
        QFETCH(QString, suffix);
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        f.select({ element(f, "pic") });
        const QString path = env.dir.filePath("photo." + suffix);
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        // The format is named outright and not left to the suffix. Writing TIFF needs Qt's image
        // plugin; where that is missing the test stops here and not at a puzzling later check.
        QVERIFY(picture.save(path, suffix == "jpeg" ? "JPEG" : "TIFF"));
        choose(env, path);
        f.panel->imageChangeButtons[0]->click();
        QCOMPARE(f.stack()->count(), 1);
        // An accepted choice moves lastPath to the folder of the file, in contrast to the
        // cancelled dialogs in changeDialog.
        QCOMPARE(f.panel->lastPath, env.dir.path());
        const QMap<QString, QByteArray> members = savedSkinMembers(f.model);
        const QString member = element(f, "pic")->uid + ".png";
        QVERIFY2(members.contains(member), qPrintable(members.keys().join(",")));
        // Looks at the first bytes, since the name alone would not prove the format. The hex
        // escape ends after 89 because P is not a hex digit.
        QVERIFY(members.value(member).startsWith("\x89PNG"));
    }

    // A toolbox pick fills the row of the button pressed; a missing over file falls back to normal.
    void toolboxPick()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        f.select({ element(f, "btn") });
        // The button merely asks the window for a pick; the number says which kind: 0 for images,
        // 1 for SVG and 2 for Lottie. The result arrives later in a separate call, so the panel
        // has to remember that row 1 asked.
        f.panel->imagePickButtons[1]->click();
        QCOMPARE(f.window.calls.last(), QString("widgetsToolboxPickGraphic 0"));
        const QString normal = writePng(env.dir.filePath("icon.png"), Qt::magenta);
        // The list has one path per state. Row 1 asked and its own path is empty, so it gets path
        // 0, icon.png. The normal row must keep btn0.png although path 0 is the normal one.
        f.panel->compToolboxGraphicPicked({ normal, QString(), QString() });
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->command(0)->id(), 75);
        QCOMPARE(image(f, "btn")->images[1]->sourceFile, normal);
        QCOMPARE(image(f, "btn")->images[0]->sourceFile, env.dir.filePath("btn0.png"));
        f.select({ element(f, "vec") });
        f.panel->svgPickButtons[2]->click();
        QCOMPARE(f.window.calls.last(), QString("widgetsToolboxPickGraphic 1"));
        // The SVG element is still selected. A click from code needs the button to be enabled, not
        // visible.
        f.panel->lottiePickButton->click();
        QCOMPARE(f.window.calls.last(), QString("widgetsToolboxPickGraphic 2"));
        // An empty pick must leave the stack at the one command from before.
        f.panel->compToolboxGraphicPicked({});
        QCOMPARE(f.stack()->count(), 1);
    }

    // The type is read through element() after each click, so the checks hold whether a conversion
    // changes the element or puts another in its place. Two conversions make two commands, and an
    // element that already is a button is offered none.
    void convertToButton()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        f.select({ element(f, "pic") });
        QVERIFY(!f.panel->imageConvertButton->isHidden());
        f.panel->imageConvertButton->click();
        QCOMPARE(element(f, "pic")->elementType(), ElementTypeButton);
        f.select({ element(f, "vec") });
        f.panel->svgConvertButton->click();
        QCOMPARE(element(f, "vec")->elementType(), ElementTypeButton);
        QCOMPARE(f.stack()->count(), 2);
        f.select({ element(f, "btn") });
        QVERIFY(f.panel->imageConvertButton->isHidden());
        QCOMPARE(f.panel->imageRowLabels[0]->text(), QString("Normal:"));
    }

    void formatList()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        auto pic = image(f, "pic");
        // Setting the picture from its own pixels keeps the look but not the bytes of the file.
        // Without these, entry 2 of the format list must not be offered.
        pic->images[0]->setImage(pic->images[0]->qImage()); // no original data
        pic->imageFormat = 1;
        f.build();
        f.select({ element(f, "pic") });
        // The entry is hidden in the popup's view and stays in the combo's model, so the indices
        // of the other entries do not shift. That is why the test asks the view and does not count
        // items.
        auto *view = qobject_cast<QListView *>(f.panel->imageFormatCombo->view());
        QVERIFY(view->isRowHidden(2));
        QVERIFY(f.panel->imageQualitySpin->isEnabled() && f.panel->imageQualitySlider->isEnabled());
        f.select({ element(f, "btn") });
        QVERIFY(!view->isRowHidden(2));
        // The button was loaded from files and has format 0: entry 2 is back, and the quality
        // controls are off, whereas format 1 had them on.
        QCOMPARE(f.panel->imageFormatCombo->currentIndex(), 0);
        QVERIFY(!f.panel->imageQualitySpin->isEnabled() && !f.panel->imageQualitySlider->isEnabled());
    }

    // Moving the slider from 80 to 90 is one merged step and ends.
    void qualitySlider()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        // Format 1 comes first because the quality controls are disabled for format 0.
        image(f, "pic")->imageFormat = 1;
        image(f, "pic")->quality = 80;
        f.build();
        f.select({ element(f, "pic") });
        QCOMPARE(f.panel->imageQualitySlider->value(), 80);
        // Ten changes, 81 to 90, must merge into one command that holds 90. The spin box follows
        // the slider, and if its own change signal came back as an edit, the count or the value
        // would show it.
        for (int v = 81; v <= 90; ++v)
            f.panel->imageQualitySlider->setValue(v);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(image(f, "pic")->quality, 90);
        QCOMPARE(f.panel->imageQualitySpin->value(), 90);
    }

    // A preview is shown for several elements when their pictures agree and left empty when they
    // differ.
    void previews()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        auto other = add<SkinElementImage>(f.model, f.model->root, "other");
        // Same picture as "pic" but without a link, so that the picture alone decides whether the
        // pair has a preview.
        dynamic_cast<SkinElementImage *>(other.data())->images[0]->loadImage(env.dir.filePath("pic.png"));
        f.build();
        f.select({ element(f, "pic") });
        QVERIFY(!f.panel->imagePreviews[0]->pixmap().isNull());
        QCOMPARE(f.panel->imageRefreshButtons[0]->toolTip(),
                 QString("Refresh from '%1'").arg(env.dir.filePath("pic.png")));
        f.select({ element(f, "pic"), element(f, "other") });
        QVERIFY(!f.panel->imagePreviews[0]->pixmap().isNull());
        // A red and a blue picture: no preview, and the tooltip falls back to the text without a
        // path.
        f.select({ element(f, "pic"), element(f, "btn") });
        QVERIFY(f.panel->imagePreviews[0]->pixmap().isNull());
        QCOMPARE(f.panel->imageRefreshButtons[0]->toolTip(), QString("Refresh"));
    }

    // Refresh as a table: which rows are reloaded, and that it is one macro or none.
    void refresh_data()
    {
        QTest::addColumn<QStringList>("selection");
        // Which control starts the refresh: image or svg followed by the row number, "lottie" for
        // the Lottie button, and "window" for a direct call of slotRefreshAssets.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("deleteOver");
        QTest::addColumn<int>("commands"); // -1: no macro
        QTest::newRow("button normal row") << QStringList{ "btn" } << "image0" << false << 1;
        QTest::newRow("nothing selected, all rows") << QStringList{} << "window" << false << 7;
        // The button has three links and one file is deleted, which leaves two commands.
        QTest::newRow("missing over file skipped") << QStringList{ "btn" } << "window" << true << 2;
        QTest::newRow("svg pressed row") << QStringList{ "vec" } << "svg2" << false << 1;
        QTest::newRow("Lottie row") << QStringList{ "anim" } << "lottie" << false << 1;
        // "plain" has no source file, so there is nothing to read for it.
        QTest::newRow("no link") << QStringList{ "plain" } << "window" << false << 0;
    }

    void refresh()
    {
        QFETCH(QStringList, selection);
        QFETCH(QString, button);
        QFETCH(bool, deleteOver);
        QFETCH(int, commands);
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        add<SkinElementImage>(f.model, f.model->root, "plain");
        f.build();
        // An empty list clears the selection, and the refresh then takes in the whole skin.
        QList<QSharedPointer<SkinElement>> chosen;
        for (const QString &id : selection)
            chosen << element(f, id);
        f.select(chosen);
        // The files change on disk after they were embedded.
        for (int i = 0; i < 3; ++i)
            writePng(env.dir.filePath(QStringLiteral("btn%1.png").arg(i)), Qt::black);
        writePng(env.dir.filePath("pic.png"), Qt::black);
        for (const char *name : { "n.svg", "o.svg", "a.svg" })
            writeSvg(env.dir.filePath(name), "white");
        writeFile(env.dir.filePath("anim.json"), lottieJson("#0000ff"));
        // Deleted after the files were rewritten; the other way round, the loop above would create
        // btn1.png again.
        if (deleteOver)
            QFile::remove(env.dir.filePath("btn1.png"));
        // The QImage copy keeps the old pixels when the element is given a new picture later.
        const QImage oldOver = image(f, "btn")->images[1]->qImage();

        if (button == "window") {
            f.panel->slotRefreshAssets();
        } else if (button.startsWith("image")) {
            // The last character is the row: "image0" clicks row 0, and "svg2" in the next branch
            // clicks row 2.
            f.panel->imageRefreshButtons[button.right(1).toInt()]->click();
        } else if (button.startsWith("svg")) {
            f.panel->svgRefreshButtons[button.right(1).toInt()]->click();
        } else {
            f.panel->lottieRefreshButton->click();
        }
        if (commands == 0) {
            QCOMPARE(f.stack()->count(), 1); // an empty macro of the one selected element
            QCOMPARE(f.stack()->command(0)->childCount(), 0);
            return;
        }
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->text(0), QString("Refresh Assets"));
        QCOMPARE(f.stack()->command(0)->childCount(), commands);
        if (deleteOver) {
            // A missing file leaves the old picture and its link alone and does not end the run,
            // because row 2, which comes after it, is black.
            QCOMPARE(image(f, "btn")->images[1]->qImage(), oldOver);
            QCOMPARE(image(f, "btn")->images[1]->sourceFile, env.dir.filePath("btn1.png"));
            QCOMPARE(image(f, "btn")->images[2]->qImage().pixelColor(0, 0), QColor(Qt::black));
        }
        if (button == "lottie")
            QCOMPARE(lottie(f)->animationData, lottieJson("#0000ff"));
        // A single undo has to take back the whole macro. In the rows that refresh only SVG or
        // Lottie data the button was not touched, so the check holds there in any case.
        f.stack()->undo();
        QCOMPARE(image(f, "btn")->images[0]->qImage().pixelColor(0, 0), QColor(Qt::blue));
    }

    // With no element at all, not even an empty macro may appear, unlike the "no link" row, where
    // the selected element leads to a macro without children.
    void refresh_emptySkinOpensNoMacro()
    {
        PanelFixture f;
        f.build();
        f.panel->slotRefreshAssets();
        QCOMPARE(f.stack()->count(), 0);
    }

    // Many linked files: read on workers while the GUI thread stays responsive; the commands
    // come at the end, in one macro, to the elements still in the skin; Cancel pushes nothing.
    void refresh_responsive()
    {
        PanelFixture f;
        Env env;
        // Decoding twelve million pixels takes long enough that reading 200 such files on the GUI
        // thread would show as a gap in the timer below.
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QVERIFY(photo.save(env.dir.filePath("photo.jpg"), "JPEG", 90));
        for (int i = 0; i < 200; ++i) {
            const QString link = env.dir.filePath(QStringLiteral("p%1.jpg").arg(i));
            // A link saves time and disk space; where it cannot be made, the file is copied.
            QVERIFY(QFile::link(env.dir.filePath("photo.jpg"), link) ||
                    QFile::copy(env.dir.filePath("photo.jpg"), link));
            auto e = add<SkinElementImage>(f.model, f.model->root, QStringLiteral("p%1").arg(i));
            auto *pic = dynamic_cast<SkinElementImage *>(e.data());
            pic->images[0]->setImage(QImage(2, 2, QImage::Format_RGB32));
            pic->images[0]->sourceFile = link;
        }
        f.build();
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer probe;
        probe.setInterval(5);
        // Measures how long the event loop was blocked. A timer fires only when events are
        // handled, so the gap between two ticks grows with any work on the GUI thread. The first
        // gap counts from clock.start().
        QObject::connect(&probe, &QTimer::timeout, [&]() {
            const qint64 now = clock.elapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
        bool removed = false;
        // Fetched before the run, as the lookup would not find it after the removal. The shared
        // pointer also keeps the element alive while the refresh may still refer to it.
        const QSharedPointer<SkinElement> leaving = element(f, "p7");
        QObject::connect(&probe, &QTimer::timeout, [&]() {
            // The progress dialog exists only while a refresh is under way, so the element leaves
            // the skin in the middle of the run. The flag makes this happen once.
            if (!removed && f.panel->refreshProgress) {
                removed = true;
                f.model->root->children.removeOne(leaving);
                leaving->parent.clear();
            }
        });
        clock.start();
        probe.start();
        f.panel->slotRefreshAssets();
        probe.stop();
        // Checked first, because the count of 199 below means something only if p7 really left
        // during the run: 200 elements less one.
        QVERIFY(removed);
        // The timer is due every 5 ms, so a gap of 100 ms is about twenty missed ticks. The limit
        // covers the final push of the commands too, since the timer runs until the slot returns.
        QVERIFY2(longest < 100, qPrintable(QString::number(longest)));
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->command(0)->childCount(), 199);
        QCOMPARE(image(f, "p3")->images[0]->qImage().size(), QSize(4000, 3000));

        // Cancel while reading: nothing is pushed.
        for (int i = 0; i < 200; ++i)
            if (auto *pic = image(f, QStringLiteral("p%1").arg(i)))
                pic->images[0]->setImage(QImage(2, 2, QImage::Format_RGB32));
        // Ticks each millisecond and does nothing until the progress dialog is there, then sends
        // canceled() as its button would. The count stays at the one macro of the first run, and
        // p3 keeps its 2 by 2 picture.
        QTimer canceller;
        QObject::connect(&canceller, &QTimer::timeout, [&]() {
            if (f.panel->refreshProgress)
                emit f.panel->refreshProgress->canceled();
        });
        canceller.start(1);
        f.panel->slotRefreshAssets();
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(image(f, "p3")->images[0]->qImage().size(), QSize(2, 2));
    }

    // Removing a link must leave the embedded picture alone, so the saved members other than
    // skin.xml are compared byte for byte.
    void removeLinks()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        f.select({ element(f, "btn") });
        const QMap<QString, QByteArray> before = savedSkinMembers(f.model);
        // The button passed in tells the slot which row to unlink; here the over row loses its
        // link and its neighbours keep theirs.
        f.panel->slotRemoveAssetsLinks(f.panel->imageRefreshButtons[1]);
        QCOMPARE(f.stack()->text(0), QString("Remove Link to Source File"));
        QVERIFY(image(f, "btn")->images[1]->sourceFile.isEmpty());
        QCOMPARE(image(f, "btn")->images[0]->sourceFile, env.dir.filePath("btn0.png"));
        QCOMPARE(image(f, "btn")->images[2]->sourceFile, env.dir.filePath("btn2.png"));
        const QMap<QString, QByteArray> after = savedSkinMembers(f.model);
        for (const QString &member : before.keys())
            if (member != "skin.xml")
                QCOMPARE(after.value(member), before.value(member));
        f.select({ element(f, "btn"), element(f, "vec") });
        // A null button means no single row: the links of the whole selection go in one command,
        // with the plural text.
        f.panel->slotRemoveAssetsLinks(nullptr);
        QCOMPARE(f.stack()->text(1), QString("Remove Links to Source Files"));
        QVERIFY(svg(f, "vec")->normalSourceFile.isEmpty());
        QVERIFY(!svg(f, "vec")->normalSvg.isEmpty());
    }

    void contextMenu()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        f.select({ element(f, "btn") });
        QStringList revealed;
        // Stands in for opening the file manager. It holds revealed by reference and is kept
        // process-wide, so it is reset further down before that list goes out of scope.
        ZvSystemTesting::setShowInFinderRecorder(
            [&revealed](const QUrl &item, const QUrl &, bool) { revealed << item.toLocalFile(); });
        {
            MenuAnswerer menu("Open Source File in Finder");
            emit f.panel->imageRefreshButtons[2]->customContextMenuRequested(QPoint(1, 1));
            // The first entry, "|", is not an item with text, so the first such item is entry 1,
            // which is what the check with the translator reads.
            QCOMPARE(menu.entries, QStringList({ "|", "Open Source File in Finder", "Remove Link to Source File" }));
        }
        ZvSystemTesting::setShowInFinderRecorder({});
        QCOMPARE(revealed, QStringList({ env.dir.filePath("btn2.png") }));
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/translations/rundivo_en.qm")));
        // The menu is built when it is requested, so a translator installed now already affects
        // the next one. The block ends before the translator is removed.
        QCoreApplication::installTranslator(&english);
        {
            MenuAnswerer menu;
            emit f.panel->imageRefreshButtons[2]->customContextMenuRequested(QPoint(1, 1));
            QCOMPARE(menu.entries.value(1), QString("Show Source File in File Manager"));
        }
        // Must come before the next menu, which is answered by the untranslated text of its entry.
        QCoreApplication::removeTranslator(&english);
        MenuAnswerer unlink("Remove Link to Source File");
        emit f.panel->imageRefreshButtons[2]->customContextMenuRequested(QPoint(1, 1));
        QVERIFY(image(f, "btn")->images[2]->sourceFile.isEmpty());
    }

    // A refresh button is hidden without a link and disabled when the linked file is missing.
    // isHidden reads the button's own flag, so the checks do not need the window on the screen.
    void refreshButtons()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        auto plain = add<SkinElementImage>(f.model, f.model->root, "plain");
        f.build();
        f.select({ plain });
        QVERIFY(f.panel->imageRefreshButtons[0]->isHidden());
        f.select({ element(f, "pic") });
        QVERIFY(!f.panel->imageRefreshButtons[0]->isHidden());
        QVERIFY(f.panel->imageRefreshButtons[0]->isEnabled());
        QFile::remove(env.dir.filePath("pic.png"));
        // Selecting again makes the panel look at the disk anew; the deletion by itself is not
        // expected to change the button.
        f.select({ element(f, "pic") });
        QVERIFY(!f.panel->imageRefreshButtons[0]->isHidden());
        QVERIFY(!f.panel->imageRefreshButtons[0]->isEnabled());
        f.select({ element(f, "anim") });
        QVERIFY(!f.panel->lottieRefreshButton->isHidden());
        f.select({ element(f, "btn") });
        QVERIFY(f.panel->lottieRefreshButton->isHidden());
        QVERIFY(!f.panel->imageRefreshButtons[1]->isHidden());
    }

    // With a hover action chosen, auto play, loop and backwards are locked while speed stays open;
    // going back to entry 0 unlocks the loop field again.
    void lottieHover()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        f.select({ element(f, "anim") });
        QVERIFY(f.panel->lottieAutoPlayCheck->isEnabled());
        f.panel->lottieHoverCombo->setCurrentIndex(1);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(int(lottie(f)->animationHoverAction), 1);
        // The casts give the braced list one common element type, without which the loop could not
        // deduce it.
        for (QWidget *w :
             { static_cast<QWidget *>(f.panel->lottieAutoPlayCheck), static_cast<QWidget *>(f.panel->lottieLoopLabel),
               static_cast<QWidget *>(f.panel->lottieLoopSpin), static_cast<QWidget *>(f.panel->lottieLoopInfo),
               static_cast<QWidget *>(f.panel->lottieBackwardsCheck) })
            QVERIFY(!w->isEnabled());
        QVERIFY(f.panel->lottieSpeedSpin->isEnabled());
        f.panel->lottieHoverCombo->setCurrentIndex(0);
        QVERIFY(f.panel->lottieLoopSpin->isEnabled());
        QCOMPARE(f.panel->lottieScalingCombo->count(), 3);
        // The entries carry their own values, so index and stored value differ: entry 2 is saved
        // as 5, as the scaling row in fieldRows also expects.
        QCOMPARE(f.panel->lottieScalingCombo->itemData(1).toInt(), 2);
        QCOMPARE(f.panel->lottieScalingCombo->itemData(2).toInt(), 5);
    }

    // Pictures of the three groups (kept when ZV_SCREENSHOTS names a folder).
    void screenshots()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        const struct
        {
            const char *id;
            SkinProperties::Group group;
        } shots[] = { { "btn", SkinProperties::GroupImage },
                      { "vec", SkinProperties::GroupSvg },
                      { "anim", SkinProperties::GroupLottie } };
        f.window.resize(520, 1400);
        f.window.show();
        for (const auto &shot : shots) {
            f.select({ element(f, shot.id) });
            // The group is opened and the panel resized first, and pending events are handled, so
            // that the picture shows the finished layout.
            f.panel->groupHeader(shot.group)->setIsOpen(true, true);
            f.panel->adjustSize();
            QCoreApplication::processEvents();
            const QPixmap picture = f.panel->groupHeader(shot.group)->content()->grab();
            QVERIFY(!picture.isNull());
            // Without the variable the test still draws each group and checks that the picture is
            // not null.
            if (!qEnvironmentVariableIsEmpty("ZV_SCREENSHOTS"))
                picture.save(QString::fromLocal8Bit(qgetenv("ZV_SCREENSHOTS")) + "/" + shot.id + ".png");
        }
    }

    // The thumbnail comes from the Qt Lottie module; an awkward file name reaches the page as data.
    void lottieThumbnail()
    {
        PanelFixture f;
        Env env;
        fillSkin(f, env.dir);
        f.build();
        f.select({ element(f, "anim") });
        // The name has a double quote, a backslash, a space, an apostrophe and an accented letter
        // in UTF-8, characters that would break a path pasted into source text or a URL without
        // escaping.
        const QString path =
            writeFile(env.dir.filePath(QString::fromUtf8("a\"b\\ c'\xc3\xa9.json")), lottieJson("#00ff00"));
        f.panel->setLottieFromFilename(path);
        QCOMPARE(lottie(f)->animationSourceFile, path);
        // The QPointer turns null once the view is destroyed, which the last check waits for.
        QPointer<QQuickWidget> first = f.panel->lottieView;
        QVERIFY(first);
        // The thumbnail arrives later through the event loop, so the test keeps handling events
        // for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!f.panel->assetImages[0].isNull(), 10000);
        const QImage thumb = f.panel->assetImages[0];
        // The rectangle fills the whole frame, so the centre pixel must be green. The limits leave
        // room for small differences in rendering.
        const QColor centre = thumb.pixelColor(thumb.width() / 2, thumb.height() / 2);
        QVERIFY2(centre.green() > 200 && centre.red() < 60, qPrintable(centre.name()));
        QVERIFY(!f.panel->lottiePreview->pixmap().isNull());
        // Loading again must do away with the first view and not leave it beside the new one. The
        // macro waits because the deletion may be deferred to the event loop.
        f.panel->setLottieFromFilename(path);
        QTRY_VERIFY(!first);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after
// the class because a Q_OBJECT class declared in a .cpp file needs its generated code in the same
// unit.
QTEST_MAIN(TestSkinPropertiesMedia)
#include "tst_skinpropertiesmedia.moc"
