#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QListWidget;
class QPushButton;
struct HelpDocument;

// "Table List": the document's titled tables with Add, Edit, Copy, Delete and Done. It works on the
// document's table table directly; an edit reaches it only through the Table Definition's OK.
class TTableListDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTableListDlg(HelpDocument &doc, QWidget *parent = nullptr);

    void Fill(const QString &current);
    QString selectedTitle() const;
    // Who edits a table (tests answer it): true when the edit ended with OK.
    void setTableEditor(std::function<bool(int)> editor) { m_editor = std::move(editor); }

    void AddBtnClick();
    void EditBtnClick();
    void CopyBtnClick();
    void DeleteBtnClick();
    void ListClick();

    QListWidget *List = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *CopyBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *OKBtn = nullptr;

private:
    void refill(int selectNumber);
    int selectedNumber() const;

    HelpDocument &m_doc;
    std::function<bool(int)> m_editor;
};

// The table list with `current` selected; the title selected when it closed (else `current`).
QString ShowTableList(HelpDocument &doc, const QString &current);
