/*
 * Builds the flat list of report-script tags, lets the user pick a row, and writes the matching
 * text into a script editor. ShowInsertTagDialog drives the path: the table's sections become list
 * rows, the picked row goes through TagInsertionFor, InsertTextAtCaret writes the result, and the
 * caret then moves back. These steps must agree on line breaks: the tag text carries CR LF, the
 * editor gets a single LF, and the caret distance counts each break as one position.
 */
#include "runtime/dialogs/ScriptTagReference.h"

#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"
#include "runtime/dialogs/DialogOptions.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Sections that the editors of other subsystems also append on their own.
constexpr std::size_t kConditionalSection = 0;
constexpr std::size_t kListSection = 1;
constexpr std::size_t kStringSection = 2;
constexpr std::size_t kScreenSection = 12;

// The index must lie inside the table, as nothing checks it here. The separator row depends on the
// index, not on the list, so a later section starts with a blank row even in an empty list.
void addSection(QStringList &list, std::size_t index)
{
    const TagSection &section = ScriptTagSections()[index];
    if (index > 0)
        list << QStringLiteral(" ");
    list << QString::fromLatin1(section.heading);
    for (const char *line : section.lines)
        list << QString::fromLatin1(line);
}

} // namespace

void AddConditionalTagLines(QStringList &list)
{
    addSection(list, kConditionalSection);
}
void AddListTagLines(QStringList &list)
{
    addSection(list, kListSection);
}
void AddStringTagLines(QStringList &list)
{
    addSection(list, kStringSection);
}
void AddScreenTagLines(QStringList &list)
{
    addSection(list, kScreenSection);
}

QStringList ScriptTagReferenceLines()
{
    QStringList list;
    AddConditionalTagLines(list);
    AddListTagLines(list);
    AddStringTagLines(list);
    // Sections 0 to 2 are already in the list, so the loop starts at 3 to keep table order without
    // repeats.
    for (std::size_t i = kStringSection + 1; i < ScriptTagSections().size(); ++i) {
        if (i == kScreenSection)
            AddScreenTagLines(list);
        else
            addSection(list, i);
    }
    return list;
}

TagInsertion TagInsertionFor(const QString &line)
{
    TagInsertion result;
    if (line.isEmpty() || line.startsWith(QLatin1Char('-')) || line.startsWith(QLatin1Char(' ')))
        return result;
    // A row "X...EndEach - text" is cut at its first space to "X...EndEach", then becomes "%%X",
    // two line breaks and "%%EndEach".
    QString text = line.section(QLatin1Char(' '), 0, 0);
    text.replace(QStringLiteral("..."), QStringLiteral("\r\n\r\n%%"));
    if (!text.startsWith(QStringLiteral("<!")))
        text.prepend(QStringLiteral("%%"));
    // The caret goes back over the closing tag and both breaks, to the end of the opening line: 9
    // + 2 = 11 here, 21 + 2 = 23 below. The length test keeps the caret behind a closing tag that
    // is inserted alone.
    if (text.size() > 9 && text.endsWith(QStringLiteral("%%EndEach")))
        result.caretBack = 11;
    else if (text.size() > 21 && text.endsWith(QStringLiteral("%%CustomDataEnd\"Name\"")))
        result.caretBack = 23;
    result.text = text;
    return result;
}

void InsertTextAtCaret(const QString &text, QWidget *editor)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Inserting through the copy that textCursor() returns still edits the widget's document, and
    // the widget's own caret ends up behind the new text.
    if (auto *rich = qobject_cast<QTextEdit *>(editor))
        rich->textCursor().insertText(plain);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        memo->textCursor().insertText(plain);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->insert(plain);
}

TInsertTagDlg::TInsertTagDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsertTagDlg"));
    setWindowTitle(QStringLiteral("Insert Tag"));
    auto *layout = new QVBoxLayout(this);
    TagListBox = new QListWidget;
    TagListBox->setObjectName(QStringLiteral("TagListBox"));
    layout->addWidget(TagListBox);
    connect(TagListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    AddOkCancelButtons(this, layout);
    setMinimumSize(543, 200);
    resize(600, 420);
}

void ShowInsertTagDialog(QWidget *editor)
{
    DialogOptions &options = RuntimeDialogOptions();
    TInsertTagDlg *dlg = nullptr;
    CreateDialogForm(dlg);
    // A stored height of zero or less counts as no stored place, so the constructor's size stays.
    if (options.present && options.ScriptInsertHeight > 0) {
        dlg->resize(options.ScriptInsertWidth, options.ScriptInsertHeight);
        dlg->move(options.ScriptInsertLeft, options.ScriptInsertTop);
    }
    dlg->TagListBox->addItems(ScriptTagReferenceLines());
    if (dlg->exec() == QDialog::Accepted) {
        const auto selected = dlg->TagListBox->selectedItems();
        if (!selected.isEmpty()) {
            const TagInsertion insertion = TagInsertionFor(selected.first()->text());
            if (!insertion.text.isEmpty()) {
                InsertTextAtCaret(insertion.text, editor);
                // Generic because the two editor classes share no base that offers textCursor().
                // Moving the copy has no effect on the widget until setTextCursor() hands it back.
                auto moveBack = [&](auto *area) {
                    QTextCursor c = area->textCursor();
                    c.setPosition(c.position() - insertion.caretBack);
                    area->setTextCursor(c);
                };
                if (insertion.caretBack > 0) {
                    if (auto *rich = qobject_cast<QTextEdit *>(editor))
                        moveBack(rich);
                    else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
                        moveBack(memo);
                }
            }
        }
        // Reached after OK even when no row was selected; Cancel keeps the previously stored
        // place.
        if (options.present) {
            // The place as move() takes it back (the frame's corner), the size as resize() does;
            // mixing the two would move the dialog by its title bar at every opening.
            const QPoint corner = dlg->pos();
            options.ScriptInsertHeight = static_cast<std::int16_t>(dlg->height());
            options.ScriptInsertWidth = static_cast<std::int16_t>(dlg->width());
            options.ScriptInsertTop = static_cast<std::int16_t>(corner.y());
            options.ScriptInsertLeft = static_cast<std::int16_t>(corner.x());
            StoreDialogOptions(options);
        }
    }
    delete dlg;
}
