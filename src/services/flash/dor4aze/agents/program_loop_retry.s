@ Programs one array of code flash, and repeats a word while the controller reports an error.

        .include "program_loop.inc"

        command
        store
        wait    STATUS_A
        on_error start
        advance 4
        finish  56
