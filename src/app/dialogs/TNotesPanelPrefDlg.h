#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QPushButton;
class QRadioButton;
struct AppOptionsRecType;

// "Notes Panel Preferences": the font and behaviour of the notes panel. The font being edited is
// kept in fNotesTextSize and fNotesTextFont; switching between fixed and variable width fonts
// picks that kind's standard font and keeps the size.
class TNotesPanelPrefDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNotesPanelPrefDlg(QWidget *parent = nullptr);

    void FontBtnClick();
    void WidthFontsBtnClick();

    // The Preferences dialog's side: fill from the five notes options, store them back.
    void LoadFrom(const AppOptionsRecType &options);
    void StoreTo(AppOptionsRecType &options) const;

    QRadioButton *FixedWidthFontsBtn = nullptr;
    QRadioButton *VariableWidthFontsBtn = nullptr;
    QPushButton *FontBtn = nullptr;
    QCheckBox *LineWrappingCheckBox = nullptr;
    QCheckBox *AllowTabsCheckBox = nullptr;

    std::int16_t fNotesTextSize = 10;
    std::string fNotesTextFont;
};

// Shows the dialog on `options`; on OK the five notes options take its answers. True for OK.
bool AskNotesPanelPreferences(AppOptionsRecType &options);
