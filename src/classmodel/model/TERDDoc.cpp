/*
 * Holds a class or data model document: reads and writes its settings record in binary and XML,
 * hands the settings on to the shapes, and answers questions about its notation and its place in
 * the dictionary. The record Rec is the source of the display switches; shapes carry copies, so a
 * change to Rec shows on existing shapes after one of the apply or toggle methods has walked them.
 * The rules text and its parsed form are changed together through SetRulesText. Role texts are
 * laid out from a connection's ends and measured texts, so they are placed again when either
 * changes.
 */
#include "classmodel/model/TERDDoc.h"

#include "classmodel/model/RelationshipEnds.h"

#include "app/core/CommandNumbers.h"
#include "app/core/AppGlobals.h"
#include "app/core/MenuEnabling.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "app/documents/DocumentPaths.h"
#include "classmodel/model/ERDEditRules.h"
#include "classmodel/services/ERDCommandHooks.h"
#include "app/options/AppOptions.h"
#include "diagram/commands/LevelledDocumentCommands.h"
#include "diagram/view/DiagramNavigation.h"
#include "diagram/links/ShapeEntries.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/commands/DiagramReportCommands.h"
#include "diagram/view/DiagramWindowTitle.h"
#include "platform/CodePage.h"
#include "platform/FilePath.h"

#include <QWidget>
#include "dictionary/document/TDictDoc.h"
#include "runtime/files/BinaryStream.h"
#include "runtime/files/BlockIO.h"
#include "runtime/text/CharBlockOps.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/ShapeDocumentApi.h"
#include "shapes/base/ShapeClasses.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/classes/ClassShapeSupport.h"
#include "shapes/classes/TConnection.h"
#include "shapes/classes/TEntity.h"
#include "shapes/classes/TRelation.h"
#include "shapes/nodes/TNode.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>

namespace {

constexpr MessageNumber kMethodChanged = 2680;
// Also fixes the size of the bit set in NextStructureNumber and keeps the counter within 16 bits.
constexpr std::int16_t kLastStructureNumber = 9999;

// One counter for the whole program: numbers once handed out are not handed out again while
// structures with lower numbers are added.
std::int16_t lastStructureNumber = 0;

// The colours of new shapes a new document starts with, by slot: the lines of entities and classes
// (2), connections (5) and UML structures (29), then fills.
constexpr TMultiDoc::SlotColor kLineColors[] = {{2, 0, 0, 255}, {5, 255, 0, 0}, {29, 255, 0, 0}};
constexpr TMultiDoc::SlotColor kFillColors[] = {{2, 255, 255, 225}, {4, 198, 255, 255}, {6, 225, 225, 225}};

} // namespace

bool IsClassNotationCode(std::int16_t method)
{
    return (method >= 1 && method <= 5) || method == 11 || method == 12 || method == 26;
}

bool IsClassCodeLanguageCode(std::int16_t language)
{
    return (language >= 1 && language <= 4) || language == 11 || language == 13;
}

TERDDoc::TERDDoc(std::string fileType) : TMultiDoc(std::move(fileType))
{
    itsExplosionType = 5;
}

TERDDoc::~TERDDoc() = default;

void TERDDoc::IERDDoc(CommandNumber madeBy)
{
    // Record and rules are reset before the shared initialisation, notation and colours are set
    // after it, so UML and this kind's colours stand over whatever IMultiDoc leaves there.
    fForClipboard = madeBy == kERDClipboardKind;
    Rec = ERDDocRec();
    fRulesText.clear();
    fRules = PresentationRuleArray{};
    IMultiDoc();
    TakeRightAngleDrawingDefaults();
    Method = Notation::UML;
    SetKindColors(kLineColors, kFillColors);
}

// Files ---------------------------------------------------------------------------------------------

