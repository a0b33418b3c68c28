#include "diagram/model/TMultiDoc.h"

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "app/core/TApp.h"
#include "app/core/TCommand.h"
#include "diagram/model/DiagramUpgrades.h"
#include "app/core/TFrameForm.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeHolds.h"
#include "diagram/model/VerifyFindings.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/ShapeLinks.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/services/DiagramModelServices.h"
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/text/ShortStrings.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/MyBitmap.h"
#include "runtime/draw/TextDrawing.h"
#include "shapes/base/TDgmShape.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <new>
#include <set>

TDgmShape *SingleSelectedShape = nullptr;
TMultiDoc *SingleSelectedDocument = nullptr;

namespace {

constexpr MessageNumber kInsufficientMemory = 7;
constexpr MessageNumber kObjectsDoNotFit = 17;
constexpr MessageNumber kTooManyObjects = 36;
constexpr MessageNumber kTooManyDiagrams = 40;
constexpr MessageNumber kMaximumDepth = 130;
constexpr MessageNumber kInvalidDiagramSize = 136;

constexpr std::size_t kLongTitle = 99;
constexpr int kShortTitleLetters = 47;

// The holders of a target diagram, whose explosions UnlinkAndDeleteDiagram drops.
bool explodesByTarget(std::int16_t type)
{
    const ShapeModelRules *rules = ShapeModelRulesOf(type);
    return rules && rules->explosionDroppedWithItsDiagram;
}

// SameShortString without copies: adding a diagram compares its title with every other one, and
// numbered titles ("Orders 12", "Orders 13") differ at their ends, so the comparison runs from the end.
bool sameTitleIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]
            && LowerCaseByte(static_cast<unsigned char>(a[i])) != LowerCaseByte(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::int16_t clampPages(std::int16_t pages)
{
    return std::clamp<std::int16_t>(pages, kMinPages, kMaxPages);
}

} // namespace

TMultiDoc::TMultiDoc(std::string fileType) : TDocument(std::move(fileType)) {}

TMultiDoc::~TMultiDoc()
{
    // A command still pending on the document is committed while its shapes are all there.
    if (App)
        App->ForgetDocument(this);
    if (fViewLink) {
        DiagramViewLink *view = fViewLink;
        fViewLink = nullptr;
        view->DocumentGone();
    }
    FreeDiagrams();
    DropShapeHolds(*this);
}

void TMultiDoc::IMultiDoc()
{
    static_cast<DiagramDocHeader &>(*this) = DiagramDocHeader();
    FileVersion = ProgramVersion;
    ReservedID = 0;
    ReadFromFile = false;
    AnySelected = SingleSelected = false;
    SelectedShape = nullptr;
    PendingCommand = nullptr;
    SingleSelectedShape = nullptr;
    SingleSelectedDocument = nullptr;
    IDocument();
    SetTitleBlockDefaults(TitleBlock);
    AllocateTables();
}

void TMultiDoc::TakeRightAngleDrawingDefaults()
{
    DoubleClickDescriptions = false;
    GridOn = true;
    PerpendicularLines = true;
    CenterAttachments = false;
    NamesCling = false;
}

void TMultiDoc::AllocateTables()
{
    ReservedID = 0;
    DropSelection();
    DgmArray.clear();
    DgmArray.resize(kMaxDiagrams);
    UserIcons.clear();
    UserIcons.resize(kImageTableSlots);
    Pictures.clear();
    Pictures.resize(kImageTableSlots);

    DgmRec &first = DgmArray[0];
    first.Used = true;
    first.ShapeList = std::make_unique<TDgmShapeList>();

    RelIDTable.clear();
    fFreeHint = 0;
    WorkTable.clear();
    fHasShapeTable = !fForClipboard;
    if (fHasShapeTable) {
        WorkTable.assign(kWorkTableBytes, 0);
        RelIDTable.assign(static_cast<std::size_t>(std::clamp<std::int16_t>(MaxID, 0, kMaxShapeID)), nullptr);
        MaxID = static_cast<std::int16_t>(RelIDTable.size());
    }
}

