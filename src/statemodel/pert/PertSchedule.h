#pragma once

#include <QDate>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TSTDDoc;
class TState;

// The schedule of a PERT chart, kept as one text in the document's SimulationData block: the
// weekend flag and the company holidays ("TRUE=" or "FALSE=" and a date list), then "|" and one
// "name=vacation list" item per person.
struct PertSchedule {
    bool ExcludeWeekends = true;
    std::string Holidays;
    std::vector<std::pair<std::string, std::string>> People; // name, vacation list
};

// Reads the schedule text. The holidays and the weekend flag are read whether or not a person
// follows them; an empty text gives no holidays, no people and weekends off.
PertSchedule LoadPertSchedule(const std::string &text);
std::string SavePertSchedule(const PertSchedule &schedule);
// The vacation list of the last person of that exact name; empty when none.
std::string VacationFor(const PertSchedule &schedule, const std::string &person);

// A task's sections: 1 Days, 2 Start Date, 3 End Date, 4 Person.
struct PertTask {
    std::string Days, Start, End, Person;
};
PertTask PertTaskOf(const TState &task);

// Whether two tasks' time frames overlap (dates compared as "YYYY-MM-DD" texts): one ending on the
// day the other starts does not.
bool PertTasksOverlap(const std::string &start1, const std::string &end1, const std::string &start2,
                      const std::string &end2);
// The start moved by `days` work days, skipping weekends (when asked), holidays and vacation days;
// empty for a start that is not a date.
std::string PertEndDate(const std::string &start, int days, bool excludeWeekends, const std::string &holidays,
                        const std::string &vacations);

// The checks of a task's dates on the current diagram, each finding in a message ("Analyze" and the
// task name first when a name is given): another task of the person in the same time frame, and
// tasks leading into this one that end after it starts (false then).
void CheckConflictingTaskAssignment(TSTDDoc &document, const std::string &taskName, const std::string &person,
                                    const std::string &end, const std::string &start, std::int32_t taskID);
bool CheckPreceedingTasks(TSTDDoc &document, const TState &task, const std::string &taskName, const std::string &start);

// Recalculate Pert Chart (555): after the question, every task of the document that starts after
// today gets its End Date from its Start Date and Days; then the current diagram's tasks are
// checked for one person doing two tasks at once and for tasks starting before a preceding task
// ends, each finding in a message. `today` stands for the present date.
void RecalculatePertChart(TSTDDoc &document, const QDate &today);
