/*
 * Shows who is working on the topmost team dictionary and team requirement document and which
 * entries they changed, and runs the purge, report, history, status and message commands. Refresh
 * finds the two documents; RefreshFor stores them, then rebuilds the user list, both change lists
 * and the button states. Clicking a list makes it ActiveListBox, which decides which buttons are
 * enabled and which document they act on. List rows hold only text: a row number is an index into
 * recordsOf or fCombinedStationMonitor, so list and vector must keep the same order.
 */
#include "dicttools/teamwindow/TTeamForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "app/core/ToolWindows.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/team/TTeam.h"
#include "dicttools/team/TeamMessages.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/TimeStamp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>

using namespace teamfile;

namespace {

constexpr MessageNumber kChangeWords = 2128; // 2128 Add, 2129 Modify, 2130 Delete
constexpr MessageNumber kNotSaved = 2131;
constexpr MessageNumber kPurgeQuestion = 2147;
constexpr MessageNumber kNoHistory = 2150;
constexpr MessageNumber kUsingDocuments = 2155;
constexpr MessageNumber kSendFailed = 2158;
constexpr MessageNumber kChangesReport = 2144;
constexpr MessageNumber kUserNotFound = 2838;
constexpr MessageNumber kEntryNotFound = 2839;

// Holds the installed dialog in a function-local static, built on first use, so it can be set at
// any point of program start. It stays empty until SetTeamMessageDialog is called, and callers
// test it first.
TeamMessageDialog &messageDialog()
{
    static TeamMessageDialog dialog;
    return dialog;
}

TeamHistoryDialog &historyDialog()
{
    static TeamHistoryDialog dialog;
    return dialog;
}

// Only lengthens: text already at or over the width comes back whole and pushes the columns after
// it to the right.
std::string padTo(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

// Relies on the three message numbers being consecutive: code 2 gives 2128 + 2 - 1 = 2129, Modify.
// A code outside 1 to 3 gives an empty word, which leaves the column blank.
std::string changeWord(std::int16_t code)
{
    return code >= 1 && code <= 3 ? teammsg::Text(kChangeWords + code - 1) : std::string();
}

// Zero stands for a record that is not saved yet; the callers pass it for pending changes.
std::string stampOrNotSaved(std::int32_t stamp)
{
    return stamp != 0 ? teammsg::StampText(stamp) : teammsg::Text(kNotSaved);
}

// Folds only A to Z, so accented letters still have to match in case when searching.
std::string lowered(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

QString shown(const std::string &text)
{
    return platform::fromCp1252(text);
}

// Station numbers start at 1 and the table at 0, so station 1 reads slot 0. A number outside the
// table gives an empty name instead of an index out of range.
std::string userOf(const TTeam &team, std::int16_t station)
{
    return station >= 1 && station <= kMaxStations ? team.TeamState().StationTable[std::size_t(station - 1)].UserName
                                                   : std::string();
}

// The records of a team document in list order: stored first, then pending.
struct RecordRef {
    // Points at the team's record rather than copying it, so it is valid only while that change
    // list is not altered.
    const TeamChangeRec *record;
    bool pending;
    // Position within its own list, not the row: with five stored records the first pending one
    // has index 0 but stands in row 5.
    std::size_t index;
};
// Built afresh at each call. Drawing, searching, reporting and history all go through this order,
// which is what lets a row number identify a record.
std::vector<RecordRef> recordsOf(const TTeam &team)
{
    std::vector<RecordRef> records;
    for (std::size_t i = 0; i < team.StoredChanges().size(); ++i)
        records.push_back({&team.StoredChanges()[i], false, i});
    for (std::size_t i = 0; i < team.PendingChanges().size(); ++i)
        records.push_back({&team.PendingChanges()[i], true, i});
    return records;
}

} // namespace

// Hands back the dialog that was installed before, so a caller can restore it later. An empty
// function makes MessageBtnClick do nothing after its commit.
TeamMessageDialog SetTeamMessageDialog(TeamMessageDialog dialog)
{
    return std::exchange(messageDialog(), std::move(dialog));
}

TeamHistoryDialog SetTeamHistoryDialog(TeamHistoryDialog dialog)
{
    return std::exchange(historyDialog(), std::move(dialog));
}

// Puts the user at column 0, the change word at 22, the name at 30 and the time at 82. A name over
// 50 characters keeps its first and last 24 around two dots, 50 in all, so it fits its 52 columns.
std::string ChangeRowText(const std::string &userName, std::int16_t changeCode, const std::string &entryName,
                          std::int32_t timeStamp)
{
    std::string name = entryName;
    if (name.size() > 50)
        name = name.substr(0, 24) + ".." + name.substr(name.size() - 24);
    return padTo(padTo(padTo(userName, 22) + changeWord(changeCode), 30) + name, 82) + stampOrNotSaved(timeStamp);
}

// Unlike the list row, the name is not shortened: one of 42 characters or more meets or shifts the
// time, which otherwise starts at column 72. The line ends in a carriage return alone, as the
// report heading does.
std::string ChangeReportLine(const std::string &userName, std::int16_t changeCode, const std::string &entryName,
                             std::int32_t timeStamp)
{
    return padTo(userName, 22) + padTo(changeWord(changeCode), 8) + padTo(entryName, 42) + stampOrNotSaved(timeStamp)
           + "\r";
}

TTeamForm::TTeamForm(QWidget *owner) : QWidget(owner)
{
    setWindowTitle(QStringLiteral("Team"));
    setObjectName(QStringLiteral("TeamForm"));
    setMinimumSize(772 - 4, 394 - 35);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Takes the member pointer by reference, so each call both creates the button and fills in the
    // member.
    const auto button = [this](QPushButton *&b, const char *caption, int x, void (TTeamForm::*handler)()) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setGeometry(x, 4, 70, 24);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    button(PurgeBtn, "Purge", 8, &TTeamForm::PurgeBtnClick);
    button(ListBtn, "List", 82, &TTeamForm::ListBtnClick);
    button(HistoryBtn, "History", 156, &TTeamForm::HistoryBtnClick);
    button(StatusBtn, "Status", 230, &TTeamForm::StatusBtnClick);
    button(MessageBtn, "Message", 304, &TTeamForm::MessageBtnClick);

    ActiveUsersLabel = new QCheckBox(QStringLiteral("Active Users"), this);
    // Checked before the signal is connected, because FormResize reads the check boxes of both
    // areas and these do not exist yet.
    ActiveUsersLabel->setChecked(true);
    ActiveUsersLabel->setGeometry(8, 34, 200, 18);
    connect(ActiveUsersLabel, &QCheckBox::toggled, this, [this] { FormResize(); });
    StationListBox = new QListWidget(this);
    StationListBox->setFont(fixed);
    // Two signals are needed: the selection signal follows the keyboard, while a click on the row
    // already selected changes no selection but must still make this list the active one.
    connect(StationListBox, &QListWidget::itemSelectionChanged, this, [this] { ListBoxClick(StationListBox); });
    connect(StationListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(StationListBox); });

    makeArea(fDD, "Dictionary:", true);
    makeArea(fRqt, "Requirements:", false);
    // These public members are second names for the widgets held in the two areas, not widgets of
    // their own.
    DictionaryLabel = fDD.check;
    RequirementLabel = fRqt.check;
    DictionaryName = fDD.name;
    DDChanges = fDD.changes;
    RequirementName = fRqt.name;
    RqtChanges = fRqt.changes;
    DDFindEdit = fDD.findEdit;
    RqtFindEdit = fRqt.findEdit;
    DDChgRecListBox = fDD.list;
    RqtChgRecListBox = fRqt.list;

    resize(768, 359);
    // Called directly because Qt holds back the resize event of a hidden window until it is shown.
    FormResize();
    SetButtons();
}

void TTeamForm::makeArea(Area &area, const char *caption, bool dictionary)
{
    area.check = new QCheckBox(QString::fromLatin1(caption), this);
    // Also set before connecting: while the first area is being made, the second one has no check
    // box for FormResize to read.
    area.check->setChecked(true);
    connect(area.check, &QCheckBox::toggled, this, [this] { FormResize(); });
    area.name = new QLabel(this);
    area.changeLabel = new QLabel(QStringLiteral("Changes:"), this);
    area.changes = new QLabel(QStringLiteral("0"), this);
    area.findLabel = new QLabel(QStringLiteral("Find:"), this);
    area.findEdit = new QLineEdit(this);
    area.userBtn = new QPushButton(QStringLiteral("User"), this);
    area.entryBtn = new QPushButton(QStringLiteral("Entry"), this);
    connect(area.userBtn, &QPushButton::clicked, this, [this, dictionary] { FindClick(dictionary, true); });
    connect(area.entryBtn, &QPushButton::clicked, this, [this, dictionary] { FindClick(dictionary, false); });
    area.list = new QListWidget(this);
    area.list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QListWidget *list = area.list;
    connect(list, &QListWidget::itemClicked, this, [this, list] { ListBoxClick(list); });
    // Selection changes count only while the list has the focus, so one made from elsewhere does
    // not switch the active list.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
        if (list->hasFocus())
            ListBoxClick(list);
    });
    // The list has to become active first, since HistoryBtnClick takes both the document and the
    // row from ActiveListBox.
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list] {
        ListBoxClick(list);
        HistoryBtnClick();
    });
}

void TTeamForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TTeamForm::closeEvent(QCloseEvent *event)
{
    // The window lives as long as the program: closing hides it, and takes it out of the main
    // window's work area, whose child-window frame would otherwise stay there empty.
    event->ignore();
    HideToolWindow(this);
}

// Divides the height left over by the fixed parts equally among the checked sections. At 768 by
// 359 that is 359 - 54 - 108 + 35 = 232, so three lists get 77 pixels each and two get 116. An
// unchecked section shrinks to its heading row.
void TTeamForm::FormResize()
{
    const int left = 8;
    const int width = std::max(0, this->width() - 2 * left - 10);
    const int userTop = 54;
    const int checked = int(ActiveUsersLabel->isChecked()) + int(fDD.check->isChecked()) + int(fRqt.check->isChecked());
    const int available = std::max(0, height() - userTop - 108 + 35);
    // The test avoids a division by zero when no section is checked.
    const int share = checked > 0 ? available / checked : 0;
    StationListBox->setGeometry(left, userTop, width, ActiveUsersLabel->isChecked() ? share : 0);
    StationListBox->setVisible(ActiveUsersLabel->isChecked());
    int below = userTop + StationListBox->height();
    for (Area *area : {&fDD, &fRqt}) {
        const bool on = area->check->isChecked();
        const int row = below + 10;
        area->check->setGeometry(left, row, 120, 18);
        area->name->setGeometry(left + 124, row, 200, 18);
        area->changeLabel->setGeometry(left + 330, row, 60, 18);
        area->changes->setGeometry(left + 392, row, 60, 18);
        area->findLabel->setGeometry(left + 456, row, 34, 18);
        area->findEdit->setGeometry(left + 492, row - 6, 140, 24);
        area->userBtn->setGeometry(left + 636, row - 6, 56, 24);
        area->entryBtn->setGeometry(left + 696, row - 6, 56, 24);
        // Only the search controls disappear with the list; the check box, file name and change
        // count stay, so the section can be opened again.
        for (QWidget *w :
             std::initializer_list<QWidget *>{area->findLabel, area->findEdit, area->userBtn, area->entryBtn})
            w->setVisible(on);
        area->list->setGeometry(left, below + 34, width, on ? share : 0);
        area->list->setVisible(on);
        // Each area starts where the previous one ended: 34 pixels of heading plus the list, whose
        // height is 0 when unchecked.
        below = below + 34 + area->list->height();
    }
}

