#include "dicttools/team/TeamParts.h"

#include "dictionary/model/TDictDoc.h"
#include "dictionary/services/DictionaryCommandServices.h"
#include "dictionary/services/DictionaryNamespaceServices.h"
#include "dictionary/services/DictionaryTeamServices.h"
#include "dicttools/services/DictToolsWindowServices.h"
#include "dicttools/team/TTeam.h"

#include <memory>

namespace {

TTeam *teamOf(TDictDoc &document)
{
    return dynamic_cast<TTeam *>(document.TeamApi());
}

// A document that is not shared has no shared data to guard.
bool readCommon(TDictDoc &document)
{
    if (!document.IsTeamDocument())
        return true;
    TTeam *team = teamOf(document);
    return team && team->ReadCommon();
}

void writeCommon(TDictDoc &document, bool bumpTimeStamp)
{
    if (TTeam *team = document.IsTeamDocument() ? teamOf(document) : nullptr)
        team->WriteCommon(bumpTimeStamp);
}

} // namespace

void RegisterTeamParts()
{
    DictionaryTeamHooks.AttachTeam.Register(
        [](TDataDoc &document) { document.AdoptTeamApi(std::make_unique<TTeam>(document)); });
    DictionaryCommandHooks.ReadTeamCommon.Register(readCommon);
    DictionaryCommandHooks.WriteTeamCommon.Register([](TDictDoc &document) { writeCommon(document, true); });
    DictionaryNamespaceHooks.TeamReadCommon.Register(readCommon);
    DictionaryNamespaceHooks.TeamWriteCommon.Register(writeCommon);
    DictionaryNamespaceHooks.TeamContentRecord.Register(
        [](TDictDoc &document, std::int32_t entryID, std::string &record) {
            TTeam *team = teamOf(document);
            return team && team->GetContentHandle(entryID, record);
        });
    DictToolsWindowHooks().TeamDocumentClosing.Register([](TDictDoc &document) {
        if (DictionaryTeamApi *team = document.TeamApi())
            team->DeRegister();
    });
}
