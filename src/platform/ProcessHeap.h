#pragma once

// Has the C library keep the memory the program frees for its next allocations, where it can
// (glibc); elsewhere does nothing. Called once, first thing in the program.
//
// A reconciliation of a large campaign allocates and frees hundreds of megabytes; undoing it,
// running it again or opening another campaign allocates them again. Memory handed back to the
// system in between is taken again page by page at its first write, one fault each, and under
// virtualisation that fault costs far more than the write itself: the second run of a large
// wave would pay for its pages as the first did. So the top of the heap is not given back until
// far more than a run's worth lies free there, and blocks up to the largest size the library
// allows (32 MiB) come from the heap rather than from mappings of their own, which are handed
// back as soon as they are freed.
void KeepFreedMemoryForReuse();
