#pragma once

#include "config/zvconfigmaps.h"
#include "skin/skin.h"

#include <QCoreApplication>
#include <QSharedPointer>

// One quiet application object and the keyword maps, once per fuzzer process.
inline void zvEnsureSkinFuzzApp()
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = [] {
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
        auto *made = new QCoreApplication(argc, argv);
        initConfigMaps();
        return made;
    }();
    Q_UNUSED(app);
}

// Reads into a fresh skin held the way owners hold it; writes back what was read.
inline void zvFuzzSkin(const QByteArray &xml, class ZipFile *archive)
{
    QSharedPointer<Skin> skin(new Skin());
    skin->selfRef = skin;
    skin->clear();
    if (skin->loadXml(xml, archive) == 0 && skin->count() < 5000)
        skin->xmlString(nullptr);
}
