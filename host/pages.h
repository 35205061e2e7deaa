// The sheets the emulated printers print, saved as PNG files: one image
// pixel per pixel of the sheet, its value the inks on it (bit 0 yellow,
// 1 magenta, 2 cyan, 3 black), its colour that of the inks on white paper.
#pragma once

#include <string>

#include "platform/printer.h"

namespace host {

// Where the sheets of one printer go: PREFIX-001.png, PREFIX-002.png, ...
// (a PREFIX that is a folder, or ends in "/", gets `stem`-001.png inside
// it). Numbers whose files exist already are skipped, so sheets printed in
// an earlier run are kept.
class PageFiles {
public:
    PageFiles(const std::string& prefix, const std::string& stem, std::string program_name);
    // Writes the next file; a failure is told on standard error once.
    void Write(const platform::PrintedPage& page);
    // The file the next sheet goes to.
    std::string NextPath();

private:
    std::string base_;
    std::string name_;
    int next_ = 1;
    bool warned_ = false;
};

// The folder PageFiles(prefix, ...) writes into exists.
bool PageFolderExists(const std::string& prefix);

}  // namespace host
