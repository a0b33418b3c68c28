#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One referenced document of a dictionary or requirement document.
struct DocumentReference {
    std::string FileName; // at most 225 characters
    std::string FileType; // FileTypeCode, four characters
};
constexpr std::size_t kMaxDocumentReferences = 10000;

// A document's list of referenced documents, numbered from 1 in list order, with an index from
// name to number beside it. Every generated file, entry and reference line looks its document up
// by name; a scan of the list each time made a run over a large model grow with the square of its
// size. Names match with the letters a to z folded to capitals, as the system always compared
// them. The list is changed only through the members below, so the index cannot fall behind it.
class DocumentReferenceTable {
public:
    using const_iterator = std::vector<DocumentReference>::const_iterator;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Replaces the whole list (a document read, a team file's list).
    DocumentReferenceTable &operator=(std::vector<DocumentReference> references);

    std::size_t size() const { return fItems.size(); }
    bool empty() const { return fItems.empty(); }
    const DocumentReference &operator[](std::size_t i) const { return fItems[i]; }
    const DocumentReference &back() const { return fItems.back(); }
    const_iterator begin() const { return fItems.begin(); }
    const_iterator end() const { return fItems.end(); }
    const std::vector<DocumentReference> &Items() const { return fItems; }

    void push_back(DocumentReference reference);
    void pop_back();
    // The vector's resize and assign, for lists made whole.
    void resize(std::size_t count, const DocumentReference &value = {});
    void assign(std::size_t count, const DocumentReference &value);
    const_iterator erase(const_iterator at);
    // Gives reference i (from 0) a new name and type.
    void Set(std::size_t i, DocumentReference reference);
    void clear();

    // The place (from 0) of the first reference named `name`, npos when there is none.
    std::size_t Find(std::string_view name) const;

    // Both names equal with a to z folded to capitals.
    static bool SameName(std::string_view a, std::string_view b);

private:
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }
    };
    void rebuildIndex();
    // Keeps `place` as the first place of its name unless an earlier reference has the name.
    void indexAt(std::size_t place);
    // When `place` is the first place of `name`, moves the name on to its next reference from
    // place `from` on, or drops it when there is none.
    void unindexAt(std::size_t place, std::string_view name, std::size_t from);

    std::vector<DocumentReference> fItems;
    // Name → first place. The key is a copy of the name: a key viewing into fItems would dangle
    // whenever the vector grows.
    std::unordered_map<std::string, std::uint32_t, FoldedHash, FoldedEqual> fIndex;
};
