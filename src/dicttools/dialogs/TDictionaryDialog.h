#pragma once

#include <QDialog>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class TDataDoc;

// "Dictionary Entries": every entry of the current data dictionary in name order, from which
// other parts of the program pick one. A press selects the entry under the pointer alone; with
// Shift it toggles that entry. OK answers the single selected entry, nothing when none or several
// are selected.
class TDictionaryDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDictionaryDialog(QWidget *parent = nullptr);

    void FormCreate(TDataDoc &document, const std::string *preselect);
    // A press on a row (0-based; past the last row clears the selection).
    void ImageMouseDown(int row, bool shift);
    void FindBtnClick();
    std::string ChosenName() const;
    bool IsSelected(int row) const;

    TDataDoc *fDocument = nullptr;
    std::vector<std::int32_t> fRows; // entry IDs in list order
    std::set<std::int32_t> fSelected;
    QListWidget *EntryList = nullptr;
    QPushButton *FindBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void paintSelection();
};

bool AskDictionaryEntry(TDataDoc &document, const std::string *preselect, std::string &chosen);
