#pragma once

// The name that heads every message, and the path that the program's directories are found from. Both are null until
// start-up records them. Setting makes a copy.
const char* gen_getprogname();
void gen_setprogname(const char* name);
const char* recordedProgramPath();
void recordProgramPath(const char* path);
