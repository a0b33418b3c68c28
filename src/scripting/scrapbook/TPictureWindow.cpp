/*
 * Shows the project scrapbook as a list beside a picture of the selected item and carries out the
 * commands on it. The selection is kept as a title in fSelected, not as a row, because other users
 * may move or remove items between two commands. Commands that change the list pass a callback to
 * update, which runs it on the newest file contents, where the title is looked up again. They then
 * go through SelectTitle, which re-reads the file and refreshes list, picture and buttons.
 * showEvent sets fPictureFile, so it must run before anything is read. fPicture holds the item's
 * picture and fShown what is displayed, copied and printed.
 */
#include "scripting/scrapbook/TPictureWindow.h"
#include "runtime/files/FolderOptions.h"

#include "app/clipboard/TClipboardForm.h"
#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/ToolWindowServices.h"
#include "app/core/ToolWindows.h"
#include "app/search/LinkedDocuments.h"
#include "platform/CodePage.h"
#include "platform/Clipboard.h"
#include "platform/LocalPath.h"
#include "platform/LocalPath.h"
#include "platform/ProcessLauncher.h"
#include "runtime/text/CharClasses.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/files/UserFolders.h"
#include "runtime/messages/MsgB.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"
#include "runtime/dialogs/FilePickers.h"
#include "scripting/charts/TChartBuilderDlg.h"
#include "scripting/datafiles/TManageDataFilesDlg.h"
#include "scripting/scrapbook/TPictureParmsDlg.h"
#include "scripting/scrapbook/TScrapbookAppDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// ShowLastError takes its number from the global LastError, which is put back to 0 so that later
// code does not find an old error there.
void showMessage(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

QString text(const std::string &bytes)
{
    return platform::fromCp1252(bytes);
}

// The programs this user agreed to start from a scrapbook, kept beside the option file.
QString approvalsFile()
{
    return QFileInfo(GetOptionFileLocalPath()).absolutePath() + QStringLiteral("/ScrapbookPrograms.ini");
}

bool askProgram(const platform::FilePath &scrapbook, const QString &program, const QString &file)
{
    QSettings approvals(approvalsFile(), QSettings::IniFormat);
    // Consent is kept for a pair of scrapbook and program: the same program named by another
    // project's scrapbook is asked about again, while another file for the same pair is not.
    const QString key = scrapbook.toQString() + QLatin1Char('\n') + program;
    QStringList approved = approvals.value(QStringLiteral("Approved")).toStringList();
    if (approved.contains(key))
        return true;
    // The scrapbook is shared: its application paths come from whoever wrote it last. A question
    // about starting a program answers Yes or No, No by default, and says what would be opened.
    const QString question = QStringLiteral("START PROGRAM\n\nThe Project Scrapbook asks to start this program:\n\n%1"
                                            "\n\nto open the file\n\n%2\n\nStart it? With Yes, this scrapbook "
                                            "starts the program for its items from now on without asking.")
                                 .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(file));
    BoxRequest request{BoxKind::YesNo, {}, platform::toCp1252(question), question.toStdString()};
    request.noByDefault = true;
    // Anything but Yes declines. A refusal is not recorded, so the next double click asks again.
    if (AskThroughSeam(request, BoxAnswer::No) != BoxAnswer::Yes)
        return false;
    // The consent is recorded before the program is started, so it stays even when the start then
    // fails.
    approved << key;
    approvals.setValue(QStringLiteral("Approved"), approved);
    return true;
}

} // namespace

