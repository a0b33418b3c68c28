/*
 * Builds the browse window, with a button bar and three lists above the text, and turns its mouse,
 * focus and size events into calls on the document. The document is connected in a fixed order:
 * callbacks first, then IBrowseViews to make the list views, then the mouse drivers that point at
 * those views, and finally the first refresh. A press on a list or on the text sets the document's
 * fActivePanel, from which buttons and menus take their meaning. Button states travel back through
 * the OnEnableButtons callback.
 */
#include "codegen/browse/TBrowseForm.h"

#include "app/core/AppGlobals.h"
#include "app/core/MousePressDriver.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/core/DocumentFactory.h"
#include "app/core/FrameDocuments.h"
#include "app/options/AppOptions.h"
#include "dictionary/view/TDictView.h"
#include "runtime/dialogs/InputState.h"
#include "runtime/dialogs/EditControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMoveEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

constexpr int kMinimumWidth = 430;
constexpr int kMinimumHeight = 240;
constexpr int kButtonBarHeight = 29;
// The splitter cannot collapse its parts, so dragging it stops at this height for the lists.
constexpr int kPanelMinimumHeight = 100;

// Rows with the caption "-" and number 0 are separators; a null last field means that the item has
// no shortcut text.
constexpr EditPopupItem kBrowsePopupItems[] = {
    {"CutCmd", "Cu&t", kCutCmd, "Ctrl+X"},
    {"CopyCmd", "&Copy", kCopyCmd, "Ctrl+C"},
    {"PasteCmd", "&Paste", kPasteCmd, "Ctrl+V"},
    {"", "-", 0, nullptr},
    {"SelectAllCmd", "Select &All", kSelectAllCmd, nullptr},
    {"AlignCmd", "Alig&n", 900, nullptr},
    {"ShiftLeftCmd", "Shift &Left", 901, nullptr},
    {"ShiftRightCmd", "Shift &Right", 902, nullptr},
    {"", "-", 0, nullptr},
    {"PasteKeyCmd", "Paste &Key From Dictionary Entry...", 856, nullptr},
    {"PasteCodeCmd", "Paste C&ode From Dictionary Entry", 885, nullptr},
    {"PasteTemplateCmd", "Paste &Template", 857, nullptr},
    {"RequirementShowRequirementsCmd", "Show &Requirements...", 888, nullptr},
};

// Packs Qt's modifiers into the bits that SetMouseEventState takes. A left press with Shift held
// gives kEventShift | kEventLeft, and a double-click adds kEventDouble.
std::uint16_t modifiersOf(const QMouseEvent *event)
{
    std::uint16_t bits = 0;
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys.testFlag(Qt::ShiftModifier))
        bits |= kEventShift;
    if (keys.testFlag(Qt::AltModifier))
        bits |= kEventAlt;
    if (keys.testFlag(Qt::ControlModifier))
        bits |= kEventControl;
    if (event->buttons().testFlag(Qt::LeftButton))
        bits |= kEventLeft;
    if (event->type() == QEvent::MouseButtonDblClick)
        bits |= kEventDouble;
    return bits;
}

// Builds a scroll box around a new list image and hands the image back through the reference. The
// box owns the image from setWidget on, and the layout it is added to gives the box its parent.
QScrollArea *memberBox(const char *name, BrowseListImage *&image, const char *imageName)
{
    auto *box = new QScrollArea;
    box->setObjectName(QString::fromLatin1(name));
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar that stays visible keeps the list's width the same whether or not its rows
    // overflow.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setWidgetResizable(true);
    image = new BrowseListImage;
    image->setObjectName(QString::fromLatin1(imageName));
    box->setWidget(image);
    return box;
}

} // namespace

