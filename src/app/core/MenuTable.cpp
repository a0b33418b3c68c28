/*
 * Supplies the fixed data behind the main window's menus and tool bar, and two yes-or-no tests on
 * command numbers; it creates no widget and runs no command. The shared captions tie each menu row
 * to its top menu, and the command number ties a menu row to a tool button: Save is 30 in both
 * tables. Each list is built on the first call of its function and handed out by const reference,
 * so the functions can be called in any order. The tests and the submenu names repeat values of
 * the menu table by hand, so renumbering or renaming an item means changing them too.
 */
#include "app/core/MenuTable.h"

#include "runtime/dialogs/EditCommandNumbers.h"

#include <QStyle>

#include <algorithm>
#include <cstring>

namespace {

using A = ItemAction;

// Each caption is written once because the list of top menus and the item rows both use it; a row
// with a different text would match no menu in that list. The ampersand marks the letter that
// opens the menu with Alt. The eleven letters, F, E, R, W, D, T, I, Q, M, O and H, all differ, and
// a new menu needs one that is still free, since a letter shared by two menus no longer picks out
// one of them.
constexpr const char *F = "&File";
constexpr const char *E = "&Edit";
constexpr const char *R = "&Report";
constexpr const char *W = "&Window";
constexpr const char *D = "&Diagram";
constexpr const char *T = "&Table";
// D already belongs to Diagram, so the mnemonic is the second letter, I. This is the one constant
// whose own name is not its mnemonic letter.
constexpr const char *Y = "D&ictionary";
// R is taken by Report, and for the next caption F is taken by File, so both use a letter from
// inside the word, Q and M.
constexpr const char *Q = "Re&quirement";
constexpr const char *M = "For&mat";
constexpr const char *O = "&Option";
constexpr const char *H = "&Help";

} // namespace

// Pairs each of the eleven captions with a plain name that has no ampersand, so "D&ictionary" goes
// with "DictionaryMenu". The order is the one in which the sections of MainMenuTable follow one
// another, from File to Help. A new top menu needs a caption constant, an entry here and its rows
// in that table.
const std::vector<TopMenu> &TopMenus()
{
    // A static inside the function is built on the first call and not at program start, so even
    // another file's static initialiser can call this. C++ runs that construction once, also when
    // threads race for it.
    static const std::vector<TopMenu> menus = {
        {F, "FileMenu"},    {E, "EditMenu"},   {R, "ReportMenu"},     {W, "WindowMenu"},
        {D, "DiagramMenu"}, {T, "TableMenu"},  {Y, "DictionaryMenu"}, {Q, "RequirementMenu"},
        {M, "FormatMenu"},  {O, "OptionMenu"}, {H, "HelpMenu"},
    };
    // The vector is const and lives until the program's statics are destroyed, so a caller may
    // keep references to its entries.
    return menus;
}

