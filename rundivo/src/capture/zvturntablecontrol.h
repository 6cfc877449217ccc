#pragma once

#include <QDir>

class ZvTurntableControl
{
public:
    // The turntable device scripts: the "turntable/dir" setting, else "Turntables" in the
    // product's application-data folder, created where missing.
    static QDir defaultScriptDirectory();
};
