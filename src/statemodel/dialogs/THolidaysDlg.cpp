/*
 * Edits a project's days off through three dialogs and turns them back into a schedule text.
 * EditPertSchedule loads the text into THolidaysDlg, which works on its own fSchedule and fills it
 * from the controls once OKBtnClick has found no problem. Names and vacations live in fNames and
 * fPersonVacation, two vectors indexed by grid row, while a single edit field shows the vacation
 * of the person in fPersonIndex. That field must therefore be saved through keepShownVacation
 * before another person is shown or the schedule is stored. The smaller dialogs supply rule-based
 * holidays and date ranges that end up as text in the same fields.
 */
#include "statemodel/dialogs/THolidaysDlg.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/DatePicker.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Shows a text of its own through the shared message globals: CustomMessage and LastError have to
// be set before ShowLastInfo, and LastError is put back to 0 so that the message does not linger
// as a pending error.
void showScheduleMessage(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastInfo();
    LastError = 0;
}

// The Calendar on today; the picked day or nothing.
std::string pickOneDate(const std::string &opening)
{
    QDateTime date(QDate::currentDate(), QTime(0, 0));
    // Ten characters is the length of yyyy-MM-dd. A text of another length, or an impossible day
    // such as 2023-02-30, leaves the picker on today.
    if (opening.size() == 10) {
        const QDate typed = QDate::fromString(QString::fromLatin1(opening.data(), 10), QStringLiteral("yyyy-MM-dd"));
        if (typed.isValid())
            date = QDateTime(typed, QTime(0, 0));
    }
    // An empty return means cancelled, and callers then leave their field alone.
    if (!PickDate(kPertCalendarFirstYear, PertCalendarYears(QDate::currentDate()), date))
        return {};
    return FormatIsoDate(date);
}

QPushButton *namedButton(const char *name, const char *caption)
{
    return MakeNamedControl<QPushButton>(name, QString::fromLatin1(caption));
}

} // namespace

// "Pick Holidays" ------------------------------------------------------------------------------

TPickHolidaysDlg::TPickHolidaysDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PickHolidaysDlg"));
    setWindowTitle(QStringLiteral("Pick Holidays"));
    auto *layout = new QVBoxLayout(this);
    auto *years = new QFormLayout;
    YearsEdit = new QLineEdit(QStringLiteral("3"));
    YearsEdit->setObjectName(QStringLiteral("YearsEdit"));
    years->addRow(QStringLiteral("Years:"), YearsEdit);
    layout->addLayout(years);
    layout->addWidget(new QLabel(QStringLiteral("Replace existing Holiday field values.")));
    // The loop index is the USHoliday value and the position in HolidayCheckBoxes, while object
    // names count from 1, so value 0 is HolidayCheckBox1.
    for (int h = 0; h < kUSHolidayCount; ++h) {
        auto *box = new QCheckBox(QString::fromLatin1(USHolidayCaption(static_cast<USHoliday>(h))));
        box->setObjectName(QStringLiteral("HolidayCheckBox%1").arg(h + 1));
        box->setChecked(true);
        layout->addWidget(box);
        HolidayCheckBoxes[static_cast<std::size_t>(h)] = box;
    }
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The result is indexed by USHoliday value, in the order the constructor created the boxes.
std::array<bool, kUSHolidayCount> TPickHolidaysDlg::Ticked() const
{
    std::array<bool, kUSHolidayCount> ticked{};
    for (std::size_t h = 0; h < ticked.size(); ++h)
        ticked[h] = HolidayCheckBoxes[h]->isChecked();
    return ticked;
}

// "Date Range" ---------------------------------------------------------------------------------

TDateRangeDlg::TDateRangeDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DateRangeDlg"));
    setWindowTitle(QStringLiteral("Date Range"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    StartEdit = new QLineEdit;
    StartEdit->setObjectName(QStringLiteral("StartEdit"));
    EndEdit = new QLineEdit;
    EndEdit->setObjectName(QStringLiteral("EndEdit"));
    StartCalendarBtn = namedButton("StartCalendarBtn", "Calendar");
    EndCalendarBtn = namedButton("EndCalendarBtn", "Calendar");
    form->addWidget(new QLabel(QStringLiteral("Date Start:")), 0, 0);
    form->addWidget(StartEdit, 0, 1);
    form->addWidget(StartCalendarBtn, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("Date End:")), 1, 0);
    form->addWidget(EndEdit, 1, 1);
    form->addWidget(EndCalendarBtn, 1, 2);
    layout->addLayout(form);
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(StartCalendarBtn, &QPushButton::clicked, this, [this] { CalendarClick(StartEdit); });
    connect(EndCalendarBtn, &QPushButton::clicked, this, [this] { CalendarClick(EndEdit); });
}

