// Writes the delivered user file: 26 bytes, a neutral name and the first-use password.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    char rec[26] = {};
    std::memcpy(rec, "user", 4);
    std::memcpy(rec + 17, "80461", 5);
    char tmp[4096];
    std::snprintf(tmp, sizeof tmp, "%s.tmp", argv[1]);
    FILE* f = std::fopen(tmp, "wb");
    if (!f || std::fwrite(rec, 1, 26, f) != 26 || std::fclose(f) != 0) return 1;
    return std::rename(tmp, argv[1]) == 0 ? 0 : 1;
}
