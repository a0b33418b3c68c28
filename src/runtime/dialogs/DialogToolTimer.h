#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <string>

// Scripts that report scripts ask to run a little later, against the window that a menu command is
// about to open. The frame's 200 ms idle timer calls Tick; on true it runs the pending script,
// which first takes the next queued one into the pending pair. So a pending script runs on the
// sixth tick after it became pending.

// The script next to run and the interpreter that queued it; empty and null when none.
extern std::string PendingScriptName;
extern QPointer<QObject> PendingScriptOwner;

class TDialogToolTimer {
public:
    static constexpr int kSlots = 10;
    static constexpr std::int32_t kTicksToRun = 6;

    std::array<std::string, kSlots> Names{};
    std::array<QPointer<QObject>, kSlots> Owners{};
    std::int32_t TickCount = 0;
    std::int32_t ReadIndex = 0;  // slot 1 to 10 last taken (0 before the first)
    std::int32_t WriteIndex = 0; // slot 1 to 10 last filled (0 before the first)

    void Init();
    // Queues a script; an empty name is ignored. A full ring refuses the script (false, with the
    // reason in LastError) rather than overwrite one still waiting.
    bool Enqueue(const std::string &name, QObject *owner);
    // The next queued script, or an empty name and null.
    void Dequeue(std::string &name, QPointer<QObject> &owner);
    bool Tick();
    // Drops every script `owner` queued, and the pending one when it is `owner`'s: a run that ends
    // leaves nothing behind for the timer to run into.
    void Purge(const QObject *owner);

    int Waiting() const { return waiting_; }

private:
    int waiting_ = 0;
};

// The one timer of the program, made at start-up.
extern TDialogToolTimer *DialogToolTimer;
