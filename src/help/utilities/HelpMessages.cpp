/*
 * Turns message numbers into texts and puts them to the user through the runtime's message box
 * handler. HelpError and HelpCustomMessage carry a failure from the routine that met it to the
 * level that shows it; ShowHelpError() reads them and ShowHelpErrorOnce() also clears the number.
 * The notices and questions alike end in ask(), which returns a preset answer when no handler is
 * installed. Texts for numbers come from textOrFallback(), so a box asked for by an unknown number
 * still says something.
 */
#include "help/utilities/HelpMessages.h"

#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"

#include <map>

// 0 means that nothing is pending. A routine using kHelpCustomMessage must fill HelpCustomMessage
// as well, or message 3 is shown in its place.
std::int32_t HelpError = 0;
QString HelpCustomMessage;

namespace {

const std::map<std::int32_t, const char *> &messageTable()
{
    // Built at the first call, so a lookup works even while other globals are still being
    // initialised. The numbers have gaps, such as 17; GetHelpMessageText() answers those with an
    // empty text. Entry 3 must stay, as textOrFallback() falls back on it.
    static const std::map<std::int32_t, const char *> table = {
        {1, "FILE NOT FOUND.  Unable to locate file: "},
        {2, "CANNOT MOVE TOPICS.  You cannot move a topic subtree to a location within that subtree."},
        {3, "Undefined error message."},
        {11, "TOO MANY LINKS.  Exceeded the maximum allowed link definitions for one topic."},
        {12, "TOO MANY LINKS.  Exceeded the maximum allowed global link definitions."},
        {13, "CONFIRM DELETE.  Do you want to permanently delete this topic?"},
        {14, "INVALID EXTERNAL LINK.  External links use the following syntax in the Topic Title: "
             "[FilePath]TopicTitle"},
        {15, " replacements made."},
        {16, "Text string not found."},
        {18, "DUPLICATE TOPICS: The following duplicate topics were not imported: "},
        {19, "Successfully imported topics: "},
        {20, "PICTURE PROCESSING.  Please wait for a large picture to be processed."},
        {21, "Would you like to Trim, Scale or Cancel this image?"},
        {22, "NESTED TAG.  You cannot nest a tag  within  an  existing  tag.  Place the insertion bar "
             "elsewhere first."},
        {23, "IMAGE TOO BIG.  To conserve screen space, reduce memory requirements and avoid delays in "
             "opening and navigating help, images should not exceed about 200x200 pixels.  Would you "
             "like to trim or scale this image?"},
        {24, "INSUFFICIENT MEMORY.  Unable to process picture due to lack of memory."},
        {25, "NO TOPIC SELECTED.  First click to select the topic you want to edit or click New to "
             "create a new topic."},
        {27, "CREATE DEFAULT TOPIC IDS.  This command will create default topic IDs for empty ID fields "
             "based on the topic title.  Non alphanumeric characters are dropped from title and then "
             "truncated to 40 characters.  Continue?"},
        {28, "A group of topics will be deleted from "},
        {29, "INVALID NESTING.  The selected group of topics cannot be positioned at this nesting "
             "level."},
        {30, "ALPHABETIZE DISABLED.  The alphabetize feature is only supported when all topics in the "
             "group are at the same nesting level."},
        {31, "MISMATCHING LINK.  An existing global link has matching words but a different target "
             "topic for title: "},
        {32, "INVALID UNC PATH.  UNC paths refer to shared folders on networked computers and use the "
             "form \\\\computer\\sharedfolder"},
        {33, "CANNOT CREATE FOLDER.  The folder could not be created at the specified location in the "
             "directory tree.  You may not have the required privileges."},
        {34, "ACTION FAILED.  The specified application file or path was not found."},
        {35, "ACTION FAILED.  The specified application failed to run."},
        {36, "ACTION FAILED.  The specified DLL could not be loaded."},
        {37, "ACTION FAILED.  The specified procedure could not be found in the loaded DLL."},
        {38, "ACTION DELETE.  Any existing references to this action will be undefined.  Are you sure "
             "you want to delete this action?"},
        {39, "TABLE DELETE.  Any existing references to this table will be undefined.  Are you sure "
             "you want to delete this table?"},
        {40, "UNSUPPORTED FORMAT.  The data format on the clipboard is not supported."},
        {41, "MISMATCHING FORMAT.  Unable to write file because the file extention does not match the "
             "selected output format."},
        {43, "Click YES to import from ASCII text file, NO to import from Unicode clipboard or Cancel "
             "to abort command."},
    };
    return table;
}

QString textOrFallback(std::int32_t number)
{
    // The custom number is tested first because the table has no entry for -1. Number 17 finds no
    // entry, comes back empty and so becomes message 3, as does an empty custom message.
    QString text = number == kHelpCustomMessage ? HelpCustomMessage : GetHelpMessageText(number);
    if (text.isEmpty())
        text = GetHelpMessageText(3);
    return text;
}

// The texts are Unicode, so they go through the seam in their UTF-8 form (a path may hold any
// letter); the Windows-1252 form rides along for handlers that read only that. The handler is taken
// and put back at once, so the box goes to whatever answers the program's boxes.
BoxAnswer ask(BoxKind kind, const QString &text, BoxAnswer unattended)
{
    MessageBoxHandler handler = SetMessageBoxHandler({});
    SetMessageBoxHandler(handler);
    // With no handler no box appears and the caller's preset answer counts. Both question
    // functions pass Yes, so an unattended run goes on as if the user had agreed.
    if (!handler)
        return unattended;
    return handler(BoxRequest{kind, {}, platform::toCp1252(text), text.toStdString()});
}

} // namespace

QString GetHelpMessageText(std::int32_t number)
{
    const auto &table = messageTable();
    const auto found = table.find(number);
    // An unknown number gives an empty text and no error; code that shows it to the user goes
    // through textOrFallback() instead.
    return found == table.end() ? QString() : QString::fromUtf8(found->second);
}

void ShowInformation(const QString &text)
{
    // The answer is dropped, as a notice has nothing to decide.
    ask(BoxKind::Information, text, BoxAnswer::Ok);
}

void ShowHelpError()
{
    // HelpError is left as it is, so a second call shows the same message again.
    if (HelpError != 0)
        ShowInformation(textOrFallback(HelpError));
}

void ShowHelpErrorOnce()
{
    ShowHelpError();
    // Cleared only after the box, since ShowHelpError() reads the number. HelpCustomMessage keeps
    // its text, which is not shown again until the number is set to -1 once more.
    HelpError = 0;
}

bool AskHelpYesNo(std::int32_t number)
{
    // Any answer other than Yes counts as a refusal.
    return ask(BoxKind::YesNo, textOrFallback(number), BoxAnswer::Yes) == BoxAnswer::Yes;
}

void AskHelpYesNoCancel(std::int32_t number, bool &yes, bool &cancel)
{
    // The limit counts the UTF-16 units of the QString. It is applied before ask() makes the 8-bit
    // forms, so the UTF-8 form can be longer than 255 bytes when the text holds letters beyond
    // ASCII.
    const BoxAnswer answer = ask(BoxKind::YesNoCancel, textOrFallback(number).left(kHelpQuestionLimit), BoxAnswer::Yes);
    // Both results are set whatever they held before. No leaves both false, and they are never
    // both true, so a caller tells the three answers apart from the pair.
    yes = answer == BoxAnswer::Yes;
    cancel = answer == BoxAnswer::Cancel;
}
