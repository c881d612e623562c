#pragma once

// Marks process-wide state at file scope that frees itself. It is constructed before every ordinary static object of
// its module and destroyed after them all, so their constructors and destructors may use it.
#define GEN_LONG_LIVED [[gnu::init_priority(101)]]
