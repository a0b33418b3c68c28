#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class ERDPropertyHost;
class QBoxLayout;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDgmShape;

// What the class, entity and relation dialogs share: "Name:" with its dictionary button,
// "Displayed As:", "OK" and "Cancel", the display name that follows the name while it was empty,
// and the steps of OK (duplicate-name notices, the pending error, the rename scope, writing,
// the dictionary entry, renaming like-named shapes). Nothing reaches the shape before every check
// has passed; Cancel writes nothing and leaves the host's new values equal to the old ones.
class ClassDialogBase : public QDialog {
    Q_OBJECT
public:
    ClassDialogBase(ERDPropertyHost &host, TDgmShape &shape, const QString &caption, QWidget *parent = nullptr);

    // OK: the checks, then the write. False when it stopped without writing.
    bool OKBtnClick();
    // A typed name with letters the stored names cannot hold is refused with a message naming
    // them, before anything is stored; the dialog stays open with what was typed. True when refused.
    bool RefuseTypedName();
    void DDSpeedButtonClick();
    void EntryNameChange();

    ERDPropertyHost &Host;
    TDgmShape &Shape;
    QComboBox *EntryName = nullptr;
    QLineEdit *DisplayName = nullptr;
    QToolButton *DDSpeedButton = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QBoxLayout *Body() const { return fBody; }
    // "Name:" (with the dictionary button) and "Displayed As:".
    void AddNameRows(QFormLayout *form, int nameLength = 100);
    // The OK and Cancel row; `extra` buttons go to its left.
    QHBoxLayout *FinishForm();
    // Opening steps 1 and 2: OK and the dictionary button enabled, the names recorded and shown.
    void OpenNames();
    // The last opening step: the new values become the old ones, the edit flags are set, the name
    // list is filled.
    void FinishOpening();

    // The dialog's own parts of OK.
    // Step 1: the new name from the box (cleaned; the Booch and Jacobson dialogs turn dots into
    // tildes).
    virtual std::string TakeName();
    // Step 2: the dialog's fields into the host's new values (nothing into the shape).
    virtual void ReadFields() {}
    // Step 7: the new values into the shape.
    virtual void WriteFields() = 0;
    // After the dictionary entry: re-attaching lines and the like.
    virtual void AfterWrite() {}
    virtual void FillNameList() {}
    // The entity dialog shows a picked entry without its namespace prefix.
    virtual bool StripPickedPrefix() const { return false; }
    // How the refusal of a name begins.
    virtual const char *NameSubject() const { return "A class name"; }

    // Fills the name box's list with the entries of the kinds; its text stays.
    void FillNames(std::uint32_t kinds);
    std::string BoxName() const;
    static std::string EditText(const QLineEdit *edit);
    static void SetEditText(QLineEdit *edit, const std::string &text);

    bool fFirstTimeEdit = true;
    bool fBlankDisplayName = false;

private:
    QBoxLayout *fBody = nullptr;
};
