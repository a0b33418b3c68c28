/*
 * Converts a dictionary and the open documents around it to Ada. Doit asks for the option,
 * collects the documents and shows the progress window; Run does the work and returns the report.
 * Class models come first, because renaming their classes fills the old and new names in fLists,
 * which the object models and requirement documents then look up to follow the renaming. The
 * dictionary is checked last, when the renaming is done, and FinishReport builds the text from
 * what the steps have noted in fLists and sets the dictionary's language. Entries to be deleted
 * are gathered in the dictionary's selection and removed by deleteSelectedQuietly.
 */
#include "dicttools/ada/TConvertToAda.h"

#include "app/core/AppGlobals.h"
#include "app/core/CommandNumbers.h"
#include "app/core/TApp.h"
#include "app/core/TFrameForm.h"
#include "app/documents/DocumentPaths.h"
#include "classmodel/dialogs/ClassValues.h"
#include "diagram/import/TDiagramImport.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/TMultiDoc.h"
#include "dictionary/DictionaryFormApi.h"
#include "dicttools/ada/AdaIdentifiers.h"
#include "dictionary/commands/EntryReplace.h"
#include "dictionary/composition/MemberLists.h"
#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/form/EntryFormCommands.h"
#include "dictionary/merge/AssociationDetails.h"
#include "dictionary/model/EntryWalk.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/files/BlockIO.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/dialogs/ProgressDlg.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"

#include <QApplication>

#include <algorithm>

namespace {

constexpr std::int16_t kAda = 6;
constexpr std::int16_t kUMLNotation = 26;
constexpr std::int16_t kBoochObjectMethod = 5;
constexpr std::int16_t kInteractionMethod = 10;
// Objects, their messages (interaction documents) and couples (Booch documents).
constexpr std::int16_t kObjectType = kObjType;
constexpr std::int16_t kMessageType = kObjConnectType;
// A bit of an entry's Type, to be tested with a mask and not by comparing the whole value.
constexpr std::uint32_t kRelationKind = 0x4;
// Class names at least this long (without namespace prefix) are renamed; the new name's stem is
// cut so that a number still fits.
constexpr std::size_t kLongClassName = 90;
// A stem of 87 characters with a number of two digits is 89 long and so stays under
// kLongClassName; a longer stem could give a name that the next run takes for too long again.
constexpr std::size_t kClassNameStem = 87;
// The greatest length still accepted, as the test is "greater than": 90 characters are too many
// for an object just as they are for a class.
constexpr std::size_t kLongObjectName = 89;

// Line-end codes and export controls of the Ada connection dialog.
constexpr std::int16_t kPlainEnd = 1;
constexpr std::int16_t kAggregationByReference = 11;
constexpr std::int16_t kGeneralization = 23;
constexpr std::int16_t kAggregationByValue = 24;
constexpr std::int16_t kNavigation = 25;

bool isRequirementType(const std::string &type)
{
    return type == "MRQT" || type == "TRQT";
}

// Collects the shapes before the caller touches them, so that a pass can rename or change shapes
// without a walk being under way. The pointers are borrowed from the document.
std::vector<TDgmShape *> documentShapes(TMultiDoc &document)
{
    std::vector<TDgmShape *> shapes;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(document, walk, shape))
        shapes.push_back(shape);
    return shapes;
}

// The full entry name of a member as the class's texts list it.
std::string memberEntryName(const std::string &className, const std::string &member, const char *qualifier)
{
    // Three spellings occur. With class "Pump" and qualifier "'", the member "rate" gives
    // "Pump'rate", "'rate" gives the same, and a member with a qualifier further in, such as
    // "Tank'rate", already names its class and is returned as it is.
    const std::size_t q = FirstQualifier(member);
    if (q == 0)
        return className + member;
    return q == std::string::npos ? className + qualifier + member : member;
}

