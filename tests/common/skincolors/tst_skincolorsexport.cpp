/*
 * Builds a small skin, overrides one of its exposed colours the way an export does, and checks the
 * generated JavaScript against a run without the override. The fixture is saved to a temporary
 * directory and loaded twice: one model gives the reference script, the other takes the colour
 * change and then goes to the generator. The saved bytes are compared afterwards, so the override
 * has to stay in memory. The final check counts colours, which works because the fixture contains
 * red but no blue.
 */
#include "skincolorstestutil.h"

#include "support/skinscripttestutil.h"

#include "skin/elements/skinelementrectangle.h"
#include "skin/elements/skinelementtext.h"
#include "skin/resources/skinexternalizedcolor.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor title(0x12, 0x34, 0x56);

// Occurrences of a colour in a script, in the forms a generator may write it.
int colourCount(const QString &script, const QColor &c)
{
    // The lookahead rejects a six-digit match that is only the start of a longer hex number: for
    // red, #ff0000 counts but #ff000080 does not. The second form lets a comma or a closing
    // bracket follow the blue part, so rgba(255, 0, 0, 0.5) counts as red whatever its alpha.
    const QRegularExpression forms(QStringLiteral("%1(?![0-9a-f])|rgba?\\(\\s*%2\\s*,\\s*%3\\s*,\\s*%4\\s*[,)]")
                                       .arg(QRegularExpression::escape(c.name(QColor::HexRgb)))
                                       .arg(c.red())
                                       .arg(c.green())
                                       .arg(c.blue()),
                                   QRegularExpression::CaseInsensitiveOption);
    return int(script.count(forms));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A skin file with two identical red rectangles (only the first exposed) and a text.
QString writeFixture(const QTemporaryDir &dir)
{
    QSharedPointer<SkinModel2> model = newModel();
    // The ids differ only in case, so a lookup that ignored case would recolour the wrong
    // rectangle.
    for (const char *id : { "button1", "Button1" }) {
        auto r = add<SkinElementRectangle>(model, model->root, QString::fromLatin1(id));
        auto *rect = static_cast<SkinElementRectangle *>(r.data());
        rect->backgroundColor = red;
        rect->borderColor = title;
    }
    auto t = add<SkinElementText>(model, model->root, QStringLiteral("title"));
    static_cast<SkinElementText *>(t.data())->textColor = red;
    auto *colour = new SkinExternalizedColor();
    colour->title = QStringLiteral("Brand");
    colour->subColors.append(
        new SkinSubColor(red, qMakePair(ColorCategoryRectangleBackground, QStringList{ "button1" })));
    colour->subColors.append(new SkinSubColor(red, qMakePair(ColorCategoryTextText, QStringList{ "title" })));
    model->externalizedColors.append(colour);
    const QString path = dir.filePath(QStringLiteral("fixture.zvsk"));
    if (!model->save(path, true))
        return QString();
    return path;
}

QSharedPointer<SkinModel2> load(const QString &path)
{
    QSharedPointer<SkinModel2> model = newModel();
    if (!model->load(path))
        model->clear();
    return model;
}

} // namespace

class TestSkinColorsExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }
    void overridesReachTheScript();
};

void TestSkinColorsExport::overridesReachTheScript()
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir);
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = fileBytes(path);
    // Comes from a load of its own, so nothing done to the second model can reach this baseline.
    const QString reference = generateScript(load(path)).join(QLatin1Char('\n'));

    // As the output writer does it: a document and a controller of its own.
    QSharedPointer<SkinModel2> model = load(path);
    QCOMPARE(model->externalizedColors.size(), 1);
    QSharedPointer<ZvSkinController> controller(new ZvSkinController(model, nullptr));
    {
        // The scope ends before generation, so the new colours have to live on in the model once
        // this object is gone.
        ZvSkinColors colors(controller, model);
        colors.setExternalizedColorsForExport(model->externalizedColors);
        // The value is packed as alpha, red, green, blue, which makes 0xff0000ff opaque blue. The
        // key has to match the title set in the fixture.
        colors.setColorsFromExternalizedColors({ { QStringLiteral("Brand"), QVariant(0xff0000ffu) } });
        colors.applyColors();
    }
    auto colourOf = [&](const QString &id) {
        return static_cast<SkinElementAbstractRectangle *>(model->root->findElement(id, false).data())->backgroundColor;
    };
    QCOMPARE(colourOf(QStringLiteral("button1")), blue);
    QCOMPARE(colourOf(QStringLiteral("Button1")), red);
    QCOMPARE(static_cast<SkinElementText *>(model->root->findElement(QStringLiteral("title"), false).data())->textColor,
             blue);

    QTemporaryDir out;
    JavaScriptSkin generator(model, QStringLiteral("images"), false);
    generator.createSkinElements();
    generator.outputPath = out.path();
    const QString script = generator.getCode().join(QLatin1Char('\n'));
    QFile js(out.filePath(QStringLiteral("skin.js")));
    QVERIFY(js.open(QIODevice::WriteOnly));
    js.write(script.toUtf8());
    js.close();
    QCOMPARE(nodeCheck(script), QString());

    // The skin file is never touched.
    QCOMPARE(fileBytes(path), bytes);

    const int referenceRed = colourCount(reference, red);
    QVERIFY2(referenceRed > 0, "the element generators wrote no element colours");
    // With no blue in the reference, any blue in the script must come from the override.
    QCOMPARE(colourCount(reference, blue), 0);
    // Of the two identical rectangles only the exposed one changed (and the text); nothing else.
    QVERIFY(colourCount(script, blue) > 0);
    QVERIFY(colourCount(script, red) > 0);
    // A red may turn blue but not vanish or multiply: if the reference had 5 reds and 2 were
    // overridden, the script would need 2 blues and 3 reds.
    QCOMPARE(colourCount(script, blue) + colourCount(script, red), referenceRed);
}

QTEST_GUILESS_MAIN(TestSkinColorsExport)
#include "tst_skincolorsexport.moc"
