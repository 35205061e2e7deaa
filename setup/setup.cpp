// kalsetup: asks for the display adapter and the pointing device and writes
// the batch file "kd.bat" that starts kalido with the matching options, and
// beside it the shell script "kd" that does the same here.
//
// Exit status: 0 when both files were written; 1 when the current directory
// takes no new file (nothing is asked then); 2 when the input ended before
// both questions were answered; 255 when the files could not be written out
// and closed. An old kd.bat or kd is replaced only by a complete new one.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "console.h"
#include "pendfile.h"

namespace kalsetup {
namespace {

struct Answer {
    int key = 0;
    const char* echo = nullptr;    // printed after the key
    const char* option = nullptr;  // goes into the batch line
};

struct Question {
    const char* text = nullptr;
    std::vector<Answer> answers;
};

const Question kDisplay{
    "\nWhat is your display type?\n"
    "Press 1 for Tandy 16-color.\n"
    "Press 2 for CGA 4-color.\n"
    "Press 3 for CGA black & white.\n"
    "Press 4 for Herc.\n  ?",
    {{'1', " -> Tandy 16-color.\n", "/T "},
     {'2', " -> CGA 4-color.\n", "/c "},
     {'3', " -> CGA black & white.\n", "/b "},
     {'4', " -> Herc.\n", "/h "}}};

const Question kDevice{
    "\nWhat pointing device do you use?\n"
    "Press 1 for MS Mouse.\n"
    "Press 2 for Joystick.\n"
    "Press 3 for Color Mouse.\n",
    {{'1', " -> MS Mouse.\n", "/m "},
     {'2', " -> Joystick.\n", "/j "},
     {'3', " -> Color Mouse.\n", "/k "}}};

// One blank ends the device option and one begins the tail, hence two in a row.
constexpr const char* kTail = " /f lores\\paintcan /z /p 5";

// Asks until one of the listed keys comes; every key is echoed, listed or not.
// Returns the chosen option, or nullptr when the input ends first.
const char* Ask(const Question& question) {
    for (;;) {
        std::fputs(question.text, stdout);
        const int key = ReadKey();
        if (key < 0) {
            return nullptr;
        }
        std::putchar(key);
        for (const Answer& answer : question.answers) {
            if (answer.key == key) {
                std::fputs(answer.echo, stdout);
                return answer.option;
            }
        }
    }
}

// The batch file is a DOS text file: every line end is carriage return and line feed.
void PutDosText(FILE* file, const std::string& text) {
    for (char c : text) {
        if (c == '\n') {
            std::fputc('\r', file);
        }
        std::fputc(c, file);
    }
}

std::string ShellWord(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                               "0123456789/._-+=:,@%") == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The kalido beside this program when there is one, else the one on the PATH.
std::string KalidoCommand() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string path(self, size_t(n));
        path.erase(path.rfind('/') + 1);
        path += "kalido";
        struct stat info{};
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    return "kalido";
}

// The script runs kalido with the batch line's options, word for word, and
// passes its own arguments on (the host's options such as --headless).
std::string ScriptText(const std::string& batch_line) {
    std::string command = "exec " + ShellWord(KalidoCommand());
    size_t start = batch_line.find(' ');  // the words after the command name
    while ((start = batch_line.find_first_not_of(' ', start)) != std::string::npos) {
        const size_t end = batch_line.find(' ', start);
        command += ' ' + ShellWord(batch_line.substr(start, end - start));
        start = end;
    }
    return "#!/bin/sh\n"
           "# Written by kalsetup: starts kalido as kd.bat does. Arguments given\n"
           "# to kd (host options such as --headless) are passed on.\n" +
           command + " \"$@\"\n";
}

mode_t CreatedFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int Run() {
    CatchEndingSignals(RemovePendingFiles);

    // Made before anything is asked, so that a directory that takes no file
    // is known at once.
    PendingFile batch;
    PendingFile script;
    const char* refused = !batch.Create("kd.bat", CreatedFileMode()) ? "kd.bat"
                          : !script.Create("kd", 0755)              ? "kd"
                                                                    : nullptr;
    if (refused) {
        const int failure = errno;
        char here[4096];
        std::fprintf(stderr, "kalsetup: cannot create '%s' in %s: %s\n", refused,
                     getcwd(here, sizeof here) ? here : "the current folder",
                     std::strerror(failure));
        return 1;
    }

    std::string line = "Kalido ";
    {
        KeyMode keys;
        const char* display = Ask(kDisplay);
        const char* device = display ? Ask(kDevice) : nullptr;
        if (!device) {
            std::fflush(stdout);
            std::fputs("kalsetup: the input ended before both questions were answered;"
                       " 'kd.bat' was not written\n",
                       stderr);
            return 2;
        }
        line += display;
        line += device;
        line += kTail;
    }
    PutDosText(batch.Stream(), line + "\n");
    std::fputs(ScriptText(line).c_str(), script.Stream());

    std::fputs("\n Writing setup file 'kd.bat'\n Type    kd    to run Kalido.\n", stdout);
    std::fflush(stdout);

    if (!batch.Close() || !script.Close() || !batch.Publish() || !script.Publish()) {
        std::fprintf(stderr, "kalsetup: could not write 'kd.bat' and 'kd': %s\n",
                     std::strerror(errno));
        return 255;
    }
    return 0;
}

}  // namespace
}  // namespace kalsetup

int main() { return kalsetup::Run(); }
