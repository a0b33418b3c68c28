#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// Several people may share one installation, each with an option file of their own. The user list
// "<program>.Users" beside the program file pairs option files with user names; each line holds two
// double-quoted texts: the option file's path, then the user's name.

struct UserRecType {
    std::string PathName;
    std::string UserName;
};

constexpr size_t kMaxUserRecords = 100;
constexpr size_t kChosenUserNameLength = 20;

QString UserListFileName();
// The records of a user list's bytes, in file order; at most kMaxUserRecords, further lines ignored.
std::vector<UserRecType> ParseUserList(std::string_view bytes);

// Offers the user list when its file exists; on a pick sets OptionFileName and ChosenUserName.
bool CheckUserList();
// The User Name dialog of the start-up, shown modally.
void ShowUserNameDialog();

// The name this user's station goes by in team documents and lock files: the option Name, or the
// login name while no name was given, so that a new user is never a nameless station (two
// nameless users would share one).
std::string StationUserName();
