#pragma once

#include <cstdio>

#include "shared/config_files/attr_node.h"
#include "shared/config_files/config_hooks.h"

// Writes the attributes and the subtree of `root`: as indented blocks or, when `flat`, as one line with a dotted path
// for each attribute. The flat form cannot hold lists. Failures show in the stream's error flag.
void writeAttrTree(const ut_attr_node& root, FILE* file, bool flat, const HookCaller& hooks);
