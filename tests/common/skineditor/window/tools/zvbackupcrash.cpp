// Writes skin editor backups (or saves) of a skin with 30 MiB of media in a loop and prints
// "start" and "end <path>" around each, so that a test can kill it in the middle of a write.
// Arguments: "backup" <backup folder>, or "save" <backup folder> <skin file>.

#include "support/skincontrollertestutil.h"

#include "app/gui/zvapplication.h"
#include "skin/elements/skinelementrectangle.h"
#include "skin/resources/skinsound.h"
#include "skineditor/window/dialogskin2.h"
#include "skineditor/window/skinautobackup.h"

#include <QRandomGenerator>
#include <QSettings>

#include <cstdio>

namespace {

class CrashApplication : public ZvApplication
{
public:
    using ZvApplication::ZvApplication;
    QWidget *mainAppWindow() override { return nullptr; }
};

} // namespace

int main(int argc, char **argv)
{
    CrashApplication app(argc, argv);
    zvApp = &app;
    app.setOrganizationName(QStringLiteral("ZevrinSoftware"));
    app.setApplicationName(QStringLiteral("Rundivo"));
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const bool save = args.at(1) == QLatin1String("save");
    {
        QSettings settings;
        settings.setValue(QStringLiteral("general/autobackupfolder"), args.at(2));
        settings.setValue(QStringLiteral("general/autobackupcount"), 3);
        settings.setValue(QStringLiteral("general/autobackupinterval"), 0);
    }
    initConfigMaps();
    DialogSkin2 window(nullptr, {}, true, false);
    // The window makes no backup object without an interval: this program drives the writes.
    SkinAutoBackup backup;
    add<SkinElementRectangle>(window.model, window.model->root, QStringLiteral("edited"));
    auto *sound = new SkinSound(window.model);
    sound->id = QStringLiteral("media");
    sound->data.resize(30 * 1024 * 1024);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32 *>(sound->data.data()), sound->data.size() / 4);
    window.model->sounds.append(sound);
    if (save)
        window.fileName = args.at(3);
    for (;;) {
        std::printf("start\n");
        std::fflush(stdout);
        QString path;
        if (save) {
            (void)window.model->save(args.at(3), true);
            path = args.at(3);
        } else {
            backup.start(window.model.data(), QString());
            backup.wait();
            path = backup.lastGood;
        }
        std::printf("end %s\n", qPrintable(path));
        std::fflush(stdout);
    }
}