// Gives null for no document, for one that is not a team document and for an interface that is not
// a TTeam, so callers need just one null test.
TTeam *TTeamForm::teamOf(TDictDoc *document) const
{
    return document && document->IsTeamDocument() ? dynamic_cast<TTeam *>(document->TeamApi()) : nullptr;
}

// Without an application object both documents stay null and the window is emptied.
void TTeamForm::Refresh()
{
    TDocument *dictionary = nullptr;
    TDocument *requirements = nullptr;
    if (App)
        App->SetTopmostTeamDDandTeamRqt(dictionary, requirements);
    RefreshFor(dictionary, requirements);
}

// The order matters: DrawStationList shows the rows and selection GenerateStationList left, and
// SetButtons comes last because it looks at the current row and the record counts. A document that
// is not a TDictDoc is treated as none.
void TTeamForm::RefreshFor(TDocument *dictionary, TDocument *requirements)
{
    fDictDoc = dynamic_cast<TDictDoc *>(dictionary);
    fRqtDoc = dynamic_cast<TDictDoc *>(requirements);
    GenerateStationList();
    DrawStationList();
    for (auto [area, document] : {std::pair{&fDD, fDictDoc}, std::pair{&fRqt, fRqtDoc}}) {
        area->name->setText(document ? DocumentFileName(document->fFilename).toQString() : QString());
        const TTeam *team = teamOf(document);
        const std::size_t count = team ? team->StoredChanges().size() + team->PendingChanges().size() : 0;
        area->changes->setText(QString::number(qulonglong(count)));
        generateChangeRecs(*area, document);
    }
    SetButtons();
}

