// Requirements in scripts: the loop over a requirement document's entries, the loops over an
// entry's reference lines, the requirement entry's data and the tags that change it, the data of
// the current reference, and the requirement matrix window read row by row and column by column.
#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/documents/DocumentSlots.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/templates/TemplateFields.h"
#include "requirements/matrix/TMatrixForm.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportText.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/files/TypedBlock.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"
#include "scripting/model/ModelTagSupport.h"
#include "scripting/model/ModelTags.h"

namespace {

using F = TagFamily;
using namespace scriptmodel;

constexpr MessageNumber kRequirementsUnavailable = 2621;
constexpr MessageNumber kClassTerm = 1265;
constexpr MessageNumber kEntityTerm = 321;
// A dictionary reference with this object kind is to a file as a whole; ENTRYREFTARGET then
// answers "File" and not the target text.
constexpr std::int16_t kFileObjectKind = 99;
// In a requirement reference, a target within the requirement document itself; no look-up of a
// document is made for it.
constexpr std::int16_t kSameDocument = 0;
constexpr std::int16_t kDictionaryReference = -26;

// Accepts null, so a stack level without a document can be passed in directly.
bool isRequirementDocument(const TDocument *document)
{
    if (!document)
        return false;
    const std::string &type = document->itsFileType;
    return type == "MRQT" || type == "TRQT";
}

// The requirement document the tags read: the one a document loop gave BEGINEACHRQTENTRY, else
// the current one.
TDictDoc *requirements(ScriptInterpreter &s)
{
    // The pointer may outlive its document, so it is used only while that document is open;
    // otherwise the current requirement document takes over.
    if (s.fRqtDoc && DocumentIsOpen(s.fRqtDoc))
        return s.fRqtDoc;
    return dynamic_cast<TDictDoc *>(CurrentRqtDocument());
}

// A result other than null also proves that requirements(s) is not null at that moment. The tag
// handlers below rely on this when they dereference requirements(s) without a test of their own.
TDDEntry *currentRequirement(ScriptInterpreter &s)
{
    if (s.fStackLevel < 2)
        return nullptr;
    TDictDoc *document = requirements(s);
    const std::int32_t id = s.CurrentLevel().WhichEntry;
    return document && id != 0 ? document->EntryAt(id) : nullptr;
}

// The parent references live in the Composition slot in their stored form.
TypedBlock parentList(const TDDEntry &entry)
{
    TypedBlock list;
    if (!entry.Composition.empty())
        AllocBlockCopy(list, entry.Composition.data(), std::int64_t(entry.Composition.size()));
    return list;
}

// The error is set only long enough for ShowLastError to read it, then cleared, so a run without
// requirements goes on. In a run that is not interactive nothing is shown.
void requirementsUnavailable()
{
    LastError = kRequirementsUnavailable;
    if (Interactive)
        ShowLastError();
    LastError = 0;
}

// The matrix window when it shows a document; null otherwise.
TMatrixForm *shownMatrix()
{
    TMatrixForm *form = MatrixForm();
    // A matrix window that is hidden or has no document counts as no window, so the matrix tags
    // and loops treat all three cases alike.
    return form && form->Document() && form->isVisible() ? form : nullptr;
}

// Requirement data tags: the result of `give` for the current requirement, empty without one.
TagHandler requirementData(std::function<std::string(ScriptInterpreter &, TDictDoc &, TDDEntry &)> give,
                           bool lineBreaks = false)
{
    // The wrapper holds the common test, so `give` can take the document and entry by reference.
    // Without a current requirement the result is left as it came in. Line breaks are added last,
    // to the finished text.
    return [give = std::move(give), lineBreaks](ScriptInterpreter &s, const std::string &, std::string &r) {
        TDDEntry *entry = currentRequirement(s);
        if (!entry)
            return;
        r = give(s, *requirements(s), *entry);
        if (lineBreaks)
            AddLineBreaksForHTML(s, r);
    };
}

// The loops over an entry's reference lines: every line of the list; sets WhichEntryRef.
void referenceLoop(ScriptInterpreter &s, const std::function<std::int64_t()> &count, bool isParent)
{
    s.SkipLineBreak();
    const std::int64_t lines = std::min<std::int64_t>(count(), 0x7FFF);
    if (lines <= 0) {
        s.SkipToEndEach();
        return;
    }
    std::int64_t next = 0;
    s.RunLoop([&](std::int64_t) {
        if (++next > lines)
            return false;
        s.CurrentLevel().WhichEntryRef = std::int16_t(next);
        // currentTargetReference reads this flag to choose between the parent and the child list,
        // so it must be set along with the line number.
        s.CurrentLevel().IsParentRef = isParent;
        return true;
    });
}

void rqtEntryLoop(ScriptInterpreter &s)
{
    s.SkipLineBreak();
    // Leaves before fRqtDoc is touched, so there is nothing to restore on this path.
    if (!s.HasSelection("UseRQT")) {
        s.SkipToEndEach();
        return;
    }
    // Read before the loop starts, while the current level is still the one that encloses this
    // loop.
    TDocument *enclosing = s.CurrentLevel().Document;
    // Kept so that a nested loop hands the outer one its document back. Each way out after this
    // point has to restore it, or later tags would read the wrong document.
    TDictDoc *const previous = s.fRqtDoc;
    // If the enclosing level holds a document of another type, fRqtDoc stays as it was and
    // requirements() decides.
    if (isRequirementDocument(enclosing) && DocumentIsOpen(enclosing))
        s.fRqtDoc = dynamic_cast<TDictDoc *>(enclosing);
    TDictDoc *document = requirements(s);
    if (!document) {
        requirementsUnavailable();
        s.SkipToEndEach();
        s.fRqtDoc = previous;
        return;
    }
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    s.RunLoop([&](std::int64_t) {
        // The open test must stand first: the body may have closed the document, and the walk
        // would then read through a dead pointer.
        if (!DocumentIsOpen(document) || !document->BinaryEach(walk, document->fState.StartID, entry))
            return false;
        s.CurrentLevel().WhichEntry = entry->ID;
        return true;
    });
    // Afterwards the run reads the current requirement document again.
    s.fRqtDoc = previous;
}

void matrixLoop(ScriptInterpreter &s, bool rows)
{
    s.SkipLineBreak();
    // No selection or no visible matrix window just skips the body. Only a missing requirement
    // document, tested next, is reported.
    TMatrixForm *matrix = s.HasSelection("UseRQT") ? shownMatrix() : nullptr;
    if (!matrix) {
        s.SkipToEndEach();
        return;
    }
    if (!requirements(s)) {
        requirementsUnavailable();
        s.SkipToEndEach();
        return;
    }
    // A copy, not a reference: the passes write to the current level, and the values of the
    // enclosing level are needed for each of them.
    const StackRec enclosing = s.CurrentLevel();
    // The number of passes is fixed at the start, so rows or columns added by the body are not
    // visited.
    const std::int64_t count = rows ? std::int64_t(matrix->Model().VisibleEntryIDs.size())
                                    : std::int64_t(matrix->Model().Columns.size());
    std::int64_t next = 0;
    s.RunLoop([&](std::int64_t) {
        // The window may change under the body: the counts are read again.
        TMatrixForm *now = shownMatrix();
        // Closing or hiding the window in the body ends the loop at the next pass.
        if (!now || ++next > count)
            return false;
        StackRec &level = s.CurrentLevel();
        if (rows) {
            // The list may have become shorter than the count taken at the start. With 10 rows
            // then and 6 now, pass 7 ends the loop before it reads past the end.
            if (std::size_t(next) > now->Model().VisibleEntryIDs.size())
                return false;
            level.WhichMatrixRow = std::int32_t(next);
            // The row number counts from 1 and the list from 0. Setting the entry too lets the
            // requirement data tags work inside a row.
            level.WhichEntry = now->Model().VisibleEntryIDs[std::size_t(next - 1)];
            // The column of an enclosing column loop is carried over, so that RQTMATRIXCELL finds
            // both numbers when the loops are nested.
            level.WhichMatrixColumn = enclosing.WhichMatrixColumn;
        } else {
            if (std::size_t(next) > now->Model().Columns.size())
                return false;
            level.WhichMatrixColumn = std::int32_t(next);
            // A column has no entry of its own, so the requirement and the row of an enclosing row
            // loop stay current.
            level.WhichEntry = enclosing.WhichEntry;
            level.WhichMatrixRow = enclosing.WhichMatrixRow;
        }
        return true;
    });
}

// The current dictionary reference line; false without one.
bool currentEntryReference(ScriptInterpreter &s, entryrefs::EntryReference &reference)
{
    if (s.fStackLevel < 2 || !s.fDataDoc)
        return false;
    const StackRec &level = s.CurrentLevel();
    const TDDEntry *entry = level.WhichEntry != 0 ? s.fDataDoc->EntryAt(level.WhichEntry) : nullptr;
    // The line number is checked against the list as it is now, since the level's entry or its
    // references may have changed after the number was set. The count takes the same flag as in
    // BEGINEACHENTRYREF, so both agree on the range.
    if (!entry || level.WhichEntryRef <= 0 || level.WhichEntryRef > entryrefs::Count(entry->References, true))
        return false;
    reference = entryrefs::GetEntryReference(entry->References, level.WhichEntryRef);
    return true;
}

// The current requirement reference line (parent or child); false without one.
bool currentTargetReference(ScriptInterpreter &s, entryrefs::TargetRef &reference)
{
    const TDDEntry *entry = currentRequirement(s);
    const StackRec &level = s.CurrentLevel();
    if (!entry || level.WhichEntryRef <= 0)
        return false;
    // The parent copy has its own name because the list below is only a reference. It must live
    // until the line has been read.
    const TypedBlock parents = level.IsParentRef ? parentList(*entry) : TypedBlock();
    const TypedBlock &list = level.IsParentRef ? parents : entry->References;
    // Requirement references are counted with false here and in the loops that set the line
    // number; dictionary references are counted with true. Mixing the two would break the range
    // test.
    if (level.WhichEntryRef > entryrefs::Count(list, false))
        return false;
    reference = entryrefs::GetTargetRef(list, level.WhichEntryRef);
    return true;
}

std::string documentTypeText(const std::string &type)
{
    // A type that is missing or made of four blanks is an ordinary reference; a type that is given
    // but has no term becomes "UNKNOWN".
    if (type.empty() || type == "    ")
        return "General Reference";
    std::string text = DocTypeTermText(type);
    return text.empty() ? std::string("UNKNOWN") : text;
}

std::string messageText(MessageNumber number)
{
    std::string text;
    GetMessageText(number, text);
    return text;
}

// The anchor of a reference to a document: for a diagram document that is open, the anchor of
// the report's picture of the named diagram or state table; for a linked file, its page with the
// target's anchor; nothing otherwise.
std::string referenceAnchor(ScriptInterpreter &s, const std::string &fileName, const std::string &type,
                            const std::string &target)
{
    static const char *const kDiagrams[] = {"DESD", "MDFD", "MERD", "CLAS", "MTSK", "MOBJ", "MFRM", "MSTD"};
    for (const char *kind : kDiagrams) {
        if (type != kind)
            continue;
        // A diagram document that is not open has no anchor; it is not opened for this.
        auto *document = App ? dynamic_cast<TMultiDoc *>(App->FindOpenDocument(fileName)) : nullptr;
        if (!document)
            return {};
        std::int16_t diagram = 0, table = 0;
        document->FindDiagramOrTableByName(target, diagram, table);
        // Diagrams and state tables share one number, tables as negative: table 2 gives -2, and 0
        // means that the name was not found. If the image list holds that picture at index 5, the
        // anchor is "#image5".
        const auto picture = diagram != 0 ? diagram : std::int16_t(-table);
        const int index = picture != 0 ? s.fImageList.FindIndex(FileNameOnly(document->fFilename), picture) : 0;
        return index > 0 ? "#image" + std::to_string(index) : std::string();
    }
    static const char *const kLinked[] = {"CODE", "BROW", "SPEC", "HTML", "TEST"};
    // These kinds need no open document, since the address is built from the names alone. It comes
    // back without quotes, like the picture anchors.
    for (const char *kind : kLinked)
        if (type == kind)
            return LinkURL(kind, fileName, false, target);
    return {};
}

std::string rqtRefDocumentType(ScriptInterpreter &s, const entryrefs::TargetRef &reference)
{
    // The four IDs from -101 down to -104 stand for the custom applications 0 to 3: -103 gives 103
    // - 101 = 2. Without options the name is empty.
    if (reference.DocRefID >= -104 && reference.DocRefID <= -101) {
        const std::size_t app = std::size_t(-reference.DocRefID - 101);
        return AppOptions ? AppOptions->CustomApp[app].Name : std::string();
    }
    if (reference.DocRefID == kDictionaryReference)
        return "DICTIONARY";
    // A reference within the requirement document has no record to look up, so its type is given
    // here as "MRQT".
    if (reference.DocRefID == kSameDocument)
        return documentTypeText("MRQT");
    // If no document is there the type stays empty, and the answer is "General Reference".
    std::string name, type;
    if (TDictDoc *document = requirements(s))
        document->GetDocumentReference(reference.DocRefID, name, type);
    return documentTypeText(type);
}

// Falls back to the column's own header twice: when it is no template field, and when the field's
// type number lies outside the six names.
std::string matrixColumnType(const TDictDoc &document, const std::string &column)
{
    static const char *const kTypes[] = {"Boolean", "Integer", "Float", "Date", "String", "Memo"};
    TemplateFieldsType fields;
    BuildTemplateFieldList(document, fields);
    const int position = FindTemplateField(fields, column);
    if (position == 0)
        return column;
    // The position counts from 1, with 0 for not found, so it is lowered by one for the index.
    const int type = fields.FieldTypes[std::size_t(position - 1)];
    return type >= 0 && type <= 5 ? kTypes[type] : column;
}

} // namespace