void TERDDoc::ReadKindRecord(BinaryStream &file)
{
    // FileVersion must already be known, since it decides how many bytes are taken. The buffer has
    // the full size, but the converter is told the count, so the fields an older file lacks get
    // new-document values and not the zeros of the unread tail.
    const int count = ERDRecordBytesForVersion(FileVersion);
    std::array<std::uint8_t, kERDRecordBytes> bytes{};
    file.requireBytes(count);
    file.readBytes(bytes.data(), count);
    Rec = ERDRecordFromFile(bytes.data(), count, FileVersion);
    // The obsolete notation code is replaced at load, with a message to the user, so the rest of
    // the class does not meet it. ReadFromXML does the same for XML.
    if (Method == Notation::ObsoleteMultiple) {
        Method = Notation::UML;
        showMethodChanged();
    }
    // Cleared before the flag is looked at, so a document without rules does not keep those it
    // held earlier.
    fRulesText.clear();
    fRules = PresentationRuleArray{};
    if (Rec.PresentationRules) {
        // The block's length is checked against the bytes left before anything is allocated.
        std::string block;
        ReadRawBlockLong(file, block);
        // The block keeps CR line ends and a save writes them so: a lone LF in it is made a line
        // end here, as the save would make it, so that the text read from the saved file is this one.
        BlockToCRLineEnds(block);
        SetRulesText(TextBlockToAnsi(block));
    }
}

// The record's length follows FileVersion just as in ReadKindRecord. A shorter record ends before
// the PresentationRules flag, so writing the rules block after it would leave bytes its reader has
// no sign of.
void TERDDoc::WriteKindRecord(BinaryStream &file)
{
    // A document is saved in the current layout; tests and seeds write older ones the same way
    // the readers take them apart (the rules came with the full record).
    const int count = ERDRecordBytesForVersion(FileVersion);
    const ERDRecordBytes bytes = ERDRecordToBytes(Rec);
    file.writeBytes(bytes.data(), count);
    if (Rec.PresentationRules && count == kERDRecordBytes) {
        CharBlock block;
        AnsiToTextBlock(fRulesText, block);
        WriteRawBlockLong(block.data(), static_cast<std::int64_t>(block.size()), file);
    }
}

void TERDDoc::showMethodChanged()
{
    // LastError is borrowed to show the message and then put back, so an error already recorded by
    // the load in progress is not lost.
    const MessageNumber kept = LastError;
    LastError = kMethodChanged;
    ShowLastError();
    LastError = kept;
}

// The one way to give the document new rules text: the parsed array is emptied first, so rules of
// the previous text cannot remain beside the new ones.
void TERDDoc::SetRulesText(const std::string &text)
{
    fRulesText = text;
    fRules = PresentationRuleArray{};
    ParsePresentationRules(fRulesText, fRules);
}

// The rules go beside the ERDDefaults node and not inside it, and are written even when empty.
// ReadKindGroupFromXML takes them back by the same tag.
void TERDDoc::WriteDefaultsToXML(TXMLNode &group)
{
    TXMLNode *defaults = group.CreateChildNodeNameValue("ERDDefaults", {});
    WriteDocSettingsToXML(*defaults);
    WriteKindSettingsToXML(*defaults);
    group.CreateChildNodeNameValue("PresentationRules", fRulesText);
}

void TERDDoc::WriteKindSettingsToXML(TXMLNode &defaults)
{
    // The key table drives both this writer and ReadKindSettingFromXML, so a new integer or
    // boolean field needs just a table entry to travel both ways. A Text entry is tied to
    // RootClass in both methods, because ERDKey has no member pointer for strings.
    for (const ERDKey &key : ERDRecordKeys()) {
        switch (key.kind) {
        case ERDKeyKind::Integer:
            defaults.CreateChildNodeNameIntValue(key.name, Rec.*key.integer);
            break;
        case ERDKeyKind::Boolean:
            defaults.CreateChildNodeNameBoolValue(key.name, Rec.*key.boolean);
            break;
        case ERDKeyKind::Text:
            defaults.CreateChildNodeNameValue(key.name, Rec.RootClass);
            break;
        }
    }
}

bool TERDDoc::ReadKindSettingFromXML(const TXMLNode &key)
{
    const std::string_view name = key.TagView();
    // This tag is matched ahead of the table and sets the field ShowConnectionRoleProperty, whose
    // name differs from it.
    if (name == "ShowConnectionProperty") {
        Rec.ShowConnectionRoleProperty = key.GetBoolValue();
        return true;
    }
    for (const ERDKey &k : ERDRecordKeys()) {
        if (name != k.name)
            continue;
        switch (k.kind) {
        case ERDKeyKind::Integer:
            Rec.*k.integer = key.GetSmallIntValue();
            break;
        case ERDKeyKind::Boolean:
            Rec.*k.boolean = key.GetBoolValue();
            break;
        case ERDKeyKind::Text:
            // Cut to the 60 characters the binary record has room for: a name of 80 keeps its
            // first 60.
            Rec.RootClass = key.GetValue().substr(0, kRootClassChars);
            break;
        }
        return true;
    }
    // False tells the caller that the key is not one of this kind's settings.
    return false;
}

