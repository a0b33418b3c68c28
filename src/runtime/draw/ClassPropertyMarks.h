#pragma once

#include "runtime/records/QvTypes.h"

#include <QImage>

#include <cstdint>
#include <string>

// The small marks class diagrams attach to members (the property triangle with its letter, the
// property tag in braces, a number tag), the package icons of the table of contents, and the
// property, access and presentation kinds with their catalogue terms.

void DrawPropertyTriangle(SPoint p, std::int16_t propertyKind);
void DrawPropertyTag(SPoint p, std::int16_t propertyKind, bool shortForm);
void DrawNumberTag(SPoint p, std::int32_t number);

// The strip of 15 x 15 package icons side by side; icon i (from 1) starts at column 15 (i - 1).
constexpr int kPackageIconSize = 15;
const QImage &PackageIconStrip();
void SetPackageIconStrip(const QImage &strip);
int PackageIconCount();
void DrawPackageIcon(std::int32_t x, std::int32_t y, int index);

// Property kinds 1 to 10 (1 undefined); terms outside the table give kind 1, kinds outside it
// the "Undefined" term.
std::int16_t PropertyTermNumber(std::int16_t kind);
std::int16_t PropertyFromTerm(std::int16_t term);
std::int16_t PropertyFromText(const std::string &text);
// The tag of a property kind: "{S}" or "{Static}"; empty for kinds without one.
std::string PropertyTag(std::int16_t kind, bool shortForm);
char PropertyLetter(std::int16_t kind);

// Access kinds 1 Public, 2 Protected, 3 Private, 4 Implementation.
std::int16_t AccessTermNumber(std::int16_t kind);
std::int16_t AccessFromTerm(std::int16_t term);

std::int16_t PresentationFromTerm(std::int16_t term);
