#pragma once

// The built-in device scripts live in ":/resources/turntables". The library is static, so the
// bundle is registered by hand before anything reads it; calling this again does no harm.
void zvTurntableScriptsInitResources();
