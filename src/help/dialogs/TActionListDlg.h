#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QListWidget;
class QPushButton;
struct ActionRec;
struct HelpDocument;

// "Action List": the document's titled actions with Add, Edit, Delete and Done. It works on the
// document's action table directly: what it adds, edits or deletes stays, whatever ends it.
class TActionListDlg : public QDialog {
    Q_OBJECT
public:
    explicit TActionListDlg(HelpDocument &doc, QWidget *parent = nullptr);

    // Fills the list and selects `current` (none when no entry has that title).
    void Fill(const QString &current);
    // The title selected now; empty when none.
    QString selectedTitle() const;
    // Who edits an action (tests answer it); true on OK with the action changed. Defaults to the
    // Action Definition dialog.
    void setActionEditor(std::function<bool(ActionRec &)> editor) { m_editor = std::move(editor); }

    void AddBtnClick();
    void EditBtnClick();
    void DeleteBtnClick();
    void OKBtnClick();
    void ListClick();

    QListWidget *List = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *OKBtn = nullptr;

protected:
    void reject() override;

private:
    void refill(const QString &select);
    int selectedNumber() const;

    HelpDocument &m_doc;
    std::function<bool(ActionRec &)> m_editor;
};

// The action list on the document with `current` selected; the title selected when it closed (the
// current title when none was).
QString ShowActionList(HelpDocument &doc, const QString &current);
