/*
 * Turns six kinds of settings record into fixed-size byte blocks and back. A visit template names
 * one record's fields in stored order and is run with a Packer to write or an Unpacker to read, so
 * both directions follow one layout. The two cursors offer the same calls and move their offset by
 * the same amount for the same call, whatever the values are. QV_BLOCK then makes the public pair
 * of functions for each record, starting a new cursor at offset zero and returning where it ended.
 * The order and width of the calls are the stored format: moving or resizing one shifts the fields
 * after it.
 */
#include "dictionary/storage/DictionaryBlocks.h"

#include "dictionary/model/DictDocState.h"
#include "dictionary/model/DDDefaultsRec.h"
#include "dictionary/model/NamespaceRec.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace ddblocks {

namespace {

// Writes fields one after the other into a zero-filled record.
class Packer {
public:
    // The cursor keeps the start but no length, so the caller's buffer must hold the whole block,
    // for instance 934 bytes for a namespace record.
    explicit Packer(std::uint8_t *out) : fOut(out) {}

    // Going through the unsigned type gives le the plain bit pattern to shift: -2 becomes 0xFFFE
    // and is stored as FE FF.
    void i16(std::int16_t value) { le(static_cast<std::uint16_t>(value), 2); }
    void i32(std::int32_t value) { le(static_cast<std::uint32_t>(value), 4); }
    void b(bool value) { fOut[fAt++] = value ? 1 : 0; }
    // 0x1234 is stored as 12 34 here, where i16 would store 34 12.
    void be16(std::uint16_t value)
    {
        fOut[fAt++] = static_cast<std::uint8_t>(value >> 8);
        fOut[fAt++] = static_cast<std::uint8_t>(value);
    }
    void str(const std::string &text, std::size_t capacity)
    {
        // A longer text is cut to its first capacity bytes without notice. The length has to fit
        // the single byte before the characters, so a capacity may not exceed 255.
        const std::size_t n = std::min(text.size(), capacity);
        fOut[fAt] = static_cast<std::uint8_t>(n);
        std::memcpy(fOut + fAt + 1, text.data(), n);
        // Clearing the rest makes the block depend on the text alone and not on what the buffer
        // held: "abc" with capacity 10 gives the byte 3, three characters and seven zeros.
        std::memset(fOut + fAt + 1 + n, 0, capacity - n);
        // The step is the field's width and not the text's, so the next field keeps its offset
        // even after an empty text.
        fAt += capacity + 1;
    }
    void skip(std::size_t n)
    {
        // Padding is written and not just stepped over, so the caller need not clear the buffer
        // first.
        std::memset(fOut + fAt, 0, n);
        fAt += n;
    }
    std::size_t at() const { return fAt; }

private:
    void le(std::uint32_t value, int bytes)
    {
        // Shifting instead of copying memory gives the same bytes on a machine of either byte
        // order: 0x01020304 becomes 04 03 02 01.
        for (int i = 0; i < bytes; ++i)
            fOut[fAt++] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::uint8_t *fOut;
    std::size_t fAt = 0;
};

// Reads them back.
class Unpacker {
public:
    explicit Unpacker(const std::uint8_t *in) : fIn(in) {}

    // The field is bound by reference and must have exactly this type: an int field would not
    // compile here, though Packer, which takes values, would convert it silently. The cast brings
    // the sign back, so FE FF reads as -2.
    void i16(std::int16_t &value) { value = static_cast<std::int16_t>(le(2)); }
    void i32(std::int32_t &value) { value = static_cast<std::int32_t>(le(4)); }
    // Any byte but 0 is true; it is stored back as 1.
    void b(bool &value) { value = fIn[fAt++] != 0; }
    void be16(std::uint16_t &value)
    {
        // The offset moves only afterwards, because two increments of fAt within one expression
        // would have no defined order.
        value = static_cast<std::uint16_t>(fIn[fAt] << 8 | fIn[fAt + 1]);
        fAt += 2;
    }
    void str(std::string &text, std::size_t capacity)
    {
        // The length byte can hold up to 255 whatever the field's size; a stored 200 in a field of
        // 20 gives 20 characters.
        const std::size_t n = std::min<std::size_t>(fIn[fAt], capacity);
        text.assign(reinterpret_cast<const char *>(fIn + fAt + 1), n);
        fAt += capacity + 1;
    }
    void skip(std::size_t n) { fAt += n; }
    std::size_t at() const { return fAt; }

private:
    std::uint32_t le(int bytes)
    {
        std::uint32_t value = 0;
        // Each byte is widened before the shift, since a plain byte is promoted to signed int and
        // one of 0x80 or more would not fit there once shifted by 24.
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint32_t>(fIn[fAt++]) << (8 * i);
        return value;
    }

