// Report > Import > Child List reads a list of modules and their calls that a code analyser (or
// anyone) wrote: any text parses or is refused with its message, lays out within its limits under
// any root, and imported into a structure chart leaves every diagram sound.
//
// Input: a byte of choices (END termination, case, the import's settings), the root names and a
// NUL, then the list's text.
#include "FuzzDiagramDocument.h"
#include "FuzzSupport.h"

#include "structured/sc/SCImport.h"
#include "structured/sc/TSCDoc.h"
#include "structured/sc/TSCView.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpOptions();
    fuzz::setUpShapes();
    if (size < 1)
        return 0;
    const std::uint8_t choices = data[0];
    const std::vector<std::string> parts = fuzz::fields(data + 1, size - 1, 2);
    const std::string &roots = parts[0], &text = parts[1];

    ChildListSyntax syntax;
    syntax.EndTermination = (choices & 1) != 0;
    syntax.CaseSensitive = (choices & 2) != 0;
    ChildList list;
    const MessageNumber fault = ParseChildList(text, syntax, list);
    fuzz::require(ChildListHeaderLength(text) <= text.size(), "a header longer than its text");
    if (fault == 0) {
        fuzz::require(list.Calls.size() == list.Names.size(), "calls of modules the list does not name");
        for (const std::vector<int> &calls : list.Calls)
            for (int called : calls)
                fuzz::require(called >= 0 && std::size_t(called) < list.Names.size(), "a call to no module");
        const std::vector<std::string> candidates = RootCandidates(list);
        std::vector<std::string> tried{roots};
        if (!list.Names.empty())
            tried.push_back(list.Names.front());
        if (!candidates.empty())
            tried.push_back(candidates.front().substr(0, candidates.front().find(" = ")));
        for (const std::string &root : tried) {
            const ChildListLayout layout = LayOutChildList(list, root, ChildListGeometry{});
            if (layout.Error != 0)
                continue;
            fuzz::require(layout.Level.size() == list.Names.size() && layout.Centre.size() == list.Names.size()
                              && layout.Calls.size() == list.Names.size(),
                          "a layout of other modules than the list's");
            fuzz::require(layout.PagesAcross >= 1 && layout.PagesAcross <= 30 && layout.PagesDown >= 1
                              && layout.PagesDown <= 30,
                          "a layout past thirty pages");
        }
    }

    // The import itself, into a new chart: refused, it changes nothing.
    if (text.size() > 4096)
        return 0;
    auto doc = std::make_unique<TSCDoc>();
    doc->ISCDoc(0);
    doc->fDocInfo.WindowsStdTextFont = "Arial";
    doc->fDocInfo.WindowsStdTextSize = 10;
    auto view = doc->MakeView();
    doc->SetPageCount(1, 1);
    doc->Rec.CollapseOnImport = (choices & 4) != 0;
    doc->Rec.CRTerminationOnImport = syntax.EndTermination;
    LastError = 0;
    const std::int32_t before = fuzz::countShapes(*doc);
    ChildListImportRequest request;
    request.Text = text;
    request.Roots = roots;
    request.DeleteExisting = (choices & 8) != 0;
    request.CreateOrphans = (choices & 16) != 0;
    TImportChildList command(*doc, view.get());
    const bool made = ImportChildList(*doc, command, request);
    if (!made)
        fuzz::require(fuzz::countShapes(*doc) == before, "a refused import changed the chart");
    LastError = 0;
    ResetMessageGlobals();
    return 0;
}
