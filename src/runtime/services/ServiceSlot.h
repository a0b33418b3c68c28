#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// A registration slot through which a lower subsystem calls one built above it: the only way this
// code base calls upward without a document at hand. The higher subsystem registers its
// implementation from its Register...Parts() at start-up; until then Available() is false and a call
// answers with the result type's empty value, so callers test Available() first and tell the user
// that the feature is not there instead of pretending it ran.
//
// A slot takes one registration. A second one is refused and recorded, so that no answer depends
// on the order in which the subsystems are wired; the program's wiring test asserts that its wiring
// was refused nothing. A test that substitutes a fake says so with Replace().
template <typename Signature>
class ServiceSlot;

// Records a refused registration by the slot's signature (mangled, for the test's message).
void NoteRefusedServiceRegistration(const char *signature);
// The signatures of the registrations refused since the last ClearRefusedServiceRegistrations().
std::vector<std::string> RefusedServiceRegistrations();
void ClearRefusedServiceRegistrations();

template <typename R, typename... Args>
class ServiceSlot<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    // Registers the implementation; false, leaving the registered one in place, when the slot holds
    // one already.
    bool Register(Function fn)
    {
        if (fFunction) {
            NoteRefusedServiceRegistration(typeid(R(Args...)).name());
            return false;
        }
        fFunction = std::move(fn);
        return true;
    }
    // Puts `fn` in place of whatever is registered and gives that back, for a test to restore.
    Function Replace(Function fn) { return std::exchange(fFunction, std::move(fn)); }
    void Unregister() { fFunction = nullptr; }
    bool Available() const { return static_cast<bool>(fFunction); }

    R operator()(Args... args) const
    {
        if (fFunction)
            return fFunction(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

private:
    Function fFunction;
};
