#include "help/storage/HelpFile.h"

#include "help/storage/HelpCodecs.h"
#include "help/utilities/HelpMessages.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "platform/LargePageHeap.h"
#include "platform/SaveFile.h"
#include "platform/WriteFailure.h"
#include "runtime/files/FileBytes.h"
#include "runtime/xml/XmlSpanTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <charconv>
#include <initializer_list>
#include <utility>
#include <vector>
#include <string>

namespace {

// A number that is not a number: the element it is in is left out (HelpReader::elements).
struct ConversionStop {
    QString what;
};

// How a field's text is stored, by the version of the file being read.
enum class TextKind {
    Early,    // hex from Version 3: topic titles, bodies, links, index words
    Narrowed, // hex in Version 4, then taken to 8-bit: topic conditions, condition names
    Late,     // hex in Version 4: custom titles, table titles, cell and action texts, two indexes
    Hex,      // always hex: the two indexes that are no longer written
};

QString fromBytes(std::string_view bytes)
{
    return platform::fromCp1252(bytes);
}

QString quoted(std::string_view text)
{
    QString shown = fromBytes(text.substr(0, 40));
    if (text.size() > 40)
        shown += QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The two element trees a help document is read from: the compact one of the file's own reading
// and TXMLNode's, for a tree from elsewhere. Both give the same elements for the same text; the
// reading rules below are written once for both.
template <class F>
void forEachTopLevel(const XmlSpanTree &tree, F &&each)
{
    if (const XmlSpanTree::Element *root = tree.Root())
        each(*root);
}
template <class F>
void forEachTopLevel(const TXMLNode &document, F &&each)
{
    for (int i = 1; i <= document.ChildCount(); ++i)
        each(*document.ChildAt(i));
}
// The element children (CDATA elements among them), in order.
template <class F>
void forEachElement(const XmlSpanTree::Element &parent, F &&each)
{
    for (const XmlSpanTree::Element *child = parent.FirstChild(); child; child = child->NextSibling())
        each(*child);
}
template <class F>
void forEachElement(const TXMLNode &parent, F &&each)
{
    for (int i = 1; i <= parent.ChildCount(); ++i) {
        const TXMLNode *child = parent.ChildAt(i);
        if (child->fNodeType == kXmlElement || child->fNodeType == kXmlCDATA)
            each(*child);
    }
}
// Whether an element has element children of its own.
bool hasChildElements(const XmlSpanTree::Element &node)
{
    return node.FirstChild() != nullptr;
}
bool hasChildElements(const TXMLNode &node)
{
    bool found = false;
    forEachElement(node, [&](const TXMLNode &) { found = true; });
    return found;
}

// The elements of the format that hold others. Any other element holding elements is a stray tag
// (or a field whose closing tag was lost) that took in what followed it.
bool holdsElements(std::string_view tag)
{
    static constexpr std::string_view containers[] = {
        "Tobrinel", "General",    "GlobalTopicLinks", "TopicLink", "Images",     "Conditionals", "Topics",
        "Topic",    "TopicLinks", "Keywords",         "Actions",   "Action",     "Tables",       "Table",
        "Rows",     "Row",        "Columns",          "Column",    "CustomTags", "CustomTag",
    };
    return std::find(std::begin(containers), std::end(containers), tag) != std::end(containers);
}

// The element children as the format places them: the elements that a stray tag took in are
// visited where it stands, after it, as though it had been closed at once (`misplaced` is then set).
template <class Node, class F>
void forEachPlacedElement(const Node &parent, F &&each, bool &misplaced)
{
    forEachElement(parent, [&](const Node &child) {
        each(child);
        if (!holdsElements(child.TagView()) && hasChildElements(child)) {
            misplaced = true;
            forEachPlacedElement(child, each, misplaced);
        }
    });
}

// The first element of that tag among the placed children; null when none.
template <class Node>
const Node *findPlaced(const Node &parent, std::string_view tag)
{
    const Node *found = nullptr;
    bool misplaced = false;
    forEachPlacedElement(
        parent,
        [&](const Node &child) {
            if (!found && child.TagView() == tag)
                found = &child;
        },
        misplaced);
    return found;
}

// An element that is no CDATA element (the root must be one).
bool isPlainElement(const XmlSpanTree::Element &node)
{
    return !node.IsCData();
}
bool isPlainElement(const TXMLNode &node)
{
    return node.fNodeType == kXmlElement;
}

template <class Node>
class HelpReader {
public:
    explicit HelpReader(HelpDocument &doc) : m_doc(doc), m_version(doc.Version) {}

    // `whole`: the text ends with the root's closing tag. The XML reader takes a text that was cut
    // off for one whose open elements all end there, so a cut file would otherwise read as a
    // shorter document, and a save would make the loss permanent.
    template <class Document>
    void readDocument(const Document &document, bool whole)
    {
        takeVersion(document);
        bool sawRoot = false;
        forEachTopLevel(document, [&](const Node &root) {
            if (isPlainElement(root) && root.TagView() == "Tobrinel") {
                sawRoot = true;
                readRoot(root);
            }
        });
        if (!sawRoot)
            note(QStringLiteral("The file holds no help document that could be read."));
        else if (!whole)
            note(QStringLiteral("The file ends before the help document does: it was cut off, and what followed "
                                "is missing."));
        if (m_doc.Version != m_version) {
            note(QStringLiteral("The file gives its version more than once; it was read as version %1, the first "
                                "it gives.")
                     .arg(m_version));
            m_doc.Version = m_version;
        }
    }

    // The elements do not nest as the format nests them: a stray or lost tag, a merge's conflict
    // marks. Everything was read where it belongs, but what the damage swallowed may be missing.
    void noteMended()
    {
        note(QStringLiteral("Its elements do not nest as a help document's do (a stray, lost or damaged tag); what "
                            "could be placed was read, and what the damage took in may be missing or misplaced."));
    }

    void noteNotAFile()
    {
        note(QStringLiteral("It is not a regular file but a pipe, a device, a folder or a link that leads nowhere, "
                            "and was not read."));
    }

    const QStringList &notes() const { return m_notes; }

private:
    // Each kind of loss is named once, however often it happens.
    void note(const QString &text)
    {
        if (!m_notes.contains(text))
            m_notes.append(text);
    }

    // The version decides how texts and actions are read, so it is known before anything else is
    // read and stays for the whole file (takeVersion), wherever and however often the file gives it.
    std::int16_t version() const { return m_version; }

    bool storedAsHex(TextKind kind) const
    {
        switch (kind) {
        case TextKind::Early:
            return version() >= 3;
        case TextKind::Narrowed:
        case TextKind::Late:
            return version() >= 4;
        case TextKind::Hex:
            return true;
        }
        return true;
    }

    QString unicode(std::string_view value, TextKind kind, const char *where)
    {
        if (!storedAsHex(kind))
            return fromBytes(value);
        QString text;
        if (tbnl::HexToWide(value, text)) {
            // Four digits a character: the digits after the last whole one are a character cut off.
            if (value.size() % 4 != 0)
                note(QStringLiteral("A text of %1 ends in the middle of a character (its last hexadecimal digits "
                                    "are missing); that character was left out.")
                         .arg(QLatin1String(where)));
            return text;
        }
        note(QStringLiteral("A text of %1 is not in hexadecimal digits; it was taken as it stands.")
                 .arg(QLatin1String(where)));
        return fromBytes(value);
    }
    QString unicode(const Node &node, TextKind kind, const char *where)
    {
        return unicode(node.GetValue(), kind, where);
    }
    std::string narrowed(std::string_view value, const char *where)
    {
        if (!storedAsHex(TextKind::Narrowed))
            return std::string(value);
        return platform::toCp1252(unicode(value, TextKind::Narrowed, where));
    }

    static std::int32_t integer(std::string_view text, std::string_view where)
    {
        std::string_view digits = text;
        while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
            digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '+')
            digits.remove_prefix(1);
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
            throw ConversionStop{
                QStringLiteral("%1 in %2 is not a valid integer value.").arg(quoted(text), fromBytes(where))};
        return value;
    }
    static std::int32_t integer(const Node &node) { return integer(node.GetValue(), node.TagView()); }
    // 16-bit fields keep the low half of the value, as the format's own reader did.
    static std::int16_t small(const Node &node)
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(integer(node) & 0xFFFF));
    }
    static std::int32_t countOf(const Node &node)
    {
        return integer(node.Attribute("Count"), std::string(node.TagView()) + " Count");
    }
    // A count held within 0 and a table's capacity; more than it takes, and a count below 0, are noted.
    std::int32_t heldCount(const Node &node, int capacity, const QString &what)
    {
        const std::int32_t count = countOf(node);
        if (count < 0) {
            note(QStringLiteral("The %1 element gives a count of %2, which is no count; it was read as 0.")
                     .arg(fromBytes(node.TagView()))
                     .arg(count));
            return 0;
        }
        if (count > capacity) {
            note(QStringLiteral("The file holds more %1 than the %2 a document can take; the rest were left out.")
                     .arg(what)
                     .arg(capacity));
            return capacity;
        }
        return count;
    }
    // The count and the elements of a list disagree. Elements after the count are read into their
    // records but are no part of the document (a save would drop them); a count beyond the elements
    // stands for records the file lacks.
    // `last`: the highest position of a list element within the capacity; `found`: how many there are.
    void checkCount(const Node &list, std::int32_t count, int last, int found, const QString &what)
    {
        if (last > count)
            note(QStringLiteral("The %1 element holds more %2 than its count of %3; those after it were left out.")
                     .arg(fromBytes(list.TagView()), what)
                     .arg(count));
        else if (found < count)
            note(QStringLiteral("The %1 element counts %2 %3 but holds %4; the missing ones were read as empty.")
                     .arg(fromBytes(list.TagView()))
                     .arg(count)
                     .arg(what)
                     .arg(found));
    }
    // A local list's count only marks where the list ends; one below 0 is a damaged number all the same.
    void checkEndMark(const Node &list, std::int32_t count)
    {
        if (count < 0)
            note(QStringLiteral("The %1 element gives a count of %2, which is no count.")
                     .arg(fromBytes(list.TagView()))
                     .arg(count));
    }
    void beyond(int capacity, const QString &what)
    {
        note(QStringLiteral("The file holds more %1 than the %2 a document can take; the rest were left out.")
                 .arg(what)
                 .arg(capacity));
    }

    // Each element child with its position among them.
    //
    // A number that is not a number loses only the element it damages: the innermost element being
    // read is left out (a field keeps its value from before, a record or list whose Count or ID is
    // damaged is not read), and every element after it is still read. Stopping at the first damaged
    // number would throw away the rest of the document, and a later save would lose it for good.
    template <class F>
    void elements(const Node &parent, F &&each)
    {
        int position = 0;
        bool misplaced = false;
        forEachPlacedElement(
            parent,
            [&](const Node &child) {
                try {
                    each(++position, child);
                } catch (const ConversionStop &stop) {
                    note(stop.what
                         + QStringLiteral(" The %1 element holding it was left out; the rest of the file was read.")
                               .arg(fromBytes(child.TagView())));
                }
            },
            misplaced);
        if (misplaced)
            noteMended();
    }

    void readRoot(const Node &root)
    {
        elements(root, [&](int, const Node &e) {
            const std::string_view tag = e.TagView();
            if (tag == "General")
                readGeneral(e);
            else if (tag == "Topics")
                readTopics(e);
            else if (tag == "Actions")
                readActions(e);
            else if (tag == "Tables")
                readTables(e);
            else if (tag == "CustomTags")
                readCustomTags(e);
            else if (readButton(e))
                return;
            else if (tag == "PreCompiledIndexMacOS9")
                readIndex(e, m_doc.PreCompiledIndexMacOS9, TextKind::Hex);
            else if (tag == "PreCompiledIndexMacOSX")
                readIndex(e, m_doc.PreCompiledIndexMacOSX, TextKind::Late);
            else if (tag == "PreCompiledIndexWindows")
                readIndex(e, m_doc.PreCompiledIndexWindows, TextKind::Late);
            else if (tag == "PreCompiledIndexLinux")
                readIndex(e, m_doc.PreCompiledIndexLinux, TextKind::Hex);
        });
    }

    void readIndex(const Node &e, PreCompiledIndex &index, TextKind kind)
    {
        index.present = true;
        index.text = unicode(e, kind, "a precompiled index");
    }

    bool readButton(const Node &e)
    {
        static const std::pair<const char *, bool HelpDocument::*> buttons[] = {
            {"IncludeBack", &HelpDocument::IncludeBack},   {"IncludeForward", &HelpDocument::IncludeForward},
            {"IncludeFind", &HelpDocument::IncludeFind},   {"IncludeFont", &HelpDocument::IncludeFont},
            {"IncludeOpen", &HelpDocument::IncludeOpen},   {"IncludePrint", &HelpDocument::IncludePrint},
            {"IncludeAbout", &HelpDocument::IncludeAbout},
        };
        for (const auto &[name, field] : buttons)
            if (e.TagView() == name) {
                m_doc.*field = e.GetBoolValue();
                return true;
            }
        return false;
    }

    void readGeneral(const Node &general)
    {
        using D = HelpDocument;
        static const std::pair<const char *, bool D::*> flags[] = {
            {"SaveRevisions", &D::SaveRevisions},
            {"ShowHints", &D::ShowHints},
            {"ExpandContentsTopics", &D::ExpandContentsTopics},
            {"ReadOnly", &D::ReadOnly},
            {"NaturalTopicOrder", &D::NaturalTopicOrder},
            {"UnderlineLinks", &D::UnderlineLinks},
            {"UnderlineActions", &D::UnderlineActions},
            {"OpenFullScreen", &D::OpenFullScreen},
            {"OpenCenter", &D::OpenCenter},
            {"OpenTopRight", &D::OpenTopRight},
            {"OpenNoResize", &D::OpenNoResize},
            {"OpenNoMinimize", &D::OpenNoMinimize},
            {"HideIndex", &D::HideIndex},
        };
        static const std::pair<const char *, std::int16_t D::*> smalls[] = {
            {"WindowsSize", &D::WindowsSize},
            {"MacintoshSize", &D::MacintoshSize},
            {"LinuxSize", &D::LinuxSize},
            {"ImageSizeLimit", &D::ImageSizeLimit},
            {"WindowTop", &D::WindowTop},
            {"WindowLeft", &D::WindowLeft},
            {"WindowHeight", &D::WindowHeight},
            {"WindowWidth", &D::WindowWidth},
            {"ContentsListWidth", &D::ContentsListWidth},
            {"IndexListWidth", &D::IndexListWidth},
            {"TopicListWidth", &D::TopicListWidth},
        };
        static const std::pair<const char *, std::string D::*> names[] = {
            {"WindowsFont", &D::WindowsFont},
            {"MacintoshFont", &D::MacintoshFont},
            {"LinuxFont", &D::LinuxFont},
            {"ParameterFile", &D::ParameterFile},
        };
        elements(general, [&](int, const Node &e) {
            const std::string_view tag = e.TagView();
            // The writer leaves out empty texts, so an empty text setting reads as a missing one: it
            // keeps the value it had, and the document reads the same after it is saved.
            const bool emptyText = e.GetValue().empty();
            for (const auto &[name, field] : flags)
                if (tag == name) {
                    m_doc.*field = e.GetBoolValue();
                    return;
                }
            for (const auto &[name, field] : smalls)
                if (tag == name) {
                    m_doc.*field = small(e);
                    return;
                }
            for (const auto &[name, field] : names)
                if (tag == name) {
                    if (!emptyText)
                        m_doc.*field = e.GetValue();
                    return;
                }
            if (tag == "Version") {
                readVersion(e);
            } else if (tag == "Revision") {
                m_doc.Revision = integer(e);
            } else if (tag == "TextSize") {
                m_doc.WindowsSize = m_doc.MacintoshSize = m_doc.LinuxSize = small(e);
            } else if (tag == "TextFont") {
                if (!emptyText)
                    m_doc.WindowsFont = m_doc.MacintoshFont = m_doc.LinuxFont = e.GetValue();
            } else if (tag == "CustomTitles" && !emptyText) {
                // Digits too few for one character decode to nothing: that too is a missing text.
                if (QString titles = unicode(e, TextKind::Late, "the custom titles"); !titles.isEmpty())
                    m_doc.CustomTitles = std::move(titles);
            } else if (tag == "GlobalTopicLinks") {
                m_doc.GlobalLinkCount = heldCount(e, kMaxGlobalLinks, QStringLiteral("global links"));
                int last = 0, found = 0;
                elements(e, [&](int k, const Node &link) {
                    if (link.TagView() != "TopicLink")
                        return;
                    if (k > kMaxGlobalLinks)
                        return beyond(kMaxGlobalLinks, QStringLiteral("global links"));
                    last = k;
                    ++found;
                    readLink(link, m_doc.GlobalLinksArray[k]);
                });
                checkCount(e, m_doc.GlobalLinkCount, last, found, QStringLiteral("global links"));
            } else if (tag == "Images") {
                readImages(e);
            } else if (tag == "Conditionals") {
                readConditions(e);
            }
        });
    }

    // The version decides how every later text is decoded. One this program does not know (none
    // below 1; a newer program's) cannot say how, so the texts are read as the current version
    // stores them, and a text that is not in that form is named as it is met.
    void readVersion(const Node &e)
    {
        std::int32_t version = 0;
        try {
            version = integer(e);
        } catch (const ConversionStop &) {
            // Named below like any other version this program does not know.
        }
        if (version >= 1 && version <= kHelpFileVersion) {
            // The version whose texts the file was found to hold stands for the one it names.
            m_doc.Version = version == m_namedVersion ? m_version : static_cast<std::int16_t>(version);
            return;
        }
        note(QStringLiteral("The file gives its version as %1; this program reads Versions 1 to %2 and read it as "
                            "Version %2.")
                 .arg(fromBytes(e.GetValue()))
                 .arg(kHelpFileVersion));
        m_doc.Version = kHelpFileVersion;
    }

    void readLink(const Node &element, TopicLink &link)
    {
        elements(element, [&](int, const Node &e) {
            if (e.TagView() == "MatchingWord")
                link.MatchingWord = unicode(e, TextKind::Early, "a link");
            else if (e.TagView() == "TopicTitle")
                link.TopicTitle = unicode(e, TextKind::Early, "a link");
        });
    }

    void readConditions(const Node &conditions)
    {
        m_doc.ConditionalCount = heldCount(conditions, kMaxConditions, QStringLiteral("condition names"));
        int last = 0, found = 0;
        elements(conditions, [&](int k, const Node &e) {
            if (e.TagView() != "Condition")
                return;
            if (k > kMaxConditions)
                return beyond(kMaxConditions, QStringLiteral("condition names"));
            last = k;
            ++found;
            m_doc.ConditionalNameArray[k] = narrowed(e.Attribute("Title"), "a condition name");
            m_doc.ConditionalStates[k] = e.Attribute("State") == "true";
        });
        checkCount(conditions, m_doc.ConditionalCount, last, found, QStringLiteral("condition names"));
    }

    void readImages(const Node &images)
    {
        elements(images, [&](int, const Node &e) {
            if (e.TagView() != "Image")
                return;
            const std::int32_t n = integer(e.Attribute("ID"), "an image ID");
            const std::int32_t width = integer(e.Attribute("X"), "an image width");
            const std::int32_t height = integer(e.Attribute("Y"), "an image height");
            if (n < 1 || n > kMaxImages) {
                note(QStringLiteral("Pictures numbered outside 1 to %1 were left out.").arg(kMaxImages));
                return;
            }
            m_doc.ImageCount = std::max(m_doc.ImageCount, n);
            m_doc.ImageWidths[n] = width;
            m_doc.ImageHeights[n] = height;
            m_doc.ImageBackgroundLoad[n] = e.Attribute("Background") == "true";
            m_doc.ImagePixelStringArray[n] = e.GetValue();
            m_doc.ImageBitmaps[n] = QImage();
            m_doc.ImageDamaged[n] = false;
            if (m_doc.ImageBackgroundLoad[n] || m_doc.ImagePixelStringArray[n].empty())
                return;
            tbnl::PixelStringFault fault = tbnl::PixelStringFault::None;
            m_doc.ImageBitmaps[n] = tbnl::PixelStringToBitmap(width, height, m_doc.ImagePixelStringArray[n], &fault);
            if (fault != tbnl::PixelStringFault::None) {
                m_doc.ImageDamaged[n] = true;
                note(QStringLiteral("Picture %1 could not be read: %2.").arg(n).arg(tbnl::PixelStringFaultText(fault)));
            }
        });
    }

    void readTopics(const Node &topics)
    {
        m_doc.TopicCount = heldCount(topics, kMaxTopics, QStringLiteral("topics"));
        int last = 0, found = 0;
        elements(topics, [&](int k, const Node &e) {
            if (e.TagView() != "Topic")
                return;
            if (k > kMaxTopics)
                return beyond(kMaxTopics, QStringLiteral("topics"));
            last = k;
            ++found;
            TopicRec &topic = m_doc.TopicArray[k];
            topic = TopicRec{};
            readTopic(e, topic);
        });
        checkCount(topics, m_doc.TopicCount, last, found, QStringLiteral("topics"));
    }

    void readTopic(const Node &element, TopicRec &topic)
    {
        elements(element, [&](int, const Node &e) {
            const std::string_view tag = e.TagView();
            if (tag == "Title") {
                topic.Title = unicode(e, TextKind::Early, "a topic title");
            } else if (tag == "Condition") {
                topic.Condition = narrowed(e.GetValue(), "a topic condition");
            } else if (tag == "ID") {
                topic.ID = e.GetValue();
            } else if (tag == "Level") {
                topic.Level = small(e);
            } else if (tag == "Expanded") {
                topic.Expanded = e.GetBoolValue();
            } else if (tag == "Body") {
                topic.Body = unicode(e, TextKind::Early, "a topic body");
            } else if (tag == "TopicLinks") {
                const std::int32_t c = countOf(e);
                checkEndMark(e, c);
                if (c >= 0 && c < kMaxTopicLinks)
                    topic.TopicLinks[c + 1].MatchingWord.clear();
                elements(e, [&](int k, const Node &link) {
                    if (link.TagView() != "TopicLink")
                        return;
                    if (k > kMaxTopicLinks)
                        return beyond(kMaxTopicLinks, QStringLiteral("links in one topic"));
                    readLink(link, topic.TopicLinks[k]);
                });
            } else if (tag == "Keywords") {
                const std::int32_t c = countOf(e);
                checkEndMark(e, c);
                if (c >= 0 && c < kMaxKeywords)
                    topic.Keywords[c + 1].clear();
                elements(e, [&](int k, const Node &word) {
                    if (word.TagView() != "Keyword")
                        return;
                    if (k > kMaxKeywords)
                        return beyond(kMaxKeywords, QStringLiteral("index words in one topic"));
                    topic.Keywords[k] = unicode(word, TextKind::Early, "an index word");
                });
            }
        });
    }

    void readActions(const Node &actions)
    {
        m_doc.ActionCount = heldCount(actions, kMaxActions, QStringLiteral("actions"));
        int last = 0, found = 0;
        elements(actions, [&](int k, const Node &e) {
            if (e.TagView() != "Action")
                return;
            if (k > kMaxActions)
                return beyond(kMaxActions, QStringLiteral("actions"));
            last = k;
            ++found;
            readAction(e, m_doc.ActionArray[k]);
        });
        checkCount(actions, m_doc.ActionCount, last, found, QStringLiteral("actions"));
    }

    void readAction(const Node &element, ActionRec &action)
    {
        // Version 4 files are read for this program's platforms and Mac OS X only.
        const bool allPlatforms = version() < 4;
        elements(element, [&](int, const Node &e) {
            const std::string_view tag = e.TagView();
            if (tag == "Title") {
                action.Title = unicode(e, TextKind::Late, "an action");
                return;
            }
            for (const ActionPlatformFields &platform : ActionPlatforms()) {
                const std::string_view prefix = platform.prefix;
                if (tag.substr(0, prefix.size()) != prefix)
                    continue;
                if (!allPlatforms && prefix != "MacOSX" && prefix != "Windows")
                    return;
                const std::string_view rest = tag.substr(prefix.size());
                if (rest == "Action") {
                    action.*platform.kind = small(e);
                } else if (rest.size() == 5 && rest.substr(0, 4) == "Edit" && rest[4] >= '1' && rest[4] <= '4') {
                    action.*platform.edits[static_cast<std::size_t>(rest[4] - '1')] = unicode(e, TextKind::Late,
                                                                                              "an action");
                }
                return;
            }
        });
    }

    void readTables(const Node &tables)
    {
        m_doc.TableCount = heldCount(tables, kMaxTables, QStringLiteral("tables"));
        int last = 0, found = 0;
        elements(tables, [&](int k, const Node &e) {
            if (e.TagView() != "Table")
                return;
            if (k > kMaxTables)
                return beyond(kMaxTables, QStringLiteral("tables"));
            last = k;
            ++found;
            TableRec &table = m_doc.TableArray[k];
            table.Title.clear();
            readTable(e, table);
        });
        checkCount(tables, m_doc.TableCount, last, found, QStringLiteral("tables"));
    }

    void readTable(const Node &element, TableRec &table)
    {
        static const std::pair<const char *, std::int16_t TableRec::*> margins[] = {
            {"TopMargin", &TableRec::TopMargin},       {"LeftMargin", &TableRec::LeftMargin},
            {"BottomMargin", &TableRec::BottomMargin}, {"RightMargin", &TableRec::RightMargin},
            {"Alignment", &TableRec::Alignment},
        };
        elements(element, [&](int, const Node &e) {
            const std::string_view tag = e.TagView();
            for (const auto &[name, field] : margins)
                if (tag == name) {
                    table.*field = small(e);
                    return;
                }
            if (tag == "Title") {
                table.Title = unicode(e, TextKind::Late, "a table title");
            } else if (tag == "BackgroundColor") {
                table.BackgroundColor = e.GetValue();
            } else if (tag == "BorderColor") {
                table.BorderColor = e.GetValue();
            } else if (tag == "Rows") {
                table.RowCount = static_cast<std::int16_t>(heldCount(e, kMaxRows, QStringLiteral("rows in a table")));
                int n = 0;
                elements(e, [&](int, const Node &row) {
                    if (row.TagView() != "Row")
                        return;
                    if (++n > kMaxRows)
                        return beyond(kMaxRows, QStringLiteral("rows in a table"));
                    readRow(row, table.Rows[n]);
                });
                const int rows = std::min(n, kMaxRows);
                checkCount(e, table.RowCount, rows, rows, QStringLiteral("rows"));
            }
        });
    }

    void readRow(const Node &element, RowRec &row)
    {
        elements(element, [&](int, const Node &e) {
            if (e.TagView() == "RowHeight") {
                row.RowHeight = small(e);
            } else if (e.TagView() == "Columns") {
                row.ColumnCount = static_cast<std::int16_t>(
                    heldCount(e, kMaxColumns, QStringLiteral("cells in a table row")));
                int n = 0;
                elements(e, [&](int, const Node &cell) {
                    if (cell.TagView() != "Column")
                        return;
                    if (++n > kMaxColumns)
                        return beyond(kMaxColumns, QStringLiteral("cells in a table row"));
                    readCell(cell, row.Columns[n]);
                });
                const int cells = std::min(n, kMaxColumns);
                checkCount(e, row.ColumnCount, cells, cells, QStringLiteral("cells"));
            }
        });
    }

    void readCell(const Node &element, ColumnRec &cell)
    {
        using C = ColumnRec;
        static const std::pair<const char *, std::int16_t C::*> numbers[] = {
            {"ColumnWidth", &C::ColumnWidth},
            {"WindowsSize", &C::WindowsSize},
            {"MacintoshSize", &C::MacintoshSize},
            {"LinuxSize", &C::LinuxSize},
            {"HorizontalJustification", &C::HorizontalJustification},
            {"VerticalJustification", &C::VerticalJustification},
            {"CellMarginTop", &C::CellMarginTop},
            {"CellMarginLeft", &C::CellMarginLeft},
            {"CellMarginBottom", &C::CellMarginBottom},
            {"CellMarginRight", &C::CellMarginRight},
            {"ImageID", &C::ImageID},
            {"ActionID", &C::ActionID},
        };
        static const std::pair<const char *, bool C::*> flags[] = {
            {"IsPicture", &C::IsPicture},
            {"ImageStretch", &C::ImageStretch},
            {"WrapLines", &C::WrapLines},
            {"Bold", &C::Bold},
        };
        static const std::pair<const char *, std::string C::*> names[] = {
            {"CellColor", &C::CellColor},         {"TextColor", &C::TextColor}, {"WindowsFont", &C::WindowsFont},
            {"MacintoshFont", &C::MacintoshFont}, {"LinuxFont", &C::LinuxFont},
        };
        elements(element, [&](int, const Node &e) {
            const std::string_view tag = e.TagView();
            if (tag == "Text") {
                cell.Text = unicode(e, TextKind::Late, "a table cell");
                return;
            }
            for (const auto &[name, field] : numbers)
                if (tag == name) {
                    cell.*field = small(e);
                    return;
                }
            for (const auto &[name, field] : flags)
                if (tag == name) {
                    cell.*field = e.GetBoolValue();
                    return;
                }
            for (const auto &[name, field] : names)
                if (tag == name) {
                    cell.*field = e.GetValue();
                    return;
                }
        });
    }

    void readCustomTags(const Node &tags)
    {
        elements(tags, [&](int k, const Node &e) {
            if (e.TagView() != "CustomTag")
                return;
            if (k > kCustomTagCount)
                return beyond(kCustomTagCount, QStringLiteral("custom styles"));
            CustomTagData &style = m_doc.CustomTagArray[static_cast<std::size_t>(k)];
            elements(e, [&](int, const Node &f) {
                const std::string_view tag = f.TagView();
                if (f.GetValue().empty())
                    return; // as missing: the style keeps its reset value
                if (tag == "TagName")
                    style.TagName = f.GetValue();
                else if (tag == "Bold")
                    style.Bold = f.GetBoolValue();
                else if (tag == "Italic")
                    style.Italic = f.GetBoolValue();
                else if (tag == "Underline")
                    style.Underline = f.GetBoolValue();
                else if (tag == "Color")
                    style.Color = f.GetValue();
            });
        });
    }

    // The version the texts are read as: the first "Version" of the first document's "General",
    // weighed against the form its texts are stored in, all of them together. A version word that
    // was changed, a body pasted under another head, a stray tag that hid the word: one text in
    // another form (a title typed in plain words among hexadecimal ones) must not decide how all
    // the others read, or they would show as digits, and a save would store the digits as the
    // texts, for good.
    template <class Document>
    void takeVersion(const Document &document)
    {
        bool found = false;
        forEachTopLevel(document, [&](const Node &root) {
            if (found || !isPlainElement(root) || root.TagView() != "Tobrinel")
                return;
            found = true;
            const Node *general = findPlaced(root, "General");
            const Node *version = general ? findPlaced(*general, "Version") : nullptr;
            std::int32_t given = 0;
            if (version) {
                // A version this program does not know, or no number at all, is read as the current
                // one, as the element's own reading says (readVersion).
                try {
                    given = integer(*version);
                } catch (const ConversionStop &) {
                }
                m_version = given >= 1 && given <= kHelpFileVersion ? static_cast<std::int16_t>(given)
                                                                    : static_cast<std::int16_t>(kHelpFileVersion);
            }
            const std::int16_t holds = versionTheTextsHold(root, m_version);
            if (holds == m_version)
                return;
            if (version)
                note(QStringLiteral("The file gives its version as %1, but its texts are stored in hexadecimal "
                                    "digits, as Version %2 stores them; it was read as Version %2.")
                         .arg(fromBytes(version->GetValue()))
                         .arg(holds));
            else
                note(QStringLiteral("The file gives no version, but its texts are stored in hexadecimal digits, as "
                                    "Version %1 stores them; it was read as Version %1.")
                         .arg(holds));
            m_namedVersion = m_version;
            m_version = holds;
            if (!version)
                m_doc.Version = holds;
        });
    }

    // Hexadecimal digits of whole code units of readable characters.
    static bool wholeHexText(std::string_view text)
    {
        QString decoded;
        if (text.size() % 4 != 0 || !tbnl::HexToWide(text, decoded))
            return false;
        for (const QChar c : std::as_const(decoded)) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                return false;
        }
        return true;
    }
    // Hexadecimal digits that were damaged: cut by a digit or two, a stray character among them, a
    // character that is no text. At most one character in four is no digit (capitals, as they are
    // written). A plain text may look so too, but not most of the texts of a document (formOf).
    static bool damagedHexText(std::string_view text)
    {
        if (text.size() < 2)
            return false;
        std::size_t other = 0;
        for (const char c : text)
            other += (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ? 0 : 1;
        return other * 4 <= text.size();
    }
    enum class StoredForm {
        None,  // no texts, or as much of one form as of the other
        Hex,   // most are hexadecimal digits (whole or damaged), one of them whole and two characters or more
        Plain, // most are not
    };
    // The form most of the texts are in, weighed by their length: a short plain word may look like
    // digits ("CAFE"), a long plain text hardly, and a later version writes no text otherwise. The
    // texts of the other form are named as they are read.
    static StoredForm formOf(const std::vector<std::string_view> &texts)
    {
        std::size_t hex = 0, plain = 0;
        bool anyLong = false;
        for (const std::string_view text : texts) {
            if (wholeHexText(text)) {
                hex += text.size();
                anyLong = anyLong || text.size() >= 8;
            } else if (damagedHexText(text)) {
                hex += text.size();
            } else {
                plain += text.size();
            }
        }
        if (hex > plain && anyLong)
            return StoredForm::Hex;
        if (plain > hex)
            return StoredForm::Plain;
        return StoredForm::None;
    }

    // The non-empty values of the children named `tag` of `parent`.
    static void collect(const Node &parent, std::string_view tag, std::vector<std::string_view> &texts)
    {
        placed(parent, [&](const Node &child) {
            if (child.TagView() == tag && !child.GetValue().empty())
                texts.push_back(child.GetValue());
        });
    }
    // The placed children of `parent`, whatever the damage.
    template <class F>
    static void placed(const Node &parent, F &&each)
    {
        bool misplaced = false;
        forEachPlacedElement(parent, each, misplaced);
    }

    // The version whose encodings the texts of `root` are in, when it is later than `named`: the
    // topics' titles, bodies and index words are hex text from Version 3 on, table titles, cell
    // texts, custom titles and action titles from Version 4 on.
    static std::int16_t versionTheTextsHold(const Node &root, std::int16_t named)
    {
        std::vector<std::string_view> early, late;
        placed(root, [&](const Node &part) {
            if (part.TagView() == "Topics") {
                placed(part, [&](const Node &topic) {
                    if (topic.TagView() != "Topic")
                        return;
                    collect(topic, "Title", early);
                    collect(topic, "Body", early);
                    if (const Node *keywords = findPlaced(topic, "Keywords"))
                        collect(*keywords, "Keyword", early);
                });
            } else if (part.TagView() == "General") {
                collect(part, "CustomTitles", late);
            } else if (part.TagView() == "Actions") {
                placed(part, [&](const Node &action) { collect(action, "Title", late); });
            } else if (part.TagView() == "Tables") {
                placed(part, [&](const Node &table) {
                    collect(table, "Title", late);
                    const Node *rows = findPlaced(table, "Rows");
                    if (!rows)
                        return;
                    placed(*rows, [&](const Node &row) {
                        if (const Node *columns = findPlaced(row, "Columns"))
                            placed(*columns, [&](const Node &cell) { collect(cell, "Text", late); });
                    });
                });
            }
        });
        const StoredForm earlyForm = formOf(early), lateForm = formOf(late);
        std::int16_t holds = named;
        if (earlyForm == StoredForm::Hex && holds < 3)
            holds = lateForm == StoredForm::Hex || late.empty() ? kHelpFileVersion : 3;
        else if (earlyForm != StoredForm::Plain && lateForm == StoredForm::Hex && holds == 3)
            holds = kHelpFileVersion;
        return holds;
    }

    HelpDocument &m_doc;
    std::int16_t m_version;
    std::int16_t m_namedVersion = 0; // the version the file names, when its texts are in another's form
    QStringList m_notes;
};

