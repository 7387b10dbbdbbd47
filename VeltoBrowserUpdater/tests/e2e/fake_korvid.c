/* The Mac edition of Korvid as the updater's end-to-end test needs it: a real
 * executable inside Korvid.app, so that the process scan sees it run. With
 * "wait" it runs until it is ended; without, it writes its version to the file
 * named by KORVID_FAKE_MARKER (the updater's relaunch) and ends. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef VERSION
#define VERSION "1"
#endif

int main(int argc, char** argv)
{
    if (argc > 1 && strcmp(argv[1], "wait") == 0) {
        for (int i = 0; i < 600; ++i)
            sleep(1);
        return 0;
    }
    const char* marker = getenv("KORVID_FAKE_MARKER");
    FILE* file = marker ? fopen(marker, "w") : NULL;
    if (!file)
        return 1;
    fprintf(file, "started version %s\n", VERSION);
    return fclose(file) == 0 ? 0 : 1;
}