TPictureWindow::TPictureWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("TPictureWindow"));
    setWindowTitle(QStringLiteral("Project Scrapbook"));
    setMinimumWidth(745);
    auto *layout = new QVBoxLayout(this);
    Splitter = new QSplitter(this);
    ListBox = new QListWidget(Splitter);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ScrollBox = new QScrollArea(Splitter);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image = new QLabel;
    Image->setObjectName(QStringLiteral("Image"));
    // QLabel has no signal for a double click, so eventFilter catches it.
    Image->installEventFilter(this);
    // The label was made without a parent; the scroll area takes ownership of it here.
    ScrollBox->setWidget(Image);
    Splitter->setSizes({193, 552});
    layout->addWidget(Splitter, 1);

    auto *panel = new QHBoxLayout;
    layout->addLayout(panel);
    auto arrow = [this, panel](Qt::ArrowType type, const char *name) {
        auto *button = new QToolButton(this);
        button->setArrowType(type);
        button->setObjectName(QString::fromLatin1(name));
        panel->addWidget(button);
        return button;
    };
    UpBtn = arrow(Qt::UpArrow, "UpBtn");
    DownBtn = arrow(Qt::DownArrow, "DownBtn");
    LeftBtn = arrow(Qt::LeftArrow, "LeftBtn");
    RightBtn = arrow(Qt::RightArrow, "RightBtn");
    panel->addStretch();
    auto button = [this, panel](const char *caption, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        panel->addWidget(b);
        return b;
    };
    AddBtn = button("Add", "AddBtn");
    RemoveBtn = button("Remove", "RemoveBtn");
    EditBtn = button("Edit", "EditBtn");
    PrintBtn = button("Print", "PrintBtn");
    ClipboardBtn = button("Copy", "ClipboardBtn");
    PasteBtn = button("Paste", "PasteBtn");
    ManageBtn = button("Manage", "ManageBtn");
    AppsBtn = button("Apps", "AppsBtn");

    connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
    connect(ListBox, &QListWidget::itemDoubleClicked, this, [this] { EditBtnClick(); });
    connect(Splitter, &QSplitter::splitterMoved, this, [this] { DrawImage(true); });
    connect(UpBtn, &QToolButton::clicked, this, [this] { MoveBtnClick(-1); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { MoveBtnClick(+1); });
    connect(LeftBtn, &QToolButton::clicked, this, [this] { IndentBtnClick(false); });
    connect(RightBtn, &QToolButton::clicked, this, [this] { IndentBtnClick(true); });
    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
    connect(RemoveBtn, &QPushButton::clicked, this, [this] { RemoveBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(ClipboardBtn, &QPushButton::clicked, this, [this] { ClipboardBtnClick(); });
    connect(PasteBtn, &QPushButton::clicked, this, [this] { PasteBtnClick(); });
    connect(ManageBtn, &QPushButton::clicked, this, [this] { ManageBtnClick(); });
    connect(AppsBtn, &QPushButton::clicked, this, [this] { AppsBtnClick(); });
    // Paste depends on what the clipboard holds, which other programs change too, so each change
    // updates the buttons.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { UpdateButtons(); });

    // The steps that wait for the user or start a process are held as callables, and the commands
    // go through them instead of calling exec or the launcher directly.
    RunParameters = [](TPictureParmsDlg &dialog) { return dialog.exec() == QDialog::Accepted; };
    RunApplications = [](TScrapbookAppDlg &dialog) { return dialog.exec() == QDialog::Accepted; };
    // Captures the window and not the path, because fPictureFile is still unset here and may
    // change with each showing.
    ConfirmProgram = [this](const QString &program, const QString &file) {
        return askProgram(fPictureFile, program, file);
    };
    StartProgram = [](const QString &program, const QString &file) {
        // The file is passed as one argument, so blanks in its path do not split it. The program
        // starts in its own folder.
        return platform::startDetachedProgram(platform::FilePath::fromQString(program), {file},
                                              platform::FilePath::fromQString(QFileInfo(program).absolutePath()));
    };
    resize(745, 480);
}

// Reads the scrapbook and shows the error itself, so callers just return on false. A missing file
// counts as an empty scrapbook, not as a failure.
bool TPictureWindow::read(ScrapbookContents &contents)
{
    std::string error;
    if (ReadScrapbookFile(fPictureFile, contents, error))
        return true;
    CustomMessage = "SCRAPBOOK ERROR" + MessageSeparator + error;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
    return false;
}

// True only when the file was replaced. A callback that declines gives false without a message, so
// callers that must know why set flags of their own inside it. With a busy lock or an unreadable
// file an error is shown, and the callback may not have run at all.
bool TPictureWindow::update(const std::function<bool(ScrapbookContents &)> &change)
{
    std::string error;
    const ScrapbookWrite result = UpdateScrapbook(fPictureFile, change, error);
    if (result == ScrapbookWrite::Written || result == ScrapbookWrite::Unchanged)
        return result == ScrapbookWrite::Written;
    CustomMessage = "SCRAPBOOK ERROR" + MessageSeparator + error;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = 0;
    return false;
}

void TPictureWindow::fillList(const ScrapbookContents &contents)
{
    // Keeps the list from raising signals while it is emptied and refilled.
    const QSignalBlocker blocker(ListBox);
    ListBox->clear();
    for (const ScrapbookItem &item : contents.Items)
        ListBox->addItem(text(item.Title));
    const int found = FindScrapbookItem(contents, fSelected);
    // The item was renamed or removed meanwhile, so the selection is dropped rather than moved to
    // whatever now stands in its row.
    if (found < 0)
        fSelected.clear();
    // With -1 the list has no current row, which UpdateButtons takes as nothing selected.
    ListBox->setCurrentRow(found);
}

// The title is set first, because both the list and the picture look it up. The buttons come last,
// since they depend on the row fillList chose. When the file cannot be read, the old list stays in
// place.
void TPictureWindow::SelectTitle(const std::string &title)
{
    fSelected = title;
    ScrapbookContents contents;
    if (read(contents))
        fillList(contents);
    DrawImage(true);
    UpdateButtons();
}

void TPictureWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Worked out at each showing, so a project folder changed while the window was hidden is
    // followed.
    fPictureFile = ScrapbookFileName(ProjectFolderPath);
    // A project without a scrapbook gets an empty one, so that every user shares the same file.
    const QString local = platform::localPath(fPictureFile.toQString());
    if (!QFileInfo::exists(local)) {
        // The user's own folder, standing in for a project's, is made on first use.
        const QString folder = QFileInfo(local).absolutePath();
        // Only this folder is created; a missing project folder is not made here.
        if (folder == platform::localPath(GetUserProjectFolder().toQString()))
            QDir().mkpath(folder);
        // Returning true forces a write though nothing was edited. As update reads under the lock
        // first, a file another user has just created is written back with its items.
        update([](ScrapbookContents &) { return true; });
    }
    SelectTitle(fSelected);
}

void TPictureWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Releases the images while hidden. A null fPicture also makes the next DrawImage read the
    // file again.
    fPicture = QImage();
    fShown = QImage();
}

