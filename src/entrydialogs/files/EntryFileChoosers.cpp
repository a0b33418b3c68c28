/*
 * Builds the dialogs that ask which file an entry should use when it has none yet. The three
 * create dialogs share a base that makes the labels, the document list and the buttons; each
 * derived constructor then calls finishLayout and fills the list with open documents of its own
 * type. The answer is the dialog's result code, plus fSelectedDocument when an open document was
 * double-clicked. The code variant also reads and changes the global CreateCodeChoice. The HTML
 * dialog stands apart: it lists names handed to it and closes with a plain accept or reject.
 */
#include "entrydialogs/files/EntryFileChoosers.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "platform/FilePath.h"
#include "app/services/CodeDocumentApi.h"
#include "platform/CodePage.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

QString explanation(const char *what)
{
    return QStringLiteral("No %1 file exists for this object.  You can create a new document, open an existing "
                          "document or doubleclick on the name of any open document listed below.")
        .arg(QString::fromLatin1(what));
}

} // namespace

// Creates the shared widgets but no layout, because a derived class may still have a widget to
// place between the list and the buttons. A derived constructor has to call finishLayout itself.
TCreateFileDlg::TCreateFileDlg(const char *objectName, const char *caption, const char *what, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QString::fromLatin1(caption));
    NameLabel = label(this, "NameLabel", QStringLiteral("Entry: "));
    Label1 = label(this, "Label1", explanation(what));
    DocumentListBox = new QListWidget(this);
    DocumentListBox->setObjectName(QStringLiteral("DocumentListBox"));
    NewDocumentBtn = button(this, "NewDocumentBtn", "New Document");
    NewDocumentBtn->setDefault(true);
    ExistingBtn = button(this, "ExistingBtn", "Existing Document");
    CancelBtn = button(this, "CancelBtn", "Cancel");
    // The codes passed to done() are what exec() returns to the caller. Cancel goes through
    // reject(), whose code 0 differs from all three.
    connect(NewDocumentBtn, &QPushButton::clicked, this, [this] { done(kNew); });
    connect(ExistingBtn, &QPushButton::clicked, this, [this] { done(kExisting); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DocumentListBox, &QListWidget::itemDoubleClicked, this, [this] { DocumentListBoxDblClick(); });
}

// Places the widgets from top to bottom, with `extra` between the list and the button row; null
// means there is nothing to add. To be called once per dialog, since a widget accepts only one
// layout.
void TCreateFileDlg::finishLayout(QWidget *extra)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NameLabel);
    layout->addWidget(Label1);
    // The stretch of 1 gives the list the spare height when the dialog grows.
    layout->addWidget(DocumentListBox, 1);
    if (extra)
        layout->addWidget(extra);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(NewDocumentBtn);
    row->addWidget(ExistingBtn);
    row->addWidget(CancelBtn);
    layout->addLayout(row);
    resize(460, 320);
}

void TCreateFileDlg::listOpenDocuments(const std::string &type)
{
    // Emptied first, so a repeated call replaces the old list; without an application object the
    // list stays empty.
    DocumentListBox->clear();
    if (!App)
        return;
    for (const TDocument *document : App->fDocumentList) {
        if (document && document->itsFileType == type)
            DocumentListBox->addItem(DocumentFileName(document->fFilename).toQString());
    }
}

void TCreateFileDlg::DocumentListBoxDblClick()
{
    // The current item can be unselected, for example after a Ctrl+click, so both are checked
    // before its name is used.
    const QListWidgetItem *item = DocumentListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    // The document's name as an entry records it.
    fSelectedDocument = RecordedDocumentName(platform::FilePath::fromQString(item->text()));
    // Comes after fSelectedDocument is set, because the caller reads that name once exec()
    // returns.
    done(kOpenDocument);
}

TCreateCode::TCreateCode(QWidget *parent) : TCreateFileDlg("CreateCode", "Create Code File", "code", parent)
{
    // Both radio buttons get this widget as parent, which makes them exclusive of each other and
    // lets finishLayout place them as one piece.
    auto *kinds = new QWidget(this);
    auto *row = new QHBoxLayout(kinds);
    row->setContentsMargins(0, 0, 0, 0);
    CodeRadioButton = new QRadioButton(QStringLiteral("Code Document"), kinds);
    CodeRadioButton->setObjectName(QStringLiteral("CodeRadioButton"));
    BrowseRadioButton = new QRadioButton(QStringLiteral("Browse Document"), kinds);
    BrowseRadioButton->setObjectName(QStringLiteral("BrowseRadioButton"));
    row->addWidget(CodeRadioButton);
    row->addWidget(BrowseRadioButton);
    row->addStretch();
    finishLayout(kinds);
    (CreateCodeChoice ? CodeRadioButton : BrowseRadioButton)->setChecked(true);
    // CreateCodeChoice outlives the dialog, so it opens with the kind chosen last; the list has to
    // match the button checked just above.
    listOpenDocuments(CreateCodeChoice ? "CODE" : "BROW");
    connect(CodeRadioButton, &QRadioButton::clicked, this, &TCreateCode::RadioButtonClick);
    connect(BrowseRadioButton, &QRadioButton::clicked, this, &TCreateCode::RadioButtonClick);
}

// Runs on user clicks, not on setChecked. The choice is stored at once, so it remains changed even
// if the dialog is then cancelled.
void TCreateCode::RadioButtonClick()
{
    CreateCodeChoice = CodeRadioButton->isChecked();
    listOpenDocuments(CreateCodeChoice ? "CODE" : "BROW");
}

TCreateSpecification::TCreateSpecification(QWidget *parent)
    : TCreateFileDlg("CreateSpecification", "Create Specification File", "specification", parent)
{
    finishLayout(nullptr);
    listOpenDocuments("SPEC");
}

TCreateTest::TCreateTest(QWidget *parent) : TCreateFileDlg("CreateTest", "Create Test File", "test", parent)
{
    finishLayout(nullptr);
    listOpenDocuments("TEST");
}

// Adds the names in the given order and does not sort them, so the list's current row is also the
// index into `names`. The caller relies on this to report the choice as a number.
TAddHTMLForm::TAddHTMLForm(const std::vector<std::string> &names, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddHTMLForm"));
    setWindowTitle(QStringLiteral("Select HTML File"));
    NameLabel = label(this, "NameLabel", QStringLiteral("Entry: "));
    Label1 = label(this, "Label1",
                   QStringLiteral("No HTML file exists for this object.  You can select a file from the list below.  "
                                  "Only HTML files in your Project Folder or Namespace folders are listed."));
    DocumentListBox = new QListWidget(this);
    DocumentListBox->setObjectName(QStringLiteral("DocumentListBox"));
    for (const std::string &name : names)
        DocumentListBox->addItem(platform::fromCp1252(name));
    SelectButton = button(this, "SelectButton", "Select File");
    SelectButton->setDefault(true);
    CancelButton = button(this, "CancelButton", "Cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NameLabel);
    layout->addWidget(Label1);
    layout->addWidget(DocumentListBox, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(SelectButton);
    row->addWidget(CancelButton);
    layout->addLayout(row);
    resize(460, 320);
    connect(SelectButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double click gives the same result as Select File; the caller reads the row from the list
    // in both cases.
    connect(DocumentListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}
