#include "xms.h"

#include <cstring>
#include <map>
#include <memory>

namespace {
struct Block { std::unique_ptr<uint8_t[]> data; uint32_t size; };
bool g_ready = false;
std::map<int, Block> g_blocks;
uint32_t g_used = 0;
int g_next = 1;

uint8_t* address(int handle, uintptr_t offset, uint32_t length) {
    if (handle == 0) return reinterpret_cast<uint8_t*>(offset);
    auto it = g_blocks.find(handle);
    if (it == g_blocks.end() || offset > it->second.size || length > it->second.size - offset) return nullptr;
    return it->second.data.get() + offset;
}
}  // namespace

int XMMlibinit() { g_ready = true; return 0; }

int XMMalloc(uint32_t bytes) {
    if (!g_ready || bytes >= (64u << 20)) return -1;
    uint32_t size = (bytes + 1023u) / 1024u * 1024u;
    if (size == 0) size = 1024;
    if (size > kXmsCapacity - g_used) return -1;
    int tries = 0;
    while (g_blocks.count(g_next) || g_next <= 0 || g_next > 0xFFFF) {
        g_next = g_next <= 0 || g_next >= 0xFFFF ? 1 : g_next + 1;
        if (++tries > 0x10000) return -1;
    }
    int h = g_next++;
    Block b{std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]), size};
    if (!b.data) return -1;
    g_used += size;
    g_blocks.emplace(h, std::move(b));
    return h;
}

int XMMcopy(uint32_t length, int sh, uintptr_t so, int dh, uintptr_t doff) {
    if (!g_ready || sh < 0 || dh < 0) return -1;
    if (length == 0) return 0;
    uint8_t* s = address(sh, so, length);
    uint8_t* d = address(dh, doff, length);
    if (!s || !d) return -1;
    std::memmove(d, s, length);
    return 0;
}

int XMMfree(int handle) {
    auto it = g_blocks.find(handle);
    if (it == g_blocks.end()) return -1;
    g_used -= it->second.size;
    g_blocks.erase(it);
    return 0;
}

uint32_t XMMfreebytes() { return kXmsCapacity - g_used; }
