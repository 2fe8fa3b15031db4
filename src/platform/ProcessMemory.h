#pragma once

/*  Hands memory that the process has freed back to the system. A video player
    runs many short-lived threads, each of which may leave a heap arena of freed
    memory behind; without this the resident size grows with every video opened.
*/
void releaseFreedMemory();

/*  Has the allocator serve large blocks from mappings of their own, unmapped as
    soon as they are freed. Left to itself, glibc raises that threshold to the
    largest block freed so far (up to 32 MB) and then keeps up to twice that at
    the top of every thread's arena, where releaseFreedMemory cannot reach it:
    the video library's decoders free picture buffers of that size on threads
    that come and go, and the resident size grew with every video played.
    Process-wide: the program calls it once at start-up (VornixApplication::initialise).
*/
void keepLargeBlocksInOwnMappings();
