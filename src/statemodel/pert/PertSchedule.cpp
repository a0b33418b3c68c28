/*
 * Reads and writes the PERT schedule text, and works out and checks task dates with it.
 * RecalculatePertChart joins the parts: it loads the schedule from the document, writes new End
 * Dates into the task shapes through PertEndDate, and only then runs the two checks, which read
 * the dates back from the shapes. Tasks are states of type kPertTask whose values sit in numbered
 * sections. Dates are compared as text, so they must keep the year-month-day form.
 */
#include "statemodel/pert/PertSchedule.h"

#include "diagram/model/ShapeIterators.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/TimeStamp.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/lines/TLine.h"
#include "shapes/states/TState.h"
#include "shapes/storage/XmlLists.h"
#include "statemodel/document/TSTDDoc.h"

#include <QDateTime>

#include <charconv>

namespace {

constexpr std::size_t kSectionText = 40;
constexpr std::int16_t kArrowHead = 2;

// Empty parts are kept and the result has at least one part, even for an empty text;
// LoadPertSchedule relies on this when it takes the first item.
std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// Only the first "=" separates, so later ones stay in the list. An item without "=" is a name with
// an empty list.
std::pair<std::string, std::string> nameAndList(const std::string &item)
{
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos)
        return {item, std::string()};
    return {item.substr(0, eq), item.substr(eq + 1)};
}

bool isTask(const TDgmShape &shape)
{
    const auto *state = dynamic_cast<const TState *>(&shape);
    return state && state->fStateType == kPertTask;
}

// The message travels through the shared CustomMessage and LastError. The error word is set back
// to 0 after the display so that a finding does not linger as an error.
void report(const std::string &taskName, const std::string &text)
{
    CustomMessage = taskName.empty() ? text : "Analyze " + taskName + "\r\r" + text;
    LastError = kCustomMessage;
    ShowLastInfo();
    LastError = 0;
}

int wholeNumber(const std::string &text, bool &ok)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Trailing characters make the text fail: "5" passes, "5 days" and an empty text do not. The
    // returned value counts only when ok is true.
    ok = error == std::errc() && at == end && !text.empty();
    return value;
}

// The pointers refer to shapes the document owns. Collecting them first also means that callers
// change tasks or show messages after the walk has ended.
std::vector<TState *> tasksOf(TSTDDoc &document, bool wholeDocument)
{
    std::vector<TState *> tasks;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    if (wholeDocument) {
        while (EachDocumentShapeDo(document, walk, shape))
            if (isTask(*shape))
                tasks.push_back(static_cast<TState *>(shape));
    } else {
        while (EachDiagramShapeDo(document, walk, shape))
            if (isTask(*shape))
                tasks.push_back(static_cast<TState *>(shape));
    }
    return tasks;
}

} // namespace

PertSchedule LoadPertSchedule(const std::string &text)
{
    PertSchedule schedule;
    if (text.empty())
        return schedule;
    const std::vector<std::string> items = split(text, '|');
    // The company holidays count even when no person has been named yet.
    const auto [weekends, holidays] = nameAndList(items.front());
    // Only the exact word "TRUE" excludes weekends. For example, "FALSE=2025-12-25|Ann=2025-07-01"
    // gives worked weekends, one holiday and one person with one vacation day.
    schedule.ExcludeWeekends = weekends == "TRUE";
    schedule.Holidays = holidays;
    for (std::size_t k = 1; k < items.size(); ++k)
        schedule.People.push_back(nameAndList(items[k]));
    return schedule;
}

std::string SavePertSchedule(const PertSchedule &schedule)
{
    std::string text = (schedule.ExcludeWeekends ? "TRUE=" : "FALSE=") + schedule.Holidays;
    // The "=" is written even for an empty vacation list. Names and lists go in unescaped, so they
    // must already be free of the separators that PersonNameProblem and DateListProblem test for.
    for (const auto &[name, vacation] : schedule.People)
        text += "|" + name + "=" + vacation;
    return text;
}

std::string VacationFor(const PertSchedule &schedule, const std::string &person)
{
    std::string found;
    // The loop runs on after a match, which is what lets the last person of a name win.
    for (const auto &[name, vacation] : schedule.People)
        if (name == person)
            found = vacation;
    return found;
}

PertTask PertTaskOf(const TState &task)
{
    return {task.SectionName(1), task.SectionName(2), task.SectionName(3), task.SectionName(4)};
}

bool PertTasksOverlap(const std::string &start, const std::string &end, const std::string &s2, const std::string &e2)
{
    // The four tests ask whether either end of one task falls inside the other. With frames from
    // the 3rd to the 5th and from the 5th to the 7th all four fail, as the shared day counts for
    // neither; with the second starting on the 4th, the third test holds. Two tasks without dates
    // do not overlap.
    return (s2 <= start && start < e2) || (s2 < end && end <= e2) || (start <= s2 && s2 < end)
           || (start < e2 && e2 <= end);
}

