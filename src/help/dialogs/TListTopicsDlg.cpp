/*
 * Builds a window for choosing topics, how their tags are treated, their order and where the text
 * goes, then produces that text. The constructor lays out the controls and fills the list; a click
 * on an order button sorts or refills it, and OK collects the chosen topics and sends their text
 * to the clipboard or a file. What ties these steps together is the integer each list item carries
 * under Qt::UserRole: it identifies the topic whatever row it stands on. The order choice lives in
 * the document, not in the dialog.
 */
#include "help/dialogs/TListTopicsDlg.h"

#include "help/authoring/TopicListText.h"
#include "help/dialogs/HelpTopicLists.h"
#include "help/model/HelpDocument.h"
#include "help/utilities/HelpOptions.h"
#include "help/utilities/HelpTextFiles.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The parent matters beyond ownership: Qt makes radio buttons exclusive among siblings, so passing
// the group box keeps, say, a tag choice from clearing the order choice.
QRadioButton *radio(const char *caption, const char *name, QWidget *parent, QLayout *layout)
{
    auto *button = new QRadioButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

} // namespace

TListTopicsDlg::TListTopicsDlg(HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("ListTopicsDlg"));
    setWindowTitle(QStringLiteral("List Topics"));
    auto *layout = new QGridLayout(this);
    auto *which = new QGroupBox(QStringLiteral("List Topics"), this);
    auto *whichLayout = new QVBoxLayout(which);
    AllTopicsBtn = radio("All Topics", "AllTopicsBtn", which, whichLayout);
    SelectedTopicsBtn = radio("Selected Topics", "SelectedTopicsBtn", which, whichLayout);
    AllTopicsBtn->setChecked(true);
    auto *tags = new QGroupBox(QStringLiteral("Markup Tags"), this);
    auto *tagsLayout = new QVBoxLayout(tags);
    IncludeAllTagsBtn = radio("Include All Tags", "IncludeAllTagsBtn", tags, tagsLayout);
    RemoveAllTagsBtn = radio("Remove All Tags", "RemoveAllTagsBtn", tags, tagsLayout);
    RemoveLinkTagsBtn = radio("Remove Link Tags", "RemoveLinkTagsBtn", tags, tagsLayout);
    IncludeAllTagsBtn->setChecked(true);
    auto *order = new QGroupBox(QStringLiteral("Topic Order"), this);
    auto *orderLayout = new QVBoxLayout(order);
    NaturalBtn = radio("Natural", "NaturalBtn", order, orderLayout);
    AlphabeticalBtn = radio("Alphabetical", "AlphabeticalBtn", order, orderLayout);
    auto *output = new QGroupBox(this);
    auto *outputLayout = new QVBoxLayout(output);
    ASCIIFileBtn = radio("ASCII Text File", "ASCIIFileBtn", output, outputLayout);
    UnicodeClipboardBtn = radio("Unicode Clipboard", "UnicodeClipboardBtn", output, outputLayout);
    ASCIIFileBtn->setChecked(true);
    auto *left = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(which), static_cast<QWidget *>(tags), static_cast<QWidget *>(order),
                       static_cast<QWidget *>(output)})
        left->addWidget(w);
    left->addStretch();
    layout->addLayout(left, 0, 0);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    layout->addWidget(ListBox, 0, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    // OK runs OKBtnClick and not accept directly, so the handler can leave the dialog open when
    // nothing was saved.
    connect(buttons, &QDialogButtonBox::accepted, this, &TListTopicsDlg::OKBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 1, 0, 1, 2);

    // The dialog starts from the document's order, like every topic picker.
    (m_doc.NaturalTopicOrder ? NaturalBtn : AlphabeticalBtn)->setChecked(true);
    // The list must be filled before it is sorted, as sorting only rearranges the items already
    // there.
    FillTopicList();
    if (!m_doc.NaturalTopicOrder)
        SortTopicList();
    // The clicked signal comes from the user and not from setChecked, so the initial choice above
    // does not run ChangeTopicOrder.
    connect(NaturalBtn, &QRadioButton::clicked, this, &TListTopicsDlg::ChangeTopicOrder);
    connect(AlphabeticalBtn, &QRadioButton::clicked, this, &TListTopicsDlg::ChangeTopicOrder);
    resize(431, 385);
}

