/*
 * Reserves address space, halving the request after each refusal, and releases it whole.
 */
#include "platform/address_room.h"

#include <windows.h>

void* platform_hold_address_room(std::size_t bytes, std::size_t least, std::size_t& held)
{
    held = 0;
    for (; bytes >= least && bytes > 0; bytes /= 2) {
        // Reserved, never committed: address space alone.
        void* room = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
        if (room != nullptr) {
            held = bytes;
            return room;
        }
    }
    return nullptr;
}

void platform_release_address_room(void* room, std::size_t)
{
    // MEM_RELEASE demands a size of 0 and frees the entire reservation, so the held size is
    // ignored.
    if (room != nullptr) VirtualFree(room, 0, MEM_RELEASE);
}
