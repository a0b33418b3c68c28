// The import rules of the shapes every diagram kind draws: captions, texts, user symbols,
// polygons, control bars, paths and pictures. They are the framework's own, present before any
// kind is wired; a kind cannot register others for them.

#include "diagram/import/ImportStatementRows.h"
#include "runtime/records/CodeTables.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/text/CharBlockOps.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/common/TCBar.h"
#include "shapes/common/TCaption.h"
#include "shapes/common/TPath.h"
#include "shapes/common/TPict.h"
#include "shapes/common/TText.h"
#include "shapes/lines/TLineSegment.h"

#include <algorithm>

using namespace importrows;

namespace {

std::string joinedCaptionText(const std::string &text)
{
    // The report drops the line feeds of a caption; the caption keeps CR LF.
    std::string out = ExpandCRToCRLF(text);
    // The limit applies to the expanded text, so line feeds added by the expansion count toward
    // it.
    if (out.size() > kMaxCaptionText)
        out.resize(kMaxCaptionText);
    return out;
}

MessageNumber captionCharacters(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    // An empty string leaves the caption's text as it was and is still accepted.
    if (!v.string(0).empty())
        static_cast<TCaption &>(shape).fCaptionText = joinedCaptionText(v.string(0));
    return kOk;
}

// The words act in order on the bits already in fStyle: Bold then Italic sets both, while Plain
// clears whatever came before it, so Bold, Plain, Italic leaves italic alone. An unknown word
// stops the loop with an error, and the bits set by the words before it stay.
MessageNumber captionStyle(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &s = static_cast<TCaption &>(shape);
    for (MessageNumber w : v.words) {
        switch (w) {
        case pwBold:
            s.fStyle |= kFontBold;
            break;
        case pwItalic:
            s.fStyle |= kFontItalic;
            break;
        case pwUnderline:
            s.fStyle |= kFontUnderline;
            break;
        case pwOutline:
            s.fStyle |= kFontStrikeOut;
            break;
        case pwPlain:
            s.fStyle = 0;
            break;
        default:
            return kErrUnexpectedParameter;
        }
    }
    return kOk;
}

MessageNumber captionJustification(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &s = static_cast<TCaption &>(shape);
    // 0 stands for a word that is not in the table, so no justification may use 0 as its code. The
    // field is overwritten even when the word is refused.
    s.fJustification = CodeOf(v.word(0), kJustificationCodes, 0);
    return s.fJustification ? kOk : kErrUnexpectedParameter;
}

MessageNumber pathFileType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    const std::string type = ModelNameToDocType(v.string(0));
    // Copies at most 4 characters and writes no terminator. A shorter type name replaces just the
    // leading characters of fFileType, and an empty one changes nothing.
    std::copy_n(type.begin(), std::min<std::size_t>(4, type.size()), static_cast<TPath &>(shape).fFileType);
    return kOk;
}

MessageNumber pictureType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    // A word other than pwWindows is accepted and gives 0. pictureData reads this field to decide
    // how to take its bytes, so the type has to be set before the hex data arrives.
    static_cast<TPict &>(shape).fPictType = v.word(0) == pwWindows ? kBitmapPicture : 0;
    return kOk;
}

MessageNumber pictureData(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &s = static_cast<TPict &>(shape);
    // A bitmap is decoded into fPicture and its raw bytes are dropped; data of another type is
    // kept undecoded in fCharPtr. fCharPtrLen is set in both branches, so it agrees with the size
    // of fCharPtr.
    if (s.fPictType == kBitmapPicture) {
        std::unique_ptr<TMyBitmap> picture;
        LoadBitmapFromBlock(v.hex, static_cast<std::int32_t>(v.hex.size()), picture);
        s.fPicture = std::move(picture);
        s.fCharPtr.clear();
        s.fCharPtrLen = 0;
    } else {
        s.fCharPtr = v.hex;
        s.fCharPtrLen = static_cast<std::int32_t>(v.hex.size());
    }
    return kOk;
}

// Pairs each style word with its number for fPathStyle; pwTextNote, for example, stands for 2.
constexpr WordCode kPathStyles[] = {{pwDiagramPath, 1}, {pwTextNote, 2}, {pwAudioNote, 3}};

