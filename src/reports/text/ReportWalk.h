#pragma once

#include "runtime/records/QvTypes.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class TDgmShape;
class TMultiDoc;

// What the reports that walk diagrams share: the range question, the walk over the chosen
// diagrams with its visited list, the progress note of long runs and the names the reports give
// documents and diagrams.

// The "Diagram Range" answer: 1 cancelled, 2 this diagram, 3 all diagrams, 4 this diagram and its
// child diagrams. The List To Disk box starts from `toDisk` and its value is copied back into it
// whatever the answer.
int AskReportDiagramRange(MessageNumber title, bool &toDisk);
// The "Table Range" answer (1 cancelled, 2 this table, 3 all tables) the same way.
int AskReportTableRange(MessageNumber title, bool &toDisk);
// Tests answer the question in place of the dialog (an empty asker restores the dialog).
using ReportRangeAsker = std::function<int(MessageNumber title)>;
ReportRangeAsker SetReportRangeAsker(ReportRangeAsker asker);

// The progress of a long report: after half a second it shows the Please Wait note with Cancel
// and keeps the window responsive; Continue answers false once the user cancelled.
class ReportProgress {
public:
    ReportProgress();
    // A report that says what it is doing from the start: the note shows the message at once.
    explicit ReportProgress(const QString &message);
    ~ReportProgress();
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;
    bool Continue();

private:
    QElapsedTimer fTimer;
    qint64 fLastEvents = 0;
    QString fMessage;
    bool fShown = false;
    bool fCancelled = false;
};
// Tests cancel a report at a chosen step: the check answers true to cancel (an empty check
// restores the user's Cancel button).
using ReportCancelCheck = std::function<bool()>;
ReportCancelCheck SetReportCancelCheck(ReportCancelCheck check);

// Walks the diagrams of a range over one document. The diagram being reported on is made the
// document's current one (without redrawing the view for each); the diagram that was current
// before is current again afterwards.
class DiagramRangeWalk {
public:
    using Visit = std::function<void(std::int16_t diagram)>;
    // The child diagrams to descend into from a diagram, in drawing order of their shapes.
    using Children = std::function<void(std::int16_t diagram, std::vector<std::int16_t> &children)>;

    DiagramRangeWalk(TMultiDoc &document, Visit visit, Children children);
    ~DiagramRangeWalk();
    DiagramRangeWalk(const DiagramRangeWalk &) = delete;
    DiagramRangeWalk &operator=(const DiagramRangeWalk &) = delete;

    // Runs range 2, 3 or 4; false for range 1 or when the user cancelled the progress.
    bool Run(int range);
    bool Visited(std::int16_t diagram) const { return fVisited.count(diagram) != 0; }
    // Makes the diagram current for the walk (the view is not redrawn).
    void MakeCurrent(std::int16_t diagram);

private:
    bool visitWithChildren(std::int16_t diagram, int depth);
    bool step(std::int16_t diagram);

    TMultiDoc &fDocument;
    Visit fVisit;
    Children fChildren;
    std::int16_t fRemembered;
    std::unordered_set<std::int16_t> fVisited;
    ReportProgress fProgress;
    bool fCancelled = false;
};

// The document's file name without its folder ("Untitled" before it was saved).
std::string ReportFileName(const TMultiDoc &document);
// The label of the document's current diagram: its window title cut after the last ":" or "\"
// (as a rule a blank and the diagram's name).
std::string CurrentDiagramLabel(const TMultiDoc &document);
// The key under which the reports compare names: capitals (a to z only) unless case counts.
std::string NameKey(std::string name, bool caseSensitive);
// The kind of diagram a document holds, in the plural, for messages ("object diagrams").
std::string DiagramKindPlural(const TMultiDoc &document);
// The shape's entry name (false) or displayed name (true).
std::string ShapeName(const TDgmShape &shape, bool displayed);
