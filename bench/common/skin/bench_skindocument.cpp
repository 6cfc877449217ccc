// Load and save of a large skin against the floor of its parts (archive, DOM, picture decoding),
// and the editor document's walks that every undo step runs (warnings, unique ids). Open and save
// of many small elements (5,000, 20,000, 100,000; 300 nested groups) against a bare parse and a
// bare write of the same XML. Open and save of one element that holds what the reader does not
// know: 200,000 keys (of one tag, and each of its own) or 100,000 attributes.
#include "support/benchlargeskin.h"
#include "support/benchsmoke.h"

#include "config/zvconfigmaps.h"
#include "media/zip/zipfile.h"
#include "skin/actions/skinelementaction.h"
#include "skin/elements/skinelementcloner.h"
#include "skin/elements/skinelementimage.h"
#include "skin/elements/skinelementsvg.h"
#include "skin/elements/skinelementtext.h"
#include "skin/model/skinmodel2.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

QSharedPointer<SkinModel2> newModel()
{
    initConfigMaps();
    QSharedPointer<SkinModel2> model(new SkinModel2());
    model->setSkinWPtr(model);
    return model;
}

QSharedPointer<SkinElement> add(const QSharedPointer<SkinModel2> &model, SkinElement *made,
                                const QSharedPointer<SkinElement> &parent, const QString &id)
{
    QSharedPointer<SkinElement> e(made);
    e->self = e;
    e->id = id;
    parent->addElement(e);
    return e;
}

QByteArray encoded(int seed, const char *format)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 200, 220));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (int i = 0; i < 40; ++i)
        painter.drawLine((i * seed) % 256, 0, (i * 13) % 256, 255);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// 500 elements: 100 pictures (PNG and WebP), 20 SVGs, the rest texts and containers.
QString makeSkinFile(const QString &folder)
{
    QSharedPointer<SkinModel2> model = newModel();
    QSharedPointer<SkinElement> group = model->root;
    for (int i = 0; i < 500; ++i) {
        const QString id = QStringLiteral("e%1").arg(i);
        if (i % 25 == 0)
            group = add(model, new SkinElementContainer(model), model->root, id);
        else if (i % 5 == 1) {
            auto *image = new SkinElementImage(model);
            image->images.first()->setRawImage(encoded(i, i % 2 ? "PNG" : "WEBP"), QString());
            add(model, image, group, id);
        } else if (i % 25 == 2) {
            auto *svg = new SkinElementSvg(model);
            svg->normalSvg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                                            "<circle cx=\"32\" cy=\"32\" r=\"%1\"/></svg>")
                                 .arg(10 + i % 20)
                                 .toUtf8();
            add(model, svg, group, id);
        } else {
            add(model, new SkinElementText(model), group, id);
        }
    }
    const QString path = folder + QStringLiteral("/large.zvsk");
    if (!model->save(path, false))
        return QString();
    return path;
}

const QString &skinFile()
{
    static QTemporaryDir dir;
    static const QString path = makeSkinFile(dir.path());
    return path;
}

// Peak resident memory since the last reset, in KiB.
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

long currentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_FloorZipDomPictures(benchmark::State &state)
{
    const QString path = skinFile();
    resetPeak();
    const long base = currentKiB();
    for (auto _ : state) {
        ZipFile archive;
        archive.load(path);
        QDomDocument doc;
        doc.setContent(archive.getFileData(QStringLiteral("skin.xml")));
        const QDomNodeList images = doc.elementsByTagName(QStringLiteral("image"));
        for (int i = 0; i < images.size(); ++i) {
            QByteArray bytes = archive.getFileData(images.item(i).toElement().text());
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            benchmark::DoNotOptimize(reader.read());
        }
    }
    state.counters["peak_growth_KiB"] = double(peakKiB() - base);
}

void BM_LoadSkin(benchmark::State &state)
{
    const QString path = skinFile();
    resetPeak();
    const long base = currentKiB();
    for (auto _ : state) {
        QSharedPointer<SkinModel2> model = newModel();
        benchmark::DoNotOptimize(model->load(path));
    }
    state.counters["peak_growth_KiB"] = double(peakKiB() - base);
}