// Describes the main menu one row per item: top menu, path below it, number, shortcut or nullptr,
// action, and a name or nullptr. A bar in the path separates the levels, so "Generate|Data
// Model|Foreign Keys..." lies two submenus below Report. A caption alone does not identify an
// item: "Create..." is 350 under Diagram and 351 under Table. The number does not identify every
// row either, because items such as Exit and Tile carry 0 and are told apart by their action. Each
// A::Command row has a number, and a new one needs a number not yet used.
const std::vector<MenuEntry> &MainMenuTable()
{
    // In a NewChild row the number is not a command: 13, 73, 17 and 74 are the kinds that
    // NewDictionaryKind can hold, and the model rows carry 0. Some groups of command numbers run
    // in step with their captions. The scales take 711 to 718 in steps of 25%, so 714 is (714 -
    // 710) * 25 = 100%. Presentation rule n is 1900 + n. An image format made from a diagram has
    // the number of the same format made from the clipboard plus 10, as 1013 and 1003 for JPEG.
    static const std::vector<MenuEntry> table = {
        // File
        {F, "Project|New...", 356, "Ctrl+Shift+N", A::Command, "NewProjectCmd"},
        {F, "Project|Open...", 85, "Ctrl+Shift+O", A::Command, "OpenProjectCmd"},
        {F, "Project|Save", 357, "Ctrl+Shift+S", A::Command, "SaveProjectCmd"},
        {F, "Project|Close", 359, "Ctrl+Shift+W", A::Command, "CloseProjectCmd"},
        {F, "Project|Choose Project Folder...", 859, nullptr, A::Command, nullptr},
        {F, "New Document|Process Model...", 0, nullptr, A::NewChild, "NewDFDCmd"},
        {F, "New Document|Structure Model...", 0, nullptr, A::NewChild, "NewDesignCmd"},
        {F, "New Document|Data Model...", 0, nullptr, A::NewChild, "NewERDCmd"},
        {F, "New Document|Class Model...", 0, nullptr, A::NewChild, "NewClassCmd"},
        {F, "New Document|State Model...", 0, nullptr, A::NewChild, "NewStateModelCmd"},
        {F, "New Document|Task Model...", 0, nullptr, A::NewChild, "NewTaskCmd"},
        {F, "New Document|Object Model...", 0, nullptr, A::NewChild, "NewObjCmd"},
        {F, "New Document|Screen Model...", 0, nullptr, A::NewChild, "NewScreenCmd"},
        {F, "New Document|Dictionary", 13, nullptr, A::NewChild, "NewDDCmd"},
        {F, "New Document|Team Dictionary", 73, nullptr, A::NewChild, "NewTeamDDCmd"},
        {F, "New Document|Requirement", 17, nullptr, A::NewChild, "NewRqtCmd"},
        {F, "New Document|Team Requirement", 74, nullptr, A::NewChild, "NewTeamRqtCmd"},
        {F, "New Document|Text", 14, nullptr, A::NewChild, "NewTextCmd"},
        {F, "New Document|Specification", 0, nullptr, A::NewChild, "NewSpecCmd"},
        {F, "New Document|Test", 0, nullptr, A::NewChild, "NewTestCmd"},
        {F, "New Document|Code", 0, nullptr, A::NewChild, "NewCodeCmd"},
        {F, "New Document|Browse", 0, nullptr, A::NewChild, "NewBrowseCmd"},
        {F, "New Document|HTML Browser", 0, nullptr, A::NewChild, "NewHTMLBrowserCmd"},
        {F, "Restore From Backup", 86, nullptr, A::Command, nullptr},
        {F, "Open|Document...", 0, "Ctrl+O", A::OpenDocument, "OpenDocumentCmd"},
        {F, "Open|D&ocument Readonly...", 0, nullptr, A::OpenDocumentReadonly, "OpenDocumentReadonlyCmd"},
        {F, "Open|Code...", 87, nullptr, A::OpenCode, "OpenCodeCmd"},
        {F, "Open|Code Rea&donly...", 0, nullptr, A::OpenCodeReadonly, "OpenCodeReadonlyCmd"},
        {F, "Reopen", 0, nullptr, A::Reopen, "ReopenMenu"},
        {F, "Close", 31, nullptr, A::Close, "CloseCmd"},
        {F, "Save", 30, "Ctrl+S", A::Command, "SaveCmd"},
        {F, "Save As...", 32, nullptr, A::Command, "SaveAsCmd"},
        {F, "Save All", 354, nullptr, A::Command, "SaveAllCmd"},
        {F, "Paper Size...", 360, nullptr, A::Command, nullptr},
        {F, "Print Setup...", 176, nullptr, A::Command, nullptr},
        {F, "Print...", 178, "Ctrl+P", A::Command, nullptr},
        {F, "Print Diagrams and Tables...", 179, nullptr, A::Command, nullptr},
        {F, "Exit", 0, "Ctrl+Q", A::Exit, "ExitCmd"},
        // Edit
        {E, "Undo", kUndoCmd, "Ctrl+Z", A::Command, "UndoCmd"},
        {E, "Cut", kCutCmd, "Ctrl+X", A::Command, nullptr},
        {E, "Copy", kCopyCmd, "Ctrl+C", A::Command, nullptr},
        {E, "Paste", kPasteCmd, "Ctrl+V", A::Command, nullptr},
        {E, "Delete", kClearCmd, nullptr, A::Command, nullptr},
        {E, "Select All", kSelectAllCmd, "Ctrl+A", A::Command, nullptr},
        {E, "Object|Bring to &Front", 850, nullptr, A::Command, nullptr},
        {E, "Object|Send to &Back", 851, nullptr, A::Command, nullptr},
        {E, "Object|Alignment...", 896, "Ctrl+L", A::Command, nullptr},
        {E, "Object|Size...", 907, nullptr, A::Command, nullptr},
        {E, "Object|Properties...", 855, "Ctrl+W", A::Command, nullptr},
        {E, "Object|Details...", 886, "Ctrl+E", A::Command, nullptr},
        {E, "Object|Presentation...", 893, "Ctrl+U", A::Command, nullptr},
        {E, "Object|Code", 887, "Ctrl+J", A::Command, nullptr},
        {E, "Object|Specification", 889, "Ctrl+K", A::Command, nullptr},
        {E, "Object|HTML", 894, "Ctrl+H", A::Command, nullptr},
        {E, "Object|Notes", 903, "Ctrl+N", A::Command, nullptr},
        {E, "Object|Test", 904, nullptr, A::Command, nullptr},
        {E, "Object|Document Links...", 911, nullptr, A::Command, nullptr},
        {E, "Find/Replace|Find...", 406, "Ctrl+F", A::Command, nullptr},
        {E, "Find/Replace|Find Same", 401, "Ctrl+G", A::Command, nullptr},
        {E, "Find/Replace|Replace...", 402, "Ctrl+R", A::Command, nullptr},
        {E, "Find/Replace|Replace Same", 403, "Ctrl+T", A::Command, nullptr},
        {E, "Global Search...", 409, nullptr, A::Command, nullptr},
        {E, "Apply Namespace...", 408, nullptr, A::Command, "ApplyNamespaceCmd"},
        // Report
        {R, "Merge", 519, nullptr, A::Command, nullptr},
        {R, "List|Dictionary &Entries...", 523, nullptr, A::Command, nullptr},
        {R, "List|Requirements...", 530, nullptr, A::Command, "ListRequirementsCmd"},
        {R, "List|Diagrams...", 533, nullptr, A::Command, nullptr},
        {R, "List|Where Used...", 527, nullptr, A::Command, nullptr},
        {R, "List|Entry Details...", 553, nullptr, A::Command, nullptr},
        {R, "List|Interface Specifications...", 501, nullptr, A::Command, "ListInterfaceSpecificationsCmd"},
        {R, "List|Modules By Header...", 510, nullptr, A::Command, "ListModulesByHeaderCmd"},
        {R, "List|Child List...", 502, nullptr, A::Command, "ListChildListCmd"},
        {R, "List|Parent List...", 503, nullptr, A::Command, "ListParentListCmd"},
        {R, "List|Entity Specifications...", 873, nullptr, A::Command, "ListEntitySpecificationsCmd"},
        {R, "List|Relation Specifications...", 874, nullptr, A::Command, "ListRelationSpecificationsCmd"},
        {R, "List|Task Communication...", 881, nullptr, A::Command, "ListTaskCommunicationCmd"},
        {R, "List|Resource Usage...", 882, nullptr, A::Command, "ListResourceUsageCmd"},
        {R, "List|Document To XML", 883, nullptr, A::Command, nullptr},
        {R, "List|Clipboard To Disk", 1019, nullptr, A::Command, nullptr},
        {R, "Verify|Dictionary References", 518, nullptr, A::Command, nullptr},
        {R, "Verify|Requirement References", 532, nullptr, A::Command, "VerifyRequirementReferencesCmd"},
        {R, "Verify|Diagram...", 520, nullptr, A::Command, nullptr},
        {R, "Verify|Table...", 528, nullptr, A::Command, "VerifyTableCmd"},
        {R, "Verify|Dictionary", 522, nullptr, A::Command, nullptr},
        {R, "Verify|Requirements", 529, nullptr, A::Command, "VerifyRequirementsCmd"},
        {R, "Verify|Balance Diagram...", 526, nullptr, A::Command, nullptr},
        {R, "Verify|Customize Reports...", 538, nullptr, A::Command, nullptr},
        {R, "Verify|Convert To Ada...", 552, nullptr, A::Command, "VerifyConvertToAdaCmd"},
        {R, "Verify|Recalculate Pert Chart...", 555, nullptr, A::Command, nullptr},
        {R, "Import|Child List...", 504, nullptr, A::Command, "ImportChildListCmd"},
        {R, "Import|Dictionary...", 524, nullptr, A::Command, nullptr},
        {R, "Import|Requirements...", 531, nullptr, A::Command, "ImportRequirementsCmd"},
        {R, "Import|Diagrams...", 534, nullptr, A::Command, nullptr},
        {R, "Import|Document From XML", 884, nullptr, A::Command, nullptr},
        {R, "Import|Clipboard From Disk", 1020, nullptr, A::Command, nullptr},
        {R, "Generate|HTML Report...", 1001, nullptr, A::Command, "HTMLReportCmd"},
        {R, "Generate|Data Model|From Dictionary...", 548, nullptr, A::Command, "GenerateDataModelCmd"},
        {R, "Generate|Data Model|Foreign Keys...", 541, nullptr, A::Command, "GenerateForeignKeysCmd"},
        {R, "Generate|Data Model|Physical Model", 549, nullptr, A::Command, "GeneratePhysicalModelCmd"},
        {R, "Generate|Class Model|From Inheritance...", 537, nullptr, A::Command, "GenerateDiagramCmd"},
        {R, "Generate|Class Model|From Namespace...", 545, nullptr, A::Command, "ModelFromNamespaceCmd"},
        {R, "Generate|Class Model|From Dictionary...", 551, nullptr, A::Command, "ClassModelFromDictionaryCmd"},
        {R, "Generate|Class Model|From Ada...", 550, nullptr, A::Command, "ClassModelFromAdaCmd"},
        {R, "Generate|Table...", 543, nullptr, A::Command, "GenerateTableCmd"},
        {R, "Generate|Code|Customize...", 547, nullptr, A::Command, "CustomizeCodeCmd"},
        {R, "Generate|Code|Batch...", 542, nullptr, A::Command, "GenerateCodeCmd"},
        {R, "Generate|Code|Class Unit", 546, nullptr, A::Command, "ClassUnitCodeCmd"},
        {R, "Generate|Image File From Clipboard|JPEG...", 1003, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Clipboard|BMP...", 1004, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Clipboard|GIF...", 1006, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Clipboard|EMF...", 1007, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Clipboard|WMF...", 1008, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Diagram|JPEG...", 1013, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Diagram|BMP...", 1014, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Diagram|GIF...", 1016, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Diagram|EMF...", 1017, nullptr, A::Command, nullptr},
        {R, "Generate|Image File From Diagram|WMF...", 1018, nullptr, A::Command, nullptr},
        {R, "Tools...", 1002, nullptr, A::Command, "ToolsCmd"},
        // Window
        {W, "Simulation...", 554, nullptr, A::Command, "SimulateCmd"},
        {W, "Team", 2623, nullptr, A::Command, "TeamCmd"},
        {W, "Clipboard", 35, nullptr, A::Command, nullptr},
        {W, "Project Scrapbook", 2630, nullptr, A::Command, nullptr},
        {W, "Arrange|Tile", 0, nullptr, A::Tile, "TileCmd"},
        {W, "Arrange|Cascade", 0, nullptr, A::Cascade, "CascadeCmd"},
        // Diagram
        {D, "Create...", 350, nullptr, A::Command, nullptr},
        {D, "Duplicate", 364, nullptr, A::Command, nullptr},
        {D, "Delete...", 361, nullptr, A::Command, nullptr},
        {D, "Parameters...", 860, nullptr, A::Command, nullptr},
        {D, "Parent", 2609, nullptr, A::Command, nullptr},
        {D, "Organize...", 1852, nullptr, A::Command, nullptr},
        {D, "Renumber Objects...", 852, nullptr, A::Command, nullptr},
        {D, "Collapse Objects...", 867, nullptr, A::Command, nullptr},
        {D, "Scale|Scale 25%", 711, nullptr, A::Command, nullptr},
        {D, "Scale|Scale 50%", 712, nullptr, A::Command, nullptr},
        {D, "Scale|Scale 75%", 713, nullptr, A::Command, nullptr},
        {D, "Scale|Scale 100%", 714, "Ctrl+I", A::Command, nullptr},
        {D, "Scale|Scale 125%", 715, nullptr, A::Command, nullptr},
        {D, "Scale|Scale 150%", 716, nullptr, A::Command, nullptr},
        {D, "Scale|Scale 175%", 717, nullptr, A::Command, nullptr},
        {D, "Scale|Scale 200%", 718, nullptr, A::Command, nullptr},
        {D, "Presentation|Suppressed", 1854, nullptr, A::Command, nullptr},
        {D, "Presentation|Normal", 1855, nullptr, A::Command, nullptr},
        {D, "Presentation|Customized", 1856, nullptr, A::Command, nullptr},
        {D, "Presentation|Description", 1857, nullptr, A::Command, nullptr},
        {D, "Presentation|Primary and Foreign Keys", 1858, nullptr, A::Command, nullptr},
        {D, "Presentation|Primary Key and Attributes", 1859, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 1", 1901, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 2", 1902, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 3", 1903, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 4", 1904, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 5", 1905, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 6", 1906, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 7", 1907, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 8", 1908, nullptr, A::Command, nullptr},
        {D, "Presentation|Presentation Rule 9", 1909, nullptr, A::Command, nullptr},
        {D, "Grid", 705, nullptr, A::Command, nullptr},
        {D, "Show Grid Lines", 720, nullptr, A::Command, nullptr},
        {D, "Show Page Breaks", 201, nullptr, A::Command, nullptr},
        {D, "Diagram Titles", 704, nullptr, A::Command, nullptr},
        {D, "Attachment Knobs", 706, nullptr, A::Command, nullptr},
        {D, "Show Object IDs", 721, nullptr, A::Command, nullptr},
        {D, "Table of Contents", 2610, nullptr, A::Command, nullptr},
        {D, "Title Block...", 719, nullptr, A::Command, nullptr},
        {D, "Icon Manager...", 2670, nullptr, A::Command, nullptr},
        {D, "Diagram Manager...", 2607, "Ctrl+D", A::Command, nullptr},
        {D, "Lock All Diagrams", 2634, nullptr, A::Command, nullptr},
        {D, "Unlock All Diagrams", 2635, nullptr, A::Command, nullptr},
        // Table
        {T, "Create...", 351, nullptr, A::Command, "CreateTableCmd"},
        {T, "Duplicate", 365, nullptr, A::Command, nullptr},
        {T, "Delete...", 362, nullptr, A::Command, nullptr},
        {T, "Parameters...", 363, nullptr, A::Command, nullptr},
        {T, "Table of Contents", 2631, nullptr, A::Command, nullptr},
        {T, "Table Manager...", 2632, nullptr, A::Command, nullptr},
        // Dictionary
        {Y, "Inheritance Graph...", 2611, nullptr, A::Command, "InheritanceCmd"},
        {Y, "SQL Elements...", 2625, nullptr, A::Command, "SQLElementsCmd"},
        {Y, "Glossary...", 2627, nullptr, A::Command, nullptr},
        {Y, "Data Types...", 2628, nullptr, A::Command, nullptr},
        {Y, "Stereotypes...", 2629, nullptr, A::Command, nullptr},
        {Y, "Show Entry", 864, "Ctrl+Shift+E", A::Command, nullptr},
        {Y, "Template Manager...", 2604, nullptr, A::Command, nullptr},
        {Y, "Compare Dictionaries...", 2636, nullptr, A::Command, nullptr},
        // Requirement
        {Q, "Capture...", 869, nullptr, A::Command, nullptr},
        {Q, "Add Parent Reference", 870, "Ctrl+Shift+P", A::Command, nullptr},
        {Q, "Add Child Reference", 871, "Ctrl+Shift+C", A::Command, nullptr},
        {Q, "Remove References...", 910, nullptr, A::Command, nullptr},
        {Q, "Show Requirements", 888, "Ctrl+Shift+R", A::Command, nullptr},
        {Q, "Requirement Matrix", 2626, nullptr, A::Command, "RequirementMatrixCmd"},
        {Q, "Template Manager...", 2633, nullptr, A::Command, nullptr},
        // Format
        {M, "Line Style|Plain", 1511, nullptr, A::Command, nullptr},
        {M, "Line Style|Dash", 1512, nullptr, A::Command, nullptr},
        {M, "Line Style|Parallel", 1513, nullptr, A::Command, nullptr},
        {M, "Line Style|Wide", 1514, nullptr, A::Command, nullptr},
        {M, "Line Style|Wide Gray", 1516, nullptr, A::Command, nullptr},
        {M, "Color|Foreground|Green", 123, nullptr, A::Command, nullptr},
        {M, "Color|Foreground|Yellow", 124, nullptr, A::Command, nullptr},
        {M, "Color|Foreground|Gray", 125, nullptr, A::Command, nullptr},
        {M, "Color|Foreground|Red", 126, nullptr, A::Command, nullptr},
        {M, "Color|Foreground|Purple", 127, nullptr, A::Command, nullptr},
        {M, "Color|Foreground|Blue", 128, nullptr, A::Command, nullptr},
        {M, "Color|Foreground|Black", 129, nullptr, A::Command, nullptr},
        {M, "Color|Foreground|Pick a Color...", 131, nullptr, A::Command, nullptr},
        {M, "Color|Background...", 1864, nullptr, A::Command, nullptr},
        {M, "Color|Default Foreground...", 1809, nullptr, A::Command, nullptr},
        {M, "Color|Default Background...", 1851, nullptr, A::Command, nullptr},
        {M, "Physical Model", 1853, nullptr, A::Command, "PhysicalModelCmd"},
        {M, "Entry Visibility|Tree Structure", 1860, nullptr, A::Command, nullptr},
        {M, "Entry Visibility|Expand All", 1861, nullptr, A::Command, nullptr},
        {M, "Entry Visibility|Collapse All", 1862, nullptr, A::Command, nullptr},
        {M, "Entry Visibility|Namespace Visibility", 1863, nullptr, A::Command, nullptr},
        {M, "Code|Align", 900, nullptr, A::Command, nullptr},
        {M, "Code|Shift Left", 901, "Ctrl+[", A::Command, nullptr},
        {M, "Code|Shift Right", 902, "Ctrl+]", A::Command, nullptr},
        {M, "Browse By Type...", 1843, nullptr, A::Command, nullptr},
        {M, "Language", 1880, nullptr, A::SubmenuCommand, "LanguageMenu"},
        {M, "Language|C/C++", 1881, nullptr, A::Command, nullptr},
        {M, "Language|Pascal/Delphi", 1882, nullptr, A::Command, nullptr},
        {M, "Language|Java", 1883, nullptr, A::Command, nullptr},
        {M, "Language|Fortran", 1889, nullptr, A::Command, nullptr},
        {M, "Language|Basic", 1890, nullptr, A::Command, nullptr},
        {M, "Language|SQL", 1888, nullptr, A::Command, nullptr},
        {M, "Language|Ada", 1886, nullptr, A::Command, nullptr},
        {M, "Language|Visual Basic", 1885, nullptr, A::Command, nullptr},
        {M, "Language|C#", 1891, nullptr, A::Command, nullptr},
        {M, "Language|PHP", 1884, nullptr, A::Command, nullptr},
        {M, "Language|Xojo", 1893, nullptr, A::Command, nullptr},
        {M, "Field Editing|Show Sample Value", 912, nullptr, A::Command, nullptr},
        {M, "Field Editing|Show Tab Number", 913, nullptr, A::Command, nullptr},
        {M, "Field Editing|Show Field Name", 914, nullptr, A::Command, nullptr},
        // Option
        {O, "Show|Child Modules", 861, nullptr, A::Command, "ShowChildModulesCmd"},
        {O, "Show|Parent Modules", 862, nullptr, A::Command, "ShowParentModulesCmd"},
        {O, "Show|Library Links", 865, nullptr, A::Command, "ShowLibraryLinksCmd"},
        {O, "Show|Size and Location", 853, nullptr, A::Command, nullptr},
        {O, "Paste|Key From Dictionary Entry...", 856, nullptr, A::Command, nullptr},
        {O, "Paste|Code From Dictionary Entry", 885, nullptr, A::Command, "PasteCodeCmd"},
        {O, "Paste|Data Types From Dictionary...", 906, nullptr, A::Command, "PasteDataTypesCmd"},
        {O, "Paste|Template", 857, nullptr, A::Command, nullptr},
        {O, "Parent Attachments", 866, nullptr, A::Command, nullptr},
        {O, "Document Defaults...", 854, nullptr, A::Command, nullptr},
        {O, "Document References...", 863, nullptr, A::Command, nullptr},
        {O, "Change Notes...", 895, nullptr, A::Command, nullptr},
        {O, "Font Substitutions...", 890, nullptr, A::Command, nullptr},
        {O, "Preferences...", 891, nullptr, A::Command, nullptr},
        // Help
        {H, "Application Help", 0, nullptr, A::ApplicationHelp, "ApplicationHelp1"},
        {H, "Report Scripting Help", 0, nullptr, A::ScriptingHelp, "ReportScriptingHelp1"},
        {H, "Documents and Guides...", 0, nullptr, A::DocumentsAndGuides, "DocumentsAndGuidesCmd"},
        {H, "About", 1, nullptr, A::Command, "AboutCmd"},
    };
    // Rows are not sorted by number: SQL, 1888, comes after Basic, 1890, so a search by number has
    // to walk the rows and cannot bisect them. The "Language" row stands before the rows below it
    // and has its own number, 1880, apart from those of the languages. No shortcut occurs twice,
    // and that has to stay so, because Qt treats a sequence held by two enabled actions as
    // ambiguous and triggers neither. Ctrl+W and Ctrl+N are taken, by an object's properties and
    // notes, and not by Close or a new document.
    return table;
}

