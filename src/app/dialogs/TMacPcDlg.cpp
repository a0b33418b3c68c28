/*
 * Edits the five font substitution rows and the text adjustment switch of the options record. The
 * constructor builds the controls and ends in FormCreate, which reads the option file and fills
 * them. OK reaches OKBtnClick through the accepted signal, which copies the controls back into the
 * record and writes the file. DoFontSubstitutionsCommand runs the dialog and reads the options
 * again when it ends in any other way. Font names pass through Windows-1252 in both directions.
 */
#include "app/dialogs/TMacPcDlg.h"

#include "app/options/AppOptions.h"
#include "app/services/AppHooks.h"
#include "platform/CodePage.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/DialogForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

namespace {

QLineEdit *rowEdit(const char *stem, int row, int maxLength)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(stem) + QString::number(row));
    edit->setMaxLength(maxLength);
    return edit;
}

std::string bytesOf(const QLineEdit *edit)
{
    return platform::toCp1252(edit->text());
}

} // namespace

TMacPcDlg::TMacPcDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MacPcDlg"));
    setWindowTitle(QStringLiteral("Font Substitutions"));
    auto *layout = new QVBoxLayout(this);
    for (const char *line : {"Documents created on other computers may use text fonts that are not",
                             "available on your computer.  For more portable images, substitute fonts",
                             "when displaying diagrams.  Substitutions occur on document open."})
        layout->addWidget(new QLabel(QString::fromLatin1(line)));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Displayed On Your Computer")), 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Saved On Disk")), 0, 2, 1, 2);
    // Each head spans a name and a size column: say which is which.
    for (int column = 0; column < 4; ++column) {
        auto *head = new QLabel(column % 2 == 0 ? QStringLiteral("Font") : QStringLiteral("Size"));
        head->setObjectName(QStringLiteral("%1Head%2").arg(column % 2 == 0 ? "Font" : "Size").arg(column / 2 + 1));
        grid->addWidget(head, 1, column);
    }
    // Three numberings meet here: the arrays use i, the object names i + 1 and the grid i + 2,
    // because the two heading lines take grid rows 0 and 1. Index 0 is therefore EditDisplayed1 in
    // grid row 2.
    for (int i = 0; i < 5; ++i) {
        const int row = i + 2;
        EditDisplayed[i] = rowEdit("EditDisplayed", i + 1, 32);
        DisplaySize[i] = rowEdit("DisplaySize", i + 1, 2);
        EditSaved[i] = rowEdit("EditSaved", i + 1, 32);
        SavedSize[i] = rowEdit("SavedSize", i + 1, 2);
        grid->addWidget(EditDisplayed[i], row, 0);
        grid->addWidget(DisplaySize[i], row, 1);
        grid->addWidget(EditSaved[i], row, 2);
        grid->addWidget(SavedSize[i], row, 3);
    }
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 3);
    layout->addLayout(grid);
    AdjustTextCheckBox = MakeNamedControl<QCheckBox>("AdjustTextCheckBox",
                                                     QStringLiteral("Adjust diagram text when opening documents"));
    layout->addWidget(AdjustTextCheckBox);
    AddOkCancelButtons(this, layout);
    connect(this, &QDialog::accepted, this, &TMacPcDlg::OKBtnClick);
    FormCreate();
}

void TMacPcDlg::FormCreate()
{
    // The file is read before the fill, so the rows show what it holds and not changes left in
    // memory.
    Hooks.ReadOptions();
    const AppOptionsRecType &o = CreateAppOptions();
    for (int i = 0; i < 5; ++i) {
        const FontSubstituteRec &s = o.FontSubstitute[i];
        EditDisplayed[i]->setText(platform::fromCp1252(s.DisplayedName));
        DisplaySize[i]->setText(QString::number(s.DisplayedSize));
        EditSaved[i]->setText(platform::fromCp1252(s.SavedName));
        SavedSize[i]->setText(QString::number(s.SavedSize));
    }
    AdjustTextCheckBox->setChecked(o.SmartTextAdjustments);
}

void TMacPcDlg::OKBtnClick()
{
    AppOptionsRecType &o = CreateAppOptions();
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        FontSubstituteRec &s = o.FontSubstitute[i];
        s.DisplayedName = bytesOf(EditDisplayed[i]);
        // The result is not looked at: where the parse writes nothing, the record keeps the size
        // it had.
        ParseSmallInt(bytesOf(DisplaySize[i]), s.DisplayedSize);
        s.SavedName = bytesOf(EditSaved[i]);
        ParseSmallInt(bytesOf(SavedSize[i]), s.SavedSize);
        // One font name in either column turns substitution on; a row that has only sizes leaves
        // it off.
        any = any || !s.DisplayedName.empty() || !s.SavedName.empty();
    }
    o.HasFontSubstitute = any;
    o.SmartTextAdjustments = AdjustTextCheckBox->isChecked();
    Hooks.WriteOptions();
}

void DoFontSubstitutionsCommand()
{
    // CreateDialogForm sets dlg and returns the dialog as well; owner deletes it when the command
    // ends.
    TMacPcDlg *dlg = nullptr;
    const std::unique_ptr<TMacPcDlg> owner(CreateDialogForm(dlg));
    if (dlg->exec() != QDialog::Accepted)
        Hooks.ReadOptions();
}
