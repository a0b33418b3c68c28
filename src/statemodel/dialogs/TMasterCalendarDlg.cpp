/*
 * Draws a month as a picture with one row per person and one column per day, coloured by why the
 * person is away or busy. ShowPertMasterCalendar loads the schedule from the document, gathers the
 * tasks from its PERT states and opens the dialog, or shows a message when there are no people.
 * The arrows change monthOffset and call ShowMonth, which derives the month from NowDay1 and
 * repaints the whole image, asking DayColor for each cell. The legend and the cells take their
 * colours from the same four functions, so they stay in step.
 */
#include "statemodel/dialogs/TMasterCalendarDlg.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/states/TState.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/dialogs/STDWindowDialogs.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Indexed by month number less one, as QDate counts months from 1.
const char *const kCalendarMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

QLabel *legendPanel(const char *name, const char *caption, const QColor &colour, bool lightText)
{
    auto *panel = new QLabel(QString::fromLatin1(caption));
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(80);
    panel->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 2px; }")
                             .arg(colour.name(), lightText ? QStringLiteral("white") : QStringLiteral("black")));
    return panel;
}

// Whether a list of date texts holds the date.
bool listed(const std::string &list, const std::string &date)
{
    // Looks for the date as a piece of the text without splitting the list. The empty check is
    // needed because find succeeds at position 0 for an empty text, which would make every list
    // match.
    return !date.empty() && list.find(date) != std::string::npos;
}

} // namespace

QColor MasterCalendarHolidayColor()
{
    return {0x80, 0x00, 0x80};
}
QColor MasterCalendarVacationColor()
{
    return {0xFF, 0x00, 0x00};
}
QColor MasterCalendarWeekendColor()
{
    return {0xC0, 0xC0, 0xC0};
}
QColor MasterCalendarAssignedColor()
{
    return {0x00, 0x80, 0x00};
}

TMasterCalendarDlg::TMasterCalendarDlg(const PertSchedule &schedule, std::vector<PertTask> tasks, const QDate &today,
                                       QWidget *parent)
    : QDialog(parent), fSchedule(schedule), fTasks(std::move(tasks))
{
    setObjectName(QStringLiteral("MasterCalendarDlg"));
    setWindowTitle(QStringLiteral("Master Calendar"));
    // Counting from the first of the month keeps addMonths exact; from 31 January, one month on
    // would be cut back to the end of February.
    NowDay1 = QDate(today.year(), today.month(), 1);
    selectedMonth = NowDay1;
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    UpBtn = MakeNamedControl<QPushButton>("UpBtn", QStringLiteral("\u25B2"));
    DownBtn = MakeNamedControl<QPushButton>("DownBtn", QStringLiteral("\u25BC"));
    MonthLabel = new QLabel;
    MonthLabel->setObjectName(QStringLiteral("MonthLabel"));
    MonthLabel->setAlignment(Qt::AlignCenter);
    top->addWidget(UpBtn);
    top->addWidget(MonthLabel, 1);
    top->addWidget(DownBtn);
    layout->addLayout(top);
    CalendarPicture = new QLabel;
    CalendarPicture->setObjectName(QStringLiteral("CalendarPicture"));
    CalendarPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fScroll = new QScrollArea;
    fScroll->setWidget(CalendarPicture);
    fScroll->setWidgetResizable(true);
    layout->addWidget(fScroll, 1);
    auto *legend = new QHBoxLayout;
    legend->addWidget(HolidayPanel = legendPanel("HolidayPanel", "Holiday", MasterCalendarHolidayColor(), true));
    legend->addWidget(VacationPanel = legendPanel("VacationPanel", "Vacation", MasterCalendarVacationColor(), true));
    legend->addWidget(WeekendPanel = legendPanel("WeekendPanel", "Weekend", MasterCalendarWeekendColor(), false));
    legend->addWidget(AssignedPanel = legendPanel("AssignedPanel", "Assigned", MasterCalendarAssignedColor(), true));
    legend->addStretch(1);
    layout->addLayout(legend);
    connect(UpBtn, &QPushButton::clicked, this, &TMasterCalendarDlg::UpClick);
    connect(DownBtn, &QPushButton::clicked, this, &TMasterCalendarDlg::DownClick);
    // Comes last because ShowMonth uses the arrows, the label, the picture and the scroll area
    // created above.
    ShowMonth();
}

void TMasterCalendarDlg::UpClick()
{
    // The offset is checked here as well as through the disabled arrow, so a direct call cannot go
    // before the present month.
    if (monthOffset > 0) {
        --monthOffset;
        ShowMonth();
    }
}

void TMasterCalendarDlg::DownClick()
{
    if (monthOffset < kLastMonthOffset) {
        ++monthOffset;
        ShowMonth();
    }
}