bool TERDDoc::ReadKindGroupFromXML(const TXMLNode &group)
{
    if (group.TagView() != "PresentationRules")
        return false;
    SetRulesText(group.GetValue());
    return true;
}

void TERDDoc::ReadFromXML(TXMLNode &group)
{
    TMultiDoc::ReadFromXML(group);
    if (Method == Notation::ObsoleteMultiple) {
        Method = Notation::UML;
        showMethodChanged();
    }
    // Comes last, when notation and record are final, because the shapes copy their switches from
    // Rec and role texts are placed for UML alone.
    ApplyDisplaySettings();
}

// True means that the window may close. Cancel and a save that leaves changes behind both return
// false; answering no drops the changes by setting the count to zero.
bool TERDDoc::SaveBeforeClosing()
{
    if (fReadOnly)
        return AskBeforeDroppingReadOnlyChanges();
    if (!HasChanges())
        return true;
    std::string text;
    GetMessageText(2563, text);
    CustomMessage = text + "\r\r" + (fFilename.empty() ? std::string("Untitled") : fFilename.inMessage());
    bool yes = false;
    bool cancel = false;
    AskYesNoCancel(kCustomMessage, yes, cancel);
    if (cancel)
        return false;
    if (yes) {
        Save1Click();
        // A failed or cancelled save keeps the window open: nothing is lost.
        if (HasChanges())
            return false;
    }
    fChangeCount = 0;
    return true;
}

// The dictionary's record of the document --------------------------------------------------------------

std::string TERDDoc::DictionaryFileType() const
{
    // Empty covers three cases: no dictionary, a document not yet saved, and a file the dictionary
    // does not list. Names are compared without their folder, and the first match gives the type.
    const TDataDoc *dictionary = CurrentDictionary();
    if (!dictionary || fFilename.empty())
        return {};
    // The dictionary records the name as text, in whichever form the build that listed it wrote.
    const platform::FilePath fileName = DocumentFileName(fFilename);
    for (const DocumentReference &reference : dictionary->fDocumentReferences) {
        if (RecordedNameIsFile(RecordedNameWithoutFolder(reference.FileName), fileName))
            return reference.FileType;
    }
    return {};
}

bool TERDDoc::ReferencedByDictionary() const
{
    const std::string type = DictionaryFileType();
    // The listed type must agree as well: a file of this name recorded under another type does not
    // count as referenced.
    return !type.empty() && type == itsFileType;
}

bool TERDDoc::EnhancedDataModel() const
{
    const TDataDoc *dictionary = CurrentDictionary();
    return dictionary && dictionary->fDefaults.EnhancedDataModel;
}

bool TERDDoc::EnhancedDataModelCase() const
{
    return itsFileType == "MERD" && Method == Notation::InformationEngineering && EnhancedDataModel();
}

// Kind hooks ---------------------------------------------------------------------------------------------

void TERDDoc::FillKindDrawingSettings(KindDrawingSettings &settings) const
{
    const DgmRec *current = UsedDiagram(CurrentLevel);
    // Without a diagram at the current level the logical view is assumed.
    settings.LogicalView = !current || current->ShowLogical;
    settings.KeyMarking = Rec.SQLKeyNotation;
    settings.ShortLines = Rec.ShortLineHeight;
}

std::int32_t TERDDoc::DictionaryChangeCount() const
{
    const TDataDoc *dictionary = CurrentDictionary();
    // -1 stands for no dictionary, which keeps that case apart from a dictionary whose count is 0.
    return dictionary ? dictionary->fChangeCount : -1;
}