    const std::uint8_t *fIn;
    std::size_t fAt = 0;
};

// One description of each record serves both directions: R is the record, const for packing.
template <class C, class R>
void point(C &c, R &p)
{
    c.i16(p.X);
    c.i16(p.Y);
}

template <class C, class R>
void rect(C &c, R &r)
{
    c.i16(r.Left);
    c.i16(r.Top);
    c.i16(r.Right);
    c.i16(r.Bottom);
}

// The numbers, points and rectangles take 10 + 20 + 16 + 24 = 70 bytes, and the 42 flags after
// them bring the offset to 112, where the detail templates start.
template <class C, class R>
void visitState(C &c, R &r)
{
    c.i16(r.Ver);
    c.i16(r.XStdTextSize);
    c.i16(r.ListRange);
    c.i16(r.LevelsDeep);
    c.i16(r.XEntryListWidth);
    c.i32(r.MaxID);
    c.i32(r.StartID);
    c.i32(r.SelectionID);
    c.i32(r.NumberOfEntries);
    c.i32(r.ListTypes);
    point(c, r.PictReportScrollPosForMac);
    point(c, r.TemplateScrollPosForMac);
    point(c, r.TemplateViewSizeForMac);
    point(c, r.XDictScrollPos);
    rect(c, r.XDictWindRect);
    rect(c, r.PictReportRectForMac);
    rect(c, r.TemplateRectForMac);
    // The list holds addresses so that unpacking writes into the record and not into copies. Its
    // order is the stored order, so a flag inserted in the middle would move the later ones.
    for (auto *flag : {&r.CaseSensitive,
                       &r.isProtected,
                       &r.WholeMatch,
                       &r.MergeDialogs,
                       &r.ConfirmDeletes,
                       &r.UnsavedEntryWarning,
                       &r.CheckFormatOnly,
                       &r.AbortFirstError,
                       &r.UpdateDuplicates,
                       &r.ListDocRefs,
                       &r.SearchNameField,
                       &r.SearchComPosField,
                       &r.SearchDefinitionField,
                       &r.SearchReferencesField,
                       &r.PercentKeywordStyle,
                       &r.PasteTemplate,
                       &r.EntryGroup,
                       &r.ListContents,
                       &r.ImportFromDisk,
                       &r.ImportErrorsToDisk,
                       &r.ListEntriesToDisk,
                       &r.WhereUsedToDisk,
                       &r.VerifyToDisk,
                       &r.VerifyReferencesToDisk,
                       &r.ListByType,
                       &r.ListReplacements,
                       &r.ListAdditions,
                       &r.SaveHistory,
                       &r.MonitorStatus,
                       &r.AppendTemplate,
                       &r.EnableTemplates,
                       &r.ListTextTemplates,
                       &r.WriteCombinedDictionary,
                       &r.ListByNamespace,
                       &r.ShowProcessingMessages,
                       &r.ErrEntryUndefinedNamespace,
                       &r.ListTargetReferences,
                       &r.NamedSectionDialog,
                       &r.TreeStructure,
                       &r.EntryNameDialogOnNew,
                       &r.EntryNameDialogDefaults,
                       &r.IgnoreDuplicates})
        c.b(*flag);
    for (auto &t : r.DetailTemplate) {
        for (auto &f : t.Fields) {
            c.str(f.FieldName, 10);
            // The name takes 11 bytes and this one makes 12, so Size stands at an even distance
            // from the start of its 14-byte field.
            c.skip(1);
            c.i16(f.Size);
        }
        c.i32(t.Types);
    }
    for (auto &t : r.TextTemplate) {
        c.str(t.Name, 40);
        // 41 bytes of name and 3 of padding put the two 32-bit numbers at 44 and 48 in a template
        // of 52 bytes.
        c.skip(3);
        c.i32(t.UNUSED);
        c.i32(t.Len);
    }
    for (auto &colour : r.DefaultColors) {
        // The colour value's bytes as they stand: red, green, blue, then the high byte.
        if constexpr (std::is_const_v<R>) {
            c.i32(static_cast<std::int32_t>(colour));
        } else {
            // Unpacker fills a std::int32_t through a reference, so the colour passes through a
            // local. The compile-time branch is needed because this assignment would not compile
            // for a const record.
            std::int32_t value = 0;
            c.i32(value);
            colour = static_cast<SystemColor>(value);
        }
    }
    // Each of these takes six bytes. Nothing here converts between them and DefaultColors: the two
    // sets are stored and read back separately.
    for (auto &colour : r.MacDefaultColors) {
        c.be16(colour.red);
        c.be16(colour.green);
        c.be16(colour.blue);
    }
    c.str(r.XStdTextFont, 31);
    c.str(r.ListFrom, 201);
    c.str(r.ListTo, 201);
    c.str(r.ListNamespacePrefix, 20);
    c.b(r.DefaultImportNamespace);
    c.b(r.MapSQLSchemaNames);
    c.b(r.MergeAllDocuments);
    c.b(r.IgnoreKeywordNotFound);
    // The unused members are visited like the others, so their stored values reach the record and
    // are written again, whereas bytes passed to skip are dropped on reading.
    for (auto &flag : r.UnusedBoolean)
        c.b(flag);
    c.i16(r.VerifyRange);
    c.i16(r.VerifyNamespace);
    for (auto &value : r.UnusedInt)
        c.i16(value);
    for (auto &value : r.UnusedLongint)
        c.i32(value);
    c.str(r.ImportNamespaceFrom, 201);
    c.str(r.ImportNamespaceTo, 201);
    for (auto &text : r.UnusedKeyString)
        c.str(text, 201);
}

template <class C, class R>
void visitDefaults(C &c, R &r)
{
    c.i16(r.Language);
    c.i16(r.Reserved);
    c.i16(r.NumberOfCodeFolders);
    c.i16(r.SQLNamesTruncate);
    c.i16(r.SuppressionLimit);
    c.i16(r.SQLTerminator);
    c.i16(r.SQLTriggerTerm);
    c.i16(r.SchemaPrefixOption);
    c.i16(r.SQLDialect);
    c.i16(r.SQLDelimitIdentifiers);
    c.i16(r.SeparateSubprogramGeneration);
    c.i16(r.DiagramWhitespace);
    c.b(r.AutoRenameEntries);
    c.b(r.LeftJustifyComments);
    // These numbers start at offset 26, after twelve 16-bit numbers and two flags. No padding is
    // needed, because the cursors work byte by byte and ask for no alignment.
    c.i32(r.ErrTestTypes);
    c.i32(r.BrowseByType);
    c.i32(r.ErrCodeTypes);
    c.i32(r.ErrSpecTypes);
    c.i32(r.ErrDetailTypes);
    c.i32(r.ErrNoteTypes);
    c.b(r.ErrUnusedEntry);
    c.b(r.ErrUndefinedEntryNameInComposition);
    c.b(r.ErrMismatchingObjectType);
    c.b(r.ErrEmptyDefinitionField);
    c.b(r.ErrRepeatingGroup);
    c.b(r.ErrNoIdentifier);
    c.b(r.ErrNoNonIdentifier);
    c.b(r.ErrUndefinedOperation);
    c.b(r.ErrUnreferencedOperation);
    c.b(r.ErrUnreferencedAttribute);
    c.b(r.PreferAttributeEntries);
    c.b(r.GenerateCodeSelected);
    c.b(r.GenerateCodeNewDoc);
    c.b(r.GenerateCodeReferences);
    c.b(r.ListEntriesInComposition);
    c.b(r.GenerateForwards);
    c.b(r.ExternDeclarations);
    c.b(r.VoidParameters);
    c.b(r.ErrEntryNoDetail);
    c.b(r.SQLIncludePK);
    c.b(r.SQLUsePhysicalNames);
    c.b(r.ErrEntryNoCode);
    c.b(r.ErrEntryNoSpec);
    c.b(r.ErrEntryNoNote);
    c.b(r.ErrSQLElementNoDescription);
    c.b(r.ErrSQLElementNoCode);
    c.b(r.InterfaceInBody);
    c.b(r.InheritedClass);
    c.b(r.IncludeInterfaces);
    c.b(r.InterfaceLollipops);
    c.b(r.StripNamespace);
    c.b(r.SuppressClass);
    c.b(r.ListNamespaces);
    c.b(r.EnhancedDataModel);
    c.b(r.SQLNamesUnderscoreBetweenWords);
    c.b(r.SQLNamesRemoveVowels);
    c.b(r.SQLNamesCapitalize);
    c.b(r.SQLNamesRegenerate);
    c.b(r.SQLIncludeFK);
    c.b(r.SQLIncludeAK);
    c.b(r.SQLAlterPK);
    c.b(r.SQLAlterFK);
    c.b(r.SQLAlterAK);
    c.b(r.SQLCommentOnTable);
    c.b(r.SQLCommentOnColumn);
    c.b(r.SQLIndexForPK);
    c.b(r.SQLIndexForAK);
    c.b(r.SQLIndexForPI);
    c.b(r.SQLIncludeTriggersStyle);
    c.b(r.GeneratePhysicalModels);
    c.b(r.OpenGeneratedCode);
    c.b(r.SQLIncludeDomains);
    c.b(r.SQLIncludeConstraints);
    c.b(r.SQLIncludeProcedures);
    c.b(r.SQLIncludeViews);
    c.b(r.SQLIncludeDescriptions);
    c.b(r.SQLIncludeTables);
    c.b(r.SQLPKFKConstraintNames);
    c.b(r.SQLDropTriggers);
    c.b(r.SQLDropDomains);
    c.b(r.SQLDropProcedures);
    c.b(r.SQLDropViews);
    c.b(r.SQLDropTables);
    c.b(r.SQLDropIndexes);
    c.b(r.SQLRegeneratePhysicalNames);
    c.b(r.SQLRegenerateDefaultViewSQL);
    c.b(r.SQLIncludeCharacters);
    c.b(r.SQLIncludePrivileges);
    c.b(r.SQLIncludeMiscStart);
    c.b(r.SQLIncludeMiscEnd);
    c.b(r.GenerateCodeKey);
    c.b(r.SQLIncludeCollations);
    c.b(r.SQLIncludeTranslations);
    c.b(r.SQLDropCharacters);
    c.b(r.SQLDropCollations);
    c.b(r.SQLDropTranslations);
    c.b(r.SQLIncludeAssertions);
    c.b(r.SQLDropAssertions);
    c.b(r.SQLShowDomainsInDataType);
    c.b(r.GenerateCodeByNamespace);
    c.b(r.SQLAlterConstraint);
    c.b(r.SQLDropMiscStarts);
    c.b(r.SQLDropMiscEnds);
    c.b(r.SQLDropPrivileges);
    c.b(r.SQLNames7BitAscii);
    c.b(r.ErrEntryNoTest);
    c.b(r.ShowDataTypesNoNamespace);
    c.b(r.ShowDataTypesMyNamespace);
    c.b(r.ShowDataTypesAllNamespace);
    c.b(r.ShowClassEntriesAsTypes);
    c.b(r.StripDiagramReferences);
    c.b(r.GenerateHardCR);
    c.b(r.SeparateOperationFiles);
    c.b(r.ReplaceTabsWithSpaces);
    // The 94 flags before this end at offset 144. The texts from here to DataTypeShowNamespace
    // take 101 + 2 * 11 + 2 * 226 + 11 * 21 = 806 bytes and end at 950.
    c.str(r.Directives, 100);
    c.str(r.SQLNamesTranslateFrom, 10);
    c.str(r.SQLNamesTranslateTo, 10);
    c.str(r.SQLProcedureTemplate, 225);
    c.str(r.SQLTriggerTemplate, 225);
    c.str(r.SQLElementShowNamespace, 20);
    c.str(r.SQLGenDMShowNamespace, 20);
    c.str(r.GenCodeForNamespace, 20);
    c.str(r.SchemaPrefix, 20);
    c.str(r.SQLDropTableOption, 20);
    c.str(r.SQLDropViewOption, 20);
    c.str(r.SQLDropDomainOption, 20);
    c.str(r.SQLDropCollationOption, 20);
    c.str(r.SQLDropIndexOption, 20);
    c.str(r.SQLDropRoutineOption, 20);
    c.str(r.DataTypeShowNamespace, 20);
    c.b(r.ShowNamespacePath);
    c.b(r.ConfirmCodeReplacement);
    // The fields end at 952, and 952 + 838 = 1790, the block's size. A field added at the end must
    // take its bytes from this reserve: one more Boolean leaves 837.
    c.skip(838);
}

template <class C, class R>
void visitNamespace(C &c, R &r)
{
    c.str(r.Name, 20);
    // The name and this byte take 22, and the four texts of 226 bytes bring the offset to 926.
    c.skip(1);
    c.str(r.Description, 225);
    c.str(r.WindowsPath, 225);
    c.str(r.MacintoshPath, 225);
    c.str(r.LinuxPath, 225);
    c.b(r.NoCode);
    c.b(r.ReadOnly);
    c.b(r.ReadWrite);
    c.b(r.Generate);
    c.b(r.VisibleEntries);
    c.b(r.VisibleRqts);
    // Six flags end at 932, and these two bytes complete the 934.
    c.skip(2);
}

// Three texts of 226 bytes make the 678 of the block, with no padding between them.
template <class C, class R>
void visitRootPath(C &c, R &r)
{
    c.str(r.WindowsPath, 225);
    c.str(r.MacintoshPath, 225);
    c.str(r.LinuxPath, 225);
}

template <class C, class R>
void visitLanguage(C &c, R &r)
{
    c.b(r.SameClassAndBodyFile);
    c.b(r.InsertOperationNotes);
    c.b(r.PromptForFile);
    c.b(r.PromptForFolder);
    c.b(r.OperationBlockStyle);
    c.b(r.FileHeader);
    c.b(r.FunctionHeader);
    c.b(r.FileFooter);
    c.b(r.OneClassPerFile);
    c.b(r.UseBrowse);
    c.str(r.ClassFileSuffix, 10);
    // Each of these four short texts takes 11 + 1 = 12 bytes, so after the ten flags they end at
    // 10 + 48 = 58.
    c.skip(1);
    c.str(r.BodyFileSuffix, 10);
    c.skip(1);
    c.str(r.KeyPrefix, 10);
    c.skip(1);
    c.str(r.KeySuffix, 10);
    c.skip(1);
    c.str(r.DesignToCodeDLL, 31);
    c.str(r.CodeToDesignDLL, 31);
    // The two DLL names end at 58 + 64 = 122; this gap puts the next eight flags at 145.
    c.skip(23);
    c.b(r.CodeBtnBatch);
    c.b(r.AddInterfaceDeclarations);
    c.b(r.AddImplementationDeclarations);
    c.b(r.AddDescriptionComments);
    c.b(r.AddExternalComments);
    c.b(r.AddExternalDeclarations);
    c.b(r.AddInternalComments);
    c.b(r.AddInternalDeclarations);
    c.skip(1);
    c.str(r.FileHeaderName, 20);
    c.skip(1);
    c.str(r.FunctionHeaderName, 20);
    c.skip(1);
    c.str(r.FileFooterName, 20);
    c.skip(1);
    c.str(r.NotesTemplates, 101);
    c.str(r.AddNotesToCode, 101);
    // The list starts at offset 424, which leaves 2024 - 424 = 1600 bytes for it at
    // kDataTypeLength + 2 bytes an entry. Changing the text length or the number of entries
    // changes the block's size.
    for (auto &type : r.DataTypes) {
        c.str(type, kDataTypeLength);
        c.skip(1);
    }
}

// 41 + 1 + 101 + 1 = 144 bytes, each text being followed by one byte of padding.
template <class C, class R>
void visitSQLDrop(C &c, R &r)
{
    c.str(r.MatchKeywords, 40);
    c.skip(1);
    c.str(r.DropStatement, 100);
    c.skip(1);
}

} // namespace

// Packing takes the record as const, so R is deduced as a const type and the visit's branches and
// references follow from that; unpacking deduces the plain type. The closing static_assert takes
// the semicolon written after each use.
#define QV_BLOCK(Name, Type, visit, bytes)                                                                             \
    std::size_t Pack##Name(const Type &record, std::uint8_t *out)                                                      \
    {                                                                                                                  \
        Packer c(out);                                                                                                 \
        visit(c, record);                                                                                              \
        return c.at();                                                                                                 \
    }                                                                                                                  \
    std::size_t Unpack##Name(Type &record, const std::uint8_t *in)                                                     \
    {                                                                                                                  \
        Unpacker c(in);                                                                                                \
        visit(c, record);                                                                                              \
        return c.at();                                                                                                 \
    }                                                                                                                  \
    static_assert(bytes > 0)

// The first argument forms the function names and must agree with the header: DDDefaults gives
// PackDDDefaults, though the record is DDDefaultsRec.
QV_BLOCK(DictDocState, DictDocState, visitState, kDictDocStateBytes);
QV_BLOCK(DDDefaults, DDDefaultsRec, visitDefaults, kDDDefaultsBytes);
QV_BLOCK(Namespace, NamespaceRec, visitNamespace, kNamespaceRecBytes);
QV_BLOCK(RootPath, RootPathRec, visitRootPath, kRootPathRecBytes);
QV_BLOCK(LanguageSettings, LanguageSettingsRec, visitLanguage, kLanguageSettingsBytes);
QV_BLOCK(SQLDrop, SQLDropRec, visitSQLDrop, kSQLDropRecBytes);

#undef QV_BLOCK

} // namespace ddblocks
