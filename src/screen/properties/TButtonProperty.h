#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TButtonShape;
class TScreenAttrCmd;

// The periods of the timer list, in ticks of 100 ms ("1/10 Second" to "1 Minute").
constexpr std::array<std::int16_t, 9> kButtonTimerPeriods{1, 2, 5, 10, 20, 50, 100, 300, 600};
// The list item of a period; -1 for a period the list does not hold.
int ButtonPeriodItem(std::int16_t period);

// "Button Properties": edits one button for the screen Properties command, which keeps the
// before and after copies for undo.
class TButtonProperty : public QDialog {
public:
    TButtonProperty(QWidget *parent, TScreenAttrCmd &command);

    // OK: checks the numbers first (a refusal leaves the button untouched and the dialog open),
    // then writes everything into the button. False when refused.
    bool Apply();
    // What Select does with the chosen file ("" when the file dialog was cancelled).
    void TakeChosenImage(const platform::FilePath &path);

    QComboBox *EntryName = nullptr;
    QLineEdit *DisplayEdit = nullptr;
    QLineEdit *LeftEdit = nullptr, *TopEdit = nullptr, *WidthEdit = nullptr, *HeightEdit = nullptr;
    QCheckBox *VisibleCheckBox = nullptr;
    std::array<QRadioButton *, 11> StyleRadios{};
    QCheckBox *CheckedCheckBox = nullptr;
    QComboBox *TimerModePopup = nullptr;
    QComboBox *TimerPeriodPopup = nullptr;
    QLineEdit *ImageEdit = nullptr;
    QPushButton *SelectBtn = nullptr;
    QRadioButton *CenterRadio = nullptr, *RightRadio = nullptr, *LeftRadio = nullptr;
    QCheckBox *CustomFontCheckBox = nullptr;
    QGroupBox *FontStyleGroup = nullptr;
    QPushButton *FontBtn = nullptr;
    QCheckBox *BoldCheckBox = nullptr, *ItalicCheckBox = nullptr, *UnderlineCheckBox = nullptr;
    QPushButton *IconBtn = nullptr;
    std::array<QRadioButton *, 4> IconPositionRadios{};
    QListWidget *DgmListBox = nullptr;
    QPlainTextEdit *CalculationsEdit = nullptr;
    QCheckBox *RunScriptOnHoverCheckbox = nullptr;
    QPlainTextEdit *CommentsEdit = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    QTabWidget *Pages = nullptr;

    // The after values the buttons of the dialog set.
    std::string AfterFontName;
    std::int16_t AfterFontSize = 0;
    std::int16_t AfterTarget = 0;
    bool AfterLastActive = false;

private:
    void fill();
    void customFontChanged();
    void screenChosen();
    void selectImage();

    TScreenAttrCmd &fCommand;
    TButtonShape &fButton;
    bool fOpened = false;
    bool fBlankDisplayName = false;
};

// Shows the dialog for the command's button; true when OK changed it.
bool ShowButtonProperties(TScreenAttrCmd &command);
