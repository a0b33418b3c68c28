// Other programs drive the help program through its command line and its control file, which any
// program of the machine may write: any control text and any command line are acted on or refused
// with a message, and nothing else happens to the window.
//
// Input: the control file's text, then a command line (its arguments separated by blanks), the two
// parted by a NUL.
#include "FuzzSupport.h"

#include "help/control/HelpControl.h"
#include "help/utilities/HelpMessages.h"

#include <QDir>
#include <QTimer>

namespace {

// Takes every request and does nothing.
class Window : public HelpControlWindow {
public:
    void showWindow() override {}
    void hideWindow() override {}
    void setCaption(const QString &) override {}
    void setCoordinate(Coordinate, int) override {}
    void openHelpFile(const QString &, const std::string &) override {}
    void selectTopicByID(const std::string &) override {}
    void reloadParameters() override {}
    QString fileName() const override { return QStringLiteral("/srv/help/Guide.tbnl"); }
    std::string currentTopicID() const override { return "Setup"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const QString folder = [] {
        const QString path = QString::fromStdString(fuzz::scratchFile("program"));
        QDir().mkpath(path);
        return path;
    }();
    const std::vector<std::string> parts = fuzz::fields(data, size, 2);
    Window window;

    // The control file as the poll reads it.
    HelpControlFile control(nullptr, window, folder);
    control.setQuitHandler([] {});
    fuzz::writeFile(control.path().toStdString(), parts[0]);
    control.CheckControlFileMode();
    fuzz::require(control.modeOn(), "a control file present at start not watched");
    control.ControlFileAge = -1;
    control.PollControlFile();
    control.Timer1->stop();

    // Each line as a command of its own.
    std::size_t from = 0;
    int lines = 0;
    while (from <= parts[0].size() && ++lines <= 20) {
        std::size_t end = parts[0].find_first_of("\r\n", from);
        if (end == std::string::npos)
            end = parts[0].size();
        const ControlReply reply = RunControlCommand(window, parts[0].substr(from, end - from));
        if (!reply.replied)
            fuzz::require(reply.text.empty(), "a reply to a command that stopped");
        from = end + 1;
    }

    // The command line.
    const QStringList arguments =
        QString::fromLatin1(parts[1].data(), qsizetype(parts[1].size())).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const CommandLineStart start = ResolveCommandLine(arguments, folder, parts[1]);
    if (start.embedded)
        fuzz::require(start.document.isEmpty(), "a document named for an automation start");
    HelpError = 0;
    HelpCustomMessage.clear();
    return 0;
}
