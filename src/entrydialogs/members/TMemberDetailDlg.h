#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TDataDoc;

// The frame every class-member detail dialog shares: a General page of the dialog's own, a Custom
// page of ten user-defined fields, a Notes page, stepping Up and Down through the members of the
// same class, and the write-back on OK. A dialog adds its General page controls and says how they
// load from and store into the dictionary's parsed detail fields.
class TMemberDetailDlg : public QDialog {
    Q_OBJECT
public:
    // Which field of the language's NotesTemplates numbers the text a new Notes page starts with.
    enum NotesKind : int { kNoNotesTemplate = 0, kClassNotes = 1, kAttributeNotes = 2, kOperationNotes = 3 };

    explicit TMemberDetailDlg(QWidget *parent = nullptr);
    ~TMemberDetailDlg() override;

    // Fills the dialog from the entry; called once per member shown.
    void Init(TDataDoc &itsDocument, std::int32_t ID);
    // Writes the dialog into the entry (also run by a step when "Save Up Down Changes" is checked).
    void OKBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void SavePreviousNextCheckBoxClick();
    void PopupMenu1Popup();
    void CmdClick(int tag);
    void PageControlChange(int index);
    void TypesBtnClick();
    void StereotypesButtonClick();
    void InitCustomFields();
    void SaveCustomFields();

    std::int32_t EntryID() const { return fID; }
    int WhichTemplate() const { return fWhichTemplate; }
    QMenu *NotesMenu() const { return PopupMenu1; }

    // The number of a text template that a NotesTemplates setting names in field k (1 to 3); 0
    // when k is none of them, or the field is empty, not a number, or no slot of the 100 text
    // templates.
    static int NotesTemplateNumber(const std::string &setting, int k);

protected:
    // Set up by the dialog's constructor.
    struct Setup {
        const char *captionPrefix = "Attribute Details: ";
        NotesKind notes = kAttributeNotes;
        bool fitCaption = false;         // the name shortened to the dialog's width ("..")
        std::size_t captionLimit = 0;    // the whole caption cut to this many characters (0: none)
        bool markOwner = true;           // OK marks the owning class changed
        bool stereotype = true;          // the dialog has the Stereotypes button and label
        bool dataType = true;            // the dialog has the data type combo box and Types button
        bool description = true;         // the dialog has the Description field ("Describe")
        bool notesOptions = true;        // the memo takes the notes options (font, wrapping, tabs)
        bool templateReplacesAll = true; // Paste Template replaces the whole memo, not the selection
        bool focusOnGeneral = true;      // showing the General page moves the focus into it
        int memoLimit = 1000000;
    };
    void Configure(const Setup &setup);
    Setup &CurrentSetup() { return fSetup; }

    // The General page's own part: the grid below the data type and stereotype rows.
    QGridLayout *GeneralGrid() const { return fGeneralGrid; }
    int NextGeneralRow() { return fNextRow++; }
    // A labelled one-line field of at most `length` characters on the next General row.
    QLineEdit *AddLineField(const char *objectName, const char *label, int length);
    QCheckBox *AddCheckBox(QGridLayout *grid, const char *objectName, const char *caption, int row, int column);

    // Loads the General page from the parsed fields (step 7 of Init); stores it back (step 1 of OK).
    virtual void LoadGeneral() = 0;
    virtual void StoreGeneral() = 0;
    // The General fields that take the focus when that page is shown, first visible one wins.
    virtual std::vector<QWidget *> GeneralFocusOrder() const;
    // The caption's words before the entry's name.
    virtual std::string CaptionPrefix(const std::string & /*entryName*/) const { return fSetup.captionPrefix; }
    // Gives a further edit of the dialog the Notes page's pop-up menu (Cut, Copy, Paste ...): the
    // menu then acts on the edit it was opened over. Paste Template serves the Notes memo only.
    void AttachNotesMenu(QTextEdit *edit);
    QTextEdit *MenuTarget() const;

