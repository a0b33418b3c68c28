#pragma once

#include <QDateTime>
#include <QDialog>

class QCalendarWidget;

// The date picker over the calendar dialog: true and the chosen date (or now, with "Today");
// false on Cancel, the date unchanged.
bool PickDate(int firstYear, int years, QDateTime &date);

// The calendar's first year and number of months after clamping, and its scroll position (months
// from the first January) for a date.
struct CalendarRange {
    int firstYear;
    int months;
    int position;
};
CalendarRange PickDateRange(int firstYear, int years, int year, int month);

// The picker used until the calendar of the state models is registered: a month calendar limited
// to the range, "Today" as the default button, a click on a day accepts.
class TDatePickDlg : public QDialog {
    Q_OBJECT
public:
    TDatePickDlg(const CalendarRange &range, const QDate &start, QWidget *parent = nullptr);
    QCalendarWidget *Calendar = nullptr;
    bool pickedToday = false;
    QDate CurrentDate;
};