template <class Node>
HelpReadOutcome finishRead(HelpDocument &doc, const HelpReader<Node> &reader)
{
    if (reader.notes().isEmpty())
        return HelpReadOutcome::Read;
    doc.ReadInPart = true;
    doc.ReadInPartMessage = QStringLiteral("The help document %1 could be read only in part, and it will not be "
                                           "saved over its file unless you save it yourself.\n\n")
                                .arg(QDir::toNativeSeparators(doc.FileName))
                            + reader.notes().join(QLatin1Char('\n'));
    HelpCustomMessage = doc.ReadInPartMessage;
    HelpError = kHelpCustomMessage;
    return HelpReadOutcome::ReadInPart;
}

void startRead(HelpDocument &doc)
{
    doc.Version = 1;
    doc.HideIndex = false;
    doc.PreCompiledIndexMacOS9 = doc.PreCompiledIndexMacOSX = {};
    doc.PreCompiledIndexWindows = doc.PreCompiledIndexLinux = {};
    doc.ReadInPart = false;
    doc.ReadInPartMessage.clear();
}

// Whether a document's text ends with the root's closing tag (blanks, line ends and the NULs some
// old writers padded with may follow it).
bool endsWithRootClose(std::string_view text)
{
    while (!text.empty()
           && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'
               || text.back() == '\0'))
        text.remove_suffix(1);
    if (text.empty() || text.back() != '>')
        return false;
    text.remove_suffix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text.ends_with("</Tobrinel");
}

