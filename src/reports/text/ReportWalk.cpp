/*
 * Leads a report through the chosen range of diagrams, with a note that lets the user cancel. The
 * Ask functions get the range and the disk switch; DiagramRangeWalk::Run then makes each diagram
 * current, calls the visitor and, for range 4, goes down through the children the second callback
 * names. Before a visit, ReportProgress::Continue is asked, and its refusal ends the walk.
 * CurrentLevel is shared with the view, so it is switched back while the note paints and when the
 * walk ends. Small helpers for names and labels follow.
 */
#include "reports/text/ReportWalk.h"

#include "app/dialogs/ReportDialogs.h"
#include "app/documents/DocumentPaths.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "shapes/base/TDgmShape.h"

#include <QCoreApplication>

#include <utility>

namespace {

constexpr qint64 kProgressDelayMs = 500;
constexpr qint64 kEventIntervalMs = 100;
// Deeper than any diagram tree a document holds (diagrams are at most 49 deep): the descent
// stops here even in a damaged document whose explosions form a ring.
constexpr int kMaxDescent = 1000;

// A static inside a function is built at first use, so an asker can be set before this file's own
// globals would be ready.
ReportRangeAsker &rangeAsker()
{
    static ReportRangeAsker asker;
    return asker;
}

ReportCancelCheck &cancelCheck()
{
    static ReportCancelCheck check;
    return check;
}

} // namespace

// The question itself carries only a title, so the disk switch travels through the global
// ListToDisk: set before the call and read back after it, also when the range was cancelled.
int AskReportDiagramRange(MessageNumber title, bool &toDisk)
{
    ListToDisk = toDisk;
    const int range = rangeAsker() ? rangeAsker()(title) : AskDiagramRange(title);
    toDisk = ListToDisk;
    return range;
}

int AskReportTableRange(MessageNumber title, bool &toDisk)
{
    ListToDisk = toDisk;
    const int range = rangeAsker() ? rangeAsker()(title) : AskTableRange(title);
    toDisk = ListToDisk;
    return range;
}

ReportRangeAsker SetReportRangeAsker(ReportRangeAsker asker)
{
    // The old function is moved out before the new one is stored, so the caller gets it whole and
    // can restore it.
    ReportRangeAsker previous = std::move(rangeAsker());
    rangeAsker() = std::move(asker);
    return previous;
}

ReportCancelCheck SetReportCancelCheck(ReportCancelCheck check)
{
    ReportCancelCheck previous = std::move(cancelCheck());
    cancelCheck() = std::move(check);
    return previous;
}

ReportProgress::ReportProgress() : fMessage(QStringLiteral("Writing the report..."))
{
    // Only the clock starts here; the note waits for Continue, so short reports finish without
    // showing one.
    fTimer.start();
}

ReportProgress::ReportProgress(const QString &message) : fMessage(message)
{
    fTimer.start();
    TProgressDlg *note = ShowPleaseWait();
    note->SetMessage(fMessage);
    note->SetCancellable(true);
    fShown = true;
}

ReportProgress::~ReportProgress()
{
    if (fShown)
        ClosePleaseWait();
}

// Once cancelled, it stays cancelled: later calls return false without asking again.
bool ReportProgress::Continue()
{
    if (fCancelled)
        return false;
    // A registered check replaces both the clock and the note, so no window appears.
    if (cancelCheck()) {
        fCancelled = cancelCheck()();
        return !fCancelled;
    }
    const qint64 elapsed = fTimer.elapsed();
    if (elapsed < kProgressDelayMs)
        return true;
    if (!fShown) {
        TProgressDlg *note = ShowPleaseWait();
        note->SetMessage(fMessage);
        note->SetCancellable(true);
        fShown = true;
    }
    // Processing events lets the note repaint and a click on Cancel arrive, but costs time. After
    // events at 500 ms, a call at 560 ms skips them and one at 600 ms handles them.
    if (elapsed - fLastEvents >= kEventIntervalMs) {
        fLastEvents = elapsed;
        QCoreApplication::processEvents();
    }
    fCancelled = ProgressDlg && ProgressDlg->Cancelled();
    return !fCancelled;
}

DiagramRangeWalk::DiagramRangeWalk(TMultiDoc &document, Visit visit, Children children)
    : fDocument(document), fVisit(std::move(visit)), fChildren(std::move(children)), fRemembered(document.CurrentLevel)
{}

