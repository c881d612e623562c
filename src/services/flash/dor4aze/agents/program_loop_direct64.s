@ Programs work flash whose controller issues the command itself, 64 bits at a time. Uses r11 as well.

        .include "program_loop.inc"

        ldrd    r6, r11, [r1]
        strd    r6, r11, [sp]
        dsb
        wait    STATUS_WORK
        advance 8
        finish  32
