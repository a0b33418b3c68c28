/*
 * Checks a help document for the faults its switches select and returns the findings as lines of
 * text, or a success line when there are none. VerifyHelpDocument makes a Verifier for a single
 * run: the constructor builds lookups for titles, global links, parameters and conditions, and
 * run() walks the topics, then the tables, images, actions, parameters with conditions, and global
 * links. The topic pass marks what the bodies use and later passes report what stayed unmarked, so
 * their order is part of the result. With the Delete switches on, the same passes also clear
 * unused entries in the document.
 */
#include "help/authoring/HelpVerify.h"

#include "help/HelpTopicServices.h"
#include "help/markup/HelpConditions.h"
#include "help/markup/HelpMarkup.h"
#include "help/markup/HelpTagProperties.h"
#include "help/model/HelpDocument.h"
#include "help/storage/HelpCodecs.h"
#include "platform/CodePage.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <unordered_map>

namespace {

const QString Q = QStringLiteral("\"");
// The action kind whose first edit text is the title of a topic; verifyActions looks that title
// up.
constexpr int kTopicActionKind = 7;

// Link words are matched as Windows-1252 bytes with only A to Z folded, so "DFD" and "dfd" are one
// key while accented capitals stay apart from their small letters.
std::string linkKey(const QString &words)
{
    std::string key = platform::toCp1252(words);
    for (char &c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

QString lowerAscii(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return lower;
}

// The words of a condition text, one by one: names, operators and parentheses apart.
QStringList conditionWords(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('(') || c == QLatin1Char(')')) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// Good for one run: the report and the marks, apart from those for a topic's own links, are never
// cleared. It keeps references to the document, switches and parameters, which must therefore
// outlive it.
class Verifier {
public:
    Verifier(HelpDocument &doc, const HelpVerifySwitches &switches, const HelpParameterList &parameters)
        : m_doc(doc), m_switches(switches), m_parameters(parameters)
    {
        m_parameterUsed.assign(parameters.size(), false);
        for (const auto &p : parameters)
            m_defined.insert(platform::fromCp1252(p.first));
        for (int n = 1; n <= doc.TopicCount; ++n)
            m_titles.insert(doc.TopicArray[n].Title);
        const int globals = std::min(doc.GlobalLinkCount, kMaxGlobalLinks);
        m_globalUsed.assign(std::size_t(globals + 1), false);
        for (int k = 1; k <= globals; ++k)
            m_globalByKey[linkKey(doc.GlobalLinksArray[k].MatchingWord)] = k; // the last one wins
        // emplace keeps the first of two conditions that have the same name, so uses are marked on
        // that one; among the global links above the last one counts.
        for (int c = 1; c <= kMaxConditions; ++c)
            if (!doc.ConditionalNameArray[std::size_t(c)].empty())
                m_conditionByName.emplace(lowerAscii(platform::fromCp1252(doc.ConditionalNameArray[std::size_t(c)])),
                                          c);
    }

    // Topics come first, since they mark tables, images, actions and global links as used. Tables
    // come before images and actions because their cells mark those too. Parameters follow the
    // actions, so that they look at what is left after any deletion.
    QString run()
    {
        for (int n = 1; n <= m_doc.TopicCount; ++n)
            verifyTopic(n);
        verifyTables();
        verifyImages();
        verifyActions();
        verifyParametersAndConditions();
        verifyGlobalLinks();
        if (m_report.isEmpty())
            m_report = QStringLiteral("SUCCESS.  No errors of the selected type(s) were found.\r\n");
        return m_report;
    }

private:
    bool on(HelpVerifySwitch s) const { return m_switches[s] != 0; }
    void line(const QString &text) { m_report += text + QStringLiteral("\r\n"); }
    bool actionDefined(int a) const
    {
        return a >= 1 && a <= m_doc.ActionCount && a <= kMaxActions && !m_doc.ActionArray[a].Title.isEmpty();
    }
    // Numbers from tags and cells are not checked before they get here, so one out of range is
    // dropped rather than written past m_actionUsed. An action without a title is still marked,
    // though actionDefined calls it undefined.
    void useAction(int a)
    {
        if (a >= 1 && a <= m_doc.ActionCount && a <= kMaxActions)
            m_actionUsed[std::size_t(a)] = true;
    }
    // Notes are held back and written together by verifyParametersAndConditions. The set drops
    // repeats, and the list keeps the order in which they were found.
    void noteUndefined(const QString &note)
    {
        if (!m_noted.contains(note)) {
            m_noted.insert(note);
            m_notes.append(note);
        }
    }

    void markParametersIn(const QString &text)
    {
        for (std::size_t k = 0; k < m_parameters.size(); ++k)
            if (!m_parameterUsed[k] && text.contains(platform::fromCp1252(m_parameters[k].first)))
                m_parameterUsed[k] = true;
    }

    void markConditionsIn(const QString &text)
    {
        for (const QString &word : conditionWords(text)) {
            const auto found = m_conditionByName.find(lowerAscii(word));
            if (found != m_conditionByName.end())
                m_conditionUsed[std::size_t(found->second)] = true;
        }
    }

    void verifyTopic(int n)
    {
        TopicRec &topic = m_doc.TopicArray[n];
        const QString &T = topic.Title;
        const QString &body = topic.Body;
        // Titles are case-folded, so "Index" and "INDEX" clash. The first of them passes and each
        // later one is reported.
        if (on(DuplicateTopicTitle)) {
            const QString folded = T.toCaseFolded();
            if (m_seenTitles.contains(folded))
                line(QStringLiteral("Duplicate topic titled ") + Q + T + Q);
            m_seenTitles.insert(folded);
        }
        if (on(InvalidTopicCondition)) {
            if (!ParseCondition(m_doc, topic.Condition).valid)
                line(QStringLiteral("Invalid topic condition in topic ") + Q + T + Q);
            // ApplyConditionalText gets a copy, so the topic keeps its conditional text however
            // the check ends; a true result means a fault.
            QString copy = body;
            if (ApplyConditionalText(m_doc, copy))
                line(QStringLiteral("Invalid conditional text in topic ") + Q + T + Q);
        }
        if (on(InvalidTagSyntax)) {
            static const QString letters = QStringLiteral("HIUB@PGRY$ALT123456789X");
            // p + 4 asks for five characters, the shortest whole tag: "%z[a]" is tested at p = 0,
            // while a "%z[" with fewer than two characters after it is passed over.
            for (qsizetype p = 0; p + 4 < body.size(); ++p)
                if (body.at(p) == QLatin1Char('%') && body.at(p + 2) == QLatin1Char('[')
                    && !letters.contains(body.at(p + 1)))
                    line(QStringLiteral("Topic ") + Q + T + Q + QStringLiteral(" has an invalid tag of the form %")
                         + body.at(p + 1) + QStringLiteral("["));
        }
        if (on(UndefinedParameterReference))
            for (const QString &token : ParameterTokens(body))
                if (!m_defined.contains(token))
                    noteUndefined(token + QStringLiteral(" in topic ") + T);
        if (on(UnusedParameter))
            markParametersIn(body);
        if (on(UnusedCondition)) {
            markConditionsIn(platform::fromCp1252(topic.Condition));
            static const QString marker = QStringLiteral("#ifcondition");
            // A condition reaches from the marker to the end of its line, or to the end of the
            // body when no "\r" follows (mid takes -1 as the rest). From "#ifcondition Pro" the
            // word "Pro" is looked up.
            for (qsizetype at = body.indexOf(marker); at >= 0; at = body.indexOf(marker, at + 1)) {
                const qsizetype start = at + marker.size();
                const qsizetype end = body.indexOf(QLatin1Char('\r'), start);
                markConditionsIn(body.mid(start, end < 0 ? -1 : end - start));
            }
        }
        // Must run before verifyTopicLinks, which reads the m_localUsed marks made here for this
        // same topic. It runs whatever the switches say, because the marks on the global links
        // come from it too.
        verifyLinkTags(n);
        verifyTopicLinks(n);
        if (on(TopicWithoutIndexWords) && KeywordListLength(topic) == 0)
            line(QStringLiteral("Topic ") + Q + T + Q + QStringLiteral(" has no index words."));
        verifyTags(n);
    }

    // Looks for a tag's words first among the topic's own links and then among the global ones,
    // and marks the entry it finds. With "dfd" in both, the topic's own link is marked and the
    // global one can still turn out unused. An own link with an empty title is passed over in
    // favour of a global one.
    void verifyLinkTags(int n)
    {
        const TopicRec &topic = m_doc.TopicArray[n];
        const QString &body = topic.Body;
        const QString &T = topic.Title;
        m_localUsed.assign(kMaxTopicLinks + 1, false);
        std::unordered_map<std::string, int> local;
        const int links = TopicLinkListLength(topic);
        for (int k = 1; k <= links; ++k)
            local[linkKey(topic.TopicLinks[k].MatchingWord)] = k;
        static const QString open = QStringLiteral("%@[");
        for (qsizetype at = body.indexOf(open); at >= 0; at = body.indexOf(open, at + 3)) {
            const qsizetype close = body.indexOf(QLatin1Char(']'), at + 3);
            if (close < 0) {
                if (on(InvalidTagSyntax))
                    line(QStringLiteral("Topic ") + Q + T + Q + QStringLiteral(" has an unterminated link tag."));
                break;
            }
            const QString words = body.mid(at + 3, close - at - 3);
            const std::string key = linkKey(words);
            bool found = false;
            if (const auto l = local.find(key); l != local.end() && !topic.TopicLinks[l->second].TopicTitle.isEmpty()) {
                m_localUsed[std::size_t(l->second)] = true;
                found = true;
            } else if (const auto g = m_globalByKey.find(key);
                       g != m_globalByKey.end() && !m_doc.GlobalLinksArray[g->second].TopicTitle.isEmpty()) {
                m_globalUsed[std::size_t(g->second)] = true;
                found = true;
            }
            if (!found && on(InvalidLink))
                line(QStringLiteral("Topic ") + Q + T + Q + QStringLiteral(" has tagged text ") + Q + words + Q
                     + QStringLiteral(" with no local or global link defined."));
        }
    }

    // Titles must match exactly here, letter case included. A target that starts with "[" is
    // accepted without being looked up.
    bool targetUndefined(const QString &target) const
    {
        return !m_titles.contains(target) && !target.startsWith(QLatin1Char('['));
    }

    void verifyTopicLinks(int n)
    {
        TopicRec &topic = m_doc.TopicArray[n];
        const QString &T = topic.Title;
        const int links = TopicLinkListLength(topic);
        std::vector<TopicLink> kept;
        kept.reserve(std::size_t(links));
        for (int k = 1; k <= links; ++k) {
            const TopicLink &link = topic.TopicLinks[k];
            if (on(InvalidLinkDefinition) && targetUndefined(link.TopicTitle))
                line(QStringLiteral("Topic ") + Q + T + Q
                     + QStringLiteral(" has link definition with undefined topic reference ") + Q + link.TopicTitle + Q
                     + QStringLiteral("."));
            const bool used = m_localUsed[std::size_t(k)];
            if (!used && on(UnusedLinkDefinition))
                line(QStringLiteral("Topic ") + Q + T + Q
                     + QStringLiteral(" has unused link definition with matching words ") + Q + link.MatchingWord + Q
                     + QStringLiteral("."));
            if (used || !on(DeleteUnusedLinkDefinition))
                kept.push_back(link);
        }
        // The links kept move up and the rest are emptied: from three links with the second
        // unused, the first and third become 1 and 2, and 3 is empty. This waits until the loop is
        // over, as link refers into the array that is rewritten.
        if (int(kept.size()) != links) {
            for (int k = 1; k <= links; ++k)
                topic.TopicLinks[k] = k <= int(kept.size()) ? kept[std::size_t(k - 1)] : TopicLink{};
        }
    }

    // Works on the parsed tags rather than on the text, and marks the images, actions and tables
    // they name. The marks are set whatever the switches say, because the later passes need them
    // to tell unused entries apart.
    void verifyTags(int n)
    {
        const TopicRec &topic = m_doc.TopicArray[n];
        const QString &T = topic.Title;
        AllShownServices services;
        const ParsedTopic parsed = ParseTopicMarkup(topic.Body, true, true, services);
        bool firstTopicWarning = false;
        for (const TagRec &tag : parsed.tags) {
            if (tag.Code == kTagPicture) {
                const ImageProperties picture = ParseImageProperties(tag.Text);
                const int id = picture.PictureID;
                const bool defined = id >= 1 && id <= kMaxImages
                                     && !m_doc.ImagePixelStringArray[std::size_t(id)].empty();
                if (defined)
                    m_imageUsed[std::size_t(id)] = true;
                else if (on(UndefinedImageReference))
                    line(QStringLiteral("Topic ") + Q + T + Q + QStringLiteral(" references undefined image ID = ") + Q
                         + QString::number(id) + Q + QStringLiteral("."));
                // Hotspots are separated by "|" and their fields by commas. The fifth field is the
                // action number, so "1,2,3,4,7" refers to action 7.
                for (const QString &spot : picture.Hotspots.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                    const int action = tbnl::StrToIntOrZero(spot.section(QLatin1Char(','), 4, 4));
                    useAction(action);
                    if (!actionDefined(action) && on(UndefinedActionReference))
                        line(QStringLiteral("Topic ") + Q + T + Q
                             + QStringLiteral(" has an image with a hotspot that references an undefined action."));
                }
                // The warning is about topic 1 alone, and the flag makes it one line however many
                // such images the topic has.
                if (n == 1 && defined && m_doc.ImageBackgroundLoad[std::size_t(id)])
                    firstTopicWarning = true;
            } else if (tag.Code == kTagAction) {
                const int action = tbnl::StrToIntOrZero(tag.Text);
                useAction(action);
                if (!actionDefined(action) && on(UndefinedActionReference))
                    line(QStringLiteral("Topic ") + Q + T + Q
                         + QStringLiteral(" has an action tag that references an undefined action."));
            } else if (tag.Code == kTagTable) {
                const int table = tbnl::StrToIntOrZero(tag.Text);
                // An untitled table within range is marked as used and still reported as
                // undefined, as an empty title means a free place.
                const bool inRange = table >= 1 && table <= m_doc.TableCount && table <= kMaxTables;
                if (inRange)
                    m_tableUsed[std::size_t(table)] = true;
                if ((!inRange || m_doc.TableArray[table].Title.isEmpty()) && on(UndefinedTableReference))
                    line(QStringLiteral("Topic ") + Q + T + Q
                         + QStringLiteral(" has an table tag that references an undefined table."));
            }
        }
        if (firstTopicWarning)
            line(QStringLiteral("WARNING.  The first topic may be displayed first and contains a background loaded "
                                "image which is processed last."));
    }

    // Reads the cells for images and actions before it decides about the table itself, so the
    // cells of an unused table mark their images and actions too.
    void verifyTables()
    {
        const int tables = std::min(m_doc.TableCount, kMaxTables);
        for (int t = 1; t <= tables; ++t) {
            TableRec &table = m_doc.TableArray[t];
            const QString &title = table.Title;
            for (int r = 1; r <= std::min<int>(table.RowCount, kMaxRows); ++r) {
                const RowRec &row = table.Rows[r];
                for (int c = 1; c <= std::min<int>(row.ColumnCount, kMaxColumns); ++c) {
                    const ColumnRec &cell = row.Columns[c];
                    const int image = cell.ImageID;
                    if (image >= 1 && image <= m_doc.ImageCount && image <= kMaxImages)
                        m_imageUsed[std::size_t(image)] = true;
                    if (image > 0 && on(UndefinedImageReference)
                        && (image > m_doc.ImageCount || image > kMaxImages
                            || m_doc.ImagePixelStringArray[std::size_t(image)].empty()))
                        line(QStringLiteral("Table ") + Q + title + Q
                             + QStringLiteral(" references an undefined image in row ") + QString::number(r)
                             + QStringLiteral(" column ") + QString::number(c) + QStringLiteral("."));
                    const int action = cell.ActionID;
                    useAction(action);
                    if (action > 0 && !actionDefined(action) && on(UndefinedActionReference))
                        line(QStringLiteral("Table ") + Q + title + Q
                             + QStringLiteral(" references an undefined action in row ") + QString::number(r)
                             + QStringLiteral(" column ") + QString::number(c) + QStringLiteral("."));
                }
            }
            if (!title.isEmpty() && !m_tableUsed[std::size_t(t)]) {
                if (on(UnusedTable))
                    line(QStringLiteral("Unused table titled ") + Q + title + Q + QStringLiteral("."));
                if (on(DeleteUnusedTable)) {
                    // title refers to this record's own Title, so the report line above must be
                    // written before the record is replaced. The place itself stays, set up again
                    // by InitTable and with an empty title, so the numbers by which tags name the
                    // other tables remain valid.
                    table = TableRec{};
                    InitTable(table, t, 1, 1);
                    table.Title.clear();
                }
            }
        }
    }

    void verifyImages()
    {
        for (int i = 1; i <= std::min(m_doc.ImageCount, kMaxImages); ++i) {
            if (m_doc.ImagePixelStringArray[std::size_t(i)].empty() || m_imageUsed[std::size_t(i)])
                continue;
            if (on(UnusedImage))
                line(QStringLiteral("Unused image with ID of ") + Q + QString::number(i) + Q + QStringLiteral("."));
            if (on(DeleteUnusedImage)) {
                // The three arrays describe the same image and are cleared together. No other
                // image moves into the free ID, so tags that name the others still fit.
                m_doc.ImagePixelStringArray[std::size_t(i)].clear();
                m_doc.ImageBitmaps[std::size_t(i)] = QImage();
                m_doc.ImageDamaged[std::size_t(i)] = false;
            }
        }
    }

    // Replaces in list order, so a value put in for one parameter can itself hold the name of a
    // later one and be replaced in turn.
    QString replaceParameters(QString text) const
    {
        for (const auto &p : m_parameters)
            text.replace(platform::fromCp1252(p.first), platform::fromCp1252(p.second));
        return text;
    }

    // The Mac OS X and Windows texts an action's kind uses.
    static std::vector<const QString *> actionTexts(const ActionRec &a)
    {
        // The pointers lead into a, so they must not be used after that action is changed or
        // destroyed.
        std::vector<const QString *> texts;
        const auto add = [&](int kind, bool macOSX, const QString &e1, const QString &e2, const QString &e3,
                             const QString &e4) {
            // Which texts count depends on kind and platform: kind 3 gives four for Mac OS X and
            // none for Windows, kind 4 three for Windows and none for Mac OS X. Kinds outside 1 to
            // 9 give none.
            if (kind == 1 || kind == 2) {
                texts.insert(texts.end(), {&e1, &e2});
            } else if (kind == 3 && macOSX) {
                texts.insert(texts.end(), {&e1, &e2, &e3, &e4});
            } else if (kind == 4 && !macOSX) {
                texts.insert(texts.end(), {&e1, &e2, &e3});
            } else if ((macOSX && kind >= 5 && kind <= 9) || (!macOSX && kind >= 6 && kind <= 9)) {
                texts.push_back(&e1);
            }
        };
        add(a.MacOSXAction, true, a.MacOSXEdit1, a.MacOSXEdit2, a.MacOSXEdit3, a.MacOSXEdit4);
        add(a.WindowsAction, false, a.WindowsEdit1, a.WindowsEdit2, a.WindowsEdit3, a.WindowsEdit4);
        return texts;
    }

    // An action counts as unused when no image hotspot, action tag or table cell named it, which
    // is why the topic and table passes must be over by now. A deleted action gets no topic check.
    void verifyActions()
    {
        const int actions = std::min(m_doc.ActionCount, kMaxActions);
        for (int a = 1; a <= actions; ++a) {
            ActionRec &action = m_doc.ActionArray[a];
            if (action.Title.isEmpty())
                continue;
            const QString title = action.Title;
            if (!m_actionUsed[std::size_t(a)]) {
                if (on(UnusedAction))
                    line(QStringLiteral("Unused action titled ") + Q + title + Q + QStringLiteral("."));
                if (on(DeleteUnusedAction)) {
                    ClearAction(m_doc, a);
                    continue;
                }
            }
            if (!on(UndefinedActionTopic))
                continue;
            struct Platform {
                const char *name;
                std::int16_t kind;
                const QString *edit1;
            };
            const Platform platforms[] = {{"Mac OS 9", action.MacOS9Action, &action.MacOS9Edit1},
                                          {"Mac OS X", action.MacOSXAction, &action.MacOSXEdit1},
                                          {"Windows", action.WindowsAction, &action.WindowsEdit1},
                                          {"Linux", action.LinuxAction, &action.LinuxEdit1}};
            for (const Platform &p : platforms) {
                if (p.kind != kTopicActionKind)
                    continue;
                // Parameters are replaced first, as the topic may be named through one. A target
                // with "]" in it is accepted without a lookup.
                const QString target = replaceParameters(*p.edit1);
                if (!target.contains(QLatin1Char(']')) && !m_titles.contains(target))
                    line(QStringLiteral("Undefined ") + QLatin1String(p.name)
                         + QStringLiteral(" action topic in action titled ") + Q + title + Q + QStringLiteral("."));
            }
        }
    }

    // Finishes what verifyTopic began: parameter marks from the bodies are completed with those
    // from action texts and condition names before the unused ones are reported. The undefined
    // references noted in the bodies are completed and written here as well.
    void verifyParametersAndConditions()
    {
        const int actions = std::min(m_doc.ActionCount, kMaxActions);
        if (on(UnusedParameter)) {
            for (int a = 1; a <= actions; ++a)
                for (const QString *text : actionTexts(m_doc.ActionArray[a]))
                    markParametersIn(*text);
            for (std::size_t k = 0; k < m_parameters.size(); ++k) {
                for (int c = 1; c <= kMaxConditions && !m_parameterUsed[k]; ++c)
                    if (m_doc.ConditionalNameArray[std::size_t(c)] == m_parameters[k].first)
                        m_parameterUsed[k] = true;
                if (!m_parameterUsed[k])
                    line(QStringLiteral("Unused parameter named ") + Q + platform::fromCp1252(m_parameters[k].first) + Q
                         + QStringLiteral("."));
            }
        }
        if (on(UnusedCondition))
            for (int c = 1; c <= kMaxConditions; ++c)
                if (!m_doc.ConditionalNameArray[std::size_t(c)].empty() && !m_conditionUsed[std::size_t(c)])
                    line(QStringLiteral("Unused conditional named ") + Q
                         + platform::fromCp1252(m_doc.ConditionalNameArray[std::size_t(c)]) + Q + QStringLiteral("."));
        // All that follows serves undefined references, so a check for another switch belongs
        // above this line.
        if (!on(UndefinedParameterReference))
            return;
        for (int c = 1; c <= kMaxConditions; ++c) {
            const QString name = platform::fromCp1252(m_doc.ConditionalNameArray[std::size_t(c)]);
            if (name.isEmpty())
                continue;
            const QStringList tokens = ParameterTokens(name);
            if (!tokens.isEmpty() && !m_defined.contains(tokens.first()))
                noteUndefined(tokens.first() + QStringLiteral(" in conditional ") + name);
        }
        // This token may stand in action and table texts without being defined; topic bodies and
        // condition names make no such exception.
        const QString folderToken = QStringLiteral("$$TobrinelFolder$$");
        const auto noteTokens = [&](const QString &text, const QString &where) {
            for (const QString &token : ParameterTokens(text))
                if (token != folderToken && !m_defined.contains(token))
                    noteUndefined(token + where);
        };
        for (int a = 1; a <= actions; ++a) {
            const ActionRec &action = m_doc.ActionArray[a];
            if (action.Title.isEmpty())
                continue;
            for (const QString *text : actionTexts(action))
                noteTokens(*text, QStringLiteral(" in action titled ") + Q + action.Title + Q);
        }
        const int tables = std::min(m_doc.TableCount, kMaxTables);
        for (int t = 1; t <= tables; ++t) {
            const TableRec &table = m_doc.TableArray[t];
            for (int r = 1; r <= std::min<int>(table.RowCount, kMaxRows); ++r)
                for (int c = 1; c <= std::min<int>(table.Rows[r].ColumnCount, kMaxColumns); ++c)
                    noteTokens(table.Rows[r].Columns[c].Text,
                               QStringLiteral(" in table titled ") + Q + table.Title + Q);
        }
        for (const QString &note : m_notes)
            line(QStringLiteral("Undefined parameter reference ") + note + QStringLiteral("."));
    }

    // Depends on the marks that verifyLinkTags made in the topics. A definition hidden by a later
    // one with the same words is never marked and so counts as unused. Deletion empties the entry
    // in place and leaves GlobalLinkCount as it is.
    void verifyGlobalLinks()
    {
        const int globals = std::min(m_doc.GlobalLinkCount, kMaxGlobalLinks);
        for (int k = 1; k <= globals; ++k) {
            TopicLink &link = m_doc.GlobalLinksArray[k];
            if (on(InvalidLinkDefinition) && targetUndefined(link.TopicTitle))
                line(QStringLiteral("Global link definition with undefined topic reference ") + Q + link.TopicTitle + Q
                     + QStringLiteral("."));
            if (!m_globalUsed[std::size_t(k)]) {
                if (on(UnusedLinkDefinition))
                    line(QStringLiteral("Unused global link definition with matching words ") + Q + link.MatchingWord
                         + Q + QStringLiteral("."));
                if (on(DeleteUnusedLinkDefinition))
                    link = TopicLink{};
            }
        }
    }

    HelpDocument &m_doc;
    const HelpVerifySwitches &m_switches;
    const HelpParameterList &m_parameters;
    QString m_report;
    QSet<QString> m_titles;
    QSet<QString> m_seenTitles;
    QSet<QString> m_defined;
    std::vector<bool> m_parameterUsed;
    std::unordered_map<std::string, int> m_globalByKey;
    std::vector<bool> m_globalUsed;
    std::vector<bool> m_localUsed;
    std::unordered_map<QString, int> m_conditionByName;
    // One place more than the maximum, as images, actions, tables and conditions are numbered from
    // 1 and place 0 stays unused.
    std::array<bool, kMaxImages + 1> m_imageUsed{};
    std::array<bool, kMaxActions + 1> m_actionUsed{};
    std::array<bool, kMaxTables + 1> m_tableUsed{};
    std::array<bool, kMaxConditions + 1> m_conditionUsed{};
    QSet<QString> m_noted;
    QStringList m_notes;
};

} // namespace

// Returns the texts between two "$$" marks together with the marks, repeats included: "a $$Name$$
// b" has marks at 2 and 8, and the 8 characters from 2 on are taken. Parameter names are compared
// in this form, marks and all.
QStringList ParameterTokens(const QString &text)
{
    QStringList tokens;
    const QString mark = QStringLiteral("$$");
    qsizetype from = 0;
    while (true) {
        const qsizetype first = text.indexOf(mark, from);
        if (first < 0)
            break;
        const qsizetype second = text.indexOf(mark, first + 2);
        // Marks more than 200 characters apart are not taken as a pair, and the search of this
        // text ends there.
        if (second < 0 || second - first > 200)
            break;
        const QString candidate = text.mid(first, second + 2 - first);
        // A pair with a blank inside is no token, but both its marks are passed over, as the next
        // search starts after the second.
        if (!candidate.contains(QLatin1Char(' ')))
            tokens.append(candidate);
        from = second + 2;
    }
    return tokens;
}

// Each call gets a fresh Verifier, so marks and findings do not carry over from one run to the
// next. doc is not const because the Delete switches clear entries in it.
QString VerifyHelpDocument(HelpDocument &doc, const HelpVerifySwitches &switches, const HelpParameterList &parameters)
{
    return Verifier(doc, switches, parameters).run();
}
