// The display adapters: the 6845 CRTCs, the CGA mode and colour registers,
// the Tandy video gate array, the Hercules ports and the 16-colour board's
// extension register, with the BIOS video service (interrupt 0x10).
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

// Which monitor picture the adapters produce.
enum class DisplayKind : uint8_t {
    Text,      // BIOS text modes 0-3 (40 or 80 columns, 8 x 8 cells)
    Cga320,    // 320 x 200, 4 colours
    Cga640,    // 640 x 200, 2 colours
    Tandy320,  // 320 x 200, 16 colours through the palette registers
    Tecmar,    // the 16-colour board, 320 or 640 x 200
    Hercules,  // 720 x 348 monochrome
};

struct DisplayGeometry {
    DisplayKind kind = DisplayKind::Text;
    int width = 640;
    int height = 200;
    int bits_per_pixel = 4;  // 4 for text (16 attribute colours)
};

// Everything the renderer needs: adapter registers and adapter memory.
struct VideoState {
    const uint8_t* memory = nullptr;  // the whole address space

    uint8_t bios_mode = 3;            // last mode set through interrupt 0x10
    bool hercules_active = false;     // the monochrome adapter drives the display

    uint8_t crtc_index = 0;           // 6845 at 0x3D4 / 0x3D5
    uint8_t crtc[18] = {};
    uint8_t mono_crtc_index = 0;      // 6845 at 0x3B4 / 0x3B5
    uint8_t mono_crtc[18] = {};

    uint8_t cga_mode = 0x29;          // 0x3D8
    uint8_t cga_color = 0x00;         // 0x3D9

    uint8_t ga_index = 0;             // Tandy gate array address (written at 0x3DA)
    uint8_t ga_regs[8] = {};          // mask, border, mode control, ...
    uint8_t tandy_palette[16] = {};   // gate array registers 0x10-0x1F (IRGB)

    uint8_t herc_mode = 0;            // 0x3B8
    uint8_t herc_config = 0;          // 0x3BF

    bool tecmar_on = false;           // 0x0F written to 0x3DA since the last mode set
    uint16_t tecmar_seg = 0xA000;

    uint64_t generation = 0;          // bumped by every register write
};

// What the current registers show.
DisplayGeometry GeometryOf(const VideoState& v);

class Video {
public:
    explicit Video(Machine& m);
    void Install();  // BIOS video service on vector 0x10, registers after power-on

    uint8_t In(uint16_t port);
    void Out(uint16_t port, uint8_t value);
    bool OwnsPort(uint16_t port) const;

    const VideoState& state() const { return state_; }
    DisplayGeometry Geometry() const { return GeometryOf(state_); }

    // BIOS teletype output (interrupt 0x10 function 0x0E): used for DOS
    // console output so that text shows in text modes.
    void Teletype(uint8_t ch);

private:
    void Service(Regs& r);  // interrupt 0x10
    void SetMode(uint8_t mode);

    Machine& m_;
    VideoState state_;
};

}  // namespace platform
