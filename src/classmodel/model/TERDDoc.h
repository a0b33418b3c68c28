#pragma once

#include "classmodel/model/ERDDocRec.h"
#include "diagram/model/DiagramPaneLink.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/text/PresentationRules.h"

#include <cstdint>
#include <memory>
#include <string>

class TConnection;
class TDataDoc;
class TERDView;

// Notation (method) codes of class and data models.
namespace Notation {
constexpr std::int16_t ShlaerMellor = 1;
constexpr std::int16_t CoadYourdon = 2;
constexpr std::int16_t OSA = 3;
constexpr std::int16_t OMT = 4;
constexpr std::int16_t Booch = 5;
constexpr std::int16_t Chen = 6;
constexpr std::int16_t InformationEngineering = 7;
constexpr std::int16_t ObsoleteMultiple = 8;
constexpr std::int16_t Fusion = 11;
constexpr std::int16_t Jacobson = 12;
constexpr std::int16_t UML = 26;
} // namespace Notation

bool IsClassNotationCode(std::int16_t method);
bool IsClassCodeLanguageCode(std::int16_t language);

// What the document asks of its window besides the pane's width: the tool buttons the notation
// allows.
class ERDWindowLink : public DiagramPaneLink {
public:
    virtual void EnableNotationTools(bool relationTool, bool structureTool) = 0;
    virtual void SetPaletteWidth(std::int16_t width) = 0;
};

// The document of a data model ("MERD", ".ERD") and of a class model ("CLAS", ".CLS"): the
// diagram document with the kind's record (ERDDocRec), the optional presentation rules, its menu
// and the helpers that push the display switches into the class and connection shapes.
// The document kind number of a class or data model's clipboard copy, which the initialiser is
// given to make one.
constexpr std::int16_t kERDClipboardKind = 1017;

class TERDDoc : public TMultiDoc {
public:
    explicit TERDDoc(std::string fileType = "MERD");
    ~TERDDoc() override;

    // The initialiser: kERDClipboardKind makes a clipboard copy. Sets the record's and the
    // document's new-document values.
    void IERDDoc(CommandNumber madeBy);

    bool IsClassModel() const { return itsFileType == "CLAS"; }

    // Files ------------------------------------------------------------------------------------
    void ReadKindRecord(BinaryStream &file) override;
    void WriteKindRecord(BinaryStream &file) override;
    // The defaults group is "ERDDefaults" for both kinds; the rules text follows it.
    void WriteDefaultsToXML(TXMLNode &group) override;
    void WriteKindSettingsToXML(TXMLNode &defaults) override;
    bool ReadKindSettingFromXML(const TXMLNode &key) override;
    bool ReadKindGroupFromXML(const TXMLNode &group) override;
    void ReadFromXML(TXMLNode &group) override;
    void DoWrite() override { WriteKeepingPaneWidth(fWindow); }
    // Asks to save unsaved changes; false keeps the window open (cancelled or failed save).
    bool SaveBeforeClosing() override;

    // Presentation rules: the text and the nine rules parsed from it.
    const std::string &RulesText() const { return fRulesText; }
    void SetRulesText(const std::string &text);
    const PresentationRuleArray &Rules() const { return fRules; }

    // Menus --------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    // Makes the view for a window's diagram widget (DoMakeViews without a window makes one too).
    std::unique_ptr<TERDView> MakeView();
    std::unique_ptr<TView> MakeModelView() override;
    // The commands the class model registered for 104, 105 and 106 (Delete is its Clear).
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer) override;

    // Line drawing ----------------------------------------------------------------------------------
    void FinishLineDrawing() override;

    // Kind hooks of the view -------------------------------------------------------------------
    void FillKindDrawingSettings(KindDrawingSettings &settings) const override;
    std::int32_t DictionaryChangeCount() const override;
    void ApplyKindShapeDefaults(TDgmShape &shape) override;
    DiagramEditRules *EditRules() override;
    ReferenceVerifySwitches ReferenceSwitches() const override
    {
        ReferenceVerifySwitches switches = RecordReferenceSwitches(Rec);
        switches.MismatchingInheritance = Rec.ErrMismatchingInheritance;
        return switches;
    }

    // Display helpers ----------------------------------------------------------------------------
    void ApplyDisplaySettings();
    void ApplyAttributeDisplay();
    void ToggleSmoothing();
    void ToggleRoundedClass();
    void ToggleInverseRelations();
    void PlaceRoleTexts(TConnection &connection);
    void PlaceOrganizedLineTexts(TDgmShape &line) override;
    void EnableNotationTools();
    // Relation and Structure tools of a notation.
    static bool RelationToolAllowed(std::int16_t method);
    static bool StructureToolAllowed(std::int16_t method);

    // The number for the default name of a new structure (1 to 9999; 0 when none is left).
    std::int16_t NextStructureNumber();
    static void ResetStructureCounter();
    // Whether a relationship end with that head code is the referenced (one, parent) end. In the
    // data-model notations (Shlaer/Mellor, Chen, Information Engineering) it is a one end
    // (IsOneLineEnd), on the logical and the physical diagram alike; in the class notations the
    // generalisation and aggregation heads (23, 24, 11) mark it.
    bool IsReferencedEnd(std::int16_t headCode) const;
    bool IsDataModelNotation() const;
    // Runs the Merge report for this document with the merge dialogs off; nothing without a
    // dictionary or without the report command.
    void MergeIntoDictionary();
    // Set while MergeIntoDictionary runs: the merge takes this document alone, at once.
    bool MergingGeneratedModel = false;

    // The dictionary's record of this document ------------------------------------------------------
    // The type code the current dictionary records for this document's file ("" when none).
    std::string DictionaryFileType() const;
    bool ReferencedByDictionary() const;
    bool EnhancedDataModel() const;
    // The enhanced data model case: "MERD", notation 7 and the dictionary's EnhancedDataModel.
    bool EnhancedDataModelCase() const;

    ERDDocRec Rec;
    ERDWindowLink *fWindow = nullptr;
    // Set by tests and the framework's reference bookkeeping: referenced by the current
    // requirement document.
    bool ReferencedByRqtDoc = false;

private:
    void showMethodChanged();

    std::string fRulesText;
    PresentationRuleArray fRules{};
    std::unique_ptr<DiagramEditRules> fEditRules;
};

// The class or data model document behind a document, or null.
inline TERDDoc *AsERDDoc(TDocument *document)
{
    return dynamic_cast<TERDDoc *>(document);
}
