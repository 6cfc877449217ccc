#pragma once

#include <QString>

// Code of the installed product catalogue's language; "en" until one loads. Kept below the
// widgets so that code without a display (the device-script host) reads it too.
extern QString currentLanguage;
