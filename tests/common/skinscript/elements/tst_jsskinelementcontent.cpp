// The PDF viewer, user code, external content and image button generators as exact lines.
#include "support/elementtestutil.h"

#include "skin/elements/zvskinimage.h"
#include "skin/resources/skinlocalfile.h"
#include "skinscript/elements/jsskinelementexternal.h"
#include "skinscript/elements/jsskinelementpdf.h"
#include "skinscript/javascriptskin.h"
#include "skinscript/skintext.h"

#include <QImage>
#include <QtTest>

#include <functional>

using ExternalSetup = std::function<void(SkinElementExternal *)>;
Q_DECLARE_METATYPE(ExternalSetup)

namespace {

QStringList containing(const QStringList &lines, const QString &part)
{
    QStringList out;
    for (const QString &line : lines)
        if (line.contains(part))
            out << line;
    return out;
}

// The lines of a code element's own code (escaped as in the script) under its guard.
QStringList guardedCode(const QString &escaped)
{
    return { "try {", "\teval('" + escaped + "');", "} catch (e) {",
             "\tif (window.console) console.error('Rundivo skin: the code of element \"c\" failed:', e);", "}" };
}

QSharedPointer<ZvSkinImage> picture(int width, int height, quint32 seed)
{
    auto image = QSharedPointer<ZvSkinImage>::create();
    image->setImage(noiseImage(width, height, seed));
    return image;
}

} // namespace

class TestJsSkinElementContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlaceholders(); }

    void pdf_data();
    void pdf();
    void pdfPreview();

    void codeProperties();
    void codeText_data();
    void codeText();
    void codeLocalFiles();

    void externalSource_data();
    void externalSource();
    void externalPlaceholders();
    void externalOverflow_data();
    void externalOverflow();
    void externalCustom();

    void button_data();
    void button();

    void hostileTexts();
};

void TestJsSkinElementContent::pdf_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("firstLoad");
    QTest::newRow("folders") << "/docs/a/manual.pdf"
                             << "media/manual.pdf"
                             << "me._p.zvInitPdf('media\\/manual.pdf');";
    QTest::newRow("query characters") << "C:/x/a&b #1 'c'.pdf"
                                      << "media/a%26b%20%231%20%27c%27.pdf"
                                      << "me._p.zvInitPdf('media\\/a%26b%20%231%20%27c%27.pdf');";
    QTest::newRow("empty") << ""
                           << ""
                           << "me._p.zvInitPdf('');";
    QTest::newRow("folder only") << "/docs/"
                                 << ""
                                 << "me._p.zvInitPdf('');";
}

