#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QWidget;
struct HelpDocument;

// "Conditionals": the document's 40 condition names, each with its on/off state, in four columns
// of ten. Row N's edit and check box both carry the tag N (the "conditionTag" property), and the
// command fills and reads them by that tag, never by their place on the form.
class TConditionalDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 40;
    explicit TConditionalDlg(QWidget *parent = nullptr);

    // The control of tag `tag` (1..40) among the dialog's children; nullptr for another tag.
    QLineEdit *nameEditOf(int tag) const;
    QCheckBox *stateCheckBoxOf(int tag) const;
};

// The tag of a control of the dialog; 0 for a control without one.
int ConditionalTagOf(const QWidget *control);

// Fills every tagged edit with the name of its slot and every tagged check box with its state.
void FillConditionalDlg(TConditionalDlg &dlg, const HelpDocument &doc);
// After OK: every name and state is cleared and ConditionalCount is 0; then each non-empty edit
// stores its name under its tag and raises ConditionalCount to that tag, and each check box stores
// its state. Empty slots may lie below ConditionalCount.
void ReadConditionalDlg(const TConditionalDlg &dlg, HelpDocument &doc);
// The General page's "Conditionals": shows the dialog on the document; true when it ended with OK
// (the document then holds the dialog's names and states). Cancel changes nothing.
bool ConditionalsBtnClick(HelpDocument &doc, QWidget *parent);