void TListTopicsDlg::FillTopicList()
{
    ::FillTopicList(ListBox, m_doc, true);
}

void TListTopicsDlg::SortTopicList()
{
    ::SortTopicList(ListBox);
}

// Alphabetical order rearranges the present items, which keep their check marks; natural order
// needs a refill from the document, so the marks are saved and put back.
void TListTopicsDlg::ChangeTopicOrder()
{
    // Stored in the document at once, so a later Cancel does not take the new order back.
    m_doc.NaturalTopicOrder = NaturalBtn->isChecked();
    if (!m_doc.NaturalTopicOrder) {
        SortTopicList();
        return;
    }
    // The check marks stay with their topics.
    QSet<int> checked;
    // Marks are remembered by topic number and not by row, because the refill changes the rows: a
    // checked topic 7 on row 2 may return on row 6.
    for (int k = 0; k < ListBox->count(); ++k)
        if (ListBox->item(k)->checkState() == Qt::Checked)
            checked.insert(ListBox->item(k)->data(Qt::UserRole).toInt());
    FillTopicList();
    for (int k = 0; k < ListBox->count(); ++k)
        if (checked.contains(ListBox->item(k)->data(Qt::UserRole).toInt()))
            ListBox->item(k)->setCheckState(Qt::Checked);
}

void TListTopicsDlg::OKBtnClick()
{
    // Numbers are gathered from the top of the list down, so they stand in the order shown. With
    // Selected Topics and no marks the vector is empty, and the steps below run all the same.
    std::vector<int> topics;
    for (int k = 0; k < ListBox->count(); ++k) {
        const QListWidgetItem *item = ListBox->item(k);
        if (AllTopicsBtn->isChecked() || item->checkState() == Qt::Checked)
            topics.push_back(item->data(Qt::UserRole).toInt());
    }
    // Whatever is neither of the two removing choices falls through to KeepAll.
    const TagStripping mode = RemoveAllTagsBtn->isChecked()    ? TagStripping::RemoveAll
                              : RemoveLinkTagsBtn->isChecked() ? TagStripping::RemoveLinks
                                                               : TagStripping::KeepAll;
    const QString text = TopicListText(m_doc, topics, mode);
    if (UnicodeClipboardBtn->isChecked()) {
        // The clipboard takes the text as Unicode, without the code page conversion the file goes
        // through.
        QGuiApplication::clipboard()->setText(text);
        accept();
        return;
    }
    FileDialogRequest request;
    request.mode = FileDialogMode::SaveFile;
    request.title = QStringLiteral("Save As");
    request.fileName = QStringLiteral("Topic List.txt");
    request.filter = QStringLiteral("Text file (*.txt)|*.txt");
    request.defaultSuffix = QStringLiteral("txt");
    const QStringList chosen = RunFileDialog(request);
    // An empty answer means the save dialog was cancelled; returning without accept keeps this
    // dialog and its choices open.
    if (chosen.isEmpty())
        return;
    // Settles the name so that it ends in exactly one ".txt". "notes.TXT" gives the base "notes"
    // and is saved as "notes.txt"; "notes.v2" has another suffix, keeps its whole name and becomes
    // "notes.v2.txt"; ".txt" leaves an empty base, so "Topic List" steps in.
    const QFileInfo info(chosen.first());
    const QString base = info.completeBaseName().isEmpty() && info.suffix().isEmpty() ? QStringLiteral("Topic List")
                         : info.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0
                             ? info.completeBaseName()
                             : info.fileName();
    const QString path = info.absolutePath() + QLatin1Char('/') + (base.isEmpty() ? QStringLiteral("Topic List") : base)
                         + QStringLiteral(".txt");
    // Converted first, since RemoveLF and SaveTextFile work on the byte buffer.
    std::string buffer = platform::toCp1252(text);
    RemoveLF(buffer);
    // When saving reports failure the dialog stays open, so another place can be chosen.
    if (SaveTextFile(buffer, path, true, AppOptions.TextLineEnds))
        accept();
}
