#pragma once

#include <functional>
#include <string>
#include <vector>

// The back/forward history of the entries a dictionary window showed. Positions are 1-based; a
// position one past the last name means a new entry is being written, so that Back returns to
// the entry shown last. A requirement document keeps no history (the history is then off and
// every operation does nothing).
class EntryHistory {
public:
    // Whether an entry of the name exists, and showing it (which records the name again unless
    // the history expects it).
    using Finder = std::function<bool(const std::string &name)>;
    using Shower = std::function<void(const std::string &name)>;

    void Init(bool enabled);
    bool Enabled() const { return fEnabled; }
    void SetHandlers(Finder finder, Shower shower)
    {
        fFind = std::move(finder);
        fShow = std::move(shower);
    }

    void Add(const std::string &name);
    void New();
    void Back();
    void Next();
    void Delete(const std::string &name);

    bool CanGoBack() const { return fIndex > 1; }
    bool CanGoForward() const { return fIndex < int(fNames.size()); }
    const std::vector<std::string> &Names() const { return fNames; }
    int Index() const { return fIndex; }

private:
    void showAt(int position);
    void truncateAfterIndex();

    bool fEnabled = false;
    std::vector<std::string> fNames;
    int fIndex = 0;
    bool fIgnoreNextAdd = false;
    Finder fFind;
    Shower fShow;
};
