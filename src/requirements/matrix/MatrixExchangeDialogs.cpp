/*
 * Builds the dialogs for listing, importing and reporting the matrix, and finds the report scripts
 * in a folder. The list and import dialogs carry their choices as button ids: SetChoices checks
 * the buttons that match a MatrixConfig, and GetChoices writes the checked ids back into one.
 * Neither stores anything itself, so the caller sets the choices before showing the dialog and
 * reads them after it is accepted. MatrixReportScripts supplies short names of the kind that
 * TMatrixReportDlg lists, and Chosen returns the selected one.
 */
#include "requirements/matrix/MatrixExchangeDialogs.h"

#include "platform/CodePage.h"
#include "app/documents/DocumentPaths.h"
#include "platform/LocalPath.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The id must not be negative, since QButtonGroup reports -1 when no button is checked and
// checked() relies on that.
struct Choice {
    const char *text;
    int id;
    const char *objectName;
};

// A group box of radio buttons, one per choice, in a button group with the choices' numbers.
QButtonGroup *radioGroup(QWidget *owner, QLayout *into, const char *title, std::initializer_list<Choice> choices)
{
    // The owner becomes the Qt parent of both the box and the group, so the returned pointer lives
    // as long as the dialog and must not be deleted by the caller.
    auto *box = new QGroupBox(QString::fromLatin1(title), owner);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(owner);
    for (const Choice &choice : choices) {
        auto *button = new QRadioButton(QString::fromLatin1(choice.text), box);
        button->setObjectName(QString::fromLatin1(choice.objectName));
        layout->addWidget(button);
        group->addButton(button, choice.id);
    }
    into->addWidget(box);
    return group;
}

// A number without a button, such as 9 for a format, selects the fallback, so the group does not
// open with nothing checked. If the fallback has no button either, the group stays as it is.
void check(QButtonGroup *group, int id, int fallback)
{
    QAbstractButton *button = group->button(id);
    if (!button)
        button = group->button(fallback);
    if (button)
        button->setChecked(true);
}

std::int16_t checked(const QButtonGroup *group, std::int16_t fallback)
{
    const int id = group->checkedId();
    return id < 0 ? fallback : static_cast<std::int16_t>(id);
}

QDialogButtonBox *okCancel(QDialog *dialog, QLayout *into)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    // The buttons only end the dialog with accepted or rejected; the choices stay in the widgets
    // until GetChoices or Chosen reads them.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    into->addWidget(buttons);
    return buttons;
}

} // namespace