void TMultiDoc::BumpChangeCount()
{
    TDocument::BumpChangeCount();
    if (fViewLink)
        fViewLink->RebuildContents();
}

void TMultiDoc::FreeDiagrams()
{
    TitleBlock.PictureImage.reset();
    DropSelection();
    // Records above NumberOfLevels are released too: a damaged count must not leave shapes behind.
    for (DgmRec &record : DgmArray) {
        if (record.ShapeList) {
            for (const std::unique_ptr<TDgmShape> &shape : record.ShapeList->Shapes())
                EmptyTableEntryOf(shape.get());
            record.ShapeList->Clear();
            record.ShapeList.reset();
        }
        record.Used = false;
    }
    DgmArray.clear();
    WorkTable.clear();
    RelIDTable.clear();
    fHasShapeTable = false;
    UserIcons.clear();
    Pictures.clear();
}

void TMultiDoc::TakeClipboardHeader(const TMultiDoc &source)
{
    const DiagramDocHeader own = *this;
    static_cast<DiagramDocHeader &>(*this) = source;
    FileVersion = own.FileVersion;
    LastID = own.LastID;
    MaxID = own.MaxID;
    NumberOfIcons = own.NumberOfIcons;
    NumberOfPictures = own.NumberOfPictures;
    NumberOfLevels = 1;
    CurrentLevel = 1;
    Protected = false;
}

void TMultiDoc::TakeClipboardSettings(const TMultiDoc &source)
{
    TakeClipboardHeader(source);
    fDocInfo.WindowsStdTextFont = source.fDocInfo.WindowsStdTextFont;
    fDocInfo.WindowsStdTextSize = source.fDocInfo.WindowsStdTextSize;
}

// Diagrams -------------------------------------------------------------------------------------------

DgmRec *TMultiDoc::Diagram(std::int16_t d)
{
    if (d < 1 || d > static_cast<std::int32_t>(DgmArray.size()))
        return nullptr;
    return &DgmArray[static_cast<std::size_t>(d - 1)];
}

const DgmRec *TMultiDoc::Diagram(std::int16_t d) const
{
    return const_cast<TMultiDoc *>(this)->Diagram(d);
}

DgmRec *TMultiDoc::UsedDiagram(std::int16_t d)
{
    DgmRec *record = Diagram(d);
    return record && record->Used ? record : nullptr;
}

const DgmRec *TMultiDoc::UsedDiagram(std::int16_t d) const
{
    return const_cast<TMultiDoc *>(this)->UsedDiagram(d);
}

TDgmShapeList *TMultiDoc::CurrentShapeList()
{
    DgmRec *record = UsedDiagram(CurrentLevel);
    return record ? record->ShapeList.get() : nullptr;
}

const TDgmShapeList *TMultiDoc::CurrentShapeList() const
{
    return const_cast<TMultiDoc *>(this)->CurrentShapeList();
}

std::int16_t TMultiDoc::DiagramDepth(std::int16_t d) const
{
    std::set<std::int16_t> seen;
    std::int16_t depth = 0;
    while (const DgmRec *record = Diagram(d)) {
        if (!seen.insert(d).second)
            break;
        ++depth;
        d = record->ParentDiagramID;
    }
    return depth;
}

