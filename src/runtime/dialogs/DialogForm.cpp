/*
 * Prepares a newly created form for use and keeps track of the dialog that scripts may reach.
 * SetUpCreatedDialog records a name taken from the caption, fits and places the form, may list its
 * controls, and attaches the tools whose names match. Those tools run through a hook, started by a
 * gear button or by an event filter that belongs to the dialog. A closed mark on each tracked
 * window, together with CurrentToolDialog, decides what ScriptToolDialog returns. The functions at
 * the end place single controls and route the mouse wheel.
 */
#include "runtime/dialogs/DialogForm.h"

#include "runtime/dialogs/DialogButtons.h"
#include "runtime/dialogs/InputGuards.h"
#include "runtime/dialogs/DialogOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cstring>

// A QPointer turns null when its widget is destroyed, so a deleted dialog is not handed out later.
QPointer<QWidget> CurrentToolDialog;
std::int16_t DialogLoadTool = 0;
std::int16_t DialogClickTool = 0;
std::int16_t DialogCloseTool = 0;

namespace {

// Dynamic properties kept on the widget itself, so they vanish with it and need no table of open
// dialogs.
constexpr const char *kDialogNameProperty = "qvDialogName";
constexpr const char *kClosedProperty = "qvDialogClosed";
constexpr const char *kBindingName = "qvDialogToolBinding";

// Dialogs that scripts themselves own: making one must not take the scripts' dialog away.
constexpr std::array kScriptOwnedDialogs{"THTMLReportDlg", "TUserDlg", "TScriptDebugDlg", "TQuestionDlg",
                                         "TSelectionDlg"};
// Dialogs whose controls are never listed for script writers.
constexpr std::array kUnlistedDialogs{"THTMLReportDlg", "TUserDlg"};

template <std::size_t N>
bool isOneOf(const QWidget *w, const std::array<const char *, N> &classNames)
{
    // Compares class names along the whole inheritance chain, so a class derived from a listed one
    // matches too.
    for (const char *name : classNames)
        if (w->inherits(name))
            return true;
    return false;
}

// The colon is part of the prefix, so "DialogLoad:Color" does not match "Dialog:" and a tool name
// fits at most one entry.
struct DialogToolPrefix {
    const char *prefix;
    DialogToolKind kind;
};

// Prefixes in the order they are tried; a name must be longer than its prefix.
constexpr std::array kDialogToolPrefixes{
    DialogToolPrefix{"Dialog:", DialogToolKind::Gear},         DialogToolPrefix{"DialogRight:", DialogToolKind::Gear},
    DialogToolPrefix{"DialogLeft:", DialogToolKind::GearLeft}, DialogToolPrefix{"DialogLoad:", DialogToolKind::Load},
    DialogToolPrefix{"DialogClick:", DialogToolKind::Click},   DialogToolPrefix{"DialogClose:", DialogToolKind::Close},
};

void runTool(DialogToolKind kind, int tool, QWidget *dialog)
{
    // Tool numbers start at 1; 0 means that nothing is attached for this event.
    const auto &run = DialogHooks.runDialogTool;
    if (run.Available() && tool > 0)
        run(kind, tool, dialog);
}

// The hooks of one dialog. Each dialog runs the tools attached to it; the shared globals only
// record the last ones attached.
class DialogToolBinding : public QObject {
public:
    // The binding is a child of the dialog and is deleted with it, which also ends the event
    // filter and the connection.
    explicit DialogToolBinding(QWidget *dialog) : QObject(dialog), dialog_(dialog)
    {
        setObjectName(QLatin1String(kBindingName));
        dialog->installEventFilter(this);
        // A QDialog reports its end through finished, whichever way it was closed. Other windows
        // have no such signal, so eventFilter catches their Close event instead.
        if (auto *d = qobject_cast<QDialog *>(dialog))
            connect(d, &QDialog::finished, this, [this] { closed(); });
    }

