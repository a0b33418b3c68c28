/*
 * Lets a script drive the screen window in browse mode through the services in ScreenBrowseHooks.
 * RegisterBrowseTags ties each keyword to a lambda, which calls one of the handlers here with its
 * action fixed. A handler that needs a parameter takes and evaluates it first, gives up if
 * LastError is set, and only then asks for hooks or touches the window. Media and web tags share
 * findOrganizerItem, which turns an organizer name and an item number into a file or address with
 * its host. Results and failures travel through the shared LastError and CustomMessage.
 */
#include "scripting/tags/BrowseTags.h"

#include "app/core/TMidi.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/FilePath.h"
#include "platform/LocalPath.h"
#include "platform/ShellOpen.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NamedValues.h"
#include "scripting/ScriptExpression.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/TagTable.h"
#include "scripting/services/ScreenBrowseServices.h"
#include "scripting/tags/BrowseMediaControls.h"
#include "scripting/tags/DocumentAddresses.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace {

using F = TagFamily;

const char *const kNotAvailable = "screen browse tags";

// Stops the run when the screen prototyping has not registered what the tag needs.
bool hooksAvailable(const std::string &keyword, bool available)
{
    // The answer is handed back after the report, so a handler can test its hooks and leave in one
    // condition.
    if (!available)
        StopUnavailableTag(keyword, kNotAvailable);
    return available;
}

// A box with the text alone; the run goes on.
void plainBox(const std::string &text)
{
    // ShowLastInfo takes no arguments, so the text and the code must both be in the shared state
    // before it is called.
    CustomMessage = text;
    LastError = kCustomMessage;
    ShowLastInfo();
}

// Leading blanks are skipped, then the whole rest must be a number. " 12" gives 12; an empty text,
// "12 ", "+5", "3.5" and a number too large for an int all give 0, so callers cannot tell a bad
// number from a written 0.
int toInteger(const std::string &text)
{
    int value = 0;
    const char *first = text.data();
    const char *last = text.data() + text.size();
    while (first < last && *first == ' ')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last ? value : 0;
}

// The ";"-separated fields of the parameter, each evaluated.
std::vector<std::string> evaluatedFields(ScriptInterpreter &s)
{
    const std::string parameter = s.TakeTagParameter(true);
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = parameter.find(';', start);
        // For "Clips;2;5" the first cut is at 5 and gives "Clips", the next search starts at 6 and
        // gives "2", and the last field finds no ";" and runs to the end.
        fields.push_back(s.DoGetVariable(parameter.substr(start, end == std::string::npos ? end : end - start)));
        // After a failed evaluation the later fields are left unevaluated; callers must look at
        // LastError before they use the result.
        if (LastError != 0 || end == std::string::npos)
            break;
        start = end + 1;
    }
    // Padding to three fields lets callers read fields[0] to fields[2] without a size check. A
    // field left out is empty, which toInteger reads as 0.
    fields.resize(std::max<std::size_t>(fields.size(), 3));
    return fields;
}

// Shows the screen with the evaluated title, or steps back through the history for the word
// LastScreen.
void gotoScreen(ScriptInterpreter &s, const std::string &keyword)
{
    const std::string title = s.DoGetVariable(s.TakeTagParameter(true));
    if (LastError != 0)
        return;
    const ScreenBrowseServices &h = ScreenBrowseHooks;
    if (!hooksAvailable(keyword, h.ActiveBrowseDocument.Available() && h.ShowBrowseScreen.Available()))
        return;
    TMultiDoc *document = h.ActiveBrowseDocument();
    if (!document)
        return;
    const std::int16_t current = h.CurrentBrowseScreen();
    // The word is matched exactly and before the name lookup, so a screen with this title cannot
    // be reached by name.
    if (title == "LastScreen") {
        const std::int16_t last = h.PopScreenHistory();
        // Stepping back pushes nothing onto the history. The popped entry is used up even when it
        // is the current screen and nothing is shown.
        if (last > 0 && last != current)
            h.ShowBrowseScreen(last);
        return;
    }
    // The lookup fills two numbers, but only the diagram counts here; the table number is dropped.
    std::int16_t diagram = 0, table = 0;
    document->FindDiagramOrTableByName(title, diagram, table);
    if (diagram > 0 && diagram != current) {
        // PushScreenHistory is given no screen number, so it is called while the screen being left
        // is still the current one. Going to the screen already shown adds no entry.
        h.PushScreenHistory();
        h.ShowBrowseScreen(diagram);
    }
}