std::string TMultiDoc::ShortenTitle(const std::string &title, std::int16_t number) const
{
    // Measured in the font the view shows titles in: the document's standard text font.
    QImage scratch(1, 1, QImage::Format_RGB32);
    Canvas canvas(&scratch);
    canvas.FontPixelsPerInch = 96;
    if (!fDocInfo.WindowsStdTextFont.empty())
        canvas.Font.Name = fDocInfo.WindowsStdTextFont;
    if (fDocInfo.WindowsStdTextSize > 0)
        canvas.Font.Size = fDocInfo.WindowsStdTextSize;
    const int width = canvas.textWidth(std::string(kShortTitleLetters, 'X'));
    const std::string fitted = FitTextWithEllipsis(canvas, title, width);
    canvas.end();
    if (fitted == title)
        return title;
    // The fitted text is a head of the title, "..", and a tail of it; the mark takes the "..".
    for (std::size_t at = 0; at + 2 <= fitted.size(); ++at) {
        if (fitted.compare(at, 2, "..") != 0 || title.compare(0, at, fitted, 0, at) != 0)
            continue;
        const std::size_t tail = fitted.size() - at - 2;
        if (tail > title.size() || title.compare(title.size() - tail, tail, fitted, at + 2, tail) != 0)
            continue;
        return fitted.substr(0, at) + "~" + std::to_string(number) + "~" + fitted.substr(at + 2);
    }
    return fitted;
}

bool TMultiDoc::DiagramOrTableNamed(const std::string &title, std::int16_t except)
{
    for (std::int16_t d = 1; d <= static_cast<std::int32_t>(DgmArray.size()); ++d) {
        const DgmRec &record = DgmArray[static_cast<std::size_t>(d - 1)];
        if (d != except && record.Used && sameTitleIgnoringCase(record.DiagramTitle, title))
            return true;
    }
    if (StateTableNames *tables = StateTables()) {
        for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
            if (tables->StateTableUsed(t) && sameTitleIgnoringCase(tables->StateTableName(t), title))
                return true;
    }
    return false;
}

std::int16_t TMultiDoc::AddDiagram(std::int16_t parent, const std::string &title, std::int16_t childNumber)
{
    LastError = 0;
    // The depth the new diagram would have under its parent, a top diagram counting as 1.
    const std::int16_t depth = static_cast<std::int16_t>(1 + DiagramDepth(parent));
    if (depth >= kMaxDiagramDepth) {
        LastError = kMaximumDepth;
        return CurrentLevel;
    }
    std::int16_t number = 0;
    for (std::int16_t d = 1; d <= static_cast<std::int32_t>(DgmArray.size()); ++d) {
        if (!DgmArray[static_cast<std::size_t>(d - 1)].Used) {
            number = d;
            break;
        }
    }
    if (number == 0) {
        LastError = kTooManyDiagrams;
        return CurrentLevel;
    }

    DgmRec &record = *Diagram(number);
    NumberOfLevels = std::max(NumberOfLevels, number);
    record.Used = true;
    record.ImportMark = false;
    record.ShapeList = std::make_unique<TDgmShapeList>();
    record.ParentDiagramID = parent;
    record.ScrollPosition = {0, 0};

    std::string name = StripNamespacePrefix(title);
    if (name.size() > kLongTitle)
        name = ShortenTitle(name, number);
    ClipToNameLength(name);
    std::string unique = name;
    for (int n = 1; DiagramOrTableNamed(unique, number); ++n)
        unique = name + std::to_string(n);
    record.DiagramTitle = unique;

    if (App && App->fLastCommand)
        App->fLastCommand->fCanUndo = false;
    GetDiagramNumberText(number, childNumber);
    return number;
}

void TMultiDoc::GetDiagramNumberText(std::int16_t diagram, std::int16_t childNumber)
{
    DgmRec *record = Diagram(diagram);
    if (!record || childNumber == 0 || childNumber == -1)
        return;
    std::string parentText;
    if (const DgmRec *parent = Diagram(record->ParentDiagramID); parent && parent != record) {
        if (parent->DiagramNumber != "0")
            parentText = parent->DiagramNumber;
    }
    std::string text = parentText.empty() ? std::to_string(childNumber)
                                          : parentText + "." + std::to_string(childNumber);
    ClipToNameLength(text);
    record->DiagramNumber = text;
}

