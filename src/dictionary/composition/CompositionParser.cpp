/*
 * Reads a Composition text by recursive descent, lists the names it uses and, when asked, creates
 * dictionary entries for the names that have none. CheckComposition runs a Parser over the token
 * reader and fills a CompositionLists. ParseComposition adds the shared LastError, the question to
 * the user and the creation of entries, while CachedCompositionNames keeps one result per entry.
 * Within the Parser a single token state carries position, code and error between the methods, and
 * an error ends the descent. New entries are created before they get their class or interface
 * reference, because that second step finds them by name.
 */
#include "dictionary/composition/CompositionParser.h"

#include "dictionary/composition/CompositionToken.h"
#include "dictionary/document/ReferencesText.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/TextMacros.h"

#include <memory>
#include <unordered_set>

namespace {

constexpr std::size_t kQuestionNamesLimit = 210;
constexpr MessageNumber kUndefinedEntriesQuestion = 271;

// Names compared under the dictionary's case rule (no dictionary: without regard to case).
class NameSet {
public:
    explicit NameSet(bool caseSensitive) : fCaseSensitive(caseSensitive) {}
    // True when the name was not there yet.
    bool Insert(const std::string &name) { return fKeys.insert(keyOf(name)).second; }
    bool Contains(const std::string &name) const { return fKeys.count(keyOf(name)) != 0; }
    void Erase(const std::string &name) { fKeys.erase(keyOf(name)); }

private:
    // Only the key is folded, so the lists keep the spelling met first: without case sensitivity
    // "Foo + foo" lists "Foo" alone.
    std::string keyOf(const std::string &name) const { return fCaseSensitive ? name : LowerCaseText(name); }
    bool fCaseSensitive;
    std::unordered_set<std::string> fKeys;
};

bool caseSensitiveOf(const TDataDoc *document)
{
    return document && document->fState.CaseSensitive;
}

// Good for one Run, since position, error and the names seen are not reset. A method for a bracket
// or mark is entered with that token already read. sequence leaves the token that ends it unread,
// except "#", so the bracket methods read the separator or closing bracket themselves.
class Parser {
public:
    // Wanting undefined names switches listing on too, as handleName does both in one pass.
    // Without a document fFindUndefined stays off, which lets handleName use fDocument unchecked.
    Parser(const TDataDoc *document, std::string_view text, bool listNames, bool findUndefined, CompositionLists &lists)
        : fDocument(document), fToken(text), fListing(listNames || findUndefined),
          fFindUndefined(findUndefined && document), fLists(lists), fListed(caseSensitiveOf(document)),
          fUndefined(caseSensitiveOf(document))
    {}

    MessageNumber Run()
    {
        // An empty text is sound, but reading a token from it would give EndedPrematurely.
        if (!fToken.Text.empty())
            sequence(0);
        // sequence stops without an error at a token that is no "+", so the rest is judged here:
        // "a b" stops after a and gives ExtraCharacters, while "a <note>" is sound.
        if (error() == 0 && !onlyBlanksAndCommentsLeft())
            setError(comperror::ExtraCharacters);
        return error();
    }

private:
    // GetCompositionToken sets the error but does not clear it, so each read is followed by a
    // check before its code is trusted.
    MessageNumber error() const { return fToken.Error; }
    void setError(MessageNumber number) { fToken.Error = number; }
    void read() { GetCompositionToken(fToken, true); }
    std::int16_t code() const { return fToken.Code; }

    bool onlyBlanksAndCommentsLeft() const
    {
        const std::string_view text = fToken.Text;
        // Position counts from 1, so Position - 1 is the index of the first unread character.
        for (std::size_t i = static_cast<std::size_t>(fToken.Position - 1); i < text.size(); ++i) {
            const char c = text[i];
            if (c == '<') {
                const std::size_t close = text.find('>', i + 1);
                // An unclosed "<" swallows the rest of the text, just as it does in
                // GetCompositionToken.
                if (close == std::string_view::npos)
                    return true;
                i = close;
            } else if (c != ' ' && c != '\r' && c != '\n' && c != '\t') {
                return false;
            }
        }
        return true;
    }