// Copies the record's switches and colours to one shape. It also overwrites an entity's rounding
// and a connection's smoothing, so a caller that wants to keep a shape's own choice must save it
// first, as ApplyDisplaySettings does.
void TERDDoc::ApplyKindShapeDefaults(TDgmShape &shape)
{
    if (auto *entity = dynamic_cast<TEntity *>(&shape)) {
        entity->fRoundedClass = Rec.RoundedClass;
        entity->fShowAttributes = Rec.ShowAttributes;
        entity->fShowOperations = Rec.ShowOperations;
        entity->fShowProperties = Rec.ShowProperties;
        entity->fShowEvents = Rec.ShowEvents;
        entity->fShowAttrDetails = Rec.ShowClassAttrDetails;
        entity->fShowOperDetails = Rec.ShowClassOperDetails;
        entity->fShowPropertyDetails = Rec.ShowClassPropertyDetails;
        entity->fShowEventDetails = Rec.ShowClassEventDetails;
        entity->fAttributeColor = Rec.AttributeColor;
        entity->fOperationColor = Rec.OperationColor;
        entity->fPropertyColor = Rec.PropertyColor;
        entity->fEventColor = Rec.EventColor;
        entity->fShowLeftJustified = Rec.ShowClassLeftJustified;
        entity->fShowStereotype = Rec.ShowClassStereotype;
        entity->fShowNamespaceOnLollipops = Rec.ShowNamespaceOnLollipops;
        entity->fSequenceNumber = -1;
    } else if (auto *connection = dynamic_cast<TConnection *>(&shape)) {
        connection->fShowRoleCardinality = Rec.ShowConnectionRoleCardinality;
        connection->fShowRoleExportControl = Rec.ShowConnectionRoleExportControl;
        connection->fShowRoleName = Rec.ShowConnectionRoleName;
        connection->fShowRoleConstraint = Rec.ShowConnectionRoleConstraint;
        connection->fShowRoleQualifier = Rec.ShowConnectionRoleQualifier;
        connection->fShowStereotype = Rec.ShowConnectionStereotype;
        connection->fShowProperty = Rec.ShowConnectionRoleProperty;
        connection->fSmoothing = Smoothing;
    } else if (auto *relation = dynamic_cast<TRelation *>(&shape)) {
        relation->fDisplayInverseRelations = Rec.DisplayInverseRelations;
    }
}

DiagramEditRules *TERDDoc::EditRules()
{
    // Made at the first request and kept for later ones; the document stays the owner, so callers
    // must not delete the pointer.
    if (!fEditRules)
        fEditRules = std::make_unique<ERDEditRules>(*this);
    return fEditRules.get();
}

// Display helpers -------------------------------------------------------------------------------------------

namespace {

void recomputeArrows(TConnection &connection, bool smoothing)
{
    // A smoothed line with more than two points is left alone. With two points it is a straight
    // line either way, so its arrows are computed in both modes.
    if (!smoothing || connection.Points().size() == 2)
        connection.CalcArrows(smoothing);
}

} // namespace

// Brings the entity prototype and the shapes of all diagrams in line with Rec, for use after the
// settings have changed as a whole. Rounding and smoothing are left as the shapes have them;
// ToggleRoundedClass and ToggleSmoothing are the methods that change those.
void TERDDoc::ApplyDisplaySettings()
{
    if (auto *prototype = dynamic_cast<TEntity *>(ShapePrototype(kEntityType))) {
        prototype->fShowAttributes = Rec.ShowAttributes;
        prototype->fAttributeColor = Rec.AttributeColor;
        prototype->fShowOperations = Rec.ShowOperations;
        prototype->fOperationColor = Rec.OperationColor;
        prototype->fShowProperties = Rec.ShowProperties;
        prototype->fPropertyColor = Rec.PropertyColor;
        prototype->fShowEvents = Rec.ShowEvents;
        prototype->fEventColor = Rec.EventColor;
    }
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *connection = dynamic_cast<TConnection *>(shape)) {
            // ApplyKindShapeDefaults sets the document's smoothing, so the line's own is saved
            // before the call and restored after it.
            const bool smoothing = connection->fSmoothing;
            ApplyKindShapeDefaults(*connection);
            connection->fSmoothing = smoothing;
            recomputeArrows(*connection, Smoothing);
            // Follows the new switches, since the role strings measured there are asked of the
            // connection itself.
            if (Method == Notation::UML)
                PlaceRoleTexts(*connection);
        } else if (auto *entity = dynamic_cast<TEntity *>(shape)) {
            const bool rounded = entity->fRoundedClass;
            ApplyKindShapeDefaults(*entity);
            entity->fRoundedClass = rounded;
        }
    }
    ResetSequenceMarks();
}

