#pragma once

#include "runtime/dialogs/EditCommandNumbers.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "runtime/records/QvTypes.h"

#include <memory>

class TCommand;
class TMultiDoc;
class TView;

// Command numbers of the diagram-wide commands.
constexpr CommandNumber kBringToFrontCommand = 850;
constexpr CommandNumber kSendToBackCommand = 851;
constexpr CommandNumber kAlignmentPaletteCommand = 896;
constexpr CommandNumber kObjectSizePaletteCommand = 907;
constexpr CommandNumber kRecolorCommand = 1832;
constexpr CommandNumber kFirstAlignCommand = 2010;
constexpr CommandNumber kLastAlignCommand = 2017;
constexpr CommandNumber kFirstSizeCommand = 2020;
constexpr CommandNumber kLastSizeCommand = 2025;
// The menu items that make the colour commands: "Pick a Color..." (the palette, then a recolour
// command) and "Background..." (a background colour command, numbered 1832 once made).
constexpr CommandNumber kPickColorMenuCommand = 131;

// The one entry point through which the diagram menus reach these commands. For a number it
// knows, it makes the command (first showing the palette of 896 and 907, whose chosen number
// picks the command) and answers it for the caller to post (TApp::PostCommand); the title block
// dialog (719), which is no command, it runs at once and answers null. For any other number, and
// for a view without a diagram document, it answers null and does nothing.
// 1832 makes a recolour command with `colour`; 131 asks the colour in the "Color" palette first
// (null when cancelled).
std::unique_ptr<TCommand> MakeDiagramWideCommand(CommandNumber number, TView *view, SystemColor colour = 0);
// Whether MakeDiagramWideCommand knows the number (the menus enable the item by it).
bool IsDiagramWideCommand(CommandNumber number);
