#pragma once

#include "app/core/DocumentFactory.h"
#include "app/core/FrameDocuments.h"
#include "diagram/window/TDiagramForm.h"
#include "runtime/dialogs/EditCommandNumbers.h"

#include <QSize>

#include <algorithm>
#include <array>
#include <cstddef>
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
    CommandNumber command = 0;
    const char *caption = nullptr;
};

// The groups the kinds' pop-up menus are made of; each kind joins them in its own order and
// places its separators.
inline constexpr std::array<DiagramPopupRow, 1> kPopupSeparator{{{0, nullptr}}};
inline constexpr std::array<DiagramPopupRow, 4> kPopupEditRows{{
    {kCutCmd, "Cu&t"},
    {kCopyCmd, "&Copy"},
    {kPasteCmd, "&Paste"},
    {kSelectAllCmd, "&Select All"},
}};
inline constexpr std::array<DiagramPopupRow, 4> kPopupArrangeRows{{
    {850, "Bring To &Front"},
    {851, "Send To &Back"},
    {896, "&Alignment..."},
    {907, "Size..."},
}};
inline constexpr std::array<DiagramPopupRow, 2> kPopupPropertyRows{{
    {855, "&Properties..."},
    {886, "&Details..."},
}};
inline constexpr std::array<DiagramPopupRow, 8> kPopupShapeDocumentRows{{
    {887, "&Code..."},
    {889, "&Specification..."},
    {888, "Show &Requirements..."},
    {894, "&HTML..."},
    {903, "&Notes..."},
    {904, "&Test..."},
    {911, "Document Links..."},
    {864, "Show Dictionary Entry"},
}};
inline constexpr std::array<DiagramPopupRow, 1> kPopupNamespaceRows{{{408, "Appl&y Namespace..."}}};
inline constexpr std::array<DiagramPopupRow, 5> kPopupLineStyleRows{{
    {1511, "Line Style: &Plain"},
    {1512, "Line Style: &Dash"},
    {1513, "Line Style: &Parallel"},
    {1514, "Line Style: &Wide"},
    {1516, "Line Style: Wide &Gray"},
}};
inline constexpr std::array<DiagramPopupRow, 8> kPopupColorRows{{
    {123, "Color: &Green"},
    {124, "Color: &Yellow"},
    {125, "Color: Gr&ay"},
    {126, "Color: &Red"},
    {127, "Color: &Purple"},
    {128, "Color: &Blue"},
    {129, "Color: B&lack"},
    {131, "Color: Pick a Color..."},
}};
inline constexpr std::array<DiagramPopupRow, 1> kPopupBackgroundRows{{{1864, "Background Color..."}}};
inline constexpr std::array<DiagramPopupRow, 5> kPopupDiagramRows{{
    {350, "Create Diagram..."},
    {364, "Duplicate Diagram"},
    {361, "Delete Diagram..."},
    {860, "Diagram Parameters..."},
    {2609, "Parent Diagram"},
}};

// A pop-up menu made of the groups in the order given.
template <std::size_t... N>
constexpr std::array<DiagramPopupRow, (N + ...)> JoinPopupRows(const std::array<DiagramPopupRow, N> &...groups)
{
    std::array<DiagramPopupRow, (N + ...)> rows{};
    auto at = rows.begin();
    ((at = std::copy(groups.begin(), groups.end(), at)), ...);
    return rows;
}

// The pop-up menu most kinds offer over the diagram: edit, order, the shape's dialogs, line style
// and colour, and the diagram commands.
std::span<const DiagramPopupRow> StandardDiagramPopupRows();
// The same menu with every group set apart, the shape's dialogs ending with Apply Namespace.
std::span<const DiagramPopupRow> SeparatedDiagramPopupRows();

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
    ~TDiagramKindForm() override;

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

    // Makes the kind's document through the factory, gives it the kind's file type and explosion
    // type where the kind names them here, lets it reach this window through link, and hands it over
    // with the view it makes. The document forgets the window again as the window goes. False,
    // and the window stays empty, when the factory makes no document of the kind.
    template <class Doc, class Link>
    bool OpenKindDocument(std::int16_t kind, Link *link, const char *fileType = nullptr, std::int16_t explosionType = 0)
    {
        std::unique_ptr<Doc> document = MakeKindDocument<Doc>(kind);
        if (!document)
            return false;
        if (fileType) {
            document->itsFileType = fileType;
            document->itsExplosionType = explosionType;
        }
        document->fWindow = link;
        fForgetWindow = [this] {
            if (auto *made = dynamic_cast<Doc *>(Document()))
                made->fWindow = nullptr;
        };
        auto view = document->MakeView();
        SetDiagramDocument(std::move(document), std::move(view));
        return true;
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
    std::function<void()> fForgetWindow;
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
