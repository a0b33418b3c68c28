// The dictionary's entries in scripts: loops over all entries, entries of a kind, a class's
// members, the namespaces and the data types; the current entry's names, texts, details and
// sections; and the tags that change sections and detail fields.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/options/AppOptions.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "runtime/text/ReportText.h"
#include "runtime/text/ShortStrings.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/model/ModelTags.h"

namespace {

using F = TagFamily;
using namespace scriptmodel;

// The bits of an entry's Type that dataTypeLoop tests. This one is always in its filter;
// kClassLikeTypeFlags below joins it only when the dictionary's ShowClassEntriesAsTypes default is
// on.
constexpr std::uint32_t kDataTypeFlag = 0x400000;
constexpr std::uint32_t kClassLikeTypeFlags = 0x1A000800;

// The walk over the dictionary in name order, one entry per pass, passing over the entries the
// filter refuses. The walk resumes by key, so a body that edits entries does not lose its place.
void walkEntries(ScriptInterpreter &s, const std::function<bool(const TDDEntry &)> &take)
{
    // The dictionary is held for the whole loop, because ACTIVEDICTIONARY in the body may point
    // s.fDataDoc at another one. The walk then still ends in the dictionary where it began.
    TDataDoc *dictionary = s.fDataDoc;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    // The callback captures the locals and `take` by reference, so this relies on RunLoop
    // finishing every pass before it returns.
    s.RunLoop([&](std::int64_t) {
        // A dictionary closed by the body is not walked further.
        if (!DocumentIsOpen(dictionary))
            return false;
        // Refused entries are used up inside this loop, so the body runs only for an entry that
        // `take` accepts. StartID is read again on each call, while the place reached is kept in
        // `walk`.
        while (dictionary->BinaryEach(walk, dictionary->fState.StartID, entry)) {
            if (take(*entry)) {
                // The level keeps the ID and not the pointer, so the entry can be looked up afresh
                // after the body has edited the dictionary.
                s.CurrentLevel().WhichEntry = entry->ID;
                return true;
            }
        }
        return false;
    });
}

// BEGINEACHDDENTRY and its mask form: `flags` 0 takes every kind; an empty namespace every name.
void entryLoop(ScriptInterpreter &s, std::uint32_t flags, const std::string &nameSpace)
{
    // Without a selected dictionary there is nothing to loop over, but the script position must
    // still move past the body, or its text would be run once as ordinary script.
    if (!s.HasSelection("UseDD") || !s.fDataDoc) {
        s.SkipToEndEach();
        return;
    }
    // Read once before the first pass, so one loop compares all its namespaces by the same rule
    // even if the body changes the setting.
    const bool exact = CaseSensitive(s);
    walkEntries(s, [&](const TDDEntry &entry) {
        // One shared bit is enough: flags 6 take an entry of Type 2 as well as one of Type 4, but
        // not one of Type 1.
        if (flags != 0 && (std::uint32_t(entry.Type) & flags) == 0)
            return false;
        return nameSpace.empty() || SameShortString(NamespacePrefix(entry.Name), nameSpace, exact);
    });
}

void entryLoopTag(ScriptInterpreter &s, bool isMask)
{
    // The parameters stand before the line break, so they are read first. Each TakeParameter call
    // takes the next one off `params`, which fixes the order: kind, then namespace.
    std::string params = s.OptionalTagParameter(true);
    s.SkipLineBreak();
    std::string kind, nameSpace;
    s.TakeParameter(params, kind);
    s.TakeParameter(params, nameSpace);
    const std::int32_t number = SafeAnsiStrToInt(kind);
    // The mask form uses the number as the bits themselves, the plain form turns it into a flag: 6
    // gives flags 6 in the first and ObjectKindFlag(6) in the second. The range test comes before
    // the cast to 16 bits, where 40000 would wrap to -25536; such a number leaves flags at 0.
    std::uint32_t flags = 0;
    if (isMask)
        flags = std::uint32_t(number);
    else if (number >= 1 && number <= 0x7FFF)
        flags = ObjectKindFlag(std::int16_t(number));
    // A kind without a flag of its own would take nothing; it is no filter, as 0 is.
    entryLoop(s, flags, nameSpace);
}

// A member named in a class's texts by its plain name belongs to that class.
std::string memberEntryName(const std::string &className, const std::string &member, char qualifier)
{
    // Three cases, for class Order and qualifier '.': Total has no qualifier and becomes
    // Order.Total; .Total brings its own and also becomes Order.Total; Item.Total already names
    // its class and is returned unchanged.
    const std::size_t at = FirstQualifier(member);
    if (at == std::string::npos)
        return className + qualifier + member;
    if (at == 0)
        return className + member;
    return member;
}

// The member names are parsed from the class's texts once, before the first pass, so edits made by
// the body do not change the list. Attributes and properties come from Composition, operations and
// events from Definition. Each pass then turns one name into an entry ID.
void memberLoop(ScriptInterpreter &s, char qualifier)
{
    s.SkipLineBreak();
    TDDEntry *owner = s.HasSelection("UseDD") ? CurrentEntry(s) : nullptr;
    if (!owner) {
        s.SkipToEndEach();
        return;
    }
    std::vector<std::string> names;
    switch (qualifier) {
    case '\'':
        names = ParseAttributeNames(owner->Composition, false, true);
        break;
    case '$':
        names = ParsePropertyNames(owner->Composition, true);
        break;
    case '.':
        names = ParseOperationNames(owner->Definition, true);
        break;
    // Events, registered with '-', end up here.
    default:
        names = ParseEventNames(owner->Definition, true);
        break;
    }
    // Copied out of the entry, so that nothing in the loop depends on `owner` staying valid while
    // the body edits the dictionary.
    const std::string className = owner->Name;
    TDataDoc *dictionary = s.fDataDoc;
    std::size_t next = 0;
    s.RunLoop([&](std::int64_t) {
        // `next` lives outside the callback and moves on with each lookup, found or not. A member
        // without an entry of its own (ID 0) is passed over without running the body.
        while (next < names.size() && DocumentIsOpen(dictionary)) {
            const std::int32_t id = dictionary->FindEntryID(memberEntryName(className, names[next++], qualifier));
            if (id != 0) {
                s.CurrentLevel().WhichEntry = id;
                return true;
            }
        }
        return false;
    });
}

void namespaceLoop(ScriptInterpreter &s)
{
    s.SkipLineBreak();
    TDataDoc *dictionary = s.fDataDoc;
    if (!dictionary) {
        s.SkipToEndEach();
        return;
    }
    // The last index, inclusive, limited by the records really present. With 3 folders and 4
    // records it is 3, so records 0 to 3 are visited; with 3 folders and 2 records it is 1. An
    // empty list gives -1 and no pass.
    const std::int32_t last = std::min<std::int32_t>(dictionary->NumberOfCodeFolders(),
                                                     std::int32_t(dictionary->fNamespaces.size()) - 1);
    std::int32_t record = 0;
    s.RunLoop([&](std::int64_t) {
        if (record > last || !DocumentIsOpen(dictionary))
            return false;
        // This loop sets the level's ObjectName, which the NAMESPACE tag writes out, and leaves
        // WhichEntry alone.
        s.CurrentLevel().ObjectName = dictionary->fNamespaces[std::size_t(record++)].Name;
        return true;
    });
}

// The data types: a type entry is found by its whole name, so that a type of a namespace is that
// entry and not an entry of the same local name elsewhere; a name that does not lead back to an
// entry tries the local name.
void dataTypeLoop(ScriptInterpreter &s)
{
    TDataDoc *dictionary = s.fDataDoc;
    if (!s.HasSelection("UseDD") || !dictionary) {
        s.SkipToEndEach();
        return;
    }
    std::uint32_t flags = kDataTypeFlag;
    if (dictionary->fDefaults.ShowClassEntriesAsTypes)
        flags |= kClassLikeTypeFlags;
    // All names are gathered before the first pass, so types added or renamed by the body do not
    // alter which passes are made.
    std::vector<std::string> names;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (dictionary->BinaryEach(walk, dictionary->fState.StartID, entry)) {
        if ((std::uint32_t(entry->Type) & flags) == 0)
            continue;
        // An entry with SQL code counts as a data type only if it has a DomainCode section and the
        // dictionary is set to show domains. Other entries with a matching Type need no further
        // test.
        if (dictionary->HasSQLCodeSection(entry->ID)) {
            bool hasDomain = false;
            (void)GetEntrySection(*dictionary, entry->ID, "DomainCode", hasDomain);
            if (!dictionary->fDefaults.SQLShowDomainsInDataType || !hasDomain)
                continue;
        }
        names.push_back(entry->Name);
    }
    std::size_t next = 0;
    s.RunLoop([&](std::int64_t) {
        if (next >= names.size() || !DocumentIsOpen(dictionary))
            return false;
        const std::string &name = names[next++];
        // The ID is looked up at the start of the pass, not stored while gathering, so it reflects
        // what the body has done so far. Unlike in memberLoop, a name that finds nothing still
        // gets its pass, with WhichEntry 0.
        std::int32_t id = dictionary->FindEntryID(name);
        if (id == 0)
            id = dictionary->FindEntryID(StripNamespacePrefix(name));
        s.CurrentLevel().WhichEntry = id;
        return true;
    });
}

// Entry data tags: the result of `give` for the current entry, empty without one.
TagHandler entryData(std::function<std::string(ScriptInterpreter &, TDDEntry &)> give, bool lineBreaks = false)
{
    // `give` is moved into the handler, which therefore owns it and can be called long after
    // registration. The line break step is meant for texts of several lines and runs last, on the
    // finished result.
    return [give = std::move(give), lineBreaks](ScriptInterpreter &s, const std::string &, std::string &r) {
        TDDEntry *entry = CurrentEntry(s);
        if (!entry)
            return;
        r = give(s, *entry);
        if (lineBreaks)
            AddLineBreaksForHTML(s, r);
    };
}

std::string glossaryName(const std::string &name)
{
    // The namespace goes first, then each '$' becomes a space, so Order$Line reads as Order Line.
    std::string text = StripNamespacePrefix(name);
    for (char &c : text) {
        if (c == '$')
            c = ' ';
    }
    return text;
}

std::string localName(const std::string &name)
{
    // Takes off the namespace and then the owner's part. A name without a qualifier is returned
    // whole and never reaches QualifiedTail.
    const std::string plain = StripNamespacePrefix(name);
    return FirstQualifier(plain) == std::string::npos ? plain : QualifiedTail(plain);
}

std::string baseName(const std::string &name)
{
    // StripQualifierTail changes its argument in place, so it works on a copy and the entry keeps
    // its name.
    std::string text = name;
    StripQualifierTail(text);
    return text;
}

std::string sectionName(ScriptInterpreter &s)
{
    return s.ValueOrName(s.TakeTagParameter(true));
}

void setSection(ScriptInterpreter &s)
{
    // The parameters are taken before the entry is checked, so the tag's text is consumed even
    // when there is no entry to change. The change count goes up only after a write.
    std::string params = s.TakeTagParameter(true);
    std::string section, value;
    s.TakeParameter(params, section);
    s.TakeParameter(params, value);
    TDDEntry *entry = CurrentEntry(s);
    if (!entry)
        return;
    SetEntrySection(*s.fDataDoc, entry->ID, s.ValueOrName(section), s.ValueOrName(value), true);
    s.fDataDoc->BumpChangeCount();
}

void setDetailField(ScriptInterpreter &s)
{
    // The parameters are section, field and variable, in that order. Section and field pass
    // through ValueOrName, but the third is read with DoGetVariable.
    std::string params = s.TakeTagParameter(true);
    std::string section, field, value;
    s.TakeParameter(params, section);
    s.TakeParameter(params, field);
    s.TakeParameter(params, value);
    TDDEntry *entry = CurrentEntry(s);
    if (!entry)
        return;
    const std::string text = s.DoGetVariable(value);
    // A failed read stops here, before the field or the change count is touched.
    if (LastError != 0)
        return;
    s.fDataDoc->SetSectionField(entry->ID, s.ValueOrName(section), s.ValueOrName(field), text);
    s.fDataDoc->BumpChangeCount();
}

} // namespace