// The narrow form of ApplyDisplaySettings: entities take the attribute switch, its colour and the
// justification, and the other switches stay as they are.
void TERDDoc::ApplyAttributeDisplay()
{
    if (auto *prototype = dynamic_cast<TEntity *>(ShapePrototype(kEntityType))) {
        prototype->fShowAttributes = Rec.ShowAttributes;
        prototype->fAttributeColor = Rec.AttributeColor;
    }
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *connection = dynamic_cast<TConnection *>(shape)) {
            recomputeArrows(*connection, Smoothing);
        } else if (auto *entity = dynamic_cast<TEntity *>(shape)) {
            entity->fShowAttributes = Rec.ShowAttributes;
            entity->fAttributeColor = Rec.AttributeColor;
            entity->fShowLeftJustified = Rec.ShowClassLeftJustified;
        }
    }
    ResetSequenceMarks();
}

void TERDDoc::ToggleSmoothing()
{
    Smoothing = !Smoothing;
    if (auto *prototype = dynamic_cast<TConnection *>(ShapePrototype(kConnectionType)))
        prototype->fSmoothing = Smoothing;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *connection = dynamic_cast<TConnection *>(shape)) {
            // Set before the arrows are computed, and for the connections of all diagrams, so a
            // line that differed from the document's setting loses its own.
            connection->fSmoothing = Smoothing;
            recomputeArrows(*connection, Smoothing);
        }
    }
}

void TERDDoc::ToggleRoundedClass()
{
    // The record is flipped once and its new value copied out. Shapes are not flipped one by one,
    // so entities that differed before end up alike.
    Rec.RoundedClass = !Rec.RoundedClass;
    if (auto *prototype = dynamic_cast<TEntity *>(ShapePrototype(kEntityType)))
        prototype->fRoundedClass = Rec.RoundedClass;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *entity = dynamic_cast<TEntity *>(shape))
            entity->fRoundedClass = Rec.RoundedClass;
    }
}

void TERDDoc::ToggleInverseRelations()
{
    // As with rounding, prototype and diamonds take the record's new value, whatever they held
    // before.
    Rec.DisplayInverseRelations = !Rec.DisplayInverseRelations;
    if (auto *prototype = dynamic_cast<TRelation *>(ShapePrototype(kRelationType)))
        prototype->fDisplayInverseRelations = Rec.DisplayInverseRelations;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (auto *relation = dynamic_cast<TRelation *>(shape))
            relation->fDisplayInverseRelations = Rec.DisplayInverseRelations;
    }
}

void TERDDoc::PlaceOrganizedLineTexts(TDgmShape &line)
{
    // A routed UML connection ends elsewhere: its role texts follow its ends.
    if (Method == Notation::UML)
        if (auto *connection = dynamic_cast<TConnection *>(&line))
            PlaceRoleTexts(*connection);
}