void refreshBrowseScreen(ScriptInterpreter &s, const std::string &keyword)
{
    if (!hooksAvailable(keyword, ScreenBrowseHooks.RefreshBrowseScreen.Available()))
        return;
    // The callback looks up a variable of this run by name; for an unknown name it returns false
    // and leaves the value untouched. It holds the interpreter by reference, so it may only be
    // used while this run exists.
    ScreenBrowseHooks.RefreshBrowseScreen([&s](const std::string &name, std::string &value) {
        const int found = s.FindVariable(name);
        if (found < 0)
            return false;
        value = s.fVariableValues[std::size_t(found)];
        return true;
    });
}

// Stores a name and value through RememberNamePair. The first token is the name; if "=" and at
// least one more token follow, the value is evaluated from the third token on. A name alone, or a
// name with "=" and nothing after it, is stored with an empty value.
void global(ScriptInterpreter &s)
{
    const std::string assignment = s.TakeTagParameter(false);
    try {
        ScriptExpression expression(s);
        expression.Tokenize(assignment);
        const std::vector<std::string> &tokens = expression.Tokens();
        if (tokens.empty() || LastError != 0)
            return;
        std::string value;
        if (tokens.size() > 2 && tokens[1] == "=") {
            value = expression.EvaluateTokens(2, tokens.size());
            if (LastError != 0)
                return;
        }
        RememberNamePair(tokens[0], value);
    } catch (const MyException &) {
        // An exception from the expression code ends here as an ordinary script error that quotes
        // the whole assignment, so it does not pass out through the tag handler.
        std::string text;
        GetMessageText(2712, text);
        CustomMessage = text + "\"" + assignment + "\"";
        LastError = kCustomMessage;
    }
}

void notePlay(ScriptInterpreter &s)
{
    // The three fields go to PlayNote as integers. The last is cut to its low byte, so 300 becomes
    // 44.
    const std::vector<std::string> fields = evaluatedFields(s);
    if (LastError != 0)
        return;
    // In browse mode the note plays on the output browse mode opened; only a script run outside it
    // opens one of its own.
    TMidi *midi = ScreenBrowseHooks.BrowseNoteOutput();
    if (!midi) {
        // This is a reference to the shared pointer, so the output made below stays for later
        // notes and InitMIDI runs once for it. An output already put there is used as it is.
        std::unique_ptr<TMidi> &own = ScriptNoteOutput();
        if (!own) {
            own = std::make_unique<TMidi>();
            own->InitMIDI();
        }
        midi = own.get();
    }
    // The note's half second passes on a timer with the windows answering; the script goes on after it.
    midi->PlayNote(toInteger(fields[0]), toInteger(fields[1]), std::uint8_t(toInteger(fields[2]) & 0xFF));
}

// The organizer item a media or web tag names, with the host it is shown on.
struct OrganizerItem {
    // Filled step by step by findOrganizerItem; the contents are complete only when that returned
    // true.
    QWidget *host = nullptr;
    ScreenBrowseOrganizer organizer;
    std::string item;
    std::vector<std::string> fields;
};

// The caller says which organizer style it accepts: media passes 7 and webPage passes 6. A missing
// host, an unknown organizer, another style or a bad item number gives false without a message.
bool findOrganizerItem(ScriptInterpreter &s, const std::string &keyword, std::int16_t style, OrganizerItem &found)
{
    found.fields = evaluatedFields(s);
    if (LastError != 0)
        return false;
    const ScreenBrowseServices &h = ScreenBrowseHooks;
    if (!hooksAvailable(keyword, h.FindBrowseOrganizer.Available() && h.BrowseMediaHost.Available()))
        return false;
    found.host = h.BrowseMediaHost();
    if (!found.host || !h.FindBrowseOrganizer(found.fields[0], found.organizer) || found.organizer.Style != style)
        return false;
    const int index = toInteger(found.fields[1]);
    // Item numbers count from 1: with three items, 3 picks index 2, while 4 is refused. The test
    // for values below 1 is needed because 0 would pass the size test and then wrap around in the
    // subtraction.
    if (index < 1 || std::size_t(index) > found.organizer.Items.size())
        return false;
    found.item = found.organizer.Items[std::size_t(index - 1)];
    return true;
}

