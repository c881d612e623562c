#pragma once

// A view path shows a stack of directory trees, its nodes, as one tree. Node 1 is written; a file that it lacks is
// read from the first lower node that has it, and is copied up before it is changed. "^/name" is `name` in node 1.
// The nodes come from NVPATH, or as pairs from NVSRPATH.

enum ViewPathMode : int {
  kViewPathOff = 0,
  kViewPathSlow = 1,  // a file is copied up even when it is about to be overwritten
  kViewPathFast = 2,
};

// Switches the layer on or off, as far as TWK_VP_OFF and TWK_VP_SLOW allow; these and TWK_VP_DEBUG count when they
// are set, even to nothing. Once off again, it stays off.
void gen_viewpathing(int mode);

// Reads the nodes from the environment, the first time that it is called.
void V_get_vpath();

// Frees the nodes of an active layer and switches it off.
void V_free_vpath();

// Whether the layer is on and has a node.
bool V_is_active();

// NVPATH, or null.
const char* V_get_nvpath();

// Not supported: prints an error, sets an optional `*count` to 0 and returns null.
char** gen_getviewpathnodes(int* count, const void*, const void*, const void*);

// Tells the layer that the working directory has changed to `name`.
void V_set_cwd(const char* name);
