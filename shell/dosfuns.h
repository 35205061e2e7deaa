// DOS and machine services: thin wrappers over DOS (interrupt 0x21), the
// BIOS (0x11, 0x12, 0x16, 0x1A) and the retrace status port. File services
// return the negated DOS error number on failure; memory sizes are in
// 16-byte paragraphs. Nothing here shows a message.
#pragma once

#include <cstdint>

namespace platform {
struct FarAddr;
}

namespace kalido {

// The program's data segment, remembered at start-up; bitmaps whose memory
// lies in the near heap have it as their segment.
extern uint16_t datseg;
// No DOS block of a bitmap may reach this paragraph (0xFFFF until the
// display configuration, which owns it, sizes memory).
extern uint16_t MAXSEG;

// --- files. Names are NUL-terminated; seek origins 0 start, 1 current, 2 end.
int16_t OPENDOS(const char* name, int16_t mode);  // mode 0 read, 1 write, 2 both; handle
int16_t CREATDOS(const char* name);               // create or truncate; handle
int16_t CLOSEDOS(int16_t handle);                 // non-negative on success
int16_t DELDOS(const char* name);                 // non-negative on success
// Renames (or moves within its drive) a file; DOS refuses when `to` exists.
int16_t RENAMEDOS(const char* from, const char* to);  // non-negative on success
// Up to n bytes into seg:off; the count read (0 at the end of the file).
int32_t READDOS(int16_t handle, uint16_t seg, uint16_t off, uint16_t n);
// n bytes from seg:off; the count written (short when the disk is full).
int32_t WRITEDOS(int16_t handle, uint16_t seg, uint16_t off, uint16_t n);
// Moves the file position; the new position from the start of the file.
int32_t SEEKDOS(int16_t handle, int32_t offset, int16_t origin);
// DOS function fn with AL = 0, DS = the data segment, DX and CX as given;
// AX as DOS leaves it (find-first 0x4E, find-next 0x4F, ...).
uint16_t DOSFUN(uint16_t fn, uint16_t dx, uint16_t cx);
// The name found by the last find (at most 13 bytes, with its NUL) into buf.
void GETFNAME(char* buf);
// Free bytes on a drive (0 = current, 1 = A:, ...); 0 for a drive DOS doesn't know.
int32_t DISKAVAIL(int16_t drive);

// --- memory
// A block of n paragraphs lying wholly below MAXSEG, or 0. Blocks DOS hands
// out that reach MAXSEG are kept, so that nobody else gets them.
uint16_t ALLOCDOS(uint16_t n);
// Asks for n paragraphs, then for the largest block DOS offers, until DOS
// gives one; *got = the size last asked for. The segment, or 0.
uint16_t ALLOCSOME(uint16_t n, uint16_t* got);
// The largest block DOS could give.
uint16_t MEMAVAIL();
// Releases a block: 0; -1 for segment 0, one at or above MAXSEG, or a refusal.
int16_t freedos(uint16_t seg);
// The BIOS memory size in KB.
uint16_t MEMSIZE();

// --- keyboard
int16_t kbhit();                 // 1 if a key is waiting
// 1 if a key is waiting, looked at the way a long drawing looks between its
// steps: the machine takes in keys typed meanwhile, but the look does not
// pass for the program idling at its keyboard.
int16_t KeyReady();
int16_t getch();                 // waits; the ASCII code, 0 for an extended key
int16_t GETSPECH();              // the scan code of the key the last getch read
int16_t KEYSDOWN(int16_t mask);  // the BIOS shift flags AND mask

// --- console
// Formats as the C library's printf does and writes it to standard output
// through DOS, each line feed as carriage return and line feed, the way the
// C library wrote text to the console. The count of characters formatted,
// or -1 when DOS did not take them all.
int DosPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// --- machine
int16_t EQPTCONFIG();  // floppy drives fitted (0 if none)
uint16_t rdtime();     // low word of the BIOS tick count
void WAITVERT();       // returns at the start of the next vertical retrace
uint16_t dataseg();    // the data segment
// The value of the DOS environment string NAME=value (names match exactly),
// or null; the value stays valid while the environment block does.
const char* GetEnv(const char* name);
// Interrupt vector n through DOS (functions 0x35 and 0x25).
platform::FarAddr GetVect(uint8_t n);
void SetVect(uint8_t n, platform::FarAddr addr);
// Text the user sees beside the picture, outside the PC: a window's title.
void SetHostLabel(const char* text);

}  // namespace kalido