// Copies the bytes into a block so that the entryrefs functions can work on a list kept in a
// string. Empty input or a failed allocation means that nothing is written.
TypedBlock blockOfBytes(const std::string &bytes)
{
    TypedBlock block;
    if (!bytes.empty() && AllocBlock(block, static_cast<std::int64_t>(bytes.size())))
        block.writeBytes(0, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return block;
}

std::string bytesOfBlock(const TypedBlock &block)
{
    if (block.isNull())
        return {};
    // The length follows from the number of references in the list, so spare room in the block
    // does not get into the string. The allocated size is the upper bound, which keeps the read
    // inside the block.
    const std::int64_t size = std::min(entryrefs::ListBytes(entryrefs::Count(block, false), false),
                                       block.allocatedSize());
    return std::string(reinterpret_cast<const char *>(block.data()), static_cast<std::size_t>(size));
}

std::size_t countOf(const std::string &text, char c)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// A shape takes its new name. A displayed name that only repeated the old name follows it: the
// diagram would otherwise go on showing a name that no entry bears any more.
void renameShape(TDgmShape &shape, const std::string &newName)
{
    // The comparison has to come before the entry name is set; afterwards the old name would no
    // longer be there to compare with. A displayed name that differs from the entry name is left
    // alone.
    if (shape.DisplayName() == shape.EntryName())
        shape.SetDisplayName(newName);
    shape.SetEntryName(newName);
}

// The shapes draw their names and member lists from texts made when they were last drawn: they
// are made again, and the window shows the new names at once.
void redrawRenamed(TMultiDoc &document)
{
    // Marking works on the document and is done even when it has no view to redraw.
    for (TDgmShape *shape : documentShapes(document))
        MarkShapeForRebuild(&document, *shape);
    if (document.fViewLink)
        document.fViewLink->Redraw();
}

// Keeps a dictionary setting switched for the time of a step.
class SettingSwitch {
public:
    // The old value is kept before the new one is set. The destructor puts it back on every way
    // out of the block, an early return or an exception included.
    SettingSwitch(bool &setting, bool value) : fSetting(setting), fKept(setting) { fSetting = value; }
    ~SettingSwitch() { fSetting = fKept; }
    // A copy would put the kept value back a second time, at the end of its own life.
    SettingSwitch(const SettingSwitch &) = delete;
    SettingSwitch &operator=(const SettingSwitch &) = delete;

private:
    // Refers to the setting itself, which must therefore outlive the switch.
    bool &fSetting;
    bool fKept;
};

} // namespace

TConvertToAda::TConvertToAda(TDataDoc &dictionary) : fDataDoc(dictionary) {}

// When case does not matter, both names are brought to the dictionary's key form and the keys are
// compared, so names match here as the dictionary's keys do.
bool TConvertToAda::sameName(const std::string &a, const std::string &b, bool caseSensitive) const
{
    return caseSensitive ? a == b : MakeEntryKey(a, false) == MakeEntryKey(b, false);
}

// Gives the position of a renamed class, to be used as an index into NewNames, or -1 when the
// class kept its name. Callers must test for -1 before they index.
int TConvertToAda::renamedIndex(const std::string &name, bool caseSensitive) const
{
    for (std::size_t i = 0; i < fLists.LongNames.size() && i < fLists.NewNames.size(); ++i)
        if (sameName(fLists.LongNames[i], name, caseSensitive))
            return static_cast<int>(i);
    return -1;
}

void TConvertToAda::progress(const char *caption, const std::string &message)
{
    // Without a progress window there is nothing to show, so the steps can call this freely when
    // Run is used without Doit.
    if (!ProgressDlg)
        return;
    ProgressDlg->SetLabel(QString::fromLatin1(caption));
    ProgressDlg->SetMessage(platform::fromCp1252(message));
    // Repainting at every name would cost more than the work.
    if (++fProgressSteps % 50 == 1)
        QApplication::processEvents();
}

void TConvertToAda::deleteSelectedQuietly()
{
    // The flags are brought up to date first because HasSelection is read right after the callers
    // have added entries to the selection.
    fDataDoc.UpdateSelectionFlags();
    if (!fDataDoc.HasSelection)
        return;
    // The user is not to be asked for every batch, so the confirmation and the warning about an
    // unsaved entry are off and the run is marked as a conversion while the entries go. The three
    // settings return to their former values when the method ends.
    SettingSwitch confirm(fDataDoc.fState.ConfirmDeletes, false);
    SettingSwitch unsaved(fDataDoc.fState.UnsavedEntryWarning, false);
    SettingSwitch conversion(ConversionInProgress, true);
    DeleteSelectedEntries(fDataDoc, false);
}

// Narrows MissingDocuments, which also names object models, to the class models. StartReport must
// have filled that list before.
std::vector<std::string> TConvertToAda::missingClassModels() const
{
    std::vector<std::string> missing;
    for (const DocumentReference &reference : fDataDoc.fDocumentReferences)
        if (reference.FileType == "CLAS" && fLists.MissingDocuments.Contains(reference.FileName))
            missing.push_back(reference.FileName);
    return missing;
}

// The run -----------------------------------------------------------------------------------------

