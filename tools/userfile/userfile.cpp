// Writes the delivered user file: 17 bytes of name and 9 of password, each
// NUL-terminated, the name in Johab.
//
//   userfile --source FILE --out FILE
#include "files.h"

#include <iconv.h>

#include <cstring>
#include <sstream>
#include <string>

using namespace art;

static std::string to_johab(const std::string& utf8) {
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    if (cd == (iconv_t)-1) fail("iconv has no JOHAB conversion");
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* ip = in.data();
    size_t il = in.size();
    char* op = out.data();
    size_t ol = out.size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == (size_t)-1 || il != 0) fail("the name '" + utf8 + "' cannot be written in Johab");
    out.resize(out.size() - ol);
    return out;
}

int main(int argc, char** argv) {
    set_tool_name("userfile");
    std::string source, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--source") source = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else fail("unknown option " + a);
    }
    if (source.empty() || out.empty()) fail("usage: userfile --source FILE --out FILE");
    std::string name, password;
    bool have_name = false, have_password = false;
    std::istringstream in(read_text(source));
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream ls(line);
        std::string key;
        if (!(ls >> key)) continue;
        std::string value;
        std::getline(ls, value);
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t\r") + 1);
        if (key == "name") { name = value; have_name = true; }
        else if (key == "password") { password = value; have_password = true; }
        else fail(source + ": unknown field '" + key + "'");
    }
    if (!have_name || !have_password) fail(source + ": needs a name and a password");
    std::string jname = to_johab(name);
    if (jname.size() > 16) fail(source + ": the name takes " + std::to_string(jname.size()) + " bytes; at most 16 fit");
    if (password.size() > 8) fail(source + ": the password holds at most 8 bytes");
    for (unsigned char ch : password)
        if (ch < 0x20 || ch > 0x7E) fail(source + ": the password must be plain ASCII");
    std::vector<uint8_t> rec(26, 0);
    std::memcpy(rec.data(), jname.data(), jname.size());
    std::memcpy(rec.data() + 17, password.data(), password.size());
    write_atomic(out, rec);
    return 0;
}
