#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct HelpDocument;

// The topic list text: blocks of "%TOPIC ", the title, a line break, a blank line, the body, a line
// break and a blank line. Import reads it into new topics; List Topics writes it.

struct TopicImportResult {
    int imported = 0;
    QStringList duplicates; // titles an existing topic has already, in text order
    bool full = false;      // stopped at the table's limit
    QString report;         // the text shown to the author; empty when the text was empty
};

// Cuts `text` (line breaks as carriage returns) into blocks and adds each as a new last top-level
// topic, unless its title is taken (then it is listed among the duplicates). A title without a
// carriage return after it ends the import; so does the table's limit, which the report names.
TopicImportResult ImportTopicList(HelpDocument &doc, const QString &text);

// How List Topics treats the tags of the bodies.
enum class TagStripping { KeepAll, RemoveAll, RemoveLinks };

// The body with its tags removed: RemoveAll drops every tag's marks (pictures, actions, list items
// and tables whole, the other tags keeping their text) and turns the character escaped by "%X[c]"
// into "]"; RemoveLinks drops only the link marks and keeps the words.
QString StripTags(const QString &body, TagStripping mode);

// The blocks of the topics numbered `topics`, in that order (a number outside the table is
// skipped), line breaks as carriage return and line feed.
QString TopicListText(const HelpDocument &doc, const std::vector<int> &topics, TagStripping mode);
