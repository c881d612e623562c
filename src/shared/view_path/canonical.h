#pragma once

// Canonical forms of a path whose separator is '/'. Both work in place and return `path`. One of more than 128
// components gets an error message and stays as it is.

// Removes doubled and trailing separators, "." components, and each ".." with the component before it. What is or
// becomes empty is ".", so the buffer must have two bytes at least.
char* V_compath(char* path);

// The same for a path that starts with '/', where a ".." at the root is dropped. Only the first run of "." and ".."
// components is removed.
char* V2_compath(char* path);

// Writes a null-terminated list of strings one after the other into `destination`, which must hold them.
void V_strcat_into(char* destination, const char* first, ...);