void TTeamForm::GenerateStationList()
{
    // The selection is remembered by user name, since the user's row may move, and has to be read
    // before the rows are cleared.
    const int selected = StationListBox->currentRow();
    const std::string wasSelected = selected >= 0 && std::size_t(selected) < fCombinedStationMonitor.size()
                                        ? fCombinedStationMonitor[std::size_t(selected)].UserName
                                        : std::string();
    fCombinedStationMonitor.clear();
    const auto take = [this](TDictDoc *document, bool dictionary) {
        const TTeam *team = teamOf(document);
        if (!team || !document->fState.MonitorStatus)
            return;
        for (std::int16_t i = 0; i < team->MaxStationMonitor(); ++i) {
            const StationMonitor &station = team->StationMonitors()[std::size_t(i)];
            // A station with two or more missed updates counts as inactive; after a single miss it
            // is still listed.
            if (station.MissedUpdate >= 2)
                continue;
            const std::string time = teammsg::StampText(station.SavedTimeStamp);
            auto row = std::find_if(fCombinedStationMonitor.begin(), fCombinedStationMonitor.end(),
                                    [&](const StationDisplay &d) { return d.UserName == station.UserName; });
            // The dictionary pass adds a row for each station, even for a repeated name. The
            // requirement pass fills in the first row of the same name and adds one only if there
            // is none, so a user active in both documents takes one row with two times.
            if (dictionary || row == fCombinedStationMonitor.end()) {
                fCombinedStationMonitor.push_back({station.UserName, {}, {}});
                // Looked up again because push_back may move the rows and leave the old iterator
                // invalid.
                row = fCombinedStationMonitor.end() - 1;
            }
            (dictionary ? row->DictionaryTimeDate : row->RequirementTimeDate) = time;
        }
    };
    take(fDictDoc, true);
    take(fRqtDoc, false);
    // Drops rows whose time text is empty in both columns, as an empty time means not active.
    fCombinedStationMonitor.erase(std::remove_if(fCombinedStationMonitor.begin(), fCombinedStationMonitor.end(),
                                                 [](const StationDisplay &d) {
                                                     return d.DictionaryTimeDate.empty()
                                                            && d.RequirementTimeDate.empty();
                                                 }),
                                  fCombinedStationMonitor.end());
    // Stays -1 when the user selected before is no longer listed; if the name occurs twice, the
    // last row wins.
    fStationSelection = -1;
    for (std::size_t i = 0; i < fCombinedStationMonitor.size(); ++i) {
        if (!wasSelected.empty() && fCombinedStationMonitor[i].UserName == wasSelected)
            fStationSelection = static_cast<int>(i);
    }
}