std::string TConvertToAda::Run(AdaConversionOption option, const std::vector<TDocument *> &documents)
{
    // An empty result means that the user declined; up to that question the documents and the
    // dictionary are unchanged, as StartReport fills the lists alone.
    fOptions = option;
    // Must come before missingClassModels, which reads the list filled here.
    StartReport(documents);
    const std::vector<std::string> missing = missingClassModels();
    if (renamesRelationships() && !missing.empty()) {
        // Relation entries are deleted dictionary-wide, also those of class models that are not
        // open, which their next merge alone brings back.
        std::string text = "These class models that the dictionary references are not open:\r";
        for (const std::string &name : missing)
            text += "  " + name + "\r";
        text += "Their relation entries will be deleted from the dictionary as well, and cannot be restored but by a "
                "Merge command from each of them.  Continue the conversion?";
        // The question is not asked under the hourglass of the run.
        const bool waiting = QApplication::overrideCursor() != nullptr;
        // The cursor is taken away and set again only if there was one, so a caller without an
        // hourglass does not end up with one.
        if (waiting)
            QApplication::restoreOverrideCursor();
        // AskYesNo is given a message number, so the text itself travels in CustomMessage. It is
        // cleared after the answer so that it does not linger for a later message.
        CustomMessage = text;
        const bool agreed = AskYesNo(kCustomMessage);
        CustomMessage.clear();
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!agreed)
            return {};
    }
    // Sorts the documents by what can be done with them. A class model in a notation other than
    // UML falls through the tests and stays as it is, like documents of other types.
    std::vector<TMultiDoc *> classModels, objectModels;
    std::vector<TDictDoc *> requirementDocuments;
    for (TDocument *document : documents) {
        if (!document)
            continue;
        TMultiDoc *diagram = AsMultiDoc(document);
        if (diagram && document->itsFileType == "CLAS" && diagram->Method == kUMLNotation)
            classModels.push_back(diagram);
        else if (diagram && document->itsFileType == "MOBJ")
            objectModels.push_back(diagram);
        else if (auto *requirements = dynamic_cast<TDictDoc *>(document);
                 requirements && isRequirementType(document->itsFileType))
            requirementDocuments.push_back(requirements);
    }
    // The class models go first for all documents: an object model may name a class of whichever
    // model, so the list of renamed classes has to be complete before the next loop.
    for (TMultiDoc *model : classModels)
        ConvertClassDoc(*model);
    // When relationships alone are renamed, no class has a new name to be followed elsewhere, so
    // the other documents and the dictionary check are left out.
    if (renamesClasses()) {
        for (TMultiDoc *model : objectModels)
            ConvertObjectDoc(*model);
        for (TDictDoc *requirements : requirementDocuments)
            RequirementReferences(*requirements);
        // Comes after the renaming, so that it judges the names the dictionary will keep.
        DictionaryValidity();
    }
    return FinishReport();
}

bool TConvertToAda::Doit()
{
    {
        // The dialog lives in a block of its own and is gone before the progress window appears;
        // its choice is copied out before that.
        TConvertToAdaDlg dialog(FrameForm);
        if (RunConvertToAdaDialog(dialog) != QDialog::Accepted)
            return false;
        fOptions = dialog.Option();
    }
    std::vector<TDocument *> documents;
    // The list is complete before the run starts. Without an application object it stays empty,
    // and the run then deals with the dictionary alone.
    if (App) {
        std::int16_t cursor = 0;
        TDocument *document = nullptr;
        while (App->ForAllDocumentsDo(cursor, document))
            documents.push_back(document);
    }
    // Like every text report, the run opens the text window first when none is open.
    AppendToSharedTextWindow({});
    TProgressDlg *window = ShowPleaseWait();
    window->setWindowTitle(QStringLiteral("Please Wait"));
    // Run may lift this cursor for its question and sets it again, so the one restore after it
    // matches.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string report = Run(fOptions, documents);
    QApplication::restoreOverrideCursor();
    ClosePleaseWait();
    // The user declined inside Run, so nothing is added to the text window and the command counts
    // as not done.
    if (report.empty())
        return false;
    AppendToSharedTextWindow(report);
    if (FrameForm && SharedTextDocument && SharedTextDocument->fMainForm)
        FrameForm->BringToFront(SharedTextDocument->fMainForm);
    return true;
}

void TConvertToAda::StartReport(const std::vector<TDocument *> &documents)
{
    // The lists and the progress count belong to one run; names left from an earlier one would be
    // taken for renamed classes.
    fLists = {};
    fProgressSteps = 0;
    const bool caseSensitive = fDataDoc.fState.CaseSensitive;
    for (const DocumentReference &reference : fDataDoc.fDocumentReferences) {
        // Class and object models are the referenced documents whose absence can make the report
        // incomplete, so other types are passed over.
        if (reference.FileType != "CLAS" && reference.FileType != "MOBJ")
            continue;
        // The reference records the name; an open document's name is the file system's.
        const std::string &wanted = reference.FileName;
        // A reference counts as open when one open document matches it. Documents without a file
        // name cannot match a recorded one and are skipped.
        const bool open = std::any_of(documents.begin(), documents.end(), [&](const TDocument *document) {
            if (!document || document->fFilename.empty())
                return false;
            const platform::FilePath name = DocumentFileName(document->fFilename);
            return caseSensitive ? RecordedDocumentName(name) == wanted : RecordedNameIsFile(wanted, name);
        });
        if (!open)
            fLists.MissingDocuments.Add(reference.FileName);
    }
}

// Class models --------------------------------------------------------------------------------------

void TConvertToAda::ConvertClassDoc(TMultiDoc &document)
{
    // The order matters: the classes get their new names before the relationships are named, and
    // the check comes last so that it reports the names and line ends as they now are.
    document.DefaultLanguage = kAda;
    if (renamesClasses())
        RenameLongClassNames(document);
    if (renamesRelationships())
        RenameRelationships(document);
    if (renamesClasses())
        CheckClasses(document);
    // The document counts as changed even if no class was renamed, since its language was set
    // above.
    document.BumpChangeCount();
    redrawRenamed(document);
}

