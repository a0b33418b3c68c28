/*
 * Keeps the program's options in the global AppOptions and carries them to and from an XML file.
 * LoadHelpOptions() reads the bytes and ParseHelpOptions() fills a record from them;
 * SaveHelpOptions() writes what HelpOptionsText() makes of the record. Both directions walk the
 * same tables of tags and member pointers, so the names written are the names looked for. What the
 * file lacks keeps its factory value, and failures to read or write are shown to the user through
 * the help messages.
 */
#include "help/utilities/HelpOptions.h"

#include "platform/FilePath.h"

#include "help/system/HelpSystem.h"
#include "help/utilities/HelpMessages.h"
#include "runtime/files/FileBytes.h"
#include "runtime/xml/XMLNode.h"

#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <iterator>

// Holds the factory settings from program start, so it can be read before LoadHelpOptions() has
// run.
AppOptionsRecType AppOptions = FactoryHelpOptions();

namespace {

constexpr std::string_view kRoot = "TobrinelOptions";
// An options file is a few kilobytes; anything much larger is not one.
constexpr std::int64_t kLargestOptionsFile = 1 << 20;

// Entry i is the tag of Verify[i], so the order must follow HelpVerifySwitch, whose values index
// the same array. The tags are also the file's format: after a renaming, the setting in an
// existing file is no longer found and the factory value applies.
constexpr const char *kVerifyNames[kHelpVerifySwitchCount] = {
    "DuplicateTopicTitle",
    "InvalidTopicCondition",
    "InvalidTagSyntax",
    "InvalidLink",
    "InvalidLinkDefinition",
    "UnusedLinkDefinition",
    "TopicWithoutIndexWords",
    "UndefinedImageReference",
    "UnusedImage",
    "DeleteUnusedLinkDefinition",
    "DeleteUnusedImage",
    "UnusedAction",
    "DeleteUnusedAction",
    "UnusedCondition",
    "UnusedParameter",
    "UndefinedParameterReference",
    "UndefinedActionReference",
    "UndefinedActionTopic",
    "UnusedTable",
    "DeleteUnusedTable",
    "UndefinedTableReference",
};

// Ties a tag to a field through a member pointer. A row added to kSwitches is both written and
// read, with no other code to change; Text and History work the same way.
struct Switch {
    const char *tag;
    std::uint8_t AppOptionsRecType::*field;
};
constexpr Switch kSwitches[] = {
    {"DetectLineEnds", &AppOptionsRecType::DetectLineEnds}, {"ExcludeAction", &AppOptionsRecType::ExcludeAction},
    {"ExcludeText", &AppOptionsRecType::ExcludeText},       {"ExcludePicture", &AppOptionsRecType::ExcludePicture},
    {"WholeWordsOnly", &AppOptionsRecType::WholeWordsOnly}, {"SearchTitles", &AppOptionsRecType::SearchTitles},
};

struct Text {
    const char *tag;
    std::string AppOptionsRecType::*field;
};
constexpr Text kTexts[] = {
    {"LastOpenedDocument", &AppOptionsRecType::LastOpenedDocument},
    {"TextLineEnds", &AppOptionsRecType::TextLineEnds},
    {"XMLLineEnds", &AppOptionsRecType::XMLLineEnds},
    {"MakerWebAddress", &AppOptionsRecType::MakerWebAddress},
};

// The array has a fixed size, so `count` tells how many of its entries are in use.
struct History {
    const char *tag;
    std::array<std::string, kHelpSearchHistory> AppOptionsRecType::*texts;
    std::int16_t AppOptionsRecType::*count;
};
constexpr History kHistories[] = {
    {"FindHistory", &AppOptionsRecType::FindTexts, &AppOptionsRecType::FindCount},
    {"ReplaceHistory", &AppOptionsRecType::ReplaceTexts, &AppOptionsRecType::ReplaceCount},
};

QString optionsPath(const QString &path)
{
    return path.isEmpty() ? tobrinel::GetPreferencesLocalPath() : path;
}

void report(const QString &text)
{
    // The text and number must be in place before the call, which shows them and then clears
    // HelpError. Callers of load and save therefore learn of a failure from the returned false,
    // not from HelpError.
    HelpCustomMessage = text;
    HelpError = kHelpCustomMessage;
    ShowHelpErrorOnce();
}

// A file cut off while it was written elsewhere still parses (the reader is tolerant), so a whole
// file is one that ends with the root's closing tag.
bool endsWithRootClose(std::string_view text)
{
    // Line ends and blanks after the closing tag do not make a file incomplete.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    const std::string close = "</" + std::string(kRoot) + ">";
    // The size test comes first, as the subtraction would wrap around for a text shorter than the
    // tag.
    return text.size() >= close.size() && text.substr(text.size() - close.size()) == close;
}

} // namespace

