/*
 * Asks for a date within a limited span of years. PickDate passes the request to the registered
 * calendar when there is one; otherwise it works out the range, runs its own dialog and reads the
 * answer from the dialog's fields. A clicked day is stored before the dialog accepts, while
 * "Today" only sets a flag.
 */
#include "runtime/dialogs/DatePicker.h"

#include "runtime/dialogs/DialogForm.h"
#include "runtime/services/DialogServices.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CalendarRange PickDateRange(int firstYear, int years, int year, int month)
{
    CalendarRange r;
    r.firstYear = std::clamp(firstYear, 1800, 2100);
    r.months = 12 * std::clamp(years, 1, 400);
    // Years 1990 to 2009 give 240 months, and June 2005 is position 15 * 12 + 6 - 1 = 185. Dates
    // outside the span, or an invalid date with year 0, end at the nearest limit.
    r.position = std::clamp((year - r.firstYear) * 12 + month - 1, 0, r.months - 1);
    return r;
}

TDatePickDlg::TDatePickDlg(const CalendarRange &range, const QDate &start, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Calendar"));
    setWindowTitle(QStringLiteral("Calendar"));
    auto *layout = new QVBoxLayout(this);
    Calendar = new QCalendarWidget;
    Calendar->setObjectName(QStringLiteral("CalendarGrid"));
    const QDate first(range.firstYear, 1, 1);
    Calendar->setMinimumDate(first);
    // The range's first January plus all its months is the January after it; one day less is its
    // last 31 December.
    Calendar->setMaximumDate(first.addMonths(range.months).addDays(-1));
    const QDate shown = first.addMonths(range.position);
    Calendar->setCurrentPage(shown.year(), shown.month());
    if (start.isValid())
        Calendar->setSelectedDate(start);
    layout->addWidget(Calendar);
    connect(Calendar, &QCalendarWidget::clicked, this, [this](const QDate &day) {
        CurrentDate = day;
        accept();
    });
    auto *buttons = new QDialogButtonBox;
    QPushButton *today = buttons->addButton(QStringLiteral("Today"), QDialogButtonBox::AcceptRole);
    today->setObjectName(QStringLiteral("TodayBtn"));
    today->setDefault(true);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(today, &QPushButton::clicked, this, [this] {
        pickedToday = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool PickDate(int firstYear, int years, QDateTime &date)
{
    const auto &calendar = DialogHooks.showCalendar;
    if (calendar.Available())
        return calendar(std::clamp(firstYear, 1800, 2100), std::clamp(years, 1, 400), date);
    const CalendarRange range = PickDateRange(firstYear, years, date.date().year(), date.date().month());
    TDatePickDlg *dlg = nullptr;
    CreateDialogForm(dlg, range, date.date());
    bool ok = dlg->exec() == QDialog::Accepted;
    // Read before the dialog is deleted. A clicked day comes back at midnight, "Today" with the
    // current time of day.
    if (ok)
        date = dlg->pickedToday ? QDateTime::currentDateTime() : QDateTime(dlg->CurrentDate, QTime(0, 0));
    delete dlg;
    return ok;
}