    // A name of the text: listed once; looked up when undefined names are wanted. True when it was
    // appended to the list just now.
    bool handleName(const std::string &name)
    {
        if (!fListing)
            return false;
        const bool appended = fListed.Insert(name);
        if (appended)
            fLists.Names.push_back(name);
        // The lookup runs at every occurrence, also for a name already listed; fUndefined keeps a
        // repeated one from being added twice. ID 0 means that no entry was found.
        if (fFindUndefined) {
            const bool caseSensitive = fDocument->fState.CaseSensitive;
            std::int32_t position = 0;
            const std::int32_t id = fDocument->SearchEntryTree(MakeEntryKey(name, caseSensitive),
                                                               fDocument->fState.StartID, false, false, caseSensitive,
                                                               position);
            if (id == 0 && fUndefined.Insert(name))
                fLists.Undefined.push_back(name);
        }
        return appended;
    }

    void addMarkItem(const char *mark)
    {
        if (fListing)
            fLists.Names.emplace_back(mark);
    }

    // "*" and "@" mark the name after them; each may stand before the other. Like the class marks,
    // they stay in the list only in front of the name's first listing, so that every mark item of
    // the list stands before the name it marks.
    void attributeMarks()
    {
        std::int16_t mark = code();
        const std::size_t marksAt = fLists.Names.size();
        for (;;) {
            addMarkItem(mark == comptoken::Identifier ? "*" : "@");
            read();
            if (error())
                return;
            if (code() == comptoken::Name) {
                // Nothing was appended for the name, so all items from marksAt on are this group's
                // marks: "x + *@x" has x, *, @ here and keeps x alone. With listing off handleName
                // returns false as well, but there are no marks to erase.
                if (!handleName(fToken.Name) && fListing)
                    fLists.Names.erase(fLists.Names.begin() + static_cast<std::ptrdiff_t>(marksAt), fLists.Names.end());
                return;
            }
            // Marks must alternate: "*@x" passes, "**x" fails. The error follows the last mark
            // accepted, so "**x" gives NoIdentifierAttribute and "*@@x" NoReferentialAttribute.
            const std::int16_t other = mark == comptoken::Identifier ? comptoken::Referential : comptoken::Identifier;
            if (code() != other) {
                setError(mark == comptoken::Identifier ? comperror::NoIdentifierAttribute
                                                       : comperror::NoReferentialAttribute);
                return;
            }
            mark = other;
        }
    }

    void classMark()
    {
        const std::int16_t mark = code();
        read();
        if (error())
            return;
        if (code() != comptoken::Name) {
            setError(comperror::NoInheritedEntity);
            return;
        }
        const char *item = mark == comptoken::Inherited ? "^" : mark == comptoken::Implemented ? "!" : "&";
        const std::size_t markAt = fLists.Names.size();
        addMarkItem(item);
        const std::string name = fToken.Name;
        // A name enters the list of its mark only when this is its first listing: "^A + !A" puts A
        // in Inherited but not in Implemented, and "A + ^A" puts it in neither.
        if (handleName(name)) {
            std::vector<std::string> &marked = mark == comptoken::Inherited     ? fLists.Inherited
                                               : mark == comptoken::Implemented ? fLists.Implemented
                                                                                : fLists.Related;
            marked.push_back(name);
        } else if (fListing) {
            // The name was listed before: its mark item goes again.
            fLists.Names.erase(fLists.Names.begin() + static_cast<std::ptrdiff_t>(markAt));
        }
    }

    void repetition(int depth)
    {
        sequence(depth + 1);
        if (error())
            return;
        read();
        // Running out of text here is reported as the missing brace.
        if (error() == comperror::EndedPrematurely || (error() == 0 && code() != comptoken::CloseRepeat))
            setError(comperror::EndOfRepetition);
    }

    void choice(int depth)
    {
        sequence(depth + 1);
        if (error())
            return;
        read();
        if (error())
            return;
        // A choice needs at least two alternatives: "[a]" fails here, "[a|b]" goes on.
        if (code() != comptoken::ChoiceSeparator) {
            setError(comperror::ChoiceDelimiter);
            return;
        }
        for (;;) {
            sequence(depth + 1);
            if (error())
                return;
            read();
            if (error() || code() == comptoken::CloseChoice)
                return;
            if (code() != comptoken::ChoiceSeparator) {
                setError(comperror::EndOfChoice);
                return;
            }
        }
    }

    // Unlike a choice, an option may hold a single member: "(a)" returns on the first round,
    // "(a,b)" on the second. "(a,)" fails inside sequence, because ")" cannot start an item.
    void option(int depth)
    {
        for (;;) {
            sequence(depth + 1);
            if (error())
                return;
            read();
            if (error() || code() == comptoken::CloseOption)
                return;
            if (code() != comptoken::OptionSeparator) {
                setError(comperror::EndOfOption);
                return;
            }
        }
    }

