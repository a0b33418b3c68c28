#pragma once

#include "runtime/draw/DrawingImage.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QScrollArea;
class QTextEdit;

// The "Clipboard" tool window: the text on the system clipboard in a read-only plain-text editor
// (Memo), or the picture of the diagram objects last copied (Image, in ScrollBox). The editor lies
// over the picture; the application hides it to show a picture.
class TClipboardForm : public QWidget {
    Q_OBJECT
public:
    explicit TClipboardForm(QWidget *parent = nullptr);

    QTextEdit *Memo = nullptr;
    QScrollArea *ScrollBox = nullptr;
    QLabel *Image = nullptr;

    // The picture a copy draws into; ShowPicture puts what was drawn on the screen.
    DrawingImage &Picture() { return fPicture; }
    void ShowPicture();
    void ShowMemo();

    // Takes outside text from the system clipboard when it differs from the window's text. Does
    // nothing, without reading the clipboard, when the clipboard has not changed since the last
    // call. True when the text was taken.
    bool RefreshFromClipboard();
    // The program was switched to: the window shows what the system clipboard holds now (its
    // picture, its text, or a white page), whether or not a change was noticed.
    void TakeSystemClipboard();
    // A picture on the system clipboard that differs from the window's is taken into the window
    // (the source of the picture export); true when the window's picture is now the clipboard's.
    bool TakeClipboardPicture();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void showOutsideText(const QString &outside);
    DrawingImage fPicture;
    std::uint64_t fClipboardChanges = 1;
    std::uint64_t fChangesSeen = 0;
};

// The clipboard window's share of the idle tick: nothing unless the window exists, the options are
// loaded and the program is the active application.
void RefreshClipboardWindow();

// Whether the program is the active application; tests replace it.
void SetApplicationActiveQuery(std::function<bool()> query);

// The program has just put a picture of its own on the system clipboard (a window's Copy): the
// clipboard window, when it exists, shows it, and the diagrams' private clipboard is dropped so
// that the next paste takes that picture.
void ShowCopiedPicture();

// Registers the clipboard window's maker and its idle refresh with the framework, and its editor
// with the runtime's Edit commands.
void InstallClipboardWindow();

// What the program does when it becomes the active application again: the clipboard window shows
// the system clipboard, the diagrams' private clipboard is dropped and a progress window is shown
// again.
void ClipboardApplicationActivated();