void TConvertToAda::RenameLongClassNames(TMultiDoc &document)
{
    const bool caseSensitive = fDataDoc.fState.CaseSensitive;
    for (TDgmShape *shape : documentShapes(document)) {
        if (shape->Typ != kEntityType)
            continue;
        auto *entity = static_cast<TEntity *>(shape);
        // A copy, because the old name is still needed for the lists and the dictionary after the
        // shape has been renamed.
        const std::string name = entity->EntryName();
        progress("Processing Class", name);
        const std::string bare = StripNamespacePrefix(name);
        // A class without a package path gets one from its own name, so "Plant~Pump" gives
        // "Plant.Pump". This is done for classes that keep their name too, and it supplies the
        // path the new name is taken from below.
        if (StrBlockText(entity->fClassSpace).empty())
            entity->SetClassSpace(ReplaceChar(bare, '~', '.'));
        // The search starts at position 1, so a period or tilde at the very beginning does not
        // count. The length is that of the name without its namespace prefix, as the report tells
        // the user.
        const bool unsuitable = bare.size() >= kLongClassName || name.find_first_of("~.", 1) != std::string::npos;
        if (!unsuitable)
            continue;
        progress("Renaming Class", name);
        // The class was met before, on this diagram or another. It must take the same new name,
        // and the dictionary was already changed at the first meeting, so the shape alone is
        // renamed.
        if (const int known = renamedIndex(name, caseSensitive); known >= 0) {
            renameShape(*entity, fLists.NewNames[static_cast<std::size_t>(known)]);
            continue;
        }
        const std::string nameSpace = NamespacePrefix(name);
        // The new name is the last part of the package path, made a legal Ada identifier first:
        // a path part may be a reserved word or hold characters Ada names cannot.
        std::string qualified = StrBlockText(entity->fClassSpace);
        // The part behind the last period is the stem: "Plant.Pump" gives "Pump", and a path
        // without a period is the stem as a whole.
        const std::size_t lastDot = qualified.rfind('.');
        const std::string stem = lastDot == std::string::npos ? qualified : qualified.substr(lastDot + 1);
        // The path in front of the stem is kept and the last part replaced, so "Plant.type"
        // becomes "Plant.type_Class". A stem that is legal already leaves the path untouched.
        if (const std::string adaStem = AdaIdentifierFrom(stem, kClassNameStem); adaStem != stem)
            qualified = (lastDot == std::string::npos ? std::string() : qualified.substr(0, lastDot + 1)) + adaStem;
        std::string newName = fDataDoc.MakeUniqueClassName(qualified);
        // Without a new name the class keeps its old one and is not listed as renamed.
        if (newName.empty())
            continue;
        if (!nameSpace.empty())
            newName = nameSpace + ":" + newName;
        // Clipping comes after the prefix was added and before the name is used, so that the list,
        // the shape and the dictionary all get the same text.
        ClipToNameLength(newName);
        // Both lists grow together, since the position in one is the index into the other.
        fLists.LongNames.push_back(name);
        fLists.NewNames.push_back(newName);
        renameShape(*entity, newName);
        // Carries the renaming into the dictionary's entries, with the new text given before the
        // old. It is done once for a class; later shapes of that class take the branch for known
        // names above.
        ReplaceTextInEntries(fDataDoc, newName, name, true, false, false, true, true);
    }
}

