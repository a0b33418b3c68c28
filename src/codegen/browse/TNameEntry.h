#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TBrowseDoc;
class TDataDoc;

// The Definition a new attribute or operation starts with in a dictionary of that language
// (lines joined by CR, ending in "##"); empty for a language without member details.
std::string NewMemberDetails(std::int16_t language, bool attribute);

// The items of the Entry Name dialog's type list for a Browse By Type set: "?Undefined?" first,
// then the names of the set's kinds in the list's order; `selected` is the item taken at first.
std::vector<std::string> EntryNameTypeItems(std::uint32_t browseByType, int &selected);

// "Entry Name": names a new class, subclass, attribute or operation of a browse window's
// dictionary, or renames the entry selected in the window. Errors are left in the last-error
// word for the window to show after the dialog closes.
class TNameEntry : public QDialog {
public:
    explicit TNameEntry(QWidget *parent = nullptr);

    void Init(TBrowseDoc *itsDocument, bool HasType, bool AddInheritance, std::int32_t DefaultID,
              const std::string &DefaultName);
    void OKBtnClick();
    void DetailsBtnClick();

    QLabel *NameLabel = nullptr;
    QLineEdit *NameEdit = nullptr;
    QLabel *TypeLabel = nullptr;
    QListWidget *TypeListBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *DetailsBtn = nullptr;

    TBrowseDoc *fDocument = nullptr;
    bool fHasType = false;
    std::int16_t fWhichType = 0;
    bool fAddInheritance = false;
    std::int32_t fDefaultID = 0;
    std::string fDefaultName;
    std::string fName;
    std::string fLName;
    std::string fClassPart;
    std::string fBaseClassName;
    bool fAddToAttrList = false;
    bool fAddToOperList = false;
    std::int32_t fNewID = 0;
    std::int32_t fNewEntryID = 0;
    // A rename was refused (and the reason shown).
    bool fEditRefused = false;

private:
    void run(bool details);
    void makeNewEntry(TDataDoc &dictionary);
    void fillNewEntry(TDataDoc &dictionary, std::int32_t entryID);
    void addMemberToClass(TDataDoc &dictionary);
    void editName(TDataDoc &dictionary);
};
