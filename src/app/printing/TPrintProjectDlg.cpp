/*
 * Lists the printable items of the open diagram documents and prints the checked ones. Init fills
 * the namespace choice, and FillDiagramList rebuilds the rows whenever that choice changes. Each
 * row is plain text made of file name, item name and kind; OKBtnClick splits it again and looks
 * the item up afresh in the open documents. It then prints each item on its own or draws them all
 * through one painter as a merged job.
 */
#include "app/printing/TPrintProjectDlg.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "app/core/TFrameForm.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/DiagramDocumentApi.h"
#include "app/services/PrintServices.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/DialogButtons.h"
#include "runtime/draw/DrawingState.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include "platform/Printing.h"

#include <QPagedPaintDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Joins the fields of a row and splits them again. OKBtnClick counts on its length of 3 when it
// steps over it.
constexpr const char *kFieldSeparator = " | ";

// A document's file name as the list's Windows-1252 text shows it (and reads it back).
std::string fileNameOnly(const platform::FilePath &path)
{
    return DocumentFileName(path).inMessage();
}

// The part before the first colon: "Core:Login" gives "Core". A name without a colon gives an
// empty string, so it is listed only when every namespace is shown.
std::string namespaceOf(const std::string &name)
{
    const auto colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

// Compared as Unicode text, so that accented letters also match whatever their case.
bool sameNoCase(const std::string &a, const std::string &b)
{
    return QString::compare(platform::fromCp1252(a), platform::fromCp1252(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TPrintProjectDlg::TPrintProjectDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintProjectDlg"));
    setWindowTitle(QStringLiteral("Print Diagrams and Tables"));
    auto *layout = new QVBoxLayout(this);
    auto *nsRow = new QHBoxLayout;
    NamespaceLabel = new QLabel(QStringLiteral("Namespace:"), this);
    NamespaceComboBox = new QComboBox(this);
    NamespaceComboBox->setObjectName(QStringLiteral("NamespaceComboBox"));
    nsRow->addWidget(NamespaceLabel);
    nsRow->addWidget(NamespaceComboBox, 1);
    layout->addLayout(nsRow);
    // Stay hidden unless Init finds namespaces to choose from.
    NamespaceLabel->hide();
    NamespaceComboBox->hide();
    DiagramListBox = new QListWidget(this);
    DiagramListBox->setObjectName(QStringLiteral("DiagramListBox"));
    layout->addWidget(DiagramListBox, 1);

    auto *selectRow = new QHBoxLayout;
    auto *all = SelectAllBtn = new QPushButton(QStringLiteral("Select All"), this);
    all->setObjectName(QStringLiteral("SelectAllBtn"));
    auto *none = DeselectAllBtn = new QPushButton(QStringLiteral("Deselect All"), this);
    none->setObjectName(QStringLiteral("DeselectAllBtn"));
    for (QPushButton *b : {all, none}) {
        b->setEnabled(false); // until there are lines to check
        // QDialog makes its push buttons auto-default, which would let Enter press one of these
        // instead of the dialog's default button.
        b->setAutoDefault(false);
        selectRow->addWidget(b);
    }
    layout->addLayout(selectRow);
    connect(all, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { SelectAll(false); });

    auto *dialogGroup = new QGroupBox(QStringLiteral("Print Dialog"), this);
    auto *dialogLayout = new QHBoxLayout(dialogGroup);
    auto radio = [&](const char *name, const char *caption) {
        auto *r = new QRadioButton(QString::fromLatin1(caption), dialogGroup);
        r->setObjectName(QString::fromLatin1(name));
        dialogLayout->addWidget(r);
        return r;
    };
    NoneRadio = radio("NoneRadio", "None");
    OnceRadio = radio("OnceRadio", "Once");
    EachDiagramRadio = radio("EachDiagramRadio", "Each Diagram");
    MergedJobRadio = radio("MergedJobRadio", "Merged Job");
    NoneRadio->setChecked(true);
    layout->addWidget(dialogGroup);
    AddOkCancelButtons(this, layout);
    // A change of namespace builds new rows, so the check marks set before it are lost.
    connect(NamespaceComboBox, &QComboBox::currentTextChanged, this, [this] { FillDiagramList(); });
}

void TPrintProjectDlg::Init()
{
    // Clearing, adding and selecting entries would each fire currentTextChanged and rebuild the
    // list half way. Signals stay blocked to the end of the method, which is why FillDiagramList
    // is called directly there.
    QSignalBlocker blocker(NamespaceComboBox);
    NamespaceComboBox->clear();
    if (PrintHooks.DictionaryNamespaces.Available()) {
        std::vector<std::string> names = PrintHooks.DictionaryNamespaces();
        std::string remembered = PrintHooks.PrintNamespace();
        if (!names.empty()) {
            NamespaceLabel->show();
            NamespaceComboBox->show();
        } else {
            // With no namespaces the choice stays hidden, so an old remembered name must not go on
            // filtering the list.
            remembered = kAllNamespaces;
        }
        std::sort(names.begin(), names.end());
        // Added after the sort so that it is entry 0, which the fallback below selects.
        NamespaceComboBox->addItem(QString::fromLatin1(kAllNamespaces));
        for (const std::string &name : names)
            NamespaceComboBox->addItem(platform::fromCp1252(name));
        int index = NamespaceComboBox->findText(platform::fromCp1252(remembered));
        // The remembered namespace may no longer exist: with "Core" remembered and only "Util"
        // found, findText gives -1 and every namespace is shown.
        if (index < 0) {
            index = 0;
            remembered = kAllNamespaces;
        }
        // Stores the name actually selected, so one that was not found is replaced by the general
        // choice.
        if (PrintHooks.SetPrintNamespace.Available())
            PrintHooks.SetPrintNamespace(remembered);
        NamespaceComboBox->setCurrentIndex(index);
    } else {
        NamespaceComboBox->addItem(QString::fromLatin1(kAllNamespaces));
    }
    FillDiagramList();
}

void TPrintProjectDlg::FillDiagramList()
{
    DiagramListBox->clear();
    addDiagramLines();
    // Both buttons follow the new count, and a namespace without items disables them.
    SelectAllBtn->setEnabled(DiagramListBox->count() > 0);
    DeselectAllBtn->setEnabled(DiagramListBox->count() > 0);
}

void TPrintProjectDlg::addDiagramLines()
{
    const std::string chosen = platform::toCp1252(NamespaceComboBox->currentText());
    // An empty choice counts as every namespace, so a combo box with no entry yet filters nothing
    // out.
    const bool everyNamespace = chosen.empty() || chosen == kAllNamespaces;
    if (!App)
        return;
    for (TDocument *document : App->fDocumentList) {
        DiagramDocumentApi *diagram = IsDiagramDocument(document) ? document->DiagramApi() : nullptr;
        if (!diagram)
            continue;
        for (const PrintableItem &item : diagram->ListPrintableItems()) {
            if (item.name.empty() || (!everyNamespace && namespaceOf(item.name) != chosen))
                continue;
            // This text is all that ties a row to its item, so its field order must match the
            // splitting in OKBtnClick. The kind is there for the reader and is not used to find
            // the item.
            const std::string line = fileNameOnly(document->fFilename) + kFieldSeparator + item.name + kFieldSeparator
                                     + item.kindText;
            // Giving the list box as parent appends the row and hands over its ownership, so
            // clear() deletes it.
            auto *row = new QListWidgetItem(platform::fromCp1252(line), DiagramListBox);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // Needed besides the flag: Qt draws a check box only for an item that has a check
            // state.
            row->setCheckState(Qt::Unchecked);
        }
    }
}

void TPrintProjectDlg::SelectAll(bool checked)
{
    for (int i = 0; i < DiagramListBox->count(); ++i)
        DiagramListBox->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TPrintProjectDlg::OKBtnClick()
{
    // Starts true for Once, Each Diagram and Merged Job; the last two of these differ only in when
    // it is cleared, if at all.
    bool showDialog = !NoneRadio->isChecked();
    const bool merged = MergedJobRadio->isChecked();
    hide();
    // Only documents that answer the diagram interface print.
    if (!App || std::none_of(App->fDocumentList.begin(), App->fDocumentList.end(), [](TDocument *document) {
            return IsDiagramDocument(document) && document->DiagramApi();
        }))
        return;

    platform::Printer &printer = SharedPrinter();
    QPainter painter;
    // Points at the local painter and the shared printer, so a document may use it only during its
    // PrintItem call.
    MergedPrintJob job{&printer, &painter};
    // A merged job asks once, before anything is drawn. A cancelled dialog or a painter that
    // cannot start ends the command with nothing printed.
    if (merged) {
        ResetPrinterSettings(printer);
        if (!RunPrintDialog(printer) || !painter.begin(printer.device()))
            return;
        // The one dialog has been answered, so the single items must not ask again.
        showDialog = false;
    }
    int printed = 0;
    for (int i = 0; i < DiagramListBox->count(); ++i) {
        const QListWidgetItem *row = DiagramListBox->item(i);
        if (row->checkState() != Qt::Checked)
            continue;
        const std::string line = platform::toCp1252(row->text());
        const auto first = line.find(kFieldSeparator);
        if (first == std::string::npos)
            continue;
        // For "Plan | Core:Login | Kind" first is 4 and the name starts at 7. The second separator
        // is at 17, so the length is 17 - 4 - 3 = 10, which is "Core:Login". Without a second
        // separator the name runs to the end of the row.
        const auto second = line.find(kFieldSeparator, first + 3);
        const std::string file = line.substr(0, first);
        const std::string name = line.substr(first + 3,
                                             second == std::string::npos ? std::string::npos : second - first - 3);
        // Printing may show windows; work on a copy of the list.
        const std::vector<TDocument *> documents = App->fDocumentList;
        for (TDocument *document : documents) {
            DiagramDocumentApi *diagram = IsDiagramDocument(document) ? document->DiagramApi() : nullptr;
            if (!diagram || !sameNoCase(fileNameOnly(document->fFilename), file))
                continue;
            // Held in a local because found points into it and must stay valid until PrintItem
            // returns.
            const std::vector<PrintableItem> items = diagram->ListPrintableItems();
            const PrintableItem *found = nullptr;
            for (const PrintableItem &item : items) {
                if (sameNoCase(item.name, name))
                    found = &item; // the last match wins
            }
            // The items are listed anew here, so one renamed or removed since the rows were built
            // is passed over.
            if (!found)
                continue;
            if (FrameForm && document->fMainForm)
                FrameForm->BringToFront(document->fMainForm);
            // Counts printed items rather than rows, so skipped rows add no blank page: three
            // printed items make two page breaks.
            if (merged && printed > 0)
                printer.newPage();
            diagram->PrintItem(*found, showDialog, merged ? &job : nullptr);
            ++printed;
            // Cleared only after an item has been handed to PrintItem, so rows that match nothing
            // do not use up the one dialog.
            if (OnceRadio->isChecked())
                showDialog = false;
        }
    }
    // Finishes the print job. It comes after the loop because all the merged items draw through
    // this one painter.
    if (merged)
        painter.end();
}