void TConvertToAda::RenameRelationships(TMultiDoc &document)
{
    progress("Delete Relation Dictionary Entries", {});
    // The selection is what gets deleted, so whatever the user had selected must go from it first.
    fDataDoc.ClearSelection();
    for (std::int32_t id = 1; id <= fDataDoc.MaxID(); ++id) {
        const TDDEntry *entry = fDataDoc.EntryAt(id);
        // Two things make a relation entry here: the kind bit and a first relation text among its
        // details. An entry with the bit but without that text is kept.
        if (entry && (static_cast<std::uint32_t>(entry->Type) & kRelationKind) != 0
            && !GetEntryDetailValue(fDataDoc, id, detailfield::Relation1).empty())
            fDataDoc.AddToSelection(id);
    }
    deleteSelectedQuietly();

    progress("Clear Relation Names", {});
    // A first pass clears the names of all connections in the document before the second gives new
    // ones, so no connection still bears an old name while names are being made. The old names are
    // kept at the same positions for the progress message.
    std::vector<TConnection *> connections;
    std::vector<std::string> oldNames;
    for (TDgmShape *shape : documentShapes(document)) {
        if (shape->Typ != kConnectionType)
            continue;
        auto *connection = dynamic_cast<TConnection *>(shape);
        if (!connection)
            continue;
        connections.push_back(connection);
        oldNames.push_back(connection->EntryName());
        connection->SetEntryName({});
    }

    // What a connection already dealt with says, and the name it got; later connections are
    // compared with it.
    struct Named {
        AssociationTexts Texts;
        std::string Name;
    };
    std::vector<Named> done;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        TConnection &connection = *connections[i];
        progress("Processing Relations", "Relationship: " + oldNames[i]);
        // The ends are brought to the Ada forms before their texts are read, because the export
        // controls take part in the comparison below.
        NormalizeAdaConnectionEnds(document, connection);
        const AssociationTexts texts = GetAssociationTexts(document, connection);
        std::string name;
        bool matched = false;
        for (const Named &other : done) {
            const AssociationTexts &o = other.Texts;
            // Two connections are the same relationship when classes, relation texts and export
            // controls agree, either end for end or with the ends exchanged. Pump to Tank with
            // "fills" and "filled by" equals Tank to Pump with "filled by" and "fills".
            const bool same = texts.Object1 == o.Object1 && texts.Object2 == o.Object2 && texts.Relation1 == o.Relation1
                              && texts.Relation2 == o.Relation2 && texts.Export1 == o.Export1
                              && texts.Export2 == o.Export2;
            const bool exchanged = texts.Object1 == o.Object2 && texts.Object2 == o.Object1
                                   && texts.Relation1 == o.Relation2 && texts.Relation2 == o.Relation1
                                   && texts.Export1 == o.Export2 && texts.Export2 == o.Export1;
            if (!same && !exchanged)
                continue;
            // The search goes on after a match, so that the multiplicities are compared with every
            // earlier occurrence and not just with the first. The name does not change by that, as
            // the occurrences share it.
            matched = true;
            name = other.Name;
            // Multiplicity is no part of the match, only noted when it differs. With exchanged
            // ends it is compared crosswise: 1 and n agree with n and 1 drawn from the other side.
            const bool multiplicitiesDiffer = same ? texts.Multiplicity1 != o.Multiplicity1
                                                         || texts.Multiplicity2 != o.Multiplicity2
                                                   : texts.Multiplicity1 != o.Multiplicity2
                                                         || texts.Multiplicity2 != o.Multiplicity1;
            if (multiplicitiesDiffer && !name.empty())
                fLists.DifferentMultiplicities.Add(name);
        }
        // The first occurrence of a relationship gets a newly made name; the later ones have taken
        // it over in the loop.
        if (!matched)
            document.MakeLineEntryName(connection, name);
        connection.SetEntryName(name);
        // Matched connections are recorded as well, because their multiplicities may differ from
        // those of the first.
        done.push_back({texts, name});
    }
}

void TConvertToAda::NormalizeAdaConnectionEnds(TMultiDoc &document, TConnection &connection)
{
    // One end is to be plain and the other carries the meaning. If node 1 is not plain, its head
    // is kept and node 2 made plain, so of two marked ends that of node 1 wins.
    const bool firstIsPlain = connection.fNode1Head == kPlainEnd;
    if (!firstIsPlain)
        connection.fNode2Head = kPlainEnd;
    // References to the fields of the chosen ends, so that one set of rules serves both directions
    // and writes straight into the connection.
    std::int16_t &otherHead = firstIsPlain ? connection.fNode2Head : connection.fNode1Head;
    std::int16_t &otherExport = firstIsPlain ? connection.fNode2ExportControl : connection.fNode1ExportControl;
    std::int16_t &plainExport = firstIsPlain ? connection.fNode1ExportControl : connection.fNode2ExportControl;
    const std::int16_t otherID = firstIsPlain ? connection.fNode2ID : connection.fNode1ID;

    // These two forms use no export control, so both are cleared and the line is drawn plain.
    if (otherHead == kAggregationByReference || otherHead == kGeneralization) {
        otherExport = 0;
        plainExport = 0;
        connection.fStyle = kStylePlain;
        if (otherHead == kGeneralization) {
            // The class at the marked end has to be a parameterized one. If it is not, it is
            // listed for the user and the connection stays as it is; an end that is no class shape
            // is passed over.
            const auto *generic = dynamic_cast<const TEntity *>(document.ShapeByID(otherID));
            if (generic && generic->fClassType != kParameterizedClass)
                fLists.InappropriateRelationships.Add(generic->EntryName());
        }
    } else if (otherHead == kAggregationByValue) {
        // Values 1, 3 and 4 are kept at the marked end and others become 1, while the plain end
        // has none.
        if (otherExport != 1 && otherExport != 3 && otherExport != 4)
            otherExport = 1;
        plainExport = 0;
        connection.fStyle = kStylePlain;
    } else {
        // What is left becomes a dashed navigation line, also a connection with two plain ends,
        // where node 2 takes the navigation head. Here the plain end holds the export control,
        // with 1 and 4 kept and others set to 1.
        otherHead = kNavigation;
        if (plainExport != 1 && plainExport != 4)
            plainExport = 1;
        otherExport = 0;
        connection.fStyle = kStyleDash;
    }
}

