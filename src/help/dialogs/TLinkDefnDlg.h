#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
struct HelpDocument;

// "Link Definition": matching words and the topic they lead to, locally or globally, in the open
// document or in another help document.
class TLinkDefnDlg : public QDialog {
    Q_OBJECT
public:
    TLinkDefnDlg(HelpDocument &doc, QWidget *parent = nullptr);

    // The open document's titles in topic order; sorted alphabetically.
    void FillTopicList();
    void SortTopicList();
    void ChangeTopicOrder();
    void ExternalBtnClick();
    // The titles of the help document at `path`, in file order; empty when it cannot be read.
    static QStringList ExternalTitles(const QString &path);

    QLineEdit *MatchingWordEdit = nullptr;
    QComboBox *TopicTitleComboBox = nullptr;
    QRadioButton *LocalBtn = nullptr;
    QRadioButton *GlobalBtn = nullptr;
    QRadioButton *NaturalRadioButton = nullptr;
    QRadioButton *AlphabeticalRadioButton = nullptr;
    QCheckBox *ExternalBtn = nullptr;
    QLineEdit *ExternalFileEdit = nullptr;

private:
    void selectFirst();
    HelpDocument &m_doc;
};
