#include "platform/address_room.h"

#include <sys/mman.h>

void* platform_hold_address_room(std::size_t bytes, std::size_t least, std::size_t& held)
{
    held = 0;
    for (; bytes >= least && bytes > 0; bytes /= 2) {
        // Mapped without access: it counts against a limit of the address
        // space, as the stacks and the heap do, and is never given pages.
        void* room = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (room != MAP_FAILED) {
            held = bytes;
            return room;
        }
    }
    return nullptr;
}

void platform_release_address_room(void* room, std::size_t held)
{
    if (room != nullptr) ::munmap(room, held);
}
