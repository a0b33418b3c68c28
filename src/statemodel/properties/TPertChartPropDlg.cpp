#include "statemodel/properties/TPertChartPropDlg.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/ShapeIterators.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/messages/MyException.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DatePicker.h"
#include "runtime/dialogs/DialogButtons.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/states/TState.h"
#include "shapes/storage/XmlLists.h"
#include "statemodel/window/TSTDAttrCmd.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/pert/PertDates.h"
#include "statemodel/pert/PertSchedule.h"
#include "statemodel/dialogs/THolidaysDlg.h"
#include "statemodel/dialogs/TMasterCalendarDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>

namespace {

constexpr std::int16_t kDefaultTaskFill = 26;
constexpr std::size_t kSectionText = 40;

void message(const std::string &text)
{
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastInfo();
    LastError = 0;
}

bool wholeNumber(const std::string &text, int &value)
{
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

std::string cut40(std::string text)
{
    if (text.size() > kSectionText)
        text.resize(kSectionText);
    return text;
}

} // namespace

std::int16_t NextFreeTaskNumber(TSTDDoc &document, const TDgmShape *edited)
{
    std::int16_t number = 1;
    while (TaskNumberUsed(document, edited, number) && number < 32767)
        ++number;
    return number;
}

bool TaskNumberUsed(TSTDDoc &document, const TDgmShape *edited, std::int16_t number)
{
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape)) {
        const auto *state = dynamic_cast<const TState *>(shape);
        if (state && shape != edited && state->fStateType == kPertTask && state->fNumber == number)
            return true;
    }
    return false;
}

TPertChartPropDlg::TPertChartPropDlg(QWidget *parent)
    : TSTDNameDialog("PertChartPropDlg", QStringLiteral("Pert Chart Properties"), true, parent)
{
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(TaskRadio = MakeNamedControl<QRadioButton>("TaskRadio", QStringLiteral("Task")));
    kinds->addWidget(LaneRadio = MakeNamedControl<QRadioButton>("LaneRadio", QStringLiteral("Lane")));
    kinds->addWidget(VerticalCheckBox = MakeNamedControl<QCheckBox>("VerticalCheckBox", QStringLiteral("Vertical")));
    kinds->addStretch(1);
    Body()->addLayout(kinds);
    fTaskFields = new QWidget;
    auto *form = new QFormLayout(fTaskFields);
    form->setContentsMargins(0, 0, 0, 0);
    NumberEdit = new QLineEdit;
    NumberEdit->setObjectName(QStringLiteral("NumberEdit"));
    form->addRow(QStringLiteral("Number:"), NumberEdit);
    DaysEdit = new QLineEdit;
    DaysEdit->setObjectName(QStringLiteral("DaysEdit"));
    form->addRow(QStringLiteral("Days:"), DaysEdit);
    PersonEdit = new QComboBox;
    PersonEdit->setObjectName(QStringLiteral("PersonEdit"));
    PersonEdit->setEditable(true);
    PersonEdit->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(QStringLiteral("Person:"), PersonEdit);
    auto *startRow = new QHBoxLayout;
    StartDateEdit = new QLineEdit;
    StartDateEdit->setObjectName(QStringLiteral("StartDateEdit"));
    startRow->addWidget(StartDateEdit, 1);
    startRow->addWidget(ChooseDateBtn = MakeNamedControl<QPushButton>("ChooseDateBtn", QStringLiteral("Choose Date")));
    form->addRow(QStringLiteral("Start Date:"), startRow);
    EndDateEdit = new QLineEdit;
    EndDateEdit->setObjectName(QStringLiteral("EndDateEdit"));
    form->addRow(QStringLiteral("End Date:"), EndDateEdit);
    auto *fillRow = new QHBoxLayout;
    fillRow->addWidget(FillColorGrid = MakeColorGrid("FillColorGrid"));
    fillRow->addWidget(FillColorBtn = MakeColorSample("FillColorBtn"));
    fillRow->addStretch(1);
    form->addRow(QStringLiteral("Fill:"), fillRow);
    Body()->addWidget(fTaskFields);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HolidaysBtn = MakeNamedControl<QPushButton>("HolidaysBtn", QStringLiteral("Holidays")));
    buttons->addWidget(CalendarBtn = MakeNamedControl<QPushButton>("CalendarBtn", QStringLiteral("Calendar")));
    buttons->addStretch(1);
    Body()->addLayout(buttons);
    AddButtons();

    auto *state = dynamic_cast<TState *>(fShape);
    if (fCommand && state) {
        state->CreateConcurrencySections();
        const PertTask values = PertTaskOf(*state);
        (state->fStateType == kPertLane ? LaneRadio : TaskRadio)->setChecked(true);
        VerticalCheckBox->setChecked(state->fLeftJustifyActions);
        const std::int16_t number = state->fNumber != 0 ? state->fNumber
                                                        : NextFreeTaskNumber(fCommand->fStateDoc, state);
        NumberEdit->setText(QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')));
        DaysEdit->setText(ToDisplay(values.Days));
        StartDateEdit->setText(ToDisplay(values.Start));
        EndDateEdit->setText(ToDisplay(values.End));
        RebuildPersonEdit();
        PersonEdit->setEditText(ToDisplay(values.Person));
        if (fCommand->New.Fill < 1 || fCommand->New.Fill > 32)
            fCommand->New.Fill = kDefaultTaskFill;
        ShowSampleColor(FillColorBtn, PaletteSystemColor(fCommand->New.Fill));
    }
    connect(TaskRadio, &QRadioButton::toggled, this, &TPertChartPropDlg::ChangeStateType);
    connect(ChooseDateBtn, &QPushButton::clicked, this, &TPertChartPropDlg::ChooseDateClick);
    connect(FillColorGrid, &TColorGrid::released, this, &TPertChartPropDlg::FillColorGridMouseUp);
    connect(HolidaysBtn, &QPushButton::clicked, this, &TPertChartPropDlg::HolidaysBtnClick);
    connect(CalendarBtn, &QPushButton::clicked, this, &TPertChartPropDlg::CalendarBtnClick);
    ChangeStateType();
    OpenNames(ObjectKindFlag(kStateType));
}

