#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;
struct HelpDocument;

// "Move Topics": the From and To topics, whether the subtree under From moves along, and a change
// of nesting from -3 to +3. The order choice is the document's NaturalTopicOrder: the dialog starts
// from it and stores every change of it.
class TMoveTopicDlg : public QDialog {
    Q_OBJECT
public:
    TMoveTopicDlg(HelpDocument &doc, QWidget *parent = nullptr);

    void FillTopicLists();
    void SortTopicLists();
    void ChangeTopicOrder();
    // The checked nesting button, -3 to 3.
    int nestingChange() const;

    QComboBox *FromComboBox = nullptr;
    QComboBox *ToComboBox = nullptr;
    QRadioButton *NaturalRadioButton = nullptr;
    QRadioButton *AlphabeticalRadioButton = nullptr;
    QCheckBox *MoveSubtreeCheckBox = nullptr;
    std::array<QRadioButton *, 7> NestingButtons{}; // -3 … +3

private:
    HelpDocument &m_doc;
};
