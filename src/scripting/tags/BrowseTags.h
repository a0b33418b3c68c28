#pragma once

#include <memory>

class ScriptInterpreter;
class ScriptTagTable;
class TMidi;

// The MIDI output NOTEPLAY plays on outside browse mode (browse mode has its own); made and opened
// on first use. Tests put their own in.
std::unique_ptr<TMidi> &ScriptNoteOutput();

// The tags by which a script drives the screen window in browse mode: screens, the read-back of
// variables into its objects, globals, notes, audio, video and web pages.
void RegisterBrowseTags(ScriptTagTable &table);
