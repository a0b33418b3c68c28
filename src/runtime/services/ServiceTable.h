#pragma once

#include "runtime/services/ServiceSlot.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// A keyed registration table: what ServiceSlot is for one answer, this is for answers chosen by a
// key (a command number, a shape type, a document kind, a language). It keeps the slot's rule: a
// key takes one registration, a second one is refused and recorded with the slot refusals, so no
// answer depends on the order in which the subsystems are wired. A test that puts a fake in place
// of a registered answer says so with ReplaceFor() below, which puts the real answer back when the
// test ends.
//
// Every table made is known to the list below, so that the wiring test can empty them all before
// it wires the program and put them back afterwards.
class ServiceTableBase {
public:
    ServiceTableBase(const ServiceTableBase &) = delete;
    ServiceTableBase &operator=(const ServiceTableBase &) = delete;

    // Keeps the current registrations aside and empties the table.
    virtual void SetAside() = 0;
    // Puts back what SetAside() kept, dropping what was registered since.
    virtual void PutBack() = 0;

protected:
    ServiceTableBase();
    ~ServiceTableBase();
};

// Records a refused registration of a table's entry: the table's type (mangled) and its key.
void NoteRefusedServiceRegistration(const char *signature, const std::string &detail);

// Every table made so far, each emptied; PutBackServiceTables() restores them. For the wiring
// test, which counts only the registrations the wiring itself makes.
void SetAsideServiceTables();
void PutBackServiceTables();

// Stand-ins a test puts in place of registered answers, and the way back. While Replacing() runs a
// registration, a table lets it replace what the key holds (or, for an unregistration, remove it)
// and remembers what was there; the destructor puts every remembered answer back, newest first, so
// a test leaves the tables as it found them whatever order the tests run in.
class ServiceReplacement {
public:
    ServiceReplacement() = default;
    ServiceReplacement(ServiceReplacement &&other) noexcept;
    ServiceReplacement &operator=(ServiceReplacement &&other) noexcept;
    ServiceReplacement(const ServiceReplacement &) = delete;
    ServiceReplacement &operator=(const ServiceReplacement &) = delete;
    ~ServiceReplacement();

    // Runs `registration` (a call of a Register... or Unregister... function) so that what it
    // registers replaces the registered answer instead of being refused.
    template <typename Registration>
    ServiceReplacement &Replacing(Registration &&registration)
    {
        ServiceReplacement *const outer = std::exchange(active(), this);
        try {
            std::forward<Registration>(registration)();
        } catch (...) {
            active() = outer;
            throw;
        }
        active() = outer;
        return *this;
    }
    // Replaces `key`'s answer through `registerFn` (e.g. RegisterDiagramCommand).
    template <typename Register, typename Key, typename Value>
    ServiceReplacement &Replace(Register &&registerFn, const Key &key, Value &&value)
    {
        return Replacing([&] { registerFn(key, std::forward<Value>(value)); });
    }
    // Puts the remembered answers back now, newest first.
    void Restore();

    // The replacement a registration is made under, or null: the tables' side of Replacing().
    static ServiceReplacement *Current() { return active(); }
    void Remember(std::function<void()> putBack) { fPutBack.push_back(std::move(putBack)); }

private:
    static ServiceReplacement *&active();

    std::vector<std::function<void()>> fPutBack;
};

// A test's stand-in for the answer `registerFn` registers under `key`, put back when the result goes:
//     const auto fake = ReplaceFor(RegisterDiagramCommand, 534, [](TMultiView &, ...) { ... });
template <typename Register, typename Key, typename Value>
[[nodiscard]] ServiceReplacement ReplaceFor(Register &&registerFn, const Key &key, Value &&value)
{
    ServiceReplacement replacement;
    replacement.Replace(std::forward<Register>(registerFn), key, std::forward<Value>(value));
    return replacement;
}

template <typename Key, typename Value>
class ServiceTable final : public ServiceTableBase {
public:
    ServiceTable() = default;

