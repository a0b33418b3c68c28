/*
 * Lets the user edit one scrapbook item in a form and gives back the edited copy; nothing here
 * writes the scrapbook file. The constructor fills the controls from the item. A new type, a typed
 * file name and a picked file all lead to FillDiagramList, which decides whether the diagram box
 * is shown, and accept stores a diagram only while that box is shown. Text changes between the
 * controls' Unicode and the item's Windows-1252 bytes wherever it is read or written. The
 * scrapbook contents are held by reference, so the caller's copy must outlive the dialog.
 */
#include "scripting/scrapbook/TPictureParmsDlg.h"

#include "app/core/AppGlobals.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "dictionary/commands/DictionaryCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/LocalPath.h"
#include "platform/Clipboard.h"
#include "runtime/dialogs/EditControls.h"
#include "platform/CodePage.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/dialogs/FilePickers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}

std::string bytes(const QString &text)
{
    return platform::toCp1252(text);
}

// Comments are stored with CR LF line ends; the editor works with LF.
QString commentsToEditor(const std::string &comments)
{
    QString t = text(comments);
    // The pairs go first: "a\r\nb" becomes one line break. Replacing lone CRs first would turn the
    // same text into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

std::string commentsFromEditor(const QString &edited)
{
    QString t = edited;
    // Expects text with bare LF ends, as the editor gives it; a CR LF already present would come
    // out as CR CR LF.
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return bytes(t);
}

// Compares canonical paths, so links and dot segments do not hide that two names mean one folder.
// An empty path stands for a folder that is not set and matches nothing.
bool sameFolder(const platform::FilePath &a, const platform::FilePath &b)
{
    if (a.empty() || b.empty())
        return false;
    // canonicalFilePath leaves out a trailing separator.
    return QFileInfo(platform::localPath(a.toQString())).canonicalFilePath()
           == QFileInfo(platform::localPath(b.toQString())).canonicalFilePath();
}

} // namespace

std::vector<std::string> ScrapbookModelDiagramNames(const platform::FilePath &modelPath)
{
    std::vector<std::string> names;
    if (!FrameForm)
        return names;
    // The document is held only for this call; the names are copied out before it is released.
    const std::unique_ptr<TDocument> document = FrameForm->OpenInvisibleReadonlyModel(modelPath);
    // The cast also yields null for a null document, so a failed open and a document of another
    // kind both end in the empty list.
    auto *model = dynamic_cast<TMultiDoc *>(document.get());
    if (!model)
        return names;
    // The loop has no step of its own: NextUsedDiagram moves d on and ends the loop by returning
    // false.
    for (std::int16_t d = 0; model->NextUsedDiagram(d);)
        names.push_back(model->UsedDiagram(d)->DiagramTitle);
    // State tables count from 1, and numbers not in use are skipped.
    if (StateTableNames *tables = model->StateTables())
        for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
            if (tables->StateTableUsed(t))
                names.push_back(tables->StateTableName(t));
    return names;
}

std::string ScrapbookStoredFileName(const platform::FilePath &path)
{
    const platform::FilePath folder = path.folder();
    const platform::FilePath simulation = ExpandFolderMacros(AppOptions ? AppOptions->SimulationFolder : std::string());
    const platform::FilePath scrapbook = ExpandFolderMacros(AppOptions ? AppOptions->ScrapbookFolder : std::string());
    // Only the file's immediate folder is compared: a file in a subfolder of the project folder
    // keeps its full path.
    if (sameFolder(folder, simulation) || sameFolder(folder, scrapbook) || sameFolder(folder, ProjectFolderPath))
        return path.fileName().inMessage();
    return path.inMessage();
}