    void sequence(int depth)
    {
        // The top level is depth 0 and each bracket adds 1, so 100 nested brackets pass and the
        // 101st is refused before anything in it is read.
        if (depth > kMaxCompositionNesting) {
            setError(comperror::InvalidName);
            return;
        }
        read();
        while (error() == 0) {
            switch (code()) {
            case comptoken::Name:
                handleName(fToken.Name);
                break;
            case comptoken::OpenRepeat:
                repetition(depth);
                break;
            case comptoken::OpenChoice:
                choice(depth);
                break;
            case comptoken::OpenOption:
                option(depth);
                break;
            case comptoken::Identifier:
            case comptoken::Referential:
                attributeMarks();
                break;
            case comptoken::Inherited:
            case comptoken::Implemented:
            case comptoken::Related:
                classMark();
                break;
            // No item is required before these, so a text of nothing but blanks and comments is
            // sound.
            case comptoken::EndMark:
            case comptoken::End:
                return;
            default: // a join, separator or closing bracket where an item should start
                setError(comperror::InvalidName);
                break;
            }
            // Reading on at the end of the text would turn a complete sequence into
            // EndedPrematurely.
            if (error() || fToken.Exhausted())
                return;
            // Looks one token ahead for "+". Any other token belongs to the caller, so the
            // position goes back and the caller reads it again.
            const std::int64_t before = fToken.Position;
            read();
            // An unreadable token after a complete item is left to the caller too: inside brackets
            // the second reading reports InvalidName again, at the top level Run reports
            // ExtraCharacters.
            if (error() == comperror::InvalidName)
                setError(0);
            if (code() != comptoken::Plus) {
                fToken.Position = before;
                return;
            }
            read();
            if (error())
                return;
            // Catches "a + + b", and also "a + " with only blanks or comments after the plus. A
            // plus that is the very last character has already failed in read.
            if (code() == comptoken::Plus || code() == comptoken::End) {
                setError(comperror::MisplacedSequence);
                return;
            }
        }
    }

    const TDataDoc *fDocument;
    CompositionToken fToken;
    bool fListing;
    bool fFindUndefined;
    CompositionLists &fLists;
    NameSet fListed;
    NameSet fUndefined;
};

// Reduces Undefined to the names in the three class lists: with "^Base + size" and no entry for
// either, only Base is left to offer.
void keepOnlyMarkedNames(CompositionLists &lists, bool caseSensitive)
{
    NameSet marked(caseSensitive);
    for (const auto *list : {&lists.Inherited, &lists.Implemented, &lists.Related})
        for (const std::string &name : *list)
            marked.Insert(name);
    std::erase_if(lists.Undefined, [&](const std::string &name) { return !marked.Contains(name); });
}

// A created class or interface entry says so by a reference of that kind.
void giveClassReference(TDataDoc &document, const std::string &name, std::int16_t kind)
{
    TDDEntry *entry = document.EntryAt(document.FindEntryID(name));
    if (!entry)
        return;
    constexpr std::int16_t kAttributeKind = 105;
    // A lone blank attribute reference, such as CreateUndefinedEntries gives with kind 105, is
    // turned into the class kind in place, so the entry does not end up as both. In other cases
    // the reference is added.
    if (entryrefs::Count(entry->References, true) == 1) {
        entryrefs::EntryReference only = entryrefs::GetEntryReference(entry->References, 1);
        if (only.ObjectType == kAttributeKind && only.ReferenceID == 0 && only.TargetString.empty()) {
            only.ObjectType = kind;
            entryrefs::SetEntryReference(entry->References, 1, only);
        } else {
            document.AddEntryReference(*entry, 0, kind, {});
        }
    } else {
        document.AddEntryReference(*entry, 0, kind, {});
    }
    // Type is calculated from the references, so it must be renewed after either branch.
    entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
    document.UpdateEntryVisibility(entry->ID);
}

} // namespace

MessageNumber CheckComposition(const TDataDoc *document, std::string_view text, bool listNames, bool findUndefined,
                               CompositionLists &lists)
{
    // Results of an earlier call must not mix with the new ones. After an error the lists hold
    // what was read up to it.
    lists = {};
    return Parser(document, text, listNames, findUndefined, lists).Run();
}

