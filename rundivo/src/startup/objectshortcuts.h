#pragma once

class ZvGlobalShortcuts;

// Registers the project window's shortcuts (category "Main Menu", category id "Main/Viewer"),
// then the skin editor's. Call once per registry, after it has read the stored keys.
void registerShortcuts(ZvGlobalShortcuts *shortcuts);
