#pragma once

// Registers the screen-browse hook of the report scripts (ScreenBrowseHooks): while a screen
// window runs browse mode, scripts change its screens, read their values back into its objects and
// place media over its organizers.
void RegisterScreenBrowseHooks();