    static DialogToolBinding *of(QWidget *dialog)
    {
        // Found by name and checked by type: the class has no meta-object of its own, so a search
        // by type alone would take any child (the dialog's layout) for it.
        auto *b = dynamic_cast<DialogToolBinding *>(
            dialog->findChild<QObject *>(QLatin1String(kBindingName), Qt::FindDirectChildrenOnly));
        // Reusing the binding keeps it to one per dialog; a second one would run the tools twice
        // and split their numbers between two objects.
        return b ? b : new DialogToolBinding(dialog);
    }

    int loadTool = 0;
    int clickTool = 0;
    int closeTool = 0;

protected:
    // Answers false in every case, so the dialog still handles its events as usual; the filter
    // only watches.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != dialog_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // A dialog that is closed and later shown again becomes reachable for scripts once
            // more.
            dialog_->setProperty(kClosedProperty, false);
            break;
        case QEvent::WindowActivate:
            // Activation comes each time the window gets the focus back, so the load tool can run
            // more than once for one dialog.
            runTool(DialogToolKind::Load, loadTool, dialog_);
            break;
        case QEvent::MouseButtonRelease:
            // Reaches the dialog for releases on its own surface or on a child that ignores them;
            // a button that handles its click does not start this tool.
            runTool(DialogToolKind::Click, clickTool, dialog_);
            break;
        case QEvent::Close:
            if (!qobject_cast<QDialog *>(dialog_))
                closed();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void closed()
    {
        // The tool runs before the closed mark is set, so ScriptToolDialog can still return this
        // dialog while the tool works on it.
        runTool(DialogToolKind::Close, closeTool, dialog_);
        dialog_->setProperty(kClosedProperty, true);
    }

    QWidget *dialog_;
};

// Keeps a gear button at its distance from the dialog's bottom (and right) edge when the dialog's
// layout changes its size after creation.
class GearKeeper : public QObject {
public:
    // Owned by the button rather than the dialog, so the filter goes away when the button does and
    // button_ does not dangle.
    GearKeeper(QWidget *dialog, QWidget *button, bool right)
        : QObject(button), dialog_(dialog), button_(button), right_(right)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Resize) {
            // The same offsets as in addGearButton: a dialog of 400 by 300 has its right gear at
            // 382, 256. A change to one place must be made in both.
            const int left = right_ ? dialog_->width() - 18 : 0;
            button_->move(left, dialog_->height() - 44);
            button_->raise();
        }
        return false;
    }

private:
    QWidget *dialog_;
    QWidget *button_;
    bool right_;
};

QIcon toolGearIcon()
{
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawEllipse(QRectF(2, 2, 6, 6));
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.drawLine(QPointF(5, 0), QPointF(5, 2));
    p.drawLine(QPointF(5, 8), QPointF(5, 10));
    p.drawLine(QPointF(0, 5), QPointF(2, 5));
    p.drawLine(QPointF(8, 5), QPointF(10, 5));
    return QIcon(pm);
}

void addGearButton(QWidget *dialog, int tool, bool right)
{
    QToolButton *button = nullptr;
    AddDialogControl(dialog, button, dialog->height() - 44, right ? dialog->width() - 18 : 0, 12, 16);
    button->setAutoRaise(true);
    button->setIcon(toolGearIcon());
    button->setIconSize(QSize(10, 10));
    button->setProperty("tag", tool);
    button->setObjectName(QStringLiteral("DialogToolButton%1").arg(tool));
    // Without focus the button leaves the keyboard focus on the control the user was in when the
    // tool starts.
    button->setFocusPolicy(Qt::NoFocus);
    const DialogToolKind kind = right ? DialogToolKind::Gear : DialogToolKind::GearLeft;
    QObject::connect(button, &QToolButton::clicked, dialog, [dialog, tool, kind] { runTool(kind, tool, dialog); });
    new GearKeeper(dialog, button, right);
}