TBrowseForm::TBrowseForm(QWidget *parent) : TEditForm(72, kBrowsePopupItems, parent)
{
    setObjectName(QStringLiteral("BrowseForm"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    Panel = new QWidget;
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setMinimumHeight(kPanelMinimumHeight);
    auto *panelLayout = new QVBoxLayout(Panel);
    panelLayout->setContentsMargins(4, 0, 4, 0);
    panelLayout->setSpacing(0);

    BtnPanel = new QWidget;
    BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
    BtnPanel->setFixedHeight(kButtonBarHeight);
    auto *bar = new QHBoxLayout(BtnPanel);
    bar->setContentsMargins(0, 2, 0, 2);
    auto button = [&](QPushButton *&target, const char *name, const char *caption) {
        target = new QPushButton(QString::fromLatin1(caption));
        target->setObjectName(QString::fromLatin1(name));
        // Without focus of their own, the buttons leave the keyboard focus on the list or text
        // that was in use when they were clicked.
        target->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(target);
    };
    button(NewBtn, "NewBtn", "New");
    button(SubclassBtn, "SubclassBtn", "Subclass");
    button(EditBtn, "EditBtn", "Edit");
    button(DeleteBtn, "DeleteBtn", "Delete");
    button(KeyBtn, "KeyBtn", "Key");
    button(CodeBtn, "CodeBtn", "Code");
    Label1 = new QLabel(
        QStringLiteral("Alt+Doubleclick to edit details of selected entry, operation or attribute from panels."));
    Label1->setObjectName(QStringLiteral("Label1"));
    bar->addWidget(Label1, 1);
    panelLayout->addWidget(BtnPanel);

    auto *lists = new QHBoxLayout;
    lists->setSpacing(1);
    ClassImage = new ClassListImage;
    ClassImage->setObjectName(QStringLiteral("ClassImage"));
    ClassImage->ScrollBar()->setObjectName(QStringLiteral("ClassScrollBar"));
    ClassImage->ScrollBar()->setPageStep(8);
    ClassImage->ScrollBar()->setSingleStep(1);
    // The class image's mouse events are caught in eventFilter, while the two member images report
    // theirs through the callbacks set by route.
    ClassImage->installEventFilter(this);
    OperationScrollBox = memberBox("OperationScrollBox", OperationImage, "OperationImage");
    AttributeScrollBox = memberBox("AttributeScrollBox", AttributeImage, "AttributeImage");
    lists->addWidget(ClassImage, 1);
    lists->addWidget(OperationScrollBox, 1);
    lists->addWidget(AttributeScrollBox, 1);
    panelLayout->addLayout(lists, 1);

    // The text goes under the panel, a splitter between them.
    layout()->removeWidget(Memo);
    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(4);
    Splitter->addWidget(Panel);
    Splitter->addWidget(Memo);
    // Extra height goes to the text: when the window grows by 50 pixels, the panel with the lists
    // keeps its height.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    // Starting heights, which the splitter scales to the room it has, so they act as a 2 to 3
    // ratio.
    Splitter->setSizes({200, 300});
    Splitter->setChildrenCollapsible(false);
    layout()->addWidget(Splitter);
    // A text edit gets its mouse presses on the viewport, so a filter on Memo itself would miss
    // them.
    Memo->viewport()->installEventFilter(this);

    TBrowseDoc *document = BrowseDocument();
    // Without a browse document the form keeps its widgets but gets no list views, drivers or
    // button connections.
    if (!document)
        return;
    BrowsePictures pictures;
    pictures.ClassImage = ClassImage;
    pictures.OperationImage = OperationImage;
    pictures.AttributeImage = AttributeImage;
    pictures.OperationScrollBox = OperationScrollBox;
    pictures.AttributeScrollBox = AttributeScrollBox;
    // Both callbacks are set before the lists are made, so that the first button update already
    // reaches the form. They capture the form, so it has to exist whenever the document calls
    // them.
    document->OnEnableButtons = [this](const BrowseButtonStates &states) { applyButtons(states); };
    document->OnFocusText = [this] { FocusBrowseText(); };
    document->IBrowseViews(pictures);
    ClassImage->OnResize = [document] {
        if (document->fClassView)
            document->fClassView->UpdateClassScroller();
    };
    // The drivers take plain pointers to the views, so IBrowseViews must have run before, and the
    // views must last as long as the drivers are used.
    fClassMouse = new MousePressDriver(document->fClassView.get(), this);
    fOperationMouse = new MousePressDriver(document->fOperationView.get(), this);
    fAttributeMouse = new MousePressDriver(document->fAttributeView.get(), this);

    // Gives both member images the same handling. Qt sends a double-click in place of the second
    // press, so that click does not go through listPress.
    auto route = [this](BrowseListImage *image, BrowsePanel panel, MousePressDriver *driver, QScrollArea *box) {
        image->OnPress = [this, panel, driver, box](QMouseEvent *event) { listPress(panel, driver, box, event); };
        image->OnMove = [driver](QMouseEvent *event) { driver->Move(ToSPoint(event->position().toPoint())); };
        image->OnRelease = [this, driver](QMouseEvent *event) { listRelease(driver, event); };
        image->OnDoubleClick = [this, panel](QMouseEvent *event) {
            // The state has to be stored first, because EventAltDown is read from it in the call
            // below.
            SetMouseEventState(modifiersOf(event), std::int16_t(event->position().x()),
                               std::int16_t(event->position().y()));
            if (TBrowseDoc *doc = BrowseDocument())
                doc->ListDoubleClick(panel, EventAltDown);
        };
    };
    route(OperationImage, BrowsePanel::Operation, fOperationMouse, OperationScrollBox);
    route(AttributeImage, BrowsePanel::Attribute, fAttributeMouse, AttributeScrollBox);
    connect(NewBtn, &QPushButton::clicked, this, [this] {
        if (auto *d = BrowseDocument())
            d->NewBtnClick();
    });
    connect(SubclassBtn, &QPushButton::clicked, this, [this] {
        if (auto *d = BrowseDocument())
            d->SubclassBtnClick();
    });
    connect(EditBtn, &QPushButton::clicked, this, [this] {
        if (auto *d = BrowseDocument())
            d->EditBtnClick();
    });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] {
        if (auto *d = BrowseDocument())
            d->DeleteBtnClick();
    });
    connect(KeyBtn, &QPushButton::clicked, this, [this] {
        if (auto *d = BrowseDocument())
            d->KeyBtnClick();
    });
    connect(CodeBtn, &QPushButton::clicked, this, [this] {
        if (auto *d = BrowseDocument())
            d->CodeBtnClick();
    });
    // Moving the splitter changes the room that the lists have, so they are fitted and drawn
    // again.
    connect(Splitter, &QSplitter::splitterMoved, this, [this] { redrawLists(); });
    // Runs once everything is connected: it fills the lists and sends the first button states.
    document->UpdateBrowseWindow(true);
}

