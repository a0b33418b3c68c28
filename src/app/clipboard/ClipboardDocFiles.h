#pragma once

#include <string>

class TDocument;

// Clipboard document files: with the option MaintainClipboardFile on, the private clipboard of each
// diagram kind is also kept on disk, "clipDoc" plus the kind's extension in the option file's
// folder, so that copied objects can be pasted in a later run or in another running instance.
// A clipboard file is an ordinary document file of its kind (a class model's as a data model).

// The file of a document type (two kinds share "clipDoc.erd"), as the file system's bytes of its
// path; empty for kinds without one.
std::string ClipboardDocPath(const std::string &fileType);
bool ClipboardDocExists(const std::string &fileType);

// Copies the current diagram's number, title and page count into the target's first diagram,
// and the kind's diagram settings.
void CopyDiagramSettings(const std::string &fileType, TDocument &source, TDocument &target);

// Writes the private clipboard's shapes into a file of the kind at `path` (the file system's bytes), through a new
// document of the kind that pastes them. True when the whole file was written; a failed write leaves no file behind it.
bool WriteClipboardDoc(const std::string &fileType, const std::string &path, TDocument &source);

// Replaces the clipboard file of the private clipboard document's kind (after a cut or copy, and
// "Clipboard To Disk"). Nothing unless the option is on and a private clipboard exists.
void SaveClipboardDoc();

// Fills the private clipboard from the kind's clipboard file (a paste with Control held, and
// "Clipboard From Disk"). Nothing unless the option is on and the file exists.
void LoadClipboardDoc(const std::string &fileType);
