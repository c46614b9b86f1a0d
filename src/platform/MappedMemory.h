#pragma once

#include <cstddef>

// Has the system map, in one call, the pages that lie wholly inside a range of memory about to
// be written in full, where it can (Linux 5.14 and later); elsewhere, or when it cannot, does
// nothing and the pages are mapped as they are first written. Written page by page, tens of
// megabytes cost a fault per page, each costly under virtualisation.
void MapWritablePages(void* start, std::size_t bytes);

// Asks the system to back the whole huge pages (2 MiB on x86-64) that lie inside a range with
// huge pages as they are first mapped, where it can; elsewhere does nothing. A block of tens of
// megabytes written once then takes a few faults instead of one per page: under virtualisation
// the first write to each small page costs far more than the write itself.
void AdviseHugePages(void* start, std::size_t bytes);
