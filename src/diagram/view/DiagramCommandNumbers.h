#pragma once

#include "runtime/records/QvTypes.h"

// The numbers of the menu commands that the diagram editors and the kinds, dictionaries and reports
// above them name in more than one file, one name each, so that a menu item, its enabling and its
// handler agree. The numbers the application's own code names are in app/core/CommandNumbers.h,
// the Edit menu's in runtime/dialogs/EditCommandNumbers.h; a number named in one file only stays
// there.

// The document commands every levelled kind's menus carry.
enum DiagramDocumentCommand : CommandNumber {
    kCustomizeReportsCmd = 538,
    kSizeAndLocationCmd = 853,
    kDocumentDefaultsCmd = 854,
    kDescendCmd = 2608,
    kParentDiagramCmd = 2609,
};

// The Diagram and Edit menus' diagram commands.
inline constexpr CommandNumber kTitleBlockCommand = 719;
inline constexpr CommandNumber kRenumberCommand = 852;
inline constexpr CommandNumber kPropertiesCommand = 855;
inline constexpr CommandNumber kDiagramParametersCommand = 860;
inline constexpr CommandNumber kShowEntryCommand = 864;
inline constexpr CommandNumber kParentAttachmentsCommand = 866;
inline constexpr CommandNumber kCollapseCommand = 867;
// A collapse's new process asks for its properties under its own number.
inline constexpr CommandNumber kCollapsePropertiesCommand = 892;
inline constexpr CommandNumber kPresentationCommand = 893;
inline constexpr CommandNumber kDefaultColorCommand = 1809;
inline constexpr CommandNumber kDefaultBackgroundCommand = 1851;
inline constexpr CommandNumber kOrganizeCommand = 1852;
inline constexpr CommandNumber kBackgroundColorMenuCommand = 1864;
inline constexpr CommandNumber kTableOfContentsCommand = 2610;
inline constexpr CommandNumber kIconManagerCommand = 2670;

// Dictionary and requirement links of the selection.
inline constexpr CommandNumber kApplyNamespaceCommand = 408;
inline constexpr CommandNumber kAddParentReference = 870;
inline constexpr CommandNumber kAddChildReference = 871;

// The Report menu's items that more than one kind or the reports name.
inline constexpr CommandNumber kInterfaceReportCommand = 501;
inline constexpr CommandNumber kVerifyReferencesCommand = 518; // Verify > Dictionary References
// 519, Merge, is the framework's `cmdMerge` (app/core/CommandNumbers.h).
inline constexpr CommandNumber kVerifyDiagramCommand = 520;
inline constexpr CommandNumber kAddTextCommand = 525;
inline constexpr CommandNumber kBalanceDiagramCommand = 526;
inline constexpr CommandNumber kVerifyTableCommand = 528;
inline constexpr CommandNumber kVerifyRequirementReferencesCommand = 532;
inline constexpr CommandNumber kListDiagramsCommand = 533;
inline constexpr CommandNumber kImportDiagramsCommand = 534;
inline constexpr CommandNumber kKeyFromEntryCommand = 856;
inline constexpr CommandNumber kTaskCommunicationCommand = 881;
inline constexpr CommandNumber kResourceUsageCommand = 882;

// State tables.
inline constexpr CommandNumber kDeleteTableCommand = 362;
inline constexpr CommandNumber kGenerateTableCommand = 543;

// The numbers of the commands a press or a drag makes (no menu item).
inline constexpr CommandNumber kSketchLineCommand = 1010;
inline constexpr CommandNumber kDragCommand = 1011;
inline constexpr CommandNumber kMoveNameCommand = 1015;