constexpr int kKeptInHeap = 256 << 20;

void keepLargeBlocksInHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kKeptInHeap);
#endif
}

// A document file this large is read into a model of its size.
constexpr std::size_t kLargeDocumentBytes = std::size_t(8) << 20;

} // namespace

HelpReadOutcome ReadHelpFile(HelpDocument &doc)
{
    startRead(doc);
    HelpReader<XmlSpanTree::Element> reader(doc);
    // Looked at before anything opens it: a named pipe would wait for a writer for ever and a
    // device never ends.
    switch (platform::examinePath(doc.FileName)) {
    case platform::PathKind::Missing:
        return HelpReadOutcome::Missing;
    case platform::PathKind::NotAFile:
        reader.noteNotAFile();
        return finishRead(doc, reader);
    case platform::PathKind::RegularFile:
        break;
    }
    // A file that cannot be read gives no tree, as TXMLNode gives an empty one: it holds no document.
    platform::LargeBlock bytes;
    std::size_t size = 0;
    if (!ReadFileBlock(doc.FileName, bytes, size))
        size = 0;
    const std::string_view text(bytes.data(), size);
    // The model of a large document is tens of megabytes in many blocks (texts, pictures): better had
    // in large pages.
    if (size >= kLargeDocumentBytes) {
        platform::PreferLargePagesForHeap();
        // That hint maps blocks above a few megabytes on their own; this program keeps them in the
        // heap (KeepLargeBuffersInHeap), now in its large pages.
        keepLargeBlocksInHeap();
    }
    XmlSpanTree tree;
    tree.read(text, true, XmlSpanTree::Closing::ByName);
    reader.readDocument(tree, endsWithRootClose(text));
    if (tree.Mended())
        reader.noteMended();
    return finishRead(doc, reader);
}

