/*
 * Fills the hooks through which the dictionary, the command layer and the tool windows reach the
 * team layer. The handlers keep no state of their own: those that need a document's team object or
 * the team window look it up when they run. They work from that object only when it is a TTeam,
 * and from that window only when it is a TTeamForm. RegisterTeamParts has to run before a hook is
 * used, since until then the hooks have no handler from here.
 */
#include "dicttools/teamwindow/TeamParts.h"

#include "dictionary/document/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/services/DictionaryTeamServices.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "app/documents/DocumentSlots.h"
#include "app/services/DocumentServices.h"
#include "app/services/TeamServices.h"
#include "app/services/ToolWindowServices.h"
#include "dicttools/team/TTeam.h"
#include "dicttools/teamwindow/TTeamForm.h"
#include "dicttools/teamwindow/TeamDialogs.h"
#include "runtime/messages/MsgB.h"

#include <memory>

namespace {

// The document holds its team object through an interface. The cast gives null when there is no
// object or it is of another class, so callers have to test the result.
TTeam *teamOf(TDictDoc &document)
{
    return dynamic_cast<TTeam *>(document.TeamApi());
}

// A document that is not shared has no shared data to guard.
bool readCommon(TDictDoc &document)
{
    // True tells the caller to go on, as ShowCustomDetailsTemplates does; false makes it stop
    // before its dialog opens.
    if (!document.IsTeamDocument())
        return true;
    TTeam *team = teamOf(document);
    // A team document without a TTeam object answers false, unlike a document that is not shared.
    return team && team->ReadCommon();
}

void writeCommon(TDictDoc &document, bool bumpTimeStamp)
{
    if (TTeam *team = document.IsTeamDocument() ? teamOf(document) : nullptr)
        team->WriteCommon(bumpTimeStamp);
}

TTeamForm *teamForm()
{
    return dynamic_cast<TTeamForm *>(TeamWindow.data());
}

} // namespace

void RegisterTeamParts()
{
    RegisterTeamDialogs();
    DocumentHooks.ReadTeamTemplate.Register([](TDocument &document) {
        auto *dictionary = dynamic_cast<TDictDoc *>(&document);
        TTeam *team = dictionary && dictionary->IsTeamDocument() ? teamOf(*dictionary) : nullptr;
        if (!team)
            return false;
        // The template is read as a file opened for reading: its station table is left alone.
        const bool wasReadOnly = dictionary->fReadOnly;
        dictionary->fReadOnly = true;
        bool read = false;
        try {
            dictionary->DoRead();
            // DoRead can fail in two ways, by an exception or by leaving a number in LastError,
            // and both end as false.
            read = LastError == 0;
        } catch (const std::exception &) {
            read = false;
        }
        dictionary->fReadOnly = wasReadOnly;
        // Runs after a failed read too, so the document leaves here as a new one whatever the
        // answer is.
        team->StartAsNewDocument();
        return read;
    });
    TeamHooks.MonitorCurrentTeamDocuments.Register([] {
        if (TDataDoc *dictionary = CurrentDictionary(); dictionary && dictionary->IsTeamDocument())
            if (TTeam *team = teamOf(*dictionary))
                team->Monitor();
        // The requirements document is looked up apart from the dictionary, so one of them can be
        // monitored without the other.
        auto *requirements = dynamic_cast<TDictDoc *>(CurrentRqtDocument());
        if (requirements && requirements->IsTeamDocument())
            if (TTeam *team = teamOf(*requirements))
                team->Monitor();
    });
    TeamHooks.RefreshTeamWindow.Register([] {
        if (TTeamForm *form = teamForm())
            form->Refresh();
    });
    ToolWindowHooks.MakeTeamWindow.Register([](QWidget *owner) -> QWidget * { return new TTeamForm(owner); });
    ToolWindowHooks.SetTeamButtons.Register([] {
        if (TTeamForm *form = teamForm())
            form->SetButtons();
    });
    // The unique_ptr passes ownership to the document.
    DictionaryTeamHooks.AttachTeam.Register(
        [](TDictDoc &document) { document.AdoptTeamApi(std::make_unique<TTeam>(document)); });
    DictionaryCommandHooks.ReadTeamCommon.Register(readCommon);
    // This hook has no flag for the time stamp, so it is bumped on each write; TeamWriteCommon
    // below leaves the choice to its caller.
    DictionaryCommandHooks.WriteTeamCommon.Register([](TDictDoc &document) { writeCommon(document, true); });
    DictionaryNamespaceHooks.TeamReadCommon.Register(readCommon);
    DictionaryNamespaceHooks.TeamWriteCommon.Register(writeCommon);
    DictionaryNamespaceHooks.TeamContentRecord.Register(
        [](TDictDoc &document, std::int32_t entryID, std::string &record) {
            TTeam *team = teamOf(document);
            return team && team->GetContentHandle(entryID, record);
        });
    DictToolsWindowHooks.TeamDocumentClosing.Register([](TDictDoc &document) {
        // DeRegister comes before the refresh, so that the window is redrawn after the station has
        // left.
        if (DictionaryTeamApi *team = document.TeamApi())
            team->DeRegister();
        if (TTeamForm *form = teamForm())
            form->Refresh();
    });
}