void TTeamForm::DrawStationList()
{
    // Without the blocker, refilling the list and restoring its selection would run ListBoxClick
    // and make the user list active at a refresh.
    const QSignalBlocker quiet(StationListBox);
    StationListBox->clear();
    for (const StationDisplay &row : fCombinedStationMonitor)
        StationListBox->addItem(
            shown(padTo(padTo(row.UserName, 22) + row.DictionaryTimeDate, 44) + row.RequirementTimeDate));
    if (fStationSelection >= 0)
        StationListBox->setCurrentRow(fStationSelection);
}

// Updates the list in place, so rows that remain keep their selection. With five stored and two
// pending rows shown, a refresh that finds six stored and none pending starts at row 5, rewrites
// it and removes the seventh row.
void TTeamForm::generateChangeRecs(Area &area, TDictDoc *document)
{
    const TTeam *team = teamOf(document);
    const QSignalBlocker quiet(area.list);
    // Starts over for another document, for no team, or when there are fewer stored records than
    // were drawn, as the rows on screen then no longer match.
    if (document != area.shown || !team || team->StoredChanges().size() < area.shownStored) {
        area.list->clear();
        area.shownStored = 0;
        area.shown = document;
    }
    if (!team)
        return;
    const std::vector<RecordRef> records = recordsOf(*team);
    // Stored records are rendered once; the pending ones after them at every refresh.
    for (std::size_t row = area.shownStored; row < records.size(); ++row) {
        const TeamChangeRec &r = *records[row].record;
        // A pending record is shown under this station's own user and with stamp 0, which prints
        // the not-saved text.
        const QString text = shown(
            ChangeRowText(userOf(*team, records[row].pending ? team->MyStationID() : r.StationID), r.ChangeCode, r.Name,
                          records[row].pending ? 0 : r.TimeStamp));
        if (int(row) < area.list->count())
            area.list->item(int(row))->setText(text);
        else
            area.list->addItem(text);
    }
    // takeItem passes ownership of the item to the caller, so it has to be deleted here.
    while (area.list->count() > int(records.size()))
        delete area.list->takeItem(area.list->count() - 1);
    area.shownStored = team->StoredChanges().size();
}

// Any list other than the dictionary's, or none, leads to the requirement document. SetButtons
// therefore checks for a change list before it asks.
TDictDoc *TTeamForm::documentForChangeRecs() const
{
    return ActiveListBox == fDD.list ? fDictDoc : fRqtDoc;
}

// Purge, List and History need a change list as the active one and at least one record in it;
// Status and Message need the user list with a current row. Must be called after anything that
// alters these.
void TTeamForm::SetButtons()
{
    const bool changeList = ActiveListBox == fDD.list || ActiveListBox == fRqt.list;
    const TTeam *team = changeList ? teamOf(documentForChangeRecs()) : nullptr;
    const bool records = team && !(team->StoredChanges().empty() && team->PendingChanges().empty());
    PurgeBtn->setEnabled(records);
    ListBtn->setEnabled(records);
    HistoryBtn->setEnabled(records);
    const bool user = ActiveListBox == StationListBox && StationListBox->currentRow() >= 0;
    StatusBtn->setEnabled(user);
    MessageBtn->setEnabled(user);
}

// Also moves the starting point of the next Find to the clicked row; a click in the user list
// leaves both search positions alone.
void TTeamForm::ListBoxClick(QListWidget *list)
{
    if (list == fDD.list)
        fFindDDItem = list->currentRow();
    else if (list == fRqt.list)
        fFindRqtItem = list->currentRow();
    ActiveListBox = list;
    SetButtons();
}

// The purge itself happens during the save: the flag is raised just around Save1Click and lowered
// afterwards so that later saves do not purge. The last command is committed before the question,
// so it stays committed even if the answer is no.
void TTeamForm::PurgeBtnClick()
{
    TDictDoc *document = documentForChangeRecs();
    TTeam *team = teamOf(document);
    if (!team)
        return;
    if (App)
        App->CommitLastCommand();
    if (!AskYesNo(kPurgeQuestion))
        return;
    team->SetDoPurge(true);
    document->Save1Click();
    team->SetDoPurge(false);
    Refresh();
}

