/*
 * Builds two text reports on a dictionary or requirement document: a listing of its entries and a
 * search for a string in their fields. Both Do routines take the same path: find the command's
 * document, read a team document's common state, let the dialog or a set asker put the choices
 * into the document, then call a writer that reads them back from there. The writers therefore
 * take no options and can run without a dialog. Output goes through AddReportLine and addText, and
 * command.AddText follows once a walk has reached its end. The Where Used strings, the askers,
 * AppendTextToReport and ListToDisk are program-wide, while the other choices belong to the
 * document.
 */
#include "reports/lists/EntryLists.h"

#include "app/dialogs/EntryTypeDialogs.h"
#include "app/dialogs/ReportDialogs.h"
#include "app/core/DocumentHelpers.h"
#include "app/documents/DocumentSlots.h"
#include "app/documents/DocumentPaths.h"
#include "dictionary/DictionaryFormApi.h"
#include "dictionary/document/TDictDoc.h"
#include "dictionary/textlist/EntryTextList.h"
#include "platform/CodePage.h"
#include "reports/text/ReportWalk.h"
#include "reports/text/TDDTextCom.h"
#include "runtime/records/CodeTables.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/ReportBuffer.h"
#include "runtime/text/TimeStamp.h"
#include "runtime/dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr MessageNumber kFromNotFound = 81;
constexpr MessageNumber kToNotFound = 82;
constexpr MessageNumber kDocumentReferencesTerm = 2104;
constexpr MessageNumber kTemplateTerm = 2585;
// Both sides of the namespace comparison are cut to this length: namespaceOf cuts the entry's part
// and the dialogs cut the stored prefix. Changing only one of them would stop long namespaces from
// matching.
constexpr std::size_t kMaxNamespace = 20;
constexpr std::size_t kMaxFindString = 255;

// Holds the replacement for the List Entries dialog; an empty function means the dialog is shown.
// It is returned by reference so that SetListEntriesAsker can exchange it in place.
ListDialogAsker &listAsker()
{
    static ListDialogAsker asker;
    return asker;
}

ListDialogAsker &whereAsker()
{
    static ListDialogAsker asker;
    return asker;
}

bool isRequirementDocument(const TDictDoc &document)
{
    return !document.IsDataDictionary();
}

std::string documentName(const TDictDoc &document)
{
    return document.fFilename.empty() ? std::string("Untitled") : DocumentFileName(document.fFilename).inMessage();
}

// The part of an entry name before its first colon, at most 20 characters: "GUI:Button" gives
// "GUI". A name without a colon, or one starting with it, gives an empty string.
std::string namespaceOf(const std::string &name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, std::min(colon, kMaxNamespace));
}

// Encloses the text in double quotes, or in single quotes when it holds a double quote itself.
std::string quoted(const std::string &text)
{
    const char quote = text.find('"') == std::string::npos ? '"' : '\'';
    return quote + text + quote;
}

// Starts with two blanks because the result is appended directly to a heading line.
std::string dateAndTime()
{
    std::string time, date;
    GetTimeAndDate(time, date);
    return "  DATE: " + date + "  " + time;
}

// Decides where a whole match may end. The colon counts as part of a name, so "Button" is no whole
// match inside "GUI:Button". Bytes above 127 count too, which keeps accented letters inside names.
// The parameter is unsigned because std::isalnum is undefined for negative values other than EOF.
bool isNameCharacter(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c == '\'' || c == '-' || c == '.' || c == ':' || c == '~'
           || c > 127;
}

// Adds text as it stands, without a line end, so callers append their own "\r". Without a report
// buffer the text is dropped.
void addText(const std::string &text)
{
    if (FastReport)
        FastReport->AddBytes(text, false);
}

void listDocumentReferences(const TDictDoc &document)
{
    // The leading blank line is written only when at least one reference follows it.
    if (!document.fState.ListDocRefs || document.fDocumentReferences.empty())
        return;
    AddReportLine("");
    for (const DocumentReference &reference : document.fDocumentReferences) {
        const std::string term = DocTypeTermText(reference.FileType);
        if (document.fState.PercentKeywordStyle)
            AddReportLine("%" + term + " " + quoted(reference.FileName));
        else
            AddReportLine(ReportMessageText(kDocumentReferencesTerm) + term + " " + quoted(reference.FileName));
    }
}