// Ties each keyword to its handler. A handler gives its text through the last argument; those that
// leave it unnamed, such as the loops and the setters, write nothing themselves.
void RegisterEntryTags(ScriptTagTable &t)
{
    t.Add(F::ModelLoops, "BEGINEACHDDENTRY",
          [](ScriptInterpreter &s, const std::string &, std::string &) { entryLoopTag(s, false); });
    t.Add(F::ModelLoops, "BEGINEACHDDENTRYMASK",
          [](ScriptInterpreter &s, const std::string &, std::string &) { entryLoopTag(s, true); });
    // The kind is the last three characters of the keyword: BEGINEACHDDENTRY004 gives 4 and so
    // ObjectKindFlag(4), while 000 gives no filter. Three characters are too few to overflow 16
    // bits. This form has no namespace filter.
    t.AddJoined("BEGINEACHDDENTRY", 3, [](ScriptInterpreter &s, const std::string &keyword, std::string &) {
        s.SkipLineBreak();
        const auto kind = std::int16_t(SafeAnsiStrToInt(keyword.substr(keyword.size() - 3)));
        entryLoop(s, kind >= 1 ? ObjectKindFlag(kind) : 0, {});
    });
    t.Add(F::DictionaryEntries, "BEGINEACHENTRYATTRIBUTE",
          [](ScriptInterpreter &s, const std::string &, std::string &) { memberLoop(s, '\''); });
    t.Add(F::DictionaryEntries, "BEGINEACHENTRYPROPERTY",
          [](ScriptInterpreter &s, const std::string &, std::string &) { memberLoop(s, '$'); });
    t.Add(F::DictionaryEntries, "BEGINEACHENTRYOPERATION",
          [](ScriptInterpreter &s, const std::string &, std::string &) { memberLoop(s, '.'); });
    t.Add(F::DictionaryEntries, "BEGINEACHENTRYEVENT",
          [](ScriptInterpreter &s, const std::string &, std::string &) { memberLoop(s, '-'); });
    t.Add(F::ModelLoops, "BEGINEACHNAMESPACE",
          [](ScriptInterpreter &s, const std::string &, std::string &) { namespaceLoop(s); });
    t.Add(F::ModelLoops, "BEGINEACHDATATYPEENTRY",
          [](ScriptInterpreter &s, const std::string &, std::string &) { dataTypeLoop(s); });

    t.Add(F::ModelLoops, "CURRENTENTRY", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string name = s.TakeTagParameter(true);
        s.SkipLineBreak();
        // A short string holds at most 255 characters, so a longer name is looked up by its first
        // 255.
        if (name.size() > 255)
            name.resize(255);
        StackRec &level = s.CurrentLevel();
        // The open check must come before the cast, since dynamic_cast on a document that has been
        // destroyed is undefined. The lookup uses the level's own document, not s.fDataDoc; if
        // that is no open dictionary, the current entry stays as it was.
        if (auto *document = DocumentIsOpen(level.Document) ? dynamic_cast<TDictDoc *>(level.Document) : nullptr)
            level.WhichEntry = document->FindEntryID(name);
    });
    t.Add(F::ModelLoops, "ACTIVEDICTIONARY", [](ScriptInterpreter &s, const std::string &, std::string &) {
        if (App)
            App->SetActiveDDandRqt(s.CurrentLevel().Document);
        // Taken again from CurrentDictionary even without App, so later tags work on the active
        // dictionary. Loops already running keep the one they started with.
        s.fDataDoc = CurrentDictionary();
    });
    t.Add(F::ModelLoops, "NAMESPACE",
          [](ScriptInterpreter &s, const std::string &, std::string &r) { r = s.CurrentLevel().ObjectName; });
    t.Add(F::LaunchingWindowObjects, "SELECTEDENTRIES", [](ScriptInterpreter &s, const std::string &, std::string &) {
        const std::string variable = s.TakeTagParameter(false);
        std::string names;
        if (s.fDataDoc) {
            for (const std::int32_t id : s.fDataDoc->SelectedIDs()) {
                if (!names.empty())
                    names += ';';
                names += s.fDataDoc->EntryNameByID(id);
            }
        }
        // Set in every case, so without a dictionary or a selection the variable becomes empty
        // instead of keeping an old value. Two selected entries A and B give A;B.
        s.SetVariableValue(variable, names);
    });
    t.Add(F::DictionaryEntries, "LOADEDENTRYNAME", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // This is the entry loaded in the dictionary, which need not be the current entry of a
        // running loop.
        if (s.fDataDoc && s.fDataDoc->CurrentEntryID > 0)
            r = s.fDataDoc->EntryNameByID(s.fDataDoc->CurrentEntryID);
    });

    t.Add(F::DictionaryEntries, "ENTRYNAME", entryData([](ScriptInterpreter &, TDDEntry &e) { return e.Name.str(); }));
    t.Add(F::DictionaryEntries, "ENTRYNAMESPACE",
          entryData([](ScriptInterpreter &, TDDEntry &e) { return NamespacePrefix(e.Name); }));
    t.Add(F::DictionaryEntries, "LOCALENTRYNAME",
          entryData([](ScriptInterpreter &, TDDEntry &e) { return localName(e.Name); }));
    t.Add(F::DictionaryEntries, "BASEENTRYNAME",
          entryData([](ScriptInterpreter &, TDDEntry &e) { return baseName(e.Name); }));
    t.Add(F::DictionaryEntries, "GLOSSARYNAME",
          entryData([](ScriptInterpreter &, TDDEntry &e) { return glossaryName(e.Name); }));
    t.Add(F::DictionaryEntries, "ENTRYCOMPOSITION",
          entryData([](ScriptInterpreter &, TDDEntry &e) { return e.Composition; }, true));
    t.Add(F::DictionaryEntries, "ENTRYDEFINITION",
          entryData(
              [](ScriptInterpreter &, TDDEntry &e) {
                  // Works on a copy, so the stored definition is unchanged. Tags are cleaned
                  // before symbols are encoded; the other way round, the cleaning would run on
                  // encoded text. The HTML line breaks follow later, in entryData.
                  std::string text = e.Definition;
                  if (AppOptions && AppOptions->CleanText)
                      CleanHTMLTags(text);
                  if (AppOptions && AppOptions->SpecialSymbols)
                      EncodeSpecialSymbols(text);
                  return text;
              },
              true));
    t.Add(F::DictionaryEntries, "ENTRYREFERENCES",
          entryData([](ScriptInterpreter &s, TDDEntry &e) { return s.fDataDoc->ReferencesToText(e.References, false); },
                    true));
    t.Add(F::DictionaryEntries, "ENTRYDETAILS",
          entryData(
              [](ScriptInterpreter &s, TDDEntry &e) {
                  TDataDoc &dictionary = *s.fDataDoc;
                  const int templateNumber = MatchDetailTemplate(dictionary, e);
                  // AppendDetailsText is not told which entry to write: it relies on the details
                  // that this call leaves in the dictionary, so the two must stay together and in
                  // this order.
                  ParseEntryDetails(dictionary, e.ID);
                  std::string text;
                  dictionary.AppendDetailsText(text, templateNumber);
                  return text;
              },
              true));
    t.Add(F::DictionaryEntries, "ENTRYDETAILFIELD", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const std::string field = s.ValueOrName(s.TakeTagParameter(true));
        TDDEntry *entry = CurrentEntry(s);
        // A field name of more than 10 characters gives no text: Description, with 11, is refused
        // before any lookup.
        if (!entry || field.size() > 10)
            return;
        // Name is answered from the entry itself and must match in case; other fields come from
        // the details.
        r = field == "Name" ? entry->Name.str() : s.fDataDoc->GetEntryDetails(entry->ID, field);
    });
    t.Add(F::DictionaryEntries, "ENTRYDEFINITIONSECTION",
          [](ScriptInterpreter &s, const std::string &, std::string &r) {
              const std::string name = sectionName(s);
              TDDEntry *entry = CurrentEntry(s);
              if (!entry)
                  return;
              // `found` is needed only for the call here. A script that must tell a missing
              // section from an empty one uses the HASDEFINITIONSECTION tags below.
              bool found = false;
              r = GetEntrySection(*s.fDataDoc, entry->ID, name, found);
              AddLineBreaksForHTML(s, r);
          });
    // Two keywords share one handler. It always writes 1 or 0, and 0 also when there is no current
    // entry.
    for (const char *keyword : {"HASDEFINITIONSECTION", "HASENTRYDEFINITIONSECTION"}) {
        t.Add(F::DictionaryEntries, keyword, [](ScriptInterpreter &s, const std::string &, std::string &r) {
            const std::string name = sectionName(s);
            TDDEntry *entry = CurrentEntry(s);
            bool found = false;
            if (entry)
                (void)GetEntrySection(*s.fDataDoc, entry->ID, name, found);
            r = found ? "1" : "0";
        });
    }
    t.Add(F::DictionaryEntries, "ENTRYANCHOR", entryData([](ScriptInterpreter &s, TDDEntry &e) {
              std::string anchor = "entry" + std::to_string(e.ID);
              // Besides returning the text, for example entry42 for ID 42, this tells the
              // interpreter that the anchor has been written. ENTRYANCHORWITHFILENAME only builds
              // its text and reports nothing.
              s.AnchorWritten(anchor);
              return anchor;
          }));
    t.Add(F::DictionaryEntries, "ENTRYANCHORWITHFILENAME", entryData([](ScriptInterpreter &s, TDDEntry &e) {
              return FileNameOnly(s.fDataDoc->fFilename) + "-entry" + std::to_string(e.ID);
          }));
    t.Add(F::DictionaryEntries, "SETENTRYDEFINITIONSECTION",
          [](ScriptInterpreter &s, const std::string &, std::string &) { setSection(s); });
    t.Add(F::DictionaryEntries, "SETENTRYDETAILFIELD",
          [](ScriptInterpreter &s, const std::string &, std::string &) { setDetailField(s); });
}
