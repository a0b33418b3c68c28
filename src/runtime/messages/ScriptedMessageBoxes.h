#pragma once

#include "runtime/messages/MsgB.h"

#include <deque>
#include <mutex>
#include <vector>

// A message-box handler for tests and batch runs: it records every box asked for and answers from
// a script of answers, then with a fixed answer once the script is used up. It installs itself on
// construction and puts the previous handler back on destruction. Safe to call from any thread.
class ScriptedMessageBoxes {
public:
    explicit ScriptedMessageBoxes(std::vector<BoxAnswer> script = {});
    ~ScriptedMessageBoxes();

    ScriptedMessageBoxes(const ScriptedMessageBoxes &) = delete;
    ScriptedMessageBoxes &operator=(const ScriptedMessageBoxes &) = delete;

    // Answers still to come, in order.
    void push(BoxAnswer answer);
    // The answer given once the script is used up: OK for OK boxes, Yes for the other questions,
    // unless set here.
    void setFallback(BoxAnswer answer);

    std::vector<BoxRequest> requests() const;
    std::size_t count() const;
    BoxRequest last() const; // an empty Warning request when nothing was asked
    void clear();

private:
    BoxAnswer answer(const BoxRequest &request);

    mutable std::mutex m_mutex;
    std::deque<BoxAnswer> m_script;
    std::vector<BoxRequest> m_requests;
    bool m_hasFallback = false;
    BoxAnswer m_fallback = BoxAnswer::Ok;
    MessageBoxHandler m_previous;
};
