// The graphics dump: a rectangle of the picture scaled to a size on paper,
// every dot dithered from its colour number, one print-head pass at a time
// sent to a parallel printer as its printer description says.
#pragma once

#include <cstdint>

namespace kalido {

// Bytes of a printer description file.
constexpr uint16_t kPrDescBytes = 142;

// Description flags.
constexpr uint8_t prFixedLF = 1;    // the paper moves by a fixed command per pass
constexpr uint8_t prAbsPos = 2;     // the head is positioned, not moved by blank columns
constexpr uint8_t prHighFirst = 4;  // two-byte numbers go high byte first
constexpr uint8_t prFormFeed = 8;   // a form feed follows the picture

// A printer description, decoded from its file (words low byte first).
struct PrDesc {
    uint16_t width = 0;        // printable width in dots
    uint16_t colMode = 0;      // 1 black, 2 three colours, 3 four colours, 4 colour raster rows
    uint16_t dotsPerPass = 0;  // dots of one print-head pass
    uint8_t flags = 0;
    uint16_t vdpi = 0, hdpi = 0;
    uint8_t prologue[16] = {};  // sent at the start of every pass
    uint8_t prologueLen = 0;
    uint8_t gfxCmd[16] = {};    // before each line of dot data
    uint8_t gfxLen = 0;
    uint8_t lfCmd[8] = {};      // line feed
    uint8_t lfLen = 0;
    uint8_t lfReps = 0;         // times the amount byte follows it
    uint8_t lfPerInch = 0;
    uint8_t posCmd[8] = {};     // absolute position: fixed part, then the position bytes
    uint8_t posLen = 0;         // length of the fixed part
    uint8_t posBytes = 0;       // bytes sent after it
    uint8_t posPerInch = 0;
    uint8_t colSel[4][8] = {};  // colour selects: yellow, magenta, cyan, black
    uint8_t colSelLen = 0;
};

// The 142 bytes of a description file into d.
void PrDecode(const uint8_t* raw, PrDesc* d);
// 1 when the dump can drive the printer d describes: a known colour mode,
// whole bytes of dots per pass (at most four raster rows), command lengths
// that fit their fields, non-zero resolutions and a line feed that moves
// the paper. 0 otherwise.
int16_t PrUsable(const PrDesc* d);
// Reads and decodes a description file: 1, or 0 when it cannot be opened
// or holds fewer than 142 bytes. Only reads.
int16_t PrReadDesc(const char* name, PrDesc* d);

// Request flags.
constexpr uint8_t prLandscape = 1, prCentre = 2;

// What to print and how large.
struct PrRequest {
    const char* name = nullptr;  // description file; null: the environment's QZLPT
    int16_t port = 0;            // BIOS printer number
    uint8_t ribbon = 1;          // 2 colour ribbon, otherwise black
    int16_t logW = 0, logH = 0;  // the picture's proportions
    uint8_t units = 1;           // 0 dots, 1 inches, 2 centimetres, 3 points
    float width = 0, height = 0;          // on paper; below 1 = from the other and the proportions
    float top = 0, bottom = 0, left = 0;  // margins
    uint8_t flags = 0;           // prLandscape, prCentre
    uint8_t ownBuf = 0;          // non-zero: the caller gives the band buffer
    uint16_t bufSeg = 0;         // the band buffer, at offset 0 of this segment
    int16_t passes = 0;          // set by the dump
    uint16_t bufSize = 0;        // set by the dump
};

// The rectangle of the current graphics destination to print, and the
// colour number 0-15 of each pixel value.
struct PrRegion {
    int16_t x = 0, y = 0, w = 0, h = 0;
    const uint8_t* colors = nullptr;
};

// Results of grafprint other than printer status bits (high byte).
constexpr uint16_t prNoDesc = 2, prNoMemory = 3, prBadUnits = 4, prOffPrinter = 5,
                   prTooSmall = 6, prNoWidth = 8, prNoHeight = 9, prNoSize = 10, prBadDesc = 11,
                   prAborted = 255;
// Printer status bits in the high byte of a result.
constexpr uint16_t prTimeout = 0x0100, prIoError = 0x0800, prNotSelected = 0x1000,
                   prOutOfPaper = 0x2000;

// 0, a result code, or after a byte the printer's status bits.
extern uint16_t dmperr;
// The BIOS printer the dump writes to.
extern int16_t dmpport;

// One byte to printer dmpport; dmperr = its status bits (0 when all is well).
void lptout(uint8_t byte);

// Operation 1 prepares only (reads the description into desc, sizes the
// print, allocates and frees the band buffer); 3 prepares and prints every
// pass. 0 on success, else a result code or the printer's status bits.
// Nothing reaches the printer when the preparation fails; Esc or space
// between passes stops with prAborted.
uint16_t grafprint(int16_t op, PrRequest* req, const PrRegion* region, PrDesc* desc);

// The dither tables: per colour number 16 ink codes, the code of a dot at
// row r, column c being entry (r mod 4) * 4 + (c mod 4).
extern const uint8_t prGreyTab[256];
extern const uint8_t prColTab[256];

}  // namespace kalido
