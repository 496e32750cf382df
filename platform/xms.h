// Extended memory: blocks named by 16-bit handles, sizes in whole kilobytes, within
// a fixed capacity. Handle 0 is ordinary memory: its offset is the buffer's address.
#pragma once

#include <cstdint>

inline constexpr uint32_t kXmsCapacity = 16u << 20;  // 16 MB, like a generous DOS machine

int XMMlibinit();                     // 0 ready
int XMMalloc(uint32_t bytes);         // handle, or -1
int XMMcopy(uint32_t length, int src_handle, uintptr_t src_offset, int dst_handle,
            uintptr_t dst_offset);    // 0, or -1
int XMMfree(int handle);              // 0, or -1
uint32_t XMMfreebytes();              // capacity not yet allocated