void TestJsSkinElementContent::pdf()
{
    QFETCH(QString, file);
    QFETCH(QString, path);
    QFETCH(QString, firstLoad);
    QSharedPointer<Skin> skin = newSkin();
    auto p = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("p"));
    auto *e = as<SkinElementPdf>(p);
    e->pdfFile = file;
    e->pdfAllowDownload = false;
    e->pdfSidebar = false;
    e->pdfStartPage = 12;
    GeneratorRun run(skin);
    auto *js = static_cast<JsSkinElementPdf *>(run.js(p));
    const QStringList lines = js->getInitCreateCode();
    QCOMPARE(js->pdfOutputPath, path);
    QStringList expected{
        "el=me._p=document.createElement('div');",
        "els=me._p__pdf=document.createElement('iframe');",
        "els.className='zvskin zvskin_pdf';",
        "els.style.cssText='position: absolute;';",
        "me._p__pdf.setAttribute('frameborder', '0');",
        "me._p__pdf.setAttribute('title', player._('p'));",
        "me._p__pdf.setAttribute('width', '100%');",
        "me._p__pdf.setAttribute('height', '100%');",
        "el.appendChild(els);",
        "el.zvSubElement = els;",
        "me._p.zvInitPdf = function(file) {",
        "\tif (file) {",
        "\t\tif (me._p.zvPdfSource == file && me._p.zvPdfNotLoaded == false) return;",
        "\t\tif (me._p.zvMissingNote) me._p.zvMissingNote.style.display = 'none';",
        "\t\tme._p.zvPdfNotLoaded = false;",
        "\t\tme._p.zvPdfSource = file;",
        "\t\tlet pdfUrl = (me._p.zvPdfSource.indexOf(':') != -1 || me._p.zvPdfSource.startsWith('/') || "
        "me._p.zvPdfSource.startsWith('./')) ? me._p.zvPdfSource : window.location.pathname.slice(0, "
        "window.location.pathname.lastIndexOf('/')) + '/' + me._p.zvPdfSource;",
        "\t\tme._p__pdf.setAttribute('src', basePath + './3rdparty/pdfjs/web/viewer.html?file=' + "
        "encodeURIComponent(pdfUrl) + "
        "'&toolbar=true&sidebar=false&textsearch=true&fullscreen=true&printing=true&download=false&tools=true"
        "&enablelinks=true#page=12');",
        "\t\tme._p__pdf.style.display = 'block';",
        "\t} else {",
        "\t\tme._p__pdf.setAttribute('src', '');",
        "\t\tme._p__pdf.style.display = 'none';",
        "\t\tme._p.zvPdfNotLoaded = true;",
        "\t}",
        "}",
        "me._p.zvPdfGiveUp = function() {",
        "\tme._p__pdf.setAttribute('src', '');",
        "\tme._p__pdf.style.display = 'none';",
        "\tme._p.zvPdfNotLoaded = true;",
        "\tvar el=me._p;",
        "\tvar note=el.zvMissingNote;",
        "\tvar name=String(el.zvPdfSource || '').split('/').pop();",
        "\ttry { name=decodeURIComponent(name); } catch (e) {}",
    };
    expected << JavaScriptSkin::missingNoteCode();
    expected << QStringList{
        "}", "me._p.zvSetCurrentPage = function(page) {",
        "\tif (!isNaN(page) && page > 0) me._p__pdf.contentWindow.PDFViewerApplication.page = page;", "}", firstLoad
    };
    QCOMPARE(lines, expected);
    QCOMPARE(nodeCheck(joined(js->getInitCode()), true), QString());
}

void TestJsSkinElementContent::pdfPreview()
{
    QSharedPointer<Skin> skin = newSkin();
    auto p = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("p"));
    as<SkinElementPdf>(p)->pdfFile = QStringLiteral("a.pdf");
    GeneratorRun run(skin, true);
    auto *js = static_cast<JsSkinElementPdf *>(run.js(p));
    QCOMPARE(js->getInitCreateCode(),
             (QStringList{ "el=me._p=document.createElement('div');", "me._p.zvInitPdf = function() {};" }));
    QVERIFY(js->pdfOutputPath.isEmpty());
    const QMap<QString, QString> css = js->getCssProperties();
    QCOMPARE(css.value(QStringLiteral("background-color")), QStringLiteral("white"));
    QCOMPARE(css.value(QStringLiteral("background-image")), QStringLiteral("url(\"media/skin_pdf_bg.png\")"));
    QCOMPARE(css.value(QStringLiteral("background-repeat")), QStringLiteral("repeat"));
    QVERIFY(!css.contains(QStringLiteral("background")));
    // Outside the preview the rectangle's own background stays.
    GeneratorRun output(skin);
    QVERIFY(output.js(p)->getCssProperties().contains(QStringLiteral("background")));
    QVERIFY(!output.js(p)->getCssProperties().contains(QStringLiteral("background-image")));
}

void TestJsSkinElementContent::codeProperties()
{
    QSharedPointer<Skin> skin = newSkin();
    auto c = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("c"));
    auto *e = as<SkinElementCode>(c);
    e->code = QStringLiteral("run();");
    e->codeProps = { { "d", "Hello" },
                     { "a", 1 },
                     { "c", 0.5 },
                     { "b", "12" },
                     { "E", "x" },
                     { "f", "y" },
                     { "it's", "a'b\n</script>" } };
    e->codePropsTypes = { { "a", "checkbox" }, { "b", "spinbox" },  { "c", "doublespinbox" },
                          { "d", "text" },     { "E", "CHECKBOX" }, { "it's", "combobox" } };
    GeneratorRun run(skin);
    const QStringList lines = run.js(c)->getLateInitCode();
    QCOMPARE(lines, (QStringList{ "me._c.zvproperties = {", "\t'a': true,", "\t'b': 12,", "\t'c': 0.5,",
                                  "\t'd': 'Hello',", "\t'it\\'s': 'a\\'b\\n<\\/script>',", "};", "el = me._c;" } +
                     guardedCode("run();")));
    QCOMPARE(nodeCheck(joined(lines), true), QString());
}

