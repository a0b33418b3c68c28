#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>

class QTimer;

// Other programs drive the help program in two ways: by its command line when they start it, and
// by the control file "TobrinelControlFile" in its folder, which it watches once a second while it
// runs. A control text is a command that begins with "Tobrinel", a topic ID, or a document name
// and a topic ID on two lines.

// What control texts do to the window; THelpForm answers through HelpFormControl, tests record.
class HelpControlWindow {
public:
    enum class Coordinate { Top, Left, Width, Height };
    virtual ~HelpControlWindow() = default;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    virtual void setCaption(const QString &caption) = 0;
    virtual void setCoordinate(Coordinate which, int pixels) = 0;
    // The document `name` without its extension; it is created when missing.
    virtual void openHelpFile(const QString &name, const std::string &topicID) = 0;
    virtual void selectTopicByID(const std::string &id) = 0;
    virtual void reloadParameters() = 0;
    virtual QString fileName() const = 0;
    virtual std::string currentTopicID() const = 0;
};

// The outcome of one command line. `replied` is false when the command stopped with a message
// before it finished (a coordinate that is not a number): the clipboard is left alone then.
struct ControlReply {
    std::string text;
    bool quit = false;
    bool replied = true;
};

// One "Tobrinel" command, compared in capitals; a line that is none of them is answered with the
// "Invalid Tobrinel Command" box and an empty reply.
ControlReply RunControlCommand(HelpControlWindow &window, const std::string &line);

// Acts on one control text. A command's reply replaces the clipboard's text (an empty reply
// empties it). True when the program is to end.
bool ProcessControlText(HelpControlWindow &window, const std::string &text);

// Where the command line leads: the document (without its extension, with its folder) and the
// topic ID, or nothing at all when the program was started for automation ("-Embedding").
struct CommandLineStart {
    bool embedded = false;
    QString document;
    std::string topicID;
};

// The arguments are joined with blanks. Paths hold "/" here, so the text after the last "/" is a
// topic ID only when the text before it names an existing help document (".tbnl" added);
// otherwise the whole text names the document and no topic is selected. A name without a folder
// lies in `programFolder`, a relative one with folders in the current folder. Without arguments:
// "Contents" of `lastOpened` (when its file exists), else of "Ruded Ed" when that file exists
// beside the program, else of "Tobrinel".
CommandLineStart ResolveCommandLine(const QStringList &arguments, const QString &programFolder,
                                    const std::string &lastOpened);

// The control file of one window: decided at start, polled by `Timer1` while its mode is on.
class HelpControlFile : public QObject {
    Q_OBJECT
public:
    HelpControlFile(QObject *owner, HelpControlWindow &window, QString programFolder);

    static QString fileName() { return QStringLiteral("TobrinelControlFile"); }
    QString path() const;

    // At start: the mode is on when the file exists now; one made later is never watched.
    void CheckControlFileMode();
    // A new date: the file is read and its text acted on. The file gone: the program ends.
    void PollControlFile();
    // The window closes: a control file it was started with is deleted.
    void windowClosing();

    // How the program ends (a Quit command, the file gone); the window's close by default.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    bool modeOn() const { return !ControlText.empty(); }
    std::string ControlText;
    std::int64_t ControlFileAge = 0;
    QTimer *Timer1 = nullptr;

private:
    void quit();

    HelpControlWindow &m_window;
    QString m_folder;
    std::function<void()> m_quit;
    bool m_startedWithFile = false;
    bool m_ending = false;
    bool m_polling = false;
};
