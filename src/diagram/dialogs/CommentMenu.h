#pragma once

class QPlainTextEdit;

// The "Diagram Parameters" comment memo's pop-up menu (PopupMenu1): "Cu&t", "&Copy", "&Paste" and
// "Select &All", enabled before it opens as the memo's selection and the clipboard allow.
void InstallCommentMenu(QPlainTextEdit *memo);