QRect mainFrameRect()
{
    const auto &frame = DialogHooks.mainFrame;
    QWidget *w = frame();
    // Without a main window the rectangle is empty, which DialogPlacement takes as having no frame
    // to fit into.
    return w ? w->frameGeometry() : QRect();
}

} // namespace

// Keeps the ASCII letters and digits before the first colon: "Page Setup 2: Main" gives
// "PageSetup2". A caption with none of these gives an empty name.
std::string DialogNameFromCaption(const QString &caption)
{
    std::string name;
    for (QChar c : caption) {
        if (c == QLatin1Char(':'))
            break;
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            name.push_back(static_cast<char>(u));
    }
    return name;
}

std::string DialogNameOf(const QWidget *dialog)
{
    // The recorded name wins, so a caption changed after set-up does not break the match with
    // tools. Forms that were not set up here fall back to their present caption.
    const QVariant recorded = dialog->property(kDialogNameProperty);
    if (recorded.isValid())
        return recorded.toString().toStdString();
    return DialogNameFromCaption(dialog->windowTitle());
}

bool MatchesDialogName(const std::string &name, const QWidget *dialog)
{
    return dialog && DialogNameOf(dialog) == name;
}

int DialogCaptionWidth(const QWidget *form)
{
    QFont font = form->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(form->windowTitle()) + kCaptionFrameWidth;
}

