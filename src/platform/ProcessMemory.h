#pragma once

/*  Hands memory that the process has freed back to the system. A video player
    runs many short-lived threads, each of which may leave a heap arena of freed
    memory behind; without this the resident size grows with every video opened.
*/
void releaseFreedMemory();
