#include "records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/hangul.h"

records::State records::state;
void records::reset() { state = State{}; }

namespace {
// Reads up to `size` bytes of `name` over `rec`; a short file fills only the leading fields.
// Returns the bytes the file holds (more than `size` for a longer file), or -1 when it
// cannot be opened or read. `zero` (may be null) tells whether every byte read was 0.
long read_block(const char* name, void* rec, size_t size, bool* zero = nullptr) {
    FILE* f = dos::open(name, "rb");
    if (!f) return -1;
    unsigned char buf[256];
    size_t n = std::fread(buf, 1, size + 1, f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (zero) *zero = std::all_of(buf, buf + n, [](unsigned char b) { return b == 0; });
    std::memcpy(rec, buf, std::min(n, size));
    return failed ? -1 : long(n);
}

using records::AsRead;

// A string field that fills its slot is cut at the slot's last byte, so that readers stop inside it.
template <class Rec, size_t N>
void end_in_slot(Rec& rec, AsRead<Rec>& read, char (Rec::*field)[N]) {
    (rec.*field)[N - 1] = 0;
    std::memcpy(read.ended.*field, rec.*field, N);
}

template <class Rec, size_t N>
void as_read(Rec& image, const Rec& now, const AsRead<Rec>& read, char (Rec::*field)[N]) {
    if (read.valid && std::memcmp(now.*field, read.ended.*field, N) == 0) std::memcpy(image.*field, read.bytes.*field, N);
}
}  // namespace

void Default_config() {
    records::state.config_read.valid = false;
    std::memset(&config_data, 0, sizeof config_data);
    config_data.han_board = 0;
    config_data.font_color = 14;
    config_data.paper_color = 157;
    config_data.cursor_color = 90;
    config_data.pass_on_off = 5;
    config_data.font_figure = 1;
    config_data.cursor_figure = 4;
    std::strcpy(config_data.ims_directory, "IMS");
    std::strcpy(config_data.ims_file, "NI-WHITE.IMS");
    std::strcpy(config_data.data_directory, "DATA");
    config_data.adlib_card = 1;
}

void Creat_DALMURI_CFG() {
    Default_config();
    Save_config();
}

void Load_DALMURI_CFG() {
    // What cannot be read keeps the values in memory; the start-up then asks the password.
    // So does a file of the wrong size, or of zero bytes only (a record no setting ever wrote).
    bool zero = false;
    records::state.settings_damaged = read_block("dalmuri.cfg", &config_data, sizeof config_data, &zero) != long(sizeof config_data) || zero;
    records::state.config_read.take(config_data);
    end_in_slot(config_data, records::state.config_read, &qd_config_struct::ims_directory);
    end_in_slot(config_data, records::state.config_read, &qd_config_struct::ims_file);
    end_in_slot(config_data, records::state.config_read, &qd_config_struct::data_directory);
}

int Write_config() {
    qd_config_struct image = config_data;
    as_read(image, config_data, records::state.config_read, &qd_config_struct::ims_directory);
    as_read(image, config_data, records::state.config_read, &qd_config_struct::ims_file);
    as_read(image, config_data, records::state.config_read, &qd_config_struct::data_directory);
    return dos::write_file_atomic("dalmuri.cfg", &image, sizeof image);
}

void Save_config() {
    if (Write_config() != 0) {
        std::fputs("Error opening file.", stderr);
        dos::exit_program(1);
    }
}

bool Settings_damaged() { return records::state.settings_damaged; }

UserFile User_file_state() {
    if (!dos::exists("yatop.kor")) return UserFile::Missing;
    qd_user_struct rec;
    bool zero = false;
    long n = read_block("yatop.kor", &rec, sizeof rec, &zero);
    if (n < 0) return UserFile::Unreadable;
    if (n != long(sizeof rec)) return UserFile::WrongSize;
    if (zero) return UserFile::AllZero;
    return UserFile::Whole;
}

bool User_record_whole(const void* data, size_t size) {
    if (size != sizeof(qd_user_struct)) return false;
    const auto* p = static_cast<const unsigned char*>(data);
    return !std::all_of(p, p + size, [](unsigned char b) { return b == 0; });
}

bool Settings_record_whole(const void* data, size_t size) {
    if (size != sizeof(qd_config_struct)) return false;
    const auto* p = static_cast<const unsigned char*>(data);
    return !std::all_of(p, p + size, [](unsigned char b) { return b == 0; });
}

void Load_password() {
    if (read_block("yatop.kor", &user_data, sizeof user_data) < 0) puterr("Error opening file.", 1);
    records::state.user_read.take(user_data);
    end_in_slot(user_data, records::state.user_read, &qd_user_struct::name);
    end_in_slot(user_data, records::state.user_read, &qd_user_struct::password);
}

int Save_password() {
    qd_user_struct image = user_data;
    as_read(image, user_data, records::state.user_read, &qd_user_struct::name);
    as_read(image, user_data, records::state.user_read, &qd_user_struct::password);
    return dos::write_file_atomic("yatop.kor", &image, sizeof image);
}

int Return_font_color() { return config_data.font_color + 1; }
int Return_paper_color() { return config_data.paper_color + 1; }
int Return_font_figure() { return config_data.font_figure + 1; }
int Return_adlib_card() { return config_data.adlib_card; }
int Return_Pass_On_Off() { return config_data.pass_on_off; }
char* Return_name() { return user_data.name; }
char* Return_data_directory() { return config_data.data_directory; }
char* Return_ims_directory() { return config_data.ims_directory; }
char* Return_ims_file() { return config_data.ims_file; }
