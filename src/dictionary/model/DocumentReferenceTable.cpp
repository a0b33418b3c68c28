/*
 * Keeps an ordered list of named references in step with a hash index that gives the first place
 * of each name. Replacing, resizing or assigning the whole list rebuilds the index, while adding,
 * erasing or renaming one item adjusts it through indexAt and unindexAt. Find reads the index
 * alone. For a name that occurs twice the index holds the lower place, and unindexAt scans on for
 * the next one when that place goes.
 */
#include "dictionary/model/DocumentReferenceTable.h"

#include <utility>

namespace {

char folded(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool DocumentReferenceTable::SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Paths share their beginnings, so the ends are compared first.
    for (std::size_t i = a.size(); i > 0; --i)
        if (folded(a[i - 1]) != folded(b[i - 1]))
            return false;
    return true;
}

// Folds each byte as SameName does, since names that compare equal must hash equal or the map
// would miss them. The unsigned cast keeps a byte above 127 from being sign-extended.
std::size_t DocumentReferenceTable::FoldedHash::operator()(std::string_view name) const
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(folded(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

DocumentReferenceTable &DocumentReferenceTable::operator=(std::vector<DocumentReference> references)
{
    fItems = std::move(references);
    rebuildIndex();
    return *this;
}

void DocumentReferenceTable::push_back(DocumentReference reference)
{
    fItems.push_back(std::move(reference));
    indexAt(fItems.size() - 1);
}

// The list must not be empty: the place before the end is taken unchecked.
void DocumentReferenceTable::pop_back()
{
    erase(fItems.cend() - 1);
}

void DocumentReferenceTable::resize(std::size_t count, const DocumentReference &value)
{
    fItems.resize(count, value);
    rebuildIndex();
}

void DocumentReferenceTable::assign(std::size_t count, const DocumentReference &value)
{
    fItems.assign(count, value);
    rebuildIndex();
}

DocumentReferenceTable::const_iterator DocumentReferenceTable::erase(const_iterator at)
{
    const auto place = static_cast<std::size_t>(at - fItems.cbegin());
    // Copied out, because the erase below destroys or overwrites the string.
    const std::string name = fItems[place].FileName;
    const auto next = fItems.erase(at);
    // Every place after the removed one moves up by one; the removed name now first lives at its
    // next occurrence, if it has one.
    for (auto &[key, first] : fIndex)
        if (first > place)
            --first;
    // With A, B, a and place 0 erased, B has moved to 0 and A still says 0; this call drops A and
    // finds a at 1.
    unindexAt(place, name, place);
    return next;
}

void DocumentReferenceTable::Set(std::size_t i, DocumentReference reference)
{
    DocumentReference &item = fItems[i];
    if (SameName(item.FileName, reference.FileName)) {
        item = std::move(reference);
        return;
    }
    // Must run before the item is overwritten, as the name passed is a view into it. The search
    // starts at i + 1 because item i still holds the old name.
    unindexAt(i, item.FileName, i + 1);
    item = std::move(reference);
    indexAt(i);
}

void DocumentReferenceTable::clear()
{
    fItems.clear();
    fIndex.clear();
}

std::size_t DocumentReferenceTable::Find(std::string_view name) const
{
    const auto found = fIndex.find(name);
    return found == fIndex.end() ? npos : found->second;
}

void DocumentReferenceTable::rebuildIndex()
{
    fIndex.clear();
    fIndex.reserve(fItems.size());
    for (std::size_t i = 0; i < fItems.size(); ++i)
        fIndex.emplace(fItems[i].FileName, static_cast<std::uint32_t>(i)); // an earlier place stays
}

void DocumentReferenceTable::indexAt(std::size_t place)
{
    const auto [found, added] = fIndex.emplace(fItems[place].FileName, static_cast<std::uint32_t>(place));
    // After a rename by Set the name may already be indexed at a later place; the lower one takes
    // over.
    if (!added && found->second > place)
        found->second = static_cast<std::uint32_t>(place);
}

void DocumentReferenceTable::unindexAt(std::size_t place, std::string_view name, std::size_t from)
{
    const auto found = fIndex.find(name);
    if (found == fIndex.end() || found->second != place)
        return;
    fIndex.erase(found);
    for (std::size_t i = from; i < fItems.size(); ++i) {
        if (SameName(fItems[i].FileName, name)) {
            fIndex.emplace(fItems[i].FileName, static_cast<std::uint32_t>(i));
            return;
        }
    }
}
