#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
struct HelpDocument;
class HelpTopicServices;

// "Action Topic": the topic a Topic action jumps to, in the open help document or, with "External
// Help File" checked, in another one ("[" file "]" title).
class TActionTopicDlg : public QDialog {
    Q_OBJECT
public:
    // `documentFolder` is the open document's folder; `services` replaces parameter words.
    TActionTopicDlg(const HelpDocument &doc, HelpTopicServices *services, QWidget *parent = nullptr);

    void SetUp(const QString &text);
    // The chosen topic text; empty when no title is selected.
    QString result() const { return m_result; }

    void ExternalBtnClick();
    void OKBtnClick();

    QCheckBox *ExternalBtn = nullptr;
    QLineEdit *ExternalFileEdit = nullptr;
    QComboBox *TopicTitleComboBox = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void listOwnTitles();
    void listExternal(const QString &path);
    void select(const QString &title);
    QString documentFolder() const;

    const HelpDocument &m_doc;
    HelpTopicServices *m_services;
    QString m_result;
};

// Shows the dialog for the open document on `text`; the result, empty when cancelled or none.
QString PickActionTopic(const QString &text);
