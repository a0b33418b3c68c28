#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QPushButton;
struct HelpDocument;

// "Table Reference": the table a table tag shows, chosen by its title.
class TTableRefDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTableRefDlg(HelpDocument &doc, QWidget *parent = nullptr);

    // Lists the titled tables and selects the one the tag's number names ("0" or empty: none).
    void Fill(const QString &tag);
    // The tag's new content: the chosen table's number (the highest with that title), "0" for none.
    QString TagText() const;
    // Who runs the table list (tests answer it): given the selected title, gives one back.
    void setTableList(std::function<QString(const QString &)> list) { m_list = std::move(list); }

    void TableListBtnClick();

    QComboBox *TableComboBox = nullptr;
    QPushButton *TableListBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void refill(const QString &select);

    HelpDocument &m_doc;
    std::function<QString(const QString &)> m_list;
};

// The table-tag command's dialog on `tag`; true on OK with `tag` rebuilt.
bool EditTableReference(HelpDocument &doc, QString &tag);
