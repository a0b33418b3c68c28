#pragma once

// Registers with the class and data model document and view the model generators (Data Model
// From Dictionary, Class Model From Namespace, From Inheritance, From Dictionary, For Ada, Foreign
// Keys, Physical Model) and the document commands (Document Defaults, Parent Attachments,
// Customize Reports).
void RegisterModelGenerationCommands();