void TMultiDoc::ClearDiagramRecord(std::int16_t diagram)
{
    DgmRec *record = Diagram(diagram);
    if (!record)
        return;
    if (record->Used) {
        if (record->ShapeList) {
            for (const std::unique_ptr<TDgmShape> &shape : record->ShapeList->Shapes()) {
                EmptyTableEntryOf(shape.get());
                ForgetSelectionOf(shape.get());
            }
            try {
                record->ShapeList->Clear();
            } catch (...) {
                // A shape that fails while it is freed does not keep the record in use.
            }
        }
        record->ShapeList.reset();
        record->Used = false;
        record->DiagramNumber.clear();
        record->DiagramTitle.clear();
        record->Comment.clear();
        if (diagram != CurrentLevel)
            BumpChangeCount();
    }
    if (diagram == CurrentLevel)
        CurrentLevel = 0;
}

void TMultiDoc::FindNewParent(std::int16_t deleted, std::int16_t keptIdentifier, std::int16_t diagram)
{
    DgmRec *record = Diagram(diagram);
    if (diagram == 0 || !record)
        return;
    record->ParentDiagramID = 0;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        if (shape->fMyLevel == deleted || shape->fIdentifier == keptIdentifier || !shape->IsExplodeNode())
            continue;
        std::int16_t kind = 0, child = 0;
        if (GetShapeExplosion(*shape, kind, child) && child == diagram && shape->fMyLevel != diagram)
            record->ParentDiagramID = shape->fMyLevel;
    }
}

void TMultiDoc::UnlinkAndDeleteDiagram(std::int16_t d)
{
    if (!Diagram(d))
        return;
    for (std::int16_t i = 1; i <= std::min<std::int16_t>(NumberOfLevels, kMaxDiagrams); ++i) {
        const DgmRec *record = UsedDiagram(i);
        if (record && i != d && record->ParentDiagramID == d)
            FindNewParent(d, 0, i);
    }
    bool changed = false;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape)) {
        std::int16_t kind = 0, child = 0;
        if (explodesByTarget(shape->Typ) && GetShapeExplosion(*shape, kind, child) && child == d) {
            SetShapeExplosion(*shape, 0, 0);
            changed = true;
        }
    }
    if (changed)
        BumpChangeCount();
    if (UsedDiagram(d))
        ClearDiagramRecord(d);
    if (changed && CurrentLevel != 0 && fViewLink)
        fViewLink->Redraw();
}

std::int16_t TMultiDoc::CountDiagrams() const
{
    std::int16_t count = 0;
    for (std::int16_t d = 1; d <= std::min<std::int16_t>(NumberOfLevels, kMaxDiagrams); ++d)
        if (UsedDiagram(d))
            ++count;
    return count;
}

bool TMultiDoc::NextUsedDiagram(std::int16_t &index) const
{
    const std::int16_t last = std::min<std::int16_t>(NumberOfLevels, kMaxDiagrams);
    if (index < 0)
        index = 0;
    while (index < last) {
        ++index;
        if (UsedDiagram(index))
            return true;
    }
    index = static_cast<std::int16_t>(last + 1);
    return false;
}

TMultiDoc::ReferenceVerifySwitches TMultiDoc::ReferenceSwitches() const
{
    ReferenceVerifySwitches switches;
    switches.MissingEntry = ReportsFinding(*this, VerifyFinding::MissingEntry);
    switches.MissingReference = ReportsFinding(*this, VerifyFinding::MissingReference);
    switches.MismatchingObjectType = ReportsFinding(*this, VerifyFinding::MismatchingObjectType);
    switches.InvalidObjectReference = ReportsFinding(*this, VerifyFinding::InvalidObjectReference);
    switches.InvalidRequirementReference = ReportsFinding(*this, VerifyFinding::InvalidRequirementReference);
    switches.UnallocatedTarget = ReportsFinding(*this, VerifyFinding::UnallocatedTarget);
    return switches;
}

bool TMultiDoc::VerifyFindingEnabled(MessageNumber message) const
{
    switch (message) {
    case 265:
        return ReportsFinding(*this, VerifyFinding::PathWithoutExplosion);
    case 495:
        return ReportsFinding(*this, VerifyFinding::UnnamedObject);
    default:
        return true;
    }
}

