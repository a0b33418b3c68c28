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

// Whether the subject of a "not available" message names one thing ("The Glossary", "Opening
// documents") or several ("Process model windows"), so that its verb agrees with it.
enum class FeatureCount { One, Several };

// Tells the user, through the message box seam, that `feature` is not available in this build.
void ReportNotAvailable(const std::string &feature, FeatureCount count = FeatureCount::One);
// The text of that message, its title and separator included.
std::string NotAvailableText(const std::string &feature, FeatureCount count = FeatureCount::One);

// Puts every hook that the framework's hook headers (app/services/) hold back to unregistered:
// the slot structures, the document, project, print and option-file hooks and the tool-script
// engine. For tests, which start each case from a framework that knows no part above it.
void ResetAllHooks();
