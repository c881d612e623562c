@ Programs code flash whose sectors are all alike, and repeats a word while the controller reports an error.

        .include "program_loop.inc"

        command
        store
        wait_or_retry start
        advance 4
        finish  46
