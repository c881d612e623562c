@ Programs EEPROM flash, which takes every word twice.

        .include "program_loop.inc"

.rept   2
        command
        store
        wait    STATUS_WORK
.endr
        advance 4
        finish  82
