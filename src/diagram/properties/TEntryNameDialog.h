#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QBoxLayout;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TAttrCmd;
class TMultiDoc;

// What the property dialogs of the shapes that keep a dictionary entry share: "Name:", an
// editable box of the dictionary's names with "..." beside it to pick one, the note of the name
// that will be stored, and "Displayed As:", which follows the entry name while it was empty at
// opening and nobody typed into it. OK hands the values to the kind's command.
class TEntryNameDialog : public QDialog {
    Q_OBJECT
public:
    // Puts the controls into the command and lets it apply them; the kind says how.
    virtual void OKBtnClick() = 0;
    void EntryNameChange();
    // "...": the entry picked in the dictionary becomes both names.
    void DDSpeedButtonClick();

    QComboBox *EntryName = nullptr;
    QLineEdit *DisplayName = nullptr;
    QPushButton *DDSpeedButton = nullptr;

protected:
    TEntryNameDialog(const char *objectName, const QString &title);

    // The name rows in a form of their own at the top of the dialog, offering the entries of the
    // kinds in `kindMask` and showing the names at opening (see the steps below).
    void addNameForm(TMultiDoc *document, std::uint32_t kindMask, int nameBoxWidth, int displayChars,
                     const std::string &entryName, const std::string &displayName);
    // The name rows at the top of `form`. A name box narrower than `nameBoxWidth` pixels or a
    // displayed name longer than `displayChars` is left as Qt has it where that is 0.
    void addNameRows(QFormLayout *form, int nameBoxWidth, int displayChars);
    // "..." only while the dictionary lists the document; the box offers the dictionary's entries
    // of the kinds in `kindMask` (none where it is 0: the kind fills the box). OK does nothing
    // while the document is protected.
    void offerEntryNames(TMultiDoc *document, std::uint32_t kindMask);
    bool documentProtected() const;
    // The names at opening; from here on the boxes answer typing, "..." and Return (OK).
    void showNames(const std::string &entryName, const std::string &displayName);
    // The names as they stand: the entry name cleaned as the dictionary keeps names.
    std::string typedEntryName() const;
    std::string typedDisplayName() const;
    // The OK and Cancel row, OK disabled on a protected document; OK runs OKBtnClick.
    QDialogButtonBox *addOkCancel(QBoxLayout *layout, const TAttrCmd &command);
    // After OK: closes as accepted when the command took the values, else as cancelled.
    void closeAfterOk(bool taken);

    QVBoxLayout *fLayout = nullptr;
    bool fFollowName = false;
    bool fSetting = false;

private:
    TMultiDoc *fNameDocument = nullptr;
};

// The name part over a kind's property command: OK starts the command's New values from its Old
// ones, puts the names in and what the dialog's shape adds (collect), and lets the command apply
// them.
template <typename Command>
class TEntryNameDialogOver : public TEntryNameDialog {
public:
    void OKBtnClick() override
    {
        if (documentProtected())
            return;
        auto &values = fCommand.New;
        values = fCommand.Old;
        values.EntryName = typedEntryName();
        values.DisplayName = typedDisplayName();
        collect();
        closeAfterOk(fCommand.Accept());
    }

protected:
    TEntryNameDialogOver(Command &command, const char *objectName, const QString &title)
        : TEntryNameDialog(objectName, title), fCommand(command)
    {}
    // The dialog's own controls into the command's New values.
    virtual void collect() {}
    // The OK and Cancel row, last in the dialog.
    void finish() { addOkCancel(fLayout, fCommand); }

    Command &fCommand;
};
