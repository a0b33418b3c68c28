#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class TDgmShape;
class TState;
class TSTDAttrCmd;
class TTransition;

// What the state and transition dialogs share: the name box with its entry list, the displayed
// name (which follows the name while it was empty at opening and no key was pressed in it), the
// dictionary button, and OK (disabled for a protected document) and Cancel. Enter in the name box
// is OK while OK is enabled. Each dialog reads the command's Old values at opening and on OK fills
// its New values and writes them into the shape.
class TSTDNameDialog : public QDialog {
    Q_OBJECT
public:
    TSTDNameDialog(const char *name, const QString &caption, bool withDisplayName, QWidget *parent = nullptr);

    void EntryNameChange();
    void DDSpeedButtonClick();
    virtual void OKBtnClick() = 0;

    QComboBox *EntryName = nullptr;
    QLineEdit *DisplayName = nullptr; // null in the state transition graph's transition dialog
    QPushButton *DDSpeedButton = nullptr;
    // Shows the name OK will store when the typed one loses characters (graph transitions keep
    // theirs as typed and hide it).
    QLabel *CleanedNameNote = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    bool fFirstTimeEdit = false;
    bool fBlankDisplayName = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The rows between the names and the buttons.
    QVBoxLayout *Body() const { return fBody; }
    void AddButtons();
    // Steps shared by every dialog's opening: the names shown and the entry list filled.
    void OpenNames(std::uint32_t kindMask);
    void FillNames(std::uint32_t kindMask);
    // The cleaned name (255 then 200 characters) and the displayed name as typed (255).
    std::string TypedEntryName(bool clean) const;
    std::string TypedDisplayName() const;
    // Puts a name into the name box without the displayed name following it.
    void ShowEntryName(const std::string &name);

    TSTDAttrCmd *fCommand = nullptr;
    TDgmShape *fShape = nullptr;

private:
    QVBoxLayout *fBody = nullptr;
    bool fSettingDisplayName = false;
};

// "State Properties" of the plain methods (Mealy, Moore, Shlaer/Mellor and every method without a
// dialog of its own): names, the action text and its justification.
class TStateAttributes : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TStateAttributes(QWidget *parent = nullptr);
    void OKBtnClick() override;

    QLabel *ActionNameTitle = nullptr;
    QLineEdit *ActionName = nullptr;
    QCheckBox *LeftJustifyCheckBox = nullptr;

protected:
    TStateAttributes(const char *name, QWidget *parent);
    void ReadActions();
    void TakeActions();
    TState *fState = nullptr;
};

// "State Properties" of Harel models: the seven kinds and the concurrency sections besides.
class THarelStateAttributes : public TStateAttributes {
    Q_OBJECT
public:
    explicit THarelStateAttributes(QWidget *parent = nullptr);
    void OKBtnClick() override;
    void ConcurrencyBtnClick();

    QListWidget *TypeListBox = nullptr;
    QPushButton *ConcurrencyBtn = nullptr;
};

// "State Properties" of state transition graphs: the entry kind the name stands for and the icon.
class TSTGStateAttributes : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TSTGStateAttributes(QWidget *parent = nullptr);
    void OKBtnClick() override;
    void TypeBtnClick();
    void IconBtnClick();

    QPushButton *TypeBtn = nullptr;
    QPushButton *IconBtn = nullptr;
};

// "Transition Properties": names, action text, termination name and the heads of both ends.
class TTransitionAttributes : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TTransitionAttributes(QWidget *parent = nullptr);
    void OKBtnClick() override;

    QLabel *ActionNameTitle = nullptr;
    QLineEdit *ActionName = nullptr;
    QCheckBox *LeftJustifyCheckBox = nullptr;
    QLineEdit *TerminationName = nullptr;
    QListWidget *LeftListBox = nullptr;
    QListWidget *RightListBox = nullptr;

protected:
    TTransition *fTransition = nullptr;
};

// "Transition Properties" of state transition graphs: the name is taken as typed, and neither the
// name check nor the dictionary take part.
class TSTGTransitionAttributes : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TSTGTransitionAttributes(QWidget *parent = nullptr);
    void OKBtnClick() override;

    QLineEdit *TerminationName = nullptr;
    QListWidget *LeftListBox = nullptr;
    QListWidget *RightListBox = nullptr;

private:
    TTransition *fTransition = nullptr;
};

// "Concurrent Sections": the ten section names of a state, written straight into it on OK.
class TConcurrentSections : public QDialog {
    Q_OBJECT
public:
    explicit TConcurrentSections(TState &state, QWidget *parent = nullptr);
    void OKBtnClick();

    QLineEdit *Section[10] = {};

private:
    TState &fState;
};

// Shows "Concurrent Sections" for the command's state under the caption; true on OK.
bool ShowConcurrentSections(TSTDAttrCmd &command, const QString &caption);
