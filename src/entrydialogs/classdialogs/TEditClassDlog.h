#pragma once

#include "dictionary/services/DictionaryCommandServices.h"

#include <QComboBox>
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MemberListPicture;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class TDataDoc;
class TEditClassDlog;
class TMemberListView;

// A language's own settings on the Class page (an Ada class is a package with a kind, a record
// name and generic parameters). The dialog makes one for its language when one is registered: it
// builds its controls into the page, fills them at the end of Init, writes its detail fields on
// Done before the details are written, and may take over the Notes text.
class ClassPageExtension {
public:
    virtual ~ClassPageExtension() = default;
    virtual void Build(TEditClassDlog &dialog, QWidget *box) = 0;
    virtual void Init(TEditClassDlog &dialog, TDataDoc &document, std::int32_t classID) = 0;
    // Into the parsed detail fields and the entry's sections; replaces the other languages' flags.
    virtual void Done(TEditClassDlog &dialog, TDataDoc &document, std::int32_t classID) = 0;
    // Writes the Notes section from the memo's text; false leaves it to the dialog.
    virtual bool StoreNotes(TDataDoc & /*document*/, std::int32_t /*classID*/, const std::string & /*text*/)
    {
        return false;
    }
};
using ClassPageExtensionFactory = std::function<std::unique_ptr<ClassPageExtension>()>;
// Registers the extension of a language code (an empty factory removes it).
void SetClassPageExtension(std::int16_t language, ClassPageExtensionFactory factory);

// The operation field: an editable drop-down whose list offers the inherited operations. It tells
// the dialog when its list is opened, so that a pick from the list is told apart from typing.
class OperationComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
        QComboBox::showPopup();
    }
};

// "Class Attributes & Operations": one class-like entry with its members. The member pages change
// the dictionary as soon as a member field is committed; the Class, Notes and Custom pages are
// written back only by Done.
class TEditClassDlog : public QDialog {
    Q_OBJECT
public:
    explicit TEditClassDlog(QWidget *parent = nullptr);
    ~TEditClassDlog() override;

    void Init(TDataDoc *itsDocument, std::int32_t ID);
    // The class name as the dictionary now has it (after a rename in the dialog).
    const std::string &OldName() const { return fOldName; }
    std::int32_t ClassID() const { return fID; }

    // One member page: attributes (105), operations (103), properties (106) or events (19).
    struct MemberPage {
        std::int16_t Kind = 0;
        QWidget *Page = nullptr;
        QScrollArea *Box = nullptr;
        MemberListPicture *Image = nullptr;
        std::unique_ptr<TMemberListView> View;
        QLineEdit *Edit = nullptr;          // attributes, properties, events
        OperationComboBox *Combo = nullptr; // operations
        QPushButton *NewBtn = nullptr;
        QPushButton *DeleteBtn = nullptr;
        QPushButton *DetailsBtn = nullptr;
        std::string OldText;  // the field as selected or last committed
        std::string OldName;  // the selected member's name, without marks
        std::string OldMarks; // the selected member's marks
        std::int32_t OldIndex = 0;
        bool Shown = true;
    };
    MemberPage &Page(std::int16_t kind);

    // The commands behind the controls, for the handlers and for scripts and tests.
    void CommitEdits(QObject *sender);
    void NewMember(std::int16_t kind);
    void DeleteMember(std::int16_t kind);
    void ShowMemberDetails();
    // Makes a row the page's selection, as a press and release on it does (0 clears it).
    void SelectMember(std::int16_t kind, std::int32_t row);
    void MakeGetterSetter(bool getter);
    // A pick from the operation field's list of inherited operations.
    void PickInheritedOperation(const std::string &item);
    void OKBtnClick();
    // Paste Template of the notes' edit menu: the chosen text template replaces the notes.
    void PasteTemplate();
    void UpdateButtons();
    // The names of a member list (without marks).
    std::vector<std::string> MemberNames(std::int16_t kind) const;
    // The attribute names of the classes this class inherits from, as collected at Init.
    const std::vector<std::string> &InheritedAttributes() const { return fInheritedAttributeList; }

