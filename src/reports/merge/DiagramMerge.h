#pragma once

#include <functional>
#include <string>
#include <vector>

class TDDTextCom;
class TDataDoc;
class TMultiDoc;

// Merge (Report > Merge, the "Merge objects into dictionary" button): brings the current
// dictionary up to date with open diagram documents. Every object that keeps an entry gets its
// entry (made when missing) with a reference to its document and diagram, references of the
// document that no object answers any more are dropped (an entry keeps its kinds through records
// of document 0), and the entry types are worked out again. No report text, no undo.

// The routine of command 519: chooses the documents (the "Merge Documents To Dictionary" dialog
// when the dictionary asks for it) and merges them. False when nothing was merged.
bool RunMerge(TDDTextCom &command);

// Merges the documents, in the order given, into the dictionary.
void DoMerge(TDataDoc &dictionary, const std::vector<TMultiDoc *> &documents, bool reportCompletion);

// One document.
void DoMergeDocument(TDataDoc &dictionary, TMultiDoc &document);

// The open diagram documents the dictionary lists among its references, in the order they were
// opened (the command's own document alone when no application runs).
std::vector<TMultiDoc *> MergeCandidates(TDataDoc &dictionary, TMultiDoc &started);

// The dialog's answer: All Diagram Documents (`all`) or the checked documents by position in the
// candidates. Tests answer it here (an empty asker restores the dialog); false is Cancel.
struct MergeScopeAnswer {
    bool all = false;
    std::vector<bool> checked;
};
using MergeScopeAsker =
    std::function<bool(const std::vector<std::string> &fileNames, std::size_t started, MergeScopeAnswer &answer)>;
MergeScopeAsker SetMergeScopeAsker(MergeScopeAsker asker);