void BM_SaveSkin(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = newModel();
    if (!model->load(skinFile())) {
        state.SkipWithError("the skin does not open");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.zvsk"));
    resetPeak();
    const long base = currentKiB();
    for (auto _ : state)
        benchmark::DoNotOptimize(model->save(out, false));
    state.counters["peak_growth_KiB"] = double(peakKiB() - base);
}

// 2,000 elements, 40 ids shared by many namesakes, hundreds of actions, some cloners.
QSharedPointer<SkinModel2> crowded()
{
    QSharedPointer<SkinModel2> model = newModel();
    QList<QSharedPointer<SkinElement>> parents{ model->root };
    for (int i = 0; i < 2000; ++i) {
        const QSharedPointer<SkinElement> parent = parents.at((i * 7919) % parents.size());
        SkinElement *made = i % 50 == 0 ? static_cast<SkinElement *>(new SkinElementCloner(model))
                                        : static_cast<SkinElement *>(new SkinElementText(model));
        QSharedPointer<SkinElement> e = add(model, made, parent, QStringLiteral("n%1").arg(i % 40));
        if (i % 5 == 0) {
            QSharedPointer<SkinElementAction> action(new SkinElementAction(e));
            action->actionType = ActionTypeHide;
            action->actionTarget = QStringLiteral("n%1").arg(i % 60);
            e->actions.append(action);
        }
        parents.append(e);
    }
    return model;
}

void BM_ElementWarnings(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = crowded();
    for (auto _ : state)
        model->generateElementWarnings();
    state.counters["elements"] = double(model->count());
}

void BM_UniqueIdAfterPastes(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = crowded();
    QSharedPointer<SkinElement> target =
        add(model, new SkinElementContainer(model), model->root, QStringLiteral("paste"));
    for (int i = 0; i < 199; ++i)
        add(model, new SkinElementText(model), target, model->getUniqueId(QStringLiteral("Button"), QLatin1Char('_')));
    // The 200th paste of the same base name.
    for (auto _ : state)
        benchmark::DoNotOptimize(model->getUniqueId(QStringLiteral("Button"), QLatin1Char('_')));
}

// Generated skins by size (a negative size: that many nested levels), saved once per run.
struct GeneratedSkin
{
    QString path;
    QByteArray xml;
    QString saveError;
};

const GeneratedSkin &generated(int size)
{
    static QTemporaryDir dir;
    static std::map<int, GeneratedSkin> made;
    auto found = made.find(size);
    if (found != made.end())
        return found->second;
    QSharedPointer<SkinModel2> model = size < 0 ? benchlarge::deepSkin(-size) : benchlarge::flatSkin(size);
    GeneratedSkin skin;
    skin.path = dir.filePath(QStringLiteral("generated%1.zvsk").arg(size));
    if (!model->save(skin.path, false))
        skin.saveError = model->saveError();
    ZipFile archive;
    // The floors read the whole XML, also where it is larger than the media budget.
    archive.setInflateBudget(Skin::archiveLimits().budget + Skin::archiveLimits().xmlCap);
    archive.load(skin.path);
    skin.xml = archive.getFileData(QStringLiteral("skin.xml"));
    return made.emplace(size, skin).first->second;
}

void BM_OpenGenerated(benchmark::State &state)
{
    const GeneratedSkin &skin = generated(int(state.range(0)));
    if (!skin.saveError.isEmpty()) {
        state.SkipWithError(skin.saveError.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        QSharedPointer<SkinModel2> model = benchlarge::emptySkin();
        if (!model->load(skin.path)) {
            state.SkipWithError(model->loadError().toUtf8().constData());
            break;
        }
        state.counters["elements"] = double(model->count());
    }
    state.counters["xml_KiB"] = double(skin.xml.size()) / 1024.0;
    // How well the XML packs, against the ratio a large skin.xml may have.
    state.counters["xml_per_file_byte"] = double(skin.xml.size()) / double(QFileInfo(skin.path).size());
}

// The floor of an open: the same XML read token by token.
void BM_BareStreamParse(benchmark::State &state)
{
    const GeneratedSkin &skin = generated(int(state.range(0)));
    for (auto _ : state) {
        QXmlStreamReader reader(skin.xml);
        int elements = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                ++elements;
        }
        benchmark::DoNotOptimize(elements);
    }
}

// The other floor: the same XML into a DOM.
void BM_BareDomParse(benchmark::State &state)
{
    const GeneratedSkin &skin = generated(int(state.range(0)));
    for (auto _ : state) {
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(skin.xml));
    }
}

void BM_SaveGenerated(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = benchlarge::emptySkin();
    if (!model->load(generated(int(state.range(0))).path)) {
        state.SkipWithError("the skin does not open");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.zvsk"));
    for (auto _ : state)
        benchmark::DoNotOptimize(model->save(out, false));
}

// What the editor window's Save does on the GUI thread: the copy that the worker writes.
void BM_SaveCopyGenerated(benchmark::State &state)
{
    QSharedPointer<SkinModel2> model = benchlarge::emptySkin();
    if (!model->load(generated(int(state.range(0))).path)) {
        state.SkipWithError("the skin does not open");
        return;
    }
    for (auto _ : state) {
        QSharedPointer<Skin> copy(new Skin());
        copy->selfRef = copy;
        copy->clone(model.data());
        benchmark::DoNotOptimize(copy->count());
    }
}

// What the window's Open does on the GUI thread: taking over the skin read on the worker.
void BM_OpenAdoptGenerated(benchmark::State &state)
{
    const QString path = generated(int(state.range(0))).path;
    QSharedPointer<SkinModel2> model = benchlarge::emptySkin();
    for (auto _ : state) {
        state.PauseTiming();
        QSharedPointer<Skin> read(new Skin());
        read->selfRef = read;
        const bool opened = bool(read->load(path));
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the skin does not open");
            break;
        }
        model->adoptLoaded(*read);
    }
}