// Strips blanks and line ends, but not tabs, from the end. listTextTemplates then adds exactly one
// "\r", whatever the template's text ended with.
std::string withoutTrailingBlanks(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

void listTextTemplates(const TDictDoc &document)
{
    if (!document.fState.ListTextTemplates)
        return;
    // Remembers whether a template was written, so that the closing blank line is left out when
    // all slots are unnamed.
    bool any = false;
    // Slots count from 1 in the heading and in TextTemplateText, while the TextTemplate array
    // counts from 0, hence the slot - 1 below.
    for (int slot = 1; slot <= kTextTemplateCount; ++slot) {
        const std::string &name = document.fState.TextTemplate[static_cast<std::size_t>(slot - 1)].Name;
        if (name.empty())
            continue;
        any = true;
        AddReportLine("");
        AddReportLine("%" + ReportMessageText(kTemplateTerm) + " " + std::to_string(slot) + " " + quoted(name));
        addText(withoutTrailingBlanks(document.TextTemplateText(slot)) + "\r");
    }
    if (any)
        AddReportLine("");
}

void listNamespaces(const TDataDoc &dictionary)
{
    if (!dictionary.fDefaults.ListNamespaces)
        return;
    const std::int32_t last = dictionary.NumberOfCodeFolders();
    if (last > 0)
        AddReportLine("");
    // The bound is inclusive: with 2 code folders the records 0, 1 and 2 are listed, and with none
    // record 0 still is. The size check keeps the loop inside fNamespaces when it holds fewer
    // records.
    for (std::int32_t i = 0; i <= last && static_cast<std::size_t>(i) < dictionary.fNamespaces.size(); ++i) {
        const NamespaceRec &record = dictionary.fNamespaces[static_cast<std::size_t>(i)];
        const auto q = [](const std::string &text) { return "\"" + text + "\" "; };
        std::string head = (dictionary.fState.PercentKeywordStyle ? "%NAMESPACE " : "NAMESPACE: ") + q(record.Name);
        // The limits include the quotes and the blank that q adds. The keyword takes 11 characters
        // and a 20-character name 23 more, so such a heading is 34 long and fits into 35. A
        // description keeps its closing quote and blank up to 225 characters.
        std::string line = head.substr(0, 35) + q(record.Description).substr(0, 228);
        std::string paths = q(record.WindowsPath) + q(record.MacintoshPath) + q(record.LinuxPath);
        // The first flag set wins, in this order, so a record marked both NoCode and ReadOnly is
        // listed as "NoCode". With no flag set there is no access word.
        const char *access = record.NoCode      ? "NoCode"
                             : record.ReadOnly  ? "Read"
                             : record.ReadWrite ? "ReadWrite"
                             : record.Generate  ? "Generate"
                                                : nullptr;
        if (access)
            paths += "\"" + std::string(std::string_view(access) == "ReadWrite" ? "Write" : access) + "\"";
        // The three paths and the access word share this limit. The access word stands last, so
        // long paths cut it off first.
        line += paths.substr(0, 255);
        addText(line + (access ? "\r" : ""));
    }
}

// Makes a check box and adds it to the layout, whose parent widget becomes its owner; callers must
// not delete it. The object name identifies the box independently of its caption.
QCheckBox *check(QBoxLayout *layout, const char *name, const char *caption, bool on)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    layout->addWidget(box);
    return box;
}

// Like check, but for radio buttons. Qt makes radio buttons with the same parent exclude each
// other, so one choice's buttons must share a parent and a second choice in the same dialog needs
// its own group box.
QRadioButton *radio(QBoxLayout *layout, const char *name, const char *caption, bool on)
{
    auto *button = new QRadioButton(QString::fromLatin1(caption));
    button->setObjectName(QString::fromLatin1(name));
    button->setChecked(on);
    layout->addWidget(button);
    return button;
}

