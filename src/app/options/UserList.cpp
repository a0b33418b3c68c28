#include "app/options/UserList.h"

#include "app/options/TUserNameDlg.h"
#include "app/options/TUserNameListDlg.h"
#include "app/options/AppOptions.h"
#include "app/options/OptionFile.h"
#include "platform/CodePage.h"
#include "platform/FileOps.h"
#include "runtime/files/FileBytes.h"
#include "runtime/files/Folders.h"
#include "runtime/text/ShortStrings.h"

#include <QFileInfo>
#include <QListWidget>

namespace {

UserRecType recordOf(std::string line)
{
    UserRecType rec;
    TakeQuotedText(line, rec.PathName);
    TakeQuotedText(line, rec.UserName);
    return rec;
}

} // namespace

QString UserListFileName()
{
    const QFileInfo program(ProgramFilePath());
    return program.path() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".Users");
}

std::vector<UserRecType> ParseUserList(std::string_view bytes)
{
    const std::string text = ToCRLineEnds(bytes);
    std::vector<UserRecType> records;
    std::string line;
    for (char c : text) {
        if (records.size() == kMaxUserRecords)
            return records;
        if (c == '\r') {
            records.push_back(recordOf(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty() && records.size() < kMaxUserRecords)
        records.push_back(recordOf(line));
    return records;
}

bool CheckUserList()
{
    const QString file = UserListFileName();
    if (!QFileInfo::exists(file))
        return false;
    TUserNameListDlg dialog;
    std::string bytes;
    std::vector<UserRecType> records;
    // A list that cannot be read gives an empty dialog; OK then picks nothing.
    if (ReadFileBytes(file, bytes))
        records = ParseUserList(bytes);
    // Only the lines that name a user are offered: an empty line (a blank line of the file, its
    // last line break) would be an empty row, preselected at the top, whose OK chose nobody.
    std::vector<std::size_t> listed;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].PathName.empty() && records[i].UserName.empty())
            continue;
        const std::string &shown = records[i].UserName.empty() ? records[i].PathName : records[i].UserName;
        dialog.ListBox->addItem(platform::fromCp1252(shown));
        listed.push_back(i);
    }
    if (dialog.ListBox->count() > 0)
        dialog.ListBox->setCurrentRow(0);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int row = dialog.ListBox->currentRow();
    if (row < 0 || row >= static_cast<int>(listed.size()))
        return false;
    const UserRecType &rec = records[listed[static_cast<std::size_t>(row)]];
    // An entry without an option file (an empty line) cannot replace the default one.
    if (rec.PathName.empty())
        return false;
    OptionFileName = rec.PathName;
    ChosenUserName = rec.UserName.substr(0, kChosenUserNameLength);
    return true;
}

void ShowUserNameDialog()
{
    TUserNameDlg dialog;
    dialog.exec();
}

std::string StationUserName()
{
    if (AppOptions && !AppOptions->Name.empty())
        return AppOptions->Name;
    return platform::toCp1252(platform::loginUserName());
}
