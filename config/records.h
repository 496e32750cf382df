// The settings record (dalmuri.cfg, 189 bytes) and the user record (yatop.kor, 26 bytes),
// kept as raw little-endian blocks, and their accessors.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct qd_config_struct {
    int16_t han_board;       // 0 two-set, 1 three-set 389, 2 three-set 390
    int16_t font_color;      // colour number - 1
    int16_t paper_color;     // colour number - 1
    int16_t cursor_color;    // colour number - 1
    int16_t pass_on_off;     // start-up options 0..7
    int16_t font_figure;     // font number - 1
    int16_t cursor_figure;   // cursor attribute 0..8
    char ims_directory[80];
    char ims_file[13];
    char data_directory[80];
    int16_t adlib_card;      // 1: an FM card is present
};

struct qd_user_struct {
    char name[17];
    char password[9];
};
#pragma pack(pop)

static_assert(sizeof(qd_config_struct) == 189, "dalmuri.cfg is 189 bytes");
static_assert(sizeof(qd_user_struct) == 26, "yatop.kor is 26 bytes");

namespace records {
// A record as read from its file and as it was once its strings were ended in
// their slots: a string the program has not changed since is written back with
// the bytes it was read with, so a slot filled to its last byte stays so.
template <class Rec>
struct AsRead {
    bool valid = false;
    Rec bytes{}, ended{};
    void take(const Rec& rec) {
        bytes = ended = rec;
        valid = true;
    }
};
// The settings and the user record, in one record with what their reading found.
struct State {
    // Aligned so that its 16-bit fields (all but `adlib_card`, at the odd offset
    // 187) are aligned; read `adlib_card` by value, never through a reference.
    alignas(2) qd_config_struct config_data{};
    qd_user_struct user_data{};
    bool settings_damaged = false;  // see Settings_damaged
    AsRead<qd_config_struct> config_read;
    AsRead<qd_user_struct> user_read;
};
extern State state;
// The start values (nothing read).
void reset();
}  // namespace records

inline qd_config_struct& config_data = records::state.config_data;
inline qd_user_struct& user_data = records::state.user_data;

inline constexpr const char* kFirstUsePassword = "80461";

void Creat_DALMURI_CFG();
void Load_DALMURI_CFG();
// True when the last Load_DALMURI_CFG could not read the whole file (empty, short,
// longer, not a regular file) or found only zero bytes: the start-up options read
// from it cannot be trusted.
bool Settings_damaged();
// What yatop.kor in the current directory is.
enum class UserFile { Whole, Missing, Unreadable, WrongSize, AllZero };
UserFile User_file_state();
// True when bytes are a user or a settings record that can be trusted: the right
// size, and not zero bytes only.
bool User_record_whole(const void* data, size_t size);
bool Settings_record_whole(const void* data, size_t size);
void Save_config();
// Writes dalmuri.cfg whole or not at all; 0, or -1 leaving the old file (no exit).
int Write_config();
void Load_password();
// Writes yatop.kor owner-only, whole or not at all. Returns 0, or -1 when it could
// not be written (the old file stays as it was).
int Save_password();
// Fills config_data with the defaults without writing anything.
void Default_config();

int Return_font_color();
int Return_paper_color();
int Return_font_figure();
int Return_adlib_card();
int Return_Pass_On_Off();
char* Return_name();
char* Return_data_directory();
char* Return_ims_directory();
char* Return_ims_file();