// The namespace choice: the project dictionary's namespace names, or a plain edit without them.
QComboBox *namespaceBox(QBoxLayout *layout, const TDictDoc &document)
{
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("NamespaceComboBox"));
    box->setEditable(true);
    // The names come from the current dictionary, which need not be the document being listed; a
    // requirement document can thus offer a dictionary's namespaces. Without a dictionary the cast
    // gives null and the list stays empty.
    if (auto *dictionary = dynamic_cast<TDataDoc *>(CurrentDictionaryDocument())) {
        std::vector<std::string> names;
        for (std::int32_t i = 0;
             i <= dictionary->NumberOfCodeFolders() && static_cast<std::size_t>(i) < dictionary->fNamespaces.size();
             ++i)
            names.push_back(dictionary->fNamespaces[static_cast<std::size_t>(i)].Name);
        // A single name offers no choice, so the list is filled only from two names on.
        if (names.size() > 1) {
            const bool caseSensitive = dictionary->fState.CaseSensitive;
            std::stable_sort(names.begin(), names.end(), [&](const std::string &a, const std::string &b) {
                return NameKey(a, caseSensitive) < NameKey(b, caseSensitive);
            });
            for (const std::string &name : names)
                box->addItem(platform::fromCp1252(name));
        }
    }
    // Must follow the addItem calls: the first item added to an empty combo box becomes current
    // and would replace the text in the edit.
    box->setEditText(platform::fromCp1252(document.fState.ListNamespacePrefix));
    layout->addWidget(box);
    return box;
}

// Cuts after the conversion to code page 1252, where each character is one byte, so the length
// counts characters and none is split.
std::string cut(const QString &text, std::size_t length)
{
    return platform::toCp1252(text).substr(0, length);
}

// Fills the controls from the document's settings and stores them back only after OK; Cancel
// returns false and leaves the settings as they were. Tests or callers that bypass it through an
// asker must set the same fields, since WriteEntryList reads nothing else.
bool showListEntriesDialog(TDictDoc &document)
{
    const bool requirements = isRequirementDocument(document);
    auto *dictionary = dynamic_cast<TDataDoc *>(&document);
    DictDocState &s = document.fState;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("ListEntryDlg"));
    dialog.setWindowTitle(QStringLiteral("List Entries"));
    auto *layout = new QVBoxLayout(&dialog);
    QRadioButton *all = radio(layout, "AllRadioButton", "All", s.ListRange == 2);
    QRadioButton *selected = radio(layout, "SelectedRadioButton", "Selected", s.ListRange == 3);
    QRadioButton *range = radio(layout, "RangeRadioButton", "Range", s.ListRange == 4);
    // A stored range other than 2, 3 or 4 checks none of the buttons, so All becomes the default.
    if (!all->isChecked() && !selected->isChecked() && !range->isChecked())
        all->setChecked(true);
    auto *rangeForm = new QFormLayout;
    auto *from = new QLineEdit(platform::fromCp1252(s.ListFrom));
    from->setObjectName(QStringLiteral("FromEdit"));
    auto *to = new QLineEdit(platform::fromCp1252(s.ListTo));
    to->setObjectName(QStringLiteral("ToEdit"));
    rangeForm->addRow(QStringLiteral("From"), from);
    rangeForm->addRow(QStringLiteral("To"), to);
    layout->addLayout(rangeForm);
    // The Types button edits this copy, not the document, so a type choice followed by Cancel is
    // lost as intended. The click handler holds it by reference, which is valid because
    // dialog.exec returns before the function ends.
    std::uint32_t types = static_cast<std::uint32_t>(s.ListTypes);
    QCheckBox *byType = check(layout, "ByTypeCheckBox", "By Type", s.ListByType);
    auto *typesButton = new QPushButton(QStringLiteral("Types"));
    typesButton->setObjectName(QStringLiteral("TypesButton"));
    layout->addWidget(typesButton);
    QObject::connect(typesButton, &QPushButton::clicked, &dialog, [&types] { AskEntryTypes(types); });
    QCheckBox *docRefs = check(layout, "ListDocumentReferencesCheckBox", "List Document References", s.ListDocRefs);
    QCheckBox *templates = check(layout, "ListTemplatesCheckBox", "List Text Templates", s.ListTextTemplates);
    QCheckBox *inComposition = check(layout, "ListEntriesInCompositionCheckBox",
                                     "Include Referenced and Member Entries",
                                     dictionary && dictionary->fDefaults.ListEntriesInComposition);
    QCheckBox *strip = check(layout, "StripDiagramReferencesCheckBox", "Strip Diagram References",
                             dictionary && dictionary->fDefaults.StripDiagramReferences);
    QCheckBox *namespaces = check(layout, "ListNamespacesCheckBox", "List Namespaces",
                                  dictionary && dictionary->fDefaults.ListNamespaces);
    QCheckBox *targets = check(layout, "ListTargetReferencesCheckBox", "List Target References",
                               s.ListTargetReferences);
    QCheckBox *byNamespace = check(layout, "ByNamespaceCheckBox", "By Namespace", s.ListByNamespace);
    QComboBox *nsBox = namespaceBox(layout, document);
    QCheckBox *toDisk = check(layout, "ListToDiskCheckBox", "List To Disk", s.ListEntriesToDisk);
    QCheckBox *append = check(layout, "AppendTextToReportCheckBox", "Append Text To Report", AppendTextToReport);
    // The controls that do not apply are hidden, not left out, so the code after OK can read all
    // of them without null checks. A hidden box still holds its starting value.
    if (requirements) {
        for (QWidget *hidden : std::initializer_list<QWidget *>{byType, typesButton, inComposition, strip, namespaces})
            hidden->hide();
    } else {
        targets->hide();
    }
    AddOkCancelButtons(&dialog, layout);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The numbers are those WriteEntryList tests: 2 lists all entries, 3 the selected ones and 4
    // the range from ListFrom to ListTo.
    s.ListRange = range->isChecked() ? 4 : selected->isChecked() ? 3 : 2;
    s.ListFrom = cut(from->text(), 255);
    s.ListTo = cut(to->text(), 255);
    s.ListDocRefs = docRefs->isChecked();
    s.ListTextTemplates = templates->isChecked();
    s.ListTargetReferences = targets->isChecked();
    s.ListByNamespace = byNamespace->isChecked();
    s.ListNamespacePrefix = cut(nsBox->currentText(), kMaxNamespace);
    s.ListEntriesToDisk = toDisk->isChecked();
    AppendTextToReport = append->isChecked();
    // For a requirement document the type filter stays untouched, and the three fDefaults settings
    // exist only on the dictionary class.
    if (dictionary) {
        s.ListByType = byType->isChecked();
        s.ListTypes = static_cast<std::int32_t>(types);
        dictionary->fDefaults.ListEntriesInComposition = inComposition->isChecked();
        dictionary->fDefaults.StripDiagramReferences = strip->isChecked();
        dictionary->fDefaults.ListNamespaces = namespaces->isChecked();
    }
    return true;
}

