#include "AppTestSupport.h"

#include "app/documents/DocumentSlots.h"

#include "app/services/CodeServices.h"
#include "app/services/DiagramServices.h"
#include "app/services/DictionaryServices.h"
#include "app/services/RequirementServices.h"
#include "app/services/ScriptingServices.h"
#include "app/services/ShapeServices.h"
#include "app/services/TeamServices.h"
#include "app/services/ToolWindowServices.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace apptest {

void ResetFramework()
{
    SetFactoryDefaults();
    Options().ScrapbookFolder.clear();
    Options().SimulationFolder.clear();
    Options().DocumentTemplatesPath.clear();
    Options().ScriptPath.clear();
    Options().DocumentsAndGuidesFolder.clear();
    Options().IgnoreNonStandardDPI = true;
    Hooks = AppHooks{};
    DiagramHooks = DiagramServices{};
    CodeHooks = CodeWindowServices{};
    DictionaryHooks = DictionaryServices{};
    RequirementHooks = RequirementServices{};
    TeamHooks = TeamServices{};
    ScriptingHooks = ScriptingServices{};
    ToolWindowHooks = ToolWindowServices{};
    UnregisterShapePrototypes();
}

BoxRecorder::BoxRecorder()
{
    SetMessageBoxHandler([this](const BoxRequest &request) {
        seen.push_back(request);
        if (answers.empty())
            return BoxAnswer::Yes;
        const BoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

BoxRecorder::~BoxRecorder()
{
    SetMessageBoxHandler(nullptr);
}

void RecordingView::DoMouseCommand(SPoint p)
{
    fLog->push_back("press " + std::to_string(p.X) + "," + std::to_string(p.Y));
    auto command = std::make_unique<RecordingCommand>(0, this, fLog);
    posted = command.get();
    App->PostCommand(std::move(command));
}

void RecordingView::DoMenuCommand(CommandNumber n)
{
    fLog->push_back("view " + std::to_string(n));
    if (n == postOn && postOn != 0) {
        auto command = std::make_unique<RecordingCommand>(n, this, fLog);
        posted = command.get();
        App->PostCommand(std::move(command));
        return;
    }
    TView::DoMenuCommand(n);
}

RecordingView *OpenWindow(TFrameForm &frame, const std::string &type, Log *log)
{
    auto *window = new TDocumentWindow;
    auto document = std::make_unique<RecordingDocument>(type, log);
    auto view = std::make_unique<RecordingView>(document.get(), window->Image(), log);
    RecordingView *result = view.get();
    window->SetDocument(std::move(document), std::move(view));
    frame.AddDocumentWindow(window);
    return result;
}

bool WaitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void FrameFixture::SetUp()
{
    ResetFramework();
    frame = std::make_unique<TFrameForm>();
    // Ticks are driven by the tests themselves.
    frame->Timer1()->stop();
}

void FrameFixture::TearDown()
{
    frame.reset();
    ResetFramework();
}

std::vector<std::unique_ptr<TDocument>> FillDictionarySlots()
{
    std::vector<std::unique_ptr<TDocument>> open;
    for (int i = 1; i <= kDocumentSlotCount; ++i) {
        open.push_back(std::make_unique<TDocument>("MDIC"));
        CurrentDictionarySlot = std::int16_t(i);
        RegisterDictionarySlot(open.back().get(), nullptr);
    }
    return open;
}

} // namespace apptest
