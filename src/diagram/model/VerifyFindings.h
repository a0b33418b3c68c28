#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TMultiDoc;

// The kinds of finding that a document's verification options can leave out of the verification
// and reference reports (Verify Diagram, Verify Dictionary References, Verify Requirement
// References). A report asks ReportsFinding before it writes one.
enum class VerifyFinding : std::int16_t {
    UnnamedObject,
    PathWithoutExplosion,
    DuplicateName,
    MismatchingObjectType,
    MissingReference,
    MissingEntry,
    InvalidObjectReference,
    InvalidRequirementReference,
    UnallocatedTarget,
    UndefinedNamespace,
};

// A kind with options of its own registers its filter under its type code ("MFRM" ...); a document
// of any other kind reports every finding.
using VerifyFindingFilter = std::function<bool(const TMultiDoc &document, VerifyFinding finding)>;
void RegisterVerifyFindingFilter(const std::string &typeCode, VerifyFindingFilter filter);
void UnregisterVerifyFindingFilter(const std::string &typeCode);
bool ReportsFinding(const TMultiDoc &document, VerifyFinding finding);