AppOptionsRecType FactoryHelpOptions()
{
    AppOptionsRecType options;
    options.TextLineEnds = "Windows";
    options.XMLLineEnds = "Windows";
    options.DetectLineEnds = 1;
    // All checks are switched on first and the deleting ones then off; in the other order the fill
    // would undo the loop.
    options.Verify.fill(1);
    for (HelpVerifySwitch deleting :
         {DeleteUnusedLinkDefinition, DeleteUnusedImage, DeleteUnusedAction, DeleteUnusedTable})
        options.Verify[deleting] = 0;
    return options;
}

std::string HelpOptionsText(const AppOptionsRecType &options)
{
    TXMLNode document(kXmlDocument);
    TXMLNode *root = document.CreateChildNode(0, kXmlElement);
    root->SetAttribute("Name", kRoot);
    for (const Text &text : kTexts)
        root->CreateChildNodeNameValue(text.tag, options.*(text.field));
    // Any value but 0 is written as true, so a switch holding 2 reads back as 1.
    for (const Switch &flag : kSwitches)
        root->CreateChildNodeNameBoolValue(flag.tag, options.*(flag.field) != 0);
    TXMLNode *verify = root->CreateChildNodeNameValue("Verify", {});
    for (int i = 0; i < kHelpVerifySwitchCount; ++i)
        verify->CreateChildNodeNameBoolValue(kVerifyNames[i], options.Verify[std::size_t(i)] != 0);
    for (const History &history : kHistories) {
        TXMLNode *list = root->CreateChildNodeNameValue(history.tag, {});
        // Keeps the loop inside the array whatever the count holds: -1 writes no texts, and a
        // count above kHelpSearchHistory writes just that many.
        const int count = std::clamp<int>(options.*(history.count), 0, kHelpSearchHistory);
        for (int i = 0; i < count; ++i)
            list->CreateChildNodeNameValue("Text", (options.*(history.texts))[std::size_t(i)]);
    }
    // Written in the order of the vector, most recently kept first, which the parser keeps.
    TXMLNode *fonts = root->CreateChildNodeNameValue("ReadingFonts", {});
    for (const HelpReadingFont &font : options.ReadingFonts) {
        TXMLNode *entry = fonts->CreateChildNodeNameValue("Font", {});
        entry->CreateChildNodeNameValue("Document", font.Document);
        entry->CreateChildNodeNameValue("Name", font.FontName);
        entry->CreateChildNodeNameValue("Size", std::to_string(font.FontSize));
    }
    return document.WriteXMLToText();
}

bool ParseHelpOptions(std::string_view text, AppOptionsRecType &options)
{
    // Tested before parsing, because a cut-off file would get through the reader and silently lose
    // the options after the cut.
    if (!endsWithRootClose(text))
        return false;
    TXMLNode document(kXmlDocument);
    try {
        // The file is written with CR LF line ends, those inside a text too: texts are read with
        // CR line ends, as they are kept, so that a text holding a line end reads back the same.
        document.ReadXMLFromText(ToCRLineEnds(text));
    } catch (const MyException &) {
        return false;
    }
    const TXMLNode *root = document.FindChild(kRoot);
    if (root == nullptr)
        return false;
    // Filled apart from `options`, which is assigned only at the end: each return of false leaves
    // the caller's record as it was.
    AppOptionsRecType read = FactoryHelpOptions();
    for (const Text &entry : kTexts)
        if (const TXMLNode *node = root->FindChild(entry.tag))
            read.*(entry.field) = node->GetValue();
    for (const Switch &flag : kSwitches)
        if (const TXMLNode *node = root->FindChild(flag.tag))
            read.*(flag.field) = node->GetBoolValue() ? 1 : 0;
    if (const TXMLNode *verify = root->FindChild("Verify")) {
        for (int i = 0; i < kHelpVerifySwitchCount; ++i)
            if (const TXMLNode *node = verify->FindChild(kVerifyNames[i]))
                read.Verify[std::size_t(i)] = node->GetBoolValue() ? 1 : 0;
    }
    for (const History &history : kHistories) {
        const TXMLNode *list = root->FindChild(history.tag);
        if (list == nullptr)
            continue;
        std::int16_t count = 0;
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        // A hand-edited file may list more texts than the history keeps: the newest are kept.
        while (count < kHelpSearchHistory && list->IterateChildren(position, child)) {
            if (child->TagView() == "Text")
                (read.*(history.texts))[std::size_t(count++)] = child->GetValue();
        }
        read.*(history.count) = count;
    }
    if (const TXMLNode *fonts = root->FindChild("ReadingFonts")) {
        std::int32_t position = 0;
        TXMLNode *child = nullptr;
        // Only entries that are kept count towards the limit, so dropped ones do not crowd out
        // later good ones.
        while (read.ReadingFonts.size() < std::size_t(kKeptReadingFonts) && fonts->IterateChildren(position, child)) {
            if (child->TagView() != "Font")
                continue;
            HelpReadingFont font;
            if (const TXMLNode *node = child->FindChild("Document"))
                font.Document = node->GetValue();
            if (const TXMLNode *node = child->FindChild("Name"))
                font.FontName = node->GetValue();
            if (const TXMLNode *node = child->FindChild("Size")) {
                int size = 0;
                const std::string &text = node->GetValue();
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
                // The number must take up the whole text: "12" is accepted, while "12pt" stops at
                // the "p" and is refused, as are "0" and "1000". The upper bound also makes the
                // cast to 16 bits lossless.
                if (error == std::errc() && end == text.data() + text.size() && size > 0 && size <= 999)
                    font.FontSize = std::int16_t(size);
            }
            // An entry a hand edit left without its document, name or a size is dropped.
            if (!font.Document.empty() && !font.FontName.empty() && font.FontSize > 0)
                read.ReadingFonts.push_back(std::move(font));
        }
    }
    options = std::move(read);
    return true;
}

