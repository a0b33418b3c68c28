/*
 * Edits ten document names in a one-column grid and makes Enter answer OK. Enter arrives by two
 * routes: the delegate catches it while a cell editor is open, and the dialog's own event filter
 * catches it when the grid itself has the focus. AskDocumentNames converts the names from code
 * page 1252 into the grid, runs the dialog and reads them back on OK.
 */
#include "app/dialogs/TDocumentDlg.h"
#include "platform/CharacterReferences.h"

#include "platform/CodePage.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Accepts both the main Return key and the keypad's Enter. The type test must come first, as only
// a key event may be cast to QKeyEvent.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// An editor's Enter is taken by the delegate before the grid sees it: keep the text, close the
// editor, then answer OK.
class EnterIsOkDelegate : public QStyledItemDelegate {
public:
    EnterIsOkDelegate(QDialog *dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && isEnter(event)) {
            // The order matters: commitData moves the editor's text into the grid, and only then
            // may the editor close and the dialog accept. Otherwise GetNames would miss the row
            // being typed.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            dialog_->accept();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QDialog *dialog_;
};

} // namespace

TDocumentDlg::TDocumentDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DocumentDlg"));
    setWindowTitle(QStringLiteral("Add More Document Names"));
    auto *layout = new QVBoxLayout(this);
    DocumentGrid = new QTableWidget(10, 1);
    DocumentGrid->setObjectName(QStringLiteral("DocumentGrid"));
    DocumentGrid->horizontalHeader()->hide();
    DocumentGrid->horizontalHeader()->setStretchLastSection(true);
    // The table does not take ownership of its delegate; the dialog deletes it, as its parent.
    DocumentGrid->setItemDelegate(new EnterIsOkDelegate(this));
    DocumentGrid->installEventFilter(this);
    // A new table has no items, and SetNames calls setText on each without a test, so they are
    // created here. The row count must match the size of Names.
    for (int row = 0; row < 10; ++row)
        DocumentGrid->setItem(row, 0, new QTableWidgetItem);
    layout->addWidget(DocumentGrid);
    AddOkCancelButtons(this, layout);
    resize(300, 360);
}

bool TDocumentDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DocumentGrid && isEnter(event)) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDocumentDlg::SetNames(const Names &names)
{
    for (int row = 0; row < 10; ++row)
        DocumentGrid->item(row, 0)->setText(platform::fromCp1252(names[row]));
}

TDocumentDlg::Names TDocumentDlg::GetNames() const
{
    Names names;
    for (int row = 0; row < 10; ++row) {
        const QTableWidgetItem *item = DocumentGrid->item(row, 0);
        // Conversion comes first, so the limit of 255 applies to the code page 1252 text rather
        // than to Qt's UTF-16 text. A row without an item gives an empty name.
        names[row] = item ? platform::cutCp1252(platform::toCp1252(item->text()), 255) : std::string();
    }
    return names;
}

bool AskDocumentNames(TDocumentDlg::Names &names)
{
    TDocumentDlg *dlg = nullptr;
    const std::unique_ptr<TDocumentDlg> owner(CreateDialogForm(dlg));
    dlg->SetNames(names);
    // Returning here leaves the caller's names as they were, whatever was typed.
    if (dlg->exec() != QDialog::Accepted)
        return false;
    names = dlg->GetNames();
    return true;
}