// The floor of a save: the same XML written from a DOM into an archive.
void BM_BareWrite(benchmark::State &state)
{
    QDomDocument doc;
    doc.setContent(generated(int(state.range(0))).xml);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.zvsk"));
    for (auto _ : state) {
        ZipFile archive;
        archive.addFile(doc.toByteArray(2), QStringLiteral("skin.xml"));
        benchmark::DoNotOptimize(archive.save(out));
    }
}

// The floor of a save without a DOM: the same XML written token by token by a stream writer
// into an archive.
void BM_BareStreamWrite(benchmark::State &state)
{
    struct Token
    {
        QXmlStreamReader::TokenType type;
        QString name;
        QXmlStreamAttributes attributes;
        QString text;
    };
    std::vector<Token> tokens;
    QXmlStreamReader reader(generated(int(state.range(0))).xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType type = reader.readNext();
        if (type == QXmlStreamReader::StartElement)
            tokens.push_back({ type, reader.qualifiedName().toString(), reader.attributes(), QString() });
        else if (type == QXmlStreamReader::EndElement)
            tokens.push_back({ type, QString(), {}, QString() });
        else if (type == QXmlStreamReader::Characters && !reader.isWhitespace())
            tokens.push_back({ type, QString(), {}, reader.text().toString() });
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.zvsk"));
    for (auto _ : state) {
        QByteArray xml;
        QXmlStreamWriter writer(&xml);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(2);
        writer.writeStartDocument();
        for (const Token &token : tokens) {
            if (token.type == QXmlStreamReader::StartElement) {
                writer.writeStartElement(token.name);
                writer.writeAttributes(token.attributes);
            } else if (token.type == QXmlStreamReader::EndElement) {
                writer.writeEndElement();
            } else {
                writer.writeCharacters(token.text);
            }
        }
        writer.writeEndDocument();
        ZipFile archive;
        archive.addFile(xml, QStringLiteral("skin.xml"));
        benchmark::DoNotOptimize(archive.save(out));
    }
}

// What the deflate level of a save costs and buys on the generated skin.xml: arguments size, level.
void BM_DeflateLevel(benchmark::State &state)
{
    const QByteArray &xml = generated(int(state.range(0))).xml;
    const int level = int(state.range(1));
    qint64 packed = 0;
    for (auto _ : state)
        packed = ZipFile::deflated(xml, level).size();
    state.counters["packed_KiB"] = double(packed) / 1024.0;
    state.counters["xml_per_packed_byte"] = packed ? double(xml.size()) / double(packed) : 0.0;
}

// One text element holding a text of that many MiB: the file stays small, the XML does not.
const QString &longTextSkin(int mebibytes)
{
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    auto found = made.find(mebibytes);
    if (found != made.end())
        return found->second;
    QSharedPointer<SkinModel2> model = benchlarge::emptySkin();
    auto *text = new SkinElementText(model);
    text->text = QStringLiteral("All work and no play. ").repeated((mebibytes << 20) / 22);
    benchlarge::add(text, model->root, QStringLiteral("long"));
    const QString path = dir.filePath(QStringLiteral("text%1.zvsk").arg(mebibytes));
    if (!model->save(path, false))
        return made.emplace(mebibytes, QString()).first->second;
    return made.emplace(mebibytes, path).first->second;
}

void BM_OpenLongText(benchmark::State &state)
{
    const QString &path = longTextSkin(int(state.range(0)));
    resetPeak();
    const long base = currentKiB();
    for (auto _ : state) {
        QSharedPointer<SkinModel2> model = benchlarge::emptySkin();
        if (!model->load(path)) {
            state.SkipWithError("the skin does not open");
            break;
        }
    }
    state.counters["file_KiB"] = double(QFileInfo(path).size()) / 1024.0;
    state.counters["peak_growth_MiB"] = double(peakKiB() - base) / 1024.0;
}

// One text element with count unknown keys of one tag (kind 0) or each of its own tag (1), or
// count unknown attributes (2); the path of the archive, empty when it could not be written.
const QString &unknownContentSkin(int kind, int count)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, int>, QString> made;
    const auto key = std::make_pair(kind, count);
    if (const auto it = made.find(key); it != made.end())
        return it->second;
    QSharedPointer<SkinModel2> model = newModel();
    add(model, new SkinElementText(model), model->root, QStringLiteral("t"));
    QByteArray xml = model->xmlString(nullptr);
    QByteArray unknown;
    // In the writer's form (keys indented at the element's depth, attributes sorted), so that a
    // save gives the same bytes.
    if (kind == 2) {
        QList<QByteArray> names;
        for (int i = 0; i < count; ++i)
            names << "a" + QByteArray::number(i);
        std::sort(names.begin(), names.end());
        for (const QByteArray &name : std::as_const(names))
            unknown += " " + name + "=\"1\"";
        xml.replace("<element>", "<element" + unknown + ">");
    } else {
        for (int i = 0; i < count; ++i)
            unknown += kind == 0 ? QByteArray("      <q/>\n") : "      <q" + QByteArray::number(i) + "/>\n";
        xml.replace("    </element>", unknown + "    </element>");
    }
    ZipFile archive;
    archive.addFile(xml, QStringLiteral("skin.xml"));
    const QString path = dir.filePath(QStringLiteral("unknown-%1-%2.zvsk").arg(kind).arg(count));
    return made.emplace(key, archive.save(path) == 0 ? path : QString()).first->second;
}

