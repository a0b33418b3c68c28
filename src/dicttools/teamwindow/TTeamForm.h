#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDictDoc;
class TDocument;
class TTeam;

// One row of the user list: a user active in the team dictionary, the team requirement document
// or both, with the last save time in each (empty where the user is not active).
struct StationDisplay {
    std::string UserName;
    std::string DictionaryTimeDate;
    std::string RequirementTimeDate;
};

// The texts of one change list row and of one List report line.
std::string ChangeRowText(const std::string &userName, std::int16_t changeCode, const std::string &entryName,
                          std::int32_t timeStamp);
std::string ChangeReportLine(const std::string &userName, std::int16_t changeCode, const std::string &entryName,
                             std::int32_t timeStamp);

// The Message dialog's answer: "Selected User", "Team" or "Cancel", and the text.
struct TeamMessageAnswer {
    enum Choice { Cancel, SelectedUser, Team } Chosen = Cancel;
    std::string Text;
};
using TeamMessageDialog = std::function<TeamMessageAnswer()>;
// The History dialog: the entry's name and its composition, definition and references.
using TeamHistoryDialog = std::function<void(const std::string &name, const std::array<std::string, 3> &texts)>;
TeamMessageDialog SetTeamMessageDialog(TeamMessageDialog dialog);
TeamHistoryDialog SetTeamHistoryDialog(TeamHistoryDialog dialog);

// The "Team" window: who works on the open team documents and what they changed.
class TTeamForm : public QWidget {
public:
    explicit TTeamForm(QWidget *owner = nullptr);

    // Rebuilds everything shown from the team documents activated last.
    void Refresh();
    // The same for given documents (null: none); Refresh takes the application's.
    void RefreshFor(TDocument *dictionary, TDocument *requirements);
    void GenerateStationList();
    void DrawStationList();
    void SetButtons();
    void FormResize();

    // The handlers of the buttons and lists.
    void PurgeBtnClick();
    void ListBtnClick();
    void HistoryBtnClick();
    void StatusBtnClick();
    void MessageBtnClick();
    void FindClick(bool dictionary, bool byUser);
    void ListBoxClick(QListWidget *list);

    QListWidget *StationListBox = nullptr;
    QListWidget *DDChgRecListBox = nullptr;
    QListWidget *RqtChgRecListBox = nullptr;
    QCheckBox *ActiveUsersLabel = nullptr;
    QCheckBox *DictionaryLabel = nullptr;
    QCheckBox *RequirementLabel = nullptr;
    QLabel *DictionaryName = nullptr;
    QLabel *DDChanges = nullptr;
    QLabel *RequirementName = nullptr;
    QLabel *RqtChanges = nullptr;
    QLineEdit *DDFindEdit = nullptr;
    QLineEdit *RqtFindEdit = nullptr;
    QPushButton *PurgeBtn = nullptr;
    QPushButton *ListBtn = nullptr;
    QPushButton *HistoryBtn = nullptr;
    QPushButton *StatusBtn = nullptr;
    QPushButton *MessageBtn = nullptr;
    const std::vector<StationDisplay> &StationRows() const { return fCombinedStationMonitor; }
    QListWidget *ActiveListBox = nullptr;
    std::int32_t fFindDDItem = -1;
    std::int32_t fFindRqtItem = -1;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Area {
        QCheckBox *check = nullptr;
        QLabel *name = nullptr;
        QLabel *changeLabel = nullptr;
        QLabel *changes = nullptr;
        QLabel *findLabel = nullptr;
        QLineEdit *findEdit = nullptr;
        QPushButton *userBtn = nullptr;
        QPushButton *entryBtn = nullptr;
        QListWidget *list = nullptr;
        TDictDoc *shown = nullptr;   // fOldDictDoc / fOldRqtDoc
        std::size_t shownStored = 0; // stored records already rendered
    };
    Area fDD, fRqt;
    std::vector<StationDisplay> fCombinedStationMonitor;
    TDictDoc *fDictDoc = nullptr;
    TDictDoc *fRqtDoc = nullptr;
    int fStationSelection = -1;

    void makeArea(Area &area, const char *caption, bool dictionary);
    void generateChangeRecs(Area &area, TDictDoc *document);
    TTeam *teamOf(TDictDoc *document) const;
    // The team document of the change list clicked last.
    TDictDoc *documentForChangeRecs() const;
    std::int32_t findFrom(Area &area, TDictDoc *document, const std::string &text, bool byUser);
};