void TPertChartPropDlg::RebuildPersonEdit()
{
    if (!fCommand)
        return;
    const QString typed = PersonEdit->currentText();
    PersonEdit->clear();
    for (const auto &[name, vacation] : LoadPertSchedule(fCommand->fStateDoc.SimulationData).People)
        if (!name.empty())
            PersonEdit->addItem(ToDisplay(name));
    PersonEdit->setEditText(typed);
}

void TPertChartPropDlg::HolidaysBtnClick()
{
    if (!fCommand)
        return;
    std::string schedule = fCommand->fStateDoc.SimulationData;
    if (!EditPertSchedule(schedule))
        return;
    // The document holds the schedule at once, so that Choose Date and the Master Calendar go by
    // it; the command keeps it for Undo, and Cancel puts the old one back.
    fCommand->fStateDoc.SimulationData = schedule;
    fCommand->New.Schedule = schedule;
    RebuildPersonEdit();
}

void TPertChartPropDlg::CalendarBtnClick()
{
    if (fCommand)
        ShowPertMasterCalendar(fCommand->fStateDoc);
}

void TPertChartPropDlg::reject()
{
    if (fCommand && !fCommand->Changed)
        fCommand->fStateDoc.SimulationData = fCommand->Old.Schedule;
    TSTDNameDialog::reject();
}

void TPertChartPropDlg::ChangeStateType()
{
    const bool task = TaskRadio->isChecked();
    fTaskFields->setVisible(task);
    EntryName->setEnabled(task);
    DDSpeedButton->setVisible(task);
    HolidaysBtn->setVisible(task);
    VerticalCheckBox->setVisible(!task);
}

void TPertChartPropDlg::FillColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    fCommand->New.Fill = static_cast<std::int16_t>(PaletteCellAt(x, y));
    ShowSampleColor(FillColorBtn, PaletteSystemColor(fCommand->New.Fill));
}

