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
    explicit TEntryNameDialog(QWidget *parent = nullptr);

    // The name rows at the top of `form`. A name box narrower than `nameBoxWidth` pixels or a
    // displayed name longer than `displayChars` is left as Qt has it where that is 0.
    void addNameRows(QFormLayout *form, int nameBoxWidth, int displayChars);
    // "..." only while the dictionary lists the document; the box offers the dictionary's entries
    // of the kinds in `kindMask`.
    void offerEntryNames(TMultiDoc *document, std::uint32_t kindMask);
    // The names at opening; from here on the boxes answer typing, "..." and Return (OK).
    void showNames(const std::string &entryName, const std::string &displayName);
    // The names as they stand: the entry name cleaned as the dictionary keeps names.
    std::string typedEntryName() const;
    std::string typedDisplayName() const;
    // The OK and Cancel row, OK disabled on a protected document; OK runs OKBtnClick.
    QDialogButtonBox *addOkCancel(QBoxLayout *layout, const TAttrCmd &command);
    // After OK: closes as accepted when the command took the values, else as cancelled.
    void closeAfterOk(bool taken);

    bool fFollowName = false;
    bool fSetting = false;
};