// The item is copied into fItem, so a cancelled dialog leaves the caller's item alone. The index
// is the item's own place in the contents, which lets the title check pass over the item itself.
TPictureParmsDlg::TPictureParmsDlg(const ScrapbookContents &contents, int index, const ScrapbookItem &item,
                                   QWidget *parent)
    : QDialog(parent), fContents(contents), fIndex(index), fItem(item)
{
    setWindowTitle(QStringLiteral("Scrapbook Parameters"));
    setObjectName(QStringLiteral("TPictureParmsDlg"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("Pictures and related files can be stored in your Project, Scrapbook or "
                                           "Simulation Folder.  This prevents your project from being tied to "
                                           "specific file paths.  For files at other locations, include the full "
                                           "path."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    std::string rest;
    // The indentation is kept aside and put back by accept, so "    Login" is edited as "Login"
    // and keeps its outline level.
    SplitLeadingBlanks(item.Title, fLeadingSpaces, rest);
    TitleEdit = new QLineEdit(text(rest), this);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    form->addRow(QStringLiteral("Title:"), TitleEdit);

    TypeComboBox = new QComboBox(this);
    TypeComboBox->setObjectName(QStringLiteral("TypeComboBox"));
    for (const char *type : kScrapbookBuiltinTypes)
        TypeComboBox->addItem(QString::fromLatin1(type));
    for (const ScrapbookApplication &slot : contents.Applications)
        if (!slot.Name.empty())
            TypeComboBox->addItem(text(slot.Name));
    // An item whose type is no longer in the list, such as a removed application, falls back to
    // the first entry, "Note", and OK then stores that.
    const int typeIndex = TypeComboBox->findText(text(item.ItemType));
    TypeComboBox->setCurrentIndex(typeIndex >= 0 ? typeIndex : 0);
    form->addRow(QStringLiteral("Type:"), TypeComboBox);

    auto *fileRow = new QHBoxLayout;
    FileNameEdit = new QLineEdit(text(item.WindowsPath), this);
    FileNameEdit->setObjectName(QStringLiteral("FileNameEdit"));
    SelectFileBtn = new QPushButton(QStringLiteral("Select File"), this);
    SelectFileBtn->setObjectName(QStringLiteral("SelectFileBtn"));
    fileRow->addWidget(FileNameEdit, 1);
    fileRow->addWidget(SelectFileBtn);
    FileNameLabel = new QLabel(QStringLiteral("File Name:"), this);
    form->addRow(FileNameLabel, fileRow);

    DiagramComboBox = new QComboBox(this);
    DiagramComboBox->setObjectName(QStringLiteral("DiagramComboBox"));
    DiagramLabel = new QLabel(QStringLiteral("Diagram:"), this);
    form->addRow(DiagramLabel, DiagramComboBox);

    CommentsMemo = new QPlainTextEdit(commentsToEditor(item.Comments), this);
    CommentsMemo->setObjectName(QStringLiteral("CommentsMemo"));
    form->addRow(QStringLiteral("Comments:"), CommentsMemo);

    CommentsMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CommentsMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = MakeCommentsMenu();
        menu->exec(CommentsMemo->mapToGlobal(at));
        // The menu is a child of the dialog; without the delete, each right click would leave one
        // behind until the dialog goes.
        delete menu;
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPictureParmsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(TypeComboBox, &QComboBox::currentIndexChanged, this, [this] { TypeComboBoxChange(); });
    connect(FileNameEdit, &QLineEdit::textEdited, this, [this] { FillDiagramList(); });
    connect(SelectFileBtn, &QPushButton::clicked, this, [this] { SelectFileBtnClick(); });

    // The type was set before the signals were connected, so the handler is called by hand. It
    // must run before the search below, because it fills the box in which the item's diagram is
    // looked up.
    TypeComboBoxChange();
    const int diagram = DiagramComboBox->findText(text(item.Diagram));
    if (diagram >= 0)
        DiagramComboBox->setCurrentIndex(diagram);
    resize(520, 420);
}

// A note has no file, so its file row is hidden. The hidden name is not cleared: switching to
// "Note" and back brings it up again, and accept stores it either way.
void TPictureParmsDlg::TypeComboBoxChange()
{
    const bool note = TypeComboBox->currentText() == QStringLiteral("Note");
    FileNameLabel->setVisible(!note);
    FileNameEdit->setVisible(!note);
    SelectFileBtn->setVisible(!note);
    FillDiagramList();
}

void TPictureParmsDlg::FillDiagramList()
{
    // Taken before the clear, so the chosen diagram survives a refill when the new list has the
    // same name; otherwise the first entry is chosen.
    const QString remembered = DiagramComboBox->currentText();
    DiagramComboBox->clear();
    // The field shows the item's name; the file is found by the name the file system has.
    const platform::FilePath file = FindPictureFile(bytes(FileNameEdit->text()));
    // Both the type and the extension must say model; otherwise no document is opened.
    const bool model = TypeComboBox->currentText() == QStringLiteral("Model")
                       && !ScrapbookModelTypeCode(file.extension()).empty();
    if (model)
        for (const std::string &name : ScrapbookModelDiagramNames(file))
            DiagramComboBox->addItem(text(name));
    // A model that does not open or has no names hides the box, so the user never faces an empty
    // list.
    const bool shown = model && DiagramComboBox->count() > 0;
    if (shown) {
        const int at = DiagramComboBox->findText(remembered);
        DiagramComboBox->setCurrentIndex(at >= 0 ? at : 0);
    }
    DiagramLabel->setVisible(shown);
    DiagramComboBox->setVisible(shown);
}

void TPictureParmsDlg::SelectFileBtnClick()
{
    const QString type = TypeComboBox->currentText();
    std::string filter;
    if (type == QStringLiteral("Model"))
        filter = "DFD|*.dfd|ERD|*.erd|Class|*.cls|State|*.std|Design|*.sc|Task|*.tsk|Object|*.obj|Screen|*.srn";
    else if (type == QStringLiteral("Bitmap"))
        filter = "Bitmap (*.bmp)|*.bmp";
    else if (type == QStringLiteral("GIF"))
        filter = "GIF (*.gif)|*.gif";
    else if (type == QStringLiteral("JPEG"))
        filter = "JPEG (*.jpg)|*.jpg";
    else if (type == QStringLiteral("Chart"))
        filter = "Chart (*.chrt)|*.chrt";
    else {
        // The remaining types are application names, so the slot supplies the pattern; without
        // such a slot every file is offered.
        const int slot = FindScrapbookApplication(fContents, bytes(type));
        filter = bytes(type) + "|"
                 + (slot >= 0 ? fContents.Applications[std::size_t(slot)].Filter : std::string("*.*"));
    }
    const platform::FilePath chosen = ChooseOpenFile(GetOpenDialogFolder(), filter);
    if (chosen.empty())
        return;
    const std::string stored = ScrapbookStoredFileName(chosen);
    FileNameEdit->setText(text(stored));
    // A title the user has typed is left alone. The proposal drops only the last extension:
    // "logo.v2.bmp" gives "logo.v2".
    if (TitleEdit->text() == QStringLiteral("Untitled") || TitleEdit->text().isEmpty())
        TitleEdit->setText(QFileInfo(text(stored)).completeBaseName());
    // Needed here because setText does not raise textEdited, the signal that refreshes the list
    // while typing.
    FillDiagramList();
}

// The caller deletes the menu. The enabled states are taken while it is built, so a new menu is
// needed each time it is shown.
QMenu *TPictureParmsDlg::MakeCommentsMenu()
{
    auto *menu = new QMenu(this);
    const bool selected = CommentsMemo->textCursor().hasSelection();
    const struct {
        const char *caption;
        CommandNumber command;
        bool enabled;
    } commands[] = {
        {"Undo", kUndoCmd, CommentsMemo->document()->isUndoAvailable()},
        {"Cut", kCutCmd, selected},
        {"Copy", kCopyCmd, selected},
        {"Paste", kPasteCmd, platform::clipboardHasText()},
        {"Select All", kSelectAllCmd, true},
    };
    for (const auto &c : commands) {
        QAction *action = menu->addAction(QString::fromLatin1(c.caption));
        action->setEnabled(c.enabled);
        // A copy for the lambda: the table is local and gone by the time the action fires.
        const CommandNumber command = c.command;
        connect(action, &QAction::triggered, this, [this, command] { DoEditCommand(command, CommentsMemo); });
    }
    menu->addSeparator();
    QAction *templates = menu->addAction(QStringLiteral("Paste Template"));
    connect(templates, &QAction::triggered, this, [this] {
        // Templates belong to the current dictionary; without one there is nothing to choose from.
        TDataDoc *dictionary = CurrentDictionary();
        std::string chosen;
        // The template replaces the whole comment, not just the selection, and setPlainText also
        // clears the undo history.
        if (dictionary && ChooseTemplate(*dictionary, chosen))
            CommentsMemo->setPlainText(commentsToEditor(chosen));
    });
    return menu;
}

void TPictureParmsDlg::accept()
{
    std::string title = fLeadingSpaces + bytes(TitleEdit->text());
    // Tested without the indentation, so a title of blanks alone is not built. "Untitled" is then
    // refused by the check below, which makes an empty title an error too.
    if (bytes(TitleEdit->text()).empty())
        title = "Untitled";
    // A refusal returns before fItem is touched and before QDialog::accept, so the dialog stays
    // open with the user's input.
    if (!ScrapbookTitleAcceptable(fContents, fIndex, title)) {
        LastError = 2859;
        ShowLastError();
        LastError = 0;
        return;
    }
    fItem.Title = title;
    fItem.ItemType = bytes(TypeComboBox->currentText());
    fItem.WindowsPath = bytes(FileNameEdit->text());
    fItem.Comments = commentsFromEditor(CommentsMemo->toPlainText());
    // isVisibleTo asks whether the box itself was hidden, whether or not the dialog is on screen.
    // A hidden box stores an empty diagram, so an item changed from model to bitmap keeps no old
    // diagram name.
    fItem.Diagram = DiagramComboBox->isVisibleTo(this) && DiagramComboBox->currentIndex() >= 0
                        ? bytes(DiagramComboBox->currentText())
                        : std::string();
    // Only the Windows path was edited. A path kept for another platform would be preferred there
    // and could still lead to the previous file.
    fItem.MacintoshPath.clear();
    fItem.LinuxPath.clear();
    QDialog::accept();
}