// Describes the tool bar one row per button: name, hint, command number, action, standard Qt
// pixmap and, in some rows, one more number. Every nonzero command number here also stands in
// MainMenuTable, so renumbering an item there means changing its button too. Four buttons carry 0
// and are told apart by their action: open document, open code, new document and help. The menu's
// Open Code item does have a number, 87, so a search for 87 finds the menu row but not the button.
const std::vector<ToolButtonEntry> &ToolBarTable()
{
    using B = ButtonAction;
    // The pixmap field is -1 where a button has no standard pixmap, and exactly those rows fill in
    // the last field. That last number is not a command, though the values overlap: it is 1002 for
    // the open code button, while command 1002 is "Tools..." in the menu. A new row should give
    // either a pixmap or -1 with a last number, as the others do.
    static const std::vector<ToolButtonEntry> table = {
        {"OpenFile", "Open document", 0, B::OpenDocument, QStyle::SP_DialogOpenButton},
        {"OpenCodeBtn", "Open code", 0, B::OpenCode, -1, 1002},
        {"SaveFile", "Save document", 30, B::Command, QStyle::SP_DialogSaveButton},
        {"PrintFile", "Print document", 178, B::Command, -1, 1005},
        {"NewProjectBtn", "New project", 356, B::Command, QStyle::SP_FileDialogNewFolder},
        {"OpenProjectBtn", "Open project", 85, B::Command, QStyle::SP_DirOpenIcon},
        {"SaveProjectBtn", "Save project", 357, B::Command, QStyle::SP_DriveHDIcon},
        {"CloseProjectBtn", "Close project", 359, B::Command, QStyle::SP_DirClosedIcon},
        {"PropertiesDlogBtn", "Show properties", 855, B::Command, -1, 1003},
        {"DetailsDlogBtn", "Show details", 886, B::Command, QStyle::SP_FileDialogDetailedView},
        {"PresentationDlogBtn", "Show class instance presentation", 893, B::Command, -1, 1023},
        {"CodeWindowBtn", "Show code", 887, B::Command, -1, 1017},
        {"SpecWindowBtn", "Show specification", 889, B::Command, QStyle::SP_FileDialogContentsView},
        {"ShowRequirementsBtn", "Show requirements", 888, B::Command, -1, 1022},
        {"ShowHTMLButton", "Show HTML", 894, B::Command, QStyle::SP_ComputerIcon},
        {"ShowNotesButton", "Show Notes", 903, B::Command, -1, 1040},
        {"ShowTestBtn", "Show Test", 904, B::Command, QStyle::SP_DialogApplyButton},
        {"ShowDictionaryEntryBtn", "Show dictionary entry", 864, B::Command, -1, 1001},
        {"MergeDictionaryEntriesBtn", "Merge objects into dictionary", 519, B::Command, -1, 1006},
        {"GlossaryBtn", "Show glossary", 2627, B::Command, -1, 1041},
        {"GenerateCodeBtn", "Generate code", 542, B::Command, -1, 1004},
        {"NewFile", "New document", 0, B::NewDocument, QStyle::SP_FileIcon},
        {"Help", "Help", 0, B::Help, QStyle::SP_MessageBoxQuestion},
    };
    // The colour grid, command 130, has no row here or in the menu table, so a loop over both
    // tables does not meet it.
    return table;
}