void TMultiDoc::FindDiagramOrTableByName(const std::string &name, std::int16_t &diagram, std::int16_t &table)
{
    diagram = 0;
    table = 0;
    for (std::int16_t d = 1; d <= std::min<std::int16_t>(NumberOfLevels, kMaxDiagrams); ++d) {
        const DgmRec *record = UsedDiagram(d);
        if (record && !record->DiagramTitle.empty() && SameShortString(record->DiagramTitle, name, false))
            diagram = d;
    }
    if (itsFileType == "MSTD") {
        if (StateTableNames *tables = StateTables()) {
            for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
                if (tables->StateTableUsed(t) && SameShortString(tables->StateTableName(t), name, false))
                    table = t;
        }
    }
}

void TMultiDoc::ResetDiagramMarks()
{
    for (DgmRec &record : DgmArray)
        if (record.Used)
            record.WorkMark = -1;
}

void TMultiDoc::ResetSequenceMarks()
{
    ResetDiagramMarks();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDocumentShapeDo(*this, walk, shape))
        shape->fSequenceNumber = -1;
}

void TMultiDoc::SetCurrentLevel(std::int16_t d)
{
    if (App)
        App->CommitLastCommand();
    if (d != CurrentLevel && UsedDiagram(d)) {
        if (AnySelected && CurrentLevel != 0 && fViewLink)
            fViewLink->DeselectAll();
        if (DgmRec *current = UsedDiagram(CurrentLevel); current && fViewLink && fViewLink->HasScrollBars())
            current->ScrollPosition = fViewLink->ScrollBarPositions();
        CurrentLevel = d;
        DgmRec &record = *Diagram(d);
        SetPageCount(record.HPages, record.VPages);
        LastError = 0; // a size error on changing diagrams is not reported
        if (fViewLink && fViewLink->HasScrollBars())
            fViewLink->SetScrollBarPositions(record.ScrollPosition);
        PendingCommand = nullptr;
        AnySelected = SingleSelected = false;
        SelectedShape = nullptr;
        if (SingleSelectedDocument == this) {
            SingleSelectedShape = nullptr;
            SingleSelectedDocument = nullptr;
        }
        StuffTitle();
        if (fViewLink) {
            fViewLink->Redraw();
            fViewLink->ShowCurrentDiagramInContents();
        }
    }
    if (fViewLink) {
        fViewLink->RecordWindowHistory();
        fViewLink->UpdateLockButtons();
    }
}

void TMultiDoc::SetPageCount(std::int16_t across, std::int16_t down)
{
    if (across < kMinPages || across > kMaxPages || down < kMinPages || down > kMaxPages)
        LastError = kInvalidDiagramSize;
    across = clampPages(across);
    down = clampPages(down);
    const std::int32_t width = std::int32_t(PageWide) * across;
    const std::int32_t height = std::int32_t(PageHigh) * down;

    if (const TDgmShapeList *list = CurrentShapeList()) {
        std::int32_t right = 0, bottom = 0;
        for (const std::unique_ptr<TDgmShape> &shape : list->Shapes()) {
            const SRect extent = shape->GetExtent();
            right = std::max<std::int32_t>(right, extent.Right);
            bottom = std::max<std::int32_t>(bottom, extent.Bottom);
        }
        if ((width < right || height < bottom) && !fForClipboard)
            LastError = kObjectsDoNotFit;
    }

    ApplyScaleFactor();
    const std::int32_t imageWidth = static_cast<std::int32_t>(std::lround(width * double(ZoomFactor)));
    const std::int32_t imageHeight = static_cast<std::int32_t>(std::lround(height * double(ZoomFactor)));
    if (fViewLink && (fViewLink->ImageWidth() != imageWidth || fViewLink->ImageHeight() != imageHeight)) {
        if (!fViewLink->ResizeImage(imageWidth, imageHeight))
            LastError = kInsufficientMemory;
    }

    if (DgmRec *record = UsedDiagram(CurrentLevel)) {
        record->HPages = across;
        record->VPages = down;
    }
    if (fViewLink)
        fViewLink->SetScrollRanges(imageWidth, imageHeight);
}

