/*
 * Polls a shared team document in two alternating phases chosen by fReadCycle, and passes short
 * messages and status texts between stations. updatePoll, under the document lock, stamps this
 * station's record, collects a waiting message, writes a changed status and keeps the state in
 * fTeamState. scanPoll then compares that kept state with fStationMonitor to judge which stations
 * are still active, and rereads shared data that another station changed. SendMessage and
 * ReadStationStatus stand outside this cycle and work on a freshly read state under the document
 * lock.
 */
#include "dicttools/team/TTeam.h"

#include "app/core/AppGlobals.h"
#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/documents/DocumentPaths.h"
#include "dictionary/document/TDictDoc.h"
#include "dicttools/team/TeamMessages.h"

#include <QFileDevice>

using namespace teamfile;

namespace {

constexpr MessageNumber kSentMessage = 2157;
constexpr std::size_t kStatusRoom = 200;

void flush(QIODevice &device)
{
    if (auto *file = qobject_cast<QFileDevice *>(&device))
        file->flush();
}

} // namespace

// A name that does not fit is skipped without ending the list, so a later, shorter one may still
// get in. With 190 characters taken, a 9-character name makes a piece of 11 and is left out, while
// a 5-character name makes 7 and brings the text to 197, which just leaves room for the dots.
std::string TeamStatusText(const std::vector<std::string> &fileNames)
{
    std::string text;
    bool leftOut = false;
    for (const std::string &name : fileNames) {
        const std::string piece = (text.empty() ? std::string() : std::string(", ")) + name;
        if (text.size() + piece.size() > kStatusRoom) {
            leftOut = true;
            continue;
        }
        text += piece;
    }
    if (text.size() > kStatusRoom)
        text.resize(kStatusRoom);
    if (leftOut && text.size() <= kStatusRoom - 3)
        text += "...";
    return text;
}

void TTeam::SetUserStatus(const std::string &status)
{
    // An unchanged text leaves the flag alone, so updatePoll has nothing new to put in the file.
    if (status != fUserStatus) {
        fUserStatus = status.substr(0, 255);
        fUserStatusChanged = true;
    }
}

void TTeam::Monitor()
{
    if (fDoc.fReadOnly || TeamMonitorBusy)
        return;
    // Turns away a nested Monitor call while a poll is running.
    TeamMonitorBusy = true;
    std::string sender, message;
    bool picked = false;
    if (!fDoc.fState.MonitorStatus) {
        fMaxStationMonitor = 0;
    } else if (!fNewDocument && !fDoc.fFilename.empty()) {
        if (fReadCycle)
            picked = updatePoll(sender, message);
        else
            scanPoll();
    }
    TeamMonitorBusy = false;
    // Shown only now that the lock is gone; the texts are another station's, shown as plain text.
    if (picked)
        teammsg::ShowText(sender + teammsg::Text(kSentMessage) + "\"" + message + "\"", false);
}

bool TTeam::updatePoll(std::string &sender, std::string &message)
{
    QIODevice *device = fileDevice();
    if (!device || !fDoc.AcquireDocumentLock(true)) {
        // Failed tries move the period from 5 to 1, 2 and 3; the next failure at 3 gives up and
        // switches to the scan, which sets 5 again.
        if (TeamPollPeriod == 5) {
            TeamPollPeriod = 1;
        } else if (TeamPollPeriod < 3) {
            ++TeamPollPeriod;
        } else {
            // The lock stayed taken: a scan follows, with every station shown inactive.
            fReadCycle = false;
            for (StationMonitor &slot : fStationMonitor)
                slot.MissedUpdate = 2;
        }
        return false;
    }
    bool picked = false;
    try {
        TeamDocState state;
        if (fMyStationID >= 1 && fMyStationID <= kMaxStations && readTeamDocState(*device, state)) {
            StationRec &me = state.StationTable[std::size_t(fMyStationID - 1)];
            me.MonitorTimeStamp = teammsg::Now();
            // A nonzero MessageFrom is the sender's station number and marks a message as waiting;
            // setting it to 0 frees this station to receive another.
            if (me.MessageFrom != 0) {
                const std::int16_t from = me.MessageFrom;
                message = state.theMessage.substr(0, 200);
                sender = from >= 1 && from <= kMaxStations ? state.StationTable[std::size_t(from - 1)].UserName : "";
                me.MessageFrom = 0;
                picked = true;
            }
            if (fUserStatusChanged) {
                state.TeamStatus[std::size_t(fMyStationID - 1)] = fUserStatus.substr(0, 201);
                fUserStatusChanged = false;
            }
            // The write is passed only the device, so the edited state goes into fTeamState first.
            // scanPoll also reads it from there.
            fTeamState = state;
            writeTeamDocState(*device);
            flush(*device);
            fReadCycle = false;
        }
    } catch (const std::exception &) {
        picked = false;
    }
    fDoc.ReleaseDocumentLock();
    return picked;
}

