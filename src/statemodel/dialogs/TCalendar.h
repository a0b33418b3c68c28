#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QScrollBar;

// The "Calendar" date picker: one month at a time, chosen with the arrows or the month scroll bar
// (from January of the first year for the given number of years); the date it opened on is red,
// the day under the pointer green and bold; a click on a day chooses it, "Today" the present date.
class TCalendar : public QDialog {
    Q_OBJECT
public:
    enum class Choice { None, Day, Today };

    TCalendar(int startingYear, int years, QWidget *parent = nullptr);

    void Init(const QDate &date);
    void ShowMonth();
    // The label (1 to 37) of a day of the month shown; 0 when it is not shown.
    int LabelOfDay(int day) const;
    void DayClick(int label);

    QLabel *MonthLabel = nullptr;
    QPushButton *UpBtn = nullptr;
    QPushButton *DownBtn = nullptr;
    QScrollBar *MonthScrollBar = nullptr;
    std::array<QLabel *, 37> DayLabels{};
    QPushButton *CancelBtn = nullptr;
    QPushButton *TodayBtn = nullptr;

    QDate CurrentDate;
    QDate fOriginalDate;
    int fStartingYear = 2000;
    Choice fChoice = Choice::None;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<int, 37> fDays{}; // the day each label shows, 0 for none
};

// The state models' answer to the runtime's date picker: true with the chosen day (or the present
// date for "Today"), false on Cancel with the date unchanged.
bool ShowCalendar(int firstYear, int years, QDateTime &date);
