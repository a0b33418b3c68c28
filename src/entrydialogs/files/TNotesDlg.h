#pragma once

#include <QDialog>

class QMenu;
class QPlainTextEdit;
class QPushButton;
struct NotesDialogRequest;

// "Notes": the Notes section of one dictionary entry, in a window whose place and size the
// options keep.
class TNotesDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNotesDlg(QWidget *parent = nullptr);

    // Shows the request's caption and text, at its place when its height is set (the host has
    // fitted it to the desktop); on OK the request takes the edited text (CR line ends). The
    // window's place and size go back into the request whatever the answer. True on OK.
    bool Run(NotesDialogRequest &request);

    QPlainTextEdit *Memo = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PopupMenu1Popup(const QPoint &at);
    void CmdClick(int command);
    void ResizeForm();
    QWidget *fPanel = nullptr;
};