// Most handlers leave the result untouched when their current item is missing, so the tag then
// gives nothing; the counts and the yes or no tag write "0" instead.
void RegisterRequirementTags(ScriptTagTable &t)
{
    // Loops.
    t.Add(F::ModelLoops, "BEGINEACHRQTENTRY",
          [](ScriptInterpreter &s, const std::string &, std::string &) { rqtEntryLoop(s); });
    t.Add(F::ModelLoops, "BEGINEACHENTRYREF", [](ScriptInterpreter &s, const std::string &, std::string &) {
        // Without the dictionary selection the entry is null, the count becomes 0 and
        // referenceLoop skips the body, so no separate test is needed.
        TDDEntry *entry = s.HasSelection("UseDD") ? CurrentEntry(s) : nullptr;
        referenceLoop(
            s, [entry] { return entry ? entryrefs::Count(entry->References, true) : 0; }, false);
    });
    // Registers the parent and the child loop with one body. The flag is captured by value, as
    // this loop variable is gone by the time a script runs.
    for (const bool parents : {true, false}) {
        t.Add(F::ModelLoops, parents ? "BEGINEACHRQTPARENTREF" : "BEGINEACHRQTCHILDREF",
              [parents](ScriptInterpreter &s, const std::string &, std::string &) {
                  TDDEntry *entry = s.HasSelection("UseRQT") ? currentRequirement(s) : nullptr;
                  referenceLoop(
                      s,
                      [entry, parents]() -> std::int64_t {
                          if (!entry)
                              return 0;
                          // The parent list is copied just for this count; currentTargetReference
                          // copies it again for each line it reads.
                          return parents ? entryrefs::Count(parentList(*entry), false)
                                         : entryrefs::Count(entry->References, false);
                      },
                      parents);
              });
    }
    t.Add(F::ModelLoops, "BEGINEACHRQTMATRIXROW",
          [](ScriptInterpreter &s, const std::string &, std::string &) { matrixLoop(s, true); });
    t.Add(F::ModelLoops, "BEGINEACHRQTMATRIXCOLUMN",
          [](ScriptInterpreter &s, const std::string &, std::string &) { matrixLoop(s, false); });

    // The requirement entry.
    t.Add(F::RequirementMatrix, "RQTNAME",
          requirementData([](ScriptInterpreter &, TDictDoc &, TDDEntry &e) { return e.Name.str(); }));
    t.Add(F::RequirementMatrix, "RQTNAMESPACE",
          requirementData([](ScriptInterpreter &, TDictDoc &, TDDEntry &e) { return NamespacePrefix(e.Name); }));
    t.Add(F::RequirementMatrix, "LOADEDRQTNAME", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TDictDoc *document = requirements(s);
        // Reads the entry loaded in the document itself, not the one of the script's loop. While a
        // new entry is being made there is no stored name to give.
        if (document && document->CurrentEntryID > 0 && !document->NewEntryMode)
            r = document->EntryNameByID(document->CurrentEntryID);
    });
    t.Add(F::RequirementMatrix, "RQTDEFINITION",
          requirementData(
              [](ScriptInterpreter &, TDictDoc &, TDDEntry &e) {
                  // Both changes are made to a copy, so the stored definition stays as it is.
                  std::string text = e.Definition;
                  // Tags are cleaned before symbols are encoded, so the cleaning sees the text as
                  // it was entered. The line breaks come after both, from the wrapper.
                  if (AppOptions && AppOptions->CleanText)
                      CleanHTMLTags(text);
                  if (AppOptions && AppOptions->SpecialSymbols)
                      EncodeSpecialSymbols(text);
                  return text;
              },
              true));
    t.Add(F::RequirementMatrix, "RQTPARENT",
          requirementData([](ScriptInterpreter &, TDictDoc &d,
                             TDDEntry &e) { return d.ReferencesToText(parentList(e), false); },
                          true));
    t.Add(F::RequirementMatrix, "RQTCHILD",
          requirementData([](ScriptInterpreter &, TDictDoc &d,
                             TDDEntry &e) { return d.ReferencesToText(e.References, false); },
                          true));
    t.Add(F::DictionaryEntries, "RQTDETAILFIELD", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // The parameter is taken before the entry is looked up, so it is used up even when there
        // is no current requirement. The other tags with parameters keep the same order.
        const std::string field = s.ValueOrName(s.TakeTagParameter(true));
        TDDEntry *entry = currentRequirement(s);
        // "Name" is matched with case and answered from the entry itself; other names go to the
        // document as detail fields.
        if (entry)
            r = field == "Name" ? entry->Name.str() : requirements(s)->GetEntryDetails(entry->ID, field);
    });
    t.Add(F::DictionaryEntries, "RQTDEFINITIONSECTION", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        const std::string name = s.ValueOrName(s.TakeTagParameter(true));
        TDDEntry *entry = currentRequirement(s);
        if (!entry)
            return;
        // Not passed on: a section that is missing and one that is empty may look alike here.
        // HASRQTDEFINITIONSECTION answers that question.
        bool found = false;
        r = GetEntrySection(*requirements(s), entry->ID, name, found);
        AddLineBreaksForHTML(s, r);
    });
    t.Add(F::DictionaryEntries, "HASRQTDEFINITIONSECTION",
          [](ScriptInterpreter &s, const std::string &, std::string &r) {
              const std::string name = s.ValueOrName(s.TakeTagParameter(true));
              TDDEntry *entry = currentRequirement(s);
              bool found = false;
              if (entry)
                  (void)GetEntrySection(*requirements(s), entry->ID, name, found);
              // Gives "1" or "0" in each case; no current requirement counts as not found.
              r = found ? "1" : "0";
          });
    t.Add(F::DictionaryEntries, "SETRQTDEFINITIONSECTION",
          [](ScriptInterpreter &s, const std::string &, std::string &) {
              std::string params = s.TakeTagParameter(true);
              std::string section, value;
              // Each call takes the next part off the same parameter text, so the order of the
              // calls is the order in the tag: section, then value.
              s.TakeParameter(params, section);
              s.TakeParameter(params, value);
              TDDEntry *entry = currentRequirement(s);
              if (!entry)
                  return;
              TDictDoc &document = *requirements(s);
              SetEntrySection(document, entry->ID, s.ValueOrName(section), s.ValueOrName(value), true);
              // Follows the change, so the document counts as altered; the same call closes
              // SETRQTDETAILFIELD.
              document.BumpChangeCount();
          });
    t.Add(F::DictionaryEntries, "SETRQTDETAILFIELD", [](ScriptInterpreter &s, const std::string &, std::string &) {
        std::string params = s.TakeTagParameter(true);
        std::string section, field, value;
        // Three parts in the order section, field, variable. They are taken before the test for an
        // entry, as in the tag above.
        s.TakeParameter(params, section);
        s.TakeParameter(params, field);
        s.TakeParameter(params, value);
        TDDEntry *entry = currentRequirement(s);
        if (!entry)
            return;
        // The third part is read as a variable here, while the section tag above passes its value
        // through ValueOrName.
        const std::string text = s.DoGetVariable(value);
        // If the variable cannot be read, the error stays set for the run and the field keeps its
        // old text.
        if (LastError != 0)
            return;
        TDictDoc &document = *requirements(s);
        document.SetSectionField(entry->ID, s.ValueOrName(section), s.ValueOrName(field), text);
        document.BumpChangeCount();
    });
    t.Add(F::RequirementMatrix, "RQTANCHOR", requirementData([](ScriptInterpreter &s, TDictDoc &, TDDEntry &e) {
              // Entry 42 gives "rqt42". RQTREFANCHOR builds its links from the same prefix and ID,
              // so the two must be changed together.
              std::string anchor = "rqt" + std::to_string(e.ID);
              s.AnchorWritten(anchor);
              return anchor;
          }));
    t.Add(F::RequirementMatrix, "RQTANCHORWITHFILENAME",
          requirementData([](ScriptInterpreter &s, TDictDoc &d, TDDEntry &e) {
              // The file name in front keeps entries with the same ID in different requirement
              // documents apart on one page.
              std::string anchor = FileNameOnly(d.fFilename) + "-rqt" + std::to_string(e.ID);
              s.AnchorWritten(anchor);
              return anchor;
          }));
    t.Add(F::LaunchingWindowObjects, "SELECTEDREQUIREMENTS",
          [](ScriptInterpreter &s, const std::string &, std::string &) {
              const std::string variable = s.TakeTagParameter(false);
              std::string names;
              if (TDictDoc *document = requirements(s)) {
                  for (const std::int32_t id : document->SelectedIDs()) {
                      // The separator goes before each name but the first, so the list has no
                      // semicolon at its end.
                      if (!names.empty())
                          names += ';';
                      names += document->EntryNameByID(id);
                  }
              }
              // Set even without a document or a selection, so the variable becomes empty and does
              // not keep an older list.
              s.SetVariableValue(variable, names);
          });

    // The current reference of a dictionary entry.
    t.Add(F::RequirementMatrix, "ENTRYREFDOCUMENTTYPE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::EntryReference reference;
        if (!currentEntryReference(s, reference))
            return;
        std::string name, type;
        // The dictionary pointer needs no test here: currentEntryReference has just returned true,
        // which it does only with a dictionary. The same holds for the tags that follow.
        s.fDataDoc->GetDocumentReference(reference.ReferenceID, name, type);
        r = documentTypeText(type);
    });
    t.Add(F::RequirementMatrix, "ENTRYREFDOCUMENTTITLE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::EntryReference reference;
        if (!currentEntryReference(s, reference))
            return;
        std::string type;
        // The document's name is written straight into the result; the type is asked for only
        // because the call returns both.
        s.fDataDoc->GetDocumentReference(reference.ReferenceID, r, type);
    });
    t.Add(F::RequirementMatrix, "ENTRYREFTARGET", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::EntryReference reference;
        if (currentEntryReference(s, reference))
            r = reference.ObjectType == kFileObjectKind ? std::string("File") : reference.TargetString;
    });
    t.Add(F::RequirementMatrix, "ENTRYREFOBJECTTYPE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::EntryReference reference;
        if (!currentEntryReference(s, reference))
            return;
        // These two kinds are worded by the document they stand in: the class term for a named
        // document that is not a "MERD", the entity term for a "MERD" or a document without a
        // name.
        if (reference.ObjectType == 13 || reference.ObjectType == 102) {
            std::string name, type;
            s.fDataDoc->GetDocumentReference(reference.ReferenceID, name, type);
            r = messageText(!name.empty() && type != "MERD" ? kClassTerm : kEntityTerm);
            return;
        }
        r = ObjectKindName(reference.ObjectType);
        // Only names from ObjectKindName are put in capitals; the two terms above are returned as
        // the message table has them.
        UpperShortString(r);
        if (r.empty())
            r = "UNKNOWN";
    });
    t.Add(F::RequirementMatrix, "ENTRYREFANCHOR", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::EntryReference reference;
        if (!currentEntryReference(s, reference))
            return;
        std::string name, type;
        s.fDataDoc->GetDocumentReference(reference.ReferenceID, name, type);
        r = referenceAnchor(s, name, type, reference.TargetString);
    });

    // The current reference of a requirement.
    t.Add(F::RequirementMatrix, "RQTREFDOCUMENTTYPE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::TargetRef reference;
        if (currentTargetReference(s, reference))
            r = rqtRefDocumentType(s, reference);
    });
    t.Add(F::RequirementMatrix, "RQTREFDOCUMENTTITLE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::TargetRef reference;
        if (!currentTargetReference(s, reference))
            return;
        TDictDoc &document = *requirements(s);
        // Must be tested before the look-up, because a reference within the document has no name
        // recorded there; its title is the file name of the document.
        if (reference.DocRefID == kSameDocument) {
            r = FileNameOnly(document.fFilename);
            return;
        }
        std::string type;
        document.GetDocumentReference(reference.DocRefID, r, type);
    });
    t.Add(F::RequirementMatrix, "RQTREFTARGET", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::TargetRef reference;
        if (currentTargetReference(s, reference))
            r = reference.TargetStr;
    });
    t.Add(F::RequirementMatrix, "RQTREFTARGETOBJECT", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::TargetRef reference;
        if (currentTargetReference(s, reference))
            r = reference.Name;
    });
    t.Add(F::RequirementMatrix, "RQTREFANCHOR", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        entryrefs::TargetRef reference;
        if (!currentTargetReference(s, reference))
            return;
        TDictDoc &document = *requirements(s);
        // A positive ID leads to another document, 0 to an entry of this one. Negative IDs, such
        // as the dictionary and the custom applications, have no anchor and leave the result
        // empty.
        if (reference.DocRefID > 0) {
            std::string name, type;
            document.GetDocumentReference(reference.DocRefID, name, type);
            r = referenceAnchor(s, name, type, reference.TargetStr);
        } else if (reference.DocRefID == kSameDocument) {
            // The anchor RQTANCHOR gives the entry, written the same: browsers match names with case.
            if (const std::int32_t id = document.FindEntryID(reference.TargetStr); id != 0)
                r = "#rqt" + std::to_string(id);
        }
    });

    // The requirement matrix window.
    t.Add(F::RequirementMatrix, "RQTMATRIXROWCOUNT", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // The window counts only while a requirement document is there too. Without either the
        // answer is "0", so a script can compare it as a number.
        TMatrixForm *matrix = requirements(s) ? shownMatrix() : nullptr;
        r = std::to_string(matrix ? matrix->Model().VisibleEntryIDs.size() : 0);
    });
    t.Add(F::RequirementMatrix, "RQTMATRIXCOLUMNCOUNT", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMatrixForm *matrix = requirements(s) ? shownMatrix() : nullptr;
        r = std::to_string(matrix ? matrix->Model().Columns.size() : 0);
    });
    t.Add(F::RequirementMatrix, "RQTMATRIXCOLUMNNAME", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMatrixForm *matrix = requirements(s) ? shownMatrix() : nullptr;
        // On the outermost level there is no column, and 0 then fails the test below.
        const std::int32_t column = s.fStackLevel > 1 ? s.CurrentLevel().WhichMatrixColumn : 0;
        // The number was set when the pass began. It is compared with the present columns, as the
        // body may have changed the matrix.
        if (matrix && column > 0 && std::size_t(column) <= matrix->Model().Columns.size())
            r = matrix->Model().Columns[std::size_t(column - 1)].Header;
    });
    t.Add(F::RequirementMatrix, "RQTMATRIXCOLUMNTYPE", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TDictDoc *document = requirements(s);
        TMatrixForm *matrix = document ? shownMatrix() : nullptr;
        const std::int32_t column = s.fStackLevel > 1 ? s.CurrentLevel().WhichMatrixColumn : 0;
        // The same range test as for the name; the header found is then looked up among the
        // template fields.
        if (matrix && column > 0 && std::size_t(column) <= matrix->Model().Columns.size())
            r = matrixColumnType(*document, matrix->Model().Columns[std::size_t(column - 1)].Header);
    });
    t.Add(F::RequirementMatrix, "RQTMATRIXCELL", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMatrixForm *matrix = requirements(s) ? shownMatrix() : nullptr;
        if (!matrix || s.fStackLevel < 2)
            return;
        const StackRec &level = s.CurrentLevel();
        // Both numbers must be set, which takes a row loop and a column loop, one inside the
        // other. Row 2 and column 3 read Cell(1, 2), as the model counts from 0.
        if (level.WhichMatrixRow > 0 && level.WhichMatrixColumn > 0)
            r = matrix->Model().Cell(level.WhichMatrixRow - 1, level.WhichMatrixColumn - 1);
    });
    t.Add(F::RequirementMatrix, "RQTMATRIXROW", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        // The number as the script sees it, counted from 1; 0 stands for no row as well as for no
        // window.
        r = std::to_string(requirements(s) && shownMatrix() ? s.CurrentLevel().WhichMatrixRow : 0);
    });
    t.Add(F::RequirementMatrix, "RQTMATRIXCOLUMN", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        r = std::to_string(requirements(s) && shownMatrix() ? s.CurrentLevel().WhichMatrixColumn : 0);
    });
    t.Add(F::RequirementMatrix, "RQTMATRIXVIEW", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMatrixForm *matrix = requirements(s) ? shownMatrix() : nullptr;
        if (!matrix)
            return;
        const rqtmatrix::ViewRec *view = matrix->Model().ActiveView();
        // No active view means that everything is shown, which has a fixed name of its own. An
        // empty result therefore tells a script that the matrix itself is missing.
        r = view ? view->Name : std::string(rqtmatrix::kAllData);
    });
    t.Add(F::RequirementMatrix, "RQTMATRIXQUERY", [](ScriptInterpreter &s, const std::string &, std::string &r) {
        TMatrixForm *matrix = requirements(s) ? shownMatrix() : nullptr;
        if (!matrix)
            return;
        const rqtmatrix::QueryRec *query = matrix->Model().ActiveQuery();
        // As with the view: without an active query the fixed name for all requirements is given,
        // and only a missing window or document leaves the result empty.
        r = query ? query->Name : std::string(rqtmatrix::kAllRequirements);
    });
}
