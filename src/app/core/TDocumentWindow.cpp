/*
 * Ties one document, its view and a mouse driver to a window. SetDocument installs them together,
 * eventFilter turns mouse events on the image into Press, Move and Release calls on the driver,
 * and DropDocument takes everything down again, also from the destructor. The view may be one the
 * window owns or one the document keeps, so code that needs either goes through View() rather than
 * fView. Activation and deactivation maintain the global ActiveDocument.
 */
#include "app/core/TDocumentWindow.h"

#include "app/core/AppGlobals.h"
#include "app/core/MousePressDriver.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TFrameForm.h"
#include "app/core/TView.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

SPoint ToSPoint(const QPoint &point)
{
    // The cast alone would wrap: 40000 would become -25536, on the opposite side of the origin,
    // instead of 32767.
    auto clamp = [](int v) { return std::int16_t(std::clamp(v, -32768, 32767)); };
    return {clamp(point.x()), clamp(point.y())};
}

TDocumentWindow::TDocumentWindow(QWidget *parent) : QWidget(parent)
{
    fImage = new QWidget(this);
    fImage->setObjectName(QStringLiteral("Image"));
    fImage->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fImage);
}

TDocumentWindow::~TDocumentWindow()
{
    // The view goes before its document; the document leaves the application's list as it goes.
    DropDocument();
}

void TDocumentWindow::DropDocument()
{
    // The order matters: the driver was made for the view, so it goes first; App is told to forget
    // the view while View() can still return it; and the document's own pointer is cleared before
    // the view is freed. Each step tolerates null, so a second call does nothing.
    delete fMouse;
    fMouse = nullptr;
    if (App && View())
        App->ForgetView(View());
    if (fDocument && ActiveDocument == fDocument.get())
        ActiveDocument = nullptr;
    if (fDocument)
        fDocument->fView = nullptr;
    fView.reset();
    fDocumentsView = nullptr;
    fDocument.reset();
}

void TDocumentWindow::FormActivate()
{
    ActiveDocument = fDocument.get();
    if (App && fDocument)
        App->SetActiveDDandRqt(fDocument.get());
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
    if (View())
        View()->RecordWindowHistory();
}

void TDocumentWindow::FormDeactivate()
{
    if (App && View())
        App->CommitLastCommand();
    ActiveDocument = nullptr;
}

void TDocumentWindow::SetDocument(std::unique_ptr<TDocument> document, TView *documentsView)
{
    // The owning overload clears fDocumentsView and the document's fView, so both are set after it
    // returns. Given no view to own, it makes no driver, which is why one is made here.
    SetDocument(std::move(document), std::unique_ptr<TView>());
    fDocumentsView = documentsView;
    if (fDocument && documentsView)
        fDocument->fView = documentsView;
    if (documentsView)
        fMouse = new MousePressDriver(documentsView, this);
}

void TDocumentWindow::SetDocument(std::unique_ptr<TDocument> document, std::unique_ptr<TView> view)
{
    delete fMouse;
    fMouse = nullptr;
    fView = std::move(view);
    fDocumentsView = nullptr;
    fDocument = std::move(document);
    if (fDocument) {
        fDocument->fMainForm = this;
        fDocument->fView = fView.get();
        // The kind's initialiser has set the document up (IDocument); the window only makes it
        // one of the application's open documents.
        if (App && !fDocument->fForClipboard)
            App->AddDocument(fDocument.get());
    }
    if (fView)
        fMouse = new MousePressDriver(fView.get(), this);
}

bool TDocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != fImage || !fMouse)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            fMouse->Press(ToSPoint(mouse->position().toPoint()));
        // Presses of the other buttons are consumed too, without reaching the driver.
        return true;
    }
    case QEvent::MouseMove:
        fMouse->Move(ToSPoint(static_cast<QMouseEvent *>(event)->position().toPoint()));
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            fMouse->Release(ToSPoint(mouse->position().toPoint()));
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TDocumentWindow::closeEvent(QCloseEvent *event)
{
    if (App)
        App->CommitLastCommand();
    QWidget::closeEvent(event);
}
