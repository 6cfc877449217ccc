// Writes the media and content generators' fixture skins for the browser checks:
//   zvwritemediascript <folder> <loopback origin>
// <folder>/out/skin.js (output), <folder>/preview/skin.js (live preview) and <folder>/online/skin.js
// (video services, their frames pointed at the loopback origin), with a 200 x 100 picture
// "out/pic.png" and a three-page PDF "out/media/a&b #1 'c'.pdf". The clip comes from the test.
#include "support/elementtestutil.h"

#include "skin/actions/skinelementaction.h"
#include "skin/elements/zvskinimage.h"
#include "system/zvoutsideaddresses.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

#include <tuple>

namespace {

// The ampersand, hash, spaces and apostrophes each mean something in a URL, a query or a quoted
// script string, so an unescaped use of the name breaks visibly. mediaSkin() and main() both take
// the name from here, which keeps the script's reference and the written file in step.
const QString pdfName = QStringLiteral("a&b #1 'c'.pdf");

// Position is set on the base element, size through the cast to T. T has to be the type the
// element was created as, because the cast result is used without a check. The returned raw
// pointer does not own the element; callers use it at once to set type-specific fields.
template <typename T> T *place(const QSharedPointer<SkinElement> &e, double x, double y, float w, float h)
{
    e->m_dx = x;
    e->m_dy = y;
    as<T>(e)->width = w;
    as<T>(e)->height = h;
    // A permeable element gets pointer-events:none in its style, so the click boxes and players
    // must have the flag cleared to receive the mouse.
    e->permeable = false;
    return as<T>(e);
}

// The variable is named by plain text, so it has to match a name declared with fixtureVariable
// letter for letter. The text to store goes into actionValue2, not actionValue. One element can
// carry several such actions, since each call appends.
void setVariableOn(const QSharedPointer<SkinElement> &owner, SkinElementActionSource source, const QString &variable,
                   const QString &value)
{
    QSharedPointer<SkinElementAction> action(new SkinElementAction(owner));
    action->actionType = ActionTypeSetVariableValue;
    action->actionSource = source;
    action->actionTarget = variable;
    action->actionValue = QStringLiteral("0");
    action->actionValue2 = value;
    owner->actions << action;
}

// A box that shows and hides the target on a click.
void toggleOnClick(const QSharedPointer<Skin> &skin, const QString &id, double x, const QString &target)
{
    auto box = addNew<SkinElementContainer>(skin, skin->root, id);
    place<SkinElementContainer>(box, x, 0, 40, 20);
    QSharedPointer<SkinElementAction> action(new SkinElementAction(box));
    action->actionType = ActionTypeToggleVisible;
    action->actionSource = ActionSourceClick;
    action->actionTarget = target;
    box->actions << action;
}

// The picture has the same 20 x 20 size as the buttons that use it, and one flat colour, so a
// single pixel is enough to tell which image is shown.
QSharedPointer<ZvSkinImage> filled(const QColor &color)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(color);
    auto skinImage = QSharedPointer<ZvSkinImage>::create();
    skinImage->setImage(image);
    return skinImage;
}