    // Registers `value` under `key`; false, leaving the registered one in place, when the key has
    // one already. An empty value registers nothing.
    bool Register(const Key &key, Value value)
    {
        if (ServiceReplacement *replacement = ServiceReplacement::Current()) {
            replaceUnder(*replacement, key, present(value) ? std::optional<Value>(std::move(value)) : std::nullopt);
            return true;
        }
        if (!present(value))
            return false;
        auto [at, added] = fEntries.try_emplace(key, std::move(value));
        if (!added) {
            NoteRefusedServiceRegistration(typeid(ServiceTable).name(), describe(key));
            return false;
        }
        changed();
        return true;
    }
    // Puts `value` in place of whatever is registered under `key` (an empty value removes it) and
    // gives that back, for a test to restore.
    Value Replace(const Key &key, Value value)
    {
        Value previous{};
        if (auto found = fEntries.find(key); found != fEntries.end()) {
            previous = std::move(found->second);
            fEntries.erase(found);
        }
        if (present(value))
            fEntries.emplace(key, std::move(value));
        changed();
        return previous;
    }
    void Unregister(const Key &key)
    {
        if (ServiceReplacement *replacement = ServiceReplacement::Current()) {
            replaceUnder(*replacement, key, std::nullopt);
        } else {
            fEntries.erase(key);
            changed();
        }
    }

    // The registered value, or null.
    const Value *Find(const Key &key) const
    {
        const auto found = fEntries.find(key);
        return found == fEntries.end() ? nullptr : &found->second;
    }
    bool Available(const Key &key) const { return fEntries.find(key) != fEntries.end(); }
    void Clear()
    {
        fEntries.clear();
        changed();
    }

    // Calls `watcher` after every change of the entries, for a table that keeps a faster index of
    // them beside it (built when the entries change, so that reading it writes nothing).
    void Watch(std::function<void()> watcher)
    {
        fChanged = std::move(watcher);
        changed();
    }

    // Reading as from a map.
    using const_iterator = typename std::map<Key, Value>::const_iterator;
    const_iterator begin() const { return fEntries.begin(); }
    const_iterator end() const { return fEntries.end(); }
    const_iterator find(const Key &key) const { return fEntries.find(key); }
    std::size_t count(const Key &key) const { return fEntries.count(key); }
    bool empty() const { return fEntries.empty(); }

    void SetAside() override
    {
        fAside = std::move(fEntries);
        fEntries.clear();
        changed();
    }
    void PutBack() override
    {
        fEntries = std::move(fAside);
        fAside.clear();
        changed();
    }

private:
    // Puts `value` (or nothing) under `key` and gives back what was there.
    std::optional<Value> exchange(const Key &key, std::optional<Value> value)
    {
        std::optional<Value> previous;
        if (auto found = fEntries.find(key); found != fEntries.end()) {
            previous = std::move(found->second);
            fEntries.erase(found);
        }
        if (value)
            fEntries.emplace(key, std::move(*value));
        changed();
        return previous;
    }
    void changed()
    {
        if (fChanged)
            fChanged();
    }
    void replaceUnder(ServiceReplacement &replacement, const Key &key, std::optional<Value> value)
    {
        auto previous = std::make_shared<std::optional<Value>>(exchange(key, std::move(value)));
        replacement.Remember([this, key, previous] { exchange(key, std::move(*previous)); });
    }
    static bool present(const Value &value)
    {
        if constexpr (std::is_constructible_v<bool, const Value &>)
            return static_cast<bool>(value);
        else
            return true;
    }
    static std::string describe(const Key &key)
    {
        std::ostringstream text;
        text << "key ";
        if constexpr (std::is_enum_v<Key>)
            text << static_cast<long long>(key);
        else if constexpr (std::is_pointer_v<Key>)
            text << static_cast<const void *>(key);
        else
            text << key;
        return text.str();
    }

    std::map<Key, Value> fEntries;
    std::function<void()> fChanged;
    std::map<Key, Value> fAside;
};
