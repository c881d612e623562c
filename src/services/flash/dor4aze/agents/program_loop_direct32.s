@ Programs flash whose controller issues the command itself, a word at a time.

        .include "program_loop.inc"

        store
        wait    STATUS_WORK
        advance 4
        finish  28