HelpReadOutcome ReadHelpText(HelpDocument &doc, std::string_view text)
{
    startRead(doc);
    XmlSpanTree tree;
    tree.read(text, false, XmlSpanTree::Closing::ByName);
    HelpReader<XmlSpanTree::Element> reader(doc);
    reader.readDocument(tree, endsWithRootClose(text));
    if (tree.Mended())
        reader.noteMended();
    return finishRead(doc, reader);
}

HelpReadOutcome ReadHelpTree(HelpDocument &doc, const TXMLNode &document, bool whole)
{
    startRead(doc);
    HelpReader<TXMLNode> reader(doc);
    reader.readDocument(document, whole);
    return finishRead(doc, reader);
}

// Writing ------------------------------------------------------------------------------------------

namespace {

TXMLNode *element(TXMLNode &parent, const char *tag)
{
    TXMLNode *node = parent.CreateChildNode(0, kXmlElement);
    node->SetAttribute("Name", tag);
    return node;
}

// Empty texts are left out: a missing element reads as empty.
void text(TXMLNode &parent, const char *tag, std::string_view value)
{
    if (!value.empty())
        parent.CreateChildNodeNameValue(tag, value);
}

// A text that is hex digits (or a pixel string) needs no CDATA: it is taken into its element as it
// is, without the search for "<" and "&" that other texts go through.
TXMLNode *digits(TXMLNode &parent, const char *tag, std::string value)
{
    TXMLNode *node = element(parent, tag);
    node->SetValue(std::move(value));
    return node;
}

bool onlyPixelCharacters(std::string_view text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '[' || c == ']'))
            return false;
    return true;
}

