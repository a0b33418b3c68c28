#pragma once

#include "runtime/services/DialogServices.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class QListWidget;

// Every dialog of the program is made through CreateDialogForm: it places the dialog by the user's
// placement option, lists its controls for script writers when asked to, and attaches the user's
// dialog tools (tools named "Dialog:<name>", "DialogLeft:<name>", ... whose <name> is the dialog's
// caption reduced to letters and digits).

// The dialog scripts read, write and click by name. Guarded: it turns null when the dialog is
// destroyed; use ScriptToolDialog() to also refuse one that has closed.
extern QPointer<QWidget> CurrentToolDialog;
// The "DialogLoad:", "DialogClick:" and "DialogClose:" tool numbers last attached (0 for none).
// Each dialog keeps its own numbers as well, and its hooks run those, not these.
extern std::int16_t DialogLoadTool;
extern std::int16_t DialogClickTool;
extern std::int16_t DialogCloseTool;

// Steps after the form exists: remember its dialog name, WidenToCaption, PositionDialog,
// ShowDialogControls, AttachDialogTools.
void SetUpCreatedDialog(QWidget *form);

// What a window's title bar takes beside its caption (icon and buttons), as the window system
// draws them.
inline constexpr int kCaptionFrameWidth = 140;
// The width a dialog needs for the window system to show its whole caption.
int DialogCaptionWidth(const QWidget *form);
// A dialog narrower than its caption is widened, so that the title bar does not cut the caption.
void WidenToCaption(QWidget *form);

// Creates the form, stores it in `form` and sets it up. The caller shows it, reads it and frees it.
template <class Form, class... Args>
Form *CreateDialogForm(Form *&form, Args &&...args)
{
    form = new Form(std::forward<Args>(args)...);
    SetUpCreatedDialog(form);
    return form;
}

// The dialog name of a caption: its ASCII letters and digits up to its first ":".
std::string DialogNameFromCaption(const QString &caption);
// The name recorded when the dialog was set up (or derived from its caption if it never was).
std::string DialogNameOf(const QWidget *dialog);
bool MatchesDialogName(const std::string &name, const QWidget *dialog);

// Where option `position` puts a form of `formSize`, or nothing to keep its design position.
// `frame` is the main window's rectangle (empty when there is none), `screen` the screen's.
std::optional<QPoint> DialogPlacement(int position, QSize formSize, QPoint pointer, QRect frame, QRect screen);
void PositionDialog(QWidget *form);

// The script-writer aid: "Dialog Controls" lists the names and kinds of the dialog's controls.
void ShowDialogControls(QWidget *form);
QStringList ListDialogControls(const QWidget *container);
void ListDialogControls(const QWidget *container, QStringList &lines);
// "name:kind", or empty for a control of an unlisted kind.
QString DescribeDialogControl(const QWidget *control);

void AttachDialogTools(QWidget *dialog);

// CurrentToolDialog while it is alive and not closed, else nullptr.
QWidget *ScriptToolDialog();
// Makes `window` the dialog scripts work on (the frame does this before a timer script runs).
void SetCurrentToolDialog(QWidget *window);

// Adds a control owned by and shown in `dialog`; width is `width` less 5 pixels.
void PlaceDialogControl(QWidget *dialog, QWidget *control, int top, int left, int height, int width);
template <class Control>
Control *AddDialogControl(QWidget *dialog, Control *&control, int top, int left, int height, int width)
{
    control = new Control(dialog);
    PlaceDialogControl(dialog, control, top, left, height, width);
    return control;
}

// The mouse-wheel handler of the diagram and dictionary windows: scrolls the control under the
// pointer (or the window's entry scroll bar).
void ScrollControlUnderMouse(QWidget *window, int wheelDelta, QPoint globalPos, Qt::KeyboardModifiers modifiers,
                             bool &handled);

class TDialogCtrlsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDialogCtrlsDlg(QWidget *parent = nullptr);
    QListWidget *DialogCtrlsListBox = nullptr;
};