void WidenToCaption(QWidget *form)
{
    if (form->windowTitle().isEmpty())
        return;
    const int needed = DialogCaptionWidth(form);
    QLayout *layout = form->layout();
    // With no layout the form is resized directly, unless its maximum width forbids the needed
    // size.
    if (!layout) {
        if (form->width() < needed && form->maximumWidth() >= needed)
            form->resize(needed, form->height());
        return;
    }
    if (layout->totalSizeHint().width() >= needed)
        return;
    if (layout->sizeConstraint() == QLayout::SetFixedSize) {
        // The layout fixes the dialog's size to its own: it is the layout that must be wider.
        const QMargins margins = layout->contentsMargins();
        // The layout adds its margins to the item, so they are taken off first: 300 needed with
        // margins of 9 on each side makes a spacer of 282. It has no height of its own.
        layout->addItem(
            new QSpacerItem(needed - margins.left() - margins.right(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    } else if (form->maximumWidth() >= needed) {
        form->setMinimumWidth(needed);
    }
}

// The order matters. The name must be recorded before tools are matched against it, and the width
// must be settled before the form is centred and before gear buttons are set against its edges.
void SetUpCreatedDialog(QWidget *form)
{
    InstallInputGuards();
    form->setProperty(kDialogNameProperty, QString::fromStdString(DialogNameFromCaption(form->windowTitle())));
    WidenToCaption(form);
    PositionDialog(form);
    ShowDialogControls(form);
    AttachDialogTools(form);
}

// Position 1 centres the form on the pointer, 2 puts its top edge at the pointer, 3 centres it in
// the main window and 4 on the screen. Any other value, or an empty rectangle for 3 or 4, gives no
// place and the form stays where it is.
std::optional<QPoint> DialogPlacement(int position, QSize formSize, QPoint pointer, QRect frame, QRect screen)
{
    const int h = formSize.height();
    const int w = formSize.width();
    switch (position) {
    case 1:
    case 2: {
        // With the pointer at y = 500 and a form 200 high, position 1 gives top 400 and position 2
        // gives 500.
        int top = position == 1 ? pointer.y() - h / 2 : pointer.y();
        int left = pointer.x() - w / 2;
        if (!frame.isEmpty()) {
            if (top < frame.top())
                top = frame.top();
            if (left < frame.left())
                left = frame.left();
            // Tested after the top edge, so for a form taller than the frame the bottom edge
            // decides: a frame from 100 with height 600 and a form of 650 gives 100 + 600 - 650 =
            // 50. The limit at 0 keeps the title bar from going above the origin.
            if (top + h > frame.top() + frame.height()) {
                top = frame.top() + frame.height() - h;
                if (top <= 0)
                    top = 0;
            }
            if (left + w > frame.left() + frame.width()) {
                left = frame.left() + frame.width() - w;
                if (left < 0)
                    left = 0;
            }
        }
        return QPoint(left, top);
    }
    case 3:
        if (frame.isEmpty())
            return std::nullopt;
        return QPoint(frame.left() + (frame.width() - w) / 2, frame.top() + (frame.height() - h) / 2);
    case 4:
        if (screen.isEmpty())
            return std::nullopt;
        return QPoint(screen.left() + (screen.width() - w) / 2, screen.top() + (screen.height() - h) / 2);
    default:
        return std::nullopt;
    }
}

void PositionDialog(QWidget *form)
{
    const DialogOptions &options = RuntimeDialogOptions();
    if (!options.present)
        return;
    // Style and font must be applied before the size hint is read, or the hint would be for other
    // metrics.
    form->ensurePolished();
    QSize size = form->size();
    // A form that has not been shown or resized still has a placeholder size, so the layout's hint
    // is used instead.
    if (!form->testAttribute(Qt::WA_Resized) && form->layout())
        size = form->sizeHint().expandedTo(form->minimumSize());
    // Null when the pointer is on no screen; the primary screen stands in then.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const auto place = DialogPlacement(options.DialogPosition, size, QCursor::pos(), mainFrameRect(),
                                       screen ? screen->availableGeometry() : QRect());
    if (place)
        form->move(*place);
}

// The first matching class decides, so TCheckListBox is asked before QListWidget. A push button
// named OKBtn gives "OKBtn:Button"; an unknown class gives an empty string, which tells
// ListDialogControls to look inside it if it is a container.
QString DescribeDialogControl(const QWidget *c)
{
    const char *kind = nullptr;
    if (qobject_cast<const QLineEdit *>(c))
        kind = "EditText";
    else if (qobject_cast<const QSpinBox *>(c))
        kind = "EditInteger";
    else if (qobject_cast<const QLabel *>(c))
        kind = "StaticString";
    else if (c->inherits("TCheckListBox"))
        kind = "CheckList";
    else if (qobject_cast<const QListWidget *>(c))
        kind = "ListBox";
    else if (qobject_cast<const QRadioButton *>(c))
        kind = "RadioButton";
    else if (qobject_cast<const QCheckBox *>(c))
        kind = "CheckBox";
    else if (qobject_cast<const QPlainTextEdit *>(c) || qobject_cast<const QTextEdit *>(c))
        kind = "EditMemo";
    else if (qobject_cast<const QComboBox *>(c))
        kind = "ComboBox";
    else if (qobject_cast<const QPushButton *>(c))
        kind = "Button";
    if (!kind)
        return {};
    return c->objectName() + QLatin1Char(':') + QLatin1String(kind);
}

void ListDialogControls(const QWidget *container, QStringList &lines)
{
    const auto children = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *c : children) {
        // isHidden is true only for controls hidden on purpose. isVisible would fail here for all
        // of them, since the form itself is not on screen yet.
        if (c->isHidden() || c->isWindow())
            continue;
        // Pages are taken from the tab widget one by one, because those not in front are hidden
        // and the test above would drop them.
        if (auto *tabs = qobject_cast<const QTabWidget *>(c)) {
            for (int i = 0; i < tabs->count(); ++i)
                ListDialogControls(tabs->widget(i), lines);
        } else if (auto *stack = qobject_cast<const QStackedWidget *>(c)) {
            for (int i = 0; i < stack->count(); ++i)
                ListDialogControls(stack->widget(i), lines);
        } else if (const QString line = DescribeDialogControl(c); !line.isEmpty()) {
            lines << line;
        } else if (qobject_cast<const QGroupBox *>(c) || qobject_cast<const QDialogButtonBox *>(c)
                   || (c->metaObject() == &QWidget::staticMetaObject)
                   || (c->metaObject() == &QFrame::staticMetaObject)) {
            // Group boxes, radio groups and plain panels hold controls of their own.
            ListDialogControls(c, lines);
        }
    }
}

QStringList ListDialogControls(const QWidget *container)
{
    QStringList lines;
    ListDialogControls(container, lines);
    return lines;
}

TDialogCtrlsDlg::TDialogCtrlsDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogCtrlsDlg"));
    setWindowTitle(QStringLiteral("Dialog Controls"));
    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(
        QStringLiteral("This dialog is presented prior to opening any window or modal dialog when the Dialog "
                       "Controls checkbox is set on the Features panel of the Preferences dialog."));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(new QLabel(QStringLiteral("Read, write and click these controls by name from a script.")));
    DialogCtrlsListBox = new QListWidget;
    DialogCtrlsListBox->setObjectName(QStringLiteral("DialogCtrlsListBox"));
    layout->addWidget(DialogCtrlsListBox);
    AddOkCancelButtons(this, layout, false);
    resize(420, 360);
}