void hex(TXMLNode &parent, const char *tag, const QString &value)
{
    if (!value.isEmpty())
        digits(parent, tag, tbnl::WideToHex(value));
}

std::string hexOfBytes(std::string_view bytes)
{
    return tbnl::WideToHex(platform::fromCp1252(bytes));
}

void writeLink(TXMLNode &parent, const TopicLink &link)
{
    TXMLNode *node = element(parent, "TopicLink");
    hex(*node, "MatchingWord", link.MatchingWord);
    hex(*node, "TopicTitle", link.TopicTitle);
}

void writeGeneral(TXMLNode &root, const HelpDocument &doc)
{
    TXMLNode &general = *element(root, "General");
    general.CreateChildNodeNameIntValue("Version", kHelpFileVersion);

    TXMLNode &links = *element(general, "GlobalTopicLinks");
    links.SetAttribute("Count", std::to_string(doc.GlobalLinkCount));
    for (int k = 1; k <= std::min(doc.GlobalLinkCount, kMaxGlobalLinks); ++k)
        writeLink(links, doc.GlobalLinksArray[k]);

    TXMLNode &images = *element(general, "Images");
    const int lastImage = std::clamp(doc.ImageCount, 0, kMaxImages);
    int used = 0;
    for (int n = 1; n <= lastImage; ++n)
        used += doc.ImagePixelStringArray[n].empty() ? 0 : 1;
    images.SetAttribute("Count", std::to_string(used));
    for (int n = 1; n <= lastImage; ++n) {
        if (doc.ImagePixelStringArray[n].empty())
            continue;
        const std::string &pixels = doc.ImagePixelStringArray[n];
        // A damaged picture keeps the text it was read with, which may need CDATA.
        TXMLNode *image = onlyPixelCharacters(pixels) ? digits(images, "Image", pixels)
                                                      : images.CreateChildNodeNameValue("Image", pixels);
        image->SetAttribute("ID", std::to_string(n));
        image->SetAttribute("X", std::to_string(doc.ImageWidths[n]));
        image->SetAttribute("Y", std::to_string(doc.ImageHeights[n]));
        image->SetAttribute("Background", doc.ImageBackgroundLoad[n] ? "true" : "false");
    }

    TXMLNode &conditions = *element(general, "Conditionals");
    conditions.SetAttribute("Count", std::to_string(doc.ConditionalCount));
    for (int k = 1; k <= std::min(doc.ConditionalCount, kMaxConditions); ++k) {
        TXMLNode *condition = element(conditions, "Condition");
        condition->SetAttribute("Title", hexOfBytes(doc.ConditionalNameArray[k]));
        condition->SetAttribute("State", doc.ConditionalStates[k] ? "true" : "false");
    }

    general.CreateChildNodeNameIntValue("Revision", doc.Revision);
    general.CreateChildNodeNameIntValue("WindowsSize", doc.WindowsSize);
    text(general, "WindowsFont", doc.WindowsFont);
    general.CreateChildNodeNameIntValue("MacintoshSize", doc.MacintoshSize);
    text(general, "MacintoshFont", doc.MacintoshFont);
    general.CreateChildNodeNameIntValue("LinuxSize", doc.LinuxSize);
    text(general, "LinuxFont", doc.LinuxFont);
    general.CreateChildNodeNameBoolValue("SaveRevisions", doc.SaveRevisions);
    general.CreateChildNodeNameIntValue("ImageSizeLimit", doc.ImageSizeLimit);
    general.CreateChildNodeNameBoolValue("ShowHints", doc.ShowHints);
    general.CreateChildNodeNameBoolValue("ExpandContentsTopics", doc.ExpandContentsTopics);
    general.CreateChildNodeNameBoolValue("ReadOnly", doc.ReadOnly);
    general.CreateChildNodeNameBoolValue("NaturalTopicOrder", doc.NaturalTopicOrder);
    general.CreateChildNodeNameBoolValue("UnderlineLinks", doc.UnderlineLinks);
    general.CreateChildNodeNameBoolValue("UnderlineActions", doc.UnderlineActions);
    text(general, "ParameterFile", doc.ParameterFile);
    hex(general, "CustomTitles", doc.CustomTitles);
    general.CreateChildNodeNameBoolValue("OpenFullScreen", doc.OpenFullScreen);
    general.CreateChildNodeNameBoolValue("OpenCenter", doc.OpenCenter);
    general.CreateChildNodeNameBoolValue("OpenTopRight", doc.OpenTopRight);
    general.CreateChildNodeNameBoolValue("OpenNoResize", doc.OpenNoResize);
    general.CreateChildNodeNameBoolValue("OpenNoMinimize", doc.OpenNoMinimize);
    general.CreateChildNodeNameBoolValue("HideIndex", doc.HideIndex);
    general.CreateChildNodeNameIntValue("WindowTop", doc.WindowTop);
    general.CreateChildNodeNameIntValue("WindowLeft", doc.WindowLeft);
    general.CreateChildNodeNameIntValue("WindowHeight", doc.WindowHeight);
    general.CreateChildNodeNameIntValue("WindowWidth", doc.WindowWidth);
    general.CreateChildNodeNameIntValue("ContentsListWidth", doc.ContentsListWidth);
    general.CreateChildNodeNameIntValue("IndexListWidth", doc.IndexListWidth);
    general.CreateChildNodeNameIntValue("TopicListWidth", doc.TopicListWidth);
}