// Reports stored and pending records alike, in the order of the list on screen.
void TTeamForm::ListBtnClick()
{
    TDictDoc *document = documentForChangeRecs();
    const TTeam *team = teamOf(document);
    if (!team)
        return;
    std::string time, date;
    GetTimeAndDate(time, date);
    CharBlock report = "Change Records: " + DocumentFileName(document->fFilename).inMessage() + "  DATE: " + date
                       + "   " + time + "\r\r";
    for (const RecordRef &r : recordsOf(*team))
        report += ChangeReportLine(userOf(*team, r.pending ? team->MyStationID() : r.record->StationID),
                                   r.record->ChangeCode, r.record->Name, r.pending ? 0 : r.record->TimeStamp);
    SaveListReport(report, kChangesReport);
}

// Gets the history block of the current row, from memory for a pending record or from the team
// document for a stored one, then cuts it into three texts for the dialog.
void TTeamForm::HistoryBtnClick()
{
    TDictDoc *document = documentForChangeRecs();
    TTeam *team = teamOf(document);
    const int row = ActiveListBox && (ActiveListBox == fDD.list || ActiveListBox == fRqt.list)
                        ? ActiveListBox->currentRow()
                        : -1;
    const std::vector<RecordRef> records = team ? recordsOf(*team) : std::vector<RecordRef>{};
    std::string history;
    if (row >= 0 && std::size_t(row) < records.size()) {
        const RecordRef &r = records[std::size_t(row)];
        if (r.pending) {
            // The histories of pending changes run parallel to the pending records, hence the
            // index within that list and not the row.
            history = team->PendingHistories()[r.index];
        } else if (r.record->HistoryOffset != 0) {
            // The read is bracketed by ReadCommon and WriteCommon; if the first fails, nothing is
            // shown.
            if (!team->ReadCommon(false))
                return;
            team->ReadStoredHistory(r.index, history);
            team->WriteCommon(false);
        }
    }
    // Covers no selected row, a stored record with offset 0 and a block too short for its head.
    // Past this point the row is known to be valid, which the dialog call below relies on.
    if (history.size() < std::size_t(kHistoryHeadBytes)) {
        teammsg::ShowNumbered(kNoHistory, true);
        return;
    }
    const auto *in = reinterpret_cast<const std::uint8_t *>(history.data());
    // Reads a 16-bit length, low byte first: bytes 44 and 1 give 44 + 256 = 300.
    const auto part = [&](int at) { return std::size_t(std::uint16_t(in[at] | in[at + 1] << 8)); };
    const std::size_t c = part(4), d = part(6), f = part(8);
    const std::string body = history.substr(std::size_t(kHistoryHeadBytes));
    std::array<std::string, 3> texts;
    // The texts follow each other without separators: lengths 3, 4 and 2 take bytes 0-2, 3-6 and
    // 7-8. If the lengths exceed the body, all three stay empty and the dialog still opens.
    if (c + d + f <= body.size()) {
        texts[0] = body.substr(0, c);
        texts[1] = body.substr(c, d);
        texts[2] = body.substr(c + d, f);
    }
    if (historyDialog())
        historyDialog()(records[std::size_t(row)].record->Name, texts);
}

// Looks for the text anywhere in the user or entry name and returns the row, or -1 if there is no
// match, no team or no text.
std::int32_t TTeamForm::findFrom(Area &area, TDictDoc *document, const std::string &text, bool byUser)
{
    const TTeam *team = teamOf(document);
    if (!team || text.empty())
        return -1;
    const std::string wanted = lowered(text);
    const std::vector<RecordRef> records = recordsOf(*team);
    const int current = area.list == fDD.list ? fFindDDItem : fFindRqtItem;
    // Starts after the last hit, so repeated clicks step through the matches: after row 3 it goes
    // on at row 4, and position -1 starts at row 0. It does not wrap around by itself.
    for (std::size_t row = std::size_t(current + 1); row < records.size(); ++row) {
        const RecordRef &r = records[row];
        const std::string subject = byUser ? userOf(*team, r.pending ? team->MyStationID() : r.record->StationID)
                                           : r.record->Name;
        if (lowered(subject).find(wanted) != std::string::npos)
            return static_cast<std::int32_t>(row);
    }
    return -1;
}