void TMultiDoc::ApplyScaleFactor()
{
    if (ScaleFactor >= 1 && ScaleFactor <= 8)
        SetZoomLevel(ScaleFactor);
}

// Shapes and identifiers ------------------------------------------------------------------------

TDgmShape *TMultiDoc::ShapeByID(std::int16_t id) const
{
    if (id < 1 || id > static_cast<std::int32_t>(RelIDTable.size()))
        return nullptr;
    return RelIDTable[static_cast<std::size_t>(id - 1)];
}

bool TMultiDoc::SetShapeTableEntry(TDgmShape *shape)
{
    if (!shape)
        return false;
    const std::int16_t id = shape->fIdentifier;
    if (id < 1 || id > static_cast<std::int32_t>(RelIDTable.size()))
        return false;
    TDgmShape *&entry = RelIDTable[static_cast<std::size_t>(id - 1)];
    if (entry && entry != shape)
        return false;
    entry = shape;
    LastID = std::max(LastID, id);
    return true;
}

void TMultiDoc::EmptyTableEntryOf(const TDgmShape *shape)
{
    const std::int16_t id = shape ? shape->fIdentifier : 0;
    if (id < 1 || id > static_cast<std::int32_t>(RelIDTable.size()))
        return;
    const std::size_t slot = static_cast<std::size_t>(id - 1);
    if (RelIDTable[slot] != shape)
        return;
    RelIDTable[slot] = nullptr;
    fFreeHint = std::min(fFreeHint, slot);
}

std::int16_t TMultiDoc::LowestFreeID() const
{
    // Every entry below the hint is in use, so the search starts there.
    fFreeHint = std::min(fFreeHint, RelIDTable.size());
    const auto it = std::find(RelIDTable.begin() + static_cast<std::ptrdiff_t>(fFreeHint), RelIDTable.end(), nullptr);
    fFreeHint = static_cast<std::size_t>(it - RelIDTable.begin());
    if (it != RelIDTable.end())
        return static_cast<std::int16_t>(fFreeHint + 1);
    return static_cast<std::int16_t>(std::min<std::int32_t>(std::int32_t(RelIDTable.size()) + 1, kMaxShapeID + 1));
}

std::int16_t TMultiDoc::PickIdentifier() const
{
    if (ReservedID > 0 && ReservedID <= kMaxShapeID && !ShapeByID(ReservedID))
        return ReservedID;
    if (Options().NoReuseIDs)
        return static_cast<std::int16_t>(std::min<std::int32_t>(std::int32_t(LastID) + 1, kMaxShapeID + 1));
    return LowestFreeID();
}

std::int16_t TMultiDoc::NewObjectID()
{
    std::int16_t candidate = 0;
    if (Options().NoReuseIDs)
        candidate = static_cast<std::int16_t>(std::min<std::int32_t>(std::int32_t(LastID) + 1, kMaxShapeID + 1));
    else
        candidate = LowestFreeID();
    // The table can grow up to 32,000 entries; only an identifier beyond that cannot be had.
    if (candidate > kMaxShapeID || candidate < 1)
        candidate = 0;
    ReservedID = candidate;
    return candidate;
}

bool TMultiDoc::GrowIDTable(std::int16_t n)
{
    if (n < 1)
        return true;
    const std::int32_t size = static_cast<std::int32_t>(RelIDTable.size());
    if (size + n > kMaxShapeID) {
        LastError = kTooManyObjects;
        ShowLastError();
        return false;
    }
    try {
        RelIDTable.resize(static_cast<std::size_t>(size + n), nullptr);
    } catch (const std::bad_alloc &) {
        LastError = kInsufficientMemory;
        ShowLastError();
        return false;
    }
    MaxID = static_cast<std::int16_t>(size + n);
    return true;
}

