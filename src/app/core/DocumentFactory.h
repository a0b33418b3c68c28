#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class TDocument;

// Document kind numbers: what each window (and each cut or copy) asks the factory for. The kinds
// from 1008 up are clipboard copies, which never join the list of open documents.
namespace DocumentKind {
constexpr std::int16_t StructureChart = 11;
constexpr std::int16_t ProcessModel = 12;
constexpr std::int16_t Dictionary = 13;
constexpr std::int16_t Text = 14;
constexpr std::int16_t DataModel = 15;
constexpr std::int16_t StateModel = 16;
constexpr std::int16_t Requirement = 17;
constexpr std::int16_t Screen = 18;
constexpr std::int16_t Task = 19;
constexpr std::int16_t Object = 70;
constexpr std::int16_t Code = 71;
constexpr std::int16_t Browse = 72;
constexpr std::int16_t TeamDictionary = 73;
constexpr std::int16_t TeamRequirement = 74;
constexpr std::int16_t Project = 75;
constexpr std::int16_t Specification = 76;
constexpr std::int16_t Test = 78;
} // namespace DocumentKind

// Makes and initialises a document of `kind`; `source` is the document a clipboard copy takes its
// settings from (nil otherwise). The kind's initialisation puts a non-clipboard document into the
// application's list.
using DocumentMaker = std::function<std::unique_ptr<TDocument>(TDocument *source, std::int16_t kind)>;

// The subsystem that owns a kind registers its maker at start-up. The text kinds (text, code,
// browse, specification, test) have a built-in maker that a registration replaces.
void RegisterDocumentKind(std::int16_t kind, DocumentMaker maker);
void UnregisterDocumentKind(std::int16_t kind);

// The class name the kind stands for; nullptr for a number that is no kind.
const char *DocumentKindClassName(std::int16_t kind);
bool IsClipboardKind(std::int16_t kind);
// True when the kind can be made in this build.
bool DocumentKindAvailable(std::int16_t kind);
// The registered (or built-in) maker; empty when none.
DocumentMaker DocumentKindMaker(std::int16_t kind);
