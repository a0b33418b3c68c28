#pragma once

#include "classmodel/commands/TERDCommand.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TDataDoc;
class TDgmShape;

// "From Inheritance..." (537): replaces the current diagram by the inheritance tree below a root
// class, level by level, in the document's notation; crowded subtrees go onto continuation
// diagrams "to" + class name. Not undoable.
class TGenerateDgm : public TERDCommand {
public:
    static constexpr CommandNumber kNumber = 537;
    static constexpr int kMaxLevels = 50;
    static constexpr std::size_t kMaxContinuations = 1000;

    explicit TGenerateDgm(TERDView &view);

    void Doit() override;
    // The generation after the dialog, from the document's RootClass; false (message 2123, nothing
    // changed) when the root is no entry.
    bool Generate();
    void AddClassNode(std::int32_t entryID, const std::string &name);
    void LayOutTree();
    void Connect(TDgmShape &upper, TDgmShape &lower);

    struct Level {
        int count = 0;
        int rightEdge = 0;
        int shift = 0;
        int memberLines = 0;
        int top = 0;
    };
    struct Continuation {
        std::int32_t entryID = 0;
        std::int16_t diagram = 0;
    };

    TDataDoc *fDataDoc = nullptr;
    // Raw depth of the class being added; levels past 50 are drawn on level 50.
    int fDepth = 0;
    std::array<Level, kMaxLevels + 1> fLevels{}; // index 1..50
    std::int16_t fParentShape = 0;
    std::vector<Continuation> fContinuations;
    int fPerLevelLimit = 1;
    int fMemberLineCap = 1;
    // The diagram the run made in place of the current one (0 before a run).
    std::int16_t fMainDiagram = 0;

private:
    void oneTree(std::int32_t entryID, const std::string &name);
    std::int16_t continuationDiagram(std::int32_t entryID, const std::string &name);
    int levelOf(int depth) const;
    // Subclasses of each class by key, built once per run from the kept Composition name lists.
    std::unordered_map<std::string, std::vector<std::int32_t>> fSubclasses;
    // Stops adding once the document refuses a shape (its table is full).
    bool fFull = false;
};