// Works like showListEntriesDialog, with Cancel changing nothing. The type filter, the namespace
// filter and AppendTextToReport are the same settings that dialog edits, so a change made here
// also shows there; the disk choice is separate.
bool showWhereUsedDialog(TDictDoc &document)
{
    const bool requirements = isRequirementDocument(document);
    DictDocState &s = document.fState;
    WhereUsedStrings &strings = CurrentWhereUsedStrings();
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("ListWhereUsedDlg"));
    dialog.setWindowTitle(QStringLiteral("List Where Used"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout;
    auto *find = new QLineEdit(platform::fromCp1252(strings.Find));
    find->setObjectName(QStringLiteral("GotoEdit"));
    auto *following = new QLineEdit(platform::fromCp1252(strings.Following));
    following->setObjectName(QStringLiteral("FollowingTextEdit"));
    form->addRow(QStringLiteral("Find what string?"), find);
    form->addRow(QStringLiteral("Following text:"), following);
    layout->addLayout(form);
    auto *fieldGroup = new QGroupBox(QStringLiteral("Field"));
    auto *fields = new QVBoxLayout(fieldGroup);
    // Requirement documents use the same entry fields under other captions: Composition is shown
    // as Parent and References as Child. WriteWhereUsed labels its lines the same way.
    QCheckBox *name = check(fields, "NameCheckBox", "Name", s.SearchNameField);
    QCheckBox *composition = check(fields, "CompositionCheckBox", requirements ? "Parent" : "Composition",
                                   s.SearchComPosField);
    QCheckBox *definition = check(fields, "DefinitionCheckBox", "Definition", s.SearchDefinitionField);
    QCheckBox *references = check(fields, "ReferencesCheckBox", requirements ? "Child" : "References",
                                  s.SearchReferencesField);
    layout->addWidget(fieldGroup);
    auto *matchGroup = new QGroupBox(QStringLiteral("Match"));
    auto *match = new QVBoxLayout(matchGroup);
    QRadioButton *whole = radio(match, "WholeRadioButton", "Whole", s.WholeMatch);
    // The Partial button is not kept in a variable, because the state of Whole alone decides the
    // setting.
    radio(match, "PartialRadioButton", "Partial", !s.WholeMatch);
    std::uint32_t types = static_cast<std::uint32_t>(s.ListTypes);
    QCheckBox *byType = check(match, "ByTypeCheckBox", "By Type", s.ListByType);
    auto *typesButton = new QPushButton(QStringLiteral("Types"));
    typesButton->setObjectName(QStringLiteral("TypesBitBtn"));
    match->addWidget(typesButton);
    QObject::connect(typesButton, &QPushButton::clicked, &dialog, [&types] { AskEntryTypes(types); });
    QCheckBox *byNamespace = check(match, "ByNamespaceCheckBox", "By Namespace", s.ListByNamespace);
    QComboBox *nsBox = namespaceBox(match, document);
    layout->addWidget(matchGroup);
    QCheckBox *contents = check(layout, "ListContentsCheckBox", "List Contents", s.ListContents);
    QCheckBox *toDisk = check(layout, "ListToDiskCheckBox", "List To Disk", s.WhereUsedToDisk);
    QCheckBox *append = check(layout, "AppendTextToReportCheckBox", "Append Text To Report", AppendTextToReport);
    if (requirements) {
        byType->hide();
        typesButton->hide();
    }
    AddOkCancelButtons(&dialog, layout);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    strings.Find = cut(find->text(), kMaxFindString);
    strings.Following = cut(following->text(), kMaxFindString);
    AppendTextToReport = append->isChecked();
    s.SearchNameField = name->isChecked();
    s.SearchComPosField = composition->isChecked();
    s.SearchDefinitionField = definition->isChecked();
    s.SearchReferencesField = references->isChecked();
    s.ListContents = contents->isChecked();
    s.WholeMatch = whole->isChecked();
    s.WhereUsedToDisk = toDisk->isChecked();
    s.ListByNamespace = byNamespace->isChecked();
    s.ListNamespacePrefix = cut(nsBox->currentText(), kMaxNamespace);
    if (!requirements) {
        s.ListByType = byType->isChecked();
        s.ListTypes = static_cast<std::int32_t>(types);
    }
    return true;
}

// Compares under the document's case rule. An empty prefix is a filter too: it keeps just the
// entries without a namespace.
bool namespaceDiffers(const TDictDoc &document, const std::string &name)
{
    const bool caseSensitive = document.fState.CaseSensitive;
    return NameKey(namespaceOf(name), caseSensitive) != NameKey(document.fState.ListNamespacePrefix, caseSensitive);
}

} // namespace

