/*
 * Collects what to print of a help document as a book and starts the printing. ShowPrintPDFBook
 * creates the dialog, fills its topic list and runs it; OK turns the controls into a BookSettings
 * value, has a printer chosen and passes both to PrintHelpBook. The list holds titles, all checked
 * at first, and the page range switches itself on as soon as the user touches one of its edits.
 */
#include "help/dialogs/TPrintPDFDlg.h"

#include "help/dialogs/HelpDialogs.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "help/utilities/HelpMessages.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <memory>

namespace {

// QPrintDialog writes the user's choices into the printer passed in, so the caller goes on with
// that same object.
bool showPrintDialog(QPrinter &printer)
{
    QPrintDialog dialog(&printer, HelpDialogParent());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// Both the document and the services are kept as references and must outlive the dialog. The topic
// list is still empty after construction; fill has to be called before the dialog is shown.
TPrintPDFDlg::TPrintPDFDlg(HelpDocument &doc, HelpTopicServices &services, QWidget *parent)
    : QDialog(parent), m_doc(doc), m_services(services)
{
    setObjectName(QStringLiteral("PrintPDFDlg"));
    setWindowTitle(QStringLiteral("Print PDF Book"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    TopicCheckListBox = new QListWidget(this);
    TopicCheckListBox->setObjectName(QStringLiteral("TopicCheckListBox"));
    left->addWidget(TopicCheckListBox);
    auto *selectRow = new QHBoxLayout;
    SelectAllBtn = new QPushButton(QStringLiteral("Select All"), this);
    SelectAllBtn->setObjectName(QStringLiteral("SelectAllBtn"));
    DeselectAllBtn = new QPushButton(QStringLiteral("Deselect All"), this);
    DeselectAllBtn->setObjectName(QStringLiteral("DeselectAllBtn"));
    selectRow->addWidget(SelectAllBtn);
    selectRow->addWidget(DeselectAllBtn);
    left->addLayout(selectRow);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    ScaleBar = new QSlider(Qt::Horizontal, this);
    ScaleBar->setObjectName(QStringLiteral("ScaleBar"));
    ScaleBar->setRange(5, 10);
    ScaleBar->setValue(10);
    ScaleBar->setTickPosition(QSlider::TicksBelow);
    ScaleBar->setTickInterval(1);
    right->addWidget(new QLabel(QStringLiteral("Scale:"), this));
    right->addWidget(ScaleBar);
    ContentsCheckBox = new QCheckBox(QStringLiteral("Contents"), this);
    ContentsCheckBox->setObjectName(QStringLiteral("ContentsCheckBox"));
    ContentsCheckBox->setChecked(true);
    IndexCheckBox = new QCheckBox(QStringLiteral("Index"), this);
    IndexCheckBox->setObjectName(QStringLiteral("IndexCheckBox"));
    IndexCheckBox->setChecked(true);
    right->addWidget(ContentsCheckBox);
    right->addWidget(IndexCheckBox);
    auto *pages = new QGroupBox(QStringLiteral("Pages:"), this);
    auto *pagesLayout = new QGridLayout(pages);
    AllRadio = new QRadioButton(QStringLiteral("All"), pages);
    AllRadio->setObjectName(QStringLiteral("AllRadio"));
    AllRadio->setChecked(true);
    RangeRadio = new QRadioButton(QStringLiteral("Range:"), pages);
    RangeRadio->setObjectName(QStringLiteral("RangeRadio"));
    FromPageEdit = new QLineEdit(QStringLiteral("1"), pages);
    FromPageEdit->setObjectName(QStringLiteral("FromPageEdit"));
    ToPageEdit = new QLineEdit(QStringLiteral("100"), pages);
    ToPageEdit->setObjectName(QStringLiteral("ToPageEdit"));
    // Two ways lead to Range: a click, seen by the event filter, and typing, reported by
    // textEdited. The second is needed because the keyboard can reach an edit without any click.
    // Text set by code does not send textEdited, so All remains the starting choice.
    for (QLineEdit *edit : {FromPageEdit, ToPageEdit}) {
        edit->setMaxLength(4);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] { RangeRadio->setChecked(true); });
    }
    pagesLayout->addWidget(AllRadio, 0, 0);
    pagesLayout->addWidget(RangeRadio, 1, 0);
    pagesLayout->addWidget(FromPageEdit, 1, 1);
    pagesLayout->addWidget(new QLabel(QStringLiteral("to"), pages), 1, 2);
    pagesLayout->addWidget(ToPageEdit, 1, 3);
    right->addWidget(pages);
    right->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    right->addWidget(OKBtn);
    right->addWidget(CancelBtn);
    layout->addLayout(right);
    resize(435, 351);

    connect(SelectAllBtn, &QPushButton::clicked, this, &TPrintPDFDlg::SelectAllBtnClick);
    connect(DeselectAllBtn, &QPushButton::clicked, this, &TPrintPDFDlg::DeselectAllBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TPrintPDFDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TPrintPDFDlg::eventFilter(QObject *watched, QEvent *event)
{
    // A click into either page edit chooses the range.
    if ((watched == FromPageEdit || watched == ToPageEdit) && event->type() == QEvent::MouseButtonPress)
        RangeRadio->setChecked(true);
    // The event is passed on and not swallowed, so the click still places the cursor in the edit.
    return QDialog::eventFilter(watched, event);
}

// Topics count from 1 and list rows from 0, so topic 1 stands on row 0. Clearing first lets the
// list be filled again without doubling its entries.
void TPrintPDFDlg::fill()
{
    TopicCheckListBox->clear();
    // Holds the count between 0 and kMaxTopics: a negative count gives an empty list, and one that
    // is too large does not run past the last topic.
    const int count = std::clamp(m_doc.TopicCount, 0, kMaxTopics);
    for (int t = 1; t <= count; ++t) {
        // Naming the list as parent both appends the item and makes the list its owner, so nothing
        // here deletes it.
        auto *item = new QListWidgetItem(m_doc.TopicArray[t].Title, TopicCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so this also makes the box
        // appear.
        item->setCheckState(Qt::Checked);
    }
}

void TPrintPDFDlg::checkAll(bool checked)
{
    for (int i = 0; i < TopicCheckListBox->count(); ++i)
        TopicCheckListBox->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TPrintPDFDlg::SelectAllBtnClick()
{
    checkAll(true);
}

void TPrintPDFDlg::DeselectAllBtnClick()
{
    checkAll(false);
}

// Copies the controls into a plain value, so printing does not depend on the dialog's widgets.
BookSettings TPrintPDFDlg::settings() const
{
    BookSettings s;
    // Topics are handed over by title, in list order; two checked topics with the same title both
    // go in.
    for (int i = 0; i < TopicCheckListBox->count(); ++i)
        if (TopicCheckListBox->item(i)->checkState() == Qt::Checked)
            s.titles << TopicCheckListBox->item(i)->text();
    s.contents = ContentsCheckBox->isChecked();
    s.index = IndexCheckBox->isChecked();
    if (RangeRadio->isChecked()) {
        s.fromPage = tbnl::StrToIntOrZero(FromPageEdit->text());
        s.toPage = tbnl::StrToIntOrZero(ToPageEdit->text());
    } else {
        // All is expressed as a range too, up to 9999, the largest number the four-character edits
        // can hold.
        s.fromPage = 1;
        s.toPage = 9999;
    }
    s.scale = ScaleBar->value();
    // Only the file name goes into the job title, without its folder.
    s.jobTitle = QFileInfo(m_doc.FileName).fileName();
    return s;
}

// The settings are read before the printer is chosen, so the job title can be set as the document
// name in time for the print dialog.
void TPrintPDFDlg::OKBtnClick()
{
    const BookSettings chosen = settings();
    // A fresh printer is the device's defaults.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(chosen.jobTitle);
    // When m_chooser is set it takes the place of the print dialog; like the dialog, it may change
    // the printer and tells by its result whether to go on.
    const bool go = m_chooser ? m_chooser(printer) : showPrintDialog(printer);
    if (go) {
        m_printed = PrintHelpBook(printer, m_doc, m_services, chosen);
        // A negative result from PrintHelpBook stands for failure; the message then names the
        // output file for PDF output and the printer otherwise.
        if (m_printed < 0) {
            const QString where = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                                : printer.printerName();
            ShowInformation(QStringLiteral("PRINT FAILED.  The book could not be printed to: ") + where);
        }
    }
    // The dialog closes in each case: after printing, after a failure message and also when the
    // print dialog was cancelled.
    accept();
}

void ShowPrintPDFBook(HelpDocument &doc, HelpTopicServices &services)
{
    TPrintPDFDlg *dlg = nullptr;
    std::unique_ptr<TPrintPDFDlg> owner(CreateFixedDialog(dlg, doc, services, HelpDialogParent()));
    dlg->fill();
    // The result of exec is not needed, because OKBtnClick has already done the printing by the
    // time it returns.
    dlg->exec();
}
