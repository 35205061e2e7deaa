// Where an installed program keeps the user's drive C:: a folder of the
// user's own under the XDG data home, made on the first start as a copy of
// the pictures, brushes and printer descriptions that come with the program.
#pragma once

#include <string>

namespace host {

// The running executable's path; empty if the system does not say.
std::string ExecutablePath();

// The data installed with a program: PREFIX/share/APP for an executable in
// PREFIX/bin. Empty when `exe` does not sit in such a tree (a build folder).
std::string ShippedDataFolder(const std::string& exe, const std::string& app);

// The user's own folder for APP: XDG_DATA_HOME/APP, or HOME/.local/share/APP
// when XDG_DATA_HOME is unset, empty or not an absolute path. Empty when
// neither gives an absolute path. Either argument may be null.
std::string UserDataFolder(const char* xdg_data_home, const char* home, const std::string& app);

// Makes `user` a copy of `shipped` unless it exists already, in which case
// it is left as it is; sets `seeded` to whether the copy was made. The copy
// is made beside `user` and renamed into place, so a first start that is
// cut short leaves no half-made folder. Folders created above `user` get
// mode 0700. False with the reason in `error`.
bool SeedUserFolder(const std::string& shipped, const std::string& user, bool& seeded, std::string& error);

// Drive C:'s folder for the program APP run as `exe`: for an installed
// program the user's own folder, seeded from the shipped data on the first
// start (`seeded` says whether this was it); for one that is not installed
// an empty `folder`, to keep the host's default. False with the reason when
// the user has no folder or it cannot be made.
bool InstalledDrive(const std::string& exe, const char* xdg_data_home, const char* home, const std::string& app,
                    std::string& folder, bool& seeded, std::string& error);

}  // namespace host