TListMatrixDlg::TListMatrixDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("List Matrix Entries"));
    setObjectName(QStringLiteral("ListMatrixDlg"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    // GetChoices reads id 1 as true and anything else as false, so 1 must stay with the limited
    // choice in both this group and the next.
    EntriesGroup = radioGroup(this, row, "Entries",
                              {{"All", 0, "AllEntriesRadio"}, {"Current Query", 1, "QueryRadio"}});
    FieldsGroup = radioGroup(this, row, "Fields", {{"All", 0, "AllFieldsRadio"}, {"Current View", 1, "ViewRadio"}});
    // The ids equal the TableFormat values and go into ListFormat unchanged. Renumbering a button
    // would change what a kept setting selects.
    FormatGroup =
        radioGroup(this, row, "Format",
                   {{"Comma Delimited", 1, "CommaRadio"}, {"Tab Delimited", 2, "TabRadio"}, {"DIF", 3, "DIFRadio"}});
    layout->addLayout(row);
    okCancel(this, layout);
}

void TListMatrixDlg::SetChoices(const rqtmatrix::MatrixConfig &config)
{
    check(EntriesGroup, config.ListByQuery ? 1 : 0, 0);
    check(FieldsGroup, config.ListByView ? 1 : 0, 0);
    check(FormatGroup, config.ListFormat, 1);
}

void TListMatrixDlg::GetChoices(rqtmatrix::MatrixConfig &config) const
{
    config.ListByQuery = EntriesGroup->checkedId() == 1;
    config.ListByView = FieldsGroup->checkedId() == 1;
    config.ListFormat = checked(FormatGroup, 1);
}

TImportMatrixDlg::TImportMatrixDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import Matrix Entries"));
    setObjectName(QStringLiteral("ImportMatrixDlg"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    FormatGroup =
        radioGroup(this, row, "Format",
                   {{"Comma Delimited", 1, "CommaRadio"}, {"Tab Delimited", 2, "TabRadio"}, {"DIF", 3, "DIFRadio"}});
    // The ids in this and the next two groups equal the ImportAction values. Ignore can be 6 in
    // all three, because an id needs to be unique only within its own QButtonGroup.
    NewGroup = radioGroup(this, row, "New Entries", {{"Add", 1, "AddNewRadio"}, {"Ignore", 6, "IgnoreNewRadio"}});
    // The doubled ampersand shows as one "&".
    ModifiedGroup = radioGroup(this, row, "Modified Entries",
                               {{"Replace Fields && Sections", 2, "ReplaceRadio"},
                                {"Update Fields", 4, "UpdateFieldsRadio"},
                                {"Update Fields && Sections", 5, "UpdateSectionsRadio"},
                                {"Ignore", 6, "IgnoreModifiedRadio"}});
    OtherGroup = radioGroup(this, row, "Other Entries",
                            {{"Delete", 3, "DeleteOtherRadio"}, {"Ignore", 6, "IgnoreOtherRadio"}});
    layout->addLayout(row);
    ChangeReportCheck = new QCheckBox(QStringLiteral("Generate Change Report"), this);
    ChangeReportCheck->setObjectName(QStringLiteral("ChangeReportCheck"));
    layout->addWidget(ChangeReportCheck);
    okCancel(this, layout);
}

void TImportMatrixDlg::SetChoices(const rqtmatrix::MatrixConfig &config)
{
    // The format shares ListFormat with TListMatrixDlg, so with one MatrixConfig the format chosen
    // in either dialog is preselected in the other.
    check(FormatGroup, config.ListFormat, 1);
    check(NewGroup, config.NewEntryAction, 1);
    check(ModifiedGroup, config.ModifiedEntryAction, 5);
    // An unknown number falls back to Ignore, so Delete is preselected only by a stored 3.
    check(OtherGroup, config.OtherEntryAction, 6);
    ChangeReportCheck->setChecked(config.ImportChangeReport);
}

void TImportMatrixDlg::GetChoices(rqtmatrix::MatrixConfig &config) const
{
    config.ListFormat = checked(FormatGroup, 1);
    config.NewEntryAction = checked(NewGroup, 1);
    config.ModifiedEntryAction = checked(ModifiedGroup, 5);
    config.OtherEntryAction = checked(OtherGroup, 6);
    config.ImportChangeReport = ChangeReportCheck->isChecked();
}

TMatrixReportDlg::TMatrixReportDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Matrix Report"));
    setObjectName(QStringLiteral("MatrixReportDlg"));
    auto *layout = new QVBoxLayout(this);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    layout->addWidget(ListBox);
    okCancel(this, layout);
    // A double click ends the dialog just as OK does, and Chosen then returns the current row.
    connect(ListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TMatrixReportDlg::SetScripts(const std::vector<std::string> &shortNames, const std::string &defaultName)
{
    ListBox->clear();
    // The first row is selected when no name equals defaultName, and case counts in that
    // comparison. An empty list gets no selection.
    int chosen = 0;
    for (std::size_t i = 0; i < shortNames.size(); ++i) {
        ListBox->addItem(platform::fromCp1252(shortNames[i]));
        if (shortNames[i] == defaultName)
            chosen = static_cast<int>(i);
    }
    if (ListBox->count() > 0)
        ListBox->setCurrentRow(chosen);
}

std::string TMatrixReportDlg::Chosen() const
{
    // Without a current item, as in an empty list, the answer is an empty string, which callers
    // must take as no choice.
    const QListWidgetItem *item = ListBox->currentItem();
    return item ? platform::toCp1252(item->text()) : std::string();
}

std::vector<std::string> MatrixReportScripts(const platform::FilePath &folder)
{
    static const std::string prefix = "RqtMatrix-";
    std::vector<std::string> names;
    const QDir dir(DocumentLocalPath(folder));
    for (const QString &file : dir.entryList(QDir::Files)) {
        // A file name for which recorded() gives no value is left out of the list.
        const std::optional<std::string> recorded = platform::FilePath::fromQString(file).recorded();
        if (!recorded)
            continue;
        const std::string &name = *recorded;
        // The prefix has 10 characters and the extension 3, so a name needs at least 14:
        // "RqtMatrix-.hs" has 13 and is passed over. The length test also lets the two substr
        // calls below count back from the end.
        if (name.size() <= 2 || name.compare(0, prefix.size(), prefix) != 0 || name.size() <= prefix.size() + 3)
            continue;
        const std::string extension = name.substr(name.size() - 3);
        if (extension != ".HS" && extension != ".hs" && extension != ".Hs" && extension != ".hS")
            continue;
        // "RqtMatrix-Status.hs" has 19 characters, so 6 are taken from position 10, giving
        // "Status".
        names.push_back(name.substr(prefix.size(), name.size() - prefix.size() - 3));
    }
    // Comparing as QString ignores the case of accented letters too, which a comparison of the raw
    // bytes would not. Names that differ only in case come in no fixed order.
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return QString::compare(platform::fromCp1252(a), platform::fromCp1252(b), Qt::CaseInsensitive) < 0;
    });
    return names;
}