void TestJsSkinElementContent::codeText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("emitted");
    QTest::newRow("semicolon added") << "a()"
                                     << "a();";
    QTest::newRow("semicolon after line break") << "a();\n"
                                                << "a();\\n;";
    QTest::newRow("empty") << ""
                           << ";";
    QTest::newRow("header") << "/*! <style>.x{}</style> */\nvar a = 1;"
                            << "\\nvar a = 1;";
    QTest::newRow("header with comments") << "/*! a /* b */ c */b();"
                                          << "b();";
    QTest::newRow("unclosed header") << "/*! never closed\nx()"
                                     << "\\/*! never closed\\nx();";
    QTest::newRow("quotes and script end") << "s = 'a\"</script>';"
                                           << "s = \\'a\\\"<\\/script>\\';";
}

void TestJsSkinElementContent::codeText()
{
    QFETCH(QString, code);
    QFETCH(QString, emitted);
    QSharedPointer<Skin> skin = newSkin();
    auto c = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("c"));
    as<SkinElementCode>(c)->code = code;
    GeneratorRun run(skin);
    QCOMPARE(run.js(c)->getLateInitCode(), QStringList{ "el = me._c;" } + guardedCode(emitted));
    QCOMPARE(run.js(c)->getInitCreateCode(), QStringList{ "el=me._c=document.createElement('div');" });
}

void TestJsSkinElementContent::codeLocalFiles()
{
    QSharedPointer<Skin> skin = newSkin();
    auto c = addNew<SkinElementCode>(skin, skin->root, QStringLiteral("c"));
    auto *e = as<SkinElementCode>(c);
    for (const char *name : { "lib.js", "../up.css", "/abs/x.json", "..", "" }) {
        auto file = QSharedPointer<SkinLocalFile>::create();
        file->fileName = QString::fromLatin1(name);
        file->data = QByteArray("data of ") + name;
        e->localFiles << file;
    }
    GeneratorRun run(skin);
    run.js(c)->getLateInitCode();
    QCOMPARE(run.generator->fileMap.keys(), (QStringList{ "lib.js", "up.css", "x.json" }));
    QCOMPARE(run.generator->fileMap.value(QStringLiteral("up.css")), QByteArray("data of ../up.css"));
    QVERIFY(run.generator->preloadList.isEmpty());
}

void TestJsSkinElementContent::externalSource_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<bool>("pushed");
    const QString update = QStringLiteral("el.zvUpdateImage();");
    QTest::newRow("relative") << "images/pic.png"
                              << QStringList{ "el.zvText=el.zvText_untranslated=basePath + \"images\\/pic.png\";",
                                              update }
                              << true;
    QTest::newRow("address") << "https://h/a.png"
                             << QStringList{ "el.zvText=el.zvText_untranslated=\"https:\\/\\/h\\/a.png\";", update }
                             << true;
    QTest::newRow("data url") << "data:image/png;base64,AA"
                              << QStringList{ "el.zvText=el.zvText_untranslated=\"data:image\\/png;base64,AA\";",
                                              update }
                              << true;
    QTest::newRow("root path") << "/a.png" << QStringList{ "el.zvText=el.zvText_untranslated=\"\\/a.png\";", update }
                               << true;
    QTest::newRow("empty") << "" << QStringList{ "el.zvText=el.zvText_untranslated=basePath + \"\";", update } << false;
    QTest::newRow("three characters") << "a.b"
                                      << QStringList{ "el.zvText=el.zvText_untranslated=basePath + \"a.b\";", update }
                                      << false;
    QTest::newRow("four characters") << "ab.c"
                                     << QStringList{ "el.zvText=el.zvText_untranslated=basePath + \"ab.c\";", update }
                                     << true;
    QTest::newRow("custom")
        << "_custom"
        << QStringList{ "if ((typeof hotspot !== 'undefined') && (hotspot) && (hotspot.customimage)) {",
                        "\tel.zvText=el.zvText_untranslated=hotspot.customimage;",
                        "\tels.setAttribute('src', hotspot.customimage);",
                        "\tels.style.width=hotspot.customimagewidth + 'px';",
                        "\tels.style.height=hotspot.customimageheight + 'px';",
                        "\tme.zvUse3d = hotspot.use3D;",
                        "\tme.zv3dDistance = hotspot.distance3D;",
                        "}" }
        << true;
}

