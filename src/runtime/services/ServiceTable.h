#pragma once

#include "runtime/services/ServiceSlot.h"

#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

// A keyed registration table: what ServiceSlot is for one answer, this is for answers chosen by a
// key (a command number, a shape type, a document kind, a language). It keeps the slot's rule: a
// key takes one registration, a second one is refused and recorded with the slot refusals, so no
// answer depends on the order in which the subsystems are wired. A test that puts a fake in place
// of a registered answer says so with Replace().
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

template <typename Key, typename Value>
class ServiceTable final : public ServiceTableBase {
public:
    ServiceTable() = default;

    // Registers `value` under `key`; false, leaving the registered one in place, when the key has
    // one already. An empty value registers nothing.
    bool Register(const Key &key, Value value)
    {
        if (!present(value))
            return false;
        auto [at, added] = fEntries.try_emplace(key, std::move(value));
        if (!added) {
            NoteRefusedServiceRegistration(typeid(ServiceTable).name(), describe(key));
            return false;
        }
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
        return previous;
    }
    void Unregister(const Key &key) { fEntries.erase(key); }

    // The registered value, or null.
    const Value *Find(const Key &key) const
    {
        const auto found = fEntries.find(key);
        return found == fEntries.end() ? nullptr : &found->second;
    }
    bool Available(const Key &key) const { return fEntries.find(key) != fEntries.end(); }
    void Clear() { fEntries.clear(); }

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
    }
    void PutBack() override
    {
        fEntries = std::move(fAside);
        fAside.clear();
    }

private:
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
    std::map<Key, Value> fAside;
};
