#pragma once

#include "runtime/records/QvTypes.h"

#include <QWidget>
#include <memory>

class MousePressDriver;
class TDocument;
class TView;

// The base of the document windows inside the frame: it owns its document and the document's
// view, gives the view an image to draw into, and routes the image's mouse events.
class TDocumentWindow : public QWidget {
    Q_OBJECT
public:
    explicit TDocumentWindow(QWidget *parent = nullptr);
    ~TDocumentWindow() override;

    // Takes the document (which joins the application's list) and makes `view` its view.
    void SetDocument(std::unique_ptr<TDocument> document, std::unique_ptr<TView> view);
    // The same for a document that keeps its view itself (a dictionary's entry list): the window
    // routes menus and the mouse to it but leaves it to the document.
    void SetDocument(std::unique_ptr<TDocument> document, TView *documentsView);

    TDocument *Document() const { return fDocument.get(); }
    TView *View() const { return fView ? fView.get() : fDocumentsView; }
    QWidget *Image() const { return fImage; }
    MousePressDriver *Mouse() const { return fMouse; }

    // Frees the view and the document (the document leaves the application's list as it goes);
    // the window stays, empty.
    void DropDocument();

    // The frame calls these when the window becomes (stops being) the active one.
    virtual void FormActivate();
    virtual void FormDeactivate();

    // Whether the idle tick runs the view's idle work (not for dictionary and inheritance windows).
    bool fRunsViewIdle = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *fImage;
    MousePressDriver *fMouse = nullptr;
    std::unique_ptr<TDocument> fDocument;
    std::unique_ptr<TView> fView;
    TView *fDocumentsView = nullptr;
};

// A widget point as a drawing point (clamped to the 16-bit range).
SPoint ToSPoint(const QPoint &point);
