#pragma once

#include "app/services/EntryDocumentApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/team/TeamSettingsBlocks.h"
#include "dictionary/templates/TemplateFields.h"
#include "dicttools/defaults/TRqtDfltsDlg.h"
#include "requirements/model/RqtDefaultsRec.h"

#include <cstdint>
#include <string>

// The requirement document: a dictionary document whose entries are requirements. Its Definition
// fields are written against the document's templates; its Parent and Child fields are reference
// lists. It adds its own settings record, its file body and XML group, and its menu commands.
class TRqtDoc : public TDictDoc, public EntryDocumentApi, public RequirementSettingsApi, public TeamSettingsBlocks {
public:
    // "MRQT" for an own document, "TRQT" for a team document.
    explicit TRqtDoc(std::string fileType = "MRQT");
    ~TRqtDoc() override;

    // A new document: the factory settings, the dictionary's defaults, the "Standard" template in
    // slot 1 and the field list built from it.
    void IRqtDoc();

    RqtDefaultsRec fRqtDefaults;
    // Every field the document's templates define, "Name" first.
    TemplateFieldsType fTemplateFields;
    void RebuildTemplateFields();

    // The binary file: the common head, the document state, the requirement settings, then the
    // entries, document references, notes and template texts (a team document's data is its
    // team layer's).
    void DoWrite() override;
    void DoRead() override;
    // The settings record, as a team file keeps it after the document state.
    std::string PackTeamSettings() const override;
    void UnpackTeamSettings(const std::string &bytes) override;
    void WriteBody();

    void WriteDefaultsToXML(TXMLNode &group) override;
    void ReadDefaultsFromXML(const TXMLNode &node) override;
    void ReadFromXML(TXMLNode &group) override;

    // Entries ----------------------------------------------------------------------------------
    void ShowEntryInForm(TDDEntry &entry) override;
    // The value of the line `label` in the "Details" section of the entry's Definition.
    std::string GetEntryDetails(std::int32_t entryID, const std::string &label) const override;
    // Whether the verification rule that reports `message` is switched on; the requirement rules
    // are off while an entry is being validated.
    bool VerifyCheckEnabled(std::int32_t message) const;
    // Checks the entry form before it is stored; LastError is 0 when it may be.
    void ValidateEntry(const std::string &name) override;
    // The Parent and Child texts of reference lists and back, through the reference language
    // (registered by the requirement references); without it only empty texts and lists pass.
    std::string ReferencesToText(const TypedBlock &list, bool kindsOnly) const override;
    TypedBlock TextToReferences(const std::string &text, bool noCheck) const override;
    // 1-based position of the last reference of the list to document reference `documentNumber`
    // whose target equals `target` ignoring case; 0 when none.
    static std::int32_t FindObjectReference(const TypedBlock *list, std::int16_t documentNumber,
                                            const std::string &target);

    // Document references ----------------------------------------------------------------------
    // A type change of document reference `index`: refused (2092, the old type back) when entries
    // use the reference and the change leaves its family (data models, texts). False when refused.
    bool CheckDocRefTypeChange(std::int32_t index, const std::string &oldType, std::string &newType) override;
    // Removes document reference `index` from the list and from every entry's lists (references to
    // later documents are renumbered); gives back the reference that now stands at `index`, or
    // index 0 when the last one went.
    void DeleteDocumentReference(std::int32_t &index, std::string &name, std::string &fileType) override;
    // A Parent or Child line as a double click follows it: the document reference (or code), the
    // target and the object name, read in the requirement reference language.
    bool ParseFollowedReference(const std::string &line, ParsedEntryReference &reference) const override;

    // Menus --------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;

    // EntryDocumentApi -----------------------------------------------------------------------------
    EntryDocumentApi *EntryApi() override { return this; }
    bool ShowVerifyRqtDialog() override;
    VerifyRangeSettings VerifyRange() override;
    VerifyEntryFacts VerifyEntry(std::int32_t entry) override;
    std::int32_t FindEntryID(const std::string &name) override { return TDictDoc::FindEntryID(name); }
    void ShowEntry(std::int32_t entry) override;
    void SetCaseSensitive(bool caseSensitive) override;
    void AddDocRef(const std::string &fileName, const std::string &type) override;

    // RequirementSettingsApi -------------------------------------------------------------------------
    bool ShowRequirementsDialog() const override { return fRqtDefaults.ShowRequirementsDialog; }
    void SetShowRequirementsDialog(bool on) override { fRqtDefaults.ShowRequirementsDialog = on; }
    bool WarnOfDupTargetReferences() const override { return fRqtDefaults.WarnOfDupTargetReferences; }
    void SetWarnOfDupTargetReferences(bool on) override { fRqtDefaults.WarnOfDupTargetReferences = on; }

private:
    void nameFaultyReferenceLine(const std::string &text, const char *field);
    bool fValidating = false;
};

// The lines of the template every new requirement document has in slot 1 ("Standard").
extern const char *const kStandardRequirementTemplate;

// The open requirement documents: ten registry slots, one of them current.
std::int32_t CountRqtDocs();
// The document of the current slot; null when that slot is empty.
TRqtDoc *CurrentRqtDoc();
// The last open requirement document whose file name (without folder) is exactly `name`.
TRqtDoc *FindRqtDocByFileName(const std::string &name);
