/*
 * Answers the tool commands from public fields, which a test fills before a command and reads
 * afterwards. An instance is the process's tool host from construction to destruction, and its end
 * leaves no host at all, so two must not overlap.
 */
#pragma once

#include "app/tools/ToolHost.h"
#include "platform/CodePage.h"

#include <QString>

#include <string>
#include <vector>

// A tool host over plain fields, for the tests of the tool commands and the Tools dialog.
class ToolTestHost : public ToolHost {
public:
    ToolTestHost() { SetToolHost(this); }
    ~ToolTestHost() override { SetToolHost(nullptr); }

    ToolsArray tools() const override { return toolList; }
    void setTools(const ToolsArray &list) override { toolList = list; }
    ToolScriptOptions scriptOptions() const override { return options; }
    void setScriptOptions(const ToolScriptOptions &o) override { options = o; }
    // Only counted; nothing reaches the disk.
    void writeOptions() override { ++writes; }
    // The fields hold records, as the options do.
    platform::FilePath projectFolderPath() const override { return platform::FilePath::fromRecorded(projectFolder); }
    platform::FilePath expandFolderMacros(const std::string &option) const override
    {
        // The option comes back as it is, with no macro expanded.
        return platform::FilePath::fromRecorded(option);
    }
    platform::FilePath findScriptFile(const std::string &name) const override
    {
        // Records each name asked for and finds nothing itself; the list is mutable because this
        // method is const.
        looked.push_back(name);
        return platform::FilePath::fromRecorded(name);
    }
    void setLastDialogFolder(const platform::FilePath &folder) override { lastDialogFolder = folder.bytes(); }
    platform::FilePath openDialogFolder() const override
    {
        return platform::FilePath::fromFileSystem(lastDialogFolder);
    }

    ToolsArray toolList;
    ToolScriptOptions options;
    std::string projectFolder;
    std::string lastDialogFolder;
    int writes = 0;
    mutable std::vector<std::string> looked;
};

// Turns a Qt path into the code page bytes that the host's fields hold.
inline std::string bytesOf(const QString &text)
{
    return platform::toCp1252(text);
}