// Rows either bind a ready handler to a field or name a function above where the value needs its
// own treatment. kwCaptionStyle and kwStyle are different things: the first is a number for
// fCaptionStyle, the second a list of words that become font bits in fStyle.
constexpr ImportStatementRule kCaptionRows[] = {
    {kwSizeToFitText, WordIs<&TCaption::fSizeToFitText>},
    {kwCaptionStyle, Integer<&TCaption::fCaptionStyle>},
    {kwCharacters, captionCharacters},
    {kwFont, Text<&TCaption::fFont, kMaxCaptionFontName>},
    {kwStyle, captionStyle},
    {kwSize, Integer<&TCaption::fSize>},
    {kwJustification, captionJustification},
};

// A text's characters go through the general Text handler with the limit kMaxShortText, not
// through captionCharacters and its larger treatment of line ends.
constexpr ImportStatementRule kTextRows[] = {{kwCharacters, Text<&TText::fTextStr, kMaxShortText, true>}};

// A polygon is a TLineSegment, so its points and line style use the general line handlers.
// kwPolygonStyle sets fStyle and is separate from kwLineStyle.
constexpr ImportStatementRule kPolygonRows[] = {
    {kwPolygonStyle, Integer<&TLineSegment::fStyle>},
    {kwPolygonType, Integer<&TLineSegment::fPolygonType>},
    {kwPointList, LinePoints},
    {kwLineStyle, LineStyle},
};

constexpr ImportStatementRule kCBarRows[] = {
    {kwTextRectangle, Rect<&TCBar::fTextRect>},
    {kwCBarRectangle, Rect<&TCBar::fCBarRect>},
    {kwSpecificationPath, SpecificationPath},
};

constexpr ImportStatementRule kPathRows[] = {
    {kwTextRectangle, Rect<&TPath::fTextRect>},
    {kwPathRectangle, Rect<&TPath::fPathRect>},
    {kwCharacters, Text<&TPath::fNotes, kMaxShortText, true>},
    {kwFileType, pathFileType},
    {kwPathStyle, Code<&TPath::fPathStyle, kPathStyles>},
};

constexpr ImportStatementRule kPictureRows[] = {{kwType, pictureType}, {kwHexData, pictureData}};

} // namespace

// The rules are function-local statics, all built on the first call whatever type is asked for.
// The returned pointer therefore stays valid for later calls and is not the caller's to delete.
const ShapeImportRules *CommonShapeImportRules(std::int16_t type)
{
    static const ShapeImportRules caption{.statements = {kCaptionRows},
                                          .required = {kwExtentRectangle, kwCharacters},
                                          .takesName = false,
                                          .takesDisplayedName = false};
    // Unlike a caption, a text leaves takesName and takesDisplayedName at the defaults of
    // ShapeImportRules.
    static const ShapeImportRules text{.statements = {kTextRows}, .required = {kwExtentRectangle, kwCharacters}};
    static const ShapeImportRules symbol{.statements = {IconStatements()},
                                         .required = {kwExtentRectangle, kwIcon},
                                         .takesName = false,
                                         .takesDisplayedName = false};
    // The only rules here with an otherStatement handler, a complete step and oneOfRequired. The
    // required list names the point list and the polygon type in place of the extent rectangle
    // that the other shapes list.
    static const ShapeImportRules polygon{.statements = {kPolygonRows},
                                          .otherStatement = PassOver,
                                          .required = {kwPointList, kwPolygonType},
                                          .oneOfRequired = true,
                                          .takesName = false,
                                          .complete = CompleteImportedLine};
    static const ShapeImportRules controlBar{.statements = {kCBarRows},
                                             .required = {kwExtentRectangle, kwCBarRectangle}};
    // Two statement lists are combined: the path's own rows and the general explosion statements.
    static const ShapeImportRules path{.statements = {kPathRows, ExplosionStatements()},
                                       .required = {kwExtentRectangle, kwPathRectangle}};
    static const ShapeImportRules picture{.statements = {kPictureRows},
                                          .required = {kwExtentRectangle, kwHexData},
                                          .takesName = false,
                                          .takesDisplayedName = false};
    switch (type) {
    case kCaptionType:
        return &caption;
    case kTextType:
        return &text;
    case kUserSymbolType:
        return &symbol;
    case kLineSegmentType:
        return &polygon;
    case kCBarType:
        return &controlBar;
    case kPathType:
        return &path;
    case kPictType:
        return &picture;
    // Null tells the caller that the type is not one of these common shapes.
    default:
        return nullptr;
    }
}
