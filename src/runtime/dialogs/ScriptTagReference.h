#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <span>

class QListWidget;
class QWidget;

// The report-script tag reference and the Insert Tag dialog of the script editors.

struct TagSection {
    const char *heading;
    std::span<const char *const> lines; // "Form - Description"
};
std::span<const TagSection> ScriptTagSections();

// Each appends its section (a blank line and the heading before every section but the first).
void AddConditionalTagLines(QStringList &list);
void AddListTagLines(QStringList &list);
void AddStringTagLines(QStringList &list);
void AddScreenTagLines(QStringList &list);
// The whole reference in list order.
QStringList ScriptTagReferenceLines();

// What choosing `line` inserts, and how far the caret then moves back (line breaks count one).
struct TagInsertion {
    QString text; // empty: nothing to insert (a heading or a blank line)
    int caretBack = 0;
};
TagInsertion TagInsertionFor(const QString &line);

// Replaces the editor's selection (or inserts at the caret) with `text`; CR LF counts as one break.
void InsertTextAtCaret(const QString &text, QWidget *editor);

class TInsertTagDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInsertTagDlg(QWidget *parent = nullptr);
    QListWidget *TagListBox = nullptr;
};

// Shows the Insert Tag dialog and inserts the chosen tag into `editor` (a rich edit or memo).
void ShowInsertTagDialog(QWidget *editor);