void TPertChartPropDlg::ChooseDateClick()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fCommand || !state)
        return;
    int days = 0;
    if (!wholeNumber(FromDisplay(DaysEdit->text()), days) || days <= 0) {
        message("Cannot assign dates until Days value is entered.");
        return;
    }
    const std::string startText = FromDisplay(StartDateEdit->text());
    QDateTime start = QDateTime(QDate::currentDate(), QTime(0, 0));
    if (startText.size() == 10) {
        try {
            start = ParseIsoDate(startText);
        } catch (const MyException &) {
        }
    }
    if (PickDate(kPertCalendarFirstYear, PertCalendarYears(QDate::currentDate()), start)) {
        const std::string picked = FormatIsoDate(start);
        const PertSchedule schedule = LoadPertSchedule(fCommand->fStateDoc.SimulationData);
        const std::string person = FromDisplay(PersonEdit->currentText());
        const std::string end = PertEndDate(picked, days, schedule.ExcludeWeekends, schedule.Holidays,
                                            VacationFor(schedule, person));
        if (CheckPreceedingTasks(fCommand->fStateDoc, *state, std::string(), picked)) {
            EndDateEdit->setText(ToDisplay(end));
            CheckConflictingTaskAssignment(fCommand->fStateDoc, std::string(), person, end, picked, state->fIdentifier);
        }
        StartDateEdit->setText(ToDisplay(picked));
    }
    apply();
}

void TPertChartPropDlg::OKBtnClick()
{
    apply();
}

void TPertChartPropDlg::apply()
{
    auto *state = dynamic_cast<TState *>(fShape);
    if (!fCommand || !state)
        return;
    TSTDAttrCmd &c = *fCommand;
    const bool task = TaskRadio->isChecked();
    c.New.StateType = task ? kPertTask : kPertLane;
    state->CreateConcurrencySections();
    const std::string texts[4] = {FromDisplay(DaysEdit->text()), FromDisplay(StartDateEdit->text()),
                                  FromDisplay(EndDateEdit->text()), FromDisplay(PersonEdit->currentText())};
    for (int n = 0; n < 4; ++n) {
        c.New.PertTexts[static_cast<std::size_t>(n)] = cut40(texts[n]);
        SetConcurrencySection(state->fConcurrency, n + 1, c.New.PertTexts[static_cast<std::size_t>(n)],
                              state->SectionPosition(n + 1));
    }
    c.New.LeftJustify = VerticalCheckBox->isChecked();
    state->fLeftJustifyActions = c.New.LeftJustify;
    if (!task) {
        // A lane spans the chart's width, 18 pixels high on its bottom line.
        const std::int16_t bottom = state->fExtentRect.Bottom;
        state->fExtentRect = SRect{9, static_cast<std::int16_t>(bottom - 18), 209, bottom};
        state->fPos = SPoint{static_cast<std::int16_t>((9 + 209) / 2), static_cast<std::int16_t>(bottom - 9)};
    }
    c.New.Extent = state->fExtentRect;
    state->fFill = c.New.Fill;
    state->fStateType = c.New.StateType;
    c.ReattachLinesOfNode(*state, false, true);
    int number = 0;
    if (task) {
        if (!wholeNumber(FromDisplay(NumberEdit->text()), number) || number < 0 || number > 32767) {
            message("The task number must be a whole number from 0 to 32767.");
        } else if (TaskNumberUsed(c.fStateDoc, state, static_cast<std::int16_t>(number))) {
            message("Number already used by another Task on this diagram.");
        } else {
            state->fNumber = static_cast<std::int16_t>(number);
        }
    }
    c.New.EntryName = TypedEntryName(true);
    c.New.DisplayName = TypedDisplayName();
    state->SetEntryName(c.New.EntryName);
    state->SetDisplayName(c.New.DisplayName);
    c.Changed = true;
    c.SyncDictionaryEntry();
}
