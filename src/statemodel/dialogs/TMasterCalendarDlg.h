#pragma once

#include "statemodel/pert/PertSchedule.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QImage>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class TSTDDoc;

// "Master Calendar": one month of the schedule, a row per person and a cell per day coloured by
// what the day is for that person: weekend, company holiday, vacation, assigned to a task, or free.
class TMasterCalendarDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLastMonthOffset = 59;
    static constexpr int kNameWidth = 150;
    static constexpr int kDayWidth = 25;
    static constexpr int kRowHeight = 20;
    static constexpr int kWidestPicture = 1300;
    static constexpr int kHighestPicture = 600;

    // `tasks` are the tasks of the whole document; `today` fixes the first month shown.
    TMasterCalendarDlg(const PertSchedule &schedule, std::vector<PertTask> tasks, const QDate &today,
                       QWidget *parent = nullptr);

    void UpClick();
    void DownClick();
    void ShowMonth();
    // The colour of a person's day (person counted from 0).
    QColor DayColor(int person, const QDate &day) const;
    // The picture last drawn.
    const QImage &Picture() const { return fPicture; }

    QLabel *MonthLabel = nullptr;
    QPushButton *UpBtn = nullptr;
    QPushButton *DownBtn = nullptr;
    QLabel *CalendarPicture = nullptr;
    QLabel *HolidayPanel = nullptr;
    QLabel *VacationPanel = nullptr;
    QLabel *WeekendPanel = nullptr;
    QLabel *AssignedPanel = nullptr;

    int monthOffset = 0;
    QDate NowDay1;
    QDate selectedMonth;

private:
    PertSchedule fSchedule;
    std::vector<PertTask> fTasks;
    QImage fPicture;
    QScrollArea *fScroll = nullptr;
};

// The legend's colours.
QColor MasterCalendarHolidayColor();
QColor MasterCalendarVacationColor();
QColor MasterCalendarWeekendColor();
QColor MasterCalendarAssignedColor();

// Calendar of "Pert Chart Properties": the master calendar of the document's schedule, or the
// message that people must be defined first.
void ShowPertMasterCalendar(TSTDDoc &document);