void TTeam::scanPoll()
{
    TeamPollPeriod = 5;
    // NextStation is one past the last station in use: 4 means stations 1 to 3, held in entries 0
    // to 2. The clamp bounds the loop whatever number the file held.
    const std::int16_t stations = std::clamp<std::int16_t>(fTeamState.NextStation, 1, kMaxStations + 1);
    for (std::int16_t i = 1; i < stations; ++i) {
        StationMonitor &slot = fStationMonitor[std::size_t(i - 1)];
        const StationRec &station = fTeamState.StationTable[std::size_t(i - 1)];
        slot.UserName = station.UserName;
        slot.SavedTimeStamp = station.SavedTimeStamp;
        if (station.CommonTimeStamp != 0 && station.CommonTimeStamp != slot.CommonTimeStamp && i != fMyStationID)
            fCommonChanged = true;
        // MissedUpdate 0 means the stamp moved since the last scan, and 2 is the ceiling. A slot
        // at 2 that sees stamps 100, 130, 130, 130 after 0 goes 2, 0, 1, 2: the first stamp is
        // only remembered, because it alone does not show that the station is still running.
        if (station.MonitorTimeStamp == 0) {
            slot.MissedUpdate = 2;
            slot.MonitorTimeStamp = 0;
        } else if (station.MonitorTimeStamp != slot.MonitorTimeStamp) {
            if (slot.MonitorTimeStamp != 0)
                slot.MissedUpdate = 0;
            slot.MonitorTimeStamp = station.MonitorTimeStamp;
        } else if (slot.MissedUpdate < 2) {
            ++slot.MissedUpdate;
        }
    }
    fMaxStationMonitor = static_cast<std::int16_t>(stations - 1);

    // The slots take over the new common stamps only after a successful read. Until then
    // fCommonChanged stays set and the next scan tries again.
    if (fCommonChanged && ReadCommon(true)) {
        // The shared data another station changed is now this document's.
        fCommonChanged = false;
        for (std::int16_t i = 1; i < stations; ++i)
            fStationMonitor[std::size_t(i - 1)].CommonTimeStamp =
                fTeamState.StationTable[std::size_t(i - 1)].CommonTimeStamp;
        WriteCommon(false);
    }
    TeamChangePending = true;

    std::vector<std::string> names;
    if (App) {
        for (const TDocument *document : App->fDocumentList) {
            if (!document->fFilename.empty())
                names.push_back(RecordedDocumentName(document->fFilename));
        }
    }
    // The names gathered here reach the file in the next updatePoll.
    SetUserStatus(TeamStatusText(names));
    fReadCycle = true;
}

bool TTeam::SendMessage(const std::string &text, const std::vector<std::string> &listed,
                        const std::vector<std::string> &recipients, bool toAll)
{
    QIODevice *device = fileDevice();
    if (fNewDocument || fDoc.fReadOnly || !device || !fDoc.AcquireDocumentLock(true))
        return false;
    bool sent = false;
    try {
        TeamDocState state;
        if (readTeamDocState(*device, state)) {
            const std::int16_t stations = std::clamp<std::int16_t>(state.NextStation, 1, kMaxStations + 1);
            const auto stationOf = [&](const std::string &name) -> std::int16_t {
                for (std::int16_t i = 1; i < stations; ++i) {
                    if (state.StationTable[std::size_t(i - 1)].UserName == name)
                        return i;
                }
                return 0;
            };
            // The file holds one message text for all stations, so a single listed station that
            // has not collected its message blocks the whole send, even if it is not among the
            // recipients. Overwriting the text would change what that station reads.
            bool waiting = false;
            for (const std::string &name : listed) {
                if (const std::int16_t i = stationOf(name);
                    i != 0 && state.StationTable[std::size_t(i - 1)].MessageFrom)
                    waiting = true;
            }
            if (!waiting) {
                state.theMessage = text.substr(0, 200);
                for (const std::string &name : toAll ? listed : recipients) {
                    const std::int16_t i = stationOf(name);
                    // Names without a station are passed over, and a message to all skips the
                    // sender.
                    if (i == 0 || (toAll && i == fMyStationID))
                        continue;
                    state.StationTable[std::size_t(i - 1)].MessageFrom = fMyStationID;
                }
                fTeamState = state;
                writeTeamDocState(*device);
                flush(*device);
                sent = true;
            }
        }
    } catch (const std::exception &) {
        sent = false;
    }
    fDoc.ReleaseDocumentLock();
    return sent;
}

// An empty result can mean an unknown user, a blank status, a new document, or a failed lock or
// read.
std::string TTeam::ReadStationStatus(const std::string &userName)
{
    QIODevice *device = fileDevice();
    if (fNewDocument || !device || !fDoc.AcquireDocumentLock(false))
        return {};
    std::string status;
    try {
        TeamDocState state;
        if (readTeamDocState(*device, state)) {
            const std::int16_t stations = std::clamp<std::int16_t>(state.NextStation, 1, kMaxStations + 1);
            for (std::int16_t i = 1; i < stations; ++i) {
                if (state.StationTable[std::size_t(i - 1)].UserName == userName) {
                    status = state.TeamStatus[std::size_t(i - 1)];
                    break;
                }
            }
        }
    } catch (const std::exception &) {
        status.clear();
    }
    fDoc.ReleaseDocumentLock();
    return status;
}
