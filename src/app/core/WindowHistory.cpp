/*
 * Keeps the list of recently used windows and has the menu rebuilt when that list changes. A view
 * describes its window by file, type and target; the description is made into a record, worked
 * into the global array by RecordHistoryEntry, and the frame is told only if the array changed.
 * The diagram functions at the end work in both directions: one gives the title that is stored as
 * a target, the other finds the diagram or state table again from such a title.
 */
#include "app/core/WindowHistory.h"

#include "app/core/AppGlobals.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"
#include "app/documents/DocumentPaths.h"
#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "app/services/DiagramDocumentApi.h"
#include "runtime/records/CodeTables.h"

#include <QMdiSubWindow>
#include <QWidget>

#include <utility>

WindowHistoryArray WindowHistory;

WindowHistoryRec MakeWindowHistoryRec(const platform::FilePath &fileName, const std::string &fileType,
                                      const std::string &target)
{
    WindowHistoryRec record;
    // The path whole: cut, it would name another file, and its menu caption half a letter.
    record.FileName = fileName;
    // Four blanks stand in for a missing type, so the field keeps its fixed width.
    record.FileType = fileType.empty() ? std::string(4, ' ') : fileType;
    // Cut before the caption is built, so the caption and later comparisons use the same shortened
    // text.
    record.Target = target.substr(0, 200);
    record.MenuName = DocTypeTermText(record.FileType) + " : " + DocumentFileName(record.FileName).inMessage();
    if (!record.Target.empty())
        record.MenuName += " : " + record.Target;
    return record;
}

WindowHistoryRec MakeWindowHistoryRec(const std::string &recordedFileName, const std::string &fileType,
                                      const std::string &target)
{
    return MakeWindowHistoryRec(platform::FilePath::fromRecorded(recordedFileName), fileType, target);
}

bool RecordHistoryEntry(WindowHistoryArray &history, const WindowHistoryRec &record, bool alphabetical)
{
    const WindowHistoryRec &top = history[0];
    // The caption and the LastUsed mark are left out of the comparison; recording the current
    // window again must not push it into its own history.
    if (top.FileName == record.FileName && top.FileType == record.FileType && top.Target == record.Target)
        return false;

    int duplicate = 0;
    // Runs from the bottom up so that each entry is copied before it is overwritten; the entry in
    // place 100 drops out. Clearing LastUsed on the way leaves room for the single mark set below.
    for (int i = kWindowHistorySize; i >= 1; --i) {
        history[std::size_t(i)] = history[std::size_t(i - 1)];
        history[std::size_t(i)].LastUsed = false;
    }
    // Entry 1 is now the window recorded before, and only its older copy is sought, not one of the
    // new record. With B, A, B in places 0 to 2, recording A gives B, A, B in 1 to 3; place 3
    // goes, leaving A, B, A.
    for (int i = 2; i <= kWindowHistorySize && duplicate == 0; ++i) {
        if (history[std::size_t(i)].MenuName == history[1].MenuName)
            duplicate = i;
    }
    if (duplicate != 0) {
        for (int i = duplicate; i < kWindowHistorySize; ++i)
            history[std::size_t(i)] = history[std::size_t(i + 1)];
        // The last place is emptied rather than left as a second copy of its entry.
        history[kWindowHistorySize] = {};
    }
    history[0] = record;
    // Marked before the sort, so that the mark travels with its entry. At the first recording
    // entry 1 is empty and gets none.
    history[1].LastUsed = !history[1].MenuName.empty();

    if (alphabetical) {
        // Entry 0 stays out of the sort. Empty entries sink to the end, because a filled one is
        // swapped ahead of them; captions compare by character code, so "Z" comes before "a".
        for (int i = 1; i < kWindowHistorySize; ++i) {
            for (int j = i + 1; j <= kWindowHistorySize; ++j) {
                WindowHistoryRec &a = history[std::size_t(i)];
                WindowHistoryRec &b = history[std::size_t(j)];
                if (!b.MenuName.empty() && (a.MenuName.empty() || b.MenuName < a.MenuName))
                    std::swap(a, b);
            }
        }
    }
    return true;
}

// --- Recording a view's window --------------------------------------------------------------------

void TView::RecordWindowHistory()
{
    // Without a file name there would be nothing to reopen the window by.
    if (!fDocument || HiddenOpening || fDocument->fFilename.empty())
        return;
    const std::string target = Hooks.WindowHistoryTarget.Available() ? Hooks.WindowHistoryTarget(*this) : std::string();
    const WindowHistoryRec record = MakeWindowHistoryRec(fDocument->fFilename, fDocument->itsFileType, target);
    const bool alphabetical = AppOptions && AppOptions->WindowHistoryAlphabetical;
    if (RecordHistoryEntry(WindowHistory, record, alphabetical) && FrameForm)
        FrameForm->BuildHistoryMenu();
}

// --- Diagram targets -------------------------------------------------------------------------------

std::string DiagramWindowHistoryTarget(TView &view)
{
    DiagramDocumentApi *diagrams = view.fDocument ? view.fDocument->DiagramApi() : nullptr;
    return diagrams ? diagrams->CurrentDiagram().title : std::string();
}

bool ShowDiagramWindowHistoryTarget(TDocument &document, const std::string &target)
{
    DiagramDocumentApi *diagrams = document.DiagramApi();
    if (!diagrams || target.empty())
        return false;
    // A number above 0 means found. A diagram is tried first, so it wins over a state table of the
    // same name.
    const auto [diagram, table] = diagrams->FindDiagramOrTableByName(target);
    if (diagram > 0) {
        diagrams->SetCurrentLevel(diagram);
        return true;
    }
    if (table > 0) {
        if (QWidget *window = diagrams->StateTableWindow()) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()); sub && sub->isMinimized())
                sub->showNormal();
            if (FrameForm)
                FrameForm->BringToFront(window);
        }
        diagrams->SelectStateTable(table);
    }
    return false;
}
