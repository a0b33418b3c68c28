#pragma once

#include <QDialog>

class QListWidget;
class QRadioButton;
struct HelpDocument;

// "List Topics": writes the topic list text of all or the checked topics, with their tags kept or
// removed, to a text file or to the clipboard.
class TListTopicsDlg : public QDialog {
    Q_OBJECT
public:
    TListTopicsDlg(HelpDocument &doc, QWidget *parent = nullptr);

    void FillTopicList();
    void SortTopicList();
    void ChangeTopicOrder();
    // Writes the list; the dialog ends with OK unless the author cancelled the save dialog.
    void OKBtnClick();

    QRadioButton *AllTopicsBtn = nullptr;
    QRadioButton *SelectedTopicsBtn = nullptr;
    QRadioButton *IncludeAllTagsBtn = nullptr;
    QRadioButton *RemoveAllTagsBtn = nullptr;
    QRadioButton *RemoveLinkTagsBtn = nullptr;
    QRadioButton *NaturalBtn = nullptr;
    QRadioButton *AlphabeticalBtn = nullptr;
    QListWidget *ListBox = nullptr;
    QRadioButton *ASCIIFileBtn = nullptr;
    QRadioButton *UnicodeClipboardBtn = nullptr;

private:
    HelpDocument &m_doc;
};
