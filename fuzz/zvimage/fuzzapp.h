#pragma once

#include "fuzzmaxlen.h"

#include <QCoreApplication>

// One quiet application object per fuzzer process: settings, text codecs and
// image plugins need it, and log output would only slow the run down.
inline void zvEnsureFuzzApp()
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = [] {
        qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
        return new QCoreApplication(argc, argv);
    }();
    Q_UNUSED(app);
}
