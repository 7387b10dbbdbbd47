// What every thread that builds a DirectShow graph calls first, before COM.
#pragma once

// Sets up the process's window system once, on the first thread that asks,
// outside any library load. Under Wine the window system's first use in a
// process runs once per process and calls back into user32, which needs the
// loader lock; a thread that builds a graph holds that lock while the
// DirectShow libraries start, and their start registers window classes, which
// waits for that first use. Two graph threads starting together (a process
// whose own thread has made no window yet) could so wait for each other for
// ever. Done here first, neither start has to wait, whatever the calling
// thread's COM apartment.
void PrepareGraphThread();