// Open and Save of a skin whose one element holds much that the reader does not know.
void BM_OpenSaveUnknownContent(benchmark::State &state)
{
    const QString &path = unknownContentSkin(int(state.range(0)), int(state.range(1)));
    if (path.isEmpty()) {
        state.SkipWithError("the skin could not be written");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.zvsk"));
    for (auto _ : state) {
        QSharedPointer<SkinModel2> model = benchlarge::emptySkin();
        if (!model->load(path) || !model->save(out, false)) {
            state.SkipWithError("the skin does not open or save");
            break;
        }
    }
    ZipFile before;
    ZipFile after;
    before.load(path);
    after.load(out);
    const QByteArray xml = before.getFileData(QStringLiteral("skin.xml"));
    state.counters["xml_KiB"] = double(xml.size()) / 1024.0;
    // 1 when the saved skin.xml is the one opened, byte for byte.
    state.counters["same"] = xml == after.getFileData(QStringLiteral("skin.xml")) ? 1 : 0;
}

// The floor of that open: the same XML read token by token.
void BM_BareParseUnknownContent(benchmark::State &state)
{
    ZipFile archive;
    archive.load(unknownContentSkin(int(state.range(0)), int(state.range(1))));
    const QByteArray xml = archive.getFileData(QStringLiteral("skin.xml"));
    for (auto _ : state) {
        QXmlStreamReader reader(xml);
        while (!reader.atEnd())
            reader.readNext();
        benchmark::DoNotOptimize(reader.hasError());
    }
}

void generatedSizes(benchmark::internal::Benchmark *bench)
{
    bench->Arg(benchSize(5000, 500))
        ->Arg(benchSize(20000, 2000))
        ->Arg(benchSize(-300, -30))
        ->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_OpenGenerated)->Apply(generatedSizes);
BENCHMARK(BM_OpenGenerated)->Arg(benchSize(100000, 5000))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareStreamParse)->Apply(generatedSizes)->Arg(benchSize(100000, 5000));
BENCHMARK(BM_BareDomParse)->Apply(generatedSizes)->Arg(benchSize(100000, 5000));
BENCHMARK(BM_SaveGenerated)->Apply(generatedSizes);
BENCHMARK(BM_BareWrite)->Apply(generatedSizes);
BENCHMARK(BM_BareStreamWrite)->Apply(generatedSizes);
BENCHMARK(BM_DeflateLevel)
    ->ArgsProduct({ { benchSize(5000, 500), benchSize(20000, 2000) }, { 1, 6, 9 } })
    ->ArgNames({ "elements", "level" })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCopyGenerated)->Apply(generatedSizes);
BENCHMARK(BM_OpenAdoptGenerated)->Apply(generatedSizes);
BENCHMARK(BM_OpenLongText)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenSaveUnknownContent)
    ->Args({ 0, benchSize(200000, 2000) })
    ->Args({ 1, benchSize(200000, 2000) })
    ->Args({ 2, benchSize(100000, 1000) })
    ->ArgNames({ "kind", "count" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BareParseUnknownContent)
    ->Args({ 1, benchSize(200000, 2000) })
    ->Args({ 2, benchSize(100000, 1000) })
    ->ArgNames({ "kind", "count" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FloorZipDomPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSkin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSkin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementWarnings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueIdAfterPastes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
