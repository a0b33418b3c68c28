/*
 * Keeps the names a window showed and a 1-based place among them. Back and Next go through showAt,
 * whose fShow handler may call Add again; fIgnoreNextAdd keeps that call from recording the step
 * as a new visit. A real new visit first drops the names after the place.
 */
#include "dicttools/window/EntryHistory.h"

#include "runtime/text/ShortStrings.h"

void EntryHistory::Init(bool enabled)
{
    fEnabled = enabled;
    fNames.clear();
    fIndex = 0;
    fIgnoreNextAdd = false;
}

void EntryHistory::truncateAfterIndex()
{
    if (fIndex >= 0 && fIndex < int(fNames.size()))
        fNames.resize(std::size_t(fIndex));
}

void EntryHistory::Add(const std::string &name)
{
    if (!fEnabled)
        return;
    // Showing the entry at the current place (Back, Forward) adds nothing.
    if (fIndex > 0 && fIndex < int(fNames.size()) && SameShortString(fNames[std::size_t(fIndex - 1)], name, false))
        fIgnoreNextAdd = true;
    if (fIgnoreNextAdd) {
        fIgnoreNextAdd = false;
        return;
    }
    // With A, B, C and place 2, adding D leaves A, B, D and place 3.
    truncateAfterIndex();
    fNames.push_back(name);
    fIndex = int(fNames.size());
}

void EntryHistory::New()
{
    if (!fEnabled)
        return;
    truncateAfterIndex();
    fIndex = fNames.empty() ? 0 : int(fNames.size()) + 1;
}

void EntryHistory::showAt(int position)
{
    fIgnoreNextAdd = true;
    fIndex = position;
    bool shown = false;
    if (fIndex >= 1 && fIndex <= int(fNames.size())) {
        // A copy, because the handler may change fNames while the name is in use.
        const std::string name = fNames[std::size_t(fIndex - 1)];
        if (fFind && fFind(name) && fShow) {
            fShow(name);
            shown = true;
        }
    }
    // Nothing was shown to use up the mark: the next entry shown is recorded as usual.
    if (!shown)
        fIgnoreNextAdd = false;
}

void EntryHistory::Back()
{
    if (!fEnabled || fIndex <= 1)
        return;
    showAt(fIndex - 1);
}

void EntryHistory::Next()
{
    if (!fEnabled || fIndex >= int(fNames.size()))
        return;
    showAt(fIndex + 1);
}

void EntryHistory::Delete(const std::string &name)
{
    if (!fEnabled)
        return;
    for (std::size_t i = 0; i < fNames.size(); ++i) {
        if (SameShortString(fNames[i], name, false)) {
            // Later names go too: deleting B from A, B, C leaves A and place 2.
            fNames.resize(i);
            fIndex = int(fNames.size()) + 1;
            return;
        }
    }
}