    QLineEdit *NameEdit = nullptr;
    QCheckBox *RenameClassCheckBox = nullptr;
    QPushButton *DoneBtn = nullptr;
    QTabWidget *PageControl = nullptr;
    QPushButton *MakeGetterBtn = nullptr;
    QPushButton *MakeSetterBtn = nullptr;
    // Class page
    QWidget *ClassPage = nullptr;
    QLineEdit *DescriptionEdit = nullptr;
    QLabel *StereoTypeLabel = nullptr;
    QPushButton *StereotypesButton = nullptr;
    QLabel *ConstraintLabel = nullptr;
    QLineEdit *ConstraintEdit = nullptr;
    QLabel *ParametersLabel = nullptr;
    QLineEdit *ParametersEdit = nullptr;
    QLabel *AccessLabel = nullptr;
    QComboBox *AccessComboBox = nullptr;
    std::vector<QCheckBox *> FlagBoxes; // abstract, final, inner, new, sealed, unsafe, partial
    QCheckBox *StructCheckBox = nullptr;
    QLabel *NotInCodeLabel = nullptr;
    QTabBar *SectionTabControl = nullptr;
    QLabel *SectionLabel = nullptr;
    QPlainTextEdit *SectionEdit = nullptr;
    // The language's own settings (ClassPageExtension) go in here.
    QWidget *LanguageBox = nullptr;
    // Notes and Custom pages
    QWidget *NotesPage = nullptr;
    QPlainTextEdit *Memo = nullptr;
    QWidget *CustomPage = nullptr;
    std::array<QLabel *, 10> FieldLabel{};
    std::array<QLineEdit *, 10> FieldEdit{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMemberPage(MemberPage &page, const char *title, const char *fieldName, const char *imageName);
    void buildClassPage();
    void buildNotesAndCustomPages();
    void CollectInheritedAttributes(std::int32_t classID);
    void fillInheritedOperations();
    void ShowCustomFields();
    void KeepCustomFields();
    void loadCodeSections();
    void showCodeSection(int index);
    void keepCodeSection();
    void commitClassName();
    void commitMember(MemberPage &page);
    void addMember(MemberPage &page, const std::string &text, const std::string &marks, const std::string &name);
    void modifyMember(MemberPage &page, const std::string &text, const std::string &marks, const std::string &name);
    void initNewEntry(std::int32_t entryID, std::int16_t kind);
    bool renameMember(const std::string &newFullName, const std::string &oldFullName);
    void clearSelection(MemberPage &page, bool clearField);
    void setFieldText(MemberPage &page, const std::string &text);
    std::string fieldText(const MemberPage &page) const;
    std::string fullName(std::int16_t kind, const std::string &member) const;
    bool isDuplicate(const MemberPage &page, const std::string &name, bool warnInherited) const;
    bool refuseWhenProtected() const;
    MemberPage *pageOfField(QObject *field);
    void SetActiveEdit(QWidget *control);
    void showTextMenu(QPlainTextEdit *edit, const QPoint &at);
    void RenameClassCheckBoxClick(bool checked);
    void StereotypesButtonClick();

    TDataDoc *fDocument = nullptr;
    std::int32_t fID = 0;
    std::int16_t fLanguage = 1;
    std::string fOldName;
    std::string fNewName;
    std::array<MemberPage, 4> fPages;
    std::vector<std::string> fInheritedAttributeList;
    std::string fInheritedOperationName;
    bool fDropDownSelection = false;
    bool fCommitting = false;
    int fWhichTemplate = 0;
    QWidget *fActiveEditControl = nullptr;
    // The code-section tabs of the language and their texts.
    std::vector<std::string> fSectionNames;
    std::vector<std::string> fSectionLabels;
    std::vector<std::string> fSections;
    int fCurrentSection = -1;
    // Detail fields this dialog has no control for but must write back as they were (the Ada
    // package settings, until the Ada page edits them).
    std::vector<std::pair<int, std::string>> fKeptLanguageFields;
    std::unique_ptr<ClassPageExtension> fExtension;
};

// Shows the dialog for the request's entry, as the detail dispatcher asks: modal, the name field
// read-only unless the request allows renaming; the result carries the class's name afterwards.
DetailDialogResult ShowEditClassDialog(TDataDoc &dictionary, const DetailDialogRequest &request);
