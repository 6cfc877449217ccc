// Opening the custom-property add button's menu over a 20 MB output skin made mostly of
// pictures: the first opening reads the skin, a later one finds its variables known.
#include "config/zvconfigmaps.h"
#include "customprops/zvaddcustompropbutton.h"
#include "project/config/rdvobjectconfigmaps.h"
#include "project/model/zvobjectproject.h"
#include "skin/elements/skinelementimage.h"
#include "skin/model/skinmodel2.h"
#include "skin/resources/skinvariable.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Fixture
{
    Fixture()
    {
        const QString skin = dir.filePath(QStringLiteral("large.zvsk"));
        auto model = QSharedPointer<SkinModel2>::create();
        model->setSkinWPtr(model);
        model->clear();
        // Noise does not compress: about 1 MB of JPEG per picture.
        QRandomGenerator random(7);
        for (int i = 0; i < 20; ++i) {
            QImage picture(1000, 1000, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y) {
                auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
                for (int x = 0; x < picture.width(); ++x)
                    line[x] = random.generate() | 0xff000000u;
            }
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "JPEG", 90);
            auto image = QSharedPointer<SkinElementImage>::create(model);
            image->self = image;
            image->id = QStringLiteral("picture %1").arg(i);
            image->images.first()->setRawImage(bytes, QStringLiteral("p.jpg"));
            model->root->addElement(image);
        }
        for (int i = 0; i < 40; ++i) {
            auto *variable = new SkinVariable;
            variable->name = QStringLiteral("var%1").arg(i);
            variable->type = VariableTypeText;
            variable->propertyType = i % 2 ? VariablePropertyTypeUserData : VariablePropertyTypeHotspot;
            model->variables.append(variable);
        }
        model->save(skin, false);
        size = QFileInfo(skin).size();
        project = ZvObjectProjectSPtr::create();
        (void)project->initFromConfigString(
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rundivoconfig><object><output><htmlcss><skinfile>%1"
                "</skinfile></htmlcss></output></object></rundivoconfig>\n")
                .arg(skin));
        button.reset(new ZvAddCustomPropButton(project, VariablePropertyTypeUserData));
    }
    QTemporaryDir dir;
    qint64 size = 0;
    ZvObjectProjectSPtr project;
    QScopedPointer<ZvAddCustomPropButton> button;
};

Fixture &fixture()
{
    static Fixture made;
    return made;
}

void BM_MenuFirstOpening(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        ZvAddCustomPropButton::clearSkinCache();
        const int loads = ZvAddCustomPropButton::skinLoadCount();
        emit f.button->menu()->aboutToShow();
        if (ZvAddCustomPropButton::skinLoadCount() != loads + 1)
            state.SkipWithError("the skin was not read");
    }
    state.counters["skinMB"] = double(f.size) / 1e6;
}

void BM_MenuLaterOpening(benchmark::State &state)
{
    Fixture &f = fixture();
    emit f.button->menu()->aboutToShow();
    const int loads = ZvAddCustomPropButton::skinLoadCount();
    for (auto _ : state)
        emit f.button->menu()->aboutToShow();
    state.counters["skinLoads"] = ZvAddCustomPropButton::skinLoadCount() - loads;
}

} // namespace

BENCHMARK(BM_MenuFirstOpening)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MenuLaterOpening)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    initConfigMaps();
    initObjectConfigMaps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