void TestJsSkinElementContent::externalSource()
{
    QFETCH(QString, url);
    QFETCH(QStringList, source);
    QFETCH(bool, pushed);
    QSharedPointer<Skin> skin = newSkin();
    auto x = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("x"));
    as<SkinElementExternal>(x)->url = url;
    as<SkinElementExternal>(x)->altText = QStringLiteral("a \"quoted\" text");
    GeneratorRun run(skin);
    const QStringList lines = run.js(x)->getInitCreateCode();
    const qsizetype from = lines.indexOf(source.first());
    QVERIFY(from > 0);
    QCOMPARE(lines.mid(from, source.size()), source);
    QCOMPARE(lines.at(from + source.size()), QStringLiteral("els['ondragstart']=function() { return false; };"));
    QCOMPARE(lines.contains(QStringLiteral("player.checkLoaded.push(els);")), pushed);
    QCOMPARE(lines.last(), QStringLiteral("el.zvUpdateText();"));
    QVERIFY(lines.contains(QStringLiteral("el.zvAltText=\"a \\\"quoted\\\" text\";")));
    QCOMPARE(nodeCheck(joined(run.js(x)->getInitCode()), true), QString());
}

void TestJsSkinElementContent::externalPlaceholders()
{
    QSharedPointer<Skin> skin = newSkin();
    auto x = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("x"));
    as<SkinElementExternal>(x)->url = QStringLiteral("img/$(ut)-$(col).png");
    GeneratorRun run(skin);
    const QStringList lines = run.js(x)->getInitCreateCode();
    QCOMPARE(containing(lines, QStringLiteral("player.addListener(")),
             (QStringList{ "player.addListener('positionchanged', function() {",
                           "player.addListener('configloaded', function() {" }));
    QCOMPARE(containing(lines, QStringLiteral("zvUpdateImagePlaceholder();")).size(), 2);
    const QStringList placeholder{
        "el.zvUpdateImagePlaceholder = function() {",
        "\tif (me._x.zvText != \"img\\/\"+player._(me.zvUserdata.title)+\"-\"+player.getX()+\".png\") {",
        "\t\tme._x.zvText=\"img\\/\"+player._(me.zvUserdata.title)+\"-\"+player.getX()+\".png\";",
        "\t\tme._x.zvUpdateImage()",
        "\t}",
        "}"
    };
    QCOMPARE(slice(lines, placeholder.first(), placeholder.last()), placeholder);
    // Nothing loads the image before a listener fires.
    QVERIFY(!lines.contains(QStringLiteral("el.zvUpdateImage();")));
    QCOMPARE(nodeCheck(joined(lines), true), QString());

    // A text that depends on the timer gets that one listener only.
    struct TimerScope : JavaScriptSkinBase
    {
        using JavaScriptSkinBase::JavaScriptSkinBase;
        void evaluationString(SkinText *text) override
        {
            text->evaluation = QStringLiteral("\"\"+x+\"\"");
            text->events = { PlayerEventChangeNode, PlayerEventTimer, PlayerEventPositionChanged };
        }
    } scope(run.generator.get());
    JsSkinElementExternal timed(&scope, x.data());
    QCOMPARE(containing(timed.getInitCreateCode(), QStringLiteral("player.addListener(")),
             QStringList{ "player.addListener('timer', function() {" });
}

void TestJsSkinElementContent::externalOverflow_data()
{
    QTest::addColumn<bool>("mask");
    QTest::addColumn<bool>("clip");
    QTest::addColumn<bool>("scrollbars");
    QTest::addColumn<QString>("overflow");
    QTest::newRow("no clip") << false << false << true << "";
    QTest::newRow("no clip, mask") << true << false << false << "hidden";
    QTest::newRow("clip") << false << true << false << "hidden";
    QTest::newRow("clip, scroll bars") << true << true << true << "auto";
}

void TestJsSkinElementContent::externalOverflow()
{
    QFETCH(bool, mask);
    QFETCH(bool, clip);
    QFETCH(bool, scrollbars);
    QFETCH(QString, overflow);
    QSharedPointer<Skin> skin = newSkin();
    auto x = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("x"));
    auto *e = as<SkinElementExternal>(x);
    e->mask = mask;
    e->externalClip = clip;
    e->externalScrollbars = scrollbars;
    GeneratorRun run(skin);
    const QMap<QString, QString> css = run.js(x)->getCssProperties();
    QCOMPARE(css.value(QStringLiteral("overflow")), overflow);
    QVERIFY(css.contains(QStringLiteral("border")));
}

