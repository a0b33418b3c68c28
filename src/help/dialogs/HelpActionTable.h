#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

struct HelpDocument;

// The document's action table as the action dialogs work on it. A number whose title is empty is
// free; lists show the titled actions in number order, and a title picked in a list stands for the
// highest-numbered action with exactly that title.

// The titles of actions 1 to ActionCount that have one, in number order.
QStringList TitledActions(const HelpDocument &doc);
// The highest-numbered action titled exactly `title`; 0 for none (and for the empty title).
int ActionNumberOfTitle(const HelpDocument &doc, const QString &title);
// Takes the first free number, else one past the count; the action is titled "Untitled-" and its
// number. 0, and nothing changed, when all 1000 numbers are taken.
int AddUntitledAction(HelpDocument &doc);
// The count drops to the highest titled action (0 for none), releasing free numbers at the end.
void ReleaseTrailingActions(HelpDocument &doc);

// Edit1 as the Action Definition dialog shows it (each "|" a line break) and stores it: a Message
// (kind 2) keeps its line breaks as "|", any other kind only its first line.
QString ActionEdit1Shown(const QString &stored);
QString ActionEdit1Stored(std::int16_t kind, const QString &typed);

// An action tag's text: the shown text, "//" and the action number (0 for none). A text without
// "//" is all text, with the number 0.
void SplitActionTag(const QString &tag, QString &text, int &action);
QString JoinActionTag(const QString &text, int action);

// The target of a Topic action: a title, or "[" file "]" title for a topic of another help
// document, whose file is its name alone when it lies in `documentFolder`, else its full path.
QString ActionTopicText(const QString &file, const QString &title, const QString &documentFolder);
// The file named by a topic text's "[...]" resolved against `documentFolder` (a name without a
// folder lies there); empty when the text names no file. `title` receives the rest.
QString ActionTopicFile(const QString &text, const QString &documentFolder, QString &title);
// The topic titles of another help document, in its order; empty when it cannot be read.
QStringList ExternalHelpTitles(const QString &path);