// Each call builds a separate skin. main() calls it twice, so the normal and the preview generator
// do not work on the same elements.
QSharedPointer<Skin> mediaSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("media.zvsk");
    skin->setWindowSize(1000, 700);
    for (const char *name : { "active", "ended", "ended_yt1", "ended_yt2", "active_vm" })
        fixtureVariable(skin, QString::fromLatin1(name), VariableTypeText, QString());

    auto clip = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("Clip"));
    auto *v = place<SkinElementVideo>(clip, 0, 0, 160, 120);
    // This path starts at the server root while the hidden clip below uses a bare file name, so
    // both the absolute and the relative form reach the generated script.
    v->fileOrUrl = QStringLiteral("/clips/clip.webm");
    v->autoplay = false;
    v->muted = true;
    // Activation and deactivation write to the same variable, which therefore holds the latest of
    // the two states; the end of the clip has a variable of its own.
    setVariableOn(clip, ActionSourceActivate, QStringLiteral("active"), QStringLiteral("on"));
    setVariableOn(clip, ActionSourceDeactivate, QStringLiteral("active"), QStringLiteral("off"));
    setVariableOn(clip, ActionSourceMediaEnded, QStringLiteral("ended"), QStringLiteral("yes"));
    auto hidden = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("Hidden"));
    place<SkinElementVideo>(hidden, 170, 0, 60, 40)->fileOrUrl = QStringLiteral("clip.webm");
    hidden->visible = false;
    toggleOnClick(skin, QStringLiteral("toggle"), 300, QStringLiteral("Clip"));

    // The three colours are pure red, blue and green, and the border is zero, so played, loaded
    // and empty parts of the bar can be told apart by pixel and measured without an offset.
    const auto bar = [&](const QString &id, const QString &media, double y, float w, float h, int radius, int size,
                         bool playhead) {
        auto e = addNew<SkinElementSeekbar>(skin, skin->root, id);
        auto *s = place<SkinElementSeekbar>(e, 0, y, w, h);
        s->mediaElement = media;
        s->borderRadius = radius;
        s->m_borderWidth = 0;
        s->playheadSize = size;
        s->playheadEnabled = playhead;
        s->playbackProgressColor = QColor(255, 0, 0);
        s->downloadProgressColor = QColor(0, 0, 255);
        s->backgroundColor = QColor(0, 255, 0);
    };
    // Only this bar is tied to the real clip. The other three name "stub", which is no element of
    // this skin, and vary the playhead: off, on with size 0 on a 10 pixel bar, and on with size 20
    // on an 8 pixel bar, where it is larger than the bar is high.
    bar(QStringLiteral("bar"), QStringLiteral("Clip"), 200, 200, 10, 3, 0, true);
    bar(QStringLiteral("stubbar"), QStringLiteral("stub"), 300, 100, 10, 0, 0, false);
    bar(QStringLiteral("ph10"), QStringLiteral("stub"), 320, 100, 10, 3, 0, true);
    bar(QStringLiteral("ph8"), QStringLiteral("stub"), 340, 100, 8, 3, 20, true);

    auto btn = addNew<SkinElementButton>(skin, skin->root, QStringLiteral("btn"));
    place<SkinElementButton>(btn, 400, 0, 20, 20)->images = { filled(Qt::red), filled(Qt::green), filled(Qt::blue) };
    // The third entry is an image object without a picture. The list still has three entries, so
    // the case differs from the button above only in that one image being empty.
    auto overOnly = addNew<SkinElementButton>(skin, skin->root, QStringLiteral("overonly"));
    place<SkinElementButton>(overOnly, 430, 0, 20, 20)->images = { filled(Qt::red), filled(Qt::green),
                                                                   QSharedPointer<ZvSkinImage>::create() };

    // The picture is 200 x 100 and the boxes are 100 x 100, so the modes give different results:
    // showing it whole takes 100 x 50, covering the box takes 200 x 100, and stretching takes 100
    // x 100.
    const QList<QPair<QString, SkinElementScaling>> scalings = { { QStringLiteral("ext_min"), ElementScalingMin },
                                                                 { QStringLiteral("ext_max"), ElementScalingMax },
                                                                 { QStringLiteral("ext_fill"), ElementScalingFill },
                                                                 { QStringLiteral("ext_none"), ElementScalingNone } };
    int x = 200;
    for (const auto &s : scalings) {
        auto e = addNew<SkinElementExternal>(skin, skin->root, s.first);
        auto *ext = place<SkinElementExternal>(e, x, 360, 100, 100);
        ext->url = QStringLiteral("pic.png");
        ext->externalScaling = s.second;
        ext->externalEnlarge = false;
        ext->externalAlignment = 4;
        ext->m_borderWidth = 0;
        x += 110;
    }
    const QList<QPair<QString, int>> scrolled = { { QStringLiteral("ext_scroll_left"), 0 },
                                                  { QStringLiteral("ext_scroll_centre"), 1 },
                                                  { QStringLiteral("ext_scroll_right"), 2 } };
    // Starting again at 200 puts these boxes in the same columns as the row above: 200, 310 and
    // 420. They end at y 350, just clear of the scaling boxes that begin at 360. The picture is
    // 100 pixels wider than its box, so the three alignments show different parts of it.
    x = 200;
    for (const auto &s : scrolled) {
        auto e = addNew<SkinElementExternal>(skin, skin->root, s.first);
        auto *ext = place<SkinElementExternal>(e, x, 250, 100, 100);
        ext->url = QStringLiteral("pic.png");
        ext->externalClip = true;
        ext->externalScrollbars = true;
        ext->externalAlignment = s.second;
        ext->m_borderWidth = 0;
        x += 110;
    }
    auto custom = addNew<SkinElementExternal>(skin, skin->root, QStringLiteral("ext_custom"));
    place<SkinElementExternal>(custom, 600, 0, 20, 20)->url = QStringLiteral("_custom");

    auto pdf = addNew<SkinElementPdf>(skin, skin->root, QStringLiteral("doc"));
    auto *p = place<SkinElementPdf>(pdf, 600, 100, 380, 300);
    // Only the file name links this to the PDF that main() writes, which goes to out/media and not
    // to a docs folder.
    p->pdfFile = QStringLiteral("/docs/") + pdfName;
    p->pdfToolbar = false;
    p->pdfAllowDownload = false;
    // Opening on page 2 of 3 separates the cases: page 1 would mean the start page was ignored,
    // and page 3 is reached through the pager box.
    p->pdfStartPage = 2;
    toggleOnClick(skin, QStringLiteral("toggledoc"), 350, QStringLiteral("doc"));
    // A box that turns the document to its third page.
    auto pager = addNew<SkinElementContainer>(skin, skin->root, QStringLiteral("pagedoc"));
    place<SkinElementContainer>(pager, 350, 30, 40, 20);
    QSharedPointer<SkinElementAction> page(new SkinElementAction(pager));
    // The page turn travels as a set-text action aimed at the document, with the page number as
    // text in actionValue.
    page->actionType = ActionTypeSetText;
    page->actionSource = ActionSourceClick;
    page->actionTarget = QStringLiteral("doc");
    page->actionValue = QStringLiteral("3");
    page->actionValue2 = QStringLiteral("1");
    pager->actions << page;
    return skin;
}