void ShowDialogControls(QWidget *form)
{
    const auto &starting = DialogHooks.applicationStarting;
    // No listing while the application is starting, so the dialogs of start-up are not held up.
    if (starting())
        return;
    if (!RuntimeDialogOptions().present || !RuntimeDialogOptions().ScriptDialogControl)
        return;
    if (isOneOf(form, kUnlistedDialogs))
        return;
    // Built directly and not through SetUpCreatedDialog, so showing the list does not ask for a
    // list of its own controls.
    TDialogCtrlsDlg dlg;
    dlg.setWindowTitle(QStringLiteral("Dialog Controls for ") + form->windowTitle());
    dlg.DialogCtrlsListBox->addItems(ListDialogControls(form));
    // Blocks until the list is closed; only then does the set-up of the form go on.
    dlg.exec();
}

// Goes through tools 1 to 99, held in a table counted from 0. When several tools name the same
// dialog and event, the highest number wins: with 3 and 8 both "DialogLoad:Color", tool 8 runs.
// Gear tools each get a button instead.
void AttachDialogTools(QWidget *dialog)
{
    const DialogOptions &options = RuntimeDialogOptions();
    if (options.present) {
        for (int tool = 1; tool <= 99; ++tool) {
            const ToolsRec &rec = options.Tools[tool - 1];
            for (const DialogToolPrefix &p : kDialogToolPrefixes) {
                const std::size_t n = std::strlen(p.prefix);
                if (rec.Name.size() <= n || rec.Name.compare(0, n, p.prefix) != 0)
                    continue;
                // For "DialogLoad:Color" the part after the prefix, "Color", must equal the
                // dialog's name exactly, including case. An entry without a path is passed over.
                if (rec.Path.empty() || !MatchesDialogName(rec.Name.substr(n), dialog))
                    continue;
                switch (p.kind) {
                case DialogToolKind::Gear:
                case DialogToolKind::GearLeft:
                    addGearButton(dialog, tool, p.kind == DialogToolKind::Gear);
                    break;
                case DialogToolKind::Load:
                    DialogLoadTool = static_cast<std::int16_t>(tool);
                    DialogToolBinding::of(dialog)->loadTool = tool;
                    break;
                case DialogToolKind::Click:
                    DialogClickTool = static_cast<std::int16_t>(tool);
                    DialogToolBinding::of(dialog)->clickTool = tool;
                    break;
                case DialogToolKind::Close:
                    DialogCloseTool = static_cast<std::int16_t>(tool);
                    DialogToolBinding::of(dialog)->closeTool = tool;
                    break;
                }
            }
        }
    }
    // Outside the test for options, so scripts can reach the dialog even when no options are
    // present.
    if (!isOneOf(dialog, kScriptOwnedDialogs))
        SetCurrentToolDialog(dialog);
}

// Null is allowed and leaves scripts without a dialog.
void SetCurrentToolDialog(QWidget *window)
{
    CurrentToolDialog = window;
    if (window) {
        // Closing is only noticed on windows that carry a binding.
        DialogToolBinding::of(window);
        window->setProperty(kClosedProperty, false);
    }
}

