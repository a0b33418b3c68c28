#pragma once

#include <QString>
#include <QStringList>

#include <string>

struct AppOptionsRecType;
struct HelpDocument;

// Finding and replacing text in the topics of the open document, for "Find & Replace" and
// "Find Topics". Texts are compared in the system code page with the letters A to Z folded.

// The text as the searches compare it: Windows-1252 with A to Z lower-cased.
std::string SearchFolded(const QString &text);

// The first place (0-based) at or after `from` where `find` occurs in `text`; with `wholeWords`
// an occurrence beside an ASCII letter or digit is passed over and the search goes on from the
// character after its first. -1 when none.
int FindInText(const QString &text, const QString &find, int from, bool wholeWords);

// Whether a title matches the find text: equal to it (whole words) or containing it.
bool TitleMatches(const QString &title, const QString &find, bool wholeWords);

// The titles of the included topics whose body holds `find` at its first occurrence (with
// `wholeWords`, that first occurrence must stand alone), in topic order, or sorted when
// `natural` is off. An empty text finds nothing.
QStringList FindTopicsHolding(const HelpDocument &doc, const QString &find, bool wholeWords, bool natural);

// Replaces every occurrence of `find` (letter case ignored; with `wholeWords` only those not beside
// an ASCII letter or digit) by `replacement` in every topic's body, in the topic table itself.
// Returns the number of replacements.
int ReplaceAllInTopics(HelpDocument &doc, const QString &find, const QString &replacement, bool wholeWords);
// The same for one text; `count` grows by the replacements made.
QString ReplaceAllInText(const QString &text, const QString &find, const QString &replacement, bool wholeWords,
                         int &count);

// Keeps the search switches and, when not empty and not the newest already, the find and
// replacement texts in the options' histories (newest first, at most 10 of each).
void RememberSearchTexts(AppOptionsRecType &options, const QString &find, const QString &replacement, bool wholeWords,
                         bool searchTitles);
// The history's texts, newest first.
QStringList FindHistory(const AppOptionsRecType &options);
QStringList ReplaceHistory(const AppOptionsRecType &options);