TBrowseForm::~TBrowseForm() = default;

TBrowseDoc *TBrowseForm::BrowseDocument() const
{
    return BrowseDocumentOf(Document());
}

void TBrowseForm::applyButtons(const BrowseButtonStates &states)
{
    EnableBitBtn(NewBtn, states.New);
    EnableBitBtn(SubclassBtn, states.Subclass);
    EnableBitBtn(EditBtn, states.Edit);
    EnableBitBtn(DeleteBtn, states.Delete);
    EnableBitBtn(KeyBtn, states.Key);
    EnableBitBtn(CodeBtn, states.Code);
}

// Fits and draws the lists from what they already hold; reading the dictionary again is
// UpdateBrowseWindow's part.
void TBrowseForm::redrawLists()
{
    TBrowseDoc *document = BrowseDocument();
    // IBrowseViews makes the three views together, so testing the class view covers the other two.
    if (!document || !document->fClassView)
        return;
    document->fClassView->Draw();
    document->fOperationView->AdjustFrame();
    document->fAttributeView->AdjustFrame();
    document->fOperationView->Draw();
    document->fAttributeView->Draw();
}

// Other buttons than the left one are ignored before anything changes, so a right click moves
// neither the focus nor the active panel.
void TBrowseForm::listPress(BrowsePanel panel, MousePressDriver *driver, QWidget *focus, QMouseEvent *event)
{
    TBrowseDoc *document = BrowseDocument();
    if (!document || event->button() != Qt::LeftButton)
        return;
    focus->setFocus();
    // Set before the driver handles the press, so that whatever the press sets off already finds
    // the new panel.
    document->fActivePanel = panel;
    const QPoint at = event->position().toPoint();
    // Stored before Press, so that code run by the driver can ask for the modifiers and the
    // position of this click.
    SetMouseEventState(modifiersOf(event), std::int16_t(at.x()), std::int16_t(at.y()));
    driver->Press(ToSPoint(at));
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

void TBrowseForm::listRelease(MousePressDriver *driver, QMouseEvent *event)
{
    // The driver finishes first, since its release can still settle the selection that the drawing
    // and the button states then show.
    driver->Release(ToSPoint(event->position().toPoint()));
    redrawLists();
    if (TBrowseDoc *document = BrowseDocument())
        document->EnableBrowseButtons();
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

// Makes the text the active panel, either on a press in it or when the document asks after Key or
// Code. With the Text panel BrowseButtonRule finds neither a selection nor a list to add to, so
// the six buttons go off until a list is pressed again.
void TBrowseForm::FocusBrowseText()
{
    Memo->setFocus();
    if (TBrowseDoc *document = BrowseDocument()) {
        document->fActivePanel = BrowsePanel::Text;
        redrawLists();
        document->EnableBrowseButtons();
    }
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
}

// Watches three objects: the class image for its mouse events, the text's viewport for presses,
// and the surrounding sub-window for moves. Whatever is not handled here goes on to TEditForm.
bool TBrowseForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool mouseEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
                            || event->type() == QEvent::MouseButtonRelease
                            || event->type() == QEvent::MouseButtonDblClick;
    // Other events of the class image, such as painting, are passed on, as are mouse events that
    // come before the driver exists.
    if (watched == ClassImage && fClassMouse && mouseEvent) {
        // Only mouse events reach this point, so the cast is sound.
        auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            listPress(BrowsePanel::Class, fClassMouse, ClassImage, mouse);
            return true; // the dictionary's own click handling is not the class list's
        case QEvent::MouseMove:
            fClassMouse->Move(ToSPoint(mouse->position().toPoint()));
            return true;
        case QEvent::MouseButtonRelease:
            listRelease(fClassMouse, mouse);
            return true;
        case QEvent::MouseButtonDblClick:
            // As with the member lists, the Alt state must be stored before EventAltDown is read.
            SetMouseEventState(modifiersOf(mouse), std::int16_t(mouse->position().x()),
                               std::int16_t(mouse->position().y()));
            if (TBrowseDoc *document = BrowseDocument())
                document->ListDoubleClick(BrowsePanel::Class, EventAltDown);
            return true;
        default:
            break;
        }
    }
    // The press is not consumed, so the text still places its cursor after the panel has changed.
    if (watched == Memo->viewport() && event->type() == QEvent::MouseButtonPress)
        FocusBrowseText();
    if (fFrame && watched == fFrame.data() && event->type() == QEvent::Move)
        countWindowChange();
    return TEditForm::eventFilter(watched, event);
}

