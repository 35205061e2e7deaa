// The emulated PC as the program sees it: one real-mode address space,
// software interrupts dispatched through a real vector table, I/O ports,
// the interrupt flag and a few services of the C run-time's world (the data
// segment's near heap, the stack reserve).
//
// Program code uses only the free functions of this header. Hosts and tests
// build a `Machine` (which becomes the current one) and reach its devices.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// ---------------------------------------------------------------------------
// Addresses and registers

// 1 MiB plus the 64 KiB that FFFF:xxxx reaches; no wrap-around.
constexpr uint32_t kMemBytes = 0x110000;

inline constexpr uint32_t Linear(uint16_t seg, uint16_t off) {
    return (uint32_t(seg) << 4) + off;
}

struct FarAddr {
    uint16_t seg = 0;
    uint16_t off = 0;
    constexpr uint32_t Key() const { return (uint32_t(seg) << 16) | off; }
    constexpr bool IsNull() const { return seg == 0 && off == 0; }
    friend constexpr bool operator==(FarAddr a, FarAddr b) { return a.Key() == b.Key(); }
};

// The registers a service call reads and writes, as `int86x` passes them.
struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    uint16_t si = 0, di = 0, bp = 0;
    uint16_t ds = 0, es = 0;
    bool cflag = false;  // carry: the DOS error flag
    bool zflag = false;  // zero: "no key waiting" of the keyboard peek

    uint8_t ah() const { return uint8_t(ax >> 8); }
    uint8_t al() const { return uint8_t(ax); }
    uint8_t bh() const { return uint8_t(bx >> 8); }
    uint8_t bl() const { return uint8_t(bx); }
    uint8_t ch() const { return uint8_t(cx >> 8); }
    uint8_t cl() const { return uint8_t(cx); }
    uint8_t dh() const { return uint8_t(dx >> 8); }
    uint8_t dl() const { return uint8_t(dx); }
    void set_ah(uint8_t v) { ax = uint16_t((ax & 0x00FF) | (v << 8)); }
    void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
    void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
};

// Code at a far address: an interrupt handler, a driver's entry, a user
// event routine. Called with the registers of the call.
using Handler = std::function<void(Regs&)>;

// ---------------------------------------------------------------------------
// Fixed layout of the address space (segments)

constexpr uint16_t kBiosDataSeg = 0x0040;  // BIOS data area
constexpr uint16_t kDosSeg = 0x0070;       // DOS kernel entry points
constexpr uint16_t kMouseDriverSeg = 0x0200;  // the resident mouse driver
constexpr uint16_t kArenaSeg = 0x0400;     // first DOS memory control block
constexpr uint16_t kEnvParas = 0x0040;     // environment block size
constexpr uint16_t kPspSeg = kArenaSeg + 1 + kEnvParas + 1;  // program segment prefix
constexpr uint16_t kCodeSeg = kPspSeg + 0x10;                // program code
constexpr uint16_t kCodeParas = 0x0400;
constexpr uint16_t kDataSeg = kCodeSeg + kCodeParas;         // the program's data segment
constexpr uint16_t kDataParas = 0x1000;                      // 64 KiB
constexpr uint16_t kProgramEndSeg = kDataSeg + kDataParas;   // first paragraph after the program
constexpr uint16_t kRomSeg = 0xF000;
constexpr uint16_t kFontOff = 0xFA6E;   // 8 x 8 patterns of codes 0-127
constexpr uint16_t kIretOff = 0xFF53;   // the BIOS's do-nothing interrupt return

// Inside the data segment: static tables, then the near heap growing up
// towards the stack, whose pointer sits near the top.
constexpr uint16_t kNearHeapStart = 0x0800;
constexpr uint16_t kStackPointer = 0xFC00;

// ---------------------------------------------------------------------------
// Memory. Words are stored low byte first.

inline uint8_t* mem_base = nullptr;  // the current machine's memory

