#pragma once

#include "diagram/model/TDgmShapeList.h"
#include "runtime/records/QvTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

constexpr std::int16_t kMaxDiagrams = 1000;
constexpr int kTitleBlockFieldCount = 9;

// One diagram of a diagram document, named everywhere by its record number 1 to 1000.
struct DgmRec {
    bool Used = false;
    bool ImportMark = false; // work flag of the structure chart's child-list import
    std::unique_ptr<TDgmShapeList> ShapeList;
    std::int16_t ParentDiagramID = 0; // 0 for a top diagram
    std::string DiagramNumber;        // at most 200 characters
    std::string DiagramTitle;         // at most 200 characters
    std::int16_t HPages = 1;
    std::int16_t VPages = 1;
    SPoint ScrollPosition{0, 0}; // X horizontal, Y vertical
    // The dictionary's change count at the last refresh of the diagram's dictionary texts; -1
    // makes the kinds refresh them.
    std::int32_t WorkMark = -1;
    std::int16_t DiagramPresentation = 2;
    bool ShowLogical = true;
    bool Locked = false;
    CharBlock Comment;
    std::array<std::string, kTitleBlockFieldCount> Fields;
};