// Answers true when there is nothing to read, that is for a document that is no team document or
// has no session. Otherwise the session's answer decides whether the list may go on.
bool ReadListTeamCommon(TDictDoc &document)
{
    if (!document.IsTeamDocument())
        return true;
    DictionaryTeamSessionApi *session = document.TeamSession();
    return !session || session->ReadCommon();
}

void WriteListTeamCommon(TDictDoc &document, bool bump)
{
    if (!document.IsTeamDocument())
        return;
    if (DictionaryTeamSessionApi *session = document.TeamSession())
        session->WriteCommon(bump);
}

// One object for the whole run, returned by reference: the dialog or an asker writes into it and
// WriteWhereUsed reads it.
WhereUsedStrings &CurrentWhereUsedStrings()
{
    static WhereUsedStrings strings;
    return strings;
}

bool WhereUsedMatches(const std::string &text, const std::string &find, const std::string &following, bool wholeMatch,
                      bool caseSensitive)
{
    // An empty search string would be found at every position, so it matches nothing instead.
    if (find.empty())
        return false;
    const std::string haystack = NameKey(text, caseSensitive);
    const std::string needle = NameKey(find, caseSensitive);
    std::size_t start = 0;
    std::size_t followingEnd = 0;
    if (!following.empty()) {
        // Only the first occurrence of the following text counts; a later one on another line is
        // not tried.
        const std::size_t at = haystack.find(NameKey(following, caseSensitive));
        if (at == std::string::npos)
            return false;
        start = at;
        followingEnd = at + following.size();
    }
    // Moves on by one character, not by the needle's length, so overlapping occurrences are tried
    // as well.
    for (std::size_t at = haystack.find(needle, start); at != std::string::npos; at = haystack.find(needle, at + 1)) {
        if (!following.empty()) {
            // The search starts where the following text begins, so a hit may lie before its end.
            // Taking the smaller position then leaves no stretch to check for a line end.
            const std::size_t from = std::min(followingEnd, at);
            // In "type: int\rsize" with "type:" as following text and "size" as find string, the
            // following text ends at 5, the line end is at 9 and the hit at 10, so there is no
            // match. Returning is right here, because later hits lie behind the same line end.
            if (haystack.find('\r', from) < at)
                return false;
        }
        // Searching "concat cat" for "cat" first hits position 3, where the "n" before it rules it
        // out, then position 7, which has a blank before it and the end of the text after it and
        // so matches.
        if (wholeMatch) {
            const bool before = at > 0 && isNameCharacter(static_cast<unsigned char>(haystack[at - 1]));
            const std::size_t end = at + needle.size();
            const bool after = end < haystack.size() && isNameCharacter(static_cast<unsigned char>(haystack[end]));
            if (before || after)
                continue;
        }
        return true;
    }
    return false;
}