void writeTopics(TXMLNode &root, const HelpDocument &doc)
{
    TXMLNode &topics = *element(root, "Topics");
    topics.SetAttribute("Count", std::to_string(doc.TopicCount));
    for (int k = 1; k <= std::min(doc.TopicCount, kMaxTopics); ++k) {
        const TopicRec &topic = doc.TopicArray[k];
        TXMLNode &node = *element(topics, "Topic");
        hex(node, "Title", topic.Title);
        if (!topic.Condition.empty())
            digits(node, "Condition", hexOfBytes(topic.Condition));
        text(node, "ID", topic.ID);
        node.CreateChildNodeNameIntValue("Level", topic.Level);
        node.CreateChildNodeNameBoolValue("Expanded", topic.Expanded);
        hex(node, "Body", topic.Body);
        TXMLNode &links = *element(node, "TopicLinks");
        const int linkCount = TopicLinkListLength(topic);
        for (int i = 1; i <= linkCount; ++i)
            writeLink(links, topic.TopicLinks[i]);
        links.SetAttribute("Count", std::to_string(linkCount));
        TXMLNode &words = *element(node, "Keywords");
        const int wordCount = KeywordListLength(topic);
        for (int i = 1; i <= wordCount; ++i)
            hex(words, "Keyword", topic.Keywords[i]);
        words.SetAttribute("Count", std::to_string(wordCount));
    }
}