bool TMultiDoc::SetShapeTableSize(std::int16_t entries)
{
    if (entries < 1 || entries > kMaxShapeID)
        return false;
    // A clipboard copy is made without a table and gets one here: the copied shapes keep their
    // identifiers and find each other by them (a couple its link) while the copy is drawn as a
    // picture or pasted.
    if (!fHasShapeTable) {
        if (!fForClipboard || DgmArray.empty())
            return false;
        fHasShapeTable = true;
    }
    const std::int32_t size = static_cast<std::int32_t>(RelIDTable.size());
    if (entries > size)
        return GrowIDTable(static_cast<std::int16_t>(entries - size));
    for (std::int32_t id = entries + 1; id <= size; ++id)
        if (RelIDTable[static_cast<std::size_t>(id - 1)])
            return false;
    RelIDTable.resize(static_cast<std::size_t>(entries));
    fFreeHint = std::min(fFreeHint, RelIDTable.size());
    MaxID = entries;
    return true;
}

bool TMultiDoc::AddShapeToDiagram(std::unique_ptr<TDgmShape> &shape, bool giveIdentifier)
{
    if (!shape)
        return false;
    TDgmShapeList *list = CurrentShapeList();
    if (!list)
        return false;
    shape->fMethod = Method;
    if (giveIdentifier) {
        if (!fHasShapeTable)
            return false;
        std::int16_t id = PickIdentifier();
        ReservedID = 0;
        // The table grows only for an identifier beyond it: by 100 entries, and by what is left
        // up to 32,000 for the last ones.
        const std::int32_t size = static_cast<std::int32_t>(RelIDTable.size());
        if (id > size) {
            const std::int32_t growth = id > kMaxShapeID
                                            ? kShapeTableGrowth
                                            : std::max<std::int32_t>(id - size,
                                                                     std::min<std::int32_t>(kShapeTableGrowth,
                                                                                            kMaxShapeID - size));
            if (!GrowIDTable(static_cast<std::int16_t>(growth)))
                return false;
        }
        if (ShapeByID(id)) // a slot taken by a reader since it was picked
            id = LowestFreeID();
        if (id < 1 || id > static_cast<std::int32_t>(RelIDTable.size()))
            return false;
        shape->fIdentifier = id;
        RelIDTable[static_cast<std::size_t>(id - 1)] = shape.get();
        LastID = std::max(LastID, id);
    }
    shape->fMyLevel = CurrentLevel;
    list->Append(std::move(shape));
    return true;
}

std::vector<std::unique_ptr<TDgmShape>> TMultiDoc::TakeDiagramShapes(std::int16_t d)
{
    DgmRec *record = Diagram(d);
    if (!record || !record->ShapeList)
        return {};
    for (const std::unique_ptr<TDgmShape> &shape : record->ShapeList->Shapes()) {
        EmptyTableEntryOf(shape.get());
        ForgetSelectionOf(shape.get());
    }
    return record->ShapeList->TakeAll();
}

std::unique_ptr<TDgmShape> TMultiDoc::RemoveShape(TDgmShape *shape)
{
    if (!shape)
        return nullptr;
    EmptyTableEntryOf(shape);
    ForgetSelectionOf(shape);
    DgmRec *record = UsedDiagram(shape->fMyLevel);
    if (record && record->ShapeList)
        if (std::unique_ptr<TDgmShape> taken = record->ShapeList->Take(shape))
            return taken;
    // A shape whose level does not name its diagram: look for it everywhere.
    for (DgmRec &other : DgmArray)
        if (other.ShapeList)
            if (std::unique_ptr<TDgmShape> taken = other.ShapeList->Take(shape))
                return taken;
    return nullptr;
}

void TMultiDoc::DropSelection()
{
    AnySelected = SingleSelected = false;
    SelectedShape = nullptr;
    // The program-wide references may describe another document's window; those stay.
    if (SingleSelectedDocument == this || (SingleSelectedShape && !SingleSelectedDocument)) {
        SingleSelectedShape = nullptr;
        SingleSelectedDocument = nullptr;
    }
}

