/*
 * Answers message boxes from a queue instead of showing them, and keeps a copy of each request for
 * later inspection. The installed handler captures this object, so instances must be destroyed in
 * the reverse order of their construction; otherwise a handler of a destroyed object is put back.
 */
#include "runtime/messages/ScriptedMessageBoxes.h"

ScriptedMessageBoxes::ScriptedMessageBoxes(std::vector<BoxAnswer> script) : m_script(script.begin(), script.end())
{
    m_previous = SetMessageBoxHandler([this](const BoxRequest &request) { return answer(request); });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    SetMessageBoxHandler(std::move(m_previous));
}

void ScriptedMessageBoxes::push(BoxAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_script.push_back(answer);
}

void ScriptedMessageBoxes::setFallback(BoxAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_hasFallback = true;
    m_fallback = answer;
}

std::vector<BoxRequest> ScriptedMessageBoxes::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t ScriptedMessageBoxes::count() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.size();
}

BoxRequest ScriptedMessageBoxes::last() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? BoxRequest{BoxKind::Warning, {}, {}} : m_requests.back();
}

void ScriptedMessageBoxes::clear()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// The lock is held from recording to answering, so concurrent boxes take script entries in the
// order they are recorded. With the script {No} and no fallback, two YesNo boxes get No, then Yes.
BoxAnswer ScriptedMessageBoxes::answer(const BoxRequest &request)
{
    std::lock_guard lock(m_mutex);
    m_requests.push_back(request);
    if (!m_script.empty()) {
        const BoxAnswer a = m_script.front();
        m_script.pop_front();
        return a;
    }
    if (m_hasFallback)
        return m_fallback;
    switch (request.kind) {
    case BoxKind::YesNo:
    case BoxKind::YesNoCancel:
        return BoxAnswer::Yes;
    default:
        return BoxAnswer::Ok;
    }
}
