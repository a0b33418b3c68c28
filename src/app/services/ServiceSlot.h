#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

// A registration slot through which this framework calls a subsystem built above it. The higher
// subsystem registers its implementation at start-up; until then Available() is false and a call
// answers with the result type's empty value, so callers test Available() first and tell the user
// that the feature is not there yet instead of pretending it ran.
template <typename Signature>
class ServiceSlot;

template <typename R, typename... Args>
class ServiceSlot<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    void Register(Function fn) { fFunction = std::move(fn); }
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

// Tells the user, through the message box seam, that `feature` is not available in this build.
void ReportNotAvailable(const std::string &feature);

// Puts every hook that the framework's hook headers (app/services/) hold back to unregistered:
// the slot structures, the document, project, print and option-file hooks and the tool-script
// engine. For tests, which start each case from a framework that knows no part above it.
void ResetAllHooks();