void TMultiDoc::ForgetSelectionOf(const TDgmShape *shape)
{
    ForgetShapeHolds(*this, shape);
    if (SelectedShape == shape) {
        SelectedShape = nullptr;
        SingleSelected = false;
    }
    if (SingleSelectedShape == shape) {
        SingleSelectedShape = nullptr;
        SingleSelectedDocument = nullptr;
    }
}

// Selection ---------------------------------------------------------------------------------------------

void TMultiDoc::UpdateSelectionState()
{
    AnySelected = SingleSelected = false;
    SelectedShape = nullptr;
    if (CurrentShapeList()) {
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(*this, walk, shape)) {
            if (!shape->fIsSelected)
                continue;
            if (AnySelected) {
                SingleSelected = false;
            } else {
                SingleSelected = true;
                SelectedShape = shape;
            }
            AnySelected = true;
        }
    }
    if (!SingleSelected)
        SelectedShape = nullptr;
    if (FrameForm)
        FrameForm->SetupSpeedBtns();
    SingleSelectedShape = SingleSelected ? SelectedShape : nullptr;
    SingleSelectedDocument = SingleSelected ? this : nullptr;
}

bool TMultiDoc::SingleSelectionOfType(std::int16_t type) const
{
    return SingleSelected && SelectedShape && (type == 0 || SelectedShape->Typ == type);
}

void TMultiDoc::GetSelectionExtent(bool onlySelected, std::int16_t &count, SRect &extent)
{
    count = 0;
    extent = SRect();
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(*this, walk, shape)) {
        if (onlySelected && !shape->fIsSelected)
            continue;
        shape->CalcExtent();
        const SRect r = shape->GetExtent();
        if (count == 0) {
            extent = r;
        } else {
            extent.Left = std::min(extent.Left, r.Left);
            extent.Top = std::min(extent.Top, r.Top);
            extent.Right = std::max(extent.Right, r.Right);
            extent.Bottom = std::max(extent.Bottom, r.Bottom);
        }
        if (count < INT16_MAX)
            ++count;
    }
}

// Icons and pictures ------------------------------------------------------------------------------------

const TypedBlock *TMultiDoc::UserIcon(std::int16_t number) const
{
    const std::int32_t slot = std::int32_t(number) - kFirstUserIcon;
    if (slot < 0 || slot >= static_cast<std::int32_t>(UserIcons.size()))
        return nullptr;
    const TypedBlock &icon = UserIcons[static_cast<std::size_t>(slot)];
    return icon.isNull() ? nullptr : &icon;
}

TypedBlock *TMultiDoc::UserIcon(std::int16_t number)
{
    return const_cast<TypedBlock *>(static_cast<const TMultiDoc *>(this)->UserIcon(number));
}

const TMyBitmap *TMultiDoc::Picture(std::int16_t number) const
{
    const std::int32_t slot = std::int32_t(number) - kFirstPicture;
    if (slot < 0 || slot >= static_cast<std::int32_t>(Pictures.size()))
        return nullptr;
    return Pictures[static_cast<std::size_t>(slot)].get();
}

bool TMultiDoc::SetUserIcon(std::int16_t number, TypedBlock icon)
{
    const std::int32_t slot = std::int32_t(number) - kFirstUserIcon;
    if (slot < 0 || slot >= static_cast<std::int32_t>(UserIcons.size()))
        return false;
    UserIcons[static_cast<std::size_t>(slot)] = std::move(icon);
    return true;
}

bool TMultiDoc::SetPicture(std::int16_t number, std::unique_ptr<TMyBitmap> picture)
{
    const std::int32_t slot = std::int32_t(number) - kFirstPicture;
    if (slot < 0 || slot >= static_cast<std::int32_t>(Pictures.size()))
        return false;
    Pictures[static_cast<std::size_t>(slot)] = std::move(picture);
    return true;
}

// Couples and captions ------------------------------------------------------------------------------

void TMultiDoc::ApplyCaptionDefaults(TDgmShape &caption)
{
    ApplyCaptionDefaultsTo(*this, caption);
}
