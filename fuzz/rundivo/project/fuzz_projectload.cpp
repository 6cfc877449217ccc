// Feeds arbitrary bytes to the project loader as a project file; a loaded
// project must also save to text and answer its grid.
#include "project/model/zvobjectproject.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = { name, nullptr };
    // The static initialisers run on the first call only, so later inputs reuse one application
    // and one set of config maps. argc and argv are static as well, because QCoreApplication keeps
    // using them after its constructor.
    static QCoreApplication *app = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        auto *application = new QCoreApplication(argc, argv);
        initObjectConfigMaps();
        return application;
    }();
    (void)app;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.rdvx"));
    {
        // The inner scope closes the file, and so flushes its buffer, before load() is given the
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    ZvObjectProject project;
    if (project.load(path, {})) {
        // Apart from QTVR input, 36 columns, 1 row, 2 states and 1 animation need 72 images.
        if (project.images.size() != qsizetype(project.columns) * project.rows * project.states * project.animations &&
            project.inputType() != InputTypeQtvr)
            abort();
        project.saveConfigToString();
        project.isModified();
    }
    return 0;
}
