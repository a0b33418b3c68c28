#pragma once

// The wired program in a temporary home whose documents folder is "~/Документи", and the folder
// and file names of every script the tables of paths run through.

#include "AppTestSupport.h"
#include "apps/TemporaryProgramHome.h"
#include "apps/WiredProgram.h"

#include "app/core/TApp.h"
#include "app/core/TDocument.h"
#include "app/core/TDocumentWindow.h"
#include "app/options/AppOptions.h"
#include "diagram/model/TMultiDoc.h"
#include "platform/CodePage.h"
#include "runtime/dialogs/FilePickers.h"
#include "runtime/files/Folders.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>
#include <memory>

namespace pathsinanyscript {

// The folder and file names of the table: Cyrillic, Greek, CJK, an emoji and Latin-1, and Latin-1
// names whose Windows-1252 bytes happen to be valid UTF-8 ("\xdf\x93" is one UTF-8 letter), which a
// record must not read back as another name.
inline const QString kNames[] = {
    QStringLiteral("\u041a\u0438\u0457\u0432 \u0417\u0432\u0456\u0442\u0438"),
    QStringLiteral("XML \u0395\u03bb\u03bb\u03ac\u03b4\u03b1"),
    QStringLiteral("\u6771\u4eac"),
    QStringLiteral("Plan \U0001F600"),
    QStringLiteral("Caf\u00e9 J\u00f6rg"),
    QStringLiteral("Gru\u00df\u201c"),
    QStringLiteral("\u00c2\u00ae Brand"),
};

// The title every diagram gets: Cyrillic, Latin-1 and CJK letters, which the XML must give back.
inline const QString kTitle = QStringLiteral("\u041c\u043e\u0434\u0435\u043b\u044c Caf\u00e9 \u6771\u4eac");

// The wired program in a temporary home whose documents folder, as the desktop names it, is
// "~/Документи".
class Program {
public:
    Program()
    {
        documents = home.filePath(QStringLiteral("\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438"));
        QDir().mkpath(documents);
        QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write(
                QStringLiteral("XDG_DOCUMENTS_DIR=\"$HOME/\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u0438\"\n")
                    .toUtf8());
        dirs.close();
        frame = StartWiredProgram();
        // A test starts no browser.
        AppOptions->ShowReport = false;
        AppOptions->OpenAllDocuments = false;
        AppOptions->SaveAllBeforeStarting = false;
    }
    ~Program()
    {
        SetFileDialogHandler(nullptr);
        CloseWiredProgram(frame);
        ProjectFolderPath = {};
        LastDialogFolder = {};
    }

    // Ends the program and starts it again in the same home, as a user does.
    void restart()
    {
        SetFileDialogHandler(nullptr);
        CloseWiredProgram(frame);
        frame = StartWiredProgram();
        AppOptions->ShowReport = false;
        AppOptions->OpenAllDocuments = false;
        AppOptions->SaveAllBeforeStarting = false;
    }

    // The menu item at a path of captions, as the user opens the menus.
    QAction *item(const QStringList &path) const { return MenuItemAtPath(*frame, path); }

    // Chooses the item while `answer` answers the dialog of type T it shows.
    template <typename T>
    bool runAnswering(const QStringList &path, const std::function<void(T &)> &answer)
    {
        bool answered = false;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()); dialog && !answered) {
                answered = true;
                answer(*dialog);
            }
        });
        watcher.start(5);
        QAction *action = item(path);
        EXPECT_NE(action, nullptr) << path.join(QStringLiteral(" > ")).toStdString();
        if (!action)
            return false;
        action->trigger();
        if (App)
            App->CompleteCommand(SPoint{});
        return answered;
    }

    // A class model, its diagram titled kTitle, made as File > New Document makes it.
    TDocument *newClassModel()
    {
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        closer.start(5);
        frame->NewChild("NewClassCmd");
        auto *window = qobject_cast<TDocumentWindow *>(frame->ActiveDocumentWindow());
        TDocument *document = window ? window->Document() : nullptr;
        if (auto *diagram = dynamic_cast<TMultiDoc *>(document))
            diagram->DgmArray[std::size_t(diagram->CurrentLevel - 1)].DiagramTitle = platform::toCp1252(kTitle);
        return document;
    }

    TemporaryProgramHome home;
    QString documents;
    std::unique_ptr<TFrameForm> frame;
};

// Every entry under `root` named after a character reference.
inline QStringList referenceNamedEntries(const QString &root)
{
    QStringList found;
    QDirIterator all(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString entry = all.next();
        if (QFileInfo(entry).fileName().contains(QStringLiteral("&#")))
            found << entry;
    }
    return found;
}

// The folder "Скрипти" in `documents`, made with the report script "Plain.HS" holding `text`;
// empty when either could not be made.
inline QString makeScriptsFolder(const QString &documents, const QByteArray &text)
{
    const QString scripts = documents + QStringLiteral("/\u0421\u043a\u0440\u0438\u043f\u0442\u0438");
    QFile script(scripts + QStringLiteral("/Plain.HS"));
    if (!QDir().mkpath(scripts) || !script.open(QIODevice::WriteOnly) || script.write(text) != text.size())
        return QString();
    return scripts;
}

} // namespace pathsinanyscript
