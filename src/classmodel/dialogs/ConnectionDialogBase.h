#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class ERDPropertyHost;
class QBoxLayout;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TConnection;

// What the five connection property dialogs share: the name box (Enter in it runs OK), the "OK"
// and "Cancel" buttons (OK disabled in a protected document), the automatic name of an unnamed
// connection, the name list of the dictionary's relations and the common steps of OK. Cancel
// writes nothing: the host's changed flag stays off.
class ConnectionDialogBase : public QDialog {
    Q_OBJECT
public:
    ConnectionDialogBase(ERDPropertyHost &host, TConnection &connection, const QString &caption,
                         QWidget *parent = nullptr);

    // The dialog's OK: reads the controls and, unless an error is pending, writes the connection
    // and the host's new values and sets the host's changed flag.
    virtual void OKBtnClick() = 0;

    ERDPropertyHost &Host;
    TConnection &Connection;
    QComboBox *NameEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // Cancel also forgets what the dialog chose on the way (a stereotype): the new values are the
    // old ones again.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The form's rows go here; FinishForm adds the buttons.
    QBoxLayout *Body() const { return fBody; }
    // Adds "Name:" to the form.
    void AddNameRow(QFormLayout *form);
    QLineEdit *AddEditRow(QFormLayout *form, const char *name, const QString &label, int maxLength);
    void FinishForm();

    // Opening: the entry name into the box (with `automaticName`, an entry name that is empty
    // without its namespace prefix shows the automatic line name instead; nothing is recorded).
    void ShowEntryName(bool automaticName);
    // Last step of opening: the dictionary's relation names become the box's list; its text stays.
    void FillNameList();
    // OK step 1: the cleaned name becomes the new entry name.
    std::string TakeCleanedName();
    // OK step 2 of the UML and Ada dialogs: warns of a name that other shapes bear.
    void WarnOfDuplicateName(const std::string &name);

    // The UML and Ada dialogs: a shown name that was blank at opening follows the entry name until
    // the user types in it.
    void FollowNameInDisplay(QLineEdit *display, bool blankAtOpening, bool untouched);
    // The UML and Ada dialogs' Stereotypes button: the host's picker, the choice shown on `label`.
    void PickStereotype(QLabel *label);

    static std::string EditText(const QLineEdit *edit);
    static void SetEditText(QLineEdit *edit, const std::string &text);

private:
    QBoxLayout *fBody = nullptr;
};
