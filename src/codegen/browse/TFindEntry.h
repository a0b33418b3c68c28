#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDictDoc;
struct TDDEntry;

// What Find Entry looks for: four texts, each matched as a whole name/word or as part of the
// field, and optionally the entry kinds.
struct FindEntryCriteria {
    std::string Name, Composition, Definition, References;
    bool NameWhole = false, CompositionWhole = false, DefinitionWhole = false, ReferencesWhole = false;
    bool ByType = false;
    std::uint32_t Types = 0;
};

// Whether the entry meets every criterion. In a requirement document the Composition text is
// the entry's parent references and the kinds are not looked at.
bool FindEntryMatches(const TDictDoc &document, const TDDEntry &entry, const FindEntryCriteria &criteria);

// The one search position of the program: the next entry slot to look at (0-based).
extern std::int32_t FindEntryCursor;
// The next matching entry from the cursor on, the cursor moved past it; 0 at the end, the cursor
// then back at the start.
std::int32_t FindNextEntry(const TDictDoc &document, const FindEntryCriteria &criteria);

// The "Find Entry" dialog on a dictionary or requirement document and its entry list.
class TFindEntry : public QDialog {
public:
    explicit TFindEntry(QWidget *parent = nullptr);
    void Init(TDictDoc &document);
    void FindNextBtnClick();
    void EntryTypesBtnClick();
    void CloseBtnClick();
    void SaveData();
    FindEntryCriteria Criteria() const;

    QLabel *NameLabel = nullptr, *CompositionLabel = nullptr, *DefinitionLabel = nullptr, *ReferencesLabel = nullptr;
    QLineEdit *NameEdit = nullptr, *CompositionEdit = nullptr, *DefinitionEdit = nullptr, *ReferencesEdit = nullptr;
    QCheckBox *NameFindWholeCheckBox = nullptr, *CompositionFindWholeCheckBox = nullptr,
              *DefinitionFindWholeCheckBox = nullptr, *ReferencesFindWholeCheckBox = nullptr, *ByTypeCheckBox = nullptr;
    QPushButton *EntryTypesBtn = nullptr, *FindNextBtn = nullptr, *CloseBtn = nullptr;

private:
    TDictDoc *fDictDoc = nullptr;
    std::uint32_t fTypes = 0;
};

// The Find command of the dictionary window and of the class list.
void RunFindEntry(TDictDoc &document);
void RegisterFindEntry();