std::string UndefinedNamesQuestion(MessageNumber message, const std::vector<std::string> &names)
{
    std::string text;
    GetMessageText(message, text);
    bool first = true;
    for (const std::string &name : names) {
        // The length is tested before a name is added, so the last one may pass the limit: at 205
        // characters ", Customer" makes 215, the loop ends and "..." makes 218. A message text
        // already over the limit gets no names.
        if (text.size() > kQuestionNamesLimit)
            break;
        text += first ? " " : ", ";
        text += name;
        first = false;
    }
    if (text.size() > kQuestionNamesLimit)
        text += "...";
    return text;
}

MessageNumber ParseComposition(TDataDoc *document, std::string_view text, std::vector<std::string> *names,
                               bool offerUndefined, std::int16_t newEntryKind)
{
    CompositionLists lists;
    const MessageNumber error = CheckComposition(document, text, names != nullptr, offerUndefined, lists);
    // An error already pending is kept, and it also suppresses the question below, even for a
    // sound text.
    if (LastError == 0)
        LastError = error;
    if (offerUndefined && document) {
        if (!document->fDefaults.PreferAttributeEntries)
            keepOnlyMarkedNames(lists, document->fState.CaseSensitive);
        if (!lists.Undefined.empty() && LastError == 0) {
            CustomMessage = UndefinedNamesQuestion(kUndefinedEntriesQuestion, lists.Undefined);
            if (AskYesNo(kCustomMessage)) {
                CreateUndefinedEntries(*document, lists.Undefined, newEntryKind);
                // Marked names that already had an entry must keep their references, so only names
                // from the offered list are given a class or interface kind. With kind 105 and
                // attribute entries preferred, "^A + !B + c" gives A 102 and B 107, while c stays
                // at 105.
                NameSet created(document->fState.CaseSensitive);
                for (const std::string &name : lists.Undefined)
                    created.Insert(name);
                constexpr std::int16_t kClassKind = 102;
                constexpr std::int16_t kInterfaceKind = 107;
                for (const auto &[list, kind] : {std::pair{&lists.Inherited, kClassKind},
                                                 {&lists.Related, kClassKind},
                                                 {&lists.Implemented, kInterfaceKind}})
                    for (const std::string &name : *list)
                        if (created.Contains(name))
                            giveClassReference(*document, name, kind);
            }
        }
    }
    // With offerUndefined the caller's vector is emptied rather than filled, so no older names
    // remain in it.
    if (names && !offerUndefined)
        *names = std::move(lists.Names);
    else if (names)
        names->clear();
    // This is the error of this text alone; LastError may hold an earlier one.
    return error;
}

void CreateUndefinedEntries(TDataDoc &document, const std::vector<std::string> &names, std::int16_t entryKind)
{
    const std::string rememberedKey = document.CurrentEntryKey;
    const std::int32_t rememberedID = document.CurrentEntryID;
    for (const std::string &name : names) {
        TDDEntry *entry = document.AddEntry(name);
        // A name that could not be added is skipped, and the rest are still created.
        if (!entry)
            continue;
        if (document.fState.PasteTemplate) {
            std::string text = document.TextTemplateText(1);
            ExpandTextMacros(text);
            entry->Definition = std::move(text);
        }
        // Any other kind, 0 included, leaves the entry without a reference from here.
        if (entryKind == 102 || entryKind == 103 || entryKind == 104 || entryKind == 105 || entryKind == 107) {
            document.AddEntryReference(*entry, 0, entryKind, {});
            entry->Type = static_cast<std::int32_t>(CalculateType(entry->References));
            document.UpdateEntryVisibility(entry->ID);
        }
        document.NoteEntryAddedForTeam(entry->ID);
    }
    // Also drops errors raised while adding, so a caller cannot learn from LastError that a name
    // was skipped.
    LastError = 0;
    document.CurrentEntryKey = rememberedKey;
    document.CurrentEntryID = rememberedID;
    // Counted once for the whole batch, not per entry.
    document.BumpChangeCount();
}

const std::vector<std::string> &CachedCompositionNames(TDataDoc &document, TDDEntry &entry)
{
    // A null pointer means not parsed yet, while an empty vector is a valid result and is not
    // parsed again. Code that changes Composition must therefore reset CompositionNames, or the
    // old names are returned. After a parse error the names read before it are cached, and later
    // calls do not report the error again.
    if (!entry.CompositionNames) {
        auto names = std::make_unique<std::vector<std::string>>();
        ParseComposition(&document, entry.Composition, names.get());
        entry.CompositionNames = std::move(names);
    }
    return *entry.CompositionNames;
}