std::string PertEndDate(const std::string &start, int days, bool excludeWeekends, const std::string &holidays,
                        const std::string &vacations)
{
    // The length is checked before parsing, and a text of the right length that is still no date
    // ends in the catch below; both give an empty result.
    if (start.size() != 10)
        return {};
    QDateTime date;
    try {
        date = ParseIsoDate(start);
    } catch (const MyException &) {
        return {};
    }
    AddWorkDays(date, days, excludeWeekends, holidays, vacations);
    // The runtime's count can stop on a Sunday (a listed Saturday moves one day); a task's end
    // never falls on a weekend that is not worked, nor on a listed day after it.
    if (days > 0) {
        // Each step is one day, after which all the tests are made again: from a Sunday that is
        // not worked to a listed Monday, then to Tuesday. The lists are searched as plain text,
        // which works because each date has the same ten-character form.
        while ((excludeWeekends && date.date().dayOfWeek() == Qt::Sunday)
               || holidays.find(FormatIsoDate(date)) != std::string::npos
               || vacations.find(FormatIsoDate(date)) != std::string::npos)
            date = date.addDays(1);
    }
    return FormatIsoDate(date);
}

// The end comes before the start in the parameters, the reverse of PertTasksOverlap. Person and
// dates are taken from the arguments and not from the shape, so values not yet stored in the task
// can be checked; taskID keeps the task from clashing with itself.
void CheckConflictingTaskAssignment(TSTDDoc &document, const std::string &taskName, const std::string &person,
                                    const std::string &end, const std::string &start, std::int32_t taskID)
{
    for (TState *other : tasksOf(document, false)) {
        if (other->fIdentifier == taskID)
            continue;
        const PertTask theirs = PertTaskOf(*other);
        if (theirs.Person == person && PertTasksOverlap(start, end, theirs.Start, theirs.End))
            report(taskName, person + " is already scheduled to perform \"" + other->DisplayName()
                                 + "\" during this time frame.");
    }
}

bool CheckPreceedingTasks(TSTDDoc &document, const TState &task, const std::string &taskName, const std::string &start)
{
    bool passed = true;
    // A transition whose arrow is at this task leads into it from the task at its other end.
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape)) {
        const auto *line = dynamic_cast<const TLine *>(shape);
        if (!line || shape->Typ != kTransitionType)
            continue;
        // Zero means that the line does not lead into this task, and no shape is looked up for it.
        // A line with arrows at both ends makes each of its tasks precede the other.
        std::int32_t from = 0;
        if (line->fNode2ID == task.fIdentifier && line->fNode2Head == kArrowHead)
            from = line->fNode1ID;
        else if (line->fNode1ID == task.fIdentifier && line->fNode1Head == kArrowHead)
            from = line->fNode2ID;
        // A loop from the task back to itself orders nothing: a task never precedes itself.
        if (from == task.fIdentifier)
            continue;
        const auto *other = dynamic_cast<const TState *>(from != 0 ? document.ShapeByID(static_cast<std::int16_t>(from))
                                                                   : nullptr);
        // The comparison is strict, so a preceding task may end on the very day this one starts.
        if (other && isTask(*other) && PertTaskOf(*other).End > start) {
            report(taskName,
                   "Preceeding task \"" + other->DisplayName() + "\" has an end date after this task starts.");
            passed = false;
        }
    }
    return passed;
}

void RecalculatePertChart(TSTDDoc &document, const QDate &today)
{
    const std::string question =
        "This command recalculates each task End Date on all Pert Charts based on the Start Date, Days and current "
        "Holidays and Vacations assigned to the person.  Tasks with expired End Dates are not recalculated.  "
        "It then scans the current diagram and reports overlapping person assignments or invalid task "
        "dependencies.\r\n\r\nRepeat this command from each diagram.";
    if (AskThroughSeam({BoxKind::YesNo, "Recalculate Pert Chart", question}, BoxAnswer::Yes) != BoxAnswer::Yes)
        return;
    const PertSchedule schedule = LoadPertSchedule(document.SimulationData);
    const std::string todayText = FormatIsoDate(today);
    bool changed = false;
    for (TState *task : tasksOf(document, true)) {
        const PertTask values = PertTaskOf(*task);
        bool whole = false;
        // Days that are not a whole number leave the task's End Date untouched, as does a start of
        // today or earlier.
        const int days = wholeNumber(values.Days, whole);
        // Only tasks still to start are moved; a start that is no date is left alone.
        if (!whole || values.Start.size() != 10 || values.Start <= todayText)
            continue;
        std::string end = PertEndDate(values.Start, days, schedule.ExcludeWeekends, schedule.Holidays,
                                      VacationFor(schedule, values.Person));
        if (end.empty())
            continue;
        end.resize(std::min(end.size(), kSectionText));
        task->CreateConcurrencySections();
        // Section 3 is the End Date; its present position is passed back in so that only the text
        // changes.
        SetConcurrencySection(task->fConcurrency, 3, end, task->SectionPosition(3));
        changed = true;
    }
    // The checks come after the recalculation so that they see the new End Dates. They cover only
    // the current diagram, while the loop above went through the whole document.
    for (TState *task : tasksOf(document, false)) {
        const PertTask mine = PertTaskOf(*task);
        CheckConflictingTaskAssignment(document, task->DisplayName(), mine.Person, mine.End, mine.Start,
                                       task->fIdentifier);
    }
    for (TState *task : tasksOf(document, false))
        CheckPreceedingTasks(document, *task, task->DisplayName(), PertTaskOf(*task).Start);
    // The change count and the redraw are needed only if an End Date was written; the checks alone
    // change nothing in the document.
    if (changed) {
        document.BumpChangeCount();
        if (document.fViewLink)
            document.fViewLink->Redraw();
    }
}
