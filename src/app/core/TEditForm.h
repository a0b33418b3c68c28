#pragma once

#include "app/core/TDocumentWindow.h"

#include <cstdint>
#include <span>

class QMenu;
class QPlainTextEdit;
class TCodeDoc;

// One item of a text window's pop-up menu: its name, caption, command number and shortcut.
struct EditPopupItem {
    const char *objectName;
    const char *caption;
    CommandNumber number; // 0: a separator line
    const char *shortcut;
};

// The window of plain text documents (and, until their own windows are registered, of code,
// browse, specification and test documents): a plain text area filling the window with a small
// pop-up menu of editing commands. The first text window made holds the SharedTextDocument.
class TEditForm : public TDocumentWindow {
    Q_OBJECT
public:
    // Makes the document of `kind` through the factory (14 text; 71, 72, 76, 78 the others).
    explicit TEditForm(std::int16_t kind = 14, QWidget *parent = nullptr);
    // The same with the pop-up menu of a window kind of its own (the code, specification and test
    // windows). The text takes the code font for code and browse documents, else the report font;
    // the view is the one the document makes, or a plain view when it makes none.
    TEditForm(std::int16_t kind, std::span<const EditPopupItem> popupItems, QWidget *parent = nullptr);
    ~TEditForm() override;

    TCodeDoc *CodeDocument() const;

    void FormActivate() override;
    void FormDeactivate() override;

    QPlainTextEdit *Memo = nullptr;
    QMenu *PopupMenu1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

protected:
    void MemoChange();
    void MemoKeyUp(int key);
    void MemoSelectionChange();
    void PopupMenu1Popup(const QPoint &at);
};