    // Called between the parse and LoadGeneral, for dialogs that take details from elsewhere.
    virtual void AfterParse() {}
    // Called before the details are written, to adjust what StoreGeneral put in the fields.
    virtual void BeforeWrite() {}
    // Writes the dialog's own named sections of the entry, after its details and Notes.
    virtual void WriteSections(TDataDoc & /*document*/) {}
    // False when the shown entry can keep nothing this dialog edits: OK and a saving step then
    // write nothing at all.
    virtual bool CanStore() const { return true; }
    // Hides the stepping controls (modules are no class members).
    void HideStepping();
    void ShowStepping();

    // The access list: captions and the keywords they store (an empty keyword stores nothing, the
    // loaded access stays). A stored keyword shows its item only when it matches exactly.
    struct AccessChoice {
        const char *caption;
        const char *keyword;
    };
    QComboBox *AddAccessList(const std::vector<AccessChoice> &choices);
    void SetAccessChoices(const std::vector<AccessChoice> &choices);
    void LoadAccess(int defaultIndex);
    void StoreAccess();
    // Qualifier boxes in their stored order.
    struct QualifierBox {
        QCheckBox *box;
        const char *keyword;
    };
    void LoadQualifiers(const std::vector<QualifierBox> &boxes) const;
    // The checked keywords joined by "," (no trailing ","), then the extra items.
    static std::string BuildQualifiers(const std::vector<QualifierBox> &boxes,
                                       const std::vector<std::string> &extraItems = {});
    // The qualifier words OK stores from the dialog's own controls: an edit of the member's record
    // in this language can change only what these say (StoredQualifiers).
    static std::vector<std::string> QualifierWords(const std::vector<QualifierBox> &boxes,
                                                   const std::vector<std::string> &extraWords = {});
    virtual std::vector<std::string> StoredQualifiers() const { return {}; }

    // Parsed detail fields of the dictionary being edited.
    std::string Detail(int number) const;
    void SetDetail(int number, const std::string &value);
    bool Qualified(const char *keyword) const;
    std::string QualifierValue(const char *keyword) const;
    static std::string Text(const QLineEdit *edit);
    static std::string Text(const QComboBox *combo);
    static void SetText(QLineEdit *edit, const std::string &text);
    static void SetText(QComboBox *combo, const std::string &text);

    TDataDoc *fDocument = nullptr;
    std::int32_t fID = 0;
    std::int16_t fWhichTemplate = 0;
    std::string fEntryName;
    // The Definition as the dialog showed it (the language's details as the member's record has
    // them): what OK compares its details with.
    std::string fShownDefinition;
    QTextEdit *fMenuTarget = nullptr; // the edit the pop-up menu was last opened over

public:
    // Controls, named as the forms name them.
    QToolButton *UpBtn = nullptr;
    QToolButton *DownBtn = nullptr;
    QCheckBox *SavePreviousNextCheckBox = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *General = nullptr;
    QWidget *Custom = nullptr;
    QWidget *Notes = nullptr;
    std::array<QLabel *, 10> FieldLabel{};
    std::array<QLineEdit *, 10> FieldEdit{};
    QTextEdit *Memo = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QLabel *DataTypeLabel = nullptr;
    QComboBox *DataTypeEdit = nullptr;
    QPushButton *TypesBtn = nullptr;
    QPushButton *StereotypesButton = nullptr;
    QLabel *StereoTypeLabel = nullptr;
    QLineEdit *DescriptionEdit = nullptr;
    QLabel *AccessLabel = nullptr;
    QComboBox *AccessListBox = nullptr;

private:
    void buildFrame();
    void loadNotes();
    void limitMemo();

    Setup fSetup;
    std::vector<AccessChoice> fAccess;
    QGridLayout *fGeneralGrid = nullptr;
    QGridLayout *fTopGrid = nullptr;
    int fNextRow = 0;
    bool fStepping = true;
};