// A miss stores -1 as the position, so the next click searches from the top again.
void TTeamForm::FindClick(bool dictionary, bool byUser)
{
    Area &area = dictionary ? fDD : fRqt;
    TDictDoc *document = dictionary ? fDictDoc : fRqtDoc;
    std::int32_t &position = dictionary ? fFindDDItem : fFindRqtItem;
    const std::int32_t found = findFrom(area, document, platform::toCp1252(area.findEdit->text()), byUser);
    {
        // With the list's signals blocked, ListBoxClick does not run, which is why the position,
        // the active list and the buttons are set by hand below.
        const QSignalBlocker quiet(area.list);
        area.list->setCurrentRow(found);
        if (found < 0)
            area.list->clearSelection();
    }
    position = found;
    ActiveListBox = area.list;
    area.list->setFocus();
    if (found < 0)
        teammsg::ShowNumbered(byUser ? kUserNotFound : kEntryNotFound, true);
    SetButtons();
}

void TTeamForm::StatusBtnClick()
{
    const int row = StationListBox->currentRow();
    if (row < 0 || std::size_t(row) >= fCombinedStationMonitor.size())
        return;
    const StationDisplay &user = fCombinedStationMonitor[std::size_t(row)];
    // A user active in both documents is looked up through the dictionary.
    TTeam *team = teamOf(!user.DictionaryTimeDate.empty() ? fDictDoc : fRqtDoc);
    if (!team)
        return;
    const std::string status = team->ReadStationStatus(user.UserName);
    if (!status.empty())
        teammsg::ShowText(user.UserName + teammsg::Text(kUsingDocuments) + status, false);
}

void TTeamForm::MessageBtnClick()
{
    if (App)
        App->CommitLastCommand();
    const int row = StationListBox->currentRow();
    if (row < 0 || std::size_t(row) >= fCombinedStationMonitor.size() || !messageDialog())
        return;
    const TeamMessageAnswer answer = messageDialog()();
    if (answer.Chosen == TeamMessageAnswer::Cancel)
        return;
    const bool toAll = answer.Chosen == TeamMessageAnswer::Team;
    // Cuts the text to 200 bytes whatever dialog supplied it.
    const std::string text = answer.Text.substr(0, 200);
    const StationDisplay &selected = fCombinedStationMonitor[std::size_t(row)];
    // The dictionary first, then the requirement document for the users it alone lists.
    std::vector<std::string> ddListed, rqtListed;
    // Puts each user in one list only, so that a team message does not reach anyone through both
    // documents. With A in both, B in the dictionary and C in the requirements, the lists are A, B
    // and C alone.
    for (const StationDisplay &d : fCombinedStationMonitor) {
        if (!d.DictionaryTimeDate.empty())
            ddListed.push_back(d.UserName);
        else if (!d.RequirementTimeDate.empty())
            rqtListed.push_back(d.UserName);
    }
    // Sends through one document, or skips it if it has no team, if the selected user belongs to
    // the other one, or if a team message has nobody listed here.
    const auto send = [&](TDictDoc *document, const std::vector<std::string> &listed, bool viaDictionary) {
        TTeam *team = teamOf(document);
        const bool selectedHere = viaDictionary ? !selected.DictionaryTimeDate.empty()
                                                : selected.DictionaryTimeDate.empty();
        if (!team || (!toAll && !selectedHere) || (toAll && listed.empty()))
            return;
        const std::vector<std::string> recipients{selected.UserName};
        // Repeats until the message is sent or the user declines; declining gives up this document
        // only, and the other is still tried.
        while (!team->SendMessage(text, listed, recipients, toAll)) {
            if (!AskYesNo(kSendFailed))
                return;
        }
    };
    send(fDictDoc, ddListed, true);
    send(fRqtDoc, rqtListed, false);
}
