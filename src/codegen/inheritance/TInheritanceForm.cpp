/*
 * Lets the user pick a root class of one dictionary and see its subclasses as a tree that can be
 * searched, clicked, copied and printed. Generating looks up the root, has a builder fill fTree,
 * lays it out and then resizes the picture widget. Screen, clipboard image and printed pages all
 * go through DrawTree, which reads the node positions and the selected node and changes neither. A
 * click or a search sets fSelectedNode, and the entry commands turn that node's name back into a
 * dictionary entry. A non-null fDocument ties the window to its dictionary, and it is cleared on
 * closing, so code that uses it tests it first.
 */
#include "codegen/inheritance/TInheritanceForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/options/AppOptions.h"
#include "app/printing/PrinterSetup.h"
#include "app/services/DictionaryServices.h"
#include "codegen/inheritance/InheritanceBuild.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/files/EntryFiles.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/view/TDictView.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/StringLists.h"
#include "runtime/dialogs/DialogForm.h"
#include "diagram/view/DiagramCommandNumbers.h"
#include "runtime/dialogs/EditCommandNumbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The cut is made after conversion to code page 1252, so it counts bytes of that page, not QString
// characters.
constexpr int kNameLimit = 201;

// Both the measuring in textWidth and the drawing in DrawTree use this font. Column widths come
// from the measurement, so a different font on one side would let names run into the next column's
// lines.
QFont treeFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(8);
    return font;
}

// Message 2640 with the name after it, as a warning.
void warnClassNotFound(const std::string &name)
{
    // LastError is borrowed to carry the custom message and then put back, so an error number set
    // before the call is still there afterwards. CustomMessage is not restored.
    const MessageNumber saved = LastError;
    CustomMessage = MessageTextForBox(2640) + MessageSeparator + name;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = saved;
}

// Shows a ready-made text through the same borrowing of LastError as warnClassNotFound.
void warnText(const std::string &text)
{
    const MessageNumber saved = LastError;
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastError();
    LastError = saved;
}

// Returns a reference, not a copy, so that the assignments in the options dialog write to the
// record itself.
AppOptionsRecType &options()
{
    return CreateAppOptions();
}

} // namespace

