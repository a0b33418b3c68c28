#pragma once

// The pieces a kind builds its import rules from (ShapeImportRules.h): rows that set one field
// from a statement's value, named by the field (`Rect<&TStore::fTextRect>`), the tables of what
// many types share (every line's statements, every exploding node's), and the reference-pass
// helpers that are not a kind's own.

#include "diagram/import/ImportStatementReader.h"
#include "diagram/import/ShapeImportRules.h"
#include "runtime/files/BlockIO.h"
#include "shapes/importlang/ImportTerms.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

class TExplodeNode;
class TypedBlock;

namespace importrows {

constexpr MessageNumber kOk = 0;
constexpr std::size_t kMaxName = 200;
constexpr std::size_t kMaxShortText = 255;

std::string Cut(const std::string &text, std::size_t limit);
// The list statements ("Port", the compartments): the block holds the names given, in order.
void AssignNameList(TypedBlock &block, const std::vector<std::string> &names);

// A word's code in a table of (word, code) rows.
struct WordCode {
    MessageNumber word;
    std::int16_t code;
};
std::int16_t CodeOf(MessageNumber word, std::span<const WordCode> codes, std::int16_t fallback);

// The member a row sets, reached from the shape as the member's own class.
template <typename>
struct MemberClass;
template <typename C, typename M>
struct MemberClass<M C::*> {
    using type = C;
};
template <auto Member>
auto &field(TDgmShape &shape)
{
    return static_cast<typename MemberClass<decltype(Member)>::type &>(shape).*Member;
}

// The rows. Each answers 0.
template <auto Member>
MessageNumber Rect(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    field<Member>(shape) = v.rect;
    return kOk;
}

template <auto Member>
MessageNumber Integer(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    field<Member>(shape) = v.ints[0];
    return kOk;
}

// The integer's low byte, for the fields that keep one.
template <auto Member>
MessageNumber LowByte(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &target = field<Member>(shape);
    target = static_cast<std::remove_reference_t<decltype(target)>>(v.ints[0] & 0xFF);
    return kOk;
}

// A flag that the word `Word` sets and any other word clears ("On" for the switches).
template <auto Member, MessageNumber Word = pwOn>
MessageNumber WordIs(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    field<Member>(shape) = v.word(0) == Word;
    return kOk;
}

// A text field: the string cut to `Limit` (0: whole); with `OnlyGiven`, an empty string keeps the field.
template <auto Member, std::size_t Limit = 0, bool OnlyGiven = false>
MessageNumber Text(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    if (!OnlyGiven || !v.string(0).empty())
        field<Member>(shape) = Limit ? Cut(v.string(0), Limit) : v.string(0);
    return kOk;
}

// A text kept in a block, cut to `Limit`.
template <auto Member, std::size_t Limit = 0, bool OnlyGiven = false>
MessageNumber BlockText(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    if (!OnlyGiven || !v.string(0).empty())
        AssignStrBlock(field<Member>(shape), Limit ? Cut(v.string(0), Limit) : v.string(0));
    return kOk;
}

template <auto Member>
MessageNumber NameList(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    AssignNameList(field<Member>(shape), v.names);
    return kOk;
}

// A field that a function makes of the word.
template <auto Member, auto Convert>
MessageNumber Converted(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    field<Member>(shape) = Convert(v.word(0));
    return kOk;
}

// A code from a table of words; a word not in the table keeps the field as it is.
template <auto Member, const auto &Codes>
MessageNumber Code(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    auto &target = field<Member>(shape);
    target = CodeOf(v.word(0), Codes, target);
    return kOk;
}

// A code from a table of words; a word not in the table gives `Default`.
template <auto Member, const auto &Codes, std::int16_t Default>
MessageNumber CodeOr(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &)
{
    field<Member>(shape) = CodeOf(v.word(0), Codes, Default);
    return kOk;
}

// The declared count of the rectangles that follow ("NumInterfaceRect", "NumTimeRect"); a
// negative count is an error of `keyword`.
MessageNumber DeclareCount(MessageNumber keyword, const ImportValues &v, ImportGroupState &state);
// One of those rectangles: only within the declared count, and only once the count was given;
// beyond it an error of `keyword`.
MessageNumber AddDeclaredRect(MessageNumber keyword, TypedBlock &rects, const ImportValues &v, ImportGroupState &state);

// A statement the type takes and passes over (a comment, or one the reference pass reads).
MessageNumber Accept(TMultiDoc &, TDgmShape &, const ImportValues &, ImportGroupState &);
// A statement the type refuses although a table after its own would take it.
MessageNumber Refuse(TMultiDoc &, TDgmShape &, const ImportValues &, ImportGroupState &);
MessageNumber StereoType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &);
// A statement in none of the polygon's tables, passed over.
MessageNumber PassOver(TMultiDoc &, TDgmShape &, MessageNumber, const ImportValues &, ImportGroupState &);

// "ExplosionType", "SpecificationPath" and "Number" of an exploding node (TExplodeNode).
MessageNumber ExplosionType(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &);
MessageNumber SpecificationPath(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &);
ImportStatementTable ExplosionStatements();
// "Icon" of a node that draws a user icon: an icon the document lacks keeps the shape's own.
MessageNumber Icon(TMultiDoc &document, TDgmShape &shape, const ImportValues &v, ImportGroupState &);
// "LargeIcon" and "Icon".
ImportStatementTable IconStatements();
// "Border" of the nodes drawn with or without one.
MessageNumber Border(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &);
// "PointList" and "LineStyle" of a line (TLine).
MessageNumber LinePoints(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &);
MessageNumber LineStyle(TMultiDoc &, TDgmShape &shape, const ImportValues &v, ImportGroupState &);
// Every line's statements.
ImportStatementTable LineStatements();
// The termination names and the displayed-name rectangle of the lines that have them
// (TLineWithTermination); every line's follow them.
ImportStatementTable TerminationStatements();

// "Left", "Right", "Center" as justification codes.
extern const WordCode kJustificationCodes[3];
// "Sequential", "Guarded", "Synchronous", "Active" as concurrency codes.
extern const WordCode kConcurrencyCodes[4];

// Completion of a line: centred, its arrows drawn once it has two points.
void CompleteImportedLine(TMultiDoc &document, TDgmShape &shape);

// Reference pass: "LineAttachments" of every line but the polygon.
MessageNumber ResolveLineAttachments(TMultiCmd &command, TDgmShape &shape, const ImportValues &v,
                                     ImportNodeIndex &index);
ImportReferenceTable LineReferences();
// Reference pass: the child diagram of an exploding node, named by "ExplosionType".
MessageNumber ResolveExplosionTarget(TMultiCmd &command, TDgmShape &shape, const ImportValues &v,
                                     ImportNodeIndex &index);
// The same rule as a shape of the document sees it: the grown extent holds the point.
bool GrownExtentHolds(const SRect &extent, SPoint point);
// A node that is drawn as a lifeline in sequence views covers the whole line down from it there.
bool CoversWithLifeline(const TDgmShape &node, SPoint point);

} // namespace importrows