// Writes the headings, then each entry that passes all filters. False means a range name was not
// found, with LastError set, or that the progress stopped the walk.
bool WriteEntryList(TDDTextCom &command, TDictDoc &document)
{
    const DictDocState &s = document.fState;
    const bool requirements = isRequirementDocument(document);
    const bool caseSensitive = s.CaseSensitive;
    ListToDisk = s.ListEntriesToDisk;
    std::string fromKey, toKey;
    // The range is checked before the first report line, so a wrong name leaves the report
    // untouched. The keys are made with the same case rule as the entry keys they are compared
    // with below.
    if (s.ListRange == 4) {
        fromKey = MakeEntryKey(s.ListFrom, caseSensitive);
        toKey = MakeEntryKey(s.ListTo, caseSensitive);
        if (document.FindEntryID(s.ListFrom) == 0) {
            LastError = kFromNotFound;
            return false;
        }
        if (document.FindEntryID(s.ListTo) == 0) {
            LastError = kToNotFound;
            return false;
        }
    }
    AddReportLine("");
    // This is the document's total number of entries, not the number that passes the filters.
    std::string head = std::string(requirements ? "REQUIREMENTS: " : "DICTIONARY: ") + documentName(document)
                       + "  ENTRIES: " + std::to_string(s.NumberOfEntries);
    if (s.ListByType && !requirements)
        head += "  By Type";
    AddReportLine(head + dateAndTime());
    listDocumentReferences(document);
    listTextTemplates(document);
    if (auto *dictionary = dynamic_cast<TDataDoc *>(&document))
        listNamespaces(*dictionary);

    // Gathered once into a set, so that the walk does not search the list of selected IDs again
    // for each entry.
    std::unordered_set<std::int32_t> selection;
    if (s.ListRange == 3) {
        for (const std::int32_t id : document.SelectedIDs())
            selection.insert(id);
    }
    std::string block;
    // One writer serves the whole walk, because its Written set is what prevents repeated entries.
    // It appends its text to block, which is emptied after each entry so that no text is added
    // twice.
    EntryTextWriter writer(document, block);
    EntryWalk walk;
    TDDEntry *entry = nullptr;
    ReportProgress progress;
    while (document.BinaryEach(walk, s.StartID, entry)) {
        if (!entry)
            continue;
        if (s.ListRange == 4) {
            const std::string key = MakeEntryKey(entry->Name, caseSensitive);
            // Both ends belong to the range. If From sorts after To, no entry passes.
            if (key < fromKey || key > toKey)
                continue;
        }
        // Type and ListTypes are bit masks, and one common bit is enough: with ListTypes 6 an
        // entry of type 2 is kept and one of type 1 is not. An entry of type 0 shares no bit and
        // is left out.
        if (!requirements && s.ListByType
            && (static_cast<std::uint32_t>(entry->Type) & static_cast<std::uint32_t>(s.ListTypes)) == 0)
            continue;
        if (s.ListRange == 3 && selection.count(entry->ID) == 0)
            continue;
        if (s.ListByNamespace && namespaceDiffers(document, entry->Name))
            continue;
        // An entry already written as one another entry uses is not written again.
        if (writer.Written.count(entry->ID) != 0)
            continue;
        writer.WriteEntryAsText(*entry);
        addText(block);
        block.clear();
        // A stop leaves before command.AddText is reached and makes DoListEntries return false.
        if (!progress.Continue())
            return false;
    }
    command.AddText();
    return true;
}

