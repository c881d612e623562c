@ Programs code flash whose sectors are all alike.

        .include "program_loop.inc"

        command
        store
        wait    STATUS_A
        advance 4
        finish  46
