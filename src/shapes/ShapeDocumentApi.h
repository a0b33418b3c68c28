#pragma once

#include "runtime/records/QvTypes.h"

#include <cstdint>
#include <string>

class TDgmShape;
class TMyBitmap;

// What the shapes need of the diagram document that owns them. Shapes hold no document pointer:
// the diagram view (before it measures or draws a diagram), the diagram report (before it writes
// one) and the document's readers make their document the current one, and the shapes ask it
// through this interface. The diagram document implements it; with no current document every
// setting answers its factory value and no shape is found by ID.

// The program version recorded in the diagram document being read. The document's reader sets it
// before it reads any shape; every shape reader branches on it.
extern std::int16_t DocumentFileVersion;

class ShapeDocumentApi {
public:
    virtual ~ShapeDocumentApi() = default;

    // Settings, named by their XML keys.
    virtual bool Verbose() const = 0; // the report writes lines holding default values too
    virtual bool NamesCling() const = 0;
    virtual bool ClingAboveHorizontal() const = 0;
    virtual bool OpaqueLineNames() const = 0; // line names drawn on a white area
    virtual bool CenterJustifyNames() const = 0;
    virtual bool ShowObjectIDs() const = 0;
    virtual bool ShowAttachmentKnobs() const = 0;
    virtual bool Smoothing() const = 0;
    virtual bool Protected() const = 0;                // no change is allowed
    virtual std::int16_t Method() const = 0;           // notation code, copied into new shapes
    virtual std::int16_t IconTransparency() const = 0; // 0 none, 1 white, 2 black, 3 top-left pixel
    // Structure charts show their links to library modules; a document of another kind has none.
    virtual bool ShowLibLinks() const { return false; }

    // Class and entity-relationship documents answer their own; every other kind, and a class
    // document before the class models register, answers the factory values below.
    virtual bool AutoSizeEntities() const { return true; }    // class boxes size themselves
    virtual bool ConfineRelations() const { return true; }    // relationship names stay in the diamond
    virtual bool ShowLogicalNames() const { return true; }    // the current diagram's ShowLogical
    virtual std::int16_t SQLKeyNotation() const { return 1; } // 1 markers, 2 labels, 3 key icons
    virtual bool ShortLineHeight() const { return false; }    // member lines 10 high instead of 15
    // The view's prefix of subdiagram numbers (the current diagram's number and a full stop).
    virtual std::string DiagramNumberPrefix() const { return {}; }
    // Object documents: an object's class follows its instance name when drawn (off elsewhere).
    virtual bool AppendClassToInstance() const { return false; }

    // The table of shapes by object ID (1 to 32000); null for an unused or out-of-range ID.
    virtual TDgmShape *ShapeByID(std::int16_t id) const = 0;
    // The title of diagram n from the report's table of diagram titles; empty when there is none.
    virtual std::string DiagramTitle(std::int16_t number) const = 0;

    // Recomputes a couple's geometry from the segment of its link (the couple of type code 4).
    virtual void PositionCouple(TDgmShape &couple) = 0;
    // Copies the document's caption text defaults (style, font, size, justification) into a caption.
    virtual void ApplyCaptionDefaults(TDgmShape &caption) = 0;

    // The document's own images: a 128-byte one-bit icon of 10000 to 10999, a picture of 11000 to
    // 11999; null when the slot is empty or the number is outside.
    virtual const std::uint8_t *UserIcon(std::int16_t number) const = 0;
    virtual const TMyBitmap *UserPicture(std::int16_t number) const = 0;
};

ShapeDocumentApi *CurrentShapeDocument();
// Returns the document it replaces.
ShapeDocumentApi *SetCurrentShapeDocument(ShapeDocumentApi *document);

// Makes a document current for a scope and puts the previous one back at its end.
class CurrentShapeDocumentScope {
public:
    explicit CurrentShapeDocumentScope(ShapeDocumentApi *document) : fPrevious(SetCurrentShapeDocument(document)) {}
    ~CurrentShapeDocumentScope() { SetCurrentShapeDocument(fPrevious); }
    CurrentShapeDocumentScope(const CurrentShapeDocumentScope &) = delete;
    CurrentShapeDocumentScope &operator=(const CurrentShapeDocumentScope &) = delete;

private:
    ShapeDocumentApi *fPrevious;
};

// Shortcuts the shapes use: the current document's setting, or its factory value without one.
bool CurrentDocumentVerbose();
TDgmShape *CurrentShapeByID(std::int16_t id);