void TDateRangeDlg::CalendarClick(QLineEdit *field)
{
    // The pick replaces the whole field, unlike THolidaysDlg::CalendarClick, which appends to a
    // list.
    const std::string picked = pickOneDate(FromDisplay(field->text()));
    if (!picked.empty())
        field->setText(ToDisplay(picked));
}

// "Holidays & Vacations" -----------------------------------------------------------------------

THolidaysDlg::THolidaysDlg(const PertSchedule &schedule, QWidget *parent) : QDialog(parent), fSchedule(schedule)
{
    setObjectName(QStringLiteral("HolidaysDlg"));
    setWindowTitle(QStringLiteral("Holidays & Vacations"));
    auto *layout = new QVBoxLayout(this);

    layout->addWidget(new QLabel(QStringLiteral("Holidays and No Work:")));
    auto *holidayRow = new QHBoxLayout;
    HolidayEdit = new QLineEdit;
    HolidayEdit->setObjectName(QStringLiteral("HolidayEdit"));
    holidayRow->addWidget(HolidayEdit, 1);
    holidayRow->addWidget(HolidaysBtn = namedButton("HolidaysBtn", "Holidays"));
    holidayRow->addWidget(HolidayRangeBtn = namedButton("HolidayRangeBtn", "Date Range"));
    holidayRow->addWidget(HolidayCalendarBtn = namedButton("HolidayCalendarBtn", "Calendar"));
    layout->addLayout(holidayRow);

    layout->addWidget(new QLabel(QStringLiteral("Person:")));
    // A schedule holding more people than the grid's rows keeps them all.
    const int rows = std::max<int>(kPersonRows, static_cast<int>(schedule.People.size()));
    // With 3 people the grid has kPersonRows (100) rows, with 120 people it has 120. There is
    // always a row 0, which the code below relies on.
    PersonGrid = new QTableWidget(rows, 1);
    PersonGrid->setObjectName(QStringLiteral("PersonGrid"));
    PersonGrid->horizontalHeader()->hide();
    PersonGrid->horizontalHeader()->setStretchLastSection(true);
    PersonGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    PersonGrid->setMinimumHeight(160);
    layout->addWidget(PersonGrid, 1);

    VacationLabel = new QLabel(QStringLiteral("Personal Vacation:"));
    layout->addWidget(VacationLabel);
    auto *vacationRow = new QHBoxLayout;
    VacationEdit = new QLineEdit;
    VacationEdit->setObjectName(QStringLiteral("VacationEdit"));
    vacationRow->addWidget(VacationEdit, 1);
    vacationRow->addWidget(VacationRangeBtn = namedButton("VacationRangeBtn", "Date Range"));
    vacationRow->addWidget(VacationCalendarBtn = namedButton("VacationCalendarBtn", "Calendar"));
    layout->addLayout(vacationRow);

    NoWorkOnWeekendsCheckBox = MakeNamedControl<QCheckBox>("NoWorkOnWeekendsCheckBox",
                                                           QStringLiteral("No Work on Weekends"));
    layout->addWidget(NoWorkOnWeekendsCheckBox);
    AddOkCancelButtonRow(*this, *layout, OKBtn, CancelBtn);
    // Enter in a field must not close the dialog before the list is cleaned and checked.
    OKBtn->setDefault(false);
    OKBtn->setAutoDefault(false);

    NoWorkOnWeekendsCheckBox->setChecked(schedule.ExcludeWeekends);
    HolidayEdit->setText(ToDisplay(schedule.Holidays));
    // Both vectors get one entry per grid row, blank rows included, so a row number is a valid
    // index into either of them.
    fNames.assign(static_cast<std::size_t>(rows), std::string());
    fPersonVacation.assign(static_cast<std::size_t>(rows), std::string());
    for (int row = 0; row < rows; ++row) {
        if (row < static_cast<int>(schedule.People.size())) {
            fNames[static_cast<std::size_t>(row)] = schedule.People[static_cast<std::size_t>(row)].first;
            fPersonVacation[static_cast<std::size_t>(row)] = schedule.People[static_cast<std::size_t>(row)].second;
        }
        PersonGrid->setItem(row, 0, new QTableWidgetItem(ToDisplay(fNames[static_cast<std::size_t>(row)])));
    }
    // The first person is selected by hand: the signals are not connected yet, so fPersonIndex and
    // the vacation field have to be set here to match the grid.
    PersonGrid->setCurrentCell(0, 0);
    fPersonIndex = 1;
    VacationEdit->setText(ToDisplay(fPersonVacation[0]));

    // Room for a few years of holidays in the fields.
    resize(std::max(width(), 640), sizeHint().height());

    // Connected after the grid is filled; earlier, every setItem would have run nameTyped and the
    // first selection would have run PersonListBoxClick.
    connect(PersonGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) { nameTyped(item->row()); });
    connect(PersonGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { PersonListBoxClick(row); });
    connect(HolidaysBtn, &QPushButton::clicked, this, &THolidaysDlg::HolidaysBtnClick);
    connect(HolidayRangeBtn, &QPushButton::clicked, this, [this] { DateRangeClick(HolidayEdit); });
    connect(HolidayCalendarBtn, &QPushButton::clicked, this, [this] { CalendarClick(HolidayEdit); });
    connect(VacationRangeBtn, &QPushButton::clicked, this, [this] { DateRangeClick(VacationEdit); });
    connect(VacationCalendarBtn, &QPushButton::clicked, this, [this] { CalendarClick(VacationEdit); });
    connect(OKBtn, &QPushButton::clicked, this, &THolidaysDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Accepts or undoes an edit of a name cell. fNames keeps the last accepted name, so it serves both
// as the result for OKBtnClick and as the text to go back to when PersonNameProblem reports
// something.
void THolidaysDlg::nameTyped(int row)
{
    if (row < 0 || row >= static_cast<int>(fNames.size()))
        return;
    QTableWidgetItem *item = PersonGrid->item(row, 0);
    const std::string typed = FromDisplay(item->text());
    const std::string problem = PersonNameProblem(typed);
    if (problem.empty()) {
        fNames[static_cast<std::size_t>(row)] = typed;
        return;
    }
    {
        // Putting the old text back changes the item again. Blocking the grid's signals stops that
        // from calling nameTyped a second time, and the block ends before the message opens.
        const QSignalBlocker quiet(PersonGrid);
        item->setText(ToDisplay(fNames[static_cast<std::size_t>(row)]));
    }
    showScheduleMessage(problem);
}

// Saves the vacation field to the person it belongs to. fPersonIndex counts from 1, so person 1 is
// entry 0, and 0 (nobody shown) returns without saving. The cleaned list is also written back to
// the field, so the screen and the stored text agree.
void THolidaysDlg::keepShownVacation()
{
    if (fPersonIndex < 1 || fPersonIndex > static_cast<int>(fPersonVacation.size()))
        return;
    const std::string cleaned = CleanDateList(FromDisplay(VacationEdit->text()), fToday);
    fPersonVacation[static_cast<std::size_t>(fPersonIndex - 1)] = cleaned;
    VacationEdit->setText(ToDisplay(cleaned));
}

// Rows outside the grid, such as the -1 Qt reports for no current cell, and the person already
// shown are ignored.
void THolidaysDlg::PersonListBoxClick(int row)
{
    if (row < 0 || row >= static_cast<int>(fPersonVacation.size()) || row + 1 == fPersonIndex)
        return;
    // Must come before fPersonIndex changes, or the old person's list would be saved under the new
    // one. Going from row 0 to row 4 saves entry 0, sets fPersonIndex to 5 and then shows entry 4.
    keepShownVacation();
    fPersonIndex = row + 1;
    VacationEdit->setText(ToDisplay(fPersonVacation[static_cast<std::size_t>(row)]));
    // When the grid's own signal brought us here the row already matches; a direct call still has
    // to move the selection, quietly so that it does not come back in.
    if (PersonGrid->currentRow() != row) {
        const QSignalBlocker quiet(PersonGrid);
        PersonGrid->setCurrentCell(row, 0);
    }
}

void THolidaysDlg::HolidaysBtnClick()
{
    TPickHolidaysDlg *pick = nullptr;
    CreateDialogForm(pick);
    std::unique_ptr<TPickHolidaysDlg> owner(pick);
    if (RunSTDDialog(*pick) == 0)
        return;
    // The generated list replaces the whole holiday field, including dates typed by hand; Cancel
    // returns above and leaves it as it was.
    const int years = PickHolidayYears(FromDisplay(pick->YearsEdit->text()));
    HolidayEdit->setText(ToDisplay(PickedHolidayList(pick->Ticked(), years, fToday)));
}

void THolidaysDlg::DateRangeClick(QLineEdit *field)
{
    TDateRangeDlg *range = nullptr;
    CreateDialogForm(range);
    std::unique_ptr<TDateRangeDlg> owner(range);
    if (RunSTDDialog(*range) == 0)
        return;
    // GetDateRange answers an unusable range with an empty text, which is reported here while the
    // field stays unchanged.
    const std::string dates = GetDateRange(FromDisplay(range->StartEdit->text()), FromDisplay(range->EndEdit->text()));
    if (dates.empty()) {
        showScheduleMessage("No dates were added: the range needs a start and an end date (YYYY-MM-DD), the start "
                            "not after the end and the end at most "
                            + std::to_string(kLongestDateRange) + " days after the start.");
        return;
    }
    // The range is appended first and the joined list cleaned afterwards, so the cleaning covers
    // the older entries as well as the new ones.
    field->setText(ToDisplay(CleanDateList(AppendDates(FromDisplay(field->text()), dates), fToday)));
}

void THolidaysDlg::CalendarClick(QLineEdit *field)
{
    // The field holds a list rather than one date, so nothing is passed as the opening date and
    // the picker starts on today. The pick is added to the end; a vacation list is cleaned later
    // by keepShownVacation.
    const std::string picked = pickOneDate(std::string());
    if (!picked.empty())
        field->setText(ToDisplay(AppendDates(FromDisplay(field->text()), picked)));
}

// Checks everything first and changes fSchedule afterwards, so a refused OK leaves both the dialog
// open and the schedule as it was.
void THolidaysDlg::OKBtnClick()
{
    // The list on screen may hold edits that have not reached fPersonVacation yet, and the checks
    // below read from there.
    keepShownVacation();
    const std::string holidays = FromDisplay(HolidayEdit->text());
    std::string problem = DateListProblem(holidays, "Holidays and No Work");
    int last = 0;
    // Finds the end of the list as one past the last named row. With names in rows 0 and 3, last
    // is 4: the unnamed rows 1 and 2 are kept in place, and the blank rows after row 3 are dropped
    // together with any vacation typed there. With no names at all, last stays 0 and People ends
    // up empty.
    for (int row = 0; row < static_cast<int>(fNames.size()); ++row)
        if (!fNames[static_cast<std::size_t>(row)].empty())
            last = row + 1;
    // Stops at the first problem, so one message is shown at a time. A person without a name is
    // called by the row number from 1, so index 2 reads "row 3".
    for (int row = 0; row < last && problem.empty(); ++row) {
        const std::string &name = fNames[static_cast<std::size_t>(row)];
        problem = DateListProblem(fPersonVacation[static_cast<std::size_t>(row)],
                                  "The vacation of "
                                      + (name.empty() ? std::string("row ") + std::to_string(row + 1) : name));
    }
    if (!problem.empty()) {
        showScheduleMessage(problem);
        return;
    }
    fSchedule.ExcludeWeekends = NoWorkOnWeekendsCheckBox->isChecked();
    fSchedule.Holidays = holidays;
    // People is rebuilt from the rows rather than patched, which also removes those whose names
    // were cleared at the end.
    fSchedule.People.clear();
    for (int row = 0; row < last; ++row)
        fSchedule.People.emplace_back(fNames[static_cast<std::size_t>(row)],
                                      fPersonVacation[static_cast<std::size_t>(row)]);
    accept();
}

// The caller's text is written after OK alone, and is then saved anew from the dialog's schedule
// while owner still keeps the dialog alive.
bool EditPertSchedule(std::string &scheduleText)
{
    THolidaysDlg *dialog = nullptr;
    CreateDialogForm(dialog, LoadPertSchedule(scheduleText));
    std::unique_ptr<THolidaysDlg> owner(dialog);
    if (RunSTDDialog(*dialog) == 0)
        return false;
    scheduleText = SavePertSchedule(dialog->Schedule());
    return true;
}