void TConvertToAda::CheckClasses(TMultiDoc &document)
{
    const bool caseSensitive = fDataDoc.fState.CaseSensitive;
    for (TDgmShape *shape : documentShapes(document)) {
        if (shape->Typ != kEntityType)
            continue;
        const auto *entity = static_cast<const TEntity *>(shape);
        const std::string name = entity->EntryName();
        const std::string space = StrBlockText(entity->fClassSpace);
        progress("Processing Class", name);

        // The first path met for a class is recorded and later shapes of the class are compared
        // with it, across all class models of the run, since the lists are emptied only by
        // StartReport.
        bool recorded = false;
        for (std::size_t i = 0; i < fLists.FullClassNames.size(); ++i) {
            if (!sameName(fLists.FullClassNames[i], name, caseSensitive))
                continue;
            recorded = true;
            if (!sameName(fLists.FullPackageNames[i], space, caseSensitive))
                fLists.InconsistentPackages.Add(name);
            // A class is recorded once, so there is no second match to look for.
            break;
        }
        if (!recorded) {
            fLists.FullClassNames.push_back(name);
            fLists.FullPackageNames.push_back(space.substr(0, 255));
        }

        const std::int32_t id = fDataDoc.FindEntryID(name);
        const TDDEntry *entry = fDataDoc.EntryAt(id);
        // Without an entry there are no member lists to check, but the tests of type and property
        // further down still apply, as they read the shape.
        if (!entry) {
            fLists.UndefinedEntries.Add(name);
        } else {
            // Copied: reading a member's details parses into the dictionary's buffers.
            const std::string composition = entry->Composition;
            const std::string definition = entry->Definition;
            const std::string className = entry->Name;
            // The attributes are listed in the composition. One is incomplete when it has no entry
            // of its own or when its Constraint detail is empty.
            for (const std::string &attribute : ParseAttributeNames(composition, false, true)) {
                const std::string member = memberEntryName(className, attribute, "'");
                progress("Processing Class Attribute", member);
                const std::int32_t memberID = fDataDoc.FindEntryID(member);
                if (memberID == 0 || GetEntryDetailValue(fDataDoc, memberID, detailfield::Constraint).empty())
                    fLists.IncompleteAttributes.Add(member);
            }
            // The operations are listed in the definition. A name that ends with a period has no
            // operation behind it and is not looked up.
            for (const std::string &operation : ParseOperationNames(definition, true)) {
                if (!operation.empty() && operation.back() == '.')
                    continue;
                const std::string member = memberEntryName(className, operation, ".");
                progress("Processing Class Operation", member);
                const std::int32_t memberID = fDataDoc.FindEntryID(member);
                // Both details must hold a value known to Ada, not just some text. For an
                // operation without an entry the test ends at the ID, before a detail is read.
                const bool complete =
                    memberID != 0 && IsAdaPackageKind(GetEntryDetailValue(fDataDoc, memberID, detailfield::Constraint))
                    && IsAdaOperationAccess(GetEntryDetailValue(fDataDoc, memberID, detailfield::Access));
                if (!complete)
                    fLists.IncompleteOperations.Add(member);
            }
        }

        const std::int16_t type = entity->fClassType;
        const std::int16_t property = entity->fClassProperty;
        const bool typeFits = type == kSimpleClass || type == kParameterizedClass || type == kUtilityClass
                              || type == kInterfaceClass;
        const bool propertyFits = property == 1 || property == 7 || property == 8 || property == 9;
        // One misfit is enough. The class is listed for the user to change; the shape itself is
        // not touched.
        if (!typeFits || !propertyFits)
            fLists.BadClassTypeOrProperty.Add(name);
    }
}

// Object models ------------------------------------------------------------------------------------

