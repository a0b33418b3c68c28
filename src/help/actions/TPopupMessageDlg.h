#pragma once

#include <QWidget>

class QPushButton;
class QTextEdit;

// The small yellow window in which a Message action shows its text: no frame, no title bar, the
// memo filling it. A click on it, on its text, or a change of focus hides it again; the window
// stays hidden until the next message shows it.
class TPopupMessageDlg : public QWidget {
    Q_OBJECT
public:
    explicit TPopupMessageDlg(QWidget *parent = nullptr);

    // The lines the memo shows at its present width, each line its wrapping makes counted.
    int MemoLineCount() const;

    // Yellow and without a frame; read-only, so Enter never adds a line to the text.
    QTextEdit *Memo = nullptr;
    // The active control, behind the memo: the keyboard focus stays off the text.
    QPushButton *FocusButton = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
