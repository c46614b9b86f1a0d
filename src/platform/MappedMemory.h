#pragma once

#include <cstddef>

// Has the system map, in one call, the pages that lie wholly inside a range of memory about to
// be written in full, where it can (Linux 5.14 and later); elsewhere, or when it cannot, does
// nothing and the pages are mapped as they are first written. Written page by page, tens of
// megabytes cost a fault per page, each costly under virtualisation.
void MapWritablePages(void* start, std::size_t bytes);