inline uint8_t* MemPtr(uint16_t seg, uint16_t off) { return mem_base + Linear(seg, off); }
inline uint8_t Peek(uint16_t seg, uint16_t off) { return mem_base[Linear(seg, off)]; }
inline void Poke(uint16_t seg, uint16_t off, uint8_t v) { mem_base[Linear(seg, off)] = v; }
inline uint16_t PeekW(uint16_t seg, uint16_t off) {
    const uint8_t* p = mem_base + Linear(seg, off);
    return uint16_t(p[0] | (p[1] << 8));
}
inline void PokeW(uint16_t seg, uint16_t off, uint16_t v) {
    uint8_t* p = mem_base + Linear(seg, off);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// ---------------------------------------------------------------------------
// The program's view of the machine

// Software interrupt n through the vector table.
void Int86(uint8_t n, Regs& r);
// Far call of the code at `addr` (a handler found in the vector table, a
// user event routine). Nothing happens if no code lives there.
void CallFar(FarAddr addr, Regs& r);
// Gives native code an address in the program's code segment so that it can
// be put into the vector table or handed to a driver.
FarAddr MakeFarProc(Handler code);

uint8_t In(uint16_t port);
void Out(uint16_t port, uint8_t value);

// The interrupt flag. Hardware interrupts are held back while it is clear
// and delivered at the next platform call after it is set again. While the
// program runs with it clear the host is kept out: each call costs a fixed
// time and nothing of the host's comes between.
void Cli();
void Sti();

// A busy-wait of `passes` iterations of an empty loop, as long as such a
// loop took on the original machine.
void Delay(uint32_t passes);

// The data segment and its near heap. NearAlloc returns the block's offset
// in the data segment, or 0 when the heap cannot give `bytes`.
uint16_t DataSeg();
uint16_t NearAlloc(uint16_t bytes);
void NearFree(uint16_t off);
// Bytes between the top of the near heap and the stack pointer.
uint16_t StackAvail();

// True once after the user asked the host to quit (closed the window).
bool TakeQuitRequest();

// A short text of the program's own for the host to show beside the
// picture (a window's title), handed on at the next polling point.
void SetLabel(const char* text);

// ---------------------------------------------------------------------------
// Building a machine (hosts and tests)

class Host;
struct InputQueue;
class Bios;
class Keyboard;
class Pit;
class GamePort;
class Mouse;
class Printers;
class Video;
class Dos;

enum class PollKind : uint8_t {
    None,      // not a polling point
    Keyboard,  // keyboard status or read
    Pointer,   // mouse driver call
    Ticks,     // BIOS tick count
    Retrace,   // video status port
    GamePort,  // game port fired for a measurement
};

// Where the game port's axes come from.
enum class GamePortFeed : uint8_t {
    Auto,     // a stick once the host reports one, else the pointer
    Pointer,  // the host pointer as an absolute device (the colour mouse)
    Stick,    // a joystick or gamepad
};

// The disk in a floppy drive: a host folder holds its files.
struct FloppyDisk {
    std::string dir;               // empty: the drive has no disk in it
    bool write_protected = false;  // its notch is covered: DOS may read it but not write it
};

struct Config {
    uint16_t memory_kb = 640;          // what the BIOS reports; DOS memory ends at min(this, 640 KB)
    std::string root_dir = ".";        // host directory of drive C:
    std::string lpt_path[2];           // printer output files; empty = LPT1.PRN / LPT2.PRN in the root
    bool mouse_driver = true;          // a mouse driver is resident at start
    bool game_port = true;             // a game port answers at 0x201
    GamePortFeed game_port_feed = GamePortFeed::Auto;
    uint16_t tecmar_seg = 0xA000;      // where the 16-colour board's memory is decoded
    std::vector<std::pair<std::string, std::string>> environment;  // DOS environment strings
    int64_t disk_room = -1;            // bytes drive C: still takes (-1: the host disk's); writes beyond come up short
    uint8_t floppy_drives = 2;         // drives fitted as A: and B:, 0-2; with one, B: names A: again
    FloppyDisk floppy[2];              // what is in A: and B:
};

// Thrown through the program when the run must end at once: the host's
// script ended, DOS function 0x4C, or a second quit request.
struct RunEnd {
    int status = 0;
};

class Machine {
public:
    Machine(const Config& config, Host* host);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    static Machine& Current();

    const Config& config() const { return config_; }
    Host* host() const { return host_; }
    uint8_t* memory() { return memory_.get(); }

    Bios& bios() { return *bios_; }
    Keyboard& keyboard() { return *keyboard_; }
    Pit& pit() { return *pit_; }
    GamePort& game_port() { return *game_port_; }
    Mouse& mouse() { return *mouse_; }
    Printers& printers() { return *printers_; }
    Video& video() { return *video_; }
    Dos& dos() { return *dos_; }

    // --- vectors and code addresses
    FarAddr GetVector(uint8_t n) const;
    void SetVector(uint8_t n, FarAddr addr);
    // Places native code at a fixed far address (ROM entry points, DOS,
    // drivers). Replaces what was there.
    void PlaceCode(FarAddr addr, Handler code);
    FarAddr AllocCode(Handler code);  // next free address in the program's code segment
    bool HasCode(FarAddr addr) const;
    void CallVector(uint8_t n, Regs& r);

    // --- time. Clocks are PIT input clocks, 1 193 182 a second.
    // The time of the current platform call.
    uint64_t Now() const { return now_; }
    // Every platform entry calls this first: reads the host's clock, polls the
    // host at polling points, applies its input and delivers interrupts.
    // While the host is kept out (below) it only lets the cost of one call pass.
    void Enter(PollKind kind);
    // The entry of a write to the game port, which starts a measurement:
    // from the write until the one-shots are over (or the program polls
    // something else with interrupts on) the host is neither asked the time
    // nor polled, and every call costs the same few clocks on every host.
    // The same holds while the program runs with interrupts off. The write's
    // own poll, and the time the program spent, reach the host afterwards.
    void EnterGamePortWrite();
    // Tells the idle detector what a polling call answered, so that a run
    // of polls with nothing new lets the host sleep.
    void NotePollAnswer(PollKind kind, uint32_t answer);
    // Lets `clocks` pass (a busy-wait), then enters as a plain platform call.
    void DelayClocks(uint64_t clocks);

    // --- ports, after the platform entry
    uint8_t PortIn(uint16_t port);
    void PortOut(uint16_t port, uint8_t value);

    // --- interrupt flag and hardware interrupt lines
    bool interrupts_enabled() const { return if_flag_; }
    void set_interrupts_enabled(bool on);
    bool in_hardware_interrupt() const { return irq_depth_ > 0; }

    // --- near heap
    uint16_t NearAlloc(uint16_t bytes);
    void NearFree(uint16_t off);
    uint16_t StackAvail() const;
    uint16_t NearHeapTop() const;

    void RequestQuit();
    bool TakeQuitRequest();

    const std::string& label() const { return label_; }
    void SetLabel(std::string text);

    // Test hook: advance time by `ticks` BIOS ticks and deliver them now.
    void RunTicks(uint32_t ticks);

private:
    friend void CallFar(FarAddr addr, Regs& r);
    bool HostKeptOut(PollKind kind);  // ends a measurement that is over
    void HeldStep();
    void PollHost(PollKind kind);
    void DeliverInterrupts();
    void ApplyHostInputFrom(const InputQueue& in);

    Config config_;
    Host* host_ = nullptr;
    std::unique_ptr<uint8_t[]> memory_;

    std::map<uint32_t, Handler> code_;
    uint16_t next_code_off_ = 0x0010;

    uint64_t now_ = 0;
    uint64_t ticks_delivered_ = 0;  // timer periods delivered through vector 8
    bool measuring_ = false;        // the game port's one-shots may still be running
    bool held_ = false;             // the host is kept out ...
    uint64_t held_from_ = 0;        // ... since this clock
    bool game_port_poll_due_ = false;  // the host owes the program a game-port poll
    bool if_flag_ = true;
    int irq_depth_ = 0;
    int enter_depth_ = 0;
    uint32_t idle_polls_ = 0;
    uint32_t last_answer_[8] = {};

    int stick_x_ = 0, stick_y_ = 0;
    uint8_t stick_buttons_ = 0;

    std::map<uint16_t, uint16_t> near_blocks_;  // offset -> size
    int quit_requests_ = 0;
    bool quit_pending_ = false;

    std::string label_;
    bool label_due_ = false;  // the host has not seen label_ yet

    std::unique_ptr<Bios> bios_;
    std::unique_ptr<Keyboard> keyboard_;
    std::unique_ptr<Pit> pit_;
    std::unique_ptr<GamePort> game_port_;
    std::unique_ptr<Mouse> mouse_;
    std::unique_ptr<Printers> printers_;
    std::unique_ptr<Video> video_;
    std::unique_ptr<Dos> dos_;
};

}  // namespace platform
