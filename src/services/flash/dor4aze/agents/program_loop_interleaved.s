@ Programs the large sectors of a bank with two arrays, which take turns every 8 bytes.

        .include "program_loop.inc"

@ One word of each array, both again while the controller reports an error in either.
.macro  pair offset
2:      command ARRAY_A
        store   (ARRAY_A+\offset)
        wait    STATUS_A
        command ARRAY_B
        store   (ARRAY_B+\offset)
        wait    STATUS_B
        on_error 2b, STATUS_A
        on_error 2b, STATUS_B
.endm

        pair    0
        pair    4
        advance 16
        finish  174
