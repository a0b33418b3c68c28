#pragma once

class TApp;

// The application's commands that show and hide the tool windows (Clipboard, Team, Requirement
// Matrix, Project Scrapbook, Global Text Search) and run the dictionary tool dialogs (Glossary,
// Compare Dictionaries, Data Types, Stereotypes). Each item is offered only while its window
// exists or its dialog is registered.
void RegisterToolWindowCommands(TApp &app);

// Each shows a hidden window or hides a shown one.
void DoClipboardWindow();
void DoGlobalSearch(); // says it is not available when there is no such window
void DoTeamWindow();
void DoPictureWindow(); // the Project Scrapbook
// For the current requirement document.
void DoRequirementMatrixWindow();

// The modal dictionary tool dialogs; each says it is not available until registered.
void DoGlossary();
void DoCompareDictionary();
void DoDataTypes();
void DoStereotypes();