// Picks one colour per cell, and the order of the tests is the priority: weekend, holiday,
// vacation, assigned task, then white. A holiday on a Saturday is thus shown as weekend when
// weekends are excluded.
QColor TMasterCalendarDlg::DayColor(int person, const QDate &day) const
{
    // Qt numbers Monday as 1, so 6 and 7 are Saturday and Sunday.
    if (fSchedule.ExcludeWeekends && day.dayOfWeek() >= 6)
        return MasterCalendarWeekendColor();
    const std::string date = FormatIsoDate(day);
    if (listed(fSchedule.Holidays, date))
        return MasterCalendarHolidayColor();
    // Weekends and holidays apply to everybody and are settled above; what follows needs a valid
    // person.
    if (person < 0 || person >= static_cast<int>(fSchedule.People.size()))
        return Qt::white;
    const auto &[name, vacation] = fSchedule.People[static_cast<std::size_t>(person)];
    if (listed(vacation, date))
        return MasterCalendarVacationColor();
    // Dates in yyyy-mm-dd form sort as text in calendar order, so plain string comparison works.
    // The end is exclusive: a task from 2024-03-04 to 2024-03-06 colours the 4th and 5th. Person
    // must equal the schedule's name exactly.
    for (const PertTask &task : fTasks)
        if (task.Person == name && task.Start <= date && date < task.End)
            return MasterCalendarAssignedColor();
    return Qt::white;
}

void TMasterCalendarDlg::ShowMonth()
{
    selectedMonth = NowDay1.addMonths(monthOffset);
    // The arrows stop at the present month and five years on.
    UpBtn->setEnabled(monthOffset > 0);
    DownBtn->setEnabled(monthOffset < kLastMonthOffset);
    MonthLabel->setText(QString::fromLatin1(kCalendarMonths[selectedMonth.month() - 1]) + QLatin1Char(' ')
                        + QString::number(selectedMonth.year()));
    const int days = selectedMonth.daysInMonth();
    const int people = static_cast<int>(fSchedule.People.size());
    // The extra pixel each way leaves room for the closing grid line. With no people the image is
    // still one pixel high.
    fPicture = QImage(days * kDayWidth + kNameWidth + 1, people * kRowHeight + 1, QImage::Format_RGB32);
    fPicture.fill(Qt::white);
    QPainter painter(&fPicture);
    for (int i = 0; i < people; ++i) {
        const int top = i * kRowHeight;
        for (int j = 0; j < days; ++j)
            painter.fillRect(kNameWidth + 1 + kDayWidth * j, top, kDayWidth, kRowHeight,
                             DayColor(i, selectedMonth.addDays(j)));
    }
    painter.setPen(Qt::black);
    // The lines are drawn over the filled cells, since each cell's last pixel column lies where
    // the next line goes. A 30-day month gets 31 vertical lines, the last on the right edge.
    for (int x = kNameWidth; x < fPicture.width(); x += kDayWidth)
        painter.drawLine(x, 0, x, fPicture.height() - 1);
    for (int y = kRowHeight; y < fPicture.height() - 1; y += kRowHeight)
        painter.drawLine(0, y, fPicture.width() - 1, y);
    painter.drawRect(0, 0, fPicture.width() - 1, fPicture.height() - 1);
    const QFontMetrics metrics = painter.fontMetrics();
    // Texts go on top of colours and lines. The day numbers are repeated in every row, so they
    // stay readable when the picture is scrolled down.
    for (int i = 0; i < people; ++i) {
        const int baseline = i * kRowHeight + 5 + metrics.ascent();
        painter.drawText(5, baseline, ToDisplay(fSchedule.People[static_cast<std::size_t>(i)].first));
        for (int j = 0; j < days; ++j)
            painter.drawText(kDayWidth * j + kNameWidth + 5, baseline, QString::number(j + 1));
    }
    // Painting has to be finished before the image is turned into a pixmap.
    painter.end();
    CalendarPicture->setPixmap(QPixmap::fromImage(fPicture));
    // The window shows the whole month for a few people and scrolls past a screenful.
    const int frame = 2 * fScroll->frameWidth() + 4;
    // The minimum size follows the picture up to the two limits; beyond them the scroll area takes
    // over.
    fScroll->setMinimumSize(std::min(fPicture.width() + frame, kWidestPicture),
                            std::min(fPicture.height() + frame, kHighestPicture));
}

void ShowPertMasterCalendar(TSTDDoc &document)
{
    const PertSchedule schedule = LoadPertSchedule(document.SimulationData);
    // Without people there would be no rows to draw, so the user is told how to define them and no
    // dialog opens.
    if (schedule.People.empty()) {
        CustomMessage = "No People Defined\r\rFirst click the Holiday button to define Holidays, People and Vacations.";
        LastError = kCustomMessage;
        ShowLastInfo();
        LastError = 0;
        return;
    }
    std::vector<PertTask> tasks;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    // The walk object holds the position between calls, and shape is set anew on each round.
    // Shapes that are not a TState, or are states of another type, are skipped.
    while (EachDocumentShapeDo(document, walk, shape)) {
        const auto *state = dynamic_cast<const TState *>(shape);
        if (state && state->fStateType == kPertTask)
            tasks.push_back(PertTaskOf(*state));
    }
    TMasterCalendarDlg *dialog = nullptr;
    CreateDialogForm(dialog, schedule, std::move(tasks), QDate::currentDate());
    std::unique_ptr<TMasterCalendarDlg> owner(dialog);
    RunSTDDialog(*dialog);
}
