#pragma once

#include "app/core/TCommand.h"
#include "app/core/TView.h"

#include <string>

class TCodeWindowDoc;
class TDictDoc;

// The view of every code-family text window: the editing and search commands, Show Entry, Size
// and Location, line alignment, and the paste commands it hands to its document.
class TCodeView : public TView {
public:
    TCodeView(TCodeWindowDoc *document, QWidget *image);

    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;

    // The next match after the selection, selected; false when there is none.
    bool FindSame();
    // FindSame, telling the user when there is nothing more.
    void FindSameAndTell();
    void DoFind();
    void ReplaceSame();
    void DoReplace();
    // Replace All as an undoable command that becomes the application's last command.
    void DoReplaceAll();
    void DoDefine();
    // Remove References: this window's file loses the chosen requirements' references to it.
    void DoRemoveRqtReference(TDictDoc &requirements);
    // Capture: a new requirement in the current requirement document from the selected text.
    void DoCapture();
    // Add Parent (870) or Child (871) Reference to the requirement loaded in its window.
    void DoAllocateRqt(std::int16_t number);

    TCodeWindowDoc *fCodeDoc;
};

// Replace All: the whole text swaps with its other version on Undo and Redo.
class TReplaceAll : public TCommand {
public:
    explicit TReplaceAll(TCodeView *view);

    void Doit() override;
    void Undoit() override;
    void Redoit() override;
    void Commit() override;
    bool WorksOn(const TDocument *document) const override;

    TCodeView *fCodeView;
    TCodeWindowDoc *fCodeDoc;
    std::string fSaveText; // the other version of the text (Windows-1252, lines end in LF)
    std::int64_t fCount = 0;

private:
    void swapText();
};

// The information shown when the find text is not there.
std::string SearchNotFoundText(const std::string &findText);