// Searches the chosen fields of each entry that passes the type and namespace filters. Without a
// hit, or with an empty search string, the report holds just its headings and the result is still
// true.
bool WriteWhereUsed(TDDTextCom &command, TDictDoc &document)
{
    const DictDocState &s = document.fState;
    const bool requirements = isRequirementDocument(document);
    const WhereUsedStrings &strings = CurrentWhereUsedStrings();
    ListToDisk = s.WhereUsedToDisk;
    std::string block;
    EntryTextWriter writer(document, block);
    AddReportLine("");
    AddReportLine("WHERE USED: " + strings.Find);
    std::string head = std::string(requirements ? "REQUIREMENTS: " : "DICTIONARY: ") + documentName(document);
    if (s.ListByType && !requirements)
        head += "  By Type";
    AddReportLine(head + dateAndTime());
    const auto matches = [&](const std::string &text) {
        return WhereUsedMatches(text, strings.Find, strings.Following, s.WholeMatch, s.CaseSensitive);
    };
    ReportProgress progress;
    // Goes through the IDs in ascending order, not through the entry walk of WriteEntryList. IDs
    // without an entry give null and are skipped.
    for (std::int32_t id = 1; id <= document.MaxID(); ++id) {
        TDDEntry *entry = document.EntryAt(id);
        if (!entry)
            continue;
        if (!requirements && s.ListByType
            && (static_cast<std::uint32_t>(entry->Type) & static_cast<std::uint32_t>(s.ListTypes)) == 0)
            continue;
        if (s.ListByNamespace && namespaceDiffers(document, entry->Name))
            continue;
        struct Field {
            bool searched;
            const char *label;
            std::string text;
        };
        // The references have to be turned into text first, so this is done only when that field
        // is searched; the unused text is never matched.
        const Field fields[] = {
            {s.SearchNameField, "Name", entry->Name},
            {s.SearchComPosField, requirements ? "Parent" : "Composition", entry->Composition},
            {s.SearchDefinitionField, "Definition", entry->Definition},
            {s.SearchReferencesField, requirements ? "Child" : "References",
             s.SearchReferencesField ? document.ReferencesToText(entry->References, false) : std::string()},
        };
        // With ListContents an entry is written once, however many of its fields match. Without it
        // each matching field gets its own line, so a hit in both Name and Definition gives two
        // lines.
        bool any = false;
        for (const Field &field : fields) {
            if (!field.searched || !matches(field.text))
                continue;
            any = true;
            if (!s.ListContents)
                AddReportLine("Entry: " + entry->Name + "  Field: " + field.label);
        }
        if (any && s.ListContents) {
            writer.WriteEntryAsText(*entry);
            addText(block);
            block.clear();
        }
        // Asked for each entry that was searched, matching or not, so a search with few hits can
        // still be stopped.
        if (!progress.Continue())
            return false;
    }
    command.AddText();
    return true;
}

// Returns the asker that was set before, so a test can put it back when it ends.
ListDialogAsker SetListEntriesAsker(ListDialogAsker asker)
{
    return std::exchange(listAsker(), std::move(asker));
}

ListDialogAsker SetWhereUsedAsker(ListDialogAsker asker)
{
    return std::exchange(whereAsker(), std::move(asker));
}

// Returns true only when the list was written to its end. A command without a dictionary or
// requirement document, or a refused read of the common state, ends it before any dialog.
bool DoListEntries(TDDTextCom &command)
{
    auto *document = dynamic_cast<TDictDoc *>(command.fDictDoc);
    if (!document || !ReadListTeamCommon(*document))
        return false;
    const bool ok = listAsker() ? listAsker()(*document) : showListEntriesDialog(*document);
    bool done = false;
    if (ok) {
        // The choices are stored in the document, so OK counts as a change to it. Team documents
        // are left out here; their common state is written back below.
        if (!document->IsTeamDocument())
            document->BumpChangeCount();
        done = WriteEntryList(command, *document);
    }
    WriteListTeamCommon(*document, true);
    return done;
}

// Same sequence as DoListEntries, with the Where Used dialog and writer.
bool DoWhereUsed(TDDTextCom &command)
{
    auto *document = dynamic_cast<TDictDoc *>(command.fDictDoc);
    if (!document || !ReadListTeamCommon(*document))
        return false;
    const bool ok = whereAsker() ? whereAsker()(*document) : showWhereUsedDialog(*document);
    bool done = false;
    if (ok) {
        if (!document->IsTeamDocument())
            document->BumpChangeCount();
        done = WriteWhereUsed(command, *document);
    }
    // Runs after Cancel or a stopped search too, but the time stamp is bumped only when the report
    // was completed.
    WriteListTeamCommon(*document, done);
    return done;
}
