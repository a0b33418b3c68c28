#pragma once

#include "statemodel/pert/PertDates.h"
#include "statemodel/pert/PertSchedule.h"

#include <QDate>
#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Pick Holidays": the holidays to list and for how many years from the present one.
class TPickHolidaysDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPickHolidaysDlg(QWidget *parent = nullptr);
    std::array<bool, kUSHolidayCount> Ticked() const;

    QLineEdit *YearsEdit = nullptr;
    std::array<QCheckBox *, kUSHolidayCount> HolidayCheckBoxes{};
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// "Date Range": a first and a last date, each typed or picked in the Calendar.
class TDateRangeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDateRangeDlg(QWidget *parent = nullptr);
    // Opens the Calendar on the field's date (today when it holds none) and writes the pick back.
    void CalendarClick(QLineEdit *field);

    QLineEdit *StartEdit = nullptr;
    QLineEdit *EndEdit = nullptr;
    QPushButton *StartCalendarBtn = nullptr;
    QPushButton *EndCalendarBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

// "Holidays & Vacations": the company holidays, whether weekends are worked, and the people with
// their vacation lists. Dates come typed, from the Calendar, from a date range or (holidays) from
// the rules of "Pick Holidays"; vacation lists are cleaned of past and repeated dates. Names that
// would break the stored schedule ("|" and "=") are refused where they are typed.
class THolidaysDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPersonRows = 100;

    explicit THolidaysDlg(const PertSchedule &schedule, QWidget *parent = nullptr);

    // The person in `row` (from 0) becomes the one whose vacation is shown; the list shown so far
    // is cleaned and kept for the person it belonged to.
    void PersonListBoxClick(int row);
    void HolidaysBtnClick();
    void DateRangeClick(QLineEdit *field);
    void CalendarClick(QLineEdit *field);
    void OKBtnClick();
    // The schedule as accepted.
    const PertSchedule &Schedule() const { return fSchedule; }

    QLineEdit *HolidayEdit = nullptr;
    QPushButton *HolidaysBtn = nullptr;
    QPushButton *HolidayRangeBtn = nullptr;
    QPushButton *HolidayCalendarBtn = nullptr;
    QTableWidget *PersonGrid = nullptr;
    QLabel *VacationLabel = nullptr;
    QLineEdit *VacationEdit = nullptr;
    QPushButton *VacationRangeBtn = nullptr;
    QPushButton *VacationCalendarBtn = nullptr;
    QCheckBox *NoWorkOnWeekendsCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    std::vector<std::string> fPersonVacation;
    int fPersonIndex = 0; // the person shown, from 1; 0 for none
    // The day past dates are measured from.
    QDate fToday = QDate::currentDate();

private:
    void nameTyped(int row);
    void keepShownVacation();
    PertSchedule fSchedule;
    std::vector<std::string> fNames; // the accepted text of each grid row
};

// Runs "Holidays & Vacations" on a schedule text; true with the new text on OK.
bool EditPertSchedule(std::string &scheduleText);
