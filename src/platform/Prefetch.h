#pragma once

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
