// A child process for the process dialog's tests: writes what the first argument names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

static void out(int fd, const char *text)
{
    if (write(fd, text, strlen(text)) < 0)
        exit(99);
}

int main(int argc, char **argv)
{
    const char *mode = argc > 1 ? argv[1] : "";
    if (!strcmp(mode, "progress")) {
        out(1, "start\n");
        for (int i = 0; i <= 100; i += 25) {
            char line[32];
            snprintf(line, sizeof line, "\r%3d%%", i);
            out(1, line);
            usleep(20000);
        }
        out(1, "\ndone\n");
        out(2, "warning: on the error stream\n");
        return 0;
    }
    if (!strcmp(mode, "split")) {
        // "é" in two writes, apart in time, so they arrive in two reads.
        out(1, "caf\xc3");
        usleep(300000);
        out(1, "\xa9!\n");
        return 0;
    }
    if (!strcmp(mode, "sleep")) {
        sleep(argc > 2 ? unsigned(atoi(argv[2])) : 60);
        return 0;
    }
    if (!strcmp(mode, "exit"))
        return argc > 2 ? atoi(argv[2]) : 0;
    return 2;
}