// Lays out a connection's texts in two steps: the qualifier boxes are set against the nodes at the
// two ends, then the other texts' rectangles are fitted to their measured size. The extent is
// recomputed at the end because it has to cover the new rectangles.
void TERDDoc::PlaceRoleTexts(TConnection &connection)
{
    const std::vector<SPoint> points = connection.Points();
    if (points.empty())
        return;
    for (int end = 1; end <= 2; ++end) {
        const std::int16_t nodeID = end == 1 ? connection.fNode1ID : connection.fNode2ID;
        const TDgmShape *node = ShapeByID(nodeID);
        const std::string qualifier = classshapes::BlockText(end == 1 ? connection.fRole1Qualifier
                                                                      : connection.fRole2Qualifier);
        // An end without a node or a qualifier keeps the qualifier rectangle it has.
        if (!node || qualifier.empty())
            continue;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::size_t start = 0;
        // The qualifier is stacked one word to a line, so the box is as wide as its widest word
        // and as high as all words together. Two words 40 and 30 wide and 12 high give 40 by 24,
        // and 44 by 28 with the margin added below. After the last word `start` is one past the
        // size, which ends the loop.
        while (start <= qualifier.size()) {
            std::size_t blank = qualifier.find(' ', start);
            if (blank == std::string::npos)
                blank = qualifier.size();
            const std::string word = qualifier.substr(start, blank - start);
            width = std::max(width, classshapes::TextWidthInDiagram(word));
            height += classshapes::TextHeightInDiagram(word);
            start = blank + 1;
        }
        width += 4;
        height += 4;
        const SPoint p = end == 1 ? points.front() : points.back();
        const SRect body = node->CalcBodyRect();
        SRect box{};
        bool placed = false;
        const long halfW = width / 2;
        const long halfH = height / 2;
        // The box lies outside the node, against the side the line ends on: with the end at (100,
        // 50) on the right side, a box of 44 by 28 runs from (100, 36) to (144, 64). The far edge
        // is the near edge plus the full size, so an odd size loses nothing to the halving. At a
        // corner two tests hold and the later one wins, top or bottom over left or right. An end
        // on no side leaves the rectangle alone.
        if (p.X == body.Left) {
            box = classshapes::rectLTRB(p.X - width, p.Y - halfH, p.X, p.Y - halfH + height);
            placed = true;
        }
        if (p.X == body.Right) {
            box = classshapes::rectLTRB(p.X, p.Y - halfH, p.X + width, p.Y - halfH + height);
            placed = true;
        }
        if (p.Y == body.Top) {
            box = classshapes::rectLTRB(p.X - halfW, p.Y - height, p.X - halfW + width, p.Y);
            placed = true;
        }
        if (p.Y == body.Bottom) {
            box = classshapes::rectLTRB(p.X - halfW, p.Y, p.X - halfW + width, p.Y + height);
            placed = true;
        }
        if (placed)
            (end == 1 ? connection.fRole1QualifierRect : connection.fRole2QualifierRect) = box;
    }

    // Each text's rectangle takes the height (and at most the width) its text needs at the
    // document's text size, so the role texts placed above and below the name stand clear of it
    // instead of overlapping in rectangles of the default label height. A rectangle without a
    // text keeps its width for the text it may get later.
    std::string role1, role2;
    connection.GetRoleStr(role1, role2);
    // Without a stereotype text the string is left empty, so the loop below skips it and its
    // rectangle stays.
    const std::string stereotype = connection.StereoTypeText().empty() ? std::string() : connection.GetStereoType();
    const std::pair<std::string, SRect *> texts[] = {{connection.DisplayName(), &connection.fDisplayNameRect},
                                                     {role1, &connection.fRole1NameRect},
                                                     {role2, &connection.fRole2NameRect},
                                                     {stereotype, &connection.fStereoTypeRect},
                                                     {connection.TerminationName(), &connection.fTerminationNameRect}};
    // A document being read has no window yet, and nothing to measure with: the texts are
    // measured on a scratch canvas in the document's text font, as the view would draw them.
    // (Unmeasured, every rectangle would shrink to nothing: the names vanished after a reopen and
    // wrapped one letter a line after the next Properties.)
    ScopedDrawingState keepDrawing;
    // One pixel is enough, as the canvas serves for measuring and not for drawing. The image is
    // declared before the canvas and so outlives it.
    QImage scratch(1, 1, QImage::Format_RGB32);
    std::unique_ptr<Canvas> scratchCanvas;
    if (!CurrentCanvas) {
        scratchCanvas = std::make_unique<Canvas>(&scratch);
        scratchCanvas->FontPixelsPerInch = 96;
        if (!fDocInfo.WindowsStdTextFont.empty())
            scratchCanvas->Font.Name = fDocInfo.WindowsStdTextFont;
        // Canvas, printing flag and zoom are shared drawing state. They are not put back by hand
        // here: that is left to keepDrawing, which is declared first and therefore destroyed last.
        CurrentCanvas = scratchCanvas.get();
        Printing = false;
        SetZoomLevel(kDefaultZoomLevel);
    }
    // The canvas may be one already in use and not the scratch one, so its font size is changed
    // for the measuring alone and restored after the loop.
    const int keptSize = CurrentCanvas->Font.Size;
    if (fDocInfo.WindowsStdTextSize > 0)
        CurrentCanvas->Font.Size = fDocInfo.WindowsStdTextSize;
    for (const auto &[text, rect] : texts) {
        if (text.empty())
            continue;
        // Starts as an empty rectangle at the old top left corner, with the old width as the limit
        // for wrapping: a rectangle from 10 to 110 wraps at 100. The limit is at least 1, so a
        // rectangle without width still gives a usable value.
        SRect fitted{rect->Left, rect->Top, rect->Left, rect->Top};
        classshapes::WrappedExtent(text, fitted, std::max(1, rect->Right - rect->Left));
        *rect = fitted;
    }
    CurrentCanvas->Font.Size = keptSize;
    // Ended here while the image it paints on still exists.
    if (scratchCanvas)
        scratchCanvas->end();
    connection.CalcExtent();
}

