#pragma once

#include "codegen/browse/BrowseLists.h"
#include "codegen/codewindows/TCodeView.h"
#include "codegen/codewindows/TCodeWindowDoc.h"

#include <cstdint>
#include <functional>
#include <memory>

class QScrollArea;
struct TDDEntry;

// Which part of a browse window took the last mouse press.
enum class BrowsePanel { None, Class, Operation, Attribute, Text };

// What the six buttons of a browse window are enabled by.
struct BrowseButtonInputs {
    bool Bound = false;     // a dictionary is bound
    bool Protected = false; // its Protected setting
    BrowsePanel Panel = BrowsePanel::None;
    bool ClassSelected = false;
    std::uint32_t ClassKinds = 0; // kinds of the selected class
    bool MemberSelected = false;  // a row of the active member list
    bool TextReadOnly = false;
    std::int16_t NamespaceAccess = 4; // of the selected class
    std::int16_t Language = 1;
};

struct BrowseButtonStates {
    bool New = false, Subclass = false, Edit = false, Delete = false, Key = false, Code = false;
    bool operator==(const BrowseButtonStates &) const = default;
};

BrowseButtonStates BrowseButtonRule(const BrowseButtonInputs &inputs);

// The pictures of the browse window that the lists draw into.
struct BrowsePictures {
    DictListImage *ClassImage = nullptr;
    BrowseListImage *OperationImage = nullptr;
    BrowseListImage *AttributeImage = nullptr;
    QScrollArea *OperationScrollBox = nullptr;
    QScrollArea *AttributeScrollBox = nullptr;
};

// The document of a browse window (kind 72, "BROW"): a code document whose window lists the
// classes of the bound dictionary with the operations and attributes of the selected class, and
// whose buttons make, name, delete and paste the entries of the lists.
class TBrowseDoc : public TCodeWindowDoc {
public:
    TBrowseDoc();
    ~TBrowseDoc() override;

    TView *DoMakeViews() override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;

    // Makes the three lists over the window's pictures and binds the current dictionary when it
    // lists this file.
    void IBrowseViews(const BrowsePictures &pictures);
    // The window's button enabling and text focus.
    std::function<void(const BrowseButtonStates &)> OnEnableButtons;
    std::function<void()> OnFocusText;

    // DictionaryCodeWindowApi
    void BindDictionary(TDataDoc *dictionary) override;
    std::int32_t SelectedClass() const override;
    void SetSelectedClass(std::int32_t entryID) override;
    void ClearAttrOperSelects() override;
    void UpdateBrowseWindow(bool adjustClassView) override;
    void PositionBrowseLists(std::int32_t entryID) override;

    void DoBrowseDefine();
    void DoBrowseByType();
    // The buttons' state now, and handing it to the window.
    BrowseButtonStates ButtonStates() const;
    void EnableBrowseButtons();
    // After an edit of the bound dictionary: its code windows, and this one whether or not the
    // dictionary lists its file, refresh.
    void RefreshAfterEdit(bool adjustClassView);

    // The buttons.
    void NewBtnClick();
    void SubclassBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void KeyBtnClick();
    void CodeBtnClick();
    void ShowBrowseEntryDialog(std::uint32_t kind, std::int32_t entryID);
    // Double-click on a list: details with Alt held, else the entry's code file.
    void ListDoubleClick(BrowsePanel panel, bool alt);

    // The entry of the active panel (class or member); 0 with the reason in LastError.
    std::int32_t ActiveEntryID() const;
    TBrowseMemberView *ActiveMemberView() const;
    // The class list's selected entry when it is class-like and exists.
    const TDDEntry *SelectedClassEntry() const;

    BrowsePanel fActivePanel = BrowsePanel::None;
    std::unique_ptr<TClassView> fClassView;
    std::unique_ptr<TOperationView> fOperationView;
    std::unique_ptr<TAttributeView> fAttributeView;
    TCodeView *fTextView = nullptr;

private:
    void syncBinding();
    bool readyForEntryEdit();
};

// The text view of a browse window: while a list is the active panel, menus go to that list.
class TBrowseTextView : public TCodeView {
public:
    TBrowseTextView(TBrowseDoc *document, QWidget *image);
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    TBrowseDoc *fBrowseDoc;
};

TBrowseDoc *BrowseDocumentOf(TDocument *document);
