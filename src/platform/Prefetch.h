#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

// Asks the processor to start reading the memory at the address into its caches, where the
// compiler offers a way to ask (GCC and Clang); elsewhere does nothing. A loop over objects that
// lie apart in memory asks a few iterations ahead of their use, so that the reads of several
// objects overlap instead of each waiting for the one before.
inline void PrefetchForRead(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Starts reading every cache line that the bytes from the address on lie in: an object larger
// than a line, or an array of pointers, whose fields are read soon after.
inline void PrefetchRangeForRead(const void* address, size_t size)
{
    constexpr uintptr_t kLine = 64;
    const uintptr_t end = reinterpret_cast<uintptr_t>(address) + size;
    for (uintptr_t line = reinterpret_cast<uintptr_t>(address) & ~(kLine - 1); line < end;
         line += kLine)
        PrefetchForRead(reinterpret_cast<const void*>(line));
}

// Called by a loop over items 0 to count - 1 before its turn at the position: starts each read
// of the table on the item that many turns ahead, prefetch(item, read) starting one. Reads that
// depend on each other take decreasing leads, so that each reads what the one before it brought
// a turn earlier.
template <typename Read, size_t N, typename Prefetch>
void PrefetchAhead(size_t position, size_t count, const std::pair<size_t, Read> (&leads)[N],
                   const Prefetch& prefetch)
{
    for (const auto& [lead, read] : leads) {
        if (position + lead < count)
            prefetch(position + lead, read);
    }
}
