#pragma once

#include "shared/config_files/attr_file.h"
#include "shared/config_files/attr_lexer.h"

// Stores the lexer's statements in and below `node`, until the input ends. False at the first error, which is
// reported with its location.
[[nodiscard]] bool parseAttrStatements(ut_attr_lexer& lexer, const AttrSyntax& syntax, ut_attr_node* node);
