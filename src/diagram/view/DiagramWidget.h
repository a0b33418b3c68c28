#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <memory>

class FeedbackOverlay;
class MousePressDriver;
class TMultiView;

// The picture of a diagram: shows the view's back buffer at its full size and routes the mouse
// to the view. The feedback overlays lie over it.
class DiagramImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit DiagramImageWidget(QWidget *parent = nullptr);
    ~DiagramImageWidget() override;
    void SetView(TMultiView *view);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TMultiView *fView = nullptr;
    std::unique_ptr<MousePressDriver> fMouse;
};

// The scrolling diagram widget of a diagram window: the picture with two overlays (the selection
// handles and the tracking feedback) and the one-line editor of in-place text. Arrow keys and the
// release of Tab go to the view.
class DiagramWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit DiagramWidget(QWidget *parent = nullptr);
    ~DiagramWidget() override;

    void SetView(TMultiView *view);
    TMultiView *View() const { return fView; }

    DiagramImageWidget *Picture() const { return fPicture; }
    FeedbackOverlay *Handles() const { return fHandles; }
    FeedbackOverlay *Feedback() const { return fFeedback; }
    QLineEdit *TextEditor() const { return fTextEditor; }

    // The picture widget takes the size of the back buffer.
    void SetImageSize(int width, int height);

protected:
    // Tab belongs to the diagram (the tool toggle), not to the focus chain.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TMultiView *fView = nullptr;
    DiagramImageWidget *fPicture;
    FeedbackOverlay *fHandles;
    FeedbackOverlay *fFeedback;
    QLineEdit *fTextEditor;
};

// The one-line editor of in-place text: Enter stores the line and opens the next, losing the
// focus (to another control or another window) stores the text and closes it.
class InPlaceTextEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit InPlaceTextEditor(QWidget *parent = nullptr);
    void SetView(TMultiView *view) { fView = view; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    TMultiView *fView = nullptr;
};