QWidget *ScriptToolDialog()
{
    QWidget *w = CurrentToolDialog.data();
    // A closed dialog may still exist as an object, so the pointer alone is not enough; the mark
    // set by the binding counts as well.
    if (!w || w->property(kClosedProperty).toBool())
        return nullptr;
    return w;
}

void PlaceDialogControl(QWidget *dialog, QWidget *control, int top, int left, int height, int width)
{
    // setParent comes first, because it hides the widget and the geometry is relative to the new
    // parent; show then undoes the hiding. A width of 100 makes a control 95 pixels wide.
    control->setParent(dialog);
    control->setGeometry(left, top, width - 5, height);
    control->show();
}

// Looks only at direct children of the window, then redirects to whatever scrolls for the one
// found. `handled` is set to true after scrolling and otherwise left alone, so the caller must
// give it a starting value.
void ScrollControlUnderMouse(QWidget *window, int wheelDelta, QPoint globalPos, Qt::KeyboardModifiers modifiers,
                             bool &handled)
{
    const QPoint pt = window->mapFromGlobal(globalPos);
    QWidget *target = nullptr;
    QScrollArea *packageView = nullptr;
    QScrollBar *entryBar = nullptr;
    const auto children = window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *c : children) {
        // The margin of 10 pixels also catches a pointer just beside a control. Where such areas
        // overlap, the last child in order is taken.
        if (c->geometry().adjusted(-10, -10, 10, 10).contains(pt))
            target = c;
        if (c->objectName() == QLatin1String("Palette"))
            if (auto *box = c->findChild<QScrollArea *>(QStringLiteral("PackageViewScrollBox")))
                packageView = box;
        if (auto *bar = qobject_cast<QScrollBar *>(c); bar && c->objectName() == QLatin1String("EntryScrollBar"))
            entryBar = bar;
    }
    if (!target)
        return;
    // Over the palette its inner scroll area is meant; over a control that does not scroll, the
    // entry scroll bar. A QTextEdit stays the target but matches neither branch below, so the
    // event is left unhandled for it.
    if (target->objectName() == QLatin1String("Palette") && packageView)
        target = packageView;
    else if (!qobject_cast<QScrollBar *>(target) && !qobject_cast<QScrollArea *>(target)
             && !qobject_cast<QTextEdit *>(target) && entryBar)
        target = entryBar;

    const int lines = QApplication::wheelScrollLines();
    if (auto *bar = qobject_cast<QScrollBar *>(target)) {
        // A positive delta means the wheel was turned away from the user, which moves towards the
        // start: with 3 lines, value 40 becomes 37. The bar itself keeps the value in its range.
        bar->setValue(bar->value() + (wheelDelta > 0 ? -lines : lines));
        handled = true;
        return;
    }
    if (auto *box = qobject_cast<QScrollArea *>(target)) {
        // Twenty pixels a line, so 3 lines move the view by 60.
        const int step = wheelDelta > 0 ? -20 * lines : 20 * lines;
        const QPoint inBox = box->mapFromGlobal(globalPos);
        const bool rightStrip = inBox.x() >= box->width() - 25;
        const bool bottomStrip = inBox.y() >= box->height() - 25;
        bool vertical;
        bool horizontal;
        // The outer 25 pixels act like the scroll bars there: in a box 400 wide, x from 375 on
        // scrolls vertically, the bottom strip horizontally, and the corner both ways. Shift is
        // ignored in these strips.
        if (rightStrip || bottomStrip) {
            vertical = rightStrip;
            horizontal = bottomStrip;
        } else {
            const bool shift = modifiers & Qt::ShiftModifier;
            vertical = !shift;
            horizontal = shift;
        }
        if (vertical)
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->value() + step);
        if (horizontal)
            box->horizontalScrollBar()->setValue(box->horizontalScrollBar()->value() + step);
        handled = true;
    }
}