// The pointer leads into options.ReadingFonts and holds only until that vector changes, for
// instance through KeepReadingFont(). Null means that no font is kept for the document; names are
// compared exactly.
const HelpReadingFont *FindReadingFont(const AppOptionsRecType &options, const std::string &document)
{
    for (const HelpReadingFont &font : options.ReadingFonts)
        if (font.Document == document)
            return &font;
    return nullptr;
}

void KeepReadingFont(AppOptionsRecType &options, const HelpReadingFont &font)
{
    std::vector<HelpReadingFont> &fonts = options.ReadingFonts;
    // Removing the document's old entry first keeps one entry per document. `font` must not refer
    // to an entry of this same vector, as the removal moves entries before `font` is inserted.
    fonts.erase(std::remove_if(fonts.begin(), fonts.end(),
                               [&](const HelpReadingFont &kept) { return kept.Document == font.Document; }),
                fonts.end());
    fonts.insert(fonts.begin(), font);
    // New entries go to the front, so the cut takes the one kept longest ago.
    if (fonts.size() > std::size_t(kKeptReadingFonts))
        fonts.resize(std::size_t(kKeptReadingFonts));
}

bool LoadHelpOptions(const QString &path)
{
    const QString file = optionsPath(path);
    // Set before the file is looked at: a missing file is a normal first run and gives these
    // settings with true. A failed parse does not touch AppOptions, so they stand then too.
    AppOptions = FactoryHelpOptions();
    if (!QFileInfo::exists(file))
        return true;
    std::string text;
    if (ReadFileBytes(file, text, kLargestOptionsFile) && ParseHelpOptions(text, AppOptions))
        return true;
    report(QStringLiteral("OPTIONS NOT READ.  The options file could not be read, so the factory settings are "
                          "used; the file is replaced when Tobrinel closes: ")
           + file);
    return false;
}

bool SaveHelpOptions(const QString &path)
{
    const QString file = optionsPath(path);
    // Brought to CR LF before the comparison below, since the stored bytes have that form;
    // otherwise an unchanged file would never match.
    const std::string text = ExpandLineEnds(HelpOptionsText(AppOptions), LineEnds::CRLF);
    // The program saves its options at every end; a file that holds them already is left as it is,
    // since replacing it waits for the disk twice (most of closing the program, on a busy disk).
    std::string stored;
    // A file longer than the new text cannot equal it, so that length is limit enough. If the read
    // fails, as for a file not there yet, the text is written.
    if (ReadFileBytes(file, stored, static_cast<std::int64_t>(text.size())) && stored == text)
        return true;
    if (WriteFileBytes(file, text))
        return true;
    report(QStringLiteral("OPTIONS NOT SAVED.  Unable to write the options file: ") + file);
    return false;
}

void RecordLastOpenedDocument(AppOptionsRecType &options, const QString &document)
{
    // A path for which recorded() gives no value leaves the last recorded document unchanged.
    if (const std::optional<std::string> recorded = platform::FilePath::fromQString(document).recorded())
        options.LastOpenedDocument = *recorded;
}
