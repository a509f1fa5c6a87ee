// Room in the address space, held for a while and let go: never touched, so
// it takes no memory, but while it is held no allocation can take it.
#pragma once

#include <cstddef>

// Up to `bytes` of room, halved down to `least` where less is free; null
// when not even `least` is. `held` is what was taken.
void* platform_hold_address_room(std::size_t bytes, std::size_t least, std::size_t& held);

void platform_release_address_room(void* room, std::size_t held);