// The media file of an item: one without a folder lies beside the screen document.
QString mediaFile(const std::string &item)
{
    // "clip.wav" is looked for in the document's folder, while "sounds\clip.wav" is taken as
    // written. Without a document, or with one that has no folder, the bare name is used too.
    const platform::FilePath named = platform::FilePath::fromRecorded(item);
    if (item.find('\\') == std::string::npos && item.find('/') == std::string::npos) {
        TMultiDoc *document = ScreenBrowseHooks.ActiveBrowseDocument();
        const platform::FilePath folder = document ? document->fFilename.folder() : platform::FilePath();
        if (!folder.empty())
            return platform::localPath((folder / named).toQString());
    }
    return platform::localPath(named.toQString());
}

enum class MediaAction { Play, Repeat, Stop, Volume, Position };

// Every action, even Stop or Volume, first needs an item whose file exists and whose format is
// supported. A missing file ends the tag quietly; an unsupported one shows a box.
void media(ScriptInterpreter &s, const std::string &keyword, bool video, MediaAction action)
{
    OrganizerItem found;
    if (!findOrganizerItem(s, keyword, 7, found))
        return;
    const QString file = mediaFile(found.item);
    if (!QFileInfo(file).isFile())
        return;
    if (!BrowseMediaSupported(file, video)) {
        plainBox((video ? "Unsupported Video Format: " : "Unsupported Audio Format: ") + std::string("\r\r")
                 + platform::FilePath::fromQString(file).inMessage());
        return;
    }
    BrowseMediaPlayer *player = BrowseMediaPlayer::Current(found.host);
    // A sound's player has no picture: a video after it gets a player with a panel, at the
    // sound's volume.
    if (player && video && !player->IsVideo()) {
        // The volume is read before Forget, because the old player is not to be used after that
        // call. In the other direction no swap is made: a sound can use a video's player.
        const int volume = player->Volume();
        player->Forget();
        player = new BrowseMediaPlayer(found.host, true);
        player->SetVolume(volume);
    }
    if (!player)
        player = new BrowseMediaPlayer(found.host, video);
    // The file is set before the action is chosen, so Volume and Position also work on the item
    // the tag names.
    player->SetFile(file);
    if (video)
        player->PlaceVideo(found.organizer.Shown);
    switch (action) {
    case MediaAction::Play:
    case MediaAction::Repeat:
        player->Play(action == MediaAction::Repeat);
        break;
    case MediaAction::Stop:
        player->Forget();
        break;
    case MediaAction::Volume:
        // The script's scale of 0 to 10 becomes 0 to 1000: 7 gives 700, 15 is held at 1000, and a
        // missing field gives 0.
        player->SetVolume(std::clamp(toInteger(found.fields[2]), 0, 10) * 100);
        break;
    case MediaAction::Position:
        player->Stop();
        // The product is made in 64 bits, since an int would overflow from 2147484 on. Play then
        // resumes with the repeat setting the player already had.
        player->SetPosition(qint64(toInteger(found.fields[2])) * 1000);
        player->Play(player->Repeating());
        break;
    }
}

enum class WebAction { Show, Hide, Browser };

// The lookup must come first in the condition, as it fills the item that is then searched for
// "http". An item without it is ignored.
void webPage(ScriptInterpreter &s, const std::string &keyword, WebAction action)
{
    OrganizerItem found;
    if (!findOrganizerItem(s, keyword, 6, found) || found.item.find("http") == std::string::npos)
        return;
    const QString address = QString::fromStdString(found.item);
    // The external browser needs no page in the host, so this action ends here whether or not the
    // address may be opened.
    if (action == WebAction::Browser) {
        if (MayOpenAddress(s, found.item))
            platform::openAddressWithAssociatedApplication(address);
        return;
    }
    // Hide takes this step too, so the page has its place and address before it is hidden.
    ShowBrowseWebPage(found.host, found.organizer.Shown, address);
    if (action == WebAction::Hide)
        HideBrowseWebPage(found.host);
}

} // namespace

