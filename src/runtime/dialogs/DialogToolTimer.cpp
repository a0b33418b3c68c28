/*
 * Queues scripts in a ring of ten, ahead of the one pending script held in globals. Enqueue fills
 * the ring, Dequeue takes the oldest entry into the caller's variables, and Tick counts only while
 * a pending name is set. Purge removes one owner's scripts from both places.
 */
#include "runtime/dialogs/DialogToolTimer.h"

#include "runtime/messages/MsgB.h"

std::string PendingScriptName;
QPointer<QObject> PendingScriptOwner;
TDialogToolTimer *DialogToolTimer = nullptr;

namespace {

// Slots run from 1 to 10, so 0 steps to 1 and 10 wraps to 1.
std::int32_t nextSlot(std::int32_t index)
{
    return index >= TDialogToolTimer::kSlots ? 1 : index + 1;
}

} // namespace

void TDialogToolTimer::Init()
{
    Names.fill({});
    Owners.fill(nullptr);
    TickCount = 0;
    ReadIndex = 0;
    WriteIndex = 0;
    waiting_ = 0;
    PendingScriptName.clear();
    PendingScriptOwner = nullptr;
}

bool TDialogToolTimer::Enqueue(const std::string &name, QObject *owner)
{
    if (name.empty())
        return true;
    // The count decides, because equal indexes can mean either an empty or a full ring.
    if (waiting_ == kSlots) {
        CustomMessage = "SCRIPT NOT QUEUED" + MessageSeparator + "Ten scripts are already waiting to run; the script \""
                        + name + "\" was not queued.";
        LastError = kCustomMessage;
        return false;
    }
    WriteIndex = nextSlot(WriteIndex);
    Names[WriteIndex - 1] = name;
    Owners[WriteIndex - 1] = owner;
    ++waiting_;
    return true;
}

void TDialogToolTimer::Dequeue(std::string &name, QPointer<QObject> &owner)
{
    // Cleared even when the ring is empty, so the next pending script waits its full six ticks.
    TickCount = 0;
    if (waiting_ == 0) {
        name.clear();
        owner = nullptr;
        return;
    }
    ReadIndex = nextSlot(ReadIndex);
    name = Names[ReadIndex - 1];
    owner = Owners[ReadIndex - 1];
    Names[ReadIndex - 1].clear();
    Owners[ReadIndex - 1] = nullptr;
    --waiting_;
}

bool TDialogToolTimer::Tick()
{
    if (PendingScriptName.empty())
        return false;
    ++TickCount;
    // Stays true on later ticks until Dequeue, Purge or Init clears the count.
    return TickCount >= kTicksToRun;
}

void TDialogToolTimer::Purge(const QObject *owner)
{
    if (!owner)
        return;
    if (PendingScriptOwner == owner) {
        PendingScriptName.clear();
        PendingScriptOwner = nullptr;
        TickCount = 0;
    }
    // The ring is read again from its oldest entry, keeping the order of the others.
    std::array<std::string, kSlots> names{};
    std::array<QPointer<QObject>, kSlots> owners{};
    int kept = 0;
    // With ReadIndex 8 and four waiting, this visits slots 9, 10, 1 and 2; dropping one leaves
    // three, repacked into slots 1 to 3.
    std::int32_t index = ReadIndex;
    for (int i = 0; i < waiting_; ++i) {
        index = nextSlot(index);
        if (Owners[index - 1] == owner)
            continue;
        names[kept] = Names[index - 1];
        owners[kept] = Owners[index - 1];
        ++kept;
    }
    Names = names;
    Owners = owners;
    waiting_ = kept;
    ReadIndex = 0;
    WriteIndex = kept;
}
