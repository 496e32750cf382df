// A small JSON reader for the import of other diaries' exports, and the
// string quoting of the JSON export.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace json {
struct Member;
struct Value {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool b = false;
    std::string text;  // a string's UTF-8, or a number as written
    std::vector<Value> items;                          // array
    std::vector<Member> members;                       // object, in order
    // The member of that name, or null.
    const Value* get(std::string_view name) const;
};
// A member of an object (a pair would need Value complete where Value is declared).
struct Member {
    std::string name;
    Value value;
};
// Parses a whole document; false with `error` set on bad input.
bool parse(std::string_view text, Value& out, std::string& error);
// Appends code point cp to o as UTF-8.
void append_utf8(std::string& o, uint32_t cp);
// A JSON string literal of UTF-8 text, quotes included.
std::string quote(std::string_view utf8);
}  // namespace json