// Picks out four items of the menu table: About (1), Global Search... (409), Font Substitutions...
// (890) and Preferences... (891). It only answers and changes no item, so code that greys items
// has to ask it first. Neighbours are not included: 408, Apply Namespace..., gives false. An item
// without a number, such as Exit, cannot be covered, since 0 gives false as well.
bool NeverDisabled(CommandNumber number)
{
    return number == 1 || number == 409 || number == 890 || number == 891;
}

// Answers for a second set of numbers that shares none with NeverDisabled: 891 gives false here,
// and 87 gives false there. A caller that has to respect both sets must therefore ask both
// functions.
bool KeptByDisableCommands(CommandNumber number)
{
    // By the menu table these are Open Code (87), the three Field Editing items (912 to 914), the
    // Language submenu (1880), SQL Elements (2625), Glossary, Data Types and Stereotypes (2627 to
    // 2629), Project Scrapbook (2630) and Compare Dictionaries (2636). The gaps count: 2626,
    // Requirement Matrix, is not in the set, so the numbers cannot be folded into a range. 1880
    // stands for the submenu's own row alone; the languages below it, such as 1881, give false.
    static constexpr CommandNumber kept[] = {87, 912, 913, 914, 1880, 2625, 2627, 2628, 2629, 2630, 2636};
    // For a number that is not listed the search ends at the array's end, which makes the answer
    // false. A linear search does not need the array to stay sorted.
    return std::find(std::begin(kept), std::end(kept), number) != std::end(kept);
}

// Names twelve submenus of the main menu by the caption of one level, not by their whole path:
// "Foreground" stands without the "Color" above it, and "Color" itself is not listed. "Scale",
// "Arrange" and "Language" are also absent, so a new submenu is not covered until it is named
// here.
const std::vector<const char *> &FollowingSubmenus()
{
    // Each text has to equal its part of the path in MainMenuTable; an ampersand added there would
    // end a plain match. Only submenus should be matched, because "Paste" is also the caption of
    // an Edit item. "Code" would be ambiguous here, since Format and Report's Generate both have a
    // submenu of that name.
    static const std::vector<const char *> names = {
        "Object",     "Find/Replace", "List", "Verify", "Import",           "Generate",
        "Line Style", "Foreground",   "Show", "Paste",  "Entry Visibility", "Field Editing",
    };
    // The entries are bare pointers to string literals. Compare their text and not the pointers,
    // since equal literals need not share an address.
    return names;
}
