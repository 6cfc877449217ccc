#pragma once

// Registers the built-in component families (":/resources/skincomponents": Feather, Material
// and Venis), which the build makes. A static library does not do this by itself; the
// installation calls it before it copies them.
void zvBuiltInComponentsInitResources();