void writeActions(TXMLNode &root, const HelpDocument &doc)
{
    TXMLNode &actions = *element(root, "Actions");
    actions.SetAttribute("Count", std::to_string(doc.ActionCount));
    for (int k = 1; k <= std::min(doc.ActionCount, kMaxActions); ++k) {
        const ActionRec &action = doc.ActionArray[k];
        TXMLNode &node = *element(actions, "Action");
        hex(node, "Title", action.Title);
        for (const ActionPlatformFields &platform : ActionPlatforms()) {
            const std::string prefix = platform.prefix;
            node.CreateChildNodeNameIntValue(prefix + "Action", action.*platform.kind);
            for (std::size_t i = 0; i < 4; ++i)
                hex(node, (prefix + "Edit" + char('1' + i)).c_str(), action.*platform.edits[i]);
        }
    }
}

void writeTables(TXMLNode &root, const HelpDocument &doc)
{
    TXMLNode &tables = *element(root, "Tables");
    tables.SetAttribute("Count", std::to_string(doc.TableCount));
    for (int k = 1; k <= std::min(doc.TableCount, kMaxTables); ++k) {
        const TableRec &table = doc.TableArray[k];
        TXMLNode &node = *element(tables, "Table");
        hex(node, "Title", table.Title);
        text(node, "BackgroundColor", table.BackgroundColor);
        text(node, "BorderColor", table.BorderColor);
        node.CreateChildNodeNameIntValue("TopMargin", table.TopMargin);
        node.CreateChildNodeNameIntValue("LeftMargin", table.LeftMargin);
        node.CreateChildNodeNameIntValue("BottomMargin", table.BottomMargin);
        node.CreateChildNodeNameIntValue("RightMargin", table.RightMargin);
        node.CreateChildNodeNameIntValue("Alignment", table.Alignment);
        TXMLNode &rows = *element(node, "Rows");
        rows.SetAttribute("Count", std::to_string(table.RowCount));
        for (int r = 1; r <= std::min<int>(table.RowCount, kMaxRows); ++r) {
            const RowRec &row = table.Rows[r];
            TXMLNode &rowNode = *element(rows, "Row");
            rowNode.CreateChildNodeNameIntValue("RowHeight", row.RowHeight);
            TXMLNode &columns = *element(rowNode, "Columns");
            columns.SetAttribute("Count", std::to_string(row.ColumnCount));
            for (int c = 1; c <= std::min<int>(row.ColumnCount, kMaxColumns); ++c) {
                const ColumnRec &cell = row.Columns[c];
                TXMLNode &cellNode = *element(columns, "Column");
                cellNode.CreateChildNodeNameIntValue("ColumnWidth", cell.ColumnWidth);
                cellNode.CreateChildNodeNameBoolValue("IsPicture", cell.IsPicture);
                cellNode.CreateChildNodeNameBoolValue("ImageStretch", cell.ImageStretch);
                hex(cellNode, "Text", cell.Text);
                cellNode.CreateChildNodeNameBoolValue("WrapLines", cell.WrapLines);
                cellNode.CreateChildNodeNameBoolValue("Bold", cell.Bold);
                text(cellNode, "CellColor", cell.CellColor);
                text(cellNode, "TextColor", cell.TextColor);
                text(cellNode, "WindowsFont", cell.WindowsFont);
                cellNode.CreateChildNodeNameIntValue("WindowsSize", cell.WindowsSize);
                text(cellNode, "MacintoshFont", cell.MacintoshFont);
                cellNode.CreateChildNodeNameIntValue("MacintoshSize", cell.MacintoshSize);
                text(cellNode, "LinuxFont", cell.LinuxFont);
                cellNode.CreateChildNodeNameIntValue("LinuxSize", cell.LinuxSize);
                cellNode.CreateChildNodeNameIntValue("HorizontalJustification", cell.HorizontalJustification);
                cellNode.CreateChildNodeNameIntValue("VerticalJustification", cell.VerticalJustification);
                cellNode.CreateChildNodeNameIntValue("CellMarginTop", cell.CellMarginTop);
                cellNode.CreateChildNodeNameIntValue("CellMarginLeft", cell.CellMarginLeft);
                cellNode.CreateChildNodeNameIntValue("CellMarginBottom", cell.CellMarginBottom);
                cellNode.CreateChildNodeNameIntValue("CellMarginRight", cell.CellMarginRight);
                cellNode.CreateChildNodeNameIntValue("ImageID", cell.ImageID);
                cellNode.CreateChildNodeNameIntValue("ActionID", cell.ActionID);
            }
        }
    }
}

void writeCustomTags(TXMLNode &root, const HelpDocument &doc)
{
    TXMLNode &tags = *element(root, "CustomTags");
    tags.SetAttribute("Count", std::to_string(kCustomTagCount));
    for (int k = 1; k <= kCustomTagCount; ++k) {
        const CustomTagData &style = doc.CustomTagArray[static_cast<std::size_t>(k)];
        TXMLNode &node = *element(tags, "CustomTag");
        text(node, "TagName", style.TagName);
        node.CreateChildNodeNameBoolValue("Bold", style.Bold);
        node.CreateChildNodeNameBoolValue("Italic", style.Italic);
        node.CreateChildNodeNameBoolValue("Underline", style.Underline);
        text(node, "Color", style.Color);
    }
}

} // namespace