void TConvertToAda::ConvertObjectDoc(TMultiDoc &document)
{
    const bool caseSensitive = fDataDoc.fState.CaseSensitive;
    // Starts a new selection, which collects the entries of old names during the renaming and is
    // deleted at the end.
    fDataDoc.ClearSelection();
    document.DefaultLanguage = kAda;
    // An ID of 0 means that the dictionary has no such entry, so there is nothing to delete.
    const auto selectEntry = [&](const std::string &name) {
        if (const std::int32_t id = fDataDoc.FindEntryID(name); id != 0)
            fDataDoc.AddToSelection(id);
    };
    // The renamed class of a name, also when it is written with "." where the class has "~".
    const auto lookUp = [&](const std::string &name, bool tildeRetry, std::string &form) {
        // The spelling that was looked up last is handed back in form, so the caller can tell a
        // direct match from one by the tilde: "Plant.Pump" is tried as it is and then as
        // "Plant~Pump".
        form = name;
        int index = renamedIndex(name, caseSensitive);
        if (index < 0 && tildeRetry) {
            form = ReplaceChar(name, '.', '~');
            index = renamedIndex(form, caseSensitive);
        }
        return index;
    };
    const std::vector<TDgmShape *> shapes = documentShapes(document);
    for (TDgmShape *shape : shapes) {
        const std::string name = shape->EntryName();
        std::string form;
        if (shape->Typ == kObjectType) {
            progress("Renaming Object", name);
            const int index = lookUp(name, true, form);
            if (index < 0)
                continue;
            renameShape(*shape, fLists.NewNames[static_cast<std::size_t>(index)]);
            // The match came by the tilde form, so the object's own spelling with the period is
            // not the one the class had. An entry under that spelling is no longer used by this
            // object and is marked for deletion.
            if (form != name)
                selectEntry(name);
        } else if (shape->Typ == kMessageType && document.Method == kInteractionMethod) {
            progress("Renaming Connection", name);
            // The last period or hyphen divides the class from the operation: "Pump.start" gives
            // "Pump", "." and "start". A name without either is all head.
            const std::size_t cut = name.find_last_of(".-");
            std::string head = cut == std::string::npos ? name : name.substr(0, cut);
            const std::string separator = cut == std::string::npos ? std::string() : name.substr(cut, 1);
            std::string tail = cut == std::string::npos ? std::string() : name.substr(cut + 1);
            if (const int index = lookUp(head, true, form); index >= 0)
                head = fLists.NewNames[static_cast<std::size_t>(index)];
            // The operation is taken from the displayed name, up to its first quote. For "Pump."
            // shown as "start'Go" the tail is "start" before cleaning, and "'Go" remains as the
            // displayed text.
            if (tail.empty()) {
                const std::string display = shape->DisplayName();
                const std::size_t quote = display.find('\'');
                tail = display.substr(0, quote);
                CleanName(tail);
                shape->SetDisplayName(quote == std::string::npos ? std::string() : display.substr(quote));
            }
            CleanName(tail);
            const std::string newName = head + separator + tail;
            // The displayed name was dealt with above, so the entry name is set directly and not
            // through renameShape. The entry of the old name is marked for deletion.
            if (newName != name) {
                shape->SetEntryName(newName);
                selectEntry(name);
            }
        } else if (shape->Typ == kCoupleType && document.Method == kBoochObjectMethod) {
            progress("Renaming Couple", name);
            // Only the part in front of the qualifier is a class name and looked up; the rest is
            // put back behind the new name. The tilde form is not tried here.
            const int index = lookUp(QualifiedHead(name), false, form);
            if (index < 0)
                continue;
            const std::string newName = fLists.NewNames[static_cast<std::size_t>(index)] + "." + QualifiedTail(name);
            if (newName != name) {
                shape->SetEntryName(newName);
                selectEntry(name);
            }
        }
    }
    // A second pass over the same shapes reads the names again, so the lists hold the names as
    // they are after the renaming, which is what the user will find on the diagram.
    for (TDgmShape *shape : shapes) {
        const std::string name = shape->EntryName();
        if (shape->Typ == kObjectType) {
            progress("Processing Object", name);
            if (name.find('.') != std::string::npos || StripNamespacePrefix(name).size() > kLongObjectName)
                fLists.BadObjectNames.Add(name);
        } else if (shape->Typ == kMessageType && document.Method == kInteractionMethod) {
            if (countOf(name, '.') > 1 || (!name.empty() && name.back() == '.'))
                fLists.BadOperationNames.Add(name);
        } else if (shape->Typ == kCoupleType && document.Method == kBoochObjectMethod) {
            if (countOf(name, '.') > 1)
                fLists.BadOperationNames.Add(name);
        }
    }
    document.BumpChangeCount();
    // The entries go after the last shape has been renamed, in one step for the whole document.
    deleteSelectedQuietly();
    redrawRenamed(document);
}

// Requirement documents ----------------------------------------------------------------------------

void TConvertToAda::RequirementReferences(TDictDoc &requirements)
{
    progress("Processing Requirements", DocumentFileName(requirements.fFilename).inMessage());
    requirements.ClearSelection();
    // The entry form is emptied before the entries change underneath it.
    ClearEntryForm(requirements);
    // The case rule is that of the requirement document, which is a dictionary of its own, and not
    // that of fDataDoc.
    const bool caseSensitive = requirements.fState.CaseSensitive;
    // Renames the targets in one list of references and tells whether it changed something, so
    // that untouched entries are not marked as changed.
    const auto renameTargets = [&](TypedBlock &list) {
        bool changed = false;
        const std::int64_t count = list.isNull() ? 0 : entryrefs::Count(list, false);
        // References are numbered from 1, so the last one is number count.
        for (std::int64_t i = 1; i <= count; ++i) {
            entryrefs::TargetRef reference = entryrefs::GetTargetRef(list, i);
            std::int32_t number = reference.DocRefID;
            std::string documentName, type;
            // The document a reference points to decides: only names in class and object models
            // can be those of renamed classes.
            requirements.GetDocumentReference(number, documentName, type);
            if (type != "CLAS" && type != "MOBJ")
                continue;
            // Only the class part is compared, and what follows the first period is kept: if "Old"
            // became "New", then "Old.start" becomes "New.start". Without a period the whole name
            // is the class.
            const std::size_t dot = reference.Name.find('.');
            const std::string head = reference.Name.substr(0, dot);
            const int index = renamedIndex(head, caseSensitive);
            if (index < 0)
                continue;
            std::string target = fLists.NewNames[static_cast<std::size_t>(index)];
            if (dot != std::string::npos)
                target += reference.Name.substr(dot);
            // The new class name may be longer than the old one, so the result is cut to the
            // length of a key.
            reference.Name = target.substr(0, kKeyStringLength);
            entryrefs::SetTargetRef(list, i, reference);
            changed = true;
        }
        return changed;
    };
    bool any = false;
    for (std::int32_t id = 1; id <= requirements.MaxID(); ++id) {
        TDDEntry *entry = requirements.EntryAt(id);
        if (!entry)
            continue;
        // In these documents the composition holds a list of references in binary form. It is
        // copied into a block for the renaming and written back only if it changed.
        TypedBlock parents = blockOfBytes(entry->Composition);
        const bool parentsChanged = renameTargets(parents);
        if (parentsChanged)
            entry->Composition = bytesOfBlock(parents);
        // The call stands in front of the "or" on purpose: the other way round, a change among the
        // parents would skip the renaming in References.
        if (renameTargets(entry->References) || parentsChanged) {
            requirements.MarkEntryChanged(id);
            any = true;
        }
    }
    // The document counts as changed once, however many entries were, and not at all if none was.
    if (any)
        requirements.BumpChangeCount();
}