// The drawn tree; only the part in view is painted, however tall the tree.
class TInheritancePicture : public QWidget {
public:
    // The form is the parent only at first: setWidget later moves the picture into the scroll
    // area. That is why the way back to the form is kept in fForm and not taken from the parent.
    explicit TInheritancePicture(TInheritanceForm &form) : QWidget(&form), fForm(form)
    {
        // DrawTree paints only lines and text, so the white background has to be filled by the
        // widget before each paint.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        setObjectName(QStringLiteral("Image"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        fForm.DrawTree(painter, event->rect());
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The node is selected before the popup opens, so the menu's enabled items and its
        // commands apply to the name under the pointer.
        const QPoint at = event->position().toPoint();
        fForm.ImageMouseDown(at.x(), at.y());
        if (event->button() == Qt::RightButton)
            fForm.showPopup(event->globalPosition().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Qt delivers a normal press before the double click, so the node is already selected
        // here. When the click hit no name, CmdClick finds no entry and does nothing.
        if (event->button() == Qt::LeftButton)
            fForm.CmdClick(cmdDetails);
    }

private:
    TInheritanceForm &fForm;
};

// Builds the controls only: the class list stays empty until UpdateClassList, and the tree until
// Generate. It takes no slot either; OpenInheritanceWindow does that, which lets
// InheritanceGraphImage use a form without one.
TInheritanceForm::TInheritanceForm(TDataDoc &document, QWidget *parent) : QWidget(parent), fDocument(&document)
{
    setObjectName(QStringLiteral("TInheritanceForm"));
    setWindowTitle(QStringLiteral("Inheritance"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Root:")));
    RootComboBox = new QComboBox;
    RootComboBox->setObjectName(QStringLiteral("RootComboBox"));
    RootComboBox->setEditable(true);
    RootComboBox->setMaxVisibleItems(30);
    RootComboBox->lineEdit()->setMaxLength(40);
    RootComboBox->setMinimumContentsLength(20);
    top->addWidget(RootComboBox);
    GenerateBtn = new QPushButton(QStringLiteral("Generate"));
    GenerateBtn->setObjectName(QStringLiteral("GenerateBtn"));
    top->addWidget(GenerateBtn);
    top->addWidget(new QLabel(QStringLiteral("Select:")));
    SelectComboBox = new QComboBox;
    SelectComboBox->setObjectName(QStringLiteral("SelectComboBox"));
    SelectComboBox->setEditable(true);
    // There is nothing to search before the first tree; GenerateButtonClick enables the box.
    SelectComboBox->setEnabled(false);
    SelectComboBox->setMinimumContentsLength(20);
    top->addWidget(SelectComboBox);
    FindButton = new QPushButton(QStringLiteral("Find"));
    FindButton->setObjectName(QStringLiteral("FindButton"));
    top->addWidget(FindButton);
    OptionsBtn = new QPushButton(QStringLiteral("Options"));
    OptionsBtn->setObjectName(QStringLiteral("OptionsBtn"));
    top->addWidget(OptionsBtn);
    top->addStretch();
    layout->addLayout(top);
    NoteLabel = new QLabel;
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->hide();
    layout->addWidget(NoteLabel);
    fScroll = new QScrollArea;
    fPicture = new TInheritancePicture(*this);
    // A placeholder size, replaced by the real picture size once a tree has been laid out.
    fPicture->resize(1, 1);
    fScroll->setWidget(fPicture);
    fScroll->setBackgroundRole(QPalette::Base);
    layout->addWidget(fScroll, 1);
    resize(640, 420);

    connect(GenerateBtn, &QPushButton::clicked, this, [this] { GenerateButtonClick(); });
    // The activated signal comes from the user's choice, not from changes made by code, so
    // refilling the list in UpdateClassList does not generate a tree.
    connect(RootComboBox, &QComboBox::activated, this, [this] { GenerateButtonClick(); });
    connect(FindButton, &QPushButton::clicked, this, [this] { FindButtonClick(); });
    connect(SelectComboBox, &QComboBox::activated, this, [this] { FindButtonClick(); });
    connect(OptionsBtn, &QPushButton::clicked, this, [this] {
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Graph Options"));
        auto *box = new QVBoxLayout(&dialog);
        auto *alphabetize = new QCheckBox(QStringLiteral("Alphabetize Classes"));
        alphabetize->setObjectName(QStringLiteral("AlphabetizeClassesCheckBox"));
        alphabetize->setChecked(options().InheritanceGraphAlphabetize);
        auto *compress = new QCheckBox(QStringLiteral("Compress Graph"));
        compress->setObjectName(QStringLiteral("CompressGraphCheckBox"));
        compress->setChecked(options().InheritanceGraphCompress);
        box->addWidget(alphabetize);
        box->addWidget(compress);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        box->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Reached only after OK, so Cancel leaves both options as they were. The tree on view is
        // not laid out again; the new values are read at the next Generate.
        options().InheritanceGraphAlphabetize = alphabetize->isChecked();
        options().InheritanceGraphCompress = compress->isChecked();
    });
}

// Covers a form destroyed without a close event, such as the local one in InheritanceGraphImage.
// After a normal close fDocument is already null and nothing more happens.
TInheritanceForm::~TInheritanceForm()
{
    releaseSlot();
}

// Can be called repeatedly: the first call tells the dictionary to forget this window and clears
// fDocument, and later calls find null.
void TInheritanceForm::releaseSlot()
{
    if (fDocument)
        fDocument->ForgetInheritanceWindow(this);
    fDocument = nullptr;
}

void TInheritanceForm::closeEvent(QCloseEvent *event)
{
    // The slot is given up before the speed buttons are refreshed, so their state is worked out
    // with this window no longer counted.
    releaseSlot();
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
    QWidget::closeEvent(event);
}

// Called from the dictionary's side. Clearing fDocument first makes the releaseSlot in closeEvent
// and in the destructor do nothing, so neither reaches back into the dictionary.
void TInheritanceForm::CloseWindow()
{
    // The dictionary has already emptied the slot and is going away.
    fDocument = nullptr;
    // Inside the MDI area the form sits in a sub-window, which has to be closed itself or an empty
    // frame would remain.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
    deleteLater();
}

void TInheritanceForm::UpdateClassList()
{
    // Clearing and refilling the list changes the edit text, so what the user had typed is kept
    // here and put back at the end.
    const QString text = RootComboBox->currentText();
    RootComboBox->clear();
    if (!fDocument)
        return;
    for (const std::string &name : InheritanceClassNames(*fDocument))
        RootComboBox->addItem(platform::fromCp1252(name));
    RootComboBox->setEditText(text);
}

// The bare width, without padding. The builder is given this plus 4, while DrawTree starts the
// connecting line at the bare width, right behind the name.
int TInheritanceForm::textWidth(const std::string &name) const
{
    return QFontMetrics(treeFont()).horizontalAdvance(platform::fromCp1252(name));
}

// The steps depend on their order: Build fills the nodes, Layout gives them positions, and only
// then do PictureWidth and PictureHeight hold for the new tree. An unknown root changes nothing in
// fTree, so the previous tree stays on view. A tree cut short still counts as found.
bool TInheritanceForm::GenerateButtonClick()
{
    bool found = false;
    if (fDocument) {
        const std::string rootName = platform::toCp1252(RootComboBox->currentText()).substr(0, kNameLimit);
        const std::int32_t rootID = FindInheritanceClass(*fDocument, rootName);
        if (rootID == 0) {
            warnClassNotFound(rootName);
        } else {
            found = true;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Node numbers belong to one tree only; an old number would highlight some other class
            // in the new tree or lie past its end.
            fSelectedNode = 0;
            InheritanceBuilder builder(
                fTree, [this](const std::string &name) { return textWidth(name) + 4; },
                options().InheritanceGraphAlphabetize);
            fTruncated = !builder.Build(*fDocument, rootID);
            fTree.Layout(options().InheritanceGraphCompress);
            NoteLabel->setText(QStringLiteral("The tree is cut short at %1 classes: the rest of it is not drawn.")
                                   .arg(InheritanceTree::kMaxNodes));
            NoteLabel->setVisible(fTruncated);
            setWindowTitle(QStringLiteral("Inheritance:") + platform::fromCp1252(rootName));
            QStringList names;
            for (int i = 1; i <= fTree.MaxNode(); ++i)
                names.append(platform::fromCp1252(fTree.NodeAt(i).Name));
            // The list order need not match the node numbers, because FindButtonClick searches by
            // text and not by list index.
            SortStrings(names, fDocument->fState.CaseSensitive);
            SelectComboBox->clear();
            SelectComboBox->addItems(names);
            // Qt does not accept widgets larger than QWIDGETSIZE_MAX in either direction, so the
            // size is capped before the resize.
            const int width = std::min<std::int32_t>(fTree.PictureWidth(), QWIDGETSIZE_MAX);
            const int height = std::min<std::int32_t>(fTree.PictureHeight(), QWIDGETSIZE_MAX);
            fPicture->resize(width, height);
            fPicture->update();
            QApplication::restoreOverrideCursor();
        }
    }
    // Tests the tree and not the found flag: after a failed lookup the earlier tree is still there
    // and can still be searched.
    if (fTree.MaxNode() > 0)
        SelectComboBox->setEnabled(true);
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
    return found;
}

// Works in picture coordinates and leaves any scaling or shifting to the caller's painter, which
// is how one routine serves screen, image and printer.
void TInheritanceForm::DrawTree(QPainter &painter, const QRect &clip) const
{
    painter.setFont(treeFont());
    const QFontMetrics metrics(treeFont());
    // The highlighted node and its ancestors, back to the root.
    std::vector<bool> highlighted(static_cast<std::size_t>(fTree.MaxNode() + 1), false);
    // Follows the parent numbers upward and stops at 0, which is no node. With nothing selected
    // the loop does not run and the whole tree is drawn black.
    for (int n = fSelectedNode; n > 0; n = fTree.NodeAt(n).ParentNodeIndex)
        highlighted[static_cast<std::size_t>(n)] = true;
    const std::int32_t middle = InheritanceTree::kTextMiddle;
    for (int i = 1; i <= fTree.MaxNode(); ++i) {
        const InheritanceTree::Node &node = fTree.NodeAt(i);
        const QString name = platform::fromCp1252(node.Name);
        const int width = metrics.horizontalAdvance(name);
        // The node's vertical extent includes its children's rows, because the bar and branch
        // lines are drawn with the parent. Testing the name's row alone would lose those lines
        // when the parent is scrolled out of view. A node at y 5 with children at 5 and 37 spans 5
        // to 53.
        std::int32_t top = node.y, bottom = node.y + InheritanceTree::kRowPitch;
        for (int child : node.Subclass) {
            top = std::min(top, fTree.NodeAt(child).y);
            bottom = std::max(bottom, fTree.NodeAt(child).y + InheritanceTree::kRowPitch);
        }
        // Only the vertical extent is tested. With the span 5 to 53, a clip starting at 60 skips
        // the node and one starting at 40 draws it, although its name lies above the clip.
        if (bottom < clip.top() || top > clip.bottom())
            continue;
        const bool onPath = highlighted[static_cast<std::size_t>(i)];
        painter.setPen(onPath ? Qt::red : Qt::black);
        // drawText expects the baseline, while node.y is the top of the row, so the ascent is
        // added.
        painter.drawText(QPoint(node.x, node.y + metrics.ascent()), name);
        if (!node.Subclass.empty()) {
            // The left edge of the children's column. The vertical bar stands 5 pixels before it,
            // and each child's short branch fills that gap.
            const std::int32_t k = fTree.ColumnAt(node.Column + 1).Left;
            // Start values that the first child replaces. Children at y 5, 21 and 37 have their
            // middles at 13, 29 and 45, so the bar runs from 13 to 45.
            std::int32_t lowest = INT32_MAX, highest = INT32_MIN;
            for (int child : node.Subclass) {
                const std::int32_t y = fTree.NodeAt(child).y + middle;
                painter.setPen(highlighted[static_cast<std::size_t>(child)] ? Qt::red : Qt::black);
                painter.drawLine(k - InheritanceTree::kBarOffset, y, k, y);
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
            // The whole bar is drawn black first; the red part of the path is laid over it below,
            // so this order must stay.
            painter.setPen(Qt::black);
            painter.drawLine(k - InheritanceTree::kBarOffset, lowest, k - InheritanceTree::kBarOffset, highest);
            // The line to the bar is on the path only when the path goes on to a child.
            const bool pathGoesOn = std::any_of(node.Subclass.begin(), node.Subclass.end(), [&](int child) {
                return highlighted[static_cast<std::size_t>(child)];
            });
            painter.setPen(pathGoesOn ? Qt::red : Qt::black);
            painter.drawLine(node.x + width, node.y + middle, k - InheritanceTree::kBarOffset, node.y + middle);
            // The highlighted path runs along the bar from the child up to its parent's line.
            for (int child : node.Subclass) {
                // With the parent at y 5 and the highlighted child at y 37, the red stretch runs
                // from 45 to 13, and the bar's other parts stay black.
                if (!highlighted[static_cast<std::size_t>(child)])
                    continue;
                painter.setPen(Qt::red);
                painter.drawLine(k - InheritanceTree::kBarOffset, fTree.NodeAt(child).y + middle,
                                 k - InheritanceTree::kBarOffset, node.y + middle);
            }
        }
    }
    painter.setPen(Qt::black);
}

// The common end of a search and a click: repaint, bring the node into view, refresh the buttons.
// With no node selected the scroll position is left alone.
void TInheritanceForm::selectedChanged()
{
    fPicture->update();
    if (fSelectedNode > 0) {
        const InheritanceTree::Node &node = fTree.NodeAt(fSelectedNode);
        fScroll->ensureVisible(node.x, node.y, 20, 20);
    }
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

void TInheritanceForm::FindButtonClick()
{
    const std::string text = platform::toCp1252(SelectComboBox->currentText()).substr(0, kNameLimit);
    // A failed search stores 0, which removes the old highlight; the warning follows once the
    // selection has been updated.
    fSelectedNode = fTree.FindNode(text);
    selectedChanged();
    if (fSelectedNode == 0)
        warnClassNotFound(text);
}

void TInheritanceForm::ImageMouseDown(std::int32_t x, std::int32_t y)
{
    // A click off any name gives 0 and so clears the selection.
    fSelectedNode = fTree.NodeAtPoint(x, y);
    selectedChanged();
}

// The tree keeps names, not entry numbers, so the entry is looked up afresh on each call. A result
// of 0 means there is no entry to act on.
std::int32_t TInheritanceForm::selectedEntry() const
{
    if (!fDocument || fSelectedNode == 0)
        return 0;
    return fDocument->FindEntryID(fTree.NodeAt(fSelectedNode).Name);
}

// Copy and print concern the whole picture and need only a tree. The other commands act on one
// class and need a selected node whose name is still found in the dictionary.
bool TInheritanceForm::CommandEnabled(int command) const
{
    switch (command) {
    case kCopyCmd:
    case cmdPrint:
        return fTree.MaxNode() > 0;
    default:
        return selectedEntry() != 0;
    }
}

void TInheritanceForm::CmdClick(int command)
{
    // Checked here as well as in the menu, because a double click comes straight to this method.
    if (!CommandEnabled(command))
        return;
    const std::int32_t entry = selectedEntry();
    // RunEntryCommand gets the first chance at the command; the switch handles what it does not
    // take.
    if (fDocument && RunEntryCommand(*fDocument, entry, command))
        return;
    switch (command) {
    case kCopyCmd: {
        const QImage image = Picture();
        if (image.isNull())
            warnText("The picture is too large to copy to the clipboard.");
        else
            QGuiApplication::clipboard()->setImage(image);
        break;
    }
    case cmdPrint:
        Print();
        break;
    // fDocument cannot be null here: CommandEnabled has required a non-zero entry, and
    // selectedEntry returns one only when there is a document.
    case kShowEntryCommand:
        fDocument->ClearSelectionChain();
        // The old selection is cleared first so that this entry is the only one added, and the
        // flags are brought up to date before the entry is shown.
        fDocument->AddToSelection(entry);
        fDocument->UpdateSelectionFlags();
        ShowSelectedEntry(*fDocument);
        if (TDictView *view = fDocument->DictView()) {
            view->ScrollToEntry(entry);
            view->ForceRedraw();
        }
        break;
    default:
        break;
    }
}

// Menu and actions are local and live until exec returns, so the enabled states are worked out
// anew each time for the current selection.
void TInheritanceForm::showPopup(const QPoint &globalPosition)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        const char *name;
        const char *caption;
        int command;
        QKeySequence shortcut;
    } items[] = {
        {"CopyCmd", "&Copy", kCopyCmd, QKeySequence(QStringLiteral("Ctrl+C"))},
        {"PrintCmd", "&Print...", cmdPrint, {}},
        {"ObjectDetailsCmd", "&Details...", cmdDetails, QKeySequence(QStringLiteral("Ctrl+E"))},
        {"ObjectCodeCmd", "&Code...", cmdCode, QKeySequence(QStringLiteral("Ctrl+J"))},
        {"ObjectSpecCmd", "&Specification...", cmdSpecification, QKeySequence(QStringLiteral("Ctrl+K"))},
        {"ObjectHTMLCmd", "&HTML...", cmdHTML, QKeySequence(QStringLiteral("Ctrl+H"))},
        {"ObjectNotesCmd", "&Notes...", cmdNotes, QKeySequence(QStringLiteral("Ctrl+N"))},
        {"ObjectTestCmd", "&Test...", cmdTest, {}},
        {"DefineCmd", "&Define...", kShowEntryCommand, QKeySequence(QStringLiteral("Ctrl+O"))},
    };
    for (const auto &item : items) {
        QAction *action = menu.addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
        action->setEnabled(CommandEnabled(item.command));
        const int command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { CmdClick(command); });
        // Separates the two commands for the whole picture from those for the selected class.
        if (item.command == cmdPrint)
            menu.addSeparator();
    }
    menu.exec(globalPosition);
}

QImage TInheritanceForm::Picture() const
{
    if (fTree.MaxNode() == 0)
        return {};
    // 64-bit values keep the product from overflowing: two sides at the limit of 131068 give over
    // 17 thousand million pixels. The area has its own limit, so 2000 by 48000 (96 million)
    // passes, while 10000 by 48000 (480 million) is refused.
    const std::int64_t width = fTree.PictureWidth(), height = fTree.PictureHeight();
    // Beyond what one image can hold: the caller says so rather than copying a cut picture.
    if (width <= 0 || height <= 0 || width > 32767 * 4 || height > 32767 * 4 || width * height > 400'000'000)
        return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB16);
    // At two bytes a pixel the largest permitted image needs 800 million bytes, so the allocation
    // can still fail; the caller gets a null image then too.
    if (image.isNull())
        return {};
    // A new QImage has undefined contents, and DrawTree paints no background.
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawTree(painter, image.rect());
    return image;
}

// Returns false when there is no tree or no printer, when the user cancels the dialog, or when
// painting cannot begin.
bool TInheritanceForm::Print()
{
    if (fTree.MaxNode() == 0 || !HasPrinter())
        return false;
    platform::Printer &printer = SharedPrinter();
    if (!RunPrintDialog(printer))
        return false;
    printer.setDocName(windowTitle());
    // Read after the dialog, since the user may change the orientation there and the page grid
    // depends on it.
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    const PageGrid grid = InheritancePageGrid(fTree.PictureWidth(), fTree.PictureHeight(), landscape);
    QPainter painter;
    if (!painter.begin(printer.device()))
        return false;
    // Picture pixels are printed at three quarters of a point each.
    const double scaleX = printer.device()->logicalDpiX() / 72.0 * 0.75,
                 scaleY = printer.device()->logicalDpiY() / 72.0 * 0.75;
    for (int page = 0; page < grid.Rows * grid.Columns; ++page) {
        if (page > 0 && !printer.newPage())
            break;
        // Each page sets its own scale and shift; without save and restore they would add up from
        // page to page.
        painter.save();
        // At 600 dots per inch the factor is 600 / 72 * 0.75 = 6.25 device dots per picture pixel.
        painter.scale(scaleX, scaleY);
        // Scaling comes first, so this shift is in picture pixels. The factor 4/3 undoes the 0.75
        // of the scale: an offset of -720 moves the picture by -960 pixels.
        painter.translate(grid.OffsetX(page) * 4 / 3, grid.OffsetY(page) * 4 / 3);
        // The part of the picture this page shows, so its corner is the shift with the opposite
        // sign: a shift of -960 gives a clip starting at 960.
        const QRect clip(-grid.OffsetX(page) * 4 / 3, -grid.OffsetY(page) * 4 / 3, 1416, 1416);
        DrawTree(painter, clip);
        painter.restore();
    }
    painter.end();
    return true;
}

TInheritanceForm *OpenInheritanceWindow(TDataDoc &dictionary)
{
    // Slots count from 1; 0 means that none is free.
    const std::int32_t slot = dictionary.FreeInheritanceSlot();
    if (slot == 0) {
        warnText("Ten inheritance windows are open for this dictionary. Close one of them to open another.");
        return nullptr;
    }
    auto *form = new TInheritanceForm(dictionary);
    dictionary.TakeInheritanceSlot(slot, form);
    QMdiArea *area = FrameForm ? FrameForm->MdiArea() : nullptr;
    if (area) {
        QMdiSubWindow *sub = area->addSubWindow(form);
        // Closing the sub-window deletes it together with the form it holds. Without an MDI area
        // the form is its own window and gets the attribute itself.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(700, 480);
        sub->show();
        area->setActiveSubWindow(sub);
    } else {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    }
    // The constructor leaves the root list empty, so it is filled here.
    form->UpdateClassList();
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
    ShowDialogControls(form);
    return form;
}

QImage InheritanceGraphImage(TDataDoc &dictionary, const std::string &rootName)
{
    // Looked up beforehand because GenerateButtonClick would answer an unknown class with a
    // warning box, while this function should just return a null image.
    if (FindInheritanceClass(dictionary, rootName) == 0)
        return {};
    TInheritanceForm form(dictionary);
    form.RootComboBox->setEditText(platform::fromCp1252(rootName));
    if (!form.GenerateButtonClick())
        return {};
    return form.Picture();
}

void RegisterInheritanceWindow()
{
    // The result is 0 both without a current dictionary and with all slots taken, so the hook's
    // user cannot tell the two apart.
    DictionaryHooks.FreeInheritanceSlot.Register([]() -> std::int16_t {
        TDataDoc *dictionary = CurrentDictionary();
        return dictionary ? static_cast<std::int16_t>(dictionary->FreeInheritanceSlot()) : 0;
    });
}

// The command is enabled for any current dictionary, even with no slot left; OpenInheritanceWindow
// then tells the user why no window opens.
void RegisterInheritanceCommands(TApp &app)
{
    app.RegisterCommand(
        cmdInheritanceGraph,
        [] {
            if (TDataDoc *dictionary = CurrentDictionary())
                OpenInheritanceWindow(*dictionary);
        },
        [] { return CurrentDictionary() != nullptr; });
}
