#include "diagram/model/MultiDocDiagramApi.h"

#include "app/core/AppGlobals.h"
#include "app/core/TCommand.h"
#include "diagram/model/ShapeIterators.h"
#include "diagram/model/ShapeModelRules.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/services/DiagramModelServices.h"
#include "runtime/records/CodeTables.h"
#include "runtime/xml/XMLNode.h"
#include "runtime/dialogs/EditCommandNumbers.h"
#include "shapes/base/TDgmShape.h"

#include <QWidget>

namespace {

constexpr std::uint8_t kScale100 = 4;

std::string kindTextOf(const TMultiDoc &document)
{
    std::string text = ModelTypeTitle(document.itsFileType);
    const std::string notation = NotationKeyword(document.Method);
    if (!notation.empty())
        text += "/" + notation;
    return text;
}

} // namespace

void MultiDocDiagramApi::ApplyCurrentLanguage()
{
    TMultiDoc &doc = fDocument;
    if (doc.DefaultLanguage != 0 && doc.DefaultLanguage != CurrentLanguage) {
        doc.DefaultLanguage = CurrentLanguage;
        doc.BumpChangeCount();
    }
    // The class shapes of the current diagram show their members in the new language at the
    // next drawing.
    if (DgmRec *record = doc.UsedDiagram(doc.CurrentLevel)) {
        record->WorkMark = -1;
        ShapeWalk walk;
        TDgmShape *shape = nullptr;
        while (EachDiagramShapeDo(doc, walk, shape))
            if (const ShapeModelRules *rules = ShapeModelRulesOf(shape->Typ); rules && rules->redrawnOnLanguageChange)
                shape->fSequenceNumber = -1;
    }
}

void MultiDocDiagramApi::SetReferenceFlags(bool byDictionary, bool byRqtDoc)
{
    fDocument.ListedInDictionary = byDictionary;
    fDocument.ListedInRequirements = byRqtDoc;
}

SPoint MultiDocDiagramApi::ClipSize()
{
    return fDocument.ClipSize;
}

std::int16_t MultiDocDiagramApi::ScaleFactor()
{
    return fDocument.ScaleFactor;
}

void MultiDocDiagramApi::SetScaleTo100()
{
    fDocument.ScaleFactor = kScale100;
    if (const DgmRec *record = fDocument.UsedDiagram(fDocument.CurrentLevel))
        fDocument.SetPageCount(record->HPages, record->VPages);
    else
        fDocument.ApplyScaleFactor();
}

void MultiDocDiagramApi::ReadyHiddenModel(QWidget *frame)
{
    if (fDocument.fView)
        return;
    std::unique_ptr<TView> view = fDocument.MakeModelView();
    if (!view)
        return;
    // The image is never shown; the frame owns it, and whoever frees the model frees it first.
    auto *image = new QWidget(frame);
    image->hide();
    view->fImage = image;
    fDocument.fView = view.release();
}

DiagramPlace MultiDocDiagramApi::CurrentDiagram()
{
    DiagramPlace place;
    if (const DgmRec *record = fDocument.UsedDiagram(fDocument.CurrentLevel)) {
        place.number = fDocument.CurrentLevel;
        place.title = record->DiagramTitle;
        place.pagesAcross = record->HPages;
        place.pagesDown = record->VPages;
    }
    return place;
}

void MultiDocDiagramApi::SetFirstDiagram(std::int16_t number, const std::string &title)
{
    // The number is the diagram's place in its own document; the number text the user gave it
    // travels with the copied diagram record.
    (void)number;
    if (DgmRec *first = fDocument.UsedDiagram(1))
        first->DiagramTitle = title;
}

void MultiDocDiagramApi::SetPageCount(std::int16_t across, std::int16_t down)
{
    fDocument.SetPageCount(across, down);
}