// The base lays out its part first, so that the lists are then fitted to the new size. The tests
// are needed because a resize can arrive before the lists exist.
void TBrowseForm::resizeEvent(QResizeEvent *event)
{
    TEditForm::resizeEvent(event);
    redrawLists();
    if (TBrowseDoc *document = BrowseDocument(); document && document->fClassView)
        document->fClassView->UpdateClassScroller();
    countWindowChange();
}

void TBrowseForm::moveEvent(QMoveEvent *event)
{
    TEditForm::moveEvent(event);
    // Counts only when the form is a window of its own; inside a frame, eventFilter counts the
    // frame's moves instead.
    if (isWindow())
        countWindowChange();
}

bool TBrowseForm::event(QEvent *event)
{
    // Inside the frame the form sits still in its sub-window; the sub-window is what moves.
    if (event->type() == QEvent::ParentChange) {
        // The old frame is released first; otherwise its moves would still be counted for this
        // document after the form had left it.
        if (fFrame)
            fFrame->removeEventFilter(this);
        // Qt sends this event after the change, so this is the new parent. The cast gives null
        // when that is not a sub-window, and then no frame is watched.
        fFrame = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (fFrame)
            fFrame->installEventFilter(this);
    }
    return TEditForm::event(event);
}

void TBrowseForm::countWindowChange()
{
    // Size and position count as a change only if the option asks for it. The visibility test
    // keeps events from before the window is shown from marking the document as changed.
    if (AppOptions && AppOptions->ChangedIfWindowResized && isVisible())
        if (TDocument *document = Document())
            document->BumpChangeCount();
}

void TBrowseForm::FormActivate()
{
    TEditForm::FormActivate();
    TBrowseDoc *document = BrowseDocument();
    if (!document)
        return;
    if (App)
        App->SetActiveDDandRqt(document);
    // The dictionary may have been edited from another window in the meantime, so the lists are
    // rebuilt on activation, class scroller included.
    document->UpdateBrowseWindow(true);
}

void TBrowseForm::FormDeactivate()
{
    // The panel stays None until a list or the text has been used, and until then no command is
    // committed on leaving.
    if (App && BrowseDocument() && BrowseDocument()->fActivePanel != BrowsePanel::None)
        App->CommitLastCommand();
    TEditForm::FormDeactivate();
}

void RegisterBrowseWindow()
{
    // The document has to be initialised with its kind before it is handed over; the caller owns
    // it through the unique_ptr.
    RegisterDocumentKind(DocumentKind::Browse, [](TDocument *, std::int16_t kind) -> std::unique_ptr<TDocument> {
        auto document = std::make_unique<TBrowseDoc>();
        document->ICodeDoc(kind);
        return document;
    });
    // The parent offered by the caller is not used, so the form starts without the one it is
    // given.
    RegisterDocumentWindowKind(DocumentWindowKind::Browse, [](QWidget *) { return new TBrowseForm; });
}
