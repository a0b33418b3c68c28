#pragma once

#include "platform/FilePath.h"

#include <QString>
#include <QStringList>

#include <vector>

// Closing a project packed into an archive may remove its folder. Only a folder that is a project
// folder may go: never a root, nor the home, documents, desktop, program or option-file folder, nor
// a folder holding one of them; and what the project did not make is removed only after a yes.
class ProjectFolderRemoval {
public:
    enum class Verdict {
        Remove, // holds only the project's own files
        Ask,    // holds files the project did not make (`foreign` names them, by their raw names)
        Refuse, // a root, or a folder that holds folders the user keeps (`reason` says which)
    };
    struct Check {
        Verdict verdict = Verdict::Refuse;
        std::vector<platform::FilePath> foreign;
        QString reason;
    };

    // `projectNames` are the top-level names inside `folder` that belong to the project (its file,
    // its documents, their folders); `keptFolders` must survive.
    static Check classify(const platform::FilePath &folder, const QStringList &projectNames,
                          const QStringList &keptFolders);

    // The folders that must survive whatever folder a project names: home, documents, desktop,
    // the program's folder and `optionFileFolder`.
    static QStringList standardKeptFolders(const QString &optionFileFolder);

    // Moves the folder aside at once (so that the project's archive is unpacked on the next open
    // even if something stays behind) and then removes it by raw names. False when anything was
    // left: `leftOver` then names where it lies.
    static bool remove(const platform::FilePath &folder, platform::FilePath &leftOver);
};
