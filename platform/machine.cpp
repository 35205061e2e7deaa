#include "platform/machine.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/gameport.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pit.h"
#include "platform/printer.h"
#include "platform/video.h"

namespace platform {

namespace {

Machine* current_machine = nullptr;

// Without a host (unit tests) every platform call lets this much time pass.
constexpr uint64_t kClocksPerCall = 4;
// What a call costs on a host while the host is kept out (a measurement,
// interrupts off): about an I/O instruction, the same on every host.
constexpr uint64_t kHeldClocksPerCall = 1;
// An empty loop pass of the original machine: about 4 microseconds.
constexpr uint64_t kClocksPerLoopPassX100 = 477;
// Polls in a row with nothing new before the host is told it may sleep.
constexpr uint32_t kIdlePolls = 6;
// More timer ticks than this overdue (a stalled host) are dropped, not replayed.
constexpr uint64_t kMaxTickBacklog = 18 * 60;
// The stack must keep this much room below the stack pointer's nominal place.
constexpr uint16_t kStackGuard = 256;

struct IrqScope {
    IrqScope(int& depth, bool& if_flag) : depth_(depth), if_flag_(if_flag), saved_if_(if_flag) {
        ++depth_;
        if_flag_ = false;  // the CPU clears IF when it takes an interrupt
    }
    ~IrqScope() {
        --depth_;
        if_flag_ = saved_if_;
    }
    int& depth_;
    bool& if_flag_;
    bool saved_if_;
};

// The calls that ask the machine what the user is doing now: reading the
// keyboard or checking for a key, reading the mouse's position and buttons,
// the clock. Setting up a device is not a poll.
PollKind KindOfCall(uint8_t n, const Regs& r) {
    switch (n) {
    case 0x16: return r.ah() == 0 || r.ah() == 1 || r.ah() == 0x10 || r.ah() == 0x11 ? PollKind::Keyboard : PollKind::None;
    case 0x33: return r.ax == 3 ? PollKind::Pointer : PollKind::None;
    case 0x1A: return r.ah() == 0 ? PollKind::Ticks : PollKind::None;
    default: return PollKind::None;
    }
}

}  // namespace

Machine::Machine(const Config& config, Host* host)
    : config_(config), host_(host), memory_(new uint8_t[kMemBytes]()) {
    current_machine = this;
    mem_base = memory_.get();

    bios_ = std::make_unique<Bios>(*this);
    video_ = std::make_unique<Video>(*this);
    keyboard_ = std::make_unique<Keyboard>(*this);
    pit_ = std::make_unique<Pit>(*this);
    game_port_ = std::make_unique<GamePort>(*this);
    printers_ = std::make_unique<Printers>(*this);
    dos_ = std::make_unique<Dos>(*this);
    mouse_ = std::make_unique<Mouse>(*this);

    if (host_) now_ = host_->NowClocks();
    bios_->Install();  // first: fills the vector table the others overwrite
    video_->Install();
    keyboard_->Install();
    pit_->Install();
    game_port_->Install();
    printers_->Install();
    dos_->Install();
    mouse_->Install();
    ticks_delivered_ = now_ / pit_->PeriodClocks();
}

Machine::~Machine() {
    // Devices may still refer to the machine while they go.
    mouse_.reset();
    dos_.reset();
    printers_.reset();
    game_port_.reset();
    pit_.reset();
    keyboard_.reset();
    video_.reset();
    bios_.reset();
    if (current_machine == this) {
        current_machine = nullptr;
        mem_base = nullptr;
    }
}

Machine& Machine::Current() {
    if (!current_machine) throw std::logic_error("no machine");
    return *current_machine;
}

// --- vectors and code -------------------------------------------------------

FarAddr Machine::GetVector(uint8_t n) const {
    return FarAddr{PeekW(0, uint16_t(n * 4 + 2)), PeekW(0, uint16_t(n * 4))};
}

void Machine::SetVector(uint8_t n, FarAddr addr) {
    PokeW(0, uint16_t(n * 4), addr.off);
    PokeW(0, uint16_t(n * 4 + 2), addr.seg);
}

void Machine::PlaceCode(FarAddr addr, Handler code) { code_[addr.Key()] = std::move(code); }

FarAddr Machine::AllocCode(Handler code) {
    if (next_code_off_ >= kCodeParas * 16 - 16) throw std::runtime_error("code segment full");
    FarAddr addr{kCodeSeg, next_code_off_};
    next_code_off_ = uint16_t(next_code_off_ + 16);
    PlaceCode(addr, std::move(code));
    return addr;
}

bool Machine::HasCode(FarAddr addr) const { return code_.count(addr.Key()) != 0; }

void Machine::CallVector(uint8_t n, Regs& r) { CallFar(GetVector(n), r); }

// --- time, polling and interrupts ----------------------------------------

void Machine::Enter(PollKind kind) {
    if (HostKeptOut(kind)) {
        HeldStep();
        return;
    }
    if (held_) {
        // The time the program measured passes on the host now, after the fact.
        held_ = false;
        if (host_) host_->Delay(now_ - held_from_);
    }
    if (host_) {
        now_ = std::max(now_, host_->NowClocks());
    } else {
        now_ += kClocksPerCall;
    }
    // Polls made by interrupt handlers are not the program's polls.
    if (host_ && irq_depth_ == 0) {
        if (std::exchange(game_port_poll_due_, false)) PollHost(PollKind::GamePort);
        if (kind != PollKind::None) PollHost(kind);
    }
    DeliverInterrupts();
}

void Machine::EnterGamePortWrite() {
    if (!config_.game_port) {
        Enter(PollKind::GamePort);  // nothing to fire: an ordinary poll
        return;
    }
    // The write is the program's poll of the stick, but the host is polled
    // only once the one-shots it fires are over, so that nothing the host
    // does lands inside the measurement.
    measuring_ = true;
    if (irq_depth_ == 0) game_port_poll_due_ = true;
    HeldStep();
}

bool Machine::HostKeptOut(PollKind kind) {
    // A measurement is over once interrupts are on again and the one-shots
    // have fallen, or the program has gone on to poll something else.
    if (measuring_ && if_flag_ && (kind != PollKind::None || !game_port_->OneShotsRunning())) measuring_ = false;
    // With interrupts off the program is timing something or changing what
    // a handler reads: nothing of the host's may come between.
    return measuring_ || (!if_flag_ && irq_depth_ == 0);
}

void Machine::HeldStep() {
    if (!held_) {
        held_ = true;
        held_from_ = now_;
    }
    now_ += host_ ? kHeldClocksPerCall : kClocksPerCall;
    DeliverInterrupts();
}

void Machine::PollHost(PollKind kind) {
    if (std::exchange(label_due_, false)) host_->Label(label_);
    host_->Present(video_->state());
    InputQueue input;
    host_->Poll(input, kind);
    ApplyHostInputFrom(input);
}

void Machine::ApplyHostInputFrom(const InputQueue& in) {
    bool any = !in.keys.empty() || in.pointer_x || in.motion_x || in.motion_y || in.buttons ||
               in.stick_x || in.stick_buttons || in.stick_unplugged || in.quit;
    if (any) idle_polls_ = 0;
    for (const KeyEvent& k : in.keys) keyboard_->HostKey(k);
    if (in.pointer_x && in.pointer_y) {
        const DisplayGeometry g = video_->Geometry();
        mouse_->SetPointer(*in.pointer_x, *in.pointer_y);
        game_port_->SetPointer(*in.pointer_x, *in.pointer_y, g.width, g.height);
    }
    if (in.motion_x || in.motion_y) mouse_->Motion(in.motion_x, in.motion_y);
    if (in.buttons) {
        mouse_->SetButtons(*in.buttons);
        game_port_->SetPointerButtons(*in.buttons);
    }
    if (in.stick_x || in.stick_y || in.stick_buttons) {
        stick_x_ = in.stick_x.value_or(stick_x_);
        stick_y_ = in.stick_y.value_or(stick_y_);
        stick_buttons_ = in.stick_buttons.value_or(stick_buttons_);
        game_port_->SetStick(stick_x_, stick_y_, stick_buttons_);
    }
    if (in.stick_unplugged) game_port_->SetUnplugged(true);
    if (in.quit) RequestQuit();
}

void Machine::DeliverInterrupts() {
    if (!if_flag_ || irq_depth_ > 0) return;
    while (keyboard_->HasPending()) {
        IrqScope scope(irq_depth_, if_flag_);
        keyboard_->DeliverNext();
    }
    const uint64_t period = pit_->PeriodClocks();
    const uint64_t due = now_ / period;
    if (due > ticks_delivered_ + kMaxTickBacklog) ticks_delivered_ = due - kMaxTickBacklog;
    while (ticks_delivered_ < due) {
        ++ticks_delivered_;
        IrqScope scope(irq_depth_, if_flag_);
        Regs r;
        CallVector(8, r);
    }
}

void Machine::NotePollAnswer(PollKind kind, uint32_t answer) {
    const int slot = int(kind);
    if (answer != last_answer_[slot]) {
        last_answer_[slot] = answer;
        idle_polls_ = 0;
        return;
    }
    if (++idle_polls_ < kIdlePolls) return;
    idle_polls_ = kIdlePolls;
    if (host_ && irq_depth_ == 0 && !held_) {
        const uint64_t period = pit_->PeriodClocks();
        host_->Idle((now_ / period + 1) * period);
    }
}

void Machine::DelayClocks(uint64_t clocks) {
    if (HostKeptOut(PollKind::None)) {
        now_ += clocks;  // passed on to the host with the rest of the held time
    } else if (host_) {
        host_->Delay(clocks);
    } else {
        now_ += clocks;
    }
    Enter(PollKind::None);
}

void Machine::set_interrupts_enabled(bool on) {
    if_flag_ = on;
    if (on) DeliverInterrupts();
}

void Machine::RunTicks(uint32_t ticks) {
    now_ += uint64_t(ticks) * pit_->PeriodClocks();
    DeliverInterrupts();
}

// --- near heap --------------------------------------------------------------

uint16_t Machine::NearAlloc(uint16_t bytes) {
    const uint32_t size = std::max<uint32_t>(2, (uint32_t(bytes) + 1) & ~1u);
    const uint32_t limit = kStackPointer - kStackGuard;
    uint32_t at = kNearHeapStart;
    for (const auto& [off, len] : near_blocks_) {
        if (at + size <= off) break;
        at = std::max<uint32_t>(at, uint32_t(off) + len);
    }
    if (at + size > limit) return 0;
    near_blocks_[uint16_t(at)] = uint16_t(size);
    return uint16_t(at);
}

void Machine::NearFree(uint16_t off) { near_blocks_.erase(off); }

uint16_t Machine::NearHeapTop() const {
    if (near_blocks_.empty()) return kNearHeapStart;
    const auto& last = *near_blocks_.rbegin();
    return uint16_t(last.first + last.second);
}

uint16_t Machine::StackAvail() const { return uint16_t(kStackPointer - NearHeapTop()); }

// --- quitting ----------------------------------------------------------------

void Machine::RequestQuit() {
    // A second request means the program did not listen: end the run.
    if (++quit_requests_ > 1) throw RunEnd{0};
    quit_pending_ = true;
}

bool Machine::TakeQuitRequest() {
    const bool was = quit_pending_;
    quit_pending_ = false;
    if (was) quit_requests_ = 0;
    return was;
}

void Machine::SetLabel(std::string text) {
    if (text == label_) return;
    label_ = std::move(text);
    label_due_ = host_ != nullptr;
}

// --- the program's view -----------------------------------------------------

void Int86(uint8_t n, Regs& r) {
    Machine& m = Machine::Current();
    const PollKind kind = KindOfCall(n, r);
    const uint8_t fn = r.ah();
    m.Enter(kind);
    m.CallVector(n, r);
    if (kind == PollKind::Keyboard && (fn == 1 || fn == 0x11)) {
        m.NotePollAnswer(kind, r.zflag ? 0xFFFFFFFFu : r.ax);
    } else if (kind == PollKind::Pointer) {
        m.NotePollAnswer(kind, uint32_t(r.bx) * 0x9E3779B1u ^ (uint32_t(r.cx) << 16 | r.dx));
    }
}

void CallFar(FarAddr addr, Regs& r) {
    Machine& m = Machine::Current();
    auto it = m.code_.find(addr.Key());
    if (it == m.code_.end()) return;  // nothing lives there: acts as a bare return
    Handler code = it->second;  // the handler may replace itself while it runs
    code(r);
}

FarAddr MakeFarProc(Handler code) { return Machine::Current().AllocCode(std::move(code)); }

uint8_t In(uint16_t port) {
    Machine& m = Machine::Current();
    // Reading the game port is the inside of one measurement, not a poll of
    // its own: the write that fires the one-shots is.
    m.Enter(port == 0x3DA ? PollKind::Retrace : PollKind::None);
    return m.PortIn(port);
}

void Out(uint16_t port, uint8_t value) {
    Machine& m = Machine::Current();
    if (port == 0x201) {
        m.EnterGamePortWrite();
    } else {
        m.Enter(PollKind::None);
    }
    m.PortOut(port, value);
}

uint8_t Machine::PortIn(uint16_t port) {
    if (video_->OwnsPort(port)) return video_->In(port);
    if (game_port_->OwnsPort(port)) return game_port_->In(port);
    if (pit_->OwnsPort(port)) return pit_->In(port);
    if (keyboard_->OwnsPort(port)) return keyboard_->In(port);
    if (port == 0x20 || port == 0x21) return 0;  // interrupt controller: nothing pending, nothing masked
    return 0xFF;                                 // an empty bus
}

void Machine::PortOut(uint16_t port, uint8_t value) {
    if (video_->OwnsPort(port)) return video_->Out(port, value);
    if (game_port_->OwnsPort(port)) return game_port_->Out(port, value);
    if (pit_->OwnsPort(port)) return pit_->Out(port, value);
    if (keyboard_->OwnsPort(port)) return keyboard_->Out(port, value);
    // The interrupt controller's end-of-interrupt and anything unknown: ignored.
}

void Cli() {
    Machine& m = Machine::Current();
    m.Enter(PollKind::None);
    m.set_interrupts_enabled(false);
}

void Sti() {
    Machine& m = Machine::Current();
    m.set_interrupts_enabled(true);
    m.Enter(PollKind::None);
}

void Delay(uint32_t passes) {
    Machine& m = Machine::Current();
    m.Enter(PollKind::None);
    m.DelayClocks(uint64_t(passes) * kClocksPerLoopPassX100 / 100);
}

uint16_t DataSeg() { return kDataSeg; }
uint16_t NearAlloc(uint16_t bytes) { return Machine::Current().NearAlloc(bytes); }
void NearFree(uint16_t off) { Machine::Current().NearFree(off); }
uint16_t StackAvail() { return Machine::Current().StackAvail(); }
bool TakeQuitRequest() { return Machine::Current().TakeQuitRequest(); }

void SetLabel(const char* text) {
    Machine& m = Machine::Current();
    m.Enter(PollKind::None);
    m.SetLabel(text ? text : "");
}

}  // namespace platform
