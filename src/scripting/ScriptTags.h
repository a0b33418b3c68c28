#pragma once

class ScriptTagTable;

// The tag families built so far, one registration each; the tag table calls them in the order of
// the chain after entering the whole keyword catalogue.

// Report name, user and organisation, dates and times, folders, language, run switches, the
// retired API tag and the output rewriting tags.
void RegisterGeneralTags(ScriptTagTable &table);
// Selections and selection blocks, variables, expressions, arrays and the data block, the WHILE,
// IF and point-in-rectangle loops and the loop end tags.
void RegisterVariableTags(ScriptTagTable &table);
// The string tags, the clipboard tags and the requirement field text (SETFIELD, GETFIELD).
void RegisterStringTags(ScriptTagTable &table);
// MATH.
void RegisterMathTags(ScriptTagTable &table);
// The named lists and BEGINEACHLIST.
void RegisterListTags(ScriptTagTable &table);
// MESSAGE and its dialog.
void RegisterMessageTag(ScriptTagTable &table);
// The file and folder tags, RESETANCHORS and the anchor counters (storage/FileTags.cpp).
void RegisterFileTags(ScriptTagTable &table);
// QUESTIONnn, RESPONSEnn, TOOLnn, the user tags and EXECUTE (tags/NumberedTags.cpp).
void RegisterNumberedTags(ScriptTagTable &table);
// The custom data tags (storage/CustomDataTags.cpp).
void RegisterCustomDataTags(ScriptTagTable &table);
// The named XML trees and the XML reading tags (storage/XmlTags.cpp).
void RegisterXmlTags(ScriptTagTable &table);
// The data-file tags (storage/DataFileTags.cpp).
void RegisterDataFileTags(ScriptTagTable &table);
// IMAGEMAP (model/ImageMapTag.cpp).
void RegisterImageMapTag(ScriptTagTable &table);
// APPNEXTWINDOWSCRIPT (tags/WindowScriptTag.cpp).
void RegisterWindowScriptTag(ScriptTagTable &table);
// The application-control tags: dialog controls by name, menu commands and their window scripts,
// documents by file name, URL and WAIT (tags/AppControlTags.cpp).
void RegisterAppControlTags(ScriptTagTable &table);
// DIALOGBEGIN to DIALOGEND, SELECTION and MULTIPLESELECTION (tags/DialogTags.cpp).
void RegisterDialogTags(ScriptTagTable &table);
