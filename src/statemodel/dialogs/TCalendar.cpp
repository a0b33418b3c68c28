/*
 * Shows a month at a time and lets the user pick a day, today or nothing. The scroll bar holds the
 * month shown and the arrow buttons only move it; its valueChanged signal leads to ShowMonth,
 * which refills the labels and fDays. Clicks and hovering reach the labels through eventFilter,
 * which looks up the day in fDays. Init must run after construction and before the dialog is
 * shown, and ShowCalendar reads fChoice and CurrentDate once it has closed.
 */
#include "statemodel/dialogs/TCalendar.h"

#include "runtime/dialogs/DialogForm.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char *const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char *const kHeadings[7] = {"S", "M", "T", "W", "T", "F", "S"};

void colourLabel(QLabel *label, const char *colour, bool bold)
{
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; font-weight: %2; }")
            .arg(QString::fromLatin1(colour), bold ? QStringLiteral("bold") : QStringLiteral("normal")));
}

} // namespace

TCalendar::TCalendar(int startingYear, int years, QWidget *parent) : QDialog(parent), fStartingYear(startingYear)
{
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    UpBtn = new QPushButton(QStringLiteral("\u25B2"));
    UpBtn->setObjectName(QStringLiteral("UpBtn"));
    DownBtn = new QPushButton(QStringLiteral("\u25BC"));
    DownBtn->setObjectName(QStringLiteral("DownBtn"));
    MonthLabel = new QLabel;
    MonthLabel->setObjectName(QStringLiteral("MonthLabel"));
    MonthLabel->setAlignment(Qt::AlignCenter);
    top->addWidget(UpBtn);
    top->addWidget(MonthLabel, 1);
    top->addWidget(DownBtn);
    left->addLayout(top);
    auto *grid = new QGridLayout;
    for (int d = 0; d < 7; ++d) {
        auto *heading = new QLabel(QString::fromLatin1(kHeadings[d]));
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, d);
    }
    // 37 labels are enough for the longest case: a 31-day month starting on Saturday leaves 6
    // blank and ends in label 37.
    for (int n = 0; n < 37; ++n) {
        auto *label = new QLabel;
        label->setObjectName(QStringLiteral("DayLabel%1").arg(n + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumSize(24, 20);
        // QLabel has no clicked signal, so mouse events are caught in eventFilter.
        label->installEventFilter(this);
        grid->addWidget(label, 1 + n / 7, n % 7);
        DayLabels[static_cast<std::size_t>(n)] = label;
    }
    left->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    TodayBtn = new QPushButton(QStringLiteral("Today"));
    TodayBtn->setObjectName(QStringLiteral("TodayBtn"));
    TodayBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(CancelBtn);
    buttons->addWidget(TodayBtn);
    left->addLayout(buttons);
    layout->addLayout(left, 1);
    MonthScrollBar = new QScrollBar(Qt::Vertical);
    MonthScrollBar->setObjectName(QStringLiteral("MonthScrollBar"));
    MonthScrollBar->setRange(0, std::max(1, years) * 12);
    layout->addWidget(MonthScrollBar);

    connect(MonthScrollBar, &QScrollBar::valueChanged, this, &TCalendar::ShowMonth);
    connect(UpBtn, &QPushButton::clicked, this, [this] { MonthScrollBar->setValue(MonthScrollBar->value() - 1); });
    connect(DownBtn, &QPushButton::clicked, this, [this] { MonthScrollBar->setValue(MonthScrollBar->value() + 1); });
    connect(TodayBtn, &QPushButton::clicked, this, [this] {
        fChoice = Choice::Today;
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        fChoice = Choice::None;
        reject();
    });
}

void TCalendar::Init(const QDate &date)
{
    CurrentDate = date.isValid() ? date : QDate::currentDate();
    fOriginalDate = CurrentDate;
    // Months since January of fStartingYear: March 1992 with a start of 1990 gives 2 * 12 + 3 - 1
    // = 26. A date outside the bar's range is held at the nearest end, and ShowMonth then moves
    // CurrentDate there while fOriginalDate keeps the date given.
    const int position = (CurrentDate.year() - fStartingYear) * 12 + CurrentDate.month() - 1;
    // setValue signals only when the value changes, so the signal is blocked and ShowMonth called
    // directly, which fills the labels exactly once.
    const QSignalBlocker quiet(MonthScrollBar);
    MonthScrollBar->setValue(position);
    ShowMonth();
}

void TCalendar::ShowMonth()
{
    const int p = MonthScrollBar->value();
    // Reverses the sum in Init: 26 / 12 gives 2 years after the start and 26 % 12 + 1 gives 3,
    // March.
    const int year = fStartingYear + p / 12, month = p % 12 + 1;
    // The day is kept; one the new month lacks becomes its last day.
    const QDate first(year, month, 1);
    // 31 January moved to a 28-day February gives 28, and March then shows 28 too, because
    // CurrentDate is overwritten.
    const int day = std::min(CurrentDate.isValid() ? CurrentDate.day() : 1, first.daysInMonth());
    CurrentDate = QDate(year, month, day);
    MonthLabel->setText(QString::fromLatin1(kMonthNames[month - 1]) + QLatin1Char(' ') + QString::number(year));
    // 0 marks a blank label, which DayClick ignores and eventFilter does not highlight.
    fDays.fill(0);
    for (QLabel *label : DayLabels) {
        label->clear();
        colourLabel(label, "black", false);
    }
    // Sunday is the first column.
    const int firstLabel = first.dayOfWeek() % 7;
    for (int d = 1; d <= first.daysInMonth() && firstLabel + d - 1 < 37; ++d) {
        const auto slot = static_cast<std::size_t>(firstLabel + d - 1);
        fDays[slot] = d;
        DayLabels[slot]->setText(QString::number(d));
        colourLabel(DayLabels[slot], QDate(year, month, d) == fOriginalDate ? "red" : "black", false);
    }
}

// Gives the 1-based label showing the day, or 0 if there is none. Day 0 is excluded because it
// would match the blank labels.
int TCalendar::LabelOfDay(int day) const
{
    for (std::size_t n = 0; n < fDays.size(); ++n)
        if (fDays[n] == day && day != 0)
            return static_cast<int>(n) + 1;
    return 0;
}

void TCalendar::DayClick(int label)
{
    if (label < 1 || label > 37)
        return;
    const int day = fDays[static_cast<std::size_t>(label - 1)];
    if (day == 0)
        return;
    // fDays belongs to the month of CurrentDate, since ShowMonth sets both, so only the day
    // changes.
    CurrentDate = QDate(CurrentDate.year(), CurrentDate.month(), day);
    fChoice = Choice::Day;
    accept();
}

bool TCalendar::eventFilter(QObject *watched, QEvent *event)
{
    for (std::size_t n = 0; n < DayLabels.size(); ++n) {
        if (watched != DayLabels[n])
            continue;
        const bool original = fDays[n] != 0
                              && QDate(CurrentDate.year(), CurrentDate.month(), fDays[n]) == fOriginalDate;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            DayClick(static_cast<int>(n) + 1);
            // The press is used up here. The dialog may have been accepted by now but still
            // exists, as ShowCalendar deletes it only after the run.
            return true;
        case QEvent::Enter:
            if (fDays[n] != 0)
                colourLabel(DayLabels[n], "green", true);
            break;
        case QEvent::Leave:
            colourLabel(DayLabels[n], original ? "red" : "black", false);
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowCalendar(int firstYear, int years, QDateTime &date)
{
    TCalendar *calendar = nullptr;
    CreateDialogForm(calendar, std::clamp(firstYear, 1800, 2100), std::clamp(years, 1, 400));
    calendar->Init(date.date());
    RunSTDDialog(*calendar);
    // Copied before the delete, and used instead of the runner's result, because acceptance alone
    // does not tell a picked day from Today.
    const TCalendar::Choice choice = calendar->fChoice;
    const QDate chosen = calendar->CurrentDate;
    delete calendar;
    switch (choice) {
    case TCalendar::Choice::Day:
        // A picked day starts at midnight, while Today also takes the current time.
        date = QDateTime(chosen, QTime(0, 0));
        return true;
    case TCalendar::Choice::Today:
        date = QDateTime::currentDateTime();
        return true;
    default:
        return false;
    }
}
