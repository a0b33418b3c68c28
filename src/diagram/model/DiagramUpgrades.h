#pragma once

class TDgmShape;
class TMultiDoc;

// What an older diagram file lacks, filled in after its header is read, and the caption defaults a
// new caption takes.

// Files before version 800: the document information's standard text sizes and fonts (Windows
// from reserved word A and the caption font as stored, Macintosh "Helvetica" 12, Linux
// "helvetica" 10), the window at (0, 0, 600, 400) scrolled to (0, 0).
void UpgradeDocInfo(TMultiDoc &document);
// Files before version 910: plain captions in the program's default caption font and size, left
// justified, no note style.
void UpgradeCaptionDefaults(TMultiDoc &document);
// A new caption takes the document's caption defaults. Nothing for a shape that is no caption.
void ApplyCaptionDefaultsTo(const TMultiDoc &document, TDgmShape &caption);
