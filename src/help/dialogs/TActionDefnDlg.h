#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
struct HelpDocument;

// "Action Reference": the text of an action tag and the action it runs.
class TActionDefnDlg : public QDialog {
    Q_OBJECT
public:
    explicit TActionDefnDlg(HelpDocument &doc, QWidget *parent = nullptr);

    // Splits the tag text and fills the text and the action list.
    void Fill(const QString &tag);
    // The tag text built from the text and the chosen action (0 for none).
    QString TagText() const;
    // Who runs the action list (tests answer it): given the selected title, gives one back.
    void setActionList(std::function<QString(const QString &)> list) { m_list = std::move(list); }

    void ActionListBtnClick();

    QLineEdit *TextEdit = nullptr;
    QComboBox *ActionComboBox = nullptr;
    QPushButton *ActionListBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void refill(const QString &select);

    HelpDocument &m_doc;
    std::function<QString(const QString &)> m_list;
};

// The action-tag command's dialog on `tag`; true on OK with `tag` rebuilt.
bool EditActionReference(HelpDocument &doc, QString &tag);