// The dictionary ------------------------------------------------------------------------------------

void TConvertToAda::DictionaryValidity()
{
    progress("Delete Bad Dictionary Names", {});
    // First the names that cannot stay are deleted: those ending with a period and class-like
    // entries with a period in them. The lists are made afterwards and so do not send the user
    // after entries that are gone.
    fDataDoc.ClearSelection();
    for (std::int32_t id = 1; id <= fDataDoc.MaxID(); ++id) {
        const TDDEntry *entry = fDataDoc.EntryAt(id);
        if (!entry)
            continue;
        const bool classLike = IsClassLikeEntry(static_cast<std::uint32_t>(entry->Type));
        if ((!entry->Name.empty() && entry->Name.back() == '.')
            || (classLike && entry->Name.find('.') != std::string::npos))
            fDataDoc.AddToSelection(id);
    }
    deleteSelectedQuietly();

    // IDs and names are copied in the order of the walk, which ends before details are read. Both
    // loops below report in that order and look each entry up again by its ID.
    std::vector<std::pair<std::int32_t, std::string>> ordered;
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    while (fDataDoc.BinaryEach(walk, fDataDoc.fState.StartID, entry))
        ordered.emplace_back(entry->ID, entry->Name);
    for (const auto &[id, name] : ordered) {
        const TDDEntry *current = fDataDoc.EntryAt(id);
        if (!current)
            continue;
        progress("Processing Dictionary", name);
        const bool classLike = IsClassLikeEntry(static_cast<std::uint32_t>(current->Type));
        // The package path of a class is kept in its Alias detail; an empty one means that code
        // generation has no package for it.
        if (classLike && GetEntryDetailValue(fDataDoc, id, detailfield::Alias).empty())
            fLists.EmptyPackages.Add(name);
    }
    for (const auto &[id, name] : ordered) {
        const TDDEntry *current = fDataDoc.EntryAt(id);
        if (!current)
            continue;
        const bool classLike = IsClassLikeEntry(static_cast<std::uint32_t>(current->Type));
        const std::size_t dots = countOf(name, '.');
        // An operation such as "Pump.start" may have its one period, while "Pump.start.fast" and
        // "Pump speed" are listed. A class-like entry may have none.
        if (dots > 1 || name.find(' ') != std::string::npos || (!name.empty() && name.back() == '.')
            || (classLike && dots > 0))
            fLists.InvalidDDEntries.Add(name);
    }
}

std::string TConvertToAda::FinishReport()
{
    progress("Listing Errors", {});
    const LanguageSettingsRec *ada = fDataDoc.LanguageSettings(kAda);
    // No settings for Ada, an empty list of types and a list of empty strings all count as having
    // no types, as all_of is true for an empty list.
    const bool noTypes = !ada || std::all_of(ada->DataTypes.begin(), ada->DataTypes.end(), [](const std::string &type) {
        return type.empty();
    });
    const bool lacksDefaults = noTypes || (ada && ada->ClassFileSuffix == ".ada");
    // The text is complete before the dictionary's language is touched, so it can be returned even
    // when the team data below cannot be read.
    const std::string report = AdaMigrationReport(fLists, fOptions == AdaConversionOption::RenameRelationshipsOnly,
                                                  lacksDefaults);

    DictionaryTeamSessionApi *team = fDataDoc.IsTeamDocument() ? fDataDoc.TeamSession() : nullptr;
    // In a team dictionary the language is among the common data, which are read, changed and
    // written in that order. If reading fails, the language stays as it was and nothing is
    // written.
    if (team && !team->ReadCommon())
        return report;
    fDataDoc.fDefaults.Language = kAda;
    if (team)
        team->WriteCommon(true);
    else
        fDataDoc.BumpChangeCount();
    return report;
}

// The command ---------------------------------------------------------------------------------------

void RegisterConvertToAdaCommand(TApp &app)
{
    app.RegisterCommand(cmdConvertToAda, [] {
        // The dictionary is looked up when the command is chosen, not when it is registered, and
        // without one the command does nothing. The conversion object lasts for this one command.
        TDataDoc *dictionary = CurrentDictionary();
        if (!dictionary)
            return;
        TConvertToAda conversion(*dictionary);
        conversion.Doit();
    });
}