std::unique_ptr<TMidi> &ScriptNoteOutput()
{
    // Created on the first call and kept until the program ends. Returning a reference lets
    // callers fill or replace the pointer itself.
    static std::unique_ptr<TMidi> output;
    return output;
}

void RegisterBrowseTags(ScriptTagTable &t)
{
    t.Add(F::BrowseDatesMedia, "GOTOSCREEN",
          [](ScriptInterpreter &s, const std::string &k, std::string &) { gotoScreen(s, k); });
    t.Add(F::BrowseDatesMedia, "REFRESHBROWSESCREEN",
          [](ScriptInterpreter &s, const std::string &k, std::string &) { refreshBrowseScreen(s, k); });
    t.Add(F::BrowseDatesMedia, "GLOBAL", [](ScriptInterpreter &s, const std::string &, std::string &) { global(s); });
    t.Add(F::BrowseDatesMedia, "NOTEPLAY",
          [](ScriptInterpreter &s, const std::string &, std::string &) { notePlay(s); });

    // Several keywords share an action: VIDEOPLAYONCE and VIDEOSHOW act as VIDEOPLAY, and
    // VIDEOHIDE acts as VIDEOSTOP.
    const struct {
        const char *keyword;
        bool video;
        MediaAction action;
    } mediaTags[] = {
        {"AUDIOPLAY", false, MediaAction::Play},         {"AUDIOREPEAT", false, MediaAction::Repeat},
        {"AUDIOSTOP", false, MediaAction::Stop},         {"AUDIOVOLUME", false, MediaAction::Volume},
        {"AUDIOPOSITION", false, MediaAction::Position}, {"VIDEOPLAY", true, MediaAction::Play},
        {"VIDEOPLAYONCE", true, MediaAction::Play},      {"VIDEOSHOW", true, MediaAction::Play},
        {"VIDEOREPEAT", true, MediaAction::Repeat},      {"VIDEOSTOP", true, MediaAction::Stop},
        {"VIDEOHIDE", true, MediaAction::Stop},          {"VIDEOVOLUME", true, MediaAction::Volume},
        {"VIDEOPOSITION", true, MediaAction::Position},
    };
    for (const auto &tag : mediaTags) {
        // The lambdas run after this function has returned and its table is gone, so they capture
        // copies of the values.
        const bool video = tag.video;
        const MediaAction action = tag.action;
        t.Add(F::BrowseDatesMedia, tag.keyword,
              [video, action](ScriptInterpreter &s, const std::string &k, std::string &) {
                  media(s, k, video, action);
              });
    }
    const std::pair<const char *, WebAction> webTags[] = {{"HTMLSHOW", WebAction::Show},
                                                          {"HTMLHIDE", WebAction::Hide},
                                                          {"HTMLSHOWBROWSER", WebAction::Browser}};
    for (const auto &[keyword, action] : webTags) {
        // A structured binding cannot be captured portably before C++20, hence the plain copy.
        const WebAction a = action;
        t.Add(F::BrowseDatesMedia, keyword,
              [a](ScriptInterpreter &s, const std::string &k, std::string &) { webPage(s, k, a); });
    }
    // These keywords are registered so that they answer with a box; they take no parameter and
    // change nothing.
    for (const char *keyword : {"VIDEOTOP", "VIDEOLEFT", "VIDEOWIDTH", "VIDEOHEIGHT", "HTMLTOP", "HTMLLEFT",
                                "HTMLWIDTH", "HTMLHEIGHT", "SCREENOFFSETX", "SCREENOFFSETY"})
        t.Add(F::BrowseDatesMedia, keyword,
              [](ScriptInterpreter &, const std::string &, std::string &) { plainBox("Mac Only Tag"); });
}
