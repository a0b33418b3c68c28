/*
 * Turns the document's current diagram and its dictionary entries into flat lists of variables and
 * methods. CollectSimulationModel starts a Collector, whose diagram() and shape() call each other
 * to descend through page shapes while both add to one SimulationModel. A bad entry or page does
 * not end the walk: the problem is noted and the remaining shapes are still visited, so the lists
 * may hold incomplete items when error is set. The functions after the Collector fill in defaults
 * and read stored text.
 */
#include "statemodel/simulation/SimulationModel.h"
#include "runtime/text/DelimitedFields.h"

#include "dictionary/details/DetailFields.h"
#include "dictionary/details/EntryDetails.h"
#include "dictionary/document/EntrySections.h"
#include "dictionary/document/TDictDoc.h"
#include "runtime/messages/MsgB.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/nodes/TNode.h"
#include "shapes/states/TTransition.h"
#include "statemodel/document/TSTDDoc.h"

#include <QLocale>
#include <QString>

#include <algorithm>

namespace {

constexpr MessageNumber kMissingEntry = 2844;
constexpr MessageNumber kIncompleteEntry = 2860;
// A document may show one diagram from many page shapes; past this many diagram visits the walk
// stops rather than grow without end on a crafted file.
constexpr int kMostDiagramVisits = 10'000;

// Built for one walk: both documents are borrowed by reference, and the results, the path and the
// visit count gather in the members.
class Collector {
public:
    Collector(TSTDDoc &document, TDataDoc &dictionary) : fDoc(document), fDict(dictionary) {}

    void diagram(std::int16_t d)
    {
        // fWalking holds only the path from the start to here, not every diagram seen. With pages
        // leading 1 to 2 to 1, the second 1 is refused, while a diagram shown by two separate
        // pages is walked twice and its variables are listed twice.
        if (std::find(fWalking.begin(), fWalking.end(), d) != fWalking.end()) {
            record(kCustomMessage, "",
                   "SIMULATION ERROR" + MessageSeparator
                       + "A page of this diagram leads back to a diagram that contains it; "
                         "that page was not walked again.");
            return;
        }
        if (++fVisits > kMostDiagramVisits) {
            record(kCustomMessage, "",
                   "SIMULATION ERROR" + MessageSeparator + "This diagram has too many levels of pages to simulate.");
            return;
        }
        fWalking.push_back(d);
        const std::vector<TDgmShape *> &table = fDoc.ShapeTable();
        for (std::size_t i = 0; i < table.size(); ++i) {
            TDgmShape *shape = table[i];
            if (shape && shape->fMyLevel == d)
                this->shape(*shape);
        }
        fWalking.pop_back();
    }

    SimulationModel fModel;

private:
    // A later call overwrites an earlier one, so the last problem wins. A numbered message is
    // expanded here, text plus entry name, and also stored as kCustomMessage, so the model needs
    // no separate field for the name.
    void record(MessageNumber number, const std::string &name, const std::string &custom = {})
    {
        std::string text = custom;
        if (text.empty()) {
            std::string body;
            GetMessageText(number, body);
            text = body + name;
        }
        fModel.error = kCustomMessage;
        fModel.problem = text;
    }

    // Fills name even when the lookup fails. A result of 0 means that no entry was found and that
    // the problem is already recorded.
    std::int32_t entryOf(const TDgmShape &shape, std::string &name)
    {
        name = shape.EntryName();
        const std::int32_t id = fDict.FindEntryID(name);
        if (id == 0)
            record(kMissingEntry, name);
        return id;
    }

    std::string detail(std::int32_t id, int field) { return GetEntryDetailValue(fDict, id, field); }

    std::string section(std::int32_t id, const char *name)
    {
        bool found = false;
        return GetEntrySection(fDict, id, name, found);
    }

    void shape(TDgmShape &shape)
    {
        switch (shape.Typ) {
        case kStateType: {
            SimulationVariable variable;
            const std::int32_t id = entryOf(shape, variable.name);
            if (id != 0) {
                const std::string kind = detail(id, detailfield::Generate);
                if (kind.empty()) {
                    record(kIncompleteEntry, variable.name);
                } else {
                    const std::string units = detail(id, detailfield::Qualifier1);
                    // A numeric variable in kg with limits 0 and 100 becomes "numeric#kg#0#100",
                    // an array of 12 becomes "array#kg#12". The "#" before the units is written
                    // even when they are empty, which keeps the limits from index 2 on.
                    variable.type = kind + "#" + units;
                    if (kind == "numeric")
                        variable.type += "#" + detail(id, detailfield::Constrain1) + "#"
                                         + detail(id, detailfield::Constrain2);
                    else if (kind == "array" || kind == "list")
                        variable.type += "#" + detail(id, detailfield::Constrain1);
                    variable.value = section(id, "DataTypeCode");
                    variable.readData = detail(id, detailfield::Export1);
                    variable.writeData = detail(id, detailfield::Export2);
                    variable.inOutput = detail(id, detailfield::Qualifier2);
                    NormalizeSimulationVariable(variable);
                }
            }
            // Added even after a problem; such a variable carries only its name, without the
            // defaults of NormalizeSimulationVariable.
            fModel.variables.push_back(variable);
            return;
        }
        case kTransitionType: {
            std::string name;
            const std::int32_t id = entryOf(shape, name);
            if (id == 0)
                return;
            const std::string kind = detail(id, detailfield::Generate);
            if (kind.empty()) {
                record(kIncompleteEntry, name);
                return;
            }
            if (kind == "control")
                return;
            // A shape of this type that is no TTransition gets sequence 0, which puts its method
            // after the numbered ones.
            const auto *line = dynamic_cast<const TTransition *>(&shape);
            fModel.methods.push_back({name, section(id, "ScriptCode"), line ? int(line->fCausalSequence) : 0});
            return;
        }
        case kPageShapeType:
            if (const auto *page = dynamic_cast<const TExplodeNode *>(&shape); page && page->fChildDgm != 0)
                diagram(page->fChildDgm);
            return;
        default:
            return;
        }
    }

    TSTDDoc &fDoc;
    TDataDoc &fDict;
    std::vector<std::int16_t> fWalking;
    int fVisits = 0;
};

} // namespace

std::string SimulationVariable::typeField(std::size_t index) const
{
    // Split as every type text is: units holding a letter stored as "&#N;" keep its "#".
    const std::vector<std::string> fields = SplitDelimitedFields(type, "#");
    return index < fields.size() ? fields[index] : std::string();
}

SimulationModel CollectSimulationModel(TSTDDoc &document, TDataDoc &dictionary)
{
    // Parsing entries fills the dictionary's detail buffers, which an open details dialog may use.
    SaveDetailBuffers(dictionary);
    Collector collector(document, dictionary);
    collector.diagram(document.CurrentLevel);
    RestoreDetailBuffers(dictionary);
    return collector.fModel;
}

void NormalizeSimulationVariable(SimulationVariable &variable)
{
    if (variable.readData.empty())
        variable.readData = "model";
    if (variable.writeData.empty())
        variable.writeData = "datanosave";
    if (variable.inOutput.empty())
        variable.inOutput = "1";
}

double SimulationNumber(const std::string &text)
{
    bool ok = false;
    const QString trimmed = QString::fromLatin1(text.data(), qsizetype(text.size())).trimmed();
    // The default locale gets the first try: under a German one "1,5" is 1.5 and "1.234" is 1234.
    // Plain point notation is the fallback.
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = trimmed.toDouble(&ok);
    return ok ? value : 0.0;
}