void TPictureWindow::closeEvent(QCloseEvent *event)
{
    // The window lives as long as the program; closing it only puts it away with its place kept.
    event->ignore();
    HideToolWindow(this);
}

void TPictureWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event comes for losing activation as well as for gaining it; only gaining it matters.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Coming back to the window shows what the other users changed meanwhile.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Limits refreshes when activations follow each other closely, as after a message box. In
    // whole seconds: with the last update at 100, an activation at 102 is skipped and one at 103
    // reads the file.
    if (now - fLastUpdate > 2) {
        // Set before SelectTitle, because an error box shown in there gives the activation back
        // when closed, which would at once begin another refresh.
        fLastUpdate = now;
        SelectTitle(fSelected);
    }
}

void TPictureWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the canvas depends on the size, so the picture already held is laid out again without
    // reading the file at each step of a resize.
    DrawImage(false);
}

bool TPictureWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image && event->type() == QEvent::MouseButtonDblClick) {
        ImageDblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Builds the picture for the selected title by item type. Notes and missing selections are drawn
// as text, and a file that yields no bitmap gives a null image, which DrawImage shows as an empty
// area.
QImage TPictureWindow::makePicture(const ScrapbookContents &contents)
{
    const int found = FindScrapbookItem(contents, fSelected);
    std::unique_ptr<TMyBitmap> bitmap;
    if (found < 0) {
        bitmap = MakeTextBitmap("No Picture Selected");
    } else {
        const ScrapbookItem &item = contents.Items[std::size_t(found)];
        const platform::FilePath file = ScrapbookItemFile(item);
        if (item.ItemType == "Note") {
            bitmap = MakeTextBitmap(item.Comments);
        } else if (item.ItemType == "Model") {
            bitmap = GetDiagramPicture(file, item.Diagram);
        } else if (item.ItemType == "Bitmap" || item.ItemType == "GIF" || item.ItemType == "JPEG"
                   || item.ItemType == "Chart") {
            bitmap = LoadPictureFile(file);
        } else {
            // Any other type is an application's name. Its file is not drawn here; the picture
            // tells the user to double-click, which leads to runProgram.
            const int slot = FindScrapbookApplication(contents, item.ItemType);
            if (slot < 0) {
                bitmap = MakeTextBitmap("Undefined Application");
            } else {
                std::string hint = "Doubleclick here to view \"" + file.fileName().inMessage() + "\" using "
                                   + contents.Applications[std::size_t(slot)].Name;
                if (!item.Comments.empty())
                    hint += "\r\r" + item.Comments;
                bitmap = MakeTextBitmap(hint);
            }
        }
    }
    return bitmap ? bitmap->image() : QImage();
}

void TPictureWindow::DrawImage(bool doRead)
{
    // Resize events can arrive before the window has been shown, when no scrapbook path is set.
    // The attribute is set once the window has been explicitly shown or hidden, so drawing is
    // skipped only before that.
    if (!isVisible() && !testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    if (doRead || fPicture.isNull()) {
        ScrapbookContents contents;
        std::string error;
        // The result is not checked: SelectTitle reports read errors itself, and a second message
        // for the same file would follow. Contents are empty after a failure, which draws "No
        // Picture Selected".
        ReadScrapbookFile(fPictureFile, contents, error);
        fPicture = makePicture(contents);
    }
    const QSize box = ScrollBox->viewport()->size();
    // The picture is used as it is only when it fills the box both ways. A 300 by 600 picture in a
    // 552 by 400 box gets a 552 by 600 canvas and is drawn at x = (552 - 300) / 2 = 126, y = 0.
    if (fPicture.isNull() || (fPicture.width() >= box.width() && fPicture.height() >= box.height())) {
        fShown = fPicture;
    } else {
        // Smaller than the box: centred on a canvas the box's size.
        fShown = QImage(std::max(fPicture.width(), box.width()), std::max(fPicture.height(), box.height()),
                        QImage::Format_RGB32);
        fShown.fill(Qt::white);
        QPainter painter(&fShown);
        painter.drawImage(std::max(0, (fShown.width() - fPicture.width()) / 2),
                          std::max(0, (fShown.height() - fPicture.height()) / 2), fPicture);
    }
    Image->setPixmap(QPixmap::fromImage(fShown));
    // The scroll area does not resize its widget by default, so the label must take the image's
    // size for the scroll bars to match.
    Image->resize(fShown.size());
}

void TPictureWindow::UpdateButtons()
{
    const int row = ListBox->currentRow();
    // Both are needed: after a failed read fSelected can name an item for which the list has no
    // row.
    const bool selected = row >= 0 && !fSelected.empty();
    for (QWidget *b : std::initializer_list<QWidget *>{RemoveBtn, EditBtn, PrintBtn, ClipboardBtn, RightBtn})
        b->setEnabled(selected);
    PasteBtn->setEnabled(platform::clipboardHasBitmap());
    UpBtn->setEnabled(selected && row > 0);
    DownBtn->setEnabled(selected && row < ListBox->count() - 1);
    // An indented title begins with a blank; one at the outermost level has nothing to remove. The
    // emptiness test in selected guards front().
    LeftBtn->setEnabled(selected && fSelected.front() == ' ');
}

void TPictureWindow::ListBoxClick()
{
    QListWidgetItem *item = ListBox->currentItem();
    // The shown text is turned back into the stored bytes, because items are found by their exact
    // title, indentation included.
    SelectTitle(item ? platform::toCp1252(item->text()) : std::string());
}

void TPictureWindow::itemRemoved()
{
    showMessage(2858);
    SelectTitle(std::string());
}

// Takes a proposed item through the dialog and inserts it after the selected one. It is placed
// twice: first in a trial copy for the dialog, then in the newest contents under the lock, since
// others may have changed the list while the dialog was open.
void TPictureWindow::addEdited(ScrapbookItem item)
{
    ScrapbookContents contents;
    if (!read(contents))
        return;
    // The dialog checks the title against the items as they are now, with the indentation the
    // item will get.
    const std::string after = fSelected;
    // The dialog keeps a reference to this copy, so it is declared before the dialog and outlives
    // it.
    ScrapbookContents placed = contents;
    const int at = InsertScrapbookItem(placed, after, item);
    TPictureParmsDlg dialog(placed, at, placed.Items[std::size_t(at)], this);
    if (!RunParameters(dialog))
        return;
    std::string title;
    bool clash = false;
    update([&](ScrapbookContents &now) {
        // Another user may have taken the title meanwhile.
        ScrapbookContents check = now;
        const int index = InsertScrapbookItem(check, after, dialog.Item());
        // The dialog's title already carries its indentation, and inserting may add it again: "
        // Logout" placed after "    Login" would end up eight blanks deep. The title is therefore
        // put back as the user left it.
        check.Items[std::size_t(index)].Title = dialog.Item().Title;
        if (!ScrapbookTitleAcceptable(check, index, dialog.Item().Title)) {
            clash = true;
            return false;
        }
        now = std::move(check);
        title = dialog.Item().Title;
        return true;
    });
    if (clash)
        showMessage(2859);
    // The title is still empty when the change was refused or never ran; the earlier selection
    // then stays.
    SelectTitle(title.empty() ? fSelected : title);
}

void TPictureWindow::AddBtnClick()
{
    // "Untitled" is a title the dialog refuses, so the user has to choose one before OK succeeds.
    addEdited(ScrapbookItem{"Untitled", "", "", "", "", "", ""});
}

void TPictureWindow::EditBtnClick()
{
    const std::string title = fSelected;
    ScrapbookContents contents;
    if (!read(contents))
        return;
    const int found = FindScrapbookItem(contents, title);
    if (found < 0) {
        itemRemoved();
        return;
    }
    TPictureParmsDlg dialog(contents, found, contents.Items[std::size_t(found)], this);
    if (!RunParameters(dialog)) {
        SelectTitle(title);
        return;
    }
    bool gone = false, clash = false;
    update([&](ScrapbookContents &now) {
        // Looked up again by the old title: an item at index 5 when the dialog opened is at 4 once
        // another user has removed one above it.
        const int index = FindScrapbookItem(now, title);
        if (index < 0) {
            gone = true;
            return false;
        }
        if (!ScrapbookTitleAcceptable(now, index, dialog.Item().Title)) {
            clash = true;
            return false;
        }
        // Replaces the whole item, so this OK also overrides what another user changed in the same
        // item while the dialog was open.
        now.Items[std::size_t(index)] = dialog.Item();
        return true;
    });
    if (gone) {
        itemRemoved();
        return;
    }
    if (clash)
        showMessage(2859);
    // After a clash the item still has its old title, and selecting the new one would pick the
    // other item.
    SelectTitle(clash ? title : dialog.Item().Title);
}

void TPictureWindow::RemoveBtnClick()
{
    // The question is asked before the lock is taken, so other users are not held up while it is
    // open.
    if (fSelected.empty() || !AskYesNo(2857))
        return;
    const std::string title = fSelected;
    update([&](ScrapbookContents &now) {
        const int index = FindScrapbookItem(now, title);
        // Another user has already removed it, which is the wanted result: nothing is written and
        // no message appears.
        if (index < 0)
            return false;
        now.Items.erase(now.Items.begin() + index);
        return true;
    });
    SelectTitle(std::string());
}

void TPictureWindow::MoveBtnClick(int delta)
{
    const std::string title = fSelected;
    bool moved = false;
    // The assignment doubles as the callback's answer, so a move that is not possible leaves the
    // file unwritten.
    update([&](ScrapbookContents &now) { return moved = MoveScrapbookItem(now, title, delta); });
    if (!moved) {
        showMessage(2858);
        SelectTitle(title);
        return;
    }
    SelectTitle(title);
}

void TPictureWindow::IndentBtnClick(bool deeper)
{
    const std::string title = fSelected;
    std::string changed;
    update([&](ScrapbookContents &now) {
        // Indentation is part of the title, so the item is known by a new one afterwards: "Login"
        // becomes "    Login", and that must be selected below. An empty result means the item is
        // gone.
        changed = IndentScrapbookItem(now, title, deeper);
        return !changed.empty();
    });
    if (changed.empty()) {
        itemRemoved();
        return;
    }
    SelectTitle(changed);
}

void TPictureWindow::PasteBtnClick()
{
    const QImage pasted = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->image() : QImage();
    if (pasted.isNull()) {
        showMessage(2856);
        return;
    }
    PictureServices &services = PictureHooks;
    // The export dialog's proposal can be changed only when it can be both read and stored;
    // otherwise the export runs with its own proposal.
    if (services.exportChoice.Available() && services.storeExportChoice.Available()) {
        PictureExportChoice proposal = services.exportChoice();
        // The project folder is preferred: a picture saved there is recorded by its bare name and
        // found on every user's machine.
        const platform::FilePath folder = !ProjectFolderPath.empty()
                                              ? ProjectFolderPath
                                              : ExpandFolderMacros(AppOptions ? AppOptions->ScrapbookFolder
                                                                              : std::string());
        // The folder as this machine names it: a stored folder joined with "\\" would make one
        // file name of the folder and the picture, which then titled the item.
        if (!folder.empty())
            proposal.path = (platform::FilePath::fromQString(platform::localPath(folder.toQString()))
                             / platform::FilePath::fromFileSystem("ImageFile.bmp"));
        services.storeExportChoice(proposal);
    }
    TMyBitmap bitmap(pasted);
    if (!ExportPicture(&bitmap) || !services.exportChoice.Available())
        return;
    // Read again after the export, since the user may have chosen another folder, name or format
    // than proposed.
    const platform::FilePath saved = services.exportChoice().path;
    QFileInfo info(platform::localPath(saved.toQString()));
    const QString extension = info.suffix().toLower();
    // The suffix was lower-cased, so "LOGO.BMP" is a Bitmap too. A format outside these three
    // becomes a Note that still carries the file name.
    const char *type = extension == QStringLiteral("bmp")   ? "Bitmap"
                       : extension == QStringLiteral("gif") ? "GIF"
                       : extension == QStringLiteral("jpg") ? "JPEG"
                                                            : "Note";
    addEdited(ScrapbookItem{platform::toCp1252(info.completeBaseName()), type, "", "", ScrapbookStoredFileName(saved),
                            "", ""});
}

void TPictureWindow::ClipboardBtnClick()
{
    if (fShown.isNull())
        return;
    // Copies the picture as displayed, including the white canvas around one smaller than the box.
    QGuiApplication::clipboard()->setImage(fShown);
    // Setting an image reports no failure, so the clipboard is asked whether it now holds one.
    if (!platform::clipboardHasBitmap()) {
        showMessage(2852);
        return;
    }
    ShowCopiedPicture();
}

void TPictureWindow::PrintBtnClick()
{
    // Besides having nothing to print, a null image would make the scale below divide by zero.
    if (fShown.isNull())
        return;
    const std::unique_ptr<platform::Printer> printer = MakePrinterOrStandIn(platform::Printer::ScreenResolution);
    if (!printer->runPrintDialog(this, false))
        return;
    printer->setDocName(text(fSelected));
    QImage picture = fShown;
    if (AppOptions && AppOptions->PrintInBlack)
        picture = picture.convertToFormat(QImage::Format_Mono);
    // Declared after the printer, so the painter is destroyed first and ends the job while its
    // device still exists.
    QPainter painter(printer->device());
    const QRect page = painter.viewport();
    // The smaller ratio fits the picture on the page in both directions and keeps its proportions.
    // A 600 by 400 picture on a 1200 by 1600 page gives min(4, 2) = 2 and prints at 1200 by 800.
    const double scale = std::min(double(page.height()) / picture.height(), double(page.width()) / picture.width());
    painter.drawImage(QRect(0, 0, int(picture.width() * scale), int(picture.height() * scale)), picture);
}

void TPictureWindow::ManageBtnClick()
{
    TManageDataFilesDlg dialog(this);
    dialog.exec();
    // Files may have changed in the dialog, so the picture is loaded again; the list of titles is
    // left as it is.
    DrawImage(true);
    UpdateButtons();
}

void TPictureWindow::AppsBtnClick()
{
    ScrapbookContents contents;
    if (!read(contents))
        return;
    TScrapbookAppDlg dialog(contents.Applications, this);
    if (RunApplications(dialog)) {
        const TScrapbookAppDlg::Slots applications = dialog.Applications();
        update([&](ScrapbookContents &now) {
            // Applied inside update so that items follow a renamed application in the newest list,
            // including items added while the dialog was open. The slots are replaced as a whole
            // set.
            ReplaceScrapbookApplications(now, applications);
            return true;
        });
    }
    SelectTitle(fSelected);
}

// Opens the item's file with its application. No slot, no stored path or a refusal returns false
// without a message from here; only a failed start is reported.
bool TPictureWindow::runProgram(const ScrapbookContents &contents, const ScrapbookItem &item)
{
    const int slot = FindScrapbookApplication(contents, item.ItemType);
    if (slot < 0)
        return false;
    const ScrapbookApplication &application = contents.Applications[std::size_t(slot)];
    // The Linux path wins when there is one; the Windows path is the fallback.
    const std::string stored = application.LinuxPath.empty() ? application.WindowsPath : application.LinuxPath;
    if (stored.empty())
        return false;
    const QString program = platform::localPath(FindScriptFile(stored).toQString());
    const QString file = platform::localPath(ScrapbookItemFile(item).toQString());
    // The item's file is judged as well as the program: an approved viewer (the desktop's opener,
    // say) handed a launcher would run it.
    if (!MayGiveFileToApplication(file, program) || !ConfirmProgram(program, file))
        return false;
    if (!StartProgram(program, file)) {
        CustomMessage = "CANNOT START PROGRAM" + MessageSeparator + "The program could not be started: \r\r"
                        + platform::FilePath::fromQString(program).inMessage();
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        return false;
    }
    return true;
}

void TPictureWindow::ImageDblClick()
{
    // A copy, because dialogs opened below let the window be activated again, and that refresh may
    // clear fSelected.
    const std::string title = fSelected;
    ScrapbookContents contents;
    if (!read(contents))
        return;
    const int found = FindScrapbookItem(contents, title);
    if (found < 0) {
        itemRemoved();
        return;
    }
    const ScrapbookItem item = contents.Items[std::size_t(found)];
    if (item.ItemType == "Chart") {
        // The builder takes and gives a file name; the scrapbook keeps the chart's name as text.
        const platform::FilePath listed = platform::FilePath::fromRecorded(item.WindowsPath);
        platform::FilePath name = listed;
        ShowChartBuilder(name);
        // The item records the chart's name as text; a name its text cannot hold is left as it was.
        const std::optional<std::string> recorded = name.recorded();
        // Writes only for a name that is given, differs from the listed one and can be recorded,
        // so closing the builder without a new name leaves the shared file alone.
        if (!name.empty() && name != listed && recorded) {
            update([&](ScrapbookContents &now) {
                const int index = FindScrapbookItem(now, title);
                if (index < 0)
                    return false;
                // Sets just this field of the newest item, so changes others made to its title or
                // comments are kept.
                now.Items[std::size_t(index)].WindowsPath = *recorded;
                return true;
            });
        }
    } else if (item.ItemType == "Model") {
        const std::string code = ScrapbookModelTypeCode(item.WindowsPath);
        // The opener takes the file as a record, which names it in 225 bytes or not at all.
        const std::optional<std::string> file = ScrapbookItemFile(item).recorded(225);
        // Without a known model extension, or when the path does not fit the record, nothing is
        // opened.
        if (!code.empty() && file)
            OpenLinkedDocument(*file, code, item.Diagram, "", 0);
    } else {
        runProgram(contents, item);
    }
    SelectTitle(title);
}

// Must run before the tool window is first requested, as the hook is what creates it. The new
// window has the given owner as its Qt parent, which deletes it.
void RegisterScrapbookWindow()
{
    ToolWindowHooks.MakeScrapbookWindow.Register([](QWidget *owner) -> QWidget * { return new TPictureWindow(owner); });
}
