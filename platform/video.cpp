/*
 * Emulates the display adapters' registers and the BIOS video service at interrupt 0x10. Port
 * accesses arrive through In and Out, interrupts through Service, and both work on one VideoState,
 * which GeometryOf reads to decide what kind of picture is showing. SetMode fills that state from
 * a table and mirrors it in the BIOS data area, where Teletype later finds the columns, active
 * page and cursor. Install must run first, since it hooks the interrupt and sets mode 3. Accepted
 * register changes advance a generation count; text written to memory does not.
 */
#include "platform/video.h"

#include <algorithm>
#include <cstring>

#include "platform/bios.h"

namespace platform {

namespace {

// Where the BIOS video service lives in the ROM.
constexpr uint16_t kVideoServiceOff = 0xF065;

constexpr uint16_t kColourSeg = 0xB800;
constexpr uint16_t kBdaPageSize = 0x4C;
constexpr uint16_t kBdaPageStart = 0x4E;
constexpr uint16_t kBdaCursorType = 0x60;
constexpr uint16_t kBdaActivePage = 0x62;

// The colour monitor's timing: 262 lines of 76 PIT clocks make a frame of
// about 60 Hz; the last 16 lines are the vertical retrace, and of each line
// the part after the 80 displayed characters of 114 is blanked.
constexpr uint64_t kClocksPerLine = 76;
constexpr uint64_t kLinesPerFrame = 262;
constexpr uint64_t kRetraceLines = 16;
// 76 * 80 / 114 is 53.3, cut to whole clocks.
constexpr uint64_t kDisplayedClocksPerLine = 53;

constexpr int kTextRows = 25;

// 6845 values R0-R15 of the three timings the colour adapter's modes use,
// and the 16-colour mode's four scan lines per row.
constexpr uint8_t kCrtc40[16] = {0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06, 0x19, 0x1C,
                                 0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
constexpr uint8_t kCrtc80[16] = {0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C,
                                 0x02, 0x07, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
// Each table displays R6 rows of R9 + 1 scan lines, 200 in all: text 25 * 8, these modes 100 * 2,
// the 16-colour mode 50 * 4.
constexpr uint8_t kCrtcGraphics[16] = {0x38, 0x28, 0x2D, 0x0A, 0x7F, 0x06, 0x64, 0x70,
                                       0x02, 0x01, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};
constexpr uint8_t kCrtcTandy[16] = {0x71, 0x50, 0x5A, 0x0A, 0x3F, 0x06, 0x32, 0x38,
                                    0x02, 0x03, 0x06, 0x07, 0x00, 0x00, 0x00, 0x00};

struct ModeParams {
    // Points to one of the 16-entry tables above, which SetMode copies whole.
    const uint8_t* crtc;
    uint8_t mode_reg;     // 0x3D8
    uint8_t colour_reg;   // 0x3D9
    uint16_t columns;
    uint16_t page_bytes;
};

bool IsKnownMode(uint8_t mode) { return mode <= 6 || mode == 9; }
bool IsTextMode(uint8_t mode) { return mode <= 3; }

// The mode must have passed IsKnownMode, because anything above 6 gets the values of mode 9. Modes
// 0 and 1, 2 and 3, and 4 and 5 differ only in bit 2 of the mode register.
ModeParams ParamsOf(uint8_t mode) {
    switch (mode) {
    case 0: return {kCrtc40, 0x2C, 0x30, 40, 0x0800};
    case 1: return {kCrtc40, 0x28, 0x30, 40, 0x0800};
    case 2: return {kCrtc80, 0x2D, 0x30, 80, 0x1000};
    case 3: return {kCrtc80, 0x29, 0x30, 80, 0x1000};
    case 4: return {kCrtcGraphics, 0x2A, 0x30, 40, 0x4000};
    case 5: return {kCrtcGraphics, 0x2E, 0x30, 40, 0x4000};
    case 6: return {kCrtcGraphics, 0x1E, 0x3F, 80, 0x4000};
    default: return {kCrtcTandy, 0x0B, 0x30, 40, 0x8000};  // 9
    }
}

}  // namespace

DisplayGeometry GeometryOf(const VideoState& v) {
    // Checked before the BIOS mode, which keeps its old value when a program switches the
    // monochrome card to graphics through its ports. Configuration bit 0 must allow graphics and
    // mode bit 1 select it.
    if (v.hercules_active && (v.herc_config & 1) && (v.herc_mode & 2)) {
        return {DisplayKind::Hercules, 720, 348, 1};
    }
    switch (v.bios_mode) {
    case 0:
    case 1: return {DisplayKind::Text, 320, 200, 4};
    case 2:
    case 3: return {DisplayKind::Text, 640, 200, 4};
    case 4:
    case 5: return {DisplayKind::Cga320, 320, 200, 2};
    case 6: return {DisplayKind::Cga640, 640, 200, 1};
    default:
        if (v.tecmar_on) {
            // Rows of 2 * R1 bytes; kept to what the board's two 32 KB banks hold.
            const int r1 = std::clamp<int>(v.crtc[1], 2, 0xA0);
            return {DisplayKind::Tecmar, 4 * r1, 200, 4};
        }
        return {DisplayKind::Tandy320, 320, 200, 4};
    }
}

Video::Video(Machine& m) : m_(m) {
    // The state points into the machine's memory, so a renderer sees what programs write there
    // without any copying.
    state_.memory = m.memory();
    state_.tecmar_seg = m.config().tecmar_seg;
}

void Video::Install() {
    const FarAddr entry{kRomSeg, kVideoServiceOff};
    m_.PlaceCode(entry, [this](Regs& r) { Service(r); });
    m_.SetVector(0x10, entry);
    // Gives the registers, the BIOS data area and the text screen their starting contents.
    SetMode(3);
}

bool Video::OwnsPort(uint16_t port) const {
    switch (port) {
    case 0x3B4:
    case 0x3B5:
    case 0x3B8:
    case 0x3BA:
    case 0x3BF:
    case 0x3D4:
    case 0x3D5:
    case 0x3D8:
    case 0x3D9:
    case 0x3DA:
    case 0x3DE: return true;
    default: return false;
    }
}

uint8_t Video::In(uint16_t port) {
    const uint64_t in_frame = m_.Now() % (kClocksPerLine * kLinesPerFrame);
    const bool vertical = in_frame / kClocksPerLine >= kLinesPerFrame - kRetraceLines;
    const bool blank = vertical || in_frame % kClocksPerLine >= kDisplayedClocksPerLine;
    switch (port) {
    // Reads 0x00 in the displayed area, 0x01 in horizontal blanking and 0x09 in the vertical
    // retrace.
    case 0x3DA: return uint8_t((vertical ? 0x08 : 0) | (blank ? 0x01 : 0));
    // The monochrome card's status: bit 7 low during the vertical retrace.
    case 0x3BA: return uint8_t((vertical ? 0 : 0x80) | (blank ? 0x01 : 0));
    case 0x3D4: return state_.crtc_index;
    // The index keeps five bits and can pass the end of the register array; such reads give 0xFF
    // and such writes are dropped.
    case 0x3D5: return state_.crtc_index < sizeof state_.crtc ? state_.crtc[state_.crtc_index] : 0xFF;
    case 0x3B4: return state_.mono_crtc_index;
    case 0x3B5:
        return state_.mono_crtc_index < sizeof state_.mono_crtc
                   ? state_.mono_crtc[state_.mono_crtc_index]
                   : 0xFF;
    default: return 0xFF;  // the other registers are write-only
    }
}

void Video::Out(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3D4: state_.crtc_index = value & 0x1F; break;
    case 0x3D5:
        if (state_.crtc_index < sizeof state_.crtc) state_.crtc[state_.crtc_index] = value;
        break;
    case 0x3D8: state_.cga_mode = value; break;
    case 0x3D9: state_.cga_color = value; break;
    case 0x3DA:
        state_.ga_index = value & 0x1F;
        // The 16-colour board listens for this value on the same port.
        if (value == 0x0F) state_.tecmar_on = true;
        break;
    case 0x3DE:
        // Indices 0x10 to 0x1F reach palette entries 0 to 15; lower ones go to the general
        // registers if the array has room.
        if (state_.ga_index >= 0x10) {
            state_.tandy_palette[state_.ga_index - 0x10] = value & 0x0F;
        } else if (state_.ga_index < sizeof state_.ga_regs) {
            state_.ga_regs[state_.ga_index] = value;
        }
        break;
    case 0x3B4: state_.mono_crtc_index = value & 0x1F; break;
    case 0x3B5:
        if (state_.mono_crtc_index < sizeof state_.mono_crtc) {
            state_.mono_crtc[state_.mono_crtc_index] = value;
        }
        break;
    case 0x3B8:
        state_.herc_mode = value;
        // The switch to the monochrome card happens on a mode write while configuration bit 0 is
        // set, so a program must write 0x3BF before 0x3B8. It lasts until the next SetMode.
        if (state_.herc_config & 1) state_.hercules_active = true;
        break;
    case 0x3BF: state_.herc_config = value; break;
    default: return;
    }
    // Counts a write even if it stores the value already there; ports not handled above return
    // before this.
    ++state_.generation;
}

// Bit 7 of the mode byte asks for video memory to be kept. An unknown mode changes nothing at all.
void Video::SetMode(uint8_t mode_byte) {
    const uint8_t mode = mode_byte & 0x7F;
    if (!IsKnownMode(mode)) return;
    const ModeParams p = ParamsOf(mode);

    state_.bios_mode = mode;
    // A BIOS mode set returns the display to the colour adapter, whichever board was showing
    // before.
    state_.hercules_active = false;
    state_.tecmar_on = false;
    std::memcpy(state_.crtc, p.crtc, 16);
    state_.cga_mode = p.mode_reg;
    state_.cga_color = p.colour_reg;
    state_.ga_index = 0;
    // Each entry starts as its own colour number.
    for (int i = 0; i < 16; ++i) state_.tandy_palette[i] = uint8_t(i);
    ++state_.generation;

    Poke(kBiosDataSeg, kBdaVideoMode, mode);
    PokeW(kBiosDataSeg, kBdaColumns, p.columns);
    PokeW(kBiosDataSeg, kBdaPageSize, p.page_bytes);
    PokeW(kBiosDataSeg, kBdaPageStart, 0);
    for (int page = 0; page < 8; ++page) PokeW(kBiosDataSeg, uint16_t(kBdaCursorPos + 2 * page), 0);
    PokeW(kBiosDataSeg, kBdaCursorType, 0x0607);
    Poke(kBiosDataSeg, kBdaActivePage, 0);
    PokeW(kBiosDataSeg, kBdaCrtcPort, 0x3D4);
    Poke(kBiosDataSeg, kBdaCrtMode, p.mode_reg);
    Poke(kBiosDataSeg, kBdaCrtPalette, p.colour_reg);

    if (mode_byte & 0x80) return;
    // Mode 9 shows four banks of 8 KB; the other modes fit in 16 KB.
    const uint32_t bytes = mode == 9 ? 0x8000 : 0x4000;
    uint8_t* mem = MemPtr(kColourSeg, 0);
    if (IsTextMode(mode)) {
        // Blanks in light grey on black, so that text written later shows.
        for (uint32_t i = 0; i < bytes; i += 2) {
            mem[i] = ' ';
            mem[i + 1] = 0x07;
        }
    } else {
        std::memset(mem, 0, bytes);
    }
}

void Video::Teletype(uint8_t ch) {
    // Characters are dropped in graphics modes, since only text cells are written here.
    if (state_.hercules_active || !IsTextMode(state_.bios_mode)) return;
    // Programs can overwrite the BIOS data area, so columns, page and cursor are all brought into
    // range before they form an address.
    const int columns = std::clamp<int>(PeekW(kBiosDataSeg, kBdaColumns), 1, 80);
    const uint8_t page = Peek(kBiosDataSeg, kBdaActivePage) & 7;
    const uint16_t page_off = uint16_t(page * (columns == 40 ? 0x0800 : 0x1000));
    // One word for each page, column in the low byte and row in the high byte.
    const uint16_t cursor_at = uint16_t(kBdaCursorPos + 2 * page);
    int col = Peek(kBiosDataSeg, cursor_at);
    int row = Peek(kBiosDataSeg, uint16_t(cursor_at + 1));
    col = std::min(col, columns - 1);
    row = std::min(row, kTextRows - 1);
    auto cell = [&](int r, int c) { return uint16_t(page_off + (r * columns + c) * 2); };

    switch (ch) {
    case '\r': col = 0; break;
    case '\n': ++row; break;
    case '\b':
        if (col > 0) --col;
        break;
    case 7: break;  // no speaker to beep
    default:
        // Only the character changes; the cell keeps its attribute.
        Poke(kColourSeg, cell(row, col), ch);
        // Wraps as soon as the last column is filled, so a character in the bottom right corner
        // scrolls the screen at once.
        if (++col == columns) {
            col = 0;
            ++row;
        }
        break;
    }
    // The row was at most 24 on entry and moves down by one at most, so testing for equality is
    // enough.
    if (row == kTextRows) {
        // Scroll up one line; the new line takes the attribute under the cursor.
        row = kTextRows - 1;
        const uint8_t attr = Peek(kColourSeg, uint16_t(cell(row, col) + 1));
        // The 24 lines move up onto themselves, 3840 bytes at 80 columns; the overlap calls for
        // memmove.
        std::memmove(MemPtr(kColourSeg, cell(0, 0)), MemPtr(kColourSeg, cell(1, 0)),
                     size_t((kTextRows - 1) * columns * 2));
        for (int c = 0; c < columns; ++c) {
            Poke(kColourSeg, cell(row, c), ' ');
            Poke(kColourSeg, uint16_t(cell(row, c) + 1), attr);
        }
    }
    Poke(kBiosDataSeg, cursor_at, uint8_t(col));
    Poke(kBiosDataSeg, uint16_t(cursor_at + 1), uint8_t(row));
}

// Functions not listed return with the registers unchanged.
void Video::Service(Regs& r) {
    switch (r.ah()) {
    case 0x00: SetMode(r.al()); break;
    case 0x02: {  // set cursor position of page BH
        // Only the low three bits of BH count, which keeps the address within the eight cursor
        // words. The position itself is stored unchecked, and Teletype limits it when it is used.
        const uint16_t at = uint16_t(kBdaCursorPos + 2 * (r.bh() & 7));
        Poke(kBiosDataSeg, at, r.dl());
        Poke(kBiosDataSeg, uint16_t(at + 1), r.dh());
        break;
    }
    case 0x03: {  // read cursor position and shape of page BH
        const uint16_t at = uint16_t(kBdaCursorPos + 2 * (r.bh() & 7));
        r.set_dl(Peek(kBiosDataSeg, at));
        r.set_dh(Peek(kBiosDataSeg, uint16_t(at + 1)));
        r.cx = PeekW(kBiosDataSeg, kBdaCursorType);
        break;
    }
    case 0x0B:
        // BH 0 sets the low five bits, colour and brightness, while BH 1 sets only bit 5, the
        // palette choice. From 0x30, BH 1 with BL 0 gives 0x10.
        if (r.bh() == 0) {
            state_.cga_color = uint8_t((state_.cga_color & 0xE0) | (r.bl() & 0x1F));
        } else if (r.bh() == 1) {
            state_.cga_color = uint8_t((state_.cga_color & 0xDF) | ((r.bl() & 1) << 5));
        } else {
            // Leaves the whole switch, so another BH neither updates the data area nor counts as a
            // change.
            break;
        }
        Poke(kBiosDataSeg, kBdaCrtPalette, state_.cga_color);
        ++state_.generation;
        break;
    case 0x0E: Teletype(r.al()); break;
    case 0x0F:
        r.set_al(Peek(kBiosDataSeg, kBdaVideoMode));
        // The low byte is enough for the 40 or 80 columns that SetMode stores.
        r.set_ah(uint8_t(PeekW(kBiosDataSeg, kBdaColumns)));
        r.set_bh(Peek(kBiosDataSeg, kBdaActivePage));
        break;
    case 0x10:
        if (r.al() == 0) {
            // BL picks the entry and BH its colour, both cut to four bits.
            state_.tandy_palette[r.bl() & 0x0F] = r.bh() & 0x0F;
            ++state_.generation;
        }
        break;
    default: break;
    }
}

}  // namespace platform
