#pragma once

class ZvGlobalShortcuts;

// Registers the skin editor window's shortcuts (category "Skin Editor", category id "SkinEditor").
// Call once per registry, after it has read the stored overrides.
void registerCommonShortcuts(ZvGlobalShortcuts *shortcuts);
