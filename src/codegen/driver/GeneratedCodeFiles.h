#pragma once

#include "platform/FilePath.h"
#include "runtime/records/QvTypes.h"

#include <functional>
#include <string>

class TDocument;

// Where generated code files go, how they are written and how open code windows of them are
// treated. Paths here are paths of this machine; a folder ends in "/". A file name made from an
// entry's name is Windows-1252 text until it joins its folder (platform::FilePath::fromRecorded).

// The folder that receives generated code when neither the dictionary nor the diagram names one:
// the project's folder, unless that is the program's own folder; else the diagram's folder, else
// the dictionary's, else the user's home. Never the program's installation folder.
platform::FilePath DefaultCodeFolder(const platform::FilePath &diagramPath, const platform::FilePath &dictionaryPath);

// A stored code folder (Windows form, folder macro or local) as a local folder ending in "/";
// `fallback` when it is empty or names the program's own folder.
platform::FilePath ResolveCodeFolder(const std::string &storedFolder, const platform::FilePath &fallback);

// Whether a file name made from an entry's name stays inside the folder it is put in: not empty,
// no separators, not "." or "..". A refused name is reported (false).
bool CheckCodeFileName(const std::string &fileName);

// Writes the block (CR line ends become CR LF) as the file's whole content through a temporary
// file and a rename, creating the folder; it does not wait for the disk, as generated code can be
// generated again. With `askBeforeReplacing` an existing file is replaced
// only when the user agrees. A failed write keeps the old file and is reported (false).
bool WriteGeneratedFile(const platform::FilePath &path, const CharBlock &block, bool askBeforeReplacing);

// The open code or browse document of the path (compared without case), null when none.
TDocument *FindCodeWindowOf(const platform::FilePath &path);
// Closes the document's window without saving it.
void CloseWithoutSaving(TDocument &document);

// "Select Code File": the path of the open, named code or browse window the user picks; empty when
// none is picked.
platform::FilePath ChooseOpenCodeWindow();

// Replaces the selection of the open code document of the path with the text (CR line ends);
// false when no such window is open.
bool InsertIntoCodeWindow(const platform::FilePath &path, const std::string &text);

// Opens a generated file in a code window. Tests install their own opener.
using GeneratedFileOpener = std::function<void(const platform::FilePath &path)>;
GeneratedFileOpener SetGeneratedFileOpener(GeneratedFileOpener opener);
void OpenGeneratedFile(const platform::FilePath &path);

// Messages of the generation commands.
void ShowCodeGenerationMessage(const std::string &text);
bool AskCodeGenerationQuestion(const std::string &text);
