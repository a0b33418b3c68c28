#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TDgmShape;

// What the document model asks of a shape type: how its name meets other names, what becomes of
// its explosion when its child diagram goes, and a few facts of the kind that builds it. One
// record per type code, registered by the family that builds the class, as its colours are
// (DefaultShapeColours.h). A type without a record answers no to every question and has no name
// group. One record per type code: a second is refused and recorded.

// The groups of the name-conflict rules (TMultiDoc::FindNameConflict).
enum class NameConflictGroup : std::int8_t {
    None,
    ModuleLike,  // modules, states and the task diagram's nodes
    ProcessLike, // processes, subdiagram shapes and tasks
    StoreOrFlow, // clash only with external entities
    OwnType,     // clash with any other type, never with their own
    ScreenWidget // screen widgets
};

struct ShapeModelRules {
    // The shape has a Properties dialog (TMultiView::CanShowProperties).
    bool hasProperties = false;
    NameConflictGroup nameGroup = NameConflictGroup::None;
    // Any shape named as this one conflicts with it, whatever its type or diagram.
    bool nameTakenEverywhere = false;
    // A module-like shape may share its name with this one.
    bool nameFreeBesideModules = false;
    // Shares its name with a module-like shape on another diagram.
    bool nameSharedWithModulesElsewhere = false;
    // Stores and flows conflict with this one.
    bool nameClashesWithStoresAndFlows = false;
    // Deleting the diagram the shape explodes into drops the shape's explosion: the shape holds
    // its target diagram.
    bool explosionDroppedWithItsDiagram = false;
    // The shape lists members in the document's language: a change of language draws them afresh.
    bool redrawnOnLanguageChange = false;
    // The shape's sub-kind tells whether it is a hierarchy structure (IsHierarchyStructure).
    bool hierarchyBySubKind = false;
    // An object or module: a message may join it (IsObjectOrModule).
    bool objectOrModule = false;
    // The single process of a data-flow context diagram.
    bool contextProcess = false;
    // The document kind (FileTypeCode) whose export to the other edition refuses the shape, with
    // the message that says so; null: every kind exports it.
    const char *otherEditionRefusesIn = nullptr;
    MessageNumber otherEditionRefusal = 0;
    // What an import reports of a shape of the type whose class is not in the program; null: that
    // the shape, by its name, is not available.
    const char *unavailableText = nullptr;
    // The dictionary entry type the shape is filed under in a dictionary of the file type ("MERD"
    // for a data model's) when its entry is made or shown. Empty: the shape's own dictionary type.
    std::function<std::int16_t(const TDgmShape &shape, const std::string &dictionaryFileType)> entryKind;
    // The shape's listing gives its place on a structure chart's module grid (ModuleGridPositionText).
    bool placedOnModuleGrid = false;
    // The stem of the automatic entry name of a line of the type (TMultiDoc::MakeLineEntryName);
    // null: the line is named as a transition.
    const char *lineNameStem = nullptr;
};

void RegisterShapeModelRules(std::int16_t type, ShapeModelRules rules);
void UnregisterShapeModelRules(std::int16_t type);
// The record of a type code, or null.
const ShapeModelRules *ShapeModelRulesOf(std::int16_t type);
