#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
struct HelpDocument;

// "Find Topics": lists the topics whose body holds a text; a click shows the topic on the reading
// page in front. Stays on top, not modal.
class TFindTopicsDlg : public QDialog {
    Q_OBJECT
public:
    // `show` shows a listed title on the reading page in front.
    TFindTopicsDlg(HelpDocument &doc, std::function<void(const QString &)> show, QWidget *parent = nullptr);

    void SearchBtnClick();
    void ChangeTopicOrder();
    void ListBoxClick();

    QLineEdit *FindEdit = nullptr;
    QRadioButton *NaturalRadioButton = nullptr;
    QRadioButton *AlphabeticalRadioButton = nullptr;
    QCheckBox *WholeWordsCheckBox = nullptr;
    QPushButton *SearchBtn = nullptr;
    QListWidget *ListBox = nullptr;

private:
    HelpDocument &m_doc;
    std::function<void(const QString &)> m_show;
};