DiagramRangeWalk::~DiagramRangeWalk()
{
    // Covers the case where a callback throws and Run never reaches its own restore.
    fDocument.CurrentLevel = fRemembered;
}

void DiagramRangeWalk::MakeCurrent(std::int16_t diagram)
{
    fDocument.CurrentLevel = diagram;
}

bool DiagramRangeWalk::step(std::int16_t diagram)
{
    // While the note lets the window paint, the view must find the diagram it shows.
    fDocument.CurrentLevel = fRemembered;
    const bool go = fProgress.Continue();
    fDocument.CurrentLevel = diagram;
    if (!go)
        fCancelled = true;
    return go;
}

// Returns false only on a cancel, which unwinds all levels at once. With 1 leading to 2 and 3, and
// 2 also leading to 3, the order is 1, 2, 3: diagram 3 is visited under 2 and skipped under 1.
bool DiagramRangeWalk::visitWithChildren(std::int16_t diagram, int depth)
{
    if (!step(diagram))
        return false;
    MakeCurrent(diagram);
    fVisit(diagram);
    // Marked before the descent, so a child that leads back here is skipped.
    fVisited.insert(diagram);
    if (depth >= kMaxDescent)
        return true;
    std::vector<std::int16_t> children;
    // The visitor may have changed the current diagram, so it is set again for the second
    // callback.
    MakeCurrent(diagram);
    fChildren(diagram, children);
    for (std::int16_t child : children) {
        if (Visited(child) || !fDocument.UsedDiagram(child))
            continue;
        if (!visitWithChildren(child, depth + 1))
            return false;
        MakeCurrent(diagram);
    }
    return true;
}

// Range 2 is the current diagram, 3 all used diagrams, 4 the current one with its descendants. An
// unused current diagram visits nothing and still returns true, since nothing was cancelled.
bool DiagramRangeWalk::Run(int range)
{
    switch (range) {
    case 2:
        if (fDocument.UsedDiagram(fRemembered) && step(fRemembered)) {
            MakeCurrent(fRemembered);
            fVisit(fRemembered);
            fVisited.insert(fRemembered);
        }
        break;
    case 3:
        for (std::int16_t d = 0; fDocument.NextUsedDiagram(d);) {
            if (!step(d))
                break;
            MakeCurrent(d);
            fVisit(d);
            fVisited.insert(d);
        }
        break;
    case 4:
        if (fDocument.UsedDiagram(fRemembered))
            visitWithChildren(fRemembered, 1);
        break;
    default:
        return false;
    }
    // Restored here as well as in the destructor, because the caller may go on working while the
    // walk object still exists.
    fDocument.CurrentLevel = fRemembered;
    return !fCancelled;
}

std::string ReportFileName(const TMultiDoc &document)
{
    return document.fFilename.empty() ? std::string("Untitled") : DocumentFileName(document.fFilename).inMessage();
}

// Keeps what follows the last colon or backslash: "A\B:Main" gives "Main", and a title with
// neither is returned whole.
std::string CurrentDiagramLabel(const TMultiDoc &document)
{
    const std::string title = MakeWindowTitle(document, false);
    const std::size_t cut = title.find_last_of(":\\");
    return cut == std::string::npos ? title : title.substr(cut + 1);
}

// Without case sensitivity "Order" and "ORDER" share one key, so they sort together. The name is
// taken by value, so the caller's text is not changed.
std::string NameKey(std::string name, bool caseSensitive)
{
    if (!caseSensitive)
        UpperShortString(name);
    return name;
}

std::string DiagramKindPlural(const TMultiDoc &document)
{
    static const std::pair<const char *, const char *> kinds[] = {
        {"DESD", "structure charts"}, {"MDFD", "process models"}, {"MERD", "data models"},   {"CLAS", "class models"},
        {"MSTD", "state models"},     {"MTSK", "task models"},    {"MOBJ", "object models"}, {"MFRM", "screen models"},
    };
    for (const auto &[type, name] : kinds)
        if (document.itsFileType == type)
            return name;
    return "these documents";
}

std::string ShapeName(const TDgmShape &shape, bool displayed)
{
    return shape.Name(displayed);
}