std::unique_ptr<TXMLNode> BuildHelpTree(const HelpDocument &doc)
{
    auto document = std::make_unique<TXMLNode>(kXmlDocument);
    TXMLNode &root = *element(*document, "Tobrinel");
    writeGeneral(root, doc);
    writeTopics(root, doc);
    writeActions(root, doc);
    writeTables(root, doc);
    writeCustomTags(root, doc);
    root.CreateChildNodeNameBoolValue("IncludeBack", doc.IncludeBack);
    root.CreateChildNodeNameBoolValue("IncludeForward", doc.IncludeForward);
    root.CreateChildNodeNameBoolValue("IncludeFind", doc.IncludeFind);
    root.CreateChildNodeNameBoolValue("IncludeFont", doc.IncludeFont);
    root.CreateChildNodeNameBoolValue("IncludeOpen", doc.IncludeOpen);
    root.CreateChildNodeNameBoolValue("IncludePrint", doc.IncludePrint);
    root.CreateChildNodeNameBoolValue("IncludeAbout", doc.IncludeAbout);
    if (doc.PreCompiledIndexMacOSX.present)
        hex(root, "PreCompiledIndexMacOSX", doc.PreCompiledIndexMacOSX.text);
    if (doc.PreCompiledIndexWindows.present)
        hex(root, "PreCompiledIndexWindows", doc.PreCompiledIndexWindows.text);
    return document;
}

QString NotAFileText(const QString &fileName)
{
    return QStringLiteral("%1\nis not a regular file but a named pipe, a device, a folder or a link that leads "
                          "nowhere.")
        .arg(QDir::toNativeSeparators(fileName));
}

QString RevisionFolder(const QString &fileName)
{
    const bool hasFolder = fileName.contains(QLatin1Char('/'));
    const QString folder = hasFolder ? QFileInfo(fileName).absolutePath() : QCoreApplication::applicationDirPath();
    return folder + QStringLiteral("/Revisions");
}

QString RevisionCopyPath(const QString &fileName, std::int32_t revision)
{
    return RevisionFolder(fileName) + QLatin1Char('/') + QFileInfo(fileName).fileName() + QLatin1Char('#')
           + QString::number(revision);
}

namespace {

void reportFailure(const QString &text)
{
    HelpCustomMessage = text;
    HelpError = kHelpCustomMessage;
}

QString reasonFor(const QString &target)
{
    const platform::WriteFailure failure = platform::DiagnoseWriteFailure(target);
    switch (failure.kind) {
    case platform::WriteFailureKind::Permission:
        return QStringLiteral("The folder %1 cannot be written to.").arg(QDir::toNativeSeparators(failure.folder));
    case platform::WriteFailureKind::NoSpace:
        return QStringLiteral("The disk holding %1 is full.").arg(QDir::toNativeSeparators(failure.folder));
    case platform::WriteFailureKind::NameTooLong:
    case platform::WriteFailureKind::Other:
        break;
    }
    return failure.reason.isEmpty() ? QStringLiteral("The system gave no reason.") : failure.reason;
}

// Copies a regular file into a new file (never over one): the source is opened without waiting and
// checked for what was opened, so one swapped for a pipe since it was looked at is refused too. A
// copy that fails on the way is removed.
bool copyWithoutWaiting(const QString &source, const QString &copy)
{
    QFile in;
    if (platform::openRegularFile(source, in) != platform::RegularFileResult::Opened)
        return false;
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // As private as its original.
    out.setPermissions(QFile::permissions(source));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got == 0 && out.flush())
            break;
        if (got <= 0 || out.write(buffer.constData(), got) != got) {
            out.close();
            out.remove();
            return false;
        }
    }
    out.close();
    return out.error() == QFileDevice::NoError;
}

} // namespace

bool SaveRevisionCopy(const HelpDocument &doc)
{
    // Only a regular file is copied: a named pipe would hold the copy until something writes into
    // it, and a device never ends.
    switch (platform::examinePath(doc.FileName)) {
    case platform::PathKind::Missing:
        return true;
    case platform::PathKind::NotAFile:
        reportFailure(QStringLiteral("The help document was not saved:\n") + NotAFileText(doc.FileName));
        return false;
    case platform::PathKind::RegularFile:
        break;
    }
    const QString folder = RevisionFolder(doc.FileName);
    if (!QDir().mkpath(folder)) {
        reportFailure(QStringLiteral("The folder for revision copies could not be made:\n%1\n\nThe help document "
                                     "was not saved.")
                          .arg(QDir::toNativeSeparators(folder)));
        return false;
    }
    // After the document was read again, its number can be one whose copy exists already; that copy
    // is kept and this one takes the next free number.
    std::int32_t revision = doc.Revision;
    while (QFileInfo::exists(RevisionCopyPath(doc.FileName, revision)) && revision < INT32_MAX)
        ++revision;
    const QString copy = RevisionCopyPath(doc.FileName, revision);
    if (!copyWithoutWaiting(doc.FileName, copy)) {
        reportFailure(QStringLiteral("The revision copy of the help document could not be made:\n%1\n%2\n\nThe "
                                     "help document was not saved.")
                          .arg(QDir::toNativeSeparators(copy), reasonFor(copy)));
        return false;
    }
    return true;
}

HelpSaveOutcome WriteHelpFile(HelpDocument &doc, const HelpSaveOptions &options)
{
    if (doc.ReadInPart && options.kind == HelpSaveKind::Automatic)
        return HelpSaveOutcome::NotWritten;
    // A link to a device or a pipe would be written through, and one that leads nowhere would make
    // a document where it points.
    if (platform::examinePath(doc.FileName) == platform::PathKind::NotAFile) {
        reportFailure(QStringLiteral("The help document was not saved:\n") + NotAFileText(doc.FileName));
        return HelpSaveOutcome::Failed;
    }
    const std::unique_ptr<TXMLNode> tree = BuildHelpTree(doc);
    if (doc.SaveRevisions && !SaveRevisionCopy(doc))
        return HelpSaveOutcome::Failed;
    // What could not be read goes from the file with this save: the file as it was stays beside it,
    // whatever the document says of revision copies (the damage may have hidden that setting).
    if (doc.ReadInPart) {
        QString copy;
        if (!platform::keepDamagedCopy(doc.FileName, copy)) {
            reportFailure(QStringLiteral("The help document was read only in part, and a copy of its file could not "
                                         "be kept beside it:\n%1\n%2\n\nThe help document was not saved.")
                              .arg(QDir::toNativeSeparators(doc.FileName), reasonFor(doc.FileName)));
            return HelpSaveOutcome::Failed;
        }
    }
    platform::SaveFile file(doc.FileName);
    bool written = file.open(QIODevice::WriteOnly);
    if (written)
        written = tree->WriteXMLToOpenFile(file, options.lineEnds);
    if (written)
        written = platform::commitSaveFile(file);
    else if (file.isOpen())
        file.cancelWriting();
    if (!written) {
        reportFailure(QStringLiteral("The help document could not be saved:\n%1\n%2\n\nThe file is as it was "
                                     "before.")
                          .arg(QDir::toNativeSeparators(doc.FileName), reasonFor(doc.FileName)));
        return HelpSaveOutcome::Failed;
    }
    ++doc.Revision;
    doc.ReadInPart = false;
    doc.ReadInPartMessage.clear();
    return HelpSaveOutcome::Saved;
}

void KeepLargeBuffersInHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kKeptInHeap);
    mallopt(M_TRIM_THRESHOLD, kKeptInHeap);
#endif
}
