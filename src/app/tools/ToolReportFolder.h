#pragma once

#include <QString>
#include <QStringList>

// The folder a tool script writes into is emptied before each run. Only a folder the program made
// for that purpose is emptied without asking; a folder that holds the user's own work, or a root,
// is never emptied.
class ToolReportFolder {
public:
    enum class Action {
        Nothing, // the folder does not exist yet
        Remove,  // ours: empty it without asking
        Ask,     // not known to be ours: ask first
        Refuse,  // a root, or a folder that holds folders the user keeps (home, project, scripts ...)
    };

    // The file that marks a folder as made by the program for tool output.
    static QString markerName();

    // `folder` is a local path; `isDefault` says it is the program's own default folder
    // ("Tool Report" in the project folder); `keptFolders` are folders that must survive (home,
    // project, script and program folders): the report folder may not be one of them or hold one.
    static Action classify(const QString &folder, bool isDefault, const QStringList &keptFolders);

    // Deletes the folder with everything in it, then makes it again, empty, with the marker.
    // Symbolic links inside are removed, never followed. False when anything could not be done.
    static bool renew(const QString &folder);
    // Makes the folder with the marker when it does not exist.
    static bool prepare(const QString &folder);
};