void TestJsSkinElementContent::externalCustom()
{
    QSharedPointer<Skin> skin = newSkin();
    auto x = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("x"));
    auto *e = as<SkinElementExternal>(x);
    e->url = QStringLiteral("_custom");
    e->anchor = 4;
    e->m_dx = -5;
    e->m_dy = 2.5;
    e->m_borderWidth = 3;
    GeneratorRun run(skin);
    QCOMPARE(
        run.js(x)->getLateInitCode(),
        (QStringList{
            "if ((typeof hotspot !== 'undefined') && (hotspot) && (hotspot.customimage)) {",
            "\tme._x.style.width=hotspot.customimagewidth + 'px';",
            "\tme._x.style.height=hotspot.customimageheight + 'px';", "\tlet d = -5;",
            "\tme._x.style.left='calc(50% - ' + ((hotspot.customimagewidth)/2 + 3) + 'px' + (d < 0 ? ' - ' : ' + ') "
            "+ Math.abs(d) + 'px)';",
            "\td = 2.5;",
            "\tme._x.style.top='calc(50% - ' + ((hotspot.customimageheight)/2 + 3) + 'px' + (d < 0 ? ' - ' : ' + ') "
            "+ Math.abs(d) + 'px)';",
            "}" }));
    run.js(x)->getEvents();
    const QStringList layout = run.js(x)->eventCode.value(QStringLiteral("sizechanged"));
    QVERIFY(layout.contains(QStringLiteral("\tcurrentWidth = hotspot.customimagewidth;")));
    QCOMPARE(nodeCheck(joined(run.js(x)->getLateInitCode() + layout), true), QString());
    // Anchored at the left: no placement lines, only the size.
    e->anchor = 0;
    QCOMPARE(run.js(x)->getLateInitCode().size(), 4);
    e->url = QStringLiteral("a.png");
    QVERIFY(run.js(x)->getLateInitCode().isEmpty());
}

void TestJsSkinElementContent::button_data()
{
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QStringList>("mouseover");
    QTest::addColumn<QStringList>("mouseout");
    QTest::addColumn<QStringList>("mousedown");
    QTest::addColumn<QStringList>("mouseup");
    const QString toOver = QStringLiteral("me._btn1__img.src=me._btn1__img.zvOverSrc;");
    const QString toNormal = QStringLiteral("me._btn1__img.src=me._btn1__img.zvNormalSrc;");
    const QString toDown = QStringLiteral("me._btn1__img.src=me._btn1__img.zvDownSrc;");
    QTest::newRow("normal only") << false << false << QStringList() << QStringList() << QStringList() << QStringList();
    QTest::newRow("over only") << true << false << QStringList{ toOver } << QStringList{ toNormal } << QStringList()
                               << QStringList();
    QTest::newRow("active only") << false << true << QStringList() << QStringList() << QStringList{ toDown }
                                 << QStringList{ toNormal };
    QTest::newRow("both") << true << true << QStringList{ toOver } << QStringList{ toNormal } << QStringList{ toDown }
                          << QStringList{ "if (skin.player.getHasTouch()) {",
                                          "\tme._btn1__img.src = me._btn1__img.zvNormalSrc;", "} else {",
                                          "\tme._btn1__img.src = me._btn1__img.zvOverSrc;", "}" };
}