QSharedPointer<Skin> onlineSkin()
{
    QSharedPointer<Skin> skin = newSkin();
    skin->fileName = QStringLiteral("online.zvsk");
    skin->setWindowSize(640, 480);
    for (const char *name : { "ended_yt1", "ended_yt2", "active_vm" })
        fixtureVariable(skin, QString::fromLatin1(name), VariableTypeText, QString());
    // Both players share a place and a video id, so they differ only in element id. The variable
    // name is built from that id, giving ended_yt1 and ended_yt2, which must be in the list
    // declared above.
    for (const char *id : { "yt1", "yt2" }) {
        auto e = addNew<SkinElementVideo>(skin, skin->root, QString::fromLatin1(id));
        auto *v = place<SkinElementVideo>(e, 0, 0, 160, 90);
        v->videoType = ElementVideoTypeYoutube;
        v->videoId = QStringLiteral("abc123&t=42");
        setVariableOn(e, ActionSourceMediaEnded, QStringLiteral("ended_") + QString::fromLatin1(id),
                      QStringLiteral("yes"));
    }
    auto vm = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("vm"));
    auto *v = place<SkinElementVideo>(vm, 200, 0, 160, 90);
    v->videoType = ElementVideoTypeVimeo;
    // As with the "&t=42" above, the id carries a tail with URL syntax, here a fragment. The
    // second Vimeo player has a bare id, no loop and no action, as the plain counterpart.
    v->videoId = QStringLiteral("76979871#t=30s");
    v->loop = true;
    setVariableOn(vm, ActionSourceActivate, QStringLiteral("active_vm"), QStringLiteral("on"));
    auto plain = addNew<SkinElementVideo>(skin, skin->root, QStringLiteral("plain"));
    auto *pv = place<SkinElementVideo>(plain, 400, 0, 160, 90);
    pv->videoType = ElementVideoTypeVimeo;
    pv->videoId = QStringLiteral("1234");
    return skin;
}

// The target folder has to exist already. A file that cannot be opened shows up as a painter that
// is not active, and the result is false.
bool writePdf(const QString &path)
{
    QPdfWriter writer(path);
    // The size is set before the painter starts, because a page that has already begun keeps its
    // size.
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    QFont font = painter.font();
    font.setPointSize(24);
    painter.setFont(font);
    for (int page = 1; page <= 3; ++page) {
        // The painter starts on page one, so a new page is requested only before pages 2 and 3;
        // asking each time would leave a blank first page.
        if (page > 1)
            writer.newPage();
        painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter,
                         QStringLiteral("Page %1").arg(page));
    }
    return painter.end();
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform choice while the application object is constructed, so this has to
    // come first. It lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installPlaceholders();
    const QStringList args = app.arguments();
    // The program's own name is the first argument, so two real ones make three. Wrong usage ends
    // with 2, any later failure with 1.
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: zvwritemediascript <folder> <loopback origin>\n";
        return 2;
    }
    const QDir out(args.at(1));
    // The addresses are replaced before any script is generated, so the online skin is written
    // with the loopback origin in place. A refused address stops the run.
    if (!ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::YoutubeEmbed, QUrl(args.at(2))) ||
        !ZvOutsideAddresses::setForTesting(ZvOutsideAddresses::VimeoPlayer, QUrl(args.at(2))))
        return 1;
    // The generator keeps only a weak reference to its skin.
    const QList<std::tuple<QString, QSharedPointer<Skin>, bool>> skins = {
        { QStringLiteral("out"), mediaSkin(), false },
        { QStringLiteral("preview"), mediaSkin(), true },
        { QStringLiteral("online"), onlineSkin(), false }
    };
    for (const auto &[folder, skin, preview] : skins) {
        JavaScriptSkin generator(skin, QStringLiteral("images"), preview);
        if (!writeSkinScript(generator, out.filePath(folder), QStringLiteral("skin.js")))
            return 1;
    }
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // Neither the image writer nor the PDF writer creates folders. The result is not tested here
    // because a missing folder makes one of the two writes below fail.
    QDir().mkpath(out.filePath(QStringLiteral("out/media")));
    if (!picture.save(out.filePath(QStringLiteral("out/pic.png"))) ||
        !writePdf(out.filePath(QStringLiteral("out/media/") + pdfName)))
        return 1;
    return 0;
}
