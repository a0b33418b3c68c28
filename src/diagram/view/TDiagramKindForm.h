#pragma once

#include "app/documents/DocumentFactory.h"
#include "app/documents/FrameDocuments.h"
#include "diagram/view/TDiagramForm.h"

#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class QAbstractButton;
class QPainter;

// The pictures several kinds' palettes share; a kind draws its own shapes' pictures itself.
enum class DiagramToolPicture : std::uint8_t {
    Kind, // drawn by the kind
    Arrow,
    Caption,
    Subdiagram,
    Connection,
    Path,
    Text,
    Polyline,
    Shape,
    Symbol,
};
// Draws one of the shared pictures in a 20 by 20 palette picture.
void DrawDiagramToolPicture(QPainter &painter, DiagramToolPicture picture);
// A 20 by 20 palette picture, drawn antialiased with a thin black pen by draw.
QIcon MakeDiagramToolIcon(const std::function<void(QPainter &)> &draw);

// One palette button of a kind's window: its objectName, its hint, the tool it selects and its
// picture.
struct DiagramToolRow {
    const char *name;
    const char *hint;
    std::uint16_t tool;
    DiagramToolPicture picture = DiagramToolPicture::Kind;
};

// One item of a kind's pop-up menu; a null caption is a separator.
struct DiagramPopupRow {
    CommandNumber command;
    const char *caption;
};

// The pop-up menu most kinds offer over the diagram: edit, order, the shape's dialogs, line style
// and colour, and the diagram commands.
std::span<const DiagramPopupRow> StandardDiagramPopupRows();

// The window every levelled diagram kind shows (task, object, data flow, structure chart, class,
// state, screen): the diagram window with the kind's palette and pop-up menu. It finishes the
// view once the document was made or read and the window is first shown (ReadyView): the Table
// of Contents width a file brought, Diagram Parameters for a new document's untitled first
// diagram, the page count, the contents and the title, leaving the document unchanged. Delete
// and Backspace (outside in-place text editing) and F3 go to the view and the program's menu;
// activation marks the view active (its highlight 3, 2 when inactive).
//
// A kind names its window (objectName, caption, minimum size), adds its tools (AddKindTools),
// makes its document (MakeKindDocument) and hands it over with its view; ReadyKindContents adds
// the kind's own finishing, or a kind builds its own ReadyView from the steps below.
class TDiagramKindForm : public TDiagramForm {
    Q_OBJECT
public:
    QAbstractButton *ToolButton(std::uint16_t tool) const;

    // The Table of Contents pane's width (0 to 400) and its setting (kept within 50 to 400).
    std::int16_t PaletteWidth() const;
    void SetPaletteWidth(std::int16_t width);

    virtual void ReadyView();
    bool IsViewReady() const { return fReady; }

    void FormActivate() override;
    void FormDeactivate() override;

protected:
    TDiagramKindForm(QWidget *parent, const char *objectName, const char *caption, QSize minimumSize);

    // Adds the rows' tools; drawKind draws the pictures of the kind's own tools.
    void AddKindTools(std::span<const DiagramToolRow> rows, void (*drawKind)(QPainter &painter, std::uint16_t tool));
    void SetPopupRows(std::span<const DiagramPopupRow> rows) { fPopupRows = rows; }

    // A new document of the factory's kind, or null when the factory makes none of Doc.
    template <class Doc>
    static std::unique_ptr<Doc> MakeKindDocument(std::int16_t kind)
    {
        DocumentMaker maker = DocumentKindMaker(kind);
        std::unique_ptr<TDocument> made = maker ? maker(nullptr, kind) : nullptr;
        if (!dynamic_cast<Doc *>(made.get()))
            return nullptr;
        return std::unique_ptr<Doc>(static_cast<Doc *>(made.release()));
    }

    // The steps of ReadyView. BeginReadyView is false without a document and a view.
    bool BeginReadyView();
    void RestorePaletteWidthFromFile();
    void SetUpFirstDiagram();
    void FinishReadyView(std::int16_t changeCount = 0);
    // The kind's finishing after the contents are built, before the title.
    virtual void ReadyKindContents() {}

    void BuildPopupMenu(QMenu &menu) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::span<const DiagramPopupRow> fPopupRows;
    bool fReady = false;
};

// Registers a kind's window maker: a window that got no document is no window.
template <class Form>
void RegisterDiagramKindWindow(DocumentWindowKind kind)
{
    RegisterDocumentWindowKind(kind, [](QWidget *) -> TDocumentWindow * {
        auto *window = new Form;
        if (window->Document())
            return window;
        delete window;
        return nullptr;
    });
}

// Registers a kind's document makers: the document (initialised with madeBy) and its clipboard
// document (a copy of a source of the kind's settings, else a fresh one).
template <class Doc>
void RegisterDiagramKindDocuments(std::int16_t kind, CommandNumber madeBy, std::int16_t clipboardKind,
                                  void (Doc::*initialise)(CommandNumber))
{
    RegisterDocumentKind(kind, [madeBy, initialise](TDocument *, std::int16_t) -> std::unique_ptr<TDocument> {
        auto document = std::make_unique<Doc>();
        ((*document).*initialise)(madeBy);
        return document;
    });
    RegisterDocumentKind(clipboardKind,
                         [clipboardKind, initialise](TDocument *source, std::int16_t) -> std::unique_ptr<TDocument> {
                             if (auto *kindSource = dynamic_cast<Doc *>(source))
                                 return Doc::MakeClipboardCopy(*kindSource);
                             auto clip = std::make_unique<Doc>();
                             ((*clip).*initialise)(clipboardKind);
                             return clip;
                         });
}