std::string MultiDocDiagramApi::GetSetting(const std::string &key)
{
    TXMLNode group;
    fDocument.WriteDefaultsToXML(group);
    const TXMLNode *defaults = group.FindChild(fDocument.XMLDefaultsName());
    // A class model writes its settings under the data model's group name: the kind's group is
    // the first one written, whatever its name.
    if (!defaults) {
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        while (!defaults && group.IterateChildren(position, child))
            if (child->fNodeType == kXmlElement)
                defaults = child;
    }
    const TXMLNode *setting = defaults ? defaults->FindChild(key) : nullptr;
    return setting ? setting->GetValue() : std::string();
}

void MultiDocDiagramApi::SetSetting(const std::string &key, const std::string &value)
{
    // Through the reader of the document's own defaults group, so that every key is checked and
    // limited as a file's would be; a key the kind does not have changes nothing.
    if (key.empty() || GetSetting(key).empty())
        return;
    TXMLNode defaults;
    defaults.CreateChildNodeNameValue(key, value);
    fDocument.ReadDefaultsFromXML(defaults);
}

std::unique_ptr<TCommand> MultiDocDiagramApi::MakeClipboardCommand(TView &view, CommandNumber number)
{
    // The file is written from a paste of the private clipboard as it lies and read back through
    // the user's Copy of everything.
    if (number == kCopyCmd)
        return fDocument.MakeClipboardCommand(view, TMultiDoc::ClipboardCommand::Copy, false);
    if (number == kPasteCmd)
        return fDocument.MakeClipboardCommand(view, TMultiDoc::ClipboardCommand::Paste, true);
    return nullptr;
}

SRect MultiDocDiagramApi::AllShapesExtent()
{
    std::int16_t count = 0;
    SRect extent{};
    fDocument.GetSelectionExtent(false, count, extent);
    return extent;
}

std::pair<std::int16_t, std::int16_t> MultiDocDiagramApi::FindDiagramOrTableByName(const std::string &name)
{
    std::int16_t diagram = 0;
    std::int16_t table = 0;
    fDocument.FindDiagramOrTableByName(name, diagram, table);
    return {diagram, table};
}

void MultiDocDiagramApi::SetCurrentLevel(std::int16_t number)
{
    fDocument.SetCurrentLevel(number);
}

std::vector<PrintableItem> MultiDocDiagramApi::ListPrintableItems()
{
    std::vector<PrintableItem> items;
    const std::string kind = kindTextOf(fDocument);
    std::int16_t index = 0;
    while (fDocument.NextUsedDiagram(index)) {
        const DgmRec *record = fDocument.UsedDiagram(index);
        if (record && !record->DiagramTitle.empty())
            items.push_back({record->DiagramTitle, kind, false});
    }
    if (StateTableNames *tables = fDocument.StateTables()) {
        for (std::int16_t t = 1; t <= tables->StateTableCount(); ++t)
            if (tables->StateTableUsed(t) && !tables->StateTableName(t).empty())
                items.push_back({tables->StateTableName(t), tables->StateTableKindText(t), true});
    }
    return items;
}

bool MultiDocDiagramApi::PageOrientation()
{
    return fDocument.PageOrientation;
}

void MultiDocDiagramApi::SetPageOrientation(bool portrait)
{
    fDocument.PageOrientation = portrait;
}

void MultiDocDiagramApi::SetupPrinterPage()
{
    fDocument.SetupPrinterPage();
}

void MultiDocDiagramApi::SetCaseSensitive(bool caseSensitive)
{
    fDocument.CaseSensitive = caseSensitive;
}

void MultiDocDiagramApi::ApplyDocumentSettings(const GeneratedDocumentSettings &settings)
{
    if (settings.Method != 0)
        fDocument.Method = settings.Method;
    for (const auto &[key, value] : settings.Settings) {
        // Switches are stored as words, numbers as numbers.
        const std::string now = GetSetting(key);
        if (now == "true" || now == "false")
            SetSetting(key, value != 0 ? "true" : "false");
        else
            SetSetting(key, std::to_string(value));
    }
}
