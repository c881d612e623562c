#pragma once

#include <cstdio>

#include "shared/config_files/attr_node.h"
#include "shared/config_files/config_hooks.h"

// Writes the attributes and the subtree of `root`: as indented blocks or, when `flat`, as one line with a dotted path
// for each attribute. The flat form cannot hold lists. Failures show in the stream's error flag. An int64 from
// 0x80000000 to 0xffffffff is written negated, as -0xffffffff80000000 for 0x80000000, so that it reads back as that
// int64.
void writeAttrTree(const ut_attr_node& root, FILE* file, bool flat, const HookCaller& hooks);
