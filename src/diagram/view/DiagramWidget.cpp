#include "diagram/view/DiagramWidget.h"

#include "app/core/MousePressDriver.h"
#include "app/core/TDocumentWindow.h"
#include "diagram/view/MouseModifierTracker.h"
#include "diagram/view/SecondPressGuard.h"
#include "diagram/view/TMultiView.h"
#include "runtime/draw/FeedbackOverlay.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

DiagramImageWidget::DiagramImageWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

DiagramImageWidget::~DiagramImageWidget() = default;

void DiagramImageWidget::SetView(TMultiView *view)
{
    fMouse.reset();
    fView = view;
    if (view)
        fMouse = std::make_unique<MousePressDriver>(view);
}

void DiagramImageWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!fView) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    // The back buffer holds a window of the picture around what is visible; a scroll beyond it
    // moves the window (and draws it) first.
    fView->CoverVisibleArea(visibleRegion().boundingRect());
    const QRect window = fView->Image().window();
    const QImage &picture = fView->Image().picture();
    painter.fillRect(event->rect(), Qt::white);
    const QRect shown = event->rect().intersected(window);
    if (!shown.isEmpty())
        painter.drawImage(shown, picture, shown.translated(-window.topLeft()));
}

void DiagramImageWidget::mousePressEvent(QMouseEvent *event)
{
    if (!fView || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint image = event->position().toPoint();
    fView->SetMousePosition(fView->ImageToDiagram(image));
    // The view's mouse handling works in image pixels, as the window's image delivers them.
    fMouse->Press(ToSPoint(image));
}

void DiagramImageWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!fView)
        return QWidget::mouseMoveEvent(event);
    const QPoint image = event->position().toPoint();
    fView->SetMousePosition(fView->ImageToDiagram(image));
    if (event->buttons() & Qt::LeftButton)
        fMouse->Move(ToSPoint(image));
    else
        fView->UpdateCursor();
}

void DiagramImageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (!fView || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint image = event->position().toPoint();
    fView->SetMousePosition(fView->ImageToDiagram(image));
    fMouse->Release(ToSPoint(image));
}

void DiagramImageWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

DiagramWidget::DiagramWidget(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("DiagramScroller"));
    setWidgetResizable(false);
    setFocusPolicy(Qt::StrongFocus);
    fPicture = new DiagramImageWidget;
    // The mouse commands read Shift, Control and Alt of the press that starts them.
    MouseModifierTracker::Install(fPicture);
    SecondPressGuard::Install(fPicture);
    fPicture->resize(1, 1);
    setWidget(fPicture);
    fHandles = new FeedbackOverlay(fPicture);
    fHandles->setObjectName(QStringLiteral("Handles"));
    fFeedback = new FeedbackOverlay(fPicture);
    fFeedback->setObjectName(QStringLiteral("Feedback"));
    auto *editor = new InPlaceTextEditor(fPicture);
    editor->setObjectName(QStringLiteral("TextEditor"));
    editor->hide();
    editor->setEnabled(false);
    fTextEditor = editor;
}

DiagramWidget::~DiagramWidget()
{
    if (fView)
        fView->AttachWidget(nullptr);
}

void DiagramWidget::SetView(TMultiView *view)
{
    if (fView == view)
        return;
    TMultiView *old = fView;
    fView = view;
    fPicture->SetView(view);
    static_cast<InPlaceTextEditor *>(fTextEditor)->SetView(view);
    if (old && old->Widget() == this)
        old->AttachWidget(nullptr);
    if (view && view->Widget() != this)
        view->AttachWidget(this);
}

void DiagramWidget::SetImageSize(int width, int height)
{
    fPicture->resize(std::max(width, 1), std::max(height, 1));
    fPicture->update();
}

bool DiagramWidget::event(QEvent *event)
{
    if (fView && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        event->accept();
        return true;
    }
    return QScrollArea::event(event);
}

void DiagramWidget::keyPressEvent(QKeyEvent *event)
{
    if (fView) {
        switch (event->key()) {
        case Qt::Key_Left:
            fView->MoveSelectionByKey(37, event->modifiers() & Qt::ShiftModifier);
            return;
        case Qt::Key_Up:
            fView->MoveSelectionByKey(38, event->modifiers() & Qt::ShiftModifier);
            return;
        case Qt::Key_Right:
            fView->MoveSelectionByKey(39, event->modifiers() & Qt::ShiftModifier);
            return;
        case Qt::Key_Down:
            fView->MoveSelectionByKey(40, event->modifiers() & Qt::ShiftModifier);
            return;
        case Qt::Key_Tab:
            return; // the release toggles
        default:
            break;
        }
    }
    QScrollArea::keyPressEvent(event);
}

void DiagramWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (fView && event->key() == Qt::Key_Tab && !event->isAutoRepeat()) {
        fView->ToggleSelectionTool();
        return;
    }
    QScrollArea::keyReleaseEvent(event);
}

InPlaceTextEditor::InPlaceTextEditor(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(255);
    setFrame(false);
}

void InPlaceTextEditor::keyPressEvent(QKeyEvent *event)
{
    if (fView && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        fView->EndTextEdit(true);
        return;
    }
    if (fView && event->key() == Qt::Key_Escape) {
        fView->EndTextEdit(false);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void InPlaceTextEditor::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window taking the focus (a dialog, another program) leaves the editor open with its
    // text; the user comes back to it. Anything else inside this window ends the edit, keeping
    // the text.
    if (!fView)
        return;
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    fView->EndTextEdit(false);
}