bool TERDDoc::RelationToolAllowed(std::int16_t method)
{
    return method != Notation::Booch && method != Notation::Jacobson;
}

bool TERDDoc::StructureToolAllowed(std::int16_t method)
{
    // Chen is the one notation that has the relation tool but not the structure tool; Booch and
    // Jacobson have neither.
    return method != Notation::Booch && method != Notation::Chen && method != Notation::Jacobson;
}

void TERDDoc::EnableNotationTools()
{
    if (fWindow)
        fWindow->EnableNotationTools(RelationToolAllowed(Method), StructureToolAllowed(Method));
}

// Finds a number no structure of the document bears as its name, going upward from the last one
// handed out. With the counter at 5 and structures 6 and 7 present, it returns 8 and moves the
// counter to 8. A number freed below the counter waits until the search wraps round.
std::int16_t TERDDoc::NextStructureNumber()
{
    // One bit per number up to 9999; bit 0 exists so that a number can be its own index, and it is
    // never set.
    std::bitset<kLastStructureNumber + 1> used;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (shape->Typ != kIsAType)
            continue;
        const std::string name = shape->EntryName();
        int value = 0;
        // The whole name has to be consumed: "12a" stops early and is ignored, while "0012" counts
        // as 12. A number too large for an int comes back as an error and is ignored too.
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
        // Names that are not whole numbers, and numbers outside 1 to 9999, mark nothing.
        if (error == std::errc() && end == name.data() + name.size() && value >= 1 && value <= kLastStructureNumber)
            used.set(static_cast<std::size_t>(value));
    }
    for (int n = lastStructureNumber + 1; n <= kLastStructureNumber; ++n) {
        if (!used.test(static_cast<std::size_t>(n))) {
            lastStructureNumber = static_cast<std::int16_t>(n);
            return lastStructureNumber;
        }
    }
    // Past the last number the search starts again from 1, so a free number is still found.
    for (int n = 1; n <= lastStructureNumber && n <= kLastStructureNumber; ++n) {
        // Runs up to and including the last number handed out, so the two loops together try all
        // of 1 to 9999. A hit moves the counter back, and the next search goes on from there.
        if (!used.test(static_cast<std::size_t>(n))) {
            lastStructureNumber = static_cast<std::int16_t>(n);
            return lastStructureNumber;
        }
    }
    // Zero is not a structure number: it says that all 9999 are taken.
    return 0;
}

void TERDDoc::ResetStructureCounter()
{
    // The counter is shared by all open documents, so their next searches start from 1 as well.
    // Numbers in use are still skipped, because they are collected from the shapes at each call.
    lastStructureNumber = 0;
}

bool TERDDoc::IsDataModelNotation() const
{
    return Method == Notation::ShlaerMellor || Method == Notation::Chen || Method == Notation::InformationEngineering;
}

bool TERDDoc::IsReferencedEnd(std::int16_t headCode) const
{
    // The same code reads differently by notation: 2 marks the referenced end in a data model and
    // means nothing here in UML, where 11, 23 and 24 do. RelationshipEndsOf relies on this answer
    // for connections and diamonds alike.
    if (IsDataModelNotation())
        return IsOneLineEnd(headCode);
    return headCode == 23 || headCode == 24 || headCode == 11;
}

void TERDDoc::MergeIntoDictionary()
{
    // Does nothing without a current dictionary or while the merge command is not available.
    if (!CurrentDictionary() || !DiagramReportCommandAvailable(cmdMerge))
        return;
    // The last command is committed before the merge starts, so the merge does not run with it
    // still open.
    if (App)
        App->CommitLastCommand();
    // Raised just around the command, so code reached during the run can see that this merge was
    // started from here.
    MergingGeneratedModel = true;
    RunDiagramReportCommand(*this, cmdMerge);
    MergingGeneratedModel = false;
}
