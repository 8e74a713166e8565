#pragma once
// How the window's process hands memory back. Pictures, decoded clips and text images come and
// go with the screens; glibc's malloc raises its mmap threshold after the first large block is
// freed, after which such blocks land in the heap and, freed, stay resident behind whatever was
// allocated after them (measured: 5–8 MiB on the title, bench/README.md).
namespace engine {

// Serves every block of 64 KiB or more by its own mapping, returned to the system when freed.
// A process setting: the window calls it once before it loads anything.
void returnLargeBlocksToTheSystem();

// Hands back the free pages of the heap now, after a large, short-lived user (a GL stack given
// up) freed what it held.
void returnFreedHeap();

}  // namespace engine