void TestJsSkinElementContent::button()
{
    QFETCH(bool, over);
    QFETCH(bool, down);
    QFETCH(QStringList, mouseover);
    QFETCH(QStringList, mouseout);
    QFETCH(QStringList, mousedown);
    QFETCH(QStringList, mouseup);
    QSharedPointer<Skin> skin = newSkin();
    auto b = addNew<SkinElementButton>(skin, skin->root, QStringLiteral("btn1"));
    auto i = addNew<SkinElementImage>(skin, skin->root, QStringLiteral("image"));
    auto *button = as<SkinElementButton>(b);
    // A large over picture goes into a file, a small pressed one inline.
    button->images = { picture(8, 8, 1), over ? picture(200, 200, 2) : QSharedPointer<ZvSkinImage>::create(),
                       down ? picture(8, 8, 3) : QSharedPointer<ZvSkinImage>::create() };
    as<SkinElementImage>(i)->images = { button->images.first() };
    GeneratorRun run(skin);
    i->uid = b->uid;
    const QStringList lines = run.js(b)->getInitCreateCode();
    // The image element's creation code, with the button's type keyword in its classes.
    QStringList image = run.js(i)->getInitCreateCode();
    image.replaceInStrings(QStringLiteral("zvskin_image"), QStringLiteral("zvskin_button"));
    image.replaceInStrings(QStringLiteral("'alt', 'image'"), QStringLiteral("'alt', 'btn1'"));
    QCOMPARE(lines.mid(0, image.size()), image);
    QStringList added = lines.mid(image.size());
    QCOMPARE(added.contains(QStringLiteral("hs=basePath + 'images\\/btn1__o.png';")), over);
    QCOMPARE(added.contains(QStringLiteral("me._btn1__img.zvOverSrc=hs;")), over);
    QCOMPARE(added.contains(QStringLiteral("me._btn1__img.zvDownSrc=hs;")), down);
    QCOMPARE(run.generator->fileMap.contains(QStringLiteral("images/btn1__o.png")), over);
    JsSkinElement *js = run.js(b);
    js->getEvents();
    QCOMPARE(js->eventCode.value(QStringLiteral("mouseover")), mouseover);
    QCOMPARE(js->eventCode.value(QStringLiteral("mouseout")), mouseout);
    QCOMPARE(js->eventCode.value(QStringLiteral("mousedown")), mousedown);
    QCOMPARE(js->eventCode.value(QStringLiteral("mouseup")), mouseup);
    QCOMPARE(nodeCheck(joined(lines + js->eventCode.value(QStringLiteral("mouseup"))), true), QString());
}

// Every text of the four kinds that lands in a literal holds quotes, a backslash, a line break,
// "</script>" and letters beyond ASCII: the whole script still parses, in the preview too.
void TestJsSkinElementContent::hostileTexts()
{
    QSharedPointer<Skin> skin = newSkin();
    auto p = addNew<SkinElementPdf>(skin, skin->root, hostileText(QStringLiteral("pdf")));
    as<SkinElementPdf>(p)->pdfFile = hostileText(QStringLiteral("doc/"));
    auto c = addNew<SkinElementCode>(skin, skin->root, hostileText(QStringLiteral("code")));
    as<SkinElementCode>(c)->codeProps = { { hostileText(QStringLiteral("k")), hostileText(QStringLiteral("v")) } };
    as<SkinElementCode>(c)->codePropsTypes = { { hostileText(QStringLiteral("k")), QStringLiteral("text") } };
    as<SkinElementCode>(c)->code = QStringLiteral("var a = 1");
    auto templ = addNew<SkinElementHotspot>(skin, skin->root, QStringLiteral("T"));
    for (const QSharedPointer<SkinElement> &parent : { skin->root, templ }) {
        for (const QString &url : { hostileText(QStringLiteral("u")), hostileText(QStringLiteral("$(ut)$(hs)")),
                                    QStringLiteral("_custom") }) {
            auto x = addNew<SkinElementExternal>(skin, parent, hostileText(QStringLiteral("x")));
            as<SkinElementExternal>(x)->url = url;
            as<SkinElementExternal>(x)->altText = hostileText(QStringLiteral("alt"));
            as<SkinElementExternal>(x)->cssStylesInner = hostileText(QStringLiteral("css"));
        }
    }
    auto b = addNew<SkinElementButton>(skin, skin->root, hostileText(QStringLiteral("button")));
    as<SkinElementButton>(b)->images = { picture(4, 4, 1), picture(4, 4, 2), picture(4, 4, 3) };
    for (bool preview : { false, true }) {
        JavaScriptSkin generator(skin, QStringLiteral("images"), preview);
        generator.createSkinElements();
        const QStringList script = generator.getCode();
        QCOMPARE(nodeCheck(joined(script)), QString());
        QVERIFY(!joined(script).contains(QLatin1String("</script>")));
    }
}

QTEST_GUILESS_MAIN(TestJsSkinElementContent)
#include "tst_jsskinelementcontent.moc"
